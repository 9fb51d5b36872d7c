/*
 * Checks what opening a company does to the run-time state, the main window and the company
 * connection. The database fixture supplies a system database with the company list and a company
 * database with the years; tests add rows to both, call OpenCompany and read the result from rt().
 * The company row gives the name, path and first dates, and a matching year row then replaces the
 * dates and the closed flag. Further tests cover the demo company, the unloading of company forms
 * and the Excel connection, which need no database.
 */
#include "core/session/CompanyContext.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormRegistry.h"
#include "platform/DataSources.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"
#include "support/ui/RecordingMainWindow.h"

#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::core;
using platform::ScriptedResponder;

namespace {

class OpenCompanyTest : public test::DatabaseTest {
protected:
    // A skip in the base SetUp returns from that method alone, so it has to be asked for here
    // before db() or system() is touched. The data sources are registered before any test opens a
    // company, since the company connection is made through them.
    void SetUp() override {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetRunTimeState();
        db().registerDataSources();
        rt().voConSystem = system();
        rt().mainWindow = &window_;
        if (db().backend() == platform::Backend::Postgres) {
            // The database login the company connection is opened with.
            const auto pg =
                platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
            rt().vsDbUser = pg.user;
            rt().vsDbPassword = pg.password;
        }
    }
    // The state holds database connections, so it is reset while the test database still exists;
    // the base class takes that down afterwards.
    void TearDown() override {
        resetRunTimeState();
        test::DatabaseTest::TearDown();
    }
    // The row goes into the system database. TICKETREG and INVwAIRTAX are left NULL on purpose, so
    // that a test can see how missing switches are read; AutoCode is 1 as the contrast.
    void addCompany(const QString &code, const QString &head, const QString &path,
                    const QDate &start, const QDate &end, int multiList = 0) {
        system().exec(QStringLiteral("INSERT INTO QEL0000 (COCODE, CHEAD, CPATH, SDATE, EDATE, "
                                     "AutoCode, TICKETREG, INVwAIRTAX, CMULTY_LIST, CPRINT_TOFILE) "
                                     "VALUES (?, ?, ?, ?, ?, 1, NULL, NULL, ?, 0)"),
                      {code, head, path, start, end, multiList});
    }
    // Years live in the company's own database, not beside the company list, so OpenCompany can
    // read them only after the company connection is open.
    void addYear(const QString &yearId, const QDate &start, const QDate &end, int closed) {
        company().exec(
            QStringLiteral(
                "INSERT INTO QEL0001 (YEARID, SDATE, EDATE, YRCLOSEDYN) VALUES (?, ?, ?, ?)"),
            {yearId, start, end, closed});
    }
    test::RecordingMainWindow window_;
    ScriptedResponder messages_;
};

TEST_F(OpenCompanyTest, SetsTheCompanyAndItsYearFromBothRows) {
    // The two rows disagree on purpose: the company row runs from January to December 2024, the
    // year row from April 2024 to March 2025. The dates expected below can therefore only come
    // from the year row.
    addCompany("001", "Alpha Travel", db().companyPath(), {2024, 1, 1}, {2024, 12, 31}, 2);
    addYear("2024", {2024, 4, 1}, {2025, 3, 31}, 1);
    // A travel search left over from the previous company must be gone after the switch, both the
    // flag and its SQL.
    rt().vbTravelSearch = true;
    rt().vsTravelSearchSQL = "SELECT 1";

    OpenCompany("001");

    const RunTimeState &s = rt();
    EXPECT_EQ(s.vsCHEAD, "Alpha Travel");
    EXPECT_EQ(s.vsCSTREET1, "");
    EXPECT_EQ(s.vsYEARID, "2024");
    EXPECT_EQ(s.vdSDATE, QDate(2024, 4, 1));
    EXPECT_EQ(s.vdEDATE, QDate(2025, 3, 31));
    EXPECT_EQ(s.vdReportFrom, QDate(2024, 4, 1));
    EXPECT_EQ(s.vdReportTo, QDate(2025, 3, 31));
    EXPECT_TRUE(s.vbYRCLOSEDYN);
    EXPECT_TRUE(s.vbAutoCode);
    // NULL in the row is read as off: false here and 0 for the next switch.
    EXPECT_FALSE(s.vbTICKETREG);
    EXPECT_EQ(s.vbINVwAIRTAX, 0);
    // The row holds 2, and the switch keeps no more than whether the value differs from zero.
    EXPECT_TRUE(s.vbCMULTY_LIST);
    EXPECT_FALSE(s.vbCPRINT_TOFILE);
    EXPECT_EQ(s.vsCompanyDatabase, db().companyPath());
    EXPECT_FALSE(s.vbTravelSearch);
    EXPECT_FALSE(s.vsTravelSearchSQL.isValid());
    EXPECT_TRUE(s.vbVATMode);
    EXPECT_TRUE(s.vbSalesShortGrid);
    EXPECT_EQ(s.viProductSearchBy, 2);
    EXPECT_EQ(s.vlHighlightColour, 0xFF9697u);
    EXPECT_EQ(s.vvPrnBoldOn, QString(QChar(27)) + "E");
    EXPECT_EQ(s.vvPrnEliteCondensed, QString(QChar(27)) + "M" + QChar(15));
    EXPECT_EQ(window_.caption_, "Alpha Travel ..... Financial Year From 01/Apr/2024 - 31/Mar/2025");
    EXPECT_TRUE(window_.toolbarEnabled_);
    EXPECT_TRUE(window_.menusEnabled_);
    EXPECT_TRUE(messages_.records().empty()) << messages_.lastText().toStdString();

    // The company connection reaches the company's own tables, through the data source Morvane.
    ASSERT_TRUE(s.voConData.isOpen());
    EXPECT_EQ(s.voConData.scalar("SELECT COUNT(*) FROM QEL0001").toInt(), 1);
    // ...and, as on the system connection, the company list.
    EXPECT_EQ(s.voConData.scalar("SELECT COUNT(*) FROM QEL0000").toInt(), 1);
    const auto source = platform::DataSources::find("Morvane");
    ASSERT_TRUE(source);
    // Morvane is the source the open company is reached through, and it must use the same driver
    // as MorvaneCompany on either backend.
    EXPECT_EQ(source->driver, platform::DataSources::find("MorvaneCompany")->driver);
}

// With no year row the year ID is the year of the company's start date, 2025, and the company's
// dates stand. The closed flag is not cleared: it keeps the true set before the call, so it can
// carry over from the company opened earlier.
TEST_F(OpenCompanyTest, WithoutTheYearRowKeepsTheCompanyDatesAndTheClosedFlag) {
    addCompany("002", "Beta", db().companyPath(), {2025, 1, 1}, {2025, 12, 31});
    rt().vbYRCLOSEDYN = true;
    OpenCompany("002");
    EXPECT_EQ(rt().vsYEARID, "2025");
    EXPECT_EQ(rt().vdSDATE, QDate(2025, 1, 1));
    EXPECT_EQ(rt().vdEDATE, QDate(2025, 12, 31));
    EXPECT_TRUE(rt().vbYRCLOSEDYN);
    EXPECT_FALSE(rt().vbCMULTY_LIST);
    EXPECT_TRUE(rt().voConData.isOpen());
}

// With vbYearChange set, the year already in the state picks the year row. Company 001 starts in
// 2024, so an ordinary opening would go back to 2024; here 2025 stays and its dates and open flag
// are loaded.
TEST_F(OpenCompanyTest, YearChangeModeKeepsTheYearAndTheConnection) {
    addCompany("001", "Alpha", db().companyPath(), {2024, 1, 1}, {2024, 12, 31});
    addYear("2024", {2024, 1, 1}, {2024, 12, 31}, 1);
    addYear("2025", {2025, 1, 1}, {2025, 12, 31}, 0);
    OpenCompany("001");
    // The connection name serves as the identity of the connection: an equal name after the second
    // call shows that it was not opened anew.
    const QString connection = rt().voConData.connectionName();

    rt().vbYearChange = true;
    rt().vsYEARID = "2025";
    OpenCompany("001");
    EXPECT_EQ(rt().voConData.connectionName(), connection);
    EXPECT_EQ(rt().vsYEARID, "2025");
    EXPECT_EQ(rt().vdSDATE, QDate(2025, 1, 1));
    EXPECT_FALSE(rt().vbYRCLOSEDYN);
    EXPECT_EQ(window_.caption_, "Alpha ..... Financial Year From 01/Jan/2025 - 31/Dec/2025");
}

// A code without a row leaves the name, dates and connection as they were, yet the code after the
// lookup still runs. The caption is thus rebuilt from the previous company's values and the fixed
// switches are set.
TEST_F(OpenCompanyTest, UnknownCodeChangesOnlyTheCaptionAndSwitches) {
    rt().vsCHEAD = "Previous";
    rt().vdSDATE = QDate(2023, 1, 1);
    rt().vdEDATE = QDate(2023, 12, 31);
    OpenCompany("999");
    EXPECT_EQ(rt().vsCHEAD, "Previous");
    EXPECT_FALSE(rt().voConData.isOpen());
    EXPECT_EQ(window_.caption_, "Previous ..... Financial Year From 01/Jan/2023 - 31/Dec/2023");
    EXPECT_TRUE(rt().vbVATMode);
    EXPECT_TRUE(messages_.records().empty());
}

TEST_F(OpenCompanyTest, AMissingCompanyDatabaseIsReportedNotCreated) {
    // A missing database is a file path on SQLite and a schema name on PostgreSQL.
    const QString missing = db().backend() == platform::Backend::Sqlite
                                ? db().folder() + "/0009/Company.db"
                                : QStringLiteral("co_missing_schema");
    addCompany("009", "Gamma", missing, {2026, 1, 1}, {2026, 12, 31});
    OpenCompany("009");
    EXPECT_FALSE(rt().voConData.isOpen());
    // The company row is read before the connection is tried, so name and caption already belong
    // to the new company although no connection is open.
    EXPECT_EQ(rt().vsCHEAD, "Gamma");
    EXPECT_EQ(window_.caption_, "Gamma ..... Financial Year From 01/Jan/2026 - 31/Dec/2026");
    ASSERT_EQ(messages_.records().size(), 1u);
    EXPECT_TRUE(messages_.lastText().contains("cannot be found"))
        << messages_.lastText().toStdString();
    EXPECT_EQ(messages_.lastTitle(), "Tarvik");
    // SQLite by default creates a file that does not exist when it is opened, so a mistyped path
    // could quietly become an empty company. The file must still be absent.
    EXPECT_FALSE(QFileInfo::exists(db().folder() + "/0009/Company.db"));
}

TEST_F(OpenCompanyTest, MultiListSwitchIsTrueUnlessZero) {
    addCompany("001", "Alpha", db().companyPath(), {2026, 1, 1}, {2026, 12, 31});
    // The company is opened again for each value because the switch is read from the row on
    // opening. Going from 0 to 1 shows the change, and 2 shows that the test is for non-zero, not
    // for 1.
    for (const auto &[value, expected] : {std::pair{0, false}, {1, true}, {2, true}}) {
        system().exec("UPDATE QEL0000 SET CMULTY_LIST = ? WHERE COCODE = '001'", {value});
        OpenCompany("001");
        EXPECT_EQ(rt().vbCMULTY_LIST, expected) << value;
    }
}

// The demo company has a fixed name and year and is opened here without any database, so no
// connection results. The two blanks after Version are part of the caption.
TEST(OpenCompanyDemo, DemoDataHasItsOwnCaptionAndYear) {
    resetRunTimeState();
    test::RecordingMainWindow window;
    rt().mainWindow = &window;
    OpenCompany("DemoData");
    EXPECT_EQ(window.caption_, "Demo Version  ..... Financial Year From 01/Jan/2005 - 31/Dec/2005");
    EXPECT_EQ(rt().vsYEARID, "2005");
    EXPECT_EQ(rt().vdReportTo, QDate(2005, 12, 31));
    EXPECT_TRUE(rt().vbCMULTY_LIST);
    EXPECT_TRUE(rt().vsCompanyDatabase.endsWith("DemoData.db"));
    EXPECT_FALSE(rt().voConData.isOpen());
    // The state still points at the local window, which is destroyed when the test ends, so the
    // pointer has to be dropped first.
    resetRunTimeState();
}

TEST(UnloadCompanyForms, ClosesTheCompanyFormsInOrderAndLeavesTheOthers) {
    resetRunTimeState();
    QStringList closed;
    auto &registry = FormRegistry::instance();
    for (const char *name : {"FList", "FSubList", "FFolder", "FUpload", "FMain"}) {
        const QString n = QString::fromLatin1(name);
        // The destroyed signal adds the form's name to the list, so the list shows the order in
        // which forms really went away, not the order of requests.
        registry.registerForm(n, [n, &closed] {
            auto *w = new QWidget;
            w->setObjectName(n);
            QObject::connect(w, &QObject::destroyed, [n, &closed] { closed << n; });
            return w;
        });
    }
    UnloadCompanyForms(); // none loaded: nothing happens
    EXPECT_TRUE(closed.isEmpty());

    // The forms are loaded in another order than the one expected on closing. A match below
    // therefore shows that the closing order is fixed and does not follow the loading order.
    for (const char *name : {"FUpload", "FMain", "FFolder", "FSubList", "FList"})
        GetFormByName(QString::fromLatin1(name));
    rt().voSubList = registry.loadedForm("FSubList");
    UnloadCompanyForms();
    EXPECT_EQ(closed, (QStringList{"FList", "FSubList", "FFolder", "FUpload"}));
    // The state keeps its own pointer to the sub list, which must be null once that form is gone.
    EXPECT_EQ(rt().voSubList, nullptr);
    EXPECT_NE(registry.loadedForm("FMain"), nullptr);
    // FMain survives the unloading, and its destroyed handler writes to the local list, so it has
    // to be unloaded while that list still exists.
    registry.unloadForm("FMain");
    resetRunTimeState();
}

// Three blanks count as no path and give false without a message. A real path also gives false,
// but with one message, and the Excel connection stays closed in both cases.
TEST(OpenExcelConnection, BlankPathGivesFalseSilentlyOtherPathsAreRefused) {
    ScriptedResponder messages;
    EXPECT_FALSE(OpenExcelConnection("   "));
    EXPECT_TRUE(messages.records().empty());
    EXPECT_FALSE(OpenExcelConnection("/tmp/parties.xls"));
    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_FALSE(rt().voConExcel.isOpen());
}

} // namespace
