#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace tarvik::reports::final {

// The month-wise vertical profit and loss: income and expense sections down the page, one column
// per month period of the year, every figure an account's credit minus debit in the period.
//
//     MonthWiseBuild b = BuildMonthWiseSummary(db, year, [] { progressStep(); });
//     WriteMonthWisePrint(db, session, b.grid, b.printRows);
//     for (int i = 0; i < 13; ++i) crpt.setParameterField(i, params[i]);
//
// The sections' accounts and their twelve movements are read with one grouped statement (account
// by period); the rest is arithmetic on two-decimal figures. Both views count groups 12 and 3 as
// the overheads, so their net results agree. A failing statement throws DbError.

inline constexpr int MonthWiseColumns = 30;
inline constexpr int MonthWiseCodeColumn = 28;   // NACCODE of a detailed account line
inline constexpr int MonthWiseMarkerColumn = 29; // "B", "BL", the row number, or empty
inline constexpr int MonthWiseStartRows = 5000;

struct MonthPeriod {
    QDate from;
    QDate to;
};
// Twelve periods from the year start: each begins the day after the previous one ends and ends a
// day before the same day of the following month.
std::array<MonthPeriod, 12> monthPeriods(const QDate &yearStart);

// An account of the sections' groups with its movement (credit - debit) in each period.
struct MonthWiseAccount {
    qint64 code = 0;
    QString name;
    qint64 group = 0;
    std::array<platform::Money, 12> movement{};
};
// The accounts of the groups, by NACCODE, each with its twelve movements.
std::vector<MonthWiseAccount> readMonthWiseAccounts(const platform::Db &db,
                                                    const core::YearContext &year,
                                                    const std::vector<qint64> &groups);

struct MonthWiseBuild {
    engine::ReportGrid grid;
    int printRows = 0; // the last row the build used plus 2
};

// A clear grid of 30 columns and 5000 rows, columns 13 and beyond hidden.
engine::ReportGrid emptyMonthWiseGrid();

// The condensed view (a line per section) and the detailed view (a line per account under its
// section's heading); progress runs once per account read.
MonthWiseBuild BuildMonthWiseSummary(const platform::Db &db, const core::YearContext &year,
                                     const std::function<void()> &progress = {});
MonthWiseBuild BuildMonthWiseDetails(const platform::Db &db, const core::YearContext &year,
                                     const std::function<void()> &progress = {});

// The Ledger print rows of rows 1..printRows: SLNO and Vrno the grid row, the label, the twelve
// month texts as shown and the marker; "BL" rows carry empty texts, unmarked rows are left out.
inline const QStringList MonthWisePrintColumns{
    QStringLiteral("SLNO"), QStringLiteral("Vrno"), QStringLiteral("Account"),
    QStringLiteral("A1"),   QStringLiteral("A2"),   QStringLiteral("A3"),
    QStringLiteral("A4"),   QStringLiteral("A5"),   QStringLiteral("A6"),
    QStringLiteral("A7"),   QStringLiteral("A8"),   QStringLiteral("A9"),
    QStringLiteral("A10"),  QStringLiteral("A11"),  QStringLiteral("A12"),
    QStringLiteral("Head")};
std::vector<QVariantList> monthWisePrintRows(const engine::ReportGrid &grid, int printRows);
// Replaces the session's Ledger rows with the print rows in one transaction.
void WriteMonthWisePrint(const platform::Db &db, const QVariant &session,
                         const engine::ReportGrid &grid, int printRows);
// The 13 parameter fields of CrptPandLMonthwise.rpt: "Head;..." and "1;APR;true" to "12;...".
QStringList monthWiseParameters(const engine::ReportGrid &grid, const QDate &yearStart,
                                const QDate &yearEnd);

} // namespace tarvik::reports::final
