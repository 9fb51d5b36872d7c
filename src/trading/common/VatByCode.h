#pragma once

#include "platform/Money.h"
#include "trading/common/AccountGrid.h"

#include <optional>
#include <vector>

namespace tarvik::trading::common {

// The totals of a document whose lines are nominal amounts with a VAT code each: every line's
// total with its own VAT to the cent, and the VAT posted per code on the code's summed amounts.

struct VatLine {
    platform::Money amount; // net
    qint64 taxNo = 0;
    platform::Money rate; // percent
};

struct LineTotals {
    // Per line, amount plus VAT to the cent; none for a line whose amount is not above 0.
    std::vector<std::optional<platform::Money>> totals;
    platform::Money net, vat, grand; // over the lines above 0
};
LineTotals lineTotals(const std::vector<VatLine> &lines);

// One VAT posting: the code's account, the code's summed amounts and the VAT on that sum.
struct CodeVat {
    qint64 taxNo = 0;
    AccountRef account;
    platform::Money base, vat;
};
// In TAXNO order; a code whose sum or rate is not above 0 posts nothing.
std::vector<CodeVat> vatByCode(const std::vector<VatLine> &lines,
                               const std::vector<TaxCode> &codes);

} // namespace tarvik::trading::common
