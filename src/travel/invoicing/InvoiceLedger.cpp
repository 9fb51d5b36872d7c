/*
 * Books an invoice or a credit note in the ledger within the caller's unit of work, and gathers
 * the small inputs that both saves hand to it. The sales voucher and its open item come first,
 * then the cost voucher, then the settlements that change balances in TACR, and last the documents
 * and the folder's status and payment word. Each stage builds on rows written before it, so the
 * steps can't be swapped freely. The invoice's open balance is carried along in the result,
 * falling with every settlement.
 */
#include "travel/invoicing/InvoiceLedger.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "core/posting/OpenItems.h"
#include "core/posting/SaveLocks.h"
#include "core/session/TextFormat.h"
#include "travel/invoicing/FolderMoneyAllocation.h"

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

// Fills just the numbers and fixed accounts; the cost lines and the remaining values are for the
// caller to add before the frame goes to PO13.
CostVoucherInput costVoucherFrame(const InvoiceAccounts &a, qint64 grniVoucherNo,
                                  qint64 costTranId) {
    CostVoucherInput c;
    c.grniVoucherNo = grniVoucherNo;
    c.costTranId = costTranId;
    c.grniAccount = a.grni;
    c.grniGroup = a.grniGroup;
    c.bspExpenseAccount = a.bspExpense;
    c.bspExpenseGroup = a.bspExpenseGroup;
    c.bspIncomeAccount = a.bspIncome;
    c.bspIncomeGroup = a.bspIncomeGroup;
    return c;
}

// Amounts and codes are parsed here from the list's texts, so an edit in the list reaches the cost
// voucher. The tick and the invoiced state come from the caller, not from the line's own `ticked`
// and `state`.
CostLine costLineOf(const InvoiceLine &l, bool ticked, const QString &invoiced) {
    return {.ticked = ticked,
            .invoiced = invoiced,
            .type = l.type,
            .buy = l.buyAmount(),
            .commission = l.commissionAmount(),
            .pmcode = l.productCode(),
            .comonly = l.comonly,
            .paymode = l.paymode,
            .buyTaxNo = codeOf(l.buyTaxNo),
            .buyTaxRate = core::leadingAmount(l.buyTaxRate),
            .slno = l.slno};
}

AgentCommissionPosting agentPosting(const InvoiceAccounts &a, const QString &commission,
                                    const QString &vat) {
    return {.commission = core::leadingAmount(commission),
            .vat = core::leadingAmount(vat),
            .commissionAccount = a.agentCommission,
            .commissionGroup = a.agentCommissionGroup,
            .inputVatAccount = a.inputVat,
            .inputVatGroup = a.inputVatGroup};
}

InvoiceLedgerResult postInvoiceLedger(core::DocumentWork &work, const InvoiceLedgerInput &in) {
    const platform::Db &db = work.db;
    const core::YearContext &year = work.year;
    const SalesVoucherValues &v = in.voucher;
    const bool refund = v.refund;
    const QString &folderNo = in.status.folderNo;
    // toLongLong gives 0 for text that is not a plain whole number. This value keys the voucher,
    // its open item and the balance update of a payment, so the caller must pass bare digits.
    const qint64 invoiceNo = in.status.invoiceNo.toLongLong();
    const int vrtype = refund ? CreditNoteType : TravelInvoiceType;
    InvoiceLedgerResult res;
    const InvoiceAllocationTarget invoice{.folderNo = folderNo,
                                          .invoiceNo = invoiceNo,
                                          .tranId = v.salesTranId,
                                          .date = in.invoiceDate,
                                          .yearId = year.yearId};

    core::PostingSession sales(db, year,
                               {.vrdate = in.invoiceDate,
                                .vrno = invoiceNo,
                                .vrtype = vrtype,
                                .vrref = folderNo,
                                .tranid = v.salesTranId,
                                .brid = in.brid.trimmed(),
                                .pcid = in.pcid.trimmed(),
                                .baid = in.baid});
    addInvoiceDebtorsAndCharges(db, year, sales, v);

    core::ReceivableItem item{.vrdate = in.invoiceDate,
                              .vrno = invoiceNo,
                              .vrtype = vrtype,
                              .prtycode = v.party,
                              .crncycode = u"0"_s,
                              .vrref = folderNo,
                              .yearid = year.yearId,
                              .assign = folderNo,
                              .avrtype = TravelInvoiceType,
                              .brid = in.brid,
                              .pcid = in.pcid,
                              .baid = in.baid};
    // A credit of 120 gets an item of -120 that points at the refunded invoice and its year; an
    // invoice's item points at itself.
    if (refund) {
        // Born settled; it lowers the invoice it refunds below.
        item.amount = -v.invoiceTotal;
        item.against = in.against;
        item.ayearid = in.againstYear;
    } else {
        // The folder's unallocated money covers what it can of the new invoice, oldest first.
        res.openBalance = FolderMoneyAllocation(db, invoice, v.invoiceTotal);
        // The item keeps the full total as its amount while its balance is what the folder's money
        // left: a total of 500 with 200 covered gives amount 500, balance 300. The allocation must
        // therefore run before the item is added.
        item.amount = v.invoiceTotal;
        item.against = invoiceNo;
        item.balance = res.openBalance;
        item.ayearid = year.yearId;
        // Only the item loses its branch and profit centre; the voucher header above keeps both,
        // and so does a credit's item, whatever the flag says.
        if (!in.branchOnInvoiceItem) {
            item.brid.clear();
            item.pcid.clear();
        }
    }
    sales.addReceivableItem(item);
    addInvoiceSalesRuns(db, sales, v);
    work.post(sales);

    CostVoucher::PO13(db, year, in.cost);

    if (refund) {
        // The refunded invoice's item, locked with the save's first locks.
        db.exec(u"UPDATE TACR SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND "
                u"YEARID = ?"_s,
                {v.invoiceTotal.toVariant(), in.against, TravelInvoiceType, in.againstYear});
    } else if (in.payment != PaymentMode::Credit && !in.modeAmount.isZero()) {
        // The money taken at the save settles the invoice's own item.
        db.exec(u"UPDATE TACR SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND "
                u"YEARID = ?"_s,
                {in.modeAmount.toVariant(), invoiceNo, TravelInvoiceType, year.yearId});
        // Keeps the result in step with the row just updated: an open 300 less 100 taken leaves
        // 200. With no receipt item (vrno 0) the balance still falls, but no allocation is
        // recorded.
        res.openBalance -= in.modeAmount;
        if (in.receipt.vrno != 0)
            recordInvoiceAllocation(db, invoice, in.receipt, in.modeAmount);
    }
    if (!refund)
        // The invoice's documents follow its open item: what the folder's money and the payment
        // left of it.
        accounts::cashbank::AgeingAllocation::refreshDocument(
            db, year, v.salesTranId, TravelInvoiceType, year.yearId, in.status.invoiceNo);

    // The payment word is read after the balances and the status have been written, so that it can
    // reflect this save, and is then stored on the folder and returned.
    res.reloadRefundFolder = folder::SetFolderStatus(db, year, in.status);
    res.receipt = core::GetFolderPaymentStatus(db, folderNo);
    db.exec(u"UPDATE FolderMaster SET Receipt = ? WHERE FOLDERNO = ?"_s, {res.receipt, folderNo});
    return res;
}

} // namespace tarvik::travel::invoicing
