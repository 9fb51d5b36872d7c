/*
 * Answers product lookups with read-only queries. QEL0004 and QEL0004UNIT are read under fixed
 * names, while past purchases come from the year's own header and line tables, named through
 * YearContext. The functions share no state; the product code from the list is the key the others
 * take. Typed text is passed as a bound value, so just column and table names are put into the SQL
 * string.
 */
#include "travel/supplier/BillProducts.h"

namespace tarvik::travel::supplier {

using platform::Db;

namespace {

// The text as a LIKE pattern that matches it literally at the start.
QString beginsWithPattern(const QString &text) {
    QString escaped;
    for (QChar c : text) {
        // The backslash is the query's ESCAPE character, so it needs escaping as well: "5%_a" ends
        // up as "5\%\_A%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // Upper case matches the UPPER(column) side of the comparison; the last % is added after
    // escaping, so it stays a wildcard.
    return escaped.toUpper() + QLatin1Char('%');
}

} // namespace

std::vector<ProductListLine> productList(const Db &db, const QString &beginsWith, bool byName) {
    const QString column = byName ? QStringLiteral("PMNAME") : QStringLiteral("PMUSERCODE");
    QString sql = QStringLiteral("SELECT PMUSERCODE, PMNAME, PMCODE FROM QEL0004");
    QVariantList values;
    // Without a text there is no filter at all; a bare "%" pattern would drop products whose
    // column is NULL.
    if (!beginsWith.isEmpty()) {
        sql += QStringLiteral(" WHERE UPPER(%1) LIKE ? ESCAPE '\\'").arg(column);
        values << beginsWithPattern(beginsWith);
    }
    sql += QStringLiteral(" ORDER BY ") + column;
    std::vector<ProductListLine> out;
    for (const platform::Row &r : db.rows(sql, values))
        out.push_back({r.text(QStringLiteral("PMUSERCODE")), r.text(QStringLiteral("PMNAME")),
                       r.integer(QStringLiteral("PMCODE"))});
    return out;
}

QStringList productUnits(const Db &db, qint64 product) {
    QStringList units;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT PMUNIT FROM QEL0004UNIT WHERE PMCODE = ? ORDER BY PMUNIT"),
                 {product}))
        units << r.text(QStringLiteral("PMUNIT"));
    return units;
}

std::optional<platform::Money> unitPurchaseRate(const Db &db, qint64 product, const QString &unit) {
    const auto r =
        db.row(QStringLiteral("SELECT PRATE FROM QEL0004UNIT WHERE PMCODE = ? AND PMUNIT = ?"),
               {product, unit.trimmed()});
    if (!r)
        return std::nullopt;
    return r->money(QStringLiteral("PRATE"));
}

std::vector<LastPurchase> lastPurchases(const Db &db, const core::YearContext &year, qint64 product,
                                        qint64 supplier, BillKind kind, qint64 exceptTranId) {
    const QString sql =
        QStringLiteral("SELECT H.TRANID, H.BNO, H.BDATE, L.PMUNIT, L.QTY, L.RATE FROM %1 H "
                       "INNER JOIN %2 L ON L.TRANID = H.TRANID WHERE L.PMCODE = ? AND "
                       "H.TRANID <> ? AND H.PRTYCODE = ? AND H.VRTYPE = ? ORDER BY H.TRANID, "
                       "L.PMUNIT")
            .arg(year.table(QStringLiteral("QEL0008PU_")),
                 year.table(QStringLiteral("QEL0009PU_")));
    // The limit counts lines, not documents: one bill with the product in three units takes three
    // of the five places.
    std::vector<LastPurchase> out;
    db.forEach(sql, {product, exceptTranId, supplier, int(kind)}, [&](const platform::Row &r) {
        out.push_back({r.text(QStringLiteral("BNO")), r.date(QStringLiteral("BDATE")),
                       r.text(QStringLiteral("PMUNIT")), r.quantity(QStringLiteral("QTY")),
                       r.money(QStringLiteral("RATE"))});
        // Tested after the line is added: sizes 1 to 4 go on, the fifth is kept and ends the
        // reading.
        return out.size() < 5;
    });
    return out;
}

} // namespace tarvik::travel::supplier
