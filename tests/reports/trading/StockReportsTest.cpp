/*
 * Checks the trading stock reports against a small company whose figures can be worked out by
 * hand. SetUp writes products, units and a year of documents; a report test then runs a report
 * function over a period and checks the cells that carry a rule, often with a golden text of the
 * whole grid. Other tests look at query plans, at the index upgrade and at what a double-clicked
 * line opens. The FRptStock tests drive the real window, whose grid loads in blocks and must end
 * up equal to the report built whole. They pass caption, refresh flag and product code through the
 * shared core::rt(), so these must be set before the call that reads them.
 */
#include "reports/trading/StockReports.h"
#include "TradingReportsFixture.h"
#include "core/posting/StockQuantities.h"
#include "platform/SchemaUpgrade.h"
#include "reports/trading/forms/FRptStock.h"
#include "support/GoldenGrid.h"
#include "support/Indexes.h"
#include "support/StatementPlans.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::trading;
using platform::Quantity;

namespace {

// Compares with tests/reports/trading/golden/<name>.txt.
void expectGolden(const QString &name, const reports::engine::ReportGrid &g) {
    test::expectGoldenGrid(
        test::sourcePath(QStringLiteral(TARVIK_STOCK_GOLDEN)) + '/' + name + ".txt", g);
}

// Two groups, four products (a box of bolts holds 10, a pen comes in three units), and a year of
// documents, voucher lines and transfers on them.
class StockReportsTest : public test::TradingReportsTest {
protected:
    // The figures expected throughout the tests are sums over these rows, so a changed quantity,
    // date or unit here moves golden texts and spot checks in several tests at once.
    void SetUp() override {
        TradingReportsTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the inserts would run with no company to write to.
        if (IsSkipped())
            return;
        auto &db = company();
        // Groups and the brand go in first because the products refer to their codes; addProduct
        // gives brand 1 to every product.
        db.exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (1, 'Hardware'), (2, 'Stationery')");
        db.exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (1, 'Own')");
        addProduct(101, "B1", "Bolt", "Pcs", 1, "3", "20");
        addProduct(102, "N1", "Nut", "Pcs", 1, "0", "0");
        addProduct(201, "P1", "Pen", "Pcs", 2, "0", "0");
        addProduct(202, "I1", "Ink", "Btl", 2, "0", "0");
        // Bolt's opening is spread over its units: 5 pieces and 1 box of 10 make 15 in base units,
        // the figure the register and the position start from.
        addUnit(101, "Pcs", "1", "5", "2.50", "2.25", "1.80");
        addUnit(101, "Box", "10", "1", "24", "23", "17");
        addUnit(102, "Pcs", "1", "0", "1", "0.90", "0.60");
        // The pen's base unit has no sale rate although its box and carton do, which leaves its
        // price blank and its value 0.00 in the stock position.
        addUnit(201, "Pcs", "1", "0", "0", "0", "0.20");
        addUnit(201, "Box", "12", "0", "3.50", "3.20", "2.40");
        addUnit(201, "Carton", "144", "0", "40", "38", "28");
        addUnit(202, "Btl", "1", "0", "4", "0", "3");

        // Bolt through the year in pieces: 15 opening, +30 purchase = 45, +40 transfer in = 85,
        // -120 sale = -35, 0 for the Bag sale, +2 sales return = -33, -10 purchase return = -43,
        // -6 transfer out = -49.
        document("PU", 12, 1, {2026, 5, 10}, 0, "PB-7", {{101, "Box", "3"}});
        document("SA", 10, 2, {2026, 8, 5}, 11, "11", {{101, "Box", "12"}});
        // No unit row exists for Bag, so this sale appears as a line but moves no stock.
        document("SA", 10, 11, {2026, 8, 6}, 13, "13", {{101, "Bag", "5"}});
        document("SR", 11, 3, {2026, 8, 20}, 4, "4", {{101, "Pcs", "2"}});
        document("PR", 13, 4, {2026, 9, 1}, 0, "PR-1", {{101, "Box", "1"}});
        // The pen sells on one day in two units, 10 boxes of 12 and 5 pieces: 125 in base units
        // but 15 when the entered quantities are simply added. Two reports differ on exactly this.
        document("SA", 10, 8, {2026, 7, 3}, 12, "12", {{201, "Box", "10"}});
        document("SA", 10, 12, {2026, 7, 3}, 14, "14", {{201, "Pcs", "5"}});
        document("PU", 12, 9, {2026, 10, 1}, 0, "PB-9", {{102, "Pcs", "10"}});
        transfer(5, 31, {2026, 6, 15}, "T5", "Depot", {{101, "Box", "4", "40", "from depot"}});
        transfer(6, 41, {2026, 9, 30}, "T6", "", {{101, "Pcs", "6", "6", ""}});
        // Type 37 is listed among the inward transfers, yet these 2 pieces stay out of Nut's
        // balance, which is 10 purchased + 1 from the transfer below = 11.
        transfer(7, 37, {2026, 12, 31}, "T7", "Van 3", {{102, "Pcs", "2", "2", "no type row"}});
        // Dated one day after the period of the inward transfer list, so it tests the upper bound
        // there, while the whole-year reports still count it.
        transfer(10, 31, {2027, 1, 1}, "T10", "Depot", {{102, "Pcs", "1", "1", ""}});
    }

    // Quantities are passed as text, here and in the helpers below, so decimals reach the database
    // as written and not through a binary floating-point value.
    void addProduct(qint64 code, const char *userCode, const char *name, const char *unit,
                    qint64 group, const char *reorder, const char *reorderQty) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE, PMBCODE, "
                       "PMREORDER, PMREORDERQty) VALUES (?, ?, ?, ?, ?, 1, ?, ?)",
                       {code, userCode, name, unit, group, reorder, reorderQty});
    }
    // The factor is the number of base units in one of this unit; the opening is counted in this
    // unit, so it has to be multiplied by the factor before openings of several units can be
    // added.
    void addUnit(qint64 code, const char *unit, const char *factor, const char *opening,
                 const char *srate, const char *ssrate, const char *prate) {
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, SRATE, "
                       "SSRATE, PRATE) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {code, unit, factor, opening, srate, ssrate, prate});
    }
    // The quantity is in the named unit, not in base units; nothing checks that the product has
    // that unit, which the Bag sale relies on.
    struct Line {
        qint64 product;
        const char *unit;
        const char *qty;
    };
    // A document of a family (SA, SR, PU, PR) with its lines and two voucher lines.
    void document(const char *family, int type, qint64 tranId, const QDate &date, qint64 vrno,
                  const char *bno, const std::vector<Line> &lines) {
        auto &db = company();
        // A table name cannot be a bound parameter, so the year's table is put into the text while
        // the values stay bound.
        db.exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYNAME) VALUES (?, ?, "
                           "?, ?, 'Acme')")
                .arg(year.table(QStringLiteral("QEL0008%1_").arg(family))),
            {tranId, type, bno, date});
        for (const Line &l : lines)
            db.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, AMT) "
                                   "VALUES (?, ?, ?, ?, ?, 10)")
                        .arg(year.table(QStringLiteral("QEL0009%1_").arg(family))),
                    {tranId, type, l.product, l.unit, l.qty});
        // Two voucher lines share one TRANID, so a report that joined them plainly to the stock
        // lines would show and count each movement twice.
        for (int slno : {1, 2})
            db.exec(QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                                   "CRAMT, TRANID) VALUES (?, ?, ?, ?, 100, 1, 1, ?)")
                        .arg(year.table("QEL0013_")),
                    {date, slno, vrno, type, tranId});
    }
    // A transfer stores both the entered quantity and its base-unit equivalent, such as 4 boxes
    // and 40; the caller must keep the two in step. The text goes to the DISC column.
    struct TransferLine {
        qint64 product;
        const char *unit, *qty, *converted, *text;
    };
    // An empty party or line text is written as NULL, not as an empty string, so the reports are
    // also tried on missing values. Unlike document(), this writes no voucher lines, and its lines
    // carry number and date themselves.
    void transfer(qint64 tranId, int type, const QDate &date, const char *bno, const char *party,
                  const std::vector<TransferLine> &lines) {
        auto &db = company();
        db.exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYNAME) VALUES (?, ?, "
                           "?, ?, ?)")
                .arg(year.table("QEL0008TR_INOUT_")),
            {tranId, type, bno, date, *party ? QVariant(party) : QVariant()});
        // Incremented before use, so the lines of a transfer are numbered from 1.
        int slno = 0;
        for (const TransferLine &l : lines)
            db.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                   "QTY_CONVERT, SLNO, BNO, BDATE, DISC) VALUES (?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?)")
                        .arg(year.table("QEL0009TR_INOUT_")),
                    {tranId, type, l.product, l.unit, l.qty, l.converted, ++slno, bno, date,
                     *l.text ? QVariant(l.text) : QVariant()});
    }
    // The code names a group when groupWise is set and a product when it is not; 0 leaves the
    // selection open to all.
    InventorySelection period(const QDate &from, const QDate &to, bool groupWise = false,
                              qint64 code = 0) {
        InventorySelection s;
        s.from = from;
        s.to = to;
        s.groupWise = groupWise;
        s.recordCode = code;
        return s;
    }
    // The first row whose column `col` reads `text` (trimmed); -1 for none.
    static int rowOf(const reports::engine::ReportGrid &g, int col, const QString &text) {
        // Row 0 holds the headings, so a heading that equals the text is never taken for a match,
        // and any found row is greater than 0.
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, col).trimmed() == text)
                return r;
        return -1;
    }
};

// The same data is read over two periods: from July the earlier movements must be folded into the
// opening, while from the start of the year the opening is the bare stock and those movements
// appear as lines.
TEST_F(StockReportsTest, StockRegisterRunsTheBalanceInBaseUnitsFromTheOpeningAtThePeriodStart) {
    TARVIK_REQUIRE_DATABASE();
    const auto g = stockRegister(company(), year, period({2026, 7, 1}, year.end, true));
    expectGolden("stock-register-from-july", g);
    // Opening 15 + the May purchase of 3 boxes (30) + the June transfer in (40).
    const int bolt = rowOf(g, 9, "101");
    // An assertion that stops the test, because the checks below address rows relative to this one
    // and -1 would send them to the wrong cells.
    ASSERT_GT(bolt, 0);
    EXPECT_EQ(g.text(bolt, 6), "85.00 ");
    // 12 boxes sold: the cell shows the boxes, the balance falls by 120.
    EXPECT_EQ(g.text(bolt + 1, 1), "Sales");
    EXPECT_EQ(g.text(bolt + 1, 5), "12.00 ");
    // 85 - 12 x 10 = -35: the balance may go below zero and is shown so, not cut off at 0.
    EXPECT_EQ(g.text(bolt + 1, 6), "-35.00 ");
    // A unit the product no longer has converts to 0.
    EXPECT_EQ(g.text(bolt + 2, 3), "Bag");
    EXPECT_EQ(g.text(bolt + 2, 6), "-35.00 ");
    // A purchase return numbered 0 shows its header's bill number.
    EXPECT_EQ(g.text(rowOf(g, 1, "Purchase Return"), 2), "PR-1");
    // Each group once, coloured, before its first product.
    EXPECT_EQ(g.text(bolt - 1, 0), "Hardware");
    // The background colour is what marks a group line; the block tests below tell group lines
    // from product lines by it.
    EXPECT_TRUE(g.cell(bolt - 1, 0).back.has_value());

    // Nothing comes before the first day of the year, so the opening is the plain 15 and the May
    // purchase is the first line after it. Without groupWise no group line may appear.
    const auto whole = stockRegister(company(), year, period(year.start, year.end));
    expectGolden("stock-register-year", whole);
    const int b = rowOf(whole, 9, "101");
    EXPECT_EQ(whole.text(b, 6), "15.00 ");
    EXPECT_EQ(whole.text(b + 1, 2), "PB-7");
    EXPECT_EQ(rowOf(whole, 0, "Hardware"), -1);
}

// A block reads its products' lines from the product indexes alone, each line once: not again by
// its document, whose voucher's date and number it reads from the document index alone.
TEST_F(StockReportsTest, AStockRegisterBlockReadsItsLinesOnceFromTheProductIndexesAlone) {
    // The plan texts matched below are SQLite's wording, so the checks mean nothing on another
    // back end.
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    // The row source is made before the observer is attached, so the record holds the statements
    // of reading a block and not those of setting it up.
    const auto rows = stockRegisterRows(company(), year, period({2026, 7, 1}, year.end, true));
    std::vector<std::pair<QString, QVariantList>> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (!sql.startsWith("EXPLAIN"))
            ran.emplace_back(sql, params);
    });
    // One read fetches the first block, which already holds all four products.
    rows->read({});
    // The observer refers to a local vector, so it is taken off before the plans are fetched and
    // well before the vector goes out of scope.
    company().observeStatements({});
    QStringList steps;
    // Each recorded statement is explained with the parameters it ran with, and the steps of all
    // of them are pooled, so a check below holds for the block as a whole.
    for (const auto &[sql, params] : ran)
        for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params))
            steps << r.text("detail");
    const QString plan = steps.join('\n');
    for (const char *family : {"QEL0009SA_", "QEL0009PU_", "QEL0009SR_", "QEL0009PR_"}) {
        const QString lines = year.table(family);
        // Covering means that SQLite answers from the index alone without fetching the table row,
        // and PMCODE=? that it seeks by product.
        EXPECT_TRUE(plan.contains("USING COVERING INDEX " + lines + "PMCODE (PMCODE=?)")) << family;
        // "USING INDEX" is not part of "USING COVERING INDEX", so this catches only an index
        // search that must still visit the table for a missing column.
        EXPECT_FALSE(plan.contains("USING INDEX " + lines)) << plan.toStdString();
        // The table name followed by TRANID names the document index; its presence would mean the
        // lines are fetched a second time by document.
        EXPECT_FALSE(plan.contains(lines + "TRANID")) << plan.toStdString();
    }
    EXPECT_TRUE(plan.contains("USING COVERING INDEX " + year.table("QEL0013_") + "TRANID"))
        << plan.toStdString();
    EXPECT_FALSE(plan.contains("USING INDEX " + year.table("QEL0013_"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains("USING COVERING INDEX " + year.table("QEL0009TR_INOUT_") + "PMCODE"))
        << plan.toStdString();
    // A SCAN step walks a whole table or index, so its cost grows with the company and not with
    // the block.
    for (const QString &step : steps)
        EXPECT_FALSE(step.startsWith("SCAN") && step.contains("QEL00")) << step.toStdString();
}

// On PostgreSQL too, with the tables analysed as in a company in use, a block reads its
// products' lines from the product indexes: no scan of the year's lines before the first screen.
TEST_F(StockReportsTest, AStockRegisterBlockReadsItsLinesFromTheProductIndexesOnPostgres) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite's plan is held by the test above";
    const platform::Db &db = company();
    // A recursive query counts from 1 to 20000 inside the database, which fills the tables with
    // one statement each instead of a round trip for every row.
    const QString sequence = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 20000) ";
    // Adds products 1001 to 3000, so that the first block is a small part of the company and
    // seeking by product is worth the planner's while.
    db.exec(sequence + "INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE, PMBCODE) "
                       "SELECT 1000 + i, 'X' || i, 'Item', 'Pcs', 2, 1 FROM n WHERE i <= 2000");
    for (const char *family : {"SA", "PU"}) {
        const int type = QByteArray(family) == "SA" ? 10 : 12;
        // 20000 lines over 2000 product codes give 10 lines a product, and the integer division i
        // / 4 puts about four lines on a document, with TRANID running from 1000 to 6000.
        db.exec(sequence + QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                          "AMT) SELECT 1000 + i / 4, %2, 1000 + i % 2000, 'Pcs', "
                                          "1, 1 FROM n")
                               .arg(year.table(QStringLiteral("QEL0009%1_").arg(family)))
                               .arg(type));
        // Gives documents 1001 to 6000 a voucher line, so looking up a line's date and number also
        // has a table of realistic size behind it.
        db.exec(sequence + QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, "
                                          "DRAMT, CRAMT, TRANID) SELECT ?, 1, i, %2, 100, 1, 1, "
                                          "1000 + i FROM n WHERE i <= 5000")
                               .arg(year.table("QEL0013_"))
                               .arg(type),
                {QDate(2026, 7, 1)});
    }
    // PostgreSQL plans from collected statistics; without them the choice between a scan and an
    // index would rest on default guesses about the tables just filled.
    db.exec("ANALYZE");
    const auto rows = stockRegisterRows(db, year, period(year.start, year.end, true));
    const auto ran = test::statementsRun(db, year.yearId, [&] { rows->read({}); });
    // With no recorded statement the loop below would check nothing and the test would pass empty.
    ASSERT_FALSE(ran.empty());
    // Only sales and purchases are checked, as the return tables still hold a single line each,
    // where a sequential scan is a reasonable plan. The pattern is in lower case because
    // PostgreSQL folds unquoted names.
    for (const auto &[sql, params] : ran) {
        const QString plan = test::planSteps(db, sql, params).join('\n');
        // The sales and purchase lines are the filled ones.
        EXPECT_FALSE(plan.contains(QRegularExpression("Seq Scan on qel0009(sa|pu)_")))
            << sql.toStdString() << '\n'
            << plan.toStdString();
    }
}

// An older company's product and document indexes are widened to carry what the register reads,
// on the template and on the year (named as either back end named the copy), and the register
// reads the same.
TEST_F(StockReportsTest, AnOlderCompanysStockLineIndexesCarryWhatTheRegisterReads) {
    const platform::Db &co = company();
    const bool sqlite = co.backend() == platform::Backend::Sqlite;
    // Takes all 11 columns, hidden ones included, so a line that lost its document or product code
    // would also show up as a difference.
    const auto texts = [&] {
        const auto g = stockRegister(co, year, period({2026, 7, 1}, year.end, true));
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < 11; ++c)
                out << g.text(r, c);
        return out;
    };
    const QStringList before = texts();
    struct Case {
        const char *table, *older, *newer;
    };
    // The column order matters: the leading columns are those searched by, and the rest are there
    // so that the register need not visit the table.
    const Case cases[] = {
        {"QEL0009SA_", "(PMCODE)", "(PMCODE, TRANID, SLNO, VRTYPE, PMUNIT, QTY)"},
        {"QEL0009SR_", "(PMCODE)", "(PMCODE, TRANID, SLNO, VRTYPE, PMUNIT, QTY)"},
        {"QEL0009PU_", "(PMCODE)", "(PMCODE, TRANID, SLNO, VRTYPE, PMUNIT, QTY)"},
        {"QEL0009PR_", "(PMCODE)", "(PMCODE, TRANID, SLNO, VRTYPE, PMUNIT, QTY)"},
        {"QEL0009TR_INOUT_", "(PMCODE, VRTYPE)",
         "(PMCODE, VRTYPE, BDATE, TRANID, BNO, PMUNIT, QTY, QTY_CONVERT)"},
        {"QEL0013_", "(TRANID) WHERE TRANID IS NOT NULL", "(TRANID, VRDATE, VRNO)"},
    };
    // The table's indexes led by the case's first column, as "NAME (columns...".
    const auto indexes = [&](const QString &table, const QString &lead) {
        // Definitions are put in upper case with single spaces because the back ends report them
        // differently. Looking for the opening bracket with the column finds an index that starts
        // with it, not one that has it further on.
        QStringList out;
        for (const test::TableIndex &index : test::tableIndexes(co, table)) {
            const QString def = index.definition.toUpper().simplified();
            if (def.contains(lead))
                out << index.name.toUpper() + ' ' + def.mid(def.indexOf(lead));
        }
        return out;
    };
    for (const Case &c : cases) {
        // Cuts the definition down to its first column: "(PMCODE, VRTYPE)" and "(PMCODE)" both
        // give "(PMCODE", and lead.mid(1) is then the PMCODE that ends the index name.
        const QString lead = QString::fromLatin1(c.older).section(')', 0, 0).section(',', 0, 0);
        // Both the template and the year's copy are set back, since the upgrade has to reach the
        // tables already made and not only those that later years are copied from.
        for (const QString &table : {QString::fromLatin1(c.table), year.table(c.table)}) {
            // Every index with this leading column goes first; a wide one left in place would make
            // the upgrade look done and could clash with the name created below.
            for (const QString &index : indexes(table, lead))
                co.exec("DROP INDEX " + index.section(' ', 0, 0));
            // A year table copied on PostgreSQL names its index itself.
            co.exec(QStringLiteral("CREATE INDEX %1 ON %2 %3")
                        .arg(sqlite || table == QLatin1String(c.table) ? table + lead.mid(1)
                                                                       : QString(),
                             table, QString::fromLatin1(c.older)));
        }
    }
    // The version before 0081-stock-line-product-covering.
    platform::schema::stamp(co, platform::schema::Family::Company, 80);
    // The stamp makes the company count as older than the widening step, so the upgrade runs it on
    // the narrow indexes just made.
    platform::schema::upgrade(co, platform::schema::Family::Company);
    for (const Case &c : cases) {
        const QString lead = QString::fromLatin1(c.older).section(')', 0, 0).section(',', 0, 0);
        // Comparing with a list of one also proves that the narrow index is gone and that a copy
        // PostgreSQL had named itself now has the regular name. The two forms of WHERE are how
        // each back end reports the same condition.
        for (const QString &table : {QString::fromLatin1(c.table), year.table(c.table)})
            EXPECT_EQ(indexes(table, lead),
                      QStringList{table.toUpper() + lead.mid(1) + ' ' + c.newer +
                                  (QLatin1String(c.table) == QLatin1String("QEL0013_")
                                       ? (sqlite ? " WHERE TRANID IS NOT NULL"
                                                 : " WHERE (TRANID IS NOT NULL)")
                                       : "")});
    }
    // The wider indexes may change how the register is read but not a single cell of it.
    EXPECT_EQ(texts(), before);
}

TEST_F(StockReportsTest, StockPositionValuesTheDisplayedBalanceAtTheDisplayedRate) {
    TARVIK_REQUIRE_DATABASE();
    const auto g = stockPosition(company(), year, period(year.start, year.end, true));
    expectGolden("stock-position", g);
    struct Case {
        const char *product, *balance, *price, *value;
    };
    // Each product stands for a case: a negative balance (-49 x 2.50 = -122.50), an ordinary one,
    // a missing price and a zero balance. A zero balance or price is blank, but the value still
    // prints 0.00.
    const Case cases[] = {
        // 15 + 30 - 10 + 40 in, 120 - 2 + 6 out: negative, so is its value.
        {"101", "-49.00 ", "2.50 ", "-122.50 "},
        {"102", "11.00 ", "1.00 ", "11.00 "},
        {"201", "-125.00 ", "", "0.00 "},
        {"202", "", "4.00 ", "0.00 "},
    };
    for (const Case &c : cases) {
        const int r = rowOf(g, 9, c.product);
        ASSERT_GT(r, 0) << c.product;
        EXPECT_EQ(g.text(r, 3), c.balance) << c.product;
        EXPECT_EQ(g.text(r, 4), c.price) << c.product;
        EXPECT_EQ(g.text(r, 5), c.value) << c.product;
    }
}

// The reports load openings, movements and unit factors for all products at once, while the core
// functions ask for one product at a time. Both must give the same figures, or a report would
// disagree with the rest of the program.
TEST_F(StockReportsTest, ReportedMovementsAgreeWithTheProductByProductStockCount) {
    TARVIK_REQUIRE_DATABASE();
    const auto openings = core::openingStocks(company());
    const auto moves = core::stockMovements(company(), year);
    const core::UnitFactors units = core::UnitFactors::load(company());
    for (qint64 p : {101, 102, 201, 202}) {
        // A product without an entry in a loaded map counts as zero; at() would throw for it.
        const Quantity opening = openings.count(p) ? openings.at(p) : Quantity();
        const core::StockMovements m = moves.count(p) ? moves.at(p) : core::StockMovements{};
        EXPECT_EQ(opening, core::GetOpeningStock(company(), p)) << p;
        // in() takes the opening because the core function counts it as stock received.
        EXPECT_EQ(m.in(opening), core::StockInQty(company(), year, p)) << p;
        EXPECT_EQ(m.out(), core::StockOutQty(company(), year, p)) << p;
        // Two boxes are 20 bolts or 24 pens; Nut and Ink have no Box, so for them the two
        // conversions must agree on an unknown unit.
        EXPECT_EQ(units.toBase(p, "Box", Quantity::fromWhole(2)),
                  core::ToBaseUnitQty(company(), p, "Box", Quantity::fromWhole(2)))
            << p;
    }
}

TEST_F(StockReportsTest, ConsolidatedStockListsOneProductOneGroupOrAll) {
    TARVIK_REQUIRE_DATABASE();
    expectGolden("consolidated-all",
                 consolidatedStock(company(), year, period(year.start, year.end)));
    struct Case {
        bool groupWise;
        qint64 code;
        QStringList firstColumn;
    };
    // The same field is read in two ways: 102 is a product without groupWise, 2 is a group with
    // it, and 0 selects all. Only the group selection brings a group line.
    const Case cases[] = {
        {false, 102, {"Nut"}},
        {true, 2, {"Stationery", "Pen", "Ink"}},
        {false, 0, {"Bolt", "Nut", "Pen", "Ink"}},
    };
    for (const Case &c : cases) {
        const auto g =
            consolidatedStock(company(), year, period(year.start, year.end, c.groupWise, c.code));
        QStringList names;
        for (int r = 1; r < g.rows(); ++r)
            names << g.text(r, 0).trimmed();
        EXPECT_EQ(names, c.firstColumn) << c.code;
    }
}

// The period decides which products count as sold and limits the sales figures; it does not limit
// the other movements, as the sales return of August and the purchase return of September count in
// a period that ends in June.
TEST_F(StockReportsTest, ProductsNeverSoldCountInBaseUnitsAndOnlySalesOfThePeriod) {
    TARVIK_REQUIRE_DATABASE();
    // Bolt sells in August and Pen in July: before July both are never sold.
    const auto spring = productsNeverSold(company(), year, period(year.start, {2026, 6, 30}, true));
    expectGolden("never-sold-spring", spring);
    const int bolt = rowOf(spring, 9, "101");
    ASSERT_GT(bolt, 0);
    // Purchases of 3 boxes (30) and the return of 2 pieces in; the purchase return (10) out;
    // the August sale is not counted.
    EXPECT_EQ(spring.text(bolt, 2), "32.00 ");
    EXPECT_EQ(spring.text(bolt, 4), "10.00 ");
    // 15 opening + 32 in - 10 out = 37. The transfers of 40 in and 6 out are not part of this
    // report.
    EXPECT_EQ(spring.text(bolt, 5), "37.00   ");
    const auto autumn = productsNeverSold(company(), year, period({2026, 7, 1}, year.end, true));
    QStringList names;
    for (int r = 1; r < autumn.rows(); ++r)
        names << autumn.text(r, 0).trimmed();
    // Both groups keep their line because each still has one unsold product; a group whose
    // products all sold loses it, which the block test further down checks.
    EXPECT_EQ(names, QStringList({"Hardware", "Nut", "Stationery", "Ink"}));
}

TEST_F(StockReportsTest, PriceListShowsEachUnitAndOneProductWhenChosen) {
    TARVIK_REQUIRE_DATABASE();
    InventorySelection all;
    expectGolden("price-list", priceList(company(), all));
    InventorySelection pen;
    pen.recordCode = 201;
    const auto g = priceList(company(), pen);
    // Heading, group line and one row for each of the pen's three units. The group line comes
    // although groupWise was not set.
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.text(1, 0), "Stationery");
    EXPECT_EQ(g.text(2, 0), "          Pen  [P1]");
    // The name stands only on the first unit's row; the rows after it are told apart by the unit,
    // and the hidden column 10 carries the product code on the last one too.
    EXPECT_EQ(g.text(3, 0), "");
    EXPECT_EQ(g.text(4, 0), "");
    EXPECT_EQ(g.text(4, 1), "Carton");
    EXPECT_EQ(g.text(4, 10), "201");
}

TEST_F(StockReportsTest, ProductBoomSumsEveryLineInBaseUnitsAndKeepsGroupLines) {
    TARVIK_REQUIRE_DATABASE();
    const auto year_ = productBoom(company(), year, period(year.start, year.end, true));
    expectGolden("product-boom", year_);
    // 10 boxes of 12 and 5 pieces.
    EXPECT_EQ(year_.text(rowOf(year_, 1, "P1"), 3), "125.00 ");
    const auto spring = productBoom(company(), year, period(year.start, {2026, 6, 30}, true));
    // Group lines stay even when nothing of the group was sold, unlike in the list of products
    // never sold. Three rows are the heading and two groups.
    EXPECT_EQ(spring.rows(), 3); // both group lines, no product
    const auto plain = productBoom(company(), year, period(year.start, {2026, 6, 30}));
    EXPECT_EQ(plain.rows(), 1);
}

// This report is chosen by a range of group codes, both ends included: 1 to 2 takes both groups, 2
// to 2 Stationery alone.
TEST_F(StockReportsTest, GroupWiseSalesListsTheYearsLinesWithProductTotals) {
    TARVIK_REQUIRE_DATABASE();
    InventorySelection s = period({2026, 12, 1}, {2026, 12, 31}); // the period is not read
    s.rangeFrom = 1;
    s.rangeTo = 2;
    const auto g = groupWiseSales(company(), year, s);
    expectGolden("group-wise-sales", g);
    EXPECT_EQ(g.cols(), 15);
    s.rangeFrom = s.rangeTo = 2;
    const auto pens = groupWiseSales(company(), year, s);
    QStringList kinds;
    for (int r = 1; r < pens.rows(); ++r)
        kinds << pens.text(r, 2).trimmed();
    EXPECT_EQ(kinds, QStringList({"STATIONERY", "Pen [+]", "Acme", "Acme", "Total -------->", ""}));
    // The total adds the quantities as entered, 10 boxes + 5 pieces = 15, where the product boom
    // gives 125 for the same two sales.
    EXPECT_EQ(pens.text(5, 3), "15.00  ");
}

TEST_F(StockReportsTest, TransferListsTakeTheirDirectionAndTheLastDayOfThePeriod) {
    TARVIK_REQUIRE_DATABASE();
    const auto in = StockTransferList(company(), year, period({2026, 6, 1}, {2026, 12, 31}),
                                      TransferDirection::In);
    expectGolden("transfers-in", in);
    ASSERT_EQ(in.rows(), 3); // June and 31 December; 1 January is after the period
    EXPECT_EQ(in.text(1, 0), "Stock Inwards [General]");
    // The list shows the quantity in the unit of the transfer, 4 boxes, and not the 40 pieces
    // stored beside it.
    EXPECT_EQ(in.text(1, 4), "4.00 ");
    // The line must survive a type that has no name; a join that demanded the type row would drop
    // the whole transfer.
    EXPECT_EQ(in.text(2, 0), ""); // type 37 has no row of its own
    EXPECT_EQ(in.text(2, 3), "Van 3");
    const auto out =
        StockTransferList(company(), year, period(year.start, year.end), TransferDirection::Out);
    expectGolden("transfers-out", out);
    ASSERT_EQ(out.rows(), 2);
    EXPECT_EQ(out.text(1, 5), "6.00 ");
    // Party and line text were stored as NULL and have to read as empty cells.
    EXPECT_EQ(out.text(1, 3), "");
    EXPECT_EQ(out.text(1, 6), "");
}

// Drill-down works on the texts of a line alone, so it is tested without a database. Which column
// means what depends on the report: column 10 is the document type in the register but the product
// code in the price list.
TEST(StockDrillDownTest, EachLineOpensWhatItsHiddenColumnsName) {
    using Target = StockDrillDown::Target;
    struct Case {
        StockReport report;
        QStringList cells;
        Target target;
        QString number;
        qint64 product, tranId;
        int type;
    };
    // Makes a line of 11 empty cells and fills only those named, so each case shows just the
    // columns that decide its target.
    const auto row = [](std::initializer_list<std::pair<int, const char *>> set) {
        QStringList cells(11);
        for (const auto &[c, text] : set)
            cells[c] = text;
        return cells;
    };
    // Sales, sales returns and transfers are opened by their number, while a purchase return is
    // opened by TRANID and type with the number left empty. Group lines, product headings and
    // unknown types such as 99 open nothing. The padded "12  " must come out trimmed.
    const Case cases[] = {
        {StockReport::StockRegister, row({{9, "101"}}), Target::Product, "", 101, 0, 0},
        {StockReport::StockRegister, row({{0, "Hardware"}}), Target::Nothing, "", 0, 0, 0},
        {StockReport::StockRegister, row({{2, "11"}, {8, "2"}, {10, "10"}}), Target::Sale, "11", 0,
         0, 0},
        {StockReport::StockRegister, row({{2, "4"}, {10, "11"}}), Target::SalesReturn, "4", 0, 0,
         0},
        {StockReport::StockRegister, row({{2, "PR-1"}, {8, "4"}, {10, "13"}}), Target::Purchase, "",
         0, 4, 13},
        {StockReport::TransfersIn, row({{2, "T5"}, {8, "5"}, {10, "31"}}), Target::Transfer, "T5",
         0, 0, 31},
        {StockReport::PriceList, row({{1, "Box"}, {10, "201"}}), Target::Product, "", 201, 0, 0},
        {StockReport::GroupWiseSales, row({{0, "12  "}, {10, "8  "}}), Target::Sale, "12", 0, 0, 0},
        {StockReport::GroupWiseSales, row({{2, "Pen [+]"}}), Target::Nothing, "", 0, 0, 0},
        {StockReport::StockRegister, row({{10, "99"}}), Target::Nothing, "", 0, 0, 0},
    };
    for (const Case &c : cases) {
        const StockDrillDown d = stockDrillDown(c.report, c.cells);
        EXPECT_EQ(d.target, c.target) << c.cells.join('|').toStdString();
        EXPECT_EQ(d.number, c.number);
        EXPECT_EQ(d.product, c.product);
        EXPECT_EQ(d.tranId, c.tranId);
        EXPECT_EQ(d.type, c.type);
    }
}

class FRptStockTest : public StockReportsTest {
protected:
    void TearDown() override {
        // The registry outlives a single test, so a window left loaded would carry its grid and
        // selection into the next one. The windows go before the company they read from is torn
        // down.
        for (const char *name : {"FRptStock", "FInvRecord"})
            core::FormRegistry::instance().unloadForm(name);
        StockReportsTest::TearDown();
    }
    forms::FRptStock *window(const QString &heading) {
        // The window takes its heading, and with it the report to build, from the shared caption,
        // so this is set before the form is fetched.
        core::rt().vsStatementCaption = heading;
        auto *w =
            qobject_cast<forms::FRptStock *>(core::FormRegistry::instance().form("FRptStock"));
        w->show();
        return w;
    }
};

TEST_F(FRptStockTest, BuildsOnActivationUntilADrillDownClearsTheFlag) {
    TARVIK_REQUIRE_DATABASE();
    auto &s = core::rt();
    forms::FRptStock *w = window("Stock Position");
    EXPECT_EQ(w->heading(), "Stock Position");
    // With the flag off, activation must leave the grid at its heading row; with it on, the same
    // call builds the report.
    s.vbRefreshOnActivate = false;
    w->Form_Activate();
    EXPECT_EQ(w->grid().rows(), 1);
    s.vbRefreshOnActivate = true;
    InventorySelection grouped = period(year.start, year.end, true);
    grouped.heading = "Stock Position";
    w->setInventorySelection(grouped);
    w->Form_Activate();
    const int nut = rowOf(w->grid(), 9, "102");
    ASSERT_GT(nut, 0);
    EXPECT_EQ(w->grid().text(1, 0), "Hardware");

    // A double click clears the flag and hands the product over through the runtime, so that
    // closing the product record and returning here does not rebuild the list and lose the place
    // in it.
    w->GridTrial_DblClick(nut);
    EXPECT_FALSE(s.vbRefreshOnActivate);
    EXPECT_EQ(s.vnPMCODE, 102);
    EXPECT_TRUE(s.vbEditProduct);
    QWidget *record = core::FormRegistry::instance().loadedForm("FInvRecord");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(record->findChild<QTabWidget *>("STab")->currentIndex(), 0);

    // Coming back shows the same lines without a build; another heading is not taken over.
    company().exec("DELETE FROM QEL0004 WHERE PMCODE = 102");
    // The product has just been deleted and the caption changed: a rebuild would lose Nut's row,
    // and a window that read the caption again would change its heading. Neither may happen while
    // the flag is off.
    s.vsStatementCaption = "Price List";
    w->Form_Activate();
    EXPECT_EQ(w->heading(), "Stock Position");
    EXPECT_EQ(rowOf(w->grid(), 9, "102"), nut);
}

// More products than one block holds, a group running across a block boundary: each product's
// opening takes its own lines before the period, each group line comes once, and the window's
// grid scrolled to its end reads as the whole register.
TEST_F(FRptStockTest, TheStockRegisterReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    {
        // The loop makes about 1200 inserts, ten for each product, so they are grouped in one
        // transaction; it has to be committed before the reports read.
        platform::Transaction tx(company());
        company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (3, 'G3'), (4, 'G4')");
        // Sixty products go to each group. Every product opens with 5, sells 1 in May, before the
        // period, and i % 3 + 1 in August, so neighbouring products differ and a line given to the
        // wrong one is noticed.
        for (int i = 1; i <= 120; ++i) {
            const qint64 code = 1000 + i;
            addProduct(code, QByteArray("U" + QByteArray::number(i)).constData(), "Item", "Pcs",
                       i <= 60 ? 3 : 4, "0", "0");
            addUnit(code, "Pcs", "1", "5", "1", "1", "1");
            const QByteArray may = QByteArray::number(2 * code),
                             aug = QByteArray::number(2 * code + 1);
            document("SA", 10, 2 * code, {2026, 5, 1}, 2 * code, may.constData(),
                     {{code, "Pcs", "1"}});
            document("SA", 10, 2 * code + 1, {2026, 8, 1}, 2 * code + 1, aug.constData(),
                     {{code, "Pcs", QByteArray::number(i % 3 + 1).constData()}});
        }
        tx.commit();
    }
    const InventorySelection sel = period({2026, 7, 1}, year.end, true);
    const auto whole = stockRegister(company(), year, sel);
    int groupLines = 0;
    for (int r = 1; r < whole.rows(); ++r) {
        groupLines += whole.text(r, 0) == "G3" || whole.text(r, 0) == "G4";
        // Column 9 holds the code on a product's opening line; where it is empty the conversion
        // gives 0, so movement and group lines are passed over, as are the four products of SetUp.
        const qint64 code = whole.text(r, 9).toLongLong();
        if (code > 1000) {
            const int i = int(code - 1000);
            ASSERT_EQ(whole.text(r, 6), "4.00 ") << code; // 5 less May's 1
            ASSERT_EQ(whole.text(r + 1, 6), QString::number(4 - (i % 3 + 1)) + ".00 ") << code;
        }
    }
    // A group that runs over a block boundary must not print its line again at the start of the
    // next block.
    EXPECT_EQ(groupLines, 2);

    // Form_Activate builds only while this flag is on, and a drill-down switches it off.
    core::rt().vbRefreshOnActivate = true;
    forms::FRptStock *w = window("Stock Register");
    w->setInventorySelection([&] {
        InventorySelection s = sel;
        s.heading = "Stock Register";
        return s;
    }());
    w->Form_Activate();
    test::expectScrolledToEndAsWhole(w->GridTrial->model(), whole);
}

// The stock summaries over more products than one block holds, a group running across a block
// boundary: each product's figures, each group line once (the products never sold drop the lines
// of groups whose products all sold, over a whole first block of them), and the window's grid
// scrolled to its end reads as the whole report, which sums the year's lines in one pass.
TEST_F(FRptStockTest, TheStockSummariesReadInBlocksAsTheyDoWhole) {
    TARVIK_REQUIRE_DATABASE();
    {
        platform::Transaction tx(company());
        company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (3, 'G3'), (4, 'G4')");
        // Every product of the first two groups sells in May too.
        qint64 tranId = 5000;
        // With these May sales, nothing of Hardware or Stationery is unsold in that month, so the
        // list of products never sold must drop both groups. Ink has no Pcs unit and is sold in
        // its own Btl.
        for (qint64 code : {101, 102, 201, 202}) {
            // Numbering starts at 5001, clear of the documents of SetUp and of the loop below,
            // which uses 2002 to 2240.
            const QByteArray no = QByteArray::number(++tranId);
            document("SA", 10, tranId, {2026, 5, 2}, tranId, no.constData(),
                     {{code, code == 202 ? "Btl" : "Pcs", "1"}});
        }
        for (int i = 1; i <= 120; ++i) {
            const qint64 code = 1000 + i;
            addProduct(code, QByteArray("U" + QByteArray::number(i)).constData(), "Item", "Pcs",
                       i <= 60 ? 3 : 4, "0", "0");
            addUnit(code, "Pcs", "1", "5", "1", "1", "1");
            // G3 sells in May, every third product of G4 in August.
            if (i <= 60 || i % 3 == 0) {
                const QByteArray no = QByteArray::number(2 * code);
                document("SA", 10, 2 * code, {2026, i <= 60 ? 5 : 8, 1}, 2 * code, no.constData(),
                         {{code, "Pcs", "1"}});
            }
        }
        tx.commit();
    }
    // Product 1063 sells in August: over the year it closes at 5 - 1 = 4, but for May it counts as
    // never sold and closes at 5. The products of G3 sold in May and are missing there, shown as
    // (none).
    const struct {
        const char *heading;
        InventorySelection selection;
        QStringList groups;  // the group lines, in order
        int closingCol;      // the column of a product's closing figure
        QStringList closing; // of 1001 and 1060 (G3), 1063 (G4, sold in August) and 1064 (G4)
    } cases[] = {
        {"Stock Position",
         period(year.start, year.end, true),
         {"Hardware", "Stationery", "G3", "G4"},
         3,
         {"4.00 ", "4.00 ", "4.00 ", "5.00 "}},
        {"Consolidated Stock",
         period(year.start, year.end, true),
         {"Hardware", "Stationery", "G3", "G4"},
         5,
         {"4.00   ", "4.00   ", "4.00   ", "5.00   "}},
        // The sales of the period alone count: 1063 is listed.
        {"Products Never Sold",
         period({2026, 5, 1}, {2026, 5, 31}, true),
         {"G4"},
         5,
         {"(none)", "(none)", "5.00   ", "5.00   "}},
    };
    for (const auto &c : cases) {
        const StockReport report = stockReportOf(c.heading);
        const auto whole = report == StockReport::StockPosition
                               ? stockPosition(company(), year, c.selection)
                           : report == StockReport::ConsolidatedStock
                               ? consolidatedStock(company(), year, c.selection)
                               : productsNeverSold(company(), year, c.selection);
        QStringList groups;
        // Group lines are found by their background colour, so the test needs no list of names and
        // would also notice an unexpected or repeated group.
        for (int r = 1; r < whole.rows(); ++r)
            if (whole.cell(r, 0).back)
                groups << whole.text(r, 0);
        EXPECT_EQ(groups, c.groups) << c.heading;
        QStringList closing;
        for (qint64 code : {1001, 1060, 1063, 1064}) {
            const int r = rowOf(whole, 9, QString::number(code));
            closing << (r < 0 ? QStringLiteral("(none)") : whole.text(r, c.closingCol));
        }
        EXPECT_EQ(closing, c.closing) << c.heading;

        core::rt().vbRefreshOnActivate = true;
        forms::FRptStock *w = window(c.heading);
        w->setInventorySelection([&] {
            InventorySelection s = c.selection;
            s.heading = c.heading;
            return s;
        }());
        w->Form_Activate();
        test::expectScrolledToEndAsWhole(w->GridTrial->model(), whole);
        // Unloaded here so that the next heading starts with a new window and not with the rows
        // and selection of this one.
        core::FormRegistry::instance().unloadForm("FRptStock");
    }
}

// The price list does not depend on a period, so a period text left by an earlier report must be
// removed from the label.
TEST_F(FRptStockTest, ThePriceListReadsTheChosenProductAndClearsThePeriodLine) {
    TARVIK_REQUIRE_DATABASE();
    forms::FRptStock *w = window("Price List");
    w->lblAsOn->setText("From  01/Apr/2026  To 31/Mar/2027");
    // The window reads the product from the shared runtime and not from a selection. Nut has one
    // unit, so the grid is heading, group line and one row.
    core::rt().vnPMCODE = 102;
    w->PriceList();
    EXPECT_EQ(w->lblAsOn->text(), "");
    ASSERT_EQ(w->grid().rows(), 3);
    EXPECT_EQ(w->grid().text(2, 10), "102");
}

} // namespace
