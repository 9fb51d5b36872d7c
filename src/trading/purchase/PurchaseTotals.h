#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "trading/common/AccountGrid.h"

#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// The sums of a purchase document, exact in fixed point, without a window: the line amounts and
// totals, then the account grid on the shared builder. A test gives values, not cells:
//
//     PurchaseTotals t = CalCulateTotalPurchase(lines);            // amounts, quantity, totals
//     common::AccountGrid g = BuildAccountDetails(items, refs, PurchaseKind::Invoice, extras);
//     Money grand = purchaseGrandTotal(t, g);                       // what the supplier is owed

// The three stock purchase documents by voucher type.
enum class PurchaseKind { Invoice = 12, Return = 13, Order = 15 };
std::optional<PurchaseKind> purchaseKind(int vrType);

// One row of the line grid as the totals read it: whether Code and Description are filled, the
// quantity, the rate and the line's VAT percentage.
struct PurchaseLineCells {
    bool described = false;
    platform::Money qty, rate, vatPercent;
};

// A line that counts: its Amount (qty x rate to the cent) and Total Amount (with its VAT).
struct PurchaseLineAmounts {
    platform::Money amount, total;
};

struct PurchaseTotals {
    // Per row; none where the quantity or the rate is 0 or the row is not described: such a row
    // keeps what it shows and adds nothing.
    std::vector<std::optional<PurchaseLineAmounts>> lines;
    platform::Money amount, qty;
};

PurchaseTotals CalCulateTotalPurchase(const std::vector<PurchaseLineCells> &lines);

// The account grid of a document: every line with an amount on its product's purchase account,
// else on its VAT code's purchase account (invoice, order) or purchase-return account (return);
// one VAT row per code on the code's summed amounts; then the extra rows as entered. Invoices and
// orders on the debit side, returns on the credit side. A product account that does not exist
// counts as none; a line without an amount makes no row.
common::AccountGrid BuildAccountDetails(const std::vector<common::ItemAmount> &items,
                                        const common::DocumentReferences &refs, PurchaseKind kind,
                                        const std::vector<common::AccountLine> &extras);

// The document's grand total: the line amounts plus the VAT the account grid books, so that the
// supplier's line balances the grid's computed rows.
platform::Money purchaseGrandTotal(const PurchaseTotals &totals, const common::AccountGrid &grid);

} // namespace tarvik::trading::purchase
