#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QDate>
#include <QString>

namespace tarvik::travel::folder {

// The status text of a stored folder; a missing folder or an empty status is "Open", a code
// outside the list "None".
QString GetFolderStatusText(const platform::Db &db, const QString &folderNo);

// Deletes the folder from the fourteen folder tables, its document list and its history in one
// transaction; throws (everything rolled back) on a failure.
void deleteFolderWhole(const platform::Db &db, const QString &folderNo);

// What the Refund button finds for the shown folder before the refund frame opens.
struct RefundOpening {
    qint64 messageId = 0; // the refusal; 0 when the frame opens
    QString suffix;       // the AGAINST folder, shown right after the message
    qint64 invoiceNo = 0; // the folder's invoice (0 when it has none)
    QString invoiceYear;  // its year; the open year when the invoice has none
    qint64 again = 0;     // the invoice's open item
    QString againYearID;
};
RefundOpening refundOpening(const platform::Db &db, const QString &statusText,
                            const QString &folderNo, const QString &customerName,
                            const QString &openYearId);

// The first refusal of a cancellation (messages 37 to 41), 0 when it may go on.
qint64 cancellationRefusal(const platform::Db &db, const core::YearContext &year, qint64 invoiceNo,
                           const QString &invoiceYear, const QString &folderNo);

// The date a refund is proposed on: the source folder's first invoice line date, else the
// working date.
QDate proposedRefundDate(const platform::Db &db, const QString &sourceFolder,
                         const QDate &workingDate);

} // namespace tarvik::travel::folder
