/*
 * Tests the price calculation for hotel rates, the checks on a contract and its storage. The
 * calculation and the checks work on plain values. The store tests build one sample contract, save
 * it and load it again by hotel, supplier and project. A contract gets its number from a counter
 * on the first save; later saves and the delete go by that number. Rows keep the grid row they
 * were entered in, and incomplete ones are not stored.
 */
#include "travel/reference/RateContracts.h"
#include "support/PostingFixture.h"
#include "travel/reference/Projects.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Money;

namespace {

Money m(const char *text) {
    return Money::parse(QString::fromLatin1(text));
}

// Amounts are text, so expected values are compared with their two decimals exactly as printed.
struct BuildUpCase {
    const char *rate, *comm, *tax, *exRate, *markup, *other;
    bool gross;
    const char *buy, *pfc, *plc, *total, *lc, *sell;
};

class RateBuildUpTest : public ::testing::TestWithParam<BuildUpCase> {};

// For the first case below, 100 with commission 25 and gross false gives a buy of 100 x 100 / 125
// = 80.00. Tax 5 makes 85.00, and the exchange rate 2 makes plc 170.00. The markup of 10 percent
// takes 85.00 to a total of 93.50, which is 187.00 at that rate, and other adds 3 for a sell of
// 190.00. With gross true the commission is added instead: 100 + 25 = 125.00.
TEST_P(RateBuildUpTest, EachStepRoundedThenUsed) {
    const BuildUpCase &c = GetParam();
    const RateBuildUp b =
        buildRate({m(c.rate), c.gross, m(c.comm), m(c.tax), m(c.markup), m(c.other)}, m(c.exRate));
    EXPECT_EQ(b.buy.toString(), c.buy);
    EXPECT_EQ(b.pfc.toString(), c.pfc);
    EXPECT_EQ(b.plc.toString(), c.plc);
    EXPECT_EQ(b.total.toString(), c.total);
    EXPECT_EQ(b.lc.toString(), c.lc);
    EXPECT_EQ(b.sell.toString(), c.sell);
}

// In the last case a commission of -100 makes the divisor 100 + commission zero. The buy is then
// 0.00, and the tax of 1 still runs through the later steps.
INSTANTIATE_TEST_SUITE_P(
    Lines, RateBuildUpTest,
    ::testing::Values(BuildUpCase{"100", "25", "5", "2", "10", "3", false, "80.00", "85.00",
                                  "170.00", "93.50", "187.00", "190.00"},
                      BuildUpCase{"100", "25", "5", "2", "10", "3", true, "125.00", "130.00",
                                  "260.00", "143.00", "286.00", "289.00"},
                      // 100 x 100 / 103 = 97.087...: Buy 97.09, and PLC from the rounded PFC.
                      BuildUpCase{"100", "3", "0", "1.5", "0", "0", false, "97.09", "97.09",
                                  "145.64", "97.09", "145.64", "145.64"},
                      // Halves round away from zero at every step.
                      BuildUpCase{"10.05", "50", "0", "1", "5", "0", true, "15.08", "15.08",
                                  "15.08", "15.83", "15.83", "15.83"},
                      BuildUpCase{"0", "0", "0", "0", "0", "0", false, "0.00", "0.00", "0.00",
                                  "0.00", "0.00", "0.00"},
                      BuildUpCase{"50", "-100", "1", "2", "0", "0", false, "0.00", "1.00", "2.00",
                                  "1.00", "2.00", "2.00"}));

TEST(FoundAnyDateError, OnlyPricedLinesNeedBothDates) {
    const QDate d(2026, 5, 1);
    // A line with a rate fails when either date is missing, and a line with rate 0 may have none.
    // The last case starts three days after it ends and still passes: only presence is tested, not
    // order.
    struct Case {
        QDate from, to;
        const char *rate;
        bool error;
    } cases[] = {{d, d, "10", false},
                 {d, {}, "10", true},
                 {{}, d, "10", true},
                 {{}, {}, "0", false},
                 {d.addDays(3), d, "10", false}};
    for (const Case &c : cases) {
        RateLine l;
        l.from = c.from;
        l.to = c.to;
        l.inputs.rate = m(c.rate);
        EXPECT_EQ(FoundAnyDateError({l}), c.error) << c.rate;
    }
}

TEST(ContractChecks, HotelSupplierProjectInOrder) {
    // Only the three names are filled in, one at a time, and the contract then passes, so the
    // checks do not ask for the codes behind them.
    RateContract c;
    EXPECT_EQ(checkContract(c), (core::RecordRefusal{"Please Specify the Hotel", "txtHID"}));
    c.hotelName = "Grand";
    EXPECT_EQ(checkContract(c),
              (core::RecordRefusal{"Please Specify the Supplier", "txtPartyUCode"}));
    c.supplierName = "Supp";
    EXPECT_EQ(checkContract(c), (core::RecordRefusal{"Please Specify the Project", "txtPID"}));
    c.projectName = "Congress";
    EXPECT_FALSE(checkContract(c));
}

class RateContractStoreTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        addParty(20, "S20", "Supplier", 1, 3);
        company().exec("INSERT INTO HOTE101 (HID, HName) VALUES ('H1', 'Grand')");
        saveProject(company(), {"P1", "Congress", "", "", {}, {}}, false, 1, QDate(2026, 5, 1));
        // Fixes the next contract number at 40 for the tests.
        company().exec("UPDATE QEL0001 SET HRRMVRNO = 40");
    }
    RateContract contract() {
        RateContract c;
        c.hid = "H1";
        c.hotelName = "Grand";
        c.partyCode = 20;
        c.supplierName = "Supplier";
        c.pid = "P1";
        c.projectName = "Congress";
        c.cid = "EUR";
        c.exRate = m("2");
        c.commission = m("7.5");
        RateLine priced;
        priced.gridRow = 1;
        priced.from = QDate(2026, 6, 1);
        priced.to = QDate(2026, 6, 30);
        priced.type = "DBL";
        priced.inputs = {m("100"), false, m("25"), m("5"), m("10"), m("3")};
        priced.plan = "B&B";
        RateLine free = priced;
        free.gridRow = 2;
        free.inputs.rate = Money();
        RateLine fourth = priced;
        fourth.gridRow = 4;
        fourth.inputs.gross = true;
        c.lines = {priced, free, fourth};
        c.allotment = {{1, QDate(2026, 6, 1), "DBL", m("10"), m("3"), m("7")},
                       {2, QDate(), "DBL", m("5"), Money(), Money()},
                       {3, QDate(2026, 6, 2), "DBL", m("8"), Money(), m("8")}};
        return c;
    }
};

TEST_F(RateContractStoreTest, ANewContractTakesItsNumberAndStoresPricedLinesUnderTheirRows) {
    const qint64 rrid = saveContract(company(), year, contract(), false, 3, QDate(2026, 5, 1));
    EXPECT_EQ(rrid, 40);
    // Of the three lines, the one without a rate is left out.
    EXPECT_EQ(test::rows::count(company(), "HOTE103"), 2);
    const auto loaded = loadContract(company(), "H1", 20, "P1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rrid, 40);
    EXPECT_EQ(loaded->hotelName, "Grand");
    EXPECT_EQ(loaded->supplierName, "Supplier");
    EXPECT_EQ(loaded->projectName, "Congress");
    EXPECT_EQ(loaded->commission, m("7.5"));
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].gridRow, 1);
    EXPECT_EQ(loaded->lines[1].gridRow, 4);
    EXPECT_TRUE(loaded->lines[1].inputs.gross);
    EXPECT_EQ(loaded->lines[0].plan, "B&B");
    // Row 4 is the gross line. Its inputs and exchange rate 2 are those of the second build-up
    // case, so its sell is 289 as well.
    EXPECT_EQ(platform::Money::fromVariant(
                  company().scalar("SELECT Sell FROM HOTE103 WHERE RRID = 40 AND SLNO = 4")),
              m("289"));
    // The column name starts with a digit and therefore has to be quoted in SQL.
    EXPECT_EQ(platform::Money::fromVariant(company().scalar(
                  "SELECT \"1stMarkup\" FROM HOTE103 WHERE RRID = 40 AND SLNO = 1")),
              m("10"));
    ASSERT_EQ(loaded->allotment.size(), 2u);
    // The undated row 2 is gone, and the second row loaded still carries its own number 3.
    EXPECT_EQ(loaded->allotment[1].gridRow, 3);
    EXPECT_EQ(loaded->allotment[0].balance, m("7"));
}

TEST_F(RateContractStoreTest, AResaveKeepsTheBookedOfNowAndReplacesTheRest) {
    RateContract c = contract();
    // The number must go back into the contract, or the second save could not address the same
    // record.
    c.rrid = saveContract(company(), year, c, false, 3, QDate(2026, 5, 1));
    // Invoicing books two more rooms of the first night while the window shows 3.
    company().exec("UPDATE HOTE104 SET Booked = 5, Balance = 5 WHERE RRID = ? AND SLNO = 1",
                   {c.rrid});
    // The contract in memory still says 3 booked, while the table now says 5.
    c.allotment[0].commitment = m("12");
    // Removes the gross line of row 4. The line without a rate stays in the list but is not
    // stored, so one line remains.
    c.lines.pop_back();
    EXPECT_EQ(saveContract(company(), year, c, true, 3, QDate(2026, 5, 2)), c.rrid);
    const auto loaded = loadContract(company(), "H1", 20, "P1");
    // The 5 written in between wins over the 3 in memory. The balance of 7 agrees with the new
    // commitment of 12 less those 5.
    EXPECT_EQ(loaded->allotment[0].booked, m("5"));
    EXPECT_EQ(loaded->allotment[0].balance, m("7"));
    EXPECT_EQ(loaded->lines.size(), 1u);
    EXPECT_EQ(test::rows::count(company(), "HOTE102"), 1);
    // The counter moved from 40 to 41 on the first save only.
    EXPECT_EQ(platform::toInteger(company().scalar("SELECT HRRMVRNO FROM QEL0001")), 41);
}

TEST_F(RateContractStoreTest, AContractWhoseProjectWasDeletedStillLoadsAndDeletesWhole) {
    const qint64 rrid = saveContract(company(), year, contract(), false, 3, QDate(2026, 5, 1));
    deleteProject(company(), "P1");
    const auto loaded = loadContract(company(), "H1", 20, "P1");
    ASSERT_TRUE(loaded);
    // A missing project leaves its name empty but must not hide the contract, which could
    // otherwise no longer be opened and deleted.
    EXPECT_TRUE(loaded->projectName.isEmpty());
    EXPECT_FALSE(loadContract(company(), "H1", 21, "P1"));
    deleteContract(company(), rrid);
    // All three tables have to be emptied by the one number.
    for (const char *t : {"HOTE102", "HOTE103", "HOTE104"})
        EXPECT_EQ(test::rows::count(company(), t), 0) << t;
}

} // namespace
