#pragma once

#include "travel/import/StagedBookings.h"
#include "travel/import/retrieve/BookingMapping.h"

#include <QString>
#include <optional>
#include <vector>

// Bookings the outside loader stages (Amadeus, Worldspan): every upload of one record locator is
// taken together, and their mappings share how they find rows of the folder window.
namespace tarvik::travel::import::retrieve {

// One upload of the booking, as the pending list shows it.
struct SameLocatorUpload {
    qint64 uploadNo = 0; // "UpLoadNo", list column 3
    QString locator;     // "PNRNO", column 2
    QString date;        // "PNRDATE", column 6
};

// The uploads of the list rows whose locator is exactly `locator`, each once, by upload number
// (the list's own order among them is the database's, or the consultant's sort).
std::vector<SameLocatorUpload> CollectSameLocatorUploads(const std::vector<ChosenUpload> &listRows,
                                                         const QString &locator);

// One upload into the window.
using UploadMapping = void (*)(BookingMapping &, qint64 uploadNo);

// Why an upload is not the whole booking its own rows declare (a count of passengers, one header
// row, a fare's passenger), with the booking file's name as the loader staged it.
struct UploadFault {
    QString fileName;
    QString reason;
};
using UploadCheck = std::optional<UploadFault> (*)(const platform::Db &, qint64 uploadNo);

// The rows of `table` in the upload whose `column` names no row of `parent` in it (by the same
// column): rows whose passenger, fare or ticket was cut off. Table and column names are constants.
qint64 rowsNamingNothingStaged(const platform::Db &db, qint64 uploadNo, const char *table,
                               const char *parent, const char *column);

// Every upload of the chosen row's locator checked before anything goes into the window: the
// first that is not whole is named (file, upload, reason) in a message and false ends the
// retrieve with the window as it was and the uploads still listed.
bool sameLocatorUploadsWhole(BookingMapping &mapping, UploadCheck check);

// The chosen row's locator and date into txtRcl and txtDte, then every upload of that locator
// through `mapUpload`, each with its own txtRcl and txtDte; the chosen upload is taken even when
// the list given lacks it.
void takeSameLocatorUploads(BookingMapping &mapping, UploadMapping mapUpload);

// The upload goes into FolderUploadedFiles (once), so the folder's save clears its staged rows.
void noteUploadedFile(folder::FolderWindow &window, qint64 uploadNo, ReservationSystem system);

// The passenger row of a name: the row already holding it, else the first empty one, else a new
// row at the end.
int passengerRow(core::STDGRID &passengers, const QString &last, const QString &first);
// The passenger's names, title and type into its row; gives the row.
int writePassenger(core::STDGRID &passengers, const QString &last, const QString &first,
                   const QString &title, const QString &type);

// The segment grid's cells emptied, its headings and rows kept; the segment store is not touched.
void emptySegmentGrid(folder::FolderWindow &window);

// One staged air segment as the segment frame's boxes take it, dates as the window shows them. A
// box the reservation system does not stage (unset) keeps what it holds.
struct LoadedSegment {
    QString departureDate, airline, flightNo, bookingClass, status, from, to, departureTime,
        arrivalTime, departureTerminal, arrivalDate, flightTime, locator, baggage, fareBasis;
    std::optional<QString> arrivalTerminal, checkIn, meal;
};

// A segment row's airline, flight, class, status, origin and destination, staged in six columns
// from `firstColumn` on; the rest is the reader's to fill.
LoadedSegment loadedSegment(const platform::Row &row, int firstColumn);

// The itinerary opens on the first segment (its arrival point and date, the air line ticked), the
// segment grid is emptied, then each segment goes through the frame's boxes and its Save.
void mapLoadedSegments(folder::FolderWindow &window, const std::vector<LoadedSegment> &segments);

} // namespace tarvik::travel::import::retrieve
