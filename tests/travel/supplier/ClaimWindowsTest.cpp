/*
 * Drives the commission claim window and the card settlement window as a clerk would, by filling
 * fields, calling handlers or sending key and mouse events, and then compares field texts, grid
 * cells, the last message and the stored rows. The windows take their databases, user and dates
 * from the state behind core::rt(), which SetUp fills before a form is built. Questions are
 * answered by the scripted responder, so an answer has to be queued before the click that asks.
 * Each test is one long session in which later steps rely on what earlier ones left in the window
 * and the tables.
 */
#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/RunTimeFixture.h"
#include "travel/supplier/forms/FCreditRecon.h"
#include "travel/supplier/forms/FTravelCommission.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using travel::supplier::forms::FCreditRecon;
using travel::supplier::forms::FTravelCommission;

namespace {

// The run-time state of a clerk with every right in the year 2026, on 30 June.
class ClaimWindowsTest : public test::RunTimeTest {
protected:
    void SetUp() override {
        RunTimeTest::SetUp();
        if (IsSkipped())
            return;
        // This is a reference to the shared state, so the assignments reach the windows, and a
        // test can switch the user later by changing viUID.
        auto &s = core::rt();
        s.voConSystem = system();
        s.voConData = company();
        s.viUID = 1;
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = year.start;
        s.vdEDATE = year.end;
        s.vdProgramDate = QDate(2026, 6, 30);
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
    }
    // Inserts a commission line that no claim holds yet: document number 0 and an empty SELC. The
    // same amount goes into COMMAMT and COMMREC, so the line starts without a difference between
    // the two.
    void commissionLine(int item, const char *comm) {
        company().exec("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, INVOICENO, DESCRIPTION, "
                       "ITEMNO, PMCODE, COMMPER, COMMAMT, COMMREC, Status, SELC, YEARID) VALUES "
                       "(0, '2026-06-05', 'F1', 77, 'Hotel', ?, 11, 10, ?, ?, 'GR', '', '2026')",
                       {item, m(comm).toVariant(), m(comm).toVariant()});
    }

    // Stands in for the message boxes: it records the last text and gives the queued answers, so
    // no dialog waits for a user.
    platform::ScriptedResponder messages;
};

TEST_F(ClaimWindowsTest, TheClaimWindowListsMarksAndRefusesAsTheClerkWorks) {
    TARVIK_REQUIRE_DATABASE();
    for (int i = 1; i <= 40; ++i)
        commissionLine(i, "10");
    FTravelCommission form;
    form.show();
    EXPECT_TRUE(form.FraSelection->isVisible());
    EXPECT_FALSE(form.FraRecon->isVisible());
    EXPECT_EQ(form.window().GrdCard.Rows(), 23);
    form.txtDateFrom->setText(QStringLiteral("01/Jun/2026"));
    form.cmdSelOK_Click();
    EXPECT_TRUE(form.FraRecon->isVisible());
    ReconcileWindow &w = form.window();
    EXPECT_EQ(w.GrdCard.Rows(), 52); // 40 lines
    EXPECT_EQ(w.GrdCard.Grd(1, ClaimCol::CommAmt), "10.00");
    EXPECT_FALSE(w.isFreeLine(45)); // no line is typed by hand

    // Two marked lines of 10.00 make 20.00 assigned, which leaves 80.00 of the report balance of
    // 100 entered next.
    ASSERT_TRUE(w.setMark(1, true));
    ASSERT_TRUE(w.setMark(2, true));
    form.TxtREPBAL->setText(QStringLiteral("100"));
    EXPECT_EQ(form.TxtASSIGNED->text(), "20.00");
    EXPECT_EQ(form.TxtBALANCE->text(), "80.00");
    EXPECT_EQ(form.txtSumDebit->text(), "0.00");

    // The first save fails because the net amount of 90 differs from the report balance of 100.
    // Once they agree, the same save gets as far as the missing customer, which shows the order of
    // the two checks.
    form.TxtINVNO->setText(QStringLiteral("501"));
    form.txtNetAmt->setText(QStringLiteral("90"));
    form.BtnSave_Click();
    EXPECT_EQ(messages.lastText(), "Report balance should be equal to net amount!");
    form.txtNetAmt->setText(QStringLiteral("100"));
    form.BtnSave_Click();
    EXPECT_EQ(messages.lastText(), "Please select the customer !");

    // Delete right after a new selection does nothing after its question.
    messages.queue(platform::Answer::Yes);
    // The last text is still the question itself, so answering Yes brought neither a success
    // message nor an error.
    form.BtnDelete_Click();
    EXPECT_EQ(messages.lastText(), "Are you sure you want to Delete?");

    // Hold succeeds although no customer is chosen, the very thing that stopped the save, and it
    // gives the claim document number 1.
    form.BtnHold_Click();
    EXPECT_EQ(messages.lastText(), "Holded Successfully");
    EXPECT_EQ(form.txtDocNo->text(), "1");
    EXPECT_EQ(w.GrdCard.Grd(1, ClaimCol::Folder), ""); // the held lines left the listing

    // Reopened by its number in the selection frame.
    FTravelCommission again;
    again.txtSelINVNO->setText(QStringLiteral("501"));
    again.txtSelINVNO->setFocus();
    // Return in the number field loads the claim. The two lines come back marked H and their 20.00
    // is assigned again under the same document number.
    QTest::keyClick(again.txtSelINVNO, Qt::Key_Return);
    EXPECT_TRUE(again.mClaimLoaded);
    EXPECT_EQ(again.TxtSELC->text(), "Holded");
    EXPECT_EQ(again.window().GrdCard.Grd(1, ClaimCol::Mark), "H");
    EXPECT_EQ(again.TxtASSIGNED->text(), "20.00");
    EXPECT_EQ(again.txtDocNo->text(), "1");

    // Held again from the window that loaded it, which keeps the claim its own Hold left.
    again.show();
    QTest::mouseClick(again.cmdSelOK, Qt::LeftButton);
    ASSERT_TRUE(again.BtnHold->isVisible());
    // Holding again changes the stored claim, and the window must keep up with its own change.
    // Otherwise the later refusal to delete could come from this hold and not from the other
    // clerk's.
    QTest::mouseClick(again.BtnHold, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "Holded Successfully");

    // Another clerk holds it again with one line less: the window's Delete deletes nothing.
    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    // Loaded through the second connection after the window's last hold, so this clerk starts from
    // the current stamp and the hold below is accepted. That hold makes the stamp kept by the
    // first window out of date.
    const auto stored = loadCommissionClaim(other, year, 501);
    ASSERT_TRUE(stored);
    CommissionClaimInput changed;
    changed.invNo = QStringLiteral("501");
    changed.claimLoaded = true;
    changed.docNo = stored->docNo;
    changed.stamp = stored->stamp;
    changed.lines = stored->lines;
    // Clearing one of the two marks releases that line, so one held line is left for the count at
    // the end.
    changed.lines[1].mark.clear();
    ASSERT_TRUE(CommissionClaim::Hold(other, year, changed, 1).done);
    other.close();

    messages.queue(platform::Answer::Yes); // Are you sure you want to Delete?
    QTest::mouseClick(again.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "Claim 501 was changed by another user after it was loaded; "
                                   "nothing was deleted. Please load the claim again.");
    // The claim is still held with the one line the other clerk kept, so the refused delete
    // touched neither the header nor the lines.
    EXPECT_EQ(count("QTRCOM100", "INVNO = 501 AND SELC = 'H'"), 1);
    EXPECT_EQ(count("QTRCOM200", "DOCNO = 1 AND SELC = 'H'"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(ClaimWindowsTest, TheSettlementWindowConfirmsAndBanks) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(301, 12, QStringLiteral("301"), QStringLiteral("Bank"));
    addAccount(302, 12, QStringLiteral("302"), QStringLiteral("Clearing"));
    company().exec("INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC) VALUES (7, 'PDQ7', 302)");
    core::SetNextNumbers(company(), year, {{"NBNKRECTNO", 40}});
    // The third payment has amount 0. It is listed like the others but cannot be ticked, so it is
    // the one that remains after banking.
    for (auto [no, amount] : {std::pair{1, "100.10"}, std::pair{2, "50.05"}, std::pair{3, "0"}})
        company().exec("INSERT INTO TCUSTCARD (CARDNO, CARDDATE, PRTYNAME, CARDID, AMOUNT, "
                       "CREDITNO, CREDITVRTYPE, RECONCILED, YEARID) VALUES (7, '2026-06-05', "
                       "'Sun Tours', 1, ?, ?, 50, 'N', '2026')",
                       {m(amount).toVariant(), no});
    FCreditRecon form;
    form.show();
    // The posting date starts as the program date set in SetUp.
    EXPECT_EQ(form.txtDate->text(), "30/Jun/2026");
    form.txtCardNo->setText(QStringLiteral("7"));
    form.txtDateFrom->setText(QStringLiteral("01/Jun/2026"));
    form.txtDateTo->setFocus();
    // Return in the end date field fills the grid. Amounts appear there without trailing zeros, so
    // 100.10 reads 100.1.
    QTest::keyClick(form.txtDateTo, Qt::Key_Return);
    EXPECT_EQ(form.Grid.Grd(1, 3), "100.1");
    for (int row : {1, 2, 3}) {
        // One check box serves all the rows, so the row has to be chosen before the box is
        // clicked.
        form.confirmClicked(row);
        form.chkGrid->click();
    }
    EXPECT_EQ(form.Grid.Grd(1, 4), "     Y");
    EXPECT_EQ(form.Grid.Grd(3, 4), ""); // a line of amount 0 takes no tick
    form.txtAmount->setText(QStringLiteral("150.15"));
    // The total of 150.15 matches the two ticked lines, so only the bank is missing. The refusal
    // must leave receipt number 40 undrawn.
    form.BtnSave_Click();
    EXPECT_EQ(messages.lastText(), "Please select the Bank");
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("NBNKRECTNO")), 40);

    form.txtBankName->setText(QStringLiteral("Bank"));
    form.txtBankCode->setText(QStringLiteral("301"));
    // The ticks and the amount survived the refusal, so adding the bank is enough. The two rows
    // counted next are the bank and clearing sides of receipt 40.
    form.BtnSave_Click();
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 3 AND VRNO = 40"), 2);
    EXPECT_EQ(form.Grid.Grd(1, 3), "0"); // only the unconfirmed payment is left
    EXPECT_EQ(form.Grid.Grd(2, 3), "");
    test::expectBooksAgree(company(), year);

    // A clerk whose privilege on the save is "No Edit" may look, not bank.
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 2)");
    system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (2, '05.07.03.01', 'No Edit')");
    // The user changes while the window is open, so the refusal below shows that the right is
    // looked up at the save and not only when the window opens.
    core::rt().viUID = 2;
    form.confirmClicked(1);
    form.chkGrid->click();
    form.txtAmount->setText(QStringLiteral("0"));
    form.BtnSave_Click();
    EXPECT_EQ(messages.lastText(), "Permission Denied!");
}

} // namespace
