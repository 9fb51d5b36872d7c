/*
 * Checks the breakdown behind a box of the VAT return: a grid with a heading row, one row per
 * registered document and spare rows after them, plus a running total kept as text.
 * buildVatBreakdown makes it whole and pagedVatBreakdown in blocks; both must give the same rows
 * in the register's order. The key picks the box, and a TAX ending picks the VAT instead of the
 * amount. Column 8 holds the voucher type and column 9 the number by which vatDrillDownPlan opens
 * the document. The last two tests also read SQLite's query plans.
 */
#include "reports/final/VatBreakdown.h"

#include "VatFixture.h"
#include "reports/engine/PagedReportModel.h"
#include "support/ScrolledToEnd.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
using reports::books::DrillDownPlan;
using reports::books::DrillDownStep;
using platform::Money;

namespace {

class VatBreakdownTest : public test::VatTest {
protected:
    // The period is the fixture's, 1 April 2026 to 31 March 2027, so a sale of 1 April 2027 falls
    // outside.
    VatBreakdown build(const QString &key) {
        return buildVatBreakdown(company(), year, key, from, to);
    }
    // Takes all ten columns, since the drill-down needs the type and the number from the last two.
    static QStringList rowCells(const VatBreakdown &b, int row) {
        QStringList cells;
        for (int c = 0; c < b.grid.cols(); ++c)
            cells << b.grid.text(row, c);
        return cells;
    }
};

TEST_F(VatBreakdownTest, OneRowPerRegisteredDocumentWithARunningTotal) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(40, 13, "SALES", "Cash sale");
    registered(10, "1021", {2026, 5, 1}, "100.00", "17.50", 12);
    registered(10, "1021", {2026, 5, 1}, "40.00", "6.00", 12); // its second line: one row
    registered(10, "1022", {2026, 5, 2}, "0.03", "0.0053", 0, 40);
    registered(10, "57", {2026, 5, 3}, "10.00", "2.00", 0, 0, true); // input: a purchase
    sale(3, {2027, 4, 1}, "500.00");                                 // after the period

    const VatBreakdown amounts = build("S");
    EXPECT_EQ(amounts.heading, " VAT Breakdown - VAT on Sales");
    EXPECT_EQ(amounts.grid.cols(), 10);
    EXPECT_EQ(amounts.grid.text(0, 3), "Customer");
    EXPECT_EQ(amounts.grid.dump(5).mid(0, 3),
              (QStringList{"1021|01/May/2026|Credit|Pat's Tours|140.00",
                           "1022|02/May/2026|Cash|Cash sale|0.03", "||||"}));
    // 100.00 + 40.00 + 0.03; the input row is no sale and the 500.00 lies past the period's end.
    EXPECT_EQ(amounts.total, "140.03 ");
    EXPECT_EQ(amounts.grid.text(1, 8), "10");
    EXPECT_EQ(amounts.grid.text(1, 9), "1021");

    // VAT of 17.50 + 6.00 gives 23.50, and 0.0053 shows as 0.01, so the total is 23.51.
    const VatBreakdown vat = build("STAX");
    EXPECT_EQ(vat.grid.text(0, 4), "VAT Amount");
    EXPECT_EQ(vat.grid.text(1, 4), "23.50");
    EXPECT_EQ(vat.grid.text(2, 4), "0.01");
    EXPECT_EQ(vat.total, "23.51 ");
    // Voucher 57 has the sales type 10, but its input mark makes its 2.00 purchase VAT.
    EXPECT_EQ(build("PTAX").total, "2.00 ");
}

TEST_F(VatBreakdownTest, ThirtyDocumentsGiveEightyRowsAndNoneFifty) {
    TARVIK_REQUIRE_DATABASE();
    const VatBreakdown none = build("P");
    // The grid has 50 rows more than it has documents, the heading among them. Thirty documents
    // therefore make 80 rows: they fill rows 1 to 30, and row 31 is the first spare one.
    EXPECT_EQ(none.grid.rows(), 50);
    EXPECT_EQ(none.grid.text(0, 0), "Inv.No");
    EXPECT_EQ(none.total, "");
    for (int i = 1; i <= 30; ++i)
        purchase(i, QDate(2026, 5, 1).addDays(i), "10.00");
    const VatBreakdown b = build("P");
    EXPECT_EQ(b.grid.rows(), 80);
    EXPECT_EQ(b.grid.text(30, 9), "30");
    EXPECT_EQ(b.grid.text(31, 9), "");
    EXPECT_EQ(b.total, "300.00 ");
}

TEST_F(VatBreakdownTest, ManualPurchasesAndPettyCashNameTheirAccount) {
    TARVIK_REQUIRE_DATABASE();
    registered(56, "M56", {2026, 5, 1}, "10.00", "1.75", 13);
    registered(59, "B59", {2026, 5, 1}, "500.00", "87.50", 13); // no box for this type
    // Only M56 is listed, so the row after it is a spare one.
    EXPECT_EQ(build("MP").grid.dump(1).mid(0, 2), (QStringList{"M56", ""}));
    EXPECT_EQ(build("MPTAX").heading, " VAT Breakdown - VAT on Manul Purchase");

    pettyBox("BOX1", 60);
    pettyBox("BOX2", 999); // its account is gone: listed without a name
    pettyCash(1, {2026, 6, 1}, "20.00", "BOX1");
    pettyCash(2, {2026, 6, 2}, "30.00", "BOX2");
    const VatBreakdown petty = build("PETTYTAX");
    EXPECT_EQ(petty.grid.text(0, 3), "Account");
    EXPECT_EQ(petty.grid.dump(5).mid(0, 3), (QStringList{"1|01/Jun/2026|Cash|Petty cash box|3.50",
                                                         "2|02/Jun/2026|Cash||5.25", "||||"}));
    // This 60 is the voucher type; the account of BOX1 just has the same number.
    EXPECT_EQ(petty.grid.text(1, 8), "60");
}

TEST_F(VatBreakdownTest, DrillDownOpensSalesAndPurchasesOnly) {
    TARVIK_REQUIRE_DATABASE();
    sale(1, {2026, 5, 1}, "100.00", 1021);
    // A purchase return numbered 70 with TRANID 7.
    header("QEL0008PR_", 7, "70", {2026, 5, 2}, 13);
    registered(13, "70", {2026, 5, 2}, "10.00", "1.75", 13);
    registered(54, "8", {2026, 5, 3}, "10.00", "1.75", 12);

    for (const char *key : {"S", "STAX"}) {
        const DrillDownPlan plan = vatDrillDownPlan(key, rowCells(build(key), 1));
        EXPECT_EQ(plan.form, "FSales") << key;
        EXPECT_TRUE(plan.unloadFirst);
        // Asserted rather than expected, because the next lines index the steps.
        ASSERT_EQ(plan.steps.size(), 2u);
        EXPECT_EQ(plan.steps[0].name, "txtVrType");
        EXPECT_EQ(plan.steps[0].text, "10");
        EXPECT_EQ(plan.steps[1].name, "DisplaySalesDetails");
        EXPECT_EQ(plan.steps[1].arguments, (QVariantList{QString("1021"), 10}));
    }
    const DrillDownPlan purchase = vatDrillDownPlan("PRTAX", rowCells(build("PRTAX"), 1));
    EXPECT_EQ(purchase.form, "FPurch");
    ASSERT_EQ(purchase.steps.size(), 2u);
    EXPECT_EQ(purchase.steps[0].text, "13");
    // A purchase return is opened by its TRANID, 7, and not by its number, 70.
    EXPECT_EQ(purchase.steps[1].name, "TranID");
    EXPECT_EQ(purchase.steps[1].text, "7");

    EXPECT_TRUE(vatDrillDownPlan("MS", rowCells(build("MS"), 1)).isEmpty());
    EXPECT_TRUE(vatDrillDownPlan("S", rowCells(build("S"), 0)).isEmpty()); // heading row
    EXPECT_TRUE(vatDrillDownPlan("S", rowCells(build("S"), 2)).isEmpty()); // spare row
    // The same row gives a plan under the key S, so here the missing key alone decides.
    EXPECT_TRUE(vatDrillDownPlan("", rowCells(build("S"), 1)).isEmpty());
}

// Purchases over more than two blocks: numbers held by two suppliers, numbers with input rows
// beside their own, sales' input rows (purchases too) between them, and sales that are not.
TEST_F(VatBreakdownTest, BlocksScrolledToTheEndGiveEveryDocumentOnceInRegisterOrder) {
    TARVIK_REQUIRE_DATABASE();
    // Writes a register row without rebuilding the day rows, unlike registered, so the 1500 rows
    // below need a single rebuild after the loop.
    const auto row = [&](int vrtype, const QString &vrno, const QDate &date, const QString &amount,
                         qint64 party, bool input) {
        company().exec(QStringLiteral("INSERT INTO %1 (TDATE, VRTYPE, VRNO, SLNO, PARTYCODE, "
                                      "AMOUNT, TAX, VATSIDE) VALUES (?, ?, ?, 1, ?, ?, ?, ?)")
                           .arg(year.table("TAXTAB_")),
                       {date, vrtype, vrno, party, Money::parse(amount).toVariant(), m("1.0025").toVariant(),
                        input ? QVariant("I") : QVariant()});
    };
    // This makes 32 numbers a day over 20 days. Number 1000 gets all four rows: bills of two
    // suppliers, a purchase input row and a sale marked as input, which counts as a purchase.
    // Number 1001 gets one bill and a plain sale that must stay out.
    for (int i = 0; i < 640; ++i) {
        const QDate date = from.addDays(i / 32);
        const QString no = QString::number(1000 + i);
        const QString amount = QString::number(10 + (i % 9) * 0.0125, 'f', 4);
        row(12, no, date, amount, 13, false);
        if (i % 5 == 0)
            row(12, no, date, amount, 12, false); // another supplier's bill of that number
        if (i % 7 == 0)
            row(12, no, date, "2.00", 13, true);
        row(10, no, date, "3.00", 12, i % 3 == 0);
    }
    core::RebuildVatDayRows(company(), year);

    // Works out the expected rows and total from vatRegisterDocuments, then holds first the whole
    // grid and then the paged one against them.
    const auto expectAsRegistered = [&](const QString &key) {
        const bool vat = key.endsWith("TAX");
        const VatBreakdown whole = build(key);
        QStringList expected;
        QString total;
        for (const core::VatRegisterDocument &d :
             core::vatRegisterDocuments(company(), year, from, to))
            if (d.kind.box == core::VatReturnBox::Purchases) {
                const Money value = vat ? d.tax : d.amount;
                expected << QStringList{d.vrno, d.tdate.toString("dd/MMM/yyyy"),
                                        d.partycode ? "Credit" : "Cash",
                                        d.partycode == 12 ? "Pat's Tours" : "Sun Air",
                                        value.toString(2)}
                                .join(u'|');
                // The total is rounded to two places after each row, not once at the end: four
                // rows of 1.0025 give 1.00, 2.00, 3.00 and 4.00, while their exact sum would show
                // as 4.01. The order of the rows can therefore change the result.
                total = (value + Money::parse(total)).toString(2) + u' ';
            }
        // With few documents one block could hold them all and the paging would go untested. A
        // failure here leaves only the lambda, so the calls after it still run.
        ASSERT_GT(expected.size(), 500);
        EXPECT_EQ(whole.grid.rows(), expected.size() + 50) << key.toStdString();
        EXPECT_EQ(whole.grid.dump(5).mid(0, int(expected.size()) + 1), expected + QStringList{"||||"})
            << key.toStdString();
        EXPECT_EQ(whole.total, total) << key.toStdString();

        const PagedVatBreakdown paged = pagedVatBreakdown(company(), year, key, from, to);
        reports::engine::PagedReportModel model;
        model.setSource(paged.layout, paged.rows);
        test::expectScrolledToEndAsWhole(&model, whole.grid);
        EXPECT_EQ(paged.total(), total) << key.toStdString();
    };
    expectAsRegistered("P");
    expectAsRegistered("PTAX");
    // A negative document: the total follows the rows' order.
    row(12, "0999", from, "-0.005", 13, false);
    // The lambda row does not rebuild the day rows, so the added document needs this call.
    core::RebuildVatDayRows(company(), year);
    expectAsRegistered("P");
}

// A block of the breakdown reads the register from its date index alone, in its order: no sort,
// and no visit of the table, however long the period.
TEST_F(VatBreakdownTest, ABlockReadsTheRegisterFromItsDateIndexInOrder) {
    TARVIK_REQUIRE_DATABASE();
    // The checks below match the wording of SQLite's EXPLAIN QUERY PLAN, which PostgreSQL does not
    // share.
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    for (int i = 1; i <= 3; ++i)
        sale(i, from.addDays(i), "10.00");
    std::vector<std::pair<QString, QVariantList>> ran;
    // Keeps each register statement with its parameters, so that what really ran can be explained
    // afterwards.
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains(year.table("TAXTAB_")) && !sql.startsWith("EXPLAIN"))
            ran.emplace_back(sql, params);
    });
    for (const QString &key : vatBreakdownKeys()) {
        const PagedVatBreakdown paged = pagedVatBreakdown(company(), year, key, from, to);
        // An invalid next means that no block follows: three documents fit in the first.
        EXPECT_FALSE(paged.rows->read({}).next.isValid());
        // A block after the first document, as the next block starts.
        paged.rows->read(QVariantList{from.addDays(1), 10, "1"});
    }
    // The observer refers to the local list, so it must be removed before the test ends.
    company().observeStatements({});
    // Two reads per key, each with one statement on the register.
    ASSERT_EQ(ran.size(), 2 * size_t(vatBreakdownKeys().size()));
    for (const auto &[sql, params] : ran)
        for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
            // TEMP B-TREE in a step means that SQLite sorts or groups rows itself. SEARCH with a
            // covering index means that it reads a range of the index and needs no table row; the
            // ending shows that the date alone bounds the range.
            const QString step = r.text("detail");
            EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
            if (step.contains("TAXTAB_"))
                EXPECT_TRUE(step.startsWith("SEARCH") && step.contains("COVERING INDEX") &&
                            step.endsWith("TDATE (TDATE>? AND TDATE<?)"))
                    << step.toStdString();
        }
}

// Each box's block seeks its documents in the box's own index, however many rows of other boxes
// share its days, and lists exactly the register's documents of that box in their order.
TEST_F(VatBreakdownTest, EachBoxReadsItsOwnIndexAndListsItsDocumentsOnly) {
    TARVIK_REQUIRE_DATABASE();
    // Two days of 15 types give 30 documents. Types 10, 11 and 12 add an input document a day,
    // such as 1000I beside 1000, which for a sales type belongs under purchases and not under
    // sales.
    for (int day = 0; day < 2; ++day)
        for (int type : {3, 4, 10, 11, 12, 13, 16, 54, 55, 56, 57, 58, 59, 60, 64}) {
            const QString no = QString::number(100 * type + day);
            const QDate date = from.addDays(day);
            registered(type, no, date, "10.00", "1.75", 12);
            if (type == 10 || type == 11 || type == 12)
                registered(type, no + "I", date, "4.00", "0.70", 12, 0, true);
        }
    // The index field is the middle part of an index name, between the year's TAXTAB_ table name
    // and _TDATE.
    struct Case {
        const char *key, *index;
        core::VatReturnBox box;
    };
    using B = core::VatReturnBox;
    const Case cases[] = {
        {"S", "SALES", B::Sales},
        {"MS", "MSALES", B::ManualSales},
        {"PTAX", "PURCH", B::Purchases},
        {"MP", "MPURCH", B::ManualPurchases},
        {"SR", "SRET", B::SalesReturns},
        {"MSRTAX", "MSRET", B::ManualSalesReturns},
        {"PR", "PRET", B::PurchaseReturns},
        {"MPR", "MPRET", B::ManualPurchaseReturns},
        {"PETTY", "PETTY", B::PettyCash},
    };
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    for (const Case &c : cases) {
        QStringList expected;
        for (const core::VatRegisterDocument &d :
             core::vatRegisterDocuments(company(), year, from, to))
            if (d.kind.box == c.box)
                expected << d.vrno + u'|' + QString::number(d.vrtype);
        // Without this, an empty box would match an empty list and prove nothing.
        ASSERT_FALSE(expected.isEmpty()) << c.key;
        QStringList plans;
        // Explains each statement as it is observed; the EXPLAIN condition keeps the observer from
        // explaining its own query.
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (sqlite && sql.contains(year.table("TAXTAB_")) && !sql.startsWith("EXPLAIN"))
                for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params))
                    plans << r.text("detail");
        });
        const PagedVatBreakdown paged = pagedVatBreakdown(company(), year, c.key, from, to);
        const auto block = paged.rows->read({});
        company().observeStatements({});
        QStringList listed;
        // Spare rows have an empty first cell and are passed over.
        for (const reports::engine::ReportRow &row : block.rows)
            if (!row.cell(0).isEmpty())
                listed << row.cell(0) + u'|' + row.cell(8);
        EXPECT_EQ(listed, expected) << c.key;
        // The joined text has to equal one single step, so an extra sort or a second register
        // statement fails as well.
        if (sqlite)
            EXPECT_EQ(plans.join(u'\n').toStdString(),
                      ("SEARCH " + year.table("TAXTAB_") + " USING COVERING INDEX " +
                       year.table("TAXTAB_") + c.index + "_TDATE (TDATE>? AND TDATE<?)")
                          .toStdString())
                << c.key;
    }
}

} // namespace
