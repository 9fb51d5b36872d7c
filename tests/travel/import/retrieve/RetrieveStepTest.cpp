/*
 * Runs the retrieve step on Galileo bookings and checks the folder window, the messages and the
 * result it leaves behind. A test writes a booking with stage(), wraps the upload number in a list
 * row with chosen() and passes that to cmdUpload_Click, which fills the window's boxes and grids.
 * Answers to questions have to be queued before the click, because the boxes come up while it
 * runs. The stored folder of the same locator, if there is one, decides which questions those are.
 */
#include "platform/Dates.h"
#include "travel/import/retrieve/RetrieveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace test::retrieve_names;

class RetrieveStepTest : public test::RetrieveFixture {
protected:
    // Joins the messages collected so far, so one comparison checks their number, order and
    // wording together. Clear the boxes first when an earlier click has already left messages.
    std::string said() const { return boxes.texts().join("|").toStdString(); }
    // The note on tickets left without a fare or a vendor, with its lines.
    static std::string unpriced(const char *lines) {
        return std::string("Imported tickets without a fare or a vendor (a ticket without a "
                           "vendor has no pricing line until it has one):\n\n") +
               lines;
    }
};

// Three passengers (one without a fare of its own), a USD fare, three segments of which the
// middle one is unknown and undated, a vendor locator and two remarks.
test::galileo::Booking threePassengers() {
    test::galileo::Booking b;
    // The last value of each passenger picks the fare by its number: 02 takes the USD fare below,
    // while 09 matches neither fare and leaves BLOGGS without one.
    b.passengers = {{"SMITH/JOHN MR*ADT", "1234567890", "01"},
                    {"DOE/JANE", "1234567891", "02"},
                    {"BLOGGS/JOE MR", "1234567892", "09"}};
    test::galileo::Segment first;
    first.journeyTag = "JT ";
    first.journeyTime = "00230";
    test::galileo::Segment unknown;
    unknown.airline = "";
    unknown.flight = "";
    unknown.date = "";
    test::galileo::Segment back;
    back.flight = "0124";
    back.date = "20JUN";
    back.from = "JFK";
    back.to = "LHR";
    b.segments = {first, unknown, back};
    test::galileo::Fare gbp;
    gbp.base = "200.00";
    // The ticket has three tax columns, and the third takes the sum of these: 5.00 + 6.00 + 1.00
    // is expected as 12.00.
    gbp.tax3 = "5.00";
    gbp.tax4 = "6.00";
    gbp.tax5 = "1.00";
    test::galileo::Fare usd;
    usd.number = "02";
    usd.currency = "USD";
    usd.base = "250.00";
    usd.equivalent = "190.00";
    b.fares = {gbp, usd};
    // Nineteen filler characters stand before VLC123, so the vendor locator has to be cut out from
    // the twentieth on, and the text after the space must not come with it.
    b.vendorRemarks = {"ABCDEFGHIJKLMNOPQRSVLC123 TAIL"};
    b.remarks = {"WINDOW SEAT", "VEGETARIAN"};
    return b;
}

TEST_F(RetrieveStepTest, AGalileoBookingFillsANewFolderAndItsSaveClearsTheUpload) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 upload = stage(threePassengers());
    travel::folder::FolderWindow &w = *window;

    ASSERT_EQ(step->cmdUpload_Click(chosen(upload), true), RetrieveResult::Mapped);
    EXPECT_EQ(said(),
              unpriced("JOE MR BLOGGS, ticket 1234567892: the booking holds no fare for it."));

    // Header.
    EXPECT_EQ(w.box("txtRcl"), "ABC123");
    EXPECT_EQ(w.box("txtDte"), "02/Jun/2026");
    EXPECT_EQ(w.box("txtUploadNo"), QString::number(upload));
    EXPECT_EQ(w.box("txtUploadGDS"), "GALILEO");
    EXPECT_EQ(w.box("txtBookedBy(0)"), "JD");
    EXPECT_EQ(w.box("DtpDate"), "05/JUN/2026");
    EXPECT_EQ(w.box("txtNotes"), "WINDOW SEAT\r\nVEGETARIAN\r\n");
    EXPECT_EQ(w.box("txtNoofPass"), "3");
    EXPECT_TRUE(w.mCancelFol);
    EXPECT_TRUE(w.chkItinerary(0));

    // Passengers, in the order of the file.
    const struct {
        // The name is split at the slash and the star: SMITH/JOHN MR*ADT gives the last name
        // SMITH, the first name JOHN MR and the title ADT. Without a star the title stays empty,
        // and MR remains part of the first name. The ticket shows the first name before the last.
        const char *last, *first, *title, *pax;
    } people[] = {{"SMITH", "JOHN MR", "ADT", "JOHN MR SMITH"},
                  {"DOE", "JANE", "", "JANE DOE"},
                  {"BLOGGS", "JOE MR", "", "JOE MR BLOGGS"}};
    for (int r = 1; r <= 3; ++r) {
        const auto &p = people[r - 1];
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Last), p.last);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::FirstName), p.first);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::Title), p.title);
        EXPECT_EQ(w.GrdPass.Grd(r, pc::DOB), "");
        EXPECT_EQ(w.GrdAirTickets.Grd(r, tc::Pax), p.pax);
        EXPECT_EQ(w.GrdAirTickets.Grd(r, tc::Gds), "GALILEO");
    }

    // Segments: the unknown one is "ARNK" with the next segment's date.
    EXPECT_EQ(w.ClassFol.count(), 3);
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::Airline), "BA");
    // The booking's 00230 loses its leading zeros and gains two decimals.
    EXPECT_EQ(w.GrdAirSeg.Grd(1, sc::FltTime), "230.00");
    EXPECT_EQ(w.GrdAirSeg.Grd(2, sc::Airline), "ARNK");
    // Compared as a date, so the check does not depend on how the cell spells the month.
    EXPECT_EQ(platform::dates::parseDisplay(w.GrdAirSeg.Grd(2, sc::Date)), QDate(2026, 6, 20));
    EXPECT_EQ(w.GrdAirSeg.Grd(3, sc::From), "JFK");

    // Fares: GBP sells its base fare, USD its equivalent; 1000 is a rate of 10.00; a passenger
    // without a fare of its own has nothing to sell.
    const auto &t = w.GrdAirTickets;
    EXPECT_EQ(t.Grd(1, tc::Airline), "BA");
    EXPECT_EQ(t.Grd(1, tc::From), "LHR");
    EXPECT_EQ(t.Grd(1, tc::SupplierCode), "40");
    EXPECT_EQ(t.Grd(1, tc::VLocator), "VLC123");
    // Commission is taken on the selling amount, not on the fare: 10 percent of 200.00 is 20.00 in
    // the first row, and 10 percent of the equivalent 190.00 is 19.00 in the second, although the
    // USD fare itself is 250.00.
    const struct {
        int row;
        const char *sell, *fare, *tax1, *tax2, *tax3, *commission;
    } fares[] = {{1, "200.00", "200.00", "20.00", "30.00", "12.00", "20.00"},
                 {2, "190.00", "250.00", "20.00", "30.00", "0.00", "19.00"},
                 {3, "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}};
    for (const auto &f : fares) {
        SCOPED_TRACE(f.row);
        EXPECT_EQ(t.Grd(f.row, 19), f.sell);
        EXPECT_EQ(t.Grd(f.row, 39), f.fare);
        EXPECT_EQ(t.Grd(f.row, 22), f.tax1);
        EXPECT_EQ(t.Grd(f.row, 25), f.tax2);
        EXPECT_EQ(t.Grd(f.row, 28), f.tax3);
        if (f.row < 3) { // the ticket frame's save counts no rate on nothing sold
            EXPECT_EQ(t.Grd(f.row, 46), "10.00");
        }
        EXPECT_EQ(t.Grd(f.row, 47), f.commission);
    }
    EXPECT_EQ(t.Grd(2, 15), "USD");
    EXPECT_EQ(t.Grd(1, tc::TicketDate), "01/Jun/2026");
    EXPECT_EQ(t.Grd(1, tc::TicketNo), "1234567890");
    EXPECT_EQ(t.Grd(1, tc::Bsp), "1");
    EXPECT_FALSE(w.GrdPricing.Grd(1, travel::folder::priceCol::Type).isEmpty());

    // Nothing is written until the folder is saved; the save takes the upload off the list.
    EXPECT_EQ(count("FolderMaster"), 0);
    w.setBox("txtPartyCode", "12");
    w.setBox("txtDestination", "NYC");
    ASSERT_TRUE(w.fnSaveFolderDetails()) << boxes.texts().join("|").toStdString();
    // The mapping has left these tables alone; the successful save is what empties them.
    for (const char *table : {"GalHeader2", "GalPassenger", "GalA04", "GalA07", "GalA15"})
        EXPECT_EQ(count(table), 0) << table;
    // The booking gave no date of birth, and none is stored.
    EXPECT_EQ(count("PassengerMaster"), 3);
    EXPECT_EQ(count("PassengerMaster", "DOB IS NOT NULL"), 0);
    EXPECT_EQ(platform::toText(company().scalar("SELECT UPLOADRCL FROM FolderMaster")), "ABC123");
    test::expectBooksAgree(company(), year);
}

// A ticket the booking leaves without a fare or a vendor is named with the reason; without a
// vendor it has no pricing line.
TEST_F(RetrieveStepTest, TicketsWithoutAFareOrAVendorAreNamedWithTheReason) {
    TARVIK_REQUIRE_DATABASE();
    test::galileo::Booking unticketed;
    // The second passenger has neither a ticket number nor a matching fare, so both reasons are
    // expected in one line of the note, separated by a semicolon. The first has both and must not
    // be named.
    unticketed.passengers = {{"SMITH/JOHN MR*ADT", "1234567890", "01"}, {"DOE/JANE", "", "09"}};
    ASSERT_EQ(step->cmdUpload_Click(chosen(stage(unticketed)), true), RetrieveResult::Mapped);
    EXPECT_EQ(said(), unpriced("JANE DOE: the booking holds no fare for it; no vendor, as it is no "
                               "BSP ticket (it lacks a ticket number or a ticket date) and the "
                               "booking names no other; choose the vendor in the ticket."));
    // A reference to the window's grid, not a copy: the last check of this test reads it again
    // after the second upload.
    const auto &pricing = window->GrdPricing;
    EXPECT_TRUE(pricing.Grd(1, travel::folder::priceCol::Description).contains("JOHN MR SMITH"));
    EXPECT_TRUE(pricing.Grd(2, travel::folder::priceCol::Type).isEmpty());

    // Without the company's BSP supplier a ticketed passenger has no vendor either.
    company().exec("UPDATE File SET PRTYCODE = NULL, PRTYNAME = NULL");
    // Reset together with the setting, so that no supplier found during the first upload can
    // answer the second one.
    step->lookups = {};
    boxes.clear();
    ASSERT_EQ(step->cmdUpload_Click(chosen(stage({})), true), RetrieveResult::Mapped);
    // Stops the test here when no message came, since back() on an empty list is undefined. Only
    // the last message is compared below.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().back().toStdString(),
              unpriced("JOHN MR SMITH, ticket 1234567890: no vendor, as the BSP supplier is not "
                       "set (Settings > Company Preferences)."));
    EXPECT_TRUE(pricing.Grd(1, travel::folder::priceCol::Type).isEmpty());
}

TEST_F(RetrieveStepTest, WithoutAChosenRowAnUploadOrAMappingNothingChanges) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 upload = stage({});
    // The upload is valid, so the false flag alone has to stop the step. The next two calls pass
    // true and fail on upload number 0 and on a code that has no mapping.
    EXPECT_EQ(step->cmdUpload_Click(chosen(upload), false), RetrieveResult::Nothing);
    EXPECT_EQ(step->cmdUpload_Click(chosen(0), true), RetrieveResult::Nothing);
    auto unmapped = chosen(upload);
    unmapped.code = "XYZ";
    EXPECT_EQ(step->cmdUpload_Click(unmapped, true), RetrieveResult::Nothing);
    EXPECT_TRUE(window->box("txtUploadNo").isEmpty());
    EXPECT_TRUE(window->GrdPass.Grd(1, pc::Last).isEmpty());
}

// A booking whose locator a stored folder carries: the folder's state decides what is asked.
TEST_F(RetrieveStepTest, AStoredFolderOfTheLocatorAsksBeforeItIsReplaced) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *name;
        int status;
        QVariant uploadDate;
        QStringList marks;
        std::vector<Answer> answers;
        std::vector<std::pair<qint64, QString>> asked; // message and its placeholder
        RetrieveResult result;
        bool sameFolder; // the booking went into the stored folder
    };
    // The chosen row carries 02/Jun/2026 as its upload date, and these two lie on either side of
    // it. A stored 1 June is older and brings message 64, a stored 9 June is newer and brings 65.
    // A folder without a stored date is treated like the older one.
    const QVariant june1 = QStringLiteral("2026-06-01");
    const QVariant june9 = QStringLiteral("2026-06-09");
    const Case cases[] = {
        // Any invoiced line counts, not only the first one.
        {"invoiced", 1, june1, {"N", "Y"}, {}, {{63, ""}}, RetrieveResult::Ended, true},
        {"cancelled, new folder",
         4,
         june1,
         {"C"},
         {Answer::Yes, Answer::Yes},
         {{62, "F1"}, {64, ""}},
         RetrieveResult::Mapped,
         false},
        {"cancelled, kept",
         4,
         june1,
         {"C"},
         {Answer::No},
         {{62, "F1"}},
         RetrieveResult::Ended,
         true},
        {"newer stored upload",
         1,
         june9,
         {},
         {Answer::No},
         {{65, ""}},
         RetrieveResult::Ended,
         true},
        {"older stored upload",
         1,
         june1,
         {"N"},
         {Answer::Yes},
         {{64, ""}},
         RetrieveResult::Mapped,
         true},
        {"no stored date",
         1,
         QVariant(),
         {},
         {Answer::Yes},
         {{64, ""}},
         RetrieveResult::Mapped,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs F1 to be the only folder with this locator, so the previous case's rows
        // go first.
        company().exec("DELETE FROM FolderPriceDetails");
        company().exec("DELETE FROM FolderMaster");
        storedFolder("F1", c.status, c.uploadDate, c.marks);
        // Empties the window as well; otherwise F1 or SMITH left from the previous case could
        // satisfy the checks below.
        window->SetFolderForm();
        const qint64 upload = stage({});
        boxes.clear();
        for (Answer a : c.answers)
            boxes.queue(a);
        EXPECT_EQ(step->cmdUpload_Click(chosen(upload), true), c.result);
        QStringList expected;
        for (const auto &[id, p1] : c.asked)
            expected << message(id, p1);
        EXPECT_EQ(boxes.texts(), expected);
        // F1 is also shown where the step ended without mapping, since the stored folder is opened
        // before the question is settled. Whether the booking itself went in is told by the
        // passenger row in the next check.
        EXPECT_EQ(window->box("txtFolder") == "F1", c.sameFolder);
        EXPECT_EQ(window->GrdPass.Grd(1, pc::Last) == "SMITH", c.result == RetrieveResult::Mapped);
    }
}

// The booking of a stored folder goes into it only for a user who may open folders.
TEST_F(RetrieveStepTest, AStoredFolderOfTheLocatorIsOpenedOnlyWithTheFolderRight) {
    TARVIK_REQUIRE_DATABASE();
    storedFolder("F1", 1, QStringLiteral("2026-06-01"), {});
    window->SetFolderForm();
    const QString fresh = window->box("txtFolder");
    QStringList asked;
    // Records each right that is asked for and refuses only this one. The exact comparison below
    // therefore also proves that the step asks once and goes no further after the refusal.
    window->context().checkRight = [&asked](const QString &moduleId) {
        asked << moduleId;
        return moduleId != "01.12.01";
    };
    const qint64 upload = stage({});
    EXPECT_EQ(step->cmdUpload_Click(chosen(upload), true), RetrieveResult::Ended);
    EXPECT_EQ(asked, QStringList{"01.12.01"});
    EXPECT_EQ(window->box("txtFolder"), fresh);
    EXPECT_FALSE(window->mStoredFolder);
    EXPECT_TRUE(window->GrdPass.Grd(1, pc::Last).isEmpty());
    EXPECT_TRUE(window->box("txtUploadNo").isEmpty());
}

TEST_F(RetrieveStepTest, ABookingInNoFolderNeverReplacesTheShownFolder) {
    TARVIK_REQUIRE_DATABASE();
    storedFolder("F1", 1, QStringLiteral("2026-06-01"), {}, QStringLiteral("OTHER1"));
    // F1 is on screen but carries OTHER1, while the chosen row has ABC123. The step must turn to a
    // new folder without a question instead of filling the one shown.
    window->fnSelectFolderDetails("F1");
    ASSERT_TRUE(window->mStoredFolder);
    const qint64 upload = stage({});
    EXPECT_EQ(step->cmdUpload_Click(chosen(upload), true), RetrieveResult::Mapped);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(window->mStoredFolder);
    EXPECT_NE(window->box("txtFolder"), "F1");
    // An empty locator finds no folder either, even beside folders made by hand.
    company().exec("UPDATE FolderMaster SET UPLOADRCL = ''");
    // F1 now holds the same empty locator as the chosen row, so a plain comparison of the two
    // would find it and bring up a question.
    const qint64 unnamed = stage({});
    EXPECT_EQ(step->cmdUpload_Click(chosen(unnamed, ""), true), RetrieveResult::Mapped);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(RetrieveStepTest, TheTicketPassKeepsCommissionOnlyAndThePassengersAreCounted) {
    TARVIK_REQUIRE_DATABASE();
    travel::folder::FolderWindow &w = *window;
    w.ClearGrid();
    w.GrdAirTickets.setGrd(1, tc::Pax, "JOHN SMITH");
    w.GrdAirTickets.setGrd(1, tc::CommissionOnly, "C");
    w.GrdAirTickets.setGrd(2, tc::Pax, "JANE SMITH");
    w.GrdAirTickets.setGrd(2, tc::CommissionOnly, "X");
    // The pass goes over the ticket rows and settles this column: C is kept, while the X in the
    // second row becomes N. It must also leave the ticket frame closed.
    step->ticketPass();
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::CommissionOnly), "C");
    EXPECT_EQ(w.GrdAirTickets.Grd(2, tc::CommissionOnly), "N");
    EXPECT_FALSE(w.FrmTicketDetailsVisible);

    // The two names in the ticket grid do not count, as the number comes from the passenger grid.
    // With nobody there the box stays empty rather than showing 0.
    step->countPassengers();
    EXPECT_EQ(w.box("txtNoofPass"), QString());
    // Rows are filled from 1 to 12 and row 0 is left alone, which takes 13 rows.
    w.GrdPass.cells().setRows(13);
    for (int r = 1; r <= 12; ++r) {
        w.GrdPass.setGrd(r, pc::Last, "SMITH");
        // Rows 11 and 12 get a last name only. Twelve rows are thus in use, but the expected count
        // is 10.
        if (r <= 10)
            w.GrdPass.setGrd(r, pc::FirstName, "JOHN");
    }
    step->countPassengers();
    EXPECT_EQ(w.box("txtNoofPass"), "10");
}

} // namespace
