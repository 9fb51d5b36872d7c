#include "travel/invoicing/FolderMoneyAllocation.h"

#include "core/posting/SaveLocks.h"

#include <algorithm>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

platform::Money FolderMoneyAllocation(const platform::Db &db, const QString &folderNo,
                                      const Money &invoiceTotal) {
    if (invoiceTotal <= Money())
        return invoiceTotal; // nothing to cover: a credit stays open as it is
    const QString credits = u"SELECT VRNO, VRTYPE, YEARID, SLNO, BALANCE FROM TACR WHERE VRREF = ? "
                            u"AND BALANCE < 0 ORDER BY VRDATE, VRTYPE, VRNO, SLNO"_s;
    core::SaveLocks locks;
    for (const platform::Row &r : db.rows(credits, {folderNo}))
        locks.receivables.insert(
            {r.integer(u"VRNO"_s), int(r.integer(u"VRTYPE"_s)), r.text(u"YEARID"_s)});
    if (locks.receivables.empty())
        return invoiceTotal;
    core::lockForSave(db, locks);

    Money uncovered = invoiceTotal;
    // Read again under the locks: another save may have taken some of the money meanwhile.
    for (const platform::Row &r : db.rows(credits, {folderNo})) {
        const Money balance = r.money(u"BALANCE"_s); // below 0
        const Money used = std::min(uncovered, -balance);
        db.exec(u"UPDATE TACR SET BALANCE = ? WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? AND "
                u"COALESCE(SLNO, 0) = ? AND VRREF = ? AND BALANCE = ?"_s,
                {(balance + used).toVariant(), r.integer(u"VRNO"_s), r.integer(u"VRTYPE"_s),
                 r.text(u"YEARID"_s), r.integer(u"SLNO"_s), folderNo, balance.toVariant()});
        uncovered -= used;
        if (uncovered <= Money())
            break;
    }
    return uncovered;
}

} // namespace tarvik::travel::invoicing
