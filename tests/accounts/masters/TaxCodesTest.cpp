/*
 * Drives the tax code entry form, its list and an account pick list against the test ledger, by
 * setting boxes and sending clicks and keys, then checks the message shown, the stored QEL0012 row
 * and what the boxes hold afterwards. form() finds the entry form, fill() puts a complete code
 * into it and code() reads a saved row back by number. A new code takes its number from the TAXNO
 * counter in QEL0001, so a test that depends on the number sets the counter before it saves.
 */
#include "accounts/masters/TaxCodes.h"
#include "LedgerFixture.h"
#include "accounts/masters/forms/FTaxCodes.h"
#include "accounts/masters/forms/FVat.h"
#include "core/session/ProgramTitle.h"
#include "lookup/FInvSubList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class TaxCodesTest : public test::LedgerTest {
protected:
    // The registry hands back the form already loaded under this name, so the list test can call
    // form() after a double click and see the code the list opened there.
    forms::FVat *form() {
        return qobject_cast<forms::FVat *>(core::FormRegistry::instance().form("FVat"));
    }
    // setText sends no key events, so a rate such as "abc" gets past the key filter and reaches
    // the check made by Finish. The tax account boxes are left as they are, and the apostrophe in
    // the purchase account checks that quotes survive the save.
    void fill(forms::FVat *f, const char *name, int type, const char *rate) {
        f->txtTaxName->setText(name);
        f->cmType->setCurrentIndex(type);
        f->txtTaxRate->setText(rate);
        f->txtSalesAc->setText("Sales");
        f->txtSalesAcCD->setText("21");
        f->txtPurchaseaAc->setText("Purchases O'Brien");
        f->txtPurchaseaAcCD->setText("22");
    }
    // A missing row fails the test with its number but does not stop it; the caller then gets an
    // empty Row instead of reading an optional that holds nothing.
    platform::Row code(qint64 n) {
        auto r = company().row("SELECT * FROM QEL0012 WHERE TAXNO = ?", {n});
        EXPECT_TRUE(r) << n;
        return r.value_or(platform::Row());
    }
};

TEST_F(TaxCodesTest, TheChecksComeInOrderAndMoveToTheirTab) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    struct Step {
        std::function<void()> type;
        const char *message;
        int tab;
    };
    // The steps build on each other: each one fills the box the previous message asked for, and
    // nothing is cleared in between. By the third step the name and type are set, so the missing
    // sales account is reported and tab 1 comes to the front. Reordering the steps would change
    // which message appears first.
    const Step steps[] = {
        {[] {}, "Please Specify the Tax Name", 0},
        {[f] { f->txtTaxName->setText("Standard"); }, "Please Select the Tax Type", 0},
        {[f] { f->cmType->setCurrentIndex(0); }, "Please Specify the Sales Account", 1},
        {[f] { f->txtSalesAcCD->setText("21"); }, "Please Specify the Purchase Account", 2},
    };
    for (const Step &s : steps) {
        s.type();
        f->BtnFinish_Click();
        EXPECT_EQ(responder.lastText(), s.message);
        EXPECT_EQ(responder.lastTitle(), core::programTitle());
        EXPECT_EQ(f->sTabTax->currentIndex(), s.tab) << s.message;
    }
    EXPECT_EQ(count("QEL0012"), 0);
}

TEST_F(TaxCodesTest, ANewCodeTakesTheCounterAtTheSave) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("TAXNO", 5);
    auto *f = form();
    EXPECT_EQ(f->txtTaxNo->text(), "5");
    setCounter("TAXNO", 6); // another user saved a code meanwhile
    fill(f, "Zero Rated", 0, "0");
    f->show();
    f->BtnH2Tax->click(); // no tax account at rate 0: no pick list
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FInvSubList"));
    f->BtnFinish_Click();
    // The box showed 5 when the form opened, but the counter stood at 6 when Finish ran, so the
    // row is stored under 6 and the next code is offered 7.
    const platform::Row r = code(6);
    EXPECT_EQ(r.text("TAXTYPE"), "C");
    EXPECT_EQ(r.text("TAXNAME"), "Zero Rated");
    // The tax account boxes were never filled: the code is stored as 0 and the name as empty text.
    EXPECT_EQ(r.integer("TAXACCCODE"), 0);
    EXPECT_EQ(r.text("TAXACNAME"), "");
    EXPECT_EQ(r.integer("SALEACCCODE"), 21);
    EXPECT_EQ(r.text("PURchNAME"), "Purchases O'Brien");
    EXPECT_EQ(r.integer("UID"), 7);
    EXPECT_EQ(r.date("L_UPDATE"), QDate(2026, 6, 15));
    // The form is ready for the next code, showing the counter.
    EXPECT_FALSE(f->editMode());
    EXPECT_EQ(f->txtTaxName->text(), "");
    EXPECT_EQ(f->txtTaxNo->text(), "7");
}

// The rate is read exactly to four places; a rate that is no number and a name longer than its
// column are refused before a number is drawn.
TEST_F(TaxCodesTest, TheRateIsReadExactlyAndBadBoxesAreRefusedBeforeTheNumber) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("TAXNO", 5);
    auto *f = form();
    // Each case refills every box that fill() knows, so no case depends on the one before. The
    // Latin-1 copy of the 101-letter name is a temporary that lives until fill() returns, which is
    // long enough for its pointer.
    const std::pair<std::function<void()>, const char *> refused[] = {
        {[this, f] { fill(f, "Standard", 0, "abc"); },
         "Tax Rate: \"abc\" is not an amount. Nothing was saved."},
        {[this, f] { fill(f, "Standard", 0, "17.12345"); },
         "Tax Rate: the amount 17.12345 has more than 4 decimals. Nothing was saved."},
        {[this, f] { fill(f, QString(101, QLatin1Char('n')).toLatin1().constData(), 0, "17.5"); },
         "Tax Name is too long: 101 characters where at most 100 are kept. Nothing was saved."},
    };
    for (const auto &[type, message] : refused) {
        type();
        f->BtnFinish_Click();
        EXPECT_EQ(responder.lastText(), message);
    }
    EXPECT_EQ(count("QEL0012"), 0);
    // Still 5 after three refusals, so none of them used up a number and the good save below gets
    // 5.
    EXPECT_EQ(company().scalar("SELECT TAXNO FROM QEL0001").toLongLong(), 5);
    fill(f, "Standard", 0, "17.125");
    f->BtnFinish_Click();
    EXPECT_EQ(code(5).money("TAXRATE"), platform::Money::parse("17.125"));
}

TEST_F(TaxCodesTest, AChangedCodeIsUpdatedInPlace) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, SALEACCCODE, "
                   "PURchACCCODE, UID, L_UPDATE) VALUES (3, 'L', 'Old', 17.5, 21, 22, 1, "
                   "'2026-04-02')");
    // The counter is kept well away from the loaded code's number, so a save that wrongly drew a
    // new number would show up as code 9 and a moved counter.
    setCounter("TAXNO", 9);
    auto *f = form();
    f->show();
    f->txtTaxNo->setText("3");
    // Return in the number box is what loads the code and switches the form to edit mode.
    QTest::keyClick(f->txtTaxNo, Qt::Key_Return);
    ASSERT_TRUE(f->editMode());
    EXPECT_EQ(f->txtTaxName->text(), "Old");
    EXPECT_EQ(f->cmType->currentText(), "Local Tax");
    EXPECT_EQ(f->txtTaxRate->text(), "17.5");
    EXPECT_EQ(f->txtSalesAcCD->text(), "21");
    f->txtTaxName->setText("Standard");
    f->BtnFinish_Click();
    EXPECT_EQ(count("QEL0012"), 1);
    const platform::Row r = code(3);
    EXPECT_EQ(r.text("TAXNAME"), "Standard");
    // The row was inserted with UID 1 and 2 April, so these values show that an update stamps the
    // user and date again.
    EXPECT_EQ(r.integer("UID"), 7);
    EXPECT_EQ(r.date("L_UPDATE"), QDate(2026, 6, 15));
    EXPECT_EQ(company().scalar("SELECT TAXNO FROM QEL0001").toLongLong(), 9);

    // Cancel on a loaded code empties it and leaves edit mode: Finish then saves a new code.
    f->SelectTaxDetails(3);
    f->BtnCancel_Click();
    EXPECT_FALSE(f->editMode());
    EXPECT_EQ(f->txtTaxNo->text(), "");
    fill(f, "Reduced", 1, "5");
    f->BtnFinish_Click();
    EXPECT_EQ(code(3).text("TAXNAME"), "Standard");
    EXPECT_EQ(code(9).text("TAXNAME"), "Reduced");
    EXPECT_EQ(code(9).number("TAXRATE"), 5);

    // A second Cancel asks to leave.
    f->BtnCancel_Click();
    // The answer has to be queued before the Cancel that asks the question; No keeps the form
    // open.
    responder.queue(platform::Answer::No);
    f->BtnCancel_Click();
    EXPECT_EQ(responder.lastText(), "Do You Want To Exit this Form");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
}

TEST_F(TaxCodesTest, ANonTaxableCodeTakesNoRateKeys) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    f->show();
    f->cmType->setCurrentIndex(2);
    // Real key events are needed here, because the form drops unwanted keys as they are typed.
    // With type 2 every key is dropped; with type 0 below only the "x" of "1x2.5" is, leaving
    // 12.5.
    QTest::keyClicks(f->txtTaxRate, "12");
    EXPECT_EQ(f->txtTaxRate->text(), "");
    f->cmType->setCurrentIndex(0);
    QTest::keyClicks(f->txtTaxRate, "1x2.5");
    EXPECT_EQ(f->txtTaxRate->text(), "12.5");
}

TEST_F(TaxCodesTest, TheListOpensACodeInTheEntryForm) {
    TARVIK_REQUIRE_DATABASE();
    // Inserted as 2 then 1, so the row checks below prove that the list sorts by number.
    for (int n : {2, 1})
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE) VALUES (?, 'C', "
                       "?, 10)",
                       {n, QString("Code %1").arg(n)});
    auto *list = qobject_cast<forms::FTaxCodes *>(core::FormRegistry::instance().form("FTaxCodes"));
    ASSERT_EQ(list->GrdTax->rowCount(), 2);
    EXPECT_EQ(list->GrdTax->item(0, 0)->text(), "1");
    EXPECT_EQ(list->GrdTax->item(1, 1)->text(), "Code 2");
    EXPECT_EQ(list->GrdTax->item(1, 2)->text(), "10");
    list->GrdTax_DblClick(1);
    EXPECT_TRUE(form()->editMode());
    EXPECT_EQ(form()->txtTaxName->text(), "Code 2");
}

TEST_F(TaxCodesTest, ThePickedAccountGoesToItsBoxesAndOnToTheNextPick) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    f->show();
    f->sTabTax->setCurrentIndex(1);
    auto *list = qobject_cast<lookup::FInvSubList *>(core::GetFormByName("FInvSubList"));
    ASSERT_NE(list, nullptr);
    // The last two arguments name the form and the box that receive the choice. The name goes to
    // txtSalesReturnAc and the code to its CD box, and the form then moves from tab 1 to tab 2 for
    // the next account.
    list->Fill_InvList(lookup::LookupQuery("SELECT NANAME, NACCUSRCODE, ACGRPCODE, NACCODE, "
                                           "NACCODE FROM QEL0011 WHERE NACCODE = 11"),
                       "<Nominal A/c|<Code|", 3255, 5625, 0, 0, "FVat", "txtSalesReturnAc");
    list->show();
    list->setCurrentLine(1);
    QTest::keyClick(list->GridSubList, Qt::Key_Return);
    EXPECT_EQ(f->txtSalesReturnAc->text(), "Opening Balances");
    EXPECT_EQ(f->txtSalesReturnAcCD->text(), "11");
    EXPECT_EQ(f->sTabTax->currentIndex(), 2);
}

} // namespace
