#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::reports::trading {

// The three representative reports, by the kind text the report centre hands over.
enum class RepresentativeReport { None, Summary, AreaWise, AreaWiseSummary };
RepresentativeReport representativeReportOf(const QString &kind);

struct RepresentativeSelection {
    QString kind;              // "Summary", "Area Wise" or "Area Wise Summary"
    qint64 representative = 0; // REPID
    qint64 area = 0;           // customer area; 0 = all
    QDate from, to;            // the report period
    bool extCustomer = false;  // customers read from CQEL0002
};

// What the window shows: the report grid (row 0 the titles, 100 rows, 12 columns), the one-row
// totals grid, the heading and, for "Area Wise", the total open amount (empty: left alone).
struct RepresentativeReportGrids {
    RepresentativeReport report = RepresentativeReport::None;
    engine::ReportGrid grid;
    engine::ReportGrid totals;
    QString heading;
    QString openTotal;
};

// Builds the report of the selection's kind into `out`, which holds what was written so far when
// a statement fails (UserError). "Summary" and "Area Wise" take every figure from one grouped
// statement per source (sales, returns, receipts, balances) for all customers of the report,
// merged here; "Area Wise Summary" of whole months reads each customer's figures from its month
// row (core CustomerMonths), added up by area on the server on PostgreSQL, and of any other period
// from its lines.
//   "Summary": the representative's customers with invoices of the period still open, each with
//     the ledger balance at the period's end.
//   "Area Wise": per customer with credit sales by the representative in the period: signed
//     opening before the period (debit +, credit -), credit sales, returns of the whole year,
//     cash and bank receipts of the period and opening + sales - returns - receipts.
//   "Area Wise Summary": the same figures per customer area over every customer with credit sales
//     in the period, whoever sold; "Balance" the customers' ledger balances at the period's end.
void buildRepresentativeReport(const platform::Db &db, const core::YearContext &year,
                               const RepresentativeSelection &selection,
                               RepresentativeReportGrids &out,
                               const std::function<void()> &progress = {});

// "Summary" and "Area Wise" as the window shows them: the rows read in blocks of customers in
// print order as the grid scrolls (the whole result, by readWhole, as buildRepresentativeReport
// gives it), and the totals, which read every customer, once the first screen is up.
struct RepresentativePages {
    engine::ReportLayout layout;
    std::shared_ptr<engine::ReportRowSource> rows;
    // Writes the totals grid and the open total into grids laid out as `out` was.
    std::function<void(RepresentativeReportGrids &)> totals;
};

// The paged form of the selection's report, with `out`'s heading and empty totals grid laid out;
// none for "Area Wise Summary" (one row per area, built whole) and for an unknown kind.
std::optional<RepresentativePages> representativePages(const platform::Db &db,
                                                       const core::YearContext &year,
                                                       const RepresentativeSelection &selection,
                                                       RepresentativeReportGrids &out,
                                                       const std::function<void()> &progress = {});

// The name of a customer area; empty when there is no such area.
QString GetAreaName(const platform::Db &db, qint64 areaCode);
// A party's cash (type 1) and bank (type 3) receipts dated from..to.
platform::Money PartyReceipts(const platform::Db &db, const core::YearContext &year, qint64 party,
                              const QDate &from, const QDate &to);

} // namespace tarvik::reports::trading
