#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/sales/forms/FSales.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales::forms;

class FSalesFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::rt().viUID = 7;
        core::rt().vdProgramDate = QDate(2026, 6, 15);
        core::SetNextNumbers(company(), year, {{"SALESVRNO", 41}, {"SALESREVRNO", 8}});
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FSales");
        CompanyFormTest::TearDown();
    }
    FSales *sales() {
        return qobject_cast<FSales *>(core::FormRegistry::instance().form("FSales"));
    }
    QString label(const char *name) { return sales()->findChild<QLabel *>(name)->text(); }
};

TEST_F(FSalesFormTest, CallersSwitchTheModeAndDrillDownsLoadThroughTheContract) {
    FSales *f = sales();
    ASSERT_TRUE(f);
    EXPECT_EQ(label("lblName"), "Sales Details");
    EXPECT_EQ(core::readText(f, "lab"), "  Inv No");
    EXPECT_EQ(f->txtInvNo->text(), "41");
    EXPECT_EQ(f->cmMode->currentText(), "Credit");
    EXPECT_EQ(f->DtpBDate->text(), "15/Jun/2026");

    core::writeText(f, "txtVrType", "11");
    EXPECT_EQ(label("lblName"), "Sales Returns");
    EXPECT_EQ(label("lblSalesBill"), " Sales Bill No.");
    EXPECT_EQ(f->txtInvNo->text(), "8");

    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                  "NETAMT) VALUES (3, 11, '5', '2026-06-01', 0, '0', 10)")
                       .arg(year.table("QEL0008SR_")));
    auto *drill = qobject_cast<core::SalesDocumentWindow *>(static_cast<QWidget *>(f));
    ASSERT_TRUE(drill);
    drill->DisplaySalesReturnDetails("5", 11);
    EXPECT_EQ(f->txtInvNo->text(), "5");
    EXPECT_TRUE(f->BtnDelete->isEnabled());
    EXPECT_EQ(f->cmMode->currentText(), "Cash");

    // Esc clears to a new return; on the blank window it asks to exit.
    QTest::keyClick(f->txtRef, Qt::Key_Escape);
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(f->txtInvNo->text(), "8");
    EXPECT_FALSE(f->BtnDelete->isEnabled());
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                  "NETAMT) VALUES (4, 10, '77', '2026-06-02', 0, '1', 10)")
                       .arg(year.table("QEL0008SA_")));
    core::writeText(f, "txtVrType", "10");
    core::invokeMember(f, "DisplaySalesDetails", {QStringLiteral("77"), 10});
    EXPECT_EQ(f->txtInvNo->text(), "77");
}
