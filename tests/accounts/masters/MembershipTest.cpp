/*
 * Checks how a membership is saved, refused and read back, without a form. A fee must appear
 * consistently as a member row, its creditor lines, a debit and a credit in the year's ledger, a
 * party line, an open item and year-end balances. Saving again replaces that voucher under its old
 * number, and a zero fee takes it away. Refusals are tested both through checkMembership, which
 * reports them, and through saveMembership, which throws.
 */
#include "accounts/masters/Membership.h"
#include "support/PostingFixture.h"
#include "support/RefusedSeries.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

// A customer 50 on the debtors' control account 2 and a bank account 40 with its details.
class MembershipTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The statements below need the company database, which a skipped set-up may not have
        // opened.
        if (IsSkipped())
            return;
        addParty(50, "C50", "Member Ltd", 0, 2);
        addAccount(40, 19, "B40", "City Bank", "B");
        company().exec("INSERT INTO QEL0020 (NACCODE, BNKACCNO) VALUES (40, '12345678')");
        // The counter holds the next number to give out: the first fee takes 31 and a later new
        // one 32.
        company().exec("UPDATE QEL0001 SET SALESVRNO = 31 WHERE YEARID = ?", {year.yearId});
    }
    // Builds an entry that passes the checks with a fee of 50, so a test can vary or spoil one
    // thing at a time. Fee and dates stay text, as a form would hand them over. The blank line
    // sits between two good ones, which shows that skipping it does not cut off the line after it.
    static Membership member(const char *fee, const char *status = "ACTIVE") {
        Membership m;
        m.prtycode = 50;
        m.joiningDate = "01/May/2026";
        m.setupDate = "02/May/2026";
        m.setupFee = fee;
        m.status = status;
        m.refund = "YES";
        m.refundDate = "03/May/2026";
        m.lines = {{"1", "City Bank", "12345678", "OD", "04/May/2026", "200", 40},
                   {"", "", "", "", "", "", 0}, // no bank: not stored
                   {"2", "City Bank", "12345678", "CARD", "", "75.5", 40}};
        return m;
    }
    qint64 lines(const char *table, const char *where = "VRTYPE = 9") {
        // The year id completes the table name, so a prefix such as QEL0013_ counts in this year's
        // table.
        return count(QString(table) + year.yearId, where);
    }
};

TEST_F(MembershipTest, AFeeRefusedUnderItsLockLeavesItsSeriesWhereItWas) {
    TARVIK_REQUIRE_DATABASE();
    // The save has to run on the connection handed in, not on company(), because that is the one
    // the helper works with.
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year, {{"membership fee", {"SALESVRNO"}, [this](const platform::Db &on) {
                          return saveMembership(on, year, member("50"));
                      }}});
}

TEST_F(MembershipTest, ANewMemberWithAFeePostsABalancedVoucherWithItsOpenItem) {
    TARVIK_REQUIRE_DATABASE();
    // The check returns a refusal or nothing, so false here means the entry is accepted.
    EXPECT_FALSE(checkMembership(member("50"), year));
    EXPECT_EQ(saveMembership(company(), year, member("50")), 31);

    const auto row = company().row("SELECT * FROM QEL0222 WHERE PRTYCODE = 50");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("STATUS"), "A");
    // REFUNDYN holds 0 for a refund of YES; the read-back below turns it into YES again.
    EXPECT_EQ(row->integer("REFUNDYN"), 0);
    EXPECT_EQ(row->integer("VOUCHERNO"), 31);
    EXPECT_EQ(row->integer("VOUCHERTYPE"), 9);
    EXPECT_EQ(row->date("SETUPDATE"), QDate(2026, 5, 2));
    // No cancel date was entered, so the column must stay NULL instead of taking some default
    // date.
    EXPECT_TRUE(row->isNull("CANCELDATE"));
    EXPECT_EQ(count("QEL0223", "PRTYCODE = 50"), 2);

    // The two ledger lines are told apart by the side that carries the amount, since a query
    // without ORDER BY promises no order.
    const auto debit =
        company().row("SELECT * FROM QEL0013_2026 WHERE VRTYPE = 9 AND VRNO = 31 AND DRAMT > 0");
    ASSERT_TRUE(debit);
    // The debit goes to account 2, the control account of customer 50, and the credit to account
    // 6.
    EXPECT_EQ(debit->integer("NACCODE"), 2);
    EXPECT_EQ(debit->text("NARR"), "setUpFee");
    EXPECT_EQ(debit->money("DRAMT"), m("50"));
    const auto credit =
        company().row("SELECT * FROM QEL0013_2026 WHERE VRTYPE = 9 AND VRNO = 31 AND CRAMT > 0");
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->integer("NACCODE"), 6);
    EXPECT_EQ(credit->integer("ACGRPCODE"), 15);
    EXPECT_EQ(credit->text("NARR"), "MemberShipA/c");
    // Both lines share type and number, so the serial number has to set them apart.
    EXPECT_NE(debit->integer("SLNO"), credit->integer("SLNO"));
    const auto party = company().row("SELECT * FROM QEL0023_2026 WHERE VRTYPE = 9");
    ASSERT_TRUE(party);
    EXPECT_EQ(party->integer("PRTYCODE"), 50);
    EXPECT_EQ(party->money("DRAMT"), m("50"));
    // Nothing has been paid yet, so the whole 50 is still open.
    EXPECT_EQ(count("TACR", "VRTYPE = 9 AND VRNO = 31 AND PRTYCODE = 50 AND BALANCE = 50"), 1);
    // With no other postings the year-end rows equal the fee, for the party here and for account 6
    // below.
    EXPECT_EQ(company()
                  .row("SELECT DRAMT FROM QEL0022 WHERE PRTYCODE = 50 AND BDATE = ?", {year.end})
                  ->money("DRAMT"),
              m("50"));
    EXPECT_EQ(company()
                  .row("SELECT CRAMT FROM QEL0014 WHERE NACCODE = 6 AND BDATE = ?", {year.end})
                  ->money("CRAMT"),
              m("50"));

    const auto read = readMembership(company(), 50);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->refund, "YES");
    EXPECT_EQ(read->setupDate, "02/May/2026");
    // Three lines went in and two come back. B40 is looked up from account 40, and 75.5 returns
    // with two decimals.
    ASSERT_EQ(read->lines.size(), 2u);
    EXPECT_EQ(read->lines[0].number, "B40");
    EXPECT_EQ(read->lines[1].type, "CARD");
    EXPECT_EQ(read->lines[1].amount, "75.50");
}

TEST_F(MembershipTest, AResaveKeepsTheNumberAndReplacesTheVoucherAndAZeroFeeRemovesIt) {
    TARVIK_REQUIRE_DATABASE();
    saveMembership(company(), year, member("50"));
    EXPECT_EQ(saveMembership(company(), year, member("80", "CANCEL")), 31);
    EXPECT_EQ(lines("QEL0013_"), 2);
    EXPECT_EQ(lines("QEL0023_"), 1);
    EXPECT_EQ(count("TACR", "VRTYPE = 9"), 1);
    EXPECT_EQ(count("TACR", "VRTYPE = 9 AND AMOUNT = 80"), 1);
    EXPECT_EQ(count("QEL0223"), 2);
    // The balance is 80 and not 130, so the first voucher's 50 was taken out before the new fee
    // went in.
    EXPECT_EQ(company()
                  .row("SELECT DRAMT FROM QEL0022 WHERE PRTYCODE = 50 AND BDATE = ?", {year.end})
                  ->money("DRAMT"),
              m("80"));

    // A zero fee returns 0 in place of a voucher number and removes the ledger, party and open
    // item rows, while the member row stays with voucher 0. Number 31 is not given out again: the
    // fee of 10 at the end draws 32.
    EXPECT_EQ(saveMembership(company(), year, member("0", "INACTIVE")), 0);
    EXPECT_EQ(lines("QEL0013_"), 0);
    EXPECT_EQ(lines("QEL0023_"), 0);
    EXPECT_EQ(count("TACR", "VRTYPE = 9"), 0);
    EXPECT_EQ(company().row("SELECT VOUCHERNO FROM QEL0222")->integer("VOUCHERNO"), 0);
    EXPECT_EQ(company()
                  .row("SELECT DRAMT FROM QEL0022 WHERE PRTYCODE = 50 AND BDATE = ?", {year.end})
                  ->money("DRAMT"),
              m("0"));
    // The next new fee draws the next number.
    EXPECT_EQ(saveMembership(company(), year, member("10")), 32);
}

TEST_F(MembershipTest, TheStatusSetsTheMembershipFlagOfTheParty) {
    TARVIK_REQUIRE_DATABASE();
    // The same party is saved three times, so each pass must overwrite the flag left by the one
    // before. The zero fee keeps vouchers out of it.
    for (const auto &[status, flag] :
         {std::pair{"ACTIVE", 1}, std::pair{"INACTIVE", 0}, std::pair{"CANCEL", 2}}) {
        saveMembership(company(), year, member("0", status));
        EXPECT_EQ(company()
                      .row("SELECT PRTYMEMORNOT FROM QEL0002 WHERE PRTYCODE = 50")
                      ->integer("PRTYMEMORNOT"),
                  flag)
            << status;
    }
}

TEST_F(MembershipTest, RefusalsWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        // Spoils one part of an otherwise valid entry, so the refusal can be traced to that part.
        std::function<void(Membership &)> change;
        const char *message;
        const char *box;
    };
    // The dates fail for different reasons: 31 February does not exist, while 1 March 2026 is a
    // real date outside the financial year, and each has its own message.
    const Case cases[] = {
        {[](Membership &m) { m.prtycode = 0; }, "Please select the Cutsomer Name",
         "cmdCustomerName"},
        {[](Membership &m) {
             // Cutting the list to two drops the CARD line, which would otherwise still count as a
             // creditor. With the first account cleared, no line has a bank.
             m.lines.resize(2);
             m.lines[0].naccode = 0;
         },
         "Please Enter the Creditor Details", "grdCreditor"},
        {[](Membership &m) { m.setupDate = "31/Feb/2026"; }, "Invalid Date ", "txtSetupDate"},
        {[](Membership &m) { m.lines[0].date = "soon"; }, "Invalid Date ", "grdCreditor"},
        {[](Membership &m) { m.setupFee = "ten"; }, "Invalid Entry, Please Verify", "txtSetupFee"},
        {[](Membership &m) { m.setupDate = "01/Mar/2026"; },
         "Date should be within the Financial Year.", "txtSetupDate"},
    };
    for (const Case &c : cases) {
        Membership m = member("50");
        c.change(m);
        const auto refusal = checkMembership(m, year);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.box);
        // The save makes the checks again itself, so a caller that leaves out checkMembership
        // still writes nothing.
        EXPECT_THROW(saveMembership(company(), year, m), platform::UserError);
    }
    EXPECT_EQ(count("QEL0222"), 0);
    // The condition 1 = 1 widens the count from voucher type 9 to the whole table.
    EXPECT_EQ(lines("QEL0013_", "1 = 1"), 0);
    // A refused save must not use up a number either.
    EXPECT_EQ(company()
                  .scalar("SELECT SALESVRNO FROM QEL0001 WHERE YEARID = ?", {year.yearId})
                  .toLongLong(),
              31);
    // No fee: a set-up date outside the year books nothing and is no fault.
    Membership m = member("0");
    m.setupDate = "01/Mar/2026";
    EXPECT_FALSE(checkMembership(m, year));
}

} // namespace
