/*
 * Turns a gathered bill into ledger lines and payable items. PostSupplierBill walks the account
 * rows first, then adds the contra line for the invoice amount, and last the supplier's open item,
 * handing each result to the session as it goes. The two early returns cut this path short, so the
 * order of the blocks decides what a document without a mode or a supplier still books. The
 * record's date must be filled when there is a supplier.
 */
#include "travel/supplier/SupplierBillPosting.h"

#include "travel/supplier/SupplierBillStore.h"

namespace tarvik::travel::supplier {

using platform::Money;

namespace {

constexpr qint64 CashAccount = 1, CashGroup = 19;
constexpr qint64 CreditorsAccount = 3, CreditorsGroup = 16;

} // namespace

void PostSupplierBill(core::PostingSession &session, const SupplierBillRecord &r, qint64 voucherNo,
                      const QString &yearId) {
    const bool invoice = r.kind == BillKind::Invoice;
    int slno = 0;
    for (const BillAccountRow &a : r.accounts) {
        if (a.code == 0 || a.name.trimmed().isEmpty() || (!a.debit && !a.credit))
            continue;
        // A row with both cells filled posts its Debit cell; a return posts the absolute amount
        // on the other side.
        Money toDebit = a.debit ? *a.debit : -a.credit.value_or(Money());
        // The skip above leaves at least one side filled, so the credit can be read here without a
        // test. On a return a debit of 50 becomes -50 and lands in credit; a credit of 50 stays 50
        // and lands in debit.
        if (!invoice)
            toDebit = a.debit ? -a.debit->abs() : a.credit->abs();
        // The sign picks the side: on a bill a Debit cell of -5 is posted as a credit of 5.
        session.addLine({.naccode = a.code,
                         .debit = toDebit > Money() ? toDebit : Money(),
                         .credit = toDebit < Money() ? -toDebit : Money(),
                         .narr = a.narration.trimmed(),
                         .crncycode = 1,
                         .slno = ++slno});
    }
    if (r.mode != 0 && r.mode != 1)
        return;
    const bool credit = r.mode == 1;
    const Money amount = r.invoiceAmount.value_or(Money()).abs();
    core::VoucherLine contra{.naccode = credit ? CreditorsAccount : CashAccount,
                             .prtycode = credit ? r.supplier : 0,
                             .narr = r.narration(),
                             .acgrpcode = credit ? CreditorsGroup : CashGroup,
                             .crncycode = 1,
                             .slno = 2};
    (invoice ? contra.credit : contra.debit) = amount;
    if (credit)
        contra.partySlno = 1;
    session.addLine(contra);

    // A cash document without a supplier has no ledger to show its items in.
    if (r.supplier == 0)
        return;
    core::PayableItem item{.vrdate = *r.date,
                           .slno = 1,
                           .vrno = voucherNo,
                           .vrtype = r.vrType(),
                           .prtycode = r.supplier,
                           .amount = invoice ? -amount : amount,
                           .against = voucherNo,
                           .balance = Money(),
                           .crncycode = QStringLiteral("0"),
                           .ordno = r.orderId,
                           .vrref = r.reference,
                           .yearid = yearId,
                           .supinvno = r.billNo,
                           .avrtype = r.vrType(),
                           .ayearid = yearId,
                           .pcid = r.profitCentre()};
    // A credit document stays open for its whole amount. A cash one keeps the balance of 0,
    // because the payment item below settles it.
    if (credit)
        item.balance = item.amount;
    session.addPayableItem(item);
    if (!credit) {
        // Paid (or refunded) at once: the payment item of the document's own number.
        core::PayableItem payment = item;
        payment.vrtype = SupplierCashPaymentType;
        payment.amount = -item.amount;
        payment.settling = true;
        session.addPayableItem(payment);
    }
}

} // namespace tarvik::travel::supplier
