/*
 * Lets the user pick a day and hands it back to the control that asked for it. A click or Enter
 * goes to pick, which writes the day as text into the hidden mskDATE box; the box's change signal
 * then starts runReturn, which passes the date on to returnPickedDate. The caller's form and
 * control names come from the shared rt() state, so both must be set before a day is picked.
 */
#include "core/forms/MonthView.h"

#include "core/session/DataChecks.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Guarded.h"
#include "core/ui/PopupReturns.h"
#include "platform/Dates.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::core::forms {

MonthView::MonthView(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("MonthView"));
    setModal(true);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    MonthView1 = new QCalendarWidget(Shape1);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    mskDATE = new QLineEdit(this);
    mskDATE->setObjectName(QStringLiteral("mskDATE"));
    mskDATE->setVisible(false);
    auto *frameLayout = new QVBoxLayout(Shape1);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(MonthView1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Shape1);

    connect(MonthView1, &QCalendarWidget::clicked, this, &MonthView::pick);
    connect(MonthView1, &QCalendarWidget::activated, this, &MonthView::pick);
    connect(mskDATE, &QLineEdit::textChanged, this, &MonthView::runReturn);
}

bool MonthView::fnIsFinancial() const {
    return core::fnIsFinancial(rt().vsPopupForm, rt().vsPopupControl);
}

bool MonthView::pick(const QDate &date) {
    const QString text = platform::dates::toDisplay(date);
    // A refused day leaves mskDATE untouched, so no return runs and the calendar stays open for
    // another choice.
    if (fnIsFinancial() && !IsDateInFinancialYear(text))
        return false;
    // The text change runs the return before the window goes.
    mskDATE->setText(text);
    accept();
    return true;
}

void MonthView::runReturn(const QString &text) {
    const QDate date = platform::dates::parseDisplay(text);
    if (!date.isValid())
        return;
    runGuarded(
        this,
        [&] {
            // The names are read at the moment of the pick, not when the window is built, so one
            // window can serve different callers.
            returnPickedDate(rt().vsPopupForm, rt().vsPopupControl,
                             platform::dates::toDisplay(date), this);
        },
        {}, platform::Icon::Critical);
}

void MonthView::showWorkingDate() {
    const QDate d = rt().vdProgramDate;
    if (d.isValid()) {
        MonthView1->setCurrentPage(d.year(), d.month());
        MonthView1->setSelectedDate(d);
    }
}

void MonthView::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    showWorkingDate();
}

void MonthView::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // Activation changes arrive on losing focus as well as on gaining it; the second test keeps
    // the gain, which moves the selection back to the working date.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showWorkingDate();
}

} // namespace tarvik::core::forms
