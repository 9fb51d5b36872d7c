/*
 * Drives the allocation, deletion and write-off windows the way a clerk would, through real
 * widgets and the shared pick list. A test opens a form by name from the registry, fills the list
 * for that caller, and presses Return on a line; the caller and key together decide which controls
 * receive the choice. The chosen name shows as text, while codes go to their own boxes or to a
 * "Tag" property. Forms live in a registry that outlasts the fixture, so they are unloaded after
 * each test.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/forms/FAllocation.h"
#include "accounts/cashbank/forms/FDelete.h"
#include "accounts/cashbank/forms/FWriteOff.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

// The correction windows with their pick lists: each choice lands in the given controls.
class CorrectionFormsTest : public test::CashbankTest {
protected:
    // Unloading comes before the base TearDown, so no window outlives the company it was opened on
    // or carries its text into the next test.
    void TearDown() override {
        for (const char *f : {"FAllocation", "FDelete", "FWriteOff", "FWriteOffSupp", "FInvSubList"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(f));
        CashbankTest::TearDown();
    }
    // Gives null when the name is unknown or the form is of another class, so callers assert on
    // the result before using it.
    template <class F> F *form(const char *name) {
        auto *f = qobject_cast<F *>(core::FormRegistry::instance().form(QString::fromLatin1(name)));
        if (f)
            f->show();
        return f;
    }
    // Fills the pick list for the caller and chooses its row `line`.
    void choose(const lookup::LookupQuery &query, const char *caller, const char *key,
                int line = 1) {
        auto *list = qobject_cast<lookup::FInvSubList *>(core::GetFormByName("FInvSubList"));
        ASSERT_NE(list, nullptr);
        list->Fill_InvList(query, "<Name|<Code|", 3255, 5625, 0, 0, QString::fromLatin1(caller),
                           QString::fromLatin1(key));
        list->show();
        list->setCurrentLine(line);
        QTest::keyClick(list->GridSubList, Qt::Key_Return);
    }
};

TEST_F(CorrectionFormsTest, TheAllocationPartyPickFillsBothGrids) {
    TARVIK_REQUIRE_DATABASE();
    // Two open items are written straight to the table, without ledger lines, as only the grids
    // read them: the -100 of voucher 15 ends up in flxadv and the 60 of voucher 101 in flxTran.
    company().exec(QStringLiteral(
        "INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, AGAINST, "
        "BALANCE, YEARID) VALUES ('2026-05-02', 1, 15, 1, 100, 2, -100, 0, -100, '2026'), "
        "('2026-05-03', 1, 101, 10, 100, 2, 60, 101, 60, '2026')"));
    // Set before the form is built, which then comes up titled for customers.
    main.setPanelText(4, QStringLiteral("Customer"));
    // Built and not yet activated, both grids already head their columns.
    auto *built = qobject_cast<forms::FAllocation *>(
        core::FormRegistry::instance().form(QStringLiteral("FAllocation")));
    ASSERT_NE(built, nullptr);
    for (QTableView *grid : {built->flxadv, built->flxTran}) {
        QStringList headings;
        for (int c = 0; c <= forms::AllocationWindow::BalanceCol; ++c)
            headings << grid->model()->headerData(c, Qt::Horizontal).toString();
        // The two grids spell their first heading differently, with and without a full stop, and
        // both spellings are held to.
        EXPECT_EQ(headings.mid(0, 3), (QStringList{grid == built->flxadv ? "Doc Type" : "Doc. Type",
                                                   "Doc. No", "Date"}));
        EXPECT_EQ(headings.last(), "Balance");
    }
    auto *f = form<forms::FAllocation>("FAllocation");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Customer Allocation");
    // The query comes from the window itself, so the list is tested with the columns the form
    // really asks for.
    choose(f->window().partyPickList().query, "FAllocation", "SelectCust");
    EXPECT_EQ(f->txtAcCode->text(), "100");
    EXPECT_EQ(f->txtName->text(), "Alba Tours");
    EXPECT_EQ(f->txtID->text(), "100");
    EXPECT_EQ(f->window().flxadv.Grd(1, 1), "15");
    EXPECT_EQ(f->window().flxTran.Grd(1, 1), "101");
    // Typing another user code empties the name and the grids.
    f->txtAcCode->setText(QStringLiteral("999"));
    EXPECT_EQ(f->txtName->text(), "");
    EXPECT_EQ(f->window().flxadv.Grd(1, 1), "");
}

TEST_F(CorrectionFormsTest, TheTypePickWritesTheNameAndTheCodeAsTag) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form<forms::FDelete>("FDelete");
    ASSERT_NE(f, nullptr);
    // The type code fills all three columns after the name, so the tag is 52 whichever of them the
    // form reads.
    choose(lookup::LookupQuery(
               "SELECT VRNAME,VRTYPE,VRTYPE,VRTYPE FROM QEL1000 WHERE VRTYPE IN(52) "),
           "FDelete", "SelectVType");
    EXPECT_EQ(f->txtType->text(), "Customer Advance Allocation");
    EXPECT_EQ(f->txtType->property("Tag").toString(), "52");
}

TEST_F(CorrectionFormsTest, TheWriteOffPicksFillNamesCodesAndTags) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(60, 13, QStringLiteral("6001"), QStringLiteral("Discounts"));
    auto *f = form<forms::FWriteOff>("FWriteOff");
    ASSERT_NE(f, nullptr);
    // One query serves both sides; only the key, Cust1 or Cust2, tells the form which boxes to
    // fill.
    const auto customers = f->window().customerPickList(true).query;
    choose(customers, "FWriteOff", "Cust1");
    EXPECT_EQ(f->txtNameFrom->text(), "Alba Tours");
    EXPECT_EQ(f->txtNameFrom->property("Tag").toString(), "100");
    EXPECT_EQ(f->txtUcodeFrom->text(), "100");
    choose(customers, "FWriteOff", "Cust2");
    EXPECT_EQ(f->txtUCodeTo->text(), "100");
    EXPECT_EQ(f->txtNameTo->property("Tag").toString(), "100");
    choose(lookup::LookupQuery("SELECT NANAME, NACCUSRCODE, ACGRPCODE, NACCODE, NACCODE FROM "
                               "QEL0011 WHERE NACCODE = 60"),
           "FWriteOff", "AccountName");
    // Despite its name this box shows the account's name, and the account code is kept in the tag.
    EXPECT_EQ(f->txtGLCode->text(), "Discounts");
    EXPECT_EQ(f->txtGLCode->property("Tag").toString(), "60");

    auto *s = form<forms::FWriteOffSupp>("FWriteOffSupp");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->cmdSimulate->isEnabled());
    EXPECT_FALSE(s->cmdUpdate->isEnabled());
    // A typed user code fills the name and its label without the pick list.
    s->txtUcodeFrom->setText(QStringLiteral("200"));
    EXPECT_EQ(s->txtNameFrom->text(), "Sky Lines");
    EXPECT_EQ(s->lblSuppNameFrom->text(), "Sky Lines");
    // The member and the object name differ in the case of one letter, and Qt compares object
    // names case-sensitively.
    EXPECT_EQ(s->txtUcodeFrom->objectName(), "txtUCodeFrom");
}

} // namespace
