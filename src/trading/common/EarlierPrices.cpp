/*
 * Reads a party's past prices of a product through one join of the year's header and line tables,
 * in document order.
 */
#include "trading/common/EarlierPrices.h"

namespace tarvik::trading::common {

std::vector<EarlierPrice> earlierPrices(const platform::Db &db, const core::YearContext &year,
                                        const EarlierPricesSource &source, qint64 product,
                                        qint64 party, qint64 excludeTranId, int limit) {
    // DISTINCT covers TRANID too, so equal lines within one document show once, while the same
    // price on two documents shows twice. A negative limit becomes 0, which yields no rows.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT h.TRANID, h.BNO, h.BDATE, l.PMUNIT, l.QTY, l.RATE FROM %1 h "
            "JOIN %2 l ON l.TRANID = h.TRANID WHERE l.PMCODE = ? AND h.TRANID <> ? "
            "AND h.PRTYCODE = ? AND h.VRTYPE = ? ORDER BY h.TRANID LIMIT %3")
            .arg(year.table(source.headerBase), year.table(source.lineBase))
            .arg(std::max(limit, 0));
    std::vector<EarlierPrice> prices;
    for (const auto &r : db.rows(sql, {product, excludeTranId, party, source.vrType}))
        prices.push_back({r.text(QStringLiteral("BNO")).trimmed(), r.date(QStringLiteral("BDATE")),
                          r.text(QStringLiteral("PMUNIT")), r.money(QStringLiteral("QTY")),
                          r.money(QStringLiteral("RATE"))});
    return prices;
}

} // namespace tarvik::trading::common
