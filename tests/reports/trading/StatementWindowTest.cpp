#include "StatementGolden.h"
#include "TradingReportsFixture.h"
#include "core/ui/FormContracts.h"
#include "reports/trading/DayBooks.h"
#include "reports/trading/DocumentRegisters.h"
#include "reports/trading/DocumentStatements.h"
#include "reports/trading/StatementKinds.h"
#include "reports/trading/forms/FInvStateMent.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::trading;
namespace engine = tarvik::reports::engine;
using platform::Money;
using platform::Quantity;
using test::dumpStatement;
using test::expectGolden;

namespace {

struct Line {
    qint64 product;
    const char *qty, *rate, *amount;
    const char *unit = nullptr;
};

class StatementsTest : public test::TradingReportsTest {
protected:
    void SetUp() override {
        TradingReportsTest::SetUp();
        if (IsSkipped())
            return;
        product(1, "Widget");
        product(2, "Gadget");
        product(3, "Sprocket");
    }

    // A document of one of the four kinds with its lines (SLNO in the order given).
    void document(DocumentKind kind, qint64 tranId, const QString &number, const QDate &date,
                  qint64 party, const QVariant &name, const char *net,
                  const std::vector<Line> &lines, const char *freight = "0",
                  const char *tax = "0") {
        const DocumentTables t = documentTables(kind);
        if (t.sales)
            company().exec(
                QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                               "PRTYNAME, MODE, NETAMT%2) VALUES (?, ?, ?, ?, ?, ?, "
                               "'1', ?%3)")
                    .arg(year.table(t.header), t.hasTaxTotal ? ", LT" : "",
                         t.hasTaxTotal ? ", ?" : ""),
                QVariantList{tranId, t.vrType, number, date, party, name, m(net).toVariant()} +
                    (t.hasTaxTotal ? QVariantList{m(tax).toVariant()} : QVariantList{}));
        else
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                                          "PRTYNAME, MODE, NETAMT, FRIGHTPUR, NETTAXPUR) VALUES "
                                          "(?, ?, ?, ?, ?, ?, '0', ?, ?, ?)")
                               .arg(year.table(t.header)),
                           {tranId, t.vrType, number, date, party, name, m(net).toVariant(),
                            m(freight).toVariant(), m(tax).toVariant()});
        int slno = 0;
        for (const Line &l : lines) {
            ++slno;
            company().exec(
                QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, AMT%2) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?%3)")
                    .arg(year.table(t.lines), t.sales ? ", SLNO" : "", t.sales ? ", ?" : ""),
                QVariantList{tranId, t.vrType, l.product,
                             l.unit ? QVariant(QString::fromLatin1(l.unit)) : QVariant(),
                             Quantity::parse(l.qty).toVariant(), m(l.rate).toVariant(),
                             m(l.amount).toVariant()} +
                    (t.sales ? QVariantList{slno} : QVariantList{}));
        }
    }
    void taxCode(qint64 taxNo, const char *accountName, qint64 account) {
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXACNAME, TAXACCCODE) VALUES (?, ?, ?)",
                       {taxNo, accountName, account});
    }
    void nominalLine(qint64 tranId, qint64 account, const char *debit, const char *credit) {
        company().exec(
            QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT, "
                           "TRANID) VALUES (?, ?, 10, ?, ?, ?, ?)")
                .arg(year.table("QEL0013_")),
            {QDate(2026, 5, 1), tranId, account, m(debit).toVariant(), m(credit).toVariant(),
             tranId});
    }
    void extraLine(qint64 tranId, qint64 account, const char *name, const char *debit,
                   const char *credit) {
        company().exec(QStringLiteral("INSERT INTO %1 (NACCODE, NANAME, DRAMT, CRAMT, TRANID) "
                                      "VALUES (?, ?, ?, ?, ?)")
                           .arg(year.table("QEL0089SA_")),
                       {account, name, m(debit).toVariant(), m(credit).toVariant(), tranId});
    }
    InventorySelection selection(const QString &heading, qint64 party = 0) const {
        return {.heading = heading, .from = year.start, .to = year.end, .recordCode = party};
    }

    // Two sales invoices (the first with two lines, VAT on one tax account and one extra line;
    // the second of another customer with one line) and an invoice outside the period.
    void sales() {
        taxCode(1, "VAT on Sales", 901);
        taxCode(2, "Zero Rated", 902);
        document(DocumentKind::Sale, 101, "1", QDate(2026, 5, 1), 7, "Acme Ltd", "147.50",
                 {{1, "2", "50", "100", "Box"}, {2, "1", "25", "25"}}, "0", "17.50");
        nominalLine(101, 901, "0", "17.50");
        extraLine(101, 801, "Carriage", "5", "0");
        document(DocumentKind::Sale, 102, "2", QDate(2026, 5, 3), 8, "Bee plc", "10",
                 {{3, "1", "10", "10"}});
        document(DocumentKind::Sale, 103, "3", QDate(2027, 4, 2), 7, "Acme Ltd", "99",
                 {{3, "1", "99", "99"}});
    }
};

TEST_F(StatementsTest, SalesStatementTakesLinesTaxExtrasAndNetRowPerDocument) {
    TARVIK_REQUIRE_DATABASE();
    sales();
    const Statement all = SalesStatement(company(), year, selection("Sales Statement"));
    expectGolden("sales-statement", dumpStatement(all));
    // The first invoice takes six rows; the net row carries its TRANID.
    EXPECT_EQ(all.grid.text(1, 0), "1");
    EXPECT_EQ(all.grid.text(3, 3), "VAT on Sales");
    EXPECT_EQ(all.grid.text(4, 3), "ADDITIONAL CHARGES");
    EXPECT_EQ(all.grid.text(6, 7), "147.50 ");
    EXPECT_EQ(all.grid.text(6, 8), "101");
    EXPECT_EQ(all.total, "157.50   ");
    EXPECT_TRUE(all.found);

    const Statement one = SalesStatement(company(), year, selection("Sales Statement", 8));
    EXPECT_EQ(one.grid.text(1, 2), "Bee plc");
    EXPECT_EQ(one.total, "10.00   ");
}

// A year's statement walks its documents in TRANID order, each reading its lines, tax and extra
// rows by TRANID: no sort of the year's rows and no date index.
TEST_F(StatementsTest, SalesStatementWalksItsDocumentsInTranIdOrder) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    sales();
    std::vector<std::pair<QString, QVariantList>> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains(year.table("QEL0008SA_")) && !sql.startsWith("EXPLAIN"))
            ran.emplace_back(sql, params);
    });
    SalesStatement(company(), year, selection("Sales Statement"));
    company().observeStatements({});
    ASSERT_GE(ran.size(), 3u); // the lines, the tax rows and the extra rows, and the period's total
    for (const auto &[sql, params] : ran) {
        if (!sql.contains("ORDER BY"))
            continue; // the total of the period reads by date on purpose
        for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
            const QString step = r.text("detail");
            EXPECT_FALSE(step.contains("TEMP B-TREE FOR ORDER BY")) << step.toStdString();
            EXPECT_FALSE(step.contains("BDATE")) << step.toStdString();
        }
    }
}

// The purchase statement and the day books walk their documents in TRANID order too: the only
// scan is of the documents' TRANID index, every line is sought by its document's TRANID (a sort,
// where the lines print by product, is of one block's lines), and no date index is read.
TEST_F(StatementsTest, StatementsAndDayBooksWalkTheirDocumentsInTranIdOrder) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    sales();
    document(DocumentKind::Purchase, 201, "B-1", QDate(2026, 6, 1), 20, "Supply Co", "30",
             {{1, "1", "10", "10"}, {2, "1", "20", "20"}});
    for (const char *heading : {"Purchase Statement", "Sales Day Book", "Purchase Day Book"}) {
        const StatementKind *kind = statementKind(heading);
        ASSERT_TRUE(kind && kind->build) << heading;
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (sql.contains("ORDER BY") && !sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        kind->build(company(), year, selection(heading), {});
        company().observeStatements({});
        ASSERT_GE(ran.size(), 2u) << heading; // the block's documents and their lines
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                if (step.startsWith("SCAN"))
                    EXPECT_TRUE(step.startsWith("SCAN h USING INDEX") && step.endsWith("TRANID"))
                        << heading << ": " << step.toStdString();
                if (step.startsWith("SEARCH l"))
                    EXPECT_TRUE(step.contains("TRANID")) << heading << ": " << step.toStdString();
                EXPECT_FALSE(step.contains("BDATE")) << heading << ": " << step.toStdString();
            }
    }
}

// The total that follows a statement's or day book's first screen sums a year of documents and
// their lines from the indexes alone: the documents from their date index, the lines by TRANID.
TEST_F(StatementsTest, TotalsReadTheDocumentsFromTheirDateIndexAlone) {
    TARVIK_REQUIRE_DATABASE();
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    const QDate day(2026, 6, 1);
    document(DocumentKind::Sale, 101, "1", day, 7, "Acme Ltd", "10", {{1, "1", "10", "10"}});
    document(DocumentKind::SalesReturn, 102, "2", day, 7, "Acme Ltd", "10", {{1, "1", "10", "10"}});
    document(DocumentKind::Purchase, 103, "B-1", day, 20, "Supply Co", "10",
             {{1, "1", "10", "10"}});
    document(DocumentKind::PurchaseReturn, 104, "R-1", day, 20, "Supply Co", "10",
             {{1, "1", "10", "10"}});
    for (const char *heading :
         {"Sales Statement", "S.Return Statement", "Purchase Statement", "P.Return Statement",
          "Sales Day Book", "S.Return Day Book", "Purchase Day Book", "P.Return Day Book"}) {
        const StatementKind *kind = statementKind(heading);
        ASSERT_TRUE(kind && kind->screen) << heading;
        const PagedStatement p = kind->screen(company(), year, selection(heading), {});
        ASSERT_TRUE(p.totals) << heading;
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (!sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        EXPECT_TRUE(p.totals().has_value()) << heading;
        company().observeStatements({});
        ASSERT_FALSE(ran.empty()) << heading;
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                EXPECT_FALSE(step.startsWith("SCAN")) << heading << ": " << step.toStdString();
                if (step.startsWith("SEARCH h"))
                    EXPECT_TRUE(step.contains("COVERING INDEX") && step.contains("BDATE"))
                        << heading << ": " << step.toStdString();
            }
    }
}

TEST_F(StatementsTest, EmptyStatementsSetOrLeaveTheTotalAsEachKindDoes) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *heading;
        std::optional<QString> total;
    } cases[] = {{"Sales Statement", "0"},   {"S.Return Statement", "0"},
                 {"Purchase Statement", {}}, {"P.Return Statement", {}},
                 {"Sales Register", "0"},    {"Purchase Register", {}},
                 {"Sales Day Book", "0"},    {"Purchase Day Book", {}}};
    for (const Case &c : cases) {
        const StatementKind *kind = statementKind(c.heading);
        ASSERT_TRUE(kind && kind->build) << c.heading;
        const Statement s = kind->build(company(), year, selection(c.heading), {});
        EXPECT_EQ(s.total, c.total) << c.heading;
        EXPECT_FALSE(s.found) << c.heading;
        EXPECT_TRUE(s.grid.text(1, 0).isEmpty()) << c.heading;
        EXPECT_FALSE(s.grid.text(0, 0).isEmpty()) << c.heading;
    }
}

TEST_F(StatementsTest, PurchaseStatementSpreadsFreightOverTheBillsQuantity) {
    TARVIK_REQUIRE_DATABASE();
    document(DocumentKind::Purchase, 201, "B-1", QDate(2026, 6, 1), 20, "Supply Co", "330",
             {{1, "10", "10", "100"}, {2, "10", "10", "100"}, {3, "10", "10", "100"}}, "30");
    document(DocumentKind::Purchase, 202, "B-2", QDate(2026, 6, 2), 20, "Supply Co", "20",
             {{1, "2", "10", "20"}});
    document(DocumentKind::Purchase, 203, "B-3", QDate(2026, 6, 3), 21, "Other Co", "5",
             {{1, "1", "5", "5"}});
    document(DocumentKind::Purchase, 204, "B-4", QDate(2026, 6, 4), 20, "Supply Co", "12",
             {{2, "0", "2", "0"}}, "12");
    const Statement s = PurchStatement(company(), year, selection("Purchase Statement"));
    expectGolden("purchase-statement", dumpStatement(s));
    for (int row : {1, 2, 3}) {
        EXPECT_EQ(s.grid.text(row, 6), "11.00 ") << row;
        EXPECT_EQ(s.grid.text(row, 10), "201") << row;
    }
    EXPECT_EQ(s.grid.text(1, 8), "30.00 ");
    EXPECT_EQ(s.grid.text(1, 9), "330.00 ");
    EXPECT_TRUE(s.grid.text(2, 9).isEmpty());
    // The next bill of the same supplier shows no name; another supplier's does, and then the
    // first supplier's name comes back.
    EXPECT_TRUE(s.grid.text(4, 2).isEmpty());
    EXPECT_EQ(s.grid.text(5, 2), "Other Co");
    EXPECT_EQ(s.grid.text(6, 2), "Supply Co");
    // Freight on a bill of no quantity: L.C is the rate.
    EXPECT_EQ(s.grid.text(6, 6), "2.00 ");
    EXPECT_EQ(s.total, "367.00");
}

TEST(LandedCost, DividesFreightExactlyAndFallsBackToTheRate) {
    struct Case {
        const char *rate, *freight, *qty, *expected;
    } cases[] = {{"10", "30", "30", "11.0000"}, {"10", "10", "3", "13.3333"},
                 {"10", "20", "3", "16.6667"},  {"10", "30", "0", "10.0000"},
                 {"10", "0", "5", "10.0000"},   {"10", "-5", "5", "10.0000"}};
    for (const Case &c : cases)
        EXPECT_EQ(landedCost(Money::parse(c.rate), Money::parse(c.freight), Quantity::parse(c.qty))
                      .toString(4),
                  c.expected)
            << c.rate << " " << c.freight << " " << c.qty;
}

TEST_F(StatementsTest, RegistersListOneRowPerDocumentWithItsCharges) {
    TARVIK_REQUIRE_DATABASE();
    sales();
    // A return whose extra rows were stored under its own TRANID.
    document(DocumentKind::SalesReturn, 301, "R1", QDate(2026, 7, 1), 7, QVariant(), "-20",
             {{1, "1", "20", "20"}});
    extraLine(301, 801, "Restocking", "0", "3");
    document(DocumentKind::Purchase, 402, "P2", QDate(2026, 5, 2), 20, "Supply Co", "50",
             {{1, "5", "10", "50"}});
    document(DocumentKind::Purchase, 401, "P1", QDate(2026, 5, 9), 20, "Supply Co", "61.75",
             {{1, "5", "10", "50"}}, "3", "8.75");
    // A purchase return in the same period is never a purchase.
    document(DocumentKind::PurchaseReturn, 401, "PR1", QDate(2026, 5, 9), 20, "Supply Co", "5",
             {{1, "1", "5", "5"}});

    const Statement salesRegister =
        SalesRegister(company(), year, selection("Sales Register"), true);
    const Statement returns = SalesRegister(company(), year, selection("S.Return Register"), false);
    const Statement purchases =
        PurchRegister(company(), year, selection("Purchase Register"), true);
    expectGolden("sales-register", dumpStatement(salesRegister));
    expectGolden("sales-return-register", dumpStatement(returns));
    expectGolden("purchase-register", dumpStatement(purchases));
    EXPECT_EQ(salesRegister.grid.text(0, 4), "VAT Amount");
    EXPECT_EQ(returns.grid.text(0, 4), "Tax Amount");
    EXPECT_EQ(returns.grid.text(1, 5), "3.00 ");
    EXPECT_EQ(salesRegister.grid.text(2, 5), ""); // no extra rows
    // Purchases by date: the later TRANID first; zero tax and freight leave empty cells.
    EXPECT_EQ(purchases.grid.text(1, 0), "P2");
    EXPECT_EQ(purchases.grid.text(1, 4), "");
    EXPECT_EQ(purchases.grid.text(1, 5), "");
    EXPECT_EQ(purchases.grid.text(2, 9), "401");

    const Statement oneCustomer =
        SalesRegister(company(), year, selection("Sales Register", 7), true);
    EXPECT_EQ(oneCustomer.grid.text(1, 2), "Acme Ltd");
    EXPECT_TRUE(oneCustomer.grid.text(2, 0).isEmpty());
}

// The register names each document's payment by its kind: a stock sale's 0 and 1 are cash and
// credit; a travel invoice (INVTYPE 1) keeps its payment mode's position, credit first.
TEST_F(StatementsTest, TheSalesRegisterNamesATravelInvoicesOwnPaymentMode) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *mode;
        int invType;
        const char *shown;
    } cases[] = {{"0", 0, "Cash"},         {"1", 0, "Credit"}, {"0", 1, "Credit"},
                 {"1", 1, "Card Payment"}, {"2", 1, "Cash"},   {"3", 1, "Bank"}};
    qint64 tranId = 500;
    for (const auto &c : cases) {
        ++tranId;
        document(DocumentKind::Sale, tranId, QString::number(tranId), QDate(2026, 5, 1), 7,
                 "Acme Ltd", "10", {{3, "1", "10", "10"}});
        company().exec(QStringLiteral("UPDATE %1 SET MODE = ?, INVTYPE = ? WHERE TRANID = ?")
                           .arg(year.table("QEL0008SA_")),
                       {QString(c.mode), c.invType, tranId});
    }
    const Statement r = SalesRegister(company(), year, selection("Sales Register"), true);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(r.grid.text(i + 1, 3), cases[i].shown)
            << cases[i].mode << "/" << cases[i].invType;
}

TEST_F(StatementsTest, DayBooksListLinesOfThePanelsPeriod) {
    TARVIK_REQUIRE_DATABASE();
    sales();
    // A document without lines keeps its row; the next one starts below it.
    document(DocumentKind::Sale, 104, "4", QDate(2026, 5, 4), 8, "Bee plc", "0", {});
    document(DocumentKind::Sale, 105, "5", QDate(2026, 5, 5), 8, "Bee plc", "10",
             {{1, "1", "10", "10"}});
    document(DocumentKind::Purchase, 201, "B-1", QDate(2026, 6, 1), 20, "Supply Co", "30",
             {{1, "1", "10", "10"}, {2, "1", "20", "20"}});
    document(DocumentKind::Purchase, 202, "B-2", QDate(2026, 6, 2), 20, "Supply Co", "5",
             {{3, "1", "5", "5"}});

    const Statement salesBook = SalDayBook(company(), year, selection("Sales Day Book"));
    const Statement purchaseBook = PurchDayBook(company(), year, selection("Purchase Day Book"));
    expectGolden("sales-day-book", dumpStatement(salesBook));
    expectGolden("purchase-day-book", dumpStatement(purchaseBook));
    EXPECT_EQ(salesBook.grid.text(1, 4), "Box");
    EXPECT_EQ(salesBook.grid.text(2, 4), "Nos");
    EXPECT_EQ(salesBook.grid.text(2, 8), "101");
    EXPECT_EQ(salesBook.grid.text(4, 0), "4");
    EXPECT_EQ(salesBook.grid.text(4, 8), "104");
    EXPECT_EQ(salesBook.grid.text(5, 0), "5");
    EXPECT_TRUE(purchaseBook.grid.text(3, 2).isEmpty());
    EXPECT_EQ(purchaseBook.grid.text(3, 0), "B-2");
    EXPECT_EQ(purchaseBook.total, "35.00");

    // The period is the selection's: May alone leaves out June's bills and the later sales.
    InventorySelection may = selection("Purchase Day Book");
    may.to = QDate(2026, 5, 31);
    EXPECT_FALSE(PurchDayBook(company(), year, may).found);
}

// The window reads the statements and day books a block of documents at a time: across the
// blocks' seams no row is lost or repeated, a supplier's name shows only when it changes, and a
// run of documents without lines does not end the grid.
TEST_F(StatementsTest, PagedStatementsReadOnAcrossTheirBlocks) {
    TARVIK_REQUIRE_DATABASE();
    const int bills = DocumentBlockRows::DocumentsPerBlock + 30;
    platform::Transaction tx(company());
    for (int i = 1; i <= bills; ++i) {
        // One supplier for the first 260 bills, then another; bills 240..259 have no lines.
        const bool second = i > 260;
        document(DocumentKind::Purchase, i, QStringLiteral("B%1").arg(i), QDate(2026, 5, 1),
                 second ? 21 : 20, second ? "Other Co" : "Supply Co", "10",
                 i >= 240 && i < 260 ? std::vector<Line>{}
                                     : std::vector<Line>{{1, "1", "10", "10"}});
        document(DocumentKind::Sale, i, QString::number(i), QDate(2026, 5, 1), 7, "Acme Ltd", "10",
                 i >= 240 && i < 260 ? std::vector<Line>{}
                                     : std::vector<Line>{{1, "1", "10", "10"}});
    }
    tx.commit();
    const QString expected = QString::number(10 * (bills - 20)) + QStringLiteral(".00");
    for (const char *heading : {"Purchase Statement", "Purchase Day Book"}) {
        const StatementKind *kind = statementKind(heading);
        ASSERT_TRUE(kind && kind->pages) << heading;
        const PagedStatement paged = kind->pages(company(), year, selection(heading), {});
        EXPECT_EQ(paged.total, expected) << heading;
        const engine::ReportRowSource::Block first = paged.rows->read({});
        EXPECT_TRUE(first.next.isValid()) << heading;
        QStringList ids, names;
        engine::readAllRows(*paged.rows, [&](const engine::ReportRow &r) {
            if (!r.cell(0).isEmpty())
                ids << r.cell(0);
            if (!r.cell(2).isEmpty())
                names << r.cell(2);
            return true;
        });
        EXPECT_EQ(ids.size(), bills - 20) << heading;
        EXPECT_EQ(ids.value(238), "B239") << heading;
        EXPECT_EQ(ids.value(239), "B260") << heading;
        EXPECT_EQ(names, (QStringList{"Supply Co", "Other Co"})) << heading;
    }
    // The sales day book keeps a row for each document without lines, its TRANID beside it.
    const Statement book = SalDayBook(company(), year, selection("Sales Day Book"));
    EXPECT_EQ(book.grid.rows(), 1 + bills + 1);
    for (int i = 1; i <= bills; ++i) {
        EXPECT_EQ(book.grid.text(i, 0), QString::number(i));
        EXPECT_EQ(book.grid.text(i, 8), QString::number(i));
    }
    EXPECT_EQ(book.total, expected);
}

TEST(StatementDrillDown, OpensTheDocumentOrProductOfTheRowsKeyCell) {
    engine::ReportGrid g(11, 4);
    g.setText(0, 0, "Inv.No");
    g.setText(1, 0, "00123");
    g.setText(1, 10, "55");
    g.setText(2, 10, "55");
    using T = StatementDrill::Target;
    test::expectDrills(g, {{"Sales Statement", 1, T::Sales, 123, 10},
                           {"Sales Statement", 2, T::None, 0, 0},
                           {"Sales Statement", 0, T::None, 0, 0},
                           {"S.Return Register", 1, T::SalesReturn, 123, 11},
                           {"Purchase Statement", 2, T::Purchase, 55, 12},
                           {"P.Return Day Book", 1, T::Purchase, 55, 13},
                           {"Customer Last Balance", 1, T::None, 0, 0},
                           {"Something Else", 1, T::None, 0, 0}});
}

// ---- The window ----

// A sales window stand-in that records what the drill-down asked for.
class SalesStandIn : public QWidget, public core::SalesDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::SalesDocumentWindow)
public:
    SalesStandIn() { setObjectName("FSales"); }
    void DisplaySalesDetails(const QString &n, int t) override {
        calls << n + ':' + QString::number(t);
    }
    void DisplaySalesReturnDetails(const QString &n, int t) override {
        calls << "R" + n + ':' + QString::number(t);
    }
    void DisplayOrderDetails(const QString &, int) override {}
    QStringList calls;
};

class StatementWindowTest : public StatementsTest {
protected:
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FSales");
        StatementsTest::TearDown();
    }
    forms::FInvStateMent *window(const QString &heading) {
        auto *w = new forms::FInvStateMent;
        owned.reset(w);
        w->lblRptMainHead->setText(heading);
        return w;
    }
    std::unique_ptr<forms::FInvStateMent> owned;
};

TEST_F(StatementWindowTest, ActivationBuildsByTheExactHeadingOnlyWhileAskedTo) {
    TARVIK_REQUIRE_DATABASE();
    sales();
    auto &s = core::rt();
    forms::FInvStateMent *w = window("Sales Statement");
    w->LblCrtot->setText("9");

    s.vbRefreshOnActivate = false;
    w->Label1Tot->setText("Total");
    w->Form_Activate();
    EXPECT_EQ(w->Label1Tot->text(), "Total ");
    EXPECT_EQ(w->grid().text(1, 0), "");
    EXPECT_EQ(w->LblCrtot->text(), "9");

    s.vbRefreshOnActivate = true;
    w->setInventorySelection(selection("Sales Statement", 8));
    w->Form_Activate();
    EXPECT_EQ(w->grid().text(1, 2), "Bee plc");
    EXPECT_EQ(w->LblCrtot->text(), "10.00   ");
    EXPECT_TRUE(s.vbRefreshOnActivate);
    EXPECT_DOUBLE_EQ(w->grid().widthPercent(2), 22.5);

    // "Customer Last Balance" builds nothing and leaves the totals; "Supplier Last Balance"
    // empties the total and hides its caption.
    w->lblRptMainHead->setText("Customer Last Balance");
    w->Form_Activate();
    EXPECT_EQ(w->grid().text(1, 2), "Bee plc");
    EXPECT_EQ(w->LblCrtot->text(), "10.00   ");
    w->lblRptMainHead->setText("Supplier Last Balance");
    w->Form_Activate();
    EXPECT_EQ(w->LblCrtot->text(), "");
    EXPECT_TRUE(w->Label1Tot->isHidden());

    // Without the centre's selection for its heading, the window takes the run-time state's.
    s.vnRecordCode = 7;
    w->lblRptMainHead->setText("Sales Register");
    w->Form_Activate();
    EXPECT_EQ(w->grid().text(1, 2), "Acme Ltd");
    EXPECT_TRUE(w->grid().text(2, 0).isEmpty());
}

TEST_F(StatementWindowTest, DoubleClickClearsTheRefreshFlagAndOpensTheInvoice) {
    TARVIK_REQUIRE_DATABASE();
    sales();
    SalesStandIn *sales = nullptr;
    core::FormRegistry::instance().registerForm("FSales", [&] { return sales = new SalesStandIn; });
    auto &s = core::rt();
    s.vbRefreshOnActivate = true;
    forms::FInvStateMent *w = window("Sales Statement");
    w->setInventorySelection(selection("Sales Statement"));
    w->Form_Activate();

    w->GridTrial->setCurrentIndex(w->GridTrial->model()->index(0, 0));
    w->GridTrial_DblClick();
    EXPECT_FALSE(s.vbRefreshOnActivate);
    EXPECT_EQ(sales, nullptr);

    w->GridTrial->setCurrentIndex(w->GridTrial->model()->index(1, 3));
    w->GridTrial_DblClick();
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->calls, QStringList{"1:10"});
}

// Lets the window paint and then run what its paint queued.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// More documents than one block holds: every document's rows stay together across the block
// boundaries, in TRANID order, the total is the whole period's, and the window's paged grid
// scrolled to its end reads the same as the whole statement.
TEST_F(StatementWindowTest, TheSalesStatementReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    taxCode(1, "VAT on Sales", 901);
    const int documents = 610;
    QStringList expected;
    Money total;
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= documents; ++i) {
            const qint64 tranId = 5000 + i;
            const QByteArray net = QByteArray::number(i) + ".25";
            const bool lines = i % 97 != 0;
            document(DocumentKind::Sale, tranId, QString::number(i), QDate(2026, 5, 1 + i % 28), 7,
                     "Acme Ltd", net.constData(),
                     lines ? std::vector<Line>{{1, "1", "2", "2"}} : std::vector<Line>{});
            expected << QString::number(i) + (lines ? "|Widget" : "|");
            if (i % 13 == 0) {
                nominalLine(tranId, 901, "0", "1");
                expected << "|VAT on Sales";
            }
            expected << "net " + QString::number(tranId);
            total += m(net.constData());
        }
        tx.commit();
    }
    const InventorySelection sel = selection("Sales Statement");
    const Statement whole = SalesStatement(company(), year, sel);
    QStringList read;
    for (int r = 1; r < whole.grid.rows() - 1; ++r)
        read << (whole.grid.text(r, 7).isEmpty()
                     ? whole.grid.text(r, 0) + "|" + whole.grid.text(r, 3)
                     : "net " + whole.grid.text(r, 8));
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(whole.grid.text(whole.grid.rows() - 1, 7).isEmpty()); // the spare row
    EXPECT_EQ(whole.total, amountText(total, 3));

    forms::FInvStateMent *w = window("Sales Statement");
    w->setInventorySelection(sel);
    w->SalesStatement(0);
    auto *model = w->GridTrial->model();
    EXPECT_LT(model->rowCount(), whole.grid.rows()); // the first block only
    while (model->canFetchMore({}))
        model->fetchMore({});
    ASSERT_EQ(w->grid().rows(), whole.grid.rows());
    for (int r = 0; r < whole.grid.rows(); ++r)
        for (int c = 0; c < whole.grid.cols(); ++c)
            ASSERT_EQ(w->grid().text(r, c), whole.grid.text(r, c)) << r << "," << c;
    settle(); // the total follows the first screen
    EXPECT_EQ(w->LblCrtot->text(), whole.total);
}

// A statement longer than one block shows its first rows with the total label empty; the total
// follows once the grid has painted, the figure the whole statement has. A build or a close
// before it drops it unread.
TEST_F(StatementWindowTest, ALongStatementShowsItsFirstBlockBeforeItsTotal) {
    TARVIK_REQUIRE_DATABASE();
    const int documents = DocumentBlockRows::DocumentsPerBlock + 10;
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= documents; ++i) {
            document(DocumentKind::Purchase, i, QStringLiteral("B%1").arg(i), QDate(2026, 5, 1), 20,
                     "Supply Co", "10", {{1, "1", "10", "10"}});
            document(DocumentKind::Sale, i, QString::number(i), QDate(2026, 5, 1), 7, "Acme Ltd",
                     "10", {{1, "1", "10", "10"}});
        }
        tx.commit();
    }
    auto &s = core::rt();
    const auto open = [&](forms::FInvStateMent *w, const QString &heading) {
        w->lblRptMainHead->setText(heading);
        w->setInventorySelection(selection(heading));
        s.vbRefreshOnActivate = true;
        w->Form_Activate();
        s.vbRefreshOnActivate = false; // the window's own activation builds no more
    };
    for (const QString heading :
         {"Purchase Statement", "Sales Statement", "Purchase Day Book", "Sales Day Book"}) {
        const Statement whole =
            statementKind(heading)->build(company(), year, selection(heading), {});
        ASSERT_TRUE(whole.total) << heading.toStdString();
        forms::FInvStateMent *w = window(heading);
        open(w, heading);
        EXPECT_TRUE(w->isVisible()) << heading.toStdString(); // maximised: documents were found
        EXPECT_LT(w->GridTrial->model()->rowCount(), whole.grid.rows()) << heading.toStdString();
        EXPECT_EQ(w->grid().text(1, 0), whole.grid.text(1, 0)) << heading.toStdString();
        EXPECT_EQ(w->LblCrtot->text(), "") << heading.toStdString();
        settle();
        EXPECT_EQ(w->LblCrtot->text(), *whole.total) << heading.toStdString();
    }

    const QString salesTotal = *SalesStatement(company(), year, selection("Sales Statement")).total;
    ASSERT_NE(salesTotal, "2600.00");
    forms::FInvStateMent *w = window("Purchase Day Book");
    open(w, "Purchase Day Book");
    EXPECT_EQ(w->LblCrtot->text(), "");
    // Another build before the total came: the label keeps that build's figure.
    open(w, "Sales Statement");
    EXPECT_EQ(w->LblCrtot->text(), "");
    settle();
    EXPECT_EQ(w->LblCrtot->text(), salesTotal);
    // Closed before the total came: nothing is written.
    open(w, "Purchase Day Book");
    EXPECT_EQ(w->LblCrtot->text(), "");
    w->close();
    settle();
    EXPECT_EQ(w->LblCrtot->text(), "");
    // Gone before the total came: nothing is run.
    open(w, "Sales Day Book");
    owned.reset();
    settle();
}

} // namespace

#include "StatementWindowTest.moc"
