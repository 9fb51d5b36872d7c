#include "StatementGolden.h"
#include "TradingReportsFixture.h"
#include "accounts/masters/forms/FRepresentative.h"
#include "core/posting/SalesMonths.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/trading/AreaRepSales.h"
#include "reports/trading/QuantitativeSales.h"
#include "reports/trading/StatementKinds.h"
#include "reports/trading/forms/FInvStateMent.h"
#include "support/BooksAgree.h"
#include "support/Indexes.h"
#include "support/ScrolledToEnd.h"
#include "support/StatementPlans.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace tarvik::sales_analysis_test {

using namespace tarvik::reports::trading;
namespace engine = tarvik::reports::engine;
using platform::Money;
using platform::Quantity;
using Q = InventorySelection::Quantitative;

// The grid as text: cyan cells in [brackets], total-coloured cells in {braces}, trailing empty
// rows left out but counted, then the period line the builder wrote.
QString dump(const Statement &s) {
    QStringList lines = test::gridLines(s.grid, [](const engine::ReportCell &cell) {
        return cell.back == TotalBack ? u'{' + cell.text + u'}' : test::markCyan(cell);
    });
    int last = 0;
    for (int r = 0; r < s.grid.rows(); ++r)
        for (int c = 0; c < s.grid.cols(); ++c)
            if (!s.grid.text(r, c).isEmpty())
                last = r;
    lines = lines.mid(0, last + 1);
    lines << QStringLiteral("rows: %1").arg(s.grid.rows());
    lines << QStringLiteral("lblAsOn: ") +
                 (s.period ? u'"' + *s.period + u'"' : QStringLiteral("(left alone)"));
    return lines.join(u'\n') + u'\n';
}

struct SaleLine {
    qint64 product;
    const char *unit, *qty, *amount;
    qint64 group = 0, rep = 0;
    const char *free = "0";
};

class SalesAnalysisTest : public test::TradingReportsTest {
protected:
    void SetUp() override {
        TradingReportsTest::SetUp();
        if (IsSkipped())
            return;
        // Widget counts in Nos, a Box holds 12; Sprocket has no "Pack" unit.
        product(1, "Widget", "Nos", {{"Nos", "1"}, {"Box", "12"}});
        product(2, "Gadget", "Nos", {{"Nos", "1"}});
        product(3, "Sprocket", "Nos", {{"Nos", "1"}});
        group(10, "Hardware");
        group(20, "Tools");
        area(1, "North");
        area(2, "South");
        area(3, "East");
        area(4, "West");
        party(7, "Acme Ltd", 1);
        party(8, "Bee plc", 3);
        party(9, "Supply Co", 4, 1);
        party(11, "Dale & Co", 3);
    }

    void product(qint64 code, const char *name, const char *base,
                 const std::vector<std::pair<const char *, const char *>> &units) {
        company().exec(
            "INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES (?, ?, ?, ?)",
            {code, QString::number(code), name, base});
        for (const auto &[unit, factor] : units)
            company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) VALUES (?, ?, ?)",
                           {code, unit, Quantity::parse(factor).toVariant()});
    }
    void group(qint64 code, const char *name) {
        company().exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP) VALUES (?, ?)", {code, name});
    }
    void area(qint64 code, const char *name) {
        company().exec("INSERT INTO QEL0002AREA (AREACODE, AREANAME) VALUES (?, ?)", {code, name});
    }
    void party(qint64 code, const char *name, qint64 areaCode, int supplier = 0) {
        company().exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYAREACODE, "
                       "PRTYCUSTORSUPP) VALUES (?, ?, ?, ?, ?)",
                       {code, QStringLiteral("P%1").arg(code), name, areaCode, supplier});
    }
    void rep(qint64 id, const char *name, const char *targetQty, const char *targetAmount) {
        company().exec("INSERT INTO QEL0002_REP (REPID, REPUCODE, REPNAME, REPQTY, REPAMT) VALUES "
                       "(?, ?, ?, ?, ?)",
                       {id, QStringLiteral("R%1").arg(id), name, m(targetQty).toVariant(),
                        m(targetAmount).toVariant()});
    }
    // A sales invoice (MODE '1' credit, '0' cash) with its lines, SLNO in the order given.
    void sale(qint64 tranId, const QDate &date, qint64 party, const char *mode, const char *net,
              const char *open, const std::vector<SaleLine> &lines) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                                      "PRTYNAME, MODE, NETAMT, SRECURING) SELECT ?, 10, ?, ?, ?, "
                                      "PRTYNAME, ?, ?, ? FROM QEL0002 WHERE PRTYCODE = ?")
                           .arg(year.table("QEL0008SA_")),
                       {tranId, QString::number(tranId), date, party, mode, m(net).toVariant(),
                        m(open).toVariant(), party});
        int slno = 0;
        for (const SaleLine &l : lines)
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                          "FREE, AMT, PGRCODE, REPID, SLNO) VALUES (?, 10, ?, ?, "
                                          "?, ?, ?, ?, ?, ?)")
                               .arg(year.table("QEL0009SA_")),
                           {tranId, l.product, l.unit, Quantity::parse(l.qty).toVariant(),
                            Quantity::parse(l.free).toVariant(), m(l.amount).toVariant(), l.group,
                            l.rep, ++slno});
        core::SalesMonthMoves months; // as a save does
        months.add(company(), year, tranId, +1);
        months.apply(company(), year);
    }

    // Widget sold in boxes and pieces on one invoice, its lines split by a Gadget line; a
    // duplicated line; a supplier's sale in a unit Sprocket lacks; one invoice after the period.
    void quantitativeSales() {
        sale(101, QDate(2026, 5, 1), 7, "1", "155", "0",
             {{1, "Box", "2", "100", 10, 0, "1"},
              {2, "Nos", "1", "25", 20},
              {1, "Nos", "3", "30", 10}});
        sale(102, QDate(2026, 5, 3), 8, "1", "20", "20",
             {{1, "Nos", "1", "10", 10}, {1, "Nos", "1", "10", 10}});
        sale(103, QDate(2026, 5, 4), 9, "0", "50", "0", {{3, "Pack", "5", "50", 20}});
        sale(104, QDate(2027, 1, 15), 7, "1", "99", "0", {{2, "Nos", "9", "99", 20}});
    }

    InventorySelection period(Q option = Q::None, qint64 from = 0, qint64 to = 0) const {
        return {.heading = QStringLiteral("Quantitative Sales Summary"),
                .from = year.start,
                .to = QDate(2026, 12, 31),
                .quantitative = option,
                .rangeFrom = from,
                .rangeTo = to};
    }
};

TEST_F(SalesAnalysisTest, QuantitativeSummaryShowsOneRowPerProductInItsBaseUnit) {
    TARVIK_REQUIRE_DATABASE();
    quantitativeSales();
    const Statement byCustomer =
        QuantitativeSalesSummary(company(), year, period(Q::Customer), false);
    const Statement byGroup = QuantitativeSalesSummary(company(), year, period(Q::Group), false);
    const Statement byProduct =
        QuantitativeSalesSummary(company(), year, period(Q::Product), false);
    test::expectGolden("quantitative-summary-customer", dump(byCustomer));
    test::expectGolden("quantitative-summary-group", dump(byGroup));
    test::expectGolden("quantitative-summary-product", dump(byProduct));
    // Acme's Widget: two boxes and three pieces on one row, 27 pieces; Bee's duplicated line
    // counts twice; the unit Sprocket lacks adds nothing.
    EXPECT_EQ(byCustomer.grid.text(2, 1), "Widget");
    EXPECT_EQ(byCustomer.grid.text(2, 3), "27.00 ");
    EXPECT_EQ(byCustomer.grid.text(2, 4), "130.00    ");
    EXPECT_EQ(byCustomer.grid.text(2, 14), "1");
    EXPECT_EQ(byCustomer.grid.text(5, 3), "2.00 ");
    EXPECT_EQ(byCustomer.grid.text(5, 4), "20.00    ");
    EXPECT_EQ(byCustomer.grid.text(7, 3), "0.00 ");
    EXPECT_EQ(byProduct.grid.text(3, 1), "Widget");
    EXPECT_EQ(byProduct.grid.text(3, 3), "29.00 ");
    EXPECT_EQ(byCustomer.period, "       From  01/Apr/2026  To 31/Dec/2026");
    EXPECT_EQ(byCustomer.grid.rows(), 50);

    // No option chosen: nothing is built and the window keeps its grid.
    EXPECT_TRUE(QuantitativeSalesSummary(company(), year, period(), false).keepsGrid);
}

TEST_F(SalesAnalysisTest, QuantitativeRangeTakesCodesWithinBothBoundsOnly) {
    TARVIK_REQUIRE_DATABASE();
    quantitativeSales();
    struct Case {
        Q option;
        qint64 from, to;
        QStringList masters;
    } cases[] = {
        {Q::Customer, 8, 9, {"Bee plc", "Supply Co"}},
        {Q::Customer, 0, 8, {"Acme Ltd", "Bee plc", "Supply Co"}},
        {Q::Customer, 8, 0, {"Acme Ltd", "Bee plc", "Supply Co"}},
        {Q::Group, 20, 20, {"Tools"}},
        {Q::Product, 2, 3, {"Gadget", "Sprocket"}},
    };
    for (const Case &c : cases) {
        const Statement s =
            QuantitativeSalesSummary(company(), year, period(c.option, c.from, c.to), false);
        QStringList masters;
        for (int r = 1; r < s.grid.rows(); ++r)
            if (s.grid.cell(r, c.option == Q::Product ? 1 : 0).back == 0x00FFFFu)
                masters << s.grid.text(r, c.option == Q::Product ? 1 : 0);
        EXPECT_EQ(masters, c.masters) << int(c.option) << " " << c.from << ".." << c.to;
    }
}

// Periods that begin or end inside a month read their odd days from the lines and their whole
// months from the month rows: each product's and group's amount is what the lines of the period
// add up to, and the representatives' credit and cash likewise.
TEST_F(SalesAnalysisTest, PeriodsWithOddDaysAtTheirEdgesCountEachLineOnce) {
    TARVIK_REQUIRE_DATABASE();
    quantitativeSales();
    rep(1, "Ann", "0", "0");
    sale(105, QDate(2026, 4, 30), 8, "0", "7", "0", {{2, "Nos", "1", "7", 20, 1}});
    sale(106, QDate(2026, 6, 1), 7, "1", "11", "0", {{1, "Nos", "1", "11", 10, 1}});
    sale(107, QDate(2026, 6, 30), 9, "0", "13", "0", {{3, "Nos", "1", "13", 20, 1}});
    const struct {
        QDate from, to;
    } periods[] = {
        {QDate(2026, 5, 2), QDate(2026, 12, 31)}, // odd days of May, then whole months
        {QDate(2026, 4, 15), QDate(2026, 5, 3)},  // no whole month
        {QDate(2026, 4, 30), QDate(2026, 6, 1)},  // a day, a whole month, a day
        {QDate(2026, 5, 3), QDate(2026, 5, 3)},   // one day
        {QDate(2026, 4, 1), QDate(2026, 6, 30)},  // whole months only
    };
    // Each master's amount from the lines of the period, as the summary shows it.
    const auto fromLines = [&](const char *master, const QDate &from, const QDate &to) {
        std::map<QString, QString> out;
        company().forEach(
            QStringLiteral("SELECT %1 AS M, SUM(l.AMT) AS A FROM %2 l INNER JOIN %3 h ON "
                           "h.TRANID = l.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE "
                           "INNER JOIN QEL0016 g ON g.PGRCODE = l.PGRCODE WHERE h.BDATE >= ? "
                           "AND h.BDATE <= ? GROUP BY %1")
                .arg(master, year.table("QEL0009SA_"), year.table("QEL0008SA_")),
            {from, to}, [&](const platform::Row &r) {
                out[r.text("M")] = amountText(r.money("A"), 4);
                return true;
            });
        return out;
    };
    for (const auto &p : periods) {
        SCOPED_TRACE(
            (p.from.toString(Qt::ISODate) + " .. " + p.to.toString(Qt::ISODate)).toStdString());
        InventorySelection byProduct = period(Q::Product);
        byProduct.from = p.from;
        byProduct.to = p.to;
        const Statement products = QuantitativeSalesSummary(company(), year, byProduct, false);
        std::map<QString, QString> shown;
        for (int r = 1; r < products.grid.rows(); ++r)
            if (!products.grid.text(r, 14).isEmpty())
                shown[products.grid.text(r, 1)] = products.grid.text(r, 4);
        // Products on file in a group: the fixture's lines all name one.
        EXPECT_EQ(shown, fromLines("p.PMNAME", p.from, p.to));

        InventorySelection byGroup = byProduct;
        byGroup.quantitative = Q::Group;
        const Statement groups = QuantitativeSalesSummary(company(), year, byGroup, false);
        std::map<QString, Money> groupAmounts;
        QString group;
        for (int r = 1; r < groups.grid.rows(); ++r) {
            if (!groups.grid.text(r, 0).isEmpty())
                group = groups.grid.text(r, 0);
            else if (!groups.grid.text(r, 14).isEmpty())
                groupAmounts[group] += Money::parse(groups.grid.text(r, 4).trimmed());
        }
        std::map<QString, QString> groupTexts;
        for (const auto &[name, amount] : groupAmounts)
            groupTexts[name] = amountText(amount, 4);
        EXPECT_EQ(groupTexts, fromLines("g.PGRROUP", p.from, p.to));

        // Ann's credit and cash of the period, all her lines being her own sales above.
        const auto ann = repProductSales(company(), year, p.from, p.to, 1, 0);
        Money credit, cash;
        for (const auto &[key, sales] : ann) {
            credit += sales.credit;
            cash += sales.cash;
        }
        const Money lines = Money::fromVariant(company().scalar(
            QStringLiteral("SELECT SUM(l.AMT) FROM %1 l INNER JOIN %2 h ON h.TRANID = l.TRANID "
                           "WHERE l.REPID = 1 AND h.BDATE >= ? AND h.BDATE <= ?")
                .arg(year.table("QEL0009SA_"), year.table("QEL0008SA_")),
            {p.from, p.to}));
        EXPECT_EQ(credit + cash, lines);
    }
}

TEST_F(SalesAnalysisTest, QuantitativeCustomerAndBillWiseFormsTotalTheirBlocks) {
    TARVIK_REQUIRE_DATABASE();
    quantitativeSales();
    const Statement customer =
        QuantitativeSalesCustomer(company(), year, period(Q::Customer), false);
    const Statement bills = QuantitativeSalesBillWise(company(), year, period(Q::Product));
    test::expectGolden("quantitative-customer", dump(customer));
    test::expectGolden("quantitative-bill-wise", dump(bills));
    // Acme: party row, two products, the total row, one empty row, then Bee.
    EXPECT_EQ(customer.grid.text(4, 1), core::CenterText("Total --------> ", 17));
    EXPECT_EQ(customer.grid.text(4, 3), "28.00 ");
    EXPECT_EQ(customer.grid.text(4, 4), "155.00    ");
    EXPECT_TRUE(customer.grid.text(5, 0).isEmpty() && customer.grid.text(5, 1).isEmpty());
    EXPECT_EQ(customer.grid.text(6, 0), "Bee plc");
    EXPECT_EQ(customer.period, QString(22, u' ') + "From  01/Apr/2026  To 31/Dec/2026");
    // Bill-wise totals add the lines as stored, whatever their units: 2 boxes + 3 + 1 + 1.
    const int widgetTotal = 14;
    EXPECT_EQ(bills.grid.text(widgetTotal, 2), core::CenterText("Total --------> ", 31));
    EXPECT_EQ(bills.grid.text(widgetTotal, 4), "7.00 ");
    EXPECT_EQ(bills.grid.text(widgetTotal, 5), "1.00 ");
    EXPECT_EQ(bills.grid.text(widgetTotal, 6), "150.00 ");
}

TEST_F(SalesAnalysisTest, AreaWiseSalesTotalsTheShownAmountsPerArea) {
    TARVIK_REQUIRE_DATABASE();
    // North: two invoices whose amounts round up when shown; South: none; East: one of Bee and
    // one of Dale; West: the supplier's credit note nets to 0, so no total row.
    sale(201, QDate(2026, 5, 2), 7, "1", "10.005", "10.005", {});
    sale(202, QDate(2026, 5, 1), 7, "1", "10.005", "0", {});
    sale(203, QDate(2026, 6, 1), 8, "1", "40", "15", {});
    sale(204, QDate(2026, 6, 2), 11, "0", "60", "0", {});
    sale(205, QDate(2026, 6, 3), 9, "1", "0", "0", {});
    InventorySelection all{.heading = QStringLiteral("Area Wise Sales")};
    const Statement s = AreaWiseSales(company(), year, all, false);
    test::expectGolden("area-wise-sales", dump(s));
    EXPECT_EQ(s.grid.text(3, 3), "Total");
    EXPECT_EQ(s.grid.text(3, 4), "20.02");
    EXPECT_EQ(s.grid.text(3, 5), "10.01");
    EXPECT_TRUE(s.grid.cell(3, 4).bold);
    EXPECT_EQ(s.grid.cell(3, 3).align, Qt::AlignRight | Qt::AlignVCenter);
    // South leaves one empty row and none of its own.
    for (int r = 1; r < s.grid.rows(); ++r)
        EXPECT_NE(s.grid.text(r, 0), "South") << r;

    all.recordCode = 3;
    const Statement east = AreaWiseSales(company(), year, all, false);
    EXPECT_EQ(east.grid.text(1, 0), "East");
    EXPECT_EQ(east.grid.text(3, 4), "100.00");
    EXPECT_EQ(east.grid.rows(), 4);

    // With the customer companion the parties and their areas come from CQEL0002.
    company().exec("INSERT INTO CQEL0002 (PRTYCODE, PRTYNAME, PRTYAREACODE) VALUES (7, 'Acme "
                   "Companion', 2)");
    const Statement companion =
        AreaWiseSales(company(), year, InventorySelection{.recordCode = 2}, true);
    EXPECT_EQ(companion.grid.text(1, 0), "South");
    EXPECT_EQ(companion.grid.text(1, 1), "Acme Companion");
}

// An area of more invoices than several blocks hold, between two smaller ones: scrolled block by
// block (each reading ahead for the next) it reads as the whole list does (one statement an area),
// also when a block is read again from its key.
TEST_F(SalesAnalysisTest, AreaWiseReadsAheadAcrossBlocksAsTheWholeListReads) {
    TARVIK_REQUIRE_DATABASE();
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= 1400; ++i)
            sale(5000 + i, year.start.addDays(i % 97), i % 7 == 0 ? 7 : 11, "1", "10.005",
                 i % 3 == 0 ? "0" : "2.5", {});
        tx.commit();
    }
    const InventorySelection all{.from = year.start, .to = QDate(2026, 12, 31)};
    const Statement whole = AreaWiseSales(company(), year, all, false);
    const PagedStatement pages = AreaWiseSalesPages(company(), year, all, false);
    reports::engine::PagedReportModel model;
    model.setSource(pages.layout, pages.rows);
    test::expectScrolledToEndAsWhole(&model, whole.grid);
    // A block asked for again from its key gives the same rows.
    const auto first = pages.rows->read({});
    const auto second = pages.rows->read(first.next);
    const auto third = pages.rows->read(second.next);
    const auto again = pages.rows->read(second.next);
    ASSERT_EQ(again.rows.size(), third.rows.size());
    for (size_t r = 0; r < again.rows.size(); ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(again.rows[r].cell(c), third.rows[r].cell(c)) << r << "," << c;
}

// An area's first block is read party by party, each party's invoices sought in its own index,
// never by a walk of the year's headers by date that passes every other area's invoices.
TEST_F(SalesAnalysisTest, AreaWiseFirstBlockSeeksEachPartysInvoicesInItsIndex) {
    TARVIK_REQUIRE_DATABASE();
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= 1400; ++i)
            sale(5000 + i, year.start.addDays(i % 97), i % 7 == 0 ? 7 : 11, "1", "10", "0", {});
        tx.commit();
    }
    const QString header = year.table("QEL0008SA_");
    company().exec("ANALYZE " + header);
    company().exec("ANALYZE QEL0002");
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    const PagedStatement pages = AreaWiseSalesPages(
        company(), year, InventorySelection{.from = year.start, .to = year.end}, false);
    engine::ReportRowSource::Block first;
    const auto ran =
        test::statementsRun(company(), header + " h", [&] { first = pages.rows->read({}); });
    ASSERT_FALSE(first.rows.empty());
    ASSERT_FALSE(ran.empty());
    for (const auto &[sql, params] : ran) {
        const QString plan = test::planSteps(company(), sql, params).join('\n');
        if (sqlite) {
            EXPECT_TRUE(plan.contains("INDEX " + header + "PRTYCODE (PRTYCODE=?)"))
                << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN h") || plan.contains(header + "BDATE"))
                << plan.toStdString();
        } else {
            // The year's tables name their indexes by their columns.
            const QString table = header.toLower();
            EXPECT_TRUE(plan.contains("on " + table + " h") &&
                        plan.contains("Index Cond: (prtycode = pt.prtycode"))
                << plan.toStdString();
            EXPECT_FALSE(plan.contains("Seq Scan on " + table) || plan.contains(table + "_bdate"))
                << plan.toStdString();
        }
    }
}

class RepresentativeTest : public SalesAnalysisTest {
protected:
    // Ann: Widget in boxes and pieces, credit and cash, in the period; Gadget only after it.
    // Bob: Sprocket. REPID 9 has no record and never shows.
    void repSales() {
        rep(1, "Ann", "0", "500");
        rep(2, "Bob", "10", "0");
        sale(301, QDate(2026, 5, 1), 7, "1", "0", "0",
             {{1, "Nos", "3", "30.004", 10, 1},
              {1, "Box", "2", "100.004", 10, 1},
              {3, "Nos", "4", "40", 20, 2}});
        sale(302, QDate(2026, 5, 2), 8, "0", "0", "0",
             {{1, "Nos", "1", "10", 10, 1}, {2, "Nos", "1", "5", 20, 9}});
        sale(303, QDate(2027, 2, 1), 7, "1", "0", "0", {{2, "Nos", "6", "60", 20, 1}});
    }
    InventorySelection reps(qint64 representative = 0, qint64 product = 0) const {
        return {.heading = QStringLiteral("Representative Performance"),
                .from = year.start,
                .to = QDate(2026, 12, 31),
                .representative = representative,
                .product = product};
    }
};

TEST_F(RepresentativeTest, PerformanceListsTargetsAndPeriodSalesPerRepresentative) {
    TARVIK_REQUIRE_DATABASE();
    repSales();
    const Statement s = RepresentPerformance(company(), year, reps());
    test::expectGolden("representative-performance", dump(s));
    EXPECT_EQ(s.grid.text(1, 0), " Ann");
    EXPECT_EQ(s.grid.text(1, 1), "");
    EXPECT_EQ(s.grid.text(1, 2), "500.00 ");
    // The first unit row's quantity only: the two boxes, not the four pieces.
    EXPECT_EQ(s.grid.text(2, 0), "   [+] Widget");
    EXPECT_EQ(s.grid.text(2, 3), "2.00 ");
    EXPECT_EQ(s.grid.text(2, 4), "130.01 ");
    EXPECT_EQ(s.grid.text(2, 5), "10.00  ");
    EXPECT_EQ(s.grid.text(2, 14), "1");
    // Gadget was sold only after the period: an empty row, then the total.
    EXPECT_TRUE(s.grid.text(3, 0).isEmpty());
    EXPECT_EQ(s.grid.text(4, 0), core::CenterText("Total --------> ", 30));
    EXPECT_EQ(s.grid.text(4, 4), "130.01 ");
    EXPECT_EQ(s.grid.text(6, 0), " Bob");
    EXPECT_EQ(s.grid.text(6, 1), "10.00 ");
    EXPECT_EQ(s.grid.rows(), 100);

    struct Case {
        qint64 representative, product;
        QStringList firstColumn;
    } cases[] = {{2, 0, {" Bob", "   [+] Sprocket"}},
                 {1, 2, {" Ann", ""}},
                 {0, 1, {}},
                 {-1, 0, {}},
                 {9, 0, {}}};
    for (const Case &c : cases) {
        const Statement one =
            RepresentPerformance(company(), year, reps(c.representative, c.product));
        QStringList first;
        for (int r = 1; r < 1 + c.firstColumn.size(); ++r)
            first << one.grid.text(r, 0);
        EXPECT_EQ(first, c.firstColumn) << c.representative << "/" << c.product;
        EXPECT_EQ(one.found, !c.firstColumn.isEmpty()) << c.representative << "/" << c.product;
    }
}

TEST(SalesAnalysisDrillDown, OpensTheInvoiceOrProductOfTheRow) {
    engine::ReportGrid g(15, 3);
    g.setText(1, 1, "00042");
    g.setText(1, 2, "17");
    g.setText(1, 14, "5");
    g.setText(2, 1, "43");
    using T = StatementDrill::Target;
    test::expectDrills(g, {{"Quantitative Sales [Bill Wise.]", 1, T::Sales, 42},
                           {"Quantitative Sales [Bill Wise.]", 2, T::None, 0},
                           {"Quantitative Sales Summary", 1, T::Product, 5},
                           {"Quantitative Sales [Customer Wise.]", 2, T::None, 0},
                           {"Area Wise Sales", 1, T::Sales, 17},
                           {"Representative Performance", 1, T::Product, 5}});
}

// A company from before the summaries' and the number order's indexes gets them on the template
// and on the year, and the representative performance reads the same.
TEST_F(RepresentativeTest, AnOlderCompanyGetsTheSummaryIndexes) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    repSales();
    const auto performance = [&] { return dump(RepresentPerformance(co, year, reps())); };
    const QString before = performance();
    // What each index's definition holds, upper-cased, on both back ends.
    const struct {
        const char *table, *holds;
    } cases[] = {
        {"QEL0009SA_", "(PGRCODE, PMCODE, PMUNIT, TRANID, QTY, AMT)"},
        {"QEL0009SA_", "(REPID, PMCODE, PMUNIT, TRANID, QTY, AMT)"},
        {"QEL0008SA_", "LENGTH("},
    };
    const auto indexesHolding = [&](const QString &table, const char *holds) {
        QStringList out;
        for (const test::TableIndex &index : test::tableIndexes(co, table))
            if (index.definition.toUpper().simplified().contains(QLatin1String(holds)))
                out << index.name;
        return out;
    };
    for (const auto &c : cases)
        for (const QString &table : {QString::fromLatin1(c.table), year.table(c.table)})
            for (const QString &index : indexesHolding(table, c.holds))
                co.exec("DROP INDEX " + index);
    // The version before 0087-sales-summary-indexes.
    platform::schema::stamp(co, platform::schema::Family::Company, 86);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    for (const auto &c : cases)
        for (const QString &table : {QString::fromLatin1(c.table), year.table(c.table)})
            EXPECT_EQ(indexesHolding(table, c.holds).size(), 1u) << table.toStdString() << c.holds;
    EXPECT_EQ(performance(), before);
}

// A company from before the sales month rows gets them built from the lines of each year, and the
// summaries read the same as before.
TEST_F(RepresentativeTest, AnOlderCompanyGetsTheSalesMonthRows) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    quantitativeSales();
    repSales();
    const auto reports = [&] {
        return dump(RepresentPerformance(co, year, reps())) +
               dump(QuantitativeSalesSummary(co, year, period(Q::Product), false)) +
               dump(QuantitativeSalesSummary(co, year, period(Q::Group), false));
    };
    const QString before = reports();
    platform::dialect::dropTable(co, QStringLiteral("SalesMonths"));
    // The version before 0091-sales-month-rows.
    platform::schema::stamp(co, platform::schema::Family::Company, 90);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_GT(co.scalar("SELECT COUNT(*) FROM SalesMonths").toLongLong(), 0);
    EXPECT_EQ(reports(), before);
    test::expectBooksAgree(co, year);
}

// ---- The statement window ----

class SalesAnalysisWindowTest : public RepresentativeTest {
protected:
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FInvStateMent");
        core::FormRegistry::instance().unloadForm("FRepresentative");
        RepresentativeTest::TearDown();
    }

    // `customers` customers with one sale each, customer i (code 5000 - i) named by pairs
    // ("Cust 1001" for i = 1 and 2), so that codes run against the names; i buys i % 5 + 1 of
    // product 1 for 10 and, when even, one of product 2 for 4.
    void customersAcrossBlocks(int customers) {
        platform::Transaction tx(company());
        for (int i = 1; i <= customers; ++i) {
            const qint64 code = 5000 - i;
            const QByteArray name = "Cust " + QByteArray::number(1000 + (i + 1) / 2);
            party(code, name.constData(), 1);
            const QByteArray qty = QByteArray::number(i % 5 + 1);
            std::vector<SaleLine> lines{{1, "Nos", qty.constData(), "10"}};
            if (i % 2 == 0)
                lines.push_back({2, "Nos", "1", "4"});
            sale(10000 + i, QDate(2026, 6, 1), code, "1", "14", "0", lines);
        }
        tx.commit();
    }
};

TEST_F(SalesAnalysisWindowTest, RepresentativeFormOpensThePerformanceOfItsRepresentative) {
    TARVIK_REQUIRE_DATABASE();
    repSales();
    auto &registry = core::FormRegistry::instance();
    registry.registerForm("FInvStateMent", [] { return new forms::FInvStateMent; });
    registry.registerForm("FRepresentative",
                          [] { return new accounts::masters::forms::FRepresentative; });
    auto *repForm =
        qobject_cast<accounts::masters::forms::FRepresentative *>(registry.form("FRepresentative"));
    ASSERT_TRUE(repForm);
    auto &s = core::rt();
    s.vdReportTo = QDate(2026, 12, 31);
    s.vnPMCODE = 3;
    repForm->txtRepId->setText("2");
    repForm->BtnPerform_Click();
    auto *w = qobject_cast<forms::FInvStateMent *>(registry.loadedForm("FInvStateMent"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->heading(), "Representative Performance");
    EXPECT_EQ(w->lblAsOn->text(), "From  01/Apr/2026  To 31/Dec/2026");
    EXPECT_EQ(s.vnPMCODE, 0);
    w->LblCrtot->setText("7");
    w->Form_Activate();
    EXPECT_EQ(w->grid().text(1, 0), " Bob");
    EXPECT_EQ(w->grid().text(2, 0), "   [+] Sprocket");
    EXPECT_TRUE(w->grid().text(4, 0).isEmpty());
    EXPECT_EQ(w->lblAsOn->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(w->Label1Tot->isHidden());
    EXPECT_EQ(w->LblCrtot->text(), "7");
    EXPECT_DOUBLE_EQ(w->grid().widthPercent(0), 35);
    EXPECT_TRUE(w->grid().isHidden(14));
    // The window's figures per product and representative, over the period.
    EXPECT_EQ(w->RepCreditSales(1, 1), Money::parse("130.008"));
    EXPECT_EQ(w->RepCashSales(1, 1), Money::parse("10"));
    EXPECT_EQ(w->RepCreditSales(2, 1), Money());
    EXPECT_EQ(w->RepCashSales(2, 9), Money());
}

// More customers than one block holds, pairs of them sharing a name across the block boundary:
// each customer once, by name then code, with its own products, and the window's grid scrolled to
// its end reads as the whole summary.
TEST_F(SalesAnalysisWindowTest, TheSummaryByCustomerReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    const int customers = 520;
    QStringList expected;
    // Codes run against the names, so the name order is not the code order.
    customersAcrossBlocks(customers);
    for (int pair = 1; pair <= customers / 2; ++pair)
        for (int i : {2 * pair, 2 * pair - 1}) // the higher i has the lower code
            expected << "Cust " + QString::number(1000 + pair) + "|" + QString::number(5000 - i);
    const Statement whole = QuantitativeSalesSummary(company(), year, period(Q::Customer), false);
    int n = 0;
    for (int r = 1; r < whole.grid.rows(); ++r)
        if (!whole.grid.text(r, 0).isEmpty()) {
            ASSERT_LT(n, customers) << r;
            const int i = 5000 - expected[n].section('|', 1).toInt();
            EXPECT_EQ(whole.grid.text(r, 0), expected[n].section('|', 0, 0)) << r;
            EXPECT_EQ(whole.grid.text(r + 1, 3), QString::number(i % 5 + 1) + ".00 ") << r;
            EXPECT_EQ(whole.grid.text(r + 2, 1), i % 2 == 0 ? "Gadget" : "") << r;
            ++n;
        }
    EXPECT_EQ(n, customers);

    core::rt().vbRefreshOnActivate = true;
    forms::FInvStateMent w;
    w.lblRptMainHead->setText("Quantitative Sales Summary");
    w.setInventorySelection(period(Q::Customer));
    w.Form_Activate();
    EXPECT_EQ(w.lblAsOn->text(), "       From  01/Apr/2026  To 31/Dec/2026");
    test::expectScrolledToEndAsWhole(w.GridTrial->model(), whole.grid);
}

// A block of customers names its own customers only: the parties walked in name order from the
// last one shown, through the name order's index, each party's invoices probed, the walk stopped
// at the block's end; never every customer of the period found and sorted before the first screen.
TEST_F(SalesAnalysisWindowTest, ABlockOfCustomersWalksThePartiesByNameFromTheLastShown) {
    TARVIK_REQUIRE_DATABASE();
    customersAcrossBlocks(520);
    // Many more customers, each with an invoice of one line, and a few parties without.
    const QString sequence = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 6000) ";
    company().exec(sequence + "INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                              "PRTYAREACODE, PRTYCUSTORSUPP) SELECT 20000 + i, 'Q' || i, "
                              "'Customer ' || i, 1, 0 FROM n");
    company().exec(
        sequence + "INSERT INTO " + year.table("QEL0008SA_") +
            " (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME, MODE, NETAMT, SRECURING) "
            "SELECT 50000 + i, 10, 50000 + i, ?, 20000 + i, 'Customer ' || i, '1', 10, 0 "
            "FROM n WHERE i % 10 <> 0",
        {QDate(2026, 6, 2)});
    company().exec(sequence + "INSERT INTO " + year.table("QEL0009SA_") +
                   " (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, FREE, AMT, PGRCODE, REPID, SLNO) "
                   "SELECT 50000 + i, 10, 1, 'Nos', 1, 0, 10, 10, 1, 1 FROM n WHERE i % 10 <> 0");
    for (const QString &table : {QString("QEL0002"), year.table("QEL0008SA_"),
                                 year.table("QEL0009SA_"), QString("QEL0004")})
        company().exec("ANALYZE " + table);
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    const PagedStatement pages =
        QuantitativeSalesSummaryPages(company(), year, period(Q::Customer), false);
    const auto ran = test::statementsRun(company(), "NAMEKEY", [&] {
        const auto first = pages.rows->read({});
        pages.rows->read(first.next);
    });
    ASSERT_EQ(ran.size(), 2u);
    for (const auto &[sql, params] : ran) {
        const QStringList steps = test::planSteps(company(), sql, params);
        const QString plan = steps.join('\n');
        if (sqlite) {
            EXPECT_TRUE(plan.contains("USING INDEX QEL0002_NAMEORDER")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        } else {
            EXPECT_TRUE(steps.value(0).startsWith("Limit")) << plan.toStdString();
            EXPECT_TRUE(plan.contains("Index Scan using qel0002_nameorder")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("Sort") || plan.contains("Seq Scan on qel0002"))
                << plan.toStdString();
        }
    }
}

// The customer form reads a block of customers at a time as well: each customer's products, its
// total row in the total colours and one empty row, across the block boundaries as the whole form.
TEST_F(SalesAnalysisWindowTest, TheCustomerFormReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    const int customers = 520;
    customersAcrossBlocks(customers);
    const Statement whole = QuantitativeSalesCustomer(company(), year, period(Q::Customer), false);
    EXPECT_TRUE(whole.found);
    const QString totalText = core::CenterText("Total --------> ", 17);
    int totals = 0, lastTotal = 0;
    Money amount;
    for (int r = 1; r < whole.grid.rows(); ++r) {
        if (whole.grid.text(r, 1) != totalText)
            continue;
        EXPECT_EQ(whole.grid.cell(r, 4).back, TotalBack) << r;
        EXPECT_TRUE(whole.grid.text(r + 1, 0).isEmpty() && whole.grid.text(r + 1, 1).isEmpty())
            << r;
        amount += Money::parse(whole.grid.text(r, 4).trimmed());
        lastTotal = r;
        ++totals;
    }
    EXPECT_EQ(totals, customers);
    EXPECT_EQ(amount, Money::parse("6240")); // 520 lines of 10 and 260 of 4
    EXPECT_EQ(whole.grid.rows(), lastTotal + 2);

    core::rt().vbRefreshOnActivate = true;
    forms::FInvStateMent w;
    InventorySelection selection = period(Q::Customer);
    selection.heading = "Quantitative Sales [Customer Wise.]";
    w.lblRptMainHead->setText(selection.heading);
    w.setInventorySelection(selection);
    w.Form_Activate();
    EXPECT_EQ(w.lblAsOn->text(), QString(22, u' ') + "From  01/Apr/2026  To 31/Dec/2026");
    QAbstractItemModel *model = w.GridTrial->model();
    test::expectScrolledToEndAsWhole(model, whole.grid);
    EXPECT_EQ(model->index(lastTotal, 4).data(Qt::BackgroundRole).value<QColor>(),
              QColor::fromRgb(QRgb(TotalBack)));
    EXPECT_EQ(model->index(lastTotal, 4).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
}

// A year longer than every analysis's first block: 40 products in three groups, eleven
// representatives with lines and one without, 300 invoices of two lines over the four areas'
// parties. Each analysis's window grid, scrolled to its end, reads as its whole build, across the
// blocks' boundaries (an area's invoices and total, a representative's products and total, a
// group's products).
TEST_F(SalesAnalysisWindowTest, EachAnalysisReadsInBlocksAsItDoesWhole) {
    TARVIK_REQUIRE_DATABASE();
    group(30, "Fixings");
    {
        platform::Transaction tx(company());
        for (int p = 0; p < 40; ++p) {
            const QByteArray name = "Item " + QByteArray::number(40 - p);
            product(100 + p, name.constData(), "Nos", {{"Nos", "1"}, {"Box", "12"}});
            company().exec("UPDATE QEL0004 SET PGRCODE = ? WHERE PMCODE = ?",
                           {10 * (1 + p % 3), 100 + p});
        }
        for (int r = 11; r <= 22; ++r)
            rep(r, QByteArray("Rep " + QByteArray::number(r)).constData(), "5", "50");
        const qint64 parties[] = {7, 8, 9, 11};
        for (int i = 1; i <= 300; ++i) {
            const qint64 product = 100 + i % 40;
            const qint64 productGroup = 10 * (1 + i % 40 % 3);
            const qint64 representative = 11 + i % 11;
            sale(1000 + i, year.start.addDays(i % 200), parties[i % 4], i % 5 == 0 ? "0" : "1",
                 "12.5", i % 3 == 0 ? "0" : "2.5",
                 {{product, "Nos", "1", "5", productGroup, representative},
                  {product, "Box", "2", "7.5", productGroup, representative}});
        }
        tx.commit();
    }
    const InventorySelection all{.from = year.start, .to = QDate(2026, 12, 31)};
    const struct {
        const char *heading;
        InventorySelection selection;
        std::function<Statement(const InventorySelection &)> whole;
    } cases[] = {
        {"Area Wise Sales", all,
         [&](const InventorySelection &s) {
             return AreaWiseSales(company(), year, s, false,
                                  core::GetLocaleString(core::LOCALE_SSHORTDATE));
         }},
        {"Representative Performance", all,
         [&](const InventorySelection &s) { return RepresentPerformance(company(), year, s); }},
        {"Quantitative Sales Summary", period(Q::Product),
         [&](const InventorySelection &s) {
             return QuantitativeSalesSummary(company(), year, s, false);
         }},
        {"Quantitative Sales Summary", period(Q::Group),
         [&](const InventorySelection &s) {
             return QuantitativeSalesSummary(company(), year, s, false);
         }},
    };
    core::rt().vbRefreshOnActivate = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " " + std::to_string(int(c.selection.quantitative)));
        InventorySelection selection = c.selection;
        selection.heading = c.heading;
        const Statement whole = c.whole(selection);
        EXPECT_TRUE(whole.found);
        forms::FInvStateMent w;
        w.lblRptMainHead->setText(c.heading);
        w.setInventorySelection(selection);
        w.Form_Activate();
        test::expectScrolledToEndAsWhole(w.GridTrial->model(), whole.grid);
    }
}

TEST_F(SalesAnalysisWindowTest, ActivationBuildsTheAnalysesUnderTheCentresOption) {
    TARVIK_REQUIRE_DATABASE();
    quantitativeSales();
    auto &s = core::rt();
    s.vbRefreshOnActivate = true;
    forms::FInvStateMent w;
    w.lblRptMainHead->setText("Quantitative Sales Summary");
    w.setInventorySelection(period(Q::Product));
    w.Form_Activate();
    EXPECT_EQ(w.grid().text(1, 1), "Gadget");
    EXPECT_EQ(w.lblAsOn->text(), "       From  01/Apr/2026  To 31/Dec/2026");
    EXPECT_TRUE(w.Label1Tot->isHidden());
    EXPECT_DOUBLE_EQ(w.grid().widthPercent(1), 56);
    EXPECT_TRUE(w.grid().isHidden(0));

    // The bill-wise form under another option builds nothing: the grid stays.
    InventorySelection bills = period(Q::Customer);
    bills.heading = "Quantitative Sales [Bill Wise.]";
    w.lblRptMainHead->setText(bills.heading);
    w.setInventorySelection(bills);
    w.Form_Activate();
    EXPECT_EQ(w.grid().text(1, 1), "Gadget");

    // Area-wise empties the total caption and starts from a cleared grid.
    sale(201, QDate(2026, 5, 2), 7, "1", "10", "5", {});
    w.lblRptMainHead->setText("Area Wise Sales");
    w.setInventorySelection({.heading = "Area Wise Sales", .from = year.start, .to = year.end});
    w.lblHelp->show();
    w.Form_Activate();
    EXPECT_EQ(w.Label1Tot->text(), "");
    EXPECT_FALSE(w.lblHelp->isHidden());
    EXPECT_EQ(w.grid().cols(), 6);
    EXPECT_EQ(w.grid().text(1, 0), "North");
    EXPECT_EQ(w.grid().text(0, 2), "Bill No");
    EXPECT_EQ(w.grid().rows(), 10);
}

} // namespace tarvik::sales_analysis_test
