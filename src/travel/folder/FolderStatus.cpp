/*
 * Answers what may be done with a stored folder and records what an invoice or credit note did to
 * it. refundOpening and cancellationRefusal only read: they stop at the first obstacle and give
 * its message number, 0 meaning the work may go on. deleteFolderWhole opens its own transaction,
 * while SetFolderStatus opens none and works inside its caller's. refundKind turns the texts of an
 * update into one choice of action, status and line mark; the log texts and SetFolderStatus both
 * work from it, so history, status and marks agree.
 */
#include "travel/folder/FolderStatus.h"

#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderStore.h"
#include "travel/folder/FolderTables.h"

#include <optional>

namespace tarvik::travel::folder {

QString GetFolderStatusText(const platform::Db &db, const QString &folderNo) {
    const int status = GetFolderStatus(db, folderNo);
    if (status < 0)
        return folderStatusWord(int(FolderStatus::Open));
    if (status > int(FolderStatus::PartialRefund))
        return QStringLiteral("None");
    return folderStatusWord(status);
}

qint64 deleteFolderWhole(const platform::Db &db, const QString &folderNo) {
    platform::Transaction tx(db);
    // The no-op update locks the header as the save does; another clerk may have invoiced the
    // folder since the window loaded it, and then its invoice must keep its folder.
    const auto header = db.row(QStringLiteral("UPDATE FolderMaster SET STATUS = STATUS WHERE "
                                              "FOLDERNO = ? RETURNING STATUS"),
                               {folderNo});
    // Status and priced lines are read while the header row is locked, so an invoice waiting for
    // that row cannot slip in between the test and the delete. Returning without a commit leaves
    // the folder as it was.
    if (!header || header->integer(QStringLiteral("STATUS")) != int(FolderStatus::Saved) ||
        db.row(QStringLiteral("SELECT 1 FROM FolderPriceDetails WHERE FOLDERNO = ? AND "
                              "INVOICED = ?"),
               {folderNo, priceLineState::Invoiced}))
        return 2;
    deleteFolder(db, folderNo);
    db.exec(QStringLiteral("DELETE FROM FolderDocuments WHERE SOURCEDOC = ?"), {folderNo});
    db.exec(QStringLiteral("DELETE FROM Message WHERE FOLDERNO = ?"), {folderNo});
    tx.commit();
    return 0;
}

RefundOpening refundOpening(const platform::Db &db, const QString &statusText,
                            const QString &folderNo, const QString &customerName,
                            const QString &openYearId) {
    RefundOpening opening;
    static const QStringList done{QStringLiteral("Partial Refund"), QStringLiteral("Refund"),
                                  QStringLiteral("Cancelled")};
    // The place in `done` feeds the message number, so the order of that list must not change.
    // "Refund" stands at 1: 13 + 2 gives 15 with a blank AGAINST and 16 with a filled one.
    // "Cancelled" at 2 with a filled AGAINST gives 18.
    if (const qsizetype kind = done.indexOf(statusText); kind >= 0) {
        const QString against = platform::toText(db.scalar(
            QStringLiteral("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo}));
        // 13 and 14 partial refund, 15 and 16 refund, 17 and 18 cancellation.
        opening.messageId = 13 + 2 * kind + (against.trimmed().isEmpty() ? 0 : 1);
        opening.suffix = against;
        return opening;
    }
    // The finished states have been answered above with their own messages, so 21 is left for the
    // other states that are not "Invoiced".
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
    // Without an invoice the number stays 0 and the year becomes the open one; the TACR lookup
    // still runs, and message 20 answers when it finds no item.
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

// COALESCE lets a bill without an INVTYPE count as type 0 instead of dropping out. The IS NOT NULL
// in the inner query is needed because one null in a NOT IN list makes the test unknown for the
// unmatched bills, and an unreturned bill would then not be found.
std::optional<QString> unreturnedStockSaleBill(const platform::Db &db,
                                               const core::YearContext &year, qint64 partyCode,
                                               const QString &folderNo) {
    // Returned means named by a return's TRANIDRETURN: a return's own BNO is its own number.
    const auto bill = db.row(
        QStringLiteral("SELECT BNO FROM %1 WHERE PRTYCODE = ? AND FOLDERNO = ? AND "
                       "COALESCE(INVTYPE, 0) <> 1 AND TRANID NOT IN (SELECT TRANIDRETURN FROM %2 "
                       "WHERE TRANIDRETURN IS NOT NULL) ORDER BY TRANID")
            .arg(year.table(QStringLiteral("QEL0008SA_")),
                 year.table(QStringLiteral("QEL0008SR_"))),
        {partyCode, folderNo.trimmed()});
    if (!bill)
        return std::nullopt;
    return bill->text(QStringLiteral("BNO")).trimmed();
}

qint64 cancellationRefusal(const platform::Db &db, const core::YearContext &year, qint64 invoiceNo,
                           const QString &invoiceYear, const QString &folderNo) {
    // The year is compared first because the queries below use the year's own table and year id,
    // which say nothing about an invoice of another year.
    if (invoiceYear != year.yearId)
        return 37;
    // Any voucher allocated to the invoice but the invoice's own item, whatever its number.
    if (db.row(QStringLiteral("SELECT 1 FROM TACR WHERE AGAINST = ? AND AVRTYPE = 10 AND "
                              "AYEARID = ? AND NOT (VRNO = ? AND VRTYPE = 10)"),
               {invoiceNo, year.yearId, invoiceNo}))
        return 38;
    const QString folder = folderNo.trimmed();
    if (db.row(QStringLiteral("SELECT 1 FROM %1 WHERE FOLDERNO = ? AND STATUS = 'IR'")
                   .arg(year.table(QStringLiteral("QEL0008PO_"))),
               {folder}))
        return 39;
    // The purchase orders above come from the table of `year`; this query and the next have no
    // year condition, so an 'IR' row of an earlier year refuses too.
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
    // MIN over no rows gives a row holding null, not an absent row, so the fallback hangs on the
    // date being valid.
    return date.isValid() ? date : workingDate;
}

namespace {

struct RefundKind {
    int actionId;
    int status;
    const char *mark;
};

// Action id of the log line, folder status and line mark of a mode; none for an invoice.
std::optional<RefundKind> refundKind(const FolderStatusUpdate &u) {
    if (u.txtReCan != QLatin1String("R") && u.txtReCan != QLatin1String("PR"))
        return std::nullopt;
    // Tested before the partial refund, so "PR" together with "C" is a cancellation with action 4
    // and mark "C", not action 7.
    if (u.lblReCan == QLatin1String("C"))
        return RefundKind{4, int(FolderStatus::Cancelled), "C"};
    if (u.txtReCan == QLatin1String("PR"))
        return RefundKind{7, int(FolderStatus::PartialRefund), "PR"};
    return RefundKind{3, int(FolderStatus::Refund), "R"};
}

// A package log writes its amount with at least two digits before the point ("05.50").
QString logAmount(const FolderStatusUpdate &u) {
    // The sign is taken off first so that the padding zero lands between sign and digits. For a
    // package, -5.5 becomes "5.50" with the point at index 1, and the result is "-05.50"; "12.00"
    // has its point at 2 and stays as it is.
    const QString text = u.netAmount.abs().toString(2);
    const QString sign = u.netAmount < platform::Money() ? QStringLiteral("-") : QString();
    return sign +
           (u.package && text.indexOf(QLatin1Char('.')) < 2 ? QStringLiteral("0") : QString()) +
           text;
}

QString documentPart(const FolderStatusUpdate &u) {
    return u.invoiceNo + QStringLiteral(" Dt:") + platform::dates::toDisplay(u.invoiceDate) +
           QStringLiteral("  Net. Amt.:") + logAmount(u);
}

} // namespace

QString folderStatusLogText(const FolderStatusUpdate &u) {
    const auto kind = refundKind(u);
    if (!kind)
        return (u.package ? QStringLiteral("Package Inv No:") : QStringLiteral("Inv No:")) +
               u.invoiceNo + QStringLiteral(" Dt:") + platform::dates::toDisplay(u.invoiceDate) +
               QStringLiteral(" P.O.Nos.:") + u.poNumbers + QStringLiteral("  Net. Amt.:") +
               logAmount(u);
    return QString();
}

QString refundedFolderLogText(const FolderStatusUpdate &u) {
    const auto kind = refundKind(u);
    if (!kind)
        return QString();
    const QString part = documentPart(u);
    if (kind->actionId == 4)
        return QStringLiteral("Cancelled (No:") + part + QStringLiteral(") using Folder No.") +
               u.folderNo;
    if (kind->actionId == 7)
        return QStringLiteral("Partial Refunded (No:") + part +
               QStringLiteral(") using Folder No.") + u.folderNo;
    return QStringLiteral("Refunded (No:") + part + QStringLiteral(") using Folder No.") +
           u.folderNo;
}

bool SetFolderStatus(const platform::Db &db, const core::YearContext &year,
                     const FolderStatusUpdate &u) {
    const auto kind = refundKind(u);
    auto log = [&](const QString &folder, int actionId, const QString &text) {
        core::addFolderMessage(db, {folder, u.userId, u.now.date(),
                                    u.now.time().toString(QStringLiteral("hh:mm:ss")), actionId,
                                    text, QDate(), QString(), QStringLiteral("System"), QString()});
    };
    // An ordinary invoice leaves one history line under action 2 here; folder status and line
    // marks are not touched, and false tells the window there is nothing to show again.
    if (!kind) {
        log(u.folderNo, 2, folderStatusLogText(u));
        return false;
    }
    const QString against = platform::toText(db.scalar(
        QStringLiteral("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?"), {u.folderNo}));
    const QString part = documentPart(u);
    const char *own = kind->actionId == 4   ? "Cancel No:"
                      : kind->actionId == 7 ? "Partial Refund No:"
                                            : "Refund No:";
    const char *tail =
        kind->actionId == 4 ? " Cancelled for Folder No." : " Refunded for Folder No.";
    // The two folders point at each other: this line on the document's folder names the AGAINST
    // folder, and the next one on the refunded folder names the document's folder.
    log(u.folderNo, kind->actionId,
        QString::fromLatin1(own) + part + QString::fromLatin1(tail) + against);
    log(u.refundedFolder, kind->actionId, refundedFolderLogText(u));

    if (kind->actionId == 4) {
        // Only the current year's orders: an order of an earlier year stays as it was billed.
        db.exec(QStringLiteral("UPDATE %1 SET STATUS = 'D' WHERE FOLDERNO = ?")
                    .arg(year.table(QStringLiteral("QEL0008PO_"))),
                {u.refundedFolder});
        db.exec(
            QStringLiteral("UPDATE QTRCOM200 SET Status = 'D' WHERE FOLDERNO = ? AND YEARID = ?"),
            {u.refundedFolder, year.yearId});
    }
    // A document without lines changes neither status nor marks. The return also keeps the list
    // below from becoming an empty IN (), which is not valid SQL.
    if (u.itemNos.empty())
        return false;
    const QString mark = QString::fromLatin1(kind->mark);
    QStringList marks;
    QVariantList items;
    // One placeholder goes in for each item, so three items give "?, ?, ?" and the numbers travel
    // as bound values in the same order.
    for (qint64 item : u.itemNos) {
        marks << QStringLiteral("?");
        items << item;
    }
    const QString in = marks.join(QStringLiteral(", "));
    for (const QString &folder : {u.folderNo, u.refundedFolder}) {
        db.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = ? WHERE FOLDERNO = ?"),
                {kind->status, folder});
        QVariantList params{mark, folder};
        params += items;
        db.exec(QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = ? WHERE FOLDERNO = ? AND "
                               "ITEMNO IN (%1)")
                    .arg(in),
                params);
        // The same parameter list serves both updates because their placeholders follow one order:
        // mark, folder, then item numbers.
        db.exec(QStringLiteral("UPDATE InvoiceDetails SET STATUS = ? WHERE FOLDERNO = ? AND "
                               "ITEMNO IN (%1)")
                    .arg(in),
                params);
    }
    return true;
}

} // namespace tarvik::travel::folder
