/*
 * Runs cheque register rows through their whole life in a real database: insert, lookup, status
 * moves, replacement and removal. A row is reached in two ways: by voucher type, number and year,
 * or by its document number, which is unique. Type 3 rows start at status R and type 4 rows at P,
 * and the status then decides which moves, removals and replacements are accepted. Tests build
 * their rows with entry() and vary only what the case is about.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "platform/Errors.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using namespace Qt::Literals::StringLiterals;

namespace {

class ChequeRegisterTest : public test::CashbankTest {
protected:
    // The two dates differ, so swapped columns would show, and the quotes in the bank name and
    // reference must survive the trip through SQL. No status is set here; after insert the row
    // carries one that follows from the type. A bdocno of 0 stands for no document number.
    ChequeEntry entry(int vrtype, qint64 vrno, qint64 bdocno) {
        ChequeEntry e;
        e.chqridate = QDate(2026, 6, 1);
        e.nbnkvrno = vrno;
        e.vrtype = vrtype;
        e.chqno = u"000123"_s;
        e.chqdate = QDate(2026, 5, 30);
        e.bankname = u"O'Neill Bank"_s;
        e.prtycode = Customer;
        e.naccode = 120;
        e.chqamt = m("100");
        e.bnkcode = 110;
        e.bnkctrlcode = 120;
        e.uid = 5;
        e.ref = u"R'1"_s;
        e.bdocno = bdocno;
        e.yearid = year.yearId;
        return e;
    }
    QString statusOf(qint64 bdocno) {
        // The row must exist, as the result is dereferenced without a check.
        return ChequeRegister::findByDocNo(company(), bdocno)->status;
    }
};

TEST_F(ChequeRegisterTest, InsertWritesTheRowAndFindReadsItBack) {
    TARVIK_REQUIRE_DATABASE();
    ChequeRegister::insert(company(), entry(3, 11, 40));
    const auto e = ChequeRegister::find(company(), 3, 11, year.yearId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->chqridate, QDate(2026, 6, 1));
    EXPECT_EQ(e->chqno, u"000123"_s);
    EXPECT_EQ(e->chqdate, QDate(2026, 5, 30));
    EXPECT_EQ(e->bankname, u"O'Neill Bank"_s);
    EXPECT_EQ(e->prtycode, Customer);
    EXPECT_EQ(e->naccode, 120);
    EXPECT_EQ(e->chqamt, m("100"));
    // entry() does not set this field, nor lupdate, paymth, status or chqrecdpymt, so these checks
    // cover what the register and the entry's defaults supply.
    EXPECT_EQ(e->partyTablType, u"0002"_s);
    EXPECT_EQ(e->bnkcode, 110);
    EXPECT_EQ(e->bnkctrlcode, 120);
    EXPECT_EQ(e->lupdate, QDate::currentDate());
    EXPECT_EQ(e->ref, u"R'1"_s);
    EXPECT_EQ(e->paymth, PaymentMethodCode::Cheque);
    EXPECT_EQ(e->bdocno, 40);
    EXPECT_EQ(e->status, u"R"_s);
    EXPECT_EQ(e->chqrecdpymt, u"F"_s);
    // Voucher 11 exists only as type 3 in the open year; another type or another year must not
    // find it.
    EXPECT_FALSE(ChequeRegister::find(company(), 4, 11, year.yearId));
    EXPECT_FALSE(ChequeRegister::find(company(), 3, 11, u"2025"_s));

    ChequeRegister::insert(company(), entry(4, 11, 41));
    EXPECT_EQ(statusOf(41), u"P"_s);
}

TEST_F(ChequeRegisterTest, InsertRefusesARowWithoutDocumentNumberOrOfAnotherType) {
    TARVIK_REQUIRE_DATABASE();
    // Values the register itself turns down raise a UserError, whereas the repeated document
    // number further down is caught by the database and raises a DbError.
    EXPECT_THROW(ChequeRegister::insert(company(), entry(3, 1, 0)), platform::UserError);
    EXPECT_THROW(ChequeRegister::insert(company(), entry(1, 1, 5)), platform::UserError);
    ChequeRegister::insert(company(), entry(3, 1, 5));
    // The unique index: a second row may never carry the same document number.
    EXPECT_THROW(ChequeRegister::insert(company(), entry(3, 2, 5)), platform::DbError);
}

TEST_F(ChequeRegisterTest, NextDocNoRunsOnFromTheCompanyCounter) {
    TARVIK_REQUIRE_DATABASE();
    // The counter holds the next number to hand out, not the last one used: 70 is returned first,
    // and the call moves it on to 71.
    setCounter("BDOCNO", 70);
    EXPECT_EQ(ChequeRegister::nextDocNo(company(), year), 70);
    EXPECT_EQ(ChequeRegister::nextDocNo(company(), year), 71);
}

// One step to try. The path is a comma-separated list of statuses, so {3, "RB", "R", true} inserts
// a row at R, moves it to RB and expects the move back to R to succeed.
struct MoveCase {
    int vrtype;
    const char *path; // statuses the row is moved through before the step
    const char *to;
    bool allowed;
};

class ChequeMoveTest : public ChequeRegisterTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ChequeMoveTest, OnlyTheStepsOfTheStatusLifeAreAllowed) {
    TARVIK_REQUIRE_DATABASE();
    const MoveCase c = GetParam();
    ChequeRegister::insert(company(), entry(c.vrtype, 1, 9));
    // Splitting a blank path would otherwise give one empty part, and the loop would try to move
    // the row to a status without a name.
    for (const QString &s : QString::fromLatin1(c.path).split(u',', Qt::SkipEmptyParts))
        ChequeRegister::move(company(), 9, QLatin1StringView(s.toLatin1()));
    // Taken after the path has been walked, so a refused step can be shown to leave the row where
    // it was.
    const QString before = statusOf(9);
    // The view passed to move() does not own its bytes; this named array keeps them alive for the
    // calls below.
    const QByteArray to(c.to);
    if (c.allowed) {
        ChequeRegister::move(company(), 9, QLatin1StringView(to));
        EXPECT_EQ(statusOf(9), QString::fromLatin1(c.to));
    } else {
        EXPECT_THROW(ChequeRegister::move(company(), 9, QLatin1StringView(to)),
                     platform::UserError);
        EXPECT_EQ(statusOf(9), before);
    }
}

// The two types are not mirror images. A type 3 row may go from R to RB and back, or from R to D,
// but not from RB to D. A type 4 row may go from P to PB or D, but PB has no way back to P.
// Neither type may take the other's banked status, and D does not lead back to R.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChequeMoveTest,
    ::testing::Values(MoveCase{3, "", "RB", true}, MoveCase{3, "RB", "R", true},
                      MoveCase{3, "", "D", true}, MoveCase{4, "", "PB", true},
                      MoveCase{4, "", "D", true}, MoveCase{3, "", "PB", false},
                      MoveCase{3, "RB", "D", false}, MoveCase{4, "", "RB", false},
                      MoveCase{4, "PB", "P", false}, MoveCase{4, "PB", "D", false},
                      MoveCase{3, "D", "R", false}));

TEST_F(ChequeRegisterTest, MoveSetsTheGivenColumnsAndRefusesAMissingRow) {
    TARVIK_REQUIRE_DATABASE();
    ChequeRegister::insert(company(), entry(3, 1, 9));
    // The extra columns are named and written by the same call as the status.
    ChequeRegister::move(company(), 9, ChequeStatus::Banked,
                         {{u"PAYINSLIP"_s, 4}, {u"PISDocNo"_s, 12}, {u"BANK"_s, 110}});
    const auto e = ChequeRegister::findByDocNo(company(), 9);
    EXPECT_EQ(e->status, u"RB"_s);
    EXPECT_EQ(e->payinslip, 4);
    EXPECT_EQ(e->pisDocNo, 12);
    EXPECT_EQ(e->bank, 110);
    EXPECT_THROW(ChequeRegister::move(company(), 10, ChequeStatus::Banked), platform::UserError);
}

TEST_F(ChequeRegisterTest, ARowBankedOrClearedRefusesRemoval) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        int vrtype;
        const char *status;
        const char *refusal; // "" none
    } cases[] = {
        {3, "R", ""},
        {3, "RB", "Can not delete receipt.Cheque already reconciled"},
        {3, "D", "Can not delete receipt.Cheque already reconciled"},
        {4, "P", ""},
        {4, "PB", "Can not delete payment.Cheque already reconciled"},
    };
    for (const Case &c : cases) {
        // This overload judges the entry it is given, so the cases need no row in the database.
        ChequeEntry e = entry(c.vrtype, 1, 1);
        e.status = QString::fromLatin1(c.status);
        EXPECT_EQ(ChequeRegister::removalRefusal(e).value_or(QString()),
                  QString::fromLatin1(c.refusal))
            << c.vrtype << c.status;
    }
    ChequeRegister::insert(company(), entry(3, 1, 9));
    ChequeRegister::move(company(), 9, ChequeStatus::Banked);
    // This overload looks the voucher's row up first. A voucher without a row, such as number 2
    // below, has nothing to refuse.
    EXPECT_EQ(ChequeRegister::removalRefusal(company(), 3, 1, year.yearId).value_or(QString()),
              u"Can not delete receipt.Cheque already reconciled"_s);
    EXPECT_FALSE(ChequeRegister::removalRefusal(company(), 3, 2, year.yearId));
}

TEST_F(ChequeRegisterTest, ReplaceKeepsTheDocumentNumberOfTheRowItReplaces) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("BDOCNO", 500);
    ChequeRegister::insert(company(), entry(3, 1, 9));
    ChequeRegister::insert(company(), entry(3, 1, 10)); // another year's voucher 1 stays
    // entry() always uses the open year, so row 10 is shifted to 2025 afterwards. It then shares
    // type and voucher number with row 9 and differs only by year.
    company().exec(u"UPDATE QEL0019 SET YEARID = '2025' WHERE BDOCNO = 10"_s);
    ChequeEntry edited = entry(3, 1, 0);
    edited.chqamt = m("150");
    // The edited entry carries document number 0; replace() finds the voucher's row and keeps its
    // 9. As no new number is drawn, the counter still stands at 500 below.
    EXPECT_EQ(ChequeRegister::replace(company(), year, edited), 9);
    const auto rows = company().rows(u"SELECT BDOCNO, CHQAMT, STATUS FROM QEL0019 WHERE "
                                     "NBNKVRNO = 1 AND YEARID = ?"_s,
                                     {year.yearId});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("BDOCNO"), 9);
    EXPECT_EQ(rows[0].money("CHQAMT"), m("150"));
    EXPECT_TRUE(ChequeRegister::findByDocNo(company(), 10));
    EXPECT_EQ(counter("BDOCNO"), 500);

    // A voucher without a row takes a new number.
    EXPECT_EQ(ChequeRegister::replace(company(), year, entry(4, 2, 0)), 500);

    // A banked cheque is not written again.
    ChequeRegister::move(company(), 9, ChequeStatus::Banked);
    EXPECT_THROW(ChequeRegister::replace(company(), year, edited), platform::UserError);
    EXPECT_EQ(statusOf(9), u"RB"_s);
}

TEST_F(ChequeRegisterTest, RemoveTakesOnlyTheVouchersRows) {
    TARVIK_REQUIRE_DATABASE();
    ChequeRegister::insert(company(), entry(3, 1, 9));
    ChequeRegister::insert(company(), entry(4, 1, 10));
    // Both rows belong to a voucher numbered 1, so only the type tells them apart. The result is
    // the number of rows removed.
    EXPECT_EQ(ChequeRegister::remove(company(), 3, 1, year.yearId), 1);
    EXPECT_FALSE(ChequeRegister::findByDocNo(company(), 9));
    EXPECT_TRUE(ChequeRegister::findByDocNo(company(), 10));
}

} // namespace
