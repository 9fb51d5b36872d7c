#pragma once

#include "core/posting/PostingSql.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>

namespace tarvik::core::inline posting {

// The sales summaries' running rows: the year's sales invoice lines (QEL0009SA_ under a dated
// QEL0008SA_ header), counted and summed by invoice month (YEARMONTH as QEL0014M keys it) per
// product, line unit, line group, line representative and the invoice's mode (SalesMonths). A
// missing code is kept as -1 and a missing unit or mode as '' (the row's key takes no NULL). The
// quantity and amount are kept in whole millionths and ten-thousandths (QTYUNITS, AMTUNITS), exact
// on both back ends however large the month's sum. The summaries read a period's whole months from
// them and the lines of its odd days only.
//
//   SalesMonthMoves moves;
//   moves.add(db, year, tranId, -1);   // before a change takes the stored lines away
//   ...                                // the lines removed and written again
//   moves.add(db, year, tranId, +1);   // after the new version's lines are written
//   moves.apply(db, year);             // last, with the other running rows
//
// The document lifecycle does this for every save and delete of a sales invoice; a save that
// writes invoice lines its own way (travel invoicing) does it itself. apply() takes the rows in
// key order, so two saves never wait on each other in a circle; a row left with no line goes.
class SalesMonthMoves {
public:
    // The lines of the invoice `tranId` as they are stored now, added with `sign`.
    void add(const platform::Db &db, const YearContext &year, qint64 tranId, int sign);
    // Adds the moves to the year's rows (creating a missing row) and forgets them.
    void apply(const platform::Db &db, const YearContext &year);

private:
    KeyedMoves moves_;
};

// The rows' key of a line `l` under its header `h`, after the month: "PMCODE, PMUNIT, PGRCODE,
// REPID, MODE" as select-list terms, a missing value as the rows keep it.
QString salesLineKey();

// The statement giving the month rows of a year's lines (YEARMONTH, PMCODE, PMUNIT, PGRCODE,
// REPID, MODE, LINES, QTYUNITS in millionths, AMTUNITS in ten-thousandths), all of them when
// `where` is empty, else those it picks (a condition over the lines `l` and headers `h`).
QString salesMonthLines(const YearContext &year, const QString &where);

// The year's rows built again from its lines, for a year whose lines were written without them
// (a data load, an older company).
void rebuildSalesMonths(const platform::Db &db, const YearContext &year);

} // namespace tarvik::core::inline posting
