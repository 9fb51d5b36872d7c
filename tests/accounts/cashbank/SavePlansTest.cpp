#include "AgeingFixture.h"

#include "accounts/cashbank/TransactionDeletion.h"

#include <QRegularExpression>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

// Tables whose rows grow with the year's work; a small company's statistics must not talk the
// planner into reading one of them whole.
const QStringList growingTables = {
    "TACR",        "TACP",         "QEL0013_2026",     "QEL0023_2026", "QEL0024",
    "QEL0014",     "QEL0022",      "QEL0019",          "TCUSTCARD",    "Invoice",
    "BillDetails", "FolderMaster", "QEL0013_DeleteLog"};

struct Ran {
    QString sql;
    QVariantList params;
};

// The statement with its values written in, for PostgreSQL's EXPLAIN (which takes none bound).
QString withLiterals(QString sql, const QVariantList &params) {
    qsizetype at = 0;
    for (const QVariant &v : params) {
        at = sql.indexOf(u'?', at);
        if (at < 0)
            break;
        QString literal;
        if (v.isNull())
            literal = "NULL";
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            literal = v.toString();
        else if (v.typeId() == QMetaType::QDate)
            literal = "'" + v.toDate().toString(Qt::ISODate) + "'";
        else if (v.userType() == qMetaTypeId<platform::Money>())
            literal = "'" + v.value<platform::Money>().toString(4) + "'";
        else
            literal = "'" + v.toString().replace("'", "''") + "'";
        sql.replace(at, 1, literal);
        at += literal.size();
    }
    return sql;
}

bool planned(const QString &sql) {
    static const QRegularExpression head("^\\s*(SELECT|UPDATE|DELETE|WITH|INSERT\\s.*\\sSELECT\\s)",
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    return head.match(sql).hasMatch();
}

// The aliases and names a statement gives each growing table it reads ("TACR A" -> "A").
QStringList namesOf(const QString &sql, const QString &table) {
    QStringList names{table};
    const QRegularExpression alias("\\b" + table + "\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)",
                                   QRegularExpression::CaseInsensitiveOption);
    static const QStringList words = {"WHERE", "SET",   "ON",     "INNER",  "LEFT", "JOIN",
                                      "GROUP", "ORDER", "VALUES", "SELECT", "UNION"};
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!words.contains(name.toUpper()) && !name.startsWith('('))
            names << name;
    }
    return names;
}

// What in the statement's plan reads a growing table whole ("" when nothing does).
QString fullReads(const platform::Db &db, const Ran &ran) {
    QStringList out;
    if (db.backend() == platform::Backend::Sqlite) {
        for (const platform::Row &r : db.rows("EXPLAIN QUERY PLAN " + ran.sql, ran.params)) {
            const QString detail = r.text("detail");
            if (!detail.startsWith("SCAN "))
                continue;
            const QString name = detail.section(' ', 1, 1);
            for (const QString &table : growingTables)
                if (namesOf(ran.sql, table).contains(name, Qt::CaseInsensitive))
                    out << detail;
        }
        return out.join("; ");
    }
    // A small table is cheaper to read whole: what matters is that an index could serve.
    platform::Transaction tx(db);
    db.exec("SET LOCAL enable_seqscan = off");
    for (const platform::Row &r : db.rows("EXPLAIN " + withLiterals(ran.sql, ran.params))) {
        const QString line = r.at(0).toString().trimmed();
        for (const QString &table : growingTables)
            if (line.contains(QRegularExpression("Seq Scan on " + table + "\\b",
                                                 QRegularExpression::CaseInsensitiveOption)))
                out << line;
    }
    tx.rollback();
    return out.join("; ");
}

class SavePlansTest : public test::AgeingTest {};

// Statistics of a company whose open items are nearly all unallocated (so an index on the
// allocation alone looks useless) still leave every statement of a receipt's save and its
// deletion on an index.
TEST_F(SavePlansTest, AReceiptsSaveAndDeletionUseIndexesOnAnAnalysedCompany) {
    TARVIK_REQUIRE_DATABASE();
    const QString seq = "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE "
                        "n < 400) ";
    company().exec(seq + "INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                         "AGAINST, BALANCE, YEARID, ALLOCATION) SELECT '2026-05-01', 1, 1000 + n, "
                         "10, ?, 2, 10, 1000 + n, 0, '2026', 0 FROM seq",
                   {Customer});
    company().exec(seq + "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                         "CRAMT) SELECT '2026-05-01', 1, 1000 + n, 10, 2, 10, 0 FROM seq");
    company().exec(seq + "INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, "
                         "CRAMT) SELECT '2026-05-01', 1, 1000 + n, 10, ?, 10, 0 FROM seq",
                   {Customer});
    company().exec(seq + "INSERT INTO Invoice (FOLDERNO, NETAMOUNT, BALANCE, INVOICENO, YEARID) "
                         "SELECT 'G' || n, 10, 10, 1000 + n, '2026' FROM seq");
    for (const QString &table : growingTables)
        company().exec("ANALYZE " + table);

    std::vector<Ran> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        ran.push_back({sql, params});
    });
    const AgeingSaveResult saved =
        saveAgeingVoucher(company(), year, cashReceipt("200", {"200"}), {5});
    const DeletionOutcome deleted = TransactionDeletion::run(
        company(), {CashReceipt, saved.vrno, "2026", QString::number(saved.vrno)}, 5,
        QDateTime(QDate(2026, 7, 1), QTime(9, 0)), {});
    company().observeStatements({});
    ASSERT_TRUE(saved.posted);
    ASSERT_TRUE(deleted.deleted) << deleted.message.toStdString();

    int checked = 0;
    QStringList seen;
    for (const Ran &r : ran) {
        if (!planned(r.sql) || seen.contains(r.sql))
            continue;
        seen << r.sql;
        ++checked;
        EXPECT_EQ(fullReads(company(), r), "") << r.sql.toStdString();
    }
    EXPECT_GT(checked, 10);
}

} // namespace
