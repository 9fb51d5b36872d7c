#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/final/StatementSource.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tarvik::reports::final {

// The trading and profit and loss account: expenses on the left, incomes on the right, a trading
// section (groups with GROSSPRFTYN 1) ending in the gross profit or loss carried down into the
// profit and loss section (the other income and expense groups), which ends in the net result.
//
//     ReportGrid grid = emptyStatementGrid(5000, ProfitLossPercents);
//     ReportGrid strip = emptyStatementTotals(ProfitLossPercents);
//     ProfitLossOutcome out = BuildProfitLoss(db, {source, true, from, to}, grid, strip);
//     WriteStoredResult(db, session, out.stored(from, to));
//
// Each section is read with one grouped statement over the source's rows; the grid and the strip
// are cleared first and keep their size (a row is added whenever a line lands on the last one).
// Nothing is written to the database. A failing statement throws DbError and leaves the grid as
// far as it was filled.
inline const QList<double> ProfitLossPercents{34, 15, 0, 33, 15, 0, 0};

struct ProfitLossRequest {
    StatementSource source;
    bool condensed = true; // one line per group, else one per account
    QDate from;            // the period of the caption and of the stored result
    QDate to;
    StatementSwitches switches;
    std::function<void()> progress; // once per line read
};

// The net result the account stores for its session (table P_L).
struct NetResult {
    bool profit = false;    // PROFITLOSS: 1 profit, 0 loss
    platform::Money amount; // positive, two decimals
    QDate from;
    QDate to;
};

struct ProfitLossOutcome {
    std::optional<QString> caption; // lblAsOn's new text; none when the source has no row
    QString debitLabel;             // LblDrtot, LblCrtot: "" until a carried or net line is drawn
    QString creditLabel;
    platform::Money total; // the larger side total, shown in the strip
    int endRow = 0;        // the row carrying "END"
    // The net profit or loss; none when the two sides meet exactly.
    std::optional<NetResult> result;
};

ProfitLossOutcome BuildProfitLoss(const platform::Db &db, const ProfitLossRequest &request,
                                  engine::ReportGrid &grid, engine::ReportGrid &totals);

// The session's P_L row: replaced in one transaction (deleted only, when there is no result).
void WriteStoredResult(const platform::Db &db, const QVariant &session,
                       const std::optional<NetResult> &result);
// The session's P_L row, if any.
std::optional<NetResult> ReadStoredResult(const platform::Db &db, const QVariant &session);

// What the print puts on its rows besides the account.
struct ProfitLossPrintHead {
    QString companyName; // vsCHEAD
    QString street;      // vsCSTREET1
    QDate reportTo;      // vdReportTo, for " As On "
};
// The TRIAL rows (FIELD1..FIELD8) of the print: the grid rows from row 1 down to the one marked
// "END" (the last row without a marker), three rows with the company name and street, the rule,
// the totals row with the two labels' texts and the double rule.
std::vector<QVariantList> profitLossPrintRows(const engine::ReportGrid &grid,
                                              const QString &debitLabel, const QString &creditLabel,
                                              const ProfitLossPrintHead &head);
// The print's selection: the account's own rows and the closing rule and totals rows; the
// company rows only carry the heading.
inline const QString ProfitLossPrintSelection =
    QStringLiteral("{TRIAL.FIELD7} <> '' or {TRIAL.FIELD1} <> '' or {TRIAL.FIELD2} <> ''");

} // namespace tarvik::reports::final
