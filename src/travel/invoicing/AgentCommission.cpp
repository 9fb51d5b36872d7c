#include "travel/invoicing/AgentCommission.h"

namespace tarvik::travel::invoicing {

using platform::Money;

Money SaveAgentInput13(core::PostingSession &salesVoucher, const AgentCommissionPosting &p) {
    Money added;
    auto line = [&](qint64 account, qint64 group, Money amount) {
        if (amount <= Money())
            return;
        core::VoucherLine l{
            .naccode = account, .acgrpcode = group, .crncycode = 1, .crncyamt = Money(), .slno = 0};
        (p.refund ? l.credit : l.debit) = amount;
        salesVoucher.addLine(l);
        added += amount;
    };
    line(p.commissionAccount, p.commissionGroup, p.commission);
    line(p.inputVatAccount, p.inputVatGroup, p.vat);
    return added;
}

} // namespace tarvik::travel::invoicing
