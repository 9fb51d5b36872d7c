/*
 * Turns a Booking of plain byte texts into fixed-width records and has the reader stage them in
 * the database. records() places each field at its column, booking::file makes the file's bytes of
 * them, and stage() passes those to GalileoReader and returns the upload number. A default Booking
 * has one passenger, one segment and one fare, so a test sets just the fields it is about.
 */
#pragma once

// Galileo bookings made to measure and staged through the real reader, for the retrieve tests
// and the import bench.
#include "platform/Db.h"
#include "travel/import/BookingFileWriter.h"
#include "travel/import/GalileoReader.h"

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace tarvik::test::galileo {

// The fare text and Fare::number both default to 01 and nothing here ties them, so a test with
// several fares sets both.
struct Passenger {
    QByteArray name = "SMITH/JOHN MR*ADT"; // A02NMC
    QByteArray ticket = "1234567890";      // A02TKT
    QByteArray fare = "01";                // A02FIN
};

// Blanks in the defaults belong to the value: "Y " fills columns 27 and 28 before the status at
// 29, and "1030 " fills 36 to 40 before the arrival at 41.
struct Segment {
    QByteArray airline = "BA", flight = "0123", cls = "Y ", status = "HK", date = "05JUN";
    QByteArray depart = "1030 ", arrive = "1300 ", indicator = "1", from = "LHR", to = "JFK";
    QByteArray seats = "1", terminal = "T5", journeyTag, journeyTime;
};

// Amounts are texts with their decimals, and an empty one becomes blanks in the record. The fourth
// and fifth taxes have an amount but no code.
struct Fare {
    QByteArray number = "01", currency = "GBP", base = "100.00", equivalent = "";
    QByteArray tax1 = "20.00", code1 = "GB", tax2 = "30.00", code2 = "UB";
    QByteArray tax3 = "", code3 = "", tax4 = "", tax5 = "";
};

struct Booking {
    QByteArray locator = "ABC123";
    QByteArray agentSign = "JD";
    QByteArray ticketDate = "01JUN26";  // T50PNR
    QByteArray bookingDate = "02JUN26"; // T50DTL
    QByteArray rate = "1000";           // T50RTE, four digits
    std::vector<Passenger> passengers{Passenger{}};
    std::vector<Segment> segments{Segment{}};
    std::vector<Fare> fares{Fare{}};
    std::vector<QByteArray> vendorRemarks; // A14
    std::vector<QByteArray> remarks;       // A15
};

// Right-aligns an amount in its field: 100.00 in 12 columns gets six blanks in front. A text
// longer than the width is not cut, so it must fit the field.
inline QByteArray amount(const QByteArray &text, int width) {
    return text.isEmpty() ? QByteArray(width, ' ') : text.rightJustified(width, ' ');
}

// Five leading records come first, whatever the lists hold, then one record for each list entry.
// Each is written as pairs of column, counted from 1, and text, followed by the record's length.
inline QList<QByteArray> records(const Booking &b) {
    using booking::record;
    QList<QByteArray> out;
    out << record({{1, "T5"}, {3, "A1"}, {5, "0001"}, {11, "00000"}, {21, "05JUN26"}}, 80);
    out << record({{18, b.locator}, {40, b.agentSign}, {44, b.ticketDate}, {54, b.bookingDate}},
                  63);
    out << record({{1, "GBP"}, {78, b.rate}}, 96);
    // This record and the next are the same for every booking; they do not follow the lists'
    // sizes.
    out << record({{1, "YNYNY1YNYNYN2YNYN"}}, 51);
    out << record({{1, "002002002001001000000001001001001001001001001001"}}, 48);
    for (const Passenger &p : b.passengers)
        out << record({{1, "A02"}, {4, p.name}, {49, p.ticket}, {76, p.fare}}, 79);
    // An empty airline, date or journey field is written as blanks of its full width, so the
    // columns after it keep their place. The journey time takes 156 to 160, the end of the record.
    for (const Segment &s : b.segments)
        out << record({{1, "A04"},
                       {4, "01"},
                       {6, s.airline.isEmpty() ? QByteArray("  ") : s.airline},
                       {23, s.flight},
                       {27, s.cls},
                       {29, s.status},
                       {31, s.date.isEmpty() ? QByteArray("     ") : s.date},
                       {36, s.depart},
                       {41, s.arrive},
                       {46, s.indicator},
                       {47, s.from},
                       {63, s.to},
                       {80, s.seats},
                       {94, s.terminal},
                       {153, s.journeyTag.isEmpty() ? QByteArray("   ") : s.journeyTag},
                       {156, s.journeyTime.isEmpty() ? QByteArray("     ") : s.journeyTime}},
                      160);
    // Each of the first three taxes is an eight-column amount with its two-column code right
    // behind: the first takes 57 to 64 and its code 65 and 66.
    for (const Fare &f : b.fares)
        out << record({{1, "A07"},
                       {4, f.number},
                       {6, f.currency},
                       {9, amount(f.base, 12)},
                       {39, amount(f.equivalent, 12)},
                       {57, amount(f.tax1, 8)},
                       {65, f.code1.isEmpty() ? QByteArray("  ") : f.code1},
                       {70, amount(f.tax2, 8)},
                       {78, f.code2.isEmpty() ? QByteArray("  ") : f.code2},
                       {83, amount(f.tax3, 8)},
                       {91, f.code3.isEmpty() ? QByteArray("  ") : f.code3},
                       {96, amount(f.tax4, 8)},
                       {109, amount(f.tax5, 8)}},
                      137);
    for (const QByteArray &r : b.vendorRemarks)
        out << record({{1, "A14"}, {4, r}}, 67);
    for (const QByteArray &r : b.remarks)
        out << record({{1, "A15"}, {4, "01"}, {6, r}}, 92);
    return out;
}

// Stages the booking as the file reader does; gives its upload number.
inline qint64 stage(const platform::Db &db, const Booking &b,
                    const travel::import::UploadNumbers &numbers,
                    const QString &fileName = QStringLiteral("BOOKING.MIR")) {
    travel::import::GalileoReader reader(db, numbers);
    const auto staged = reader.stage(booking::file(records(b)), fileName);
    // A booking the reader did not store stops the test here with the reader's own error. The
    // check for an empty list must come before front(), which needs at least one number.
    if (staged.result != travel::import::StagedFile::Result::Stored || staged.uploadNumbers.empty())
        throw std::runtime_error("booking not staged: " + staged.error.toStdString());
    return staged.uploadNumbers.front();
}

} // namespace tarvik::test::galileo
