// The ledger side of the travel invoice save: the window's values as the shared invoice ledger
// takes them.

#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "travel/invoicing/InvoiceLedger.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QDateTime>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

namespace {

// Builds the cost side of the posting. The voucher number and transaction id are read from res, so
// they have to be there before this runs.
CostVoucherInput costVoucherInput(const TravelInvoiceInput &in, const TravelInvoiceResult &res,
                                  const InvoiceAccounts &a, const QString &folderNo, bool refund) {
    CostVoucherInput c = costVoucherFrame(a, res.grniVoucherNo, res.costTranId);
    c.invoiceDate = core::parseDateText(in.DtpInvDate);
    c.folderNo = folderNo;
    c.refund = refund;
    c.brid = in.txtBrID;
    c.pcid = in.txtCostCenter;
    c.baid = in.folder.businessArea;
    // Lines go in whether ticked or not, each with its tick and state, so the order of the input
    // is kept.
    for (const InvoiceLine &l : in.lines)
        c.lines.push_back(costLineOf(l, l.ticked, l.state));
    // These are the tickets of the whole folder, not just those on invoiced lines.
    for (const TicketGridRow &t : in.folder.tickets)
        c.tickets.push_back({codeOf(t.bsp), t.slno});
    return c;
}

} // namespace

// Gathers the window's values and the results so far into one input, posts it and copies three
// outcomes back. The totals, invoice number, transaction ids, mode amount and order numbers must
// already be in res, since they are passed on as they stand.
void TravelInvoiceSave::postLedger(const TravelInvoiceInput &in, TravelInvoiceResult &res,
                                   const QString &folderNo) const {
    const bool refund = in.folder.refund();
    InvoiceLedgerInput ledger;
    SalesVoucherValues &v = ledger.voucher;
    v.refund = refund;
    v.party = codeOf(in.txtPartyCode);
    v.invoiceTotal = res.invoiceTotal;
    v.cardCharge = core::leadingAmount(in.txtCreditAmount);
    v.salesTranId = res.salesTranId;
    v.agent = agentPosting(accounts_, in.txtAgentComSum, in.txtAgentVAT);
    // A payable line is also a handled one, but not the reverse: a handled line with comonly "C"
    // goes in with payable false.
    for (const InvoiceLine &l : in.lines)
        v.lines.push_back({.handled = isHandled(l, refund),
                           .payable = isPayable(l, refund),
                           .taxNo = codeOf(l.taxNo),
                           .salesAccount = codeOf(l.salesAccount),
                           .sell = l.sellAmount(),
                           .vat = l.vatAmount()});
    ledger.cost = costVoucherInput(in, res, accounts_, folderNo, refund);
    ledger.invoiceDate = core::parseDateText(in.DtpInvDate);
    ledger.brid = in.txtBrID;
    ledger.pcid = in.txtCostCenter;
    ledger.baid = in.folder.businessArea;
    ledger.against = codeOf(in.txtAgainst);
    ledger.againstYear = in.txtAgainstYearID.trimmed();
    // The cast takes cmMode's number as it is, so renumbering PaymentMode would post under another
    // mode.
    ledger.payment = PaymentMode(in.cmMode);
    ledger.modeAmount = res.modeAmount;
    // The status reads invoiceDate back from ledger, so that field has to be filled before this
    // point.
    ledger.status = {.txtReCan = in.folder.txtReCan,
                     .lblReCan = in.folder.lblReCan,
                     .folderNo = folderNo,
                     .refundedFolder = in.folder.temp,
                     .invoiceNo = res.invoiceNo,
                     .invoiceDate = ledger.invoiceDate,
                     .netAmount = res.invoiceTotal,
                     .poNumbers = res.poNumbers,
                     .userId = ctx_.userId,
                     .now = QDateTime::currentDateTime()};
    // Item numbers are listed for a refund only; for a normal invoice the list stays empty.
    if (refund)
        for (const InvoiceLine &l : in.lines)
            if (isHandled(l, refund))
                ledger.status.itemNos.push_back(codeOf(l.itemNo));

    const InvoiceLedgerResult posted = postInvoiceLedger(ctx_.company, ctx_.year, ledger);
    res.openBalance = posted.openBalance;
    res.reloadRefundFolder = posted.reloadRefundFolder;
    res.receipt = posted.receipt;
}

} // namespace tarvik::travel::invoicing
