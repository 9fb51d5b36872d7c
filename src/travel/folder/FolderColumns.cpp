/*
 * Describes how each grid of the folder window is laid out and works out its column widths. A
 * single static table holds one entry per grid, and folderGrid picks from it by enum value. The
 * hidden-column test and the width calculation both go through folderGrid, so a change to an entry
 * reaches both. A width comes from the number of characters in the heading entry, which means that
 * the blanks inside the heading strings are data and must not be tidied away.
 */
#include "travel/folder/FolderColumns.h"

namespace tarvik::travel::folder {

namespace {

// The twips one character of a heading entry stands for.
constexpr qint64 kTwipsPerCharacter = 100;

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. Entries must stand in the order of the FolderGrid enumerators, because the look-up goes
// by position and does not compare the grid field. In each entry the column count comes before the
// row count, and an entry that leaves out the last list has no amount columns. Hidden runs must
// match the empty headings: in GrdCar, Voucher is column 11 and the seven bars after it put Pay
// Method at 18, so the run is 12 to 17.
const std::vector<FolderGridSpec> &specs() {
    static const std::vector<FolderGridSpec> all = {
        {FolderGrid::GrdPass,
         "GrdPass",
         "Last                        |First Name                              |Title              "
         "      |Type             |Telephone             |DOB                        |Notes        "
         "  |Profile ID         |Air      |Hotel  |Car     |Tour   |Rail     |Cruise "
         "|Insurance|Others|Transfers",
         50,
         10,
         {},
         FolderTable::PassengerMaster},
        {FolderGrid::GrdAirSeg,
         "GrdAirSeg",
         "<Airline            |Flt. No.         |Date              |From             |To           "
         "     |Dep             |Arr.          |Status       |PNR         ",
         32,
         10,
         {},
         FolderTable::AirSegDetails},
        {FolderGrid::GrdAirTickets,
         "GrdAirTickets",
         "Pax             |Ticket No     |Type      |Airline       |From               |To         "
         "    |Payable        |Vendor                         |Status   |VLocator",
         100,
         12,
         {},
         FolderTable::AirTicketDetails,
         {6}},
        {FolderGrid::GrdPricing,
         "GrdPricing",
         "Type     |Description                   |I      |Net Fare      |Tax            |Other    "
         "     |Buy           |Comm.          |Sell             |VAT         |Payable  ",
         33,
         10,
         {},
         FolderTable::FolderPriceDetails,
         {3, 4, 5, 6, 7, 8, 9, 10}},
        {FolderGrid::GrdHotel,
         "GrdHotel",
         "Supplier            |Hotel Name      |Rooms      |Type         |DateIn         |DateOut  "
         "      |Nights        |Status         |Payable     |Voucher   "
         "|||||||||||||||||||||||||||||||||Guest              ",
         100,
         12,
         {{10, 41}},
         FolderTable::HotelDetails,
         {8}},
        {FolderGrid::GrdCar,
         "GrdCar",
         "Supplier                    |Type        |Pick Up   |DropOff |Date        |Date        "
         "|Days      |Rate        |Km      |Status      |Payable    |Voucher |||||||Pay Method     "
         "              ",
         100,
         12,
         {{12, 17}},
         FolderTable::CarDetails,
         {7, 10}},
        {FolderGrid::GrdOthers,
         "GrdOthers",
         "Code    |Description                       |Unit          |Qty          |Rate         "
         "|Discount   |Amount     |VATCode   |Total            |Vendor                |",
         100,
         12,
         {},
         FolderTable::OthersDetails,
         {4, 6, 8}},
        {FolderGrid::GrdTour,
         "GrdTour",
         "Supplier                  |Type        |PickUp        |Dropoff     |Date         |Date   "
         "     |Days       |Status     |Payable        |VATCode  |Voucher ||||||||Pay Method       "
         "            ",
         100,
         12,
         {{11, 17}},
         FolderTable::TourDetails,
         {8}},
        {FolderGrid::GrdRail,
         "GrdRail",
         "Supplier               |Type    |From        |DepDate   |DepTime  |To           |ArrDate "
         "   |ArrTime   |Status   |Amount    |VATCode  |Voucher |||||||Pay Method                  "
         "    |||||Passenger         ",
         100,
         12,
         {{12, 17}, {19, 22}},
         FolderTable::RailDetails,
         {9}},
        {FolderGrid::GrdCruise,
         "GrdCruise",
         "Supplier               |Type    |From        |DepDate   |DepTime  |To           |ArrDate "
         "   |ArrTime   |Status   |Amount    |VATCode  |Voucher |||||||Pay Method                  "
         "    ",
         100,
         12,
         {{12, 17}},
         FolderTable::CruiseDetails,
         {9}},
        {FolderGrid::GrdInsurance,
         "GrdInsurance",
         "Passenger               |Supplier               |Type             |Region            "
         "|DateF             |DateT             |Days      |Status           |Gross          "
         "|Payable          |Policy number||||||||Pay Method                      ",
         100,
         12,
         {{11, 17}},
         FolderTable::InsuranceDetails,
         {8, 9}},
        {FolderGrid::GrdTransfers,
         "GrdTransfers",
         "Supplier            |Provider    |From        |To           |Date               |Pickup "
         "Time|Vehicle type|Flight No   |Status   |Payable    |VATCode  |Pay Method                "
         "   |Supplier Ref      |Comments      ",
         100,
         12,
         {},
         FolderTable::TransfersDetails,
         {9}},
        {FolderGrid::GrdHistory,
         "GrdHistory",
         "Sl. No | User                    | Date               |< Time               | Action     "
         "                         | Details                                                       "
         "      | Alert Date          | Alert Time          | Status     | Assigned               ",
         12,
         10,
         {},
         std::nullopt},
        {FolderGrid::flxHotelZoom, "flxHotelZoom", "", 11, 2, {}, FolderTable::HOTELTRANS},
    };
    return all;
}

} // namespace

// The enum value is used directly as an index with no range check, so a new enumerator needs its
// entry in the table at the same position.
const FolderGridSpec &folderGrid(FolderGrid grid) {
    return specs()[std::size_t(grid)];
}

// Both ends of a run count as hidden: for GrdCar, 12 and 17 give true, 11 and 18 give false. Only
// the runs are consulted, so a column past the last heading, such as 20 in GrdCar, gives false
// here although its width is 0.
bool isHiddenColumn(FolderGrid grid, int col) {
    for (const auto &[first, last] : folderGrid(grid).hiddenRuns)
        if (col >= first && col <= last)
            return true;
    return false;
}

QList<qint64> folderGridWidths(FolderGrid grid) {
    const FolderGridSpec &spec = folderGrid(grid);
    const QStringList entries = QString::fromLatin1(spec.formatString).split(QLatin1Char('|'));
    // Splitting an empty string still yields one empty entry. Without this test the first column
    // of flxHotelZoom, which has no headings, would be given the minimum width instead of 0.
    const qsizetype named = spec.formatString[0] == '\0' ? 0 : entries.size();
    QList<qint64> widths;
    // The result has exactly one width per column of the grid, however many headings there are.
    // GrdAirSeg names 9 of its 32 columns, so columns 9 to 31 get 0, among them the store position
    // in column 10.
    for (int c = 0; c < spec.cols; ++c) {
        // The comparison with the number of headings also keeps entries.at(c) below within its
        // range.
        if (c >= named || isHiddenColumn(grid, c)) {
            widths << 0;
            continue;
        }
        QString entry = entries.at(c);
        // A leading <, > or ^ is the alignment mark of the heading format, not part of its text,
        // so it must go before the characters are counted.
        if (entry.startsWith(QLatin1Char('<')) || entry.startsWith(QLatin1Char('>')) ||
            entry.startsWith(QLatin1Char('^')))
            entry.remove(0, 1);
        // Blanks count like letters: "Sl. No " has 7 characters and gives 700 twips. An empty
        // entry outside the hidden runs still gets 100, as does column 10 of GrdOthers, which
        // exists because its heading string ends with a bar.
        widths << std::max<qint64>(entry.size(), 1) * kTwipsPerCharacter;
    }
    return widths;
}

} // namespace tarvik::travel::folder
