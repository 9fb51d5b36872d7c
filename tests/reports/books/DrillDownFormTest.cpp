#include "reports/books/forms/VoucherDrillDownPerformer.h"

#include "BooksFixture.h"
#include "DrillDownTargets.h"
#include "core/ui/FormRegistry.h"
#include "support/ui/CompanyFormFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

// Makes a row shaped like a ledger line, with the voucher type in column 13 and its number in
// column 14. A zero leaves the cell empty, as on rows that stand for no voucher.
QStringList ledgerRow(qint64 type, qint64 id) {
    QStringList cells(15, QString());
    cells[0] = QString::number(id);
    cells[13] = type ? QString::number(type) : QString();
    cells[14] = id ? QString::number(id) : QString();
    return cells;
}

} // namespace

class DrillDownFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        auto &forms = core::FormRegistry::instance();
        // Voucher 13 is left out on purpose: it is stored below, but the form will answer that it
        // was not found.
        test::registerTransactionStandIn(tran, {12, 5});
        forms.registerForm(QStringLiteral("FAgeIng"), [this] {
            ageing = new test::VoucherFormStandIn(
                QStringLiteral("FAgeIng"), {QStringLiteral("txtVrType"), QStringLiteral("txtVouNo"),
                                            QStringLiteral("txtVNoPay")});
            return ageing;
        });
        // Cash receipt 12 entered plainly, 14 through the allocation form; payment 13 plainly.
        auto line = [&](qint64 vrno, int type, const char *flag) {
            company().exec(QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, "
                                          "NACCODE, DRAMT, CRAMT, AGEINGTRAN) VALUES (?, 1, ?, ?, "
                                          "1, 10, 0, ?)"),
                           {QDate(2026, 5, 1), vrno, type, QString::fromLatin1(flag)});
        };
        line(12, 1, "F");
        line(14, 1, "T");
        line(13, 2, "");
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
        core::FormRegistry::instance().unloadForm(QStringLiteral("FAgeIng"));
        CompanyFormTest::TearDown();
    }
    test::VoucherFormStandIn *tran = nullptr;
    test::VoucherFormStandIn *ageing = nullptr;
};

TEST_F(DrillDownFormTest, ReceiptsOpenInTheFormTheyWereEnteredIn) {
    QWidget *shown = forms::drillDown(DrillDownVariant::Ledger, ledgerRow(14, 0 + 14));
    ASSERT_EQ(shown, nullptr); // type 14 is an order: nothing
    shown = forms::drillDown(DrillDownVariant::Ledger, ledgerRow(1, 14));
    ASSERT_NE(ageing, nullptr);
    EXPECT_EQ(shown, ageing);
    EXPECT_EQ(ageing->text("txtVrType"), "1");
    EXPECT_EQ(ageing->text("txtVouNo"), "14");
    EXPECT_EQ(ageing->calls, QStringList{"receipt 14 key 13 0"});
    EXPECT_EQ(tran, nullptr);

    // The transaction form was still null just above, so it is this receipt, flagged "F", that
    // brings it up.
    shown = forms::drillDown(DrillDownVariant::Ledger, ledgerRow(1, 12));
    ASSERT_NE(tran, nullptr);
    EXPECT_EQ(shown, tran);
    EXPECT_EQ(tran->calls, QStringList{"DisplayDetails 12 1"});
    EXPECT_EQ(tran->text("txtRecVouNo"), "12");
    EXPECT_EQ(main.panelText(4), "Customer");
}

TEST_F(DrillDownFormTest, PaymentSetsSupplierAndAVoucherNotFoundStaysHidden) {
    // The form is made and asked for the voucher, but answers "False" in txtFind. The result is
    // then null and the window is not shown, although the panel has already been set to
    // "Supplier".
    EXPECT_EQ(forms::drillDown(DrillDownVariant::Ledger, ledgerRow(2, 13)), nullptr);
    ASSERT_NE(tran, nullptr);
    EXPECT_EQ(main.panelText(4), "Supplier");
    EXPECT_EQ(tran->text("txtFind"), "False");
    EXPECT_FALSE(tran->isVisible());
    // A journal opens in the transaction form.
    EXPECT_EQ(forms::drillDown(DrillDownVariant::Ledger, ledgerRow(5, 5)), tran);
    EXPECT_EQ(main.panelText(4), "Nominal");
    // Journals have a call of their own that takes the number alone, without a type.
    EXPECT_EQ(tran->calls.last(), "DisplayJournalDetails 5");
}

TEST_F(DrillDownFormTest, NonVoucherRowsDoNothingAndAServiceInvoiceOpensTheServiceForm) {
    // Switched on first, because even a row without a voucher has to switch it off.
    core::rt().vbRefreshOnActivate = true;
    EXPECT_EQ(forms::drillDown(DrillDownVariant::Ledger, ledgerRow(0, 0)), nullptr);
    EXPECT_FALSE(core::rt().vbRefreshOnActivate);
    EXPECT_EQ(tran, nullptr);
    EXPECT_EQ(ageing, nullptr);
    EXPECT_TRUE(main.panelHistory_.isEmpty());
    // A service invoice that is not on file opens the service form, which shows nothing loaded.
    QWidget *service = forms::drillDown(DrillDownVariant::Ledger, ledgerRow(16, 8));
    // The form is returned although invoice 8 does not exist, unlike a missing payment, which
    // gives null.
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->objectName(), "FService");
}
