/*
 * Builds the trading and profit and loss account from the session's trial balance rows, stores its
 * result and prints what is shown. The summary and detail calls record the view and then share
 * buildAccount, which rebuild also uses. Printing does no new calculation: it turns the grid and
 * the two total labels into session rows and starts the report on them, so an account must have
 * been built first.
 */
#include "reports/final/forms/FProfitLoss.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/final/TrialBalanceGrid.h"
#include "reports/final/TrialBalanceWork.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tarvik::reports::final::forms {

using core::rt;

FProfitLoss::FProfitLoss(QWidget *parent)
    : StatementWindow(QStringLiteral("FProfitLoss"),
                      QStringLiteral("Trading And Profit & Loss A/c"), ProfitLossPercents, parent) {
    Label1Tot = core::namedChild<QLabel>(this, "Label1Tot", "Total");
    Label2Tot = core::namedChild<QLabel>(this, "Label2Tot", "Total");
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    previewKeys();
}

void FProfitLoss::rebuild() {
    buildAccount(condensed());
}

void FProfitLoss::ProfitLossSummary() {
    setCondensed(true);
    buildAccount(true);
}

void FProfitLoss::ProfitLossDetails() {
    setCondensed(false);
    buildAccount(false);
}

void FProfitLoss::buildAccount(bool condensed) {
    const auto &s = rt();
    // Emptied before the build, so a failed one does not leave the old totals beside it.
    LblDrtot->clear();
    LblCrtot->clear();
    lblRptMainHead->setText(QStringLiteral("Trading And Profit & Loss A/c "));
    // Lives outside the callback because the labels are filled from it after the build has ended.
    ProfitLossOutcome out;
    // The period comes from vdReportFrom and vdReportTo in the run-time state, so these must be
    // set before the account is built.
    const ProfitLossRequest request{StatementSource::workTrial(s.reportSession, ProfitAndLossMode),
                                    condensed,
                                    s.vdReportFrom,
                                    s.vdReportTo,
                                    StatementSwitches{},
                                    [] { progressStep(); }};
    const bool built = build([&](engine::ReportGrid &grid, engine::ReportGrid &totals) {
        out = BuildProfitLoss(s.voConData, request, grid, totals);
        // Stored straight after the account is worked out; if BuildProfitLoss throws, this is not
        // reached and no result is written.
        WriteStoredResult(s.voConData, s.reportSession, out.result);
    });
    if (!built)
        return;
    // Without a caption, lblAsOn keeps the text it has.
    if (out.caption)
        lblAsOn->setText(*out.caption);
    LblDrtot->setText(out.debitLabel);
    LblCrtot->setText(out.creditLabel);
}

void FProfitLoss::layoutControls() {
    // The base class goes first, as lblHelp's position is read below.
    StatementWindow::layoutControls();
    const int w = width();
    const auto px = [](int twips) { return core::twipsToPixels(twips); };
    Label1Tot->setGeometry(w - px(11500), lblHelp->y(), px(700), px(250));
    Label2Tot->setGeometry(w - px(2700), lblHelp->y(), px(700), px(250));
}

void FProfitLoss::cmdPrint_Click() {
    const auto &s = rt();
    const auto rows = profitLossPrintRows(grid(), LblDrtot->text(), LblCrtot->text(),
                                          {s.vsCHEAD, s.vsCSTREET1, s.vdReportTo});
    try {
        // The rows must be in place before the report starts; if writing fails, the user is told
        // and no report opens.
        writeTrialRows(s.voConData, s.reportSession, rows);
    } catch (const platform::UserError &e) {
        showFault(QStringLiteral("The account could not be printed: ") + e.message());
        return;
    }
    engine::ReportControl &crpt = engine::reportControl();
    crpt.reset();
    crpt.setReportFileName(QStringLiteral("ProfitLoss.rpt"));
    // Ties the report to the session under which the rows were just written.
    crpt.setSession(s.reportSession);
    crpt.setSelectionFormula(ProfitLossPrintSelection);
    crpt.setWindowState(2);
    crpt.setDisplaySwitch(0, true);
    crpt.setDisplaySwitch(2, true);
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    crpt.setAction(1);
}

} // namespace tarvik::reports::final::forms
