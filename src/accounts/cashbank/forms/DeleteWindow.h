#pragma once

#include "lookup/LookupQuery.h"

#include <QString>

namespace tarvik::accounts::cashbank::forms {

// The Delete Transaction dialog without widgets: the type (its name, and its code as the Tag),
// the number and the year as typed, and the commands. FDelete shows it; a test drives it alone.
// Questions and messages go through platform::Messages.
class DeleteWindow {
public:
    QString txtType;
    QString txtTypeTag = QStringLiteral("0");
    QString txtNo;
    QString txtYear;

    // The voucher-type pick list and its heading.
    static lookup::LookupQuery typeList();
    static QString typeListHeading();

    void BtnDelete_Click();
    // True when the dialog is to close.
    bool BtnCancel_Click();
    // Escape: the first empties the inputs, every later one asks to exit; true to close.
    bool escape();
    void ClearDeleteForm();

private:
    bool escapeArmed_ = false;
};

} // namespace tarvik::accounts::cashbank::forms
