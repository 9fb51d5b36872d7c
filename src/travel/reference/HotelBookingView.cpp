/*
 * Runs the two queries behind the hotel booking view and builds the text its previews need.
 * bookingSummary yields the lines per night and room type, and bookingFolders lists the passengers
 * behind one of them, for the status that statusForColumn derives from a column. The selection
 * formula functions express the same filters as text for the report side, on the fields of two
 * views, and the parameter functions fill the headings. Nothing is kept between calls, so the
 * caller passes the same hotel, project and dates to a query and to its preview.
 */
#include "travel/reference/HotelBookingView.h"

#include "platform/Dates.h"
#include "reports/engine/FormulaText.h"

namespace tarvik::travel::reference {

using platform::Db;
using platform::Money;
using reports::engine::FormulaText;

namespace {

// Both queries append another INNER JOIN directly to this text, so the blank at its end has to
// stay. A change to these joins changes the summary and the folder list together, which keeps the
// two on the same rows.
const QString nightsOfItems = QStringLiteral(
    "FROM HOTELTRANS INNER JOIN HotelDetails ON HOTELTRANS.FOLDERNO = HotelDetails.FOLDERNO "
    "INNER JOIN FolderMaster ON HOTELTRANS.FOLDERNO = FolderMaster.FOLDERNO ");

} // namespace

// The joins to HOTE102 and HOTE104 are inner, so a night without an allotment row for its room
// type yields no line, even if folders hold rooms on it. Commitment stands in GROUP BY because it
// is selected without an aggregate; two different commitments for one night and type therefore
// give two lines.
std::vector<BookingSummaryLine> bookingSummary(const Db &db, const QString &hid, const QString &pid,
                                               const QDate &from, const QDate &to) {
    // Each CASE adds a row's rooms to one sum only, by folder status. FCount has no such test: a
    // row whose folder has a status other than 1 or 2 raises the count but neither sum.
    const QString sql =
        QStringLiteral("SELECT HOTELTRANS.ROOMDATE, HotelDetails.TYPE, HOTE104.Commitment AS "
                       "CommitRooms, SUM(CASE WHEN FolderMaster.STATUS = 1 THEN HOTELTRANS.ROOMS "
                       "ELSE 0 END) AS Confirmed, SUM(CASE WHEN FolderMaster.STATUS = 2 THEN "
                       "HOTELTRANS.ROOMS ELSE 0 END) AS Invoiced, COUNT(HOTELTRANS.FOLDERNO) AS "
                       "FCount ") +
        nightsOfItems +
        QStringLiteral("INNER JOIN HOTE102 ON HotelDetails.HOTELLOC = HOTE102.HID AND "
                       "HotelDetails.SUPPRTYCODE = HOTE102.PRTYCODE AND HotelDetails.PID = "
                       "HOTE102.PID INNER JOIN HOTE104 ON HOTE104.RRID = HOTE102.RRID AND "
                       "HOTE104.TYPE = HotelDetails.TYPE AND HOTE104.RBDate = HOTELTRANS.ROOMDATE "
                       "WHERE HotelDetails.HOTELLOC = ? AND HotelDetails.PID = ? AND "
                       "HOTELTRANS.ROOMDATE BETWEEN ? AND ? GROUP BY HOTELTRANS.ROOMDATE, "
                       "HotelDetails.TYPE, HOTE104.Commitment ORDER BY HOTELTRANS.ROOMDATE, "
                       "HotelDetails.TYPE");
    std::vector<BookingSummaryLine> lines;
    // The values are bound by position: hotel, project, first night, last night. BETWEEN includes
    // both ends.
    for (const auto &r : db.rows(
             sql, {hid, pid, platform::dates::toVariant(from), platform::dates::toVariant(to)})) {
        BookingSummaryLine l;
        l.night = r.date(QStringLiteral("ROOMDATE"));
        l.type = r.text(QStringLiteral("TYPE"));
        l.commitment = r.money(QStringLiteral("CommitRooms"));
        l.confirmed = r.integer(QStringLiteral("Confirmed"));
        l.invoiced = r.integer(QStringLiteral("Invoiced"));
        // The room counts are made Money so that they can be taken from the commitment. With 10
        // committed, 4 confirmed and 3 invoiced the balance is 3; with 8 confirmed it is -1, as
        // nothing stops it at zero.
        l.balance = l.commitment - Money::fromWhole(l.confirmed) - Money::fromWhole(l.invoiced);
        l.folderCount = r.integer(QStringLiteral("FCount"));
        lines.push_back(l);
    }
    return lines;
}

// PassengerMaster is joined by folder, so a folder with two passengers gives two lines, each with
// the full ROOMS of the night row. Adding up rooms over the lines would count that folder twice. A
// folder without a passenger row, or whose PRTYCODE is not in QEL0002, is not listed.
std::vector<BookingFolderLine> bookingFolders(const Db &db, const QString &hid, const QString &pid,
                                              const QDate &night, const QString &type, int status) {
    const QString sql =
        QStringLiteral("SELECT HOTELTRANS.FOLDERNO, QEL0002.PRTYNAME, PassengerMaster.LASTNAME, "
                       "PassengerMaster.FIRSTNAME, HOTELTRANS.ROOMS, PassengerMaster.NOTES ") +
        nightsOfItems +
        QStringLiteral("INNER JOIN PassengerMaster ON FolderMaster.FOLDERNO = "
                       "PassengerMaster.FOLDERNO INNER JOIN QEL0002 ON FolderMaster.PRTYCODE = "
                       "QEL0002.PRTYCODE WHERE HotelDetails.HOTELLOC = ? AND HotelDetails.PID = ? "
                       "AND HOTELTRANS.ROOMDATE = ? AND HotelDetails.TYPE = ? AND "
                       "FolderMaster.STATUS = ? ORDER BY HOTELTRANS.FOLDERNO");
    std::vector<BookingFolderLine> lines;
    for (const auto &r :
         db.rows(sql, {hid, pid, platform::dates::toVariant(night), type, status})) {
        BookingFolderLine l;
        l.folderNo = r.text(QStringLiteral("FOLDERNO"));
        l.customer = r.text(QStringLiteral("PRTYNAME"));
        // A name with a missing part shows empty, as the joined text would be Null.
        if (!r.isNull(QStringLiteral("LASTNAME")) && !r.isNull(QStringLiteral("FIRSTNAME")))
            l.leadGuest = r.text(QStringLiteral("LASTNAME")) + QLatin1Char(' ') +
                          r.text(QStringLiteral("FIRSTNAME"));
        l.rooms = r.integer(QStringLiteral("ROOMS"));
        l.comments = r.text(QStringLiteral("NOTES"));
        lines.push_back(l);
    }
    return lines;
}

// The results match the status values that bookingSummary sums as Confirmed (1) and Invoiced (2).
// Any column other than 3 gives 2.
int statusForColumn(int column) {
    return column == 3 ? 1 : 2;
}

// Each filter is added only when it has a value, so with no dates, hotel or project no condition
// is added at all. A To date without a From date leaves the nights unrestricted.
QString summarySelectionFormula(const QDate &from, const QDate &to, const QString &hid,
                                const QString &pid) {
    const QString view = QStringLiteral("QHotelBVSummary");
    const QString night = FormulaText::field(view, QStringLiteral("ROOMDATE"));
    FormulaText f;
    if (from.isValid() && to.isValid())
        f.dateRange(night, from, to);
    else if (from.isValid())
        f.add(night + QStringLiteral(" >= ") + FormulaText::date(from));
    if (!hid.isEmpty())
        f.equals(FormulaText::field(view, QStringLiteral("HOTELLOC")), hid);
    if (!pid.isEmpty())
        f.equals(FormulaText::field(view, QStringLiteral("PID")), pid);
    return f.text();
}

// Unlike in the summary formula, hotel and project are added even when empty, so an empty one is
// still a condition and does not widen the selection.
QString detailsSelectionFormula(const QDate &night, const QString &hid, const QString &pid,
                                const QString &type, int status) {
    const QString view = QStringLiteral("QHotelBVDetails");
    FormulaText f;
    if (night.isValid())
        f.equals(FormulaText::field(view, QStringLiteral("ROOMDATE")), night);
    f.equals(FormulaText::field(view, QStringLiteral("HOTELLOC")), hid);
    f.equals(FormulaText::field(view, QStringLiteral("PID")), pid);
    if (!type.isEmpty())
        f.equals(FormulaText::field(view, QStringLiteral("TYPE")), type);
    // Any status but 1 becomes 2 here, the same split that detailsHeadParameter makes, so the
    // heading agrees with the rows selected.
    f.equals(FormulaText::field(view, QStringLiteral("STATUS")), qint64(status == 1 ? 1 : 2));
    return f.text();
}

// Each entry is the field's name, its value and "true", parted by semicolons: the hotel name
// "Grand" gives " Hotel; Grand ;true". The position in the list is the number of the parameter
// field, so the order must not change.
QStringList previewParameters(const QString &fromText, const QString &toText,
                              const QString &hotelName, const QString &projectName) {
    return {QStringLiteral(" DFrom; ") + fromText + QStringLiteral(" ;true"),
            QStringLiteral(" DTo; ") + toText + QStringLiteral(" ;true"),
            QStringLiteral(" Hotel; ") + hotelName + QStringLiteral(" ;true"),
            QStringLiteral(" Project; ") + projectName + QStringLiteral(" ;true")};
}

// Belongs after the four entries of previewParameters. Status 1 gives "Hotel Booking Details
// (Confirmed)".
QString detailsHeadParameter(int status) {
    return QStringLiteral(" Head; Hotel Booking Details (") +
           (status == 1 ? QStringLiteral("Confirmed") : QStringLiteral("Invoiced")) +
           QStringLiteral(") ;true");
}

} // namespace tarvik::travel::reference
