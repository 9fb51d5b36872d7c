#pragma once

#include "reports/engine/ReportTable.h"
#include "reports/trading/StatementDocuments.h"

#include <QList>
#include <map>
#include <vector>

namespace tarvik::reports::trading {

// The statement window's tables as data: for each heading (compared exactly) what activation
// prepares and builds, the column widths of its layout and what a double-click opens. A heading
// without an entry builds nothing, lays out nothing and opens nothing.
//
// Each family of statements contributes its own entries from its own file (partyStatementKinds()
// beside its builders, and so on); statementKinds() joins the contributions listed in
// StatementKinds.cpp, so a new family adds one function and one line there.

// What a double-click on a row opens: the key is the numeric value of one cell of the row (the
// last column when keyColumn is -1), and nothing opens unless it is above 0.
struct StatementDrill {
    enum class Target { None, Sales, SalesReturn, Purchase, Product };
    Target target = Target::None;
    int keyColumn = -1;
    bool lastColumnPositive = false; // the last column must be above 0 as well
    int vrType = 0;
};

struct StatementKind {
    QString heading;
    StatementBuilder build; // empty: activation builds nothing
    // Set: the window's grid reads the rows in blocks from this instead (build still gives them
    // whole).
    PagedStatementBuilder pages;
    // Set: the same, with the total left to the statement's `totals`; the window reads it once
    // its first screen has shown.
    PagedStatementBuilder screen;

    // Activation, before building. prepares false: nothing happens at all.
    bool prepares = true;
    bool emptyTotal = true;        // LblCrtot ""
    bool hideHelp = true;          // lblHelp hidden
    bool hideTotalCaption = false; // Label1Tot hidden
    bool centrePeriod = false;     // lblAsOn centred instead of left-aligned
    bool emptyCaption = false;     // Label1Tot ""

    // Layout: percentages of the window width from column 0 ("0" hides a column); columns past
    // those named take restWidth when it is set, else keep theirs.
    QList<double> widths;
    std::optional<double> restWidth;
    std::function<QList<double>(const InventorySelection &)> widthsFor; // set: replaces widths
    bool showTotal = false;    // LblCrtot made visible by the layout
    bool ageingTotals = false; // totals placed for the ageing lists

    StatementDrill drill;
    bool openerBuilds = false; // the opener builds with its own arguments; activation does not
};

// Every entry, joined from the families' contributions.
const std::vector<StatementKind> &statementKinds();
// The entry of a heading; nullptr for none.
const StatementKind *statementKind(const QString &heading);

// The four headings of a family of stock documents (purchases, purchase returns, sales, sales
// returns, in that order) with their builders and widths: a purchase row opens its bill by the
// TRANID of the last column, a sales row its invoice or return by the number in column 0.
std::vector<StatementKind> documentFamily(const QStringList &headings,
                                          const StatementBuilder &purchases,
                                          const QList<double> &purchaseWidths,
                                          const StatementBuilder &sales,
                                          const QList<double> &salesWidths);

// The family's paged builders, purchases' then sales' as documentFamily orders them: each reads as
// its grid shows, with the total at once (pages); where `totalsFollow` is set, the window shows
// the first screen before reading the total (screen).
struct FamilyScreens {
    PagedStatementBuilder screen;
    bool totalsFollow = true;
};
void pageFamily(std::vector<StatementKind> &kinds, const FamilyScreens &purchases,
                const FamilyScreens &sales);

// The families' contributions.
std::vector<StatementKind> partyStatementKinds();
std::vector<StatementKind> registerKinds();
std::vector<StatementKind> dayBookKinds();
std::vector<StatementKind> lastBalanceKinds();
std::vector<StatementKind> ageingKinds();
std::vector<StatementKind> quantitativeKinds();
std::vector<StatementKind> areaRepKinds();

// What a double-click on `row` of `grid` opens under `kind` (row 0, the title row, opens
// nothing: its texts are no numbers).
struct DrillRequest {
    StatementDrill::Target target = StatementDrill::Target::None;
    qint64 key = 0;
    int vrType = 0;
    bool isEmpty() const { return target == StatementDrill::Target::None; }
};
DrillRequest statementDrillDown(const StatementKind *kind, const engine::ReportGrid &grid, int row);
DrillRequest statementDrillDown(const StatementKind *kind, const engine::ReportTable &grid,
                                int row);

// The width percentages of a kind's layout for a grid of `cols` columns (columns past those
// named take restWidth when it is set).
QList<double> statementWidthPercents(const StatementKind &kind, const InventorySelection &selection,
                                     int cols);

// The amounts allocated against the year's documents of one type (10 sales invoices, 12
// purchase invoices) by TRANID, from one grouped statement over QEL0024.
std::map<qint64, platform::Money> allocatedAgainst(const platform::Db &db,
                                                   const core::YearContext &year, int vrType);

} // namespace tarvik::reports::trading
