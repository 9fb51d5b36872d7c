// The folder window without widgets: what a load shows in each grid and box, what the save
// button does in its order (right, checks, warnings, the save, the reload and its messages), and
// the reset for a new folder.
#include "travel/folder/FolderWindow.h"
#include "core/posting/NumberSeries.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderStore.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Answer;

namespace {

// Tests run against real company and system databases from PostingTest, with one user, one
// customer and a window built fresh for each test. Whatever the window would ask of its
// surroundings (date, time, rights) comes from callbacks in context(), so the expected texts stay
// fixed.
class FolderWindowTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The base SetUp may skip the test. Returning here keeps the inserts below from running
        // after that, and window stays null, which does no harm because googletest does not run
        // the body of a test skipped in SetUp.
        if (IsSkipped())
            return;
        // UID 7 has to match userId in context(): the name ann is what the booked-by box and the
        // history grid are later expected to show.
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        // Party 12 is the customer that enterParisFolder() types and that FolderLoadTest::store()
        // writes as PRTYCODE, so changing the code here means changing it there too.
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        window = std::make_unique<FolderWindow>(context());
    }

    // The working date and today differ by one day on purpose, so a test can tell which one a box
    // took: a new folder's DtpDate shows 10/May/2026, while due dates left unset show 11/May/2026.
    FolderWindowContext context() {
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        // The id is recorded before the answer is given, so a test can also prove that no right
        // was asked. rightGranted is read at each call, which lets a test withdraw the right after
        // the window has been built.
        c.checkRight = [this](const QString &moduleId) {
            rightsAsked << moduleId;
            return rightGranted;
        };
        return c;
    }

    // Looking the text up by its number in the system database ties the tests to which message
    // appears, not to its wording.
    QString message(qint64 id) { return core::messageText(system(), id, QStringLiteral("EN")); }
    qint64 folders() { return count(QStringLiteral("FolderMaster")); }

    // Customer 12 to "PAR": John Smith with a car sold at 100, typed into the window.
    void enterParisFolder() {
        // Row 0 of the grids holds the headings, so the first line of data is row 1. The callers
        // run SetFolderForm() first, which gives the window its provisional number and user name.
        FolderWindow &w = *window;
        w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
        w.setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
        w.setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
        w.GrdPass.setGrd(1, passCol::Last, QStringLiteral("Smith"));
        w.GrdPass.setGrd(1, passCol::FirstName, QStringLiteral("John"));
        w.GrdCar.setGrd(1, 0, QStringLiteral("Hertz"));
        w.GrdCar.setGrd(1, carCol::Payable, QStringLiteral("80.00"));
        w.GrdCar.setGrd(1, 12, QStringLiteral("40"));
        // The car and its pricing line carry the same serial, 1, and the same 80.00 on the buying
        // side. Keep the two in step when changing either.
        w.GrdCar.setGrd(1, carCol::Slno, QStringLiteral("1"));
        w.GrdPricing.setGrd(1, priceCol::Type, QStringLiteral("Car"));
        w.GrdPricing.setGrd(1, priceCol::Product, QStringLiteral("3"));
        w.GrdPricing.setGrd(1, priceCol::Buy, QStringLiteral("80.00"));
        w.GrdPricing.setGrd(1, priceCol::Sell, QStringLiteral("100.00"));
        w.GrdPricing.setGrd(1, priceCol::Slno, QStringLiteral("1"));
        w.setChkItinerary(2, true);
        // Totals are worked out last, once the pricing line is complete. The save test expects the
        // 100.00 sold to come back in txtTotalSellAmt.
        w.SelectTotlalPrice();
    }

    std::unique_ptr<FolderWindow> window;
    QStringList rightsAsked;
    bool rightGranted = true;
};

TEST_F(FolderWindowTest, ANewFolderShowsTheProvisionalNumberWithoutDrawingIt) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    // Put in before the reset, so that finding the list empty afterwards shows SetFolderForm()
    // cleared it.
    window->FolderUploadedFiles.push_back({17, travel::import::ReservationSystem::Amadeus});
    window->SetFolderForm();

    EXPECT_EQ(window->box(QStringLiteral("txtFolder")), QString::number(next));
    EXPECT_EQ(window->folderTabCaption(), QStringLiteral("No:") + QString::number(next));
    // Peeking again gives the same number, so showing it in the box has not used it up.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO")), next);
    EXPECT_EQ(window->box(QStringLiteral("txtBookedBy(0)")), QStringLiteral("ann"));
    EXPECT_EQ(window->box(QStringLiteral("DtpDate")), QStringLiteral("10/May/2026"));
    EXPECT_EQ(window->status(), 0);
    // The reset leaves a valid date here, not a null QDate, so isNull() cannot tell that no date
    // was chosen.
    EXPECT_EQ(window->Optdate, QDate(1900, 1, 1));
    EXPECT_FALSE(window->mStoredFolder);
    EXPECT_TRUE(window->FolderUploadedFiles.empty());
    EXPECT_FALSE(window->itineraryVisible());
    EXPECT_FALSE(window->businessAreaVisible);

    // The switch is changed under a window that already exists: SetFolderForm() reads it again at
    // each reset, not once at construction.
    company().exec(QStringLiteral("UPDATE File SET ShowBAREA = 1"));
    window->SetFolderForm();
    EXPECT_TRUE(window->businessAreaVisible);
}

// No SetFolderForm() is called here, so the headings and sizes must already be there once the
// window is constructed.
TEST_F(FolderWindowTest, EveryGridHasItsHeadingsSizeAndHiddenColumns) {
    TARVIK_REQUIRE_DATABASE();
    const FolderWindow &w = *window;
    EXPECT_EQ(w.GrdAirTickets.Cols(), 100);
    EXPECT_EQ(w.GrdAirTickets.Rows(), 12);
    EXPECT_EQ(w.GrdAirTickets.Grd(0, ticketCol::VLocator), QStringLiteral("VLocator"));
    EXPECT_EQ(w.GrdPricing.Cols(), 33);
    EXPECT_EQ(w.GrdHotel.Grd(0, 42), QStringLiteral("Guest"));
    EXPECT_EQ(w.GrdRail.Grd(0, 23), QStringLiteral("Passenger"));
    EXPECT_EQ(w.GrdHistory.Cols(), 12);
    EXPECT_EQ(w.flxHotelZoom.Rows(), 2);
    EXPECT_EQ(w.flxHotelZoom.Grd(0, 0), QString());
    // A width of 0 means a hidden column. The checks sit on the edges of the hidden run: 9 and 42
    // are shown, 10 and 41 are not, so a run shifted by one column fails.
    const QList<qint64> hotel = folderGridWidths(FolderGrid::GrdHotel);
    EXPECT_GT(hotel[9], 0);
    EXPECT_EQ(hotel[10], 0);
    EXPECT_EQ(hotel[41], 0);
    EXPECT_GT(hotel[42], 0);
    const QList<qint64> rail = folderGridWidths(FolderGrid::GrdRail);
    EXPECT_GT(rail[18], 0); // pay method between the two hidden runs
    EXPECT_EQ(rail[20], 0);
}

TEST_F(FolderWindowTest, TheSaveButtonStoresTheWindowAndShowsTheStoredFolder) {
    TARVIK_REQUIRE_DATABASE();
    // Stands in for the message boxes and keeps their texts, so it must exist before the click
    // that may raise one.
    platform::ScriptedResponder boxes;
    window->SetFolderForm();
    // Read before the save, because the save is what turns the provisional number into the
    // folder's own; the window must then show this same number.
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    window->FolderUploadedFiles.push_back({17, travel::import::ReservationSystem::Amadeus});
    enterParisFolder();

    // Index 7 is the save button.
    window->cmdDocuments_Click(7);

    EXPECT_TRUE(window->vbAutoSuccess);
    EXPECT_TRUE(rightsAsked.isEmpty()); // a new folder needs no right
    // The whole list is compared, so an extra warning fails the test as surely as a missing
    // confirmation.
    EXPECT_EQ(boxes.texts(), QStringList{message(35)});
    const QString no = QString::number(next);
    EXPECT_EQ(window->box(QStringLiteral("txtFolder")), no);
    EXPECT_TRUE(window->mStoredFolder);
    EXPECT_EQ(window->status(), 1);
    EXPECT_TRUE(window->FolderUploadedFiles.empty());
    EXPECT_EQ(window->GrdPass.Grd(1, passCol::FirstName), QStringLiteral("John"));
    // Neither this cell nor AmountLc was typed by enterParisFolder(). Their values show that the
    // grid was filled again from the stored folder and does not merely still hold the input.
    EXPECT_EQ(window->GrdCar.Grd(1, carCol::CommOn), QStringLiteral("Purchase"));
    EXPECT_EQ(window->GrdCar.Grd(1, carCol::AmountLc), QStringLiteral("0"));
    EXPECT_EQ(window->box(QStringLiteral("txtTotalSellAmt")), QStringLiteral("100.00"));
    EXPECT_TRUE(window->chkItinerary(2));
    EXPECT_FALSE(window->chkItinerary(0));
    EXPECT_EQ(window->GrdHistory.Grd(1, historyCol::User), QStringLiteral("ann"));
    EXPECT_EQ(window->GrdHistory.Grd(1, historyCol::Details), QStringLiteral("Folder Saved"));
    EXPECT_EQ(window->GrdHistory.Grd(1, historyCol::AlertDate), QString());

    // Saving it again asks the right; refused, nothing is written.
    rightGranted = false;
    boxes.clear();
    window->cmdDocuments_Click(7);
    EXPECT_EQ(rightsAsked, QStringList{QStringLiteral("01.12.01.11")});
    // The flag was true after the first save, so a refusal has to set it back and not just leave
    // it alone.
    EXPECT_FALSE(window->vbAutoSuccess);
    // The one row comes from the first save; a second would mean the refused save had still
    // written its message.
    EXPECT_EQ(count(QStringLiteral("Message"), QStringLiteral("FOLDERNO = ?"), {no}), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderWindowTest, ARefusedSaveKeepsTheWindowAndFocusesTheCustomer) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    window->SetFolderForm();
    enterParisFolder();
    // Only the code is spoilt. The name box still reads Acme Travel, so the refusal rests on the
    // code and a name alone does not satisfy the check.
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("0"));
    QStringList focused;
    // Connected after the reset and the typing, so that only focus requests made by the save are
    // collected.
    QObject::connect(window.get(), &FolderWindow::focusRequested,
                     [&](const QString &control) { focused << control; });

    window->cmdDocuments_Click(7);

    EXPECT_EQ(boxes.texts(), QStringList{message(26)});
    // Focus goes to the user code box, not to txtPartyCode, where the failing value is kept.
    EXPECT_EQ(focused, QStringList{QStringLiteral("txtPartyUserCode")});
    EXPECT_FALSE(window->vbAutoSuccess);
    EXPECT_EQ(folders(), 0);
    // A refused save does not reload, so what the user typed is still there to be corrected.
    EXPECT_EQ(window->GrdPass.Grd(1, passCol::Last), QStringLiteral("Smith"));
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderWindowTest, AnUnknownBookedByOnlyWarnsAndTheRefundChainHearsNothing) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    window->SetFolderForm();
    enterParisFolder();
    window->setBox(QStringLiteral("txtBookedBy(0)"), QStringLiteral("nobody"));
    window->cmdDocuments_Click(7);
    // Order matters: the warning comes first and the confirmation second, which shows that the
    // save went on after the warning.
    EXPECT_EQ(boxes.texts(), (QStringList{message(34), message(35)}));
    EXPECT_EQ(boxes.records().front().icon, platform::Icon::Exclamation);

    boxes.clear();
    window->SetFolderForm();
    enterParisFolder();
    window->setBox(QStringLiteral("txtBookedBy(0)"), QStringLiteral("nobody"));
    // With messages off, neither the warning nor the confirmation appears, and vbAutoSuccess is
    // how the caller learns the outcome. The count of two folders below confirms that both saves
    // were written.
    window->vbShowMessage = false;
    window->cmdDocuments_Click(7);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(window->vbAutoSuccess);
    EXPECT_EQ(folders(), 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderWindowTest, AnInvoicedFolderIsReSavedInPlaceAndLocked) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    window->SetFolderForm();
    enterParisFolder();
    window->cmdDocuments_Click(7);
    const QString no = window->box(QStringLiteral("txtFolder"));
    // The status is changed behind the window's back, which still holds 1 from the save. The reset
    // and load that follow bring the 2 in.
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    window->SetFolderForm();
    window->fnSelectFolderDetails(no);
    // Fatal on purpose: the lock and the re-save in place both depend on status 2, so later checks
    // would mean nothing without it.
    ASSERT_EQ(window->status(), 2);
    EXPECT_TRUE(window->inputsLocked());
    // The lock is not total: the customer is closed to input, while the notes and the departure
    // city stay open.
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("txtPartyCode")));
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtNotes")));
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtDepCity")));

    boxes.clear();
    window->setBox(QStringLiteral("txtNotes"), QStringLiteral("window seat"));
    window->GrdCar.setGrd(1, carCol::Payable, QStringLiteral("999.00")); // not the re-save's
    window->cmdDocuments_Click(7);
    // Message 23 takes the place of the usual 35. The notes are written, but the 999.00 typed into
    // the car is dropped, and the reload brings back the stored 80.00.
    EXPECT_EQ(boxes.texts(), QStringList{message(23)});
    EXPECT_TRUE(window->vbAutoSuccess);
    EXPECT_EQ(window->box(QStringLiteral("txtNotes")), QStringLiteral("window seat"));
    EXPECT_EQ(window->GrdCar.Grd(1, carCol::Payable), QStringLiteral("80.00"));
    EXPECT_EQ(window->status(), 2);

    // The lock follows every set of the status, the same index too.
    window->setStatus(2);
    EXPECT_TRUE(window->inputsLocked());
    window->setStatus(0);
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtPartyCode")));
    test::expectBooksAgree(company(), year);
}

// A stored folder of every kind of row, written straight into the tables as invoicing left it.
class FolderLoadTest : public FolderWindowTest {
protected:
    void store() {
        const auto exec = [this](const char *sql) { company().exec(QString::fromLatin1(sql)); };
        exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, STATUS, DESTINAION, "
             "FOLDERDATE, ALREADYPAID, NOTES) VALUES ('50', 'Acme Travel', 12, 2, 'PAR', "
             "'2026-05-01', 200, 'keep')");
        // The invoiced total is net less returned, with NULL counting as nothing: (500 - 100) +
        // 300 = 700.00. Less the 200 already paid, the balance due is 500.00.
        exec("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, RETURNAMT) VALUES ('50', 500, 100), "
             "('50', 300, NULL)");
        exec("INSERT INTO AirTicketDetails (FOLDERNO, PASSNAME, TICKETNO, PAYABLE, SLNO) VALUES "
             "('50', 'SMITH/JOHN', '6001', 90, 1)");
        exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, BUYAMT, COMMAMT, "
             "SELLAMT, VAT, PAYABLEAMT, INVOICED, PRP, TAXNO, SLNO) VALUES "
             "('50', 1, 'Ticket', 1, 90, -5, 100, 17.5, 90, 'Y', 'Y', 4, 1), "
             "('50', 2, 'Hotel', 2, 0, 0, 50, 0, 0, 'R', ' ', 1, 2)");
        // Serial 0 stands for a hotel without one; the load then uses the grid row as its item
        // number while still showing the 0.
        exec("INSERT INTO HotelDetails (FOLDERNO, SUPPNAME, SUPPRTYCODE, DATEIN, PAYABLE, SLNO) "
             "VALUES ('50', 'Ritz', 41, '2026-05-02', 0, 0)");
        exec("INSERT INTO HOTELTRANS (MAPROW, FOLDERNO, ITEMNO, ROOMDATE, RATE) VALUES "
             "(1, '50', 1, '2026-05-02', 50)");
        exec("INSERT INTO RailDetails (FOLDERNO, SUPPNAME, DEPTIME, AMOUNT, SLNO) VALUES "
             "('50', 'Eurostar', 14.5, 80, 3)");
    }
};

TEST_F(FolderLoadTest, ALoadShowsEachGridInItsOwnFormsAndTheInvoicedTotals) {
    TARVIK_REQUIRE_DATABASE();
    store();
    window->SetFolderForm();
    window->fnSelectFolderDetails(QStringLiteral("50"));
    const FolderWindow &w = *window;

    EXPECT_TRUE(w.mStoredFolder);
    EXPECT_TRUE(w.mCancelFol);
    EXPECT_EQ(folderStatusWord(w.status()), QStringLiteral("Invoiced"));
    EXPECT_EQ(w.box(QStringLiteral("txtTotPay")), QStringLiteral("700.00"));
    EXPECT_EQ(w.box(QStringLiteral("txtAlrPaid")), QStringLiteral("200.00"));
    EXPECT_EQ(w.box(QStringLiteral("txtBalDue")), QStringLiteral("500.00"));
    // The stored folder has no due date, so the box falls back to today's 11 May, not the working
    // date of 10 May.
    EXPECT_EQ(w.box(QStringLiteral("dtpDepDue")), QStringLiteral("11/May/2026"));
    for (int i = 0; i < 9; ++i) // Show switches never stored: every tab
        EXPECT_TRUE(w.chkItinerary(i)) << i;
    EXPECT_TRUE(w.itineraryTabVisible(9));
    EXPECT_TRUE(w.tabMarked(FolderTabs::SSTab1, 2)); // notes

    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Comm), QStringLiteral("-5.00"));
    // The rate keeps its own form, 17.5, while amounts get two decimals, as in -5.00 beside it.
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::VAT), QStringLiteral("17.5"));
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Invoiced), QStringLiteral("Y"));
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::BuyTaxNo), QStringLiteral("4")); // invoiced: sales
    EXPECT_EQ(w.GrdPricing.Grd(2, priceCol::BuyTaxNo), QStringLiteral("1"));
    // A zero buy is shown as an empty cell, not as 0.00.
    EXPECT_EQ(w.GrdPricing.Grd(2, priceCol::Buy), QString());
    EXPECT_EQ(w.mInvoicedLine, 1);
    EXPECT_TRUE(w.mPackagedBefore);

    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Payable), QStringLiteral("90.00"));
    // store() gives the ticket no invoiced mark, so the Y in the next check comes from the price
    // line with the same serial. The priced amount stays plain, 90, beside the ticket's formatted
    // 90.00.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::PricedPayable), QStringLiteral("90"));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::PricedInvoiced), QStringLiteral("Y"));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::CommissionOnly), QStringLiteral("N"));
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::ValidatingCode), QStringLiteral("0"));
    EXPECT_FALSE(w.chkComOnlyEnabled);

    EXPECT_EQ(w.GrdHotel.Grd(1, hotelCol::ItemNo), QStringLiteral("1")); // no serial: its row
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelCol::Slno), QStringLiteral("0"));
    EXPECT_EQ(w.flxHotelZoom.Grd(1, zoomCol::FolderNo), QStringLiteral("50"));
    EXPECT_EQ(w.flxHotelZoom.Grd(1, zoomCol::Kind), QStringLiteral("Hotel"));
    EXPECT_EQ(w.flxHotelZoom.Rows(), 3); // one empty row stays below the last night
    // The stored 14.5 is shown with two decimals.
    EXPECT_EQ(w.GrdRail.Grd(1, railCol::DepTime), QStringLiteral("14.50"));
    EXPECT_EQ(w.GrdRail.Grd(1, railCol::CommOn), QStringLiteral("Purchase"));
}

TEST_F(FolderLoadTest, TheRefundModesShowTheCopyAsNotYetInvoiced) {
    TARVIK_REQUIRE_DATABASE();
    store();
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    struct Case {
        const char *mode;
        bool hotelsShown;
    };
    for (const Case &c : {Case{"R", true}, Case{"PR", false}}) {
        window->SetFolderForm();
        // The mode must be set before the load, which decides by it what to copy and how to mark
        // it.
        window->txtReCan = QString::fromLatin1(c.mode);
        window->lblStatusVisible = true;
        window->fnSelectFolderDetails(QStringLiteral("50"));
        const FolderWindow &w = *window;
        EXPECT_FALSE(w.mStoredFolder) << c.mode;
        // The stored Y becomes a single space, not an empty string, so comparisons with an empty
        // cell would miss it.
        EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Invoiced), QStringLiteral(" ")) << c.mode;
        // Still 1 although the cell is now blank, so the value cannot be taken from what the grid
        // shows.
        EXPECT_EQ(w.mInvoicedLine, 1) << c.mode;
        // Without the hotels, the hotel's price line goes too; with them, the line keeps its R, as
        // only the Y is blanked.
        EXPECT_EQ(w.GrdPricing.Grd(2, priceCol::Invoiced),
                  c.hotelsShown ? QStringLiteral("R") : QString())
            << c.mode;
        EXPECT_EQ(w.GrdHotel.Grd(1, 0), c.hotelsShown ? QStringLiteral("Ritz") : QString())
            << c.mode;
        if (c.hotelsShown) {
            // The copied nights carry the next free number instead of 50, because the copy is not
            // the stored folder.
            EXPECT_EQ(w.flxHotelZoom.Grd(1, zoomCol::FolderNo), QString::number(next));
        }
    }
}

TEST_F(FolderLoadTest, AnUnknownFolderSetsNothingAndDatesTheDuesToday) {
    TARVIK_REQUIRE_DATABASE();
    window->SetFolderForm();
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("typed"));
    window->mStoredFolder = true; // as the search box leaves the folder shown before
    window->fnSelectFolderDetails(QStringLiteral("404"));
    // A failed load must still clear the flag, or the window would go on claiming a stored folder.
    // The typed customer name is left untouched.
    EXPECT_FALSE(window->mStoredFolder);
    EXPECT_EQ(window->box(QStringLiteral("txtCustomerName")), QStringLiteral("typed"));
    EXPECT_FALSE(window->itineraryVisible());
    EXPECT_EQ(window->box(QStringLiteral("dtpBalDue")), QStringLiteral("11/May/2026"));
}

// ClassFolder keeps each field in a list of its own, and one position across the lists makes up a
// segment, so a removal has to shorten them together. No database is needed.
TEST(ClassFolderTest, RemovingAnItemClosesUpEveryListAndTimesShowFourDigits) {
    ClassFolder store;
    core::STDGRID grid;
    // The grid is given its size before fnFillCollection() writes the segments into it.
    grid.cells().setCols(32);
    grid.cells().setRows(10);
    std::vector<platform::RowValues> segments;
    for (const char *airline : {"BA", "AF", "LH"})
        segments.push_back({{QStringLiteral("AIRNAME"), QString::fromLatin1(airline)},
                            {QStringLiteral("DEPTIME"), QStringLiteral("930")},
                            {QStringLiteral("AIRDATE"), QStringLiteral("05/May/2026")}});
    EXPECT_TRUE(store.fnFillCollection(segments, grid));
    EXPECT_EQ(grid.Grd(3, segCol::StorePosition), QStringLiteral("3"));
    EXPECT_EQ(grid.Grd(2, segCol::Airline), QStringLiteral("AF"));
    // Positions given to RemoveItem() count from 1, as in StorePosition, while the lists count
    // from 0. Item 2 is AF at index 1; once it is gone, LH moves from index 2 to index 1.
    store.RemoveItem(2);
    EXPECT_EQ(store.count(), 2);
    EXPECT_EQ(store.AirName.at(1).toString(), QStringLiteral("LH"));
    // The text 05/May/2026 was turned into a real date on filling; as a plain string, toDate()
    // would not read it.
    EXPECT_EQ(store.AirDate.at(1).toDate(), QDate(2026, 5, 5));
    // Three digits are padded to four, 930 to 0930, while text that is not a number comes back
    // unchanged.
    EXPECT_EQ(ClassFolder::FormatTime(store.DepTime.at(0)), QStringLiteral("0930"));
    EXPECT_EQ(ClassFolder::FormatTime(QStringLiteral("abc")), QStringLiteral("abc"));
    store.clear();
    EXPECT_EQ(store.count(), 0);
}

} // namespace
