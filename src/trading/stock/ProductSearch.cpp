/*
 * Looks products up in QEL0004: findProducts lists those matching a typed text, and
 * productByUserCode turns one exact user code into its product code. Both trim the input and pass
 * it as a bound value; only fixed column names are put into the SQL text.
 */
#include "trading/stock/ProductSearch.h"

namespace tarvik::trading::stock {

using platform::Row;

namespace {

// The backslash is escaped as well, because the query names it as its ESCAPE character. For
// example, 5%_A becomes 5\%\_A%, where only the last % is a wildcard.
QString likePrefix(const QString &text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

} // namespace

std::vector<ProductSearchRow> findProducts(const platform::Db &db, const QString &search,
                                           int searchBy, bool orderBySearched) {
    const QString text = search.trimmed();
    // Any value other than SearchByCode searches the name.
    const QString column =
        searchBy == SearchByCode ? QStringLiteral("PMUSERCODE") : QStringLiteral("PMNAME");
    QString sql = QStringLiteral("SELECT PMUSERCODE, PMNAME, PMCODE, PGRCODE FROM QEL0004");
    QVariantList params;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column);
        params << likePrefix(text);
    }
    sql += QStringLiteral(" ORDER BY ") + (orderBySearched ? column : QStringLiteral("PMNAME"));
    std::vector<ProductSearchRow> out;
    for (const Row &r : db.rows(sql, params))
        out.push_back({r.text(QStringLiteral("PMUSERCODE")), r.text(QStringLiteral("PMNAME")),
                       r.integer(QStringLiteral("PMCODE")), r.integer(QStringLiteral("PGRCODE"))});
    return out;
}

std::optional<qint64> productByUserCode(const platform::Db &db, const QString &userCode) {
    const QString code = userCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // The order by PMCODE makes the lowest code win if several rows match.
    const QVariant found = db.scalar(
        QStringLiteral("SELECT PMCODE FROM QEL0004 WHERE PMUSERCODE = ? ORDER BY PMCODE"), {code});
    if (!found.isValid() || found.isNull())
        return std::nullopt;
    return platform::toInteger(found);
}

} // namespace tarvik::trading::stock
