/*
 * Moves a report period between the shared run-time state and two masked date boxes. Showing the
 * dialog loads the boxes from vdReportFrom and vdReportTo, and an event filter steers keys and
 * focus while the user types. OK writes the boxes back first and only then fills and prints,
 * because the fill reads the period from the shared state and not from the boxes. Cancel and Esc
 * skip that store, so the period stays as it was.
 */
#include "reports/travel/forms/FRange.h"

#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/common/forms/ReportPanel.h"
#include "reports/engine/ReportControl.h"
#include "reports/travel/AtolReports.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::reports::travel::forms {

using core::rt;

namespace {

const QString DayMonthYear = QStringLiteral("dd/MM/yyyy");

// Gives an invalid QDate for an empty or half-filled mask and for impossible days such as
// 31/02/2024, so callers must test isValid().
QDate typedDate(const QLineEdit *box) {
    return QDate::fromString(box->text().trimmed(), DayMonthYear);
}

QLineEdit *dateBox(QWidget *parent, const char *name, int top) {
    // In a Qt mask # accepts a digit or a sign but does not require one, so the box can be left
    // incomplete.
    auto *b = core::namedAt<QLineEdit>(parent, name, 1500, top, 1500, 300);
    b->setInputMask(QStringLiteral("##/##/####"));
    return b;
}

} // namespace

FRange::FRange(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FRange"));
    setWindowTitle(QStringLiteral("SelectRange"));
    Frame1 = core::namedAt<QFrame>(this, "Frame1", 100, 100, 3400, 1100);
    Frame1->setFrameShape(QFrame::StyledPanel);
    core::namedAt<QLabel>(Frame1, "lblStart", 150, 200, 1300, 285, QStringLiteral("Start Date"));
    DtpStart = dateBox(Frame1, "DtpStart", 200);
    core::namedAt<QLabel>(Frame1, "lblEnd", 150, 650, 1300, 285, QStringLiteral("End Date"));
    DtpEnd = dateBox(Frame1, "DtpEnd", 650);
    cmdCashOk =
        core::namedAt<QPushButton>(this, "cmdCashOk", 1200, 1350, 1000, 380, QStringLiteral("OK"));
    cmdCashCancel = core::namedAt<QPushButton>(this, "cmdCashCancel", 2400, 1350, 1000, 380,
                                               QStringLiteral("Cancel"));
    resize(core::twipsToPixels(3700), core::twipsToPixels(1900));
    connect(cmdCashOk, &QPushButton::clicked, this, [this] { cmdCashOk_Click(); });
    connect(cmdCashCancel, &QPushButton::clicked, this, [this] { cmdCashCancel_Click(); });
    // Key events go to the focused child, so the buttons are watched too; otherwise Esc would work
    // only from the date boxes.
    for (QWidget *w : std::initializer_list<QWidget *>{DtpStart, DtpEnd, cmdCashOk, cmdCashCancel})
        w->installEventFilter(this);
}

void FRange::showEvent(QShowEvent *event) {
    DtpStart->setText(rt().vdReportFrom.toString(DayMonthYear));
    DtpEnd->setText(rt().vdReportTo.toString(DayMonthYear));
    QWidget::showEvent(event);
}

bool FRange::checkLeaving(QLineEdit *box) {
    // Text that is no date goes to the check as typed, so the check itself decides on it.
    const QDate d = typedDate(box);
    // The check reads the program's own date form, so a typed day/month/year is passed as one.
    if (core::IsDateInFinancialYear(d.isValid() ? platform::dates::toDisplay(d) : box->text()))
        return true;
    box->setFocus();
    return false;
}

bool FRange::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter walks from start to end date to OK; on a button it falls through to the default
        // handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == DtpStart) {
                DtpEnd->setFocus();
                return true;
            }
            if (watched == DtpEnd) {
                cmdCashOk->setFocus();
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut && !checking_ &&
        (watched == DtpStart || watched == DtpEnd)) {
        // The message box takes the focus too; one check at a time.
        checking_ = true;
        // A failed check calls setFocus, which can take the focus from the other date box. That
        // box's FocusOut then arrives with checking_ still true and is not checked in turn.
        checkLeaving(static_cast<QLineEdit *>(watched));
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void FRange::StoreReportRange() {
    auto &s = rt();
    // Each end is kept on its own: with 01/04/2024 and an empty end box, vdReportFrom changes and
    // vdReportTo keeps its old value.
    if (const QDate d = typedDate(DtpStart); d.isValid())
        s.vdReportFrom = d;
    if (const QDate d = typedDate(DtpEnd); d.isValid())
        s.vdReportTo = d;
}

void FRange::cmdCashOk_Click() {
    StoreReportRange();
    close();
    const auto &s = rt();
    common::forms::printReport(
        this,
        [&] {
            // Filling must come before printing: the print gets only the session, so the dates
            // reach it through the rows filled for that session.
            fillAtolRange(s.voConData, s.reportSession, s.vdReportFrom, s.vdReportTo);
            return common::forms::ReportRun{atolRangePrint(s.reportSession)};
        },
        core::programTitle());
}

void FRange::cmdCashCancel_Click() {
    hide();
}

} // namespace tarvik::reports::travel::forms
