/*
 * Works out a purchase document's amounts in memory. CalCulateTotalPurchase prices the lines,
 * BuildAccountDetails turns item amounts into the account grid, and purchaseGrandTotal joins the
 * results of both.
 */
#include "trading/purchase/PurchaseTotals.h"

#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::purchase {

using platform::Money;

std::optional<PurchaseKind> purchaseKind(int vrType) {
    switch (vrType) {
    case 12:
        return PurchaseKind::Invoice;
    case 13:
        return PurchaseKind::Return;
    case 15:
        return PurchaseKind::Order;
    default:
        return std::nullopt;
    }
}

PurchaseTotals CalCulateTotalPurchase(const std::vector<PurchaseLineCells> &lines) {
    PurchaseTotals t;
    t.lines.reserve(lines.size());
    for (const PurchaseLineCells &l : lines) {
        // A line that does not count still gets an empty entry, so t.lines[i] stays the result of
        // lines[i]. It adds nothing to the totals.
        if (!l.described || l.qty <= Money() || l.rate.isZero()) {
            t.lines.emplace_back();
            continue;
        }
        const Money amount = common::lineAmount(l.qty, l.rate, Money(), false);
        t.lines.push_back(PurchaseLineAmounts{amount, common::withVat(amount, l.vatPercent)});
        t.qty += l.qty;
        // The sum is without VAT, which is held per line only.
        t.amount += amount;
    }
    return t;
}

common::AccountGrid BuildAccountDetails(const std::vector<common::ItemAmount> &items,
                                        const common::DocumentReferences &refs, PurchaseKind kind,
                                        const std::vector<common::AccountLine> &extras) {
    std::vector<common::ItemAmount> booked;
    // Taken by value, so clearing the account below leaves the caller's items as they were.
    for (common::ItemAmount item : items) {
        if (item.product == 0 || item.amount.isZero())
            continue;
        // An account that refs has no name for is treated like none given; the item itself stays
        // booked.
        if (item.account != 0 && refs.accountName(item.account).isEmpty())
            item.account = 0;
        booked.push_back(item);
    }
    common::AccountGridRules rules;
    // Only a return is credited; an order is built on the debit side like an invoice.
    rules.side =
        kind == PurchaseKind::Return ? common::PostingSide::Credit : common::PostingSide::Debit;
    rules.codeAccount = kind == PurchaseKind::Return ? &common::TaxCode::purchaseReturns
                                                     : &common::TaxCode::purchase;
    rules.vatAccount = &common::TaxCode::purchaseTax;
    return common::buildAccountGrid(booked, refs, rules, extras);
}

Money purchaseGrandTotal(const PurchaseTotals &totals, const common::AccountGrid &grid) {
    // 200 with a net tax of 10 gives 210; a grid without net tax leaves 200.
    return totals.amount + grid.netTax.value_or(Money());
}

} // namespace tarvik::trading::purchase
