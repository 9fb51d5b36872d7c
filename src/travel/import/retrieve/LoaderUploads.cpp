/*
 * Takes all uploads of one record locator into the folder window as a single booking.
 * sameLocatorUploadsWhole checks them and takeSameLocatorUploads maps them; both get their list
 * from uploadsOfChosen, so they cover the same uploads as long as the pending rows do not change
 * in between. The check has to come first, because mapping writes to the window upload by upload
 * and has no way back. The remaining functions are the steps a system's own check or mapping calls
 * for rows, passengers and segments.
 */
#include "travel/import/retrieve/LoaderUploads.h"

#include "core/session/ProgramTitle.h"
#include "platform/Messages.h"
#include "travel/folder/FolderWindow.h"

#include <algorithm>

namespace tarvik::travel::import::retrieve {

namespace pc = folder::passCol;

// Rows numbered 12, 9 and 12 give 9 and 12. The ascending order matters because uploads are mapped
// in this order and a later one writes over an earlier one. When a number is listed twice, the
// first row's date is kept.
std::vector<SameLocatorUpload> CollectSameLocatorUploads(const std::vector<ChosenUpload> &listRows,
                                                         const QString &locator) {
    std::vector<SameLocatorUpload> out;
    for (const ChosenUpload &row : listRows) {
        // The number is compared as a number, not as the list's text, so 9 sorts before 12.
        const qint64 number = row.uploadNumber();
        // The list's padding rows carry no upload.
        if (row.locator != locator || number == 0)
            continue;
        const bool listed = std::any_of(out.begin(), out.end(), [&](const SameLocatorUpload &u) {
            return u.uploadNo == number;
        });
        if (!listed)
            out.push_back({number, row.locator, row.date});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a.uploadNo < b.uploadNo; });
    return out;
}

namespace {

// The uploads of the chosen row's locator, the chosen one even when the list lacks it.
std::vector<SameLocatorUpload> uploadsOfChosen(const BookingMapping &m) {
    std::vector<ChosenUpload> rows = m.listRows ? *m.listRows : std::vector<ChosenUpload>{};
    // Added last, so that a row already in the list wins over this copy, which is then dropped as
    // a duplicate. Without list rows it is the only candidate.
    rows.push_back(m.chosen);
    return CollectSameLocatorUploads(rows, m.chosen.locator);
}

} // namespace

// The parent must stand in the same upload; a match in another upload does not count. A row whose
// column is Null is counted as well, since a comparison with Null is never true in SQL.
qint64 rowsNamingNothingStaged(const platform::Db &db, qint64 uploadNo, const char *table,
                               const char *parent, const char *column) {
    return platform::toInteger(db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 c WHERE c.UPLOADNO = ? AND NOT EXISTS (SELECT 1 "
                       "FROM %2 p WHERE p.UPLOADNO = c.UPLOADNO AND p.%3 = c.%3)")
            .arg(QLatin1String(table), QLatin1String(parent), QLatin1String(column)),
        {uploadNo}));
}

bool sameLocatorUploadsWhole(BookingMapping &m, UploadCheck check) {
    // Stops at the first fault, so one message appears even if several uploads are incomplete.
    for (const SameLocatorUpload &u : uploadsOfChosen(m)) {
        const std::optional<UploadFault> fault = check(m.db, u.uploadNo);
        if (!fault)
            continue;
        const QString file =
            fault->fileName.trimmed().isEmpty()
                ? QStringLiteral("of upload %1").arg(u.uploadNo)
                : QStringLiteral("%1 (upload %2)").arg(fault->fileName.trimmed()).arg(u.uploadNo);
        platform::Messages::show(
            QStringLiteral("The booking file %1 is incomplete: %2. Nothing of the booking was "
                           "taken into the folder; it stays in the pending list.")
                .arg(file, fault->reason),
            core::programTitle(), platform::Buttons::Ok, platform::Icon::Exclamation);
        return false;
    }
    return true;
}

void takeSameLocatorUploads(BookingMapping &m, UploadMapping mapUpload) {
    // Written before the loop so that the boxes hold the chosen row's values even if no upload
    // number could be read and the loop has nothing to do.
    m.window.setBox(QStringLiteral("txtRcl"), m.chosen.locator);
    m.window.setBox(QStringLiteral("txtDte"), m.chosen.date);
    for (const SameLocatorUpload &u : uploadsOfChosen(m)) {
        m.window.setBox(QStringLiteral("txtRcl"), u.locator);
        m.window.setBox(QStringLiteral("txtDte"), u.date);
        mapUpload(m, u.uploadNo);
    }
}

void noteUploadedFile(folder::FolderWindow &window, qint64 uploadNo, ReservationSystem system) {
    auto &files = window.FolderUploadedFiles;
    // Number and system together identify an upload; the same number under another system gets its
    // own entry.
    const bool noted = std::any_of(files.begin(), files.end(), [&](const folder::StagedUpload &u) {
        return u.uploadNo == uploadNo && u.system == system;
    });
    if (!noted)
        files.push_back({uploadNo, system});
}

// The whole grid is searched for the name before a free row is considered. In a single pass, an
// empty row above a known passenger would be taken and the passenger entered twice. Names are
// compared trimmed but with case, and row 0 holds the headings.
int passengerRow(core::STDGRID &passengers, const QString &last, const QString &first) {
    const QString lastName = last.trimmed(), firstName = first.trimmed();
    for (int r = 1; r < passengers.Rows(); ++r)
        if (passengers.Grd(r, pc::Last).trimmed() == lastName &&
            passengers.Grd(r, pc::FirstName).trimmed() == firstName)
            return r;
    for (int r = 1; r < passengers.Rows(); ++r)
        if (passengers.Grd(r, pc::Last).isEmpty() && passengers.Grd(r, pc::FirstName).isEmpty())
            return r;
    // Rows count from 0, so the present row count is the index of the new row: a grid of 8 rows
    // gets row 8 and grows to 9.
    const int row = passengers.Rows();
    ensureRow(passengers, row);
    return row;
}

// All four cells are written each time, so a later upload with an empty title or type clears what
// an earlier one entered. The returned row lets the caller fill further cells of the same
// passenger.
int writePassenger(core::STDGRID &passengers, const QString &last, const QString &first,
                   const QString &title, const QString &type) {
    const int r = passengerRow(passengers, last, first);
    passengers.setGrd(r, pc::Last, last);
    passengers.setGrd(r, pc::FirstName, first);
    passengers.setGrd(r, pc::Title, title);
    passengers.setGrd(r, pc::Type, type);
    return r;
}

void emptySegmentGrid(folder::FolderWindow &window) {
    core::STDGRID &segments = window.GrdAirSeg;
    for (int r = 1; r < segments.Rows(); ++r)
        for (int c = 0; c < segments.Cols(); ++c)
            segments.setGrd(r, c, QString());
}

// With firstColumn 3 the airline is read from column 3 and the destination from column 8, so the
// query must select the six columns side by side in this order.
LoadedSegment loadedSegment(const platform::Row &row, int firstColumn) {
    const auto text = [&](int offset) { return stagedText(row.at(firstColumn + offset)); };
    LoadedSegment s;
    s.airline = text(0);
    s.flightNo = text(1);
    s.bookingClass = text(2);
    s.status = text(3);
    s.from = text(4);
    s.to = text(5);
    return s;
}

// Without segments the arrival point, date and itinerary tick stay as they are, but the segment
// grid is still emptied.
void mapLoadedSegments(folder::FolderWindow &w, const std::vector<LoadedSegment> &segments) {
    if (!segments.empty()) {
        w.setBox(QStringLiteral("txtArrivalPt"), segments.front().to);
        w.setBox(QStringLiteral("DtpDate"), segments.front().departureDate);
        w.setChkItinerary(0, true);
    }
    // Has to come before the first Save: emptying later would wipe whatever the saves had put into
    // the grid. It runs on each call, so rows shown by an earlier call go too.
    emptySegmentGrid(w);
    for (const LoadedSegment &s : segments) {
        w.setBox(QStringLiteral("DtpAirSegDate"), s.departureDate);
        w.setBox(QStringLiteral("txtAirLine"), s.airline);
        w.setBox(QStringLiteral("txtFlightNo"), s.flightNo);
        w.setBox(QStringLiteral("txtClass"), s.bookingClass);
        w.setBox(QStringLiteral("txtAirSegStatus"), s.status);
        w.setBox(QStringLiteral("txtDepCity"), s.from);
        w.setBox(QStringLiteral("txtArrCity"), s.to);
        w.setBox(QStringLiteral("txtDepTime"), s.departureTime);
        w.setBox(QStringLiteral("txtArrTime"), s.arrivalTime);
        w.setBox(QStringLiteral("txtDepTerm"), s.departureTerminal);
        // Unset and empty differ here: an unset value skips the box, while an empty one clears it.
        // The same holds for the check-in and the meal.
        if (s.arrivalTerminal)
            w.setBox(QStringLiteral("txtArrTerm"), *s.arrivalTerminal);
        if (s.checkIn)
            w.setBox(QStringLiteral("txtChkIn"), *s.checkIn);
        w.setBox(QStringLiteral("DtpArrDate"), s.arrivalDate);
        w.setBox(QStringLiteral("txtFltTime"), s.flightTime);
        if (s.meal)
            w.setBox(QStringLiteral("txtMealInfo"), *s.meal);
        w.setBox(QStringLiteral("txtPNRNo"), s.locator);
        w.setBox(QStringLiteral("txtBaggAllow"), s.baggage);
        w.setBox(QStringLiteral("txtFareBasis"), s.fareBasis);
        // Comes last because the Save works from the boxes, which the next segment then reuses.
        w.cmdAirSegSave_Click();
    }
}

} // namespace tarvik::travel::import::retrieve
