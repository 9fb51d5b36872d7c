// The ledger side of the travel invoice save: the sales voucher with the customer's open item,
// the cost voucher, the payment's share of the open item, the folders' status and payment word.

#include "core/posting/OpenItems.h"
#include "core/posting/SaveLocks.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "travel/folder/FolderStatus.h"
#include "travel/invoicing/CostVoucher.h"
#include "travel/invoicing/FolderMoneyAllocation.h"
#include "travel/invoicing/InvoiceSalesVoucher.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QDateTime>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

namespace {

CostVoucherInput costVoucherInput(const TravelInvoiceInput &in, const TravelInvoiceResult &res,
                                  const InvoiceAccounts &a, const QString &folderNo, bool refund) {
    CostVoucherInput c;
    c.invoiceDate = core::parseDateText(in.DtpInvDate);
    c.folderNo = folderNo;
    c.grniVoucherNo = res.grniVoucherNo;
    c.costTranId = res.costTranId;
    c.refund = refund;
    c.brid = in.txtBrID;
    c.pcid = in.txtCostCenter;
    c.baid = in.folder.businessArea;
    c.grniAccount = a.grni;
    c.grniGroup = a.grniGroup;
    c.bspExpenseAccount = a.bspExpense;
    c.bspExpenseGroup = a.bspExpenseGroup;
    c.bspIncomeAccount = a.bspIncome;
    c.bspIncomeGroup = a.bspIncomeGroup;
    for (const InvoiceLine &l : in.lines)
        c.lines.push_back({.ticked = l.ticked,
                           .invoiced = l.state,
                           .type = l.type,
                           .buy = l.buyAmount(),
                           .commission = l.commissionAmount(),
                           .pmcode = l.productCode(),
                           .comonly = l.comonly,
                           .paymode = l.paymode,
                           .buyTaxNo = codeOf(l.buyTaxNo),
                           .buyTaxRate = core::leadingAmount(l.buyTaxRate),
                           .slno = l.slno});
    for (const TicketGridRow &t : in.folder.tickets)
        c.tickets.push_back({codeOf(t.bsp), t.slno});
    return c;
}

} // namespace

void TravelInvoiceSave::postLedger(const TravelInvoiceInput &in, TravelInvoiceResult &res,
                                   const QString &folderNo) const {
    const platform::Db &db = ctx_.company;
    const core::YearContext &year = ctx_.year;
    const RefundMode mode = in.folder.mode();
    const bool refund = mode != RefundMode::Normal;
    const QDate invDate = core::parseDateText(in.DtpInvDate);
    const qint64 party = codeOf(in.txtPartyCode);
    const qint64 invoiceNo = res.invoiceNo.toLongLong();
    const QString againstYear = in.txtAgainstYearID.trimmed();
    const qint64 against = codeOf(in.txtAgainst);

    SalesVoucherValues v;
    v.refund = refund;
    v.party = party;
    v.invoiceTotal = res.invoiceTotal;
    v.cardCharge = core::leadingAmount(in.txtCreditAmount);
    v.salesTranId = res.salesTranId;
    v.agent = {.commission = core::leadingAmount(in.txtAgentComSum),
               .vat = core::leadingAmount(in.txtAgentVAT),
               .commissionAccount = accounts_.agentCommission,
               .commissionGroup = accounts_.agentCommissionGroup,
               .inputVatAccount = accounts_.inputVat,
               .inputVatGroup = accounts_.inputVatGroup};
    for (const InvoiceLine &l : in.lines)
        v.lines.push_back({.handled = isHandled(l, refund),
                           .payable = isPayable(l, refund),
                           .taxNo = codeOf(l.taxNo),
                           .salesAccount = codeOf(l.salesAccount),
                           .sell = l.sellAmount(),
                           .vat = l.vatAmount()});

    core::PostingSession sales(db, year,
                               {.vrdate = invDate,
                                .vrno = invoiceNo,
                                .vrtype = refund ? CreditNoteType : TravelInvoiceType,
                                .vrref = folderNo,
                                .tranid = res.salesTranId,
                                .brid = in.txtBrID.trimmed(),
                                .pcid = in.txtCostCenter.trimmed(),
                                .baid = in.folder.businessArea});
    addInvoiceDebtorsAndCharges(db, year, sales, v);

    core::ReceivableItem item{.vrdate = invDate,
                              .vrno = invoiceNo,
                              .vrtype = refund ? CreditNoteType : TravelInvoiceType,
                              .prtycode = party,
                              .crncycode = u"0"_s,
                              .vrref = folderNo,
                              .yearid = year.yearId,
                              .assign = folderNo,
                              .avrtype = TravelInvoiceType,
                              .brid = in.txtBrID,
                              .pcid = in.txtCostCenter,
                              .baid = in.folder.businessArea};
    if (refund) {
        // Born settled; it lowers the invoice it refunds below.
        item.amount = -res.invoiceTotal;
        item.against = against;
        item.ayearid = againstYear;
    } else {
        // The folder's unallocated money covers what it can of the new invoice, oldest first.
        res.openBalance = FolderMoneyAllocation(db, folderNo, res.invoiceTotal);
        item.amount = res.invoiceTotal;
        item.against = invoiceNo;
        item.balance = res.openBalance;
        item.ayearid = year.yearId;
    }
    sales.addReceivableItem(item);
    addInvoiceSalesRuns(db, sales, v);
    sales.post();

    CostVoucher::PO13(db, year, costVoucherInput(in, res, accounts_, folderNo, refund));

    if (refund) {
        const core::OpenItemKey refunded{against, TravelInvoiceType, againstYear};
        core::SaveLocks locks;
        locks.receivables.insert(refunded);
        core::lockForSave(db, locks);
        db.exec(u"UPDATE TACR SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND "
                u"YEARID = ?"_s,
                {res.invoiceTotal.toVariant(), against, TravelInvoiceType, againstYear});
    } else if (PaymentMode(in.cmMode) != PaymentMode::Credit && !res.modeAmount.isZero()) {
        // The money taken at the save settles the invoice's own item.
        db.exec(u"UPDATE TACR SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND "
                u"YEARID = ?"_s,
                {res.modeAmount.toVariant(), invoiceNo, TravelInvoiceType, year.yearId});
        res.openBalance -= res.modeAmount;
    }

    folder::FolderStatusUpdate status{.txtReCan = in.folder.txtReCan,
                                      .lblReCan = in.folder.lblReCan,
                                      .folderNo = folderNo,
                                      .refundedFolder = in.folder.temp,
                                      .invoiceNo = res.invoiceNo,
                                      .invoiceDate = invDate,
                                      .netAmount = res.invoiceTotal,
                                      .poNumbers = res.poNumbers,
                                      .userId = ctx_.userId,
                                      .now = QDateTime::currentDateTime()};
    if (refund)
        for (const InvoiceLine &l : in.lines)
            if (isHandled(l, refund))
                status.itemNos.push_back(codeOf(l.itemNo));
    res.reloadRefundFolder = folder::SetFolderStatus(db, year, status);

    res.receipt = core::GetFolderPaymentStatus(db, folderNo);
    db.exec(u"UPDATE FolderMaster SET Receipt = ? WHERE FOLDERNO = ?"_s, {res.receipt, folderNo});
}

} // namespace tarvik::travel::invoicing
