/*
 * Checks which voucher amounts are accepted, how a failed save is retried, and which rows a save
 * keeps locked. The retry test throws made-up database errors and counts the tries. The locking
 * test collects keys in a SaveLocks, takes the locks inside a transaction and probes the same rows
 * from a second connection. Row locks are probed only on Postgres; the checks before that point
 * run on SQLite too.
 */
#include "core/posting/SaveLocks.h"
#include "core/posting/VoucherAmount.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::DbError;
using platform::Money;

namespace {

TEST(VoucherAmount, OnlyPositiveWholePenceAreTaken) {
    for (const char *good : {"0.01", "5", "100.50", "99999999.99"})
        EXPECT_NO_THROW(checkVoucherAmount(Money::parse(QString::fromLatin1(good)))) << good;
    // A row of 0 leaves the "Row n:" prefix out of the message, while row 2 puts it in front. The
    // amount is shown with at least two decimals but never rounded, so 0 reads 0.00 and 0.001
    // stays 0.001.
    const struct {
        const char *amount;
        int row;
        const char *message;
    } bad[] = {{"0", 0, "the amount 0.00 is not valid"},
               {"-5", 0, "the amount -5.00 is not valid"},
               {"0.001", 2, "Row 2: the amount 0.001 is not valid"},
               {"10.555", 0, "the amount 10.555 is not valid"}};
    for (const auto &b : bad) {
        try {
            checkVoucherAmount(Money::parse(QString::fromLatin1(b.amount)), b.row);
            ADD_FAILURE() << b.amount;
        } catch (const platform::UserError &e) {
            // Only the start is compared, so the message may go on after the part listed here.
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(b.message)))
                << e.message().toStdString();
        }
    }
}

class SaveLocksTest : public test::PostingTest {};

TEST_F(SaveLocksTest, ConcurrencyFailuresAreTriedAgainThenBecomeThePlainMessageOthersStay) {
    TARVIK_REQUIRE_DATABASE();
    // Codes of both back ends go through the same check. The larger SQLite codes carry the basic
    // one in their low byte: 517 is 2 * 256 + 5 and 262 is 256 + 6, so they count like 5 and 6. An
    // empty code is not a concurrency failure.
    const struct {
        const char *code;
        bool concurrent;
    } cases[] = {{"40P01", true}, {"40001", true}, {"5", true},      {"517", true},
                 {"6", true},     {"262", true},   {"23505", false}, {"42P01", false},
                 {"19", false},   {"", false},     {"55P03", false}};
    for (const auto &c : cases) {
        const DbError error(QStringLiteral("server text"), QString(), QString::fromLatin1(c.code));
        EXPECT_EQ(isConcurrencyFailure(error), c.concurrent) << c.code;
        int tries = 0;
        try {
            retryConcurrentSave(company(), [&]() -> bool {
                ++tries;
                throw error;
            });
            ADD_FAILURE() << c.code;
        } catch (const ConcurrentSaveError &e) {
            EXPECT_TRUE(c.concurrent) << c.code;
            EXPECT_EQ(tries, 4) << c.code; // tried again before the user is told
            EXPECT_EQ(e.message(), "Another user is changing the same records at this moment. "
                                   "Nothing was written; please try again.");
        } catch (const DbError &e) {
            // Other errors come through unchanged after a single try, with the server's own text.
            EXPECT_FALSE(c.concurrent) << c.code;
            EXPECT_EQ(tries, 1) << c.code;
            EXPECT_EQ(e.message(), "server text");
        }
    }
    // A try whose locks changed under it runs again.
    int tries = 0;
    // Returning false asks for another try without an error: the first call gives false, the
    // second true, and the retrying stops at 2.
    retryConcurrentSave(company(), [&] { return ++tries == 2; });
    EXPECT_EQ(tries, 2);
}

TEST_F(SaveLocksTest, ASaveHoldsItsFolderPartyAndPaidItemsUntilItEnds) {
    TARVIK_REQUIRE_DATABASE();
    addParty(100, "100", "Alba", 0, 2);
    company().exec("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID, PRTYCODE) VALUES ('F1', 0, "
                   "100)");
    company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                   "AGAINST, BALANCE, YEARID) VALUES ('2026-05-01', 1, 501, 10, 100, 2, 80, 501, "
                   "80, '2026')");
    SaveLocks locks;
    // Folder numbers are trimmed and empty ones dropped, so the set ends up with F1 alone.
    locks.addFolder(" F1 ");
    locks.addFolder("");
    locks.parties.insert(100);
    locks.receivables.insert({501, 10, "2026"});
    EXPECT_EQ(locks.folders, std::set<QString>{"F1"});

    // The balance is read as it stands, and nothing for an item that does not exist.
    EXPECT_EQ(lockedOpenBalance(company(), true, {501, 10, "2026"}), m("80"));
    // The same key finds nothing with the flag false, because the item was inserted in TACR only.
    EXPECT_FALSE(lockedOpenBalance(company(), false, {501, 10, "2026"}));

    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite's write lock already puts every save in a line";
    // The probes need a connection of their own, as a transaction is never blocked by its own row
    // locks.
    const platform::Db other = db().openCompanyAgain("other");
    // NOWAIT makes a locked row fail at once; a plain FOR UPDATE would wait for the transaction
    // below, which this same thread holds open, and the test would hang.
    const char *probes[] = {"SELECT 1 FROM FolderMaster WHERE FOLDERNO = 'F1' FOR UPDATE NOWAIT",
                            "SELECT 1 FROM QEL0002 WHERE PRTYCODE = 100 FOR UPDATE NOWAIT",
                            "SELECT 1 FROM TACR WHERE VRNO = 501 FOR UPDATE NOWAIT"};
    {
        platform::Transaction t(company());
        lockForSave(company(), locks);
        for (const char *probe : probes) {
            try {
                other.scalar(QString::fromLatin1(probe));
                ADD_FAILURE() << probe;
            } catch (const DbError &e) {
                EXPECT_EQ(e.code(), "55P03") << probe; // lock not available
            }
        }
    }
    // The transaction ended with the block above, so the same probes must now get their rows.
    for (const char *probe : probes)
        EXPECT_NO_THROW(other.scalar(QString::fromLatin1(probe))) << probe;
}

} // namespace
