#pragma once

#include "core/posting/PostingSession.h"
#include "platform/Money.h"

namespace tarvik::travel::invoicing {

// The agent's commission and its VAT, which the invoice takes off the customer's debit, posted
// into the invoice's own sales voucher: debits on the agent commission and input VAT accounts,
// credits on a refund credit note. The voucher's type (10 or 11), number, TRANID, branch, profit
// centre and business area are the session's.
struct AgentCommissionPosting {
    platform::Money commission;   // txtAgentComSum
    platform::Money vat;          // txtAgentVAT
    bool refund = false;          // the folder window's txtReCan is "R" or "PR"
    qint64 commissionAccount = 0; // vvAgentCommAcc ([File].AGTCOMNACODE)
    qint64 commissionGroup = 0;   // viAgentCommGroup
    qint64 inputVatAccount = 0;   // vvInputVATAcc (TAXACCCODE_PUR of tax code 2)
    qint64 inputVatGroup = 0;     // viInputVATGroup
};

// Adds the two lines (SLNO 0) to the sales voucher being built, and the VAT's register row marked
// input; an amount not above zero adds nothing. Returns what the lines add to the side they post
// on.
platform::Money SaveAgentInput13(core::PostingSession &salesVoucher,
                                 const AgentCommissionPosting &p);

} // namespace tarvik::travel::invoicing
