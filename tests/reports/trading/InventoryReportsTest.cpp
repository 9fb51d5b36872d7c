/*
 * Checks the pieces behind the inventory reports without their window: the node list and its
 * rights, the UK VAT return, and the purchase order formula, print and views. ukVatReportPrint()
 * and purchaseOrderPrint() build a TemplatePrint with file name, formula and parameter fields;
 * engine::printTemplate() runs it, and the result is read from the report control's last preview.
 * The formula test works on plain values and needs no database. The others insert their own rows
 * first and then build the print.
 */
#include "TradingReportsFixture.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/trading/InventoryReportTree.h"
#include "reports/trading/PurchaseOrderReport.h"
#include "reports/trading/UkVatReport.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::trading;
namespace engine = tarvik::reports::engine;

namespace {

class InventoryReportsTest : public test::TradingReportsTest {
protected:
    // Reads whatever was printed last, so call it straight after a print that succeeded. Without a
    // preview the text is empty, and checks that something is absent would then pass for nothing.
    QString printedText() {
        const auto *preview = engine::reportControl().lastPreview();
        return preview ? engine::textDump(preview->report()) : QString();
    }
};

TEST_F(InventoryReportsTest, TheTreeHoldsItsNodesInOrderAndEveryRightIsSeeded) {
    TARVIK_REQUIRE_DATABASE();
    const auto &nodes = inventoryNodes();
    ASSERT_EQ(nodes.size(), 47u);
    EXPECT_EQ(nodes.front().key, "POP");
    EXPECT_EQ(nodes[5].key, "Purchase Order Report");
    EXPECT_EQ(nodes[21].caption, "Quant.Sales Summary");
    EXPECT_EQ(nodes[39].key, "VAT Report");
    EXPECT_EQ(nodes.back().key, "DealerPerform");
    EXPECT_EQ(inventoryNodeAction("VAT Report").rightsCode, "12.06.02");
    EXPECT_EQ(inventoryNodeAction("QuantitativeSUM").rightsCode, "12.02.08.01");
    EXPECT_EQ(inventoryNodeAction("General").rightsCode, "");
    QStringList missing;
    for (const InventoryNode &n : nodes) {
        const QString right = inventoryNodeAction(n.key).rightsCode;
        if (right.isEmpty())
            continue;
        // Each right and every folder above it is a row of the module tree.
        for (QString mid = right; !mid.isEmpty(); mid = mid.section('.', 0, -2))
            if (system().scalar("SELECT COUNT(*) FROM MODULES WHERE MID = ?", {mid}).toInt() != 1)
                missing << mid;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // This counts the rows of module 12, not the nodes of the tree. The dot in the pattern keeps
    // out codes such as 120.
    EXPECT_EQ(
        system().scalar("SELECT COUNT(*) FROM MODULES WHERE MID = '12' OR MID LIKE '12.%'").toInt(),
        47);
}

TEST_F(InventoryReportsTest, UkVatReturnTakesTheVatReturnsSumsAndPrintsThemBack) {
    TARVIK_REQUIRE_DATABASE();
    // Address lines that are NULL or empty must leave no blank line behind. Only the name and the
    // postcode remain, both in capitals.
    company().exec("UPDATE QEL0001 SET CHEAD = 'Tarvik Travel', CSTREET = NULL, CSTREET2 = '', "
                   "CTOWN = NULL, CCOUNTRY = NULL, CPIN = 'ab1 2cd', CVATNO = 'GB 123' "
                   "WHERE YEARID = '2026'");
    // Type 11 is taken from type 10, and type 13 from type 12. Box 1 is 17.50 - 35.00 = -17.50 and
    // box 4 is 7.00 - 10.50 = -3.50. Box 5 is box 3 less box 4, -17.50 + 3.50 = -14.00. The net
    // sums are 100 - 200 = -100.00 in box 6 and 40 - 60 = -20.00 in box 7.
    vatLine(10, {2026, 5, 1}, "100.00", "17.50");
    vatLine(11, {2026, 5, 2}, "200.00", "35.00");
    vatLine(12, {2026, 5, 3}, "40.00", "7.00");
    vatLine(13, {2026, 5, 4}, "60.00", "10.50");
    vatLine(12, {2026, 7, 1}, "1000.00", "175.00"); // after the period
    vatLine(99, {2026, 5, 5}, "5.00", "5.00");      // a type of no box

    const engine::TemplatePrint p =
        ukVatReportPrint(company(), year, {2026, 5, 1}, {2026, 6, 30}, "");
    // Keyed by field index, with the field's name and value in the text. The period "6 26" is the
    // month and short year of the last day, 30 June 2026.
    const std::map<int, QString> expected = {
        {0, " Address; TARVIK TRAVEL\r\nAB1 2CD ;true"},
        {1, " RegNo; GB 123 ;true"},
        {2, " Period; 6 26 ;true"},
        {3, " ForThePeriodFrom; 01 May 2026 ;true"},
        {4, " ForThePeriodTo; 30 Jun 2026 ;true"},
        {5, " ReturnDueDate;  ;true"},
        {6, " 1; -17.50 ;true"},
        {7, " 2; 0.00 ;true"},
        {8, " 3; -17.50 ;true"},
        {9, " 4; -3.50 ;true"},
        {10, " 5; -14.00 ;true"},
        {11, " 6; -100.00 ;true"},
        {12, " 7; -20.00 ;true"},
        {13, " 8; 0.00 ;true"},
        {14, " 9; 0.00 ;true"},
    };
    // Comparing the whole map also catches a field too many, not just a wrong value.
    EXPECT_EQ(p.parameterFields, expected);
    EXPECT_EQ(p.fileName, "UKVATReport.rpt");
    // The return carries its figures as parameters and needs no data source, which is why the
    // control's source name is empty after the print.
    EXPECT_FALSE(p.connect);
    EXPECT_TRUE(p.selectionFormula.isEmpty());
    EXPECT_FALSE(p.statement);

    ASSERT_TRUE(engine::printTemplate(p)) << responder.lastText().toStdString();
    EXPECT_EQ(engine::reportControl().dataSourceName(), "");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // A missing tool fails the test instead of skipping it, so the check of the PDF cannot drop
    // out unnoticed.
    if (pdftotext.isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) is needed to read the PDF back";
    const QString pdf = QDir(db().folder()).filePath("ukvat.pdf");
    engine::ReportRenderer::writePdf(engine::reportControl().lastPreview()->report(), pdf);
    QProcess reader;
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("-17.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("-100.00"));
    EXPECT_TRUE(text.contains("AB1 2CD"));

    // A due date that reads as a date is written as the others; no year row, no company block.
    company().exec("DELETE FROM QEL0001");
    // None of the lines above falls in April, so box 1 reads 0.00 and is not left empty.
    const engine::TemplatePrint q =
        ukVatReportPrint(company(), year, {2026, 4, 1}, {2026, 4, 30}, "07/Jun/2026");
    EXPECT_EQ(q.parameterFields.at(0), " Address;  ;true");
    EXPECT_EQ(q.parameterFields.at(5), " ReturnDueDate; 07 Jun 2026 ;true");
    EXPECT_EQ(q.parameterFields.at(6), " 1; 0.00 ;true");
}

// The starting point for the cases below: both dates, products 5 to 9, posted orders and no
// supplier. The year 2006 becomes part of the view and file names.
PurchaseOrderChoice workedExample() {
    PurchaseOrderChoice c;
    c.yearId = "2006";
    c.from = {2006, 4, 1};
    c.to = {2007, 3, 31};
    c.fromText = "01/Apr/2006";
    c.toText = "31/Mar/2007";
    c.productFrom = {"Five", 5};
    c.productTo = {"Nine", 9};
    c.status = PostingStatus::Posted;
    c.statusText = "Posted";
    return c;
}

TEST(PurchaseOrderFormulaTest, PiecesEnterOnlyWhenTheirBoxesAreFilled) {
    struct Case {
        const char *name;
        std::function<void(PurchaseOrderChoice &)> change;
        const char *formula;
    };
    const Case cases[] = {
        {"worked example", [](PurchaseOrderChoice &) {},
         "{QPOPDetails_2006.BDATE} in Date(2006,04,01) to Date(2007,03,31) AND "
         "{QPOPDetails_2006.PMCODE} in 5 to 9 AND {QPOPDetails_2006.POSTEDYN}='Y' AND "
         "{QPOPDetails_2006.STATUS}<>4"},
        {"summary: no product piece, even with the hidden boxes filled",
         [](PurchaseOrderChoice &c) { c.summary = true; },
         "{QPOPSummary_2006.BDATE} in Date(2006,04,01) to Date(2007,03,31) AND "
         "{QPOPSummary_2006.POSTEDYN}='Y' AND {QPOPSummary_2006.STATUS}<>4"},
        {"no dates, only Supplier To, not posted",
         [](PurchaseOrderChoice &c) {
             // Default dates are invalid QDate values, and the formula then has no date piece at
             // all.
             c.from = c.to = {};
             c.productFrom = c.productTo = {};
             // A To without a From adds nothing, so code 12 does not appear in the formula.
             c.supplierTo = {"Acme", 12};
             c.status = PostingStatus::NotPosted;
         },
         "{QPOPDetails_2006.POSTEDYN}='' AND {QPOPDetails_2006.STATUS}<>4"},
        {"only From picked: one code; a typed name without a pick adds nothing",
         [](PurchaseOrderChoice &c) {
             c.from = c.to = {};
             c.productFrom = {"Five", 5};
             c.productTo = {};
             // Code 0 means that the name was typed and not picked. The supplier To below has a
             // code, but without a picked From it is no range either.
             c.supplierFrom = {"Typed Ltd", 0};
             c.supplierTo = {"Acme", 9000000000};
             // All drops the POSTEDYN piece. The STATUS<>4 piece stays whatever the status chosen.
             c.status = PostingStatus::All;
         },
         "{QPOPDetails_2006.PMCODE} = 5 AND {QPOPDetails_2006.STATUS}<>4"},
        {"supplier range with 64-bit codes",
         [](PurchaseOrderChoice &c) {
             c.from = c.to = {};
             c.productFrom = c.productTo = {};
             // These codes are larger than a 32-bit integer can hold (2147483647), so a narrowing
             // anywhere on the way into the text would show.
             c.supplierFrom = {"A", 9000000000};
             c.supplierTo = {"B", 9000000001};
         },
         "{QPOPDetails_2006.PRTYCODE} in 9000000000 to 9000000001 AND "
         "{QPOPDetails_2006.POSTEDYN}='Y' AND {QPOPDetails_2006.STATUS}<>4"},
    };
    for (const Case &c : cases) {
        // Each case changes a fresh copy, so the cases do not depend on their order.
        PurchaseOrderChoice choice = workedExample();
        c.change(choice);
        EXPECT_EQ(purchaseOrderFormula(choice), c.formula) << c.name;
    }

    const engine::TemplatePrint details = purchaseOrderPrint(workedExample());
    EXPECT_EQ(details.fileName, "CrptPOPDetails_2006.rpt");
    EXPECT_EQ(details.parameterFields.size(), 7u);
    EXPECT_EQ(details.parameterFields.at(0), " DFrom; 01/Apr/2006 ;true");
    EXPECT_EQ(details.parameterFields.at(4), " Status; Posted ;true");
    EXPECT_EQ(details.parameterFields.at(6), " PTo; Nine ;true");
    EXPECT_TRUE(details.connect);
    PurchaseOrderChoice summary = workedExample();
    summary.summary = true;
    const engine::TemplatePrint s = purchaseOrderPrint(summary);
    EXPECT_EQ(s.fileName, "CrptPOPSummary_2006.rpt");
    // Two fewer than the details print, which has seven with the product To at index 6.
    EXPECT_EQ(s.parameterFields.size(), 5u);
    EXPECT_EQ(postingStatus("Not-Posted"), PostingStatus::NotPosted);
    // A text that is no known status falls back to All and is not refused.
    EXPECT_EQ(postingStatus("anything"), PostingStatus::All);
}

TEST_F(InventoryReportsTest, PurchaseOrderReportsListOnlyTheChosenOrders) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "S1", "Alpha Supplies", 1, 3);
    addParty(7002, "S2", "Beta Supplies", 1, 3);
    product(5, "Widget");
    product(7, "Gadget");
    product(12, "Outside");
    // Only the line for product 5 lies in the range 5 to 9. The 99.00 of product 12 must stay out,
    // although its order is printed.
    order(1, {2026, 5, 1}, 7001, "Y", 0, {{5, "10.00"}, {12, "99.00"}});
    order(2, {2026, 5, 2}, 7002, "", 0, {{7, "20.00"}});
    order(3, {2026, 5, 3}, 7001, "Y", 4, {{7, "30.00"}}); // status 4: never printed
    order(4, {2027, 1, 3}, 7002, "Y", 0, {{7, "40.00"}}); // outside the dates
    // Product 9 was never added to the products, yet the order must be listed and its 50.00
    // counted. It also tests that the upper end of the range is included.
    order(5, {2026, 5, 4}, 7002, "Y", 0, {{9, "50.00"}});

    PurchaseOrderChoice c;
    c.yearId = year.yearId;
    c.from = {2026, 4, 1};
    c.to = {2026, 12, 31};
    c.productFrom = {"Widget", 5};
    c.productTo = {"Nine", 9};
    c.status = PostingStatus::Posted;
    c.statusText = "Posted";
    ASSERT_TRUE(engine::printTemplate(purchaseOrderPrint(c))) << responder.lastText().toStdString();
    QString text = printedText();
    EXPECT_TRUE(text.contains("PO1")) << text.toStdString();
    EXPECT_TRUE(text.contains("PO5"));
    EXPECT_TRUE(text.contains("Widget"));
    for (const char *absent : {"PO2", "PO3", "PO4", "Outside"})
        EXPECT_FALSE(text.contains(absent)) << absent;
    EXPECT_TRUE(text.contains("60.00")); // 10.00 + 50.00

    // The summary of the not-posted orders: one row per order, with the supplier's name.
    c.summary = true;
    // The product range 5 to 9 is still set, but the summary ignores it. Order 2 is the only one
    // with an empty posted mark.
    c.status = PostingStatus::NotPosted;
    c.statusText = "Not-Posted";
    ASSERT_TRUE(engine::printTemplate(purchaseOrderPrint(c)));
    text = printedText();
    EXPECT_TRUE(text.contains("PO2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Beta Supplies"));
    EXPECT_FALSE(text.contains("PO1"));
}

// A company of version 27: the order header as first shipped, with an order. The upgrade adds
// the columns the views read, to the template and the year, and creates the year's views.
TEST_F(InventoryReportsTest, AnOlderCompanyGetsThePurchaseOrderViews) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The views go first, since they read the tables that are dropped next and the upgrade has to
    // create them anew.
    for (const char *view : {"QPOPSummary_2026", "QPOPDetails_2026"})
        co.exec(QStringLiteral("DROP VIEW %1").arg(view));
    for (const char *t : {"QEL0008PO_", "QEL0008PO_2026"}) {
        platform::dialect::dropTable(co, t);
        co.exec(QStringLiteral("CREATE TABLE %1 (TRANID BIGINT NOT NULL, BNO VARCHAR(30), "
                               "PRTYCODE BIGINT)")
                    .arg(t));
    }
    co.exec("INSERT INTO QEL0008PO_2026 (TRANID, BNO, PRTYCODE) VALUES (8, 'PO8', 7001)");
    // The stamp sets the version that the upgrade starts from, so it must be in place before
    // upgrade() is called.
    platform::schema::stamp(co, platform::schema::Family::Company, 30);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    // The old row had neither column. A NULL would also read as "" and 0 here, so these checks
    // accept a NULL as well as a filled-in default.
    EXPECT_EQ(co.scalar("SELECT POSTEDYN FROM QPOPSummary_2026 WHERE TRANID = 8").toString(), "");
    EXPECT_EQ(co.scalar("SELECT STATUS FROM QPOPSummary_2026 WHERE TRANID = 8").toInt(), 0);
    // The old order has no item lines. The details view must exist and answer the query, but with
    // no rows.
    EXPECT_EQ(co.scalar("SELECT COUNT(*) FROM QPOPDetails_2026").toInt(), 0);
    // The template table is checked besides the year's own. Case is ignored because PostgreSQL
    // folds unquoted column names to lower case.
    EXPECT_TRUE(co.columnNames("SELECT * FROM QEL0008PO_").contains("BDATE", Qt::CaseInsensitive));
}

} // namespace
