/*
 * Drives two report forms as a user would, by clicks and keys, and compares what they show with
 * what they store. The month-wise profit and loss form is followed from its grid through the
 * Ledger rows and report parameters to the preview. The instant trial form is followed from typed
 * lines to the INSTANT_TRIAL table and on to the balance sheet and profit and loss drawn from that
 * table. Forms come from the shared form registry, and messages are collected by the responder, so
 * an empty responder means that nothing was refused or asked.
 */
#include "reports/final/forms/FEntryTrialBalance.h"
#include "reports/final/forms/FPandLVertical.h"

#include "FinalAccountFormsFixture.h"
#include "StatementFixture.h"
#include "lookup/FSubList.h"
#include "reports/engine/ReportPages.h"
#include "reports/final/ProfitLossAccount.h"
#include "support/ui/RecordingShell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports;
using namespace tarvik::reports::final;
using namespace tarvik::reports::final::forms;
using core::rt;
using tarvik::platform::Money;
using E = InstantTrialEntry;

namespace {

class MonthWiseFormTest : public test::FinalAccountFormsTest {};

TEST_F(MonthWiseFormTest, PreviewFillsLedgerPassesTheMonthsAndCloses) {
    TARVIK_REQUIRE_DATABASE();
    addGroup(13, "S", "Sales", 4, 1);
    addAccount(130, 13, "TKS", "Ticket sales");
    // This single April sale is the source of each 1000.00 below: in the section total, in the
    // account's line and in the printed row.
    post(1, QDate(2026, 4, 3), 1, 130, "1000.00");
    auto *f = qobject_cast<FPandLVertical *>(core::FormRegistry::instance().form("FPandLVertical"));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->grid().text(1, 0), "SALES");
    EXPECT_EQ(f->grid().text(1, 1), "1000.00");
    // The hint names the view that the key would switch to, not the one on show, so "Detailed"
    // here means the condensed view is up.
    EXPECT_EQ(f->lblHelp->text(), "Detailed -> &F1");
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Condensed -> &F1");
    EXPECT_EQ(f->grid().text(2, 0), "Ticket sales");

    // The report is started from the detailed view, which is why the account's own line is
    // expected among the stored rows.
    f->cmdReport_Click();
    const auto &params = engine::reportControl().input().parameterFields;
    // One heading and twelve months make 13. This must be an ASSERT, because the checks below
    // index up to 12.
    ASSERT_EQ(params.size(), 13u);
    EXPECT_EQ(params.at(0),
              "Head;Month Wise P & L Analysis Statement (01/Apr/2026 - 31/Mar/2027);true");
    EXPECT_EQ(params.at(1), "1;APR;true");
    EXPECT_EQ(params.at(12), "12;MAR;true");
    EXPECT_EQ(engine::reportControl().reportFileName(), "CrptPandLMonthwise.rpt");
    // Ledger rows belong to a report session, so the query has to filter by the current one.
    const auto rows = company().rows(
        "SELECT SLNO, Account, A1, Head FROM Ledger WHERE SESSIONID = ? ORDER BY SLNO",
        {rt().reportSession});
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].text("Account"), "SALES");
    EXPECT_EQ(rows[1].text("Account"), "Ticket sales");
    EXPECT_EQ(rows[1].text("A1"), "1000.00");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    ASSERT_TRUE(engine::reportControl().lastPreview());
    const QString text = engine::textDump(engine::reportControl().lastPreview()->report());
    EXPECT_TRUE(text.contains("Month Wise P & L Analysis Statement (01/Apr/2026 - 31/Mar/2027)"));
    EXPECT_TRUE(text.contains("Ticket sales"));
    // An object released for later deletion goes away when its deferred delete event is handled,
    // and no event loop is running here. Without this call the form could still be registered at
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FPandLVertical"));
}

class InstantFormTest : public test::FinalAccountFormsTest {
protected:
    // The form is shown because isVisible(), used below on the editor and the lookup button, is
    // false for children of a hidden window.
    FEntryTrialBalance *open() {
        auto *f = qobject_cast<FEntryTrialBalance *>(
            core::FormRegistry::instance().form("FEntryTrialBalance"));
        f->show();
        return f;
    }
    // The account as the lookup writes it into row `row`.
    static void pickNominal(FEntryTrialBalance *f, int row, qint64 account, qint64 group,
                            const char *name) {
        // Fills the cells directly, without the lookup. Account 40, for example, gets the code
        // "U40".
        E &e = f->entry();
        e.setText(row, E::Code, QStringLiteral("U%1").arg(account));
        e.setText(row, E::Name, name);
        // A nominal account stands for itself, so both code columns hold the same number. For a
        // party they differ, as the lookup test shows with 7001 and 2.
        for (int c : {int(E::NacCode), int(E::OwnCode)})
            e.setText(row, c, QString::number(account));
        e.setText(row, E::Group, QString::number(group));
        e.setText(row, E::Kind, NominalKind);
    }
    // Making the amount cell current brings up the editor over it. The helper leaves the editor
    // open, so the caller decides when Return is pressed.
    static void typeAmount(FEntryTrialBalance *f, int row, int col, const char *amount) {
        f->Grd->setCurrentIndex(f->entry().index(row, col));
        ASSERT_TRUE(f->txtGrd->isVisible());
        QTest::keyClicks(f->txtGrd, amount);
    }
};

TEST_F(InstantFormTest, TypedLinesSaveUnbalancedAndLoadBackWithTheirDate) {
    TARVIK_REQUIRE_DATABASE();
    FEntryTrialBalance *f = open();
    EXPECT_EQ(f->DtpBDate->text(), "05/10/2026");
    // With no lines entered the save is refused with a message and must leave the table empty.
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "!Invalid Entry, Please varify");
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM INSTANT_TRIAL").toInt(), 0);

    // The apostrophe takes the name through the save with a character that would end an unescaped
    // SQL literal.
    pickNominal(f, 1, 40, 504, "Rent's office");
    typeAmount(f, 1, E::Debit, "250x"); // the letter is refused
    // The cell already holds the formatted amount before Return is pressed, with a blank after the
    // figures.
    EXPECT_EQ(f->entry().text(1, E::Debit), "250.00 ");
    QTest::keyClick(f->txtGrd, Qt::Key_Return);
    EXPECT_EQ(f->entry().current(), 2);
    EXPECT_EQ(f->entry().currentColumn(), int(E::Name));
    pickNominal(f, 2, 30, 503, "Sales");
    typeAmount(f, 2, E::Debit, "0");
    QTest::keyClick(f->txtGrd, Qt::Key_Return); // no amount: on to Credit
    EXPECT_EQ(f->entry().currentColumn(), int(E::Credit));
    QTest::keyClicks(f->txtGrd, "100");
    QTest::keyClick(f->txtGrd, Qt::Key_Return);
    EXPECT_EQ(f->lblDr->text(), "250.00 ");
    EXPECT_EQ(f->lblCr->text(), "100.00 ");
    // Debits of 250.00 less credits of 100.00 leave 150.00. The label names the side that falls
    // short.
    EXPECT_EQ(f->lblDiff->text(), "* Difference in credit balance * 150.00 ");

    f->DtpBDate->setText("30/09/2026");
    f->txtDesc->setText("Budget");
    // A difference between the sides does not stop the save. The last message is still the one
    // from the empty attempt, and two rows are stored.
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "!Invalid Entry, Please varify"); // only the first try
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM INSTANT_TRIAL").toInt(), 2);
    // A successful save clears the lines and puts the date back to the one the form opened with.
    EXPECT_EQ(f->entry().text(1, E::Name), "");
    EXPECT_EQ(f->DtpBDate->text(), "05/10/2026");
    EXPECT_TRUE(rt().vbRefreshOnActivate);

    // The lines come back with the date they were saved under, 30/09/2026, and the difference is
    // worked out again from them.
    f->Command3_Click();
    EXPECT_EQ(f->entry().text(2, E::Name), "Sales");
    EXPECT_EQ(f->entry().text(2, E::Credit), "100.00 ");
    EXPECT_EQ(f->DtpBDate->text(), "30/09/2026");
    EXPECT_EQ(f->lblDiff->text(), "* Difference in credit balance * 150.00 ");
}

TEST_F(InstantFormTest, DateOutsideTheYearStopsTheSave) {
    TARVIK_REQUIRE_DATABASE();
    FEntryTrialBalance *f = open();
    pickNominal(f, 1, 40, 504, "Rent");
    typeAmount(f, 1, E::Debit, "5");
    // The year ends on 31 March 2027, so this is the first day outside it. The refused save must
    // keep the typed line so that the user can correct the date.
    f->DtpBDate->setText("01/04/2027");
    f->BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Date should be within the Financial Year.");
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM INSTANT_TRIAL").toInt(), 0);
    EXPECT_EQ(f->entry().text(1, E::Name), "Rent");
}

TEST_F(InstantFormTest, LookupListsPartiesFirstAndWritesTheParty) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(2, 501, "DEBT", "Debtors");
    // The party hangs under account 2 of group 501. Picking it must put 7001 in the own code, 2 in
    // the account code and 501 in the group.
    addParty(7001, "C1", "Customer One", 0, 2);
    FEntryTrialBalance *f = open();
    // The lookup button belongs to the name column, so it is checked as hidden on Code before the
    // move to Name.
    f->Grd->setCurrentIndex(f->entry().index(1, E::Code));
    EXPECT_FALSE(f->BtnHGrd->isVisible());
    f->Grd->setCurrentIndex(f->entry().index(1, E::Name));
    EXPECT_TRUE(f->BtnHGrd->isVisible());
    auto *list = qobject_cast<lookup::FSubList *>(core::GetFormByName("FSubList"));
    ASSERT_TRUE(list);
    QString first, last;
    QTimer::singleShot(0, list, [list, &first, &last] {
        first = list->textMatrix(1, 0);
        last = list->textMatrix(list->gridRows() - 1, 0);
        list->setCurrentLine(1);
        QTest::keyClick(list->GridSubList, Qt::Key_Return);
    });
    QTest::keyClick(f->txtGrd, Qt::Key_Return);
    EXPECT_EQ(first, "Customer One");
    EXPECT_NE(last, "Customer One");
    const E &e = f->entry();
    EXPECT_EQ(e.text(1, E::Name), "Customer One");
    EXPECT_EQ(e.text(1, E::Code), "C1");
    EXPECT_EQ(e.text(1, E::Kind), PartyKind);
    EXPECT_EQ(e.text(1, E::OwnCode), "7001");
    EXPECT_EQ(e.text(1, E::NacCode), "2");
    EXPECT_EQ(e.text(1, E::Group), "501");
    // After the pick the cursor waits in Debit with the editor open, ready for the amount.
    EXPECT_EQ(e.currentColumn(), int(E::Debit));
    EXPECT_TRUE(f->txtGrd->isVisible());
}

TEST_F(InstantFormTest, EnterInTheNameWithNothingToPickMovesToTheDebit) {
    TARVIK_REQUIRE_DATABASE();
    // Without rows in QEL0011 the lookup has nothing to offer. Return must then move on without a
    // message and without waiting for a choice.
    company().exec("DELETE FROM QEL0011");
    FEntryTrialBalance *f = open();
    // Going by way of Code makes the move to Name a real change of cell, whichever cell the form
    // opened on.
    f->Grd->setCurrentIndex(f->entry().index(1, E::Code));
    f->Grd->setCurrentIndex(f->entry().index(1, E::Name));
    QTest::keyClick(f->txtGrd, Qt::Key_Return);
    EXPECT_EQ(f->entry().currentColumn(), int(E::Debit));
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
}

TEST_F(InstantFormTest, InstantStatementsShareTheSessionsStoredResult) {
    TARVIK_REQUIRE_DATABASE();
    test::RecordingShell shell(main);
    // Before any instant account the balance sheet shows the regular account's result, or none.
    test::addTrialRows(company(), year.start, 0, "",
                       {{20, "Bank loan", 502, "G-LI", "Liabilities", 2, 0, "0", "300"},
                        {1, "Cash", 501, "G-AS", "Assets", 1, 0, "1100", "0"},
                        {101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                        {102, "Air refunds", 10, "P10", "Purchases", 3, 1, "0", "200"},
                        {201, "Sales", 13, "S13", "Sales", 4, 1, "0", "1600"}},
                       "INSTANT_TRIAL");
    ASSERT_TRUE(shell.run("reports.final.instantBalanceSheet"));
    auto *f = qobject_cast<FEntryTrialBalance *>(
        core::FormRegistry::instance().loadedForm("FEntryTrialBalance"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->reportShown());
    EXPECT_EQ(f->lblRptMainHead->text(), "B a l a n c e   S h e e t ");
    // No result has been stored for the session yet, so the balance sheet has no profit line.
    EXPECT_FALSE(f->grid().dump().join('\n').contains("Net Profit"));

    // The 55.00 is deliberately not what the trial rows give, so seeing it in the sheet proves
    // that it was read from the stored result.
    WriteStoredResult(company(), rt().reportSession,
                      NetResult{true, Money::parse("55"), year.start, year.end});
    f->InstantBalanceSheetSummary();
    EXPECT_EQ(f->grid().text(1, 1), "300.00  ");
    EXPECT_EQ(f->grid().text(3, 0), "Net Profit ");
    EXPECT_EQ(f->grid().text(3, 1), "55.00  ");

    // The instant profit and loss: a purchase group shows its own side's sum.
    ASSERT_TRUE(shell.run("reports.final.instantProfitLoss"));
    EXPECT_EQ(f->lblRptMainHead->text(), "Trading And Profit & Loss A/c ");
    EXPECT_EQ(f->grid().text(2, 0), "  Purchases");
    EXPECT_EQ(f->grid().text(2, 1), "1000.00 ");
    EXPECT_EQ(f->lblAsOn->text(), "As On 01/Apr/2026");
    const auto stored = ReadStoredResult(company(), rt().reportSession);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->profit);
    // Sales of 1600.00 less the purchase group's debit sum of 1000.00 give 600.00; the 200.00 of
    // refunds is not netted. Running the profit and loss has replaced the 55.00 stored above.
    EXPECT_EQ(stored->amount.toString(2), "600.00");
    EXPECT_EQ(stored->from, rt().vdReportFrom);
    EXPECT_TRUE(shell.shown.contains("FEntryTrialBalance"));

    // Alt+F1 alternates the views, the hint naming the next one.
    f->show();
    // Row 2 tells the views apart: the detailed one has the account there, the condensed one the
    // group.
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Condensed -> &F1");
    EXPECT_EQ(f->grid().text(2, 0), "Air fares  ");
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Detailed -> &F1");
    EXPECT_EQ(f->grid().text(2, 0), "  Purchases");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
}

TEST_F(InstantFormTest, TheToolbarEntriesAskForTheInstantTrialRight) {
    TARVIK_REQUIRE_DATABASE();
    test::RecordingShell shell(main);
    // With the privilege table emptied, the three commands must each be refused and no form may be
    // shown.
    system().exec("DELETE FROM PRIVILEGESS");
    for (const char *command : {"reports.final.instantTrial", "reports.final.instantProfitLoss",
                                "reports.final.instantBalanceSheet"}) {
        EXPECT_FALSE(shell.run(command)) << command;
        EXPECT_EQ(responder.lastText(), "Permission Denied!");
    }
    EXPECT_TRUE(shell.shown.isEmpty());
    // Adding this one row is enough for the instant trial command to run.
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (1, '11.03', 'All')");
    EXPECT_TRUE(shell.run("reports.final.instantTrial"));
}

} // namespace
