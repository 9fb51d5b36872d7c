/*
 * Carries staged Worldspan uploads into the folder window. The prepare step checks the uploads for
 * missing or cut-off rows; the map step then hands UploadWorldspanBooking to the shared
 * same-locator routine. For an upload it reads one header row, settles the reference date that
 * gives year-less dates their year, and fills passengers, segments, tickets and notes in that
 * order. The steps share the window inside BookingMapping, and notes come last because a card
 * payment marks ticket rows that must already be in the grid.
 */
#include "travel/import/retrieve/WorldspanBooking.h"

#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderWindow.h"
#include "travel/import/retrieve/LoaderUploads.h"
#include "travel/import/retrieve/StagedConversions.h"
#include "travel/reference/Airlines.h"

#include <optional>

namespace tarvik::travel::import::retrieve {

namespace tc = folder::ticketCol;

namespace {

const QString kWorldspan = QStringLiteral("WORLDSPAN");

// The first row of the booking's segments with its header lines; none without a segment.
struct WorldspanHeader {
    // The order of these fields is fixed by readWorldspanHeader, which fills them by position; a
    // new field needs its place in both.
    QString fileName, clientAccount, endorsement, reference, remarks, departureDate, origin,
        airline, destination, fareBasis;
    // Stays invalid when no ticketing date is staged, which sends UploadWorldspanBooking to the
    // computer date instead.
    QDate ticketDate;
};

// Needs a segment and a WSPPNRADD row; the other tables are left-joined, so a booking without
// remarks, endorsement or client account still has a header.
std::optional<WorldspanHeader> readWorldspanHeader(const platform::Db &db, qint64 uploadNo) {
    const auto row = db.row(
        QStringLiteral("SELECT p.FNAME, c.CLNTACNO, s.TDATE, e.INFORMATION, r.REF, rm.Remarks, "
                       "t.DEPDATE, t.ORGAIRCODE, t.AIRCODE, t.DESTAIRCODE, t.FBASISCODE "
                       "FROM WSPTKTSEG t INNER JOIN WSPPNRADD p ON p.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN WSPN_Remarks rm ON rm.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN WSPN_REF r ON r.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN WSPENDORSEMENT e ON e.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN WSPAGNTSINE s ON s.UPLOADNO = t.UPLOADNO "
                       "LEFT OUTER JOIN WSPCLNTACNO c ON c.UPLOADNO = t.UPLOADNO "
                       "WHERE t.UPLOADNO = ? LIMIT 1"),
        {uploadNo});
    if (!row)
        return std::nullopt;
    const auto text = [&](int col) { return stagedText(row->at(col)); };
    // Column 2 is skipped here because it holds the ticketing date, which is converted from the
    // raw value below rather than read as text.
    WorldspanHeader h{text(0), text(1), text(3), text(4),  text(5), text(6),
                      text(7), text(8), text(9), text(10), {}};
    h.ticketDate = platform::dates::fromVariant(row->at(2));
    return h;
}

void mapWorldspanPassengers(BookingMapping &m, qint64 uploadNo) {
    folder::FolderWindow &w = m.window;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT SURNAME, FRSTNAME, PTITLE, PTYPE FROM WSPPNAME "
                                  "WHERE UPLOADNO = ?"),
                   {uploadNo})) {
        const QString last = stagedText(row.at(0)), first = stagedText(row.at(1));
        writePassenger(w.GrdPass, last, first, stagedText(row.at(2)),
                       stagedText(row.at(3)).trimmed());
    }
}

// The left join adds the locator to each segment. It repeats no segment as long as the upload has
// a single WSPPNRADD row, which worldspanUploadFault checks.
void mapWorldspanSegments(BookingMapping &m, qint64 uploadNo, const QDate &reference) {
    const auto segments = m.db.rows(
        QStringLiteral("SELECT p.PNRADD, t.AIRCODE, t.FLTNO, t.CLASS, t.STATUS, t.ORGAIRCODE, "
                       "t.DESTAIRCODE, t.DEPDATE, t.ARRDATE, t.DEPTIME, t.ARRTIME, "
                       "t.DEPTRMNLCODE, t.ARRTRMNLCODE, t.FLTTIME, t.BAGG, t.MEALSERVCODE, "
                       "t.FBASISCODE FROM WSPTKTSEG t "
                       "LEFT OUTER JOIN WSPPNRADD p ON p.UPLOADNO = t.UPLOADNO "
                       "WHERE t.UPLOADNO = ?"),
        {uploadNo});
    // Past the locator, six columns in the order loadedSegment reads them.
    enum { Pnr, Air, Dep = Air + 6, Arr, DepTim, ArrTim, DepTrm, ArrTrm, Dur, Bag, Meal, Basis };
    // Departure and arrival are each resolved against the same reference. With a ticket date of 20
    // December 2023, a flight leaving 31DEC and arriving 01JAN gets 31 December 2023 and 1 January
    // 2024.
    const auto date = [&](const QString &staged) {
        return platform::dates::toDisplay(dayMonthOn(staged, reference));
    };
    std::vector<LoadedSegment> loaded;
    for (const platform::Row &s : segments) {
        const auto text = [&](int col) { return stagedText(s.at(col)); };
        // Takes the six columns from AIRCODE to DESTAIRCODE by position, so their order in the
        // SELECT must not change; the lines below fill the rest.
        LoadedSegment segment = loadedSegment(s, Air);
        segment.departureDate = date(text(Dep));
        segment.departureTime = twelveHourTime(text(DepTim));
        segment.arrivalTime = twelveHourTime(text(ArrTim));
        segment.fareBasis = text(Basis);
        segment.departureTerminal = text(DepTrm);
        segment.arrivalTerminal = text(ArrTrm);
        segment.flightTime = text(Dur).trimmed();
        segment.baggage = text(Bag);
        segment.meal = text(Meal);
        segment.arrivalDate = date(text(Arr));
        segment.locator = text(Pnr);
        loaded.push_back(segment);
    }
    // The segments are handed over together, once the whole list is built.
    mapLoadedSegments(m.window, loaded);
}

// The ticket row of a passenger's ticket: a placeholder "N" row of the passenger or the row of the
// same ticket; none when only a placeholder arrives for a passenger who has a row; else the first
// row without a ticket number, else a new row at the end.
std::optional<int> worldspanTicketRow(core::STDGRID &tickets, const QString &name,
                                      const QString &number) {
    const QString wanted = name.trimmed();
    // Name and number are joined with a dot and trimmed as one text, and the grid side is built
    // the same way, so the two compare alike.
    const QString sameTicket = (name + QLatin1Char('.') + number).trimmed();
    for (int r = 1; r < tickets.Rows(); ++r) {
        const QString pax = tickets.Grd(r, tc::Pax), ticket = tickets.Grd(r, tc::TicketNo);
        // A placeholder row matches on the passenger alone, so a ticket numbered 1234567890
        // replaces that passenger's "N" row. Any other row must match both name and number, which
        // makes a repeated retrieve land on the same row.
        if (ticket.trimmed() == QLatin1String("N")
                ? pax.trimmed() == wanted
                : (pax + QLatin1Char('.') + ticket).trimmed() == sameTicket)
            return r;
    }
    // Reached only when the passenger has no "N" row, since the loop above would have returned it.
    // A row found here therefore holds something other than the placeholder, and returning none
    // keeps the arriving "N" from overwriting it or adding a second row.
    if (number == QLatin1String("N"))
        for (int r = 1; r < tickets.Rows(); ++r)
            if (tickets.Grd(r, tc::Pax).trimmed() == wanted)
                return std::nullopt;
    for (int r = 1; r < tickets.Rows(); ++r)
        if (tickets.Grd(r, tc::TicketNo).isEmpty())
            return r;
    // Rows() is one past the last index, so ensureRow has to create this row before the caller
    // writes to it.
    const int row = tickets.Rows();
    ensureRow(tickets, row);
    return row;
}

// Writes one grid row for each fare row that worldspanTicketRow finds a place for. Fares with the
// same name and ticket number share a grid row, and as they come in SLNO order, the values of the
// last one remain.
void mapWorldspanTickets(BookingMapping &m, qint64 uploadNo,
                         const std::optional<WorldspanHeader> &header) {
    folder::FolderWindow &w = m.window;
    const auto tickets = m.db.rows(
        QStringLiteral("SELECT tc.VAIRCODE, n.FRSTNAME, n.SURNAME, n.DOCNO, s.TAGENT, s.TIATA, "
                       "s.TDATE, com.COMPERC, v.VLOCATOR, f.FARE, f.CURCODEFARE, f.EFAMT, "
                       "f.TAX1CODEID, f.TAX2CODEID, f.TAX3CODEID, f.TAX1AMT, f.TAX2AMT, "
                       "f.TAX3AMT, x.TEXCAMT, x.CURCODETFARE FROM WSPAIRFARE f "
                       "INNER JOIN WSPPNAME n ON n.PassengerID = f.PassengerID AND "
                       "n.UPLOADNO = f.UPLOADNO "
                       "INNER JOIN WSPPNRADD p ON p.UPLOADNO = f.UPLOADNO "
                       "LEFT OUTER JOIN WSPEXCHVALUE x ON x.UPLOADNO = f.UPLOADNO "
                       "LEFT OUTER JOIN WSPN_VLOCATOR v ON v.UPLOADNO = f.UPLOADNO AND "
                       "v.SLNO = f.SLNO "
                       "LEFT OUTER JOIN WSPAIRCOM com ON com.PassengerID = f.PassengerID AND "
                       "com.UPLOADNO = f.UPLOADNO "
                       "LEFT OUTER JOIN WSPAGNTSINE s ON s.UPLOADNO = f.UPLOADNO "
                       "LEFT OUTER JOIN WSPTCARRIER tc ON tc.UPLOADNO = f.UPLOADNO "
                       "WHERE f.UPLOADNO = ? ORDER BY f.PassengerID, f.SLNO"),
        {uploadNo});
    // These names are the column positions of the SELECT above, so a column added or moved there
    // must be added or moved here too.
    enum {
        VAir,
        First,
        Last,
        DocNo,
        TAgent,
        TIata,
        TDate,
        ComPerc,
        VLoc,
        Fare,
        FareCur,
        EfAmt,
        Tx1,
        Tx2,
        Tx3,
        Tx1Amt,
        Tx2Amt,
        Tx3Amt,
        TexcAmt,
        TFareCur
    };
    // Without a segment the header is blank, and so are the airline, route and fare basis of the
    // tickets; the tickets themselves are still written.
    const WorldspanHeader h = header.value_or(WorldspanHeader{});
    // Keeps one look-up per airline code for this upload. An unknown code is stored with an empty
    // name, so it is not looked up again.
    QHash<QString, QString> airlineNames;
    int k = 0;
    for (const platform::Row &t : tickets) {
        ++k;
        const auto text = [&](int col) { return stagedText(t.at(col)); };
        const auto amount = [&](int col) { return stagedAmount(t.at(col)); };
        core::STDGRID &grid = w.GrdAirTickets;
        // Row 0 is never used for a ticket, so the k-th fare needs k + 1 rows. k also counts fares
        // that are skipped below.
        if (k >= grid.Rows())
            grid.cells().setRows(k + 1);
        const QString name = text(First) + QLatin1Char(' ') + text(Last);
        const auto found = worldspanTicketRow(grid, name, text(DocNo));
        // Only a placeholder for a passenger who already has a row ends up here; that row stays as
        // it is.
        if (!found)
            continue;
        const int r = *found;
        // The row may hold an earlier ticket. Clearing it first matters for cells written only
        // under a condition, such as column 47, which would otherwise keep the old value.
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setGrd(r, c, QString());
        const auto put = [&](int col, const QString &value) { grid.setGrd(r, col, value); };

        // A blank or "*" fare currency is replaced by the one from the exchange value row.
        QString currency = text(FareCur);
        if (currency.trimmed().isEmpty() || currency.trimmed() == QLatin1String("*"))
            currency = text(TFareCur);
        // The test reads the staged fare currency, not the replacement chosen above. A GBP fare
        // sells at FARE, any other at EFAMT, and a zero result falls through to TEXCAMT: a USD
        // fare of 200 with EFAMT 160 sells at 160.00.
        platform::Money sell =
            text(FareCur).trimmed() == QLatin1String("GBP") ? amount(Fare) : amount(EfAmt);
        if (sell.isZero())
            sell = amount(TexcAmt);
        const platform::Money rate = amount(ComPerc);
        const QDate ticketDate = platform::dates::fromVariant(t.at(TDate));
        const QString airline = text(VAir);
        if (!airlineNames.contains(airline)) {
            const auto stored = reference::loadAirline(m.db, airline);
            airlineNames.insert(airline, stored ? stored->airline.name : QString());
        }

        put(tc::Pax, name);
        put(tc::TicketNo, text(DocNo));
        // Airline, route and fare basis come from the one header segment, so they are the same on
        // each ticket of the upload; the validating code below comes from the ticket's own query
        // row.
        put(tc::Airline, h.airline);
        put(tc::From, h.origin);
        put(tc::To, h.destination);
        put(tc::VLocator, text(VLoc));
        put(13, text(TAgent));
        put(14, text(TIata));
        put(15, currency);
        put(19, sell.toString(2));
        // Passes on whether any of the three possible sources of the sell amount was staged,
        // whichever of them was used.
        m.noteFare(r, isStaged(t.at(Fare)) || isStaged(t.at(EfAmt)) || isStaged(t.at(TexcAmt)));
        put(20, text(Tx1));
        put(22, plainNumber(amount(Tx1Amt)));
        put(23, text(Tx2));
        put(25, plainNumber(amount(Tx2Amt)));
        put(26, text(Tx3));
        put(28, plainNumber(amount(Tx3Amt)));
        put(tc::FileName, h.fileName);
        put(tc::Gds, QString::number(uploadNo));
        if (header)
            put(38, h.endorsement);
        put(39, plainNumber(amount(Fare)));
        // FARE 200 with EFAMT 160 gives "0.80000"; a zero FARE leaves the cell empty instead of
        // dividing by zero.
        put(40, exchangeRateText(amount(EfAmt), amount(Fare)));
        put(42, h.fareBasis);
        put(46, plainNumber(rate));
        // Commission is worked out on the sell amount, not on FARE: 7 percent of 250.00 gives
        // "17.5". With a zero or negative rate the cell stays blank from the clearing above.
        if (rate > platform::Money())
            put(47, plainNumber(platform::percentOf(sell, rate, platform::Round::FourPlaces)));
        // Needs both a document number and a staged ticketing date. The computer date used as a
        // fallback below fills the date cell but does not turn this to "1".
        put(tc::Bsp, !text(DocNo).isEmpty() && ticketDate.isValid() ? QStringLiteral("1")
                                                                    : QStringLiteral("0"));
        put(tc::TicketDate,
            platform::dates::toDisplay(ticketDate.isValid() ? ticketDate : m.computerDate));
        put(tc::ValidatingCode, airline);
        put(70, airlineNames.value(airline));
        // Set only once a ticket row has been written; an upload whose fares are all skipped
        // leaves it unchanged.
        w.vsULGDS = kWorldspan;
    }
}

// Reads one joined row for the booking, with each kind of note optional, and builds the notes box
// from it. The payment code in the same row also decides whether the tickets are marked.
void mapWorldspanNotes(BookingMapping &m, qint64 uploadNo) {
    folder::FolderWindow &w = m.window;
    const auto row = m.db.row(
        QStringLiteral("SELECT s.SSR1, s.SSR2, s.SSR3, s.SSR4, ph.PHONE, g.REMARKS, g.TKTNO, "
                       "g.INVNO, g.LREMARKS, u.UINPUT, fp.PAYCODE, fp.PAYNAME, fp.CCDETAILS "
                       "FROM WSPPNRADD p "
                       "LEFT OUTER JOIN WSPFORMOFPYMNT fp ON fp.UPLOADNO = p.UPLOADNO "
                       "LEFT OUTER JOIN WSPPHONECONTACT ph ON ph.UPLOADNO = p.UPLOADNO "
                       "LEFT OUTER JOIN WSPGENREMARKS g ON g.UPLOADNO = p.UPLOADNO "
                       "LEFT OUTER JOIN WSPSSRDATA s ON s.UPLOADNO = p.UPLOADNO "
                       "LEFT OUTER JOIN WSPUINPUT u ON u.UPLOADNO = p.UPLOADNO "
                       "WHERE p.UPLOADNO = ? LIMIT 1"),
        {uploadNo});
    // Without a WSPPNRADD row the notes box and the ticket marks are left as they are.
    if (!row)
        return;
    const auto text = [&](int col) { return stagedText(row->at(col)); };
    const auto line = [&](std::initializer_list<int> cols) {
        QStringList values;
        for (int c : cols)
            values << text(c);
        return values.join(QStringLiteral("  "));
    };
    const QString next = QStringLiteral("  \r\n  ");
    // The five groups keep fixed places: an empty value still gets its separator, so a booking
    // without a phone number shows a blank line there.
    w.setBox(QStringLiteral("txtNotes"), line({0, 1, 2, 3}) + next + line({4}) + next +
                                             line({5, 6, 7, 8}) + next + line({9}) + next +
                                             line({10, 11, 12}));
    // Paid by the customer's card: the airline is paid direct, the agency takes commission only.
    if (text(10).trimmed() == QLatin1String("CC"))
        for (int r = 1; r < w.GrdAirTickets.Rows(); ++r)
            if (!w.GrdAirTickets.Grd(r, tc::Pax).isEmpty())
                w.GrdAirTickets.setGrd(r, tc::CommissionOnly, QStringLiteral("C"));
}

} // namespace

// Loads a single upload; mapWorldspanBooking passes it on as the callback for the uploads of the
// same locator.
void UploadWorldspanBooking(BookingMapping &m, qint64 uploadNo) {
    folder::FolderWindow &w = m.window;
    noteUploadedFile(w, uploadNo, ReservationSystem::Worldspan);
    const auto header = readWorldspanHeader(m.db, uploadNo);
    const WorldspanHeader h = header.value_or(WorldspanHeader{});
    // The ticketing date is preferred because year-less dates are read as falling in its month or
    // later; the computer date stands in when none is staged.
    const QDate reference = h.ticketDate.isValid() ? h.ticketDate : m.computerDate;
    // Without a header the departure text is empty, and dayMonthOn then returns the reference, so
    // the box still gets a date.
    w.setBox(QStringLiteral("DtpDate"),
             platform::dates::toDisplay(dayMonthOn(h.departureDate, reference)));
    w.setBox(QStringLiteral("txtNoofPass"), header ? QStringLiteral("-1") : QString());
    // Written only when an account is staged, so a code already in the box survives; the order
    // reference and printed notes below are set even when empty.
    if (!h.clientAccount.isEmpty())
        w.setBox(QStringLiteral("txtPartyUserCode"), h.clientAccount);
    w.setBox(QStringLiteral("txtPO"), h.reference);
    w.setBox(QStringLiteral("txtNotesPrint"), h.remarks);
    mapWorldspanPassengers(m, uploadNo);
    mapWorldspanSegments(m, uploadNo, reference);
    mapWorldspanTickets(m, uploadNo, header);
    mapWorldspanNotes(m, uploadNo);
}

namespace {

// Returns the first fault found, or none when the upload passes these checks.
std::optional<UploadFault> worldspanUploadFault(const platform::Db &db, qint64 uploadNo) {
    const auto headers =
        db.rows(QStringLiteral("SELECT FNAME FROM WSPPNRADD WHERE UPLOADNO = ?"), {uploadNo});
    // The file name is left empty in this fault because there is no single header row to take it
    // from. The later faults carry it.
    if (headers.size() != 1)
        return UploadFault{{},
                           QStringLiteral("it holds %1 booking header rows (WSPPNRADD), not one")
                               .arg(headers.size())};
    const QString fileName = stagedText(headers.front().at(0));
    // A fare or a commission names its passenger, a vendor locator its fare: one whose passenger
    // or fare is missing was cut off.
    const struct {
        // The last text completes the message, as in "2 of its WSPAIRFARE rows name a passenger
        // who is not staged", so it has to lead into "is not staged".
        const char *table, *parent, *column, *what;
    } links[] = {{"WSPAIRFARE", "WSPPNAME", "PassengerID", "a passenger who"},
                 {"WSPAIRCOM", "WSPPNAME", "PassengerID", "a passenger who"},
                 {"WSPN_VLOCATOR", "WSPAIRFARE", "SLNO", "a fare that"}};
    for (const auto &link : links) {
        // Counts the rows of the table whose column value has no match in the parent table for
        // this upload; a single one is enough to report the upload.
        const qint64 orphans =
            rowsNamingNothingStaged(db, uploadNo, link.table, link.parent, link.column);
        if (orphans > 0)
            return UploadFault{fileName,
                               QStringLiteral("%1 of its %2 rows name %3 is not staged")
                                   .arg(orphans)
                                   .arg(QLatin1String(link.table), QLatin1String(link.what))};
    }
    return std::nullopt;
}

} // namespace

// Belongs before mapWorldspanBooking: the joins there count on the single header row per upload
// that this check looks for.
bool prepareWorldspanBooking(BookingMapping &m) {
    return sameLocatorUploadsWhole(m, worldspanUploadFault);
}

void mapWorldspanBooking(BookingMapping &m) {
    takeSameLocatorUploads(m, UploadWorldspanBooking);
}

} // namespace tarvik::travel::import::retrieve
