#pragma once

#include "platform/Db.h"

#include <QString>
#include <set>

namespace tarvik::core::inline posting {

// The air ticket summaries' running rows: the invoiced air lines (price lines of product 1, each
// once on every invoice of its folder that holds an invoice line of it, whatever other lines,
// such as a bill's price difference, repeat the item) of folders not cancelled, counted and summed by invoice month
// per supplier name, destination, customer name and folder (AirTicketMonths, KIND 'S', 'D', 'C',
// 'F'; a missing name is KEYNULL 1). Each folder keeps its own share beside them
// (AirTicketFolderMonths), so a save moves the running rows by exactly what it changed. The saves
// reach it through refreshFolderTotals (core FolderTotals), for each folder whose price lines,
// invoice lines, invoices, status, destination or customer name they wrote, after the writes and
// before the commit, with the folders' rows locked: their shares in turn, then the running rows
// they move, all in key order.
void moveAirTicketRows(const platform::Db &db, const std::set<QString> &folderNos);

// The running rows and the folders' shares built again from the lines, for a company whose lines
// were written without them (a clearance, a data load).
void rebuildAirTicketTotals(const platform::Db &db);

// The condition that the invoice `invoice` (an alias of Invoice) billed the price line `item` (an
// alias of FolderPriceDetails): it holds an invoice line of the item. A semi-join, so the lines
// that repeat the item count it once.
QString airItemBilledOn(const QString &item, const QString &invoice);

// The statement giving each folder's share from the lines (FOLDERNO, INVMONTH, SUPPNAME,
// DESTINAION, CUSTOMERNAME, TICKETS, BUYAMT, COMMAMT, SELLAMT), every folder when `where` is
// empty, else those it names ("P.FOLDERNO = ?").
QString airTicketFolderShares(const QString &where);

} // namespace tarvik::core::inline posting
