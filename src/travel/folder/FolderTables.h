#pragma once

#include <QString>
#include <array>
#include <vector>

namespace tarvik::travel::folder {

// The fourteen folder tables, in the order a full save deletes them.
enum class FolderTable {
    FolderMaster,
    PassengerMaster,
    AirSegDetails,
    AirTicketDetails,
    FolderPriceDetails,
    CarDetails,
    HotelDetails,
    HOTELTRANS,
    InsuranceDetails,
    OthersDetails,
    TourDetails,
    RailDetails,
    CruiseDetails,
    TransfersDetails,
};
inline constexpr std::array<FolderTable, 14> kFolderTables = {
    FolderTable::FolderMaster,     FolderTable::PassengerMaster,    FolderTable::AirSegDetails,
    FolderTable::AirTicketDetails, FolderTable::FolderPriceDetails, FolderTable::CarDetails,
    FolderTable::HotelDetails,     FolderTable::HOTELTRANS,         FolderTable::InsuranceDetails,
    FolderTable::OthersDetails,    FolderTable::TourDetails,        FolderTable::RailDetails,
    FolderTable::CruiseDetails,    FolderTable::TransfersDetails,
};

// How a column's value is made from the window's text when it is stored.
enum class ColumnKind {
    Text,          // as typed
    Trimmed,       // leading and trailing blanks removed
    Integer,       // the whole number the text begins with, 0 when none
    Amount,        // the amount the text begins with, exactly
    NumberText,    // the number the text begins with, as text ("0930" -> "930")
    DateOrWorking, // "dd/MMM/yyyy"; empty: the working date
    DateOr1900,    // empty: 1 January 1900
    DateOrNull,    // empty: no date
    Flag,          // 0 or 1
    Computed,      // set by the save itself (the folder number, the status, ...)
    WindowOnly,    // read from the window by the save, never stored
};

struct FolderColumn {
    const char *name;
    ColumnKind kind;
    int gridColumn; // -1: a header box, the save's own value, or a store column
};

struct FolderTableSpec {
    FolderTable table;
    const char *name;
    std::vector<FolderColumn> columns;
    // The grid's serial-number column (the last one) or -1.
    int serialColumn = -1;
};

// The one map of each table's columns to the window's grid columns; the store and the window
// both read it.
const FolderTableSpec &folderTable(FolderTable table);
QString folderTableName(FolderTable table);

// The folder's states (cmbStatus list index).
enum class FolderStatus {
    Open = 0,
    Saved = 1,
    Invoiced = 2,
    Refund = 3,
    Cancelled = 4,
    PartialRefund = 5
};
// "Open", "Saved", "Invoiced", "Refund", "Cancelled", "Partial Refund"; "" for anything else.
QString folderStatusWord(int status);

// The states of a priced line (FolderPriceDetails.INVOICED): blank or empty while open.
namespace priceLineState {
inline const QString Invoiced = QStringLiteral("Y");
inline const QString Refunded = QStringLiteral("R");
inline const QString PartlyRefunded = QStringLiteral("PR");
inline const QString Cancelled = QStringLiteral("C");
inline const QString InBookingConfirmation = QStringLiteral("B");
} // namespace priceLineState

} // namespace tarvik::travel::folder
