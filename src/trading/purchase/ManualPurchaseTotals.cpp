/*
 * Works out VAT two ways: per line at the line's own rate, and per code at the code's rate on the
 * summed net. The amount owed joins the first pass's net to the second's VAT, so both need the
 * same lines.
 */
#include "trading/purchase/ManualPurchaseTotals.h"

#include "platform/Rounding.h"
#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::purchase {

using platform::Money;

ManualTotals fnCalculate(const std::vector<ManualLineCells> &lines) {
    ManualTotals t;
    t.totals.reserve(lines.size());
    for (const ManualLineCells &l : lines) {
        if (!l.counts()) {
            // The empty entry keeps totals index-aligned with lines.
            t.totals.push_back(std::nullopt);
            continue;
        }
        const Money total = common::withVat(l.amount, l.vatRate);
        t.totals.push_back(total);
        t.net += l.amount;
        t.vat += total - l.amount;
        t.grand += total;
    }
    return t;
}

ManualVatRows CalculatePurchaseVAT(const std::vector<ManualLineCells> &lines,
                                   const std::vector<common::TaxCode> &codes, bool isReturn) {
    ManualVatRows v;
    if (codes.empty())
        return v;
    Money net;
    for (const common::TaxCode &code : codes) {
        Money sum;
        for (const ManualLineCells &l : lines)
            if (l.counts() && l.vatCode == code.taxNo)
                sum += l.amount;
        if (sum <= Money() || code.rate <= Money())
            continue;
        // Three lines of 10.06 at 5% sum to 30.18 and give 1.51 here, while fnCalculate rounds
        // each to 0.50 and reaches 1.50.
        const Money vat = platform::percentOf(sum, code.rate, platform::Round::Cent);
        common::AccountLine row{code.purchaseTax.code, code.purchaseTax.name, {}, {}, {}};
        (isReturn ? row.credit : row.debit) = vat;
        v.rows.push_back(std::move(row));
        net += vat;
    }
    // Zero when codes exist but none produced a row, unlike the early return, which leaves it
    // empty.
    v.netVat = net;
    return v;
}

Money manualPurchaseAmount(const ManualTotals &totals, const ManualVatRows &vat) {
    return totals.net + vat.netVat.value_or(Money());
}

} // namespace tarvik::trading::purchase
