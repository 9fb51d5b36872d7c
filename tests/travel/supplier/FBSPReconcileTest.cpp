/*
 * Drives the BSP reconcile window against a test database, partly with key presses and clicks and
 * partly by calling its handlers directly. A period fills the ticket grid, marks and typed amounts
 * feed the sums, and Hold stores the marked tickets under an invoice number from which they can be
 * loaded again. Results are read back from the widgets, the grids behind window(), the recorded
 * messages and the tables.
 */
#include "BspBillFixture.h"

#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "travel/supplier/forms/FBSPReconcile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using travel::supplier::forms::FBSPReconcile;

namespace {

class FBSPReconcileTest : public test::BspBillTest {
protected:
    void SetUp() override {
        BspBillTest::SetUp();
        // A skip in the base SetUp only ends that function, so this one has to stop by itself
        // before it uses a database that may not be there.
        if (IsSkipped())
            return;
        core::resetRunTimeState();
        auto &s = core::rt();
        s.voConSystem = system();
        s.voConData = company();
        s.viUID = 1;
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        s.vdProgramDate = QDate(2026, 6, 30);
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        form = std::make_unique<FBSPReconcile>();
        form->show();
    }
    void TearDown() override {
        // The window goes first: left to the fixture's destructor, it would outlive the run-time
        // state and the base's teardown.
        form.reset();
        core::resetRunTimeState();
        BspBillTest::TearDown();
    }
    // The list is asked for with Return in the To box, so both dates are typed and the box has the
    // focus before the key is sent.
    void selectPeriod() {
        form->txtDateFrom->setText(QStringLiteral("01/Jun/2026"));
        form->txtDateTo->setText(QStringLiteral("30/Jun/2026"));
        form->txtDateTo->setFocus();
        QTest::keyClick(form->txtDateTo, Qt::Key_Return);
    }

    std::unique_ptr<FBSPReconcile> form;
    platform::ScriptedResponder messages;
};

TEST_F(FBSPReconcileTest, APeriodFillsTheGridAndMarksMoveTheSums) {
    TARVIK_REQUIRE_DATABASE();
    for (int i = 1; i <= 20; ++i)
        reg({.folder = "F1",
             .ticket = QString::number(1000 + i),
             .date = d(5),
             .iata = QString::number(i)});
    selectPeriod();
    ReconcileWindow &w = form->window();
    // Twenty tickets give 23 rows, three more than the tickets; the first ticket stands in row 1,
    // not in row 0.
    EXPECT_EQ(w.GrdCard.Rows(), 23);
    EXPECT_EQ(w.GrdCard.Grd(1, CardCol::PO), "100.00");
    EXPECT_EQ(form->txtIATANO->text(), "20");
    EXPECT_FALSE(w.mBillLoaded);

    // Space marks the current line; a typed Payable and an extra line move Assigned.
    w.GrdCard.GoRow(2);
    QTest::keyClick(form->GrdCard, Qt::Key_Space);
    EXPECT_EQ(w.GrdCard.Grd(2, CardCol::Mark), "H");
    form->TxtREPBAL->setText(QStringLiteral("150"));
    w.GrdCardOther.setGrd(1, OtherCol::Debit, QStringLiteral("60.00"));
    w.GrdCardOther.setGrd(1, OtherCol::Account, QStringLiteral("703"));
    w.GrdCardOther.setGrd(2, OtherCol::Credit, QStringLiteral("5.00"));
    w.GrdCardOther.setGrd(2, OtherCol::Account, QStringLiteral("703"));
    w.GrdCardOther.setGrd(3, OtherCol::Debit, QStringLiteral("99.00")); // no account: not counted
    form->fnCalculateSumOther();
    // The marked ticket of 100.00 plus the debit of 60.00 less the credit of 5.00 is 155.00, and
    // 150.00 less 155.00 leaves -5.00.
    EXPECT_EQ(form->TxtASSIGNED->text(), "155.00");
    EXPECT_EQ(form->TxtDIFFERENCE->text(), "-5.00");
    QTest::keyClick(form->GrdCard, Qt::Key_Space);
    EXPECT_EQ(w.GrdCard.Grd(2, CardCol::Mark), "");
    EXPECT_EQ(form->txtSumPayable->text(), "0.00");
}

TEST_F(FBSPReconcileTest, HoldThenTheExplorersLoadShowsTheHeldBill) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    selectPeriod();
    form->TxtINVNO->setText(QStringLiteral("0"));
    form->BtnHold_Click();
    EXPECT_EQ(messages.lastText(), "Please enter the Invoice no!");
    form->TxtINVNO->setText(QStringLiteral("12"));
    form->window().setMark(1, true);
    form->TxtREPBAL->setText(QStringLiteral("100.00"));
    form->BtnHold_Click();
    EXPECT_EQ(messages.lastText(), "Holded Successfully");
    EXPECT_EQ(form->window().GrdCard.Grd(1, CardCol::Ticket), ""); // the held lines left the list

    // A second window shares only the database and the session state with the first, so what it
    // shows must come from the stored bill.
    auto fresh = std::make_unique<FBSPReconcile>();
    fresh->TxtINVNO->setText(QStringLiteral("12"));
    fresh->txtInvNo_KeyDown(13, 0);
    EXPECT_EQ(fresh->TxtSELC->text(), "Holded");
    EXPECT_EQ(fresh->window().GrdCard.Grd(1, CardCol::Mark), "H");
    // Only ticket 101 was marked, so 100.00 is assigned; the typed balance of 100.00 was stored
    // with the hold, which leaves a difference of 0.00.
    EXPECT_EQ(fresh->TxtASSIGNED->text(), "100.00");
    EXPECT_EQ(fresh->TxtDIFFERENCE->text(), "0.00");
    EXPECT_TRUE(fresh->window().mBillLoaded);
}

// The window keeps the stamp of the bill it loaded: a second Hold of its own stands, while its
// Delete after another clerk reconciled the bill on a connection of its own is refused with the
// message shown, and the reconciled bill keeps its tickets.
TEST_F(FBSPReconcileTest, ADeleteOfAHeldBillAnotherClerkReconciledIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    selectPeriod();
    form->TxtINVNO->setText(QStringLiteral("12"));
    form->window().setMark(1, true);
    form->window().setMark(2, true);
    form->TxtREPBAL->setText(QStringLiteral("200.00"));
    form->BtnHold_Click();
    ASSERT_EQ(messages.lastText(), "Holded Successfully");

    // Loaded as the explorer loads it, and held again from the window as it shows it.
    form->TxtINVNO->setText(QStringLiteral("12"));
    form->txtInvNo_KeyDown(13, 0);
    ASSERT_EQ(form->TxtSELC->text(), "Holded");
    form->BtnHold_Click();
    ASSERT_EQ(messages.lastText(), "Holded Successfully");
    form->TxtINVNO->setText(QStringLiteral("12"));
    form->txtInvNo_KeyDown(13, 0);
    EXPECT_EQ(form->window().GrdCard.Grd(2, CardCol::Mark), "H");

    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    // The bill is read afresh over the second connection, so this Save goes through, while the
    // window still holds the bill as it was before.
    ASSERT_TRUE(BspBill::Save(other, year, loaded(12, &other), 1).done);
    other.close();
    const QStringList reconciled{"101 12 R 100.00 IR", "102 12 R 100.00 IR"};
    ASSERT_EQ(registerRows(), reconciled);

    // The answer has to be queued before the click that asks for it. With Yes given, the refusal
    // cannot come from the question itself.
    messages.queue(platform::Answer::Yes); // Are you sure you want to Delete?
    QTest::mouseClick(form->BtnDelete, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "Bill 12 was reconciled by another user after it was loaded; "
                                   "nothing was deleted.");
    EXPECT_EQ(registerRows(), reconciled);
    EXPECT_EQ(count("QBSP100", "INVNO = 12 AND SELC = 'R'"), 1);
    EXPECT_EQ(count("QMANPUH_2026", "BNO = '12'"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(FBSPReconcileTest, ATypedLineBecomesAMarkedOtherLine) {
    TARVIK_REQUIRE_DATABASE();
    ReconcileWindow &w = form->window();
    // An accepted cell gives back no message; a refused one gives back the text to show, as the
    // blank ticket number below does.
    EXPECT_FALSE(w.leaveCardCell(1, CardCol::Folder, QStringLiteral("F9")));
    EXPECT_EQ(w.GrdCard.Grd(1, CardCol::Type), "Other");
    EXPECT_EQ(w.GrdCard.Grd(1, CardCol::Mark), "H");
    EXPECT_EQ(w.leaveCardCell(1, CardCol::Ticket, QStringLiteral(" ")), "Please enter Ticket No!");
    w.leaveCardCell(1, CardCol::PO, QStringLiteral("12.5"));
    EXPECT_EQ(w.GrdCard.Grd(1, CardCol::Payable), "12.50");
    w.leaveOtherCell(1, OtherCol::Credit, QStringLiteral("4"));
    w.leaveOtherCell(1, OtherCol::Debit, QStringLiteral("7"));
    // A line carries either a credit or a debit: the debit of 7 typed last sets the earlier credit
    // of 4 to 0.00.
    EXPECT_EQ(w.GrdCardOther.Grd(1, OtherCol::Credit), "0.00");
    EXPECT_FALSE(w.setMark(2, true)); // no date and no payable: no mark
    // The search starts at the given row and does not wrap round: from row 1 the F finds F9, from
    // row 2 it finds nothing although row 1 still matches.
    EXPECT_EQ(w.search(CardCol::Folder, QStringLiteral("F"), 1), 1);
    EXPECT_FALSE(w.search(CardCol::Folder, QStringLiteral("F"), 2));
}

} // namespace
