/*
 * Resolves a stock window heading to its report, supplies that report's column widths and works
 * out what a double-clicked row opens. The drill-down sees only the row's cell texts, so it
 * depends on the codes the reports write into the hidden columns: in the stock register, 8 holds
 * the TRANID, 9 the product code and 10 the voucher type.
 */
#include "core/session/TextFormat.h"
#include "reports/trading/StockReports.h"

#include <array>

namespace tarvik::reports::trading {

StockReport stockReportOf(const QString &heading) {
    static const std::array<std::pair<const char *, StockReport>, 9> headings{{
        {"Stock Register", StockReport::StockRegister},
        {"Stock Position", StockReport::StockPosition},
        {"Consolidated Stock", StockReport::ConsolidatedStock},
        {"Products Never Sold", StockReport::ProductsNeverSold},
        {"Price List", StockReport::PriceList},
        {"Product Boom", StockReport::ProductBoom},
        {"Group Wise Sales", StockReport::GroupWiseSales},
        {"Stock Transfer Inwards", StockReport::TransfersIn},
        {"Stock Transfer Outwards", StockReport::TransfersOut},
    }};
    for (const auto &[text, report] : headings)
        if (heading == QLatin1String(text))
            return report;
    return StockReport::Unknown;
}

QList<double> stockReportWidths(StockReport report) {
    // Columns 0 to 7; the filler columns of a fixed width are left out, 8 to 10 stay hidden.
    switch (report) {
    case StockReport::PriceList:
        return {48, 11, 12, 12, 12};
    case StockReport::ConsolidatedStock:
    case StockReport::ProductsNeverSold:
        return {34, 12, 12, 12, 12, 13, 6};
    case StockReport::StockPosition:
        return {39, 11, 11, 11, 11, 12};
    case StockReport::StockRegister:
        return {25, 11, 10, 10, 10, 10, 10, 10};
    case StockReport::GroupWiseSales:
        return {7, 10, 42, 12, 12, 14};
    case StockReport::ProductBoom:
        return {48, 15, 15, 15};
    case StockReport::TransfersIn:
    case StockReport::TransfersOut:
        return {16, 9, 6, 26, 12, 12, 50};
    case StockReport::Unknown:
        break;
    }
    return {};
}

StockDrillDown stockDrillDown(StockReport report, const QStringList &cells) {
    using Target = StockDrillDown::Target;
    const auto number = [&](int col) { return qint64(core::leadingNumber(cells.value(col))); };
    StockDrillDown d;
    const auto product = [&](qint64 code) {
        d.target = Target::Product;
        d.product = code;
        return d;
    };
    // Tested before the type: a register's opening row carries its product code here, while its
    // document and transfer lines leave column 9 unset and go on to the tests below.
    if (number(9) > 0)
        return product(number(9));
    const qint64 type = number(10);
    if (type <= 0)
        return d;
    // Here column 10 is taken as a product code, so this must precede the type tests; otherwise
    // product 12 would open as a purchase.
    if (report == StockReport::PriceList)
        return product(type);
    // Column 10 only has to be above 0 for this report; the sale's number comes from column 0, and
    // a row without one opens nothing.
    if (report == StockReport::GroupWiseSales) {
        if (number(0) > 0) {
            d.target = Target::Sale;
            d.number = cells.value(0).trimmed();
        }
        return d;
    }
    if (type == 10 || type == 11) {
        d.target = type == 10 ? Target::Sale : Target::SalesReturn;
        d.number = cells.value(2).trimmed();
    } else if (type == 12 || type == 13) {
        // Purchases and their returns are identified by TRANID instead of the shown number, and
        // share one target, so the type is passed along to tell 12 from 13.
        d.target = Target::Purchase;
        d.type = int(type);
        d.tranId = number(8);
    } else if (type > 30 && type < 50) {
        // Covers 31 to 49, both the inward types (31 to 39) and the outward ones (41 to 49) of the
        // register. Types outside the tested ranges, such as 20, leave the result as it was
        // default-built.
        d.target = Target::Transfer;
        d.type = int(type);
        d.number = cells.value(2).trimmed();
    }
    return d;
}

} // namespace tarvik::reports::trading
