// The hotel tab without widgets: the grid's editors and moves, the hotel frame's nights priced from
// the rate contract and its save into the grid and the night store, the reservation dialog's
// amounts, and the hotel card.
#include "travel/folder/HotelItems.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
namespace hc = hotelItemCol;

namespace {

// Checks the hotel tab's rules on a folder window that has no widgets, calling the handlers a form
// would call. Row 1 of the hotel grid feeds the frame, where dates make night rows, the contract
// prices them and typed rooms give totals. Saving the frame writes the totals back to row 1 and
// the nights to a separate store, from which the frame is filled again and the folder save takes
// its nights. The reservation dialog is the other way to fill a row, and the row's kind decides
// which of the two opens. The tests share one window per fixture, so the order of calls within a
// test matters.
class HotelItemsTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        addParty(43, QStringLiteral("RITZS"), QStringLiteral("Ritz Supplies"), 1, 3);
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        // The working date and today differ by one day, so an expected 10/May/2026 proves which of
        // them was taken.
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<FolderWindow>(c);
        window->setBox(QStringLiteral("txtFolder"), QStringLiteral("500"));
    }

    // A contract of hotel H1 with supplier 43 in project P1 for double rooms in January 2008.
    void contract(const char *commission, const char *sell) {
        // The exchange rate 1.5 and the nightly price 50 below stay fixed, so two rooms cost
        // 100.00 in USD and 150.00 after exchange. The commission and the sell price are left to
        // the caller, as they decide how a night is sold.
        company().exec(QStringLiteral("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, CID, Commission, "
                                      "PID, ExRate) VALUES (1, 'H1', 43, 'USD', ?, 'P1', 1.5)"),
                       {QString::fromLatin1(commission)});
        // Both end dates belong to the contract: a night on 31 January still gets its rate.
        company().exec(QStringLiteral("INSERT INTO HOTE103 (RRID, SLNO, RFrom, RTo, TYPE, PFC, "
                                      "Sell) VALUES (1, 1, '2008-01-01', '2008-01-31', 'DBL', 50, "
                                      "?)"),
                       {QString::fromLatin1(sell)});
    }
    // Row 1 names the supplier, hotel, room type and project the frame prices by.
    HotelItems &frameOverRowOne() {
        core::STDGRID &g = window->GrdHotel;
        g.setGrd(1, hc::SupplierCode, QStringLiteral("43"));
        g.setGrd(1, hc::HotelName, QStringLiteral("Ritz"));
        g.setGrd(1, hc::HotelId, QStringLiteral("H1"));
        g.setGrd(1, hc::Type, QStringLiteral("DBL"));
        g.setGrd(1, hc::ProjectId, QStringLiteral("P1"));
        // Check-in and check-out start on the same day, so the frame opens without nights until a
        // test moves dtpTo.
        g.setGrd(1, hc::DateIn, QStringLiteral("10/Jan/2008"));
        g.setGrd(1, hc::DateOut, QStringLiteral("10/Jan/2008"));
        HotelItems &items = HotelItems::of(*window);
        // The click comes after the cells are filled, because the frame takes its supplier, hotel,
        // type, project and dates from the row.
        items.cmdInventory_Click();
        return items;
    }
    // Rooms typed into a night and the cell left.
    static void typeRooms(HotelItems &items, int night, const QString &rooms) {
        // Edit, type, leave is the order a user would cause; callers read the night's totals only
        // after the cell is left.
        items.grdHotel1.StartEdit(night, nightCol::Rooms);
        items.grdHotel1.editorTextChanged(rooms);
        items.grdHotel1_LeaveCell();
    }
    // Collects the filled cells of a column from row 1 down. Blanks are dropped, so the length of
    // the list tells how many nights have a value, but not which nights lack one.
    QStringList nightColumn(HotelItems &items, int col) {
        QStringList out;
        for (int r = 1; r < items.grdHotel1.Rows(); ++r)
            if (!items.grdHotel1.Grd(r, col).isEmpty())
                out << items.grdHotel1.Grd(r, col);
        return out;
    }

    // Released with the fixture object, after TearDown, so references a test takes to its grids
    // hold for the whole test body.
    std::unique_ptr<FolderWindow> window;
};

TEST_F(HotelItemsTest, TheFrameDatesGiveOneRowPerNightPricedFromTheContract) {
    TARVIK_REQUIRE_DATABASE();
    contract("0", "80");
    HotelItems &items = frameOverRowOne();
    ASSERT_TRUE(items.frameVisible());
    // Row 1 was given only the code 43; the name and user code in the frame were looked up from
    // the party.
    EXPECT_EQ(window->box(QStringLiteral("txtSupp")), QStringLiteral("Ritz Supplies"));
    EXPECT_EQ(window->box(QStringLiteral("txtSuppUCode")), QStringLiteral("RITZS"));
    EXPECT_EQ(items.tag(QStringLiteral("txtSupp")), QStringLiteral("43"));

    struct Case {
        const char *to;
        const char *nights;
        QStringList dates;
    };
    // Nights are check-out minus check-in, and the check-out day is not a night: 10 to 13 January
    // gives the 10th, 11th and 12th. The two later cases also show that rows already made are
    // removed, and that a negative count makes none.
    const Case cases[] = {
        {"13/Jan/2008", "3", {"10/Jan/2008", "11/Jan/2008", "12/Jan/2008"}},
        {"10/Jan/2008", "0", {}},
        {"08/Jan/2008", "-2", {}},
    };
    for (const Case &c : cases) {
        window->setBox(QStringLiteral("dtpTo"), QString::fromLatin1(c.to));
        EXPECT_EQ(window->box(QStringLiteral("txtNo")), QString::fromLatin1(c.nights)) << c.to;
        EXPECT_EQ(nightColumn(items, nightCol::Date), c.dates) << c.to;
    }
    // Nights typed move the check-out; each night takes the contract's rate and currency.
    window->setBox(QStringLiteral("txtNo"), QStringLiteral("2"));
    EXPECT_EQ(window->box(QStringLiteral("dtpTo")), QStringLiteral("12/Jan/2008"));
    EXPECT_EQ(nightColumn(items, nightCol::Rate), (QStringList{"50.00", "50.00"}));
    // The contract's sell stays as stored, "80", while the rate beside it is shown with two
    // places.
    EXPECT_EQ(nightColumn(items, nightCol::ContractSell), (QStringList{"80", "80"}));
    EXPECT_EQ(window->box(QStringLiteral("txtCurr1")), QStringLiteral("USD"));
    EXPECT_EQ(window->box(QStringLiteral("txtEx1")), QStringLiteral("1.5"));
    // A night outside the contract's dates has no rate.
    window->setBox(QStringLiteral("dtpFrm"), QStringLiteral("31/Jan/2008"));
    window->setBox(QStringLiteral("dtpTo"), QStringLiteral("02/Feb/2008"));
    // The nights are 31 January and 1 February. The second lies after the contract's end, so its
    // blank rate drops out and one "50.00" remains.
    EXPECT_EQ(nightColumn(items, nightCol::Rate), QStringList{"50.00"});
}

TEST_F(HotelItemsTest, ANightsSellComesFromTheContractElseTheMarkUp) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *commission, *contractSell, *deffcomm;
        const char *sell;
    };
    // Each case sets one source and leaves the others at zero or missing. The contract's 80 for
    // two rooms gives 160.00 with no exchange applied; a commission of 10 adds to the payable, 150
    // + 15 = 165.00; the supplier's 20 gives 150 + 30 = 180.00; with none of them the sell equals
    // the payable.
    const Case cases[] = {
        {"0", "80", nullptr, "160.00"},
        {"10", "0", nullptr, "165.00"},
        {"0", "0", "20", "180.00"},
        {"0", "0", nullptr, "150.00"},
    };
    for (const Case &c : cases) {
        // The tables are emptied on each pass because contract() inserts the same RRID again, and
        // the supplier's 20 from the third case would otherwise mark up the fourth.
        for (const char *table : {"HOTE102", "HOTE103", "QEL0002TYPE"})
            company().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        contract(c.commission, c.contractSell);
        if (c.deffcomm)
            company().exec(QStringLiteral("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM) "
                                          "VALUES (43, 2, ?)"),
                           {QString::fromLatin1(c.deffcomm)});
        HotelItems &items = frameOverRowOne();
        window->setBox(QStringLiteral("dtpTo"), QStringLiteral("11/Jan/2008"));
        typeRooms(items, 1, QStringLiteral("2"));
        const core::STDGRID &g = items.grdHotel1;
        // Two rooms at 50 are 100.00 in the contract's currency, and times 1.5 that is 150.00
        // payable, the same in all four cases.
        EXPECT_EQ(g.Grd(1, nightCol::TotalFc), QStringLiteral("100.00")) << c.sell;
        EXPECT_EQ(g.Grd(1, nightCol::TotalPayable), QStringLiteral("150.00")) << c.sell;
        EXPECT_EQ(g.Grd(1, nightCol::Sell), QString::fromLatin1(c.sell));
        // txtTPay follows the sell and not the payable: the first case expects 160.00 here against
        // 150.00 above.
        EXPECT_EQ(window->box(QStringLiteral("txtTPay")), QString::fromLatin1(c.sell));
        EXPECT_EQ(window->box(QStringLiteral("txtRooms")), QStringLiteral("2"));
    }
}

TEST_F(HotelItemsTest, TheFrameSaveWritesTheItemAndItsNightsAndFreesTheSurplus) {
    TARVIK_REQUIRE_DATABASE();
    contract("0", "80");
    HotelItems &items = frameOverRowOne();
    window->setBox(QStringLiteral("dtpTo"), QStringLiteral("15/Jan/2008"));
    // Night 4 is left without rooms on purpose, to make a gap before night 5.
    for (int night : {1, 2, 3, 5})
        typeRooms(items, night, QStringLiteral("2"));
    items.cmdHSave();

    const core::STDGRID &g = window->GrdHotel;
    EXPECT_FALSE(items.frameVisible());
    EXPECT_EQ(g.Grd(1, hc::Rooms), QStringLiteral("8")); // the frame's total of every night
    EXPECT_EQ(g.Grd(1, hc::Kind), QStringLiteral("Inventory"));
    EXPECT_EQ(g.Grd(1, hc::DateOut), QStringLiteral("15/Jan/2008"));
    EXPECT_EQ(g.Grd(1, hc::Nights), QStringLiteral("5"));
    // Four nights have rooms: 4 x 150.00 is 600.00 payable, and 4 x 160.00 is 640.00 sell. The
    // night count stays 5, as it comes from the dates.
    EXPECT_EQ(g.Grd(1, hc::Payable), QStringLiteral("600.00"));
    EXPECT_EQ(g.Grd(1, hc::SellTotal), QStringLiteral("640.00"));
    const core::STDGRID &store = window->flxHotelZoom;
    // Reads the store afresh at each call. MapRow ties a stored night to its row in the hotel
    // grid, and a row with an empty MapRow counts as free and is passed over.
    const auto nights = [&] {
        QStringList out;
        for (int s = 1; s < store.Rows(); ++s)
            if (!store.Grd(s, storeCol::MapRow).isEmpty())
                out << QStringLiteral("%1:%2:%3")
                           .arg(store.Grd(s, storeCol::MapRow), store.Grd(s, storeCol::ItemNo),
                                store.Grd(s, storeCol::Date));
        return out;
    };
    // The fourth night has no rooms: the fifth is not kept.
    EXPECT_EQ(nights(), (QStringList{"1:1:10/Jan/2008", "1:2:11/Jan/2008", "1:3:12/Jan/2008"}));
    EXPECT_EQ(store.Grd(1, storeCol::FolderNo), QStringLiteral("500"));
    // TotalPay of a stored night is its sell, 2 x 80, not its payable of 150.00.
    EXPECT_EQ(store.Grd(1, storeCol::TotalPay), QStringLiteral("160.00"));

    // Opened again, the stored nights come back; saved with one night, the others go.
    items.cmdInventory_Click();
    // The row still runs to 15 January, but rooms come back for the three stored nights only,
    // which makes the total 6 and no longer 8.
    EXPECT_EQ(nightColumn(items, nightCol::Rooms), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(window->box(QStringLiteral("txtRooms")), QStringLiteral("6"));
    window->setBox(QStringLiteral("dtpTo"), QStringLiteral("11/Jan/2008"));
    typeRooms(items, 1, QStringLiteral("3"));
    items.cmdHSave();
    // The shorter stay must free the rows of the second and third nights; left behind, they would
    // still be tied to row 1 and counted as its nights.
    EXPECT_EQ(nights(), QStringList{"1:1:10/Jan/2008"});
    EXPECT_EQ(g.Grd(1, hc::Rooms), QStringLiteral("3"));

    // The folder save stores the item's one night.
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    window->setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    window->GrdHotel.setGrd(1, hc::Supplier, QStringLiteral("Ritz Supplies"));
    ASSERT_TRUE(window->fnSaveFolderDetails());
    // The number is read back after the save instead of assuming the 500 set in SetUp, so the
    // queries below look for the folder as it was stored.
    const QString folderNo = window->box(QStringLiteral("txtFolder"));
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM HOTELTRANS WHERE FOLDERNO = ?"),
                          {folderNo})
                  .toInt(),
              1);
    // ZOOMBOX holds the row's kind, which a stored folder needs for its rows to open the right way
    // again.
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT ZOOMBOX FROM HotelDetails WHERE FOLDERNO = ?"),
                          {folderNo})
                  .toString(),
              QStringLiteral("Inventory"));
    test::expectBooksAgree(company(), year);
}

TEST_F(HotelItemsTest, WithoutAContractTheCurrencyIsPoundsAtOne) {
    TARVIK_REQUIRE_DATABASE();
    // contract() is not called here, so nothing prices the night and the currency has no source in
    // the database.
    HotelItems &items = frameOverRowOne();
    EXPECT_EQ(window->box(QStringLiteral("txtCurr1")), QStringLiteral("GBP"));
    EXPECT_EQ(window->box(QStringLiteral("txtEx1")), QStringLiteral("1"));
    window->setBox(QStringLiteral("dtpTo"), QStringLiteral("11/Jan/2008"));
    typeRooms(items, 1, QStringLiteral("2"));
    // No rate for the night: its totals stay empty until one is typed.
    EXPECT_EQ(items.grdHotel1.Grd(1, nightCol::TotalFc), QString());
    EXPECT_EQ(items.grdHotel1.Grd(1, nightCol::Sell), QString());
}

TEST_F(HotelItemsTest, TheGridFiltersKeysMovesByEnterAndSetsTheCheckOut) {
    TARVIK_REQUIRE_DATABASE();
    // Collects the messages raised in this test. The list is not cleared, so the single text
    // expected further down also proves that no earlier step raised one.
    platform::ScriptedResponder boxes;
    HotelItems &items = HotelItems::of(*window);
    core::STDGRID &g = window->GrdHotel;
    for (int col : {hc::Rooms, hc::Nights, hc::Payable, hc::Voucher}) {
        g.StartEdit(1, col);
        // The filter returns 0 for a refused key and the key itself for one that may be typed.
        EXPECT_EQ(g.filterEditorChar('a'), 0) << col;
        EXPECT_EQ(g.filterEditorChar('4'), '4') << col;
    }
    g.StartEdit(1, hc::Supplier);
    // The answer depends on the cell in edit: the supplier is refused typing, while the hotel name
    // beside it takes free text.
    EXPECT_TRUE(items.refusesTyping());
    g.StartEdit(1, hc::HotelName);
    EXPECT_FALSE(items.refusesTyping());

    g.StartEdit(1, hc::Voucher);
    g.editorKey(Qt::Key_Return);
    EXPECT_EQ(g.Col(), hc::Guest);
    g.editorKey(Qt::Key_Return);
    // From Guest, Enter leaves the row and goes to the first column of the next one.
    EXPECT_EQ((std::pair{g.Row(), g.Col()}), (std::pair{2, 0}));

    // The check-in by its date picker, then Nights typed.
    g.StartEdit(1, hc::DateIn);
    EXPECT_TRUE(items.dtpHotel().visible);
    EXPECT_EQ(items.dtpHotel().text, QStringLiteral("10/May/2026")); // the working date
    items.setDtpHotel(QStringLiteral("28/Feb/2008"));
    items.pickerKey(Qt::Key_Return);
    EXPECT_EQ(g.Grd(1, hc::DateIn), QStringLiteral("28/Feb/2008"));
    // Enter writes the check-in and moves the picker to the check-out, so the next setDtpHotel
    // fills the other cell.
    EXPECT_EQ(g.Col(), hc::DateOut);
    items.setDtpHotel(QStringLiteral("01/Mar/2008"));
    items.pickerKey(Qt::Key_Return);
    // 2008 is a leap year: 28 February to 1 March passes over the 29th and is two nights.
    EXPECT_EQ(g.Grd(1, hc::Nights), QStringLiteral("2")); // no extra day
    g.StartEdit(1, hc::Nights);
    g.editorTextChanged(QStringLiteral("4"));
    // Four nights from 28 February end on 3 March. The check-out is already there while Nights is
    // still in edit.
    EXPECT_EQ(g.Grd(1, hc::DateOut), QStringLiteral("03/Mar/2008"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A date that is none: message 54 and the working date.
    g.StartEdit(1, hc::DateOut);
    // The text is handed over without a key; leaving for the status cell is what ends the edit and
    // brings the message.
    items.setDtpHotel(QStringLiteral("31/Feb/2008"));
    g.StartEdit(1, hc::Status);
    EXPECT_EQ(boxes.texts(), QStringList{core::messageText(system(), 54, QStringLiteral("EN"))});
    EXPECT_EQ(g.Grd(1, hc::DateOut), QStringLiteral("10/May/2026"));
    EXPECT_TRUE(items.cmbHotelStatus().visible);
    items.cmbHotelStatus_Change(QStringLiteral("Pending"));
    // The choice is in the grid as soon as the list changes, before the cell is left.
    EXPECT_EQ(g.Grd(1, hc::Status), QStringLiteral("Pending"));
    // Left from the status goes back to Nights.
    items.pickerKey(Qt::Key_Left);
    EXPECT_EQ(g.Col(), hc::Nights);
    // Scrolling leaves the picker's cell: its date is written.
    g.StartEdit(2, hc::DateIn);
    items.setDtpHotel(QStringLiteral("05/Jan/2008"));
    items.gridScrolled();
    EXPECT_FALSE(items.dtpHotel().visible);
    EXPECT_EQ(g.Grd(2, hc::DateIn), QStringLiteral("05/Jan/2008"));
}

TEST_F(HotelItemsTest, APayableWithoutASupplierStopsTheSave) {
    TARVIK_REQUIRE_DATABASE();
    HotelItems &items = HotelItems::of(*window);
    window->GrdHotel.setGrd(1, hc::HotelName, QStringLiteral("Ritz"));
    window->GrdHotel.setGrd(1, hc::Payable, QStringLiteral("50"));
    // A payable with an empty supplier code is the error; the hotel's name alone does not stand in
    // for a supplier.
    EXPECT_TRUE(items.FoundHotelError());
    // The customer, destination and total are filled so that the missing hotel supplier is what
    // the folder check refuses, with message 28.
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    window->setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    window->setBox(QStringLiteral("txtTotalSellAmt"), QStringLiteral("50.00"));
    FolderSaveContext checks;
    checks.system = system();
    const auto refusal = checkFolder(company(), window->folderRecord(), checks);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, 28);
    window->GrdHotel.setGrd(1, hc::SupplierCode, QStringLiteral("43"));
    // The supplier code alone settles it; the row still has no supplier name.
    EXPECT_FALSE(items.FoundHotelError());
}

TEST_F(HotelItemsTest, ADoubleClickOpensARowByItsKind) {
    TARVIK_REQUIRE_DATABASE();
    HotelItems &items = HotelItems::of(*window);
    std::vector<int> dialogs;
    // Without widgets no dialog can open, so the signal is recorded by row number: one entry means
    // one request.
    QObject::connect(&items, &HotelItems::reservationRequested,
                     [&](int row, bool) { dialogs.push_back(row); });
    core::STDGRID &g = window->GrdHotel;
    g.StartEdit(1, hc::HotelName);
    items.txtGrdHotel_DblClick(); // typed straight in: no kind, nothing opens
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(items.frameVisible());
    g.setGrd(1, hc::Kind, QStringLiteral("CRS"));
    items.txtGrdHotel_DblClick();
    EXPECT_EQ(dialogs, std::vector<int>{1});
    items.cmdInventory_Click(); // the frame is not for a reservation
    // On a row of kind CRS the inventory button does nothing, so nights cannot be laid over a
    // reservation.
    EXPECT_FALSE(items.frameVisible());
    g.setGrd(1, hc::Kind, QStringLiteral("Inventory"));
    items.cmdCRS_Click();
    // The rule holds the other way too: on an Inventory row the reservation button adds no second
    // request.
    EXPECT_EQ(dialogs.size(), 1u);
    items.txtGrdHotel_DblClick();
    EXPECT_TRUE(items.frameVisible());
}

// Adds what the reservation dialog reads: a USD rate of 1.2 and a supplier whose own terms are
// "Sales" at 10. Row 1 is given the different basis "Gross", so a test can tell whether the basis
// came from the row or from the supplier.
class HotelReservationTest : public HotelItemsTest {
protected:
    void SetUp() override {
        HotelItemsTest::SetUp();
        if (IsSkipped())
            return;
        company().exec(QStringLiteral(
            "INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('USD', 'Dollar', 1.2)"));
        company().exec(QStringLiteral("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, "
                                      "COMMON) VALUES (43, 2, 10, 'Sales')"));
        window->GrdHotel.setGrd(1, hc::SupplierCode, QStringLiteral("43"));
        window->GrdHotel.setGrd(1, hc::CommOn, QStringLiteral("Gross"));
    }
};

TEST_F(HotelReservationTest, AmountsTurnIntoHomeCurrencyAndThePayable) {
    TARVIK_REQUIRE_DATABASE();
    HotelReservation r(*window);
    r.open(1, false);
    EXPECT_EQ(r.field(QStringLiteral("txtVen")), QStringLiteral("Ritz Supplies"));
    EXPECT_EQ(r.field(QStringLiteral("txtVenUCode")), QStringLiteral("RITZS"));
    EXPECT_EQ(r.field(QStringLiteral("CmbCommOn")), QStringLiteral("Gross")); // the row's own
    EXPECT_EQ(r.field(QStringLiteral("txtDateIn")), QStringLiteral("10/May/2026"));
    // The row's "Gross" is replaced first, as the amounts below are worked out on "Sales".
    r.CmbCommOn_Click(QStringLiteral("Sales"));

    struct Case {
        const char *currency, *lc, *lcShown, *hc;
    };
    // With USD at 1.2, 50 becomes 60.00 and 5 becomes 6, shown as "06.00" because amounts have at
    // least two digits before the point. XYZ has no row in CURN100, so its amount passes through
    // unchanged.
    const Case cases[] = {
        {"USD", "50", "50.00", "60.00"},
        {"USD", "5", "05.00", "06.00"},
        {"XYZ", "50", "50.00", "50.00"}, // an unknown currency: HC is LC
    };
    for (const Case &c : cases) {
        r.setField(QStringLiteral("txtCurr"), QString::fromLatin1(c.currency));
        r.setField(QStringLiteral("txtLC"), QString::fromLatin1(c.lc));
        // Called by hand, since no widget is there to lose the focus.
        r.txtLC_LostFocus();
        EXPECT_EQ(r.field(QStringLiteral("txtLC")), QString::fromLatin1(c.lcShown)) << c.lc;
        EXPECT_EQ(r.field(QStringLiteral("txtHC")), QString::fromLatin1(c.hc)) << c.lc;
    }
    // Basis "Sales" at 10%: 90.00 a night; nights 0 pay one night.
    r.setField(QStringLiteral("txtHC"), QStringLiteral("100"));
    // The supplier's 10 per cent is taken off the typed 100.
    EXPECT_EQ(r.field(QStringLiteral("txtPayable")), QStringLiteral("90.00"));
    r.setField(QStringLiteral("txtDateIn"), QStringLiteral("10/Jan/2008"));
    r.setField(QStringLiteral("txtNights"), QStringLiteral("3"));
    EXPECT_EQ(r.field(QStringLiteral("txtDateOut")), QStringLiteral("13/Jan/2008"));
    // Three nights at 90.00; the check-out moved along with the typed nights.
    EXPECT_EQ(r.field(QStringLiteral("txtPayable")), QStringLiteral("270.00"));
    r.CmbCommOn_Click(QStringLiteral("Purchase"));
    // On "Purchase" no commission comes off, so three nights cost the full 3 x 100.
    EXPECT_EQ(r.field(QStringLiteral("txtPayable")), QStringLiteral("300.00"));
    r.setField(QStringLiteral("txtDateOut"), QStringLiteral("10/Jan/2008"));
    EXPECT_EQ(r.field(QStringLiteral("txtNights")), QStringLiteral("0"));
    // Zero nights are still charged as one, so a same-day stay does not end with a payable of
    // nothing.
    EXPECT_EQ(r.field(QStringLiteral("txtPayable")), QStringLiteral("100.00"));

    r.setField(QStringLiteral("txtNights"), QStringLiteral("2"));
    r.setField(QStringLiteral("txtHName"), QStringLiteral("Ritz"));
    r.setField(QStringLiteral("cmbStatus"), QStringLiteral("Confirmed"));
    // Until this call the dialog's figures live in its own fields; saving copies them into the row
    // it was opened on.
    r.cmdSave_Click();
    const core::STDGRID &g = window->GrdHotel;
    // Saving marks the row CRS, the kind by which a double click later opens this dialog and not
    // the frame.
    EXPECT_EQ(g.Grd(1, hc::Kind), QStringLiteral("CRS"));
    EXPECT_EQ(g.Grd(1, hc::Payable), QStringLiteral("200.00"));
    // The amounts are stored without places, while the payable keeps two. Typing 100 into txtHC
    // did not work back to txtLC, which still holds the 50 of the last case.
    EXPECT_EQ(g.Grd(1, hc::AmountHc), QStringLiteral("100"));
    EXPECT_EQ(g.Grd(1, hc::AmountLc), QStringLiteral("50"));
    EXPECT_EQ(g.Grd(1, hc::Nights), QStringLiteral("2"));
    EXPECT_EQ(g.Grd(1, hc::CommOn), QStringLiteral("Purchase"));
    EXPECT_EQ(g.Grd(1, hc::Status), QStringLiteral("Confirmed"));
    EXPECT_EQ(g.Grd(1, hc::DateOut), QStringLiteral("12/Jan/2008"));
}

TEST_F(HotelReservationTest, AVendorOfNoneOpensOnPurchaseAndAnInvoicedFolderLocksTheAmounts) {
    TARVIK_REQUIRE_DATABASE();
    // A code of "0" counts as no vendor, and then the row's own "Gross" is passed over as well.
    window->GrdHotel.setGrd(1, hc::SupplierCode, QStringLiteral("0"));
    HotelReservation r(*window);
    r.open(1, false);
    EXPECT_EQ(r.field(QStringLiteral("CmbCommOn")), QStringLiteral("Purchase"));
    EXPECT_TRUE(r.isInputEnabled(QStringLiteral("txtLC")));

    window->setStatus(int(FolderStatus::Invoiced));
    // Opened again after the status change, because the locks are checked on a dialog opened while
    // the folder is invoiced.
    r.open(1, false);
    EXPECT_FALSE(r.isInputEnabled(QStringLiteral("txtLC")));
    EXPECT_FALSE(r.isInputEnabled(QStringLiteral("txtVenUCode")));
    // These two inputs stay open on an invoiced folder while the amount and the vendor are locked.
    EXPECT_TRUE(r.isInputEnabled(QStringLiteral("txtCNo")));
    EXPECT_TRUE(r.isInputEnabled(QStringLiteral("txtCP")));

    // A vendor typed by its user code; the basis stays.
    r.setField(QStringLiteral("txtVenUCode"), QStringLiteral("RITZS"));
    EXPECT_EQ(r.tag(QStringLiteral("txtVen")), QStringLiteral("43"));
    EXPECT_EQ(r.field(QStringLiteral("txtVen")), QStringLiteral("Ritz Supplies"));
    // The supplier's terms say "Sales", yet a typed code brings only the name and the tag. A
    // change here would alter the payable.
    EXPECT_EQ(r.field(QStringLiteral("CmbCommOn")), QStringLiteral("Purchase"));
    r.setField(QStringLiteral("txtVenUCode"), QStringLiteral("NOBODY"));
    // An unknown code clears the tag and the name together, so the earlier vendor cannot be saved
    // under the wrong code.
    EXPECT_EQ(r.tag(QStringLiteral("txtVen")), QString());
    EXPECT_EQ(r.field(QStringLiteral("txtVen")), QString());
}

TEST_F(HotelItemsTest, TheCardShowsPicturesOnlyFromTheGallery) {
    TARVIK_REQUIRE_DATABASE();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString gallery = home.filePath(QStringLiteral("Gallery"));
    ASSERT_TRUE(QDir().mkpath(gallery));
    QFile inside(gallery + QStringLiteral("/ritz.png"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    // This file exists beside the gallery, so the blank room picture below is due to where it lies
    // and not to a missing file.
    QFile outside(home.filePath(QStringLiteral("secret.png")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    company().exec(QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES "
                                  "(5, 'PAR', 'Paris')"));
    company().exec(QStringLiteral("INSERT INTO HOTE101 (HID, HName, CITYCODE, STAR, URL, HDes, "
                                  "IMAGE) VALUES ('H1', 'Ritz', 5, 5, 'http://ritz', 'Spa', "
                                  "'ritz.png')"));
    // From the gallery the stored path climbs one folder and reaches the file just created.
    company().exec(QStringLiteral("INSERT INTO HOTE201 (HID, SLNO, TYPE, TYPEDesc, IMAGE) VALUES "
                                  "('H1', 1, 'DBL', 'Two beds', '../secret.png')"));

    HotelCard card = loadHotelCard(company(), QStringLiteral("H1"), QStringLiteral("DBL"),
                                   QStringLiteral("Ritz"), gallery);
    EXPECT_EQ(card.name, QStringLiteral("Ritz"));
    EXPECT_EQ(card.location, QStringLiteral("Paris"));
    EXPECT_EQ(card.star, QStringLiteral("5"));
    EXPECT_EQ(card.roomFacilities, QStringLiteral("Two beds"));
    // The canonical path is compared because a temporary folder may itself be reached through a
    // link. The file is empty, so the card's data depends on the path and not on a readable
    // picture.
    EXPECT_EQ(card.hotelPicture, QFileInfo(inside).canonicalFilePath());
    EXPECT_EQ(card.roomPicture, QString()); // outside the gallery: "No Image Found!"

    card =
        loadHotelCard(company(), QStringLiteral("H1"), QString(), QStringLiteral("Ritz"), gallery);
    // Without a room type no room row is chosen, so "Two beds" from the first load must not
    // appear.
    EXPECT_EQ(card.roomFacilities, QString());
    // Whole amounts are padded to two digits before the point, 5 to "05.00"; longer ones such as
    // 123 are left as they are.
    EXPECT_EQ(twoDigitAmount(platform::Money::fromWhole(5)), QStringLiteral("05.00"));
    EXPECT_EQ(twoDigitAmount(platform::Money::fromWhole(123)), QStringLiteral("123.00"));
}

} // namespace
