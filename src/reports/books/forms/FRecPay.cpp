/*
 * Shows one of several reports chosen by a shared kind value, and prints it through a work table
 * and the report control. A build turns the run-time state and the two check boxes into a request,
 * then shows either a paged model, with the record count scheduled for later, or a plain grid with
 * a message when the report is refused. Printing depends on which model is in view: paged rows are
 * read again from their source, plain ones are taken from the grid.
 */
#include "reports/books/forms/FRecPay.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/ReceiptsAndPayments.h"
#include "reports/books/Registers.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/WorkTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

namespace {

void showFault(const platform::UserError &e, QWidget *parent) {
    platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                             platform::Icon::Critical, parent);
}

} // namespace

FRecPay::FRecPay(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FRecPay"), QStringLiteral("Receipts And Payments"));
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    LblTitle = core::namedChild<QLabel>(this, QStringLiteral("LblTitle"));
    LblHeading = headingLabel(this, QStringLiteral("LblHeading"));
    model_ = new engine::ReportGridModel(this);
    paged_ = pagedModel(this);
    GrdRecPay = addGrid(QStringLiteral("GrdRecPay"), model_);
    later_ = new LaterFigures(this, GrdRecPay);
    chkReceipt =
        core::namedChild<QCheckBox>(this, QStringLiteral("chkReceipt"), QStringLiteral("Receipts"));
    chkPayments = core::namedChild<QCheckBox>(this, QStringLiteral("chkPayments"),
                                              QStringLiteral("Payments"));
    // Both boxes are set before the first build at the end of the constructor, which reads them
    // into its request.
    chkReceipt->setChecked(true);
    chkPayments->setChecked(true);
    cmdRefresh = core::namedChild<QPushButton>(this, QStringLiteral("cmdRefresh"));
    lblRecord = core::namedChild<QLabel>(this, QStringLiteral("lblRecord"),
                                         QStringLiteral("0 Records Found"));
    cmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdPrint =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"));
    // Printing is F5; the buttons stay hidden as the window was drawn.
    for (QPushButton *b : {cmdRefresh, cmdCancel, cmdPrint})
        b->hide();
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(GrdRecPay, &QTableView::doubleClicked, this, [this] { GrdRecPay_DblClick(); });
    setMinimumTwips(9765, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
    ReceiptsAndPayments();
}

// Resets both boxes, so a choice made for an earlier request does not narrow the new one;
// cmdRefresh_Click builds without this reset and keeps the choice.
void FRecPay::buildFromRequest() {
    chkReceipt->setChecked(true);
    chkPayments->setChecked(true);
    lblRecord->setText(QStringLiteral("0 Records Found"));
    ReceiptsAndPayments();
}

void FRecPay::ReceiptsAndPayments() {
    auto &s = rt();
    RecPayRequest request;
    request.kind = int(recPayKind(s.registers<Registers>().viDayBookKind));
    request.from = s.vdReportFrom;
    request.to = s.vdReportTo;
    // The boxes are read for every kind, even when the lines below hide them.
    request.receipts = chkReceipt->isChecked();
    request.payments = chkPayments->isChecked();
    request.extCustomer = s.vbExtCustomer;
    chkReceipt->setVisible(request.kind == 1);
    chkPayments->setVisible(request.kind == 1);
    LblHeading->setText(recPayHeading(request.kind));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the try because the refusal is looked at after it.
    PagedRecPay report;
    const QString shown = lblRecord->text();
    try {
        const platform::Db db = s.voConData;
        const auto year = core::YearContext::fromRunTime();
        report = pagedRecPayRows(db, year, request);
        // Without rows the view is left alone here, and the refusal is dealt with once the wait
        // cursor is gone.
        if (report.book.rows) {
            later_->drop();
            // Blank until the scheduled count arrives, so the previous report's count is not read
            // as belonging to these rows.
            lblRecord->clear();
            paged_->setSource(std::move(report.book.layout), std::move(report.book.rows));
            showModel(GrdRecPay, paged_);
            // The kind is copied out of the report, which is a local and will be gone when the
            // count is made; the count uses the report's kind, not the requested one.
            later_->schedule([this, db, year, request, kind = report.kind] {
                lblRecord->setText(recPayRecords(db, year, request, kind));
            });
        }
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        // Has an effect when the fault came after the label was cleared; otherwise the text is
        // already the same.
        lblRecord->setText(shown);
        showFault(e, this);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Checked after the cursor is restored, so the message does not appear under a wait cursor.
    // The plain grid replaces any earlier report, which would otherwise stay in view under the new
    // heading.
    if (!report.refusal.isEmpty()) {
        model_->setGrid(recPayGrid());
        showModel(GrdRecPay, model_);
        platform::Messages::inform(report.refusal, core::familyTitle(), this);
        return;
    }
    layoutControls();
}

void FRecPay::GrdRecPay_DblClick() {
    const int row = GrdRecPay->currentIndex().row();
    // No current cell gives -1, and row 0 does not drill down either.
    if (row < 1)
        return;
    drillDown(DrillDownVariant::RecPay, gridRowTexts(grid(), row));
}

const engine::ReportTable &FRecPay::grid() const {
    // PrintReport makes the same comparison, so what counts as the shown report stays the same for
    // reading and printing.
    if (GrdRecPay->model() == paged_)
        return *paged_;
    return *model_;
}

void FRecPay::PrintReport() {
    const auto &s = rt();
    // Taken once and used for both writing the rows and previewing them, so the two refer to the
    // same session.
    const QVariant session = s.reportSession;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString company = s.vsCHEAD, street = s.vsCSTREET1, heading = LblHeading->text();
        engine::WorkTable table(QStringLiteral("RecPay"), RecPayPrintColumns);
        // The numbering column is named before any row is written.
        table.numbered(QStringLiteral("SLNO"));
        // Every row of the report, read again with progress and written as it is read: the print
        // holds the whole period; a Cancel prints nothing.
        if (GrdRecPay->model() != paged_) {
            // The plain model has no paged source to read again, so its rows are written straight
            // from the grid.
            table.replace(s.voConData, session,
                          recPayPrintRows(gridRowTexts(grid()), company, street, heading));
        } else if (!writeAllRows(this, *paged_, s.voConData, session, table,
                                 [&](const QStringList &cells) {
                                     return recPayPrintRow(cells, company, street, heading);
                                 })) {
            // A false result ends the print before the report control is touched.
            QApplication::restoreOverrideCursor();
            return;
        }
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        showFault(e, this);
        return;
    }
    engine::ReportControl &crpt = engine::reportControl();
    // The control is obtained by reference, not created here, so it is reset before this report's
    // settings are applied.
    crpt.reset();
    crpt.setReportFileName(QStringLiteral("ReceiptsAndPayments.rpt"));
    crpt.setDestination(engine::Destination::Window);
    crpt.setWindowState(2);
    crpt.setDisplaySwitch(0, true);
    crpt.setWindowTitle(LblHeading->text());
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    crpt.setSession(session);
    // Restored before the preview starts, so the preview does not open under a wait cursor.
    QApplication::restoreOverrideCursor();
    crpt.setAction(1);
}

bool FRecPay::previewKey(QObject *watched, QKeyEvent *event) {
    // F5 with Shift, Ctrl or Alt goes on to the base class, as do all other keys.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        PrintReport();
        return true;
    }
    return engine::ReportGridWindow::previewKey(watched, event);
}

void FRecPay::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    LblHeading->setGeometry(px(550), px(60), w - px(600), px(400));
    LblTitle->setGeometry(std::max(w - px(8000), 0), px(100), px(3000), px(300));
    GrdRecPay->setGeometry(0, LblHeading->geometry().bottom() + px(60), w - px(150), h - px(1250));
    lblRecord->setGeometry(w - px(2200), px(100), px(2000), px(300));
    cmdRefresh->setGeometry(w - px(500), px(60), px(400), px(400));
    // Reads the heading and grid heights, so both must have been placed above.
    const int under = LblHeading->height() + GrdRecPay->height() + px(120);
    // At a width of 12000 twips the receipts box runs from 3900 to 5000 and the payments box from
    // 5000 to 6100, side by side. The lower limit of 0 keeps a box from starting left of a narrow
    // window.
    chkReceipt->setGeometry(std::max(w - px(8100), 0), under, px(1100), px(300));
    chkPayments->setGeometry(std::max(w - px(7000), 0), under, px(1100), px(300));
}

} // namespace tarvik::reports::books::forms
