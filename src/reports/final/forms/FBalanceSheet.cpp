/*
 * Fills the balance sheet window from the session's trial balance rows. load refreshes the rows
 * first and buildSheet then reads them with the stored result, so switching between condensed and
 * detailed rebuilds the sheet without refreshing the rows.
 */
#include "reports/final/forms/FBalanceSheet.h"

#include "core/session/RunTimeState.h"

#include <QLabel>
#include <QPushButton>

namespace tarvik::reports::final::forms {

using core::rt;

FBalanceSheet::FBalanceSheet(QWidget *parent)
    : StatementWindow(QStringLiteral("FBalanceSheet"), QStringLiteral("Balance Sheet"),
                      BalanceSheetPercents, parent) {
    // The Print button lies outside the window and does nothing.
    cmdPrint->hide();
    previewKeys();
}

void FBalanceSheet::load() {
    const auto &s = rt();
    try {
        RefreshBalanceSheetRows(s.voConData, core::YearContext::fromRunTime(), s.reportSession);
    } catch (const platform::UserError &e) {
        // The fault is shown but does not stop the load: the sheet is still built from the rows
        // and the result the session holds.
        showFault(e.message());
    }
    InstantBalanceSheetSummary();
}

void FBalanceSheet::rebuild() {
    buildSheet(condensed());
}

void FBalanceSheet::InstantBalanceSheetSummary() {
    // Recorded before building, because rebuild asks condensed() to repeat the form last chosen.
    setCondensed(true);
    buildSheet(true);
}

void FBalanceSheet::InstantBalanceSheetDetails() {
    setCondensed(false);
    buildSheet(false);
}

void FBalanceSheet::buildSheet(bool condensed) {
    const auto &s = rt();
    LblDrtot->clear();
    LblCrtot->clear();
    lblRptMainHead->setText(QStringLiteral("B a l a n c e   S h e e t "));
    BalanceSheetOutcome out;
    const BalanceSheetRequest request{StatementSource::workTrial(s.reportSession, QString()),
                                      condensed, StatementSwitches{}};
    const bool built = build([&](engine::ReportGrid &grid, engine::ReportGrid &totals) {
        out = BuildBalanceSheet(s.voConData, request,
                                ReadStoredResult(s.voConData, s.reportSession), grid, totals);
    });
    // A failed build, or one that yields no caption, leaves the date line as it was.
    if (built && out.caption)
        lblAsOn->setText(*out.caption);
}

} // namespace tarvik::reports::final::forms
