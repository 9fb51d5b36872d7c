/*
 * Keeps the small code-and-name tables of the stock side: brands, areas and ingredients. Brands
 * and areas share one set of functions, steered by a CodeTable that holds the table, its columns
 * and the message for a blank name. Their new codes are worked out as the highest code plus one,
 * which is why the table is locked before the number is read. Ingredients have their own
 * functions, because the database hands out their codes.
 */
#include "trading/stock/CodeTables.h"

#include "platform/Dialect.h"
#include "platform/RowWriter.h"

namespace tarvik::trading::stock {

using platform::Db;

const CodeTable &brandTable() {
    static const CodeTable t{QStringLiteral("QEL0004BRAND"), QStringLiteral("PMBCODE"),
                             QStringLiteral("PMBRAND"),
                             QStringLiteral("Please Specify the Brand Name")};
    return t;
}

const CodeTable &areaTable() {
    static const CodeTable t{QStringLiteral("QEL0002AREA"), QStringLiteral("AREACODE"),
                             QStringLiteral("AREANAME"),
                             QStringLiteral("Please Specify the Area Name")};
    return t;
}

// With codes 1, 2 and 5 on file the next is 6: gaps are not filled, but a deleted highest code is
// given out again. A caller that means to insert the result must hold the table's lock first and
// keep it until the insert is committed.
qint64 nextCode(const Db &db, const CodeTable &t) {
    return platform::toInteger(
               db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.codeColumn, t.table))) +
           1;
}

platform::StoredCopy codeCopy(const Db &db, const CodeTable &t, qint64 code) {
    return platform::StoredCopy::read(db, {{t.table, {{t.codeColumn, code}}}});
}

// Table and column names cannot be bound as SQL parameters, so they are put into the text from the
// CodeTable; the code itself is bound. No value means there is no such code, which differs from a
// row with an empty name.
std::optional<QString> codeName(const Db &db, const CodeTable &t, qint64 code) {
    const auto r = db.row(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.nameColumn, t.table, t.codeColumn),
        {code});
    if (!r)
        return std::nullopt;
    return r->text(t.nameColumn);
}

// Only a blank name is refused; a name that another code already has passes.
std::optional<StockRefusal> checkCodeName(const CodeTable &t, const QString &name) {
    if (name.trimmed().isEmpty())
        return StockRefusal{t.emptyName, QStringLiteral("txtName"), -1, true};
    return std::nullopt;
}

// The name is checked before the transaction opens, so a refusal is thrown with nothing written or
// locked. Without a value in `editing` a new code is made; otherwise that code's name is replaced.
// Either way the code is returned.
qint64 saveCode(const Db &db, const CodeTable &t, std::optional<qint64> editing,
                const QString &name) {
    if (auto refusal = checkCodeName(t, name))
        throw StockRefused(*refusal);
    platform::Transaction tx(db);
    qint64 code = 0;
    if (editing) {
        code = *editing;
        platform::updateRow(db, t.table, {{t.nameColumn, name.trimmed()}}, {{t.codeColumn, code}});
    } else {
        // The table's lock keeps a second user from working out the same code meanwhile.
        platform::dialect::holdTransactionLock(db, t.table, 0,
                                               platform::dialect::LockMode::Exclusive);
        code = nextCode(db, t);
        platform::insertRow(db, t.table, {{t.codeColumn, code}, {t.nameColumn, name.trimmed()}});
    }
    tx.commit();
    return code;
}

// Gives the code of a brand, adding the brand if it is not there. It opens no transaction of its
// own, so the caller must hold one for the lock to last until the new row is committed. The name
// is matched and stored as given, without trimming.
qint64 brandCodeFor(const Db &db, const QString &brand) {
    // The empty name is a brand of its own, stored as '' rather than NULL.
    const QString name = brand.isNull() ? QStringLiteral("") : brand;
    // An SQL equality test is never true for NULL, so a null name has to be converted before this
    // lookup.
    const auto found =
        db.row(QStringLiteral("SELECT PMBCODE FROM QEL0004BRAND WHERE PMBRAND = ?"), {name});
    if (found)
        return found->integer(QStringLiteral("PMBCODE"));
    platform::dialect::holdTransactionLock(db, brandTable().table, 0,
                                           platform::dialect::LockMode::Exclusive);
    const qint64 code = nextCode(db, brandTable());
    platform::insertRow(db, QStringLiteral("QEL0004BRAND"), {{"PMBCODE", code}, {"PMBRAND", name}});
    return code;
}

platform::StoredCopy ingredientCopy(const Db &db, qint64 code) {
    return platform::StoredCopy::read(db,
                                      {{QStringLiteral("QEL0004CHEMICAL"), {{"CHEMCODE", code}}}});
}

std::optional<Ingredient> loadIngredient(const Db &db, qint64 code) {
    const auto r =
        db.row(QStringLiteral("SELECT * FROM QEL0004CHEMICAL WHERE CHEMCODE = ?"), {code});
    if (!r)
        return std::nullopt;
    return Ingredient{code, r->text(QStringLiteral("CHEMICALNAME")),
                      r->text(QStringLiteral("CHEMDESC"))};
}

// An unknown code and an ingredient without a name both give an empty string; use loadIngredient
// to tell them apart.
QString ingredientName(const Db &db, qint64 code) {
    const auto i = loadIngredient(db, code);
    return i ? i->name : QString();
}

// `shown` says that the ingredient is already on file and is to be updated. No value comes back
// when nothing was stored, as for an empty name or an update with a code of 0 or below.
std::optional<qint64> saveIngredient(const Db &db, bool shown, const Ingredient &i) {
    if (i.name.isEmpty())
        return std::nullopt;
    if (!shown) {
        // RETURNING hands back the code in the same statement as the insert, so neither nextCode
        // nor a table lock is needed.
        const auto r = db.row(QStringLiteral("INSERT INTO QEL0004CHEMICAL (CHEMICALNAME, CHEMDESC) "
                                             "VALUES (?, ?) RETURNING CHEMCODE"),
                              {i.name, i.description});
        return r ? std::optional<qint64>(platform::toInteger(r->at(0))) : std::nullopt;
    }
    if (i.code <= 0)
        return std::nullopt;
    platform::updateRow(db, QStringLiteral("QEL0004CHEMICAL"),
                        {{"CHEMICALNAME", i.name}, {"CHEMDESC", i.description}},
                        {{"CHEMCODE", i.code}});
    return i.code;
}

} // namespace tarvik::trading::stock
