/*
 * Builds the receipts and payments report from a small set of posted vouchers and compares its
 * cells, record count, refusal and print rows with worked results. The fixture posts one receipt,
 * one payment and one journal through BooksTest, and the tests add further vouchers where they
 * need them. Each test then fills a RecPayRequest, passes it to buildReceiptsAndPayments and reads
 * the returned grid. The record count is also checked by itself through recPayRecords, because it
 * is worked out from the ledger and must still agree with the rows in the grid.
 */
#include "reports/books/ReceiptsAndPayments.h"

#include "BooksFixture.h"
#include "support/StatementPlans.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

// Supplies the same three May vouchers to each test, so an expected balance or count over the
// whole of May must include them.
class ReceiptsAndPaymentsTest : public test::BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // The last argument is the control account whose ledger lines the party's name can stand
        // for: 2 for the customers here, 3 for the supplier.
        addParty(1001, "C1", "Alba", 0, 2);
        addParty(1002, "C2", "Brio", 0, 2);
        addParty(2001, "S1", "Sky Air", 1, 3);
        // Receipt 1 from Alba and Brio; payment 1 of rent and to Sky Air; journal 1.
        line({1, 1, d(5, 2), 1, "80", "0", 1});
        line({1, 1, d(5, 2), 2, "0", "50", 2, "from Alba"});
        line({1, 1, d(5, 2), 2, "0", "30", 3});
        // These party items supply the names for the lines on account 2. Both of the receipt's
        // lines are expected to read Alba, although the 30 is Brio's item, so a name is chosen per
        // voucher and not by matching amounts.
        company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                       "VALUES (?, 1, 1, 1, 1001, 50, '2026'), (?, 2, 1, 1, 1002, 30, '2026')",
                       {d(5, 2), d(5, 2)});
        line({1, 2, d(5, 3), 50, "20", "0", 1});
        line({1, 2, d(5, 3), 3, "15", "0", 2});
        line({1, 2, d(5, 3), 1, "0", "35", 3});
        company().exec("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                       "VALUES (?, 1, 1, 2, 2001, 15, '2026')",
                       {d(5, 3)});
        line({1, 5, d(5, 4), 51, "9", "0", 1});
        line({1, 5, d(5, 4), 40, "0", "9", 2});
    }
    // Covers the whole of May, which takes in all the fixture's vouchers. The two flags matter to
    // kind 1; kind 2 is expected to work with both off.
    RecPayReport build(int kind, bool receipts = true, bool payments = true) {
        RecPayRequest r;
        r.kind = kind;
        r.from = d(5, 1);
        r.to = d(5, 31);
        r.receipts = receipts;
        r.payments = payments;
        return buildReceiptsAndPayments(company(), year, r);
    }
};

// Kinds 1 and 2 put a credit line in column 4 as "To" and a debit line in column 5 as "By", while
// kind 3 puts debits in column 4 and credits in column 5. Kind 1 leaves out the cash account's own
// lines. Its balance runs 50, 50 + 30 = 80, 80 - 20 = 60, 60 - 15 = 45. With payments alone it
// runs 20, 35, without a sign. Kind 3 shows every line and puts an empty row between vouchers, and
// those rows count as records: 8 lines + 2 empty rows = 10.
TEST_F(ReceiptsAndPaymentsTest, EachKindListsItsLines) {
    const struct Case {
        int kind;
        bool receipts, payments;
        const char *heading;
        QStringList rows; // columns 0 to 6
        const char *records;
    } cases[] = {
        {1,
         true,
         true,
         " Cash Receipts And Payments",
         {"02/May/2026|REC|1|To Alba|50.00||50.00", "02/May/2026|REC|1|To Alba|30.00||80.00",
          "03/May/2026|PAY|1|By Rent||20.00|60.00", "03/May/2026|PAY|1|By Sky Air||15.00|45.00"},
         "4 Records Found"},
        {1,
         true,
         false,
         " Cash Receipts And Payments",
         {"02/May/2026|REC|1|To Alba|50.00||50.00", "02/May/2026|REC|1|To Alba|30.00||80.00"},
         "2 Records Found"},
        {1,
         false,
         true,
         " Cash Receipts And Payments",
         {"03/May/2026|PAY|1|By Rent||20.00|20.00", "03/May/2026|PAY|1|By Sky Air||15.00|35.00"},
         "2 Records Found"},
        {2,
         false,
         false,
         "Nominal Journal",
         {"04/May/2026|JOUR|1|By Electricity||9.00|9.00", "04/May/2026|JOUR|1|To Sales|9.00||0.00"},
         "2 Records Found"},
        {3,
         true,
         true,
         "Journal Report",
         {"02/May/2026|REC|1|Cash|80.00||80.00", "02/May/2026|REC|1|Alba||50.00|30.00",
          "02/May/2026|REC|1|Alba||30.00|0.00", "||||||", "03/May/2026|PAY|1|Rent|20.00||20.00",
          "03/May/2026|PAY|1|Sky Air|15.00||35.00", "03/May/2026|PAY|1|Cash||35.00|0.00", "||||||",
          "04/May/2026|JOUR|1|Electricity|9.00||9.00", "04/May/2026|JOUR|1|Sales||9.00|0.00"},
         "10 Records Found"},
        // Opened by name before the hub set the kind: the journal report.
        {0, true, true, "Journal Report", {}, "10 Records Found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const RecPayReport report = build(c.kind, c.receipts, c.payments);
        EXPECT_EQ(report.heading, c.heading);
        EXPECT_TRUE(report.refusal.isEmpty());
        // An empty list means the rows are not compared, as for kind 0, where the heading and the
        // count are enough to show which report was built.
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(report.grid.dump(7), c.rows);
        }
        // The count is optional, so it must be known to be present before it is dereferenced
        // below.
        ASSERT_TRUE(report.records);
        EXPECT_EQ(*report.records, c.records);
    }
    // Column 7 lies outside the seven columns compared above, so the line's own description and
    // its background colour are checked here. Row 0 holds the column headings.
    const RecPayReport report = build(1);
    EXPECT_EQ(report.grid.text(1, 7), "from Alba");
    EXPECT_EQ(report.grid.cell(1, 7).back, reports::engine::colour::LightRow);
    EXPECT_EQ(report.grid.text(0, 3), "Description");
}

// The count must follow the order of the rows, by date and then voucher, and not the number of
// distinct vouchers. From 10 to 14 May the runs are 7, 10, 8, 9, 8. Counting distinct vouchers
// would give 4 and lose one empty row.
TEST_F(ReceiptsAndPaymentsTest, RecordsCountTheRowsOfVouchersSpanningDays) {
    // Journal 7 closes 10 May and opens 11 May: one voucher in a row, one empty row before the
    // next. Journal 8 has lines on 12 and 14 May with journal 9 between: two separate runs.
    line({7, 5, d(5, 10), 51, "4", "0", 1});
    line({7, 5, d(5, 11), 40, "0", "4", 2});
    // Journal 10 shares 11 May with the end of journal 7, so a change of voucher within one day
    // must also give an empty row.
    line({10, 5, d(5, 11), 51, "1", "0", 1});
    line({10, 5, d(5, 11), 40, "0", "1", 2});
    line({8, 5, d(5, 12), 51, "2", "0", 1});
    line({9, 5, d(5, 13), 51, "3", "0", 1});
    line({9, 5, d(5, 13), 40, "0", "3", 2});
    line({8, 5, d(5, 14), 40, "0", "2", 2});
    // For 11 to 13 May, 6 lines in 4 runs give 6 + 3 = 9. For the whole of May, the fixture's 8
    // lines and 3 runs join in: 16 lines + 7 empty rows = 23. Kind 2 has no empty rows, so its 8
    // journal lines give 8.
    const struct Case {
        int kind;
        QDate from, to;
        qsizetype rows; // the grid's rows, which the count gives
    } cases[] = {
        {3, d(5, 10), d(5, 14), 12}, // 8 lines, 5 runs: 4 empty rows
        {3, d(5, 11), d(5, 13), 9},  {3, d(5, 1), d(5, 31), 23}, {3, d(6, 1), d(6, 30), 0},
        {2, d(5, 10), d(5, 14), 8},  {1, d(5, 1), d(5, 31), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from.toString(Qt::ISODate) + " " + QString::number(c.kind)).toStdString());
        // The receipt and payment flags keep their defaults, which must include both for kind 1 to
        // reach 4 rows.
        RecPayRequest r;
        r.kind = c.kind;
        r.from = c.from;
        r.to = c.to;
        const RecPayReport report = buildReceiptsAndPayments(company(), year, r);
        ASSERT_TRUE(report.records);
        EXPECT_EQ(*report.records, QString::number(c.rows) + " Records Found");
        // A period without vouchers still reports "0 Records Found"; only its grid is left
        // uncompared.
        if (c.rows > 0) {
            EXPECT_EQ(report.grid.dump(7).size(), c.rows);
        }
    }
}

TEST_F(ReceiptsAndPaymentsTest, RecordsCountReadsTheIndexesAlone) {
    // The texts matched below are the wording of SQLite's query plans, so they mean nothing on
    // another backend.
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    // The date and account indexes alone, no table row visited and nothing sorted.
    for (const int kind : {1, 2, 3}) {
        RecPayRequest r;
        r.kind = kind;
        r.from = d(5, 1);
        r.to = d(5, 31);
        // The plans are gathered while the callback runs, so the count has to be made inside it.
        const QString plans = test::plansOfStatements(
            company(), [&] { EXPECT_FALSE(recPayRecords(company(), year, r, kind).isEmpty()); });
        EXPECT_TRUE(plans.contains("COVERING INDEX")) << kind << "\n" << plans.toStdString();
        // SQLite writes "USING COVERING INDEX" when the index alone answers the query, so "USING
        // INDEX" matches only a plan that also fetches table rows. "TEMP B-TREE" marks a separate
        // sort or grouping step.
        EXPECT_FALSE(plans.contains(QRegularExpression(
            "SCAN L|SCAN QEL0013|TEMP B-TREE|USING INDEX|USING INTEGER PRIMARY KEY")))
            << kind << "\n"
            << plans.toStdString();
    }
}

TEST_F(ReceiptsAndPaymentsTest, NeitherBoxTickedIsRefused) {
    // Kind 1 needs at least one side. The refusal leaves just the heading row in the grid and no
    // count at all, which differs from a count of zero.
    const RecPayReport report = build(1, false, false);
    EXPECT_EQ(report.refusal, "Select Receipt Or Payment");
    EXPECT_EQ(report.grid.rows(), 1);
    EXPECT_FALSE(report.records);
}

// A line without a name shows no amounts and leaves the balance alone. The balance goes to 7 for
// receipt 2, stays at 7 for account 999, then 7 - 12 = -5 is printed as 5.00 without its sign.
// Receipt 3 has no name either, so the balance stays at 5.00 and does not become 4.00.
TEST_F(ReceiptsAndPaymentsTest, NamesSidesAndLinesWithoutAName) {
    // A payment whose party items are a customer's and a supplier's: type 2 looks at customers
    // first; a type-1 receipt at suppliers first.
    addParty(1003, "C3", "Cora", 0, 2);
    addParty(2002, "S2", "Sea Line", 1, 3);
    line({2, 2, d(5, 6), 3, "12", "0", 1});
    line({2, 2, d(5, 6), 1, "0", "12", 2});
    line({2, 1, d(5, 6), 2, "-4", "7", 1}); // a negative debit: a credit line
    line({2, 1, d(5, 6), 1, "7", "0", 2});
    line({2, 1, d(5, 6), 999, "3", "0", 3}); // no such account: no name, no amounts
    // Voucher number 2 exists as both a receipt and a payment, and each has an item in both
    // tables, so the type decides which table's party is used.
    company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                   "VALUES (?, 1, 2, 2, 1003, 12, '2026'), (?, 1, 2, 1, 1003, 7, '2026')",
                   {d(5, 6), d(5, 6)});
    company().exec("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                   "VALUES (?, 1, 2, 2, 2002, 12, '2026'), (?, 1, 2, 1, 2002, 7, '2026')",
                   {d(5, 6), d(5, 6)});
    // An open item outside the period names nobody.
    line({3, 1, d(5, 7), 2, "0", "1", 1});
    company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                   "VALUES (?, 1, 3, 1, 1003, 1, '2026')",
                   {d(4, 20)});
    RecPayRequest r;
    r.kind = 1;
    r.from = d(5, 6);
    r.to = d(5, 31);
    const RecPayReport report = buildReceiptsAndPayments(company(), year, r);
    EXPECT_EQ(report.grid.dump(7),
              (QStringList{"06/May/2026|REC|2|To Sea Line|7.00||7.00", "06/May/2026|REC|2||||7.00",
                           "06/May/2026|PAY|2|By Cora||12.00|5.00", "07/May/2026|REC|3||||5.00"}));
}

TEST_F(ReceiptsAndPaymentsTest, PrintRowsSkipRowsWithoutAVoucher) {
    // Kind 3 is used because its grid has empty rows between vouchers, the rows that printing must
    // drop.
    const RecPayReport report = build(3);
    std::vector<QStringList> grid;
    for (int r = 1; r < report.grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < report.grid.cols(); ++c)
            row << report.grid.text(r, c);
        grid.push_back(row);
    }
    // A voucher number of "0" counts as no voucher even when the row has a description. The grid
    // is then 10 rows + this one, less 2 empty rows and this one, which leaves 8.
    grid.push_back({"", "", "0", "zero", "", "", "", "", ""});
    // The apostrophe must reach the print row as it stands.
    grid[1][3] = "Alba's";
    const auto rows = recPayPrintRows(grid, "Tarvik Travel", "1 High Street", "Journal Report");
    ASSERT_EQ(rows.size(), 8u);
    // An empty amount cell becomes a zero amount, and the number becomes a 64-bit integer. The
    // company name, address and heading are repeated at the end of the row.
    EXPECT_EQ(rows[1], (QVariantList{"02/May/2026", "REC", qint64(1), "Alba's",
                                     platform::Money::parse("0").toVariant(),
                                     platform::Money::parse("50").toVariant(),
                                     platform::Money::parse("30").toVariant(), "Tarvik Travel",
                                     "1 High Street", "Journal Report"}));
    // Grid row 3 is the empty row after the receipt, so print row 3 is already the first line of
    // the payment.
    EXPECT_EQ(rows[3].at(2), qint64(1));
    EXPECT_EQ(rows[3].at(3).toString(), "Rent");
}
