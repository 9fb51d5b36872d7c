#pragma once

#include "platform/Db.h"

#include <QString>
#include <set>

namespace tarvik::core::inline posting {

// The agent profit summaries' running rows: the invoice lines (InvoiceDetails with an invoice
// date) of every folder, counted and summed per booker by invoice month (AgentMonths) and by
// invoice day (AgentDays), a folder without a booker being KEYNULL 1: sell, profit with the card
// charges (sell + card charge - buy) and without them (sell - buy), the sums of what the agent
// views give each line. A period reads its whole months from the first and its other days from the
// second. The percent is left to the report, so a changed commission scheme moves no running row.
// Each folder keeps its own share by invoice day beside them (AgentFolderDays), so a save moves
// the running rows by what it changed. The saves reach it through refreshFolderTotals (core
// FolderTotals), after their writes and before the commit, with the folders' rows locked: their
// shares in turn, then the month rows and the day rows they move, each in key order.
void moveAgentRows(const platform::Db &db, const std::set<QString> &folderNos);

// The running rows and the folders' shares built again from the lines.
void rebuildAgentTotals(const platform::Db &db);

// The statement giving each folder's share from the lines (FOLDERNO, INVDATE, BOOKEDBY, LINES,
// SELLAMT, PROFIT, PROFITWOCC), every folder when `where` is empty, else those it names
// ("M.FOLDERNO = ?").
QString agentFolderShares(const QString &where);

} // namespace tarvik::core::inline posting
