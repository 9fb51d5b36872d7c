#include "core/posting/FolderTotals.h"

#include "core/posting/AgentTotals.h"
#include "core/posting/AirTicketTotals.h"
#include "core/posting/AtolTotals.h"
#include "core/posting/SaveLocks.h"

namespace tarvik::core::inline posting {

void refreshFolderTotals(const platform::Db &db, const QString &folderNo) {
    refreshFolderTotals(db, QStringList{folderNo});
}

void refreshFolderTotals(const platform::Db &db, const QStringList &folderNos) {
    SaveLocks locks;
    for (const QString &folderNo : folderNos)
        locks.addFolder(folderNo);
    if (locks.folders.empty())
        return;
    // Every folder is locked, in number order, before any of its rows is written; the shared
    // running rows are then taken in key order, so two saves over several folders never wait on
    // each other in a circle. A savepoint keeps the refresh whole.
    platform::Transaction tx(db);
    lockForSave(db, locks);
    moveFolderSummaries(db, locks.folders);
    tx.commit();
}

void moveFolderSummaries(const platform::Db &db, const std::set<QString> &folderNos) {
    if (folderNos.empty())
        return;
    moveAirTicketRows(db, folderNos);
    moveAgentRows(db, folderNos);
    replaceAtolRows(db, folderNos);
    moveAtolMonthRows(db, folderNos);
}

void rebuildFolderTotals(const platform::Db &db) {
    rebuildAirTicketTotals(db);
    rebuildAgentTotals(db);
    rebuildAtolTotals(db);
}

} // namespace tarvik::core::inline posting
