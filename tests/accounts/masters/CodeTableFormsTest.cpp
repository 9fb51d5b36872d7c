/*
 * Works the code table windows as a user would, by filling boxes, pressing Enter and clicking
 * buttons, and then reads the tables to see what was stored. The windows come from the shared form
 * registry, and the responder stands in for the message boxes: it records each text and gives the
 * queued answers. Branches, profit centres, marketing codes and business areas share one form
 * class and run through one test, while currencies, countries, payment terms and representatives
 * have tests for their own rules. Steps within a test build on the rows and the window state left
 * by the steps before.
 */
#include "LedgerFixture.h"
#include "accounts/masters/forms/CodeIdMaster.h"
#include "accounts/masters/forms/FCodeMaster.h"
#include "accounts/masters/forms/FPayTerms.h"
#include "accounts/masters/forms/FRepresentative.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using namespace tarvik::accounts::masters::forms;

namespace {

// The windows that TearDown unloads. A form opened by a new test here has to be added, or it stays
// in the registry after the test.
const char *const kForms[] = {"FBranch",   "FProfitcentre", "FMarketingcode", "FBusinessarea",
                              "FCurrency", "FCountry",      "FPayTerms",      "FRepresentative"};

class CodeTableFormsTest : public test::LedgerTest {
protected:
    void TearDown() override {
        for (const char *f : kForms)
            core::FormRegistry::instance().unloadForm(f);
        LedgerTest::TearDown();
    }
    // Gives null when the registered form is of another class, which is why the callers assert the
    // result before using it.
    template <typename F> F *form(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(name));
    }
    // Return in an id box is what makes a form look up the typed id.
    static void enter(QWidget *box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(CodeTableFormsTest, EachIdAndNameMasterAddsAnUnknownIdAndShowsItInViewMode) {
    TARVIK_REQUIRE_DATABASE();
    for (const char *name : {"FBranch", "FProfitcentre", "FMarketingcode", "FBusinessarea"}) {
        SCOPED_TRACE(name);
        auto *f = form<FCodeMaster>(name);
        ASSERT_TRUE(f);
        // The form's kind says which table it edits and whether that table lies in the system or
        // the company database; the checks below must read from the same one.
        const CodeTable &t = *f->kind().table;
        const platform::Db &db = t.systemTable ? system() : company();
        ASSERT_EQ(f->nameBox->objectName(), f->kind().nameBox);
        // Save without an id, then without a name.
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), t.emptyId);
        // The id is now given and the name still empty, so the complaint moves on to the name.
        f->txtID->setText("N1");
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), t.emptyName);

        // Enter on an unknown id keeps what is typed; Save adds it.
        f->nameBox->setText("North");
        enter(f->txtID);
        EXPECT_EQ(f->txtID->text(), "N1");
        EXPECT_EQ(f->nameBox->text(), "North");
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), "Saved Successfully");
        EXPECT_EQ(responder.lastTitle(), "Morvane");
        EXPECT_EQ(loadCode(db, t, "N1")->name, "North");
        // A successful save leaves the window in view mode, which shows as a locked id box.
        EXPECT_FALSE(f->txtID->isEnabled());

        // In view mode Save does nothing.
        responder.clear();
        f->BtnSave->click();
        EXPECT_TRUE(responder.records().empty());

        // A new row under the stored id is refused.
        f->BtnNew->click();
        // The id is typed without Enter, so no row is loaded and Save takes the entry as a new
        // one.
        f->txtID->setText("N1");
        f->nameBox->setText("Other");
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), "ID is Already Exists!");
        EXPECT_EQ(loadCode(db, t, "N1")->name, "North");

        // Loading shows the row read-only; Edit opens it with its id locked; Save replaces it.
        f->BtnNew->click();
        f->txtID->setText("N1");
        // 13 is the key code of Enter, given directly to the handler that the key press reaches in
        // the steps above.
        f->txtid_KeyDown(13, 0);
        EXPECT_EQ(f->nameBox->text(), "North");
        EXPECT_TRUE(f->recordShown());
        EXPECT_FALSE(f->nameBox->isEnabled());
        f->BtnEdit->click();
        // With the id locked, the changed name can only go to N1, and the count below stays at one
        // row.
        EXPECT_TRUE(f->txtID->isReadOnly());
        f->nameBox->setText("North East");
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), "Saved Successfully");
        EXPECT_EQ(loadCode(db, t, "N1")->name, "North East");
        EXPECT_EQ(test::rows::count(db, t.table), 1);

        // Delete asks, then empties the window.
        responder.queue(platform::Answer::Yes);
        f->BtnDelete->click();
        EXPECT_EQ(responder.lastText(), "Are you sure you want to Delete?");
        EXPECT_FALSE(loadCode(db, t, "N1"));
        EXPECT_TRUE(f->txtID->text().isEmpty());
    }
}

TEST_F(CodeTableFormsTest, CurrencyRatesAreRequiredAndKeepTheirFourDecimals) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<FCurrency>("FCurrency");
    ASSERT_TRUE(f);
    // An empty rate and a rate of zero are refused alike.
    for (const char *rate : {"", "0"}) {
        f->txtCID->setText("EUR");
        f->txtExRate->setText(rate);
        f->BtnSave->click();
        EXPECT_EQ(responder.lastText(), "Please Specify Exchange Rate") << rate;
    }
    // The row is stored directly, so that loading is tested apart from the window's own saving.
    company().exec("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('USD', 'US Dollar', 1.2345)");
    f->ClearText();
    // Typed key by key, so that the change to capitals in the box is seen and the lookup finds
    // USD.
    QTest::keyClicks(f->txtCID, "usd");
    EXPECT_EQ(f->txtCID->text(), "USD");
    enter(f->txtCID);
    EXPECT_EQ(f->txtDesc->text(), "US Dollar");
    EXPECT_EQ(f->txtExRate->text(), "1.2345");
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    // Saving the shown text again must not round: with two decimals the rate would come back as
    // 1.23.
    EXPECT_EQ(loadCurrency(company(), "USD")->rate, platform::Money::parse("1.2345"));
    EXPECT_TRUE(f->txtCID->text().isEmpty());
    // One row: the refused EUR entries left nothing behind, and USD was replaced rather than
    // added.
    EXPECT_EQ(test::rows::count(company(), "CURN100"), 1);
}

TEST_F(CodeTableFormsTest, ACountryNameDifferingOnlyInCaseIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<FCountry>("FCountry");
    ASSERT_TRUE(f);
    f->txtCID->setText("GB");
    f->txtDesc->setText("United Kingdom");
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Saved Successfully");
    // The id is new, so only the name can cause the refusal.
    f->txtCID->setText("UK");
    f->txtDesc->setText("UNITED kingdom");
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Country name is Already Exists!");
    EXPECT_EQ(test::rows::count(company(), "CNTRY100"), 1);
}

TEST_F(CodeTableFormsTest, PaymentTermsSaveQuietlyAndAChangedCodeKeepsTheRow) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<FPayTerms>("FPayTerms");
    ASSERT_TRUE(f);
    f->txtTerms->setText("30D");
    f->BtnSave->click();
    EXPECT_EQ(responder.lastText(), "Please Specify the Decription");
    f->txtDescription->setText("Thirty days");
    f->BtnSave->click();
    // The emptied code box, not a message, shows here that the save went through.
    EXPECT_TRUE(f->txtTerms->text().isEmpty());
    f->txtTerms->setText("30D");
    enter(f->txtTerms);
    EXPECT_EQ(f->loadedPaymentId(), 1);
    // The loaded row is known by its payment id, 1, so a new code changes that row instead of
    // adding a second.
    f->txtTerms->setText("45D");
    f->BtnSave->click();
    EXPECT_EQ(company().row("SELECT PAYM FROM PaymentTerms WHERE PAYMENTID = 1")->text("PAYM"),
              "45D");
    EXPECT_EQ(test::rows::count(company(), "PaymentTerms"), 1);
}

TEST_F(CodeTableFormsTest, RepresentativeChecksInOrderAndStoresUnderTheDrawnId) {
    TARVIK_REQUIRE_DATABASE();
    // With automatic codes on, a new entry shows the counter's value, both as the id 7 and within
    // the code Rep/7.
    setCounter("REPRESENTCODE", 7);
    core::rt().vbAutoCode = true;
    auto *f = form<FRepresentative>("FRepresentative");
    ASSERT_TRUE(f);
    f->ClearForNew();
    EXPECT_EQ(f->TxtCode->text(), "Rep/7");
    EXPECT_EQ(f->txtRepId->text(), "7");
    f->TxtCode->clear();
    struct Step {
        std::function<void()> type;
        const char *message;
    };
    // Each step supplies what the last message asked for and empties the next box, which shows the
    // order of the checks: name, code, alias, id. In the first step name and code are both empty,
    // and the name is reported.
    const Step steps[] = {
        {[] {}, "Please specify the Representative Name"},
        {[f] {
             f->txtName->setText("Anna");
             f->TxtCode->clear();
         },
         "Please specify the Representative code"},
        {[f] {
             f->TxtCode->setText("A1");
             f->txtAlias->clear();
         },
         "Please specify the Representative alias name"},
        {[f] {
             f->txtAlias->setText("Ann");
             f->txtRepId->clear();
         },
         "Invalid Entry, Please Verify"},
    };
    for (const Step &s : steps) {
        s.type();
        f->BtnFinish->click();
        EXPECT_EQ(responder.lastText(), s.message);
    }
    EXPECT_EQ(count("QEL0002_REP"), 0);

    f->txtRepId->setText("7");
    f->txtTargetAmt->setText("100");
    f->BtnFinish->click();
    // The row is stored under 8 although the window showed 7, since saving draws the next number
    // from the counter. The window then shows that new value as Rep/8.
    const auto stored = readRepresentative(company(), 8);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->alias, "Ann");
    EXPECT_EQ(f->TxtCode->text(), "Rep/8");

    // Another representative taking A1 is warned on leaving the code box.
    f->TxtCode->setText("A1");
    f->TxtCode_LostFocus();
    EXPECT_EQ(responder.lastText(), "Same Code Already Exists For Anna");

    // Picked and changed: the row is replaced under its id; the name fills the alias.
    f->txtRepId->setText("8");
    f->DISPLAYReprsentative(8);
    EXPECT_EQ(f->txtTargetAmt->text(), "100.00");
    EXPECT_EQ(f->txtTargetQty->text(), "");
    f->txtName->setText("Anna Maria");
    // Changing the name overwrites the stored alias "Ann" too, so an alias of one's own has to be
    // typed after the name.
    EXPECT_EQ(f->txtAlias->text(), "Anna Maria");
    f->BtnFinish->click();
    EXPECT_EQ(readRepresentative(company(), 8)->name, "Anna Maria");
    EXPECT_EQ(count("QEL0002_REP"), 1);
}

} // namespace
