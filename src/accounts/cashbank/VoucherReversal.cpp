#include "accounts/cashbank/VoucherReversal.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "accounts/cashbank/CardVoucherReversal.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/ContraAccounts.h"
#include "core/posting/UnpostDocument.h"
#include "platform/Errors.h"

#include <vector>

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

QString ownItems(bool receivable) {
    return receivable ? u"TACR"_s : u"TACP"_s;
}

// The bank voucher's register row: refused while banked or cleared, else removed or marked.
qint64 reverseRegisterRow(const platform::Db &db, const core::YearContext &year, int vrtype,
                          qint64 vrno, ReversalOptions::RegisterRow how) {
    if (vrtype != BankReceipt && vrtype != BankPayment)
        return 0;
    const auto row = ChequeRegister::find(db, vrtype, vrno, year.yearId);
    if (!row)
        return 0;
    const bool marking = how == ReversalOptions::RegisterRow::MarkDeleted;
    if (marking && row->status == ChequeStatus::Deleted)
        throw platform::UserError(u"Record already deleted"_s);
    if (auto refusal = ChequeRegister::removalRefusal(db, vrtype, vrno, year.yearId))
        throw platform::UserError(*refusal);
    if (marking)
        ChequeRegister::move(db, row->bdocno, ChequeStatus::Deleted);
    else
        ChequeRegister::remove(db, vrtype, vrno, year.yearId);
    return row->bdocno;
}

} // namespace

core::SaveLocks VoucherReversal::locks(const platform::Db &db, int vrtype, qint64 vrno,
                                       const QString &yearId) {
    core::SaveLocks locks;
    for (bool receivable : {true, false})
        for (const Row &r :
             db.rows(u"SELECT PRTYCODE, VRREF, AGAINST, AVRTYPE, AYEARID, %1 AS "
                     "FOLDER FROM %2 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? "
                     "AND NOT %3"_s.arg(receivable ? u"ASSIGN"_s : u"''"_s, ownItems(receivable),
                                        core::settlesItsDocument(ownItems(receivable))),
                     {vrno, vrtype, yearId})) {
            locks.parties.insert(r.integer(u"PRTYCODE"_s));
            locks.addFolder(r.text(u"VRREF"_s));
            locks.addFolder(r.text(u"FOLDER"_s));
            const int paidType = int(r.integer(u"AVRTYPE"_s));
            if (paidType == 0 || r.integer(u"AGAINST"_s) == 0)
                continue;
            // Which ledger the paid item is in depends on the voucher's kind: both are locked.
            const core::OpenItemKey paid{r.integer(u"AGAINST"_s), paidType, r.text(u"AYEARID"_s)};
            locks.receivables.insert(paid);
            locks.payables.insert(paid);
            // An allocation gives a customer's bill back to its folder.
            locks.addFolder(db.scalar(u"SELECT MAX(ASSIGN) FROM TACR WHERE VRNO = ? AND VRTYPE = ? "
                                      "AND YEARID = ?"_s,
                                      {paid.vrno, paid.vrtype, paid.yearid})
                                .toString());
        }
    return locks;
}

ReversalResult VoucherReversal::reverse(const platform::Db &db, const core::YearContext &year,
                                        int vrtype, qint64 vrno, const ReversalOptions &options) {
    ReversalResult result;
    const auto side = sideOfType(vrtype);
    if (!side)
        return result;
    const bool receipt = *side == AgeingSide::Receipt;
    platform::Transaction t(db);
    // First, so that a refusal comes before anything is written.
    result.bdocno = reverseRegisterRow(db, year, vrtype, vrno, options.registerRow);
    reverseCardVoucher(db, year, vrtype, vrno,
                       options.registerRow == ReversalOptions::RegisterRow::MarkDeleted);
    const QVariantList key{vrno, vrtype, year.yearId};

    const std::vector<Row> allocations =
        db.rows(u"SELECT TRANID, VRTYPE, BNO, AGEAINST FROM QEL0024 WHERE AGEBNO = ? AND "
                "AGEVRTYPE = ? AND YEARID = ?"_s,
                key);
    std::vector<std::pair<bool, Row>> own; // (in TACR, row)
    for (bool receivable : {true, false}) {
        const QString items = ownItems(receivable);
        // Only a customer's item carries the folder it paid (ASSIGN). A cash document's settling
        // item of the same number is the document's.
        for (Row &r : db.rows(
                 u"SELECT PRTYCODE, AMOUNT, AGAINST, AVRTYPE, AYEARID, %1 AS FOLDER "
                 "FROM %2 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? AND NOT %3"_s.arg(
                     receivable ? u"ASSIGN"_s : u"''"_s, items, core::settlesItsDocument(items)),
                 key))
            own.emplace_back(receivable, std::move(r));
    }

    for (const auto &[receivable, r] : own) {
        const qint64 party = r.integer(u"PRTYCODE"_s);
        const Money amount = r.money(u"AMOUNT"_s);
        const int paidType = int(r.integer(u"AVRTYPE"_s));
        if (paidType != 0) {
            // An allocated part: the paid item gets back what this voucher moved.
            db.exec(
                u"UPDATE %1 SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND "
                "YEARID = ?"_s.arg(paidItemInReceivables(*side, paidType) ? u"TACR"_s : u"TACP"_s),
                {amount.toVariant(), r.integer(u"AGAINST"_s), paidType, r.text(u"AYEARID"_s)});
        }
        // A card receipt moved a folder only by its rest, and only when nothing was allocated.
        const bool movedFolder =
            receivable && receipt && (vrtype != CardReceipt || allocations.empty());
        if (movedFolder)
            FolderPayments::move(db, r.text(u"FOLDER"_s), party, amount);
    }

    db.exec(u"DELETE FROM QEL0024 WHERE AGEBNO = ? AND AGEVRTYPE = ? AND YEARID = ?"_s, key);
    for (const Row &a : allocations) {
        const int docType = int(a.integer(u"VRTYPE"_s));
        QString docYear = year.yearId;
        for (const auto &[receivable, r] : own)
            if (r.integer(u"AGAINST"_s) == a.integer(u"AGEAINST"_s) &&
                r.integer(u"AVRTYPE"_s) == docType && !r.text(u"AYEARID"_s).isEmpty())
                docYear = r.text(u"AYEARID"_s);
        AgeingAllocation::refreshDocument(db, year, a.integer(u"TRANID"_s), docType, docYear,
                                          receipt ? a.text(u"BNO"_s) : QString());
    }
    // The voucher itself: its own items, its lines (only those the allocation window marked,
    // unless all go: a card voucher's are the card store's and the allocation's) and their
    // running rows.
    const bool allLines = options.allLines || vrtype == CardReceipt || vrtype == CardPayment;
    core::UnpostDocument(
        db, year,
        {.vrtype = vrtype, .vrno = vrno, .bothLedgers = true, .markedLinesOnly = !allLines});
    // The lines that stay take their other side from what is left of the voucher.
    if (!allLines)
        core::RewriteContraCodes(db, year, vrtype, vrno);
    t.commit();
    return result;
}

} // namespace tarvik::accounts::cashbank
