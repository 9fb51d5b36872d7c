#include "company/forms/FCompany.h"
#include "company/forms/FYearChange.h"
#include "company/forms/FYearEnd.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace tarvik::company::forms;
using tarvik::core::rt;
using tarvik::platform::Answer;
using tarvik::platform::ScriptedResponder;

class FakeMainWindow : public tarvik::core::MainWindowPort {
public:
    void setMainCaption(const QString &c) override { caption = c; }
    void setToolbarEnabled(bool) override {}
    void setCompanyMenusEnabled(bool) override {}
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    QString panelText(int panel) const override { return panels.value(panel); }
    QWidget *widget() override { return nullptr; }
    QString caption;
    QMap<int, QString> panels;
};

// Company 001 "ACME" with its year 2026 (April to March), open in the run-time state.
class CompanyFormsTest : public tarvik::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().registerDataSources();
        system().exec("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH, SDATE, EDATE, CDEFAULT) VALUES "
                      "('001', 'ACME', ?, ?, ?, 'T')",
                      {db().companyPath(), QDate(2026, 4, 1), QDate(2027, 3, 31)});
        company().exec(
            "INSERT INTO QEL0001 (YEARID, SDATE, EDATE, YRCLOSEDYN) VALUES ('2025', ?, "
            "?, 1), ('2026', ?, ?, 0)",
            {QDate(2025, 4, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2027, 3, 31)});
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'Chief', 'x'), (2, "
                      "'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        tarvik::core::resetRunTimeState();
        auto &s = rt();
        s.mainWindow = &main_;
        s.voConSystem = system();
        s.voConData = db().openCompanyAgain("formsco");
        s.vsCOCODE = "001";
        s.vsYEARID = "2026";
        s.vdSDATE = s.vdReportFrom = QDate(2026, 4, 1);
        s.vdEDATE = s.vdReportTo = QDate(2027, 3, 31);
        s.vdProgramDate = QDate(2027, 3, 31);
        s.viUID = 1;
        const auto pg = tarvik::platform::PgParams::fromConnectionString(
            qEnvironmentVariable("TARVIK_TEST_PG"));
        s.vsDbUser = pg.user;
        s.vsDbPassword = pg.password;
    }
    void TearDown() override {
        tarvik::core::resetRunTimeState();
        DatabaseTest::TearDown();
    }
    FakeMainWindow main_;
    ScriptedResponder responder_;
};

TEST_F(CompanyFormsTest, SelectingACompanySetsTheCaptionAndYear) {
    rt().vsCOCODE.clear();
    rt().vsYEARID.clear();
    FCompany form;
    ASSERT_EQ(form.ListSelect->count(), 1);
    form.showSelectionFace();
    QTest::keyClick(form.ListSelect, Qt::Key_Return);
    EXPECT_EQ(rt().vsCOCODE, "001");
    EXPECT_EQ(rt().vsYEARID, "2026");
    EXPECT_EQ(main_.caption, "ACME  From  01/Apr/2026  To  31/Mar/2027");
}

TEST_F(CompanyFormsTest, FinishRefusesWithTheCheckMessages) {
    FCompany form;
    form.showEntryFace();
    form.cmdFinish_Click();
    EXPECT_EQ(responder_.lastText(), "Company name should not be empty");
    QTest::keyClicks(form.txtComName, "acme");
    EXPECT_EQ(form.txtComName->text(), "ACME");
    form.txtStreet1->setText("1 Road");
    form.cmdFinish_Click();
    EXPECT_EQ(responder_.lastText(), "Duplicate Name");
    EXPECT_TRUE(form.TxtCode->text().isEmpty());
}

TEST_F(CompanyFormsTest, YearChangeListsTheYearsAndOpensTheChosenOne) {
    FYearChange form;
    ASSERT_EQ(form.cmbYear->count(), 2);
    EXPECT_EQ(form.cmbYear->itemText(0), "2025-2026");
    EXPECT_EQ(form.cmbYear->currentText(), "2026-2027");
    EXPECT_TRUE(rt().vbYearChange);
    form.cmbYear->setCurrentIndex(0);
    form.cmdOk_Click();
    EXPECT_EQ(rt().vsYEARID, "2025");
    EXPECT_EQ(rt().vdSDATE, QDate(2025, 4, 1));
    EXPECT_TRUE(rt().vbYRCLOSEDYN);
    EXPECT_FALSE(rt().vbYearChange);
}

TEST_F(CompanyFormsTest, YearEndNeedsTheRightThenLeavesTheProgramInTheNewYear) {
    rt().viUID = 2;
    {
        FYearEnd form;
        form.cmdOk_Click();
        EXPECT_EQ(responder_.lastText(), "Permission Restricted!");
        EXPECT_EQ(rt().vsYEARID, "2026");
    }
    rt().viUID = 1;
    responder_.queue(Answer::Yes);
    FYearEnd form;
    form.cmdOk_Click();
    EXPECT_EQ(responder_.texts().back(), "Do you Want to Continue the Year Ending Process");
    EXPECT_EQ(rt().vsYEARID, "2027");
    EXPECT_EQ(rt().vdSDATE, QDate(2027, 4, 1));
    EXPECT_EQ(rt().vdEDATE, QDate(2028, 3, 31));
    EXPECT_FALSE(rt().vbYRCLOSEDYN);

    // Back in the closed year, year end says so.
    rt().vsYEARID = "2026";
    responder_.queue(Answer::Yes);
    FYearEnd again;
    again.cmdOk_Click();
    EXPECT_EQ(responder_.lastText(), "Year Ending Process Already Done");
}

} // namespace
