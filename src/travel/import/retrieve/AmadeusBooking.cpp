/*
 * Maps staged Amadeus bookings from the Amd tables into the folder window. prepareAmadeusBooking
 * has uploads tested with amadeusUploadFault, and mapAmadeusBooking passes on UploadAmadeusBooking
 * to write them. An upload is written in a fixed order: header boxes, passengers, segments, then
 * tickets, because ticket rows take their names from the passenger grid. The header row is read
 * once and supplies the locator and fare basis to the segments, and the airline, route, agent and
 * currency to the tickets.
 */
#include "travel/import/retrieve/AmadeusBooking.h"

#include "platform/Dates.h"
#include "travel/folder/FolderWindow.h"
#include "travel/import/retrieve/LoaderUploads.h"
#include "travel/import/retrieve/StagedConversions.h"

namespace tarvik::travel::import::retrieve {

namespace tc = folder::ticketCol;
namespace pc = folder::passCol;

namespace {

// The first row of the booking's header, air segment and fare lines; empty without a segment.
struct AmadeusHeader {
    QString destination, airline, departureDate, origin, fareBasis, locator, passengers, fileName,
        bookingAgent, currency;
};

AmadeusHeader readAmadeusHeader(const platform::Db &db, qint64 uploadNo) {
    // The condition on h cancels the effect of its outer join: an upload without an AmdLineH row
    // returns nothing, even if its other lines exist. Missing K, C or M lines only leave their own
    // columns null.
    const auto row =
        db.row(QStringLiteral("SELECT h.DESTAIR, h.AIRCDE, h.DEPDTE, h.ORIGAIR, m.FAREB, a.RECLOC, "
                              "a.TOTPSG, a.fName, c.BKAGT, k.CURRTYP FROM AmdHeadAMD a "
                              "LEFT OUTER JOIN AmdLineK k ON k.UPLOADNO = a.UPLOADNO "
                              "LEFT OUTER JOIN AmdLineC c ON c.UPLOADNO = a.UPLOADNO "
                              "LEFT OUTER JOIN AmdLineM m ON m.UPLOADNO = a.UPLOADNO "
                              "LEFT OUTER JOIN AmdLineH h ON h.UPLOADNO = a.UPLOADNO "
                              "WHERE h.UPLOADNO = ? LIMIT 1"),
               {uploadNo});
    if (!row)
        return {};
    const auto text = [&](int col) { return stagedText(row->at(col)); };
    // The struct is filled by position, so its members, this list and the SELECT must keep the
    // same order.
    return {text(0), text(1), text(2), text(3), text(4),
            text(5), text(6), text(7), text(8), text(9)};
}

QString amadeusDate(const QString &staged, const QDate &today) {
    return platform::dates::toDisplay(dayMonthOn(staged, today));
}

void mapAmadeusPassengers(BookingMapping &m, qint64 uploadNo) {
    folder::FolderWindow &w = m.window;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT PSGRLNME, PSGRFNME, PSGRTITLE, PSGRID FROM AmdLineI "
                                  "WHERE UPLOADNO = ?"),
                   {uploadNo})) {
        const QString last = stagedText(row.at(0)), first = stagedText(row.at(1));
        const int r =
            writePassenger(w.GrdPass, last, first, stagedText(row.at(2)), stagedText(row.at(3)));
        // The ticket grid gets the passenger's name on the same row number, so passenger row 2 and
        // ticket row 2 belong together before any ticket number is known.
        ensureRow(w.GrdAirTickets, r);
        w.GrdAirTickets.setGrd(r, tc::Pax, first + QLatin1Char(' ') + last);
    }
}

void mapAmadeusSegments(BookingMapping &m, qint64 uploadNo, const AmadeusHeader &header) {
    // The enum below indexes this SELECT by position, Dep being 6 and Bag 13; a column added in
    // the middle shifts those after it.
    const auto segments = m.db.rows(
        QStringLiteral("SELECT AIRCDE, FLTNBR, CLSBKG, Status, ORIGAIR, DESTAIR, DEPDTE, ARRDTE, "
                       "DEPTIM, ARRTIM, CKINTRM, CKINTIM, FLTDUR, BAGALL FROM AmdLineH "
                       "WHERE UPLOADNO = ?"),
        {uploadNo});
    // The first six columns in the order loadedSegment reads them.
    enum { Air, Dep = Air + 6, Arr, DepTim, ArrTim, Trm, ChkIn, Dur, Bag };
    const QDate today = m.computerDate;
    std::vector<LoadedSegment> loaded;
    for (const platform::Row &s : segments) {
        const auto text = [&](int col) { return stagedText(s.at(col)); };
        LoadedSegment segment = loadedSegment(s, Air);
        segment.departureDate = amadeusDate(text(Dep), today);
        segment.departureTime = fourDigitTime(text(DepTim));
        segment.arrivalTime = fourDigitTime(text(ArrTim));
        segment.departureTerminal = text(Trm);
        segment.checkIn = fourDigitTime(text(ChkIn));
        segment.arrivalDate = amadeusDate(text(Arr), today);
        segment.flightTime = flightDuration(text(Dur));
        // Locator and fare basis come from the one header row, so all segments of an upload carry
        // the same values.
        segment.locator = header.locator.trimmed();
        segment.baggage = text(Bag).trimmed();
        segment.fareBasis = header.fareBasis.trimmed();
        loaded.push_back(segment);
    }
    mapLoadedSegments(m.window, loaded);
}

// The ticket row of a number: the row holding it, else the first without a number, else a new
// row at the end.
int amadeusTicketRow(core::STDGRID &tickets, const QString &number) {
    // Row 0 holds headings, so both searches start at 1. A number already in the grid is written
    // over on its own row instead of being added twice; in a full grid of 6 rows a new number gets
    // row 6.
    const QString wanted = number.trimmed();
    for (int r = 1; r < tickets.Rows(); ++r)
        if (tickets.Grd(r, tc::TicketNo).trimmed() == wanted)
            return r;
    for (int r = 1; r < tickets.Rows(); ++r)
        if (tickets.Grd(r, tc::TicketNo).trimmed().isEmpty())
            return r;
    const int row = tickets.Rows();
    ensureRow(tickets, row);
    return row;
}

void mapAmadeusTickets(BookingMapping &m, qint64 uploadNo, const AmadeusHeader &header) {
    folder::FolderWindow &w = m.window;
    // K and KFT are joined on the upload number alone, so base fare and taxes belong to the
    // upload, not to one ticket. TK also needs the ticket's SLNO, and A the airline's numeric
    // code. A join with several matches returns a numbered ticket again; it lands on the same row
    // and the last values stand.
    const auto tickets = m.db.rows(
        QStringLiteral("SELECT t.TKTNBR, t.TKTTYPE, k.BASE, f.TAXC1, f.TAXC2, f.TAXC3, f.TAXA1, "
                       "f.TAXA2, f.TAXA3, f.TAXA4, f.TAXA5, tk.TKTDATE, a.ALCDE, a.TKTAIR "
                       "FROM AmdLineT t "
                       "LEFT OUTER JOIN AmdLineTK tk ON tk.UPLOADNO = t.UPLOADNO AND "
                       "tk.SLNO = t.SLNO "
                       "LEFT OUTER JOIN AmdLineA a ON a.UPLOADNO = t.UPLOADNO AND "
                       "a.NUMCDE = t.NUMAIR "
                       "LEFT OUTER JOIN AmdLineKFT f ON f.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN AmdLineK k ON k.UPLOADNO = t.UPLOADNO "
                       "WHERE t.UPLOADNO = ? ORDER BY t.SLNO"),
        {uploadNo});
    enum { Nbr, Type, Base, C1, C2, C3, A1, A2, A3, A4, A5, TktDate, AlCode, AlName };
    for (const platform::Row &t : tickets) {
        const auto text = [&](int col) { return stagedText(t.at(col)); };
        const auto amount = [&](int col) { return stagedAmount(t.at(col)); };
        const int r = amadeusTicketRow(w.GrdAirTickets, text(Nbr));
        const auto put = [&](int col, const QString &value) {
            w.GrdAirTickets.setGrd(r, col, value);
        };
        // The query names no passenger; ticket and passenger are paired by row number only.
        put(tc::Pax,
            w.GrdPass.Grd(r, pc::FirstName) + QLatin1Char(' ') + w.GrdPass.Grd(r, pc::Last));
        put(tc::TicketNo, text(Nbr));
        put(tc::Type, text(Type));
        put(tc::Airline, header.airline);
        put(tc::From, header.origin);
        put(tc::To, header.destination);
        put(tc::Payable, plainNumber(amount(Base)));
        put(13, header.bookingAgent);
        put(15, header.currency);
        put(19, amount(Base).toString(2));
        // Column 19 gets a formatted amount either way, so whether a base fare was staged at all
        // is noted separately.
        m.noteFare(r, isStaged(t.at(Base)));
        put(20, text(C1));
        put(22, amount(A1).toString(2));
        put(23, text(C2));
        put(25, amount(A2).toString(2));
        put(26, text(C3));
        // There are five tax amounts but three codes, so the last three are summed under the
        // third: 10, 5 and 2.50 give 17.50.
        put(28, (amount(A3) + amount(A4) + amount(A5)).toString(2));
        put(tc::FileName, header.fileName);
        put(tc::Gds, QString::number(uploadNo));
        // A ticket lacking its number or ticketing date leaves this cell as it was; nothing clears
        // it.
        if (!text(Nbr).isEmpty() && !text(TktDate).isEmpty())
            put(tc::Bsp, QStringLiteral("1"));
        put(tc::TicketDate, amadeusDate(text(TktDate), m.computerDate));
        put(tc::ValidatingCode, text(AlCode));
        put(70, text(AlName));
        // From row 8 on, each ticket written adds a row at the end: 9 rows become 10.
        if (r > 7)
            w.GrdAirTickets.cells().setRows(w.GrdAirTickets.Rows() + 1);
    }
}

} // namespace

void UploadAmadeusBooking(BookingMapping &m, qint64 uploadNo) {
    folder::FolderWindow &w = m.window;
    noteUploadedFile(w, uploadNo, ReservationSystem::Amadeus);
    const AmadeusHeader header = readAmadeusHeader(m.db, uploadNo);
    w.setBox(QStringLiteral("txtArrivalPt"), header.destination);
    w.setBox(QStringLiteral("DtpDate"), amadeusDate(header.departureDate, m.computerDate));
    w.setBox(QStringLiteral("txtNoofPass"), header.passengers);
    mapAmadeusPassengers(m, uploadNo);
    mapAmadeusSegments(m, uploadNo, header);
    mapAmadeusTickets(m, uploadNo, header);
}

namespace {

// A ticketing line names its ticket by SLNO; one whose ticket is missing was cut off.
std::optional<UploadFault> ticketLinesFault(const platform::Db &db, qint64 uploadNo,
                                            const QString &fileName) {
    const qint64 orphans = rowsNamingNothingStaged(db, uploadNo, "AmdLineTK", "AmdLineT", "SLNO");
    if (orphans == 0)
        return std::nullopt;
    return UploadFault{
        fileName,
        QStringLiteral("%1 of its AmdLineTK rows name a ticket that is not staged").arg(orphans)};
}

std::optional<UploadFault> amadeusUploadFault(const platform::Db &db, qint64 uploadNo) {
    const auto headers = db.rows(
        QStringLiteral("SELECT TOTPSG, fName FROM AmdHeadAMD WHERE UPLOADNO = ?"), {uploadNo});
    // With no header or several, no single file name can be given, so the fault leaves it empty.
    if (headers.size() != 1)
        return UploadFault{{},
                           QStringLiteral("it holds %1 booking header rows (AmdHeadAMD), not one")
                               .arg(headers.size())};
    const platform::Row &header = headers.front();
    const QString fileName = stagedText(header.at(1));
    // Without a declared passenger count there is nothing to compare, and only the ticketing lines
    // are checked.
    if (header.at(0).isNull())
        return ticketLinesFault(db, uploadNo, fileName);
    const qint64 declared = header.integer(QStringLiteral("TOTPSG"));
    const qint64 staged =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM AmdLineI WHERE UPLOADNO = ?"), {uploadNo})
            .toLongLong();
    // Too many passengers are a fault as well as too few: with 3 declared, both 2 and 4 staged are
    // refused.
    if (staged != declared)
        return UploadFault{fileName,
                           QStringLiteral("its header declares %1 passengers, but %2 are staged")
                               .arg(declared)
                               .arg(staged)};
    return ticketLinesFault(db, uploadNo, fileName);
}

} // namespace

// UploadAmadeusBooking checks nothing itself, so this test has to come before mapAmadeusBooking
// writes into the folder window.
bool prepareAmadeusBooking(BookingMapping &m) {
    return sameLocatorUploadsWhole(m, amadeusUploadFault);
}

void mapAmadeusBooking(BookingMapping &m) {
    takeSameLocatorUploads(m, UploadAmadeusBooking);
}

} // namespace tarvik::travel::import::retrieve
