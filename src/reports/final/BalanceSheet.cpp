/*
 * Lays out the two-sided balance sheet and prepares the work rows it is read from.
 * RefreshBalanceSheetRows() comes first: it rebuilds the session's trial balance, derives the net
 * result from it and stores that result. BuildBalanceSheet() then only reads, taking its lines
 * from the request's source and the net result from its caller. A result kept from before a
 * refresh would no longer belong to the lines beside it.
 */
#include "reports/final/BalanceSheet.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/final/StatementLines.h"
#include "reports/final/TrialBalanceWork.h"

#include <algorithm>

namespace tarvik::reports::final {

using platform::Money;

BalanceSheetOutcome BuildBalanceSheet(const platform::Db &db, const BalanceSheetRequest &req,
                                      const std::optional<NetResult> &stored,
                                      engine::ReportGrid &grid, engine::ReportGrid &totals) {
    // The grid is only ever widened here; one that already has more columns keeps them.
    if (grid.cols() < StatementColumns)
        grid.setCols(StatementColumns);
    grid.clear();
    grid.styleHeadingRow();
    totals.clear();
    totals.setRowBack(0, 0, totals.cols() - 1, engine::colour::White);
    BalanceSheetOutcome out;
    const StatementSource &src = req.source;
    if (const auto first = firstBalanceDate(db, src))
        out.caption = QStringLiteral("As On ") + platform::dates::toDisplay(*first);

    const bool uniform = req.switches.uniformFormat;
    const int liabilityBlanks = 2, assetBlanks = uniform ? 2 : 4;
    QStringList keys{QStringLiteral("INDATEB"),     QStringLiteral("ACGRPCODE"),
                     QStringLiteral("ACGRPNAME"),   QStringLiteral("TYPEOFGRP"),
                     QStringLiteral("GROSSPRFTYN"), QStringLiteral("INDESC"),
                     QStringLiteral("ACGRPUSRCODE")};
    if (!req.condensed)
        keys << QStringLiteral("NACCODE") << QStringLiteral("PRTYCODE") << QStringLiteral("NANAME");
    // The filter on group types 1 and 2 matters to the loop below, which takes whatever isn't type
    // 2 for an asset. Without it, income and expense groups would land on the right side.
    const std::vector<StatementLine> lines =
        readStatementLines(db, src, keys, req.condensed,
                           src.column(QStringLiteral("TYPEOFGRP")) + QStringLiteral(" IN (1, 2)"),
                           req.condensed ? LineOrder::GroupUserCode : LineOrder::GroupCode);

    StatementWriter w(grid);
    // k is the next free row on the liabilities side and j on the assets side. Both start at 1
    // because row 0 holds the headings.
    int k = 1, j = 1;
    QString liabilityHeading, assetHeading;
    for (const StatementLine &line : lines) {
        const bool liability = line.groupType == 2;
        int &row = liability ? k : j;
        const int nameCol = liability ? 0 : 3;
        if (!req.condensed) {
            // The last heading is kept per side, since lines of the two sides may alternate. A
            // heading is written when the name changes, so the accounts of a group must arrive
            // together, which the order by group code gives.
            QString &heading = liability ? liabilityHeading : assetHeading;
            if (line.groupName != heading) {
                w.text(row, nameCol, line.groupName, true);
                heading = line.groupName;
                ++row;
            }
            w.text(row, nameCol, QString(liability ? 2 : 3, QLatin1Char(' ')) + line.accountName);
            if (req.switches.hiddenCodes)
                w.text(row, liability ? LeftCodeColumn : RightCodeColumn,
                       QString::number(line.accountCode));
        } else {
            w.text(row, nameCol, line.groupName);
        }
        // A line with a missing or equal debit and credit keeps its name and its row but shows no
        // amount and adds nothing to the total.
        if (line.debit && line.credit && *line.debit != *line.credit) {
            const Money &dr = *line.debit, &cr = *line.credit;
            // The condensed view nets the group; the detailed one shows the larger amount.
            const Money own = liability ? cr : dr, other = liability ? dr : cr;
            // For a condensed liability with credit 500 and debit 700, own is 500 and other 700,
            // so the cell shows 200 after "(-) " and the liabilities total falls by 200.
            const bool normal = own > other;
            Money amount =
                req.condensed ? (normal ? own - other : other - own) : (normal ? own : other);
            // Rounding comes before the adding, so the total is the sum of the figures as shown.
            amount = amount.rounded(2);
            Money &total = liability ? out.liabilities : out.assets;
            const QString text = amountText(amount, liability ? liabilityBlanks : assetBlanks);
            w.text(row, nameCol + 1, normal ? text : QStringLiteral("(-) ") + text);
            total += normal ? amount : -amount;
        }
        ++row;
    }

    // After the loop k and j already point past the last line, so the + 1 leaves a blank row:
    // three liabilities fill rows 1 to 3, k is 4 and the profit goes on row 5.
    if (!lines.empty() && stored && stored->amount > Money()) {
        const QString lead = req.condensed ? QString() : QStringLiteral(" ");
        if (stored->profit) {
            w.red(k + 1, 0, lead + QStringLiteral("Net Profit "));
            w.text(k + 1, 1, amountText(stored->amount, liabilityBlanks));
        } else {
            w.red(j + 1, 3, lead + QStringLiteral("Net Loss "));
            w.text(j + 1, 4, amountText(stored->amount, assetBlanks));
        }
    }

    // Only the strip shows the larger figure; the outcome still carries each side's own total.
    const Money total = std::max(out.liabilities, out.assets);
    const QString caption = core::CenterText(QStringLiteral("Total -----> "), 50);
    totals.setText(0, 0, caption);
    totals.setText(0, 3, caption);
    totals.setText(0, 1, amountText(total, uniform ? 2 : 1));
    totals.setText(0, 4, amountText(total, uniform ? 2 : 3));
    grid.setText(0, 0, QStringLiteral("L i a b i l i t i e s"));
    grid.setText(0, 1, QStringLiteral("Amount"));
    grid.setText(0, 3, QStringLiteral("A s s e t s"));
    grid.setText(0, 4, QStringLiteral("Amount"));
    return out;
}

std::optional<NetResult> RefreshBalanceSheetRows(const platform::Db &db,
                                                 const core::YearContext &year,
                                                 const QVariant &session) {
    // This must run before the profit and loss builder, which reads the rows it rebuilds.
    UpdateTrialBalance(db, year, {}, session);
    ProfitLossRequest request{
        StatementSource::workTrial(session, QString()).withProfitAndLossSigns(),
        true,
        year.start,
        year.totalsTo(),
        StatementSwitches{},
        {}};
    // Both grids are scratch space that the builder needs to write into; only its net result is
    // used.
    engine::ReportGrid grid = emptyStatementGrid(2, ProfitLossPercents);
    engine::ReportGrid totals = emptyStatementTotals(ProfitLossPercents);
    const ProfitLossOutcome out = BuildProfitLoss(db, request, grid, totals);
    WriteStoredResult(db, session, out.result);
    return out.result;
}

} // namespace tarvik::reports::final
