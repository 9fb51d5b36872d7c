#include "travel/invoicing/PackageInvoiceSave.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/posting/SaveLocks.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/invoicing/InvoiceDocumentRows.h"
#include "travel/invoicing/InvoiceLedger.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceSupplierRows.h"

#include <QDateTime>
#include <algorithm>

namespace tarvik::travel::invoicing {

using platform::Db;
using platform::Money;
using platform::UserError;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 PackageProductCode = 5;

Money amountOf(const QString &text) {
    return core::leadingAmount(text);
}

} // namespace

std::optional<PackageProduct> readPackageProduct(const Db &db) {
    const auto p = db.row(u"SELECT PGRCODE, PMNACCODE, TAXNO FROM QEL0004 WHERE PMCODE = ?"_s,
                          {PackageProductCode});
    if (!p)
        return std::nullopt;
    return PackageProduct{p->integer(u"PGRCODE"_s), p->integer(u"PMNACCODE"_s),
                          p->integer(u"TAXNO"_s)};
}

bool PackageInvoiceSave::isSelected(const InvoiceLine &line) {
    return line.ticked && line.state.trimmed() != u"Y";
}

bool PackageInvoiceSave::isCounted(const InvoiceLine &line) {
    return isSelected(line) && line.comonly != u"C" && !isCustomerPaid(line.paymode);
}

Money PackageInvoiceSave::invoiceTotal(const PackageInvoiceInput &in) {
    return amountOf(in.txtSellAmt) + amountOf(in.txtTaxAmount) + amountOf(in.txtCreditAmount) -
           amountOf(in.txtAgentTotal);
}

std::optional<SaveRefusal> PackageInvoiceSave::check(const PackageInvoiceInput &in) const {
    const bool refund = in.folder.refund();
    const Db &db = ctx_.company;

    // The right the package window opens with, asked again at the save.
    if (auto r = invoiceRightRefusal(ctx_.system, ctx_.userId, u"01.12.01.03"_s))
        return r;

    if (auto r = folderInvoiceRefusal(
            db, ctx_.year,
            {.folderNo = in.folder.txtFolder,
             .folderMessage = 84,
             .folderText = u"The folder must be saved before it can be invoiced."_s,
             .partyCode = in.txtPartyCode,
             .date = in.DtpInvDate,
             .refund = refund,
             .openLines = in.openLines}))
        return r;

    // Every ticked line already invoiced leaves nothing to write either.
    if (std::none_of(in.lines.begin(), in.lines.end(), isSelected)) {
        SaveRefusal r = invoiceRefusal(25, u"Please select the items to invoice."_s);
        r.morvaneTitle = true;
        return r;
    }

    if (auto r = paymentEntryRefusal(PaymentMode(in.cmMode), ctx_.cards ? ctx_.cards->count() : 0,
                                     in.txtModeAmount))
        return r;

    if (auto r = profitCentreRefusal(db, in.txtCostCenter))
        return r;

    const bool bspTicket = std::any_of(in.folder.tickets.begin(), in.folder.tickets.end(),
                                       [](const TicketGridRow &t) { return codeOf(t.bsp) == 1; });
    if (auto r = invoiceAccountsRefusal(db, bspTicket, accounts_))
        return r;

    if (auto r = bankFrameRefusal(db, PaymentMode(in.cmMode), in.bank))
        return r;

    // Without the package product the package sale has no account to post to.
    if (!readPackageProduct(db)) {
        SaveRefusal r;
        r.text = u"The package product (code 5) is missing from the products."_s;
        r.icon = platform::Icon::None;
        return r;
    }
    return std::nullopt;
}

PackageInvoiceResult PackageInvoiceSave::save(const PackageInvoiceInput &in) const {
    if (const auto refused = check(in))
        throw UserError(refused->text);
    const Db &db = ctx_.company;
    const core::YearContext &year = ctx_.year;
    const RefundMode mode = in.folder.mode();
    const bool refund = mode != RefundMode::Normal;
    const QString folderNo = refund ? in.folder.txtFolder : in.folderNo;
    const auto payment = PaymentMode(in.cmMode);
    const PackageProduct product = *readPackageProduct(db);

    PackageInvoiceResult res;
    int selected = 0;
    for (const InvoiceLine &l : in.lines) {
        selected += isSelected(l) ? 1 : 0;
        if (isCounted(l)) {
            res.sellTotal += l.sellAmount();
            res.vatTotal += l.vatAmount();
        }
    }
    res.invoiceTotal = invoiceTotal(in);

    // Numbers first, each in its own short step: a failed save leaves them used. Credit
    // documents share the invoices' series.
    InvoiceNumbers numbers = drawInvoiceNumbers(db, year, u"SALESVRNO"_s, selected);
    res.takeNumbers(std::move(numbers));

    InvoiceReceipt receipt =
        invoiceReceipt(res.invoiceNo, folderNo, in.txtPartyCode, in.DtpInvDate, in.txtModeAmount,
                       in.txtBrID, in.txtCostCenter, in.folder.businessArea, ctx_.userId);
    if (payment == PaymentMode::Cash || payment == PaymentMode::Bank)
        drawReceiptNumbers(db, year, payment, receipt);

    const QDate invDate = receipt.invoiceDate;
    const qint64 party = receipt.prtycode;
    const QString brid = in.txtBrID.trimmed();
    const QString pcid = in.txtCostCenter.trimmed();
    const QString pono = in.txtPurchaseOrder.trimmed();
    const QString modeText = QString::number(in.cmMode);
    const Money surcharge = amountOf(in.txtCreditAmount);
    const Money sell = amountOf(in.txtSellAmt);
    const Money vat = amountOf(in.txtTaxAmount);
    const int sign = refund ? -1 : 1;
    const qint64 invoiceNumber = res.invoiceNo.toLongLong();

    platform::Transaction tx(db);
    core::SaveLocks locks;
    locks.addFolder(folderNo);
    if (refund)
        locks.addFolder(in.folder.temp);
    locks.parties.insert(party);
    core::lockForSave(db, locks);

    res.modeAmount = takePaymentAtInvoicing(db, year, payment, ctx_.cards, receipt, in.bank);

    insertInvoiceRow(
        db, {.invoiceNo = invoiceNumber,
             .folderNo = folderNo,
             .invoiceDate = invDate,
             .party = party,
             .netAmount = res.invoiceTotal,
             .creditAmount = surcharge,
             .pono = pono,
             .ccno = qint64(core::leadingNumber(in.txtCostCenter)),
             .yearId = year.yearId,
             .brid = brid,
             .baid = in.folder.businessArea,
             .mcid = in.folder.MCID,
             .agentCommission = refund ? -amountOf(in.txtAgentComSum) : amountOf(in.txtAgentCom),
             .agentVat = amountOf(in.txtAgentVAT) * sign,
             .vrtype = refund ? CreditNoteType : TravelInvoiceType});
    // The bill record keeps the invoice type on a credit too.
    insertBillDetails(db, {.tranId = res.salesTranId,
                           .vrtype = TravelInvoiceType,
                           .bno = res.invoiceNo,
                           .date = invDate,
                           .party = party,
                           .netAmount = res.invoiceTotal,
                           .yearId = year.yearId});
    insertSalesDocumentHeader(db, year, refund,
                              {.tranId = res.salesTranId,
                               .bno = res.invoiceNo,
                               .date = invDate,
                               .party = party,
                               .customerName = in.txtCustomerName,
                               .address = readCustomerAddress(db, ctx_.extCustomer, party),
                               .mode = modeText,
                               .netAmount = res.invoiceTotal,
                               .lupdate = ctx_.workingDate,
                               .userId = ctx_.userId,
                               .lineVat = res.vatTotal,
                               .folderNo = folderNo});
    insertSalesDocumentLine(db, year, refund,
                            {.tranId = res.salesTranId,
                             .pmcode = PackageProductCode,
                             .rate = sell,
                             .taxPer = amountOf(in.txtTaxRate),
                             .taxNo = codeOf(in.txtTaxNo),
                             .slno = 1,
                             .description = in.txtDescription.trimmed(),
                             .pgrcode = product.group,
                             .bno = res.invoiceNo,
                             .date = invDate,
                             .party = party,
                             .mode = modeText,
                             .brid = brid,
                             .pcid = pcid});

    markFolderInvoiced(db, folderNo, pono, pcid);

    const InvoiceSupplierRows supplierRows(db, year,
                                           {.invoiceDate = invDate,
                                            .today = ctx_.workingDate,
                                            .folderNo = folderNo,
                                            .invoiceNo = res.invoiceNo,
                                            .mode = modeText,
                                            .brid = brid,
                                            .pcid = pcid,
                                            .userId = ctx_.userId,
                                            .refund = refund,
                                            .cancellation = mode == RefundMode::Cancellation,
                                            .package = true,
                                            .packageGroup = product.group},
                                           in.lines);
    const bool fullyBonded = in.cmbType == u"Fully Bonded (Cat 1)";
    const Money alreadyPaid = amountOf(in.txtAlrPaid);
    size_t selectedIndex = 0;
    std::vector<qint64> itemNos;
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const InvoiceLine &l = in.lines[i];
        if (!isSelected(l))
            continue;
        const int position = int(i) + 1;
        InvoiceDetailRow detail{
            .invoiceNo = invoiceNumber,
            .folderNo = folderNo,
            .invoiceDate = invDate,
            .party = party,
            .itemNo = codeOf(l.itemNo),
            .pmcode = l.productCode(),
            .description = l.description,
            .buy = l.buyAmount() * sign,
            .commission = l.commissionAmount() * sign,
            .sell = l.sellAmount() * sign,
            .vat = l.vatAmount() * sign,
            .payable = l.payableAmount() * sign,
            .paid = alreadyPaid * sign,
            .typeOfInvoice = fullyBonded ? 3 : 0,
            .mode = in.cmMode,
            .paymentTerms = in.txtPayTerms,
            .packageDescription = refund ? QString() : in.txtDescription.trimmed(),
            .creditPercent = amountOf(in.txtCreditCardPer),
            // Every selected line takes its share from its own sell, counted or not.
            .creditAmount = TravelInvoiceSave::cardShare(surcharge, l.sellAmount(), res.sellTotal),
            .yearId = year.yearId,
            .bookedBy = in.txtBookedBy,
            .brid = brid,
            .ccno = pcid,
            .comonly = TravelInvoiceSave::isCommissionOnly(l) ? u"C"_s : u"N"_s,
            .baid = in.folder.businessArea,
            .mcid = in.folder.MCID};
        if (refund)
            detail.pono = pono;
        else
            detail.vatCode = codeOf(in.txtTaxNo);
        insertInvoiceDetail(db, detail);

        const TicketGridRow *ticket = TravelInvoiceSave::ticketRow(l, position, in.folder.tickets);
        const bool bsp = ticket && codeOf(ticket->bsp) == 1;
        if (bsp)
            insertBspRegisterRow(db, *ticket,
                                 {.folderNo = folderNo,
                                  .comonly = l.comonly,
                                  .refund = refund,
                                  .fareOnCommissionSale = false,
                                  .brid = brid,
                                  .pcid = pcid});
        supplierRows.raisePackageLine(l, position, bsp, res.orderTranIds[selectedIndex],
                                      res.orderNumbers[selectedIndex]);
        itemNos.push_back(codeOf(l.itemNo));
        ++selectedIndex;
    }

    InvoiceLedgerInput ledger;
    SalesVoucherValues &v = ledger.voucher;
    v.refund = refund;
    v.party = party;
    v.invoiceTotal = res.invoiceTotal;
    v.cardCharge = surcharge;
    v.salesTranId = res.salesTranId;
    v.agent = agentPosting(accounts_, in.txtAgentComSum, in.txtAgentVAT);
    // The whole package is one sale on the package product's accounts.
    v.lines = {{.handled = true,
                .payable = true,
                .taxNo = product.taxNo,
                .salesAccount = product.salesAccount,
                .sell = sell,
                .vat = vat}};
    v.lastRunSlno = 1;
    ledger.cost = costVoucherFrame(accounts_, res.grniVoucherNo, res.costTranId);
    ledger.cost.invoiceDate = invDate;
    ledger.cost.folderNo = folderNo;
    ledger.cost.refund = refund;
    ledger.cost.brid = in.txtBrID;
    ledger.cost.pcid = in.txtCostCenter;
    ledger.cost.baid = in.folder.businessArea;
    for (const InvoiceLine &l : in.lines)
        ledger.cost.lines.push_back(costLineOf(l, isSelected(l), QString()));
    for (const TicketGridRow &t : in.folder.tickets)
        ledger.cost.tickets.push_back({codeOf(t.bsp), t.slno});
    ledger.invoiceDate = invDate;
    ledger.brid = in.txtBrID;
    ledger.pcid = in.txtCostCenter;
    ledger.baid = in.folder.businessArea;
    ledger.branchOnInvoiceItem = false;
    ledger.against = codeOf(in.txtAgainst);
    ledger.againstYear = in.txtAgainstYearID.trimmed();
    ledger.payment = payment;
    ledger.modeAmount = res.modeAmount;
    ledger.status = {.txtReCan = in.folder.txtReCan,
                     .lblReCan = in.folder.lblReCan,
                     .folderNo = folderNo,
                     .refundedFolder = in.folder.temp,
                     .invoiceNo = res.invoiceNo,
                     .invoiceDate = invDate,
                     .netAmount = res.invoiceTotal,
                     .poNumbers = res.poNumbers,
                     .itemNos = refund ? itemNos : std::vector<qint64>{},
                     .userId = ctx_.userId,
                     .now = QDateTime::currentDateTime(),
                     .package = true};
    const InvoiceLedgerResult posted = postInvoiceLedger(db, year, ledger);
    res.openBalance = posted.openBalance;
    res.reloadRefundFolder = posted.reloadRefundFolder;
    res.receipt = posted.receipt;

    tx.commit();
    if (payment == PaymentMode::Card)
        while (ctx_.cards->count() > 0)
            ctx_.cards->RemoveItem(ctx_.cards->count());
    // Files cannot take part in the transaction: they go back once the cancellation stands.
    if (mode == RefundMode::Cancellation)
        res.filesPutBack = RollBackUploadFile(db, in.folder.vsULGDS, in.folder.ticketFiles, true);
    return res;
}

} // namespace tarvik::travel::invoicing
