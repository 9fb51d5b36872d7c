#pragma once

#include "reports/travel/SecondWindowChoice.h"

#include <optional>

namespace tarvik::reports::travel {

// The three commission reports of FrPOP, told apart by the panel's heading: "Travel Commission
// Report" (all lines but the dropped ones, optionally by state), "Travel Commission Invoice"
// (reconciled lines) and "Request for Commission" (open lines, optionally of one supplier). The
// document box is hidden under "Request for Commission" and then counts for nothing.

struct CommissionChoice {
    QString heading;
    DatePair dates;
    QString invoiceNo, documentNo; // as typed or picked
    TaggedBox productFrom, productTo;
    QString statusText = QStringLiteral("All"); // cmbPOPStatus
    TaggedBox supplier;                         // shown under "Request for Commission" only
};

// None when the panel gives no criterion.
std::optional<engine::TemplatePrint> commissionPrint(const CommissionChoice &c);

} // namespace tarvik::reports::travel
