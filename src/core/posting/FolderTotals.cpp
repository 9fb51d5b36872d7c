#include "core/posting/FolderTotals.h"

#include "core/posting/AgentTotals.h"
#include "core/posting/AirTicketTotals.h"

namespace tarvik::core::inline posting {

void refreshFolderTotals(const platform::Db &db, const QString &folderNo) {
    refreshAirTicketTotals(db, folderNo);
    refreshAgentTotals(db, folderNo);
}

void refreshFolderTotals(const platform::Db &db, const QStringList &folderNos) {
    QStringList sorted = folderNos;
    sorted.sort();
    sorted.removeDuplicates();
    for (const QString &folderNo : sorted)
        refreshFolderTotals(db, folderNo.trimmed());
}

void rebuildFolderTotals(const platform::Db &db) {
    rebuildAirTicketTotals(db);
    rebuildAgentTotals(db);
}

} // namespace tarvik::core::inline posting
