/*
 * Writes made-up bookings straight into the Amadeus and Worldspan staging tables by SQL. Each of
 * the two namespaces has its own Booking and a stage() that draws an upload number first, puts it
 * into each row it inserts and returns it. That number ties a booking's rows together across the
 * tables. The defaults describe a whole booking, so a test changes just the fields it is about.
 */
#pragma once

// Amadeus and Worldspan bookings made to measure and staged as the outside loader stages them:
// the contract's tables, its value formats, the upload number from the company's UPLOADNO
// counter. For the retrieve tests and the import bench.
#include "core/posting/NumberSeries.h"
#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace tarvik::test {

// Draws from the same counter for both kinds of booking, so their upload numbers come from one
// series. Without a number it throws, before any row of the booking is written.
inline qint64 nextUploadNumber(const platform::Db &db, const core::YearContext &year) {
    const auto number = core::GetNextNumber(db, year, QStringLiteral("UPLOADNO"));
    if (!number)
        throw std::runtime_error("no UPLOADNO counter");
    return *number;
}

// A text column the loader leaves empty is stored as NULL, as a loader that skips it would.
inline QVariant orNull(const QString &text) {
    // Only a null text becomes NULL. In Qt a default-built QString() is null, while "" is empty
    // but not null and is stored as an empty text, so a test that wants the column skipped must
    // assign QString().
    return text.isNull() ? QVariant() : QVariant(text);
}

namespace amadeus {

struct Passenger {
    QString last = "SMITH", first = "JOHN", title = "MR", id = "ADT";
};

// Times are written without a leading zero, 930 beside 1300, and the dates carry no year.
struct Segment {
    QString airline = "BA", flight = "0123", cls = "Y", status = "HK", from = "LHR", to = "JFK";
    QString depart = "05JUN", arrive = "05JUN", depTime = "930", arrTime = "1300";
    QString terminal = "5", checkIn = "830", duration = "0230", baggage = "20K";
};

// The number begins with 125, the same digits as Booking::numericAirline, which stage() stores
// beside each ticket. A test that changes the airline has to change both, since neither is derived
// from the other.
struct Ticket {
    QString number = "1251234567890", type = "ET", date = "01JUN";
};

// Tax codes and amounts pair up by index. By default the first three have both, while the last two
// have an amount, 6.00 and 1.00, under an empty code; all five amounts come to 62.00.
struct Booking {
    QString locator = "ABC123", agent = "JD", fileName = "AIR00001.AIR", fareBasis = "YOW";
    QString currency = "GBP", base = "100.00";
    QString taxCodes[5] = {"GB", "UB", "YQ", "", ""};
    QString taxAmounts[5] = {"20.00", "30.00", "5.00", "6.00", "1.00"};
    QString numericAirline = "125", airline = "BA", airlineName = "British Airways";
    std::vector<Passenger> passengers{Passenger{}};
    std::vector<Segment> segments{Segment{}};
    std::vector<Ticket> tickets{Ticket{}};
};

// Stages the booking; gives its upload number.
inline qint64 stage(const platform::Db &db, const core::YearContext &year, const Booking &b) {
    const qint64 n = nextUploadNumber(db, year);
    // The passenger count is taken from the list, so it agrees with the AmdLineI rows inserted
    // below.
    db.exec(QStringLiteral("INSERT INTO AmdHeadAMD (UPLOADNO, RECLOC, TOTPSG, fName) "
                           "VALUES (?, ?, ?, ?)"),
            {n, b.locator, qint64(b.passengers.size()), b.fileName});
    db.exec(QStringLiteral("INSERT INTO AmdLineC (UPLOADNO, BKAGT) VALUES (?, ?)"), {n, b.agent});
    db.exec(QStringLiteral("INSERT INTO AmdLineK (UPLOADNO, BASE, CURRTYP) VALUES (?, ?, ?)"),
            {n, b.base, b.currency});
    db.exec(QStringLiteral("INSERT INTO AmdLineM (UPLOADNO, FAREB) VALUES (?, ?)"),
            {n, b.fareBasis});
    // Amounts go through orNull() and codes do not, so a test can leave an amount out by making it
    // null.
    db.exec(QStringLiteral("INSERT INTO AmdLineKFT (UPLOADNO, TAXC1, TAXC2, TAXC3, TAXC4, TAXC5, "
                           "TAXA1, TAXA2, TAXA3, TAXA4, TAXA5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?)"),
            {n, b.taxCodes[0], b.taxCodes[1], b.taxCodes[2], b.taxCodes[3], b.taxCodes[4],
             orNull(b.taxAmounts[0]), orNull(b.taxAmounts[1]), orNull(b.taxAmounts[2]),
             orNull(b.taxAmounts[3]), orNull(b.taxAmounts[4])});
    db.exec(QStringLiteral("INSERT INTO AmdLineA (UPLOADNO, NUMCDE, ALCDE, TKTAIR) "
                           "VALUES (?, ?, ?, ?)"),
            {n, b.numericAirline, b.airline, b.airlineName});
    for (const Passenger &p : b.passengers)
        db.exec(QStringLiteral("INSERT INTO AmdLineI (UPLOADNO, PSGRLNME, PSGRFNME, PSGRTITLE, "
                               "PSGRID) VALUES (?, ?, ?, ?, ?)"),
                {n, p.last, p.first, p.title, p.id});
    // The from and to codes are stored twice, as airports and again as cities. The row has no line
    // number, so the order of the segments is only that of their insertion.
    for (const Segment &s : b.segments)
        db.exec(QStringLiteral("INSERT INTO AmdLineH (UPLOADNO, AIRCDE, FLTNBR, CLSBKG, Status, "
                               "ORIGAIR, DESTAIR, DEPDTE, ARRDTE, DEPTIM, ARRTIM, CKINTRM, "
                               "CKINTIM, FLTDUR, BAGALL, ORIGCTY, DESTCTY) VALUES (?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {n, s.airline, s.flight, s.cls, s.status, s.from, s.to, s.depart, s.arrive,
                 s.depTime, s.arrTime, s.terminal, s.checkIn, s.duration, s.baggage, s.from, s.to});
    qint64 line = 0;
    for (const Ticket &t : b.tickets) {
        ++line;
        db.exec(QStringLiteral("INSERT INTO AmdLineT (UPLOADNO, TKTNBR, TKTTYPE, NUMAIR, SLNO) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {n, t.number, t.type, b.numericAirline, line});
        db.exec(QStringLiteral("INSERT INTO AmdLineTK (UPLOADNO, SLNO, TKTDATE) VALUES (?, ?, ?)"),
                {n, line, t.date});
    }
    return n;
}

} // namespace amadeus

namespace worldspan {

// Ticket, fare, taxes and commission belong to each passenger here, where an Amadeus booking holds
// one fare and one set of taxes for all. The tax amounts differ in their decimals, 20 beside 30.5,
// and are stored as written. With the defaults they come to 55.5.
struct Passenger {
    QString surname = "SMITH", first = "JOHN", title = "MR", type = "ADT";
    QString ticket = "1251234567890";
    QString fare = "100.00", currency = "GBP", homeFare = "100.00";
    QString taxCodes[3] = {"GB", "UB", "YQ"};
    QString taxAmounts[3] = {"20", "30.5", "5"};
    QString commission = "9", vendorLocator = "VLC123";
};

// Times end in A or P, 930A and 230P, unlike the plain digits of the Amadeus segment. The flight
// time has a blank on either side, which is passed on untrimmed.
struct Segment {
    QString airline = "BA", flight = "0123", cls = "Y", status = "HK", from = "LHR", to = "JFK";
    QString depart = "05JUN", arrive = "05JUN", depTime = "930A", arrTime = "230P";
    QString depTerminal = "5", arrTerminal = "4", flightTime = " 0800 ", baggage = "20K";
    QString meal = "M", fareBasis = "YOW";
};

// The client account, the exchange fields and the card details start as null texts. For the
// account and the exchange amount an empty text also means that their table gets no row at all.
struct Booking {
    // The list date DLCI is the loader's text; the folder keeps it as its upload date.
    QString locator = "WSP123", listDate = "03/Jun/2026", fileName = "PRT00001.PRT";
    QString bookingAgent = "WS", ticketAgent = "TA", iata = "12345678";
    QDate ticketDate = QDate(2026, 6, 1);
    QString clientAccount, reference = "PO-7", remarks = "PRINT ME", endorsement = "NONREF";
    QString validating = "BA";
    QString exchangeAmount, exchangeCurrency; // WSPEXCHVALUE, staged when the amount is set
    QString phone = "0123", input = "INPUT", ssr[4] = {"S1", "S2", "S3", "S4"};
    QString genRemarks = "GR", ticketNo = "TK", invoiceNo = "INV", longRemarks = "LR";
    QString payCode = "CA", payName = "CASH", cardDetails;
    std::vector<Passenger> passengers{Passenger{}};
    std::vector<Segment> segments{Segment{}};
};

// Stages the booking; gives its upload number.
inline qint64 stage(const platform::Db &db, const core::YearContext &year, const Booking &b) {
    const qint64 n = nextUploadNumber(db, year);
    db.exec(QStringLiteral("INSERT INTO WSPPNRADD (UPLOADNO, PNRADD, DLCI, FNAME) "
                           "VALUES (?, ?, ?, ?)"),
            {n, b.locator, b.listDate, b.fileName});
    // An invalid date, such as QDate(), is stored as NULL, so a test can stage a booking without a
    // ticket date.
    db.exec(QStringLiteral("INSERT INTO WSPAGNTSINE (UPLOADNO, BAGENT, TAGENT, TIATA, TDATE) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {n, b.bookingAgent, b.ticketAgent, b.iata,
             b.ticketDate.isValid() ? QVariant(b.ticketDate) : QVariant()});
    // No account means no row, which a query can tell from a row with an empty account. The
    // default booking takes this path.
    if (!b.clientAccount.isEmpty())
        db.exec(QStringLiteral("INSERT INTO WSPCLNTACNO (UPLOADNO, CLNTACNO) VALUES (?, ?)"),
                {n, b.clientAccount});
    db.exec(QStringLiteral("INSERT INTO WSPN_REF (UPLOADNO, REF) VALUES (?, ?)"), {n, b.reference});
    db.exec(QStringLiteral("INSERT INTO WSPN_Remarks (UPLOADNO, Remarks) VALUES (?, ?)"),
            {n, b.remarks});
    db.exec(QStringLiteral("INSERT INTO WSPENDORSEMENT (UPLOADNO, INFORMATION) VALUES (?, ?)"),
            {n, b.endorsement});
    db.exec(QStringLiteral("INSERT INTO WSPTCARRIER (UPLOADNO, VAIRCODE) VALUES (?, ?)"),
            {n, b.validating});
    // The amount alone decides: a currency set without an amount is not stored.
    if (!b.exchangeAmount.isEmpty())
        db.exec(QStringLiteral("INSERT INTO WSPEXCHVALUE (UPLOADNO, TEXCAMT, CURCODETFARE) "
                               "VALUES (?, ?, ?)"),
                {n, b.exchangeAmount, b.exchangeCurrency});
    db.exec(QStringLiteral("INSERT INTO WSPPHONECONTACT (UPLOADNO, PHONE) VALUES (?, ?)"),
            {n, b.phone});
    db.exec(QStringLiteral("INSERT INTO WSPUINPUT (UPLOADNO, UINPUT) VALUES (?, ?)"), {n, b.input});
    db.exec(QStringLiteral("INSERT INTO WSPSSRDATA (UPLOADNO, SSR1, SSR2, SSR3, SSR4) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {n, b.ssr[0], b.ssr[1], b.ssr[2], b.ssr[3]});
    db.exec(QStringLiteral("INSERT INTO WSPGENREMARKS (UPLOADNO, REMARKS, TKTNO, INVNO, LREMARKS) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {n, b.genRemarks, b.ticketNo, b.invoiceNo, b.longRemarks});
    db.exec(QStringLiteral("INSERT INTO WSPFORMOFPYMNT (UPLOADNO, PAYCODE, PAYNAME, CCDETAILS) "
                           "VALUES (?, ?, ?, ?)"),
            {n, b.payCode, b.payName, b.cardDetails});
    // The counter starts at 1 for each booking and ties a passenger's rows together. It is the
    // PassengerID of the name, fare and commission rows and the SLNO of the fare and vendor
    // locator rows, so the second passenger has 2 in all four tables.
    qint64 id = 0;
    for (const Passenger &p : b.passengers) {
        ++id;
        db.exec(QStringLiteral("INSERT INTO WSPPNAME (UPLOADNO, SURNAME, FRSTNAME, PTITLE, PTYPE, "
                               "PassengerID, DOCNO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {n, p.surname, p.first, p.title, p.type, id, p.ticket});
        // The fare, the home fare and the tax amounts can each be left out with a null text; the
        // currency and the tax codes are bound as they are.
        db.exec(QStringLiteral("INSERT INTO WSPAIRFARE (UPLOADNO, PassengerID, SLNO, FARE, "
                               "CURCODEFARE, EFAMT, TAX1CODEID, TAX2CODEID, TAX3CODEID, TAX1AMT, "
                               "TAX2AMT, TAX3AMT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {n, id, id, orNull(p.fare), p.currency, orNull(p.homeFare), p.taxCodes[0],
                 p.taxCodes[1], p.taxCodes[2], orNull(p.taxAmounts[0]), orNull(p.taxAmounts[1]),
                 orNull(p.taxAmounts[2])});
        // This table has no PassengerID, so only SLNO leads from a locator back to its passenger.
        db.exec(QStringLiteral("INSERT INTO WSPN_VLOCATOR (UPLOADNO, SLNO, VLOCATOR) "
                               "VALUES (?, ?, ?)"),
                {n, id, p.vendorLocator});
        // A null commission still gives a row, with COMPERC as NULL.
        db.exec(QStringLiteral("INSERT INTO WSPAIRCOM (UPLOADNO, PassengerID, COMPERC) "
                               "VALUES (?, ?, ?)"),
                {n, id, orNull(p.commission)});
    }
    // Values are bound by position, so a new column needs its name, its question mark and its
    // value in the same place; there are now 17 of each. As with Amadeus, no line number is stored
    // with a segment.
    for (const Segment &s : b.segments)
        db.exec(QStringLiteral("INSERT INTO WSPTKTSEG (UPLOADNO, AIRCODE, FLTNO, CLASS, STATUS, "
                               "ORGAIRCODE, DESTAIRCODE, DEPDATE, ARRDATE, DEPTIME, ARRTIME, "
                               "DEPTRMNLCODE, ARRTRMNLCODE, FLTTIME, BAGG, MEALSERVCODE, "
                               "FBASISCODE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?)"),
                {n, s.airline, s.flight, s.cls, s.status, s.from, s.to, s.depart, s.arrive,
                 s.depTime, s.arrTime, s.depTerminal, s.arrTerminal, s.flightTime, s.baggage,
                 s.meal, s.fareBasis});
    return n;
}

} // namespace worldspan

} // namespace tarvik::test
