#pragma once

#include "core/posting/PostingSql.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace tarvik::core::inline posting {

// The running rows that a folder's lines feed: the air ticket summaries' (AirTicketTotals), the
// agent profit summaries' (AgentTotals) and the ATOL summaries' and return's (AtolTotals).
//
//     platform::Transaction t(db);
//     lockForSave(db, locks);
//     ...                                  // write the folder's price, invoice or header rows
//     refreshFolderTotals(db, folderNo);   // after the writes, before the commit
//     t.commit();
//
// A document saved through the lifecycle names the folders it writes (DocumentSave::writes) and
// the lifecycle moves them once, after the voucher (moveFolderSummaries); every other save, import
// and deletion that writes a folder's price lines, invoice lines or invoices, or its header, calls
// it for each folder it touched. Several folders are locked in number order before any of their
// rows is written.
void refreshFolderTotals(const platform::Db &db, const QString &folderNo);
void refreshFolderTotals(const platform::Db &db, const QStringList &folderNos);
// The same for folders the caller's transaction holds already (the lifecycle's step).
void moveFolderSummaries(const platform::Db &db, const std::set<QString> &folderNos);

// A family of running rows fed by each folder's own shares of them, kept beside them (the agent
// summaries' AgentFolderDays, ...), so a save moves the running rows by exactly what it changed:
// each folder's shares are read as stored and as its lines give them now; where they differ, the
// stored shares are written again and the running rows moved by the difference, each table in key
// order (a missing value first), so two saves never wait on each other in a circle. A running row
// whose count (the first sum) the move takes off is deleted once it holds no line.
struct FolderShareFamily {
    enum class Kind { Text, Date, Integer };
    QString table; // the shares, keyed by FOLDERNO and then `key`
    std::vector<std::pair<QString, Kind>> key;
    std::vector<SumColumn> sums; // the shares' and the running rows' alike
    QString fromLines;           // the shares of the folder bound, from its lines
    struct Running {
        QString table;
        QStringList key;
        // The keys of the running rows a share (its key's values) of the folder moves.
        std::function<std::vector<QVariantList>(const QString &folderNo, const QVariantList &)>
            keysOf;
    };
    std::vector<Running> running;
};
void moveFolderShares(const platform::Db &db, const FolderShareFamily &family,
                      const std::set<QString> &folderNos);

// A name of a running row's key that may be missing: 1 and '' for none (the key takes no NULL),
// else 0 and the name.
QVariantList nullableName(const QVariant &name);

// All of them built again from the lines, for a company whose lines were written without them (a
// clearance, a data load).
void rebuildFolderTotals(const platform::Db &db);

} // namespace tarvik::core::inline posting
