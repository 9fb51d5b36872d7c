#pragma once

#include "travel/folder/FolderTables.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::travel::folder {

// The grids of the folder window, in the order ClearGrid empties them.
enum class FolderGrid {
    GrdPass,
    GrdAirSeg,
    GrdAirTickets,
    GrdPricing,
    GrdHotel,
    GrdCar,
    GrdOthers,
    GrdTour,
    GrdRail,
    GrdCruise,
    GrdInsurance,
    GrdTransfers,
    GrdHistory,
    flxHotelZoom,
};
inline constexpr int kFolderGridCount = 14;

// How a grid looks when it is emptied: its heading row, its size and the columns shown with width
// 0. Columns past the heading's entries carry values the user does not edit and are not shown.
struct FolderGridSpec {
    FolderGrid grid;
    const char *name;         // the control's name ("GrdPass")
    const char *formatString; // headings; the blanks of an entry give its width
    int cols;
    int rows;                                    // the heading row included
    std::vector<std::pair<int, int>> hiddenRuns; // first and last column of each hidden run
    std::optional<FolderTable> table;            // the table the grid's rows are stored in
    QList<int> amountColumns;                    // shown with two decimals ("250.00")
};

const FolderGridSpec &folderGrid(FolderGrid grid);
// The width of each column in twips: from the heading's blanks, 0 for a hidden column.
QList<qint64> folderGridWidths(FolderGrid grid);
bool isHiddenColumn(FolderGrid grid, int col);

// Column numbers of each grid, by what the column holds.
namespace passCol {
inline constexpr int Last = 0, FirstName = 1, Title = 2, Type = 3, Telephone = 4, DOB = 5,
                     Notes = 6, ProfileId = 7, Air = 8, Transfers = 16;
}
namespace segCol {
inline constexpr int Airline = 0, Flight = 1, Date = 2, From = 3, To = 4, Dep = 5, Arr = 6,
                     Status = 7, Pnr = 8, StorePosition = 10, Class = 11, Seats = 12,
                     StatusCode = 13, OpenSeg = 14, S = 15, FareBasis = 16, DepTerm = 17,
                     ChkIn = 18, BookedVia = 19, ArrDate = 20, ArrTerm = 21, FltTime = 22,
                     BaggAllow = 23, MealsInfo = 24, SeatInfo = 25, Slno = 26;
}
namespace ticketCol {
inline constexpr int Pax = 0, TicketNo = 1, Type = 2, Airline = 3, From = 4, To = 5, Payable = 6,
                     Vendor = 7, Status = 8, VLocator = 9, SupplierCode = 10, PricedPayable = 11,
                     PricedInvoiced = 12, FileName = 32, Gds = 34, Bsp = 64, TicketDate = 65,
                     CommissionOnly = 66, ValidatingCode = 69, AdmType = 71, AdmMode = 72,
                     Grnino = 73, Slno = 99;
}
namespace priceCol {
inline constexpr int Type = 0, Description = 1, Invoiced = 2, NetFare = 3, Tax = 4, Other = 5,
                     Buy = 6, Comm = 7, Sell = 8, VAT = 9, Payable = 10, SupplierCode = 15,
                     TaxNo = 16, Product = 17, TicketAmount = 18, SupplierName = 19,
                     ChosenVatRate = 21, PayMode = 25, BuyTaxNo = 26, ProjectId = 27,
                     ProjectName = 28, PassengerType = 29, AirId = 30, ArrivalPoint = 31, Slno = 32;
}
namespace hotelCol {
inline constexpr int Supplier = 0, HotelName = 1, Payable = 8, SupplierCode = 10,
                     PricedPayable = 11, PricedInvoiced = 12, CommOn = 45, AmountHc = 46,
                     ItemNo = 47, Slno = 99;
}
namespace zoomCol {
inline constexpr int MapRow = 0, FolderNo = 1, ItemNo = 2, RoomDate = 3, Kind = 9, SellTemp = 10;
}
namespace carCol {
inline constexpr int Payable = 10, PricedPayable = 13, PricedInvoiced = 14, AmountLc = 20,
                     AmountHc = 21, CommOn = 22, Slno = 99;
}
namespace insuranceCol {
inline constexpr int Gross = 8, Payable = 9, PricedPayable = 12, PricedInvoiced = 13, Slno = 99;
}
namespace othersCol {
inline constexpr int Code = 0, Amount = 6, PricedPayable = 13, PricedInvoiced = 14, Slno = 99;
}
namespace tourCol {
inline constexpr int Payable = 8, PricedInvoiced = 14, AmountLc = 20, AmountHc = 21, CommOn = 22,
                     Slno = 99;
}
namespace railCol {
inline constexpr int DepTime = 4, ArrTime = 7, Amount = 9, AmountLc = 20, AmountHc = 21,
                     CommOn = 22, Slno = 99;
}
namespace cruiseCol {
inline constexpr int DepTime = 4, ArrTime = 7, Amount = 9, Slno = 99;
}
namespace transferCol {
inline constexpr int DepTime = 5, Payable = 9, Slno = 99;
}
namespace historyCol {
inline constexpr int SlNo = 0, User = 1, Date = 2, Time = 3, Action = 4, Details = 5, AlertDate = 6,
                     AlertTime = 7, Status = 8, Assigned = 9, ActionId = 10, Id = 11;
}

} // namespace tarvik::travel::folder
