/*
 * Loads, checks and saves product groups kept as a tree in QEL0016, where a row names its parent
 * and also the primary group at the top of its branch. saveGroup runs checkGroup inside its
 * transaction, replaces the group's row and then rewrites the primary code of the groups below, so
 * both links still agree after a move. One recursive query serves the loop check, that rewrite and
 * the choice of parents. Refusals leave saveGroup as StockRefused.
 */
#include "trading/stock/ProductGroupStore.h"

#include "core/posting/NumberSeries.h"
#include "platform/RowWriter.h"

namespace tarvik::trading::stock {

using platform::Db;

namespace {

// The groups below `code` (not itself), at any depth. Primary groups name themselves as parent.
const QString Subtree = QStringLiteral(
    "WITH RECURSIVE below(code) AS (SELECT PGRCODE FROM QEL0016 WHERE SUBGRPCODE = ? AND "
    "PGRCODE <> SUBGRPCODE UNION SELECT g.PGRCODE FROM QEL0016 g INNER JOIN below ON "
    "g.SUBGRPCODE = below.code AND g.PGRCODE <> g.SUBGRPCODE) SELECT code FROM below");

// The recursive query joins its steps with UNION, which drops codes already found, so the walk
// ends even if stored rows form a loop.
bool inSubtree(const Db &db, qint64 root, qint64 code) {
    for (const platform::Row &r : db.rows(Subtree, {root}))
        if (platform::toInteger(r.at(0)) == code)
            return true;
    return false;
}

StockRefusal invalidParent() {
    return {QStringLiteral("Invalid sub group, Please check ..."), QStringLiteral("txtSubGroup")};
}

} // namespace

platform::StoredCopy groupCopy(const platform::Db &db, qint64 code) {
    return platform::StoredCopy::read(db, {{QStringLiteral("QEL0016"), {{"PGRCODE", code}}}});
}

// The parent is joined with LEFT JOIN, so a group whose parent row is gone still loads, with an
// empty parent title that checkGroup then refuses on saving.
std::optional<ProductGroup> loadGroup(const Db &db, qint64 code) {
    const auto r = db.row(QStringLiteral("SELECT G.*, P.PGRROUP AS PARENTTITLE FROM QEL0016 G "
                                         "LEFT JOIN QEL0016 P ON P.PGRCODE = G.SUBGRPCODE "
                                         "WHERE G.PGRCODE = ?"),
                          {code});
    if (!r)
        return std::nullopt;
    ProductGroup g;
    g.code = r->integer(QStringLiteral("PGRCODE"));
    g.title = r->text(QStringLiteral("PGRROUP"));
    g.primary = r->integer(QStringLiteral("PRIMEGRP")) == 1;
    // A primary group stores its own code as parent; that is not passed on as a real parent.
    if (!g.primary) {
        g.parentCode = r->integer(QStringLiteral("SUBGRPCODE"));
        g.parentTitle = r->text(QStringLiteral("PARENTTITLE"));
    }
    g.category = r->text(QStringLiteral("CATAG"));
    g.colour = r->text(QStringLiteral("CATACLOUR"));
    g.subTitle = r->text(QStringLiteral("SUBTITLE"));
    return g;
}

std::optional<qint64> primaryCodeOf(const Db &db, qint64 code) {
    const auto r =
        db.row(QStringLiteral("SELECT PRIMEGRPCODE FROM QEL0016 WHERE PGRCODE = ?"), {code});
    if (!r)
        return std::nullopt;
    return r->integer(QStringLiteral("PRIMEGRPCODE"));
}

// Returns the first rule that fails, so the cheap field tests come before the queries.
std::optional<StockRefusal> checkGroup(const Db &db, const ProductGroup &g) {
    if (g.title.isEmpty())
        return StockRefusal{QStringLiteral("Group Title should not be empty..."),
                            QStringLiteral("txtAcGroup")};
    if (!g.primary && g.parentTitle.isEmpty())
        return StockRefusal{QStringLiteral("Sub Group should not be empty..."),
                            QStringLiteral("txtSubGroup")};
    if (!g.primary && g.parentCode == 0)
        return invalidParent();
    // Keeps the tree free of loops: with 3 under 2 under 1, group 1 cannot move under 3. A new
    // group has code 0 and nothing below it, so the test is skipped.
    if (!g.primary && g.code > 0 && (g.parentCode == g.code || inSubtree(db, g.code, g.parentCode)))
        return invalidParent();
    if (db.row(QStringLiteral("SELECT PGRCODE FROM QEL0016 WHERE PGRROUP = ? AND PGRCODE <> ?"),
               {g.title, g.code}))
        return StockRefusal{QStringLiteral("Group with same name already exists"),
                            QStringLiteral("txtAcGroup"), -1, true};
    return std::nullopt;
}

qint64 saveGroup(const Db &db, const core::YearContext &year, const ProductGroup &g, qint64 uid,
                 const QDate &date) {
    qint64 code = g.code;
    core::DrawnNumbers drawn;
    if (code == 0)
        code = drawn.draw(db, year, QStringLiteral("PMGRNO"));
    // The number is drawn before the transaction starts, so the whole save runs inside this call,
    // where a refusal can be seen and the number given back.
    core::giveBackIfRefused(db, year, drawn, [&] {
        platform::Transaction tx(db);
        if (auto refusal = checkGroup(db, g))
            throw StockRefused(*refusal);
        // Matches direct sub groups whose primary code is this very group, thus only below a
        // primary group. With 3 under 2 under 1, saving 1 is refused because of 2, while 2 can be
        // saved, as 3 carries primary code 1.
        if (g.code > 0 &&
            db.row(
                QStringLiteral("SELECT PGRCODE FROM QEL0016 WHERE SUBGRPCODE = ? AND PRIMEGRPCODE "
                               "= ? AND PGRCODE <> ?"),
                {code, code, code}))
            throw StockRefused({QStringLiteral("Permission denied, related sub group found"), {}});
        // A primary group points to itself in both links. A sub group copies its parent's primary
        // code, so no climb to the top is needed.
        qint64 parent = code;
        qint64 primary = code;
        if (!g.primary) {
            parent = g.parentCode;
            const auto parentPrimary = primaryCodeOf(db, g.parentCode);
            if (!parentPrimary)
                throw StockRefused(invalidParent());
            primary = *parentPrimary;
        }
        // Tests g.code, not code, which by now holds a drawn number for a new group as well.
        if (g.code > 0)
            db.exec(QStringLiteral("DELETE FROM QEL0016 WHERE PGRCODE = ?"), {code});
        platform::insertRow(db, QStringLiteral("QEL0016"),
                            {{"PGRCODE", code},
                             {"PGRROUP", g.title.trimmed()},
                             {"SUBGRPCODE", parent},
                             {"PRIMEGRPCODE", primary},
                             {"PRIMEGRP", g.primary ? 1 : 0},
                             {"UID", uid},
                             {"L_UPDATE", date},
                             {"CATAG", g.category.trimmed()},
                             {"CATACLOUR", g.colour},
                             {"SUBTITLE", g.subTitle.trimmed()}});
        // Groups below keep their parent but must follow to the new top: moving 2 from 1 to 9 also
        // sets the primary code of 3 to 9. The new primary is bound first, then the code for the
        // recursive query.
        if (g.code > 0)
            db.exec(QStringLiteral("UPDATE QEL0016 SET PRIMEGRPCODE = ? WHERE PGRCODE IN (%1)")
                        .arg(Subtree),
                    {primary, code});
        tx.commit();
    });
    return code;
}

// Leaves out the group and all below it, the same parents checkGroup refuses. The caller must bind
// the group's code twice, once for each placeholder.
QString parentPickSql() {
    return QStringLiteral("SELECT PGRROUP,PGRCODE,PGRROUP,PGRCODE FROM QEL0016 WHERE PGRCODE <> ? "
                          "AND PGRCODE NOT IN (%1)")
        .arg(Subtree);
}

} // namespace tarvik::trading::stock
