/*
 * Supplies the figures behind a transfer's lines: a product is read once with its units, a rate is
 * picked from that copy by unit name, and amounts and totals are then worked out in memory.
 * isCompleteLine decides which lines count, the same test the store applies when it writes them.
 */
#include "trading/stock/TransferLines.h"

#include "core/posting/StockQuantities.h"
#include "platform/Rounding.h"

namespace tarvik::trading::stock {

using platform::Db;
using platform::Money;
using platform::Quantity;
using platform::Row;

std::optional<LineProduct> productForLine(const Db &db, qint64 product) {
    if (product <= 0)
        return std::nullopt;
    // The join gives one row per unit with the product's columns repeated, so those are read from
    // the first row. The base unit is renamed BSUNIT because both tables have a PMUNIT.
    const auto rows =
        db.rows(QStringLiteral("SELECT P.PMCODE, P.PMUSERCODE, P.PMNAME, P.PGRCODE, P.PMBCODE, "
                               "P.PMUNIT AS BSUNIT, U.PMUNIT, U.PMUNITVALUE, U.SRATE, U.PRATE "
                               "FROM QEL0004 P INNER JOIN QEL0004UNIT U ON P.PMCODE = U.PMCODE "
                               "WHERE P.PMCODE = ? ORDER BY U.PMUNIT"),
                {product});
    if (rows.empty())
        return std::nullopt;
    LineProduct out;
    const Row &first = rows.front();
    out.product = first.integer(QStringLiteral("PMCODE"));
    out.userCode = first.text(QStringLiteral("PMUSERCODE"));
    out.name = first.text(QStringLiteral("PMNAME"));
    out.groupCode = first.integer(QStringLiteral("PGRCODE"));
    out.brandCode = first.integer(QStringLiteral("PMBCODE"));
    out.baseUnit = first.text(QStringLiteral("BSUNIT"));
    for (const Row &r : rows) {
        const QString unit = r.text(QStringLiteral("PMUNIT"));
        // The index is taken before the unit is appended: with units BOX and PCS and base unit
        // PCS, selectedUnit becomes 1.
        if (unit == out.baseUnit)
            out.selectedUnit = int(out.units.size());
        out.units.push_back({unit, r.quantity(QStringLiteral("PMUNITVALUE")),
                             r.money(QStringLiteral("SRATE")), r.money(QStringLiteral("PRATE"))});
    }
    return out;
}

Money unitRate(const LineProduct &product, const QString &unit) {
    // Spaces are trimmed from the unit asked for, not from the stored name.
    for (const LineUnit &u : product.units)
        if (u.unit == unit.trimmed())
            return u.purchaseRate;
    return Money();
}

Money lineAmount(const Quantity &qty, const Money &rate) {
    return platform::timesQuantity(rate, qty, platform::Round::Cent);
}

void recalculateLines(std::vector<TransferLine> &lines) {
    // An incomplete line keeps the amount it had.
    for (TransferLine &line : lines)
        if (isCompleteLine(line))
            line.amount = lineAmount(line.qty, line.rate);
}

Quantity totalQuantity(const std::vector<TransferLine> &lines) {
    Quantity total;
    for (const TransferLine &line : lines)
        if (isCompleteLine(line))
            total += line.qty;
    return total;
}

QString plainNumber(const Quantity &qty) {
    QString text = qty.toString(6);
    // Without a point, zeros belong to the number itself and must stay, as in 100.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString currentStockText(const Db &db, const core::YearContext &year, qint64 product,
                         const QString &name) {
    const Quantity stock = core::StockInHand(db, year, product).value_or(Quantity());
    return QStringLiteral("Current Stock, ") + name + QStringLiteral(" is ") + plainNumber(stock);
}

} // namespace tarvik::trading::stock
