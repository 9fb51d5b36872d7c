#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"

namespace tarvik::accounts::cashbank {

// The allocation of a receipt or payment over the open items marked in its grid, run inside the
// posting's transaction after the voucher's lines are added:
//
//     AgeingAllocation(db, year, voucher, ctx).run(&session);   // then session.post()
//
// It writes one folder-history row, one QEL0024 row per allocated grid row, recomputes each
// paid document's open amount (BillDetails.SRECURING, the travel Invoice's BALANCE, the sales
// or purchase header), moves the paid item's BALANCE and the folder's paid amount, and adds the
// voucher's own open items (one per allocated row with BALANCE 0, and the unallocated rest) to
// the session, so the party's running row is brought up to date once. Without a session the own
// items are written at once and the party's running row is rewritten.
//
// Before it writes anything, run() re-reads every paid item under its lock and refuses the whole
// save (UserError) when an allocation is not a positive amount in pence or exceeds what is still
// open of its item: "Invoice 501 has only 0.00 open; nothing was saved." The caller takes the
// locks first (allocationLocks, lockForSave), so two clerks paying one invoice wait in a line.
class AgeingAllocation {
public:
    AgeingAllocation(const platform::Db &db, const core::YearContext &year,
                     const AgeingVoucher &voucher, const AgeingContext &ctx);

    // The bank document number the bank posting took (PAYDOC of the own items).
    qint64 paydoc = 0;

    void run(core::PostingSession *session);

    // A document's NETAMT less every allocation of it in QEL0024 (TRANID, YEARID).
    static platform::Money RecurringBalance(const platform::Db &db, qint64 tranId,
                                            const QString &yearId);
    // Sets BillDetails.SRECURING, and for a travel invoice (types 10, 54, 64) Invoice.BALANCE,
    // to the document's open amount, and the sales or purchase header's open amount. A travel
    // invoice's open amount is its open item's BALANCE, the one figure every path that pays it
    // lowers (allocations, advances, write-offs); any other document's is RecurringBalance.
    static void refreshDocument(const platform::Db &db, const core::YearContext &year,
                                qint64 tranId, int vrtype, const QString &yearId,
                                const QString &invoiceNo);
    // refreshDocument for the open item of a travel invoice, found by its key (VRNO = the
    // invoice number); any other item has no documents to follow it.
    static void refreshInvoiceOfItem(const platform::Db &db, const core::YearContext &year,
                                     const core::OpenItemKey &item);

    // The refusal run() gives before it writes: each allocation a positive amount in pence and
    // no more than its item still has open (read under the item's lock inside a transaction).
    // The save also calls it before it draws a number, so a plain over-allocation uses none up.
    static void checkOpenItems(const platform::Db &db, const AgeingVoucher &v);

private:
    void addOwnItem(const AgeingGridRow *row, platform::Money amount);
    void folderHistory();

    platform::Db db_;
    core::YearContext year_;
    const AgeingVoucher &v_;
    AgeingContext ctx_;
    core::PostingSession *session_ = nullptr;
    core::CustomerMonthMoves ownItems_; // the open items written outside a session
    qint64 vrno_ = 0;
    qint64 prtycode_ = 0;
};

// Whether a paid item of this type on this side lives in TACR (else TACP): a receipt pays a
// customer's invoices (10, 54, 64) and a supplier's debits; a payment pays a supplier's bills
// (12, 56, 58) and a customer's credits.
bool paidItemInReceivables(AgeingSide side, int itemType);

// The row locks of a voucher's save: the folders it may move (its reference, its folder and each
// allocated row's), its party and every paid item.
core::SaveLocks allocationLocks(const AgeingVoucher &v);

} // namespace tarvik::accounts::cashbank
