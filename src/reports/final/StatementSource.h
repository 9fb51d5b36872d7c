#pragma once

#include "platform/Money.h"
#include "reports/engine/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tarvik::reports::final {

// Where the two-sided statements (profit and loss account, balance sheet) read their rows: this
// session's GEN_TRIAL rows of one build mode, or the company's saved INSTANT_TRIAL set. Table and
// column names are constants; the session and mode are bound.
//
//     auto src = StatementSource::workTrial(rt().reportSession, ProfitAndLossMode);
//     db.rows("SELECT ... FROM " + src.table() + src.where("GEN_TRIAL.TYPEOFGRP IN (3, 4)"),
//             src.values());
class StatementSource {
public:
    static StatementSource workTrial(const QVariant &session, const QString &mode);
    static StatementSource instantTrial();
    // Plain-mode balances read with the "P&L" mode's signs (an income account's debit balance
    // as a negative INDEBIT, an expense account's credit balance as a negative INCREDIT), so the
    // profit and loss rules give the net result of balances as they give it of movements.
    StatementSource withProfitAndLossSigns() const;

    const QString &table() const { return table_; }
    // " WHERE <session filter> AND <condition>" (either may be absent).
    QString where(const QString &condition = {}) const;
    QVariantList values() const { return values_; }
    // The column qualified by the table ("GEN_TRIAL.NANAME").
    QString column(const QString &name) const { return table_ + QLatin1Char('.') + name; }
    // Exact sums of the amount columns in ten-thousandths, as the sign rule reads them.
    QString debitUnits(bool summed) const;
    QString creditUnits(bool summed) const;

private:
    QString amountUnits(const QString &name, int flipType, bool summed) const;

    QString table_;
    bool profitAndLossSigns_ = false;
    QString filter_;
    QVariantList values_;
};

// The differences between the statements over GEN_TRIAL and their instant twins over
// INSTANT_TRIAL. The defaults are those of GEN_TRIAL; instant() gives the twins'.
struct StatementSwitches {
    // Condensed profit and loss: a line on its own side shows (and adds) its own side's sum (the
    // other side's when that is 0) rather than the sum of both.
    bool normalSideAmount = false;
    // Detailed lines carry NACCODE in the hidden columns 9 (left) and 10 (right), one line per
    // account; without them the lines are grouped by name and open nothing.
    bool hiddenCodes = true;
    // Detailed profit and loss: lines whose two sums are both 0 are listed too.
    bool zeroLines = false;
    // Detailed profit and loss: particulars as NANAME + two blanks rather than two blanks + NANAME.
    bool nameThenBlanks = false;
    // Balance sheet: every amount, totals included, as "0.00  ".
    bool uniformFormat = false;
    // Profit and loss caption: "As On " + the first row's INDATEB rather than the period.
    bool asOnCaption = false;

    static StatementSwitches instant();
};

// The two-sided statements' grid: 12 columns, 0 and 1 the left side, 3 and 4 the right, 9 and 10
// the hidden account codes, 11 the end marker; percentages for columns 0 to 6.
inline constexpr int StatementColumns = 12;
inline constexpr int LeftCodeColumn = 9;
inline constexpr int RightCodeColumn = 10;
inline constexpr int EndMarkerColumn = 11;
inline constexpr int StatementTotalColumns = 9;
engine::ReportGrid emptyStatementGrid(int rows, const QList<double> &percents);
// The one-row totals strip under it (no heading row).
engine::ReportGrid emptyStatementTotals(const QList<double> &percents);

// Writes cells of a statement grid by row, adding an empty row whenever a row lands on the last.
class StatementWriter {
public:
    explicit StatementWriter(engine::ReportGrid &grid) : grid_(grid) {}
    void text(int row, int col, const QString &text, bool bold = false);
    void red(int row, int col, const QString &text); // bold, red
    engine::ReportGrid &grid() { return grid_; }

private:
    engine::ReportGrid &grid_;
};

// "0.00" followed by `blanks` blanks; a negative amount keeps its minus sign.
QString amountText(const platform::Money &amount, int blanks);
// The account code in a hidden column of the detailed views' row, 0 when none.
qint64 accountCodeAt(const engine::ReportGrid &grid, int row, int clickedColumn);

} // namespace tarvik::reports::final
