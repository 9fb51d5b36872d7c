#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarvik::reports::final {

// The trial balance window's grid, totals and print rows, without the window.

// Columns: 0 row number, 1 code, 2 name, 3 debit, 4 credit, 5 the account code (detailed view,
// hidden), 6 to 8 unused.
inline constexpr int TrialColumns = 9;
inline constexpr int TrialCodeColumn = 5;
// An empty grid of the window: its headings, alignments and width percentages, 30 rows.
engine::ReportGrid emptyTrialGrid();

struct TrialFill {
    QDate balanceDate;     // the year start (opening) or the year end (closing)
    bool condensed = true; // one row per account group and account type, else per account
    bool skipZero = false; // "Zero Balance": rows with a zero balance are left out
};

struct TrialTotals {
    platform::Money debit;  // the positive balances shown
    platform::Money credit; // the negative balances shown, as a positive sum
    QString debitText() const { return debit.toString(2); }
    QString creditText() const { return credit.toString(2); }
    // "Difference in Credit Balance : 100.00", "Difference in Debit Balance : ...", or "".
    QString differenceText() const;
};

// Refills `grid` (texts and styles cleared, its rows kept and grown as needed) from the balance
// rows of QEL0014 on the balance date; `progress` is called once per row read. Rows come in the
// order of the group or account user codes.
TrialTotals FillTrialGrid(const platform::Db &db, const TrialFill &fill, engine::ReportGrid &grid,
                          const std::function<void()> &progress = {});

// What a trial balance print puts on its rows besides the grid.
struct TrialPrintHead {
    QString companyName; // vsCHEAD
    QString street;      // vsCSTREET1
    QString heading;     // lblRptMainHead
    QDate balanceDate;   // the date line: the balance date the grid was filled for
};
// TRIAL rows (FIELD1..FIELD8) of a print: one per grid row from row 1 while columns 0, 1 and 2
// hold text, seven company rows, the rule, the total, the closing rule and, when the totals
// differ, the difference line the window shows; none when row 1 is not filled.
std::vector<QVariantList> trialPrintRows(const engine::ReportGrid &grid, const TrialTotals &totals,
                                         const TrialPrintHead &head);
// Replaces this session's TRIAL rows with `rows` in one transaction; TRIAL's columns are
// FIELD1..FIELD8, numbered in print order.
void writeTrialRows(const platform::Db &db, const QVariant &session,
                    const std::vector<QVariantList> &rows);

} // namespace tarvik::reports::final
