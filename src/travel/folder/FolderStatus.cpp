#include "travel/folder/FolderStatus.h"

#include "platform/Dates.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderStore.h"
#include "travel/folder/FolderTables.h"

namespace tarvik::travel::folder {

QString GetFolderStatusText(const platform::Db &db, const QString &folderNo) {
    const int status = GetFolderStatus(db, folderNo);
    if (status < 0)
        return folderStatusWord(int(FolderStatus::Open));
    if (status > int(FolderStatus::PartialRefund))
        return QStringLiteral("None");
    return folderStatusWord(status);
}

void deleteFolderWhole(const platform::Db &db, const QString &folderNo) {
    platform::Transaction tx(db);
    deleteFolder(db, folderNo);
    db.exec(QStringLiteral("DELETE FROM FolderDocuments WHERE SOURCEDOC = ?"), {folderNo});
    db.exec(QStringLiteral("DELETE FROM Message WHERE FOLDERNO = ?"), {folderNo});
    tx.commit();
}

RefundOpening refundOpening(const platform::Db &db, const QString &statusText,
                            const QString &folderNo, const QString &customerName,
                            const QString &openYearId) {
    RefundOpening opening;
    static const QStringList done{QStringLiteral("Partial Refund"), QStringLiteral("Refund"),
                                  QStringLiteral("Cancelled")};
    if (const qsizetype kind = done.indexOf(statusText); kind >= 0) {
        const QString against = platform::toText(db.scalar(
            QStringLiteral("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo}));
        // 13 and 14 partial refund, 15 and 16 refund, 17 and 18 cancellation.
        opening.messageId = 13 + 2 * kind + (against.trimmed().isEmpty() ? 0 : 1);
        opening.suffix = against;
        return opening;
    }
    if (statusText != QLatin1String("Invoiced")) {
        opening.messageId = 21;
        return opening;
    }
    if (customerName.trimmed().isEmpty()) {
        opening.messageId = 19;
        return opening;
    }
    const auto invoice =
        db.row(QStringLiteral(
                   "SELECT INVOICENO, YEARID FROM Invoice WHERE FOLDERNO = ? ORDER BY INVOICENO"),
               {folderNo});
    opening.invoiceNo = invoice ? invoice->integer(QStringLiteral("INVOICENO")) : 0;
    // An invoice without a year is one of the open year.
    const QString year = invoice ? invoice->text(QStringLiteral("YEARID")).trimmed() : QString();
    opening.invoiceYear = year.isEmpty() ? openYearId : year;
    const auto item = db.row(QStringLiteral("SELECT AGAINST, AYEARID FROM TACR WHERE VRNO = ? AND "
                                            "VRTYPE = 10 AND YEARID = ?"),
                             {opening.invoiceNo, opening.invoiceYear});
    if (!item) {
        opening.messageId = 20;
        return opening;
    }
    opening.again = item->integer(QStringLiteral("AGAINST"));
    opening.againYearID = item->text(QStringLiteral("AYEARID"));
    return opening;
}

qint64 cancellationRefusal(const platform::Db &db, const core::YearContext &year, qint64 invoiceNo,
                           const QString &invoiceYear, const QString &folderNo) {
    if (invoiceYear != year.yearId)
        return 37;
    if (db.row(QStringLiteral("SELECT 1 FROM TACR WHERE AGAINST = ? AND AVRTYPE = 10 AND "
                              "AYEARID = ? AND VRNO <> ? AND VRTYPE <> 10"),
               {invoiceNo, year.yearId, invoiceNo}))
        return 38;
    const QString folder = folderNo.trimmed();
    if (db.row(QStringLiteral("SELECT 1 FROM %1 WHERE FOLDERNO = ? AND STATUS = 'IR'")
                   .arg(year.table(QStringLiteral("QEL0008PO_"))),
               {folder}))
        return 39;
    if (db.row(QStringLiteral("SELECT 1 FROM QBSP200 WHERE FOLDER = ? AND Status = 'IR'"),
               {folder}))
        return 40;
    if (db.row(QStringLiteral("SELECT 1 FROM QTRCOM200 WHERE FOLDERNO = ? AND Status = 'IR'"),
               {folder}))
        return 41;
    return 0;
}

QDate proposedRefundDate(const platform::Db &db, const QString &sourceFolder,
                         const QDate &workingDate) {
    const QDate date = platform::dates::fromVariant(
        db.scalar(QStringLiteral("SELECT MIN(INVDATE) FROM InvoiceDetails WHERE FolderNo = ?"),
                  {sourceFolder}));
    return date.isValid() ? date : workingDate;
}

} // namespace tarvik::travel::folder
