#include "StatementGolden.h"
#include "TradingReportsFixture.h"
#include "platform/SchemaUpgrade.h"
#include "reports/trading/Ageing.h"
#include "reports/trading/LastBalances.h"
#include "reports/trading/StatementKinds.h"
#include "reports/trading/forms/FInvStateMent.h"
#include "support/Indexes.h"
#include "support/StatementPlans.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <tuple>

using namespace tarvik;
using namespace tarvik::reports::trading;
using test::dumpStatement;
using test::expectGolden;

namespace {

namespace schema = platform::schema;

const QDate workingDate(2026, 6, 10);

class AgeingTest : public test::TradingReportsTest {
protected:
    void party(qint64 code, const char *name, int kind, const char *table = "QEL0002") {
        company().exec(QStringLiteral("INSERT INTO %1 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                                      "PRTYCUSTORSUPP) VALUES (?, ?, ?, ?)")
                           .arg(QString::fromLatin1(table)),
                       {code, QStringLiteral("P%1").arg(code), name, kind});
    }
    // A sales invoice (receivable) or purchase bill (payable) header.
    void invoice(bool sales, qint64 tranId, const QString &number, const QDate &date,
                 qint64 partyCode, const char *mode, const char *net, const char *open) {
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, VRREF, PRTYCODE, MODE, "
                           "NETAMT, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(year.table(sales ? "QEL0008SA_" : "QEL0008PU_"),
                     sales ? "SRECURING" : "PRECURING"),
            {tranId, sales ? 10 : 12, number, date, "R-" + number, partyCode, mode,
             m(net).toVariant(), m(open).toVariant()});
    }
    void allocation(qint64 tranId, int vrType, const char *yearId, const char *amount) {
        company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID, AGEAMT) VALUES (?, ?, ?, ?)",
                       {tranId, vrType, yearId, m(amount).toVariant()});
    }
    InventorySelection selection(const QString &heading, qint64 partyCode = 0) const {
        return {.heading = heading, .from = year.start, .to = year.end, .recordCode = partyCode};
    }

    // Customers 7 and 8: an invoice 10 days old with 40.00 allocated, one of the working date, one
    // dated after it (of the other customer, with a lower TRANID), and the invoices that are
    // never listed: a cash sale, a settled credit invoice.
    void receivables() {
        party(7, "Acme Ltd", 0);
        party(8, "Bee plc", 0);
        invoice(true, 101, "1", workingDate.addDays(-10), 7, "1", "100", "60");
        allocation(101, 10, "2026", "25");
        allocation(101, 10, "2026", "15");
        allocation(101, 10, "2025", "7"); // another year's invoice of that TRANID
        allocation(101, 12, "2026", "9"); // a purchase bill of that TRANID
        invoice(true, 102, "2", workingDate, 7, "1", "50", "50");
        invoice(true, 100, "0", workingDate.addDays(2), 8, "1", "20", "20");
        invoice(true, 103, "3", workingDate, 7, "0", "30", "30");
        invoice(true, 104, "4", workingDate, 7, "1", "80", "0");
    }
};

// More open invoices than one block: the window lists the first block with the total label
// empty and writes the total, the whole list's, once the events queued after the build have run.
TEST_F(AgeingTest, ALongListShowsItsFirstBlockBeforeItsTotal) {
    TARVIK_REQUIRE_DATABASE();
    party(7, "Acme Ltd", 0);
    const int invoices = DocumentBlockRows::DocumentsPerBlock + 5;
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= invoices; ++i)
            invoice(true, i, QString::number(i), workingDate, 7, "1", "20", "12.50");
        tx.commit();
    }
    auto &s = core::rt();
    s.vdProgramDate = workingDate;
    const Statement whole =
        AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), {workingDate});
    ASSERT_EQ(whole.total, QStringLiteral("3187.50"));
    forms::FInvStateMent w;
    w.lblRptMainHead->setText("Receivable Ageing Reports");
    s.vbRefreshOnActivate = true;
    w.Form_Activate();
    s.vbRefreshOnActivate = false;
    EXPECT_EQ(w.grid().text(1, 1), "1");
    EXPECT_LT(w.GridTrial->model()->rowCount(), whole.grid.rows());
    EXPECT_EQ(w.LblCrtot->text(), "");
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w.LblCrtot->text(), *whole.total);
}

// The receivable total sums each customer's open invoices before meeting the customer: a customer
// sold to by two representatives counts once per invoice, an invoice of a party not on file not at
// all, to the cent; it reads the open invoices' index alone (seeking the one customer chosen),
// sorting nothing.
TEST_F(AgeingTest, ReceivableTotalSumsTheOpenInvoicesOfEachCustomerOnFile) {
    TARVIK_REQUIRE_DATABASE();
    receivables();
    invoice(true, 105, "5", workingDate, 7, "1", "9", "5.25");
    invoice(true, 106, "6", workingDate, 99, "1", "1000", "1000"); // no such party
    company().exec(QStringLiteral("UPDATE %1 SET REPID = CASE WHEN TRANID = 105 THEN 2 ELSE 1 END")
                       .arg(year.table("QEL0008SA_")));
    const struct Case {
        qint64 party;
        const char *total, *read;
    } cases[] = {{0, "135.25", "SCAN h USING COVERING INDEX %1OPEN\n"},
                 {7, "115.25", "SEARCH h USING COVERING INDEX %1OPEN (PRTYCODE=?)\n"},
                 {8, "20.00", "SEARCH h USING COVERING INDEX %1OPEN (PRTYCODE=?)\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.party);
        const PagedStatement p = AgeingReceivableScreen(
            company(), year, selection("Receivable Ageing Reports", c.party), {workingDate});
        ASSERT_TRUE(p.totals);
        if (company().backend() != platform::Backend::Sqlite) {
            EXPECT_EQ(p.totals(), std::optional<QString>(c.total));
            continue;
        }
        const QString plans = test::plansOfStatements(
            company(), [&] { EXPECT_EQ(p.totals(), std::optional<QString>(c.total)); });
        EXPECT_TRUE(plans.contains(QString::fromLatin1(c.read).arg(year.table("QEL0008SA_"))))
            << plans.toStdString();
        EXPECT_FALSE(plans.contains("TEMP B-TREE")) << plans.toStdString();
    }
}

// A company from before the open invoices' index gets it on the template and on the year, only
// the open credit invoices in it, and the receivable total stays the same.
TEST_F(AgeingTest, AnOlderCompanyGetsTheOpenInvoicesIndex) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    receivables();
    const auto total = [&] {
        return AgeingReceivableScreen(co, year, selection("Receivable Ageing Reports"),
                                      {workingDate})
            .totals();
    };
    const std::optional<QString> before = total();
    ASSERT_EQ(before, std::optional<QString>("130.00"));
    // The table's partial indexes, as "NAME (columns) WHERE condition" upper-cased.
    const auto openIndexes = [&](const QString &table) {
        QStringList out;
        for (const test::TableIndex &index : test::tableIndexes(co, table)) {
            const QString def = index.definition.toUpper().simplified();
            if (def.contains(" WHERE "))
                out << index.name.toUpper() + ' ' + def.mid(def.indexOf('('));
        }
        return out;
    };
    const QStringList tables{"QEL0008SA_", year.table("QEL0008SA_")};
    // A fresh company's year copies the template's index under a name of its own on PostgreSQL.
    for (const QString &table : tables)
        for (const test::TableIndex &index : test::tableIndexes(co, table))
            if (index.definition.contains(" WHERE ", Qt::CaseInsensitive))
                co.exec("DROP INDEX " + index.name);
    for (const QString &table : tables)
        ASSERT_EQ(openIndexes(table), QStringList()) << table.toStdString();
    // The version before 0084-open-sales-index.
    schema::stamp(co, schema::Family::Company, 83);
    schema::upgrade(co, schema::Family::Company);

    const bool sqlite = co.backend() == platform::Backend::Sqlite;
    for (const QString &table : tables)
        EXPECT_EQ(openIndexes(table).join('\n').toStdString(),
                  (table.toUpper() +
                   (sqlite ? "OPEN (PRTYCODE, SRECURING, MODE, INVTYPE) WHERE +SRECURING "
                             "> 0 AND (MODE = '1' AND COALESCE(INVTYPE, 0) <> 1 OR "
                             "INVTYPE = 1)"
                           : "OPEN (PRTYCODE, SRECURING, MODE, INVTYPE) WHERE (((+ SRECURING) > "
                             "(0)::NUMERIC) AND ((((MODE)::TEXT = '1'::TEXT) AND "
                             "(COALESCE((INVTYPE)::INTEGER, 0) <> 1)) OR (INVTYPE = 1)))"))
                      .toStdString())
            << table.toStdString();
    EXPECT_EQ(total(), before);
}

// A travel invoice (INVTYPE 1) counts by what it leaves open, whatever its payment mode (0 credit,
// 1 card, 2 cash, 3 bank): paid in part at its save it is listed with what is left, paid whole it
// is not.
TEST_F(AgeingTest, ReceivableTakesATravelInvoiceByWhatItLeavesOpen) {
    TARVIK_REQUIRE_DATABASE();
    receivables();
    for (const auto &[tranId, mode, open] :
         {std::tuple{201, "0", "40"}, {202, "1", "15"}, {203, "2", "25"}, {204, "3", "30"},
          {205, "3", "0"}})
        invoice(true, tranId, QStringLiteral("T%1").arg(tranId), workingDate, 8, mode, "40", open);
    company().exec(QStringLiteral("UPDATE %1 SET INVTYPE = 1 WHERE TRANID > 200")
                       .arg(year.table("QEL0008SA_")));
    const PagedStatement p = AgeingReceivableScreen(
        company(), year, selection("Receivable Ageing Reports"), {workingDate});
    ASSERT_TRUE(p.totals);
    // By hand: 60 + 50 + 20 of the stock invoices and 40 + 15 + 25 + 30 of the travel invoices.
    EXPECT_EQ(p.totals(), std::optional<QString>("240.00"));
    const Statement all =
        AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), {workingDate});
    QStringList numbers;
    for (int r = 1; r < all.grid.rows(); ++r)
        if (!all.grid.text(r, 1).isEmpty())
            numbers << all.grid.text(r, 1) + ' ' + all.grid.text(r, 6);
    EXPECT_EQ(numbers, QStringList({"0 20.00", "1 60.00", "2 50.00", "T201 40.00", "T202 15.00",
                                    "T203 25.00", "T204 30.00"}));
}

TEST_F(AgeingTest, ReceivableListsOpenCreditInvoicesWithAllocationsAndDays) {
    TARVIK_REQUIRE_DATABASE();
    receivables();
    const AgeingOptions options{workingDate};
    const Statement all =
        AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), options);
    expectGolden("ageing-receivable", dumpStatement(all));
    ASSERT_EQ(all.grid.rows(), 4); // no spare row
    ASSERT_EQ(all.grid.cols(), 10);
    // TRANID order across customers.
    EXPECT_EQ(all.grid.text(1, 0), "Bee plc");
    EXPECT_EQ(all.grid.text(1, 7), "-2");
    // 10 days old: net, received (this year's sales allocations only) and open amount.
    EXPECT_EQ(all.grid.text(2, 1), "1");
    EXPECT_EQ(all.grid.text(2, 4), "100.00");
    EXPECT_EQ(all.grid.text(2, 5), "40.00");
    EXPECT_EQ(all.grid.text(2, 6), "60.00");
    EXPECT_EQ(all.grid.text(2, 7), "10");
    EXPECT_EQ(all.grid.text(3, 5), "");
    EXPECT_EQ(all.grid.text(3, 7), "0");
    EXPECT_EQ(all.grid.text(3, 8), "7");
    EXPECT_EQ(all.grid.text(3, 9), "10");
    EXPECT_EQ(all.total, "130.00"); // the open amounts only
    EXPECT_FALSE(all.found);        // the ageing lists leave the window's size alone

    // One customer; another working date moves the days, not the rows.
    const Statement one = AgeingReceivable(
        company(), year, selection("Receivable Ageing Reports", 7), {workingDate.addDays(5)});
    ASSERT_EQ(one.grid.rows(), 3);
    EXPECT_EQ(one.grid.text(1, 7), "15");
    EXPECT_EQ(one.grid.text(2, 7), "5");
    EXPECT_EQ(one.total, "110.00");
}

TEST_F(AgeingTest, PayableReadsBillsAndPaymentsAndNothingFoundLeavesTheTotal) {
    TARVIK_REQUIRE_DATABASE();
    party(20, "Supply Co", 1);
    invoice(false, 201, "B-1", QDate(2026, 5, 1), 20, "1", "300", "120");
    allocation(201, 12, "2026", "180");
    allocation(201, 10, "2026", "5");
    invoice(false, 202, "B-2", QDate(2026, 5, 2), 20, "0", "70", "70");
    const Statement s =
        AgeingPayable(company(), year, selection("Payable Ageing Reports"), {workingDate});
    expectGolden("ageing-payable", dumpStatement(s));
    EXPECT_EQ(s.grid.text(0, 0), "Supplier");
    EXPECT_EQ(s.grid.text(0, 5), "Paid");
    EXPECT_EQ(s.grid.text(1, 5), "180.00");
    EXPECT_EQ(s.grid.text(1, 7), "40");
    EXPECT_EQ(s.total, "120.00");

    // No open invoice: titles only, eight columns, the label as the window had it.
    const Statement none =
        AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), {workingDate});
    EXPECT_EQ(none.grid.cols(), 8);
    EXPECT_EQ(none.grid.text(0, 7), "Ex. [Days]");
    EXPECT_TRUE(none.grid.text(1, 0).isEmpty());
    EXPECT_FALSE(none.total);
}

TEST_F(AgeingTest, ExternalCustomersNameTheReceivablesOnly) {
    TARVIK_REQUIRE_DATABASE();
    party(7, "Local name", 0);
    party(7, "External name", 0, "CQEL0002");
    invoice(true, 101, "1", workingDate, 7, "1", "10", "10");
    invoice(false, 201, "B-1", workingDate, 7, "1", "10", "10");
    const AgeingOptions external{workingDate, true};
    EXPECT_EQ(AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), external)
                  .grid.text(1, 0),
              "External name");
    EXPECT_EQ(AgeingPayable(company(), year, selection("Payable Ageing Reports"), external)
                  .grid.text(1, 0),
              "Local name");
}

// More open invoices than one block holds, with allocations on both sides of a block boundary:
// every invoice once in TRANID order with its own allocated sum, and the total of them all.
TEST_F(AgeingTest, ReadsInBlocksWithEachInvoicesAllocations) {
    TARVIK_REQUIRE_DATABASE();
    party(7, "Acme Ltd", 0);
    const int invoices = 520;
    QStringList expected;
    platform::Money total;
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= invoices; ++i) {
            const QByteArray open = QByteArray::number(i) + ".50";
            invoice(true, 1000 + i, QString::number(i), workingDate, 7, "1", "1000", open);
            allocation(1000 + i, 10, "2026", QByteArray::number(i % 7 + 1).constData());
            expected << QString::number(i) + "|" + QString::number(i % 7 + 1) + ".00|" + open;
            total += m(open.constData());
        }
        tx.commit();
    }
    const Statement s =
        AgeingReceivable(company(), year, selection("Receivable Ageing Reports"), {workingDate});
    QStringList read;
    for (int r = 1; r < s.grid.rows(); ++r)
        read << s.grid.text(r, 1) + "|" + s.grid.text(r, 5) + "|" + s.grid.text(r, 6);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(s.total, amountText(total, 0));
}

// ---- Last balances ----

class LastBalanceTest : public AgeingTest {
protected:
    void balanceRow(qint64 code, const QDate &date, const char *debit, const char *credit) {
        company().exec("INSERT INTO QEL0022 (PRTYCODE, BDATE, DRAMT, CRAMT) VALUES (?, ?, ?, ?)",
                       {code, date, m(debit).toVariant(), m(credit).toVariant()});
    }
    // A party line and its open item (TACR for customers, TACP for suppliers).
    void movement(qint64 code, const QDate &date, int vrType, qint64 vrNo, const char *amount,
                  bool customer = true) {
        const platform::Money a = m(amount);
        const platform::Money zero;
        company().exec(
            QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) VALUES "
                           "(?, ?, ?, ?, ?, ?)")
                .arg(year.table("QEL0023_")),
            {date, vrNo, vrType, code, (a > zero ? a : zero).toVariant(),
             (a > zero ? zero : zero - a).toVariant()});
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                      "YEARID) VALUES (?, ?, ?, ?, ?, '2026')")
                           .arg(customer ? "TACR" : "TACP"),
                       {date, vrNo, vrType, code, a.toVariant()});
    }

    // Customer 1 with lines on 05/Apr, 20/May and 02/Jun; customer 2 with one line; customer 3
    // without lines and a credit opening; customer 4 without a running row; supplier 5.
    void parties() {
        party(1, "Three Lines", 0);
        balanceRow(1, year.start, "10", "0");
        movement(1, QDate(2026, 4, 5), 10, 1, "100");
        movement(1, QDate(2026, 6, 2), 10, 2, "50");
        movement(1, QDate(2026, 5, 20), 3, 1, "-30");
        company().exec("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                       "VALUES (?, 9, 10, 1, 999, '2025')",
                       {QDate(2026, 4, 5)});
        balanceRow(1, year.end, "160", "30");
        party(2, "One Line", 0);
        balanceRow(2, year.start, "5", "0");
        movement(2, QDate(2026, 5, 10), 10, 3, "40");
        balanceRow(2, year.end, "45", "0");
        party(3, "No Lines", 0);
        balanceRow(3, year.start, "0", "20");
        balanceRow(3, year.end, "0", "20");
        party(4, "No Running Row", 0);
        party(5, "Supplier", 1);
        movement(5, QDate(2026, 4, 20), 12, 4, "-70", false);
        movement(5, QDate(2026, 7, 1), 4, 5, "25", false);
        balanceRow(5, year.end, "25", "70");
    }
};

TEST_F(LastBalanceTest, ListsTheNextToLastLineWithTheBalancesThenAndAtTheYearEnd) {
    TARVIK_REQUIRE_DATABASE();
    parties();
    // The report ends before the year end: the parties with a year-end running row are listed.
    InventorySelection sel = selection("Customer Last Balance");
    sel.to = QDate(2026, 6, 30);
    const Statement customers = DisplayLastBalanceParty(company(), year, sel, 0);
    expectGolden("last-balance-customers", dumpStatement(customers));
    ASSERT_EQ(customers.grid.rows(), 5); // one spare row
    EXPECT_EQ(customers.grid.text(1, 2), "20/May/2026");
    EXPECT_EQ(customers.grid.text(1, 3), "Bank Receipt");
    EXPECT_EQ(customers.grid.text(1, 4), "80.00");
    EXPECT_EQ(customers.grid.text(1, 5), "130.00");
    EXPECT_EQ(customers.grid.text(1, 10), "1");
    // One line: its date and type with the year-start balance.
    EXPECT_EQ(customers.grid.text(2, 2), "10/May/2026");
    EXPECT_EQ(customers.grid.text(2, 4), "5.00");
    EXPECT_EQ(customers.grid.text(2, 5), "45.00");
    // No lines: no date or type, the same credit balance twice.
    EXPECT_EQ(customers.grid.text(3, 2), "");
    EXPECT_EQ(customers.grid.text(3, 4), "-20.00");
    EXPECT_EQ(customers.grid.text(3, 5), "-20.00");
    EXPECT_EQ(customers.total, "155.00");
    EXPECT_TRUE(customers.found);

    const Statement suppliers =
        DisplayLastBalanceParty(company(), year, selection("Supplier Last Balance"), 1);
    expectGolden("last-balance-suppliers", dumpStatement(suppliers));
    EXPECT_EQ(suppliers.grid.text(1, 1), "Supplier");
    EXPECT_EQ(suppliers.grid.text(1, 4), "-70.00");
    EXPECT_EQ(suppliers.total, "-45.00");

    // Nobody listed: titles, one empty row and a zero total.
    company().exec("DELETE FROM QEL0022");
    const Statement none = DisplayLastBalanceParty(company(), year, sel, 0);
    EXPECT_EQ(none.grid.rows(), 2);
    EXPECT_EQ(none.total, "0.00");
    EXPECT_FALSE(none.found);
}

// Lines sharing a date: the reference line is the next-to-last by date, then voucher type, number
// and line, each descending, so its type is taken in that order among the lines of its date; the
// probes sort none of a party's lines.
TEST_F(LastBalanceTest, TheReferenceLineAmongLinesOfOneDateFollowsTheVoucherTypes) {
    TARVIK_REQUIRE_DATABASE();
    struct Line {
        int day; // of May
        int type;
    };
    const struct {
        std::vector<Line> lines;
        const char *date, *type;
    } cases[] = {
        {{{10, 3}, {10, 10}}, "10/May/2026", "Bank Receipt"},
        {{{10, 10}, {10, 10}, {12, 1}}, "10/May/2026", "Sales Invoice"},
        {{{10, 3}, {10, 10}, {10, 10}}, "10/May/2026", "Sales Invoice"},
        {{{10, 10}, {10, 3}, {10, 3}}, "10/May/2026", "Bank Receipt"},
        {{{12, 3}, {10, 10}}, "10/May/2026", "Sales Invoice"},
        {{{12, 3}, {12, 1}, {10, 10}}, "12/May/2026", "Cash Receipt"},
        {{{12, 1}, {10, 10}, {10, 3}}, "10/May/2026", "Sales Invoice"},
    };
    qint64 code = 10;
    qint64 number = 1;
    for (const auto &c : cases) {
        party(code, "Customer", 0);
        balanceRow(code, year.end, "0", "0");
        for (const Line &l : c.lines)
            movement(code, QDate(2026, 5, l.day), l.type, number++, "1");
        ++code;
    }
    Statement s;
    const auto read = [&] {
        s = DisplayLastBalanceParty(company(), year, selection("Customer Last Balance"), 0);
    };
    // Each party's lines are probed in their index's order, none of them sorted.
    if (company().backend() == platform::Backend::Sqlite) {
        const QString plans = test::plansOfStatements(company(), read);
        EXPECT_FALSE(plans.contains("RIGHT PART OF ORDER BY")) << plans.toStdString();
    } else {
        read();
    }
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.grid.text(row, 2), c.date);
        EXPECT_EQ(s.grid.text(row, 3), c.type);
        ++row;
    }
}

// More customers than one block holds, with lines and without: the window's grid scrolled to its
// end reads as the whole list, and the total shown after the first screen is the whole list's.
TEST_F(LastBalanceTest, ReadsInBlocksAsItDoesWholeWithTheTotalAfter) {
    TARVIK_REQUIRE_DATABASE();
    parties();
    {
        platform::Transaction tx(company());
        for (int i = 0; i < 600; ++i) {
            const qint64 code = 100 + i;
            party(code, QByteArray("Customer " + QByteArray::number(i)).constData(), 0);
            balanceRow(code, year.start, i % 2 ? "3" : "0", i % 7 ? "0" : "1");
            if (i % 5 != 0)
                balanceRow(code, year.end, "1", "0");
            for (int n = 0; n < i % 3; ++n)
                movement(code, QDate(2026, 4, 10 + n + i % 9), 10, 1000 + 3 * i + n,
                         n % 2 ? "-4.5" : "12.25");
        }
        tx.commit();
    }
    auto &s = core::rt();
    s.vdReportTo = QDate(2026, 6, 30);
    InventorySelection sel = selection("Customer Last Balance");
    sel.to = s.vdReportTo;
    const Statement whole = DisplayLastBalanceParty(company(), year, sel, 0);
    ASSERT_TRUE(whole.total);
    forms::FInvStateMent w;
    w.lblRptMainHead->setText("Customer Last Balance");
    qobject_cast<core::PartyLastBalanceWindow *>(&w)->DisplayLastBalanceParty(0, s.vdReportTo);
    // The window shows maximised; its total follows once the grid has painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.LblCrtot->text().isEmpty(); }));
    EXPECT_EQ(w.LblCrtot->text(), *whole.total);
    test::expectScrolledToEndAsWhole(w.GridTrial->model(), whole.grid);
}

TEST_F(LastBalanceTest, WindowBuildsForTheOpenerAndKeepsTheReportPeriod) {
    TARVIK_REQUIRE_DATABASE();
    parties();
    auto &s = core::rt();
    s.vdReportTo = QDate(2026, 6, 30);
    s.vdProgramDate = workingDate;
    s.vbRefreshOnActivate = true;
    forms::FInvStateMent w;
    auto *balances = qobject_cast<core::PartyLastBalanceWindow *>(&w);
    ASSERT_NE(balances, nullptr);
    w.lblRptMainHead->setText("Supplier Last Balance");
    balances->DisplayLastBalanceParty(1, s.vdReportTo);
    EXPECT_EQ(w.grid().text(1, 1), "Supplier");
    EXPECT_EQ(w.LblCrtot->text(), "-45.00");
    EXPECT_EQ(s.vdReportTo, QDate(2026, 6, 30));
    // Activation of the supplier list builds nothing; it empties the total and hides "Total".
    w.Form_Activate();
    EXPECT_EQ(w.grid().text(1, 1), "Supplier");
    EXPECT_EQ(w.LblCrtot->text(), "");
    EXPECT_TRUE(w.Label1Tot->isHidden());

    // The ageing headings build on activation with the working date.
    receivables();
    w.lblRptMainHead->setText("Payable Ageing Reports");
    w.Form_Activate();
    EXPECT_EQ(w.grid().text(0, 0), "Supplier");
    w.lblRptMainHead->setText("Receivable Ageing Reports");
    w.Form_Activate();
    EXPECT_EQ(w.grid().text(2, 7), "10");
    EXPECT_EQ(w.LblCrtot->text(), "130.00");
    EXPECT_DOUBLE_EQ(w.grid().widthPercent(6), 12.5);
    EXPECT_TRUE(w.grid().isHidden(8));
}

} // namespace
