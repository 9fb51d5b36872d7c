/*
 * Tests the path of a voucher through PostingSession: a session gets a header, collects lines,
 * open items and VAT entries, and post() checks and writes them together. Nominal lines go to
 * QEL0013 and party lines to QEL0023, both with the year in the table name. Post then sets the
 * running rows in QEL0014 and QEL0022, dated at the year's end, to the year-start row plus the
 * year's movements. The tests compare these tables after accepted and refused vouchers, after
 * unposting or emptying a year, inside a caller's transaction and with two connections posting at
 * once.
 */
#include "core/posting/PostingSession.h"
#include "core/posting/Balances.h"
#include "core/posting/UnpostDocument.h"
#include "core/posting/YearLock.h"
#include "platform/Dialect.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;
using platform::Row;
using platform::toInteger;

class PostingSessionTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before the tables are filled.
        if (IsSkipped())
            return;
        addAccount(1, 20, "CASH", "Cash in hand");
        addAccount(2, 5, "DEBTORS", "Debtors control");
        addAccount(3, 6, "CREDITORS", "Creditors control");
        // The last argument makes account 2 the party's control account. Lines that name only
        // party 1001 are posted there.
        addParty(1001, "C1", "Alba Tours", 0, 2);
        // Cash opens the year with a debit of 500, the starting point of the cash totals expected
        // below.
        addNominalRow(1, year.start, "500", "0");
        addNominalRow(1, year.end, "500", "0"); // a new account's running row holds its opening
        // The party gets an opening debit of 300 but no year-end row, and accounts 2 and 3 get no
        // rows at all. The first post that touches them has to create their running rows.
        addPartyRow(1001, year.start, "300", "0");
    }

    // A customer receipt: cash debit, party credit on the debtors control account, open item.
    void postReceipt(const platform::Db &db, qint64 vrno, const QDate &date, const Money &amount) {
        PostingSession s(db, year, {.vrdate = date, .vrno = vrno, .vrtype = 1, .vrref = "R"});
        s.addLine({.naccode = 1, .debit = amount, .narr = "Receipt"});
        // No account is given here; the session finds it through the party.
        s.addLine({.prtycode = 1001, .credit = amount, .narr = "Receipt"});
        // The item carries number 2, the place of the credit line above. Its amount is negative
        // because a receipt lowers what the customer owes.
        s.addReceivableItem({.vrdate = date,
                             .slno = 2,
                             .vrno = vrno,
                             .vrtype = 1,
                             .prtycode = 1001,
                             .amount = -amount,
                             .balance = -amount,
                             .vrref = "R"});
        s.post();
    }

    // Reads the running row of an account or a party, the one dated at the year's end. The table
    // and key column are pasted into the SQL, so pass literals.
    Row running(const QString &table, const QString &key, qint64 code) {
        auto r = company().row(QStringLiteral("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND "
                                              "BDATE = ?")
                                   .arg(table, key),
                               {code, year.end});
        // A missing row is recorded as a failure and an empty Row is returned, so the test carries
        // on without reading an empty optional.
        EXPECT_TRUE(r.has_value()) << table.toStdString() << " " << code;
        return r.value_or(Row());
    }
    // Adds up the row counts of the tables a post can write to, for comparison before and after a
    // refused voucher. Amounts are checked through running().
    qint64 allRows() {
        return count("QEL0013_2026") + count("QEL0023_2026") + count("TACR") + count("TACP") +
               count("TAXTAB_2026") + count("QEL0014") + count("QEL0022");
    }
};

TEST_F(PostingSessionTest, CustomerReceiptWritesLinesOpenItemAndRunningRows) {
    postReceipt(company(), 7, QDate(2026, 5, 10), m("120.00"));

    const auto lines = company().rows("SELECT * FROM QEL0013_2026 ORDER BY SLNO");
    // ASSERT stops the test here if the count is wrong, since the indexes below would otherwise
    // run past the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].integer("SLNO"), 1);
    EXPECT_EQ(lines[0].integer("NACCODE"), 1);
    // The group code comes from the account; the caller did not pass it.
    EXPECT_EQ(lines[0].integer("ACGRPCODE"), 20);
    EXPECT_EQ(lines[0].money("DRAMT"), m("120"));
    EXPECT_EQ(lines[1].integer("SLNO"), 2);
    EXPECT_EQ(lines[1].integer("NACCODE"), 2); // the party's control account
    EXPECT_EQ(lines[1].integer("ACGRPCODE"), 5);
    EXPECT_EQ(lines[1].money("CRAMT"), m("120"));
    for (const Row &l : lines) {
        EXPECT_EQ(l.integer("VRNO"), 7);
        EXPECT_EQ(l.integer("VRTYPE"), 1);
        EXPECT_EQ(l.date("VRDATE"), QDate(2026, 5, 10));
    }

    // Only the line that names a party is written here as well, under the same SLNO as its nominal
    // line.
    const auto party = company().rows("SELECT * FROM QEL0023_2026");
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0].integer("SLNO"), 2);
    EXPECT_EQ(party[0].integer("PRTYCODE"), 1001);
    EXPECT_EQ(party[0].money("CRAMT"), m("120"));
    EXPECT_EQ(party[0].money("DRAMT"), Money());

    const auto item = company().row("SELECT * FROM TACR");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("-120"));
    EXPECT_EQ(item->integer("NACCODE"), 2);
    EXPECT_EQ(item->money("CRNCYAMT"), Money());
    EXPECT_EQ(item->text("YEARID"), "2026");

    // Running rows = year-start row + the year's movements; missing running rows are created.
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("620"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("CRAMT"), Money());
    // Account 2 had no opening row, so its total is just the 120 of this receipt.
    EXPECT_EQ(running("QEL0014", "NACCODE", 2).money("CRAMT"), m("120"));
    // The opening debit of 300 is carried into the new running row, next to the credit of 120.
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001).money("DRAMT"), m("300"));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001).money("CRAMT"), m("120"));

    // Running rows hold the whole year even when the report period ends earlier.
    year.reportTo = QDate(2026, 6, 30);
    // February 2027 lies after the report date but inside the year, so the running rows include
    // it: 620 + 30.55 = 650.55 for cash and 120 + 30.55 = 150.55 for the party.
    postReceipt(company(), 8, QDate(2027, 2, 1), m("30.55"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("650.55"));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001).money("CRAMT"), m("150.55"));
    // TotalDebit does stop at the report date: 500 + 120 = 620, without the 30.55 of February.
    EXPECT_EQ(TotalDebit(company(), year, 1, NominalLedger), m("620"));
}

TEST_F(PostingSessionTest, RefusedVouchersWriteNothing) {
    const qint64 before = allRows();
    struct Case {
        const char *what;
        std::function<void(PostingSession &)> fill;
        QDate date;
    } cases[] = {
        {"unbalanced",
         [](PostingSession &s) {
             // A difference of 0.01 is enough for a refusal.
             s.addLine({.naccode = 1, .debit = m("100.00")});
             s.addLine({.prtycode = 1001, .credit = m("99.99")});
         },
         QDate(2026, 5, 1)},
        {"no lines", [](PostingSession &) {}, QDate(2026, 5, 1)},
        {"outside the year",
         [](PostingSession &s) {
             // The lines balance, so the date is the reason for the refusal.
             s.addLine({.naccode = 1, .debit = m("1")});
             s.addLine({.naccode = 2, .credit = m("1")});
         },
         QDate(2027, 4, 1)},
        {"unknown party",
         [](PostingSession &s) {
             s.addLine({.naccode = 1, .debit = m("1")});
             // No party has this code, so there is no control account to post the line to.
             s.addLine({.prtycode = 4242, .credit = m("1")});
         },
         QDate(2026, 5, 1)},
        {"an account that does not exist",
         [](PostingSession &s) {
             s.addLine({.naccode = 1, .debit = m("1")});
             s.addLine({.naccode = 999, .credit = m("1")});
         },
         QDate(2026, 5, 1)},
        {"both sides on one line",
         [](PostingSession &s) { s.addLine({.naccode = 1, .debit = m("1"), .credit = m("1")}); },
         QDate(2026, 5, 1)},
        // Fails after the lines are written: the savepoint takes them back.
        {"bad VAT line",
         [](PostingSession &s) {
             s.addLine({.naccode = 1, .debit = m("1")});
             s.addLine({.naccode = 2, .credit = m("1")});
             s.addTaxEntry({.tdate = QDate(2026, 5, 1), .vrtype = 300, .vrno = "1"});
         },
         QDate(2026, 5, 1)},
    };
    for (const Case &c : cases) {
        // A new session for each case, so that lines of one refused voucher do not reach the next.
        PostingSession s(company(), year, {.vrdate = c.date, .vrno = 1, .vrtype = 5});
        // The add calls accept faulty entries without an error; the checks come with post().
        c.fill(s);
        EXPECT_THROW(s.post(), platform::UserError) << c.what;
        EXPECT_EQ(allRows(), before) << c.what;
    }

    PostingSession missing(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 5});
    missing.addLine({.naccode = 1, .debit = m("1")});
    // The same fault as in the table above, repeated to check the text. The message gives the
    // line's place in the voucher, counted from 1.
    missing.addLine({.naccode = 999, .credit = m("1")});
    try {
        missing.post();
        FAIL() << "a line on a missing account was posted";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), "Account 999 on line 2 of the voucher does not exist. Nothing was "
                               "saved.");
    }

    PostingSession s(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 5});
    s.addLine({.naccode = 1, .debit = m("100.00")});
    s.addLine({.naccode = 2, .credit = m("90.00")});
    try {
        s.post();
        // UnbalancedVoucherError is caught by its own type here, and its message shows both totals
        // with two decimals.
        FAIL() << "an unbalanced voucher was posted";
    } catch (const UnbalancedVoucherError &e) {
        EXPECT_EQ(e.message(),
                  "The voucher does not balance: debits 100.00, credits 90.00. Nothing was saved.");
    }
}

TEST_F(PostingSessionTest, AmountsBeyondTheRangeAreRefusedAndWriteNothing) {
    // Money counts ten-thousandths in 64 bits, so this is 6 x 10^18 units. One such amount fits
    // below the limit of about 9.22 x 10^18, but the sum of two does not.
    const Money big = Money::fromWhole(600'000'000'000'000);
    const qint64 before = allRows();
    {
        // Two debits whose sum wraps in 64 bits to exactly this credit would seem to balance.
        const Money wrapped =
            Money::fromUnits(int64_t(uint64_t(big.units()) + uint64_t(big.units())));
        // The wrapped value was added as unsigned numbers because signed overflow is undefined in
        // C++. 12 x 10^18 less 2^64 gives about -6.4 x 10^18 units, so this credit is negative.
        PostingSession s(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 5});
        s.addLine({.naccode = 1, .debit = big});
        s.addLine({.naccode = 1, .debit = big});
        s.addLine({.naccode = 2, .credit = wrapped});
        try {
            s.post();
            // ADD_FAILURE lets the test go on to the row count below, where FAIL would return at
            // once.
            ADD_FAILURE() << "a voucher of two debits of 600,000,000,000,000 was posted";
        } catch (const platform::UserError &e) {
            EXPECT_TRUE(e.message().startsWith("The voucher's debits or credits add up to more "
                                               "than the range of amounts"))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith("Nothing was saved.")) << e.message().toStdString();
        }
        EXPECT_EQ(allRows(), before);
    }

    // Each voucher fits; the second would carry the cash account's running row past the range.
    auto post = [&](qint64 vrno) {
        // After the first voucher the cash running row stands at big + 500. A second would need
        // twice big, which is out of range although the voucher itself balances and fits.
        PostingSession s(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = vrno, .vrtype = 5});
        s.addLine({.naccode = 1, .debit = big});
        s.addLine({.naccode = 2, .credit = big});
        s.post();
    };
    post(2);
    const qint64 afterFirst = allRows();
    EXPECT_THROW(post(3), platform::MoneyRangeError);
    EXPECT_EQ(allRows(), afterFirst);
    // Just the two lines of voucher 2 remain; those of voucher 3 must not stay behind when its
    // running row cannot be stored.
    EXPECT_EQ(count("QEL0013_2026"), 2);
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), big + m("500"));
}

TEST_F(PostingSessionTest, AVoucherInAClosedYearIsRefusedAndWritesNothing) {
    // The flag is set in the table while the year object in memory stays as it was, so the refusal
    // has to come from what the database holds.
    company().exec("UPDATE QEL0001 SET YRCLOSEDYN = 1 WHERE YEARID = '2026'");
    const qint64 before = allRows();
    // Runs once with no transaction around the post and once inside a caller's.
    for (const bool inCallersTransaction : {false, true}) {
        // The optional keeps the caller's transaction open to the end of the pass, where it is
        // rolled back because nothing commits it.
        std::optional<platform::Transaction> tx;
        if (inCallersTransaction)
            tx.emplace(company());
        try {
            postReceipt(company(), 7, QDate(2026, 9, 1), m("40.00"));
            FAIL() << "a voucher was posted into a closed year";
        } catch (const ClosedYearError &e) {
            EXPECT_EQ(e.message(), "The financial year 2026 is closed; nothing can be posted in "
                                   "it. Nothing was saved.");
        }
        // In the second pass this is read while the caller's transaction is still open. An
        // unchanged count therefore shows that the post left nothing behind, not that a rollback
        // removed it.
        EXPECT_EQ(allRows(), before);
    }
}

TEST_F(PostingSessionTest, CallerTransactionKeepsOrDropsTheWholeSave) {
    {
        platform::Transaction tx(company());
        // A row the caller writes itself, to show that its own work and the voucher are dropped
        // together.
        company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, AGEAMT) VALUES (1, 10, 5)");
        postReceipt(company(), 9, QDate(2026, 7, 1), m("10"));
        // Not committed: the caller's failure takes the voucher back too.
    }
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(count("QEL0024"), 0);
    EXPECT_EQ(count("TACR"), 0);
    {
        platform::Transaction tx(company());
        // The same voucher as before can be posted again, since its first attempt left no rows.
        postReceipt(company(), 9, QDate(2026, 7, 1), m("10"));
        tx.commit();
    }
    EXPECT_EQ(count("QEL0013_2026"), 2);
}

// Lines the caller wrote itself in the same save are counted once the account is touched.
TEST_F(PostingSessionTest, TouchedAccountsAreRecomputedFromAllTheirLines) {
    platform::Transaction tx(company());
    // This line bypasses the session, so no running row knows about its 7 yet.
    company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) "
                   "VALUES (?, 1, 50, 5, 1, 7, 0)",
                   {QDate(2026, 6, 1)});
    PostingSession s(company(), year, {.vrdate = QDate(2026, 6, 1), .vrno = 51, .vrtype = 5});
    s.addLine({.naccode = 1, .debit = m("3")});
    s.addLine({.naccode = 3, .credit = m("3")});
    // Marks the account for recomputing. The new total is summed from the stored lines and not
    // raised by this voucher's 3 alone.
    s.touchAccount(1);
    s.post();
    tx.commit();
    // 500 at the year's start, plus the caller's 7, plus the session's 3.
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("510"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 3).money("CRAMT"), m("3"));
}

TEST_F(PostingSessionTest, UnpostingAVoucherRemovesExactlyItsLinesAndRecomputes) {
    postReceipt(company(), 1, QDate(2026, 5, 1), m("40"));
    postReceipt(company(), 2, QDate(2026, 5, 2), m("60"));
    // Same number, another type: untouched.
    PostingSession j(company(), year, {.vrdate = QDate(2026, 5, 3), .vrno = 1, .vrtype = 5});
    // With this voucher the cash debit is 500 + 40 + 60 + 5 = 605, and the three vouchers have two
    // nominal lines each.
    j.addLine({.naccode = 1, .debit = m("5")});
    j.addLine({.naccode = 3, .credit = m("5")});
    j.post();

    // Type and number together pick the voucher. Two of the six nominal lines go, and cash falls
    // by 40 to 565.
    UnpostDocument(company(), year, {.vrtype = 1, .vrno = 1});
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 1 AND VRNO = 1"), 0);
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 1 AND VRNO = 1"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 4);
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("565"));
}

TEST_F(PostingSessionTest, DeleteYearTransactionsEmptiesTheYearAndKeepsOtherYears) {
    const YearContext older{QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31), {}};
    addYearRow(older);
    // The year is part of the table names, so the tables for 2025 must exist before a voucher can
    // be posted in that year.
    platform::dialect::createYearTables(company(), "2025");
    PostingSession old(company(), older, {.vrdate = QDate(2025, 6, 1), .vrno = 1, .vrtype = 5});
    old.addLine({.naccode = 1, .debit = m("5")});
    old.addLine({.naccode = 3, .credit = m("5")});
    old.post();
    postReceipt(company(), 1, QDate(2026, 5, 1), m("40"));
    // QEL0024 is shared by the years and told apart by YEARID, so it cannot simply be emptied like
    // a table that belongs to one year.
    company().exec(
        "INSERT INTO QEL0024 (TRANID, VRTYPE, AGEAMT, YEARID) VALUES (1, 10, 5, '2025'), "
        "(2, 10, 7, '2026')");
    company().exec("INSERT INTO QEL0009SA_2026 (TRANID, PMCODE, QTY) VALUES (1, 1, 1)");

    DeleteYearTransactions(company(), year);
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(count("QEL0023_2026"), 0);
    EXPECT_EQ(count("QEL0009SA_2026"), 0);
    EXPECT_EQ(count("QEL0024", "YEARID = '2026'"), 0);
    EXPECT_EQ(count("QEL0024", "YEARID = '2025'"), 1); // other years' allocations stay
    EXPECT_EQ(count("QEL0013_2025"), 2);
    EXPECT_EQ(count("TACR"), 1); // open items stay
    // With the movements gone, the running row is worked out again and falls back to the opening
    // 500.
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("500"));
}

// Two users posting to the same accounts at once: each running row still ends equal to the
// year-start row plus every line.
TEST_F(PostingSessionTest, ConcurrentPostingsKeepRunningRowsWhole) {
    auto post = [&](int who) {
        // Each thread opens its own connection under its own name, because Qt ties a connection to
        // the thread that created it.
        platform::Db db = this->db().openCompanyAgain(QStringLiteral("poster%1").arg(who));
        // The numbers run from 100 to 124 in one thread and from 200 to 224 in the other, so no
        // voucher number is used twice.
        for (int i = 0; i < 25; ++i)
            postReceipt(db, who * 100 + i, QDate(2026, 8, 1), m("1.25"));
    };
    std::thread a(post, 1);
    std::thread b(post, 2);
    a.join();
    b.join();
    // 2 threads x 25 receipts x 2 lines.
    EXPECT_EQ(count("QEL0013_2026"), 100);
    // 500 + 50 x 1.25 = 562.50. Had one post worked out its sum without the other's lines and then
    // overwritten the row, the total would be too low.
    EXPECT_EQ(running("QEL0014", "NACCODE", 1).money("DRAMT"), m("562.50"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 2).money("CRAMT"), m("62.50"));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001).money("CRAMT"), m("62.50"));
}

// A writer's own numbering: the line and its party line take the given SLNO, the rest their place.
TEST_F(PostingSessionTest, ExplicitLineNumbersReachTheLineAndItsPartyLine) {
    PostingSession s(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = 3, .vrtype = 1});
    // addLine returns the number the line will carry, so a caller can refer to it before posting.
    EXPECT_EQ(s.addLine({.naccode = 1, .debit = m("30"), .slno = 1}), 1);
    // The same number may be given to two lines of one voucher.
    EXPECT_EQ(s.addLine({.prtycode = 1001, .credit = m("20"), .slno = 1}), 1);
    // Without a given number the line takes its place in the voucher, here the third, and not the
    // next number after the 1 used twice.
    EXPECT_EQ(s.addLine({.naccode = 3, .credit = m("10")}), 3);
    s.post();
    // Sorted by account because SLNO is repeated and would not fix the order. The party line
    // appears as account 2.
    const auto lines = company().rows("SELECT SLNO, NACCODE FROM QEL0013_2026 ORDER BY NACCODE");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].integer("SLNO"), 1);
    EXPECT_EQ(lines[1].integer("SLNO"), 1);
    EXPECT_EQ(lines[2].integer("SLNO"), 3);
    EXPECT_EQ(toInteger(company().scalar("SELECT SLNO FROM QEL0023_2026")), 1);
}
