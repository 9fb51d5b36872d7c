#include "reports/trading/SalesCategoryReport.h"
#include "TradingReportsFixture.h"
#include "core/ui/FormContracts.h"
#include "reports/trading/MonthlyReport.h"
#include "reports/trading/forms/FMonthLyRpt.h"
#include "reports/trading/forms/FRptCataGory.h"
#include "support/GoldenGrid.h"
#include "support/StatementPlans.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::trading;

namespace {

QString golden(const char *name) {
    return test::sourcePath(QStringLiteral(TARVIK_STOCK_GOLDEN "/")) + QLatin1String(name) + ".txt";
}

// The invoice numbers of a category grid, top to bottom.
QStringList invoicesOf(const reports::engine::ReportGrid &g) {
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        if (!g.text(r, 0).isEmpty())
            out << g.text(r, 0);
    return out;
}

// Three invoices: "101" with overlapping headings entered out of text order, a heading over no
// line and a line outside every heading; "102" without headings (a lower TRANID, so listed
// first) for a customer without a name; "103" near the year's end, with a line of a product
// that is not on file (not listed).
class SalesCategoryTest : public test::TradingReportsTest {
protected:
    void SetUp() override {
        TradingReportsTest::SetUp();
        if (IsSkipped())
            return;
        product(101, "Bolt");
        product(102, "Nut");
        product(103, "Washer");
        invoice(5, "101", {2026, 5, 10}, 7, "Acme Ltd", "1",
                {{1, 101, "2", "1.5", "3"},
                 {2, 102, "10", "0.25", "2.5"},
                 {3, 103, "4", "0.1", "0.4"},
                 {4, 101, "1", "1.5", "1.5"}});
        heading(5, "Tools", 1, 2);
        heading(5, "Fixings", 2, 3);
        heading(5, "Spare", 8, 9);
        invoice(3, "102", {2026, 6, 1}, 8, nullptr, "0", {{1, 102, "3", "0.25", "0.75"}});
        invoice(9, "103", {2027, 2, 1}, 7, "Acme Ltd", "1",
                {{1, 101, "6", "1.5", "9"}, {2, 999, "1", "1", "1"}});
        heading(9, "Hardware", 1, 2);
    }

    struct Line {
        int slno;
        qint64 product;
        const char *qty, *rate, *amount;
    };
    void invoice(qint64 tranId, const char *bno, const QDate &date, qint64 customer,
                 const char *name, const char *mode, const std::vector<Line> &lines) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                                      "PRTYNAME, MODE) VALUES (?, 10, ?, ?, ?, ?, ?)")
                           .arg(year.table("QEL0008SA_")),
                       {tranId, bno, date, customer, name ? QVariant(name) : QVariant(), mode});
        for (const Line &l : lines)
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                          "RATE, AMT, SLNO) VALUES (?, 10, ?, 'Pcs', ?, ?, ?, ?)")
                               .arg(year.table("QEL0009SA_")),
                           {tranId, l.product, l.qty, l.rate, l.amount, l.slno});
    }
    void heading(qint64 tranId, const char *text, int from, int to) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, SACATAGORY, ROWFROM, ROWTO) "
                                      "VALUES (?, ?, ?, ?)")
                           .arg(year.table("QELCATSA_")),
                       {tranId, text, from, to});
    }
    reports::engine::ReportGrid report(SalesCategoryCriteria c = {}) {
        if (!c.from.isValid()) {
            c.from = year.start;
            c.to = year.end;
        }
        return SalesCatagoryReport(company(), year, c);
    }
};

TEST_F(SalesCategoryTest, ListsHeadingsInTextOrderWithTheLinesOfTheirRanges) {
    TARVIK_REQUIRE_DATABASE();
    const auto g = report();
    test::expectGoldenGrid(golden("sales-category-year"), g);

    // "102" has no headings: its invoice row, one empty row, then the next invoice.
    EXPECT_EQ(g.text(1, 0), "102");
    EXPECT_EQ(g.text(1, 2), "");
    EXPECT_EQ(g.text(1, 3), "Cash");
    EXPECT_TRUE(g.text(2, 4).isEmpty());
    EXPECT_EQ(g.text(3, 0), "101");
    EXPECT_EQ(g.text(3, 1), "10/05/26");
    EXPECT_EQ(g.text(3, 3), "Credit");
    // "Fixings" before "Tools" though entered after it and over later lines; line 2 is under
    // both; line 4 lies in no range; "Spare" covers no line and gets no total.
    const QStringList descriptions = [&] {
        QStringList d;
        for (int r = 4; r <= 13; ++r)
            d << g.text(r, 4);
        return d;
    }();
    EXPECT_EQ(descriptions,
              (QStringList{"Fixings", "    Nut [ 102 ]", "    Washer [ 103 ]",
                           "   Category Total ------->     ", "Spare", "Tools", "    Bolt [ 101 ]",
                           "    Nut [ 102 ]", "   Category Total ------->     ", ""}));
    EXPECT_EQ(g.text(7, 6), "14.00");
    EXPECT_EQ(g.text(7, 8), "2.90   ");
    EXPECT_EQ(g.text(12, 6), "12.00");
    EXPECT_EQ(g.text(12, 8), "5.50   ");
    EXPECT_EQ(g.cell(12, 4).back, 0xFFEDE6u);
    EXPECT_FALSE(g.cell(9, 4).back.has_value());
    EXPECT_EQ(g.text(14, 0), "103");
}

TEST_F(SalesCategoryTest, CustomerBillAndPeriodChooseTheInvoices) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *name;
        SalesCategoryCriteria criteria;
        QStringList invoices;
    } cases[] = {
        {"everything", {}, {"102", "101", "103"}},
        {"one customer", {.customer = 7}, {"101", "103"}},
        {"customer and bill", {.customer = 7, .billTranId = 9}, {"103"}},
        {"bill alone", {.billTranId = 3}, {"102"}},
        {"bill of another customer", {.customer = 8, .billTranId = 5}, {}},
        {"May", {.from = QDate(2026, 5, 1), .to = QDate(2026, 5, 31)}, {"101"}},
    };
    for (const auto &c : cases) {
        const auto g = report(c.criteria);
        EXPECT_EQ(invoicesOf(g), c.invoices) << c.name;
        if (c.invoices.isEmpty()) {
            EXPECT_EQ(g.text(0, 0), "Inv.No") << c.name;
            EXPECT_EQ(g.rows(), 50) << c.name;
        }
    }
}

// A travel invoice (INVTYPE 1) keeps its payment mode's position in MODE: 0 credit, 1 card, 2 cash,
// 3 bank; a stock invoice 1 for credit and 0 for cash.
TEST_F(SalesCategoryTest, ATravelInvoiceShowsItsPaymentModeByItsOwnMeaning) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *mode;
        QVariant invType;
        const char *shown;
    } cases[] = {
        {"0", 1, "Credit"}, {"1", 1, "Card Payment"},    {"2", 1, "Cash"},
        {"3", 1, "Bank"},   {"1", QVariant(), "Credit"}, {"0", QVariant(), "Cash"},
        {"1", 0, "Credit"},
    };
    for (const auto &c : cases) {
        company().exec(QStringLiteral("UPDATE %1 SET MODE = ?, INVTYPE = ? WHERE BNO = '103'")
                           .arg(year.table("QEL0008SA_")),
                       {c.mode, c.invType});
        const auto g = report({.customer = 7, .billTranId = 9});
        ASSERT_EQ(g.text(1, 0), "103");
        EXPECT_EQ(g.text(1, 3), c.shown) << c.mode << " " << c.invType.toString().toStdString();
    }
}

// One customer's report reads that customer's invoices, their headings and their lines by their
// TRANIDs, never every heading between its first invoice and its last.
TEST_F(SalesCategoryTest, OneCustomerReadsOnlyItsOwnInvoices) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans read are SQLite's";
    const QString plans = test::plansOfStatements(company(), [&] {
        EXPECT_EQ(invoicesOf(report({.customer = 7})), (QStringList{"101", "103"}));
    });
    const QString byTranId = "USING INDEX %1TRANID (TRANID=?)";
    EXPECT_TRUE(plans.contains("SEARCH K " + byTranId.arg(year.table("QELCATSA_"))))
        << plans.toStdString();
    EXPECT_FALSE(plans.contains("SCAN K")) << plans.toStdString();
    EXPECT_FALSE(plans.contains(QRegularExpression("SCAN H( |$)"))) << plans.toStdString();
}

// The year's first block walks the invoices in TRANID order, on both back ends, with the tables
// analysed as in a company in use (and on SQLite reads the block's headings by their TRANIDs):
// the year's invoices are never sorted before the first screen.
TEST_F(SalesCategoryTest, TheYearsFirstBlockWalksTheInvoicesByTranId) {
    TARVIK_REQUIRE_DATABASE();
    const QString sequence = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 3000) ";
    company().exec(sequence + QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, "
                                             "PRTYCODE, PRTYNAME, MODE) SELECT 100 + i, 10, "
                                             "'B' || i, ?, 7, 'Acme Ltd', '1' FROM n")
                                  .arg(year.table("QEL0008SA_")),
                   {QDate(2026, 9, 1)});
    company().exec(sequence + QStringLiteral("INSERT INTO %1 (TRANID, SACATAGORY, ROWFROM, ROWTO) "
                                             "SELECT 100 + i, 'Goods', 1, 2 FROM n")
                                  .arg(year.table("QELCATSA_")));
    for (const char *table : {"QEL0008SA_", "QELCATSA_", "QEL0009SA_"})
        company().exec(QStringLiteral("ANALYZE ") + year.table(table));
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    const auto rows = salesCategoryRows(company(), year, {.from = year.start, .to = year.end});
    const auto ran = test::statementsRun(company(), year.table("QEL0008SA_"),
                                         [&] { EXPECT_FALSE(rows->read({}).rows.empty()); });
    ASSERT_EQ(ran.size(), 2u);
    const QRegularExpression yearScan("Seq Scan on qel0008sa_");
    for (const auto &[sql, params] : ran) {
        const QString plan = test::planSteps(company(), sql, params).join('\n');
        const bool block = sql.contains("IN ("); // the block's rows, by its TRANIDs
        if (sqlite && block)
            EXPECT_FALSE(plan.contains("SCAN K")) << plan.toStdString();
        else if (sqlite)
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        else if (!block) // a block's few hundred rows: the server may scan a table this small
            EXPECT_FALSE(plan.contains(yearScan) || plan.contains("Sort") ||
                         plan.contains("Bitmap"))
                << plan.toStdString();
    }
}

// A sales window stand-in that records what the drill-down asked for.
class SalesWindowStandIn : public QWidget, public core::SalesDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::SalesDocumentWindow)
public:
    SalesWindowStandIn() { setObjectName("FSales"); }
    void DisplaySalesDetails(const QString &n, int t) override {
        calls << n + ':' + QString::number(t);
    }
    void DisplaySalesReturnDetails(const QString &, int) override {}
    void DisplayOrderDetails(const QString &, int) override {}
    QStringList calls;
};

// A travel invoice window stand-in that records the folder documents it was asked to show.
class TravelInvoiceStandIn : public QWidget, public core::TravelInvoiceWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::TravelInvoiceWindow)
public:
    TravelInvoiceStandIn() { setObjectName("FInvoice"); }
    bool showFolderInvoice(const QString &folderNo, qint64 invoiceNo) override {
        calls << folderNo + ':' + QString::number(invoiceNo);
        return true;
    }
    QStringList calls;
};

TEST_F(SalesCategoryTest, ATravelInvoiceRowOpensTheTravelInvoiceWindow) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("UPDATE %1 SET INVTYPE = 1, FOLDERNO = 'F-1' WHERE BNO = '103'")
                       .arg(year.table("QEL0008SA_")));
    SalesWindowStandIn *sales = nullptr;
    TravelInvoiceStandIn *travel = nullptr;
    auto &forms = core::FormRegistry::instance();
    forms.registerForm("FSales", [&] { return sales = new SalesWindowStandIn; });
    forms.registerForm("FInvoice", [&] { return travel = new TravelInvoiceStandIn; });
    forms::FRptCataGory w;
    w.setInventorySelection(
        {.heading = "Sales Category Details", .from = year.start, .to = year.end, .recordCode = 7});
    w.GridTrial_DblClick(1);
    w.GridTrial_DblClick(12);
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->calls, (QStringList{"101:10"}));
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->calls, (QStringList{"F-1:103"}));
    forms.unloadForm("FSales");
    forms.unloadForm("FInvoice");
}

TEST_F(SalesCategoryTest, TheWindowBuildsOnHandOverAndOpensOnlyInvoiceRows) {
    TARVIK_REQUIRE_DATABASE();
    SalesWindowStandIn *sales = nullptr;
    core::FormRegistry::instance().registerForm("FSales",
                                                [&] { return sales = new SalesWindowStandIn; });
    forms::FRptCataGory w;
    EXPECT_EQ(w.windowTitle(), "Sales Catagory Wise Details");
    w.setInventorySelection(
        {.heading = "Sales Category Details", .from = year.start, .to = year.end, .recordCode = 7});
    EXPECT_EQ(invoicesOf(w.grid()), (QStringList{"101", "103"}));
    w.Form_Activate();
    EXPECT_EQ(w.lblAsOn->text(), " As on 01/Apr/2026 To 31/Mar/2027");

    // Titles, heading, line, total and empty rows open nothing.
    for (int row : {0, 2, 3, 5, 6, 11})
        w.GridTrial_DblClick(row);
    EXPECT_EQ(sales, nullptr);
    w.GridTrial_DblClick(1);
    w.GridTrial_DblClick(12);
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->calls, (QStringList{"101:10", "103:10"}));
    core::FormRegistry::instance().unloadForm("FSales");
}

// More invoices than one block holds: each invoice keeps its rows together across the block
// boundaries, in TRANID order, and the window's grid scrolled to its end reads as the whole
// report.
TEST_F(SalesCategoryTest, ReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    const int invoices = 610;
    QStringList expected{"102", "101", "103"};
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= invoices; ++i) {
            const qint64 tranId = 1000 + i;
            invoice(tranId, QByteArray::number(1000 + i).constData(), {2026, 7, 1 + i % 28}, 7,
                    "Acme Ltd", "1", {{1, 101, "1", "2", "2"}});
            if (i % 50 != 0)
                heading(tranId, "Tools", 1, 1);
            expected << QString::number(1000 + i);
        }
        tx.commit();
    }
    const auto whole = report();
    EXPECT_EQ(invoicesOf(whole), expected);
    // 610 invoices of 5 rows (invoice, heading, line, total, empty) less the 12 without a
    // heading's 3, the fixture's 18 rows, the heading band and the spare row.
    EXPECT_EQ(whole.rows(), 1 + 18 + invoices * 5 - 12 * 3 + 1);

    forms::FRptCataGory w;
    w.setInventorySelection(
        {.heading = "Sales Category Details", .from = year.start, .to = year.end});
    test::expectScrolledToEndAsWhole(w.GridTrial->model(), whole);
}

// The month titles are in the language of the machine: English here, whatever it is set to.
class MonthlyWindowTest : public test::TradingReportsTest {
protected:
    void SetUp() override {
        TradingReportsTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        TradingReportsTest::TearDown();
    }
};

TEST_F(MonthlyWindowTest, TitlesOnlyUnderTheMonthlyHeadingAndOnEveryRefresh) {
    auto &s = core::rt();
    s.vsStatementCaption = "Sales Statement";
    s.vbRefreshOnActivate = true;
    forms::FMonthLyRpt w;
    w.show();
    w.resize(w.width() + 10, w.height());
    w.Form_Activate();
    EXPECT_EQ(w.heading(), "Sales Statement");
    EXPECT_EQ(w.windowTitle(), "Sales Statement");
    EXPECT_EQ(w.grid().cols(), 0);

    s.vsStatementCaption = monthlyRepresentativeHeading;
    w.resize(w.width() + 10, w.height());
    w.Form_Activate();
    EXPECT_EQ(w.windowTitle(), "Representative Performance [Monthly.]");
    test::expectGoldenGrid(golden("monthly-headings"), w.grid());
    EXPECT_EQ(w.grid().rows(), 50);
    EXPECT_EQ(w.grid().cols(), 20);
    EXPECT_EQ(w.grid().text(0, 4), "April");
    EXPECT_EQ(w.grid().text(0, 12), "December");
    EXPECT_EQ(w.grid().text(0, 13), "Janauary");
    EXPECT_DOUBLE_EQ(w.grid().widthPercent(2), 18.5);
    EXPECT_TRUE(w.MSChart->children().isEmpty());

    // Every activation writes the titles afresh; without the refresh flag nothing changes.
    s.vbRefreshOnActivate = false;
    s.vsStatementCaption = "Sales Register";
    w.resize(w.width() + 10, w.height());
    w.Form_Activate();
    EXPECT_EQ(w.windowTitle(), "Sales Register");
    EXPECT_EQ(w.grid().text(0, 15), "March");
}

} // namespace

#include "SalesCategoryReportTest.moc"
#include "support/TestPaths.h"
