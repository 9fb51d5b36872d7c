/*
 * Undoes what a card receipt or payment left in TCUSTCARD and in the folders' paid amounts. The
 * card row is read and its state judged before the transaction opens, so a refusal changes
 * nothing. The folder amounts are then taken back from the allocations in TACR, and last the card
 * row is marked or removed. The allocations must still be stored when this runs, since without
 * them no folder is moved.
 */
#include "accounts/cashbank/CardVoucherReversal.h"

#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/CardTables.h"
#include "accounts/cashbank/FolderPayments.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

void reverseCardVoucher(const platform::Db &db, const core::YearContext &year, int vrtype,
                        qint64 vrno, bool markDeleted) {
    // Other voucher types return quietly, so a caller need not test the type first.
    if (vrtype != CardReceipt && vrtype != CardPayment)
        return;
    const bool receipt = vrtype == CardReceipt;
    const QVariantList key{vrno, vrtype, year.yearId};
    const auto card = db.row(u"SELECT RECONCILED, AMOUNT, INVOICENO, PRTYCODE FROM TCUSTCARD "
                             "WHERE CREDITNO = ? AND CREDITVRTYPE = ? AND YEARID = ?"_s,
                             key);
    if (card) {
        const QString state = card->text(u"RECONCILED"_s).trimmed();
        const bool deleted = state == QLatin1String(CardReconState::Deleted);
        if (deleted && markDeleted)
            throw platform::UserError(u"Record already deleted"_s);
        // The test is for "not pending" rather than for "reconciled", so a blank or unknown state
        // is refused as well.
        if (!deleted && state != QLatin1String(CardReconState::Pending))
            throw platform::UserError(
                receipt ? u"Can not delete receipt.Credit Card already reconciled"_s
                        : u"Can not delete payment.Credit Card already reconciled"_s);
    }

    platform::Transaction t(db);
    // The folders the card store paid: a receipt for a folder (its first invoice in INVOICENO)
    // raised the folder by the card amount, any other customer receipt each allocated row's
    // folder by the row's amount.
    if (receipt && card) {
        const qint64 party = card->integer(u"PRTYCODE"_s);
        const std::vector<Row> items =
            db.rows(u"SELECT ASSIGN, AMOUNT FROM TACR WHERE VRNO = ? AND VRTYPE = ? AND "
                    "YEARID = ? AND AVRTYPE <> 0"_s,
                    key);
        // The whole card amount goes back once, on the folder of the first item: with a card
        // amount of 100 over items of 60 and 40, one move of -100 is made.
        if (card->integer(u"INVOICENO"_s) != 0) {
            if (!items.empty())
                FolderPayments::move(db, items.front().text(u"ASSIGN"_s), party,
                                     -card->money(u"AMOUNT"_s));
        } else {
            // The stored sign is used as it is, unlike the negated card amount above, so this
            // relies on a receipt's items being negative: -60 lowers the folder by 60.
            for (const Row &i : items)
                FolderPayments::move(db, i.text(u"ASSIGN"_s), party, i.money(u"AMOUNT"_s));
        }
    }

    // The new state's placeholder stands before those of the WHERE clause, so its value is put in
    // front of the key.
    if (markDeleted)
        db.exec(u"UPDATE TCUSTCARD SET RECONCILED = ? WHERE CREDITNO = ? AND CREDITVRTYPE = ? "
                "AND YEARID = ?"_s,
                QVariantList{QString::fromLatin1(CardReconState::Deleted)} + key);
    else
        db.exec(u"DELETE FROM TCUSTCARD WHERE CREDITNO = ? AND CREDITVRTYPE = ? AND YEARID = ?"_s,
                key);
    t.commit();
}

} // namespace tarvik::accounts::cashbank
