/*
 * Covers a new invoice from the credit items of its folder: it reads the items to learn what to
 * lock, locks them, then reads them again and spends them in order. An item is either closed whole
 * or split by an INSERT and an UPDATE, and each amount taken gets its allocation row. A throw can
 * come after earlier items were changed, so the caller's transaction has to undo the whole call.
 */
#include "travel/invoicing/FolderMoneyAllocation.h"

#include "core/posting/OpenItems.h"
#include "platform/Errors.h"
#include "travel/invoicing/InvoicePayment.h"

#include <algorithm>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

// The row names both documents: the age fields hold the receipt's type and number, with `ageainst`
// pointing at the invoice, while `vrtype`, `bno` and `bdate` are the invoice's. Both dates are the
// invoice's, but the year is the receipt's.
void recordInvoiceAllocation(const platform::Db &db, const InvoiceAllocationTarget &invoice,
                             const core::OpenItemKey &receipt, const Money &amount) {
    core::InsertAllocationRow(db, {.agedate = invoice.date,
                                   .agevrtype = receipt.vrtype,
                                   .agevrref = invoice.folderNo,
                                   .agebno = receipt.vrno,
                                   .ageamt = amount,
                                   .ageainst = invoice.invoiceNo,
                                   .tranid = invoice.tranId,
                                   .vrtype = TravelInvoiceType,
                                   .bno = QString::number(invoice.invoiceNo),
                                   .bdate = invoice.date,
                                   .yearid = receipt.yearid});
}

Money FolderMoneyAllocation(const platform::Db &db, const InvoiceAllocationTarget &invoice,
                            const Money &invoiceTotal) {
    if (invoiceTotal <= Money())
        return invoiceTotal; // nothing to cover: a credit stays open as it is
    const QString &folderNo = invoice.folderNo;
    // One text serves both reads, so the items spent are chosen by the same test as those locked.
    const QString credits =
        u"SELECT VRNO, VRTYPE, YEARID, SLNO, AGAINST, AVRTYPE, AMOUNT, BALANCE FROM TACR WHERE "
        u"VRREF = ? AND BALANCE < 0 ORDER BY VRDATE, VRTYPE, VRNO, SLNO"_s;
    core::SaveLocks locks;
    for (const platform::Row &r : db.rows(credits, {folderNo}))
        locks.receivables.insert(
            {r.integer(u"VRNO"_s), int(r.integer(u"VRTYPE"_s)), r.text(u"YEARID"_s)});
    if (locks.receivables.empty())
        return invoiceTotal;
    core::lockForSave(db, locks);

    // One item row, as read under the lock.
    const QString itemRow =
        u" WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? AND COALESCE(SLNO, 0) = ? AND "
        u"COALESCE(AGAINST, 0) = ? AND COALESCE(AVRTYPE, 0) = ? AND VRREF = ? AND BALANCE = ?"_s;
    // An invoice of 100.00 with items of -60.00 and -70.00 takes 60.00 from the first and 40.00
    // from the second, which keeps -30.00 open; the result is 0.
    Money uncovered = invoiceTotal;
    // Read again under the locks: another save may have taken some of the money meanwhile.
    for (const platform::Row &r : db.rows(credits, {folderNo})) {
        const core::OpenItemKey receipt{r.integer(u"VRNO"_s), int(r.integer(u"VRTYPE"_s)),
                                        r.text(u"YEARID"_s)};
        const Money balance = r.money(u"BALANCE"_s); // below 0
        // Never more than the item holds or the invoice still needs.
        const Money used = std::min(uncovered, -balance);
        // The values follow the order of the marks in itemRow. The balance is part of the key, so
        // a row whose balance is no longer the one read is not touched.
        const QVariantList key{receipt.vrno,
                               receipt.vrtype,
                               receipt.yearid,
                               r.integer(u"SLNO"_s),
                               r.integer(u"AGAINST"_s),
                               r.integer(u"AVRTYPE"_s),
                               folderNo,
                               balance.toVariant()};
        const QVariantList against{invoice.invoiceNo, TravelInvoiceType, invoice.yearId};
        int changed = 0;
        // An item whose AMOUNT differs from its BALANCE is split even when its balance is used up;
        // closing it whole would show its full AMOUNT against this invoice.
        if (used == -balance && r.money(u"AMOUNT"_s) == balance) {
            changed = db.exec(u"UPDATE TACR SET BALANCE = 0, AGAINST = ?, AVRTYPE = ?, "
                              u"AYEARID = ?"_s +
                                  itemRow,
                              against + key);
        } else {
            // The INSERT has to run first: it copies the row found by its old balance, which the
            // UPDATE then changes. The new item has balance 0, so the UPDATE does not match it.
            db.exec(u"INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                    u"AGAINST, BALANCE, CRNCYCODE, ORDNO, VRREF, YEARID, ASSIGN, ALLOCATION, "
                    u"PAYMTH, PAYDOC, AVRTYPE, AYEARID, ALLOCATIONNO, ALLOCATIONYEAR, BRID, PCID, "
                    u"BAID) SELECT VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                    u"CAST(? AS NUMERIC(19,4)), CAST(? AS BIGINT), 0, CRNCYCODE, ORDNO, VRREF, "
                    u"YEARID, ASSIGN, ALLOCATION, PAYMTH, PAYDOC, CAST(? AS INTEGER), "
                    u"CAST(? AS VARCHAR(4)), ALLOCATIONNO, ALLOCATIONYEAR, BRID, PCID, BAID "
                    u"FROM TACR"_s +
                        itemRow,
                    QVariantList{(-used).toVariant()} + against + key);
            // Adding the positive `used` moves both figures towards zero: -70.00 becomes -30.00,
            // and with the new item of -40.00 the original amount is kept.
            changed =
                db.exec(u"UPDATE TACR SET AMOUNT = AMOUNT + ?, BALANCE = BALANCE + ?"_s + itemRow,
                        QVariantList{used.toVariant(), used.toVariant()} + key);
        }
        // Two items alike in every key column cannot be told apart: better no invoice than one
        // paid twice by the same money.
        if (changed != 1)
            throw platform::UserError(
                u"The folder's receipt %1 cannot be set against the invoice: its open items are "
                u"not distinct. Nothing was saved."_s.arg(receipt.vrno));
        recordInvoiceAllocation(db, invoice, receipt, used);
        uncovered -= used;
        // Later credits of the folder stay as they are.
        if (uncovered <= Money())
            break;
    }
    return uncovered;
}

} // namespace tarvik::travel::invoicing
