/*
 * Extends the purchase form with an order date range and puts a MultiOrderPurchaseWindow behind
 * it. The constructor gives FPurch a factory for that model, then alters the finished form: two
 * more boxes open for typing, a range row and a new tab order. Text in the range boxes reaches the
 * model through boxChanged, while the event filter reports leaving a box and pressing Enter in
 * DateTo.
 */
#include "trading/purchase/forms/FMultiPurch.h"

#include "core/forms/ClassFormSeting.h"
#include "core/ui/FormBuilder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::trading::purchase::forms {

// The factory makes only a MultiOrderPurchaseWindow, which is what makes the static_cast valid.
// FPurch has finished building before multi_ is set, so multi_ points to the base form's own
// model.
FMultiPurch::FMultiPurch(QWidget *parent)
    : FPurch(
          QStringLiteral("FMultiPurch"), QStringLiteral("Multiple Purchase Details"),
          [](PurchaseContext context, PurchaseWindowPorts ports) {
              return std::make_unique<MultiOrderPurchaseWindow>(std::move(context),
                                                                std::move(ports));
          },
          parent),
      multi_(static_cast<MultiOrderPurchaseWindow *>(&window())) {
    TxtINVNO->setMaxLength(15);
    // Freight and the supplier's invoice amount are typed here.
    txtFright->show();
    findChild<QLabel *>(QStringLiteral("lblFright"))->show();
    // FPurch::build made this box read-only and closed to focus; both settings must be undone
    // before a user can reach it and type.
    txtInvAmt->setReadOnly(false);
    txtInvAmt->setFocusPolicy(Qt::StrongFocus);
    // Must come before the tab order, because DateFrom and DateTo are null until then.
    buildRange();
    setTabOrder(TxtINVNO, DtpDate);
    // Each pair starts where the last one ended. Qt needs the links set in this order, from first
    // to last, to form one chain.
    for (auto [from, to] : {std::pair<QWidget *, QWidget *>{DtpDate, txtRef},
                            {txtRef, cmMode},
                            {cmMode, txtSuppUCode},
                            {txtSuppUCode, BtnHSupp},
                            {BtnHSupp, DateFrom},
                            {DateFrom, DateTo},
                            {DateTo, txtSlNo},
                            {txtSlNo, DtpBDate},
                            {DtpBDate, txtInvAmt},
                            {txtInvAmt, txtFright},
                            {txtFright, GrdTrans}})
        setTabOrder(from, to);
    // The supplier name can be clicked but is passed over by the Tab key.
    txtSupp->setFocusPolicy(Qt::ClickFocus);
    act([] {});
}

void FMultiPurch::buildRange() {
    Label4 = core::namedChild<QLabel>(this, QStringLiteral("Label4"), QStringLiteral(" DateF"));
    Label7 = core::namedChild<QLabel>(this, QStringLiteral("Label7"), QStringLiteral(" DateT"));
    DateFrom = core::namedChild<QLineEdit>(this, QStringLiteral("DateFrom"));
    DateTo = core::namedChild<QLineEdit>(this, QStringLiteral("DateTo"));
    BtnH2From =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnH2From"), QStringLiteral("..."));
    BtnH2To = core::namedChild<QPushButton>(this, QStringLiteral("BtnH2To"), QStringLiteral("..."));
    auto *range = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label4, DateFrom, BtnH2From, Label7, DateTo, BtnH2To})
        range->addWidget(w);
    range->addStretch();
    // Position 1 lies right below the header grid, which FPurch::buildHeader adds first, and above
    // the line grid.
    if (auto *layout = qobject_cast<QVBoxLayout *>(fmeGeneral->layout()))
        layout->insertLayout(1, range);
    for (QLineEdit *e : {DateFrom, DateTo}) {
        e->setMaxLength(11);
        e->installEventFilter(this);
        // The box is captured by value, so each connection keeps its own; its object name tells
        // the model which date changed.
        connect(e, &QLineEdit::textChanged, this,
                [this, e](const QString &text) { boxChanged(e->objectName(), text); });
    }
    connect(BtnH2From, &QPushButton::clicked, this,
            [this] { openCalendar(QStringLiteral("DateFrom")); });
    connect(BtnH2To, &QPushButton::clicked, this,
            [this] { openCalendar(QStringLiteral("DateTo")); });
}

// Both buttons open the calendar at the same place, under the range.
void FMultiPurch::openCalendar(const QString &target) {
    // The first argument is vertical, the second horizontal. With y() 100 and the button at 40,
    // the first is 140 * 15 + 3000 = 5100. Widening to qint64 comes before the multiplication.
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + BtnH2From->y()) * 15 + 3000,
                                                        qint64(x() + DateFrom->x()) * 15 - 500,
                                                        this, target);
}

bool FMultiPurch::eventFilter(QObject *watched, QEvent *event) {
    const bool rangeBox = watched == DateFrom || watched == DateTo;
    // A window that is no longer visible skips the date check, so hiding it does not pull focus
    // back.
    if (rangeBox && event->type() == QEvent::FocusOut && isVisible()) {
        auto *boxWidget = static_cast<QLineEdit *>(watched);
        // The focus change is still under way during FocusOut, so the return to a refused box is
        // queued until it has finished.
        if (!multi_->rangeDateLeft(boxWidget->objectName()))
            QMetaObject::invokeMethod(boxWidget, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        return FPurch::eventFilter(watched, event);
    }
    if (watched == DateTo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on the main keys or the keypad is used up here: returning true keeps it from
            // the box and from FPurch's filter.
            act([this] { multi_->DateTo_Enter(); });
            return true;
        }
    }
    return FPurch::eventFilter(watched, event);
}

} // namespace tarvik::trading::purchase::forms
