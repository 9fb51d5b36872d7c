/*
 * Names the form and its heading label, which starts empty, so both can be found by object name.
 */
#include "support/ui/StandInForm.h"

#include <QVBoxLayout>

namespace tarvik::test {

StandInForm::StandInForm(const QString &name) {
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    layout->addWidget(lblHead);
}

} // namespace tarvik::test
