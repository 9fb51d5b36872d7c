/*
 * Shows a ledger through a single paged model and prints it from the same source. A build gathers
 * the range and mode from the books' registers and the period and options from the run-time state,
 * then replaces the model's source and the two heading labels. Preview reads the rows again into a
 * work table, hands the label texts to the report control as parameters, and closes the window.
 * Since those labels feed the printout, a change to their text changes the print as well.
 */
#include "reports/books/forms/FRptLedger.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/Registers.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/WorkTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

FRptLedger::FRptLedger(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FRptLedger"), QStringLiteral("Ledger"));
    shp = frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead = headingLabel(this, QStringLiteral("lblRptMainHead"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    model_ = pagedModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    lblClosingBalance = core::namedChild<QLabel>(this, QStringLiteral("lblClosingBalance"));
    cmdReport = core::namedChild<QPushButton>(this, QStringLiteral("cmdReport"),
                                              QStringLiteral("&Preview"));
    cmbCodeIndex = core::namedChild<QComboBox>(this, QStringLiteral("cmbCodeIndex"));
    cmbName = core::namedChild<QComboBox>(this, QStringLiteral("cmbName"));
    cmbCodeIndex->hide();
    cmbName->hide();
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    connect(cmdReport, &QPushButton::clicked, this, [this] { cmdReport_Click(); });
    connect(GridTrial, &QTableView::doubleClicked, this, [this] { GridTrial_DblClick(); });
    previewKeys();
    // Runs last, because it fills the model, the labels and the grid selection created above.
    LoadLedger();
}

void FRptLedger::buildFromRequest() {
    LoadLedger();
}

void FRptLedger::LoadLedger() {
    const auto &s = rt();
    // The selection is read afresh at each build, so whoever opens the window must set these
    // registers beforehand.
    const Registers &r = rt().registers<Registers>();
    LedgerRequest request;
    request.mode = r.vsLedgerMode;
    request.fromCode = r.vnLedgerFromCode;
    request.toCode = r.vnLedgerToCode;
    request.fromParty = r.viLedgerFromParty;
    request.toParty = r.viLedgerToParty;
    request.from = s.vdReportFrom;
    request.to = s.vdReportTo;
    request.withOpening = s.vbWithOpening;
    request.extCustomer = s.vbExtCustomer;
    progressClear();
    try {
        // If this throws, the source and labels have not been touched yet, and the window goes on
        // showing the earlier ledger.
        PagedBookGrid built =
            pagedLedgerReport(s.voConData, core::YearContext::fromRunTime(), request);
        model_->setSource(std::move(built.book.layout), std::move(built.book.rows));
        // An empty title leaves the heading as it was, while the period is replaced in every case.
        if (!built.title.isEmpty())
            lblRptMainHead->setText(built.title);
        lblAsOn->setText(built.period);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    // Reached after success and after a reported fault alike, so the progress display is cleared
    // either way.
    progressClear();
    // Row 1 exists only when the model has at least two rows; selecting it gives
    // GridTrial_DblClick a row it accepts.
    if (model_->rows() > 1)
        GridTrial->setCurrentIndex(model_->index(1, 0));
}

// Copies cell by cell into a new grid, so the result does not change when the model reads further
// blocks. Texts alone are copied, not widths or formats.
engine::ReportGrid FRptLedger::grid() const {
    engine::ReportGrid g(model_->cols(), model_->rows());
    for (int r = 0; r < model_->rows(); ++r)
        for (int c = 0; c < model_->cols(); ++c)
            g.setText(r, c, model_->text(r, c));
    return g;
}

void FRptLedger::GridTrial_DblClick() {
    const int row = GridTrial->currentIndex().row();
    if (row < 1)
        return;
    // Passes the model itself, which spares the full copy that grid() would make for a single row.
    drillDown(DrillDownVariant::Ledger, gridRowTexts(*model_, row));
}

void FRptLedger::cmdReport_Click() {
    // Disabled while the rows are read, so a second press cannot start another print. Each way out
    // of the reading enables it again.
    cmdReport->setEnabled(false);
    const QVariant session = rt().reportSession;
    try {
        // Every row of the ledger, read again with progress: the print holds the whole range.
        engine::WorkTable table(QStringLiteral("Ledger"), LedgerPrintColumns);
        table.numbered(QStringLiteral("SLNO"));
        // A false result leaves the window open with its ledger and starts no preview.
        if (!writeAllRows(this, *model_, rt().voConData, session, table,
                          [](const QStringList &cells) { return ledgerPrintRow(cells); })) {
            cmdReport->setEnabled(true);
            return;
        }
    } catch (const platform::UserError &e) {
        cmdReport->setEnabled(true);
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    cmdReport->setEnabled(true);
    engine::ReportControl &crpt = engine::reportControl();
    crpt.reset();
    // The printout names the company, the ledger and its period, as the window shows them.
    crpt.setParameterField(0, QStringLiteral("Company;") + rt().vsCHEAD + QStringLiteral(";true"));
    // Each parameter is a name, a value and a flag parted by semicolons. With " Ledger " in the
    // heading label and "A to B" in the period label, this gives "Heading;Ledger A to B;true".
    crpt.setParameterField(1, QStringLiteral("Heading;") + lblRptMainHead->text().trimmed() +
                                  QLatin1Char(' ') + lblAsOn->text().trimmed() +
                                  QStringLiteral(";true"));
    crpt.setSelectionFormula(QString());
    crpt.setDisplaySwitch(0, true);
    crpt.setDisplaySwitch(1, true);
    crpt.setDisplaySwitch(2, true);
    crpt.setDisplaySwitch(3, true);
    crpt.setWindowState(2);
    crpt.setReportFileName(QStringLiteral("CrptLedger.rpt"));
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    // The same session value the rows were written under.
    crpt.setSession(session);
    crpt.setAction(1);
    cmdReport->setText(QStringLiteral("&Preview"));
    // Closing comes after the label texts have been passed on and the preview action has been
    // called.
    close();
}

void FRptLedger::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(180), h - px(500));
    lblRptMainHead->setGeometry(px(700), px(120), px(4000), px(420));
    // Placed from the heading's right edge, so the heading goes first. It runs from about 5000 to
    // 10000 twips, inside the minimum width of 10725.
    lblAsOn->setGeometry(lblRptMainHead->geometry().right() + px(300), px(200), px(5000), px(300));
    GridTrial->setGeometry(px(100), px(700), w - px(300), h - px(1350));
    lblClosingBalance->move(GridTrial->x(), GridTrial->geometry().bottom() + px(50));
    // Centred across the window: at 12000 twips wide it starts at (12000 - 1200) / 2 = 5400 and
    // ends at 6600.
    cmdReport->setGeometry((w - px(1200)) / 2, shp->geometry().bottom() - px(400), px(1200),
                           px(380));
}

} // namespace tarvik::reports::books::forms
