/*
 * Shows a marked row range and, on Ok, the sum the sales window works out for it. The range is not
 * held here but in the run-time state, as vvRowFrom and vnRowTo: showing the dialog reads it, Ok
 * needs both ends above 0, and closing sets both back to 0.
 */
#include "trading/sales/forms/FFormula.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "trading/sales/forms/FSales.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::trading::sales::forms {

using core::rt;

FFormula::FFormula(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FFormula"));
    setWindowTitle(QStringLiteral("Value"));
    V1 = core::namedChild<QLineEdit>(this, QStringLiteral("V1"));
    V2 = core::namedChild<QLineEdit>(this, QStringLiteral("V2"));
    for (QLineEdit *v : {V1, V2})
        v->setReadOnly(true);
    Command1 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
    auto *equals = core::namedChild<QLabel>(this, QStringLiteral("Label1"), QStringLiteral(" = "));
    lResult = core::namedChild<QLabel>(this, QStringLiteral("lResult"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(V1, 0, 0);
    layout->addWidget(V2, 1, 0);
    layout->addWidget(Command1, 0, 1, 2, 1);
    layout->addWidget(equals, 0, 2, 2, 1);
    layout->addWidget(lResult, 0, 3, 2, 1);
    connect(Command1, &QPushButton::clicked, this, &FFormula::Command1_Click);
    // Lines up with the left edge of the parent's window; the vertical position stays, and without
    // a parent nothing moves.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->x(), y());
}

void FFormula::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    V1->setText(QStringLiteral("Value From %1").arg(rt().vvRowFrom));
    V2->setText(QStringLiteral("Value   To %1").arg(rt().vnRowTo));
}

void FFormula::Command1_Click() {
    if (rt().vnRowTo <= 0 || rt().vvRowFrom <= 0)
        return;
    lResult->clear();
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("FSales")))
        return;
    // The sales form is taken from the registry and not from the parent, so the dialog works under
    // any parent.
    auto *sales = qobject_cast<FSales *>(forms.form(QStringLiteral("FSales")));
    if (!sales)
        return;
    // No sum, or one of zero or less, leaves the result blank.
    if (const auto sum = sales->window().rangeSum(); sum && *sum > platform::Money())
        lResult->setText(sum->toString(2));
}

// QDialog ends accept, reject and Escape here, so the range is cleared however the dialog closes.
void FFormula::done(int result) {
    rt().vvRowFrom = 0;
    rt().vnRowTo = 0;
    QDialog::done(result);
}

} // namespace tarvik::trading::sales::forms
