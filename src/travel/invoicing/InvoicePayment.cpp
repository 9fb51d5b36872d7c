/*
 * Draws the numbers an invoice save needs and books the money taken along with it by cash, bank or
 * card. invoiceReceipt gathers the window's texts, drawReceiptNumbers adds the receipt's numbers
 * for cash and bank, and takePaymentAtInvoicing then sends the receipt to the routine for its
 * mode. The cash and bank routines follow one course: check, post a voucher with its open item,
 * then update the folder and its log. What comes back is the amount taken and the key of the open
 * item written, which the invoice's own settlement needs.
 */
#include "travel/invoicing/InvoicePayment.h"

#include "accounts/cashbank/BankAgeingPosting.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "travel/invoicing/InvoiceLine.h"

#include <QDateTime>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using accounts::cashbank::ChequeEntry;
using accounts::cashbank::ChequeRegister;
using platform::Money;

namespace {

constexpr qint64 FolderReceiptAction = 5;
constexpr qint64 HomeCurrency = 1;

// The receipt's own open item: settled against the invoice at once, so its balance is 0.
core::ReceivableItem receiptItem(const core::YearContext &year, const InvoiceReceipt &r, int vrtype,
                                 qint64 paymth, qint64 paydoc) {
    core::ReceivableItem item;
    item.vrdate = r.invoiceDate;
    item.vrno = r.receiptNo;
    item.vrtype = vrtype;
    item.prtycode = r.prtycode;
    // Receipts reduce what the customer owes, so the sign is turned: 100 taken is stored as -100,
    // set against the invoice's number.
    item.amount = -receiptAmount(r);
    item.against = core::leadingWhole(r.invoiceNo);
    item.crncycode = u"0"_s;
    item.vrref = r.folderNo;
    item.yearid = year.yearId;
    item.assign = r.folderNo;
    item.paymth = paymth;
    item.paydoc = paydoc;
    // A receipt taken with a credit note is still a payment of a sale.
    item.avrtype = TravelInvoiceType;
    item.ayearid = year.yearId;
    item.brid = r.brid.trimmed();
    item.pcid = r.pcid.trimmed();
    item.baid = r.baid.trimmed();
    return item;
}

core::PostingSession receiptVoucher(const platform::Db &db, const core::YearContext &year,
                                    const InvoiceReceipt &r, int vrtype) {
    // The voucher header takes `baid` alone; branch and profit centre travel on the receivable
    // item.
    return core::PostingSession(db, year,
                                {.vrdate = r.invoiceDate,
                                 .vrno = r.receiptNo,
                                 .vrtype = vrtype,
                                 .vrref = r.folderNo,
                                 .tranid = 0,
                                 .baid = r.baid.trimmed()});
}

// The folder's paid amount and payment word, and the log line of the receipt.
void closeReceipt(const platform::Db &db, const InvoiceReceipt &r, const QString &mode) {
    accounts::cashbank::FolderPayments::move(db, r.folderNo, r.prtycode, receiptAmount(r));
    // The clock is read once, so the date and time of the log line belong to the same moment even
    // around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    core::FolderMessage m;
    m.folderNo = r.folderNo;
    m.userId = r.userId;
    m.actionDate = now.date();
    m.actionTime = now.time().toString(u"hh:mm:ss"_s);
    m.actionId = FolderReceiptAction;
    // The log shows the amount as it was typed, while the folder's paid amount above uses the
    // parsed value.
    m.details = u"Rec. No.:"_s + QString::number(r.receiptNo) + u"   Net Amt:"_s + r.modeAmount +
                u"   Mode : "_s + mode;
    m.status = u"System"_s;
    core::addFolderMessage(db, m);
}

// Stops a receipt whose numbers were not drawn by drawReceiptNumbers first. Both Save methods call
// it before their first write.
void requireNumber(qint64 number, const char *what) {
    if (number <= 0)
        throw platform::UserError(u"The receipt has no "_s + QLatin1String(what) +
                                  u"; nothing was saved."_s);
}

} // namespace

// The one place where the typed amount becomes money, so the check, the voucher, the open item and
// the folder's paid amount all work from the same figure.
Money receiptAmount(const InvoiceReceipt &r) {
    return core::leadingAmount(r.modeAmount);
}

// Must run before the receipt is saved. Card and credit return at once and leave both `r` and
// `drawn` untouched.
void drawReceiptNumbers(const platform::Db &db, const core::YearContext &year, PaymentMode mode,
                        InvoiceReceipt &r, core::DrawnNumbers &drawn) {
    if (mode != PaymentMode::Cash && mode != PaymentMode::Bank)
        return;
    // Checked ahead of the draws, so that a refused amount uses up no number.
    core::checkVoucherAmount(receiptAmount(r));
    if (mode == PaymentMode::Cash) {
        r.receiptNo = drawn.draw(db, year, u"NRECTNO"_s);
        return;
    }
    // A bank receipt needs two numbers: its own and the document number that ties the cheque
    // register entry to the open item.
    r.receiptNo = drawn.draw(db, year, u"NBNKRECTNO"_s);
    r.bdocno = ChequeRegister::nextDocNo(db, year, drawn);
}

// SaveBankDetails reads a result of 0 as no account set, and refuses a cheque on it.
qint64 chequesReceivedAccount(const platform::Db &db, qint64 bank) {
    return platform::toInteger(
        db.scalar(u"SELECT BNKRECONSILACCODE FROM QEL0020 WHERE NACCODE = ?"_s, {bank}));
}

// Posts the cash pair and the settled item in one voucher, and touches the folder only once that
// is posted. The amount is checked again here because this method can be called without
// drawReceiptNumbers.
void InvoicePayment::SaveCashDetails(const platform::Db &db, const core::YearContext &year,
                                     const InvoiceReceipt &r) {
    const Money amount = receiptAmount(r);
    core::checkVoucherAmount(amount);
    requireNumber(r.receiptNo, "receipt number");
    core::PostingSession s = receiptVoucher(db, year, r, CashReceiptType);
    accounts::cashbank::addCashPair(s, {.receipt = true,
                                        .amount = amount,
                                        .customer = true,
                                        .prtycode = r.prtycode,
                                        .crncycode = HomeCurrency,
                                        .crncyamt = Money()});
    s.addReceivableItem(receiptItem(year, r, CashReceiptType, 0, 0));
    s.post();
    closeReceipt(db, r, u"Cash Receipts"_s);
}

// Writes the cheque register entry, then the voucher, then the folder's payment. All refusals come
// before the first of these writes. The register entry and the open item share the receipt number,
// voucher type, `paymth` and `bdocno`, so a change to one must be made to the other.
void InvoicePayment::SaveBankDetails(const platform::Db &db, const core::YearContext &year,
                                     const InvoiceReceipt &r, const BankFrameValues &bank) {
    const Money amount = receiptAmount(r);
    core::checkVoucherAmount(amount);
    requireNumber(r.receiptNo, "receipt number");
    requireNumber(r.bdocno, "bank document number");
    const qint64 chequesReceived = chequesReceivedAccount(db, bank.bank);
    // Only method 0 counts as a cheque and needs the cheques received account. Other methods post
    // straight to the bank account, so for them a missing one is no obstacle.
    const bool cheque = bank.method == 0;
    if (cheque && chequesReceived == 0)
        throw platform::UserError(u"Cheque Received A/c not set for this bank"_s);
    // Without a method the frame kept the cheque fields.
    const bool chequeFields = bank.method <= 0;

    ChequeEntry e;
    e.chqridate = r.invoiceDate;
    e.nbnkvrno = r.receiptNo;
    e.vrtype = BankReceiptType;
    e.chqno = chequeFields ? bank.chequeNo : QString();
    e.chqdate = platform::dates::parseDisplay(chequeFields ? bank.chequeDate : bank.ncDate);
    e.bankname = chequeFields ? bank.drawnBank : bank.ncRef;
    e.prtycode = r.prtycode;
    e.naccode = 0;
    e.chqamt = amount;
    e.crncycode = HomeCurrency;
    e.bnkcode = bank.bank;
    e.bnkctrlcode = chequesReceived;
    e.uid = r.userId;
    // Stored one higher than the frame's index: method 0 becomes 1, method 2 becomes 3, and -1, no
    // method, becomes 0.
    e.paymth = bank.method + 1;
    e.bdocno = r.bdocno;
    e.yearid = year.yearId;
    ChequeRegister::insert(db, e);

    core::PostingSession s = receiptVoucher(db, year, r, BankReceiptType);
    s.addReceivableItem(receiptItem(year, r, BankReceiptType, e.paymth, r.bdocno));
    // The money side goes to the cheques received account for a cheque and to the bank's own
    // account otherwise; the customer's control account with the party is the other side.
    accounts::cashbank::addBankPair(s, true, amount,
                                    {.naccode = cheque ? chequesReceived : bank.bank,
                                     .crncycode = HomeCurrency,
                                     .crncyamt = Money(),
                                     .slno = 1},
                                    {.naccode = accounts::cashbank::CustomerControl,
                                     .prtycode = r.prtycode,
                                     .acgrpcode = accounts::cashbank::CustomerControlGroup,
                                     .crncycode = HomeCurrency,
                                     .crncyamt = Money(),
                                     .slno = 2});
    s.post();
    closeReceipt(db, r, u"Bank Receipts"_s);
}

// Leaves the receipt number and bank document number unset; drawReceiptNumbers supplies them. The
// amount stays as text and is parsed by receiptAmount at each use.
InvoiceReceipt invoiceReceipt(const QString &invoiceNo, const QString &folderNo,
                              const QString &partyCode, const QString &dateText,
                              const QString &modeAmount, const QString &brid, const QString &pcid,
                              const QString &baid, qint64 userId) {
    InvoiceReceipt r;
    r.invoiceNo = invoiceNo;
    r.folderNo = folderNo;
    r.prtycode = codeOf(partyCode);
    r.invoiceDate = core::parseDateText(dateText);
    r.modeAmount = modeAmount;
    r.brid = brid;
    r.pcid = pcid;
    r.baid = baid;
    r.userId = userId;
    return r;
}

// Draws through the caller's `drawn`, in a fixed order: sales transaction, invoice number, cost
// transaction, GRNI, then a transaction and an order number for each handled line. If TRANID runs
// by one and stands next at 101, two handled lines give 101 for the sale, 102 for the cost and 103
// and 104 for the orders.
InvoiceNumbers drawInvoiceNumbers(const platform::Db &db, const core::YearContext &year,
                                  const QString &counter, int handledLines,
                                  core::DrawnNumbers &drawn) {
    const auto next = [&](const QString &name) { return drawn.draw(db, year, name); };
    InvoiceNumbers n;
    n.salesTranId = next(QStringLiteral("TRANID"));
    n.invoiceNo = QString::number(next(counter));
    n.costTranId = next(QStringLiteral("TRANID"));
    n.grniVoucherNo = next(QStringLiteral("GRNI"));
    QStringList orders;
    // The two vectors run in parallel: entry i of each belongs to the same handled line. With no
    // handled lines both stay empty.
    for (int i = 0; i < handledLines; ++i) {
        n.orderTranIds.push_back(next(QStringLiteral("TRANID")));
        n.orderNumbers.push_back(next(QStringLiteral("PURCHASEORDERNO")));
        orders << QString::number(n.orderNumbers.back());
    }
    // Order numbers 51 and 52 become "51 , 52"; with no orders the text is empty.
    n.poNumbers = orders.join(QStringLiteral(" , "));
    return n;
}

// `cards` is used for a card payment alone and must not be null then; `bank` matters only for a
// bank receipt, and `r` needs its drawn numbers for cash and bank.
TakenPayment takePaymentAtInvoicing(const platform::Db &db, const core::YearContext &year,
                                    PaymentMode mode, accounts::cashbank::ClassCredit *cards,
                                    const InvoiceReceipt &r, const BankFrameValues &bank) {
    switch (mode) {
    case PaymentMode::Card: {
        const auto entry = cards->entry(1);
        // Without a first card entry the amount is zero, but the card save below still runs.
        const Money amount = entry ? core::leadingAmount(entry->amount) : Money();
        accounts::cashbank::CardSaveContext card;
        card.accountKindPanel = QStringLiteral("Folder");
        card.folderNo = r.folderNo;
        card.userId = r.userId;
        const std::vector<qint64> written = cards->fnSaveCustomerCardDetails(
            db, year, r.invoiceNo, r.folderNo, amount, QString(), QString(), card);
        // The amount is returned even when no open item is found for the first receipt written.
        // The item key then stays empty, and postInvoiceLedger lowers the invoice's balance
        // without recording an allocation.
        TakenPayment taken{amount, {}};
        // Only a card with its processor on file writes the customer's item against the invoice.
        if (!written.empty() &&
            db.scalar(u"SELECT 1 FROM TACR WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ?"_s,
                      {written.front(), accounts::cashbank::CardReceipt, year.yearId})
                .isValid())
            taken.item = {written.front(), accounts::cashbank::CardReceipt, year.yearId};
        return taken;
    }
    case PaymentMode::Cash:
        InvoicePayment::SaveCashDetails(db, year, r);
        // The key repeats the number, type and year that receiptItem put on the stored item; if
        // the two drift apart, the allocation would name an item that does not exist.
        return {receiptAmount(r), {r.receiptNo, CashReceiptType, year.yearId}};
    case PaymentMode::Bank:
        InvoicePayment::SaveBankDetails(db, year, r, bank);
        return {receiptAmount(r), {r.receiptNo, BankReceiptType, year.yearId}};
    case PaymentMode::Credit:
        // Nothing is taken on credit, so the empty result leaves the invoice's open item to the
        // folder's own money.
        break;
    }
    return {};
}

} // namespace tarvik::travel::invoicing
