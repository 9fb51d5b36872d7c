#pragma once

#include "core/posting/SaveLocks.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>

namespace tarvik::travel::invoicing {

// The invoice a save sets money against.
struct InvoiceAllocationTarget {
    QString folderNo;
    qint64 invoiceNo = 0;
    qint64 tranId = 0; // the sales document's TRANID
    QDate date;
    QString yearId;
};

// Sets a folder's unallocated money against a new invoice of the folder, inside the caller's
// transaction. The folder's money is its customer items (TACR rows whose VRREF is the folder) still
// standing in credit (BALANCE below 0); they are locked first, then taken oldest first (date,
// voucher type, number) until the invoice is covered. An open debit of an earlier invoice of the
// folder is not money and is left as it is.
//
// What an item gives is allocated as a receipt's allocation at its own save is: the spent part
// becomes an item of its own against the invoice (BALANCE 0; the whole item when all of it is
// spent), and an allocation row names the receipt (recordInvoiceAllocation). So deleting or
// changing the receipt gives the invoice its amount back instead of leaving it paid by money
// that no longer exists.
//
// Returns what remains uncovered of the invoice (0 when the money covered it all): the invoice's
// own open balance.
platform::Money FolderMoneyAllocation(const platform::Db &db,
                                      const InvoiceAllocationTarget &invoice,
                                      const platform::Money &invoiceTotal);

// One allocation row (QEL0024) of `amount` of the customer item `receipt` set against the invoice,
// as the ageing allocation writes it: found again by the receipt's deletion and reversal, and
// counted in the invoice's collections.
void recordInvoiceAllocation(const platform::Db &db, const InvoiceAllocationTarget &invoice,
                             const core::OpenItemKey &receipt, const platform::Money &amount);

} // namespace tarvik::travel::invoicing
