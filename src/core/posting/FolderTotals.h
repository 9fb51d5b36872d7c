#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <set>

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

// All of them built again from the lines, for a company whose lines were written without them (a
// clearance, a data load).
void rebuildFolderTotals(const platform::Db &db);

} // namespace tarvik::core::inline posting
