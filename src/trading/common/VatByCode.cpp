/*
 * Works out VAT twice over the same lines, once per line for the document's totals and once per
 * code for posting; the two round separately and can differ by cents.
 */
#include "trading/common/VatByCode.h"

#include "platform/Rounding.h"
#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::common {

using platform::Money;

LineTotals lineTotals(const std::vector<VatLine> &lines) {
    LineTotals t;
    for (const VatLine &l : lines) {
        // An empty entry keeps totals in step with lines by index.
        if (l.amount <= Money()) {
            t.totals.emplace_back();
            continue;
        }
        const Money total = withVat(l.amount, l.rate);
        t.totals.emplace_back(total);
        t.net += l.amount;
        t.grand += total;
        t.vat += total - l.amount;
    }
    return t;
}

std::vector<CodeVat> vatByCode(const std::vector<VatLine> &lines,
                               const std::vector<TaxCode> &codes) {
    std::vector<CodeVat> out;
    for (const TaxCode &code : codes) {
        Money sum;
        // Summing first rounds once: three lines of 0.33 at 10% give 0.99 and VAT of 0.10, not
        // three times 0.03.
        for (const VatLine &l : lines)
            if (l.taxNo == code.taxNo)
                sum += l.amount;
        if (sum > Money() && code.rate > Money())
            out.push_back({code.taxNo, code.tax, sum,
                           platform::percentOf(sum, code.rate, platform::Round::Cent)});
    }
    return out;
}

} // namespace tarvik::trading::common
