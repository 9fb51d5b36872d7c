/*
 * Closes folders by status: invoicedFolders picks the numbers and closeFolders writes each
 * folder's status, then has its summaries refreshed.
 */
#include "core/posting/FolderStatus.h"

#include "core/posting/FolderTotals.h"

namespace tarvik::core::inline posting {

// The join yields a row per invoice, so a folder with three invoices is listed three times.
QVariantList invoicedFolders(const platform::Db &db, int status) {
    QVariantList folders;
    for (const auto &r :
         db.rows(QStringLiteral("SELECT FolderMaster.FOLDERNO FROM FolderMaster INNER JOIN Invoice "
                                "ON FolderMaster.FOLDERNO = Invoice.FOLDERNO "
                                "WHERE FolderMaster.STATUS = ?"),
                 {status}))
        folders << r.value(QStringLiteral("FOLDERNO"));
    return folders;
}

void closeFolders(const platform::Db &db, const QVariantList &folderNumbers) {
    for (const QVariant &folder : folderNumbers) {
        db.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {folder});
        // Runs after the update because the refresh reads the folder's rows as stored.
        refreshFolderTotals(db, folder.toString());
    }
}

} // namespace tarvik::core::inline posting
