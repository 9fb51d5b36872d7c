#include "accounts/cashbank/AgeingAllocation.h"

#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/Balances.h"
#include "core/posting/OpenItems.h"
#include "core/posting/PostingSql.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

#include <QDateTime>

namespace tarvik::accounts::cashbank {

using platform::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

bool isTravelInvoice(int vrtype) {
    return vrtype == 10 || vrtype == 54 || vrtype == 64;
}

bool isSupplierBill(int vrtype) {
    return vrtype == 12 || vrtype == 56 || vrtype == 58;
}

} // namespace

bool paidItemInReceivables(AgeingSide side, int itemType) {
    return side == AgeingSide::Receipt ? isTravelInvoice(itemType) : !isSupplierBill(itemType);
}

AgeingAllocation::AgeingAllocation(const platform::Db &db, const core::YearContext &year,
                                   const AgeingVoucher &voucher, const AgeingContext &ctx)
    : db_(db), year_(year), v_(voucher), ctx_(ctx), vrno_(cellWhole(voucher.number)),
      prtycode_(cellWhole(voucher.prtycode)) {}

Money AgeingAllocation::RecurringBalance(const platform::Db &db, qint64 tranId,
                                         const QString &yearId) {
    const Money net = Money::fromVariant(db.scalar(
        u"SELECT NETAMT FROM BillDetails WHERE TRANID = ? AND YEARID = ?"_s, {tranId, yearId}));
    const Money paid = core::unitsToMoney(
        db.scalar(u"SELECT %1 FROM QEL0024 WHERE TRANID = ? AND YEARID = ?"_s.arg(
                      core::unitsSum(u"AGEAMT"_s)),
                  {tranId, yearId}));
    return net - paid;
}

void AgeingAllocation::refreshDocument(const platform::Db &db, const core::YearContext &year,
                                       qint64 tranId, int vrtype, const QString &yearId,
                                       const QString &invoiceNo) {
    // An item that is no document (a payment keyed by its own number) has no bill to refresh,
    // and a bill of another type that shares the number is not its own.
    if (!isTravelInvoice(vrtype) && !isSupplierBill(vrtype) &&
        !db.scalar(u"SELECT 1 FROM BillDetails WHERE TRANID = ? AND YEARID = ? AND VRTYPE = ?"_s,
                   {tranId, yearId, vrtype})
             .isValid())
        return;
    const QVariant open = RecurringBalance(db, tranId, yearId).toVariant();
    db.exec(u"UPDATE BillDetails SET SRECURING = ? WHERE TRANID = ? AND YEARID = ?"_s,
            {open, tranId, yearId});
    if (isTravelInvoice(vrtype) && !invoiceNo.isEmpty())
        db.exec(u"UPDATE Invoice SET BALANCE = ? WHERE INVOICENO = ? AND YEARID = ?"_s,
                {open, invoiceNo, yearId});
    if (yearId == year.yearId)
        core::UpdateInvoiceOpenAmount(db, year, tranId, vrtype);
}

void AgeingAllocation::folderHistory() {
    const bool receipt = v_.side() == AgeingSide::Receipt;
    const bool card = v_.vrtype == CardReceipt || v_.vrtype == CardPayment;
    const QDate shown = card ? platform::dates::parseDisplay(v_.cardDate) : v_.date;
    const QDateTime now = QDateTime::currentDateTime();
    core::FolderMessage m;
    m.folderNo = v_.ref;
    m.userId = ctx_.userId;
    m.actionDate = now.date();
    m.actionTime = now.time().toString(u"hh:mm:ss"_s);
    m.actionId = receipt ? 5 : 6;
    m.details = (receipt ? u"Rec. No.:"_s : u"Pay. No.:"_s) + QString::number(vrno_) + u" Dt:"_s +
                (shown.isValid() ? platform::dates::toDisplay(shown) : v_.cardDate) +
                u"   Net Amt:"_s + v_.amount + u"   Mode :"_s + voucherTypeName(db_, v_.vrtype);
    m.status = u"System"_s;
    core::addFolderMessage(db_, m);
}

// One own open item: for an allocated row (row set) with BALANCE 0 against the paid item, for
// the rest (no row) open against the voucher's own number.
void AgeingAllocation::addOwnItem(const AgeingGridRow *row, Money amount) {
    if (v_.kind == PartyKind::Other)
        return;
    const bool receipt = v_.side() == AgeingSide::Receipt;
    const Money signedAmount = receipt ? -amount : amount;
    const bool bank = v_.vrtype == BankReceipt || v_.vrtype == BankPayment;
    const qint64 against = !row ? vrno_ : cellWhole(receipt ? row->invNo : row->tranId);
    const Money balance = row ? Money() : signedAmount;
    const qint64 paymth = bank ? v_.bankDetails.method + 1 : 0;
    const qint64 doc = bank ? paydoc : 0;
    const qint64 avrtype = row ? cellWhole(row->vrType) : 0;
    const QString ayearid = row ? QString::number(cellWhole(row->yearId)) : year_.yearId;
    // The columns both ledgers share.
    auto fill = [&](auto &i) {
        i.vrdate = v_.date;
        i.slno = 1;
        i.vrno = vrno_;
        i.vrtype = v_.allocationType();
        i.prtycode = prtycode_;
        i.amount = signedAmount;
        i.against = against;
        i.balance = balance;
        i.crncycode = u"0"_s;
        i.vrref = v_.ref;
        i.yearid = year_.yearId;
        i.paymth = paymth;
        i.paydoc = doc;
        i.avrtype = avrtype;
        i.ayearid = ayearid;
    };
    if (v_.kind == PartyKind::Customer) {
        core::ReceivableItem i;
        fill(i);
        i.assign = !row ? v_.ref : receipt && !v_.folderNo.isEmpty() ? v_.folderNo : row->ref;
        if (session_)
            session_->addReceivableItem(i);
        else
            core::InsertReceivableItem(db_, i);
    } else {
        core::PayableItem i;
        fill(i);
        if (session_)
            session_->addPayableItem(i);
        else
            core::InsertPayableItem(db_, i);
    }
}

void AgeingAllocation::run(core::PostingSession *session) {
    session_ = session;
    const auto side = sideOfType(v_.vrtype);
    if (!side)
        return;
    const bool receipt = *side == AgeingSide::Receipt;
    const bool card = v_.vrtype == CardReceipt || v_.vrtype == CardPayment;
    folderHistory();

    for (const AgeingGridRow &row : v_.rows) {
        const Money amount = cellAmount(row.alloc);
        if (amount.isZero())
            continue;
        // An allocation that could not lower its item would leave the books apart.
        if (row.vrType.isEmpty() || row.tranId.isEmpty() || (receipt && row.invNo.isEmpty()))
            throw platform::UserError(
                u"The item dated %1 (ref. %2) cannot be allocated: it has no document number. "
                "Nothing was saved."_s.arg(row.invDate, row.ref));
        const qint64 tranId = cellWhole(row.tranId);
        const int itemType = int(cellWhole(row.vrType));
        const QString itemYear = QString::number(cellWhole(row.yearId));
        const qint64 itemNo = cellWhole(receipt ? row.invNo : row.tranId);
        db_.exec(u"INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEVRREF, AGEBNO, AGEAMT, AGEAINST, "
                 "TRANID, VRTYPE, BNO, BDATE, YEARID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {platform::dates::toVariant(v_.date), v_.allocationType(), core::text(v_.ref),
                  vrno_, amount.toVariant(), itemNo, tranId, itemType, core::text(row.invNo),
                  platform::dates::toVariant(platform::dates::parseDisplay(row.invDate)),
                  year_.yearId});
        refreshDocument(db_, year_, tranId, itemType, itemYear,
                        receipt && isTravelInvoice(itemType) ? row.invNo : QString());

        // The paid item: a receipt lowers its balance, a payment raises it. An item of the other
        // ledger moves only while it is still open on its own side.
        const bool receivable = paidItemInReceivables(*side, itemType);
        const bool ownLedger = receipt ? isTravelInvoice(itemType) : isSupplierBill(itemType);
        const QString guard = ownLedger ? QString()
                              : receipt ? u" AND BALANCE > 0"_s
                                        : u" AND BALANCE < 0"_s;
        db_.exec(u"UPDATE %1 SET BALANCE = BALANCE %2 ? WHERE VRNO = ? AND VRTYPE = ? "
                 "AND YEARID = ?%3"_s.arg(receivable ? u"TACR"_s : u"TACP"_s,
                                          receipt ? u"-"_s : u"+"_s, guard),
                 {amount.toVariant(), itemNo, itemType, itemYear});

        if (!card) {
            if (receipt)
                FolderPayments::move(db_, row.ref, prtycode_, amount);
            addOwnItem(&row, amount);
        }
    }

    // The rest is what the rows did not take, whatever the total box shows: a receipt or
    // payment is never saved without its own open item.
    const Money total = allocatedTotal(v_.rows);
    const Money amount = cellAmount(v_.amount);
    const bool customerReceipt = receipt && v_.kind == PartyKind::Customer;
    if (total.isZero()) {
        addOwnItem(nullptr, amount);
        if (customerReceipt)
            FolderPayments::move(db_, v_.ref, prtycode_, amount);
    } else if (total < amount) {
        addOwnItem(nullptr, amount - total);
        if (customerReceipt && v_.vrtype != CardReceipt)
            FolderPayments::move(db_, v_.ref, prtycode_, amount - total);
    }
    if (!session_ && v_.kind != PartyKind::Other)
        core::RewriteRunningRow(db_, year_, core::PartyLedger, prtycode_);
}

} // namespace tarvik::accounts::cashbank
