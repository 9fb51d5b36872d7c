/*
 * Runs the balance updation and carry-forward commands through the shell and checks the rows they
 * write. Updation first rebuilds the closing rows of the open year 2006; if that year is closed, a
 * second question decides whether the balances go into the opening rows of 2007. The 2007 rows
 * start with figures that no carry would give, so an untouched row can be told from a rewritten
 * one. The run-time state must still point at 2006 afterwards.
 */
#include "platform/Dialect.h"
#include "support/AdministratorRight.h"
#include "support/ui/CompanyFormFixture.h"
#include "support/ui/RecordingShell.h"

#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;
using platform::Answer;
using platform::Money;

namespace {

// The year 2006 open in the run-time state, with 2007 made by year end; a customer closing at
// 150/200, one at 80/80, and an income account with a next-year opening row.
class BalanceUpdationTest : public test::CompanyFormTest {
protected:
    const core::YearContext y2006{"2006", QDate(2006, 4, 1), QDate(2007, 3, 31), QDate()};
    const core::YearContext y2007{"2007", QDate(2007, 4, 1), QDate(2008, 3, 31), QDate()};

    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        rt().viUID = 1;
        test::administrator(system());
        for (const core::YearContext &y : {y2006, y2007}) {
            addYearRow(y);
            // Both years need their tables, since a carry from 2006 writes into 2007.
            platform::dialect::createYearTables(company(), y.yearId);
        }
        rt().vsYEARID = y2006.yearId;
        rt().vdSDATE = y2006.start;
        rt().vdEDATE = y2006.end;
        rt().vdReportTo = y2006.end;
        addAccount(40, 4, "SALES", "Sales");
        addParty(1001, "C1", "Alba", 0, 2);
        addParty(1002, "C2", "Brio", 0, 2);
        addPartyRow(1001, y2006.start, "150", "200");
        addPartyRow(1002, y2006.start, "80", "80");
        // A carry would give 0/50 and 0/0 for these two, so 5/0 marks a row that was left alone.
        for (qint64 p : {1001, 1002})
            addPartyRow(p, y2007.start, "5", "0");
        addNominalRow(40, y2007.start, "7", "0");
    }
    void close2006() { company().exec("UPDATE QEL0001 SET YRCLOSEDYN = 1 WHERE YEARID = '2006'"); }
    // A missing row comes back as -1/-1, which keeps it apart from a row that holds zeros.
    std::pair<Money, Money> partyRow(qint64 code, const QDate &date) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND "
                                     "BDATE = ?",
                                     {code, date});
        return r ? std::make_pair(r->money("DRAMT"), r->money("CRAMT"))
                 : std::make_pair(m("-1"), m("-1"));
    }
    bool yearContextUnchanged() {
        return rt().vsYEARID == "2006" && rt().vdSDATE == y2006.start && rt().vdEDATE == y2006.end;
    }

    test::RecordingShell shell{main};
};

TEST_F(BalanceUpdationTest, OpenYearRebuildsWithoutTheSecondQuestion) {
    // Yes to everything: a second question would be accepted as well, so only the list of texts
    // shows that it was not asked.
    responder.setDefault(Answer::Yes);
    shell.run("core.balanceUpdation");
    EXPECT_EQ(responder.texts(), QStringList{"Do you want to Update all accounts?"});
    EXPECT_EQ(main.panelText(2), "Balance Updation Completed");
    // Nothing was posted in the year, so the closing row equals the opening one.
    EXPECT_EQ(partyRow(1001, y2006.end), std::make_pair(m("150"), m("200")));
    EXPECT_EQ(partyRow(1001, y2007.start), std::make_pair(m("5"), m("0")));
    EXPECT_TRUE(yearContextUnchanged());
}

TEST_F(BalanceUpdationTest, ClosedYearAsksAndCarriesIntoTheNextYear) {
    close2006();
    responder.setDefault(Answer::Yes);
    shell.run("core.balanceUpdation");
    EXPECT_EQ(responder.texts(),
              (QStringList{"Do you want to Update all accounts?",
                           "Do you want to update the opening balance of 2007 - 2008 financial "
                           "year?"}));
    // Only the net goes forward, on its own side: 150 debit less 200 credit leaves 50 credit. For
    // 1002, 80 less 80 leaves zeros, which still overwrite the 5.
    EXPECT_EQ(partyRow(1001, y2007.start), std::make_pair(m("0"), m("50")));
    EXPECT_EQ(partyRow(1002, y2007.start), std::make_pair(m("0"), m("0")));
    const auto income =
        company().row("SELECT DRAMT FROM QEL0014 WHERE NACCODE = 40 AND BDATE = ?", {y2007.start});
    ASSERT_TRUE(income);
    // The income account is not carried; its opening row keeps the 7.
    EXPECT_EQ(income->money("DRAMT"), m("7"));
    EXPECT_EQ(main.panelText(2), "Balance Updation Completed");
    // Looked up in the history because the completion text has since replaced it in the panel.
    EXPECT_TRUE(main.panelHistory_.contains("2:c/f Party Accounts 2"));
    EXPECT_TRUE(yearContextUnchanged());
}

TEST_F(BalanceUpdationTest, NoToEitherQuestionLeavesTheNextYearAndTheContext) {
    close2006();
    responder.queue(Answer::No);
    shell.run("core.balanceUpdation");
    EXPECT_EQ(responder.texts().size(), 1);
    // No closing row at all: the first No stops the run before the rebuild.
    EXPECT_EQ(partyRow(1001, y2006.end), std::make_pair(m("-1"), m("-1")));

    responder.queue(Answer::Yes);
    // The second No holds back only the carry; the closing rows of 2006 are rebuilt all the same.
    responder.queue(Answer::No);
    shell.run("core.balanceUpdation");
    EXPECT_EQ(partyRow(1001, y2006.end), std::make_pair(m("150"), m("200")));
    EXPECT_EQ(partyRow(1001, y2007.start), std::make_pair(m("5"), m("0")));
    EXPECT_TRUE(yearContextUnchanged());
}

TEST_F(BalanceUpdationTest, BalanceCarryForwardRefusesAnOpenYear) {
    // close2006 is not called here, so the command must refuse even with a closing balance in
    // place.
    addNominalRow(40, y2006.end, "0", "180");
    shell.run("core.balanceCarryForward");
    EXPECT_EQ(responder.texts(), QStringList{"This financial year is not closed!"});
    const auto income =
        company().row("SELECT DRAMT FROM QEL0014 WHERE NACCODE = 40 AND BDATE = ?", {y2007.start});
    ASSERT_TRUE(income);
    EXPECT_EQ(income->money("DRAMT"), m("7"));
}

} // namespace
