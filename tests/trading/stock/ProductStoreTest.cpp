/*
 * Checks how a product is validated, saved, edited and read back, mostly against a real company
 * database. Typed unit rows go through ProductUnits, whose converted rows and opening total are
 * put on a ProductRecord. The check functions answer with a refusal or nothing, and the save
 * functions write the header, unit, brand and stock rows. A new product gets two stock rows, one
 * dated at the start of the year for the opening and one at its end for the running balance. The
 * expected figures rest mostly on the record built by the fixture, so changing its units changes
 * sums across the tests.
 */
#include "trading/stock/ProductStore.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/Refusal.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using platform::Money;
using platform::Quantity;

namespace {
// Expected values go through the text parser, so a figure such as 10.5 does not pass through a
// double on the test's side.
Quantity q(const char *text) {
    return Quantity::parse(QString::fromLatin1(text));
}
} // namespace

class ProductStoreTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base set-up returns from that function alone, so this one has to
        // stop by itself before it touches the company.
        if (IsSkipped())
            return;
        // Group 1 is the one product() names in groupCode, and the load test expects its name
        // "Books" back.
        company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP, SUBGRPCODE, PRIMEGRPCODE, PRIMEGRP) "
                       "VALUES (1, 'Books', 1, 1, 1)");
    }

    // NOS factor 1 opening 10, Packet factor 12 opening 2, "Multiple Units" ticked.
    ProductRecord product(const QString &userCode = QStringLiteral("P1")) {
        ProductUnits units;
        // The texts are unit, factor, three rates and opening. With the Packet below, the opening
        // total is 1 x 10 + 12 x 2 = 34, the figure most tests start from.
        EXPECT_EQ(units.add({"NOS", "1", "5", "4", "3", "10"}, true, true),
                  ProductUnits::AddResult::Added);
        EXPECT_EQ(units.add({"Packet", "12", "50", "45", "40", "2"}, true, true),
                  ProductUnits::AddResult::Added);
        ProductRecord p;
        p.userCode = userCode;
        p.name = QStringLiteral("Guide book");
        p.alias = p.name;
        p.groupCode = 1;
        p.baseUnit = QStringLiteral("NOS");
        p.taxNo = 1;
        p.taxRate = m("17.5");
        p.salesAccount = 30;
        p.purchaseAccount = 31;
        p.commissionAccount = 32;
        p.salesAccountName = QStringLiteral("Sales");
        p.purchaseAccountName = QStringLiteral("Purchases");
        p.commissionAccountName = QStringLiteral("Commission");
        // The conversion is handed the record's own cells. An unreadable text does not fail here
        // but when the record is saved, as the refusal test below shows.
        p.units = units.units(p.cells);
        p.totalOpening = units.totalOpening();
        return p;
    }
    // Gives the in and out quantities of one dated stock row. A missing row fails the test and
    // yields two zeros, so the caller's comparison still runs instead of reading an empty result.
    std::pair<Quantity, Quantity> stockRow(qint64 code, const QDate &date) {
        const auto r = company().row(
            "SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?",
            {code, date});
        EXPECT_TRUE(r.has_value());
        return r ? std::pair{Quantity::fromUnitsVariant(r->value("PMSTOCKIN")),
                             Quantity::fromUnitsVariant(r->value("PMSTOCKOUT"))}
                 : std::pair<Quantity, Quantity>{};
    }
    // User 7 is expected again in the UID column of the saved header.
    Saver saver{7, QDate(2026, 6, 1)};
};

// Follows a product from the wizard's unit rows to its tables. The rates are left blank here, and
// these units replace the ones product() put on the record.
TEST_F(ProductStoreTest, WizardFinishWritesTheProductItsUnitsAndBothStockRows) {
    ProductUnits units;
    units.add({"NOS", "1", "", "", "", "10"}, true, false);
    units.add({"Packet", "12", "", "", "", "2"}, true, false);
    EXPECT_EQ(openingText(units.totalOpening()), QStringLiteral("34.00 "));
    // Peeking does not draw the number, so this is the code the new product must get. The later
    // check for before + 1 shows that a single number was used up.
    const qint64 before = core::PeekNextNumber(company(), year, "PMNO");
    ProductRecord p = product();
    p.units = units.units(p.cells);
    p.totalOpening = units.totalOpening();
    ASSERT_FALSE(checkWizardProduct(company(), p));
    const qint64 code = saveWizardProduct(company(), year, p, QString(), saver);

    EXPECT_EQ(code, before);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "PMNO"), before + 1);
    // Nothing has moved yet, so the opening and the running row both hold 34 in and nothing out.
    EXPECT_EQ(stockRow(code, year.start), std::pair(q("34"), Quantity()));
    EXPECT_EQ(stockRow(code, year.end), std::pair(q("34"), Quantity()));
    // The landed cost columns of both new unit rows must hold zero, not null: a null would fail
    // these comparisons and lower the count.
    EXPECT_EQ(count("QEL0004UNIT",
                    "PMCODE = ? AND LC1 = 0 AND LC2 = 0 AND LC3 = 0 AND LC4 = 0 "
                    "AND LC5 = 0",
                    {code}),
              2);
    const auto row = company().row("SELECT * FROM QEL0004 WHERE PMCODE = ?", {code});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->quantity("PMUNITVALUE"), q("1"));
    EXPECT_EQ(row->integer("PMSTATUS"), 0);
    EXPECT_EQ(row->text("PMDES1"), "d");
    EXPECT_EQ(row->text("PMDES2"), "d");
    EXPECT_EQ(row->integer("UID"), 7);
    EXPECT_EQ(count("ProductMaster"), 0);
    // The brand of empty name, created by the first product and shared by the next.
    EXPECT_EQ(count("QEL0004BRAND", "PMBRAND = ''"), 1);
    saveWizardProduct(company(), year, product("P2"), QString(), saver);
    EXPECT_EQ(count("QEL0004BRAND"), 1);
    // Both products must point at the brand code read from the first header, which shows that the
    // second save looked the brand up instead of adding another.
    EXPECT_EQ(count("QEL0004", "PMBCODE = ?", {row->integer("PMBCODE")}), 2);
    test::expectBooksAgree(company(), year);
}

// Some cases break two rules at once, and the message that comes back shows which rule is tested
// first. An empty code wins over a missing tax code, and a code already in use wins over an empty
// name.
TEST_F(ProductStoreTest, RecordChecksRunInOrderAndWriteNothing) {
    // This stored P1 is what the duplicate case collides with. That case types " P1 ", so blanks
    // around a code do not make it a different one.
    saveProduct(company(), year, product("P1"), saver);
    struct Case {
        std::function<void(ProductRecord &)> change;
        const char *message;
        const char *focus;
    } cases[] = {
        {[](ProductRecord &p) { p.userCode.clear(), p.taxNo = 0; },
         "Please specify the Product Code", "TxtCode"},
        {[](ProductRecord &p) { p.taxNo = 0; }, "Please specify the Tax Code", "txttaxNo"},
        {[](ProductRecord &p) { p.salesAccountName = " "; }, "Please specify the Sales A/c",
         "txtAccountName"},
        {[](ProductRecord &p) { p.commissionAccountName.clear(); },
         "Please specify the Commission A/c", "txtPMCOMMAC"},
        {[](ProductRecord &p) { p.userCode = " P1 ", p.name.clear(); },
         "Product Code is Existing,Please Specify Another Code", "TxtCode"},
        {[](ProductRecord &p) { p.name.clear(); }, "Please Specify the Product Name", "txtName"},
    };
    for (const Case &c : cases) {
        // Starting from a valid record with an unused code means that the case's own change is the
        // sole reason for a refusal.
        ProductRecord p = product("P9");
        c.change(p);
        const auto refusal = checkRecordProduct(company(), p);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->focus, QString::fromLatin1(c.focus));
    }
    // A stored product may keep its own user code.
    ProductRecord own = product("P1");
    // With a single product stored, the query needs no condition. Setting editing to its code is
    // what keeps the duplicate check from matching the product against itself.
    own.editing = company().scalar("SELECT PMCODE FROM QEL0004").toLongLong();
    EXPECT_FALSE(checkRecordProduct(company(), own));
    // The save checks the user code again inside its transaction.
    EXPECT_THROW(saveProduct(company(), year, product(" P1"), saver), StockRefused);
    // One header and two stock rows are what the first save left, so the refused save added
    // nothing.
    EXPECT_EQ(count("QEL0004"), 1);
    EXPECT_EQ(count("QEL0015"), 2);
    test::expectBooksAgree(company(), year);
}

// A wizard refusal also carries the page to show. The first record lacks units and accounts as
// well as a group, yet the group is what gets reported.
TEST_F(ProductStoreTest, WizardChecksShowTheirPage) {
    ProductRecord p;
    p.userCode = QStringLiteral("PRD/1");
    p.name = QStringLiteral("Map");
    auto refusal = checkWizardProduct(company(), p);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Please Specify the Group Name");
    EXPECT_EQ(refusal->page, 2);
    EXPECT_TRUE(refusal->information);

    p = product();
    // The units on the record are NOS and Packet, so a base unit of Box has no row of its own and
    // is refused.
    p.baseUnit = QStringLiteral("Box");
    refusal = checkWizardProduct(company(), p);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Please Enter the Base Unit Details");
    EXPECT_EQ(refusal->page, 4);
    EXPECT_EQ(refusal->focus, "cmbUnit");

    // The record window refuses a product without a tax code: the wizard asks for it on its page.
    p = product();
    p.taxNo = 0;
    refusal = checkWizardProduct(company(), p);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Please specify the Tax Code");
    EXPECT_EQ(refusal->page, 3);
    EXPECT_EQ(refusal->focus, "txttaxNo");
    EXPECT_EQ(count("QEL0004"), 0);
}

// An edit must update the unit rows that stay, since landed costs are not part of the record and
// would be lost if the rows were written afresh. The factor of NOS is unchanged, so the running
// row is moved by the difference in opening and not recounted.
TEST_F(ProductStoreTest, EditKeepsLandedCostsAndMovesTheRunningRowByTheOpeningsChange) {
    const qint64 code = saveProduct(company(), year, product(), saver);
    company().exec("UPDATE QEL0004UNIT SET LC1 = 2.5, LC5 = 1 WHERE PMCODE = ?", {code});
    // A sale of 4 since, moved by the document itself.
    company().exec("INSERT INTO QEL0009SA_2026 (TRANID, PMCODE, PMUNIT, QTY) VALUES (1, ?, 'NOS', "
                   "4)",
                   {code});
    // The sale line above is plain SQL and moves no stock. The running row is therefore moved by
    // hand, nothing in and 4 out.
    core::AddToStockRow(company(), year, code, Quantity(), q("4"));

    ProductRecord p = product();
    p.editing = code;
    p.units = {{"NOS", q("1"), m("5"), m("4"), m("3"), q("10.5")}, // opening 10 -> 10.5
               {"Box", q("6"), m("1"), m("1"), m("1"), q("0")}};   // Packet gone, Box new
    p.totalOpening = q("10.5");
    saveProduct(company(), year, p, saver);

    EXPECT_EQ(stockRow(code, year.start), std::pair(q("10.5"), Quantity()));
    // The opening falls from 34 to 10.5, a change of -23.5. Taken from the 34 in, it leaves 10.5,
    // while the 4 sold stay on the out side.
    EXPECT_EQ(stockRow(code, year.end), std::pair(q("10.5"), q("4")));
    const auto nos = company().row("SELECT LC1, LC5 FROM QEL0004UNIT WHERE PMCODE = ? AND "
                                   "PMUNIT = 'NOS'",
                                   {code});
    ASSERT_TRUE(nos);
    EXPECT_EQ(nos->money("LC1"), m("2.5"));
    EXPECT_EQ(nos->money("LC5"), m("1"));
    EXPECT_EQ(count("QEL0004UNIT", "PMCODE = ?", {code}), 2);
    // The removed Packet row had LC1 at 2.5 too. Box must start from zero and not take over the
    // costs of the row it replaces.
    EXPECT_EQ(count("QEL0004UNIT", "PMCODE = ? AND PMUNIT = 'Box' AND LC1 = 0", {code}), 1);
    test::expectBooksAgree(company(), year);
}

// A changed factor alters what past lines are worth in base units, so the running row has to be
// rebuilt from the lines. A change of the opening alone moves it by the difference.
TEST_F(ProductStoreTest, ChangedFactorRecountsAndNegativeOpeningReadsBack) {
    const qint64 code = saveProduct(company(), year, product(), saver);
    // The running row is left unmoved on purpose. The 10 out expected later can then come only
    // from counting this line again.
    company().exec("INSERT INTO QEL0009SA_2026 (TRANID, PMCODE, PMUNIT, QTY) VALUES (1, ?, "
                   "'Packet', 1)",
                   {code});
    ProductRecord p = product();
    p.editing = code;
    // Index 1 is the Packet, whose factor goes from 12 to 10.
    p.units[1].factor = q("10");
    p.totalOpening = q("30"); // as the units give it
    saveProduct(company(), year, p, saver);
    // Recounted: opening 10 + 2 x 10 in, one Packet of 10 out.
    EXPECT_EQ(stockRow(code, year.end), std::pair(q("30"), q("10")));
    EXPECT_EQ(stockRow(code, year.start), std::pair(q("30"), Quantity()));
    // A negative opening is kept on the out side and moves the running row by its change.
    p.totalOpening = q("-3");
    // The factors now equal the stored ones, so this save does not recount. The total is set by
    // hand and no longer matches the units, which still add up to 30.
    saveProduct(company(), year, p, saver);
    EXPECT_EQ(stockRow(code, year.start), std::pair(Quantity(), q("3")));
    // The opening goes from 30 to -3, a change of -33. The 30 in are used up first and the
    // remaining 3 join the 10 already out, giving 13.
    EXPECT_EQ(stockRow(code, year.end), std::pair(Quantity(), q("13")));
    const LoadedProduct l = loadProduct(company(), year, code);
    EXPECT_TRUE(l.headerFound);
    // The opening comes back signed: nothing in less 3 out.
    EXPECT_EQ(l.opening, q("-3"));
    EXPECT_EQ(l.units.size(), 2u);
    test::expectBooksAgree(company(), year);
}

TEST_F(ProductStoreTest, LoadFillsHeaderUnitsAndTravelAttributes) {
    company().exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (3, 'Acme')");
    ProductRecord p = product();
    p.brandCode = 3;
    // These values are positional. The checks below pick out "GA" and 32 from different places in
    // the list, so a shifted field would show.
    p.travel = TravelAttributes{"AIR", "Air tickets", "Y", "C", "D1",         "Y",
                                "GA",  "Y",           "N", "Y", "Commission", 32};
    const qint64 code = saveProduct(company(), year, p, saver);
    LoadedProduct l = loadProduct(company(), year, code);
    ASSERT_TRUE(l.headerFound);
    EXPECT_EQ(l.record.userCode, "P1");
    EXPECT_EQ(l.groupName, "Books");
    EXPECT_EQ(l.brandName, "Acme");
    EXPECT_EQ(l.record.taxRate, m("17.5"));
    EXPECT_EQ(l.opening, q("34"));
    ASSERT_TRUE(l.travel);
    EXPECT_EQ(l.travel->crsCode, "GA");
    EXPECT_EQ(l.travel->defaultCommCode, 32);

    // Without its opening row of the year the header stays away; units and attributes come.
    company().exec("DELETE FROM QEL0015");
    l = loadProduct(company(), year, code);
    EXPECT_FALSE(l.headerFound);
    EXPECT_EQ(l.units.size(), 2u);
    EXPECT_TRUE(l.travel);
}

// ProductUnits works without a database, so this is a plain test. The first flag allows several
// units. The second turns on the checks for a zero factor and a repeated unit, which the wizard
// leaves off.
TEST(ProductUnits, AddTakeBackAndTotal) {
    ProductUnits units;
    using R = ProductUnits::AddResult;
    EXPECT_EQ(units.add({"NOS", "0", "", "", "", "1"}, false, true), R::ZeroFactor);
    EXPECT_EQ(units.add({"", "1", "", "", "", "1"}, false, true), R::EmptyUnit);
    EXPECT_EQ(units.add({"NOS", "1", "2.50", "", "", "10"}, false, true), R::Added);
    // With several units not allowed, a second row is refused although it is valid in itself.
    EXPECT_EQ(units.add({"Packet", "12", "", "", "", "2"}, false, true), R::SingleUnit);
    EXPECT_EQ(units.add({"NOS", "1", "", "", "", "2"}, true, true), R::SameUnit);
    EXPECT_EQ(units.add({"nos", "2", "", "", "", "0"}, true, true), R::Added); // case counts
    EXPECT_EQ(units.add({"Packet", "12", "", "", "", "2"}, true, true), R::Added);
    // Refused rows must leave no trace in the total: 1 x 10 + 2 x 0 + 12 x 2 = 34.
    EXPECT_EQ(openingText(units.totalOpening()), "34.00 ");
    // Taking a row back removes it from the list and returns its texts. Index 2 is the Packet,
    // after NOS and nos, and its 24 leave the total at 10.
    const UnitEntry back = units.takeBack(2);
    EXPECT_EQ(back.unit, "Packet");
    EXPECT_EQ(back.opening, "2");
    EXPECT_EQ(openingText(units.totalOpening()), "10.00 ");
    // The rate was typed as "2.50" and comes back as "2.5", so the text returned is not the
    // keystrokes as entered.
    EXPECT_EQ(units.takeBack(0).salesRate, "2.5");
    // The remaining row, nos, has an opening of 0. A zero total is shown as empty text and not as
    // "0.00 ".
    EXPECT_EQ(openingText(units.totalOpening()), "");
    // The wizard takes a factor of 0 and a unit already listed.
    EXPECT_EQ(units.add({"nos", "0", "", "", "", "1"}, true, false), R::Added);
}

TEST_F(ProductStoreTest, UnitUsedByTheYearsLinesCannotBeDeleted) {
    const qint64 code = saveProduct(company(), year, product(), saver);
    // The Packet has an opening of 2, but an opening does not count as use; a line of the year
    // does.
    EXPECT_FALSE(unitInUse(company(), year, code, "Packet"));
    company().exec("INSERT INTO QEL0009PO_2026 (TRANID, PMCODE, PMUNIT, QTY) VALUES (1, ?, "
                   "'Packet', 1)",
                   {code});
    EXPECT_TRUE(unitInUse(company(), year, code, "Packet"));
    EXPECT_FALSE(unitInUse(company(), year, code, "NOS"));
}

// A quantity box that holds no quantity and a text longer than its column are refused naming
// their field before the product code is drawn; a grouped quantity is read whole.
TEST_F(ProductStoreTest, QuantityBoxesAndTextsAreCheckedBeforeTheCodeIsDrawn) {
    const qint64 next = core::PeekNextNumber(company(), year, "PMNO");
    // Rows are added the wizard's way, without the stricter checks. The texts product() converted
    // earlier are valid, so only the rows given here can cause a refusal.
    const auto withUnits = [this](std::vector<UnitEntry> entries) {
        ProductUnits units;
        for (const UnitEntry &e : entries)
            units.add(e, true, false);
        ProductRecord p = product();
        p.units = units.units(p.cells);
        p.totalOpening = units.totalOpening();
        return p;
    };
    const struct {
        // A function and not a finished record, so that both save routes below get one built
        // afresh.
        std::function<ProductRecord()> record;
        const char *message;
    } refused[] = {
        {[&] {
             return withUnits({{"NOS", "1", "", "", "", "10"}, {"Box", "abc", "", "", "", "2"}});
         },
         "Unit Box, Unit Value: \"abc\" is not a quantity. Nothing was saved."},
        {[&] {
             return withUnits({{"NOS", "1", "", "", "", "1e5"}});
         },
         "Unit NOS, Op. Balance: \"1e5\" is not a quantity. Nothing was saved."},
        {[&] {
             // This text does read as a quantity and is refused for its sign, hence the different
             // wording.
             return withUnits({{"NOS", "-1", "", "", "", ""}});
         },
         "Unit NOS, Unit Value: the quantity -1 may not be negative. Nothing was saved."},
        {[&] {
             ProductRecord p = product();
             // A leading number is not enough: the text must not be cut down to 12.
             p.reorder = p.cells.typedQuantity("Reorder Level", "12 boxes");
             return p;
         },
         "Reorder Level: \"12 boxes\" is not a quantity. Nothing was saved."},
        {[&] {
             ProductRecord p = product();
             p.name = QString(10000, QLatin1Char('n'));
             return p;
         },
         "Name is too long: 10000 characters where at most 100 are kept. Nothing was saved."},
        {[&] {
             return withUnits({{QString(30, QLatin1Char('u')), "1", "", "", "", ""}});
         },
         "Unit is too long: 30 characters where at most 20 are kept. Nothing was saved."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        // Both ways of saving must refuse with the same words.
        EXPECT_EQ(test::refusalOf([&] { saveProduct(company(), year, c.record(), saver); }),
                  c.message);
        EXPECT_EQ(test::refusalOf(
                      [&] { saveWizardProduct(company(), year, c.record(), QString(), saver); }),
                  c.message);
    }
    // The number is the same after twelve refused saves, so a refusal leaves no gap in the product
    // codes.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "PMNO"), next);
    EXPECT_EQ(count("QEL0004"), 0);

    // Reading that stopped at the comma would give an opening of 1 instead of 1000.5, and a
    // reorder level of 2 instead of 2500.
    ProductRecord p = withUnits({{"NOS", "1", "", "", "", "1,000.5"}});
    p.reorder = p.cells.typedQuantity("Reorder Level", "2,500");
    const qint64 code = saveProduct(company(), year, p, saver);
    EXPECT_EQ(stockRow(code, year.start), std::pair(q("1000.5"), Quantity()));
    const auto row = company().row("SELECT PMREORDER FROM QEL0004 WHERE PMCODE = ?", {code});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->quantity("PMREORDER"), q("2500"));
    test::expectBooksAgree(company(), year);
}
