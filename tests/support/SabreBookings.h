/*
 * Builds the fixed-column lines of a Sabre booking file from plain structs and stages them through
 * SabreReader. The defaults make Booking{} a one-passenger air booking with its ticket, accounting
 * line, segment and fare basis, so a test changes only the fields it is about. lines() lays out
 * the header and then the records in type order, with positions counted from 1; stage() joins them
 * into a file and returns the upload number. The header's counts come from the same vectors as the
 * lines, so the two stay in step when a test adds a record.
 */
#pragma once

// Sabre bookings made to measure and staged through the real reader, for the retrieve tests and
// the import bench. Each field goes to its position in the line; a field left empty is blank.
#include "platform/Db.h"
#include "travel/import/BookingFileWriter.h"
#include "travel/import/SabreReader.h"

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace tarvik::test::sabre {

struct Passenger {
    QByteArray number = "01";          // IU1PNO
    QByteArray name = "SMITH/JOHN MR"; // IU1PNM
};

// An "M2" ticket row; its number IU2TNO pairs it with the ticket line of the same number.
struct Ticket {
    // Amounts are text and nothing is added up: the default total 120.00 is the fare 100.00 plus
    // tax 20.00 only because both are typed so. A test that changes one changes the total too if
    // they are to agree.
    QByteArray number = "1234567890", airline = "BA", type = "E", agent = "JD ";
    QByteArray currency = "GBP", fare = "100.00", equivalent = "";
    QByteArray tax1 = "20.00", code1 = "GB", tax2 = "", code2 = "", tax3 = "", code3 = "";
    QByteArray total = "120.00", percent = "9", commission = "9.00";
};

// An "M5" accounting line: the ticket with its passenger reference (IU5MIN, else IU5PTY).
struct TicketLine {
    // Fare, tax and commission differ from the defaults of Ticket (90.00, 10.00 and 5.00 against
    // 100.00, 20.00 and 9.00), so a test can tell which of the two lines a stored figure came
    // from.
    QByteArray passenger = "01", reference = "01", type = "E", airline = "BA";
    QByteArray number = "1234567890", commission = "5.00", fare = "90.00", tax = "10.00";
    QByteArray remark = "ACCT 0001";
};

// An "M3" air segment (layout 1).
struct Segment {
    QByteArray number = "01", status = "HK", date = "05JUN", from = "LHR", to = "JFK";
    QByteArray airline = "BA", flight = "0123", cls = "Y", depart = "1030", arrive = "1300";
    QByteArray elapsed = "0730", dayChange = "0", indicator = "1", departTerminal = "T5";
    QByteArray arriveTerminal = "T8";
};

// An "M4" fare-basis line.
struct FareBasis {
    QByteArray segment = "01", basis = "YLOW", baggage = "20K";
};

// An "M3" hotel line (layout 3): "HHL" with its rate text, or "HHT" with slash-separated
// details from position 36.
struct Hotel {
    // `kind` picks the layout in lines(): "HHT" writes `details` and leaves out the fields from
    // `confirmation` to `rate`; another value writes those and leaves out `details`.
    QByteArray kind = "HHL", number = "03", status = "HK", checkIn = "05JUN", rooms = "1";
    QByteArray persons = "02", confirmation = "CONF123", city = "NYC", chain = "HI";
    QByteArray checkOut = "OUT 10JUN00005", name = "GRAND HOTEL", rateName = "STANDARD";
    QByteArray rate = "125.00GBP/98.50/BREAKFAST/Y@1 MAIN ST FONE 0123 FAX 0456@";
    QByteArray details; // "HHT" only
};

// An "M3" line of the other layout: rail (process code 6) or transfer (8, "OTH").
struct OtherLine {
    // A transfer needs both `process` "8" and `code` "OTH" set, as neither follows from the other.
    QByteArray process = "6", number = "04", status = "HK", date = "06JUN", code = "RAL";
    QByteArray details = "LONPAR/DT-0930/AR-1300/CL-FIRST/SP-EUR/VN-V123";
};

struct Booking {
    QByteArray locator = "SAB123";        // IU0PNR
    QByteArray day = "02", month = "JUN"; // SabreHeader
    QByteArray recordType = "1";          // IU0TYP
    QByteArray agency = "0012345678";     // IU0ATC
    QByteArray agent = "JD ";             // IU0IAG
    QByteArray issued = "01JUN";          // IU0MDT
    // Each of these five lists starts with one default record, so push_back makes a second; a test
    // that wants none assigns an empty list.
    std::vector<Passenger> passengers{Passenger{}};
    std::vector<Ticket> tickets{Ticket{}};
    std::vector<TicketLine> ticketLines{TicketLine{}};
    std::vector<Segment> segments{Segment{}};
    std::vector<FareBasis> fareBasis{FareBasis{}};
    std::vector<Hotel> hotels;
    std::vector<OtherLine> others;
    std::vector<QByteArray> remarks;        // M7
    std::vector<QByteArray> interfaceLines; // M9
    // When false, the count field is passed empty, and the number of lines written stays the same.
    bool declaresCounts = true;             // the header's record counts, M1 to MA, from 187
};

// The record counts of the header, M1 to MA, three digits each.
inline QByteArray recordCounts(const Booking &b) {
    // The order is that of the record types, not of the members of Booking. Segments, hotels and
    // other lines are all M3 and share one count; the zeros stand for M6, M8 and MA, which lines()
    // does not write. A default booking gives five times "001" and then five times "000".
    const size_t counts[] = {b.passengers.size(),
                             b.tickets.size(),
                             b.segments.size() + b.hotels.size() + b.others.size(),
                             b.fareBasis.size(),
                             b.ticketLines.size(),
                             0,
                             b.remarks.size(),
                             0,
                             b.interfaceLines.size(),
                             0};
    QByteArray out;
    // Padding never cuts: 7 becomes "007", but 1000 would stay four digits and push the later
    // counts one place on, so a list holds at most 999 records.
    for (size_t n : counts)
        out += QByteArray::number(qulonglong(n)).rightJustified(3, '0');
    return out;
}

// Only empty text takes the width; other text comes back at its own length, neither padded nor
// cut, so the caller gives it at full width.
inline QByteArray blankOr(const QByteArray &text, int width) {
    return text.isEmpty() ? QByteArray(width, ' ') : text;
}

// Aligns to the right as the M2 amounts are laid out: "9.00" in 8 places becomes four blanks and
// the figure, and empty text becomes 8 blanks. Longer text is not cut and would run past its
// field.
inline QByteArray amount(const QByteArray &text, int width) {
    return text.rightJustified(width, ' ');
}

// Records with a set layout pass their length last; those that end in free text (hotels, other
// lines, M5, M7 and M9) pass none.
inline QList<QByteArray> lines(const Booking &b) {
    using booking::record;
    QList<QByteArray> out;
    // The ten counts take 30 places, 187 to 216, and so end before the issue date at 226 to 230.
    out << record({{1, "AA"},
                   {3, b.day},
                   {5, b.month},
                   {14, b.recordType},
                   {44, b.agency},
                   {54, b.locator},
                   {96, b.agent},
                   {187, b.declaresCounts ? recordCounts(b) : QByteArray()},
                   {226, blankOr(b.issued, 5)}},
                  230);
    for (const Passenger &p : b.passengers)
        out << record({{1, "M1"}, {3, p.number}, {5, p.name}}, 68);
    // Every ticket has "01" at position 3, so several tickets differ by the number at 234. Fields
    // sit close together: the currency fills 35 to 37 and the fare 38 to 45, so a currency longer
    // than three letters would reach into the fare.
    for (const Ticket &t : b.tickets)
        out << record({{1, "M2"},
                       {3, "01"},
                       {21, t.type},
                       {35, t.currency},
                       {38, amount(t.fare, 8)},
                       {47, amount(t.tax1, 7)},
                       {54, blankOr(t.code1, 2)},
                       {57, amount(t.tax2, 7)},
                       {64, blankOr(t.code2, 2)},
                       {67, amount(t.tax3, 7)},
                       {74, blankOr(t.code3, 2)},
                       {80, amount(t.total, 8)},
                       {120, amount(t.equivalent, 8)},
                       {128, t.percent.leftJustified(8, ' ')},
                       {137, amount(t.commission, 8)},
                       {194, t.agent},
                       {232, t.airline},
                       {234, t.number}},
                      244);
    // Position 5 tells the M3 layouts apart: "1" for air here, "3" for hotels, and the process
    // code for the other lines.
    for (const Segment &s : b.segments)
        out << record({{1, "M3"},
                       {3, s.number},
                       {5, "1"},
                       {8, s.status},
                       {10, blankOr(s.date, 5)},
                       {19, s.from},
                       {39, s.to},
                       {59, blankOr(s.airline, 2)},
                       {61, s.flight},
                       {66, s.cls},
                       {68, s.depart},
                       {73, s.arrive},
                       {78, s.elapsed},
                       {91, s.dayChange},
                       {92, s.indicator},
                       {130, s.departTerminal},
                       {160, s.arriveTerminal}},
                      186);
    for (const Hotel &h : b.hotels) {
        // The two forms agree up to position 20 and part after it: "HHT" has one block of details
        // from 36, the other form has separate fields from 22.
        if (h.kind == "HHT")
            out << record({{1, "M3"},
                           {3, h.number},
                           {5, "3"},
                           {8, h.status},
                           {10, h.checkIn},
                           {15, "HHT"},
                           {19, h.rooms},
                           {20, h.persons},
                           {36, h.details}});
        else
            out << record({{1, "M3"},
                           {3, h.number},
                           {5, "3"},
                           {8, h.status},
                           {10, h.checkIn},
                           {15, h.kind},
                           {19, h.rooms},
                           {20, h.persons},
                           {22, h.confirmation},
                           {37, h.city},
                           {40, h.chain},
                           {42, h.checkOut},
                           {62, h.name},
                           {94, h.rateName},
                           {105, h.rate}});
    }
    for (const OtherLine &o : b.others)
        out << record({{1, "M3"},
                       {3, o.number},
                       {5, o.process},
                       {8, o.status},
                       {10, o.date},
                       {15, o.code},
                       {36, o.details}});
    // Baggage comes before the basis in the line: "20K" fills 22 to 24, and the basis has 25 to
    // 31, seven places.
    for (const FareBasis &f : b.fareBasis)
        out << record({{1, "M4"}, {3, f.segment}, {22, f.baggage}, {25, f.basis}}, 31);
    // Amounts start at the left of their fields here, unlike in M2, so "5.00" fills 23 to 26. A
    // tax longer than seven places would reach the remark at 48.
    for (const TicketLine &t : b.ticketLines)
        out << record({{1, "M5"},
                       {3, t.reference},
                       {5, t.passenger},
                       {7, t.type},
                       {9, t.airline},
                       {12, t.number},
                       {23, t.commission},
                       {31, t.fare},
                       {41, t.tax},
                       {48, t.remark}});
    // The text goes in from position 5 as the test gives it, so a test can write any remark form
    // the reader is to take apart.
    for (const QByteArray &r : b.remarks)
        out << record({{1, "M7"}, {3, "01"}, {5, r}});
    for (const QByteArray &r : b.interfaceLines)
        out << record({{1, "M9"}, {3, "01"}, {5, r}});
    return out;
}

// Stages the booking as the file reader does; gives its upload number.
inline qint64 stage(const platform::Db &db, const Booking &b,
                    const travel::import::UploadNumbers &numbers,
                    const QString &fileName = QStringLiteral("BOOKING.FIL")) {
    travel::import::SabreReader reader(db, numbers);
    const auto staged = reader.stage(booking::file(lines(b), "\r\n"), fileName);
    // Testing for an empty list guards front() below, which is undefined on one. Throwing stops
    // the test at its set-up with the reader's own error, rather than letting it go on with a
    // number that belongs to no booking.
    if (staged.result != travel::import::StagedFile::Result::Stored || staged.uploadNumbers.empty())
        throw std::runtime_error("booking not staged: " + staged.error.toStdString());
    return staged.uploadNumbers.front();
}

} // namespace tarvik::test::sabre
