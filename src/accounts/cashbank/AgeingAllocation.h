#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/posting/PostingSession.h"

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
    // to RecurringBalance, and the sales or purchase header's open amount.
    static void refreshDocument(const platform::Db &db, const core::YearContext &year,
                                qint64 tranId, int vrtype, const QString &yearId,
                                const QString &invoiceNo);

private:
    void addOwnItem(const AgeingGridRow *row, platform::Money amount);
    void folderHistory();

    platform::Db db_;
    core::YearContext year_;
    const AgeingVoucher &v_;
    AgeingContext ctx_;
    core::PostingSession *session_ = nullptr;
    qint64 vrno_ = 0;
    qint64 prtycode_ = 0;
};

// Whether a paid item of this type on this side lives in TACR (else TACP): a receipt pays a
// customer's invoices (10, 54, 64) and a supplier's debits; a payment pays a supplier's bills
// (12, 56, 58) and a customer's credits.
bool paidItemInReceivables(AgeingSide side, int itemType);

} // namespace tarvik::accounts::cashbank
