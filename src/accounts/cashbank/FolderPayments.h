#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>

namespace tarvik::accounts::cashbank {

// The paid amount of a travel folder as receipts, card receipts and their reversals move it.
// Only an existing folder of the paying party moves: a reference that merely reads like a folder
// number, or a folder of another customer, is left alone.
class FolderPayments {
public:
    // Adds `delta` to ALREADYPAID of the party's folder and sets its Receipt status from
    // GetFolderPaymentStatus. True when a folder moved.
    static bool move(const platform::Db &db, const QString &folderNo, qint64 prtycode,
                     platform::Money delta);
};

} // namespace tarvik::accounts::cashbank
