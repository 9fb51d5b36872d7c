#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>

namespace tarvik::travel::invoicing {

// Sets a folder's unallocated money against a new invoice of the folder, inside the caller's
// transaction. The folder's money is its customer items (TACR rows whose VRREF is the folder) still
// standing in credit (BALANCE below 0); they are locked first, then taken oldest first (date,
// voucher type, number) until the invoice is covered. An open debit of an earlier invoice of the
// folder is not money and is left as it is.
//
// Returns what remains uncovered of the invoice (0 when the money covered it all): the invoice's
// own open balance.
platform::Money FolderMoneyAllocation(const platform::Db &db, const QString &folderNo,
                                      const platform::Money &invoiceTotal);

} // namespace tarvik::travel::invoicing
