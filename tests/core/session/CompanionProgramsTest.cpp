/*
 * Checks how the launchers turn the run-time state into a companion program's path and its single
 * parameter string. The fixture fills the state with fixed values and swaps the process starter
 * for a recorder, so no program is started. A launcher reads the state, builds the string, and
 * hands program and arguments to the recorder, which also notes whether the main window shows the
 * wait cursor at that moment. Values that would break the string, and a program that is not there,
 * must end in one message and a false result.
 */
#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "support/ui/RecordingMainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::ScriptedResponder;

namespace {

class CompanionProgramsTest : public ::testing::Test {
protected:
    // MORVANE_HOME has to be set before settingsFile() is used, so that the date format is written
    // under the temporary folder. The expected program paths are built from that same folder.
    void SetUp() override {
        resetRunTimeState();
        qputenv("MORVANE_HOME", home_.path().toUtf8());
        platform::WriteIni(platform::settingsFile(), "General", "ShortDateFormat", "dd/MMM/yyyy");
        RunTimeState &s = rt();
        s.vsServer = "srv";
        s.vsDatabase = "db";
        s.vsDbUser = "u";
        s.vsDbPassword = "p";
        s.vsUNAME = "ann";
        s.vsUPWD = "pw";
        s.viUID = 3;
        s.vsLID = "EN";
        s.vsYEARID = "2026";
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        s.mainWindow = &window_;
        // The cursor is read inside the starter because the launcher puts it back before
        // returning; a check after the call could not tell whether the hourglass was shown.
        // Returning true reports a successful start to the launcher.
        setProcessStarter([this](const QString &program, const QStringList &arguments) {
            programs_ << program;
            arguments_ << arguments;
            cursors_ << (window_.widget_.cursor().shape() == Qt::WaitCursor);
            return true;
        });
    }
    // The starter captures this fixture and the state points at its window, so both are reset
    // before the members are destroyed.
    void TearDown() override {
        resetProcessStarter();
        resetRunTimeState();
    }
    QString path(const char *relative) {
        return QDir(home_.path()).filePath(QString::fromUtf8(relative));
    }

    QTemporaryDir home_;
    test::RecordingMainWindow window_;
    ScriptedResponder messages_;
    QStringList programs_;
    QList<QStringList> arguments_;
    QList<bool> cursors_;
};

// %1 is the Open value and %2 the entries peculiar to one launcher. For the inbox %2 is empty, so
// TheameName follows directly after User.Pwd=pw;.
const QString kReminder = "Open=%1;Server=srv;Database=db;UserName=u;Password=p;User.Name=ann;"
                          "User.Pwd=pw;%2TheameName=Office2007Blue;";
// Here %2 sits between the year and the database entries, which is where the customer program gets
// its dates, and %3 closes the string with the launcher's own entries.
const QString kApp = "Open=%1;UserId=3;LanguageId=EN;YearId=2026;%2Db.Server=srv;"
                     "Db.Database=db;Db.UserId=u;Db.Password=p;TheameName=Office2007Blue;%3";

TEST_F(CompanionProgramsTest, EachLauncherStartsItsProgramWithItsParameterString) {
    // The alert launcher passes the name of the running program, which here is the test binary, so
    // the expected name is worked out instead of written down.
    const QString exe =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".exe";
    // These are vdSDATE and vdEDATE written with the dd/MMM/yyyy setting from SetUp: 1 April 2026
    // becomes 01/Apr/2026.
    const QString dates = "FStartDate=01/Apr/2026;FEndDate=31/Mar/2027;";
    struct Case {
        std::function<bool()> launch;
        const char *program;
        QString parameters;
        bool hourglass;
    };
    // Zero is not treated alike: customer 0 is written as CustomerId=0, while profile 0 leaves
    // ProfileId= empty. A new reminder has its folder and ReminderID=0; an existing one has an
    // empty folder and its own number.
    const Case cases[] = {
        {LaunchAlerts, "Modules/Reminder/QelALERT.exe",
         kReminder.arg("Alert", "ExeName=" + exe + ";"), true},
        {LaunchInbox, "Modules/Reminder/QelALERT.exe", kReminder.arg("Inbox", ""), false},
        {[] { return LaunchNewReminder("10025"); }, "Modules/Reminder/QelALERT.exe",
         kReminder.arg("NewReminder", "FolderNo=10025;ReminderID=0;"), false},
        {[] { return LaunchReminder("77"); }, "Modules/Reminder/QelALERT.exe",
         kReminder.arg("NewReminder", "FolderNo=;ReminderID=77;"), false},
        {[] { return LaunchCustomerApp(0, "1"); }, "Modules/Customer/QelCustomerApp.exe",
         kApp.arg("Customer", dates, "CustomerId=0;Wizard=1;"), true},
        {[] { return LaunchCustomerApp(42, "0"); }, "Modules/Customer/QelCustomerApp.exe",
         kApp.arg("Customer", dates, "CustomerId=42;Wizard=0;"), true},
        {[] { return LaunchPassengerProfileApp(0); }, "Modules/Passenger Profile/QelPassenger.exe",
         kApp.arg("PassengerProfile", "", "ProfileId=;"), true},
        {[] { return LaunchPassengerProfileApp(9); }, "Modules/Passenger Profile/QelPassenger.exe",
         kApp.arg("PassengerProfile", "", "ProfileId=9;"), true},
        {LaunchAgentCommissionApp, "Modules/AgentCommission/QelAgentComm.exe",
         kApp.arg("AgentCommission", "", "DOTNETCustomer=0;"), true},
        {LaunchCannedMessageApp, "Modules/Canned Message/QelCannMessageApp.exe",
         kApp.arg("CannedMessage", "", ""), true},
        {LaunchCannedMessageConditions, "Modules/Canned Message/QelCannMessageApp.exe",
         kApp.arg("CannedMessageConditions", "", ""), true},
        {LaunchTovuApp, "Modules/AirWays And TOVU/QelAirwaysAndTOVUApp.exe",
         kApp.arg("TOVU", "", ""), true},
        {[] { return LaunchAirwaysApp("BA", "1"); },
         "Modules/AirWays And TOVU/QelAirwaysAndTOVUApp.exe",
         kApp.arg("Airways", "", "AIRID=BA;AIRIDNEW=1;"), true},
    };
    // The recorder appends, so its lists are emptied for each case; otherwise index 0 would still
    // show the first launch.
    for (const Case &c : cases) {
        programs_.clear();
        arguments_.clear();
        cursors_.clear();
        EXPECT_TRUE(c.launch()) << c.program;
        // This must stop the test on failure, because the lines below read element 0.
        ASSERT_EQ(programs_.size(), 1) << c.program;
        EXPECT_EQ(programs_[0], path(c.program));
        EXPECT_EQ(arguments_[0], QStringList{c.parameters});
        EXPECT_EQ(cursors_[0], c.hourglass) << c.parameters.toStdString();
        EXPECT_NE(window_.widget_.cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_TRUE(messages_.records().empty());
}

// SetUp leaves vbExtCustomer at its reset value, for which the table above expects
// DOTNETCustomer=0; setting it turns the last entry into 1.
TEST_F(CompanionProgramsTest, AgentCommissionTellsWhetherTheCustomerCompanionIsUsed) {
    rt().vbExtCustomer = true;
    LaunchAgentCommissionApp();
    ASSERT_EQ(arguments_.size(), 1);
    EXPECT_TRUE(arguments_[0][0].endsWith("DOTNETCustomer=1;"));
}

// Semicolon and equals sign separate the entries, so a value holding one could add an entry of its
// own. Folder 1;Open=x would give FolderNo=1;Open=x; and so a second Open. A double quote is
// refused too.
TEST_F(CompanionProgramsTest, AValueThatWouldBreakTheStringIsRefused) {
    struct Case {
        std::function<void()> prepare;
        std::function<bool()> launch;
        const char *key;
    };
    const Case cases[] = {
        {[] { rt().vsDbPassword = "se;cret"; }, LaunchInbox, "Password"},
        {[] { rt().vsDbPassword = "a=b"; }, LaunchTovuApp, "Db.Password"},
        {[] {}, [] { return LaunchAirwaysApp("B\"A", "0"); }, "AIRID"},
        {[] {}, [] { return LaunchNewReminder("1;Open=x"); }, "FolderNo"},
    };
    for (const Case &c : cases) {
        // The first two cases change the password. Without putting it back, the later ones would
        // be refused for the password and not for the key they are about.
        rt().vsDbPassword = "p";
        c.prepare();
        messages_.clear();
        EXPECT_FALSE(c.launch()) << c.key;
        EXPECT_TRUE(programs_.isEmpty()) << c.key;
        ASSERT_EQ(messages_.records().size(), 1u) << c.key;
        const QString text = messages_.lastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The value of %1 ").arg(c.key)))
            << text.toStdString();
        // The message names the key but must not show the value, which may be a password.
        EXPECT_FALSE(text.contains("se;cret") || text.contains("a=b"));
        EXPECT_EQ(messages_.lastTitle(), "Tarvik");
    }
}

// With the ordinary starter back in place the launcher looks for a real program, and the temporary
// home folder holds none.
TEST_F(CompanionProgramsTest, AMissingCompanionIsReported) {
    resetProcessStarter();
    EXPECT_FALSE(LaunchInbox());
    ASSERT_EQ(messages_.records().size(), 1u);
    EXPECT_TRUE(messages_.lastText().contains("cannot be found"));
}

} // namespace
