#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"
#include "reports/trading/InventorySelection.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace tarvik::reports::trading {

// The stock window's nine reports, built into its grid without a widget (nothing written):
//
//   engine::ReportGrid g = stockRegister(db, year, selection);
//
// Every grid has 11 columns (Group Wise Sales 15); 8, 9 and 10 are hidden and carry the
// drill-down keys: 8 the document's TRANID, 9 a product code, 10 a document or transfer type (the
// product code in the price list, the TRANID in the group-wise sales). Quantities are in base
// units, converted by the shared stock helpers of core/posting/StockQuantities.h, summed exactly.
// `step` is called once per product or row read (the progress panel).
using ProgressStep = std::function<void()>;

// Every product under its opening at the period start (the year's opening plus the year's
// movements before the period), then its document lines and its transfer lines of the period,
// each with the running balance; group lines when selection.groupWise. The rows are read a block
// of products at a time (the window's grid reads them as it scrolls); stockRegister reads them
// all.
engine::ReportLayout stockRegisterLayout();
std::shared_ptr<engine::ReportRowSource> stockRegisterRows(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const InventorySelection &selection,
                                                           const ProgressStep &step = {});
engine::ReportGrid stockRegister(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection,
                                 const ProgressStep &step = {});
// The stock position, the consolidated stock and the products never sold list every product
// (stockSummaryRows below reads them a block of products at a time, as the window's grid
// scrolls; these read them all).
//
// Re-order quantity and level, stock balance of the whole year, base-unit sales rate and value
// (the displayed balance times the displayed rate); group lines when selection.groupWise.
engine::ReportGrid stockPosition(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection,
                                 const ProgressStep &step = {});
// Opening, inwards, outwards and closing of the whole year; selection.recordCode is a group code
// when groupWise, a product code otherwise, 0 for all.
engine::ReportGrid consolidatedStock(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step = {});
// The products without a sales line dated in the period, with their opening, purchases and
// sales returns in, purchase returns out; group lines when selection.groupWise.
engine::ReportGrid productsNeverSold(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step = {});
// Every unit of every product with its three rates under group lines; only product
// selection.recordCode when it is not 0.
engine::ReportGrid priceList(const platform::Db &db, const InventorySelection &selection,
                             const ProgressStep &step = {});
// Quantity sold per product in the period in base units; products without sales left out; group
// lines when selection.groupWise.
engine::ReportGrid productBoom(const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &selection);
// Every sales line of the year of the groups selection.rangeFrom..rangeTo, under group and product
// lines, with a total per product; the period is not read.
engine::ReportGrid groupWiseSales(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection,
                                  const ProgressStep &step = {});
// The transfer lines of the period, inward (types 31 to 36) or outward (41 to 46).
enum class TransferDirection { In, Out };
engine::ReportGrid StockTransferList(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     TransferDirection direction, const ProgressStep &step = {});

// The names of the voucher types (QEL1000), read once per report.
class VoucherTypeTexts {
public:
    static VoucherTypeTexts load(const platform::Db &db);
    // VRNAME for kind "1", else VRREFSTR; "" for a type without a row.
    QString VoucherTypeText(int vrType, const QString &kind) const;

private:
    std::map<int, std::pair<QString, QString>> names_;
};

// The report a heading names; Unknown for any other text (the window then builds nothing).
enum class StockReport {
    Unknown,
    StockRegister,
    StockPosition,
    ConsolidatedStock,
    ProductsNeverSold,
    PriceList,
    ProductBoom,
    GroupWiseSales,
    TransfersIn,
    TransfersOut,
};
StockReport stockReportOf(const QString &heading);

// The stock position, the consolidated stock or the products never sold (`report`) a block of
// products at a time: each block reads its products' openings and movements of the year, and
// their sales of the period, through the product indexes, so the first screen costs the same
// whatever the length of the year.
engine::ReportLayout stockSummaryLayout(StockReport report);
std::shared_ptr<engine::ReportRowSource>
stockSummaryRows(const platform::Db &db, const core::YearContext &year, StockReport report,
                 const InventorySelection &selection, const ProgressStep &step = {});
// Column widths of a report in percent of the window width (columns 8 to 10 at 0); empty for
// Unknown.
QList<double> stockReportWidths(StockReport report);

// What a double-click on a line opens, decided from the line's cells alone.
struct StockDrillDown {
    enum class Target { Nothing, Product, Sale, SalesReturn, Purchase, Transfer };
    Target target = Target::Nothing;
    qint64 product = 0; // Product
    QString number;     // Sale, SalesReturn, Transfer: the document number
    int type = 0;       // Purchase (12 or 13), Transfer (31 to 49)
    qint64 tranId = 0;  // Purchase
};
StockDrillDown stockDrillDown(StockReport report, const QStringList &cells);

} // namespace tarvik::reports::trading
