/*
 * Turns the window values of one invoice or credit into the rows, locks and ledger input of a
 * single save. The constructor fixes the shared values; drawNumbers then fills invoiceNumber,
 * receipt_ and drawn_, which newInvoice copies into the document save, so the draw must come
 * first. Within the write, takePayment puts the amount and payment item into the result, and
 * ledgerFrame builds from it the input that postLedger posts. The row builders read the same
 * members, so the rows agree on number, date and party. finish comes last, once the save stands.
 */
#include "travel/invoicing/InvoiceSaveSteps.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "travel/invoicing/InvoiceSaveChecks.h"

#include <QDateTime>

namespace tarvik::travel::invoicing {

using platform::Money;
using namespace Qt::Literals::StringLiterals;

// Members initialise in the order the class declares them, so mode and refund must stay declared
// ahead of folderNo and sign, which read them. A credit takes its folder from the folder window, a
// normal invoice from in.folderNo. ctx and in are held by reference and must outlive the run.
InvoiceSaveRun::InvoiceSaveRun(const TravelInvoiceContext &ctx, const InvoiceWindowValues &in,
                               const QString &counter, int writtenLines)
    : mode(in.folder.mode()), refund(mode != RefundMode::Normal),
      folderNo(refund ? in.folder.txtFolder : in.folderNo), payment(PaymentMode(in.cmMode)),
      invDate(core::parseDateText(in.DtpInvDate)), party(codeOf(in.txtPartyCode)),
      brid(in.txtBrID.trimmed()), pcid(in.txtCostCenter.trimmed()),
      pono(in.txtPurchaseOrder.trimmed()), modeText(QString::number(in.cmMode)),
      creditAmount(core::readTypedAmount(in.txtCreditAmount, 2).amount), sign(refund ? -1 : 1),
      ctx_(ctx), in_(in), counter_(counter), writtenLines_(writtenLines) {}

void InvoiceSaveRun::drawNumbers(TravelInvoiceResult &res) {
    // A receipt refused after the invoice's numbers were drawn gives them back too.
    core::giveBackIfRefused(ctx_.company, ctx_.year, drawn_, [&] {
        // The result takes the numbers first, because the receipt below is built from
        // res.invoiceNo.
        res.takeNumbers(
            drawInvoiceNumbers(ctx_.company, ctx_.year, counter_, writtenLines_, drawn_));
        invoiceNumber = res.invoiceNo.toLongLong();
        receipt_ = invoiceReceipt(res.invoiceNo, folderNo, in_.txtPartyCode, in_.DtpInvDate,
                                  in_.txtModeAmount, in_.txtBrID, in_.txtCostCenter,
                                  in_.folder.businessArea, ctx_.userId);
        // The other modes draw no receipt number, though receipt_ is filled for them as well.
        if (payment == PaymentMode::Cash || payment == PaymentMode::Bank)
            drawReceiptNumbers(ctx_.company, ctx_.year, payment, receipt_, drawn_);
    });
}

// The returned save holds a lambda that captures this, so the run must live until the save has
// finished; folder and itemNos are copied into it. The drawn numbers are copied too, so any drawn
// after this call would not reach the save.
core::DocumentSave InvoiceSaveRun::newInvoice(const TravelInvoiceResult &res,
                                              const FolderInvoiceValues &folder,
                                              const std::vector<qint64> &itemNos) const {
    core::DocumentSave save;
    save.document = {u"Invoice"_s, {{"INVOICENO", invoiceNumber}, {"FOLDERNO", folderNo}}, {}};
    save.drawn = drawn_;
    save.writes.addFolder(folderNo);
    if (refund)
        save.writes.addFolder(in_.folder.temp);
    else
        save.writes.salesInvoice = res.salesTranId; // a credit's return moves no sales summary
    save.locks.parties.insert(party);
    // A credit lowers the invoice it refunds: its item is locked here, before the running rows.
    const qint64 against = codeOf(in_.txtAgainst);
    // A code of 0 names no refunded invoice, so there is no item to lock. The key takes the
    // invoice type although this document is a credit note, since the item belongs to the refunded
    // invoice, and that invoice's own year, which may not be the current one.
    if (refund && against != 0)
        save.locks.receivables.insert({against, TravelInvoiceType, in_.txtAgainstYearID.trimmed()});
    // What the window read may be stale: another clerk may have invoiced the folder or credited
    // the refund folder since. Nothing is written before this is read again under the lock.
    save.refuse = [this, folder, itemNos](core::DocumentWork &) {
        // Only the text of the refusal travels on in the exception.
        if (const auto refused = folderChangedRefusal(ctx_.company, folder, itemNos))
            throw platform::UserError(refused->text);
    };
    return save;
}

// In cash or bank mode this needs the receipt numbers from drawNumbers. A ledger input built
// before this call would lack the amount and item taken here.
void InvoiceSaveRun::takePayment(TravelInvoiceResult &res) const {
    const TakenPayment taken =
        takePaymentAtInvoicing(ctx_.company, ctx_.year, payment, ctx_.cards, receipt_, in_.bank);
    res.modeAmount = taken.amount;
    res.paymentItem = taken.item;
}

InvoiceStamp InvoiceSaveRun::invoiceStamp() const {
    return {.invoiceNo = invoiceNumber,
            .folderNo = folderNo,
            .invoiceDate = invDate,
            .party = party,
            .yearId = ctx_.year.yearId,
            .brid = brid,
            .baid = in_.folder.businessArea,
            .mcid = in_.folder.MCID};
}

// Ties the bill, the sales header and the sales lines together through one salesTranId, which res
// must already hold when the rows are written.
DocumentStamp InvoiceSaveRun::documentStamp(const TravelInvoiceResult &res) const {
    return {.tranId = res.salesTranId, .bno = res.invoiceNo, .date = invDate, .party = party};
}

// Only the agent VAT gets its sign here: a typed 5.00 becomes -5.00 on a credit. The total and
// agentCommission are stored as handed over, so the caller passes them with the sign they should
// have.
InvoiceRow InvoiceSaveRun::invoiceRow(const TravelInvoiceResult &res,
                                      const Money &agentCommission) const {
    return {.stamp = invoiceStamp(),
            .netAmount = res.invoiceTotal,
            .creditAmount = creditAmount,
            .pono = pono,
            .ccno = qint64(core::leadingNumber(in_.txtCostCenter)),
            .agentCommission = agentCommission,
            .agentVat = core::readTypedAmount(in_.txtAgentVAT, 2).amount * sign,
            .vrtype = refund ? CreditNoteType : TravelInvoiceType};
}

BillRow InvoiceSaveRun::billRow(const TravelInvoiceResult &res) const {
    return {.stamp = documentStamp(res),
            .vrtype = refund ? CreditNoteType : TravelInvoiceType,
            .netAmount = res.invoiceTotal,
            .yearId = ctx_.year.yearId};
}

// The name is taken as it stands in the window, while the address is looked up by customer code at
// each call.
SalesDocumentRow InvoiceSaveRun::salesHeader(const TravelInvoiceResult &res) const {
    return {.stamp = documentStamp(res),
            .customerName = in_.txtCustomerName,
            .address = readCustomerAddress(ctx_.company, ctx_.extCustomer, party),
            .mode = modeText,
            .netAmount = res.invoiceTotal,
            .lupdate = ctx_.workingDate,
            .userId = ctx_.userId,
            .lineVat = res.vatTotal,
            .folderNo = folderNo};
}

SalesDocumentLineRow InvoiceSaveRun::salesLine(const TravelInvoiceResult &res) const {
    return {.stamp = documentStamp(res), .mode = modeText, .brid = brid, .pcid = pcid};
}

// The mode's refund flag covers every mode but Normal, so a cancellation sets both flags. The
// package fields are not filled here and keep their defaults.
SupplierRowValues InvoiceSaveRun::supplierValues(const TravelInvoiceResult &res) const {
    return {.invoiceDate = invDate,
            .today = ctx_.workingDate,
            .folderNo = folderNo,
            .invoiceNo = res.invoiceNo,
            .mode = modeText,
            .brid = brid,
            .pcid = pcid,
            .userId = ctx_.userId,
            .refund = refund,
            .cancellation = mode == RefundMode::Cancellation};
}

// On a credit the money amounts are negated, so a sell of 250 is stored as -250, while
// creditPercent keeps its sign. The paid amount comes from the window and not from the line, so
// each detail row of the document repeats the same figure.
InvoiceDetailRow InvoiceSaveRun::detailRow(const InvoiceLine &l) const {
    return {.stamp = invoiceStamp(),
            .itemNo = codeOf(l.itemNo),
            .pmcode = l.productCode(),
            .description = l.description,
            .buy = l.buyAmount() * sign,
            .commission = l.commissionAmount() * sign,
            .sell = l.sellAmount() * sign,
            .vat = l.vatAmount() * sign,
            .payable = l.payableAmount() * sign,
            .paid = core::readTypedAmount(in_.txtAlrPaid, 2).amount * sign,
            .mode = in_.cmMode,
            .paymentTerms = in_.txtPayTerms,
            .creditPercent = core::leadingAmount(in_.txtCreditCardPer),
            .bookedBy = in_.txtBookedBy,
            .ccno = pcid,
            .comonly = TravelInvoiceSave::isCommissionOnly(l) ? u"C"_s : u"N"_s};
}

bool InvoiceSaveRun::raiseBspRow(const InvoiceLine &line, int position,
                                 bool fareOnCommissionSale) const {
    const TicketGridRow *ticket = TravelInvoiceSave::ticketRow(line, position, in_.folder.tickets);
    // Without a matching ticket, or with a bsp code other than 1, nothing is written.
    if (!ticket || codeOf(ticket->bsp) != 1)
        return false;
    insertBspRegisterRow(ctx_.company, *ticket,
                         {.folderNo = folderNo,
                          .comonly = line.comonly,
                          .refund = refund,
                          .fareOnCommissionSale = fareOnCommissionSale,
                          .brid = brid,
                          .pcid = pcid});
    return true;
}

// Values are copied out of res, so the order numbers, voucher numbers and payment must be in it
// before this call.
InvoiceLedgerInput InvoiceSaveRun::ledgerFrame(const TravelInvoiceResult &res,
                                               const InvoiceAccounts &accounts,
                                               std::vector<qint64> itemNos) const {
    InvoiceLedgerInput ledger;
    SalesVoucherValues &v = ledger.voucher;
    v.refund = refund;
    v.party = party;
    v.invoiceTotal = res.invoiceTotal;
    v.cardCharge = creditAmount;
    v.salesTranId = res.salesTranId;
    // Commission and VAT go in as typed, without a sign; the refund flag above tells the posting
    // that this is a credit.
    v.agent = agentPosting(accounts, in_.txtAgentComSum, in_.txtAgentVAT);
    ledger.cost = costVoucherFrame(accounts, res.grniVoucherNo, res.costTranId);
    ledger.cost.invoiceDate = invDate;
    ledger.cost.folderNo = folderNo;
    ledger.cost.refund = refund;
    ledger.cost.brid = in_.txtBrID;
    ledger.cost.pcid = in_.txtCostCenter;
    ledger.cost.baid = in_.folder.businessArea;
    // Tickets are passed unfiltered, each with its bsp code, in the order the folder holds them.
    for (const TicketGridRow &t : in_.folder.tickets)
        ledger.cost.tickets.push_back({codeOf(t.bsp), t.slno});
    ledger.invoiceDate = invDate;
    ledger.brid = in_.txtBrID;
    ledger.pcid = in_.txtCostCenter;
    ledger.baid = in_.folder.businessArea;
    ledger.against = codeOf(in_.txtAgainst);
    ledger.againstYear = in_.txtAgainstYearID.trimmed();
    ledger.payment = payment;
    ledger.modeAmount = res.modeAmount;
    ledger.receipt = res.paymentItem;
    // The item numbers are passed on for a credit and dropped for a sale. The time is the clock's,
    // where the sales and supplier rows take the working date.
    ledger.status = {.txtReCan = in_.folder.txtReCan,
                     .lblReCan = in_.folder.lblReCan,
                     .folderNo = folderNo,
                     .refundedFolder = in_.folder.temp,
                     .invoiceNo = res.invoiceNo,
                     .invoiceDate = invDate,
                     .netAmount = res.invoiceTotal,
                     .poNumbers = res.poNumbers,
                     .itemNos = refund ? std::move(itemNos) : std::vector<qint64>{},
                     .userId = ctx_.userId,
                     .now = QDateTime::currentDateTime()};
    return ledger;
}

// If the posting throws, these fields of res stay as they were.
void InvoiceSaveRun::postLedger(core::DocumentWork &work, const InvoiceLedgerInput &ledger,
                                TravelInvoiceResult &res) const {
    const InvoiceLedgerResult posted = postInvoiceLedger(work, ledger);
    res.openBalance = posted.openBalance;
    res.reloadRefundFolder = posted.reloadRefundFolder;
    res.receipt = posted.receipt;
}

void InvoiceSaveRun::finish(TravelInvoiceResult &res, bool trimCells) const {
    // Removing at the current count takes entries from the end, so no index shifts: three entries
    // go as 3, 2, 1.
    if (payment == PaymentMode::Card)
        while (ctx_.cards->count() > 0)
            ctx_.cards->RemoveItem(ctx_.cards->count());
    // A refund that is not a cancellation leaves the files alone.
    if (mode == RefundMode::Cancellation)
        res.filesPutBack =
            RollBackUploadFile(ctx_.company, in_.folder.vsULGDS, in_.folder.ticketFiles, trimCells);
}

} // namespace tarvik::travel::invoicing
