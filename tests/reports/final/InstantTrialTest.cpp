/*
 * Checks the instant trial in two halves: the entry grid, which needs no database, and the saving
 * and loading of its lines. In the grid a cell is entered first, editor text or Enter then acts on
 * it, and the totals follow. In the store, lines with an amount and an account replace the saved
 * set as a whole, while a refusal or a failure leaves the old set in place. Loaded lines go back
 * into the grid, which joins the two halves.
 */
#include "reports/final/InstantTrial.h"
#include "reports/final/InstantTrialEntry.h"

#include "FinalAccountsFixture.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
using platform::Money;
using E = InstantTrialEntry;

namespace {

// Types an amount in a cell as the editor does, keystroke by keystroke.
void type(E &e, int row, int col, const QString &text) {
    // Editor text goes to the current cell, so the cell must be entered first.
    e.enterCell(row, col);
    QString typed;
    // "300" arrives as "3", "30" and "300"; in an amount cell each step replaces the one before,
    // so the last one stands.
    for (QChar c : text) {
        typed += c;
        e.editorChanged(typed);
    }
}

TEST(InstantTrialEntryTest, EnterKeyMovesAndClearsTheOtherSide) {
    // Enter keeps one side per row: an amount in the current cell clears the opposite one and
    // leads to the name in the next row. An empty debit leads to the credit of the same row; an
    // empty credit goes on to the next row and leaves the debit alone.
    const struct {
        const char *name;
        int col;
        const char *debit, *credit; // the row before Enter
        int toRow, toCol;
        const char *debitAfter, *creditAfter;
    } cases[] = {
        {"debit with an amount", E::Debit, "250.00 ", "10.00 ", 2, E::Name, "250.00 ", ""},
        {"debit without one", E::Debit, "", "10.00 ", 1, E::Credit, "", "10.00 "},
        {"credit with an amount", E::Credit, "250.00 ", "10.00 ", 2, E::Name, "", "10.00 "},
        {"credit without one", E::Credit, "250.00 ", "", 2, E::Name, "250.00 ", ""},
        {"name", E::Name, "", "", 1, E::Debit, "", ""},
    };
    for (const auto &c : cases) {
        E e;
        e.setText(1, E::Debit, c.debit);
        e.setText(1, E::Credit, c.credit);
        e.enterCell(1, c.col);
        EXPECT_TRUE(e.enterKey()) << c.name;
        EXPECT_EQ(e.current(), c.toRow) << c.name;
        EXPECT_EQ(e.currentColumn(), c.toCol) << c.name;
        EXPECT_EQ(e.text(1, E::Debit), c.debitAfter) << c.name;
        EXPECT_EQ(e.text(1, E::Credit), c.creditAfter) << c.name;
    }
}

TEST(InstantTrialEntryTest, AmountsTakeOnlyValuesAboveZero) {
    const struct {
        const char *typed;
        const char *cell;
    } cases[] = {{"125.5", "125.50 "}, {"0", "40.00 "},    {"-3", "40.00 "},
                 {"", "40.00 "},       {"0.00", "40.00 "}, {".5", "0.50 "}};
    for (const auto &c : cases) {
        E e;
        // The cell starts at 40.00 to tell a refused text, which leaves it alone, from one written
        // as zero.
        e.setText(1, E::Debit, "40.00 ");
        e.enterCell(1, E::Debit);
        e.editorChanged(c.typed);
        EXPECT_EQ(e.text(1, E::Debit), c.cell) << c.typed;
    }
    // The code and the name are never written from the editor.
    E e;
    type(e, 1, E::Name, "123");
    EXPECT_EQ(e.text(1, E::Name), "");
    EXPECT_EQ(e.text(1, E::SNo), "1");
}

TEST(InstantTrialEntryTest, TotalsAndTheDifferenceFollowEveryChange) {
    E e;
    EXPECT_EQ(e.debitTotal(), "");
    type(e, 1, E::Debit, "300");
    type(e, 2, E::Credit, "120.25");
    EXPECT_EQ(e.debitTotal(), "300.00 ");
    EXPECT_EQ(e.creditTotal(), "120.25 ");
    // The credit side is short by 300 - 120.25 = 179.75. The further 200 brings credits to 320.25,
    // which turns the difference into a debit one of 20.25, and the last entry closes it.
    EXPECT_EQ(e.differenceText(), "* Difference in credit balance * 179.75 ");
    type(e, 3, E::Credit, "200");
    EXPECT_EQ(e.differenceText(), "* Difference in debit balance * 20.25 ");
    type(e, 4, E::Debit, "20.25");
    EXPECT_EQ(e.differenceText(), "");
}

TEST(InstantTrialEntryTest, LastRowGrowsAndDeleteKeepsTheLength) {
    E e;
    EXPECT_EQ(e.rowCount(), 100);
    // Row 99 is the last of 100, counting from 0; Enter there adds a row and moves to it.
    e.enterCell(99, E::Credit);
    e.enterKey();
    EXPECT_EQ(e.rowCount(), 101);
    EXPECT_EQ(e.current(), 100);

    E d;
    type(d, 1, E::Debit, "10");
    type(d, 2, E::Debit, "20");
    d.setText(2, E::Name, "Second");
    // Whether a delete asks depends on the column: not in a debit cell, but in the code cell.
    d.enterCell(1, E::Debit);
    EXPECT_FALSE(d.deleteAsks());
    d.enterCell(1, E::Code);
    EXPECT_TRUE(d.deleteAsks());
    // The second row moves up to row 1 and the total falls from 30 to 20, while the row count
    // stays at 100.
    d.deleteCurrentRow();
    EXPECT_EQ(d.rowCount(), 100);
    EXPECT_EQ(d.text(1, E::Name), "Second");
    EXPECT_EQ(d.debitTotal(), "20.00 ");
}

class InstantTrialStoreTest : public test::FinalAccountsTest {
protected:
    static InstantTrialLine nominal(qint64 row, qint64 account, qint64 group, const char *dr,
                                    const char *cr, const char *name = "Sales") {
        // A nominal line names its account twice, as nacCode and as ownCode; a party line has the
        // party's code in the latter.
        return {row,
                QStringLiteral("U%1").arg(account),
                name,
                Money::parse(dr),
                Money::parse(cr),
                QString::number(account),
                QString::number(group),
                QString::number(account),
                NominalKind};
    }
    InstantTrialSet set(std::vector<InstantTrialLine> lines) {
        return {QDate(2026, 9, 30), year.end, "What if", std::move(lines), {}};
    }
    QStringList saved() {
        QStringList out;
        // A null PRTYCODE shows as a dash, which tells nominal rows from party rows. Group name
        // and type are not in the lines handed over; the save finds them by the group code.
        for (const auto &r : company().rows(
                 "SELECT SLNO, NANAME, ACGRPNAME, TYPEOFGRP, INDEBIT, INCREDIT, PRTYCODE, INDESC, "
                 "INDATEB, INDATEC FROM INSTANT_TRIAL ORDER BY SLNO"))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                            r.at(3).toString(), r.money("INDEBIT").toString(2),
                            r.money("INCREDIT").toString(2),
                            r.at(6).isNull() ? QStringLiteral("-") : r.at(6).toString(),
                            r.at(7).toString(), r.date("INDATEB").toString(Qt::ISODate),
                            r.date("INDATEC").toString(Qt::ISODate));
        return out;
    }
};

TEST_F(InstantTrialStoreTest, SavesTheCompleteLinesAndLoadsThemBack) {
    addParty(7001, "C1", "Customer One", 0, 2);
    // The party's line belongs to account 2 in group 501, while 7001 is the party's own code.
    InstantTrialLine party{3,   "C1",  "Customer One", Money::parse("75"), {},
                           "2", "501", "7001",         PartyKind};
    const auto lines = std::vector<InstantTrialLine>{
        nominal(1, 30, 503, "0", "500"),
        party,
        nominal(4, 40, 504, "425", "0", "Rent's office"),
        nominal(5, 40, 504, "0", "0"),                                // no amount
        {6, "", "No account", Money::parse("9"), {}, "", "", "", ""}, // no account
    };
    SaveInstantTrial(company(), set(lines));
    EXPECT_EQ(saved(), QStringList({"1 Sales Sales 4 0.00 500.00 - What if 2026-09-30 2027-03-31",
                                    "3 Customer One Assets 1 75.00 0.00 7001 What if 2026-09-30 "
                                    "2027-03-31",
                                    "4 Rent's office Rent's 3 425.00 0.00 - What if 2026-09-30 "
                                    "2027-03-31"}));

    const InstantTrialSet back = LoadInstantTrial(company());
    ASSERT_EQ(back.lines.size(), 3u);
    EXPECT_EQ(back.savedAsOn, QDate(2026, 9, 30));
    EXPECT_EQ(back.lines[1].kind, PartyKind);
    EXPECT_EQ(back.lines[1].ownCode, "7001");
    EXPECT_EQ(back.lines[1].nacCode, "2");
    EXPECT_EQ(back.lines[0].kind, NominalKind);
    EXPECT_EQ(back.lines[0].ownCode, "30");
    // The entry grid places the saved rows on rows 1 to 3 and keeps their numbers.
    E e;
    // Rows are placed without gaps while SNo keeps the saved number, so grid row 3 shows 4. Debits
    // are 75 + 425 = 500, equal to the credits.
    e.load(back.lines);
    EXPECT_EQ(e.text(3, E::SNo), "4");
    EXPECT_EQ(e.text(3, E::Name), "Rent's office");
    EXPECT_EQ(e.text(1, E::Debit), "0.00 ");
    EXPECT_EQ(e.text(2, E::Kind), PartyKind);
    EXPECT_EQ(e.debitTotal(), "500.00 ");
    EXPECT_EQ(e.creditTotal(), "500.00 ");
}

TEST_F(InstantTrialStoreTest, RefusalsWriteNothing) {
    SaveInstantTrial(company(), set({nominal(1, 30, 503, "0", "500")}));
    const QStringList before = saved();

    EXPECT_EQ(checkInstantTrial(set({nominal(1, 30, 503, "0", "0")}))->message,
              "!Invalid Entry, Please varify");
    // One amount on one side passes the check: the set need not balance.
    EXPECT_FALSE(checkInstantTrial(set({nominal(1, 30, 503, "0", "1")})));

    // A group removed between the pick and the save names the line.
    try {
        SaveInstantTrial(company(), set({nominal(1, 30, 503, "10", "0"),
                                         nominal(2, 40, 999, "0", "10", "Gone")}));
        FAIL() << "saved a line without its group";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(e.message().contains("line 2 (Gone)")) << e.message().toStdString();
    }
    EXPECT_EQ(saved(), before);
}

TEST_F(InstantTrialStoreTest, AFailurePartWayKeepsThePreviousSetWhole) {
    SaveInstantTrial(company(), set({nominal(1, 30, 503, "0", "500")}));
    const QStringList before = saved();
    // SQLite gets a trigger and other backends a check constraint, each refusing just the second
    // line. The old set survives only if the whole replacement is undone, the first line included.
    company().exec(db().backend() == platform::Backend::Sqlite
                       ? "CREATE TRIGGER INSTANT_REFUSE BEFORE INSERT ON INSTANT_TRIAL WHEN "
                         "NEW.NANAME = 'REFUSED' BEGIN SELECT RAISE(ABORT, 'refused'); END"
                       : "ALTER TABLE INSTANT_TRIAL ADD CONSTRAINT INSTANT_REFUSE CHECK (NANAME "
                         "<> 'REFUSED')");
    EXPECT_THROW(SaveInstantTrial(company(), set({nominal(1, 30, 503, "10", "0"),
                                                  nominal(2, 40, 504, "0", "10", "REFUSED")})),
                 platform::DbError);
    EXPECT_EQ(saved(), before);
}

} // namespace
