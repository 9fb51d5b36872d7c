#pragma once

#include "core/ui/FormBuilder.h"

#include <QLineEdit>

namespace tarvik::trading::stock::forms {

// A text box the form keeps for codes and flags but never shows.
inline QLineEdit *hiddenBox(QWidget *parent, const char *name) {
    auto *box = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    box->hide();
    return box;
}

} // namespace tarvik::trading::stock::forms
