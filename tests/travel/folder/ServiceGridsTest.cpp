// The other-service grids of the folder window driven as a user types: keys refused, dates
// checked, days and amounts worked out, Enter's road, the pick lists' answers, the item dialog.
#include "travel/folder/ServiceGrids.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/ServiceAmounts.h"
#include "travel/folder/ServiceItemDialog.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Money;

namespace {

// The tests reach the grids by the calls an editor would make: a key is filtered, the text is set,
// and a move or key leaves the cell. Which of these steps triggers a rule is part of what is
// tested.
class ServiceGridsTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp only ends that function, so without this return the code below
        // would go on to use a database that is not there.
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        // The tests tell this supplier's two codes apart: 31 is the party code kept in the grids'
        // code columns, HZ the user code typed or picked.
        addParty(31, QStringLiteral("HZ"), QStringLiteral("Hertz"), 1, 2);
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        // This is the date that later appears wherever a bad or absent date is replaced.
        c.workingDate = QDate(2026, 5, 10);
        // Every right is granted, so no test is stopped by a missing one.
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<FolderWindow>(c);
    }

    // Enters the cell and types the text as the editor receives it.
    void type(core::STDGRID &g, int row, int col, const QString &text) {
        // Entering the cell also leaves the one before it and runs that cell's checks. The rules
        // for leaving the new cell wait until the next move or key.
        g.gridCellChanged(row, col);
        g.editorTextChanged(text);
    }
    // A key in the open editor: the grid's arrow rules first, then the grid controller's.
    void key(FolderGrid which, int k) {
        // The first call tells whether it dealt with the key; only a key it passes on reaches the
        // grid controller, so no key is acted on twice.
        if (!window->services().editorKey(which, k))
            window->grid(which).editorKey(k);
    }
    // The result is 0 for a refused key and anything else for one that is taken.
    int typed(FolderGrid which, char c) { return window->services().filterKey(which, c); }
    QString message(qint64 id) { return core::messageText(system(), id, QStringLiteral("EN")); }
    // The rate is handed over as text, so a value such as 17.5 reaches the database without
    // passing through a floating-point number.
    void addProduct(qint64 code, qint64 taxNo, const char *rate) {
        company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME, TAXNO, TAXRATE) "
                                      "VALUES (?, ?, ?, ?)"),
                       {code, QStringLiteral("Product %1").arg(code), taxNo, QString(rate)});
    }

    // It stays null when SetUp skips, so nothing may use it before the database check.
    std::unique_ptr<FolderWindow> window;
};

TEST_F(ServiceGridsTest, KeysTheCarGridRefuses) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    // The text already in the editor is part of a case because a key can depend on it: a decimal
    // point is refused after "0." since there is one already.
    struct Case {
        int col;
        QString typedBefore;
        char key;
        bool taken;
    };
    // Columns 6, 7, 8, 10 and 11 refuse letters, columns 1 and 2 take what is typed, and column 0
    // refuses even digits and Backspace because only its list may fill it.
    const Case cases[] = {
        {6, "", 'a', false},
        {7, "", 'x', false},
        {8, "", 'k', false},
        {10, "", 'p', false},
        {11, "", 'v', false},
        {7, "0", '5', true},
        {7, "0.", '.', false},
        {0, "", 'H', false},
        {0, "", '1', false},
        {1, "", 'S', true},
        {2, "", '9', true},
        // Backspace: refused in the supplier filled by its list, taken in an amount.
        {0, "", '\b', false},
        {7, "5", '\b', true},
    };
    for (const Case &c : cases) {
        car.gridCellChanged(1, c.col);
        // The text has to be in the editor before the key is tried, as the filter judges the key
        // against it.
        car.editorTextChanged(c.typedBefore);
        EXPECT_EQ(typed(FolderGrid::GrdCar, c.key) != 0, c.taken)
            << "column " << c.col << " key " << c.key;
    }
}

TEST_F(ServiceGridsTest, CarPayableFollowsRateAndKmAsAPlainNumber) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    type(car, 1, 7, QStringLiteral("0.5"));
    type(car, 1, 8, QStringLiteral("120"));
    // 0.5 times 120 is written as 60, without decimals, and already while typing: the kilometre
    // cell has not been left yet.
    EXPECT_EQ(car.Grd(1, carCol::Payable), QStringLiteral("60"));
    // A payable typed by hand stands until rate or kilometres change again.
    type(car, 1, 10, QStringLiteral("55"));
    // Leaving the payable must not work it out again, or the 55 would turn back into 60.
    key(FolderGrid::GrdCar, Qt::Key_Right);
    EXPECT_EQ(car.Grd(1, carCol::Payable), QStringLiteral("55"));
    type(car, 1, 8, QStringLiteral("100"));
    // A new kilometre figure replaces the typed 55 with 0.5 times 100.
    EXPECT_EQ(car.Grd(1, carCol::Payable), QStringLiteral("50"));
}

TEST_F(ServiceGridsTest, DatesCountBothEndsAndABadDateTakesTheWorkingDate) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    type(car, 1, 4, QStringLiteral("10/Jan/2008"));
    type(car, 1, 5, QStringLiteral("12-jan-2008"));
    // The second date is still raw text until this key leaves the cell. Leaving turns 12-jan-2008
    // into the grid's form and counts the days: the 10th, 11th and 12th make 3.
    key(FolderGrid::GrdCar, Qt::Key_Right);
    EXPECT_EQ(car.Grd(1, 5), QStringLiteral("12/Jan/2008"));
    EXPECT_EQ(car.Grd(1, 6), QStringLiteral("3"));

    struct Case {
        core::STDGRID *grid;
        int col;
        qint64 message;
    };
    FolderWindow &w = *window;
    // Each grid has its date in another column and its own message, though rail and insurance
    // share 57.
    const Case cases[] = {{&w.GrdCar, 4, 55},       {&w.GrdTour, 5, 59},
                          {&w.GrdRail, 3, 57},      {&w.GrdCruise, 6, 58},
                          {&w.GrdTransfers, 4, 50}, {&w.GrdInsurance, 4, 57}};
    for (const Case &c : cases) {
        // A fresh responder for each case means its list can hold only the message of that case.
        platform::ScriptedResponder boxes;
        type(*c.grid, 2, c.col, QStringLiteral("next week"));
        // Moving to another cell of the same row is enough to run the check; no Enter is needed.
        c.grid->gridCellChanged(2, 1);
        EXPECT_EQ(boxes.texts(), QStringList{message(c.message)}) << c.message;
        // The bad text does not stay in the cell after the message: the window's working date
        // takes its place.
        EXPECT_EQ(c.grid->Grd(2, c.col), QStringLiteral("10/May/2026")) << c.message;
    }
}

TEST_F(ServiceGridsTest, EnterAndArrowsFollowEachGridsRoad) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    // Rows counts row 0 as well, so the last row has the number Rows less 1. The test starts there
    // because only on the last row does the end of the road add a row.
    const int lastRow = car.Rows() - 1;
    type(car, lastRow, 11, QStringLiteral("77"));
    key(FolderGrid::GrdCar, Qt::Key_Right);
    EXPECT_EQ(car.Col(), 11); // Right stops at Voucher
    key(FolderGrid::GrdCar, Qt::Key_Return);
    // Enter jumps from column 11 over the columns between to 18, where Right had refused to go on.
    EXPECT_EQ(car.Col(), 18);
    EXPECT_EQ(car.editor().kind, core::GridEditor::Combo);
    key(FolderGrid::GrdCar, Qt::Key_Return);
    // Enter in the last stop of the last row adds exactly one row and goes to its first column.
    // The count becomes lastRow + 2 because row 0 is included.
    EXPECT_EQ(car.Rows(), lastRow + 2);
    EXPECT_EQ(car.Row(), lastRow + 1);
    EXPECT_EQ(car.Col(), 0);
    // Text typed just before the jump must survive the move and the new row.
    EXPECT_EQ(car.Grd(lastRow, 11), QStringLiteral("77"));

    core::STDGRID &rail = window->GrdRail;
    const int railLast = rail.Rows() - 1;
    rail.gridCellChanged(railLast, 18);
    key(FolderGrid::GrdRail, Qt::Key_Return);
    // The rail grid has one stop more than the car grid: Enter in 18 leads to 23, and only from
    // there to a new row.
    EXPECT_EQ(rail.Col(), 23);
    type(rail, railLast, 23, QStringLiteral("Smith"));
    key(FolderGrid::GrdRail, Qt::Key_Return);
    EXPECT_EQ(rail.Rows(), railLast + 2);
    EXPECT_EQ(rail.Row(), railLast + 1);
    EXPECT_EQ(rail.Col(), 0);

    core::STDGRID &ins = window->GrdInsurance;
    type(ins, 1, 8, QStringLiteral("120"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    EXPECT_EQ(ins.Col(), 10); // Payable is skipped
    // Leaving the gross amount also gives it two decimals, unlike the car payable, which stays a
    // plain number.
    EXPECT_EQ(ins.Grd(1, insuranceCol::Gross), QStringLiteral("120.00"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    EXPECT_EQ(ins.Col(), 18);
    ins.gridCellChanged(1, 8);
    EXPECT_EQ(typed(FolderGrid::GrdInsurance, 'a'), 0);
    ins.gridCellChanged(1, 10);
    EXPECT_EQ(typed(FolderGrid::GrdInsurance, 'a'), 0);
    ins.gridCellChanged(1, insuranceCol::Payable);
    EXPECT_FALSE(ins.editor().visible); // nothing can be typed in Payable
}

// The amount is copied as typed, so all three columns read 150 and not 150.00.
TEST_F(ServiceGridsTest, RailAmountFillsBothCurrencyAmountsOnLeaving) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &rail = window->GrdRail;
    type(rail, 1, railCol::Amount, QStringLiteral("150"));
    key(FolderGrid::GrdRail, Qt::Key_Return);
    for (int col : {railCol::Amount, railCol::AmountLc, railCol::AmountHc})
        EXPECT_EQ(rail.Grd(1, col), QStringLiteral("150")) << col;
}

TEST_F(ServiceGridsTest, PickListAnswersWriteTheRowAndMoveOn) {
    TARVIK_REQUIRE_DATABASE();
    // This is the only product in the table, so the tour's VAT below can come from nowhere else.
    addProduct(6, 2, "17.5");
    ServiceGrids &s = window->services();
    core::STDGRID &tour = window->GrdTour;
    tour.gridCellChanged(1, 9);
    // The answer holds name, code, rate and code again. The code goes into column 9, and the cell
    // moves on to column 10 as if the user had finished it.
    ASSERT_TRUE(s.pickReturned(QStringLiteral("TaxCodeTour"), {"Zero", "4", "0", "4"}));
    EXPECT_EQ(tour.Grd(1, 9), QStringLiteral("4"));
    EXPECT_EQ(tour.Col(), 10);
    // Leaving the supplier puts the tour product's own VAT back.
    tour.gridCellChanged(1, 0);
    // A supplier answer carries the name, the user code and the party code. The name goes into
    // column 0 and the party code into column 12.
    ASSERT_TRUE(s.pickReturned(QStringLiteral("SuppTour"), {"Hertz", "HZ", "31", "31"}));
    EXPECT_EQ(tour.Grd(1, 0), QStringLiteral("Hertz"));
    EXPECT_EQ(tour.Grd(1, 12), QStringLiteral("31"));
    // The picked tax code 4 is lost here: writing the supplier leaves column 0, and that sets code
    // 2 and rate 17.5 from product 6.
    EXPECT_EQ(tour.Grd(1, 9), QStringLiteral("2"));
    EXPECT_EQ(tour.Grd(1, 13), QStringLiteral("17.5"));
    EXPECT_EQ(tour.Col(), 1);

    core::STDGRID &transfers = window->GrdTransfers;
    transfers.gridCellChanged(1, 0);
    s.pickReturned(QStringLiteral("SuppTransfers"), {"Hertz", "HZ", "31", "31"});
    EXPECT_EQ(transfers.Grd(1, 15), QStringLiteral("31"));
    // With no product in the table but the tour's, transfers end up with tax code 1 and rate 0.
    EXPECT_EQ(transfers.Grd(1, 10), QStringLiteral("1"));
    EXPECT_EQ(transfers.Grd(1, 14), QStringLiteral("0"));
    transfers.gridCellChanged(1, 10);
    s.pickReturned(QStringLiteral("TaxCodeTransfers"), {"Standard", "2", "17.5", "2"});
    EXPECT_EQ(transfers.Grd(1, 10), QStringLiteral("2"));
    EXPECT_EQ(transfers.Grd(1, 14), QStringLiteral("17.5"));

    // A list that does not belong to the service grids is answered with false and left to others.
    EXPECT_FALSE(s.pickReturned(QStringLiteral("SelectCust"), {"x"}));
}

TEST_F(ServiceGridsTest, RefundModeHidesTheLookupButtons) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    car.StartEdit(1, 0);
    EXPECT_TRUE(car.editor().pickerVisible);
    // The mode is read when a cell is entered, so it has to be set before the next cell change.
    // The editor itself still opens; only its button is gone.
    window->txtReCan = QStringLiteral("R");
    car.gridCellChanged(2, 0);
    EXPECT_TRUE(car.editor().visible);
    EXPECT_FALSE(car.editor().pickerVisible);
}

TEST_F(ServiceGridsTest, OtherProductsKeepEveryDigitOfAmountAndTotal) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &others = window->GrdOthers;
    // The tax rate is put in first because the total is worked out while quantity and price are
    // typed.
    others.setGrd(1, 12, QStringLiteral("17.5"));
    type(others, 1, 3, QStringLiteral("3"));
    type(others, 1, 4, QStringLiteral("12.5"));
    EXPECT_EQ(others.Grd(1, othersCol::Amount), QStringLiteral("37.5"));
    // 3 times 12.5 is 37.5, and 17.5 percent of that is 6.5625. The total keeps all four decimals
    // and is not rounded to pence.
    EXPECT_EQ(others.Grd(1, 8), QStringLiteral("44.0625"));
    // Column 5 has no part in either figure, so typing there must change neither.
    type(others, 1, 5, QStringLiteral("5"));
    EXPECT_EQ(others.Grd(1, othersCol::Amount), QStringLiteral("37.5"));
    EXPECT_EQ(others.Grd(1, 8), QStringLiteral("44.0625"));
    others.gridCellChanged(1, 4);
    others.editorTextChanged(QStringLiteral("12."));
    EXPECT_EQ(typed(FolderGrid::GrdOthers, '.'), 0);
    others.gridCellChanged(1, 0);
    EXPECT_EQ(typed(FolderGrid::GrdOthers, '7'), 0);

    // 3 times 0.333 is 0.999, and with 17.5 percent added 1.173825, so neither step may round.
    EXPECT_EQ(ServiceGrids::exactTotal("3", "0.333", "17.5"), QStringLiteral("1.173825"));
    // The sign is kept and closing zeros are dropped: minus 2 times 0.25 gives -0.5, and a zero
    // factor gives plain 0.
    EXPECT_EQ(exactProductText({"-2", "0.25"}), QStringLiteral("-0.5"));
    EXPECT_EQ(exactProductText({"0", "12.5"}), QStringLiteral("0"));
}

TEST_F(ServiceGridsTest, LeavingDescriptionReadsTheProductsTaxAndUnits) {
    TARVIK_REQUIRE_DATABASE();
    addProduct(40, 3, "5");
    company().exec(QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT) VALUES (40, 'Box'), "
                                  "(40, 'Each')"));
    core::STDGRID &others = window->GrdOthers;
    others.gridCellChanged(1, 1);
    // The answer brings only name and code. Tax code, rate and units are read from the product's
    // own records when the move to column 2 leaves the description.
    window->services().pickReturned(QStringLiteral("Product"), {"Guide book", "40", "40", "40"});
    EXPECT_EQ(others.Grd(1, othersCol::Code), QStringLiteral("40"));
    EXPECT_EQ(others.Grd(1, 1), QStringLiteral("Guide book"));
    EXPECT_EQ(others.Grd(1, 7), QStringLiteral("3"));
    EXPECT_EQ(others.Grd(1, 12), QStringLiteral("5"));
    EXPECT_EQ(window->services().otherUnits(), (QStringList{"Box", "Each"}));
    EXPECT_EQ(others.Col(), 2);
    // The next cell opens as a combo box, so the units must have been read by the time it is
    // entered.
    EXPECT_EQ(others.editor().kind, core::GridEditor::Combo);
}

TEST_F(ServiceGridsTest, InsuranceDaysAndPayable) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *gross, *vat, *comm, *payable;
    };
    // The gross includes VAT, and commission is taken on the net part. 120 at 20 percent VAT is
    // 100 net, 10 percent of that is 10, and 110 stays payable. In the last case 100 / 1.175 is
    // 85.1064, 12 percent is 10.2128, and 89.7872 remains.
    const Case cases[] = {{"120", "20", "10", "110.0000"},
                          {"120", "0", "10", "108.0000"},
                          {"120", "0", "0", "120.0000"},
                          {"100", "17.5", "12", "89.7872"}};
    for (const Case &c : cases)
        EXPECT_EQ(ServiceGrids::insurancePayable(Money::parse(c.gross), Money::parse(c.vat),
                                                 Money::parse(c.comm))
                      .toString(4),
                  QString::fromLatin1(c.payable))
            << c.gross << " " << c.vat << " " << c.comm;

    core::STDGRID &ins = window->GrdInsurance;
    type(ins, 1, 4, QStringLiteral("01/Jun/2008"));
    type(ins, 1, 5, QStringLiteral("14/Jun/2008"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    // Both ends count, so 1 June to 14 June is 14 days.
    EXPECT_EQ(ins.Grd(1, 6), QStringLiteral("14"));
    // Changed days move the end date and leave the start: 7 days from 1 June end on the 7th, as
    // the first day counts.
    type(ins, 1, 6, QStringLiteral("7"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    EXPECT_EQ(ins.Grd(1, 5), QStringLiteral("07/Jun/2008"));
    // Fewer than one day is raised to 1, which puts the end on the start date.
    type(ins, 1, 6, QStringLiteral("-2"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    EXPECT_EQ(ins.Grd(1, 6), QStringLiteral("1"));
    EXPECT_EQ(ins.Grd(1, 5), QStringLiteral("01/Jun/2008"));
}

// A reloaded policy has no percentages in the grid: they come again from its type.
TEST_F(ServiceGridsTest, InsurancePayableAfterAReloadReadsTheProductAgain) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("INSERT INTO Insurance (SuppCode, Type, VAT, Comm) VALUES "
                                  "(31, 'Gold', 20, 10)"));
    core::STDGRID &ins = window->GrdInsurance;
    // The cells are written directly, as a reload would, so no pick list has supplied the
    // percentages. Supplier 31 and the type Gold are what is left to find them by.
    ins.setGrd(1, 0, QStringLiteral("Smith"));
    ins.setGrd(1, 2, QStringLiteral("Gold"));
    ins.setGrd(1, 11, QStringLiteral("31"));
    type(ins, 1, 8, QStringLiteral("120"));
    key(FolderGrid::GrdInsurance, Qt::Key_Return);
    // VAT 20 and commission 10 give 110 as in the plain calculation, but the grid shows two
    // decimals where that was compared at four.
    EXPECT_EQ(ins.Grd(1, insuranceCol::Payable), QStringLiteral("110.00"));

    // An invoiced policy takes no typing.
    ins.setGrd(2, insuranceCol::PricedInvoiced, QStringLiteral("Y"));
    ins.gridCellChanged(2, 3);
    EXPECT_EQ(typed(FolderGrid::GrdInsurance, 'E'), 0);
    // The same column in row 1 still takes the key, so the lock belongs to the row and not to the
    // grid.
    ins.gridCellChanged(1, 3);
    EXPECT_NE(typed(FolderGrid::GrdInsurance, 'E'), 0);
}

TEST_F(ServiceGridsTest, AnOtherProductLineWithoutDescriptionIsNotSaved) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
    FolderWindow &w = *window;
    w.SetFolderForm();
    w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    w.setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    w.setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    w.GrdPass.setGrd(1, passCol::Last, QStringLiteral("Smith"));
    w.GrdPass.setGrd(1, passCol::FirstName, QStringLiteral("John"));
    core::STDGRID &others = w.GrdOthers;
    type(others, 1, 1, QStringLiteral("Visa fee"));
    type(others, 1, 3, QStringLiteral("2"));
    type(others, 1, 4, QStringLiteral("10"));
    // Row 2 has a quantity and a price, worth 37.5, and lacks nothing but the description.
    type(others, 2, 3, QStringLiteral("3"));
    type(others, 2, 4, QStringLiteral("12.5"));
    // The last typed cell has to be left before saving, so that its edit is finished and not still
    // open in the editor.
    others.leaveCell();

    // The save succeeds in spite of row 2: the line is left out and does not block the folder.
    ASSERT_TRUE(w.fnSaveFolderDetails());

    const auto stored = company().rows(
        QStringLiteral("SELECT DESCRIPTION, AMOUNT FROM OthersDetails WHERE FOLDERNO = ?"),
        {w.box(QStringLiteral("txtFolder"))});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().text(QStringLiteral("DESCRIPTION")), QStringLiteral("Visa fee"));
    // The stored amount is 2 times 10 from row 1, without anything from the dropped line.
    EXPECT_EQ(stored.front().money(QStringLiteral("AMOUNT")), Money::fromWhole(20));
    test::expectBooksAgree(company(), year);
}

// ---- The item dialog ----

class ServiceItemDialogTest : public ServiceGridsTest {
protected:
    void SetUp() override {
        ServiceGridsTest::SetUp();
        // The skip has to be tested again here, because returning from the parent's SetUp does not
        // end this one.
        if (IsSkipped())
            return;
        // Supplier 31 gets 20 percent commission on the basis Gross for product 3, which the car
        // dialog reads.
        company().exec(QStringLiteral("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, "
                                      "COMMON) VALUES (31, 3, 20, 'Gross')"));
        // An amount in USD is multiplied by 1.2 to give the home amount, so 70 becomes 84.
        company().exec(QStringLiteral("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES "
                                      "('USD', 'US Dollar', 1.2)"));
    }
};

TEST_F(ServiceItemDialogTest, OpeningTakesTheBasisStoredOrPurchaseWithoutSupplier) {
    TARVIK_REQUIRE_DATABASE();
    core::STDGRID &car = window->GrdCar;
    car.gridCellChanged(1, 1);
    // The dialog reads the grid's current row when it is built, so the row is entered first. Row 1
    // is empty, which gives the default basis and the working date.
    ServiceItemDialog bare(*window, FolderGrid::GrdCar);
    EXPECT_EQ(bare.field(QStringLiteral("CmbCarCommOn")), QStringLiteral("Purchase"));
    EXPECT_EQ(bare.field(QStringLiteral("txtCarSupplier")), QString());
    EXPECT_EQ(bare.field(QStringLiteral("dtpCarDatein")), QStringLiteral("10/May/2026"));

    // The name in the grid is out of date on purpose of the check: the dialog looks the supplier
    // up by the code in column 12 and shows Hertz.
    car.setGrd(2, 0, QStringLiteral("Old name"));
    car.setGrd(2, 12, QStringLiteral("31"));
    car.setGrd(2, carCol::CommOn, QStringLiteral("Sales"));
    car.gridCellChanged(2, 1);
    ServiceItemDialog stored(*window, FolderGrid::GrdCar);
    EXPECT_EQ(stored.field(QStringLiteral("CmbCarCommOn")), QStringLiteral("Sales"));
    EXPECT_EQ(stored.field(QStringLiteral("txtCarSupplier")), QStringLiteral("Hertz"));
    EXPECT_EQ(stored.field(QStringLiteral("txtCarUCode")), QStringLiteral("HZ"));
    EXPECT_EQ(stored.field(QStringLiteral("lblCarSuppName")), QStringLiteral("Hertz"));

    // Without a stored basis the supplier's own counts.
    car.setGrd(2, carCol::CommOn, QString());
    // The basis is chosen at opening, so a new dialog is needed to see the emptied cell take
    // effect.
    ServiceItemDialog own(*window, FolderGrid::GrdCar);
    EXPECT_EQ(own.field(QStringLiteral("CmbCarCommOn")), QStringLiteral("Gross"));
}

TEST_F(ServiceItemDialogTest, SaveWritesThePayableOfEachBasis) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *basis, *payable;
    };
    // The home amount is 84.00. Purchase leaves it whole, Gross gives 70.00, which equals 84 /
    // 1.2, and Sales takes 20 percent off: 84 times 0.8 is 67.20.
    const Case cases[] = {{"Purchase", "84.00"}, {"Gross", "70.00"}, {"Sales", "67.20"}};
    core::STDGRID &car = window->GrdCar;
    for (const Case &c : cases) {
        car.setGrd(1, 12, QStringLiteral("31"));
        car.gridCellChanged(1, 1);
        ServiceItemDialog d(*window, FolderGrid::GrdCar);
        d.setField(QStringLiteral("txtCarRate"), QStringLiteral("0.35"));
        d.setField(QStringLiteral("txtCarKM"), QStringLiteral("200"));
        // Filling a field is followed by the handler that the user's leaving it would run. Both
        // rate and kilometres must be in before this one: 0.35 times 200 is 70.00.
        d.rateOrKmLeft();
        EXPECT_EQ(d.field(QStringLiteral("txtCarLC")), QStringLiteral("70.00"));
        d.setField(QStringLiteral("txtCarCurr"), QStringLiteral("USD"));
        // The home amount needs both the currency and the local amount, so this comes after them
        // and before the save that writes it.
        d.amountLeft();
        EXPECT_EQ(d.field(QStringLiteral("txtCarHC")), QStringLiteral("84.00"));
        d.setField(QStringLiteral("CmbCarCommOn"), QString::fromLatin1(c.basis));
        d.save();
        EXPECT_EQ(car.Grd(1, carCol::Payable), QString::fromLatin1(c.payable)) << c.basis;
        EXPECT_EQ(car.Grd(1, carCol::AmountLc), QStringLiteral("70.00"));
        EXPECT_EQ(car.Grd(1, carCol::AmountHc), QStringLiteral("84.00"));
        EXPECT_EQ(car.Grd(1, carCol::CommOn), QString::fromLatin1(c.basis));
        EXPECT_EQ(car.Grd(1, 0), QStringLiteral("Hertz"));
        // The rate goes back as typed, whereas the amounts are written with two decimals.
        EXPECT_EQ(car.Grd(1, 7), QStringLiteral("0.35"));
    }
}

TEST_F(ServiceItemDialogTest, DaysWithoutTheExtraDayAndAnUnknownCurrencyAtPar) {
    TARVIK_REQUIRE_DATABASE();
    window->GrdTour.gridCellChanged(1, 1);
    ServiceItemDialog d(*window, FolderGrid::GrdTour);
    d.setField(QStringLiteral("dtpTourDatein"), QStringLiteral("10/Jan/2008"));
    d.setField(QStringLiteral("dtpTourDateout"), QStringLiteral("12/Jan/2008"));
    d.dateChanged();
    // The dialog counts nights, not both ends: 10 to 12 January is 2 here, where the car grid
    // makes it 3.
    EXPECT_EQ(d.field(QStringLiteral("txtTourDays")), QStringLiteral("2"));
    d.setField(QStringLiteral("dtpTourDatein"), QStringLiteral("28/Feb/2008"));
    d.setField(QStringLiteral("txtTourDays"), QStringLiteral("5"));
    d.daysChanged();
    // Days are added to the start by the calendar: 2008 has a 29 February, so 5 days after the
    // 28th is 4 March.
    EXPECT_EQ(d.field(QStringLiteral("dtpTourDateout")), QStringLiteral("04/Mar/2008"));

    d.setField(QStringLiteral("txtTourCurr"), QStringLiteral("XXX"));
    d.setField(QStringLiteral("txtTourLC"), QStringLiteral("45.5"));
    // XXX is not in the currency table. The rate kept in the tag is then 0, and the amount is
    // carried over one to one, not multiplied by zero.
    d.amountLeft();
    EXPECT_EQ(d.tag(QStringLiteral("txtTourCurr")), QStringLiteral("0"));
    EXPECT_EQ(d.field(QStringLiteral("txtTourHC")), QStringLiteral("45.50"));
    // A currency picked later changes the rate, not the amount in home currency.
    d.currencyPicked({"US Dollar", "USD", "1.2", "USD", "USD"});
    EXPECT_EQ(d.field(QStringLiteral("txtTourHC")), QStringLiteral("45.50"));
    d.save();
    // Row 1 has no supplier, so nothing is taken off and the payable is the full home amount.
    EXPECT_EQ(window->GrdTour.Grd(1, tourCol::Payable), QStringLiteral("45.50"));
    EXPECT_EQ(window->GrdTour.Grd(1, 4), QStringLiteral("28/Feb/2008"));
    EXPECT_EQ(window->GrdTour.Grd(1, 5), QStringLiteral("04/Mar/2008"));
}

TEST_F(ServiceItemDialogTest, SupplierByUserCodeOrPickAndRailStations) {
    TARVIK_REQUIRE_DATABASE();
    // These two cells are filled before the dialog opens, so the end of the test can show whether
    // saving overwrote them.
    window->GrdRail.setGrd(1, 10, QStringLiteral("2"));
    window->GrdRail.setGrd(1, 23, QStringLiteral("Smith"));
    window->GrdRail.gridCellChanged(1, 1);
    ServiceItemDialog d(*window, FolderGrid::GrdRail);
    d.setField(QStringLiteral("txtRailUcode"), QStringLiteral("HZ"));
    d.userCodeChanged();
    // The tag of the supplier box holds the party code while the box shows text; the tag is how
    // the supplier is known further on.
    EXPECT_EQ(d.tag(QStringLiteral("txtRailSupplier")), QStringLiteral("31"));
    EXPECT_EQ(d.field(QStringLiteral("lblRailSupplier")), QStringLiteral("Hertz"));
    d.setField(QStringLiteral("txtRailUcode"), QStringLiteral("NOPE"));
    d.userCodeChanged();
    // An unknown user code must clear both tag and name, or the row would be saved with the
    // supplier found before.
    EXPECT_EQ(d.tag(QStringLiteral("txtRailSupplier")), QString());
    EXPECT_EQ(d.field(QStringLiteral("txtRailSupplier")), QString());
    d.supplierPicked({"Hertz", "HZ", "31", "31"});
    // True stands for the departure station and false for the arrival. The station code, not the
    // name, is what ends up in columns 2 and 5.
    d.stationPicked(true, {"London", "LON", "5", "5"});
    d.stationPicked(false, {"Paris", "PAR", "6", "6"});
    d.save();
    const core::STDGRID &rail = window->GrdRail;
    EXPECT_EQ(rail.Grd(1, 0), QStringLiteral("Hertz"));
    EXPECT_EQ(rail.Grd(1, 13), QStringLiteral("31"));
    EXPECT_EQ(rail.Grd(1, 2), QStringLiteral("LON"));
    EXPECT_EQ(rail.Grd(1, 5), QStringLiteral("PAR"));
    // What the dialog does not show keeps its value.
    EXPECT_EQ(rail.Grd(1, 10), QStringLiteral("2"));
    EXPECT_EQ(rail.Grd(1, 23), QStringLiteral("Smith"));
}

} // namespace
