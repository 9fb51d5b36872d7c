#pragma once

#include "platform/Db.h"

#include <QString>
#include <set>

namespace tarvik::core::inline posting {

// The ATOL summaries' running rows (AtolFolderInvoices): each dated folder's invoice lines grouped
// by invoice and category (TYPEOFINV), with the folder's month, date and status beside them, the
// earliest invoice date, the exact sums of buy and sell in ten-thousandths and the line count. The
// index leads with the folder month and the invoice number, so a month's summary by invoice reads
// its invoices in order with nothing sorted. A folder's rows are written again from its lines at
// each refresh; the saves reach it through refreshFolderTotals (core FolderTotals), which holds
// the folders' locks.
void replaceAtolRows(const platform::Db &db, const std::set<QString> &folderNos);

// The rows of every folder built again from the lines.
void rebuildAtolTotals(const platform::Db &db);

// The statement giving the rows from the lines (FOLDERMONTH, INVOICENO, FOLDERNO, TYPEOFINV,
// FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES), every folder when `where` is empty,
// else those it names ("M.FOLDERNO = ?").
QString atolFolderRows(const QString &where);

} // namespace tarvik::core::inline posting
