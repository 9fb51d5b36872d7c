#pragma once

#include "core/lookups/LookupTarget.h"

class QAbstractItemView;
class QWidget;

namespace tarvik::core::inline ui {

// Lookup targets on the controls of a form.
// A label, text box, editable combo box or button: its text; its "Tag" property takes the tag.
LookupTarget controlTarget(QWidget *control);
// One cell of a grid (row and column of its model).
LookupTarget gridCellTarget(QAbstractItemView *grid, int row, int column);

// Shows the shared account lookup dialog, captioned kind + " Detail", without waiting.
void ShowAccountDetailList(const QString &kind);

} // namespace tarvik::core::inline ui
