#pragma once

#include "reports/books/forms/CashBookWindow.h"

namespace tarvik::reports::books::forms {

// The check list: an empty copy of the descriptive cash book's window, reached only by form
// name. Nothing fills its grid; its caption line follows the report period, and once laid out it
// carries the descriptive book's heading.
class FCheckList : public CashBookWindow {
    Q_OBJECT
public:
    explicit FCheckList(QWidget *parent = nullptr);
};

} // namespace tarvik::reports::books::forms
