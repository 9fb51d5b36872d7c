// The folder's air tickets: the register link and the stored-ticket look-ups, the ticket grid's
// editing rules, the ticket frame's opening, checks, payable step and write-back, and the archived
// reservation file of "View Record".
#include "core/session/MessageCatalogue.h"
#include "core/session/TextFormat.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/PricingLines.h"
#include "travel/folder/TicketLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Answer;
using platform::Money;
namespace tc = ticketCol;
namespace tp = ticketPriceCol;

namespace {

// Reads a cell through the program's own amount parsing, so a check compares Money values and
// passes whether the cell shows 100 or 100.00. Checks that care about the written form compare the
// strings instead.
Money amount(const QString &text) {
    return core::leadingAmount(text);
}

// Drives a FolderWindow directly, without the form's widgets, over the fixture's databases. A test
// usually fills row 1 with ticketRow, opens it in the ticket frame with openRow, acts on the
// window's boxes and then reads the grid or the tables back. The window is rebuilt for each test,
// but row contents carry over between the steps of one test.
class TicketTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function. Without this check the
        // inserts below would still run, with no database prepared for them.
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        // Code 12 is the supplier code that ticketRow puts on its row, so the party has to exist
        // before a folder with that ticket is priced or saved.
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        company().exec(QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) "
                                      "VALUES (125, 'BA', 'British')"));
        company().exec(QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES "
                                      "(1, 'LON', 'London'), (2, 'NYC', 'New York')"));
        // Everything the window would ask of its surroundings is pinned here: the user, the clock
        // and the rights, with each right granted. The working date (10 May) and today (11 May)
        // differ on purpose, so a check can tell which of the two a default came from.
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<FolderWindow>(c);
        window->setBox(QStringLiteral("txtFolder"), QStringLiteral("500"));
    }

    // Fetches the English catalogue text for a message number, so the tests name messages by
    // number and do not break when the wording in the catalogue changes.
    QString message(qint64 id) { return core::messageText(system(), id, QStringLiteral("EN")); }

    // The company's BSP supplier 40, self-billing unless told, with 10% on fares.
    void bspSupplier(bool selfBilling = true) {
        // Three tables have to agree on code 40: the File row names it as the company's BSP
        // supplier, QEL0002SUPP holds its self-billing answer, and QEL0002TYPE gives 10 percent on
        // product 1 alone. Other products have no terms, which is why the second price line later
        // shows 0 percent.
        addParty(40, QStringLiteral("BSP"), QStringLiteral("BSP UK"), 1, 3);
        company().exec(QStringLiteral("UPDATE File SET PRTYCODE = 40, PRTYNAME = 'BSP UK'"));
        company().exec(QStringLiteral("INSERT INTO QEL0002SUPP (PRTYCODE, SELFBILLING) VALUES "
                                      "(40, ?)"),
                       {selfBilling ? QStringLiteral("Yes") : QStringLiteral("No")});
        company().exec(QStringLiteral("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, "
                                      "COMMON) VALUES (40, 1, 10, 'Purchase')"));
    }

    // A ticket row of John Smith on row 1.
    void ticketRow(std::initializer_list<std::pair<int, QString>> extra = {}) {
        // Writes only the cells listed here and then the extras, so an extra wins over a default
        // for the same column. Any other cell keeps what an earlier step or save left in it; a
        // test that fills the row twice must overwrite such cells itself.
        core::STDGRID &g = window->GrdAirTickets;
        g.setGrd(1, tc::Pax, QStringLiteral("John Smith"));
        g.setGrd(1, tc::TicketNo, QStringLiteral("1251234567"));
        g.setGrd(1, tc::Airline, QStringLiteral("BA"));
        g.setGrd(1, tc::From, QStringLiteral("LON"));
        g.setGrd(1, tc::To, QStringLiteral("NYC"));
        g.setGrd(1, tc::Vendor, QStringLiteral("Acme Air"));
        g.setGrd(1, tc::SupplierCode, QStringLiteral("12"));
        g.setGrd(1, 19, QStringLiteral("110"));
        g.setGrd(1, 41, QStringLiteral("EUROSAVER"));
        g.setGrd(1, 42, QStringLiteral("YLOW"));
        // This date stands for no date: the frame opens it as an empty box, as the date test
        // further down shows. A test that needs a real ticket date passes one as an extra.
        g.setGrd(1, tc::TicketDate, QStringLiteral("01/Jan/1900"));
        for (const auto &[col, text] : extra)
            g.setGrd(1, col, text);
    }

    // The double click acts on the current cell, so the move has to come first. The move also
    // leaves the previous cell, which can run that cell's checks and raise a message.
    void openRow(int row, int col = tc::Pax) {
        window->moveToTicketCell(row, col);
        window->txtGrdAirTick_DblClick();
    }

    std::unique_ptr<FolderWindow> window;
};

// ---- Register link and stored tickets ----

TEST_F(TicketTest, TheRegisterLinkLooksUpAndSetsANumber) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral(
        "INSERT INTO QATR200 (LotId, TicketNo, Status, FolderNo) VALUES (1, 5001, 'I', 'F2')"));
    // With an empty new status the call only reads. Number 5001 belongs to F2, so F1 is told its
    // status I, while F2 itself gets an empty answer, meaning nothing stands in its way. A number
    // the register lacks gives E.
    EXPECT_EQ(TicketStatus(company(), QStringLiteral("5001"), {}, QStringLiteral("F1")),
              QStringLiteral("I"));
    EXPECT_EQ(TicketStatus(company(), QStringLiteral("5001"), {}, QStringLiteral("F2")), QString());
    EXPECT_EQ(TicketStatus(company(), QStringLiteral("5002"), {}, QStringLiteral("F1")),
              QStringLiteral("E"));

    // A status alone leaves the folder; with a folder both change; an unknown number none.
    EXPECT_EQ(TicketStatus(company(), QStringLiteral("5001"), QStringLiteral("V"), {}),
              QStringLiteral("V"));
    EXPECT_EQ(platform::toText(company().scalar(
                  QStringLiteral("SELECT Status || FolderNo FROM QATR200 WHERE TicketNo = 5001"))),
              QStringLiteral("VF2"));
    // The spaces around the number and the folder are dropped before the update; otherwise no row
    // would match, or the folder would be stored with its blanks.
    TicketStatus(company(), QStringLiteral(" 5001 "), QStringLiteral("I"), QStringLiteral(" F1 "));
    EXPECT_EQ(platform::toText(company().scalar(
                  QStringLiteral("SELECT Status || FolderNo FROM QATR200 WHERE TicketNo = 5001"))),
              QStringLiteral("IF1"));
    // The status asked for comes back even though no row has this number, so the return value does
    // not prove that anything was written. The row count below shows that no register row is added
    // either.
    EXPECT_EQ(TicketStatus(company(), QStringLiteral("9"), QStringLiteral("V"), {}),
              QStringLiteral("V"));
    EXPECT_EQ(count(QStringLiteral("QATR200")), 1);

    // The status buttons work on the current row's number and leave the grid alone.
    ticketRow({{tc::TicketNo, QStringLiteral("5001")}});
    // Standing on the number cell brings up the frame with the status buttons, and a click hides
    // it again. The click passes no new folder, so the register goes from IF1 to VF1 and keeps the
    // folder set a few lines above.
    window->moveToTicketCell(1, tc::TicketNo);
    EXPECT_TRUE(window->FrmReCan1Visible);
    window->cmdVoid_Click(0);
    EXPECT_FALSE(window->FrmReCan1Visible);
    EXPECT_EQ(platform::toText(company().scalar(
                  QStringLiteral("SELECT Status || FolderNo FROM QATR200 WHERE TicketNo = 5001"))),
              QStringLiteral("VF1"));
    EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::Status), QString());
    test::expectBooksAgree(company(), year);
}

TEST_F(TicketTest, StoredTicketLookUps) {
    TARVIK_REQUIRE_DATABASE();
    // Ticket 778 has NULL in BSP to show that a missing flag reads as not BSP, while the ticket
    // still counts as being in the folder. The look-up with a leading space checks that the number
    // is trimmed.
    company().exec(QStringLiteral("INSERT INTO AirTicketDetails (FOLDERNO, TICKETNO, BSP, SLNO) "
                                  "VALUES ('F1', '777', 1, 1), ('F1', '778', NULL, 2)"));
    EXPECT_TRUE(TicketExsistsInFolder(company(), QStringLiteral(" 777"), QStringLiteral("F1")));
    EXPECT_TRUE(GetIsBSPTicket(company(), QStringLiteral("777"), QStringLiteral("F1")));
    EXPECT_TRUE(TicketExsistsInFolder(company(), QStringLiteral("778"), QStringLiteral("F1")));
    EXPECT_FALSE(GetIsBSPTicket(company(), QStringLiteral("778"), QStringLiteral("F1")));
    EXPECT_FALSE(TicketExsistsInFolder(company(), QStringLiteral("777"), QStringLiteral("F2")));
    EXPECT_FALSE(GetIsBSPTicket(company(), QStringLiteral("777"), QStringLiteral("F2")));
}

// ---- The ticket grid ----

TEST_F(TicketTest, LeavingACodeCellChecksItAgainstTheMasters) {
    TARVIK_REQUIRE_DATABASE();
    // Takes the place of the message boxes for the test: it records each text and gives the
    // answers queued for it, so nothing waits for a user.
    platform::ScriptedResponder boxes;
    struct Case {
        int col;
        const char *typed;
        const char *stored; // "" refused
        qint64 message;
    };
    // A known code is stored in capitals whatever case was typed, so ba becomes BA. An unknown one
    // empties the cell and raises the message for its kind: 52 for an airline, 53 for a city. A
    // message of 0 means that no box may appear.
    const Case cases[] = {{tc::Airline, "zz", "", 52},
                          {tc::Airline, "ba", "BA", 0},
                          {tc::From, "xxx", "", 53},
                          {tc::To, "nyc", "NYC", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        window->moveToTicketCell(2, c.col);
        window->typeIntoTicketEditor(QString::fromLatin1(c.typed));
        // Typed text reaches the cell at once.
        EXPECT_EQ(window->GrdAirTickets.Grd(2, c.col), QString::fromLatin1(c.typed));
        // Moving away is what triggers the check. Until then the cell holds the text exactly as
        // typed, known to the masters or not.
        window->moveToTicketCell(2, tc::VLocator);
        EXPECT_EQ(window->GrdAirTickets.Grd(2, c.col), QString::fromLatin1(c.stored));
        EXPECT_EQ(boxes.texts(), c.message ? QStringList{message(c.message)} : QStringList{});
    }
    // Emptying the editor leaves the cell until the cell is left.
    window->moveToTicketCell(2, tc::VLocator);
    window->typeIntoTicketEditor(QStringLiteral("ABC"));
    window->typeIntoTicketEditor(QString());
    EXPECT_EQ(window->GrdAirTickets.Grd(2, tc::VLocator), QStringLiteral("ABC"));
    // A move to the same column of another row also counts as leaving, and only then is the
    // emptied text written over ABC.
    window->moveToTicketCell(3, tc::VLocator);
    EXPECT_EQ(window->GrdAirTickets.Grd(2, tc::VLocator), QString());
}

TEST_F(TicketTest, KeysMoveAndDeleteAsTheFolderStatusAllows) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    FolderWindow &w = *window;
    // Rows() includes the heading row, so the last ticket row is rows - 1. After Enter has added
    // one, the count is rows + 1 and the new last row has the index rows, which is where the
    // cursor must stand.
    const int rows = w.GrdAirTickets.Rows();
    // Enter on the last column of the last row adds a row; Down on the last row adds none.
    w.moveToTicketCell(rows - 1, tc::VLocator);
    EXPECT_TRUE(w.txtGrdAirTick_KeyDown(Qt::Key_Return));
    EXPECT_EQ(w.GrdAirTickets.Rows(), rows + 1);
    EXPECT_EQ(w.ticketRow(), rows);
    EXPECT_EQ(w.ticketCol(), tc::Pax);
    w.txtGrdAirTick_KeyDown(Qt::Key_Down);
    EXPECT_EQ(w.GrdAirTickets.Rows(), rows + 1);
    EXPECT_EQ(w.ticketRow(), rows);

    // Keys: Payable numeric, Vendor by pick only, an invoiced row takes nothing.
    ticketRow();
    w.moveToTicketCell(1, tc::Payable);
    // The handler returns the character to let through, or 0 to swallow it. A digit therefore
    // comes back unchanged in Payable, and a letter comes back as 0.
    EXPECT_EQ(w.txtGrdAirTick_KeyPress('5'), '5');
    EXPECT_EQ(w.txtGrdAirTick_KeyPress('a'), 0);
    w.moveToTicketCell(1, tc::Vendor);
    EXPECT_EQ(w.txtGrdAirTick_KeyPress('a'), 0);
    EXPECT_TRUE(w.ticketEditor().buttonVisible);
    w.moveToTicketCell(1, tc::VLocator);
    EXPECT_EQ(w.txtGrdAirTick_KeyPress('a'), 'a');
    // The flag is set while the cursor already stands on the row, which shows that each key press
    // looks at the row afresh and not at a state remembered when the cell was entered.
    w.GrdAirTickets.setGrd(1, tc::PricedInvoiced, QStringLiteral("Y"));
    EXPECT_EQ(w.txtGrdAirTick_KeyPress('a'), 0);
    w.GrdAirTickets.setGrd(1, tc::PricedInvoiced, QString());

    // Delete: asked in a Saved folder, No leaves the key to the editor, Yes keeps the row count.
    w.setStatus(1);
    w.moveToTicketCell(1, tc::Pax);
    boxes.queue(Answer::No);
    // False means the key was not used up, so after a No the editor still gets its own Delete and
    // removes a character. True, after a Yes, means the window has dealt with it.
    EXPECT_FALSE(w.txtGrdAirTick_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Do you want to Delete the Current Row")});
    EXPECT_EQ(boxes.records().front().title, QStringLiteral("Morvane"));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Pax), QStringLiteral("John Smith"));
    boxes.queue(Answer::Yes);
    EXPECT_TRUE(w.txtGrdAirTick_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Pax), QString());
    EXPECT_EQ(w.GrdAirTickets.Rows(), rows + 1);

    // In an invoiced folder nothing is asked and nothing removed.
    ticketRow();
    w.setStatus(2);
    boxes.clear();
    EXPECT_FALSE(w.txtGrdAirTick_KeyDown(Qt::Key_Delete));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Pax), QStringLiteral("John Smith"));

    // Refund mode never shows the lookup button.
    w.txtReCan = QStringLiteral("R");
    w.moveToTicketCell(1, tc::Airline);
    EXPECT_FALSE(w.ticketEditor().buttonVisible);
}

TEST_F(TicketTest, PicksComeBackIntoTheGridAndMoveOn) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    FolderWindow &w = *window;
    w.moveToTicketCell(1, tc::Vendor);
    // The lookup exists only while the cursor is on a cell that offers one, and its returnKey
    // names the handler that receives the pick. Here that is SelectSupp, called directly below
    // with the cells a pick list would send.
    ASSERT_TRUE(w.ticketGridLookup());
    EXPECT_EQ(w.ticketGridLookup()->returnKey, QStringLiteral("SelectSupp"));
    // The first cell is the name for Vendor, and the supplier code is taken from the numeric
    // cells, not from the short code ACME. The cursor then goes to Status, past the column just
    // filled.
    w.SelectSupp({QStringLiteral("Acme Travel"), QStringLiteral("ACME"), QStringLiteral("12"),
                  QStringLiteral("12")});
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Vendor), QStringLiteral("Acme Travel"));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::SupplierCode), QStringLiteral("12"));
    EXPECT_EQ(w.ticketCol(), tc::Status);

    w.moveToTicketCell(1, tc::From);
    w.SelectCity(tc::From, {QStringLiteral("London"), QStringLiteral("LON")});
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::From), QStringLiteral("LON"));
    EXPECT_EQ(w.ticketCol(), tc::To);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(w.GrdAirTickets_ToolTip(1, tc::From), QStringLiteral("London"));
    EXPECT_EQ(w.GrdAirTickets_ToolTip(1, tc::Airline), QString());
}

// ---- The ticket frame ----

TEST_F(TicketTest, OpeningAndSavingAnUnchangedTicketKeepsItsRow) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    // The amounts are all 110, so they agree with the Sell of 110 from ticketRow and the save has
    // no difference to write back. That makes a changed cell after the save a fault of the round
    // trip itself.
    ticketRow({{tc::Payable, QStringLiteral("110")},
               {45, QStringLiteral("110")},
               {60, QStringLiteral("110")},
               {35, QStringLiteral("1")},
               {tc::Type, QStringLiteral("2")}});
    openRow(1);
    FolderWindow &w = *window;
    EXPECT_TRUE(w.FrmTicketDetailsVisible);
    EXPECT_EQ(w.box(QStringLiteral("txtTickTyp")), QStringLiteral("ELECTRONIC TICKET"));
    EXPECT_EQ(w.box(QStringLiteral("txtTickdate")), QString());
    // The box defaults to today, 11 May, and not to the working date of 10 May.
    EXPECT_EQ(w.box(QStringLiteral("txtBDate")), QStringLiteral("11/May/2026"));
    EXPECT_EQ(w.boxToolTip(QStringLiteral("txtArrCty")), QStringLiteral("New York"));
    EXPECT_EQ(w.flxPrice.text(1, tp::Descp), QStringLiteral("AIR"));
    EXPECT_EQ(w.flxPrice.text(2, tp::Type), QStringLiteral("Tax1"));
    EXPECT_EQ(w.cmbJourney, 1);

    ASSERT_TRUE(w.cmdTickSave_Click());
    EXPECT_FALSE(w.FrmTicketDetailsVisible);
    EXPECT_TRUE(boxes.texts().isEmpty());
    const core::STDGRID &g = w.GrdAirTickets;
    EXPECT_EQ(g.Grd(1, 41), QStringLiteral("EUROSAVER"));
    EXPECT_EQ(g.Grd(1, 42), QStringLiteral("YLOW"));
    EXPECT_EQ(g.Grd(1, tc::Vendor), QStringLiteral("Acme Air")); // not BSP: the supplier stays
    EXPECT_EQ(g.Grd(1, tc::SupplierCode), QStringLiteral("12"));
    EXPECT_EQ(g.Grd(1, tc::Type), QStringLiteral("2"));
    // The row had no BSP or commission-only mark before; the save writes both out as 0 and N
    // instead of leaving them blank.
    EXPECT_EQ(g.Grd(1, tc::Bsp), QStringLiteral("0"));
    EXPECT_EQ(g.Grd(1, tc::CommissionOnly), QStringLiteral("N"));
    EXPECT_EQ(amount(g.Grd(1, tc::Payable)), Money::fromWhole(110));

    // The stored folder keeps it; a ticket without a supplier code is not priced.
    w.rebuildNow();
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Type), QStringLiteral("Ticket"));
    // Pricing lines are rebuilt from the ticket rows, so clearing the supplier code removes the
    // line on the next rebuild and restoring the code brings it back for the save below.
    w.GrdAirTickets.setGrd(1, tc::SupplierCode, QString());
    w.rebuildNow();
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Type), QString());
    w.GrdAirTickets.setGrd(1, tc::SupplierCode, QStringLiteral("12"));
    w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    w.setBox(QStringLiteral("txtDestination"), QStringLiteral("NYC"));
    w.GrdPass.setGrd(1, passCol::Last, QStringLiteral("Smith"));
    w.GrdPass.setGrd(1, passCol::FirstName, QStringLiteral("John"));
    w.setChkItinerary(0, true);
    ASSERT_TRUE(w.fnSaveFolderDetails());
    EXPECT_EQ(platform::toText(company().scalar(
                  QStringLiteral("SELECT FARENAME || '/' || FAREBASIS FROM AirTicketDetails"))),
              QStringLiteral("EUROSAVER/YLOW"));
    test::expectBooksAgree(company(), year);
}

TEST_F(TicketTest, TheSaveChecksTheDatesAndTheBspSupplier) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    struct Case {
        const char *name;
        bool bsp, selfBilling, hidden;
        const char *tickDate, *bDate;
        qint64 refusal; // 0: saved
    };
    // A BSP ticket needs a date, unless the retrieve control is visible, which lifts that check.
    // The self-billing check is not lifted: the last case has both dates empty and still gets 48.
    // A ticket outside BSP may go without a date, but a date that is typed must be a real one, so
    // abc gives 45, and 31 February in the other box gives 46.
    const Case cases[] = {
        {"bsp without date", true, true, false, "", "11/May/2026", 44},
        {"bsp hidden without date", true, true, true, "", "11/May/2026", 0},
        {"typed bad date", false, true, false, "abc", "11/May/2026", 45},
        {"no date, not bsp", false, true, false, "", "11/May/2026", 0},
        {"bad before date", false, true, false, "", "31/Feb/2026", 46},
        {"not self-billing", true, false, false, "12/May/2026", "11/May/2026", 48},
        {"not self-billing, hidden", true, false, true, "", "", 48},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        company().exec(QStringLiteral("DELETE FROM QEL0002SUPP"));
        company().exec(QStringLiteral("INSERT INTO QEL0002SUPP (PRTYCODE, SELFBILLING) VALUES "
                                      "(40, ?)"),
                       {c.selfBilling ? QStringLiteral("Yes") : QStringLiteral("No")});
        company().exec(QStringLiteral("UPDATE File SET PRTYCODE = 40, PRTYNAME = 'BSP UK'"));
        // The row is refilled for each case, because a saved BSP case replaces Acme Air and code
        // 12 with the BSP supplier.
        ticketRow({{tc::Bsp, c.bsp ? QStringLiteral("1") : QStringLiteral("0")}});
        // The lambda holds a reference to the loop's case, so it is valid for this round only. It
        // is replaced on each pass and cleared after the loop, before the window is used again.
        window->isRetrieveVisible = [&c] { return c.hidden; };
        openRow(1);
        window->setBox(QStringLiteral("txtTickdate"), QString::fromLatin1(c.tickDate));
        window->setBox(QStringLiteral("txtBDate"), QString::fromLatin1(c.bDate));
        // Clearing comes after the row is opened and the boxes are set, so the texts compared
        // below are those of the save alone.
        boxes.clear();
        EXPECT_EQ(window->cmdTickSave_Click(), c.refusal == 0);
        EXPECT_EQ(boxes.texts(), c.refusal ? QStringList{message(c.refusal)} : QStringList{});
        if (c.refusal == 0 && c.bsp) {
            EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::Vendor), QStringLiteral("BSP UK"));
            EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::SupplierCode), QStringLiteral("40"));
        }
    }
    // Ticking the box while the company has no BSP supplier: message 5, no party.
    window->isRetrieveVisible = {};
    company().exec(QStringLiteral("UPDATE File SET PRTYCODE = 0"));
    boxes.clear();
    window->setChkBSP(true);
    ASSERT_EQ(boxes.texts().size(), 1);
    // The catalogue's text, then where the supplier is set.
    EXPECT_TRUE(
        boxes.texts().front().startsWith(message(5) + QStringLiteral("\n\nThe BSP supplier is "
                                                                     "set in Settings")));
    // The tick itself stays even though no supplier was found; only the party code of 0 tells that
    // the ticket has none.
    EXPECT_TRUE(window->chkBSP);
    EXPECT_EQ(window->vsBSPPRTYCODE, 0);
    // Without a ticket number the box cannot stay ticked.
    window->setBox(QStringLiteral("txtTickNo"), QString());
    EXPECT_FALSE(window->chkBSP);
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("chkBSP")));
}

TEST_F(TicketTest, ThePayableStepPricesFromTheSupplierTermsOrTheImportedCommission) {
    TARVIK_REQUIRE_DATABASE();
    bspSupplier();
    FolderWindow &w = *window;
    // A typed BSP ticket: Sell 110 with 10% for product 1.
    ticketRow({{tc::Bsp, QStringLiteral("1")}, {tc::TicketDate, QStringLiteral("12/May/2026")}});
    openRow(1);
    EXPECT_EQ(w.vsBSPPRTYCODE, 40);
    // The supplier's percentage is taken on Buy, not on Sell: 110 x 100 / (100 + 10) = 100, which
    // leaves 10 as commission. The save then puts the Buy total of 100 into Payable.
    EXPECT_EQ(amount(w.flxPrice.text(1, tp::Buy)), Money::fromWhole(100));
    EXPECT_EQ(amount(w.flxPrice.text(1, tp::CommAmount)), Money::fromWhole(10));
    EXPECT_EQ(w.flxPrice.text(1, tp::CommPercent), QStringLiteral("10"));
    EXPECT_EQ(w.flxPrice.text(2, tp::CommPercent), QStringLiteral("0"));
    EXPECT_EQ(w.box(QStringLiteral("txtBuyT")), QStringLiteral("100"));
    EXPECT_EQ(w.box(QStringLiteral("txtCommPT")), QStringLiteral("10"));
    ASSERT_TRUE(w.cmdTickSave_Click());
    EXPECT_EQ(amount(w.GrdAirTickets.Grd(1, tc::Payable)), Money::fromWhole(100));

    // An imported ticket: Sell 200 with Comm Amt 18.
    w.setBox(QStringLiteral("txtUploadNo"), QStringLiteral("17"));
    ticketRow({{tc::Bsp, QStringLiteral("0")},
               {19, QStringLiteral("200")},
               {47, QStringLiteral("18")},
               {45, QString()}});
    openRow(1);
    EXPECT_EQ(w.flxPrice.text(1, tp::Buy), QStringLiteral("182.00"));
    EXPECT_EQ(w.flxPrice.text(1, tp::CommPercent), QStringLiteral("9.00"));
}

TEST(TicketLinesTest, PayableStepAndRecalculationNeverStopOnAZeroDivisor) {
    core::GridCells price;
    initTicketPriceGrid(price);
    // Imported with Sell 0: Comm % 0 on that line, the other lines still done.
    price.setText(1, tp::Sell, QStringLiteral("0"));
    price.setText(1, tp::CommAmount, QStringLiteral("5"));
    price.setText(2, tp::Sell, QStringLiteral("30"));
    TicketPriceTotals t = pickBuyAmounts(price, true, {});
    EXPECT_EQ(price.text(1, tp::CommPercent), QStringLiteral("0.00"));
    EXPECT_EQ(price.text(2, tp::Buy), QStringLiteral("30.00"));
    EXPECT_EQ(t.buy, QStringLiteral("25"));
    // A supplier commission of -100 gives Buy 0 on its line.
    initTicketPriceGrid(price);
    price.setText(1, tp::Sell, QStringLiteral("50"));
    price.setText(2, tp::Sell, QStringLiteral("20"));
    // The callback returns the percentage for a product, or nothing where there are no terms. With
    // -100 the divisor 100 + (-100) is zero and Buy becomes 0; product 2 has no terms, so its Buy
    // equals its Sell of 20.
    t = pickBuyAmounts(price, false, [](qint64 product) {
        return product == 1 ? std::optional<Money>(Money::fromWhole(-100)) : std::nullopt;
    });
    EXPECT_EQ(amount(price.text(1, tp::Buy)), Money());
    EXPECT_EQ(amount(price.text(2, tp::Buy)), Money::fromWhole(20));
    EXPECT_FALSE(t.sell.has_value());

    struct Case {
        const char *name;
        // The three flags are, in order, direct sale, BSP and imported. With all of them false the
        // line follows the ordinary rules, where the percentage is on Buy.
        TicketPricingMode mode;
        int col;
        const char *buy, *percent, *commission, *sell;
        const char *expected[4]; // buy, percent, commission, sell after the step
    };
    // Ordinary lines: 12.5 percent of 100 is 12.50, so Sell is 112.50; a typed Sell of 115 gives
    // 15.00 and 15 percent, and without a Buy nothing is worked out. Imported lines: 9 percent of
    // 200 is 18.00 and Buy 182.00, while a typed commission only sets the percentage and leaves
    // Buy empty. BSP lines are not recalculated. In a direct sale with Buy 0 the commission of 7
    // is simply multiplied by 100.
    const Case cases[] = {
        {"typed percent",
         {},
         tp::CommPercent,
         "100",
         "12.5",
         "",
         "",
         {"100", "12.5", "12.50", "112.50"}},
        {"typed sell", {}, tp::Sell, "100", "", "", "115", {"100", "15.00", "15.00", "115"}},
        {"typed sell without buy", {}, tp::Sell, "", "", "", "115", {"", "", "", "115"}},
        {"imported sell",
         {false, false, true},
         tp::Sell,
         "",
         "9",
         "",
         "200",
         {"182.00", "9", "18.00", "200"}},
        {"imported commission",
         {false, false, true},
         tp::CommAmount,
         "",
         "",
         "18",
         "200",
         {"", "9.00", "18", "200"}},
        {"imported commission on no sell",
         {false, false, true},
         tp::CommAmount,
         "",
         "",
         "18",
         "0",
         {"", "0.00", "18", "0"}},
        {"bsp untouched",
         {false, true, false},
         tp::CommPercent,
         "100",
         "10",
         "",
         "",
         {"100", "10", "", ""}},
        {"direct sale",
         {true, true, false},
         tp::CommAmount,
         "0",
         "",
         "7",
         "",
         {"0", "700.00", "7", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        initTicketPriceGrid(price);
        price.setText(1, tp::Buy, QString::fromLatin1(c.buy));
        price.setText(1, tp::CommPercent, QString::fromLatin1(c.percent));
        price.setText(1, tp::CommAmount, QString::fromLatin1(c.commission));
        price.setText(1, tp::Sell, QString::fromLatin1(c.sell));
        // The column tells which value the user has just typed, and that cell keeps its text as
        // entered: 12.5 stays 12.5, while the values worked out from it get two decimals.
        recalcTicketLine(price, 1, c.col, c.mode);
        EXPECT_EQ(
            (QStringList{price.text(1, tp::Buy), price.text(1, tp::CommPercent),
                         price.text(1, tp::CommAmount), price.text(1, tp::Sell)}),
            (QStringList{QString::fromLatin1(c.expected[0]), QString::fromLatin1(c.expected[1]),
                         QString::fromLatin1(c.expected[2]), QString::fromLatin1(c.expected[3])}));
    }
}

TEST(TicketLinesTest, TicketDatesOpenWithTheirYear) {
    // A date without a year gets the next such day counted from the given date. On 15 June 2007
    // the 12th of March has passed, so it becomes 2008; on 15 February it is still ahead and stays
    // in 2007. A date that has its year is left alone.
    EXPECT_EQ(openedTicketDate(QStringLiteral("12MAR"), 2007, QDate(2007, 6, 15)),
              QStringLiteral("12/MAR/2008"));
    EXPECT_EQ(openedTicketDate(QStringLiteral("12MAR"), 2007, QDate(2007, 2, 15)),
              QStringLiteral("12/MAR/2007"));
    EXPECT_EQ(openedTicketDate(QStringLiteral("01/Jan/1900"), 2007, QDate(2007, 2, 15)), QString());
    EXPECT_EQ(openedTicketDate(QStringLiteral("05/Apr/2007"), 2007, QDate(2007, 2, 15)),
              QStringLiteral("05/Apr/2007"));
    EXPECT_TRUE(isTicketDate(QStringLiteral("05/Apr/2007")));
    EXPECT_FALSE(isTicketDate(QStringLiteral("abc")));
    // An empty text is not a date, yet the save accepts it for a ticket outside BSP, so emptiness
    // has to be told apart from a bad date.
    EXPECT_FALSE(isTicketDate(QString()));
}

TEST_F(TicketTest, AnInvoicedFolderWritesOnlyTheNumberAndDateOfANonBspTicket) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    ticketRow();
    window->setStatus(2);
    openRow(1);
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtTickNo")));
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("txtFN")));
    window->setBox(QStringLiteral("txtTickNo"), QStringLiteral("1259999999"));
    window->setBox(QStringLiteral("txtTickdate"), QStringLiteral("12/May/2026"));
    // The box is closed to the user in this state but is given a new text from code, so the test
    // covers the write-back itself: column 41 must still hold EUROSAVER after the save.
    window->setBox(QStringLiteral("txtFN"), QStringLiteral("CHANGED"));
    ASSERT_TRUE(window->cmdTickSave_Click());
    EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::TicketNo), QStringLiteral("1259999999"));
    EXPECT_EQ(window->GrdAirTickets.Grd(1, tc::TicketDate), QStringLiteral("12/May/2026"));
    EXPECT_EQ(window->GrdAirTickets.Grd(1, 41), QStringLiteral("EUROSAVER"));
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("txtTickNo")));
}

TEST_F(TicketTest, APricingValueStillBeingTypedReachesTheRow) {
    TARVIK_REQUIRE_DATABASE();
    ticketRow({{45, QStringLiteral("100")}});
    openRow(1);
    FolderWindow &w = *window;
    w.moveToPriceCell(2, tp::Sell);
    w.typeIntoPriceEditor(QStringLiteral("25"));
    // The price editor has not been left when the save is called, so the save has to take over the
    // pending 25 first. It ends up in column 22 of the ticket row.
    ASSERT_TRUE(w.cmdTickSave_Click());
    EXPECT_EQ(w.GrdAirTickets.Grd(1, 22), QStringLiteral("25"));
    // An emptied pricing editor leaves its cell as it was.
    openRow(1);
    w.moveToPriceCell(2, tp::Sell);
    // This differs from the ticket grid, where leaving an emptied editor does clear the cell.
    w.typeIntoPriceEditor(QString());
    w.moveToPriceCell(3, tp::Sell);
    EXPECT_EQ(w.flxPrice.text(2, tp::Sell), QStringLiteral("25"));
}

TEST_F(TicketTest, ViewRecordOpensOnlyAFileOfTheArchive) {
    TARVIK_REQUIRE_DATABASE();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkdir(QStringLiteral("sabre"));
    const QString archive = root.filePath(QStringLiteral("sabre"));
    QFile file(QDir(archive).filePath(QStringLiteral("PNR1.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A real file just outside the archive, so that the names with a step up are refused for where
    // they lead and not merely because nothing is there.
    QFile outside(root.filePath(QStringLiteral("x")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    company().exec(QStringLiteral("UPDATE File SET SABREDESTDIRNAME = ?"), {archive});
    ticketRow({{tc::FileName, QStringLiteral("PNR1.txt")}});
    window->setBox(QStringLiteral("txtRow"), QStringLiteral("1"));

    EXPECT_EQ(window->cmdViewRecord_Path(), QString()); // not imported
    window->vsULGDS = QStringLiteral("SABRE");
    // The canonical form is compared because the temporary folder may itself be reached through a
    // symbolic link, in which case the plain path would differ for the same file.
    EXPECT_EQ(window->cmdViewRecord_Path(), QFileInfo(file).canonicalFilePath());
    // An empty name would resolve to the archive folder and two dots to its parent, so the result
    // must be empty for these as well as for a file that does not exist.
    for (const char *name : {"..\\x", "../x", "..", "missing.txt", ""}) {
        SCOPED_TRACE(name);
        window->GrdAirTickets.setGrd(1, tc::FileName, QString::fromLatin1(name));
        EXPECT_EQ(window->cmdViewRecord_Path(), QString());
    }
    EXPECT_EQ(reservationFilePath(root.path(), QStringLiteral("sabre")), QString()); // a folder
}

} // namespace
