/*
 * Drives the Sabre retrieve from staged booking rows to the folder window, with the database,
 * message boxes and window supplied by the fixture. A test shapes a booking, stages it under a
 * fresh upload number, runs the upload step on that number, then reads back the window's boxes and
 * grids, the messages shown and, after a save, the tables. Whatever the retrieve will meet on its
 * way, such as queued answers, rights and callbacks, has to be set before the step is called,
 * because the call runs through its message boxes before it returns. Two tests call the day-change
 * and hotel-rate functions directly, without staging a booking.
 */
#include "travel/import/retrieve/SabreBooking.h"
#include "platform/Dates.h"
#include "support/SabreBookings.h"
#include "travel/import/retrieve/RetrieveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace test::retrieve_names;

// The fixture's company with the airlines BA and AA, the cities LHR, JFK, NYC and LON, the
// customer C012 and the hotel chain HI (a supplier without commission rows).
class SabreBookingTest : public test::RetrieveFixture {
protected:
    // The base SetUp can skip the test, but a skip only leaves the function it is raised in.
    // Without the IsSkipped check the inserts below would still run.
    void SetUp() override {
        RetrieveFixture::SetUp();
        if (IsSkipped())
            return;
        // The numeric codes matter as much as the ids: the ticket test expects 125 and 1 in the
        // validating-airline column, with these names beside them.
        company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES "
                       "(125, 'BA', 'British Airways'), (1, 'AA', 'American')");
        // Any airline or city not inserted here counts as unlisted and makes the retrieve ask
        // about it, so a test that uses a new code gets extra message boxes. LON's number 4 and
        // its name London are read back from the hotel grid.
        company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (1, 'LHR', "
                       "'London Heathrow'), (2, 'JFK', 'New York JFK'), (3, 'NYC', 'New York'), "
                       "(4, 'LON', 'London')");
        // Bookings name the customer as C012, while the window and FolderMaster hold its number,
        // 14.
        addParty(14, "C012", "Cole Travel", 0, 2);
        // The hotel test finds this supplier by its chain code HI and expects 50 and the full name
        // in the grid.
        addParty(50, "HI", "Holiday Hotels", 1, 3);
    }

    // Writes the booking's rows and returns the upload number they carry. The callback increments
    // before it returns, so the first number is 101, and two bookings staged in one test never
    // share one.
    qint64 stage(const test::sabre::Booking &booking) {
        return test::sabre::stage(company(), booking, [this] { return ++lastUpload_; });
    }

    // The row a user would pick in the upload list. Only the upload number varies, and it has to
    // be one that stage() returned, or the step has no rows to read.
    static travel::import::retrieve::ChosenUpload sabreRow(qint64 uploadNo) {
        return {"SABRE", "JD", "SAB123", QString::number(uploadNo), "02/Jun/2026", "FIL"};
    }

    // Stages and retrieves in one go, for tests that do not need the upload number afterwards.
    RetrieveResult retrieve(const test::sabre::Booking &booking) {
        return step->cmdUpload_Click(sabreRow(stage(booking)), true);
    }

private:
    // GoogleTest builds a new fixture object for each test, so the numbering starts again from 100
    // every time.
    qint64 lastUpload_ = 100;
};

// Follows one booking all the way: staged, mapped into the window, saved, and then checked in the
// tables. The later tests stop at the window.
TEST_F(SabreBookingTest, ABookingWithABackOfficeLineFillsANewFolderAndItsSaveClearsTheUpload) {
    TARVIK_REQUIRE_DATABASE();
    travel::folder::FolderWindow &w = *window;
    w.SetFolderForm();
    // Read before the retrieve because the back-office line starts another new folder, whose
    // branch is expected to equal this one.
    const QString newFolderBranch = w.box("txtBookedBy(1)");
    w.setBox("txtAlrPaid", "5.00"); // typed into the folder on screen before the retrieve
    test::sabre::Booking b;
    // The booking's one ticket line belongs to SMITH, which leaves DOE without a ticket and brings
    // up the vendor message checked below.
    b.passengers = {{"01", "SMITH/JOHN MR"}, {"02", "DOE/JANE"}};
    b.ticketLines[0].remark = "ACCT 0001";
    b.remarks = {"A", "B"};
    // The first line is split at "/": C012 becomes party 14, NYC the arrival point, PO-77 the Your
    // Ref and 12 the cost centre. The piece between the last two is left empty. The second line,
    // without the QEL start, ends up in the notes.
    b.interfaceLines = {"QEL/C012/NYC/PO-77//12", "CALL BEFORE 6PM"};
    // Staged separately instead of through retrieve(), since the upload number is needed again
    // once the folder is saved.
    const qint64 upload = stage(b);

    ASSERT_EQ(step->cmdUpload_Click(sabreRow(upload), true), RetrieveResult::Mapped);
    // The passenger without a ticket has no vendor yet, and is told so.
    EXPECT_EQ(boxes.texts().join("|").toStdString(),
              "Imported tickets without a fare or a vendor (a ticket without a vendor has no "
              "pricing line until it has one):\n\nDOE JANE: no vendor, as it is no BSP ticket (it "
              "lacks a ticket number or a ticket date) and the booking names no other; choose the "
              "vendor in the ticket.");

    // The back-office line started a new folder and set its header.
    EXPECT_TRUE(w.box("txtAlrPaid").isEmpty());
    // Each note line ends in a line break, the last one too. DtpDate comes from the first segment,
    // and the passenger count includes the passenger without a ticket.
    expectBoxes({{"txtPartyCode", "14"},
                 {"txtArrivalPt", "NYC"},
                 {"txtPO", "PO-77"},
                 {"txtBookedBy(1)", newFolderBranch},
                 {"txtCC", "12"},
                 {"txtNotes", "CALL BEFORE 6PM\r\n"},
                 {"txtNotesPrint", "A\r\nB\r\n"},
                 {"txtRcl", "SAB123"},
                 {"txtUploadGDS", "SABRE"},
                 {"DtpDate", "05/JUN/2026"},
                 {"txtNoofPass", "2"}});

    // Passengers: the first name keeps the blank before the title; a name without a blank has
    // no title. The passenger without a ticket gets a ticket row with its whole name.
    EXPECT_EQ(w.GrdPass.Grd(1, pc::Last), "SMITH");
    EXPECT_EQ(w.GrdPass.Grd(1, pc::FirstName), "JOHN ");
    EXPECT_EQ(w.GrdPass.Grd(1, pc::Title), "MR");
    EXPECT_EQ(w.GrdPass.Grd(1, pc::DOB), "");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::FirstName), "JANE");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::Title), "");
    // The ticket grid holds the name in one piece, with the "/" of the booking turned into a
    // blank.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Pax), "SMITH JOHN MR");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::TicketNo), "1234567890");
    EXPECT_EQ(w.GrdAirTickets.Grd(2, tc::Pax), "DOE JANE");
    EXPECT_TRUE(w.GrdAirTickets.Grd(2, tc::TicketNo).isEmpty());
    EXPECT_EQ(w.ClassFol.count(), 1);
    EXPECT_TRUE(w.chkItinerary(0));
    // Row 1 has a ticket and a vendor, so it gets its pricing line during the retrieve, before any
    // save.
    EXPECT_FALSE(w.GrdPricing.Grd(1, travel::folder::priceCol::Type).isEmpty());

    w.setBox("txtDestination", "NYC");
    ASSERT_TRUE(w.fnSaveFolderDetails()) << boxes.texts().join("|").toStdString();
    // UPLOADNO ties the rows of all nine tables to this booking. The table name in the output
    // tells which one was not cleared.
    for (const char *table : {"SabreHeader", "SabreM0", "SabreM1", "SabreM2", "SabreM3", "SabreM4",
                              "SabreM5", "SabreM7", "SabreM9"})
        EXPECT_EQ(count(table, "UPLOADNO = ?", {upload}), 0) << table;
    // No WHERE is needed: FolderMaster is empty until a folder is saved, so this is the folder
    // just written.
    const auto folder = company().row("SELECT PRTYCODE, PONO, CCNO FROM FolderMaster");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->integer("PRTYCODE"), 14);
    EXPECT_EQ(folder->text("PONO"), "PO-77");
    test::expectBooksAgree(company(), year);
}

// A booking imported over one that was never saved replaces that folder: nothing of its header
// (Your Ref, cost centre, customer, notes) carries over. What the consultant typed into a new
// folder before the first import stays with it.
TEST_F(SabreBookingTest, ABookingOverAnUnsavedOneKeepsNoneOfItsHeader) {
    TARVIK_REQUIRE_DATABASE();
    test::sabre::Booking withReference;
    withReference.passengers = {{"01", "SMITH/JOHN MR"}};
    withReference.interfaceLines = {"QEL/C012/NYC/PO-77//12", "CALL BEFORE 6PM"};
    test::sabre::Booking plain;
    plain.passengers = {{"01", "DOE/JANE MRS"}};
    // The last three fields are what must be left after the plain booking is retrieved. In the
    // first case PO-77, 12 and 14 must all give way to empty boxes; in the second MY-REF must
    // survive.
    const struct {
        const char *name;
        bool importFirst; // else Your Ref typed into the new folder before the import
        const char *yourRef, *costCentre, *party;
    } cases[] = {{"over an unsaved import", true, "", "", ""},
                 {"into a typed new folder", false, "MY-REF", "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        travel::folder::FolderWindow &w = *window;
        // Both cases share one window, so each begins with a new folder; otherwise the second
        // would start on top of the first one's import.
        w.SetFolderForm();
        if (c.importFirst) {
            // These asserts make sure the first import really filled the boxes. If it had not,
            // finding them empty later would prove nothing.
            ASSERT_EQ(retrieve(withReference), RetrieveResult::Mapped);
            ASSERT_EQ(w.box("txtPO"), "PO-77");
            ASSERT_EQ(w.box("txtPartyCode"), "14");
        } else {
            w.setBox("txtPO", "MY-REF");
        }
        ASSERT_EQ(retrieve(plain), RetrieveResult::Mapped);
        EXPECT_EQ(w.GrdPass.Grd(1, pc::Last), "DOE");
        EXPECT_EQ(w.box("txtPO").toStdString(), c.yourRef);
        EXPECT_EQ(w.box("txtCC").toStdString(), c.costCentre);
        EXPECT_EQ(w.box("txtPartyCode").toStdString(), c.party);
        EXPECT_EQ(w.box("txtNotes").toStdString(), "");
    }
    // Neither case saves, so retrieving over an unsaved folder must not write it to the database
    // on the way.
    EXPECT_EQ(count("FolderMaster"), 0);
}

TEST_F(SabreBookingTest, TicketsTakeTheirLineWithoutATicketRowAndEachItsOwnValidatingAirline) {
    TARVIK_REQUIRE_DATABASE();
    test::sabre::Booking b;
    b.passengers = {{"01", "SMITH/JOHN MR"}, {"02", "DOE/JANE MRS"}};
    test::sabre::TicketLine withoutRow;
    withoutRow.passenger = "XX"; // not a number: the passenger is IU5PTY
    // Because the passenger field is no number, this 02 decides the passenger: DOE/JANE, as the
    // first expected row shows.
    withoutRow.reference = "02";
    withoutRow.type = "T";
    withoutRow.airline = "AA";
    withoutRow.number = "0019999999";
    withoutRow.commission = "4.00";
    withoutRow.fare = "80.00";
    withoutRow.tax = "7.50";
    withoutRow.remark = "ACCT 0009"; // the newest remark comes first
    // Added last but expected in row 1: the order of the remarks, not the order of staging,
    // decides the rows.
    b.ticketLines.push_back(withoutRow);
    ASSERT_EQ(retrieve(b), RetrieveResult::Mapped);
    const auto &t = window->GrdAirTickets;

    // Each row differs in number, type, amounts and validating airline, so a value taken from the
    // other ticket's line shows up as a failure.
    const struct {
        int row;
        const char *pax, *number, *type, *currency, *sell, *tax, *commission, *airlineNo,
            *airlineName;
    } tickets[] = {
        {1, "DOE JANE MRS", "0019999999", "T", "GBP", "80.00", "7.50", "4.00", "1", "American"},
        {2, "SMITH JOHN MR", "1234567890", "E", "GBP", "100.00", "20.00", "9.00", "125",
         "British Airways"},
    };
    for (const auto &k : tickets) {
        SCOPED_TRACE(k.row);
        EXPECT_EQ(t.Grd(k.row, tc::Pax), k.pax);
        EXPECT_EQ(t.Grd(k.row, tc::TicketNo), k.number);
        EXPECT_EQ(t.Grd(k.row, tc::Type), k.type);
        EXPECT_EQ(t.Grd(k.row, 15), k.currency);
        // Parsed and printed with two decimals, so the amount is compared and not the way the cell
        // writes it: 80 and 80.00 both pass.
        EXPECT_EQ(platform::Money::parse(t.Grd(k.row, 19)).toString(2), k.sell);
        EXPECT_EQ(platform::Money::parse(t.Grd(k.row, 22)).toString(2), k.tax);
        EXPECT_EQ(platform::Money::parse(t.Grd(k.row, 47)).toString(2), k.commission);
        EXPECT_EQ(t.Grd(k.row, tc::ValidatingCode), k.airlineNo);
        EXPECT_EQ(t.Grd(k.row, 70), k.airlineName);
        // Two airlines are kept apart here: this one follows the itinerary and is BA even on the
        // AA ticket, while the validating airline above follows the ticket.
        EXPECT_EQ(t.Grd(k.row, tc::Airline), "BA"); // the first segment's, on every ticket
        EXPECT_EQ(t.Grd(k.row, tc::From), "LHR");
        EXPECT_EQ(t.Grd(k.row, 14), "12345678");
        EXPECT_EQ(t.Grd(k.row, tc::TicketDate), "01/JUN/2026");
        EXPECT_EQ(t.Grd(k.row, tc::Gds), "SABRE");
    }
}

TEST_F(SabreBookingTest, SegmentsKeepOpenDatesDayChangesAndPairWithTheirFareBasisLines) {
    TARVIK_REQUIRE_DATABASE();
    test::sabre::Booking b;
    test::sabre::Segment open;
    // Without a date the segment counts as open: it gets the open flag "1" and 1 January 1900 in
    // both date columns.
    open.date = "";
    test::sabre::Segment nextDay;
    nextDay.number = "02";
    nextDay.date = "15MAR"; // before May: next year's March
    nextDay.dayChange = "1";
    nextDay.from = "JFK";
    nextDay.to = "LHR";
    // A copy of the second segment with another number and day code. Code 4 means one day earlier,
    // so it leaves on 15 March 2027 and arrives on the 14th.
    test::sabre::Segment dayBefore = nextDay;
    dayBefore.number = "03";
    dayBefore.dayChange = "4";
    b.segments = {open, nextDay, dayBefore};
    // The lines pair by segment number. Paired by position, segment 2 would get the repeated YLOW
    // and segment 3 NOSEG, instead of QHIGH and blanks.
    b.fareBasis = {{"01", "YLOW", "20K"},
                   {"01", "YLOW", "20K"},  // the same line twice counts once
                   {"09", "NOSEG", "1PC"}, // a line of no air segment
                   {"02", "QHIGH", "2PC"}};
    travel::folder::FolderWindow &w = *window;
    // Set before the retrieve and written with "May" in mixed case; the import writes months in
    // capitals, so the later check also shows that the box was not rewritten.
    w.setBox("DtpDate", "01/May/2026");
    ASSERT_EQ(retrieve(b), RetrieveResult::Mapped);
    const auto &g = w.GrdAirSeg;

    EXPECT_EQ(w.ClassFol.count(), 3);
    EXPECT_EQ(w.box("DtpDate"), "01/May/2026"); // an undated first segment leaves it
    const struct {
        int row;
        QDate departure, arrival;
        const char *open, *fareBasis, *baggage;
    } segments[] = {{1, QDate(1900, 1, 1), QDate(1900, 1, 1), "1", "YLOW", "20K"},
                    {2, QDate(2027, 3, 15), QDate(2027, 3, 16), "0", "QHIGH", "2PC"},
                    {3, QDate(2027, 3, 15), QDate(2027, 3, 14), "0", "", ""}};
    for (const auto &s : segments) {
        SCOPED_TRACE(s.row);
        // Compared as dates, so the spelling of the month in the cell does not matter.
        EXPECT_EQ(platform::dates::parseDisplay(g.Grd(s.row, sc::Date)), s.departure);
        EXPECT_EQ(platform::dates::parseDisplay(g.Grd(s.row, sc::ArrDate)), s.arrival);
        EXPECT_EQ(g.Grd(s.row, sc::OpenSeg), s.open);
        EXPECT_EQ(g.Grd(s.row, sc::FareBasis), s.fareBasis);
        EXPECT_EQ(g.Grd(s.row, sc::BaggAllow), s.baggage);
        EXPECT_EQ(g.Grd(s.row, sc::Pnr), "SAB123");
        // A single blank, not an empty cell.
        EXPECT_EQ(g.Grd(s.row, sc::Seats), " ");
    }
    EXPECT_EQ(g.Grd(1, sc::Airline), "BA");
    EXPECT_EQ(g.Grd(1, sc::FltTime), "0730");
    EXPECT_EQ(g.Grd(1, sc::DepTerm), "T5");
    EXPECT_EQ(g.Grd(1, sc::ArrTerm), "T8");
    EXPECT_EQ(g.Grd(2, sc::From), "JFK");
}

// Codes 0 to 3 count days forward, 4 and 5 count one and two days back, and everything else, the
// empty code included, adds nothing. For 15 March, code 5 gives 13 March.
TEST_F(SabreBookingTest, ADayChangeCodeMovesTheArrivalAndAnyOtherCodeKeepsTheDeparture) {
    const QDate leaves(2027, 3, 15);
    const struct {
        const char *code;
        int days;
    } cases[] = {{"0", 0},  {"1", 1}, {"2", 2}, {"3", 3}, {"4", -1},
                 {"5", -2}, {"6", 0}, {"9", 0}, {"", 0},  {"X", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(travel::import::retrieve::sabreArrivalDate(leaves, c.code),
                  leaves.addDays(c.days))
            << c.code;
}

TEST_F(SabreBookingTest, UnlistedCodesAreOfferedOnceWhileTheyAreTheLastOneReported) {
    TARVIK_REQUIRE_DATABASE();
    QStringList opened;
    // Set before the retrieve, which calls it while it runs. It only notes what would be opened,
    // so no record window appears.
    step->openReferenceRecord = [&](const QString &view, const QString &code) {
        opened << view + ":" + code;
    };
    const auto segment = [](const char *airline, const char *from, const char *to) {
        test::sabre::Segment s;
        s.airline = airline;
        s.from = from;
        s.to = to;
        return s;
    };
    test::sabre::Booking b;
    // XX twice in a row is offered once; after YY it is offered again. QQQ, just reported as
    // an arrival, is not offered again as the next departure.
    b.segments = {segment("XX", "LHR", "QQQ"), segment("XX", "QQQ", "JFK"),
                  segment("YY", "JFK", "LHR"), segment("XX", "LHR", "JFK")};
    // Four offers appear but only two answers are queued. The list of opened records below shows
    // that the last two offers opened nothing.
    boxes.queue(Answer::Yes); // XX: open it
    boxes.queue(Answer::No);  // QQQ
    ASSERT_EQ(retrieve(b), RetrieveResult::Mapped);

    // Builds the expected text from the stored messages, 60 for an airline and 61 for a city, so
    // the test follows their wording.
    const auto offered = [&](qint64 id, const QString &code) {
        return core::messageText(system(), id, "EN", code, "\r\n");
    };
    // The offers come segment by segment. QQQ falls between the first two XX segments, yet the
    // second XX is not offered, so the last airline and the last city are remembered separately.
    const QStringList expected{offered(60, "XX"), offered(61, "QQQ"), offered(60, "YY"),
                               offered(60, "XX")};
    EXPECT_EQ(boxes.texts(), expected);
    for (const auto &r : boxes.records()) {
        EXPECT_EQ(r.buttons, platform::Buttons::YesNo);
        EXPECT_EQ(r.icon, platform::Icon::Information);
    }
    EXPECT_EQ(opened, QStringList{"Airways:XX"});
    // The codes the consultant did not add stay as the booking has them.
    EXPECT_EQ(window->GrdAirSeg.Grd(3, sc::Airline), "YY");
}

TEST_F(SabreBookingTest, ARefusedRightToAddACodeEndsTheRetrieveBeforeAnythingIsMapped) {
    TARVIK_REQUIRE_DATABASE();
    QStringList asked;
    // Refuses every right and notes which one was asked for. It has to be in place before the
    // retrieve, as the Yes queued below leads to it.
    window->context().checkRight = [&](const QString &moduleId) {
        asked << moduleId;
        return false;
    };
    bool opened = false;
    step->openReferenceRecord = [&](const QString &, const QString &) { opened = true; };
    test::sabre::Booking b;
    b.segments[0].from = "QQQ";
    boxes.queue(Answer::Yes);
    EXPECT_EQ(retrieve(b), RetrieveResult::Ended);
    // The right is asked for once, after the Yes and before the record would open, so the refusal
    // leaves the callback uncalled.
    EXPECT_EQ(asked, QStringList{"01.07"});
    EXPECT_FALSE(opened);
    // The upload number and the first passenger stand for the whole window here: both are still
    // empty, as the codes are checked before any mapping.
    EXPECT_TRUE(window->box("txtUploadNo").isEmpty());
    EXPECT_TRUE(window->GrdPass.Grd(1, pc::Last).isEmpty());
}

TEST_F(SabreBookingTest, HotelRailAndTransferLinesFillTheirGridsAndTickTheirBoxes) {
    TARVIK_REQUIRE_DATABASE();
    test::sabre::Booking b;
    test::sabre::Hotel march; // check-in before the program date's month: next year
    march.checkIn = "15MAR";
    // The check-out is embedded in the text: 18MAR follows the check-in into 2027, and the stay is
    // 3 nights, which agrees with the digits at the end.
    march.checkOut = "OUT 18MAR00003";
    test::sabre::Hotel june;
    june.number = "04";
    june.chain = "ZZ"; // no party: the chain code is the supplier's name
    june.checkIn = "15JUN";
    june.checkOut = "OUT 20JUN00005";
    june.rate = "80.00USD/61.20";
    test::sabre::Hotel total;
    total.kind = "HHT";
    total.number = "05";
    total.rooms = "2";
    total.persons = "03";
    total.checkIn = "15MAY";
    // Split at "/", this gives the city, the check-out, the hotel name, the room type, the amount
    // with its currency, a piece that no check reads, the information and the confirmation. The
    // OUT and CF- starts are dropped, and 15 to 19 May makes 4 nights.
    total.details = "LON/OUT19MAY/PARK HOTEL/DBL/250.5USD/X/SEA VIEW/CF-ABC123";
    b.hotels = {march, june, total};
    test::sabre::OtherLine rail;
    test::sabre::OtherLine transfer;
    transfer.process = "8";
    transfer.code = "OTH";
    // The city and the word TRANSFER are cut off, and the remaining HOTEL ABC is expected in both
    // place columns of the transfer grid.
    transfer.details = "NYC/TRANSFER HOTEL ABC";
    b.others = {rail, transfer};
    ASSERT_EQ(retrieve(b), RetrieveResult::Mapped);
    travel::folder::FolderWindow &w = *window;
    const auto &h = w.GrdHotel;

    // "HHL": the supplier by its chain code, the rate text's pieces, the dates by the month.
    expectCells(h, {{1, hc::Supplier, "Holiday Hotels"},
                    {1, hc::SupplierCode, "50"},
                    {1, hc::HotelName, "GRAND HOTEL"},
                    {1, 23, "NYC"},
                    {1, 25, "GBP"},
                    {1, 26, "125.00"},
                    {1, hc::AmountHc, "98.50"},
                    {1, hc::CommOn, "Purchase"},
                    {1, hc::Payable, "98.5"},
                    {1, 4, "15/MAR/2027"},
                    {1, 5, "18/MAR/2027"},
                    {1, 6, "3"},
                    {1, 27, "02"},
                    {1, 29, "STANDARD"},
                    {1, 30, "CONF123"},
                    {1, 31, "BREAKFAST"},
                    {1, 32, "1 MAIN ST "},
                    {1, 33, "0123"},
                    {1, 34, "0456"},
                    {1, 37, "CRS"},
                    {2, hc::Supplier, "ZZ"},
                    {2, 4, "15/JUN/2026"},
                    {2, hc::Payable, "61.2"}});
    // ZZ matched no party, so there is a name to show but no supplier number.
    EXPECT_TRUE(h.Grd(2, hc::SupplierCode).isEmpty());

    // "HHT" goes on below: its details split at "/".
    expectCells(h, {{3, hc::Supplier, "PARK HOTEL"},
                    {3, hc::HotelName, "PARK HOTEL"},
                    {3, 2, "2"},
                    {3, 3, "DBL"},
                    {3, 23, "London"},
                    {3, 24, "4"},
                    {3, 25, "USD"},
                    {3, 26, "250.50"},
                    {3, hc::AmountHc, "250.50"},
                    {3, hc::Payable, "250.50"},
                    {3, 4, "15/MAY/2026"},
                    {3, 5, "19/MAY/2026"},
                    {3, 6, "4"},
                    {3, 27, "3"},
                    {3, 7, "HK"},
                    {3, 30, "ABC123"},
                    {3, 31, "SEA VIEW"}});
    // Three hotel lines fill exactly three rows; the rail and transfer lines must not spill into
    // this grid.
    EXPECT_TRUE(h.Grd(4, hc::HotelName).isEmpty());

    expectCells(w.GrdRail, {{1, 0, "EUR"}, // no party with that user code
                            {1, 1, "FIRST"},
                            {1, 2, "LON"},
                            {1, 5, "PAR"},
                            {1, 3, "06/JUN/2026"},
                            {1, 6, "06/JUN/2026"},
                            {1, 4, "09.30"},
                            {1, 7, "13.00"},
                            {1, 8, "HK"},
                            {1, 11, "V123"}});
    expectCells(w.GrdTransfers, {{1, 2, "HOTEL ABC"}, {1, 3, "HOTEL ABC"}, {1, 4, "06/JUN/2026"}});

    for (int box : {0, 1, 4, 8})
        EXPECT_TRUE(w.chkItinerary(box)) << box;
    // A box that nothing in this booking ticks, to show that the retrieve does not simply tick
    // them all.
    EXPECT_FALSE(w.chkItinerary(2));
}

TEST_F(SabreBookingTest, TheRateTextOfAHotelLineGivesItsPiecesByTheirMarkers) {
    using travel::import::retrieve::sabreHotelRate;
    // The home amount has a computed length, counted from the text up to and including the first
    // "/", less five. "125.00GBP/" has ten characters, so five are taken: 98.50. "1.00EUR/" has
    // eight, so three are taken, "1/2", slash included. "9GBP/" has five, which leaves nothing.
    const struct {
        const char *text;
        const char *currency, *amount, *home, *info, *address, *phone, *fax;
    } cases[] = {
        {"125.00GBP/98.50/INFO/Y@ADDR FONE 0123 FAX 0456@", "GBP", "125.00", "98.50", "INFO",
         "ADDR ", "0123", "0456"},
        // The fax runs to the last "@", however long the text before it.
        // The home amount is as long as the text before the "/" less five.
        {"1.00EUR/1/2/3@A FONE 1 FAX 99 88 77@MORE@", "EUR", "1.00", "1/2", "2", "A ", "1",
         "99 88 77@MORE"},
        // Without a "@" after it there is no fax; without markers no pieces at all.
        {"9GBP/ FAX 123", "GBP", "9", "", "", "", "", ""},
        {"NO MARKERS", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto rate = sabreHotelRate(c.text);
        EXPECT_EQ(rate.currency, c.currency);
        EXPECT_EQ(rate.amount, c.amount);
        EXPECT_EQ(rate.homeAmount, c.home);
        EXPECT_EQ(rate.generalInfo, c.info);
        EXPECT_EQ(rate.address, c.address);
        EXPECT_EQ(rate.phone, c.phone);
        EXPECT_EQ(rate.fax, c.fax);
    }
}

} // namespace
