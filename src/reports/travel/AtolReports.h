#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

namespace tarvik::reports::travel {

// The reports of the centre's ATOL panel and the ATOL range report.
//
// ATOL statements: the invoice lines of the folders dated in the range, one category or all,
// refunded (3) and cancelled (4) folders left out; the detailed landscape layout adds each line's
// supplier and keeps the refunded folders. Sale analysis: buying, commission and selling totals
// per product of the lines invoiced in the range, by category, booking user and branch. Every
// value is bound; the text the panel once pasted is kept beside the bound condition.
//
//     AtolChoice c;   // gathered by the panel
//     c.walkInvoices = atolWalksInvoices(db, c.dates);
//     engine::printTemplate(atolReportPrint(db, c));
//
// The summaries read their rows in print order from indexes, so a preview's first page does not
// wait for the period to be sorted: the summary by folder walks the folders in number order with
// the date tested on the index entries (a month of every category reads only the month's
// folders); the summary by invoice walks every invoice in number order only when walkInvoices
// says so, and otherwise sorts the period's folders; a period with both dates walks the running
// rows in invoice order either way.

// "All", the last entry of the panel's category list: no category condition.
inline constexpr int AllCategories = 8;

struct AtolChoice {
    QString heading = QStringLiteral("ATOL"); // Label23: picks the summary template
    bool detailed = true;
    bool landscape = false;
    DateBoxes dates;
    int category = AllCategories; // the cmbType position, the lines' TYPEOFINV
    QString categoryText = QStringLiteral("All");
    bool walkInvoices = false; // the summary by invoice: see atolWalksInvoices
};

// Whether the summary by invoice of `dates` walks the invoices in number order. The walk passes
// over the invoices of other periods too, one folder look-up a line, so it is chosen when the
// period holds at least a quarter of the folders (counted from the folder date index); a shorter
// period sorts its own few lines sooner. Without both dates every folder is in.
bool atolWalksInvoices(const platform::Db &db, const DateBoxes &dates);

// Whether the summary reads the ATOL running rows (core AtolTotals) instead of the lines: the
// summary by invoice over a period inside one month; then the walk above is not asked. The
// summary by folder of a month of every category reads the month's folders in number order from
// the running rows too; of one category, or of a longer period, it walks the folders.
bool atolSummaryReadsRunningRows(const AtolChoice &c);

BoundCondition atolCondition(const AtolChoice &c);
QString atolReportFile(const AtolChoice &c);
// The statement the report prints, for the company connection `db` (a detailed list comes out in
// one order on either back end).
engine::TemplatePrint atolReportPrint(const platform::Db &db, const AtolChoice &c);
// The query as the panel once wrote it, values pasted in; for comparison only, never run.
QString atolLegacyQuery(const AtolChoice &c);

struct SaleAnalysisChoice {
    QString heading;                // Label23
    bool withoutCommission = false; // node "SASwoCOMONLY": commission-only lines left out
    DateBoxes dates;
    int category = AllCategories;
    QString categoryText = QStringLiteral("All");
    QString userFrom, userTo; // booking user names
    QString branch;           // trimmed by the builder
};

BoundCondition saleAnalysisCondition(const SaleAnalysisChoice &c);
engine::TemplatePrint saleAnalysisPrint(const SaleAnalysisChoice &c);

// The range report: the invoices of the stored queries QryOwn (the agency's own licence) and
// Query8 (other holders) whose first flight falls in the range go into AtolReportOwn and
// AtolReport, and one Atol row holds the range with the totals of those rows, all under the
// run's session and in one transaction; another user's rows stay as they are. The rows are those
// the queries give, read from the running rows the saves keep under each folder's first flight
// date (core AtolTotals), so the fill reads the range's rows only.
struct AtolRangeTotals {
    platform::Money own, other;
};
AtolRangeTotals fillAtolRange(const platform::Db &db, const QVariant &session, const QDate &from,
                              const QDate &to);
engine::TemplatePrint atolRangePrint(const QVariant &session);

} // namespace tarvik::reports::travel
