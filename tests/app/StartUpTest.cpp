/*
 * Runs StartUp with its windows replaced by a scripted host and compares the returned Result with
 * the host's records and the run-time state in rt(). Cases write settings and rows through the
 * fixture, set the host's answers and then call run(), or call parseCommandLine() and
 * readDatabaseSettings() in that order when a single step is under test. Message boxes go to
 * responder, which takes queued answers and keeps the texts. Host records pile up over several
 * runs inside one test, so the order of runs and expectations matters. One case starts the built
 * program as a separate process, where neither host nor responder exists.
 */
#include "core/session/StartUp.h"
#include "core/session/Login.h"
#include "platform/Dates.h"
#include "support/TestPaths.h"
#include "support/ui/MainWindowFixture.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::core;
using platform::Answer;

namespace {

// Start-up's windows answered from a script; records what start-up asked for.
class ScriptedHost : public StartUpHost {
public:
    void startSetupCompanion() override { ++setupStarted; }
    // Caption and lines are recorded before the cancel check, so a cancelled list still counts as
    // shown.
    std::optional<QString> pickFromList(const QString &caption, const QStringList &lines) override {
        pickCaptions << caption;
        pickLines << lines;
        // No value means the list was cancelled. That differs from picking an empty line, which
        // returns an empty string and lets start-up go on.
        if (cancelPick)
            return std::nullopt;
        // value() gives an empty string for a row outside the list, so a wrong pickRow does not
        // crash the test.
        return lines.value(pickRow);
    }
    // Runs the real SilentLogin instead of a scripted answer. The flag is set first, so a failed
    // attempt is still seen as an attempt.
    bool silentLogin(const QString &user, const QString &password) override {
        silentTried = true;
        return SilentLogin(user, password);
    }
    // With loginAs empty this returns with nobody logged in, which to start-up is the same as the
    // user closing the window. With loginAs set, the real completeLogin() fills the run-time
    // state.
    void showLoginWindow() override {
        ++loginWindows;
        if (loginAs)
            completeLogin(rt(), *loginAs, QStringLiteral("pw"));
    }
    // An empty systemFormat stands for a system that already uses the program's own format.
    // Otherwise the C locale keeps month names English on any machine: "dd.MMM.yyyy" turns 5 April
    // 2026 into 05.Apr.2026.
    QString shortDateText(const QDate &date) override {
        return systemFormat.isEmpty() ? platform::dates::toDisplay(date)
                                      : QLocale::c().toString(date, systemFormat);
    }
    void setShortDateFormat() override { ++formatSet; }
    void showNormalStart(bool accounts) override { normalStarts << accounts; }
    // The number is recorded even when folderShows is false, so a test can tell a folder that
    // failed to show from one that was never asked for.
    bool openFolder(const QString &folderNo) override {
        foldersOpened << folderNo;
        return folderShows;
    }
    void launchAlerts() override { ++alertsLaunched; }

    // Counters instead of flags, so a window shown twice fails an expectation of 1.
    int setupStarted = 0, loginWindows = 0, formatSet = 0, alertsLaunched = 0;
    bool silentTried = false, cancelPick = false, folderShows = true;
    int pickRow = 0;
    std::optional<LoginUser> loginAs;
    QString systemFormat;
    QStringList pickCaptions, foldersOpened;
    QList<QStringList> pickLines;
    // One entry for each normal start, holding its accounts argument; an empty list proves that no
    // normal start took place.
    QList<bool> normalStarts;
};

class StartUpTest : public test::MainWindowTestBase {
protected:
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        // A skip in the base SetUp() only leaves that function, so it has to be checked again here
        // before the settings and the database are touched.
        if (IsSkipped())
            return;
        writeDatabaseSettings();
        addUser(5, "anna", "secret");
        // Start-up opens its own system connection.
        rt().voConSystem = platform::Db();
    }
    // Builds a new StartUp for each call, while rt() and host carry over from one call to the next
    // within a test.
    StartUp::Result run(const QString &commandLine) {
        StartUp s(rt(), host, commandLine);
        return s.run();
    }
    ScriptedHost host;
};

// Plain TEST without the fixture, since the installed check comes before anything that needs a
// database. The whole value has to match: "YES" passes, "Yess" does not.
TEST(StartUpSetupTest, InstalledMustSayYesInAnyLetterCase) {
    QTemporaryDir home;
    // Set before the first settingsFile() call of this test. The directory is deleted when home
    // goes out of scope.
    qputenv("MORVANE_HOME", home.path().toUtf8());
    struct Case {
        const char *value; // nullptr: no settings file at all
        bool installed;
    };
    const Case cases[] = {{nullptr, false}, {"No", false}, {"", false},
                          {"yes", true},    {"YES", true}, {"Yess", false}};
    for (const Case &c : cases) {
        // Removed for each case, so that the value of the case before cannot leak in and nullptr
        // really means no file.
        QFile::remove(platform::settingsFile());
        if (c.value)
            platform::WriteIni(platform::settingsFile(), "QelServer", "Installed", c.value);
        EXPECT_EQ(StartUp::setupInstalled(), c.installed) << (c.value ? c.value : "(no file)");
    }
    // Not installed: the set-up companion starts and the program ends, nothing else happens.
    QFile::remove(platform::settingsFile());
    ScriptedHost host;
    StartUp s(rt(), host, QString());
    EXPECT_EQ(s.run(), StartUp::Result::SetupStarted);
    EXPECT_EQ(host.setupStarted, 1);
    EXPECT_EQ(host.loginWindows, 0);
}

// "0.0" being off shows that the text is read as a number and not compared with "0". "on" is no
// number and therefore counts as zero.
TEST(StartUpSwitchTest, CompanionSwitchIsOnForAnyNumberButZero) {
    const std::pair<const char *, bool> cases[] = {{"1", true},   {"2", true}, {"-1", true},
                                                   {"0", false},  {"", false}, {"on", false},
                                                   {"0.0", false}};
    for (const auto &[text, on] : cases)
        EXPECT_EQ(StartUp::switchOn(text), on) << text;
}

// The key is found in any letter case, as "open=Folder" shows, but it needs a value: "Open=;"
// stays a normal start. "folder" is enough for launch mode although it opens nothing later on.
TEST_F(StartUpTest, CommandLineDecidesTheLaunchMode) {
    struct Case {
        const char *line;
        bool launch;
    };
    const Case cases[] = {{"", false},
                          {"Start", false},
                          {"Open=;", false},
                          {"open=Folder;FolderNo=10025", true},
                          {"Open=folder", true}};
    for (const Case &c : cases) {
        StartUp s(rt(), host, c.line);
        s.parseCommandLine();
        EXPECT_EQ(s.isLaunchMode(), c.launch) << c.line;
    }
}

TEST_F(StartUpTest, NormalStartLogsInAndShowsTheEasyMenuWithTheDefaultCompany) {
    // Both companies carry the same "T" mark, so only their order can decide between 0001 and
    // 0002.
    addCompany("0001", "First Travel", "T");
    addCompany("0002", "Second Travel", "T");
    host.loginAs = LoginUser{5, "anna", "EN"};

    EXPECT_EQ(run("Start"), StartUp::Result::Running);

    EXPECT_EQ(host.loginWindows, 1);
    EXPECT_TRUE(rt().vbLoggedIn);
    EXPECT_EQ(rt().vsCOCODE, "0001"); // the first row marked as default
    EXPECT_EQ(rt().vdProgramDate, QDate::currentDate());
    EXPECT_EQ(host.normalStarts, QList<bool>{false}); // a travel installation
    EXPECT_TRUE(rt().voConSystem.isOpen());
    EXPECT_TRUE(responder->records().empty());
}

// The Type setting arrives as the true passed to showNormalStart(), and Inbox "1" launches the
// alerts once. No company row is added, and start-up must still reach Running.
TEST_F(StartUpTest, AccountsInstallationAndInboxCompanion) {
    ini("General", "Type", "Accounts");
    ini("DOTNET", "Inbox", "1");
    host.loginAs = LoginUser{5, "anna", "EN"};
    EXPECT_EQ(run(QString()), StartUp::Result::Running);
    EXPECT_EQ(host.normalStarts, QList<bool>{true});
    EXPECT_EQ(host.alertsLaunched, 1);
    EXPECT_TRUE(rt().vsCOCODE.isEmpty()); // no default company: the company window decides
}

// loginAs is left empty, so the login window comes back without a login and start-up has to stop
// before the normal start.
TEST_F(StartUpTest, ClosingTheLoginWindowEndsTheProgram) {
    EXPECT_EQ(run(QString()), StartUp::Result::Ended);
    EXPECT_EQ(host.loginWindows, 1);
    EXPECT_TRUE(host.normalStarts.isEmpty());
}

TEST_F(StartUpTest, LaunchModeWithUserOpensTheFolderSilently) {
    // Two servers would bring up the pick list in a normal start. Without them the empty
    // pickCaptions below would prove nothing.
    ini("General", "Servers", "2");
    ini("General", "Server2", "other");
    // The database login comes from the command line in launch mode.
    auto source = platform::DataSources::find("MorvaneCompany");
    // User and password come from the test server's connection string, so the command line can log
    // in to the database that the fixture filled.
    const auto pg =
        platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
    // The four values go into one arg() call, which replaces them in a single pass. With chained
    // calls a "%1" inside a password would be taken for a placeholder.
    const QString line = QStringLiteral("Open=Folder;FolderNo=10025;Server=%1;Database=%2;"
                                        "UserName=%3;Password=%4;User.ID=anna;User.Pwd=secret")
                             .arg(source->server, source->database, pg.user, pg.password);

    EXPECT_EQ(run(line), StartUp::Result::Running);

    EXPECT_TRUE(host.pickCaptions.isEmpty()); // launch mode never shows the pick list
    EXPECT_TRUE(host.silentTried);
    EXPECT_EQ(host.loginWindows, 0);
    EXPECT_EQ(rt().vsUNAME, "anna");
    EXPECT_EQ(host.foldersOpened, QStringList{"10025"});
    EXPECT_TRUE(host.normalStarts.isEmpty());
}

TEST_F(StartUpTest, LaunchModeThatOpensNothingEndsAfterStartUp) {
    auto source = platform::DataSources::find("MorvaneCompany");
    const auto pg =
        platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
    // Begins with a semicolon so that it can be appended to the different Open parts below.
    const QString login = QStringLiteral(";Server=%1;Database=%2;UserName=%3;Password=%4")
                              .arg(source->server, source->database, pg.user, pg.password);
    // Without User.ID: no login at all.
    EXPECT_EQ(run(QStringLiteral("Open=Folder;FolderNo=1") + login), StartUp::Result::Ended);
    // The host never resets silentTried, so this has to be checked before the runs that carry a
    // User.ID.
    EXPECT_FALSE(host.silentTried);
    EXPECT_EQ(host.loginWindows, 0);
    EXPECT_FALSE(rt().vbLoggedIn);
    // "folder" in lower case is launch mode that opens nothing, even after a login.
    EXPECT_EQ(run(QStringLiteral("Open=folder;User.ID=anna;User.Pwd=secret") + login),
              StartUp::Result::Ended);
    // The login itself succeeded, so Ended comes from having nothing open and not from a refused
    // user.
    EXPECT_TRUE(rt().vbLoggedIn);
    EXPECT_TRUE(host.foldersOpened.isEmpty());
    // A valid user whose folder window cannot be shown: nothing is open, the program ends.
    host.folderShows = false;
    EXPECT_EQ(run(QStringLiteral("Open=Folder;FolderNo=1;User.ID=anna;User.Pwd=secret") + login),
              StartUp::Result::Ended);
    // The list was still empty after the two runs before, so this single entry belongs to the last
    // run: the folder was asked for and did not show.
    EXPECT_EQ(host.foldersOpened, QStringList{"1"});
}

// The program itself, started by another program in a launch mode that shows no window ("folder"
// in lower case), ends by itself with status 0 instead of idling without a window.
TEST_F(StartUpTest, LaunchedProgramThatShowsNoWindowEnds) {
    auto source = platform::DataSources::find("MorvaneCompany");
    const auto pg =
        platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
    const QString line = QStringLiteral("Open=folder;FolderNo=1;Server=%1;Database=%2;"
                                        "UserName=%3;Password=%4;User.ID=anna;User.Pwd=secret")
                             .arg(source->server, source->database, pg.user, pg.password);
    ini("General", "ShortDateFormat", "dd/MMM/yyyy"); // no date-format question
    // The child process has no scripted answers, so a question box in it would wait until the
    // guard below expires.
    QProcess program;
    // Copies this process's environment and replaces just the platform plugin; offscreen lets Qt
    // run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // The line is one element of the argument list, so it reaches the program whole, with no shell
    // to split it at semicolons or blanks.
    program.start(test::buildPath(QStringLiteral(TARVIK_PATH)), {line});
    // A hang guard, not a timing: a program that idles is killed and fails here.
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        // Waits again after the kill, so that the process is gone and its error output is
        // collected before the assertion prints it.
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the launched program did not end: "
                       << program.readAllStandardError().toStdString();
    // Checked before the exit code, which means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// Server1 is not set, so its line is empty instead of left out. The list has three lines: the
// current server, "" and "Beta".
TEST_F(StartUpTest, ServerPickListOffersCurrentThenEachNumberedServer) {
    ini("General", "Servers", "2");
    ini("General", "Server2", "Beta");
    StartUp s(rt(), host, QString());
    s.parseCommandLine();
    s.readDatabaseSettings();
    const QString current = rt().vsServer;
    EXPECT_EQ(s.serverChoices(), (QStringList{current, QString(), "Beta"}));
    EXPECT_TRUE(s.databaseChoices().isEmpty());

    host.pickRow = 1; // the empty line leaves the server empty
    ASSERT_TRUE(s.pickServerAndDatabase());
    // A single caption, because a database list without choices is not shown.
    EXPECT_EQ(host.pickCaptions, QStringList{"Tarvik Servers"});
    EXPECT_EQ(rt().vsServer, QString());

    host.cancelPick = true;
    EXPECT_EQ(run(QString()), StartUp::Result::Ended);
    EXPECT_EQ(host.loginWindows, 0);
}

// The bound is 100: that count is accepted and 101 is refused. Fractions are cut, so 2.9 gives 2;
// negative numbers and plain text give 0. "inf" and "1e308" are refused, as no integer could hold
// them.
TEST_F(StartUpTest, AListCountBeyondTheBoundIsRefusedByName) {
    struct Case {
        const char *key;
        const char *value;
        bool refused;
        qint64 count; // when accepted
    };
    const Case cases[] = {{"Servers", "1e9", true, 0},    {"Databases", "101", true, 0},
                          {"Servers", "inf", true, 0},    {"Databases", "1e308", true, 0},
                          {"Servers", "100", false, 100}, {"Databases", "2.9", false, 2},
                          {"Servers", "-1e30", false, 0}, {"Databases", "many", false, 0}};
    for (const Case &c : cases) {
        // Both counts are reset, so a refused value from the case before cannot decide this one.
        ini("General", "Servers", "0");
        ini("General", "Databases", "0");
        ini("General", c.key, c.value);
        StartUp s(rt(), host, QString());
        s.parseCommandLine();
        if (!c.refused) {
            s.readDatabaseSettings();
            EXPECT_EQ(QString(c.key) == "Servers" ? rt().vlServers : rt().vlDatabases, c.count)
                << c.value;
            continue;
        }
        EXPECT_THROW(s.readDatabaseSettings(), platform::UserError) << c.key << " " << c.value;
        // A whole start-up says which setting is wrong and ends without any window.
        responder->clear();
        EXPECT_EQ(run(QString()), StartUp::Result::Ended) << c.value;
        ASSERT_EQ(responder->records().size(), 1u) << c.value;
        EXPECT_TRUE(responder->lastText().contains(QStringLiteral("General.") + c.key))
            << responder->lastText().toStdString();
        EXPECT_TRUE(responder->lastText().contains(c.value)) << c.value;
        EXPECT_TRUE(host.pickCaptions.isEmpty());
        EXPECT_EQ(host.loginWindows, 0);
    }
}

TEST_F(StartUpTest, DateFormatQuestionUnlessTheFormatIsTheProgramsOwn) {
    // A fixed date, so that the message can be compared word for word.
    const QDate today(2026, 4, 5);
    StartUp s(rt(), host, QString());
    EXPECT_TRUE(s.checkDateFormat(today)); // already dd/MMM/yyyy: no question
    EXPECT_TRUE(responder->records().empty());

    // Each format departs from dd/MMM/yyyy in one respect: a month in digits, dashes, or dots.
    // Even a different separator alone has to raise the question.
    for (const char *format : {"dd/MM/yyyy", "dd-MMM-yyyy", "dd.MMM.yyyy"}) {
        host.systemFormat = format;
        responder->queue(Answer::Cancel);
        EXPECT_FALSE(s.checkDateFormat(today)) << format;
        ASSERT_FALSE(responder->records().empty());
        EXPECT_EQ(responder->lastTitle(), "Morvane");
        EXPECT_EQ(responder->records().back().icon, platform::Icon::Critical);
    }
    // This text is from the last pass of the loop, hence the dots in the current format.
    EXPECT_EQ(responder->lastText(), "Date format is not compatible. Do you want to change?\n\n"
                                     "Current date format is 05.Apr.2026\n"
                                     "Morvane date format is 05/Apr/2026");
    responder->queue(Answer::Ok);
    EXPECT_TRUE(s.checkDateFormat(today));
    // A total of 1 also proves that the three cancelled questions changed nothing.
    EXPECT_EQ(host.formatSet, 1);
}

// Keys are compared without regard to letter case, so "Server" and "server" in the first line are
// duplicates.
TEST_F(StartUpTest, ErrorsEndStartUpWithTheirMessageButNeverShowThePassword) {
    // A duplicate key in the parameter string.
    EXPECT_EQ(run("Server=A;server=B"), StartUp::Result::Ended);
    EXPECT_EQ(responder->lastTitle(), "Tarvik");
    EXPECT_EQ(responder->records().back().icon, platform::Icon::Information);

    // A database that does not exist, reached with a password from the command line.
    ini("General", "Backend", "SQLite");
    responder->clear();
    EXPECT_EQ(run("Open=Folder;Database=missing.db;UserName=u;Password=Sw0rdfish;User.ID=anna"),
              StartUp::Result::Ended);
    // Exactly one message: the failure must not be reported a second time on its way out of
    // start-up.
    ASSERT_EQ(responder->records().size(), 1u);
    EXPECT_FALSE(responder->lastText().contains("Sw0rdfish"));
    EXPECT_TRUE(responder->lastText().contains("missing.db"));
    EXPECT_EQ(host.loginWindows, 0);
}

} // namespace
