#pragma once

#include "platform/Money.h"
#include "trading/common/AccountGrid.h"

#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// The sums of a manual purchase document (lines on nominal accounts), exact in fixed point and
// without a window:
//
//     ManualTotals t = fnCalculate(lines);                          // per line, net, VAT, grand
//     ManualVatRows v = CalculatePurchaseVAT(lines, refs.taxCodes(), false); // VAT rows by code
//     Money owed = manualPurchaseAmount(t, v);                       // what the voucher posts
//
// The VAT rows are what the voucher posts, so the amount owed is the net total plus those rows
// (each code's VAT rounded once), never the sum of the lines' rounded totals.

// One row of the line grid as the totals read it: whether Code and Account Name are filled, the
// net Amount, the VAT rate in percent and the VAT code.
struct ManualLineCells {
    bool named = false;
    platform::Money amount;
    platform::Money vatRate;
    qint64 vatCode = 0;
    // A line counts (totals, save, posting) when named and its amount is above 0.
    bool counts() const { return named && amount > platform::Money(); }
};

struct ManualTotals {
    // Per row: the Total Amount of a line that counts (amount + VAT to the cent), else none.
    std::vector<std::optional<platform::Money>> totals;
    platform::Money net, vat, grand;
};

ManualTotals fnCalculate(const std::vector<ManualLineCells> &lines);

struct ManualVatRows {
    // One row per VAT code with a rate whose counted lines add up above 0, in TAXNO order, on the
    // code's input VAT account: debit for an invoice, credit for a return.
    std::vector<common::AccountLine> rows;
    // Their sum; none when there is no VAT code at all.
    std::optional<platform::Money> netVat;
};

ManualVatRows CalculatePurchaseVAT(const std::vector<ManualLineCells> &lines,
                                   const std::vector<common::TaxCode> &codes, bool isReturn);

// The net total of the counted lines plus the VAT rows.
platform::Money manualPurchaseAmount(const ManualTotals &totals, const ManualVatRows &vat);

} // namespace tarvik::trading::purchase
