#pragma once

#include "core/grid/GridCells.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/folder/FolderColumns.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tarvik::travel::folder {

// The priced lines of a folder (the rows of GrdPricing) built from its service grids, without a
// window:
//
//     PricingReferences refs(db, folderNo);        // kept while the folder stays open
//     const PricedFolder priced = priceFolderLines(sources, refs);
//
// One line per service row that passes its service's test, in the order tickets, hotel, car,
// tour, rail, cruise, insurance, others, transfers, each in grid order. A line whose stored row
// is invoiced ("Y") is copied from it; any other line is priced afresh: its amounts, the VAT of
// its product, the supplier's default commission and the buy tax code. Amounts are computed in
// Money and written as "0.00" text, plain text ("80", "12.5") or the cell's own text, as each
// column asks. Nothing is written to the database.

// One row of GrdPricing: its 33 cells as text.
struct PricingLine {
    static constexpr int Columns = 33;
    std::array<QString, Columns> cells;
    QString &operator[](int col) { return cells.at(std::size_t(col)); }
    const QString &operator[](int col) const { return cells.at(std::size_t(col)); }
};

// The commission and selling amount a line not yet invoiced was given (typed, or saved), by its
// product, serial number, buy amount and supplier: a line priced afresh with the same four keeps
// them, so a price the user typed survives the rebuild and the reload.
struct KeptPrice {
    platform::Money commission;
    platform::Money sell;
};
class KeptPrices {
public:
    void keep(qint64 product, qint64 serial, platform::Money buy, qint64 supplier, KeptPrice price);
    std::optional<KeptPrice> find(qint64 product, qint64 serial, platform::Money buy,
                                  qint64 supplier) const;
    // The lines of a pricing grid that are not invoiced, with a serial number.
    static KeptPrices ofGrid(const core::GridCells &pricing);

private:
    std::map<std::tuple<qint64, qint64, qint64, qint64>, KeptPrice> prices_;
};

// What the pricing reads from the database, read when first needed and kept, so that a rebuild
// over the same folder reads nothing again: the folder's invoiced rows, the products' tax codes
// and rates, the suppliers' default commissions, city names and the airlines' canned messages.
// The owner drops it when the folder is loaded, saved or reloaded, or the company changes.
class PricingReferences {
public:
    PricingReferences(platform::Db db, QString folderNo);

    const QString &folderNo() const { return folderNo_; }

    // The folder's invoiced row of a product for a line: the one with the line's serial number;
    // a row stored without one is found by the buy amount, unless `taken` already holds it (one
    // stored row keeps one line). nullptr when none.
    const platform::Row *invoicedRow(qint64 product, qint64 serial, platform::Money buy,
                                     const QSet<const platform::Row *> &taken = {});
    // The prices of the folder's stored lines that are not invoiced.
    const KeptPrices &storedPrices();

    struct ProductTax {
        qint64 taxNo = 0;
        platform::Money rate;
    };
    // The product's tax code and rate; none without a product row.
    std::optional<ProductTax> productTax(qint64 product);
    // The supplier's default commission percentage for the product; none without a row.
    std::optional<platform::Money> defaultCommission(qint64 supplier, qint64 product);
    // CityCodes.CITYNAME of a city code; none when the code is unknown.
    std::optional<QString> cityName(const QString &cityId);
    // The canned messages tied to an airline, in message order.
    const QStringList &airlineMessages(const QString &airlineCode);

private:
    void loadInvoiced();

    platform::Db db_;
    QString folderNo_;
    bool invoicedLoaded_ = false;
    std::vector<platform::Row> invoiced_;
    KeptPrices stored_;
    QHash<qint64, std::optional<ProductTax>> taxes_;
    std::map<std::pair<qint64, qint64>, std::optional<platform::Money>> commissions_;
    QHash<QString, std::optional<QString>> cities_;
    QHash<QString, QStringList> airlineMessages_;
};

// The grids and boxes of the folder window that the pricing reads.
struct PricingSources {
    QString arrivalPoint; // txtArrivalPt
    QString pnr;          // GrdAirSeg (1, 8): the same for every ticket of the folder
    const core::GridCells *tickets = nullptr;
    const core::GridCells *hotel = nullptr;
    const core::GridCells *car = nullptr;
    const core::GridCells *tour = nullptr;
    const core::GridCells *rail = nullptr;
    const core::GridCells *cruise = nullptr;
    const core::GridCells *insurance = nullptr;
    const core::GridCells *others = nullptr;
    const core::GridCells *transfers = nullptr;
    // The passenger type of a ticket's Pax text (FindPTypeFromPassGrid); unset: none.
    std::function<QString(const QString &pax)> passengerType;
    // The prices the window's grid shows before the rebuild, which win over the stored ones.
    const KeptPrices *shownPrices = nullptr;
};

struct PricedFolder {
    std::vector<PricingLine> lines;
    // The canned messages of the airlines of the tickets priced afresh, in order, for the notes.
    QStringList airlineMessages;
};

PricedFolder priceFolderLines(const PricingSources &sources, PricingReferences &references);

// The nine service grids in pricing order.
inline constexpr std::array<FolderGrid, 9> kPricedGrids = {
    FolderGrid::GrdAirTickets, FolderGrid::GrdHotel,  FolderGrid::GrdCar,
    FolderGrid::GrdTour,       FolderGrid::GrdRail,   FolderGrid::GrdCruise,
    FolderGrid::GrdInsurance,  FolderGrid::GrdOthers, FolderGrid::GrdTransfers};

// Numbers the filled rows of a service grid in its last column: a row without a number above 0
// gets its ordinal among the filled rows, or, when another row of the grid holds that number,
// the next number no row holds. A row keeps the number it has.
void numberServiceRows(core::GridCells &grid, FolderGrid which);

// The two texts the pricing writes amounts in: "0.00" ("" stays ""), and the shortest plain
// decimal text ("80", "12.5").
QString pricingTwoDecimals(const QString &cellText);
QString pricingPlain(platform::Money amount);

} // namespace tarvik::travel::folder
