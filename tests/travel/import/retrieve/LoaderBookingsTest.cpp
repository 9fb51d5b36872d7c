/*
 * Tests how staged Amadeus and Worldspan uploads fill the folder window and how saving the folder
 * clears their staging rows. A test stages a booking built from a struct and then goes one of two
 * ways: retrieve passes through the step, with its questions and its check for complete uploads,
 * while mapUpload calls one mapping directly on the window. The step changes some of what the
 * mapping wrote, so expected values hold for the way the test takes. Results are read from the
 * window's boxes and from its grids, where data starts at row 1.
 */
#include "support/LoaderBookings.h"
#include "platform/Dates.h"
#include "travel/import/retrieve/AmadeusBooking.h"
#include "travel/import/retrieve/LoaderUploads.h"
#include "travel/import/retrieve/PendingUploads.h"
#include "travel/import/retrieve/RetrieveFixture.h"
#include "travel/import/retrieve/WorldspanBooking.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using travel::import::ReservationSystem;
using travel::import::retrieve::BookingMapping;
using travel::import::retrieve::ChosenUpload;
using namespace test::retrieve_names;

class LoaderBookingsTest : public test::RetrieveFixture {
protected:
    // The pending list as FRetrieve hands it to the step.
    std::vector<ChosenUpload> listRows() {
        std::vector<ChosenUpload> out;
        // The pending uploads are read again on each call, so the list shows the state after any
        // save or refusal before it.
        for (const auto &u : travel::import::retrieve::pendingUploads(company(), "2026"))
            out.push_back(
                {u.source, u.staff, u.booking, QString::number(u.uploadNo), u.date, u.code});
        return out;
    }
    ChosenUpload listRowOf(qint64 uploadNo) {
        for (const ChosenUpload &row : listRows())
            if (row.uploadNumber() == uploadNo)
                return row;
        // ADD_FAILURE records the failure without ending the test, so an empty row is returned and
        // the caller goes on.
        ADD_FAILURE() << "upload " << uploadNo << " is not listed";
        return {};
    }
    RetrieveResult retrieve(qint64 uploadNo) {
        // The step needs the whole list and not just the chosen row, because it takes the other
        // uploads of the same locator from it.
        step->listRows = listRows();
        return step->cmdUpload_Click(listRowOf(uploadNo), true);
    }
    // One upload straight into the window, as the step hands it to the mapping.
    template <typename Upload>
    void mapUpload(Upload upload, qint64 uploadNo, const QDate &computerDate = {2026, 5, 11}) {
        // Each direct call starts from a blank list row, so nothing left by an earlier mapping can
        // reach this one.
        chosenRow_ = ChosenUpload{};
        // The computer's date is handed in, 11 May 2026 unless a test gives another, so the dates
        // worked out from it do not change with the day of the test.
        BookingMapping m{*window, company(), chosenRow_, uploadNo, "2026", computerDate, lookups_};
        upload(m, uploadNo);
    }
    // Sets the party code and destination over whatever the mapping left there, then saves.
    // ASSERT_TRUE leaves only this helper: after a failed save the calling test still runs its
    // remaining checks.
    void saveFolder() {
        window->setBox("txtPartyCode", "12");
        window->setBox("txtDestination", "NYC");
        ASSERT_TRUE(window->fnSaveFolderDetails()) << boxes.texts().join("|").toStdString();
    }

private:
    ChosenUpload chosenRow_;
    // Shared by the mapUpload calls of one test; unlike chosenRow_ it is not reset between them.
    travel::import::retrieve::RetrieveLookups lookups_;
};

test::amadeus::Booking twoAmadeusPassengers() {
    test::amadeus::Booking b;
    b.passengers = {{"SMITH", "JOHN", "MR", "ADT"}, {"DOE", "JANE", "MS", "CHD"}};
    test::amadeus::Segment s;
    // The duration and departure time are short so that their padding shows: "45" becomes "  .45"
    // in the flight time and "5" becomes "0005" in the departure.
    s.duration = "45";
    s.depTime = "5";
    b.segments = {s};
    // The second ticket has no date, which costs it the BSP mark and brings up the message about
    // its vendor.
    b.tickets = {{"1251111111111", "ET", "01JUN"}, {"1252222222222", "ET", ""}};
    return b;
}

TEST_F(LoaderBookingsTest, AnAmadeusBookingFillsANewFolderAndItsSaveClearsTheUpload) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 upload = test::amadeus::stage(company(), year, twoAmadeusPassengers());
    travel::folder::FolderWindow &w = *window;
    ASSERT_EQ(retrieve(upload), RetrieveResult::Mapped);
    // A ticket without its date is no BSP ticket, and the booking names no vendor for it.
    EXPECT_EQ(boxes.texts(),
              QStringList{"Imported tickets without a fare or a vendor (a ticket without a vendor "
                          "has no pricing line until it has one):\n\nJANE DOE, ticket "
                          "1252222222222: no vendor, as it is no BSP ticket (it lacks a ticket "
                          "number or a ticket date) and the booking names no other; choose the "
                          "vendor in the ticket."});

    EXPECT_EQ(w.box("txtRcl"), "ABC123");
    EXPECT_EQ(w.box("txtArrivalPt"), "JFK");
    EXPECT_EQ(w.box("DtpDate"), "05/Jun/2026");
    EXPECT_EQ(w.box("txtNoofPass"), "2");
    EXPECT_TRUE(w.chkItinerary(0));
    // The window keeps the number and system of each upload it was filled from; the save needs
    // them to know which staging rows to clear.
    ASSERT_EQ(w.FolderUploadedFiles.size(), 1u);
    EXPECT_EQ(w.FolderUploadedFiles[0].uploadNo, upload);
    EXPECT_EQ(w.FolderUploadedFiles[0].system, ReservationSystem::Amadeus);

    EXPECT_EQ(w.ClassFol.count(), 1);
    const auto &seg = w.GrdAirSeg;
    EXPECT_EQ(seg.Grd(1, sc::Airline), "BA");
    EXPECT_EQ(seg.Grd(1, sc::Dep), "0005");
    EXPECT_EQ(seg.Grd(1, sc::Arr), "1300");
    EXPECT_EQ(seg.Grd(1, sc::ChkIn), "0830");
    EXPECT_EQ(seg.Grd(1, sc::FltTime), "  .45");
    EXPECT_EQ(seg.Grd(1, sc::Pnr), "ABC123");
    EXPECT_EQ(seg.Grd(1, sc::FareBasis), "YOW");
    EXPECT_EQ(seg.Grd(1, sc::BaggAllow), "20K");

    // The staged 01JUN gets its year and becomes 01/Jun/2026, while the ticket staged without a
    // date shows 11/May/2026. The pax column joins the first and last names in that order.
    const struct {
        const char *last, *first, *title, *type, *pax, *ticket, *bsp, *ticketDate;
    } rows[] = {{"SMITH", "JOHN", "MR", "ADT", "JOHN SMITH", "1251111111111", "1", "01/Jun/2026"},
                {"DOE", "JANE", "MS", "CHD", "JANE DOE", "1252222222222", "", "11/May/2026"}};
    const auto &t = w.GrdAirTickets;
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        // Grid rows count from 1 and the array from 0.
        const auto &e = rows[r - 1];
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Last), e.last);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::FirstName), e.first);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Title), e.title);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Type), e.type);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::DOB), "");
        EXPECT_EQ(t.Grd(r, tc::Pax), e.pax);
        EXPECT_EQ(t.Grd(r, tc::TicketNo), e.ticket);
        EXPECT_EQ(t.Grd(r, tc::TicketDate), e.ticketDate);
        EXPECT_EQ(t.Grd(r, tc::Airline), "BA");
        EXPECT_EQ(t.Grd(r, tc::From), "LHR");
        EXPECT_EQ(t.Grd(r, tc::To), "JFK");
        EXPECT_EQ(t.Grd(r, 13), "JD");
        EXPECT_EQ(t.Grd(r, 15), "GBP");
        EXPECT_EQ(t.Grd(r, 19), "100.00");
        EXPECT_EQ(t.Grd(r, 22), "20.00");
        EXPECT_EQ(t.Grd(r, 25), "30.00");
        EXPECT_EQ(t.Grd(r, 28), "12.00"); // the last three taxes together
        EXPECT_EQ(t.Grd(r, tc::FileName), "AIR00001.AIR");
        EXPECT_EQ(t.Grd(r, tc::Gds), "AMADEUS");
        EXPECT_EQ(t.Grd(r, tc::ValidatingCode), "BA");
        EXPECT_EQ(t.Grd(r, 70), "British Airways");
    }
    // Only a ticket with both its number and date is a BSP ticket.
    EXPECT_EQ(t.Grd(1, tc::Bsp), "1");
    EXPECT_NE(t.Grd(2, tc::Bsp), "1");

    saveFolder();
    // Once the folder is saved the staged rows must be gone, or the same booking would be offered
    // in the pending list again.
    for (const char *table : {"AmdHeadAMD", "AmdLineI", "AmdLineH", "AmdLineT", "AmdLineKFT"})
        EXPECT_EQ(count(table), 0) << table;
    test::expectBooksAgree(company(), year);
}

TEST_F(LoaderBookingsTest, TheSameAmadeusUploadTwiceLeavesOneRowPerNameAndTicket) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 upload = test::amadeus::stage(company(), year, twoAmadeusPassengers());
    // A direct mapping does not go through the step, so the test clears the grids itself.
    window->ClearGrid();
    mapUpload(travel::import::retrieve::UploadAmadeusBooking, upload);
    mapUpload(travel::import::retrieve::UploadAmadeusBooking, upload);
    const auto &t = window->GrdAirTickets;
    // Row 3 is the first one that a repeated passenger or ticket would have taken.
    EXPECT_EQ(window->GrdPass.Grd(3, pc::Last), "");
    EXPECT_EQ(t.Grd(3, tc::TicketNo), "");
    EXPECT_EQ(t.Grd(2, tc::TicketNo), "1252222222222");
    EXPECT_EQ(window->ClassFol.count(), 2); // the store keeps every call's segments
    // The grid shows the segment once although ClassFol now holds two, one from each call.
    EXPECT_EQ(window->GrdAirSeg.Grd(2, sc::Airline), "");
    // The same upload mapped twice leaves one entry.
    EXPECT_EQ(window->FolderUploadedFiles.size(), 1u);
}

// Without a segment line the header is empty; passengers beyond the grid's rows still land,
// and a Null in a required column reads as empty text (0 for an amount).
TEST_F(LoaderBookingsTest, AnAmadeusUploadWithoutSegmentsOrValuesStillMapsItsPassengers) {
    TARVIK_REQUIRE_DATABASE();
    test::amadeus::Booking b;
    b.segments.clear();
    b.passengers.clear();
    for (int i = 1; i <= 11; ++i)
        b.passengers.push_back({"PAX" + QString::number(i), "ANN", "MS", "ADT"});
    b.tickets = {{"1251111111111", "ET", "01JUN"}};
    const qint64 upload = test::amadeus::stage(company(), year, b);
    // The rows are changed after staging, so the Nulls reach the mapping whatever the staging
    // helper writes by itself.
    company().exec("UPDATE AmdLineI SET PSGRTITLE = NULL WHERE PSGRLNME = 'PAX2'");
    company().exec("UPDATE AmdLineT SET TKTTYPE = NULL");
    // Goes further than a Null column: the row itself is gone, and the amounts checked at the end
    // must then read as zero.
    company().exec("DELETE FROM AmdLineK");
    travel::folder::FolderWindow &w = *window;
    w.ClearGrid();
    // Values as an earlier booking could have left them. An upload without segments has to clear
    // them, or the folder would mix two journeys.
    w.setBox("txtArrivalPt", "PAR");
    w.setBox("txtNoofPass", "4");
    w.GrdAirSeg.setGrd(1, sc::Airline, "AF");

    mapUpload(travel::import::retrieve::UploadAmadeusBooking, upload);
    // No segment gives a departure date, so the computer's date is used.
    EXPECT_EQ(w.box("DtpDate"), "11/May/2026");
    EXPECT_EQ(w.box("txtArrivalPt"), "");
    EXPECT_EQ(w.box("txtNoofPass"), "");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::Airline), "");
    EXPECT_EQ(w.ClassFol.count(), 0);
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Last), "PAX" + QString::number(r)) << r;
    EXPECT_EQ(w.GrdPass.Grd(2, pc::Title), "");
    // These columns have nothing to draw on in this upload and stay empty, while the two amounts
    // below show a zero.
    for (int col : {3, 4, 5, 13, 15, 32})
        EXPECT_EQ(w.GrdAirTickets.Grd(1, col), "") << col;
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Payable), "0");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, 19), "0.00");
}

TEST_F(LoaderBookingsTest, YearlessDatesAfterDecemberFallInTheNextYear) {
    TARVIK_REQUIRE_DATABASE();
    // Seen from December 2007, January is already past by month, so 05JAN has to become 2008.
    const QDate december20(2007, 12, 20);
    test::amadeus::Booking a;
    a.segments[0].depart = a.segments[0].arrive = "05JAN";
    const qint64 amadeusUpload = test::amadeus::stage(company(), year, a);
    window->ClearGrid();
    // The Amadeus mapping measures against the computer's date, so December is passed in here.
    mapUpload(travel::import::retrieve::UploadAmadeusBooking, amadeusUpload, december20);
    EXPECT_EQ(window->GrdAirSeg.Grd(1, sc::Date), "05/Jan/2008");
    EXPECT_EQ(window->box("DtpDate"), "05/Jan/2008");

    // Worldspan's reference is the ticketing date, whatever the computer's clock says.
    test::worldspan::Booking ws;
    ws.ticketDate = december20;
    ws.segments[0].depart = ws.segments[0].arrive = "05JAN";
    const qint64 worldspanUpload = test::worldspan::stage(company(), year, ws);
    window->ClearGrid();
    // The computer's date stays at 11 May 2026 here, so the year 2008 can only come from the
    // ticketing date of 20 December 2007.
    mapUpload(travel::import::retrieve::UploadWorldspanBooking, worldspanUpload);
    EXPECT_EQ(window->GrdAirSeg.Grd(1, sc::Date), "05/Jan/2008");
    EXPECT_EQ(window->box("DtpDate"), "05/Jan/2008");
    EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::TicketDate), "20/Dec/2007");
}

// A card-paid booking with a second passenger whose foreign fare has no home amount.
test::worldspan::Booking cardPaidWorldspanBooking() {
    test::worldspan::Booking b;
    b.clientAccount = "ACME";
    b.payCode = "CC";
    b.payName = "VISA";
    b.cardDetails = "4111";
    // The exchange line. The second passenger's home fare is 0, so her ticket shows this 250 in
    // USD and not her own fare of 300.
    b.exchangeAmount = "250";
    b.exchangeCurrency = "USD";
    test::worldspan::Passenger usd;
    usd.surname = "DOE";
    usd.first = "JANE";
    usd.ticket = "1252222222222";
    usd.currency = "*"; // the currency comes from the exchange line
    usd.fare = "300";
    usd.homeFare = "0";
    // A zero rate leaves her commission amount empty rather than 0.
    usd.commission = "0";
    b.passengers.push_back(usd);
    return b;
}

TEST_F(LoaderBookingsTest, AWorldspanUploadWritesItsCustomerFaresAndNotes) {
    TARVIK_REQUIRE_DATABASE();
    // The Worldspan tickets take the airline name expected in column 70 from this row, found by
    // the code BA.
    company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (1, 'BA', "
                   "'British Airways')");
    const qint64 upload = test::worldspan::stage(company(), year, cardPaidWorldspanBooking());
    travel::folder::FolderWindow &w = *window;
    w.ClearGrid();
    mapUpload(travel::import::retrieve::UploadWorldspanBooking, upload);

    EXPECT_EQ(w.vsULGDS, "WORLDSPAN");
    // The booking's account ACME ends up as the customer with party code 12.
    EXPECT_EQ(w.box("txtPartyCode"), "12");
    EXPECT_EQ(w.box("txtPO"), "PO-7");
    EXPECT_EQ(w.box("txtNotesPrint"), "PRINT ME");
    // The mapping by itself leaves "-1" here. The count of passengers comes with the step, as the
    // next test shows with "2".
    EXPECT_EQ(w.box("txtNoofPass"), "-1");
    EXPECT_EQ(w.box("txtArrivalPt"), "JFK");
    EXPECT_EQ(w.box("DtpDate"), "05/Jun/2026");
    // Values are set apart by two spaces and groups by CR LF, so the spaces at the ends of the
    // groups belong to the expected text. The last group holds the payment code, its name and the
    // card details.
    EXPECT_EQ(w.box("txtNotes"), "S1  S2  S3  S4  \r\n  0123  \r\n  GR  TK  INV  LR  \r\n"
                                 "  INPUT  \r\n  CC  VISA  4111");
    EXPECT_TRUE(w.chkItinerary(0));
    // Unlike the Amadeus times, which are padded to four digits, this departure stands as "930".
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::Dep), "930");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::Arr), "1430");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::FltTime), "0800");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::MealsInfo), "M");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::ArrTerm), "4");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::Pnr), "WSP123");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::Last), "DOE");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::Type), "ADT");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::DOB), "");

    const auto &t = w.GrdAirTickets;
    // Straight from the mapping, the Gds column holds the upload number. After the step it reads
    // WORLDSPAN, which the next test checks.
    const QString uploadText = QString::number(upload);
    // One entry per column, with the value for each passenger. The rows part where fare, currency
    // or commission enters: for DOE, column 39 keeps the fare of 300 while column 19 shows the 250
    // of the exchange.
    const struct {
        int col;
        QString smith, doe;
    } cells[] = {{tc::Pax, "JOHN SMITH", "JANE DOE"},
                 {tc::TicketNo, "1251234567890", "1252222222222"},
                 {tc::Airline, "BA", "BA"},
                 {tc::VLocator, "VLC123", "VLC123"},
                 {13, "TA", "TA"},
                 {14, "12345678", "12345678"},
                 {15, "GBP", "USD"},
                 {19, "100.00", "250.00"}, // a foreign fare without home amount: the exchange
                 {20, "GB", "GB"},
                 {22, "20", "20"},
                 {25, "30.5", "30.5"},
                 {28, "5", "5"},
                 {tc::FileName, "PRT00001.PRT", "PRT00001.PRT"},
                 {tc::Gds, uploadText, uploadText},
                 {38, "NONREF", "NONREF"},
                 {39, "100", "300"},
                 {40, "1.00000", "0.00000"},
                 {42, "YOW", "YOW"},
                 {46, "9", "0"},
                 {47, "9", ""}, // 9% of 100; no rate, no commission
                 {tc::Bsp, "1", "1"},
                 {tc::TicketDate, "01/Jun/2026", "01/Jun/2026"},
                 {tc::CommissionOnly, "C", "C"}, // paid by card: commission only
                 {tc::ValidatingCode, "BA", "BA"},
                 {70, "British Airways", "British Airways"}};
    for (const auto &c : cells) {
        // The loop checks all columns on the same two lines, so the trace is what names the column
        // in a failure.
        SCOPED_TRACE(c.col);
        EXPECT_EQ(t.Grd(1, c.col), c.smith);
        EXPECT_EQ(t.Grd(2, c.col), c.doe);
    }
}

TEST_F(LoaderBookingsTest, ACardPaidWorldspanBookingStaysCommissionOnlyThroughTheSave) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 upload = test::worldspan::stage(company(), year, cardPaidWorldspanBooking());
    travel::folder::FolderWindow &w = *window;
    ASSERT_EQ(retrieve(upload), RetrieveResult::Mapped);
    // No message is due, as both tickets have a number, a date and a fare.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(w.box("txtNoofPass"), "2");
    EXPECT_EQ(w.box("txtDte"), "03/Jun/2026");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(w.GrdAirTickets.Grd(r, tc::Gds), "WORLDSPAN");
        // The mark has to survive the step's work on the grid, since the save takes the tickets
        // from there.
        EXPECT_EQ(w.GrdAirTickets.Grd(r, tc::CommissionOnly), "C");
    }
    saveFolder();
    for (const char *table : {"WSPPNRADD", "WSPPNAME", "WSPTKTSEG", "WSPAIRFARE"})
        EXPECT_EQ(count(table), 0) << table;
    // Commission-only tickets are posted by now, so this compares what was stored and not what the
    // window shows.
    test::expectBooksAgree(company(), year);
}

TEST_F(LoaderBookingsTest, AWorldspanPlaceholderTicketWaitsForTheRealOne) {
    TARVIK_REQUIRE_DATABASE();
    using travel::import::retrieve::UploadWorldspanBooking;
    test::worldspan::Booking placeholder;
    // The placeholder booking has "N" where the ticket number goes; passenger and locator are
    // those of the ticketed one.
    placeholder.passengers[0].ticket = "N";
    const qint64 first = test::worldspan::stage(company(), year, placeholder);
    const qint64 ticketed = test::worldspan::stage(company(), year, test::worldspan::Booking{});
    // The placeholder is staged once more so that it comes after the real ticket.
    const qint64 again = test::worldspan::stage(company(), year, placeholder);
    travel::folder::FolderWindow &w = *window;
    w.ClearGrid();
    mapUpload(UploadWorldspanBooking, first);
    // As long as the passenger has no ticket, "N" is written like a number and takes row 1.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::TicketNo), "N");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Bsp), "1");
    mapUpload(UploadWorldspanBooking, ticketed);
    // The real number replaces "N" in the same row and does not open a second one.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::TicketNo), "1251234567890");
    mapUpload(UploadWorldspanBooking, again); // the passenger has a ticket: nothing written
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::TicketNo), "1251234567890");
    // Row 2 is empty in both grids: three uploads of one passenger still make one passenger and
    // one ticket.
    EXPECT_EQ(w.GrdAirTickets.Grd(2, tc::Pax), "");
    EXPECT_EQ(w.GrdPass.Grd(2, pc::Last), "");
    // The upload that wrote nothing is noted as well, so the save can clear it together with the
    // other two.
    EXPECT_EQ(w.FolderUploadedFiles.size(), 3u);
}

TEST_F(LoaderBookingsTest, AWorldspanUploadWithoutSegmentsKeepsTheCustomerAndGrowsTheTicketGrid) {
    TARVIK_REQUIRE_DATABASE();
    test::worldspan::Booking b;
    b.segments.clear();
    // This account must not displace the party code 12 that is set in the window below.
    b.clientAccount = "OTHER";
    b.passengers.clear();
    for (int i = 1; i <= 3; ++i) {
        test::worldspan::Passenger p;
        p.surname = "PAX" + QString::number(i);
        p.ticket = "125000000000" + QString::number(i);
        b.passengers.push_back(p);
    }
    const qint64 upload = test::worldspan::stage(company(), year, b);
    travel::folder::FolderWindow &w = *window;
    w.ClearGrid();
    w.setBox("txtPartyCode", "12");
    // The marker text shows that the mapping really empties these boxes; had they been empty
    // before, the check would prove nothing.
    for (const char *box : {"txtNoofPass", "txtPO", "txtNotesPrint"})
        w.setBox(box, "kept?");
    // Two rows leave room for one ticket beside row 0. Three tickets need rows 1 to 3, so the grid
    // has to grow to at least four.
    w.GrdAirTickets.cells().setRows(2);

    mapUpload(travel::import::retrieve::UploadWorldspanBooking, upload);
    EXPECT_EQ(w.box("DtpDate"), "11/May/2026");
    for (const char *box : {"txtNoofPass", "txtPO", "txtNotesPrint"})
        EXPECT_EQ(w.box(box), "") << box;
    EXPECT_EQ(w.box("txtPartyCode"), "12");
    EXPECT_EQ(w.ClassFol.count(), 0);
    EXPECT_GE(w.GrdAirTickets.Rows(), 4);
    for (int r = 1; r <= 3; ++r) {
        // JOHN is the first name a staged passenger has by default; the loop sets just the surname
        // and the ticket.
        EXPECT_EQ(w.GrdAirTickets.Grd(r, tc::Pax), "JOHN PAX" + QString::number(r));
        for (int col : {3, 4, 5, 32, 38, 42})
            EXPECT_EQ(w.GrdAirTickets.Grd(r, col), "") << r << " " << col;
    }
}

TEST_F(LoaderBookingsTest, TheUploadsOfOneLocatorAreCollectedOnceEachByNumber) {
    const auto row = [](const char *locator, const char *number) {
        return ChosenUpload{"AMADEUS", "JD", locator, number, "", "AIR"};
    };
    // For ABC123 the list holds 9 twice and then 4. The repeated 9 counts once, lower-case abc123
    // is another locator, and the result is in order of number: 4, then 9.
    const std::vector<ChosenUpload> list{row("ABC123", "9"), row("ABC123", "9"), row("XYZ999", "5"),
                                         row("ABC123", "4"), row("abc123", "3"), row("", "")};
    const auto uploads = travel::import::retrieve::CollectSameLocatorUploads(list, "ABC123");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].uploadNo, 4);
    EXPECT_EQ(uploads[1].uploadNo, 9);
    EXPECT_EQ(uploads[1].locator, "ABC123");
    EXPECT_TRUE(travel::import::retrieve::CollectSameLocatorUploads(list, "").empty());
}

TEST_F(LoaderBookingsTest, EveryUploadOfTheLocatorGoesIntoTheFolderLowerNumberFirst) {
    TARVIK_REQUIRE_DATABASE();
    test::amadeus::Booking earlier = twoAmadeusPassengers();
    test::amadeus::Booking later = twoAmadeusPassengers();
    // The later upload keeps the locator but has other passengers and tickets, so each grid row
    // shows which upload it came from.
    later.passengers = {{"BROWN", "TOM", "MR", "ADT"}, {"GREEN", "ANN", "MS", "ADT"}};
    later.tickets = {{"1253333333333", "ET", "02JUN"}, {"1254444444444", "ET", "02JUN"}};
    const qint64 low = test::amadeus::stage(company(), year, earlier);
    const qint64 high = test::amadeus::stage(company(), year, later);
    // Two uploads make four list rows, so the step meets each number more than once and must still
    // map it once.
    EXPECT_EQ(listRows().size(), 4u);

    // The higher number is chosen, yet the lower one is mapped first and takes rows 1 and 2.
    ASSERT_EQ(retrieve(high), RetrieveResult::Mapped);
    travel::folder::FolderWindow &w = *window;
    const char *names[] = {"SMITH", "DOE", "BROWN", "GREEN"};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Last), names[r - 1]) << r;
    EXPECT_EQ(w.GrdAirTickets.Grd(3, tc::Pax), "TOM BROWN");
    EXPECT_EQ(w.GrdAirTickets.Grd(4, tc::TicketNo), "1254444444444");
    // The count covers both uploads, 2 and 2, and not just the last one mapped.
    EXPECT_EQ(w.box("txtNoofPass"), "4");
    ASSERT_EQ(w.FolderUploadedFiles.size(), 2u);
    EXPECT_EQ(w.FolderUploadedFiles[0].uploadNo, low);
    EXPECT_EQ(w.FolderUploadedFiles[1].uploadNo, high);
    saveFolder();
    // The save clears both uploads, although only one was chosen in the list.
    EXPECT_EQ(count("AmdLineI"), 0);
    test::expectBooksAgree(company(), year);
}

// A stored folder whose tickets came from Worldspan takes a new upload of its locator only after
// the question, and then without losing what it holds.
TEST_F(LoaderBookingsTest, AStoredWorldspanFolderAsksBeforeItTakesANewUpload) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 first = test::worldspan::stage(company(), year, test::worldspan::Booking{});
    ASSERT_EQ(retrieve(first), RetrieveResult::Mapped);
    saveFolder();
    // Kept to show that later retrievals bring up this same folder and do not start a new one.
    const QString folderNo = window->box("txtFolder");

    test::worldspan::Booking second;
    // The second booking keeps the default locator, which leads to the stored folder, but brings
    // another passenger and ticket.
    second.passengers[0].surname = "DOE";
    second.passengers[0].first = "JANE";
    second.passengers[0].ticket = "1252222222222";
    const qint64 next = test::worldspan::stage(company(), year, second);
    window->SetFolderForm();
    boxes.clear();
    // The answer has to be queued before the call, because the question is asked and answered
    // inside it.
    boxes.queue(Answer::No);
    EXPECT_EQ(retrieve(next), RetrieveResult::Ended);
    const QStringList asked{"Do you want to update the folder with this PNR ?"};
    EXPECT_EQ(boxes.texts(), asked);
    // After No the stored folder is in the window without the new passenger, and the upload is not
    // noted as taken in.
    EXPECT_EQ(window->box("txtFolder"), folderNo);
    EXPECT_EQ(window->GrdPass.Grd(2, pc::Last), "");
    EXPECT_TRUE(window->FolderUploadedFiles.empty());

    boxes.clear();
    boxes.queue(Answer::Yes);
    // The No has left the upload in the pending list, where retrieve looks it up again.
    ASSERT_EQ(retrieve(next), RetrieveResult::Mapped);
    EXPECT_EQ(boxes.texts(), asked);
    EXPECT_EQ(window->box("txtFolder"), folderNo);
    // The stored passenger keeps row 1 and the new one goes below.
    EXPECT_EQ(window->GrdPass.Grd(1, pc::Last), "SMITH");
    EXPECT_EQ(window->GrdPass.Grd(2, pc::Last), "DOE");
    EXPECT_EQ(window->GrdAirTickets.Grd(2, tc::TicketNo), "1252222222222");
    // Only the new upload is noted; the first was already cleared by the save that stored the
    // folder.
    ASSERT_EQ(window->FolderUploadedFiles.size(), 1u);
    EXPECT_EQ(window->FolderUploadedFiles[0].uploadNo, next);
    saveFolder();
    EXPECT_EQ(count("WSPPNAME"), 0);
    // The ticket stored first and the one just added: the second save must neither drop the old
    // one nor store it twice.
    EXPECT_EQ(count("AirTicketDetails", "FOLDERNO = ?", {folderNo}), 2);
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// An upload short of the last passenger, ticket or fare its rows declare (Amadeus: the header's
// count, the ticket a ticketing line names; Worldspan: the passenger a fare names, the fare a
// vendor locator names) is refused before anything goes into the window, naming its file, and so
// is a whole upload whose locator has such an upload too; the uploads stay listed.
TEST_F(LoaderBookingsTest, AnUploadShortOfWhatItsRowsDeclareIsRefusedWholeNamingItsFile) {
    TARVIK_REQUIRE_DATABASE();
    // Three passengers share a surname and differ in their first names, so a cut can pick out TOM,
    // the last of them, by first name.
    const auto amadeusParty = [](const QString &locator, const QString &file) {
        test::amadeus::Booking b;
        b.locator = locator;
        b.fileName = file;
        b.passengers = {{"SMITH", "JOHN", "MR", "ADT"},
                        {"SMITH", "JANE", "MRS", "ADT"},
                        {"SMITH", "TOM", "MSTR", "CHD"}};
        return b;
    };
    const auto worldspanParty = [](const QString &locator, const QString &file) {
        test::worldspan::Booking b;
        b.locator = locator;
        b.fileName = file;
        // resize adds two passengers with default values. They then get first names and tickets of
        // their own, while the first passenger keeps the defaults.
        b.passengers.resize(3);
        b.passengers[1].first = "JANE";
        b.passengers[1].ticket = "1252222222222";
        b.passengers[2].first = "TOM";
        b.passengers[2].ticket = "1253333333333";
        return b;
    };
    // Both cuts are made after staging and touch the passenger rows alone. The header's count and
    // the fare rows stay as they were and no longer match what is staged.
    const QString cutAmadeus = "DELETE FROM AmdLineI WHERE UPLOADNO = ? AND PSGRFNME = 'TOM'";
    const QString cutWorldspan = "DELETE FROM WSPPNAME WHERE UPLOADNO = ? AND PassengerID = 3";
    const QString declares3 = "its header declares 3 passengers, but 2 are staged";
    const QString fareOrphan = "1 of its WSPAIRFARE rows name a passenger who is not staged";
    struct Case {
        const char *name;
        // A function rather than a number, so each case stages its uploads when its turn comes and
        // not while the array is being built.
        std::function<qint64()> stageChosen; // gives the upload chosen in the list
        QString file, reason;
    };
    // The functions below capture it by reference and set it, so it holds a case's upload only
    // once that case's stageChosen has run.
    qint64 cut = 0; // the upload refused
    const Case cases[] = {
        {"Amadeus, the last passenger cut",
         [&] {
             cut = test::amadeus::stage(company(), year, amadeusParty("AMD003", "AIR00003.AIR"));
             company().exec(cutAmadeus, {cut});
             return cut;
         },
         "AIR00003.AIR", declares3},
        {"Amadeus, a whole upload whose locator's other upload is cut",
         [&] {
             cut = test::amadeus::stage(company(), year, amadeusParty("AMD004", "AIR00004.AIR"));
             company().exec(cutAmadeus, {cut});
             // The upload chosen here is the whole one, AIR00005.AIR, but the message has to name
             // AIR00004.AIR, the one that is short.
             return test::amadeus::stage(company(), year, amadeusParty("AMD004", "AIR00005.AIR"));
         },
         "AIR00004.AIR", declares3},
        {"Worldspan, the last passenger cut",
         [&] {
             cut = test::worldspan::stage(company(), year, worldspanParty("WSP003", "PRT3.PRT"));
             company().exec(cutWorldspan, {cut});
             return cut;
         },
         "PRT3.PRT", fareOrphan},
        {"Amadeus, the last ticket cut",
         [&] {
             test::amadeus::Booking b = amadeusParty("AMD006", "AIR00006.AIR");
             b.tickets = {{"1251111111111", "ET", "01JUN"}, {"1252222222222", "ET", "01JUN"}};
             cut = test::amadeus::stage(company(), year, b);
             // The second ticket's row goes while the AmdLineTK row that names it stays, which
             // gives the count of 1 in the reason.
             company().exec("DELETE FROM AmdLineT WHERE UPLOADNO = ? AND SLNO = 2", {cut});
             return cut;
         },
         "AIR00006.AIR", "1 of its AmdLineTK rows name a ticket that is not staged"},
        {"Worldspan, the last fare cut",
         [&] {
             cut = test::worldspan::stage(company(), year, worldspanParty("WSP006", "PRT6.PRT"));
             // Passenger 3 stays and only the fare is removed, so the fare rows all name a staged
             // passenger and the gap shows in WSPN_VLOCATOR alone.
             company().exec("DELETE FROM WSPAIRFARE WHERE UPLOADNO = ? AND PassengerID = 3", {cut});
             return cut;
         },
         "PRT6.PRT", "1 of its WSPN_VLOCATOR rows name a fare that is not staged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 chosen = c.stageChosen();
        boxes.clear();
        EXPECT_EQ(retrieve(chosen), RetrieveResult::Ended);
        EXPECT_EQ(boxes.texts(),
                  QStringList{QString("The booking file %1 (upload %2) is incomplete: %3. Nothing "
                                      "of the booking was taken into the folder; it stays in the "
                                      "pending list.")
                                  .arg(c.file)
                                  .arg(cut)
                                  .arg(c.reason)});
        // Even the first passenger, who is staged whole, must not reach the window: the check has
        // to come before the first write.
        EXPECT_EQ(window->GrdPass.Grd(1, pc::Last), "");
        EXPECT_EQ(window->box("txtRcl"), "");
        // With no upload noted, a later save has no reason to clear the rows of the refused one.
        EXPECT_TRUE(window->FolderUploadedFiles.empty());
        EXPECT_EQ(listRowOf(chosen).uploadNumber(), chosen);
        EXPECT_EQ(listRowOf(cut).uploadNumber(), cut);
    }
    // Whole, the same party goes in with its three passengers and their tickets.
    const qint64 whole =
        test::worldspan::stage(company(), year, worldspanParty("WSP009", "PRT9.PRT"));
    boxes.clear();
    // The uploads refused above are still pending, but under other locators, so they do not hold
    // this one back.
    ASSERT_EQ(retrieve(whole), RetrieveResult::Mapped);
    EXPECT_EQ(window->GrdPass.Grd(3, pc::FirstName), "TOM");
    EXPECT_EQ(window->GrdAirTickets.Grd(3, tc::TicketNo), "1253333333333");
}

} // namespace
