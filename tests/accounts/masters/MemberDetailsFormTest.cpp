/*
 * Drives the member details form against a ledger with one customer, one bank account and a
 * voucher counter at 31. The tests fetch the form by name from the registry, fill its boxes and
 * creditor grid, click Finish where a save is wanted, and compare the controls, the last message
 * and the stored rows. The registry holds the form between calls, so it is unloaded after each
 * test.
 */
#include "LedgerFixture.h"
#include "accounts/masters/forms/FMemberDetails.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters::forms;

namespace {

class MemberDetailsFormTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // A skip in the base set-up ends only that function, so this one has to leave by itself
        // before it touches the database.
        if (IsSkipped())
            return;
        addParty(50, "C50", "Member Ltd", 0, 2);
        addAccount(40, 19, "B40", "City Bank", "B");
        company().exec("INSERT INTO QEL0020 (NACCODE, BNKACCNO) VALUES (40, '12345678')");
        // The first fee saved draws 31, the number the posting test looks for.
        setCounter("SALESVRNO", 31);
    }
    void TearDown() override {
        // The form goes first, while what the base fixture set up is still there.
        core::FormRegistry::instance().unloadForm("FMemberDetails");
        LedgerTest::TearDown();
    }
    FMemberDetails *form() {
        return qobject_cast<FMemberDetails *>(
            core::FormRegistry::instance().form("FMemberDetails"));
    }
    // Fills one grid row as a person would leave it. Bank name, amount and date are the same for
    // each row, so the account code alone makes the difference between a stored and a skipped
    // creditor.
    static void creditor(FMemberDetails *f, int row, const char *naccode) {
        core::STDGRID &g = f->grid();
        // A row index must lie below the row count: row 2 needs at least 3 rows.
        if (g.Rows() <= row)
            g.cells().setRows(row + 1);
        g.setGrd(row, FMemberDetails::SlNoCol, QString::number(row));
        g.setGrd(row, FMemberDetails::BankCol, "City Bank");
        g.setGrd(row, FMemberDetails::TypeCol, "OD");
        g.setGrd(row, FMemberDetails::DateCol, "15/Jun/2026");
        g.setGrd(row, FMemberDetails::AmountCol, "200");
        g.setGrd(row, FMemberDetails::NaccodeCol, naccode);
    }
};

TEST_F(MemberDetailsFormTest, ClearingPutsTheProgramDateActiveAndNoRefund) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    ASSERT_TRUE(f);
    f->txtSetupFee->setText("9");
    // CANCEL unlocks the cancel date first, so the locked box further down is known to come from
    // the clearing.
    f->cmbStatus->setCurrentText("CANCEL");
    EXPECT_TRUE(f->txtCancelDate->isEnabled());
    f->ClearControl();
    for (QLineEdit *box : {f->txtJoiningDate, f->txtSetupDate, f->txtCancelDate, f->txtRefundDate})
        EXPECT_EQ(box->text(), "15/Jun/2026");
    EXPECT_EQ(f->cmbStatus->currentText(), "ACTIVE");
    EXPECT_EQ(f->cmbRefund->currentText(), "NO");
    EXPECT_FALSE(f->txtCancelDate->isEnabled());
    EXPECT_FALSE(f->txtRefundAmount->isEnabled());
    EXPECT_TRUE(f->txtSetupFee->text().isEmpty());
}

TEST_F(MemberDetailsFormTest, AMissingCustomerOrCreditorIsRefusedAndNothingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    f->ClearControl();
    f->cmdFinish->click();
    EXPECT_EQ(responder.lastText(), "Please select the Cutsomer Name");
    EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    // Setting the code is enough to load the party: its name and control account 2 follow without
    // a key press.
    f->txtPartyCode->setText("50");
    EXPECT_EQ(f->txtCustomerName->text(), "Member Ltd");
    EXPECT_EQ(f->txtNaccode->text(), "2");
    f->cmdFinish->click();
    EXPECT_EQ(responder.lastText(), "Please Enter the Creditor Details");
    EXPECT_EQ(f->SSTab1->currentIndex(), 1);
    EXPECT_EQ(count("QEL0222"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

TEST_F(MemberDetailsFormTest, ANewMemberWithAFeeIsStoredPostedAndLoadedBack) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = form();
    f->ClearControl();
    f->txtPartyCode->setText("50");
    f->txtSetupFee->setText("50");
    f->cmbStatus->setCurrentText("INACTIVE");
    creditor(f, 1, "40");
    creditor(f, 2, ""); // no bank: not stored
    f->cmdFinish->click();
    EXPECT_TRUE(f->txtPartyCode->text().isEmpty());
    const auto row = company().row("SELECT * FROM QEL0222 WHERE PRTYCODE = 50");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer("VOUCHERNO"), 31);
    EXPECT_EQ(row->text("STATUS"), "I");
    EXPECT_EQ(count("QEL0223"), 1);
    // One voucher gives a debit and a credit in the ledger, plus one line for the party.
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 9 AND VRNO = 31"), 2);
    EXPECT_EQ(count("QEL0023_2026", "VRTYPE = 9 AND PRTYCODE = 50 AND DRAMT = 50"), 1);
    EXPECT_EQ(company()
                  .row("SELECT PRTYMEMORNOT FROM QEL0002 WHERE PRTYCODE = 50")
                  ->integer("PRTYMEMORNOT"),
              0);

    f->txtPartyCode->setText("50");
    EXPECT_TRUE(f->existingMember());
    EXPECT_EQ(f->txtSetupFee->text(), "50.00");
    EXPECT_EQ(f->cmbStatus->currentText(), "INACTIVE");
    EXPECT_EQ(f->txtVoucherNo->text(), "31");
    // The helper never filled the number column, so B40 was looked up from account 40 on loading.
    EXPECT_EQ(f->grid().Grd(1, FMemberDetails::NumberCol), "B40");
    EXPECT_EQ(f->grid().Grd(1, FMemberDetails::NaccodeCol), "40");
}

} // namespace
