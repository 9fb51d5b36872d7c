#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::folder {

// The status text of a stored folder; a missing folder or an empty status is "Open", a code
// outside the list "None".
QString GetFolderStatusText(const platform::Db &db, const QString &folderNo);

// Deletes the folder from the fourteen folder tables, its document list and its history in one
// transaction, after locking its header and reading it again: a folder no longer stored as
// "Saved", or with an invoiced priced line, is refused with message 2 and nothing is removed.
// Returns 0 when deleted; throws (everything rolled back) on a failure.
qint64 deleteFolderWhole(const platform::Db &db, const QString &folderNo);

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

// The number (BNO, trimmed) of the folder's stock sales bill still to return: the customer's sales
// invoice of the year naming the folder, not written by travel invoicing (INVTYPE 1), that no sales
// return gives back; none when the folder was not invoiced by a stock sale. Such a folder is
// refunded or cancelled by a sales return of that bill.
std::optional<QString> unreturnedStockSaleBill(const platform::Db &db,
                                               const core::YearContext &year, qint64 partyCode,
                                               const QString &folderNo);

// The first refusal of a cancellation (messages 37 to 41), 0 when it may go on.
qint64 cancellationRefusal(const platform::Db &db, const core::YearContext &year, qint64 invoiceNo,
                           const QString &invoiceYear, const QString &folderNo);

// The date a refund is proposed on: the source folder's first invoice line date, else the
// working date.
QDate proposedRefundDate(const platform::Db &db, const QString &sourceFolder,
                         const QDate &workingDate);

// What a saved invoice or credit note records on its folders: the log line on the folder and, in
// the refund modes, on the refunded folder, the refund status of both folders and the refund mark
// of the document's lines in both; a cancellation drops the refunded folder's open purchase orders
// and commission receivables of the current year. Runs inside the save's transaction.
struct FolderStatusUpdate {
    QString txtReCan;       // "R" refund, "PR" partial refund, else an ordinary invoice
    QString lblReCan;       // "C" with a refund mode: cancellation
    QString folderNo;       // the document's folder (the refund folder in the refund modes)
    QString refundedFolder; // the folder window's temp: the folder refunded
    QString invoiceNo;
    QDate invoiceDate;
    platform::Money netAmount;
    QString poNumbers;           // joined with " , "
    std::vector<qint64> itemNos; // ITEMNO of the document's lines
    qint64 userId = 0;
    QDateTime now;
    bool package = false; // a package document: "Package Inv No:", amounts with two places before
};

// The log texts of the modes.
QString folderStatusLogText(const FolderStatusUpdate &u);
QString refundedFolderLogText(const FolderStatusUpdate &u);

// Writes the update inside an invoice's save, which names both folders among those it writes (so
// the lifecycle moves their summaries); returns true when the refund folder's lines changed, so
// the folder window must show it again (once).
bool SetFolderStatus(const platform::Db &db, const core::YearContext &year,
                     const FolderStatusUpdate &u);

} // namespace tarvik::travel::folder
