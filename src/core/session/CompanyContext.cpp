/*
 * Makes one company current by filling the shared run-time state and opening its database.
 * OpenCompany looks the company up over the system connection, readCompanyRow copies its values,
 * and OpenCompanyConnection builds the data source, registers it, opens it, upgrades its schema
 * and stores it as voConData; the year's own row is read after that. A UserError on this path is
 * caught and kept, so later steps still run. Apart from that path, the code opens the workbench
 * spreadsheet and drives the hourglass.
 */
#include "core/session/CompanyContext.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/DataSources.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <optional>

namespace tarvik::core::inline session {

using platform::DataSource;
using platform::DataSources;
using platform::Db;
using platform::Row;
using platform::UserError;

namespace {

// A column read as the company opening does: a missing column or Null leaves the value alone.
bool readDate(const Row &row, const char *column, QDate *out) {
    const QDate d = row.date(QLatin1String(column));
    if (!d.isValid())
        return false;
    *out = d;
    return true;
}

bool hasValue(const Row &row, const char *column) {
    return row.has(QLatin1String(column)) && !row.isNull(QLatin1String(column));
}

// Runs on every company opening, demo included, so a travel search left from the previous company
// is cleared here.
void setFixedSwitches(RunTimeState &s) {
    s.vbVATMode = true;
    s.vbBatchStock = false;
    s.vbSalesShortGrid = true;
    s.vbCategoryColour = true;
    s.viProductSearchBy = 2;
    s.vlHighlightColour = 0xFF9697; // rgb(255, 150, 151)
    s.vbReloadFolder = false;
    s.vbRefreshTravelList = false;
    s.vbTravelSearch = false;
    s.vsTravelSearchSQL.clear();
    s.vsStatementCaption2.clear();
}

// Each code is a string of characters for the printer: bold on is the two characters 27 and E, and
// wide condensed is 14 followed by 15.
void setPrinterCodes(RunTimeState &s) {
    const QChar esc(27);
    s.vvPrnDoubleWidth = QString(QChar(14));
    s.vvPrnCondensed = QString(QChar(15));
    s.vvPrnWideCondensed = QString(QChar(14)) + QChar(15);
    s.vvPrnCondensedOff = QString(QChar(18));
    s.vvPrnBoldOn = QString(esc) + QLatin1Char('E');
    s.vvPrnBoldOff = QString(esc) + QLatin1Char('F');
    s.vvPrnUnderlineOn = QString(esc) + QLatin1String("-1");
    s.vvPrnUnderlineOff = QString(esc) + QLatin1String("-0");
    s.vsPrnElite = QString(esc) + QLatin1Char('M');
    s.vvPrnEliteCondensed = QString(esc) + QLatin1Char('M') + QChar(15);
    // Code 205 of the printers' code page is the double horizontal line.
    s.vvPrnDoubleLine = QString(QChar(0x2550));
}

// Reads the company row; step errors are kept for the one message at the end.
void readCompanyRow(RunTimeState &s, const Row &co, std::optional<QString> &error) {
    if (s.mainWindow)
        s.mainWindow->setToolbarEnabled(true);
    if (hasValue(co, "CHEAD"))
        s.vsCHEAD = co.text(QStringLiteral("CHEAD"));
    if (co.has(QStringLiteral("CSTREET1")))
        s.vsCSTREET1 = co.text(QStringLiteral("CSTREET1"));
    // Report dates follow the company's dates here and again when the year row supplies its own,
    // so the year row wins.
    if (readDate(co, "SDATE", &s.vdSDATE))
        s.vdReportFrom = s.vdSDATE;
    if (readDate(co, "EDATE", &s.vdEDATE))
        s.vdReportTo = s.vdEDATE;
    // The company's database is its own file or schema, named by CPATH.
    if (co.has(QStringLiteral("CPATH")))
        s.vsCompanyDatabase = co.text(QStringLiteral("CPATH"));
    if (hasValue(co, "AutoCode"))
        s.vbAutoCode = co.integer(QStringLiteral("AutoCode")) == 1;
    s.vbTICKETREG = co.integer(QStringLiteral("TICKETREG")) == 1;
    if (co.has(QStringLiteral("INVwAIRTAX")))
        s.vbINVwAIRTAX = int(co.integer(QStringLiteral("INVwAIRTAX")));

    // On a year change the year id already in the state and the open connection are kept.
    // Otherwise the id comes from the start date's year, 1 April 2024 giving 2024, and the
    // connection is reopened before the year row is looked up by that id.
    if (!s.vbYearChange) {
        if (s.vdSDATE.isValid())
            s.vsYEARID = QString::number(s.vdSDATE.year());
        try {
            OpenCompanyConnection(s.vsCompanyDatabase);
        } catch (const UserError &e) {
            // Only the first error is told; later ones follow from it.
            if (!error)
                error = e.message();
            else
                platform::logIgnored(platform::logSession(), QStringLiteral("Opening the company"),
                                     e.message());
        }
    }

    // A failed opening leaves voConData closed, because OpenCompanyConnection closes it first, so
    // the year row is then skipped instead of being read from the previous company.
    if (s.voConData.isOpen()) {
        try {
            const auto year = s.voConData.row(
                QStringLiteral("SELECT * FROM QEL0001 WHERE YEARID = ?"), {s.vsYEARID});
            if (year) {
                if (hasValue(*year, "YEARID"))
                    s.vsYEARID = QString::number(year->integer(QStringLiteral("YEARID")));
                if (readDate(*year, "SDATE", &s.vdSDATE))
                    s.vdReportFrom = s.vdSDATE;
                if (readDate(*year, "EDATE", &s.vdEDATE))
                    s.vdReportTo = s.vdEDATE;
                if (hasValue(*year, "YRCLOSEDYN"))
                    s.vbYRCLOSEDYN = year->integer(QStringLiteral("YRCLOSEDYN")) != 0;
            }
        } catch (const UserError &e) {
            // Only the first error is told; later ones follow from it.
            if (!error)
                error = e.message();
            else
                platform::logIgnored(platform::logSession(), QStringLiteral("Opening the company"),
                                     e.message());
        }
    }

    if (hasValue(co, "CMULTY_LIST"))
        s.vbCMULTY_LIST = co.integer(QStringLiteral("CMULTY_LIST")) != 0;
    if (hasValue(co, "CPRINT_TOFILE"))
        s.vbCPRINT_TOFILE = co.integer(QStringLiteral("CPRINT_TOFILE")) != 0;
}

// Fills the state from fixed values for the calendar year 2005, without reading a company row or
// touching voConData.
void openDemoData(RunTimeState &s) {
    if (s.mainWindow)
        s.mainWindow->setToolbarEnabled(true);
    s.vsCHEAD = QStringLiteral("Demo Version ");
    s.vsCSTREET1 = QStringLiteral("Leicester");
    s.vsYEARID = QStringLiteral("2005");
    s.vdSDATE = s.vdReportFrom = QDate(2005, 1, 1);
    s.vdEDATE = s.vdReportTo = QDate(2005, 12, 31);
    s.vsCompanyDatabase = demoDataFile();
    s.vbCMULTY_LIST = true;
}

QString uniqueConnectionName() {
    static int counter = 0;
    return QStringLiteral("voConData_%1").arg(++counter);
}

} // namespace

QString demoDataFile() {
    return platform::programFile(QStringLiteral("DemoData.db"));
}

void OpenCompany(const QString &companyCode) {
    RunTimeState &s = rt();
    std::optional<QString> error;

    if (companyCode == QLatin1String("DemoData")) {
        openDemoData(s);
    } else {
        std::optional<Row> co;
        try {
            co = s.voConSystem.row(QStringLiteral("SELECT * FROM QEL0000 WHERE COCODE = ?"),
                                   {companyCode});
        } catch (const UserError &e) {
            error = e.message();
        }
        if (co)
            readCompanyRow(s, *co, error);
    }

    // Without a company row the caption keeps the previous company's name and dates.
    if (s.mainWindow)
        s.mainWindow->setMainCaption(s.vsCHEAD + QStringLiteral(" ..... Financial Year From ") +
                                     platform::dates::toDisplay(s.vdSDATE) + QStringLiteral(" - ") +
                                     platform::dates::toDisplay(s.vdEDATE));
    setFixedSwitches(s);
    if (s.mainWindow)
        s.mainWindow->setCompanyMenusEnabled(true);
    setPrinterCodes(s);
    // Seconds since midnight, 09:30 being 34200. A changed value makes AlertClock::due start its
    // count afresh.
    s.vvLastAlertCheck = QTime::currentTime().msecsSinceStartOfDay() / 1000;

    if (error)
        platform::Messages::inform(*error, programTitle());
}

// Only describes the source; registering and opening are left to OpenCompanyConnection. On
// PostgreSQL the companies share the system database and differ by schema, so a CPATH of co1
// becomes schema co1; on SQLite the CPATH names a database file. The name is checked here, before
// anything is registered.
DataSource companySource(const DataSource &system, const QString &cpath) {
    DataSource company;
    company.name = QString::fromLatin1(DataSources::CompanySource);
    company.driver = system.driver;
    company.server = system.server;
    const QString name = cpath.trimmed();
    if (DataSources::isPostgres(system.driver)) {
        if (!platform::dialect::isIdentifier(name))
            throw UserError(QStringLiteral("The company database cannot be found: %1").arg(name));
        company.database = system.database;
        company.schema = name;
        return company;
    }
    // CPATH is relative to the program folder; an older installation's absolute path opens too.
    const QString path = platform::programPath(name);
    // Opening a missing file would make an empty database in its place.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw UserError(QStringLiteral("The company database cannot be found: %1").arg(name));
    // Registered as CPATH keeps it, by its place in the program folder.
    company.database = platform::keptProgramPath(path);
    return company;
}

Db openCompanyDatabase(const DataSource &system, const DataSource &company, const QString &user,
                       const QString &password, const QString &connectionName) {
    QStringList extraSchemas;
    // The system schema is added only when it differs from the company's, ignoring case, so the
    // search path does not name it twice.
    if (!system.schema.isEmpty() && system.schema.compare(company.schema, Qt::CaseInsensitive) != 0)
        extraSchemas << system.schema;
    Db con =
        DataSources::open(company, user, password, connectionName,
                          DataSources::isPostgres(company.driver) ? extraSchemas : QStringList());
    if (con.backend() == platform::Backend::Postgres) {
        // PostgreSQL accepts a search path naming a schema that does not exist, so the schema is
        // looked up explicitly. The catalogue holds unquoted names in lower case, hence toLower.
        if (!con.scalar(QStringLiteral("SELECT 1 FROM information_schema.schemata "
                                       "WHERE schema_name = ?"),
                        {company.schema.toLower()})
                 .isValid())
            throw UserError(
                QStringLiteral("The company database cannot be found: %1").arg(company.schema));
        return con;
    }
    // The registry keeps both files by their place in the program folder.
    const QString systemPath = platform::programPath(system.database);
    const QFileInfo systemFile(systemPath);
    // Canonical paths resolve links and relative parts, so a company file that is the system file
    // itself is not attached a second time. An empty name or a missing system file also skips the
    // attachment.
    if (!system.database.isEmpty() && systemFile.isFile() &&
        systemFile.canonicalFilePath() !=
            QFileInfo(platform::programPath(company.database)).canonicalFilePath())
        con.attachSqlite(systemPath, QStringLiteral("morvane_system"), Db::Attach::ReadOnly);
    return con;
}

void OpenCompanyConnection(const QString &database) {
    RunTimeState &s = rt();
    // Closed before the steps that can throw, so a failed opening does not leave the previous
    // company's data open under the new company's state.
    s.voConData.close();

    DataSource system;
    // The registered system source comes first; without one it is put together from the run-time
    // state, and its schema then stays empty, which adds no extra schema later.
    if (auto found = DataSources::find(QString::fromLatin1(DataSources::SystemSource))) {
        system = *found;
    } else {
        system.driver = s.vsBackend;
        system.server = s.vsServer;
        system.database = s.vsDatabase;
    }
    const DataSource company = companySource(system, database);
    DataSources::registerSource(company);
    Db con =
        openCompanyDatabase(system, company, s.vsDbUser, s.vsDbPassword, uniqueConnectionName());
    // The upgrade runs before the connection is stored, so voConData is set only to a database
    // whose upgrade did not throw.
    platform::schema::upgrade(con, platform::schema::Family::Company);
    s.voConData = con;
}

bool OpenExcelConnection(const QString &path) {
    // A blank path returns before the close, so a workbook already open stays open. A failed
    // opening, in contrast, has already closed it.
    if (path.trimmed().isEmpty())
        return false;
    rt().voConExcel.close();
    try {
        rt().voConExcel.open(path);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), programTitle());
        return false;
    }
    return true;
}

WaitPointer::WaitPointer() {
    // set_ remembers that this object turned the cursor on, so the destructor does not reset a
    // window that appeared later.
    if (rt().mainWindow) {
        rt().mainWindow->setWaitCursor(true);
        set_ = true;
    }
}

WaitPointer::~WaitPointer() {
    if (set_ && rt().mainWindow)
        rt().mainWindow->setWaitCursor(false);
}

} // namespace tarvik::core::inline session
