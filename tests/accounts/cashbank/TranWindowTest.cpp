/*
 * Exercises the cash side of the transaction window: opening modes, grid entry, saving, recall,
 * cancel and drill-down. Most tests use a bare TranWindow and play the editor's part by calling
 * the grid controller, then read cells, labels and the messages caught by the responder. The later
 * ones open the FTran form from the registry and send real mouse and key events, to check that the
 * widgets are joined to the same window object. A recalled voucher sets txtFind to "True", and
 * that state decides whether a save adds or replaces.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/forms/FTran.h"
#include "accounts/cashbank/forms/TranWindow.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FSubList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::TranWindow;

namespace {

class TranWindowTest : public test::CashbankTest {
protected:
    void TearDown() override {
        // Forms opened through the registry outlive the test body; unloading comes before the base
        // TearDown, while what the form works on is still there.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
        test::CashbankTest::TearDown();
    }
    // Types a row's cells through the grid controller as the editor would.
    static void type(TranWindow &w, int row, int col, const QString &text) {
        // Opens the cell and hands over the text without Enter. That is enough for an amount,
        // which reaches the cell and the total at once; a code still needs Enter to complete the
        // row.
        w.GrdTrans.StartEdit(row, col);
        w.GrdTrans.editorTextChanged(text);
    }
    static void enter(TranWindow &w) { w.GrdTrans.editorKey(Qt::Key_Return); }
    // A row completed from the candidate list: its code typed and Enter.
    static void pickByCode(TranWindow &w, int row, const QString &code) {
        type(w, row, TranWindow::CodeCol, code);
        enter(w);
    }
    QStringList texts() const { return responder.texts(); }
};

TEST_F(TranWindowTest, OpeningModeAndFunctionKeysChooseTypeHeadingAndNextNumber) {
    TARVIK_REQUIRE_DATABASE();
    // Three different values, so the number shown tells which counter was read.
    setCounter("NPYMTNO", 12);
    setCounter("NRECTNO", 30);
    setCounter("NJRNLNO", 4);
    TranWindow w;
    w.Form_Load(QStringLiteral("Supplier"), QStringLiteral("Transaction"));
    EXPECT_EQ(w.mVrType, "2");
    EXPECT_EQ(w.lblName, "Cash Payment");
    EXPECT_EQ(w.GrdTrans.cells().headerData(6, Qt::Horizontal).toString(), "CostCentre2");
    // Seven named columns, 0 to 6, and five more without a heading make the 12 columns checked
    // below. The unnamed ones hold the row's keys.
    EXPECT_EQ(w.GrdTrans.TheFormatString, TranWindow::paymentHeading() + "|||||");
    EXPECT_EQ(w.txtRecVouNo, "12");
    EXPECT_EQ(w.tabPage, 0);
    EXPECT_EQ(counter("NPYMTNO"), 12); // shown, not taken
    // The heading is row 0, so 16 rows give 15 for entry.
    EXPECT_EQ(w.GrdTrans.Rows(), 16);
    EXPECT_EQ(w.GrdTrans.Cols(), 12);

    // The function key overrides the type the mode chose: a window opened for suppliers turns to
    // cash receipts and shows that counter's number.
    EXPECT_EQ(w.functionKey(Qt::Key_F6), TranWindow::Focus::Number);
    EXPECT_EQ(w.lblName, "Cash Receipt");
    EXPECT_EQ(w.GrdTrans.TheFormatString, TranWindow::receiptHeading() + "|||||");
    EXPECT_EQ(w.txtRecVouNo, "30");
    w.functionKey(Qt::Key_F7);
    EXPECT_EQ(w.lblName, "Journal");
    EXPECT_EQ(w.txtRecVouNo, "4");
    EXPECT_EQ(w.tabPage, 1);

    // Without the transaction register the mode shows, but no number.
    TranWindow empty;
    empty.Form_Load(QStringLiteral("Customer"), QString());
    EXPECT_EQ(empty.lblName, "Cash Receipt");
    EXPECT_EQ(empty.txtRecVouNo, "");
}

TEST_F(TranWindowTest, GridFormatsTheAmountAtOnceGrowsOnEnterAndKeepsRowsOnDelete) {
    TARVIK_REQUIRE_DATABASE();
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    type(w, 1, TranWindow::AmountCol, QStringLiteral("250.5"));
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::AmountCol), "250.50");
    EXPECT_EQ(w.lblTotal, "250.50");

    // Enter in CostCentre2 of the last row adds a row and enters its Account Name.
    w.GrdTrans.StartEdit(15, TranWindow::Cost2Col);
    enter(w);
    EXPECT_EQ(w.GrdTrans.Rows(), 17);
    EXPECT_EQ(w.GrdTrans.Row(), 16);
    EXPECT_EQ(w.GrdTrans.Col(), TranWindow::NameCol);

    TranWindow d;
    d.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    // Needed before 5001 is picked, because it is a nominal account; the party code 100 is found
    // either way.
    core::rt().vbCMULTY_LIST = true;
    pickByCode(d, 1, QStringLiteral("5001"));
    pickByCode(d, 2, QStringLiteral("100"));
    // An empty Account Name: Delete does nothing.
    d.GrdTrans.StartEdit(3, TranWindow::NarrCol);
    d.GrdTrans.editorKey(Qt::Key_Delete);
    EXPECT_TRUE(texts().isEmpty());
    // Queued after the delete on the empty row, which must not ask anything; an answer queued
    // earlier would hide a stray question.
    responder.queue(platform::Answer::Yes);
    d.GrdTrans.StartEdit(1, TranWindow::NarrCol);
    d.GrdTrans.editorKey(Qt::Key_Delete);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts().last(), "Do you want to Delete the Current Row");
    // The row below moves up, so 100 is now in row 1, and a blank row makes up the count.
    EXPECT_EQ(d.GrdTrans.Rows(), 16); // 15 data rows remain
    EXPECT_EQ(d.GrdTrans.Grd(1, TranWindow::CodeCol), "100");
}

TEST_F(TranWindowTest, CodeColumnTakesTheLastCandidateAndMovesToTheNarration) {
    TARVIK_REQUIRE_DATABASE();
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    type(w, 1, TranWindow::CodeCol, QStringLiteral("5001"));
    EXPECT_EQ(w.candidates.size(), 0u); // accounts join the parties only with vbCMULTY_LIST
    core::rt().vbCMULTY_LIST = true;
    // The code is typed again because the candidates are worked out from the text as it changes;
    // turning the option on does not refresh the earlier, empty result.
    pickByCode(w, 1, QStringLiteral("5001"));
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::NameCol), "Sales");
    // The row's hidden keys come with the name: the nominal code, and the kind that tells an
    // account (0011) from a customer (0002).
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::NacCol), "50");
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::KindCol), "0011");
    EXPECT_EQ(w.GrdTrans.Col(), TranWindow::NarrCol);
    // The narration typed, Enter goes on to the tax code.
    w.GrdTrans.editorTextChanged(QStringLiteral("Rent for May"));
    enter(w);
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::NarrCol), "Rent for May");
    EXPECT_EQ(w.GrdTrans.Col(), TranWindow::TaxCol);
}

TEST_F(TranWindowTest, SaveRefusalsWriteNothingAndPlaceTheCursor) {
    TARVIK_REQUIRE_DATABASE();
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    // Row 1 has an amount but no account, so two checks could fail; the missing number is reported
    // first.
    w.txtRecVouNo.clear();
    type(w, 1, TranWindow::AmountCol, QStringLiteral("10"));
    EXPECT_EQ(w.BtnSave_Click(), TranWindow::Focus::Number);
    EXPECT_EQ(texts().last(), "Please Specify the Voucher Number");

    w.txtRecVouNo = QStringLiteral("1");
    EXPECT_EQ(w.BtnSave_Click(), TranWindow::Focus::Grid);
    EXPECT_EQ(texts().last(), "Please Specify the Account Name");
    // The cursor is put on the very cell that needs filling.
    EXPECT_EQ(w.GrdTrans.Row(), 1);
    EXPECT_EQ(w.GrdTrans.Col(), TranWindow::NameCol);

    // With no amount the row no longer counts as an entry, so the message changes from the missing
    // account to a voucher with nothing in it.
    type(w, 1, TranWindow::AmountCol, QStringLiteral("0"));
    w.BtnSave_Click();
    EXPECT_EQ(texts().last(), "Invalid Cash Receipt please check ");
    // None of the three refusals may have posted anything.
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(count("TACR"), 0);
}

TEST_F(TranWindowTest, SaveNeedsTheModesRight) {
    TARVIK_REQUIRE_DATABASE();
    core::rt().viUID = 6; // no role
    const char *modes[] = {"Customer", "Supplier", "Nominal"};
    for (const char *mode : modes) {
        TranWindow w;
        w.Form_Load(QString::fromLatin1(mode), QStringLiteral("Transaction"));
        // Puts all three windows on cash receipts, so the right refused belongs to the opening
        // mode and not to the voucher type.
        w.functionKey(Qt::Key_F6);
        pickByCode(w, 1, QStringLiteral("100"));
        type(w, 1, TranWindow::AmountCol, QStringLiteral("10"));
        w.BtnSave_Click();
        EXPECT_EQ(texts().last(), "Permission Denied!") << mode;
    }
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

TEST_F(TranWindowTest, RecallShowsTheVoucherAndItsSaveKeepsTheNumber) {
    TARVIK_REQUIRE_DATABASE();
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    pickByCode(w, 1, QStringLiteral("100"));
    type(w, 1, TranWindow::AmountCol, QStringLiteral("100"));
    // Switched on between the two picks: the customer is found without it, the nominal account
    // 5001 is not.
    core::rt().vbCMULTY_LIST = true;
    pickByCode(w, 2, QStringLiteral("5001"));
    type(w, 2, TranWindow::AmountCol, QStringLiteral("50"));
    w.txtRefNo = QStringLiteral("REF9");
    // Kept because the save replaces the box's text with the next number.
    const QString number = w.txtRecVouNo;
    EXPECT_EQ(w.BtnSave_Click(), TranWindow::Focus::Number);
    EXPECT_EQ(texts().last(), "Saved Successfully");
    // Cash 150, the customer's control account 100 and Sales 50.
    EXPECT_EQ(count("QEL0013_2026"), 3);
    const qint64 next = counter("NRECTNO");
    EXPECT_EQ(w.txtRecVouNo, QString::number(next));

    w.txtRecVouNo = number;
    w.numberEnter();
    EXPECT_EQ(w.txtFind, "True");
    EXPECT_FALSE(w.FreshVoucher);
    EXPECT_EQ(w.txtRecVouNo, number);
    EXPECT_EQ(w.txtRefNo, "REF9");
    EXPECT_EQ(w.dtpTransDate, "01/Jun/2026");
    EXPECT_EQ(w.lblTotal, "150.00");
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::CodeCol), "100");
    EXPECT_EQ(w.GrdTrans.Grd(2, TranWindow::AmountCol), "50.00");

    w.txtRecVouNo = QStringLiteral("999"); // typed over: the recalled voucher is still the one
    w.BtnSave_Click();
    // Replacing takes no number from the counter, and the three old lines are exchanged, not added
    // to.
    EXPECT_EQ(counter("NRECTNO"), next);
    EXPECT_EQ(count("QEL0013_2026", "VRNO = 999"), 0);
    EXPECT_EQ(count("QEL0013_2026", "VRNO = ?", {number.toLongLong()}), 3);
    EXPECT_EQ(w.txtFind, "False");
    for (qint64 a : {qint64(1), qint64(2), Sales})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    const auto cash =
        company().row("SELECT DRAMT FROM QEL0014 WHERE NACCODE = 1 AND BDATE = ?", {year.end});
    ASSERT_TRUE(cash);
    // If the old posting were not taken back first, the running balance would be 300.
    EXPECT_EQ(cash->money("DRAMT"), m("150")); // as after one posting

    // An unknown number: empty grid, new-voucher state, no message.
    const qsizetype shown = texts().size();
    w.txtRecVouNo = QStringLiteral("999");
    w.numberEnter();
    EXPECT_EQ(w.txtFind, "False");
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::CodeCol), "");
    EXPECT_EQ(texts().size(), shown);
    test::expectBooksAgree(company(), year);
}

TEST_F(TranWindowTest, ALongVoucherGrowsTheGrid) {
    TARVIK_REQUIRE_DATABASE();
    // Started with no rows so that exactly 17 can be added, two more than the grid offers when it
    // opens.
    CashVoucherEntry e = receipt({});
    for (int i = 0; i < 17; ++i)
        e.rows.push_back(account(Sales, "1"));
    const qint64 no = SaveReceiptTransaction(company(), year, e);
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    w.txtRecVouNo = QString::number(no);
    w.numberEnter();
    // The 17 lines and the heading.
    EXPECT_EQ(w.GrdTrans.Rows(), 18);
    EXPECT_EQ(w.GrdTrans.Grd(17, TranWindow::NameCol), "Sales");
    EXPECT_EQ(w.lblTotal, "17.00");
}

TEST_F(TranWindowTest, CancelEmptiesARecalledVoucherThenAsksToClose) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = SaveReceiptTransaction(company(), year, receipt({account(Sales, "5")}));
    TranWindow w;
    w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
    w.txtRecVouNo = QString::number(no);
    w.numberEnter();
    // The first Cancel empties the recalled voucher without asking and keeps the window open; the
    // second finds nothing to clear and asks before closing.
    EXPECT_EQ(w.BtnCancel_Click(), TranWindow::Focus::Number);
    EXPECT_EQ(w.txtFind, "False");
    EXPECT_EQ(w.GrdTrans.Grd(1, TranWindow::NameCol), "");
    EXPECT_TRUE(texts().isEmpty());
    responder.queue(platform::Answer::Yes);
    EXPECT_EQ(w.BtnCancel_Click(), TranWindow::Focus::Close);
    EXPECT_EQ(texts().last(), "Are you sure you want to Exit this Form");
}

// The drill-down reaches the window by name: it writes the number, calls DisplayDetails and
// reads txtFind; the delete button follows txtFind.
TEST_F(TranWindowTest, DrillDownByNameShowsTheVoucherWithDeleteEnabled) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 no = SaveReceiptTransaction(
        company(), year, receipt({account(Sales, "20", "one"), account(Sales, "30", "two")}));
    // The form reads its mode and register from the main window's panels, so they must be set
    // before the registry builds it.
    main.setPanelText(4, QStringLiteral("Customer"));
    main.setPanelText(5, QStringLiteral("Transaction"));
    QWidget *f = core::FormRegistry::instance().form(QStringLiteral("FTran"));
    ASSERT_TRUE(f);
    // DisplayDetails gets the number and type as arguments, but the boxes are written first, in
    // the same order the drill-down uses.
    core::writeText(f, QStringLiteral("mVrType"), QStringLiteral("1"));
    core::writeText(f, QStringLiteral("txtRecVouNo"), QString::number(no));
    core::callMember(f, QStringLiteral("DisplayDetails"), {double(no), 1});
    EXPECT_EQ(core::readText(f, QStringLiteral("txtFind")), "True");
    EXPECT_TRUE(f->findChild<QPushButton *>(QStringLiteral("BtnDelete"))->isEnabled());
    EXPECT_EQ(core::readText(f, QStringLiteral("lblTotal")), "50.00");
    EXPECT_EQ(core::readText(f, QStringLiteral("txtRefNo")), "R-1");

    // A number with no voucher must also turn Delete off again, or the button would act on
    // nothing.
    core::writeText(f, QStringLiteral("txtRecVouNo"), QStringLiteral("777"));
    core::callMember(f, QStringLiteral("DisplayDetails"), {777.0, 1});
    EXPECT_EQ(core::readText(f, QStringLiteral("txtFind")), "False");
    EXPECT_FALSE(f->findChild<QPushButton *>(QStringLiteral("BtnDelete"))->isEnabled());
}

TEST_F(TranWindowTest, FunctionKeysReachTheWindowFromItsNumberBox) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("NRECTNO", 41);
    main.setPanelText(4, QStringLiteral("Supplier"));
    main.setPanelText(5, QStringLiteral("Transaction"));
    auto *f = qobject_cast<forms::FTran *>(core::FormRegistry::instance().form("FTran"));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->lblName->text(), "Cash Payment");
    // Sent to the number box and not to the form, to show that the box does not keep the key to
    // itself.
    QTest::keyClick(f->txtRecVouNo, Qt::Key_F6);
    EXPECT_EQ(f->lblName->text(), "Cash Receipt");
    EXPECT_EQ(f->txtRecVouNo->text(), "41");
    QTest::keyClick(f->txtRecVouNo, Qt::Key_F7);
    EXPECT_EQ(f->lblName->text(), "Journal");
}

} // namespace

namespace {

// The voucher's grid by mouse and keys: Esc in the cell's editor takes back only that cell and
// leaves the voucher open; typed over a filled amount, the figure typed is the one saved.
TEST_F(TranWindowTest, AnAmountTypedOverAFilledCellIsTheOneSaved) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, QStringLiteral("Customer"));
    main.setPanelText(5, QStringLiteral("Transaction"));
    auto *f = qobject_cast<forms::FTran *>(core::FormRegistry::instance().form("FTran"));
    ASSERT_TRUE(f);
    f->resize(1000, 600);
    f->show();
    // QApplication::focusWidget is null while the application has no active window, and the key
    // helper below relies on it.
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    TranWindow &w = f->window();
    pickByCode(w, 1, QStringLiteral("100"));
    type(w, 1, TranWindow::AmountCol, QStringLiteral("100"));
    core::rt().vbCMULTY_LIST = true;
    pickByCode(w, 2, QStringLiteral("5001"));
    type(w, 2, TranWindow::AmountCol, QStringLiteral("50"));
    // Leaves the editor open in another cell, so the click has to move it from there.
    w.GrdTrans.StartEdit(3, TranWindow::NarrCol);
    // Each key to the widget that has the keyboard when it is pressed.
    const auto typeKeys = [](const char *keys) {
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(QApplication::focusWidget(), *k);
    };
    // The model does not count the heading, so its row 1 is the controller's row 2, the one
    // holding 50.00.
    const QRect amount =
        f->GrdTrans->visualRect(w.GrdTrans.cells().index(1, TranWindow::AmountCol));
    QTest::mouseClick(f->GrdTrans->viewport(), Qt::LeftButton, {}, amount.center());
    typeKeys("999");
    // Esc drops the 999 and must stop at the editor; if it went on to the form it would count as a
    // cancel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w.GrdTrans.Grd(2, TranWindow::AmountCol), "50.00");
    EXPECT_EQ(w.lblTotal, "150.00");
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FTran"), f);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    // No new click: after Esc the keyboard is still on the cell, and the first digit replaces the
    // 50.00 instead of being added to it.
    typeKeys("75");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.GrdTrans.Grd(2, TranWindow::AmountCol), "75.00");
    QTest::mouseClick(f->txtRefNo, Qt::LeftButton);
    QTest::keyClicks(f->txtRefNo, QStringLiteral("REF9"));
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts().last(), "Saved Successfully");
    // 100 + 75, debited to cash in one line. A sum of 150 would mean that the typed figure never
    // got to the save.
    EXPECT_EQ(platform::Money::fromVariant(
                  company().scalar(QStringLiteral("SELECT SUM(DRAMT) FROM QEL0013_2026"))),
              m("175"));
    test::expectBooksAgree(company(), year);
}

// The account list's choice comes back through the return rows: the name into the editor, the
// keys into the row, then Enter stores the name and moves on.
TEST_F(TranWindowTest, AccountListChoiceFillsTheRowAndMovesOn) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, QStringLiteral("Customer"));
    main.setPanelText(5, QStringLiteral("Transaction"));
    auto *f = qobject_cast<forms::FTran *>(core::FormRegistry::instance().form("FTran"));
    ASSERT_TRUE(f);
    f->show();
    // The list offered depends on the cell being edited, so the name cell is opened before
    // pickList is asked.
    f->window().GrdTrans.StartEdit(1, TranWindow::NameCol);
    auto *list = qobject_cast<lookup::FSubList *>(core::GetFormByName(QStringLiteral("FSubList")));
    ASSERT_TRUE(list);
    const auto pick = f->window().pickList();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->key, "SelectAcc");
    // The form name and key tell the list where to return its choice.
    list->Fill_SubList(pick->sql, pick->sqlMore, pick->heading, 3255, 5625, 1000, 800,
                       QStringLiteral("FTran"), pick->key);
    // The heading and one account, Alba Tours; nominal accounts are left out because vbCMULTY_LIST
    // is not set here.
    ASSERT_EQ(list->gridRows(), 2);
    list->show();
    list->setCurrentLine(1);
    const QRect r = list->GridSubList->visualRect(list->model().index(0, 0));
    QTest::mouseClick(list->GridSubList->viewport(), Qt::LeftButton, {}, r.center());
    QTest::keyClick(list, Qt::Key_S, Qt::AltModifier);
    // Lets events still queued by the choice run before the row is read.
    QCoreApplication::processEvents();
    const core::STDGRID &g = f->window().GrdTrans;
    EXPECT_EQ(g.Grd(1, TranWindow::CodeCol), "100");
    EXPECT_EQ(g.Grd(1, TranWindow::NameCol), "Alba Tours");
    EXPECT_EQ(g.Grd(1, TranWindow::NacCol), "2");
    EXPECT_EQ(g.Grd(1, TranWindow::OwnCol), "100");
    EXPECT_EQ(g.Grd(1, TranWindow::KindCol), "0002");
    // The column after a completed name, the same place that Enter on a code leads to.
    EXPECT_EQ(g.Col(), TranWindow::NarrCol);
}

} // namespace
