/*
 * Joins the families' statement entries into one table on first use and looks entries up in it by
 * exact heading. The entry found then decides what a double-clicked row opens and how wide the
 * columns are. Entries for stock documents are made in two steps tied together by position:
 * documentFamily lays down four of them and pageFamily adds their paged builders by index.
 */
#include "reports/trading/StatementKinds.h"

#include "core/posting/PostingSql.h"
#include "reports/books/VoucherDrillDown.h"

namespace tarvik::reports::trading {

const std::vector<StatementKind> &statementKinds() {
    static const std::vector<StatementKind> kinds = [] {
        std::vector<StatementKind> all;
        // An initializer list's elements are const, so each family is copied out and its entries
        // are moved from that copy. The order matters if a heading occurs twice: statementKind
        // scans from the front and returns the earlier family's entry.
        for (std::vector<StatementKind> family :
             {partyStatementKinds(), registerKinds(), dayBookKinds(), lastBalanceKinds(),
              ageingKinds(), quantitativeKinds(), areaRepKinds()})
            for (StatementKind &k : family)
                all.push_back(std::move(k));
        return all;
    }();
    return kinds;
}

// The pointer refers into the static table, which is not changed once built, so it can be kept.
const StatementKind *statementKind(const QString &heading) {
    for (const StatementKind &k : statementKinds())
        if (k.heading == heading)
            return &k;
    return nullptr;
}

std::vector<StatementKind> documentFamily(const QStringList &headings,
                                          const StatementBuilder &purchases,
                                          const QList<double> &purchaseWidths,
                                          const StatementBuilder &sales,
                                          const QList<double> &salesWidths) {
    using T = StatementDrill::Target;
    // `headings` must hold at least four entries, since at() does not tolerate a missing index.
    // Keep purchases at 0 and 1 and sales at 2 and 3, as pageFamily tells them apart by index
    // alone.
    return {{.heading = headings.at(0),
             .build = purchases,
             .widths = purchaseWidths,
             .drill = {.target = T::Purchase, .vrType = 12}},
            {.heading = headings.at(1),
             .build = purchases,
             .widths = purchaseWidths,
             .drill = {.target = T::Purchase, .vrType = 13}},
            {.heading = headings.at(2),
             .build = sales,
             .widths = salesWidths,
             .drill = {.target = T::Sales, .keyColumn = 0, .vrType = 10}},
            {.heading = headings.at(3),
             .build = sales,
             .widths = salesWidths,
             .drill = {.target = T::SalesReturn, .keyColumn = 0, .vrType = 11}}};
}

void pageFamily(std::vector<StatementKind> &kinds, const FamilyScreens &purchases,
                const FamilyScreens &sales) {
    // Expects just the four entries of documentFamily: in a longer vector everything from index 2
    // on would get the sales builders.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const FamilyScreens &family = i < 2 ? purchases : sales;
        kinds[i].pages = withTotal(family.screen);
        if (family.totalsFollow)
            kinds[i].screen = family.screen;
    }
}

namespace {

template <typename Grid>
DrillRequest drillDown(const StatementKind *kind, const Grid &grid, int row) {
    if (!kind || kind->drill.target == StatementDrill::Target::None || row < 1 ||
        row >= grid.rows())
        return {};
    const int last = grid.cols() - 1;
    // With 11 columns a keyColumn of -1 reads column 10, while 0 reads the first.
    const int column = kind->drill.keyColumn < 0 ? last : kind->drill.keyColumn;
    const qint64 key = books::cellValue(grid.text(row, column));
    if (key <= 0)
        return {};
    if (kind->drill.lastColumnPositive && books::cellValue(grid.text(row, last)) <= 0)
        return {};
    return {kind->drill.target, key, kind->drill.vrType};
}

} // namespace

DrillRequest statementDrillDown(const StatementKind *kind, const engine::ReportGrid &grid,
                                int row) {
    return drillDown(kind, grid, row);
}

DrillRequest statementDrillDown(const StatementKind *kind, const engine::ReportTable &grid,
                                int row) {
    return drillDown(kind, grid, row);
}

QList<double> statementWidthPercents(const StatementKind &kind, const InventorySelection &selection,
                                     int cols) {
    QList<double> percents = kind.widthsFor ? kind.widthsFor(selection) : kind.widths;
    // Widths 40 and 20 with a restWidth of 10 and five columns give 40, 20, 10, 10, 10. A list
    // already longer than `cols` is not cut, and without restWidth it may stay shorter.
    while (kind.restWidth && percents.size() < cols)
        percents << *kind.restWidth;
    return percents;
}

std::map<qint64, platform::Money> allocatedAgainst(const platform::Db &db,
                                                   const core::YearContext &year, int vrType) {
    std::map<qint64, platform::Money> allocated;
    // Grouping yields one row per TRANID, so plain assignment is enough. A document with no
    // allocation rows is absent from the map, not present with zero.
    db.forEach(QStringLiteral("SELECT TRANID, %1 AS GTRECEIPT FROM QEL0024 WHERE VRTYPE = ? AND "
                              "YEARID = ? GROUP BY TRANID")
                   .arg(core::unitsSum(QStringLiteral("AGEAMT"))),
               {vrType, year.yearId}, [&](const platform::Row &r) {
                   allocated[r.integer(QStringLiteral("TRANID"))] =
                       platform::Money::fromUnitsVariant(r.value(QStringLiteral("GTRECEIPT")));
                   return true;
               });
    return allocated;
}

} // namespace tarvik::reports::trading
