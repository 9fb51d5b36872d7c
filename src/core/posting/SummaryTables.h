#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::core::inline posting {

// Every summary table the reports read, listed once: the tables it keeps, the tables it is counted
// from, how it is built again and how it is checked.
//
//   rebuildSummaries(db, year, how);                   // "Rebuilt Files", "Balance Updation"
//   rebuildSummariesOf(db, {"TACR", "TAXTAB_2026"});   // after Clear Data emptied those tables
//   QStringList faults = summaryFaults(db, year);      // the books check
//
// A family's arithmetic stays in its own file (Balances, CustomerMonths, StockQuantities, ...);
// its entry calls that file's rebuild. Its check compares the stored rows with a statement written
// for the check alone, never the one that writes them, so a fault in the writer cannot hide.
// How the saves move the rows is not here: the document lifecycle and the posting session do it.

struct SummaryRebuild {
    // The parties of "Rebuilt Files" with the customer companion: its customers and the suppliers.
    bool companionCustomers = false;
    // After the n-th code of a family rebuilt code by code ("Updating Nominal Accounts ", n).
    std::function<void(const QString &, int)> done;
};

struct SummaryTable {
    QString name;        // as the books check names its faults
    QStringList tables;  // the tables it keeps
    QStringList sources; // the tables it is counted from; a per-year family ends in "_"
    bool perYear = true; // false: kept once for all years (the folders' summaries)
    std::function<void(const platform::Db &, const YearContext &, const SummaryRebuild &)> rebuild;
    std::function<void(const platform::Db &, const YearContext &, QStringList &)> check;
};

const std::vector<SummaryTable> &summaryTables();

// Every summary of the year (and the company-wide ones) built again from its sources, in one
// transaction.
void rebuildSummaries(const platform::Db &db, const YearContext &year,
                      const SummaryRebuild &how = {});

// The summaries counted from, or kept in, any of the `emptied` tables (per-year ones with their
// year's suffix) built again from what is left: of that year, or of every year for a table that
// holds all years. Joins the caller's transaction.
void rebuildSummariesOf(const platform::Db &db, const QStringList &emptied);

// Every disagreement of the year's summaries with their sources, one line each; `only` names the
// families to check (all when empty).
QStringList summaryFaults(const platform::Db &db, const YearContext &year,
                          const QStringList &only = {});

// A check's comparison: `stored` and `counted` give the same columns, the key ("PRTYCODE,
// YEARMONTH") then the sums in whole units ("LINES, AMTUNITS:4, QTYUNITS:6": the places each
// keeps, none for a count). A row of nothing stands for no row; a key stored twice counts twice.
// Each key that differs is named with both.
struct SummaryRows {
    QString what;
    QString key;
    QString sums;
    QString stored;
    QString counted;
    QVariantList params; // the stored statement's, then the counted one's
};
void compareSummaryRows(const platform::Db &db, const SummaryRows &rows, QStringList &faults);

} // namespace tarvik::core::inline posting
