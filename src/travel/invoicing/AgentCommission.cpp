/*
 * Adds an agent's commission and its VAT to a sales voucher the caller is still building; it never
 * calls post() itself. The returned sum is what the caller needs to keep its own totals in step.
 */
#include "travel/invoicing/AgentCommission.h"

namespace tarvik::travel::invoicing {

using platform::Money;

Money SaveAgentInput13(core::PostingSession &salesVoucher, const AgentCommissionPosting &p) {
    Money added;
    auto line = [&](qint64 account, qint64 group, Money amount) {
        if (amount <= Money())
            return;
        // The amount stays positive and a refund only changes its side: commission 20.00 with VAT
        // 4.00 gives two debits on an invoice, two credits on a credit note, and returns 24.00
        // both times.
        core::VoucherLine l{
            .naccode = account, .acgrpcode = group, .crncycode = 1, .crncyamt = Money(), .slno = 0};
        (p.refund ? l.credit : l.debit) = amount;
        salesVoucher.addLine(l);
        added += amount;
    };
    line(p.commissionAccount, p.commissionGroup, p.commission);
    line(p.inputVatAccount, p.inputVatGroup, p.vat);
    // The same test as inside line(), so the register row exists exactly when the VAT line does.
    if (p.vat > Money()) {
        // Input VAT on the sales voucher: its register row is marked input, and the voucher's type
        // (10 or 11) gives the sign.
        const core::VoucherHeader &h = salesVoucher.header();
        salesVoucher.addTaxEntry({.tdate = h.vrdate,
                                  .vrtype = h.vrtype,
                                  .vrno = QString::number(h.vrno),
                                  .slno = 0,
                                  .naccode1 = p.inputVatAccount,
                                  .naccode2 = p.commissionAccount,
                                  .amount = p.commission,
                                  .tax = p.vat,
                                  .input = true});
    }
    return added;
}

} // namespace tarvik::travel::invoicing
