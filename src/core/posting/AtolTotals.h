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
//
// Each folder's invoices are also kept whole, their categories together (AtolInvoiceTotals: the
// folder's rows summed per invoice), for the summaries of every category; their index leads with
// the invoice number, so a long period's summary walks one row an invoice, and another with the
// month and folder number, so a month's summary by folder reads its folders in order.
//
// Beside them, the range report's running rows (AtolRangeInvoices): the lines of the Scheduled
// Bonded, Supplier ATOL, Fully Bonded and ATOL to ATOL categories (1, 2, 3, 6) of each folder not
// cancelled, grouped by invoice, category, supplier (of the line's priced item) and the folder's
// passengers, with the payable summed exactly in ten-thousandths, under the folder's first flight
// date (its own date when it has no flight). The index leads with that date, so a range's rows are
// read together wherever its folders lie. The folder save writes segments and refreshes.
void replaceAtolRows(const platform::Db &db, const std::set<QString> &folderNos);

// The ATOL return's running rows (AtolMonths): the invoice lines of the dated folders counted
// and summed per folder month and category, sell in ten-thousandths, and the passengers of the
// folders with a line of the category, each folder once and a refund or cancellation copy (AGAINST
// names its source) not at all. Each folder keeps its own share per category
// (AtolFolderCategories), so a refresh moves the month rows by what it changed; the month rows are
// taken in key order.
void moveAtolMonthRows(const platform::Db &db, const std::set<QString> &folderNos);

// The rows of every folder built again from the lines, with the month rows and the shares.
void rebuildAtolTotals(const platform::Db &db);

// The statement giving the rows from the lines (FOLDERMONTH, INVOICENO, FOLDERNO, TYPEOFINV,
// FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES), every folder when `where` is empty,
// else those it names ("M.FOLDERNO = ?").
QString atolFolderRows(const QString &where);

// The statement giving the range report's rows from the lines (AIRDATE, FOLDERNO, INVOICENO,
// TYPEOFINV, SUPPNAME, NOOFPASS, PAYABLEUNITS, LINES), every folder when `where` is empty, else
// those it names ("M.FOLDERNO = ?").
QString atolRangeRows(const QString &where);

// The statement giving each folder's share per category from the lines (FOLDERNO, TYPEOFINV,
// FOLDERMONTH, LINES, SELLUNITS, PASSENGERS), every folder when `where` is empty, else those it
// names ("M.FOLDERNO = ?").
QString atolFolderCategories(const QString &where);

} // namespace tarvik::core::inline posting
