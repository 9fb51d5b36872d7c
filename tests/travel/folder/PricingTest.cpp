// The pricing of a folder: the lines the rebuild builds from the service grids, the invoiced
// lines it keeps, the serial numbers, the editing of a line's amounts, the tax code pick, the
// totals and the supplier's commission basis and payable.
#include "support/BooksAgree.h"
#include "support/PercentCases.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/PricingLines.h"
#include "travel/folder/SupplierCommission.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Money;

namespace {

// Fixture that drives a FolderWindow without any form. A test fills rows of the service grids,
// calls rebuildNow() or queues a rebuild with SelectPricingDetails(), then reads the finished
// lines back from GrdPricing by column number. Suppliers and products get commission and tax rates
// only where a test inserts them, so a line without such a row shows the fallback.
class PricingTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this check the
        // lines below would go on to use company() and system() on a run that has been skipped.
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        // Date and time are fixed values, so nothing here depends on the day the tests run. User 7
        // is the row inserted into USERS above.
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<FolderWindow>(c);
        // The stored price rows of the invoiced lines test carry this same folder number; the
        // rebuild finds them by it.
        window->setBox(QStringLiteral("txtFolder"), QStringLiteral("500"));
    }

    // Gives a supplier a commission percentage for one product code. The basis is a QVariant and
    // not a string so that a test can also store a NULL in COMMON.
    void commission(qint64 supplier, qint64 product, const char *percent,
                    const QVariant &basis = QStringLiteral("Purchase")) {
        company().exec(
            QStringLiteral("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, COMMON) "
                           "VALUES (?, ?, ?, ?)"),
            {supplier, product, QString::fromLatin1(percent), basis});
    }
    // Gives a product its default tax code and rate, which fresh lines of that product use for
    // their VAT. A taxNo of 0 leaves the line's tax code cell empty, as the fixed-price case of
    // the other products shows.
    void product(qint64 code, qint64 taxNo, const char *rate) {
        company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, TAXNO, "
                                      "TAXRATE) VALUES (?, ?, ?, ?, ?)"),
                       {code, QStringLiteral("P%1").arg(code), QStringLiteral("Product"), taxNo,
                        QString::fromLatin1(rate)});
    }
    // Cells of one service row, by column.
    static void fill(core::STDGRID &grid, int row,
                     std::initializer_list<std::pair<int, QString>> cells) {
        // Cells not listed keep their text, so a row can be filled in two steps: ticket() first,
        // then the extra fare columns on top.
        for (const auto &[col, text] : cells)
            grid.setGrd(row, col, text);
    }
    // A ticket row with a payable but no first fare in column 45, so as it stands its line gets no
    // tax split. An empty pax keeps the row from being priced at all, while a single blank is
    // enough to price it.
    void ticket(int row, const QString &pax, const QString &payable) {
        fill(window->GrdAirTickets, row,
             {{0, pax},
              {1, QStringLiteral("1251234567")},
              {3, QStringLiteral("BA")},
              {4, QStringLiteral("LON")},
              {5, QStringLiteral("NYC")},
              {6, payable},
              {7, QStringLiteral("British")},
              {10, QStringLiteral("40")}});
    }
    // Row 0 of the pricing grid holds the headings, so the first line is row 1.
    QString cell(int row, int col) const { return window->GrdPricing.Grd(row, col); }
    QStringList line(int row, std::initializer_list<int> cols) const {
        QStringList out;
        for (int c : cols)
            out << cell(row, c);
        return out;
    }

    std::unique_ptr<FolderWindow> window;
};

// The service grids are filled out of order on purpose: tour, car, hotel, ticket. The lines must
// still come out as ticket, hotel, car, tour, with product codes 1, 2, 3 and 6 in column 17.
TEST_F(PricingTest, LinesFollowTheServiceOrderAndTheGridKeepsItsRows) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    // One heading row and fifteen free ones: the four lines fit, so the rebuild must neither
    // shrink nor grow the grid.
    w.GrdPricing.cells().setRows(16);
    fill(w.GrdTour, 1, {{0, "Alps"}, {8, "200"}, {12, "41"}});
    fill(w.GrdCar, 2, {{0, "Hertz"}, {10, "270"}, {12, "42"}});
    // Column 99 of a service row holds its serial number. The hotel brings its own 4, which must
    // reach column 32 of its line; the other rows are left blank and get numbered by the rebuild.
    fill(w.GrdHotel, 1, {{0, "Inn"}, {8, "100"}, {10, "43"}, {99, "4"}});
    ticket(1, QStringLiteral("John Smith"), QStringLiteral("100"));

    w.rebuildNow();

    EXPECT_EQ(w.GrdPricing.Rows(), 16);
    EXPECT_EQ(w.GrdPricing.Grd(0, 0), QStringLiteral("Type"));
    EXPECT_EQ(w.GrdPricing.Cols(), 33);
    const QStringList types = {cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0), cell(5, 0)};
    EXPECT_EQ(types, (QStringList{"Ticket", "Hotel", "Car", "Tour", ""}));
    EXPECT_EQ((QStringList{cell(1, 17), cell(2, 17), cell(3, 17), cell(4, 17)}),
              (QStringList{"1", "2", "3", "6"}));
    // The car on grid row 2 is the grid's first filled row; the hotel keeps its number.
    EXPECT_EQ((QStringList{cell(1, 32), cell(2, 32), cell(3, 32), cell(4, 32)}),
              (QStringList{"1", "4", "1", "1"}));
    EXPECT_EQ(w.GrdCar.Grd(2, 99), QStringLiteral("1"));

    // A grid filled to its last row grows by one row per further line.
    window->GrdPricing.cells().setRows(3);
    w.rebuildNow();
    EXPECT_EQ(w.GrdPricing.Rows(), 5);
    EXPECT_EQ(cell(4, 0), QStringLiteral("Tour"));
}

TEST_F(PricingTest, ATicketLineTakesItsFareBreakdownRouteAndPassenger) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    // The second city name is stored with a trailing blank, yet the description must show exactly
    // one blank between it and "Ticket No.".
    company().exec(QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES "
                                  "(1, 'LON', 'London'), (2, 'NYC', 'New York ')"));
    company().exec(QStringLiteral("INSERT INTO CMES001 (MSGID, MSGDESCR, MESSAGE, DFAULT) VALUES "
                                  "(1, 'BA', 'Check in 3 hours early', 0)"));
    // The condition BA equals the airline in column 3 of the tickets; this ties the message to
    // them and brings its text into the printed notes.
    company().exec(
        QStringLiteral("INSERT INTO CMES002 (MSGID, TYPE, CONDITION) VALUES (1, 1, 'BA')"));
    w.setBox(QStringLiteral("txtArrivalPt"), QStringLiteral("NYC"));
    w.GrdAirSeg.setGrd(1, segCol::Pnr, QStringLiteral("ABC123"));
    // The passenger sits on row 2 while the ticket is on row 1. The type Adult reaches the line
    // because first and last name joined give the ticket's pax text, not because the rows match.
    fill(w.GrdPass, 2,
         {{passCol::Last, "Smith"}, {passCol::FirstName, "John"}, {passCol::Type, "Adult"}});
    ticket(1, QStringLiteral("John Smith"), QStringLiteral("100"));
    // Column 45 is the first fare and column 62 the commission. They are added to the first ticket
    // alone, so the third can show a line without them.
    fill(w.GrdAirTickets, 1, {{45, "80"}, {62, "5.00"}});
    ticket(2, QString(), QStringLiteral("50"));           // no Pax: not priced
    ticket(3, QStringLiteral(" "), QStringLiteral("60")); // blanks: priced
    fill(w.GrdAirTickets, 3, {{30, "75"}, {4, "XXX"}});

    w.rebuildNow();

    // The payable of 100 less the fare of 80 leaves 20.00 as tax. The commission of 5.00 is shown
    // but does not raise the selling amount, which stays at 100.
    EXPECT_EQ(line(1, {0, 3, 4, 6, 7, 8, 18}),
              (QStringList{"Ticket", "80", "20.00", "100", "5.00", "100", "100"}));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Passengers: John Smith  Route: London - New York "
                                         "Ticket No.: 1251234567 PNR: ABC123"));
    // The last three columns are the invoiced mark, the VAT and the tax code: a fresh ticket line
    // has none of them.
    EXPECT_EQ(line(1, {15, 19, 29, 30, 31, 2, 9, 16}),
              (QStringList{"40", "British", "Adult", "BA", "NYC", "", "", ""}));
    // No first fare: no tax split; a selling total sells; an unknown city has an empty name.
    EXPECT_EQ(line(2, {0, 3, 4, 8}), (QStringList{"Ticket", "60", "", "75"}));
    EXPECT_TRUE(cell(2, 1).contains(QStringLiteral("Route:  - New York")));
    EXPECT_EQ(cell(3, 0), QString());
    EXPECT_EQ(w.GrdAirTickets.Grd(2, 99), QStringLiteral("2")); // numbered, though not priced

    // The airline's message goes into the printed notes once, however often the lines rebuild.
    w.rebuildNow();
    EXPECT_EQ(w.box(QStringLiteral("txtNotesPrint")).count(QStringLiteral("Check in")), 1);
}

// Each case fills row 1 of one service grid and checks the listed columns of the resulting line;
// columns not listed are left unchecked. Suppliers 41, 44, 48 and 99 have no commission row, which
// is what the fallback cases rely on.
TEST_F(PricingTest, FreshLinesTakeTheSupplierCommissionAndTheProductVat) {
    TARVIK_REQUIRE_DATABASE();
    commission(42, 3, "10");
    commission(43, 2, "10");
    commission(47, 25, "20");
    product(3, 3, "17.5");
    product(25, 0, "5");
    // Both lists pair a column with its text, but the numbers belong to different grids: cells are
    // columns of the service grid, expected those of the pricing grid.
    struct Case {
        const char *name;
        FolderGrid grid;
        std::vector<std::pair<int, QString>> cells;
        std::vector<std::pair<int, QString>> expected;
    };
    // On the sales basis the percentage is taken from the selling amount: 10% of 300 is 30, and
    // 300 - 30 is the car's cost of 270. The booked hotel gives 15 on 150 over a cost of 135. A
    // fixed selling total overrides the supplier's rate: the hotel bought at 100 and sold at 120
    // earns 20, not 10. Without a commission row a car shows 0.00 but a tour an empty cell.
    const std::vector<Case> cases = {
        {"car on sales basis",
         FolderGrid::GrdCar,
         {{0, "Hertz"}, {10, "270"}, {12, "42"}, {21, "300"}, {22, "Sales"}, {18, "We Pay"}},
         {{7, "30.00"},
          {8, "300.00"},
          {6, "270"},
          {16, "3"},
          {9, "52.50"},
          {26, "3"},
          {25, "We Pay"}}},
        {"car without a commission row",
         FolderGrid::GrdCar,
         {{0, "Avis"}, {10, "80.5"}, {12, "99"}},
         {{7, "0.00"}, {8, "80.50"}}},
        {"tour without a commission row",
         FolderGrid::GrdTour,
         {{0, "Alps"}, {8, "200"}, {12, "41"}},
         {{7, ""}, {8, "200.00"}, {26, "1"}, {17, "6"}}},
        {"insurance sells at its gross",
         FolderGrid::GrdInsurance,
         {{0, "John"}, {1, "Cover"}, {8, "60"}, {9, "45"}, {11, "44"}},
         {{6, "45"}, {3, "60"}, {7, "15.00"}, {8, "60.00"}, {18, "60"}}},
        {"hotel from the booking dialog on sales basis",
         FolderGrid::GrdHotel,
         {{0, "Inn"}, {6, "3"}, {8, "135"}, {10, "43"}, {37, "CRS"}, {45, "Sales"}, {46, "50"}},
         {{7, "15.00"}, {8, "150.00"}}},
        {"hotel from the frame keeps its selling total",
         FolderGrid::GrdHotel,
         {{0, "Inn"}, {8, "100"}, {10, "43"}, {37, "Inventory"}, {41, "120"}},
         {{7, "20.00"}, {8, "120.00"}}},
        {"other product with a fixed selling total",
         FolderGrid::GrdOthers,
         {{0, "25"}, {1, "Visa"}, {6, "25"}, {9, "Embassy"}, {11, "47"}, {15, "30.00"}},
         {{0, "Others"}, {8, "30.00"}, {7, "5.00"}, {17, "25"}, {19, "Embassy"}, {16, ""}}},
        {"other product on its supplier's commission",
         FolderGrid::GrdOthers,
         {{0, "25"}, {1, "Visa"}, {6, "25"}, {7, "4"}, {11, "47"}},
         {{7, "5.00"}, {8, "30.00"}, {26, "4"}}},
        {"transfer without a VAT code",
         FolderGrid::GrdTransfers,
         {{0, "Cab"}, {9, "40"}, {11, "Customer Paid"}, {15, "48"}},
         {{26, "1"}, {25, "Customer Paid"}, {15, "48"}, {17, "18"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearGrid();
        core::STDGRID &g = window->grid(c.grid);
        for (const auto &[col, text] : c.cells)
            g.setGrd(1, col, text);
        window->rebuildNow();
        for (const auto &[col, text] : c.expected)
            EXPECT_EQ(cell(1, col), text) << "column " << col;
    }
}

// Invoiced lines must survive a rebuild as they were stored. The stored hotel sells at 109 with a
// VAT of 19, while fresh pricing of the same row would sell at its cost of 100, so a line that was
// recomputed by mistake is easy to tell.
TEST_F(PricingTest, InvoicedLinesAreKeptByProductAndSerialNumber) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    // The stored hotel rows differ in item number, state, serial number and buy amount;
    // commission, selling amount and VAT are the same, so a match on the wrong row shows in the
    // state and the serial number.
    const auto stored = [&](qint64 item, const char *state, qint64 slno, const char *buy) {
        company().exec(
            QStringLiteral(
                "INSERT INTO FolderPriceDetails (FOLDERNO, TYPE, PMCODE, ITEMNO, "
                "DESCRIPTION, SUPPNAME, SUPPPRTYCODE, INVOICED, TICKETAMT, BUYAMT, "
                "COMMAMT, SELLAMT, PAYABLEAMT, TAXNO, VAT, SLNO, PAYMODE) VALUES ('500', "
                "'Hotel', 2, ?, 'As invoiced', 'Inn', 43, ?, ?, ?, 9, 109, 100, 3, 19, "
                "?, 'We Pay')"),
            {item, QString::fromLatin1(state), QString::fromLatin1(buy), QString::fromLatin1(buy),
             slno});
    };
    stored(1, "Y", 1, "100");
    stored(2, "R", 2, "100");
    // A row stored before serial numbers, with Nulls where the save always writes values.
    company().exec(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, TYPE, PMCODE, "
                                  "ITEMNO, INVOICED, BUYAMT, TAXNO, SELLAMT) VALUES ('500', NULL, "
                                  "3, 3, 'Y', 80, NULL, NULL)"));
    // Two equal hotels and two equal cars. The hotels carry the serial numbers of the stored rows,
    // so the number decides between them; the cars have none and are matched by amount.
    for (int r = 1; r <= 2; ++r) {
        fill(w.GrdHotel, r, {{0, "Inn"}, {8, "100"}, {10, "43"}, {99, QString::number(r)}});
        fill(w.GrdCar, r, {{0, "Hertz"}, {10, "80"}, {12, "42"}});
    }

    w.rebuildNow();

    // The kept line shows its stored amounts with two decimals, 100.00, where the hotel grid holds
    // a plain 100. Its description is the stored text and not one built from the grid.
    EXPECT_EQ(line(1, {0, 1, 2, 3, 6, 7, 8, 9, 10, 15, 16, 17, 18, 25, 26, 32}),
              (QStringList{"Hotel", "As invoiced", "Y", "100.00", "100.00", "9.00", "109.00",
                           "19.00", "100.00", "43", "3", "2", "100.00", "We Pay", "3", "1"}));
    // Same amount, another serial number (and a refunded stored row): priced afresh.
    EXPECT_EQ(cell(2, priceCol::Invoiced), QString());
    EXPECT_TRUE(cell(2, 1).startsWith(QStringLiteral("Hotel:")));
    EXPECT_EQ(cell(2, 32), QStringLiteral("2"));
    // A stored row without a serial number is found by its buy amount; its Nulls read empty or 0.
    EXPECT_EQ(line(3, {0, 2, 8, 16, 26, 1, 32}),
              (QStringList{"Car", "Y", "0.00", "0", "0", "", "0"}));
    // That row keeps one line: the next car of the same amount is priced afresh.
    EXPECT_EQ(line(4, {0, 2, 8}), (QStringList{"Car", "", "80.00"}));
    // The kept hotel line brings its stored payable of 100.00 into the total; the three other
    // lines add nothing to it.
    EXPECT_EQ(w.box(QStringLiteral("txtTotPay")), QStringLiteral("100.00"));
}

// Numbers already set stay. A row without one takes its own place in the count, and moves up if
// another row holds that number: in the second case row 2 finds 2 taken by row 3 and gets 3. It is
// not the lowest free number that is given, as row 3 of the first case gets 3 although 2 is free.
// Zero and negative numbers count as not set.
TEST_F(PricingTest, SerialNumbersGoToTheFreeNumbers) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        QStringList before, after;
    };
    for (const Case &c :
         {Case{{"", "7", ""}, {"1", "7", "3"}}, Case{{"", "", "2"}, {"1", "3", "2"}},
          Case{{"0", "", "-1"}, {"1", "2", "3"}}}) {
        core::GridCells car;
        // The serial number lives in column 99, so the grid needs 100 columns. The four rows are
        // the heading and three services, which count as filled through column 0.
        car.setCols(100);
        car.setRows(4);
        for (int r = 1; r <= 3; ++r) {
            car.setText(r, 0, QStringLiteral("Hertz"));
            car.setText(r, 99, c.before.at(r - 1));
        }
        numberServiceRows(car, FolderGrid::GrdCar);
        EXPECT_EQ((QStringList{car.text(1, 99), car.text(2, 99), car.text(3, 99)}), c.after)
            << c.before.join(',').toStdString();
    }
}

TEST_F(PricingTest, EditingALineRecomputesItAndTheTotals) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    commission(43, 2, "10");
    product(2, 3, "17.5");
    fill(w.GrdHotel, 1, {{0, "Inn"}, {8, "100.00"}, {10, "43"}, {37, "Inventory"}, {41, "100"}});
    ticket(1, QStringLiteral("John Smith"), QStringLiteral("50"));
    w.rebuildNow();
    ASSERT_EQ(cell(2, 0), QStringLiteral("Hotel"));

    w.moveToPricingCell(2, priceCol::Tax);
    EXPECT_TRUE(w.pricingEditor().visible);
    w.typeIntoPricingEditor(QStringLiteral("5"));
    // The tax of 5 comes out of the cost of 100 and leaves 95.00. Commission is 10% of that, 9.50,
    // without the tax. The line sells at 95 + 5 + 9.50 = 109.50, and 17.5% of it is 19.1625,
    // rounded to 19.16. With the ticket's 50 the total is 159.50.
    EXPECT_EQ(line(2, {4, 3, 7, 8, 9}), (QStringList{"5", "95.00", "9.50", "109.50", "19.16"}));
    EXPECT_EQ(w.box(QStringLiteral("txtSellAmt")), QStringLiteral("159.50"));

    // Enter from Tax to Other, Enter from Other to Comm.: Buy is never entered.
    w.txtGrdPricing_KeyDown(Qt::Key_Return);
    EXPECT_EQ(w.pricingCol(), priceCol::Other);
    w.txtGrdPricing_KeyDown(Qt::Key_Return);
    EXPECT_EQ(w.pricingCol(), priceCol::Comm);
    w.txtGrdPricing_KeyDown(Qt::Key_Right);
    EXPECT_EQ(w.pricingCol(), priceCol::Sell);
    w.typeIntoPricingEditor(QStringLiteral("120"));
    // A typed selling price turns the commission around: it is now what remains over the cost, 120
    // - 100 = 20.00, whatever the supplier's rate. VAT follows as 17.5% of 120.
    EXPECT_EQ(line(2, {8, 7, 9}), (QStringList{"120", "20.00", "21.00"}));

    // An emptied editor changes nothing; leaving writes the empty text.
    w.typeIntoPricingEditor(QString());
    EXPECT_EQ(cell(2, priceCol::Comm), QStringLiteral("20.00"));
    w.txtGrdPricing_KeyDown(Qt::Key_Up);
    EXPECT_EQ(cell(2, priceCol::Sell), QString());
    EXPECT_EQ(w.pricingRow(), 1);

    // A ticket shows no VAT button; an invoiced line takes no key.
    w.moveToPricingCell(1, priceCol::VAT);
    EXPECT_FALSE(w.pricingEditor().vatButtonVisible);
    w.GrdPricing.setGrd(1, priceCol::Invoiced, QStringLiteral("PR"));
    w.moveToPricingCell(1, priceCol::Tax);
    // The key handler returns the key to pass on, so 0 swallows it. Once the invoiced mark is
    // emptied the same key comes back unchanged.
    EXPECT_EQ(w.txtGrdPricing_KeyPress('5'), 0);
    w.GrdPricing.setGrd(1, priceCol::Invoiced, QString());
    EXPECT_EQ(w.txtGrdPricing_KeyPress('5'), int('5'));
}

// The grid is cut to the heading and two lines so that the pick on the last line has no next line
// to go to. SelectTax must add a row before it moves the editor there.
TEST_F(PricingTest, AChosenTaxCodeSetsTheVatAndMovesToTheNextLine) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    product(3, 3, "10");
    w.GrdPricing.cells().setRows(3);
    fill(w.GrdCar, 1, {{0, "Hertz"}, {10, "100"}, {12, "42"}});
    fill(w.GrdCar, 2, {{0, "Avis"}, {10, "100"}, {12, "42"}});
    w.rebuildNow();
    ASSERT_EQ(w.GrdPricing.Rows(), 3);

    w.moveToPricingCell(2, priceCol::VAT);
    EXPECT_TRUE(w.pricingEditor().vatButtonVisible);
    EXPECT_EQ(w.vatLookup().returnKey, QStringLiteral("SelectTax"));
    w.SelectTax({QStringLiteral("Standard"), QStringLiteral("17.50"), QStringLiteral("5"),
                 QStringLiteral("5")});

    // The rate is applied to the selling amount of 100.00, and the code lands in both tax code
    // columns. Column 21 keeps the rate itself, without the trailing zero of the picked text.
    EXPECT_EQ(line(2, {9, 16, 26, 21}), (QStringList{"17.50", "5", "5", "17.5"}));
    EXPECT_EQ(w.GrdPricing.Rows(), 4);
    EXPECT_EQ(w.pricingRow(), 3);
    EXPECT_EQ(w.pricingCol(), priceCol::Tax);
    EXPECT_FALSE(w.pricingEditor().vatButtonVisible);
    // The first car keeps its product rate of 10%, so the total is 10.00 + 17.50.
    EXPECT_EQ(w.box(QStringLiteral("txtTVAT")), QStringLiteral("27.50"));

    // A later selling amount takes the chosen rate, not the product's.
    w.moveToPricingCell(2, priceCol::Sell);
    w.typeIntoPricingEditor(QStringLiteral("200"));
    // 17.5% of 200 is 35.00; the product's 10% would have given 20.00.
    EXPECT_EQ(cell(2, priceCol::VAT), QStringLiteral("35.00"));
}

// A selling price typed to half a cent takes its VAT from the exact price, rounded once, at each
// rate chosen for the line.
TEST_F(PricingTest, TheVatOfATypedSellingPriceIsRoundedOnceFromIt) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    fill(w.GrdCar, 1, {{0, "Hertz"}, {10, "100"}, {12, "42"}});
    w.rebuildNow();
    // The rate is picked before the price is typed, because typing computes the VAT with the rate
    // then held by the line. SelectTax moves the editor to the next line, hence the second move
    // back to row 1. The Sell cell keeps the text as typed, half cent included.
    for (const test::HalfCentCase &c : test::halfCentCases) {
        w.moveToPricingCell(1, priceCol::VAT);
        w.SelectTax({QStringLiteral("Rate"), QLatin1String(c.rate), QStringLiteral("5"),
                     QStringLiteral("5")});
        w.moveToPricingCell(1, priceCol::Sell);
        w.typeIntoPricingEditor(QLatin1String(c.amount));
        EXPECT_EQ(cell(1, priceCol::Sell), QLatin1String(c.amount));
        EXPECT_EQ(cell(1, priceCol::VAT), QLatin1String(c.vatOfAmount))
            << c.amount << " at " << c.rate;
    }
}

// A folder without lines shows 0.00 in its sums but leaves the charge boxes empty. The 3 put in
// beforehand proves that the rebuild clears a charge box and does not merely leave it alone.
TEST_F(PricingTest, TotalsOfAFolderWithoutLines) {
    TARVIK_REQUIRE_DATABASE();
    window->setBox(QStringLiteral("txtUBTax"), QStringLiteral("3"));
    window->rebuildNow();
    for (const char *name : {"txtBuy", "txtComm", "txtSellAmt", "txtTotalSellAmt", "txtGross",
                             "txtVAT", "txtTVAT", "txtTotPay", "txtPkgSell"})
        EXPECT_EQ(window->box(QString::fromLatin1(name)), QStringLiteral("0.00")) << name;
    for (const char *name : {"txtUBTax", "txtYQR", "txtOthCharge", "txtDiscount"})
        EXPECT_EQ(window->box(QString::fromLatin1(name)), QString()) << name;
}

// The first rebuild reads commission, product, city and message data; later ones must work from
// what was read. The observer counts statements, so a lookup that goes back to the database makes
// the test fail.
TEST_F(PricingTest, AWarmRebuildReadsNothingAndOneKeystrokeRebuildsOnce) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    commission(42, 3, "10");
    product(3, 3, "10");
    company().exec(QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES "
                                  "(1, 'LON', 'London')"));
    ticket(1, QStringLiteral("John Smith"), QStringLiteral("100"));
    fill(w.GrdCar, 1, {{0, "Hertz"}, {10, "270"}, {12, "42"}});
    w.rebuildNow();

    int statements = 0;
    company().observeStatements([&](const QString &, const QVariantList &) { ++statements; });
    w.rebuildNow();
    EXPECT_EQ(statements, 0);

    // Several asks of one keystroke: one rebuild at the next turn of the event loop.
    w.GrdCar.setGrd(1, 10, QStringLiteral("300"));
    int rebuilds = 0;
    // The buy total serves as the rebuild counter: one rebuild changes the box twice, first
    // emptying it and then writing the sum.
    QObject::connect(&w, &FolderWindow::boxChanged, [&](const QString &name) {
        if (name == QLatin1String("txtBuy"))
            ++rebuilds;
    });
    w.SelectPricingDetails();
    w.SelectPricingDetails();
    EXPECT_TRUE(w.pricingRebuildPending());
    // Still the old cost: asking for a rebuild only marks it as pending, and the lines change once
    // the event loop runs.
    EXPECT_EQ(cell(2, priceCol::Buy), QStringLiteral("270"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.pricingRebuildPending());
    EXPECT_EQ(cell(2, priceCol::Buy), QStringLiteral("300"));
    EXPECT_EQ(rebuilds, 2); // emptied, then summed: one rebuild
    EXPECT_EQ(statements, 0);
    // The observer holds a reference to the local counter, so it is taken off again before the
    // test ends. It also stays off during the load below, whose own statements must not be
    // counted.
    company().observeStatements({});

    // A load drops what was read.
    w.fnSelectFolderDetails(QStringLiteral("500"));
    statements = 0;
    company().observeStatements([&](const QString &, const QVariantList &) { ++statements; });
    // The load replaces the service grids, so the car is entered again to give the rebuild
    // something to look up.
    fill(w.GrdCar, 1, {{0, "Hertz"}, {10, "270"}, {12, "42"}});
    w.rebuildNow();
    EXPECT_GT(statements, 0);
    company().observeStatements({});
}

// A queued rebuild runs from the event loop, where no caller can receive its error, so the failure
// has to reach the user as a message box. The dropped table is one the airline message of a ticket
// needs. The pending mark must be cleared even then.
TEST_F(PricingTest, AQueuedRebuildThatCannotReadSaysSo) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    company().exec(QStringLiteral("DROP TABLE CMES002"));
    ticket(1, QStringLiteral("John Smith"), QStringLiteral("100"));
    window->SelectPricingDetails();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->pricingRebuildPending());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("CMES002"), Qt::CaseInsensitive))
        << boxes.texts().first().toStdString();
}

// The event loop is not run between the request and the save, so the car line can exist only if
// the save carries out the pending rebuild itself. Otherwise the folder would be stored without
// its price line.
TEST_F(PricingTest, TheSaveStoresTheLinesOfARebuildStillAskedFor) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    FolderWindow &w = *window;
    w.SetFolderForm();
    w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    w.setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    w.setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    fill(w.GrdPass, 1, {{passCol::Last, "Smith"}, {passCol::FirstName, "John"}});
    fill(w.GrdCar, 1, {{0, "Hertz"}, {10, "80.00"}, {12, "40"}});
    w.setChkItinerary(2, true);
    w.SelectPricingDetails();

    w.cmdDocuments_Click(7);

    ASSERT_TRUE(w.vbAutoSuccess) << boxes.texts().join('\n').toStdString();
    // The folder number is taken from the box as it stands after the save, not assumed to be the
    // one set up by the fixture.
    const auto stored = company().rows(
        QStringLiteral("SELECT TYPE, BUYAMT, SELLAMT, SLNO FROM FolderPriceDetails WHERE "
                       "FOLDERNO = ?"),
        {w.box(QStringLiteral("txtFolder"))});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text(QStringLiteral("TYPE")), QStringLiteral("Car"));
    EXPECT_EQ(stored[0].money(QStringLiteral("SELLAMT")), Money::fromWhole(80));
    // Nobody typed this serial number: the rebuild gave it to the car row, and the save stored it
    // with the line.
    EXPECT_EQ(stored[0].integer(QStringLiteral("SLNO")), 1);
    test::expectBooksAgree(company(), year);
}

// A NULL basis, a blank one and a missing commission row are all read as Purchase.
TEST_F(PricingTest, SupplierCommissionBasisAndPayable) {
    TARVIK_REQUIRE_DATABASE();
    commission(40, 2, "10", QStringLiteral("Sales"));
    commission(40, 3, "0", QVariant(QMetaType::fromType<QString>()));
    commission(40, 6, "10", QString());
    const platform::Db &db = company();
    EXPECT_EQ(CommOnFromSupplier(db, 40, 2), QStringLiteral("Sales"));
    EXPECT_EQ(CommOnFromSupplier(db, 40, 3), QStringLiteral("Purchase"));
    EXPECT_EQ(CommOnFromSupplier(db, 40, 6), QStringLiteral("Purchase"));
    EXPECT_EQ(CommOnFromSupplier(db, 41, 2), QStringLiteral("Purchase"));
    struct Case {
        qint64 supplier, product;
        const char *hc, *basis, *payable;
    };
    // With 10%, Gross divides the commission out, 110 / 1.10 = 100 and 100 / 1.10 = 90.9091 to
    // four places, while Sales takes it off, 100 - 10 = 90. Purchase leaves the amount as it is. A
    // rate of 0 or a supplier without a row also returns the amount unchanged, whatever the basis.
    for (const Case &c :
         {Case{40, 2, "110", "Gross", "100"}, Case{40, 2, "100", "Sales", "90"},
          Case{40, 2, "100", "Purchase", "100"}, Case{40, 2, "100", "Gross", "90.9091"},
          Case{40, 3, "100", "Gross", "100"}, Case{40, 3, "100", "Sales", "100"},
          Case{41, 2, "100", "Sales", "100"}}) {
        EXPECT_EQ(PayableFromHC(db, c.supplier, Money::parse(QString::fromLatin1(c.hc)),
                                QString::fromLatin1(c.basis), c.product)
                      .toPlainText(),
                  QString::fromLatin1(c.payable))
            << c.basis << " " << c.hc;
    }
    // On the sales basis the commission is rounded to four places first and then subtracted, so
    // the expected value is the amount less that rounded figure.
    for (const auto &c : test::percentCases)
        EXPECT_EQ(payableFromCommission(Money::parse(c.amount), QStringLiteral("Sales"),
                                        Money::parse(c.rate)),
                  Money::parse(c.amount) - Money::parse(c.fourPlaces))
            << c.amount << " at " << c.rate;
    // Looks up a party by its user code and returns the named column as text; ACME was added by
    // the fixture with code 12. An unknown party and a column argument that is no column name both
    // give an empty string.
    EXPECT_EQ(FindHChain(db, QStringLiteral("ACME"), QStringLiteral("PRTYCODE")),
              QStringLiteral("12"));
    EXPECT_EQ(FindHChain(db, QStringLiteral("NONE"), QStringLiteral("PRTYCODE")), QString());
    EXPECT_EQ(FindHChain(db, QStringLiteral("ACME"), QStringLiteral("1; DROP TABLE QEL0002")),
              QString());
}

} // namespace
