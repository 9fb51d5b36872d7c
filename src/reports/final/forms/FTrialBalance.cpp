/*
 * Shows the trial balance in a grid and prints it. Loading has the session's work rows rebuilt,
 * offers the opening and closing dates in the combo and then fills the grid; Refresh and a rebuild
 * repeat just the fill. A fill takes its date, view and zero-balance choice from the window's
 * state and leaves totals_ and filledDate_ behind. The print works from those two and the grid's
 * own rows, so it follows the last fill and not a combo choice made since.
 */
#include "reports/final/forms/FTrialBalance.h"

#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/NominalRecord.h"
#include "core/ui/WindowUtilities.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/final/TrialBalanceWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tarvik::reports::final::forms {

using core::rt;
using core::twipsToPixels;
using platform::Messages;

namespace {

void showFault(QWidget *owner, const QString &text) {
    Messages::show(text, core::programTitle(), platform::Buttons::Ok, platform::Icon::None, owner);
}

// The hourglass for the length of a step.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so nested steps may each hold one; the destructor pops
    // its own on a normal return and on an exception alike.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Sets the control pointers, so it has to run before whatever reads them: the hint label, the
// signal connections and placeControls(). The model is made by the caller, which parents it to its
// window.
void TrialBalanceControls::build(engine::ReportGridWindow *form, engine::ReportGridModel *model) {
    lblRptMainHead = core::namedChild<QLabel>(form, "lblRptMainHead", "Trial Balance ");
    QFont head = lblRptMainHead->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    lblRptMainHead->setFont(head);
    cmbTypeOpp = core::namedChild<QComboBox>(form, "cmbTypeOpp");
    BtnRefresh = core::namedChild<QPushButton>(form, "BtnRefresh", "Refresh");
    ChkZero = core::namedChild<QCheckBox>(form, "ChkZero", "Zero Balance");
    GridTrial = form->addGrid("GridTrial", model);
    lblHelp = core::namedChild<QLabel>(form, "lblHelp");
    Label2 = core::namedChild<QLabel>(form, "Label2", "Total");
    LblDrtot = core::namedChild<QLabel>(form, "LblDrtot");
    LblCrtot = core::namedChild<QLabel>(form, "LblCrtot");
    LblDrtot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCrtot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDifference = core::namedChild<QLabel>(form, "lblDifference");
    cmdPrint = core::namedChild<QPushButton>(form, "cmdPrint", "Print");
    lblDr = core::namedChild<QLabel>(form, "lblDr", "0.00 ");
    lblCr = core::namedChild<QLabel>(form, "lblCr", "0.00 ");
    lblDr->hide();
    lblCr->hide();
    form->resize(twipsToPixels(10725), twipsToPixels(6500));
}

// Distances are in twips until px() converts them. With a form 6500 twips high the grid gets 6500
// - 1350 - 960 = 4190, ends near 5150, and the row of controls under it starts near 5350. The
// floors of 600 and 1500 keep the grid height and the heading width positive in a small window.
void TrialBalanceControls::placeControls(QWidget *form) {
    const int w = form->width(), h = form->height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    lblRptMainHead->setGeometry(px(120), px(60), std::max(w - px(6000), px(1500)), px(420));
    cmbTypeOpp->setGeometry(px(120), px(540), w / 2 + px(1500) - px(120), px(330));
    BtnRefresh->setGeometry(w - px(450) - px(1000), px(540), px(1000), px(330));
    GridTrial->setGeometry(1, px(960), w - px(140), std::max(h - px(1350) - px(960), px(600)));
    // Read from the grid's new geometry, so the grid must be placed first; ChkZero depends on
    // lblHelp in the same way.
    const int line = GridTrial->geometry().bottom() + px(200);
    lblHelp->setGeometry(GridTrial->x() + px(1500), line, px(1800), px(250));
    ChkZero->setGeometry(lblHelp->geometry().right() + px(20), line, px(1600), px(250));
    Label2->setGeometry(w / 2 + px(1300), line, px(600), px(250));
    LblDrtot->setGeometry(w - px(3000), line, px(1500), px(250));
    LblCrtot->setGeometry(w - px(1200) - px(200), line, px(1300), px(250));
    lblDifference->setGeometry(GridTrial->x() + px(3000), line + px(300), px(4500), px(250));
    cmdPrint->setGeometry(GridTrial->x() + px(60), line, px(1000), px(330));
}

FTrialBalance::FTrialBalance(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FTrialBalance"));
    setWindowTitle(QStringLiteral("Trial Balance"));
    model_ = new engine::ReportGridModel(this);
    // The model has its empty grid before build() hands it to the view, so the window is complete
    // before the first fill.
    model_->setGrid(emptyTrialGrid());
    build(this, model_);
    setHintLabel(lblHelp);
    setMinimumTwips(10725, 5000);
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefresh_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(GridTrial, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { GridTrial_DblClick(i.row()); });
    // The selection model belongs to the view's current model and is replaced when another model
    // is set, so this connection has to follow build().
    connect(GridTrial->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FTrialBalance::currentCellChanged);
    previewKeys();
}

// Loads on the first showing only. Esc merely hides the window, so a later showing keeps the rows
// and choices it had.
void FTrialBalance::showEvent(QShowEvent *event) {
    engine::ReportGridWindow::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

void FTrialBalance::buildFromRequest() {
    // Set before the window is shown, so that its first showing does not load a second time.
    loaded_ = true;
    load();
}

bool FTrialBalance::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        GridTrial->setFocus();
    else if (event->type() == QEvent::WindowDeactivate)
        progressClear();
    return engine::ReportGridWindow::event(event);
}

// FillTrialGrid() reads the combo and the condensed flag, so both are set before it runs. A failed
// rebuild of the work rows has already been reported by then, and loading goes on to the fill.
void FTrialBalance::load() {
    core::PlaceUnderToolbar(this);
    UpdateTrialBalance(QString(), QString());
    setCondensed(true);
    const auto &s = rt();
    // Loading can run again through buildFromRequest(); without the clear the two dates would be
    // listed twice.
    cmbTypeOpp->clear();
    cmbTypeOpp->addItem(QStringLiteral("As On ") + platform::dates::toDisplay(s.vdSDATE) +
                        QStringLiteral("[ Opening Trial Balance ] "));
    cmbTypeOpp->addItem(QStringLiteral("As On ") + platform::dates::toDisplay(s.vdEDATE));
    // Entry 0 is the opening balance and entry 1 the closing one; the fill and the double-click
    // test these positions, so the order of the entries matters. A cmRptType of 2 selects entry 1.
    cmbTypeOpp->setCurrentIndex(cmRptType == 1 ? 0 : 1);
    FillTrialGrid();
}

bool FTrialBalance::UpdateTrialBalance(const QString &mode, const QString &profitCentre,
                                       const QDate &from, const QDate &to) {
    try {
        // Declared inside the try block, so the normal cursor is back before the handler shows its
        // message.
        WaitCursor wait;
        core::YearContext year = core::YearContext::fromRunTime();
        progressClear();
        // The namespace is spelled out because the member of the same name would hide the free
        // function.
        final::UpdateTrialBalance(rt().voConData, year, {mode, from, to, profitCentre},
                                  rt().reportSession, [] { progressStep(); });
        progressClear();
        return true;
    } catch (const platform::UserError &e) {
        progressClear();
        showFault(this, QStringLiteral("The trial balance could not be built: ") + e.message());
        return false;
    }
}

void FTrialBalance::FillTrialGrid() {
    WaitCursor wait;
    LblDrtot->clear();
    LblCrtot->clear();
    lblRptMainHead->setText(QStringLiteral("Trial Balance"));
    const auto &s = rt();
    // Entry 0 balances at the start date, any other position at the end date.
    const TrialFill fill{cmbTypeOpp->currentIndex() == 0 ? s.vdSDATE : s.vdEDATE, condensed(),
                         ChkZero->isChecked()};
    // The fill works on a copy, and the view changes once, when the copy is moved back into the
    // model.
    engine::ReportGrid g = model_->grid();
    progressClear();
    try {
        totals_ = final::FillTrialGrid(s.voConData, fill, g, [] { progressStep(); });
    } catch (const platform::UserError &e) {
        // Rows written before the failure are still shown, with the debit and credit labels left
        // blank.
        model_->setGrid(std::move(g));
        progressClear();
        showFault(this, e.message());
        return;
    }
    model_->setGrid(std::move(g));
    // Kept apart from the combo, whose choice can change without a new fill.
    filledDate_ = fill.balanceDate;
    lblDifference->setText(totals_.differenceText());
    LblDrtot->setText(totals_.debitText());
    LblCrtot->setText(totals_.creditText());
    GridTrial->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
    // The current row is the last one, but the grid shows its headings and first rows.
    GridTrial->scrollToTop();
    progressClear();
    GridTrial->setEnabled(true);
}

// The signal also comes when the current cell moves within one row. The old row is whitened first,
// so in that case the row still ends up highlighted. Row 0 keeps its own colour.
void FTrialBalance::currentCellChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (previous.isValid() && previous.row() > 0)
        model_->setRowBack(previous.row(), 0, 5, engine::colour::White);
    if (current.isValid() && current.row() > 0)
        model_->setRowBack(current.row(), 0, 4, engine::colour::LightRow);
}

// Opens an account just from the detailed closing view, and not from row 0.
void FTrialBalance::GridTrial_DblClick(int row) {
    if (cmbTypeOpp->currentIndex() != 1 || condensed() || row < 1)
        return;
    // Text that is not a number converts to 0, so a line without an account code opens nothing.
    const qint64 code = grid().text(row, TrialCodeColumn).toLongLong();
    if (code > 0)
        core::openNominalRecord(code);
}

void FTrialBalance::cmdPrint_Click() {
    const auto &s = rt();
    const auto rows = trialPrintRows(
        grid(), totals_, {s.vsCHEAD, s.vsCSTREET1, lblRptMainHead->text(), filledDate_});
    // Nothing to print: the session's TRIAL rows and the report control stay untouched.
    if (rows.empty())
        return;
    try {
        // The rows must be stored before the report runs on them; if that fails, no preview opens.
        writeTrialRows(s.voConData, s.reportSession, rows);
    } catch (const platform::UserError &e) {
        showFault(this, QStringLiteral("The trial balance could not be printed: ") + e.message());
        return;
    }
    engine::ReportControl &crpt = engine::reportControl();
    // The control is obtained by reference from a common accessor, so it is reset before this
    // report's settings; setAction() comes last, once they are all in place.
    crpt.reset();
    crpt.setReportFileName(QStringLiteral("TrialBal.rpt"));
    crpt.setSession(s.reportSession);
    crpt.setWindowState(2);
    // Print, PDF export and page navigation, as the ledger's preview offers them.
    for (int i : {0, 1, 2})
        crpt.setDisplaySwitch(i, true);
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    crpt.setAction(1);
}

// Uses the same build() but connects no signals and adds no combo entries; the model is freed with
// the window, its parent.
FReport::FReport(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FReport"));
    setWindowTitle(QStringLiteral("Report"));
    auto *model = new engine::ReportGridModel(this);
    model->setGrid(emptyTrialGrid());
    build(this, model);
}

} // namespace tarvik::reports::final::forms
