/*
 * Checks the FSubList lookup window, whose grid can be filled from two statements, one after the
 * other. Column 6 carries a kind that tells parties from nominal accounts, and the return rows use
 * it when a pick is written into the calling form. Most tests build a caller form, fill the list
 * for a form and key pair, choose a line with a click and Alt+S, and then read the caller's boxes,
 * grid or registers. The return rows come from the application's own registration in SetUp, so the
 * form, key and box names here have to match it.
 */
#include "support/ui/LookupCallerForm.h"

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "lookup/FSubList.h"
#include "lookup/LookupReturns.h"
#include "platform/Messages.h"
#include "reports/books/Registers.h"
#include "support/StatementPlans.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace tarvik;
using lookup::FSubList;
using test::LookupCallerForm;

namespace {

// Holds one dialog per test over the table LKACC on the company connection; the system connection
// is not set here.
class FSubListTest : public test::DatabaseTest {
protected:
    platform::ScriptedResponder responder;
    FSubList dialog;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app::registerSubsystemReturnRows();
        core::resetRunTimeState();
        core::rt().voConData = company();
        company().exec(
            QStringLiteral("CREATE TABLE LKACC (NAME VARCHAR(40), UCODE VARCHAR(10), "
                           "GRP INTEGER, CODE INTEGER, PARTY INTEGER, EXTRA VARCHAR(5))"));
        // GRP, CODE and PARTY differ within a row, so a value that lands in the wrong column shows
        // up. Acme Ltd is the one party; the others have PARTY 0.
        const QVariantList rows[] = {{"Cash", "C1", 7, 11, 0, "x"},
                                     {"Bank", "B1", 8, 12, 0, "y"},
                                     {"Acme Ltd", "A1", 2, 3, 40001, "z"}};
        for (const QVariantList &r : rows)
            company().exec(QStringLiteral("INSERT INTO LKACC VALUES (?, ?, ?, ?, ?, ?)"), r);
    }
    void TearDown() override {
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }
    // Without a second query the list comes from the first statement alone.
    void fill(const QString &form, const QString &key, const lookup::LookupQuery &first,
              const lookup::LookupQuery &second = {}) {
        dialog.Fill_SubList(first, second, QStringLiteral("<Name            |<Code     |"), 3255,
                            5625, 1000, 1000, form, key);
    }
    // Chooses a line the way a user does: a click, then Alt+S.
    void chooseLine(int row) {
        dialog.show();
        dialog.setCurrentLine(row);
        // Grid row 1 is model row 0. The window is shown first, so that the line has a place on
        // the screen to click.
        const QRect r = dialog.GridSubList->visualRect(dialog.model().index(row - 1, 0));
        QTest::mouseClick(dialog.GridSubList->viewport(), Qt::LeftButton, {}, r.center());
        // Alt+S goes to the dialog and not to the grid. It chooses because of the click before it;
        // moving the cursor is not enough.
        QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
    }
};

// The kind is "0002" when the last field is called PRTYCODE, in exactly that case, and "0011"
// otherwise. For FAccGroup column 6 holds the last field's value instead, here the CODE 3.
TEST_F(FSubListTest, KindColumnTellsPartiesFromNominalAccounts) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *sql;
        const char *form;
        const char *kind;
    } cases[] = {
        {"SELECT NAME, UCODE, GRP, CODE, PARTY AS PRTYCODE FROM LKACC WHERE CODE = 3", "FTran",
         "0002"},
        {"SELECT NAME, UCODE, PARTY AS PRTYCODE, CODE FROM LKACC WHERE CODE = 3", "FTran", "0011"},
        {"SELECT NAME, UCODE, GRP, CODE, PARTY AS PrtyCode FROM LKACC WHERE CODE = 3", "FTran",
         "0011"},
        {"SELECT NAME, UCODE, CODE FROM LKACC WHERE CODE = 3", "FAccGroup", "3"},
    };
    for (const Case &c : cases) {
        fill(QString::fromLatin1(c.form), QStringLiteral("Any"), QString::fromLatin1(c.sql));
        // The heading and the one line with CODE 3; the cell checks need that line to be there.
        ASSERT_EQ(dialog.gridRows(), 2) << c.sql;
        EXPECT_EQ(dialog.textMatrix(1, 6), QString::fromLatin1(c.kind)) << c.sql;
        EXPECT_EQ(dialog.textMatrix(1, 0), QStringLiteral("Acme Ltd"));
    }
}

// The lists are joined, not merged: Acme Ltd has the lowest CODE, 3, yet follows Cash with 11 and
// Bank with 12. The kind is settled for each statement by its own last field.
TEST_F(FSubListTest, SecondStatementFollowsTheFirst) {
    TARVIK_REQUIRE_DATABASE();
    fill(QStringLiteral("FTran"), QStringLiteral("Any"),
         QStringLiteral("SELECT NAME, UCODE, GRP, CODE FROM LKACC WHERE PARTY = 0 ORDER BY CODE"),
         QStringLiteral(
             "SELECT NAME, UCODE, GRP, CODE, PARTY AS PRTYCODE FROM LKACC WHERE PARTY > 0"));
    ASSERT_EQ(dialog.gridRows(), 4);
    EXPECT_EQ(dialog.textMatrix(1, 0), QStringLiteral("Cash"));
    EXPECT_EQ(dialog.textMatrix(2, 6), QStringLiteral("0011"));
    EXPECT_EQ(dialog.textMatrix(3, 0), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(dialog.textMatrix(3, 6), QStringLiteral("0002"));
}

TEST_F(FSubListTest, AltSChoosesOnlyAfterAClickOrEnter) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FMultMaster"),
                            {QStringLiteral("txtGroup"), QStringLiteral("txtAccountCode")});
    caller.show();
    fill(QStringLiteral("FMultMaster"), QStringLiteral("txtGroup"),
         QStringLiteral("SELECT NAME, UCODE, GRP, CODE FROM LKACC ORDER BY CODE"));
    dialog.show();
    // The Down key moves the cursor without choosing, so the Alt+S after it must leave the window
    // open and the box empty.
    QTest::keyClick(dialog.GridSubList, Qt::Key_Down);
    QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(caller.box(QStringLiteral("txtGroup"))->text().isEmpty());
    chooseLine(2);
    EXPECT_EQ(caller.box(QStringLiteral("txtGroup"))->text(), QStringLiteral("Cash"));
    EXPECT_EQ(caller.box(QStringLiteral("txtAccountCode"))->text(), QStringLiteral("7"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FSubListTest, TrialBalanceLineTakesPartyOrNominalColumns) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FEntryTrialBalance"), {}, QStringLiteral("Grd"), 9);
    caller.show();
    fill(QStringLiteral("FEntryTrialBalance"), QStringLiteral("Any"),
         QStringLiteral("SELECT NAME, UCODE, GRP, CODE FROM LKACC WHERE PARTY = 0 ORDER BY CODE"),
         QStringLiteral(
             "SELECT NAME, UCODE, GRP, CODE, PARTY AS PRTYCODE FROM LKACC WHERE PARTY > 0"));
    chooseLine(3); // the party
    QStringList party;
    for (int c = 1; c < 9; ++c)
        party << caller.cell(1, c);
    // Columns 1 to 8 of the caller's row 1. For a party, column 4 has the CODE, 5 the GRP, 6 the
    // party number and 7 the kind.
    EXPECT_EQ(party, (QStringList{"A1", "Acme Ltd", "", "3", "2", "40001", "0002", ""}));
    EXPECT_EQ(caller.grid->currentColumn(), 3);

    // The pick is written to the caller's current row, so the cursor moves to row 2 to keep the
    // first result apart.
    caller.grid->setCurrentCell(2, 0);
    fill(QStringLiteral("FEntryTrialBalance"), QStringLiteral("Any"),
         QStringLiteral("SELECT NAME, UCODE, GRP, CODE FROM LKACC WHERE PARTY = 0 ORDER BY CODE"));
    chooseLine(1);
    QStringList nominal;
    for (int c = 5; c < 9; ++c)
        nominal << caller.cell(2, c);
    // A nominal account has no party number, so column 6 takes its CODE, 11, next to the GRP 7 and
    // the kind "0011".
    EXPECT_EQ(nominal, (QStringList{"7", "11", "0011", ""}));
}

TEST_F(FSubListTest, VoucherFormReturnDependsOnTheOpenPage) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FTran"),
                            {QStringLiteral("TxtParty"), QStringLiteral("txtPartyUCode"),
                             QStringLiteral("BnkAccGrpId"), QStringLiteral("BnkAccCtrlId"),
                             QStringLiteral("BnkAccId"), QStringLiteral("BnkTablType")});
    auto *tab = new QTabWidget(&caller);
    // The return row depends on the open page of the tab widget with this object name. Four pages
    // are added so that index 3 exists.
    tab->setObjectName(QStringLiteral("tabSub"));
    for (int i = 0; i < 4; ++i)
        tab->addTab(new QWidget, QString::number(i));
    caller.layout()->addWidget(tab);
    caller.show();
    const QString sql = QStringLiteral(
        "SELECT NAME, UCODE, GRP, CODE, PARTY AS PRTYCODE FROM LKACC WHERE PARTY > 0");
    // Page 3 goes first, while the boxes are still empty: nothing may be written there. Page 2
    // then fills them, and the checks after the loop read its values.
    for (int page : {3, 2}) {
        tab->setCurrentIndex(page);
        fill(QStringLiteral("FTran"), QStringLiteral("TxtParty"), sql);
        chooseLine(1);
        EXPECT_EQ(caller.box(QStringLiteral("TxtParty"))->text(),
                  page == 2 ? QStringLiteral("Acme Ltd") : QString())
            << page;
    }
    EXPECT_EQ(caller.box(QStringLiteral("BnkAccCtrlId"))->text(), QStringLiteral("3"));
    EXPECT_EQ(caller.box(QStringLiteral("BnkAccId"))->text(), QStringLiteral("40001"));
    EXPECT_EQ(caller.box(QStringLiteral("BnkTablType"))->text(), QStringLiteral("0002"));
}

TEST_F(FSubListTest, LedgerRangeSetsTheRegistersOrStaysOpenOnABadCode) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(
        QStringLiteral("FSubLedger"),
        {QStringLiteral("txtFrom"), QStringLiteral("txtToLedger"), QStringLiteral("cmbBalance")});
    caller.show();
    fill(QStringLiteral("FSubLedger"), QStringLiteral("Schedule"),
         QStringLiteral(
             "SELECT NAME, UCODE, GRP, CODE, PARTY, PARTY AS PRTYCODE FROM LKACC WHERE PARTY > 0"));
    chooseLine(1);
    // A reference to the registers themselves, so the checks after the second pick see what that
    // pick did.
    const auto &books = core::rt().registers<reports::books::Registers>();
    EXPECT_EQ(books.vnLedgerFromCode, 3);
    // PARTY is selected twice: the fifth field supplies the party number, and the last, by its
    // name, makes the line a party.
    EXPECT_EQ(books.viLedgerFromParty, 40001); // 64-bit codes: no overflow at 32767
    EXPECT_FALSE(dialog.isVisible());

    // EXTRA now takes the fifth place, where the party number is expected. Its "z" stops the steps
    // after the name is written, so viLedgerToParty stays 0 and the window is not closed.
    fill(QStringLiteral("FSubLedger"), QStringLiteral("Ledger1"),
         QStringLiteral(
             "SELECT NAME, UCODE, GRP, CODE, EXTRA, PARTY AS PRTYCODE FROM LKACC WHERE PARTY > 0"));
    chooseLine(1);
    EXPECT_EQ(caller.box(QStringLiteral("txtToLedger"))->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(books.viLedgerToParty, 0);
    EXPECT_TRUE(dialog.isVisible()); // "z" is no number: the pick ends there
}

TEST_F(FSubListTest, GroupEditRunsTheCallersMemberWithTheCode) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FAccGroup"), {QStringLiteral("txtSubGroup")});
    caller.show();
    fill(QStringLiteral("FAccGroup"), QStringLiteral("SelectGRP_EDIT"),
         QStringLiteral("SELECT NAME, UCODE, GRP FROM LKACC WHERE CODE = 12"));
    chooseLine(1);
    // The pick calls a member of the form instead of filling a box. The 8 is Bank's GRP, the last
    // field of the query.
    EXPECT_EQ(caller.calls, QStringList{QStringLiteral("group 8")});
    EXPECT_FALSE(dialog.isVisible());
}

// A long list asks the database for its first block alone (on PostgreSQL the server would
// otherwise send both statements whole before the first line shows); reading on crosses from
// the first statement into the second, each line keeping its own kind, and the count covers both.
TEST_F(FSubListTest, TheFirstBlockIsAskedForAloneAndReadingOnCrossesIntoTheSecondStatement) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("CREATE TABLE LKLONG (NAME VARCHAR(40), CODE INTEGER, "
                                  "PARTY INTEGER)"));
    company().exec(QStringLiteral(
        "INSERT INTO LKLONG (NAME, CODE, PARTY) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 3000) SELECT 'Line ' || (10000 + i), i, "
        "CASE WHEN i > 1000 THEN i ELSE 0 END FROM n"));
    company().exec(QStringLiteral("CREATE INDEX LKLONG_CODE ON LKLONG (CODE)"));
    company().exec(QStringLiteral("ANALYZE LKLONG"));
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    const auto ran = test::statementsRun(company(), QStringLiteral("LKLONG"), [&] {
        fill(QStringLiteral("FTran"), QStringLiteral("Any"),
             QStringLiteral("SELECT NAME, CODE FROM LKLONG WHERE PARTY = 0 ORDER BY CODE"),
             QStringLiteral(
                 "SELECT NAME, CODE, PARTY AS PRTYCODE FROM LKLONG WHERE PARTY > 0 ORDER BY CODE"));
    });
    // One statement was run for the fill, although two were passed in.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(dialog.model().lineCount(), lookup::SubListModel::FirstBlock);
    if (!sqlite) {
        const auto &[sql, params] = ran.front();
        const QStringList steps = test::planSteps(company(), sql, params);
        EXPECT_TRUE(steps.value(0).startsWith(QLatin1String("Limit")))
            << steps.join(u'\n').toStdString();
        // The limit is one line more than the block, and the 0 after it is where reading starts.
        EXPECT_EQ(params.mid(params.size() - 2),
                  (QVariantList{qint64(lookup::SubListModel::FirstBlock) + 1, qint64(0)}));
    }

    // 1000 and 2000 lines and the heading, counted while the model holds just its first block.
    EXPECT_EQ(dialog.gridRows(), 3001);
    // The first and last line of each statement; rows 1000 and 1001 lie on either side of the
    // crossing, where the kind has to change.
    const struct {
        int row;
        const char *name;
        const char *kind;
    } lines[] = {{1, "Line 10001", "0011"},
                 {1000, "Line 11000", "0011"},
                 {1001, "Line 11001", "0002"},
                 {3000, "Line 13000", "0002"}};
    for (const auto &l : lines) {
        EXPECT_EQ(dialog.textMatrix(l.row, 0), QString::fromLatin1(l.name)) << l.row;
        EXPECT_EQ(dialog.textMatrix(l.row, 6), QString::fromLatin1(l.kind)) << l.row;
    }
    EXPECT_EQ(dialog.model().lineCount(), 3000);
}

} // namespace
