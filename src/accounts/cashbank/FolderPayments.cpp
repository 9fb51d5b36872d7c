/*
 * Moves the paid amount of one party's folder by a signed delta, then refreshes that folder's
 * status; the result tells whether a row was changed.
 */
#include "accounts/cashbank/FolderPayments.h"

#include "core/posting/OpenItems.h"

namespace tarvik::accounts::cashbank {

using namespace Qt::Literals::StringLiterals;

bool FolderPayments::move(const platform::Db &db, const QString &folderNo, qint64 prtycode,
                          platform::Money delta) {
    const QString folder = folderNo.trimmed();
    if (folder.isEmpty() || delta.isZero())
        return false;
    // A NULL paid amount counts as zero, since NULL plus the delta would stay NULL.
    const int changed =
        db.exec(u"UPDATE FolderMaster SET ALREADYPAID = COALESCE(ALREADYPAID, 0) + ? "
                "WHERE FOLDERNO = ? AND PRTYCODE = ?"_s,
                {delta.toVariant(), folder, prtycode});
    if (changed <= 0)
        return false;
    // The status is asked for only after the amount has moved.
    db.exec(u"UPDATE FolderMaster SET Receipt = ? WHERE FOLDERNO = ?"_s,
            {core::GetFolderPaymentStatus(db, folder), folder});
    return true;
}

} // namespace tarvik::accounts::cashbank
