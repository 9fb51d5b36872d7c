#pragma once

#include <QString>

class QWidget;

namespace tarvik::core::inline ui {

// Up arrow moves the focus to the previous control, Down arrow to the next (Qt key codes).
void ArrowKeyToTab(int keyCode);

// Empties every text box of the form.
void ClearAllTextBoxes(QWidget *form);
// Empties the text boxes whose "Tag" property is exactly "CR".
void ClearCrTextBoxes(QWidget *form);

} // namespace tarvik::core::inline ui
