/*
 * Applies a receipt or payment to the open items marked in its grid and keeps the documents behind
 * those items in step. One filter, paidItems, turns grid rows into ledger keys for the locks, the
 * check and the write, so all three work on the same items. run() refuses bad rows first, then
 * logs to the folder, moves each paid item, refreshes its document and adds the voucher's own
 * items; whatever stays unallocated becomes one open item. The static refresh methods also serve
 * the allocation of advances, which changes ledger balances itself and then calls in here.
 */
#include "accounts/cashbank/AgeingAllocation.h"

#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/Balances.h"
#include "core/posting/OpenItems.h"
#include "core/posting/PostingSql.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <map>

namespace tarvik::accounts::cashbank {

using platform::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

// The types a receipt pays in its own ledger, TACR. They also decide whether a document takes its
// open amount from the ledger item and passes it on to Invoice.
bool isTravelInvoice(int vrtype) {
    return vrtype == 10 || vrtype == 54 || vrtype == 64;
}

// The counterpart for payments: these types are paid in TACP, and a payment on any other type is
// looked up in TACR.
bool isSupplierBill(int vrtype) {
    return vrtype == 12 || vrtype == 56 || vrtype == 58;
}

// One allocated grid row and the open item it pays.
struct PaidItem {
    // Points into the voucher's rows, so a PaidItem is usable only while that vector is alive and
    // unchanged.
    const AgeingGridRow *row = nullptr;
    // Counts skipped rows too, so an amount error names the position in the grid and not in the
    // filtered list.
    int rowNumber = 0; // from 1
    Money amount;
    core::OpenItemKey key;
    bool receivable = true;
};

// The allocated rows of the grid, in grid order; a row without an item or amount pays nothing.
std::vector<PaidItem> paidItems(const AgeingVoucher &v) {
    std::vector<PaidItem> items;
    // A voucher type with no side gives an empty list: nothing is locked or checked for its rows,
    // and run() returns early by the same test.
    const auto side = sideOfType(v.vrtype);
    if (!side)
        return items;
    const bool receipt = *side == AgeingSide::Receipt;
    for (size_t i = 0; i < v.rows.size(); ++i) {
        const AgeingGridRow &row = v.rows[i];
        const Money amount = cellAmount(row.alloc);
        // A receipt finds its item by invoice number, a payment by TRANID, so only a receipt needs
        // invNo. run() refuses a row that has an amount but lacks one of these, so such a row is
        // not dropped silently there.
        if (amount.isZero() || row.vrType.isEmpty() || row.tranId.isEmpty() ||
            (receipt && row.invNo.isEmpty()))
            continue;
        const int itemType = int(cellWhole(row.vrType));
        // On a receipt, invoice 501 of type 10 gets the key (501, 10, year); on a payment, TRANID
        // 77 of type 12 gets (77, 12, year). The year passes through a whole number and back to
        // text, as it does in addOwnItem, so both write it the same way.
        items.push_back({.row = &row,
                         .rowNumber = int(i) + 1,
                         .amount = amount,
                         .key = {cellWhole(receipt ? row.invNo : row.tranId), itemType,
                                 QString::number(cellWhole(row.yearId))},
                         .receivable = paidItemInReceivables(*side, itemType)});
    }
    return items;
}

// The advance allocation's check uses the same number and wording; change them together. <<1>>
// takes the invoice number, <<2>> the open amount.
const QString overAllocatedText = u"Invoice <<1>> has only <<2>> open; nothing was saved."_s;
constexpr qint64 OverAllocatedMessage = 1091;

} // namespace

// A type outside the side's own list falls to the other ledger: a receipt on type 10 looks in TACR
// and on type 12 in TACP, while a payment does the reverse.
bool paidItemInReceivables(AgeingSide side, int itemType) {
    return side == AgeingSide::Receipt ? isTravelInvoice(itemType) : !isSupplierBill(itemType);
}

// Built from the same filtered rows that run() later writes. A new write to another folder, party
// or item in run() needs its lock added here as well.
core::SaveLocks allocationLocks(const AgeingVoucher &v) {
    core::SaveLocks locks;
    locks.addFolder(v.ref);
    locks.addFolder(v.folderNo);
    // A voucher of kind Other writes no own items and rewrites no running row, so it has no party
    // to lock; the items it pays are still locked below.
    if (v.kind != PartyKind::Other)
        locks.parties.insert(cellWhole(v.prtycode));
    for (const PaidItem &p : paidItems(v)) {
        locks.addFolder(p.row->ref);
        (p.receivable ? locks.receivables : locks.payables).insert(p.key);
    }
    return locks;
}

void AgeingAllocation::checkOpenItems(const platform::Db &db, const AgeingVoucher &v) {
    const bool receipt = v.side() == AgeingSide::Receipt;
    // Rows that pay one item are taken together against what it has open.
    std::map<std::pair<bool, core::OpenItemKey>, std::pair<const PaidItem *, Money>> asked;
    // The map below keeps pointers into this vector, so it must not grow or be reordered once the
    // grouping starts.
    const std::vector<PaidItem> items = paidItems(v);
    for (const PaidItem &p : items) {
        core::checkVoucherAmount(p.amount, p.rowNumber);
        auto &entry = asked[{p.receivable, p.key}];
        if (!entry.first)
            entry.first = &p;
        // Two rows of 60.00 and 50.00 on an invoice with 100.00 open would each pass alone; their
        // sum of 110.00 is refused.
        entry.second += p.amount;
    }
    // The walk follows ledger and key order, not grid order, so with several over-allocated items
    // the one reported need not be the first in the grid.
    for (const auto &[item, entry] : asked) {
        const std::optional<Money> balance = core::lockedOpenBalance(db, item.first, item.second);
        // A receipt lowers a debit balance, a payment a credit one.
        const Money open = !balance ? Money() : receipt ? *balance : -*balance;
        // An item that no longer exists counts as 0.00 open, so any positive amount on it is
        // refused. A payment on a balance of -80.00 may take up to 80.00. A balance on the wrong
        // side comes out negative here and is shown as 0.00 in the message.
        if (open < entry.second)
            throw platform::UserError(core::catalogueText(OverAllocatedMessage, overAllocatedText,
                                                          entry.first->row->invNo.trimmed(),
                                                          std::max(open, Money()).toString(2)));
    }
}

// The voucher is held by reference and must outlive this object. Its number and party are read
// here once, so both have to be set before construction; paydoc can still be set up to the call of
// run().
AgeingAllocation::AgeingAllocation(const platform::Db &db, const core::YearContext &year,
                                   const AgeingVoucher &voucher, const AgeingContext &ctx)
    : db_(db), year_(year), v_(voucher), ctx_(ctx), vrno_(cellWhole(voucher.number)),
      prtycode_(cellWhole(voucher.prtycode)) {}

Money AgeingAllocation::RecurringBalance(const platform::Db &db, qint64 tranId,
                                         const QString &yearId) {
    // With NETAMT 1000.00 and allocation rows of 300.00 and 200.00 the result is 500.00. Both
    // reads go by TRANID and YEARID alone, without the voucher type.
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
    Money openAmount = RecurringBalance(db, tranId, yearId);
    // The item's balance replaces the computed figure when the item exists; otherwise the computed
    // one stands. The caller must have moved the item already, or the old balance is copied to the
    // documents. An empty invoiceNo skips this and the Invoice update below.
    if (isTravelInvoice(vrtype) && !invoiceNo.isEmpty())
        if (const auto item =
                core::lockedOpenBalance(db, true, {cellWhole(invoiceNo), vrtype, yearId}))
            openAmount = *item;
    const QVariant open = openAmount.toVariant();
    db.exec(u"UPDATE BillDetails SET SRECURING = ? WHERE TRANID = ? AND YEARID = ?"_s,
            {open, tranId, yearId});
    if (isTravelInvoice(vrtype) && !invoiceNo.isEmpty())
        db.exec(
            u"UPDATE Invoice SET BALANCE = ? WHERE INVOICENO = ? AND YEARID = ? AND VRTYPE = ?"_s,
            {open, invoiceNo, yearId, vrtype});
    // The call receives the year context but not yearId, so a document of another year is left
    // out.
    if (yearId == year.yearId)
        core::UpdateInvoiceOpenAmount(db, year, tranId, vrtype);
}

void AgeingAllocation::refreshInvoiceOfItem(const platform::Db &db, const core::YearContext &year,
                                            const core::OpenItemKey &item) {
    if (!isTravelInvoice(item.vrtype))
        return;
    const QString invoiceNo = QString::number(item.vrno);
    // BillDetails is keyed by TRANID while the ledger item knows only the invoice number. If
    // several bills share number, type and year, the lowest TRANID is the one refreshed.
    const qint64 tranId = platform::toInteger(
        db.scalar(u"SELECT MIN(TRANID) FROM BillDetails WHERE BNO = ? AND VRTYPE = ? AND "
                  "YEARID = ?"_s,
                  {invoiceNo, item.vrtype, item.yearid}));
    refreshDocument(db, year, tranId, item.vrtype, item.yearid, invoiceNo);
}

void AgeingAllocation::folderHistory() {
    const bool receipt = v_.side() == AgeingSide::Receipt;
    const bool card = v_.vrtype == CardReceipt || v_.vrtype == CardPayment;
    // Card vouchers are logged under the card's date. If the chosen date is not valid, the card
    // date's raw text goes into the message instead.
    const QDate shown = card ? platform::dates::parseDisplay(v_.cardDate) : v_.date;
    // Read once, so the stored date and time belong to the same moment even around midnight.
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
    // Kind Other has no party ledger, so it gets no item here, allocated or not.
    if (v_.kind == PartyKind::Other)
        return;
    const bool receipt = v_.side() == AgeingSide::Receipt;
    // A receipt of 100.00 is stored as -100.00 and a payment as 100.00, whichever ledger it goes
    // to.
    const Money signedAmount = receipt ? -amount : amount;
    const bool bank = v_.vrtype == BankReceipt || v_.vrtype == BankPayment;
    // Has to match the key built in paidItems: the invoice number for a receipt, the TRANID for a
    // payment.
    const qint64 against = !row ? vrno_ : cellWhole(receipt ? row->invNo : row->tranId);
    // An allocated part is closed at once because the paid item's own balance takes the movement.
    // The rest stays open: 40.00 left of a customer's receipt is stored as -40.00, which the
    // advance allocation later lists as an advance of 40.00.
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
        // The rest goes to the voucher's reference. For an allocated row, a receipt's own folder
        // number wins over the row's reference.
        i.assign = !row ? v_.ref : receipt && !v_.folderNo.isEmpty() ? v_.folderNo : row->ref;
        if (session_) {
            session_->addReceivableItem(i);
        } else {
            core::InsertReceivableItem(db_, i);
            // Collected for the running-row rewrite at the end of run(). With a session this is
            // left empty, as the session brings that row up to date itself and the amount would
            // otherwise count twice.
            ownItems_.addItem(i.prtycode, i.yearid, i.vrdate, i.amount);
        }
    } else {
        core::PayableItem i;
        fill(i);
        if (session_) {
            session_->addPayableItem(i);
        } else {
            core::InsertPayableItem(db_, i);
            ownItems_.addItem(i.prtycode, i.yearid, i.vrdate, i.amount);
        }
    }
}

void AgeingAllocation::run(core::PostingSession *session) {
    // Borrowed from the caller, who still has to post it; null makes addOwnItem insert directly.
    session_ = session;
    const auto side = sideOfType(v_.vrtype);
    if (!side)
        return;
    const bool receipt = *side == AgeingSide::Receipt;
    const bool card = v_.vrtype == CardReceipt || v_.vrtype == CardPayment;
    // An allocation that could not lower its item would leave the books apart.
    for (const AgeingGridRow &row : v_.rows)
        if (!cellAmount(row.alloc).isZero() &&
            (row.vrType.isEmpty() || row.tranId.isEmpty() || (receipt && row.invNo.isEmpty())))
            throw platform::UserError(
                u"The item dated %1 (ref. %2) cannot be allocated: it has no document number. "
                "Nothing was saved."_s.arg(row.invDate, row.ref));
    // Nothing is written before every paid item has been re-read under its lock.
    checkOpenItems(db_, v_);
    folderHistory();

    for (const PaidItem &p : paidItems(v_)) {
        const AgeingGridRow &row = *p.row;
        const qint64 tranId = cellWhole(row.tranId);
        const int itemType = p.key.vrtype;
        core::InsertAllocationRow(db_, {.agedate = v_.date,
                                        .agevrtype = v_.allocationType(),
                                        .agevrref = v_.ref,
                                        .agebno = vrno_,
                                        .ageamt = p.amount,
                                        .ageainst = p.key.vrno,
                                        .tranid = tranId,
                                        .vrtype = itemType,
                                        .bno = row.invNo,
                                        .bdate = platform::dates::parseDisplay(row.invDate),
                                        .yearid = year_.yearId});

        // The paid item: a receipt lowers its balance, a payment raises it. An item of the other
        // ledger moves only while it is still open on its own side.
        const bool ownLedger = receipt ? isTravelInvoice(itemType) : isSupplierBill(itemType);
        const QString guard = ownLedger ? QString()
                              : receipt ? u" AND BALANCE > 0"_s
                                        : u" AND BALANCE < 0"_s;
        // A receipt of 30.00 on a debit of 80.00 leaves 50.00; a payment of 30.00 on a credit of
        // -80.00 leaves -50.00. Both move the balance towards zero.
        db_.exec(u"UPDATE %1 SET BALANCE = BALANCE %2 ? WHERE VRNO = ? AND VRTYPE = ? "
                 "AND YEARID = ?%3"_s.arg(p.receivable ? u"TACR"_s : u"TACP"_s,
                                          receipt ? u"-"_s : u"+"_s, guard),
                 {p.amount.toVariant(), p.key.vrno, itemType, p.key.yearid});
        // After the item moved: a travel invoice's documents follow its new balance.
        refreshDocument(db_, year_, tranId, itemType, p.key.yearid,
                        receipt && isTravelInvoice(itemType) ? row.invNo : QString());

        // For a card voucher the paid item and its document have moved above, but its rows bring
        // no folder movement and no own item.
        if (!card) {
            if (receipt)
                FolderPayments::move(db_, row.ref, prtycode_, p.amount);
            addOwnItem(&row, p.amount);
        }
    }

    // The rest is what the rows did not take, whatever the total box shows: a receipt or
    // payment is never saved without its own open item.
    const Money total = allocatedTotal(v_.rows);
    const Money amount = cellAmount(v_.amount);
    const bool customerReceipt = receipt && v_.kind == PartyKind::Customer;
    // For a receipt of 100.00: nothing allocated adds an own item of 100.00, 60.00 allocated adds
    // one of 40.00, and 100.00 allocated adds none.
    if (total.isZero()) {
        addOwnItem(nullptr, amount);
        if (customerReceipt)
            FolderPayments::move(db_, v_.ref, prtycode_, amount);
    } else if (total < amount) {
        addOwnItem(nullptr, amount - total);
        if (customerReceipt && v_.vrtype != CardReceipt)
            FolderPayments::move(db_, v_.ref, prtycode_, amount - total);
    }
    // The party's month rows take the items written here; its poster moved its own lines.
    if (!session_ && v_.kind != PartyKind::Other)
        core::RewritePartyRunningRow(db_, year_, prtycode_, ownItems_);
}

} // namespace tarvik::accounts::cashbank
