/*
 * Checks how a workstation takes, waits for and frees the lock row of a transaction type in
 * NWConn. The fixture replaces the wait with a recorder, so tests run without pausing and can
 * change the row between two tries. Extra connections play other workstations. A taken row is
 * waited for unless its holder is known to have ended, in which case it is taken over at once.
 */
#include "core/posting/TransactionLock.h"
#include "core/session/RunTimeState.h"
#include "support/TestDatabase.h"
#include "support/ui/RecordingMainWindow.h"

#include <QProcess>

using namespace tarvik;
using namespace tarvik::core;

namespace {

class TransactionLockTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetRunTimeState();
        rt().mainWindow = &window_;
        // Three tries mean at most two waits, as there is none after the last.
        settings_.tries = 3;
        settings_.address = "10.0.0.1";
        // Records each wait instead of sleeping, then runs onWait_ if a test set it.
        settings_.wait = [this](int ms) {
            waits_ << ms;
            if (onWait_)
                onWait_();
        };
    }
    // The run time state points at window_, a member of this fixture, so it is reset while the
    // window still exists.
    void TearDown() override {
        resetRunTimeState();
        test::DatabaseTest::TearDown();
    }
    // Gives the id of a process that has really run and ended. The id is read before waiting for
    // the end, because QProcess reports 0 once the process is over.
    static qint64 endedProcessId() {
        QProcess process;
        process.start("true");
        EXPECT_TRUE(process.waitForStarted());
        const qint64 pid = process.processId();
        EXPECT_TRUE(process.waitForFinished());
        return pid;
    }
    // The type must have a row, since the result is used without a check.
    std::pair<QString, int> rowOf(qint64 type) {
        auto r = company().row("SELECT SYNAME, USERACTIVE FROM NWConn WHERE TRTYPE = ?", {type});
        return {r->text("SYNAME"), int(r->integer("USERACTIVE"))};
    }
    // Marks the row as taken without touching HOLDERPID or HOLDERHOST, so it names no session that
    // could be found ended.
    void holdBy(qint64 type, const QString &address) {
        company().exec("UPDATE NWConn SET SYNAME = ?, USERACTIVE = 1 WHERE TRTYPE = ?",
                       {address, type});
    }

    test::RecordingMainWindow window_;
    LockSettings settings_;
    QList<int> waits_;
    std::function<void()> onWait_;
};

TEST_F(TransactionLockTest, AFreeRowIsTakenAtTheFirstTry) {
    EXPECT_TRUE(LockTransactionType(company(), 1, settings_));
    EXPECT_EQ(rowOf(1), std::make_pair(QString("10.0.0.1"), 1));
    EXPECT_TRUE(waits_.isEmpty());
    EXPECT_EQ(window_.panelText(2), "");
    EXPECT_NE(window_.widget_.cursor().shape(), Qt::WaitCursor);
}

TEST_F(TransactionLockTest, ARowHeldElsewhereGivesFalseAfterTheLastTry) {
    holdBy(1, "10.0.0.9");
    EXPECT_FALSE(LockTransactionType(company(), 1, settings_));
    EXPECT_EQ(rowOf(1), std::make_pair(QString("10.0.0.9"), 1));
    // Two waits of 500 ms, between the three tries.
    EXPECT_EQ(waits_, (QList<int>{500, 500}));
    EXPECT_TRUE(
        window_.panelHistory_.contains("2:Please Wait, Locked By  ----> 10.0.0.9 <---- [ 3 ]"));
    // The waiting message is cleared even when the lock was not obtained.
    EXPECT_EQ(window_.panelText(2), "");
}

TEST_F(TransactionLockTest, ALockFreedWhileWaitingIsTaken) {
    holdBy(1, "10.0.0.9");
    auto other = db().openCompanyAgain("other");
    // The holder lets go during the first wait, so the second try succeeds and one wait is
    // recorded.
    onWait_ = [&] { UnlockTransactionType(other, 1); };
    EXPECT_TRUE(LockTransactionType(company(), 1, settings_));
    EXPECT_EQ(waits_.size(), 1);
    EXPECT_EQ(rowOf(1), std::make_pair(QString("10.0.0.1"), 1));
}

TEST_F(TransactionLockTest, OnlyOneOfTwoWorkstationsWins) {
    auto other = db().openCompanyAgain("other");
    LockSettings second = settings_;
    second.address = "10.0.0.2";
    second.tries = 1;
    EXPECT_TRUE(LockTransactionType(company(), 2, settings_));
    EXPECT_FALSE(LockTransactionType(other, 2, second));
    EXPECT_EQ(rowOf(2).first, "10.0.0.1");
}

TEST_F(TransactionLockTest, UnlockFreesWhateverHoldsIt) {
    holdBy(3, "10.0.0.9");
    // The row is held under another address, yet unlocking clears it: the holder is not compared.
    UnlockTransactionType(company(), 3);
    EXPECT_EQ(rowOf(3), std::make_pair(QString("0"), 0));
}

// The holder's program was killed: the row still says taken, but its session has ended.
TEST_F(TransactionLockTest, ALockLeftByAnEndedSessionIsTakenOver) {
    auto holder = db().openCompanyAgain("holder");
    LockSettings theirs = settings_;
    theirs.address = "10.0.0.9";
    ASSERT_TRUE(LockTransactionType(holder, 1, theirs));
    // Postgres can end the holder's session itself. On SQLite the holder is this very test
    // process, so the row is given the id of an ended one instead.
    if (db().backend() == platform::Backend::Postgres)
        db().endSession(holder);
    else // a process of this host that has ended
        company().exec("UPDATE NWConn SET HOLDERPID = ? WHERE TRTYPE = 1", {endedProcessId()});
    EXPECT_TRUE(LockTransactionType(company(), 1, settings_));
    EXPECT_EQ(rowOf(1), std::make_pair(QString("10.0.0.1"), 1));
    EXPECT_TRUE(waits_.isEmpty());
}

TEST_F(TransactionLockTest, ALiveOrUncheckableHolderIsWaitedFor) {
    auto holder = db().openCompanyAgain("holder");
    LockSettings theirs = settings_;
    theirs.address = "10.0.0.9";
    ASSERT_TRUE(LockTransactionType(holder, 1, theirs));
    // The holder's connection is still open, so its lock stands through all tries.
    EXPECT_FALSE(LockTransactionType(company(), 1, settings_));
    if (db().backend() == platform::Backend::Sqlite) {
        // An ended process id, but on another host: it cannot be checked from here.
        company().exec("UPDATE NWConn SET HOLDERPID = ?, HOLDERHOST = 'elsewhere' WHERE "
                       "TRTYPE = 1",
                       {endedProcessId()});
        EXPECT_FALSE(LockTransactionType(company(), 1, settings_));
    }
    EXPECT_EQ(rowOf(1), std::make_pair(QString("10.0.0.9"), 1));
}

TEST_F(TransactionLockTest, ATypeWithoutARowIsNotWaitedFor) {
    // Without a row there is nothing that could be freed, so it fails at once.
    EXPECT_FALSE(LockTransactionType(company(), 987654, settings_));
    EXPECT_TRUE(waits_.isEmpty());
}

} // namespace
