/*
 * Closes a financial year and checks what the next one starts with, first alone and then with
 * postings going on beside it. The fixture builds a small company for 2026; run() on it returns
 * the following year's context and leaves carried balances, new per-year tables, a new year row
 * and a closed old one. A failure or a second run must change nothing. In the threaded tests the
 * year end runs on its own connections, and locks, atomic flags and a callback settle which side
 * comes first.
 */
#include "company/YearEnd.h"
#include "core/posting/PostingSession.h"
#include "core/posting/YearLock.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "support/PerYearFamilies.h"
#include "support/TestDatabase.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using namespace tarvik::company;
using tarvik::core::YearContext;
using tarvik::platform::Money;
using tarvik::platform::toInteger;
using tarvik::platform::toText;

TEST(FollowingYear, StartsTheDayAfterAndEndsAYearLaterAtTheMonthsEnd) {
    struct Case {
        QString id;
        QDate start, end, nextStart, nextEnd;
        QString nextId;
    } cases[] = {
        {"2006", QDate(2006, 4, 1), QDate(2007, 3, 31), QDate(2007, 4, 1), QDate(2008, 3, 31),
         "2007"},
        {"2006", QDate(2006, 3, 1), QDate(2007, 2, 28), QDate(2007, 3, 1), QDate(2008, 2, 29),
         "2007"},
        {"2006", QDate(2006, 1, 1), QDate(2006, 12, 31), QDate(2007, 1, 1), QDate(2007, 12, 31),
         "2007"},
    };
    // The end follows the month's last day and not the same date a year on: 28 February 2007 leads
    // to 29 February 2008.
    for (const Case &c : cases) {
        const YearContext next = followingYear({c.id, c.start, c.end, c.end});
        EXPECT_EQ(next.start, c.nextStart);
        EXPECT_EQ(next.end, c.nextEnd);
        EXPECT_EQ(next.yearId, c.nextId);
    }
}

// The year 01/Apr/2026 - 31/Mar/2027 of company 001 with a customer at 500/200, an expense
// account, a bank account and a product with 10 in and 4 out.
class YearEndTest : public tarvik::test::DatabaseTest {
protected:
    const YearContext year{"2026", QDate(2026, 4, 1), QDate(2027, 3, 31), QDate(2027, 3, 31)};

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH, SDATE, EDATE, CDEFAULT) VALUES "
                      "('001', 'O''BRIEN TRAVEL', ?, ?, ?, 'T')",
                      {db().companyPath(), year.start, year.end});
        const auto &co = company();
        // TRANID is left null and the other counters are set away from 1, so that a counter
        // started again can be told from one that runs on.
        co.exec("INSERT INTO QEL0001 (SDATE, EDATE, YEARID, YRCLOSEDYN, NRECTNO, SALESVRNO, "
                "FOLDERNO, PRTYCODENO, BDOCNO, ACOMMNO, LOTID, QTPNO, TRANID, CHEAD, CSTREET, "
                "CTOWN) VALUES (?, ?, '2026', 0, 57, 33, 12, 40, 9, 7, 4, 3, NULL, 'O''BRIEN "
                "TRAVEL', NULL, 'Cork')",
                {year.start, year.end});
        // The company's own chart in place of the delivered groups and accounts.
        co.exec("DELETE FROM QEL0014");
        co.exec("DELETE FROM QEL0011");
        co.exec("DELETE FROM QEL0010");
        // The two groups make the difference at year end: the bank under Assets is carried,
        // postage under Expenses starts again at zero.
        co.exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME, TYPEOFGRP) VALUES (1, 'Assets', 1), "
                "(7, 'Expenses', 4)");
        co.exec("INSERT INTO QEL0011 (NACCODE, NANAME, ACGRPCODE, NATYPE) VALUES (2, 'Debtors', "
                "1, 'N'), (30, 'Bank', 1, 'B'), (50, 'Postage', 7, 'N')");
        co.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) VALUES (1, "
                "'Customer', 0, 2)");
        // Two open items, 500 and -200, so the customer is carried at 300.
        for (const auto &item : {std::pair{1, 500}, std::pair{2, -200}})
            co.exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                    "BALANCE, YEARID) VALUES (?, 1, ?, 10, 1, 2, ?, ?, '2026')",
                    {QDate(2026, 5, item.first), item.first, item.second, item.second});
        const QString lines = tarvik::platform::dialect::yearTable("QEL0013_", "2026");
        // Bank: 1000 debit less 120 credit, carried as 880 debit. Postage: 120 debit, not carried.
        co.exec(QString("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) VALUES "
                        "(?, 1, 1, 2, 50, 120, 0), (?, 2, 1, 2, 30, 0, 120), "
                        "(?, 1, 2, 3, 30, 1000, 0)")
                    .arg(lines),
                {QDate(2026, 6, 1), QDate(2026, 6, 1), QDate(2026, 7, 1)});
        co.exec("INSERT INTO QEL0004 (PMCODE, PMNAME, PMUNIT) VALUES (5, 'Guide', 'PCS')");
        co.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES (5, 'PCS', "
                "1, 0)");
        co.exec(QString("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) VALUES (1, 5, 'PCS', 10)")
                    .arg(tarvik::platform::dialect::yearTable("QEL0009PU_", "2026")));
        co.exec(QString("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) VALUES (2, 5, 'PCS', 4)")
                    .arg(tarvik::platform::dialect::yearTable("QEL0009SA_", "2026")));
    }

    // Takes the fixture's 2026 context at each call, so calling it twice asks for the same year to
    // be closed again.
    YearContext runYearEnd() {
        YearEnd yearEnd(company(), system(), "001");
        return yearEnd.run(year);
    }

    std::pair<Money, Money> balance(const char *table, const char *key, qint64 code,
                                    const QDate &date) {
        const auto r = company().row(
            QString("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?").arg(table, key),
            {code, date});
        // Marks the test as failed but lets it go on, so the line below gives zeros for a missing
        // row instead of reading it.
        EXPECT_TRUE(r) << table << " " << code;
        return r ? std::pair{r->money("DRAMT"), r->money("CRAMT")} : std::pair<Money, Money>{};
    }
};

TEST_F(YearEndTest, CarriesBalancesAndOpensTheNextYear) {
    const YearContext next = runYearEnd();
    EXPECT_EQ(next.yearId, "2027");

    // All 43 per-year families exist for 2027, empty.
    for (const char *base : tarvik::test::kPerYearFamilies) {
        const QString table = tarvik::platform::dialect::yearTable(base, "2027");
        ASSERT_TRUE(tarvik::platform::dialect::tableExists(company(), table))
            << table.toStdString();
        EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM " + table)), 0);
    }

    // The new year's first and last day get the same figures, since nothing has been posted in it
    // yet.
    for (const QDate &d : {QDate(2027, 4, 1), QDate(2028, 3, 31)}) {
        EXPECT_EQ(balance("QEL0022", "PRTYCODE", 1, d), std::pair(Money::fromWhole(300), Money()));
        EXPECT_EQ(balance("QEL0014", "NACCODE", 50, d), std::pair(Money(), Money()));
        EXPECT_EQ(balance("QEL0014", "NACCODE", 30, d), std::pair(Money::fromWhole(880), Money()));
        const auto stock = company().row(
            "SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = 5 AND BDATE = ?", {d});
        ASSERT_TRUE(stock);
        // Stock is carried as a net quantity, 10 - 4 = 6 in, and the out side starts again at
        // nothing.
        EXPECT_EQ(platform::Quantity::fromUnitsVariant(stock->value("PMSTOCKIN")),
                  platform::Quantity::fromWhole(6));
        EXPECT_EQ(platform::Quantity::fromUnitsVariant(stock->value("PMSTOCKOUT")),
                  platform::Quantity());
    }

    const auto rows = company().rows("SELECT * FROM QEL0001 ORDER BY YEARID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer("YRCLOSEDYN"), 1);
    const auto &n = rows[1];
    EXPECT_EQ(n.text("YEARID"), "2027");
    EXPECT_EQ(n.integer("YRCLOSEDYN"), 0);
    EXPECT_EQ(n.date("SDATE"), QDate(2027, 4, 1));
    EXPECT_EQ(n.date("EDATE"), QDate(2028, 3, 31));
    // Year counters start again; company counters run on (a Null one as 1).
    EXPECT_EQ(n.integer("NRECTNO"), 1);
    EXPECT_EQ(n.integer("SALESVRNO"), 1);
    EXPECT_EQ(n.integer("FOLDERNO"), 12);
    EXPECT_EQ(n.integer("PRTYCODENO"), 40);
    EXPECT_EQ(n.integer("BDOCNO"), 9);
    EXPECT_EQ(n.integer("ACOMMNO"), 7);
    EXPECT_EQ(n.integer("LOTID"), 4);
    EXPECT_EQ(n.integer("QTPNO"), 3);
    EXPECT_EQ(n.integer("TRANID"), 1);
    EXPECT_EQ(n.text("CHEAD"), "O'BRIEN TRAVEL");
    EXPECT_TRUE(n.isNull("CSTREET"));
    EXPECT_EQ(n.text("CTOWN"), "Cork");

    const auto co = system().row("SELECT SDATE, EDATE FROM QEL0000 WHERE COCODE = '001'");
    EXPECT_EQ(co->date("SDATE"), QDate(2027, 4, 1));
    EXPECT_EQ(co->date("EDATE"), QDate(2028, 3, 31));
}

TEST_F(YearEndTest, SecondRunIsRefusedAndChangesNothing) {
    runYearEnd();
    const auto count = [&](const char *table) {
        return toInteger(company().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)));
    };
    const qint64 balances = count("QEL0022") + count("QEL0014") + count("QEL0015");
    try {
        runYearEnd();
        FAIL() << "a closed year was closed again";
    } catch (const tarvik::platform::UserError &e) {
        EXPECT_EQ(e.message(), "Year Ending Process Already Done");
    }
    EXPECT_EQ(count("QEL0022") + count("QEL0014") + count("QEL0015"), balances);
    EXPECT_EQ(count("QEL0001"), 2);
}

TEST_F(YearEndTest, AFailureLeavesTheCompanyAsItWas) {
    // A 2027 year row in the way makes the new year row's insert fail halfway.
    company().exec("INSERT INTO QEL0001 (YEARID, YRCLOSEDYN) VALUES ('2027', 0)");
    // Tables and balances may already be written when the insert fails, so the checks below look
    // for each trace: balance rows, the closed mark, the new tables and the system's dates.
    EXPECT_THROW(runYearEnd(), tarvik::platform::UserError);
    EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM QEL0022")), 0);
    EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM QEL0001 WHERE YRCLOSEDYN = 1")), 0);
    EXPECT_FALSE(tarvik::platform::dialect::tableExists(company(), "QEL0013_2027"));
    EXPECT_EQ(system().row("SELECT SDATE FROM QEL0000")->date("SDATE"), year.start);
}

// Postings beside a year end, each on a connection of its own as on two workstations.
class YearEndBesidePostingsTest : public YearEndTest {
protected:
    using Db = tarvik::platform::Db;

    // Bank 75 debit, postage 75 credit: the bank's balance is carried, the postage's is not.
    void postVoucher(const Db &db, qint64 vrno) {
        // The caller chooses the connection: the fixture's own, inside an open transaction, or one
        // opened for a second thread.
        tarvik::core::PostingSession s(
            db, year, {.vrdate = QDate(2026, 8, 1), .vrno = vrno, .vrtype = 3, .vrref = "B"});
        s.addLine({.naccode = 30, .debit = Money::fromWhole(75)});
        s.addLine({.naccode = 50, .credit = Money::fromWhole(75)});
        s.post();
    }

    struct Outcome {
        // Written by the thread without a lock, so it may be read only after join().
        QString error;
        // Polled while the thread runs, hence atomic.
        std::atomic<bool> finished{false};
    };
    // Starts a year end on connections of its own. out is captured by reference and must outlive
    // the thread; the callback, if given, is handed to the YearEnd object.
    std::thread startYearEnd(Outcome &out, YearEnd::LinesFn onLines = {}) {
        return std::thread([this, &out, onLines] {
            {
                // With SQLite the system tables are in a file of their own, opened by path;
                // otherwise a further company connection serves for them.
                const bool sqlite = db().backend() == tarvik::platform::Backend::Sqlite;
                const Db co = db().openCompanyAgain("yearend");
                const Db sys = sqlite ? Db::openSqlite(db().systemPath(), "yearend-system")
                                      : db().openCompanyAgain("yearend-system");
                YearEnd yearEnd(co, sys, "001");
                yearEnd.setLinesCallback(onLines);
                // A refusal is kept for the test to look at. Any other exception would leave the
                // thread function and end the whole process.
                try {
                    yearEnd.run(year);
                } catch (const tarvik::platform::UserError &e) {
                    out.error = e.message();
                }
            }
            // Set after the inner block, when both connections are gone.
            out.finished = true;
        });
    }

    // Has no time limit, so a condition must also become true when the other thread has failed.
    static void waitUntil(const std::function<bool()> &done) {
        while (!done())
            QThread::msleep(5);
    }
    // PostgreSQL shows who waits for a lock; SQLite's writers wait inside the library unseen,
    // and there the outcome is the same whichever comes first.
    void waitForALockWaiterOr(const std::atomic<bool> &done) {
        if (db().backend() != tarvik::platform::Backend::Postgres)
            return;
        waitUntil([&] {
            // done ends the wait if the other side finished without ever waiting for a lock;
            // otherwise an ungranted lock in this database shows that it is held up.
            return done || toInteger(company().scalar(
                               "SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND database = "
                               "(SELECT oid FROM pg_database WHERE datname = "
                               "current_database())")) > 0;
        });
    }
    qint64 linesOf(qint64 vrno) {
        return toInteger(
            company().scalar("SELECT COUNT(*) FROM QEL0013_2026 WHERE VRNO = ?", {vrno}));
    }
};

TEST_F(YearEndBesidePostingsTest, APostingUnderWayIsWaitedForAndCarried) {
    Outcome out;
    std::thread yearEnd;
    {
        // Opened before the voucher is posted, so its lines stay uncommitted while the year end
        // starts and has to wait.
        tarvik::platform::Transaction held(company());
        postVoucher(company(), 9);
        yearEnd = startYearEnd(out);
        waitForALockWaiterOr(out.finished);
        held.commit();
    }
    yearEnd.join();
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(linesOf(9), 2);
    // 880 and the voucher's 75 make 955; 880 alone would mean that the year end had read before
    // the commit.
    for (const QDate &d : {QDate(2027, 4, 1), QDate(2028, 3, 31)})
        EXPECT_EQ(balance("QEL0014", "NACCODE", 30, d), std::pair(Money::fromWhole(955), Money()));
}

TEST_F(YearEndBesidePostingsTest, APostingBegunDuringYearEndWaitsAndIsRefused) {
    Outcome out;
    std::atomic<bool> read{false}, release{false}, posted{false};
    // The callback holds the year end after it has got its lines, until the test sets release.
    std::thread yearEnd = startYearEnd(out, [&](const std::vector<YearEndLine> &) {
        read = true;
        waitUntil([&] { return release.load(); });
    });
    // finished is watched too, as a year end that failed early would never reach the callback.
    waitUntil([&] { return read || out.finished; });
    QString refusal;
    std::thread posting([&] {
        {
            const Db co = db().openCompanyAgain("poster");
            try {
                postVoucher(co, 9);
            } catch (const tarvik::platform::UserError &e) {
                refusal = e.message();
            }
        }
        posted = true;
    });
    // The posting has to be seen waiting before the year end is let go, or it might start after
    // the close and prove less.
    waitForALockWaiterOr(posted);
    release = true;
    posting.join();
    yearEnd.join();
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    // Having waited, the posting finds the year closed: it is refused, writes neither of its two
    // lines, and the bank stays at 880.
    EXPECT_EQ(refusal, tarvik::core::ClosedYearError("2026").message());
    EXPECT_EQ(linesOf(9), 0);
    EXPECT_EQ(balance("QEL0014", "NACCODE", 30, QDate(2027, 4, 1)),
              std::pair(Money::fromWhole(880), Money()));
}

} // namespace
