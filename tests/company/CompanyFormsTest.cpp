/*
 * Drives the company forms without a real main window: selecting and creating a company, changing
 * the year, ending the year and picking preferences. The forms share one global run-time state,
 * which SetUp fills before a form is built and which the tests read again after a click. Message
 * boxes are answered and recorded by the scripted responder, and the caption lands in a fake main
 * window. An answer has to be queued before the click that asks for it, because the box is
 * answered inside that call.
 */
#include "company/forms/FCompPreference.h"
#include "company/forms/FCompany.h"
#include "company/forms/FYearChange.h"
#include "company/forms/FYearEnd.h"
#include "company/forms/Register.h"
#include "core/session/RunTimeState.h"
#include "lookup/FInvSubList.h"
#include "lookup/LookupForms.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace tarvik::company::forms;
using tarvik::core::rt;
using tarvik::platform::Answer;
using tarvik::platform::ScriptedResponder;

// Keeps the caption and the panel texts for the tests to read and ignores the calls that enable
// menus and the toolbar. A panel that was not written reads as an empty string, and there is no
// widget to serve as a parent.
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
    // The order matters: the base class provides the databases, the rows come next, and the
    // run-time state is reset before it is filled, since a later reset would wipe it.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().registerDataSources();
        // The path is that of the test company itself, so choosing ACME in a form leads to the
        // database the tests look at.
        system().exec("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH, SDATE, EDATE, CDEFAULT) VALUES "
                      "('001', 'ACME', ?, ?, ?, 'T')",
                      {db().companyPath(), QDate(2026, 4, 1), QDate(2027, 3, 31)});
        // The year 2025 is closed and 2026 is open, which lets the tests tell the two apart by
        // vbYRCLOSEDYN.
        company().exec(
            "INSERT INTO QEL0001 (YEARID, SDATE, EDATE, YRCLOSEDYN) VALUES ('2025', ?, "
            "?, 1), ('2026', ?, ?, 0)",
            {QDate(2025, 4, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2027, 3, 31)});
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'Chief', 'x'), (2, "
                      "'Clerk', 'x')");
        // The user Chief gets role 1 and Clerk gets none; the year-end test relies on that
        // difference.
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
    // The global state outlives the fixture and points to main_, and it also holds database
    // connections. It is cleared before the base class takes the databases down and before main_
    // is destroyed.
    void TearDown() override {
        tarvik::core::resetRunTimeState();
        DatabaseTest::TearDown();
    }
    FakeMainWindow main_;
    ScriptedResponder responder_;
};

TEST_F(CompanyFormsTest, SelectingACompanySetsTheCaptionAndYear) {
    // SetUp has already put these values in, so they are emptied to show that the selection writes
    // them.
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
    // The letters are typed one by one and come out as capitals. "ACME" is then the name of the
    // company from SetUp, which leads to the duplicate refusal below.
    QTest::keyClicks(form.txtComName, "acme");
    EXPECT_EQ(form.txtComName->text(), "ACME");
    form.txtStreet1->setText("1 Road");
    form.cmdFinish_Click();
    EXPECT_EQ(responder_.lastText(), "Duplicate Name");
    // A refused entry has not been given a company code.
    EXPECT_TRUE(form.TxtCode->text().isEmpty());
}

TEST_F(CompanyFormsTest, YearChangeListsTheYearsAndOpensTheChosenOne) {
    FYearChange form;
    ASSERT_EQ(form.cmbYear->count(), 2);
    // The label is made from the years of the start and end dates: 1 April 2025 to 31 March 2026
    // gives "2025-2026". The form starts on the year that is open in the run-time state.
    EXPECT_EQ(form.cmbYear->itemText(0), "2025-2026");
    EXPECT_EQ(form.cmbYear->currentText(), "2026-2027");
    // Opening the form raises this flag and a completed OK lowers it again, as the last line of
    // the test checks.
    EXPECT_TRUE(rt().vbYearChange);
    form.cmbYear->setCurrentIndex(0);
    form.cmdOk_Click();
    EXPECT_EQ(rt().vsYEARID, "2025");
    EXPECT_EQ(rt().vdSDATE, QDate(2025, 4, 1));
    EXPECT_TRUE(rt().vbYRCLOSEDYN);
    EXPECT_FALSE(rt().vbYearChange);
}

TEST_F(CompanyFormsTest, YearEndNeedsTheRightThenLeavesTheProgramInTheNewYear) {
    // User 2 has no role. No answer is queued for this attempt, as the refusal is expected to
    // leave the year at 2026.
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
    // The new year starts the day after the old one ends: 31 March 2027 gives 1 April 2027 to 31
    // March 2028, and the id is the starting year.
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

// Each pick list of the preferences writes the chosen row into its boxes.
TEST_F(CompanyFormsTest, PreferencePickListsWriteTheChosenRow) {
    // The registrations last for the whole process, so they are made once even if the test is
    // repeated within it.
    static std::once_flag rows;
    std::call_once(rows, [] {
        tarvik::lookup::registerLookupForms();
        registerReturnRows();
    });
    company().exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP) VALUES "
                   "(601, 'AIR', 'Air Supplier', 1)");
    // The lists hold these accounts alone: each pick takes the first line.
    company().exec("DELETE FROM QEL0011");
    // One ordinary account and one of type B. The bank pick must offer the second as its first
    // line, while the other account picks offer the first.
    company().exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE, CTRLACC) "
                   "VALUES (71, 'GR', 'Goods Received', 6, 'N', 'F'), "
                   "(72, 'BK', 'High Street Bank', 9, 'B', 'F')");
    // For the currency the box shows the id "EUR", not the description, and the value kept beside
    // it is the rate 1.25.
    company().exec("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('EUR', 'Euro', 1.25)");

    FCompPreference form;
    form.show();
    struct Case {
        QPushButton *button;
        QLineEdit *nameBox;
        QString name;
        QLineEdit *codeBox; // nullptr: the code goes into the name box's Tag
        QString code;
    } cases[] = {
        {form.cmdH2Cust, form.txtPartyName, "Air Supplier", form.txtPartyCode, "601"},
        {form.CmdH3Account, form.txtAccountName, "Goods Received", form.txtAccountCode, "71"},
        {form.CmdHBSPIncomeAC, form.TxtBSPIncomeAC, "Goods Received", nullptr, "71"},
        {form.cmdNetvat, form.txtNetvat, "Goods Received", nullptr, "71"},
        {form.cmdGRNI, form.txtGRNI, "Goods Received", nullptr, "71"},
        {form.cmdOurBank, form.txtOurBank, "High Street Bank", nullptr, "72"},
        {form.cmdCOMCID, form.txtCOMCID, "EUR", nullptr, "1.25"},
    };
    for (const Case &c : cases) {
        const QString name = c.button->objectName();
        // The click below does not return while the modal list is open, so the choice is scheduled
        // beforehand and runs inside the list's own event loop. If the active modal widget is not
        // an FInvSubList, nothing is chosen.
        QTimer::singleShot(0, [] {
            auto *list =
                qobject_cast<tarvik::lookup::FInvSubList *>(QApplication::activeModalWidget());
            if (!list)
                return;
            list->setCurrentLine(1);
            QTest::keyClick(list->GridSubList, Qt::Key_Return);
        });
        c.button->click();
        EXPECT_EQ(c.nameBox->text(), c.name) << name.toStdString();
        // Where a case has no code box the code is read from the Tag property of the name box,
        // which is the sole place it is kept on the form.
        const QString code = c.codeBox ? c.codeBox->text() : c.nameBox->property("Tag").toString();
        EXPECT_EQ(tarvik::core::valueText(code), c.code) << name.toStdString();
    }
}

} // namespace
