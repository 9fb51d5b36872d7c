#pragma once

class QWidget;

namespace tarvik::trading::common::forms {
class CaptionRows;
}

namespace tarvik::trading::purchase::forms {

// What the purchase windows build alike.

// The lengths the header's number, reference and supplier boxes and the descriptions take.
void limitHeaderBoxes(const QWidget *form);
// The footer's supplier name and address, then the three description lines.
void putSupplierDetails(common::forms::CaptionRows &rows, const QWidget *form);

} // namespace tarvik::trading::purchase::forms
