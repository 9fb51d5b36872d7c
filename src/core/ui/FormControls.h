#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tarvik::core::inline ui {

// The controls of a form in the form's own order: every descendant widget that carries a name
// of its own (Qt's internal parts, named "qt_...", and unnamed widgets are not controls).
QList<QWidget *> formControls(QWidget *form);

// With a control name: sets the enabled state of the first control bearing exactly that name.
// With "": sets every control's state except buttons, labels, frames and other containers,
// lines and shapes, tab widgets, grids, dialogs and "txtFolderSearch".
void SetControlsEnabled(QWidget *form, bool enabled, const QString &controlName);

} // namespace tarvik::core::inline ui
