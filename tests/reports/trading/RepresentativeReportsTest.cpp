#include "reports/trading/RepresentativeReports.h"
#include "TradingReportsFixture.h"
#include "core/posting/CustomerMonths.h"
#include "platform/Dialect.h"
#include "platform/PlainTextPrint.h"
#include "platform/SchemaUpgrade.h"
#include "reports/trading/RepresentativeListing.h"
#include "reports/trading/forms/FRptRepresent.h"
#include "support/BooksAgree.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::trading;
using reports::engine::ReportGrid;

namespace {

// Data rows as "cell|cell|..." over the first `cols` columns, trailing empty rows left out.
QStringList rowsOf(const ReportGrid &g, int cols) {
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << g.text(r, c);
        out << cells.join('|');
    }
    while (!out.isEmpty() && QString(out.back()).remove('|').isEmpty())
        out.removeLast();
    return out;
}

QStringList totalsOf(const ReportGrid &t, int cols) {
    QStringList cells;
    for (int c = 0; c < cols; ++c)
        cells << t.text(0, c);
    return cells;
}

// Areas North and South; representatives Rita (7) and Sam (8); five customers: Acme and Echo in
// the North, Brill and Delta in the South, Cash Only (cash sales alone) in the North. Acme owes
// 1000 at the year start and Echo is 150 in credit. The period runs May to December.
class RepresentativeReportsTest : public test::TradingReportsTest {
protected:
    void SetUp() override {
        TradingReportsTest::SetUp();
        if (IsSkipped())
            return;
        auto &db = company();
        db.exec("INSERT INTO QEL0002AREA (AREACODE, AREANAME) VALUES (1, 'North'), (2, 'South')");
        db.exec("INSERT INTO QEL0002_REP (REPID, REPNAME) VALUES (7, 'Rita'), (8, 'Sam')");
        customer(101, "Acme", 1);
        customer(102, "Brill", 2);
        customer(103, "Cash Only", 1);
        customer(104, "Delta", 2);
        customer(105, "Echo", 1);
        addPartyRow(101, year.start, "1000", "0");
        addPartyRow(105, year.start, "0", "150");

        sale(1, 101, {2026, 5, 10}, "1", "500", "200", 7);
        sale(2, 101, {2026, 6, 1}, "1", "300", "0", 7);
        sale(3, 102, {2026, 5, 15}, "1", "400", "400", 7);
        sale(4, 103, {2026, 5, 20}, "0", "250", "0", 7);
        sale(5, 104, {2026, 7, 1}, "1", "600", "600", 8);
        sale(6, 105, {2026, 8, 1}, "1", "100", "100", 7);
        sale(7, 101, {2026, 4, 5}, "1", "999", "999", 7); // before the period
        saleReturn(1, 101, {2026, 4, 10}, "50");
        saleReturn(2, 101, {2026, 9, 1}, "20");
        // Cash and bank receipts count, a journal does not; April's is part of the opening.
        line(101, {2026, 4, 5}, 10, "999", "0");
        line(101, {2026, 4, 10}, 11, "0", "50");
        line(101, {2026, 4, 20}, 1, "0", "30");
        line(101, {2026, 6, 10}, 1, "0", "100");
        line(101, {2026, 7, 10}, 3, "0", "80");
        line(101, {2026, 7, 11}, 5, "0", "40");
        line(101, {2026, 9, 1}, 11, "0", "20");
        for (const auto &[party, date, amount] :
             std::vector<std::tuple<qint64, QDate, const char *>>{{101, {2026, 4, 5}, "999"},
                                                                  {101, {2026, 4, 10}, "-50"},
                                                                  {101, {2026, 4, 20}, "-30"},
                                                                  {101, {2026, 5, 10}, "500"},
                                                                  {101, {2026, 6, 1}, "300"},
                                                                  {101, {2026, 6, 10}, "-100"},
                                                                  {101, {2026, 7, 10}, "-80"},
                                                                  {101, {2026, 7, 11}, "-40"},
                                                                  {101, {2026, 9, 1}, "-20"},
                                                                  {101, {2027, 1, 15}, "77"},
                                                                  {102, {2026, 5, 15}, "400"},
                                                                  {104, {2026, 7, 1}, "600"},
                                                                  {105, {2026, 8, 1}, "100"}})
            item(party, date, amount);
    }

    void customer(qint64 code, const char *name, qint64 area) {
        addParty(code, QString::number(code), name, 0, 2);
        company().exec("UPDATE QEL0002 SET PRTYAREACODE = ? WHERE PRTYCODE = ?", {area, code});
    }
    void sale(qint64 tranId, qint64 party, const QDate &date, const char *mode, const char *net,
              const char *open, qint64 rep) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                      "NETAMT, SRECURING, REPID) VALUES (?, 10, ?, ?, ?, ?, ?, ?, "
                                      "?)")
                           .arg(year.table("QEL0008SA_")),
                       {tranId, QString::number(tranId), date, party, QString::fromLatin1(mode),
                        m(net).toVariant(), m(open).toVariant(), rep});
        keepMonthRows(party);
    }
    // A travel invoice as travel invoicing writes its header: INVTYPE 1, its payment mode's
    // position in MODE (0 credit, 1 card, 2 cash, 3 bank), no representative.
    void travelInvoice(qint64 tranId, qint64 party, const QDate &date, const char *mode,
                       const char *net) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                      "NETAMT, SRECURING, INVTYPE, FOLDERNO) VALUES (?, 10, ?, ?, "
                                      "?, ?, ?, ?, 1, 'F1')")
                           .arg(year.table("QEL0008SA_")),
                       {tranId, "T" + QString::number(tranId), date, party,
                        QString::fromLatin1(mode), m(net).toVariant(), m(net).toVariant()});
        keepMonthRows(party);
    }
    // The party's month rows, as a save keeps them with its running row.
    void keepMonthRows(qint64 party) { core::rewriteCustomerMonths(company(), year, party); }
    void saleReturn(qint64 tranId, qint64 party, const QDate &date, const char *net) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                      "NETAMT) VALUES (?, 11, ?, ?, ?, '1', ?)")
                           .arg(year.table("QEL0008SR_")),
                       {tranId, QString::number(tranId), date, party, m(net).toVariant()});
    }
    void line(qint64 party, const QDate &date, int type, const char *dr, const char *cr) {
        static qint64 number = 0;
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, "
                                      "CRAMT) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(year.table("QEL0023_")),
                       {date, ++number, type, party, m(dr).toVariant(), m(cr).toVariant()});
        keepMonthRows(party);
    }
    void item(qint64 party, const QDate &date, const char *amount) {
        static qint64 number = 0;
        const bool debit = !QByteArray(amount).startsWith('-');
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                      "YEARID) VALUES (?, ?, 10, ?, ?, ?)")
                           .arg(debit ? "TACR" : "TACP"),
                       {date, ++number, party, m(amount).toVariant(), year.yearId});
        keepMonthRows(party);
    }

    // The report up to the period's end, or `last` (a day inside a month reads the lines).
    RepresentativeReportGrids build(const QString &kind, qint64 rep, qint64 area = 0,
                                    const QDate &last = {}) {
        RepresentativeReportGrids out;
        core::YearContext y = year;
        y.reportTo = last.isValid() ? last : to;
        buildRepresentativeReport(company(), y, {kind, rep, area, from, y.reportTo, false}, out);
        return out;
    }

    const QDate from{2026, 5, 1}, to{2026, 12, 31};
    const QDate oddDay{2026, 12, 30};
};

TEST_F(RepresentativeReportsTest, SummaryListsOpenCustomersWithTheirLedgerBalances) {
    const auto r = build("Summary", 7);
    EXPECT_EQ(r.heading, "Representative Performance [Summary]");
    EXPECT_EQ(totalsOf(r.grid, 2), QStringList({"Party Description", "Balance"}));
    EXPECT_EQ(r.grid.cell(1, 0).back, 0x00FFFFu);
    // Cash Only has nothing open; Echo's ledger is in credit.
    EXPECT_EQ(rowsOf(r.grid, 2),
              QStringList({"Rep ---> Rita|", "              Acme|2479.00    ",
                           "              Brill|400.00    ", "              Echo|-50.00    "}));
    EXPECT_EQ(totalsOf(r.totals, 2), QStringList({"     Total ------->  ", "2829.00  "}));

    // No representative, or one without sales in the period: titles only, the caption stays.
    for (const qint64 rep : {0, 8 + 1}) {
        const auto none = build("Summary", rep);
        EXPECT_TRUE(rowsOf(none.grid, 2).isEmpty()) << rep;
        EXPECT_EQ(none.grid.text(0, 0), "Party Description");
        EXPECT_EQ(totalsOf(none.totals, 2), QStringList({"     Total ------->  ", ""}));
    }
}

// The total that follows the window's first screen is the whole report's: each balance as its row
// shows it to the cent (Brill's and Delta's half cents each shown rounded up, a cent more than
// their sum), a customer with nothing open or not on file left out, nothing written without a
// representative or customers.
TEST_F(RepresentativeReportsTest, SummaryTotalAfterTheFirstScreenIsTheWholeReports) {
    addPartyRow(102, year.start, "0.005", "0");
    sale(8, 106, {2026, 9, 3}, "1", "70", "70", 7); // no such customer
    sale(9, 104, {2026, 9, 4}, "1", "10", "10", 7);
    item(104, {2026, 12, 31}, "0.005");
    for (const qint64 rep : {7, 8, 0, 9}) {
        SCOPED_TRACE(rep);
        RepresentativeReportGrids paged;
        core::YearContext y = year;
        y.reportTo = to;
        const auto pages =
            representativePages(company(), y, {"Summary", rep, 0, from, to, false}, paged);
        ASSERT_TRUE(pages);
        pages->totals(paged);
        EXPECT_EQ(totalsOf(paged.totals, 2), totalsOf(build("Summary", rep).totals, 2));
    }
    EXPECT_EQ(totalsOf(build("Summary", 7).totals, 2),
              QStringList({"     Total ------->  ", "3429.02  "}));
}

TEST_F(RepresentativeReportsTest, AreaWiseTakesCreditSalesSignedOpeningsYearReturnsAndReceipts) {
    const auto all = build("Area Wise", 7);
    EXPECT_EQ(all.heading, "Representative Performance Summary");
    // Area order, then name; Cash Only is left out; Echo's opening credit lowers its balance.
    EXPECT_EQ(rowsOf(all.grid, 6), QStringList({"Acme|1919|800.00|70.00 |180.00 |2469.00      ",
                                                "Echo|-150|100.00||0.00 |-50.00      ",
                                                "Brill|0|400.00||0.00 |400.00      "}));
    EXPECT_EQ(totalsOf(all.totals, 6), QStringList({"    Total  -----------> ", "1769.00",
                                                    "1300.00", "70.00", "180.00", "2819.00     "}));
    EXPECT_EQ(all.openTotal, "700.00  ");

    const auto north = build("Area Wise", 7, 1);
    EXPECT_EQ(north.heading, "Representative Performance [Area Wise Summary]");
    EXPECT_EQ(rowsOf(north.grid, 2), QStringList({"Area ---> North|", "              Acme|1919",
                                                  "              Echo|-150"}));
    EXPECT_EQ(north.grid.cell(1, 0).back, 0x00FFFFu);

    // An area that no longer exists: its row with an empty name, and no customers.
    EXPECT_EQ(rowsOf(build("Area Wise", 7, 99).grid, 1), QStringList({"Area ---> "}));
}

TEST_F(RepresentativeReportsTest, AreaWiseSummaryAddsUpEveryCustomerOfEachArea) {
    const auto r = build("Area Wise Summary", 7);
    EXPECT_EQ(r.heading, "Representative Performance[Area Wise Summary]");
    EXPECT_EQ(r.grid.text(0, 0), "Area Description");
    // Delta is Sam's customer and still counts; the first area follows an empty row.
    EXPECT_EQ(rowsOf(r.grid, 6),
              QStringList({"|||||", "North|1769.00 |900.00 |70.00 |180.00 |2429.00       ",
                           "South|0.00 |1000.00 |0.00 |0.00 |1000.00       "}));
    EXPECT_EQ(totalsOf(r.totals, 6), QStringList({"    Total  -----------> ", "1769.00", "1900.00",
                                                  "70.00", "180.00", "3429.00     "}));
    EXPECT_TRUE(rowsOf(build("Area Wise Summary", 0).grid, 6).isEmpty());
    EXPECT_EQ(build("Area Wise Summary", 8, 1).heading,
              "Representative Performance [Area Wise Summary]");
}

// Every party's figures are read at once and only the customers with credit sales in the period
// count: a cash-only customer's balances, returns and receipts, and a customer of an area that
// no longer exists, change nothing.
TEST_F(RepresentativeReportsTest, AreaWiseSummaryCountsOnlyCustomersWithCreditSalesOfAKnownArea) {
    const auto before = build("Area Wise Summary", 7);
    addPartyRow(103, year.start, "500", "0");
    saleReturn(3, 103, {2026, 6, 1}, "25");
    line(103, {2026, 4, 20}, 10, "40", "0");
    line(103, {2026, 6, 20}, 1, "0", "60");
    item(103, {2026, 6, 20}, "90");
    customer(106, "Gone", 99);
    sale(8, 106, {2026, 6, 1}, "1", "700", "700", 8);
    addPartyRow(106, year.start, "300", "0");
    line(106, {2026, 6, 20}, 3, "0", "10");
    item(106, {2026, 6, 1}, "700");
    const auto after = build("Area Wise Summary", 7);
    EXPECT_EQ(rowsOf(after.grid, 6), rowsOf(before.grid, 6));
    EXPECT_EQ(totalsOf(after.totals, 6), totalsOf(before.totals, 6));
}

// A party line belongs to the opening before the period's first day, counts as a receipt from
// that day to the last, and counts nowhere after it.
TEST_F(RepresentativeReportsTest, AreaWiseSummarySplitsThePartyLinesAtThePeriodsEdges) {
    line(101, {2026, 4, 30}, 1, "0", "5");
    line(101, {2026, 5, 1}, 3, "0", "7");
    line(101, {2026, 12, 31}, 1, "0", "3");
    line(101, {2027, 1, 10}, 1, "0", "9");
    line(101, {2027, 1, 10}, 10, "11", "0");
    const auto r = build("Area Wise Summary", 7);
    EXPECT_EQ(rowsOf(r.grid, 6).value(1), "North|1764.00 |900.00 |70.00 |190.00 |2429.00       ");
}

// The balance takes the year's open items, debit and credit, up to the period's last day: one
// dated the day after, or of another year, counts nowhere.
TEST_F(RepresentativeReportsTest, AreaWiseSummaryBalancesTakeTheYearsOpenItemsUpToThePeriodsEnd) {
    item(101, {2026, 12, 31}, "13");
    item(101, {2026, 12, 31}, "-4");
    item(101, {2027, 1, 1}, "100");
    for (const auto &[table, amount] :
         std::vector<std::pair<const char *, const char *>>{{"TACR", "1000"}, {"TACP", "-500"}})
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                      "YEARID) VALUES (?, 900, 10, 101, ?, '2025')")
                           .arg(table),
                       {QDate(2026, 6, 1), m(amount).toVariant()});
    const auto r = build("Area Wise Summary", 7);
    EXPECT_EQ(rowsOf(r.grid, 6).value(1), "North|1769.00 |900.00 |70.00 |180.00 |2438.00       ");
}

// A period's sales are read from an index alone (it carries the mode and the amounts), never from
// the table: one representative's from the representatives' index, every credit sale from the
// party index in the grouping's order.
TEST_F(RepresentativeReportsTest, SalesAreReadFromTheRepresentativesIndexAlone) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    const QString sales = year.table("QEL0008SA_");
    for (const char *kind : {"Summary", "Area Wise", "Area Wise Summary"}) {
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (sql.contains(sales) && !sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        build(kind, 7, 0, QString(kind) == "Area Wise Summary" ? oddDay : QDate());
        company().observeStatements({});
        ASSERT_FALSE(ran.empty()) << kind;
        int reads = 0;
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                if (!step.startsWith("SCAN S") && !step.startsWith("SEARCH S") &&
                    !step.contains(" " + sales + " ") && !step.endsWith(" " + sales))
                    continue;
                ++reads;
                const QString index = QString(kind) == "Area Wise Summary" ? "PRTYCODE" : "REPID";
                EXPECT_TRUE(step.contains("COVERING INDEX " + sales + index))
                    << kind << ": " << step.toStdString();
            }
        EXPECT_GT(reads, 0) << kind;
    }
}

// Openings and receipts, of the report's customers or of every party, are read from the party
// lines' party index alone (it carries the voucher type), never from the table.
TEST_F(RepresentativeReportsTest, PartyLinesAreReadFromThePartyIndexAlone) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    const QString lines = year.table("QEL0023_");
    for (const char *kind : {"Area Wise", "Area Wise Summary"}) {
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (sql.contains(lines) && !sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        build(kind, 7, 0, QString(kind) == "Area Wise Summary" ? oddDay : QDate());
        company().observeStatements({});
        ASSERT_FALSE(ran.empty()) << kind;
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                if (step.contains(" " + lines + " ") || step.endsWith(" " + lines))
                    EXPECT_TRUE(step.contains("COVERING INDEX " + lines + "PRTYCODE"))
                        << kind << ": " << step.toStdString();
            }
    }
}

// Over a period that ends inside a month, the area summary reads each source from its party index
// alone: the period's sales scanned in the index's order, each customer's lines, returns and open
// items sought by its party code; nothing sorted.
TEST_F(RepresentativeReportsTest, AreaWiseSummaryReadsEachSourceFromItsPartyIndexAlone) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    const QString sales = year.table("QEL0008SA_");
    std::vector<std::pair<QString, QVariantList>> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains(sales) && !sql.startsWith("EXPLAIN"))
            ran.emplace_back(sql, params);
    });
    build("Area Wise Summary", 7, 0, oddDay);
    company().observeStatements({});
    ASSERT_FALSE(ran.empty());
    // A covering party index read as "SCAN index" or "SEARCH index" (sought by the party code);
    // any other read of a source is kept whole. The customer's party, area and year-start rows
    // are looked up by their keys.
    const QRegularExpression partyIndex(
        R"(^(SCAN|SEARCH) \S+ USING COVERING INDEX (\S+PRTYCODE)(?:$| \(PRTYCODE=\?))");
    QStringList reads;
    for (const auto &[sql, params] : ran)
        for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
            const QString step = r.text("detail");
            EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
            if (!step.startsWith("SCAN ") && !step.startsWith("SEARCH "))
                continue;
            if (step == "SCAN C" || step.startsWith("SEARCH P ") || step.startsWith("SEARCH A ") ||
                step.startsWith("SEARCH B "))
                continue;
            const auto m = partyIndex.match(step);
            reads << (m.hasMatch() ? m.captured(1) + ' ' + m.captured(2) : step);
        }
    reads.sort();
    const QString lines = year.table("QEL0023_") + "PRTYCODE";
    EXPECT_EQ(reads,
              QStringList({"SCAN " + sales + "PRTYCODE",
                           "SEARCH " + year.table("QEL0008SR_") + "PRTYCODE", "SEARCH " + lines,
                           "SEARCH " + lines, "SEARCH TACP_PRTYCODE", "SEARCH TACR_PRTYCODE"}));
}

// A whole-month period reads each customer's month row by its key, and nothing of
// the sales, party lines or open items; one that ends inside a month reads the lines, and the same
// lines give both their figures: the receipt of the last day counts only in the whole months.
TEST_F(RepresentativeReportsTest, AreaWiseSummaryOfWholeMonthsReadsTheMonthRows) {
    line(101, {2026, 12, 31}, 1, "0", "3");
    if (company().backend() == platform::Backend::Sqlite) {
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (!sql.startsWith("EXPLAIN") && !sql.startsWith("PRAGMA"))
                ran.emplace_back(sql, params);
        });
        build("Area Wise Summary", 7);
        company().observeStatements({});
        QStringList reads;
        for (const auto &[sql, params] : ran) {
            if (!sql.contains("CustomerMonths"))
                continue;
            EXPECT_FALSE(sql.contains(year.table("QEL0008SA_")) ||
                         sql.contains(year.table("QEL0023_")) || sql.contains("TACR"))
                << sql.toStdString();
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
                if (!step.startsWith("SCAN ") && !step.startsWith("SEARCH "))
                    continue;
                // The month rows lead, in party order: no walk of every party.
                if (reads.isEmpty())
                    EXPECT_TRUE(step.startsWith("SEARCH E ") || step.startsWith("SCAN E "))
                        << step.toStdString();
                reads << step.section(' ', 1, 1) + ' ' +
                             step.section("INDEX ", 1).section(' ', 0, 0);
            }
        }
        reads.sort();
        // The month rows by their key, the returns by their party index; the party, its area
        // and its year-start row by their keys.
        EXPECT_EQ(reads.join(", ").toStdString(),
                  ("A sqlite_autoindex_QEL0002AREA_1, B sqlite_autoindex_QEL0022_1, E "
                   "sqlite_autoindex_CustomerMonths_1, P sqlite_autoindex_QEL0002_1, R " +
                   year.table("QEL0008SR_") + "PRTYCODE")
                      .toStdString());
    }
    EXPECT_EQ(rowsOf(build("Area Wise Summary", 7).grid, 6).value(1).toStdString(),
              "North|1769.00 |900.00 |70.00 |183.00 |2429.00       ");
    EXPECT_EQ(rowsOf(build("Area Wise Summary", 7, 0, oddDay).grid, 6).value(1).toStdString(),
              "North|1769.00 |900.00 |70.00 |180.00 |2429.00       ");
}

// A year of more months than a month row holds keeps none: a save there moves no row and asks for
// no month past the row's, and the whole-month summary reads the lines for the same figures.
TEST_F(RepresentativeReportsTest, AYearLongerThanTheMonthRowsReadsTheLines) {
    const QStringList shortYear = rowsOf(build("Area Wise Summary", 7).grid, 6);
    year.end = year.end.addMonths(6);
    core::rebuildCustomerMonths(company(), year);
    core::CustomerMonthMoves moves;
    moves.addLine(101, year.end, 1, m("0"), m("10"));
    moves.addItem(102, year.yearId, year.end.addMonths(-1), m("5"));
    moves.apply(company(), year);
    core::rewriteCustomerMonths(company(), year, 104);
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM CustomerMonths").toLongLong(), 0);
    EXPECT_EQ(rowsOf(build("Area Wise Summary", 7).grid, 6), shortYear);
    QStringList faults;
    test::books::customerMonthRows(company(), year, faults);
    EXPECT_EQ(faults, QStringList());
}

// A travel invoice the customer's ledger carries whole counts as a credit sale of the area
// summary: on credit, or paid at its save in cash or by bank (that payment is among the receipts);
// paid by card it is none. Being sold by no representative, it is in neither the summary nor the
// area list of a representative. Whole months (the month rows) and a period ending inside a month
// (the sales) agree, and so do the month rows with their sources.
TEST_F(RepresentativeReportsTest, TravelInvoicesCountByWhatTheLedgerCarries) {
    const auto summary = build("Summary", 7);
    const auto areaWise = build("Area Wise", 7);
    travelInvoice(11, 102, {2026, 6, 1}, "0", "250"); // Brill (South), credit
    item(102, {2026, 6, 1}, "250");
    travelInvoice(12, 105, {2026, 6, 2}, "1", "70"); // Echo (North), card
    travelInvoice(13, 101, {2026, 6, 3}, "2", "40"); // Acme (North), cash
    travelInvoice(14, 103, {2026, 6, 4}, "1", "90"); // Cash Only (North), card: still no credit

    // By hand: South's sales 1000 + 250 and its balance 1000 + 250; the North's sales 900 + 40
    // of Acme's cash travel invoice, its balance as before.
    const QStringList areas{"|||||", "North|1769.00 |940.00 |70.00 |180.00 |2429.00       ",
                            "South|0.00 |1250.00 |0.00 |0.00 |1250.00       "};
    const QStringList totals{
        "    Total  -----------> ", "1769.00", "2190.00", "70.00", "180.00", "3679.00     "};
    for (const QDate &last : {to, oddDay}) {
        SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
        const auto r = build("Area Wise Summary", 7, 0, last);
        EXPECT_EQ(rowsOf(r.grid, 6), areas);
        EXPECT_EQ(totalsOf(r.totals, 6), totals);
    }
    // The summary lists Rita's customers as before; Brill's ledger balance takes its open item.
    QStringList summaryRows = rowsOf(summary.grid, 2);
    ASSERT_EQ(summaryRows.value(2), "              Brill|400.00    ");
    summaryRows[2] = "              Brill|650.00    ";
    EXPECT_EQ(rowsOf(build("Summary", 7).grid, 2), summaryRows);
    EXPECT_EQ(rowsOf(build("Area Wise", 7).grid, 6), rowsOf(areaWise.grid, 6));
    EXPECT_EQ(totalsOf(build("Area Wise", 7).totals, 6), totalsOf(areaWise.totals, 6));

    // The month rows count the credit and the cash travel invoices, as their sources say.
    QStringList faults;
    test::books::customerMonthRows(company(), year, faults);
    EXPECT_EQ(faults, QStringList());
    const auto creditSales = [&](qint64 party) {
        return company()
            .scalar("SELECT " +
                        core::customerMonthTotal(year, core::CustomerMonthSum::CreditSales, 0,
                                                 202703, "M") +
                        " FROM CustomerMonths M WHERE YEARID = ? AND PRTYCODE = ?",
                    {year.yearId, party})
            .toLongLong();
    };
    EXPECT_EQ(creditSales(102), 2);
    EXPECT_EQ(creditSales(103), 0);

    // A company whose month rows counted the travel invoices by the stock sales' meaning gets
    // them again from their sources.
    platform::dialect::dropTable(company(), QStringLiteral("CustomerMonths"));
    platform::schema::stamp(company(), platform::schema::Family::Company, 97);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    faults.clear();
    test::books::customerMonthRows(company(), year, faults);
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(rowsOf(build("Area Wise Summary", 7).grid, 6), areas);
}

// A company from before the month rows gets them from every year's sources, as the saves keep
// them, and the summary reads the same figures.
TEST_F(RepresentativeReportsTest, TheUpgradeBuildsEveryPartysMonthRows) {
    line(101, {2026, 4, 30}, 1, "0", "5");
    item(101, {2026, 12, 31}, "13");
    const auto rebuilt = build("Area Wise Summary", 7);
    platform::dialect::dropTable(company(), QStringLiteral("CustomerMonths"));
    platform::schema::stamp(company(), platform::schema::Family::Company, 97);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    QStringList faults;
    test::books::customerMonthRows(company(), year, faults);
    EXPECT_EQ(faults, QStringList());
    RepresentativeReportGrids upgraded;
    core::YearContext y = year;
    y.reportTo = to;
    buildRepresentativeReport(company(), y, {"Area Wise Summary", 7, 0, from, to, false}, upgraded);
    EXPECT_EQ(rowsOf(upgraded.grid, 6), rowsOf(rebuilt.grid, 6));
    EXPECT_FALSE(rowsOf(upgraded.grid, 6).isEmpty());
}

// 4,600 more customers: 4,000 in the North, 600 in the South, named in the reverse of their codes
// and three without a name (two null, one empty). Rita sells on credit to two parties in three,
// nothing open on every fifth sale; Sam sells to the South alone, so a walk of the North finds
// none of his customers. Some have open items, receipts and returns.
class RepresentativeBlocksTest : public RepresentativeReportsTest {
protected:
    void SetUp() override {
        RepresentativeReportsTest::SetUp();
        if (IsSkipped())
            return;
        auto &db = company();
        const QString seq = "WITH RECURSIVE seq(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM "
                            "seq WHERE n < 5600) ";
        db.exec(seq + "INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                      "NACCODE, PRTYAREACODE) SELECT n, 'C' || n, CASE WHEN n IN (1001, 1004) "
                      "THEN NULL WHEN n = 1003 THEN '' ELSE 'P' || (20000 - n) END, 0, 2, CASE "
                      "WHEN n <= 5000 THEN 1 ELSE 2 END FROM seq");
        db.exec(seq + QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                     "NETAMT, SRECURING, REPID) SELECT n, 10, 'S' || n, "
                                     "'2026-06-01', n, '1', n % 50 + 1, CASE WHEN n % 5 = 0 THEN "
                                     "0 ELSE n % 7 + 1 END, CASE WHEN n > 5000 THEN 8 ELSE 7 END "
                                     "FROM seq WHERE n % 3 <> 0 OR n > 5000")
                          .arg(year.table("QEL0008SA_")));
        db.exec(seq + "INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) SELECT "
                      "'2026-06-01', n, 10, n, n % 13 + 1, '2026' FROM seq WHERE n % 4 = 1");
        db.exec(seq +
                QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
                               "SELECT '2026-07-01', n, 1, n, 0, n % 9 + 1 FROM seq WHERE "
                               "n % 6 = 1")
                    .arg(year.table("QEL0023_")));
        db.exec(seq + QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                     "NETAMT) SELECT n, 11, 'R' || n, '2026-08-01', n, '1', 2 FROM "
                                     "seq WHERE n % 10 = 1")
                          .arg(year.table("QEL0008SR_")));
        // The month rows the saves would have kept.
        core::rebuildCustomerMonths(db, year);
        // As a company in use is: PostgreSQL plans tables it has never analysed as one row each.
        if (db.backend() == platform::Backend::Postgres)
            db.exec("ANALYZE");
    }

    // The paged report's rows from the first block to the last, as rowsOf gives the whole grid's.
    QStringList pagedRows(const QString &kind, qint64 rep, qint64 area, int *firstBlock) {
        RepresentativeReportGrids out;
        core::YearContext y = year;
        y.reportTo = to;
        auto pages = representativePages(company(), y, {kind, rep, area, from, to, false}, out);
        if (!pages)
            return {};
        reports::engine::PagedReportModel model;
        model.setSource(pages->layout, pages->rows);
        *firstBlock = model.rowCount();
        while (model.canFetchMore())
            model.fetchMore();
        QStringList rows;
        for (int r = 1; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << model.index(r, c).data().toString();
            rows << cells.join('|');
        }
        // The totals that follow the first screen are the whole report's.
        pages->totals(out);
        EXPECT_EQ(totalsOf(out.totals, 6), totalsOf(build(kind, rep, area).totals, 6))
            << kind.toStdString();
        return rows;
    }
};

// Read block by block, each report gives the whole report's rows: none lost or repeated at a
// block's edge, whether the blocks come from walking the parties' name index (Rita's many
// customers) or from the period's sales grouped (Sam's, whom a walk of the North never finds);
// parties without a name come first, by code, on both back ends.
TEST_F(RepresentativeBlocksTest, BlocksOfCustomersReadAsTheWholeReport) {
    for (const auto &[kind, rep, area] :
         std::vector<std::tuple<const char *, qint64, qint64>>{{"Summary", 7, 0},
                                                               {"Summary", 8, 0},
                                                               {"Area Wise", 7, 0},
                                                               {"Area Wise", 7, 1},
                                                               {"Area Wise", 8, 0},
                                                               {"Area Wise", 8, 2}}) {
        int firstBlock = 0;
        const QStringList paged = pagedRows(kind, rep, area, &firstBlock);
        const QStringList whole = rowsOf(build(kind, rep, area).grid, 6);
        EXPECT_GT(whole.size(), 300) << kind << rep << area;
        EXPECT_LT(firstBlock, whole.size()) << kind << rep << area;
        EXPECT_EQ(paged, whole) << kind << rep << area;
    }
    // The three without a name first, by code: 1001, 1003 and 1004 (Rita's; 1002 is not).
    const QStringList north = rowsOf(build("Area Wise", 7, 1).grid, 2);
    EXPECT_EQ(north.mid(1, 4), QStringList({"              |0", "              |0",
                                            "              |0", "              Acme|1919"}));
}

// A later block seeks the parties' print-order index from the last customer shown, and looks up
// each party's sales in the representatives' index; nothing scans the sales.
TEST_F(RepresentativeBlocksTest, ALaterBlockSeeksThePartiesInPrintOrder) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    for (const auto &[kind, index] : std::vector<std::pair<QString, QString>>{
             {"Summary", "QEL0002_NAMEORDER"}, {"Area Wise", "QEL0002_AREAORDER"}}) {
        RepresentativeReportGrids out;
        core::YearContext y = year;
        y.reportTo = to;
        auto pages = representativePages(company(), y, {kind, 7, 0, from, to, false}, out);
        const auto first = pages->rows->read({});
        ASSERT_TRUE(first.next.isValid()) << kind.toStdString();
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (!sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        pages->rows->read(first.next);
        company().observeStatements({});
        QStringList steps;
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params))
                steps << r.text("detail");
        EXPECT_TRUE(steps.join('\n').contains("SEARCH P USING INDEX " + index + " ("))
            << steps.join('\n').toStdString();
        for (const QString &step : steps)
            EXPECT_FALSE(step.startsWith("SCAN") && step.contains(year.table("QEL0008SA_")))
                << step.toStdString();
    }
}

// Whole months add up the month rows by area as a period read from the lines adds up the lines:
// the same rows and totals over 4,600 customers; a customer of an area not on file, or of none,
// counts in neither. PostgreSQL hands over one row an area, not one a customer.
TEST_F(RepresentativeBlocksTest, AreaWiseSummaryOfWholeMonthsAddsUpAsTheLinesDo) {
    for (const auto &[code, area] :
         std::vector<std::pair<qint64, QVariant>>{{6001, 9}, {6002, QVariant()}}) {
        customer(code, "Stray", 1);
        company().exec("UPDATE QEL0002 SET PRTYAREACODE = ? WHERE PRTYCODE = ?", {area, code});
        addPartyRow(code, year.start, "12", "0");
        sale(8000 + code, code, {2026, 6, 5}, "1", "45", "45", 7);
    }
    std::vector<std::pair<QString, QVariantList>> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains("CustomerMonths"))
            ran.emplace_back(sql, params);
    });
    const auto months = build("Area Wise Summary", 7);
    company().observeStatements({});
    ASSERT_EQ(ran.size(), 1u);
    if (company().backend() == platform::Backend::Postgres) {
        EXPECT_EQ(company().rows(ran[0].first, ran[0].second).size(), 2u);
        // One pass over each source: no subquery run for each customer.
        QStringList steps;
        for (const platform::Row &r : company().rows("EXPLAIN " + ran[0].first, ran[0].second))
            steps << r.at(0).toString();
        const QString plan = steps.join('\n');
        EXPECT_FALSE(plan.contains("SubPlan")) << plan.toStdString();
        EXPECT_EQ(plan.count("on customermonths"), 1) << plan.toStdString();
    }

    // A year longer than the month rows hold is read from its lines.
    year.end = year.end.addMonths(6);
    const auto lines = build("Area Wise Summary", 7);
    EXPECT_EQ(rowsOf(months.grid, 1), QStringList({"", "North", "South"}));
    EXPECT_EQ(rowsOf(months.grid, 6), rowsOf(lines.grid, 6));
    EXPECT_EQ(totalsOf(months.totals, 6), totalsOf(lines.totals, 6));
}

TEST_F(RepresentativeReportsTest, ReceiptsAndAreaNames) {
    EXPECT_EQ(PartyReceipts(company(), year, 101, from, to), m("180"));
    EXPECT_EQ(PartyReceipts(company(), year, 101, year.start, to), m("210"));
    EXPECT_EQ(PartyReceipts(company(), year, 102, from, to), m("0"));
    EXPECT_EQ(GetAreaName(company(), 2), "South");
    EXPECT_EQ(GetAreaName(company(), 99), "");
}

// ---- The listings ----

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares with tests/reports/trading/listings/<name>; TARVIK_REWRITE_GOLDEN=1 writes it anew
// after a deliberate change (review the diff).
void expectGoldenBytes(const QString &name, const QByteArray &actual) {
    const QString path = test::sourcePath(QStringLiteral(TARVIK_LISTING_GOLDEN)) + '/' + name;
    if (qEnvironmentVariableIntValue("TARVIK_REWRITE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual);
        return;
    }
    EXPECT_EQ(readFile(path), actual) << name.toStdString();
}

// The lines of a listing; the table's rule, heading and data lines are those starting "    |" or
// "    -".
QList<QByteArray> tableLines(const QByteArray &bytes) {
    QList<QByteArray> out;
    for (const QByteArray &l : bytes.split('\n'))
        if (l.startsWith("    |") || l.startsWith("    -"))
            out << l.chopped(1);
    return out;
}

ReportGrid areaGrid(const QStringList &rows) {
    ReportGrid g(12, 100);
    g.setFormatString("<Party Description|>Op.Balance|>Sales|S.Return|>Receipts|>Balance");
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < cells.size(); ++c)
            g.setText(r + 1, c, cells[c]);
    }
    return g;
}

RepresentativeListingInput input(const ReportGrid &g, const ReportGrid &t, const QString &head) {
    return {&g, &t, head, "  Harbour Travel", {2026, 5, 1}, {2026, 12, 31}};
}

TEST(RepresentativeListingTest, WritersGiveTheirExactBytes) {
    ReportGrid summary(12, 100);
    summary.setFormatString("<Party Description|>Balance");
    summary.setText(1, 0, "Rep ---> Rita");
    summary.setText(2, 0, "              Acme");
    summary.setText(2, 1, "2479.00    ");
    summary.setText(3, 0, QString(140, 'N')); // a name longer than its column is cut
    summary.setText(3, 1, "-50.00    ");
    ReportGrid summaryTotals(2, 1);
    summaryTotals.setText(0, 1, "2429.00  ");
    const auto repWise = PrintRepWise(input(summary, summaryTotals,
                                            "Representative Performance "
                                            "[Summary]"));
    ASSERT_TRUE(repWise);
    EXPECT_TRUE(repWise->startsWith(QByteArray::fromHex("1b6a311b6a310d0a0d0a0d0a0d0a0e1b45")));
    expectGoldenBytes("RepWise.txt", *repWise);

    // An amount wider than its column stays whole; its line alone grows.
    const ReportGrid area = areaGrid({"Acme|1919|800.00|70.00 |180.00 |2469.00      ",
                                      "Echo|-150|100.00||0.00 |123456789012345678.00      "});
    ReportGrid areaTotals(6, 1);
    for (int c = 1; c <= 5; ++c)
        areaTotals.setText(0, c, QString::number(c) + ".00");
    const auto areaWise = PrintRepAreaWise(input(area, areaTotals, "Representative Performance"));
    ASSERT_TRUE(areaWise);
    expectGoldenBytes("RepAreaWise.txt", *areaWise);
    const auto table = tableLines(*areaWise);
    ASSERT_EQ(table.size(), 6);
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_EQ(table[i].size(), 155) << i;
    EXPECT_TRUE(table[4].contains("|123456789012345678.00|")) << table[4].constData();

    // The statement window's representative performance grid: its first six columns print.
    ReportGrid performance(15, 100);
    performance.setFormatString(
        "Representative|>Target Qty|>Target Amount|>Ach Qty|>Ach Cr.Amt|>Ach Cash.Amt");
    performance.setText(1, 0, " Rita");
    performance.setText(1, 1, "100.00 ");
    performance.setText(1, 2, "5000.00 ");
    performance.setText(2, 0, "   [+] Bolt");
    performance.setText(2, 3, "40.00 ");
    performance.setText(2, 4, "800.00 ");
    performance.setText(2, 5, "120.00  ");
    performance.setText(3, 0, "       Total -------->        ");
    performance.setText(3, 3, "40.00 ");
    const auto perf =
        PrintRepPerformance(input(performance, ReportGrid(6, 1), "Representative Performance"));
    ASSERT_TRUE(perf);
    expectGoldenBytes("RepPerformance.txt", *perf);
}

TEST(RepresentativeListingTest, PagesBlankRowsAndEmptyReports) {
    // 60 filled rows, a blank one, then more: page breaks with the head again, "Contd..", the
    // form feed and "Page No : 2" then 3; the totals stay with the last rows.
    QStringList rows;
    for (int i = 1; i <= 120; ++i)
        rows << QStringLiteral("Customer %1|1.00|2.00|3.00|4.00|5.00").arg(i);
    ReportGrid totals(6, 1);
    const auto bytes =
        PrintRepAreaWise(input(areaGrid(rows), totals, "Representative Performance"));
    ASSERT_TRUE(bytes);
    const QString text = QString::fromLatin1(*bytes);
    EXPECT_EQ(text.count("Contd.."), 2);
    EXPECT_EQ(text.count(QStringLiteral("\r\n\x0c\r\n")), 2);
    EXPECT_TRUE(text.contains(QString(151 - 11, ' ') + "Page No : 2\r\n"));
    EXPECT_TRUE(text.contains(QString(151 - 11, ' ') + "Page No : 3\r\n"));
    EXPECT_FALSE(text.contains("Page No : 1"));
    // Page one: 6 head lines and 53 rows; then 54 rows a page.
    const int firstBreak = int(text.indexOf("Contd.."));
    EXPECT_EQ(text.left(firstBreak).count("Customer "), 53);
    EXPECT_TRUE(text.left(firstBreak).contains("|Customer 53 "));
    for (const QByteArray &l : tableLines(*bytes))
        EXPECT_EQ(l.size(), 155) << l.constData();

    // Blank rows are skipped; the ninth blank row of the grid ends the listing.
    ReportGrid gaps = areaGrid({"A|||||", "", "B|||||", "", "", "", "", "", "", "", "", "C|||||"});
    const QString gapped = QString::fromLatin1(*PrintRepAreaWise(input(gaps, totals, "X")));
    EXPECT_TRUE(gapped.contains("|A ") && gapped.contains("|B "));
    EXPECT_FALSE(gapped.contains("|C "));

    // No report, no listing at all: "Summary" without a first row, an area grid without titles.
    ReportGrid empty(12, 100);
    EXPECT_FALSE(PrintRepWise(input(empty, totals, "X")));
    EXPECT_FALSE(PrintRepAreaWise(input(empty, totals, "X")));
    EXPECT_TRUE(PrintRepAreaWise(input(areaGrid({}), totals, "X")));
}

// ---- The window ----

class RepresentativeWindowTest : public RepresentativeReportsTest {
protected:
    void SetUp() override {
        RepresentativeReportsTest::SetUp();
        if (IsSkipped())
            return;
        // A data folder of this test's own, so that runs side by side never share a listing.
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        ASSERT_TRUE(dataFolder.startsWith(home.path())) << dataFolder.toStdString();
        platform::setPrintFileOpener([this](const QString &path) {
            opened << path;
            return true;
        });
        platform::setPlainTextSink([this](const QByteArray &bytes, const QString &name) {
            if (printerFails)
                throw platform::UserError("The printer is off line.");
            printed.push_back({bytes, name});
        });
        auto &s = core::rt();
        s.vsCHEAD = "Harbour Travel";
        s.vdReportFrom = from;
        s.vdReportTo = to;
    }
    void TearDown() override {
        platform::setPrintFileOpener({});
        platform::setPlainTextSink({});
        core::FormRegistry::instance().unloadForm("FRptRepresent");
        qputenv("HOME", savedHome);
        RepresentativeReportsTest::TearDown();
    }

    forms::FRptRepresent *open(const QString &kind, qint64 rep, qint64 area = 0) {
        auto *w = qobject_cast<forms::FRptRepresent *>(
            core::FormRegistry::instance().form("FRptRepresent"));
        w->setInventorySelection({.heading = kind,
                                  .from = from,
                                  .to = to,
                                  .representative = rep,
                                  .area = area,
                                  .representativeKind = kind});
        w->show();
        return w;
    }
    static void altP(forms::FRptRepresent *w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::AltModifier, "p");
        QApplication::sendEvent(w->GridTrial, &press);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QString dataFolder;
    QStringList opened;
    std::vector<std::pair<QByteArray, QString>> printed;
    bool printerFails = false;
};

TEST_F(RepresentativeWindowTest, AltPWritesTheListingFileAndReplacesItOnTheNextPrint) {
    core::rt().vbCPRINT_TOFILE = true;
    auto *w = open("Area Wise", 7, 1);
    EXPECT_EQ(w->lblRptMainHead->text(), "Representative Performance [Area Wise Summary]");
    EXPECT_EQ(w->LblCrtot->text(), "300.00  ");
    altP(w);
    const QString path = QDir(dataFolder).filePath("RepAreaWise.txt");
    EXPECT_EQ(opened, QStringList({path}));
    const QByteArray first = readFile(path);
    EXPECT_TRUE(first.contains("|Acme "));
    EXPECT_TRUE(first.contains("Representative Performance [Area Wise Summary] From 01/May/2026 "
                               "To 31/Dec/2026"));
    // The window closes and opens again on all areas: a new build, and the file replaced.
    core::FormRegistry::instance().unloadForm("FRptRepresent");
    w = open("Area Wise", 7);
    altP(w);
    const QByteArray second = readFile(path);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains("|Brill "));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(RepresentativeWindowTest, AltPPrintsWithoutAFileAndSaysWhyItCouldNot) {
    auto *w = open("Summary", 7);
    altP(w);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].second, "RepWise.txt");
    EXPECT_TRUE(printed[0].first.contains("|Acme "));
    EXPECT_FALSE(QFile::exists(QDir(dataFolder).filePath("RepWise.txt")));
    EXPECT_TRUE(opened.isEmpty());

    printerFails = true;
    altP(w);
    EXPECT_EQ(responder.lastText(), "The printer is off line.");

    // A listing file that cannot be written: the error is said and nothing is opened.
    core::rt().vbCPRINT_TOFILE = true;
    QDir(dataFolder).mkpath("RepWise.txt");
    responder.clear();
    altP(w);
    EXPECT_TRUE(responder.lastText().startsWith("The listing "))
        << responder.lastText().toStdString();
    EXPECT_TRUE(opened.isEmpty());

    // A report with no rows prints nothing.
    core::FormRegistry::instance().unloadForm("FRptRepresent");
    printed.clear();
    core::rt().vbCPRINT_TOFILE = false;
    altP(open("Summary", 0));
    EXPECT_TRUE(printed.empty());
}

} // namespace
