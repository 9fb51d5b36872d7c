/*
 * Takes the program from its settings and command line to an open window, or ends it with a
 * message or a cancel. run() drives the steps in a fixed order, because each builds on the results
 * that earlier ones left in the shared RunTimeState: the connection needs the chosen server and
 * database, and the default company needs the connection. A non-empty Open parameter selects
 * launch mode, which takes the connection details from the command line and skips the pick lists.
 * Pick lists, login and main windows are reached through StartUpHost, so the steps themselves
 * create no window of that kind.
 */
#include "core/session/StartUp.h"

#include "core/session/ProgramTitle.h"
#include "core/session/QueryString.h"
#include "platform/DataSources.h"
#include "platform/Dates.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace tarvik::core::inline session {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::ReadIni;

namespace {
QString ini(const QString &section, const QString &key, const QString &defaultValue) {
    return ReadIni(platform::settingsFile(), section, key, defaultValue);
}
const QString General = QStringLiteral("General");

// A count of numbered keys in the settings file, as a whole number (0 for a text that is no
// number). One beyond StartUp::MaxListedChoices is refused with a message naming the key, so a
// mistyped count never has start-up read keys without end.
qint64 listCount(const QString &key) {
    const QString text = ini(General, key, QStringLiteral("0")).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return 0;
    if (!std::isfinite(value) || value >= double(StartUp::MaxListedChoices + 1))
        throw platform::UserError(
            QStringLiteral("The setting %1 in %2 is \"%3\"; it must be a number from 0 to %4.")
                .arg(General + QLatin1Char('.') + key, platform::settingsFile(), text)
                .arg(StartUp::MaxListedChoices));
    // Negative numbers and fractions below 1 give 0, which means that no list is offered; "3.7"
    // gives 3.
    return value < 1 ? 0 : qint64(value);
}
} // namespace

// Defined here so that the header needs just a forward declaration. The shared_ptr takes its
// deleter where the object is made, so StartUp can be destroyed in places where this type is
// incomplete.
struct StartUp::Parameters {
    QueryString query;
};

StartUp::StartUp(RunTimeState &state, StartUpHost &host, QString commandLine)
    : state_(state), host_(host), commandLine_(std::move(commandLine)) {}

bool StartUp::setupInstalled() {
    // A missing key counts as "No", so an empty settings file leads to the set-up companion.
    return ini(QStringLiteral("QelServer"), QStringLiteral("Installed"), QStringLiteral("No"))
               .toUpper() == QLatin1String("YES");
}

bool StartUp::switchOn(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A word such as "Yes" or "True" is no number and leaves the switch off; "1", "-1" and "0.5"
    // turn it on.
    return ok && value != 0;
}

void StartUp::readCompanionSwitches() {
    const QString section = QStringLiteral("DOTNET");
    const QString off = QStringLiteral("0");
    state_.vbExtInbox = switchOn(ini(section, QStringLiteral("Inbox"), off));
    state_.vbExtPassengerProfile = switchOn(ini(section, QStringLiteral("PassengerProfile"), off));
    state_.vbExtCustomer = switchOn(ini(section, QStringLiteral("Customer"), off));
    state_.vbExtAgentCommission =
        switchOn(ini(section, QStringLiteral("AgentCommissiononInvoice"), off));
    state_.vbExtTOVU = switchOn(ini(section, QStringLiteral("TOVU"), off));
    state_.vbExtAirways = switchOn(ini(section, QStringLiteral("Airways"), off));
    state_.vbExtCannedMessage = switchOn(ini(section, QStringLiteral("CannedMessage"), off));
}

void StartUp::parseCommandLine() {
    // Both fields are reset first, so a repeated call with an empty command line leaves no earlier
    // parameters behind.
    launchMode_ = false;
    parameters_.reset();
    if (commandLine_.isEmpty())
        return;
    auto parameters = std::make_shared<Parameters>();
    // Stored before the text is parsed because parameter() below reads through parameters_. If
    // setQuery raises, launchMode_ is still false.
    parameters_ = parameters;
    parameters->query.setQuery(commandLine_);
    // Without a value for Open the program starts normally, though the other parameters can still
    // be read.
    launchMode_ = !parameter(QStringLiteral("Open")).isEmpty();
}

QString StartUp::parameter(const QString &key) const {
    return parameters_ ? parameters_->query.Item(key) : QString();
}

void StartUp::readDatabaseSettings() {
    // In launch mode the server, database and user come from the command line with no fall-back to
    // the settings file: a missing key leaves an empty text. Type and Backend are read from the
    // settings file in both modes.
    if (launchMode_) {
        state_.vsServer = parameter(QStringLiteral("Server"));
        state_.vsDatabase = parameter(QStringLiteral("Database"));
        state_.vsDbUser = parameter(QStringLiteral("UserName"));
        state_.vsDbPassword = parameter(QStringLiteral("Password"));
        // With both counts at 0 no numbered server or database is on offer in this mode.
        state_.vlServers = 0;
        state_.vlDatabases = 0;
        state_.vsType = ini(General, QStringLiteral("Type"), QStringLiteral("Travel"));
        state_.vsBackend = ini(General, QStringLiteral("Backend"), QStringLiteral("SQL Server"));
        return;
    }
    state_.vsBackend = ini(General, QStringLiteral("Backend"), QStringLiteral("SQL Server"));
    state_.vsServer = ini(General, QStringLiteral("Server"), QStringLiteral("(Local)"));
    state_.vsDbUser = ini(General, QStringLiteral("UID"), QStringLiteral("Morvane"));
    state_.vsDbPassword = ini(General, QStringLiteral("PWD"), QString());
    state_.vlServers = listCount(QStringLiteral("Servers"));
    state_.vsType = ini(General, QStringLiteral("Type"), QStringLiteral("Travel"));
    state_.vlDatabases = listCount(QStringLiteral("Databases"));
    state_.vsDatabase = ini(General, QStringLiteral("Database"), QStringLiteral("ZARORAD"));
}

QStringList StartUp::choices(const QString &current, const QString &keyWord, qint64 count) const {
    QStringList lines;
    if (count <= 0)
        return lines;
    // The current value leads the list, followed by the numbered keys. With a count of 2 the
    // server list has three lines: the current server, Server1 and Server2. A numbered key that is
    // missing shows as an empty line.
    lines << current;
    for (qint64 i = 1; i <= count; ++i)
        lines << ini(General, keyWord + QString::number(i), QString());
    return lines;
}

QStringList StartUp::serverChoices() const {
    return launchMode_ ? QStringList()
                       : choices(state_.vsServer, QStringLiteral("Server"), state_.vlServers);
}

QStringList StartUp::databaseChoices() const {
    return launchMode_ ? QStringList()
                       : choices(state_.vsDatabase, QStringLiteral("Database"), state_.vlDatabases);
}

bool StartUp::pickServerAndDatabase() {
    // An empty list means there is nothing to ask, and the value from the settings stays. Cancel
    // in either list stops start-up; a server chosen before a cancelled database list remains in
    // the state.
    if (const QStringList lines = serverChoices(); !lines.isEmpty()) {
        auto chosen = host_.pickFromList(QString::fromLatin1(ServersCaption), lines);
        if (!chosen)
            return false;
        state_.vsServer = *chosen;
    }
    if (const QStringList lines = databaseChoices(); !lines.isEmpty()) {
        auto chosen = host_.pickFromList(QString::fromLatin1(DatabasesCaption), lines);
        if (!chosen)
            return false;
        state_.vsDatabase = *chosen;
    }
    return true;
}

void StartUp::openSystemConnection() {
    // Keeps the database name as chosen. Further down source.database may be replaced by a file
    // path, while the state goes on holding the name.
    state_.vsStartDatabase = state_.vsDatabase;
    platform::DataSource source;
    source.name = QString::fromLatin1(platform::DataSources::SystemSource);
    source.driver = state_.vsBackend;
    source.server = state_.vsServer;
    source.database = state_.vsStartDatabase;
    // A driver that isPostgres does not accept is handled as a file database.
    if (platform::DataSources::isPostgres(source.driver)) {
        source.schema = ini(General, QStringLiteral("Schema"), QString());
    } else {
        // An SQLite database is a file; a relative name lies in the program folder. Opening a
        // missing file would quietly create an empty database.
        QFileInfo file(QDir(platform::programFolder()), source.database);
        // The empty name needs its own test: joined to the program folder it would stand for the
        // folder itself, which exists.
        if (source.database.isEmpty() || !file.exists())
            throw platform::UserError(
                QStringLiteral("The database %1 cannot be found.").arg(source.database));
        // Registered by its place in the program folder, so that a companion started in a
        // copied installation reads the copy.
        source.database = platform::keptProgramPath(file.absoluteFilePath());
    }
    // The source must be registered before open() below looks it up by the same name.
    platform::DataSources::registerSource(source);
    // The earlier connection is closed before another is opened under the same connection name.
    state_.voConSystem.close();
    state_.voConSystem = platform::DataSources::open(
        QString::fromLatin1(platform::DataSources::SystemSource), state_.vsDbUser,
        state_.vsDbPassword, QStringLiteral("voConSystem"));
    // Runs straight after opening, so the later steps that query this connection meet the upgraded
    // tables.
    platform::schema::upgrade(state_.voConSystem, platform::schema::Family::System);
}

bool StartUp::login() {
    if (launchMode_) {
        const QString user = parameter(QStringLiteral("User.ID"));
        if (user.isEmpty())
            return true; // no login step; whatever follows opens no window
        // A refused silent login is not the end: control falls through to the login window, where
        // the user can still sign in.
        if (host_.silentLogin(user, parameter(QStringLiteral("User.Pwd"))))
            return true;
    }
    host_.showLoginWindow();
    // The window returns nothing itself, so its outcome is read from the shared state.
    return state_.vbLoggedIn;
}

QString StartUp::dateFormatQuestion(const QDate &today, const QString &systemText) {
    return QStringLiteral("Date format is not compatible. Do you want to change?\n\n"
                          "Current date format is ") +
           systemText + QStringLiteral("\nMorvane date format is ") +
           platform::dates::toDisplay(today);
}

bool StartUp::checkDateFormat(const QDate &today) {
    const QString systemText = host_.shortDateText(today);
    // Compares the two texts for the given day, not the format strings, so a format passes when it
    // writes that day in the same way. The slash is required as well.
    if (systemText == platform::dates::toDisplay(today) && systemText.contains(QLatin1Char('/')))
        return true;
    // Closing or cancelling the question counts as a refusal and ends start-up.
    if (Messages::show(dateFormatQuestion(today, systemText), QStringLiteral("Morvane"),
                       Buttons::OkCancel, Icon::Critical) != Answer::Ok)
        return false;
    // The date is not tested again after the change; start-up continues.
    host_.setShortDateFormat();
    return true;
}

void StartUp::readDefaultCompany() {
    const auto row = state_.voConSystem.row(
        QStringLiteral("SELECT * FROM QEL0000 WHERE CDEFAULT = ?"), {QStringLiteral("T")});
    // Having no default company is no error: vsCOCODE stays empty, as run() cleared it, and
    // vsCompanyDatabase keeps its value.
    if (!row)
        return;
    state_.vsCOCODE = row->text(QStringLiteral("COCODE"));
    state_.vsCompanyDatabase = state_.vsDatabase;
}

StartUp::Result StartUp::run() {
    if (!setupInstalled()) {
        host_.startSetupCompanion();
        return Result::SetupStarted;
    }
    // Declared outside the try block because the return after the handlers needs it too.
    bool windowsOpen = false;
    try {
        readCompanionSwitches();
        // Must come before readDatabaseSettings, pickServerAndDatabase and login, which all branch
        // on launchMode_.
        parseCommandLine();
        readDatabaseSettings();
        if (!pickServerAndDatabase())
            return Result::Ended;
        openSystemConnection();
        // These fields and vsCOCODE get their starting values before login, so anything set during
        // or after login is not overwritten.
        state_.vvADD_D = state_.vvEDIT_D = state_.vvDEL_D = state_.vvVIEW_D = 1;
        state_.vsCOCODE.clear();
        if (!login())
            return Result::Ended;
        if (!checkDateFormat(QDate::currentDate()))
            return Result::Ended;
        state_.vdProgramDate = QDate::currentDate();
        readDefaultCompany();
        if (!launchMode_) {
            // Set before the call, so that an error raised halfway through showing the windows
            // still returns Running and does not end a program with a window open.
            windowsOpen = true;
            // The comparison is exact, letter case included; any other Type gets the travel start.
            host_.showNormalStart(state_.vsType == QLatin1String("Accounts"));
        } else if (state_.vbLoggedIn &&
                   parameter(QStringLiteral("Open")) == QLatin1String("Folder")) {
            // Launch mode that shows no window ends the program instead of idling unseen.
            windowsOpen = host_.openFolder(parameter(QStringLiteral("FolderNo")));
        }
        // Comes after the windows are shown, and is left out in launch mode even when the Inbox
        // switch is on.
        if (!launchMode_ && state_.vbExtInbox)
            host_.launchAlerts();
        return windowsOpen ? Result::Running : Result::Ended;
    } catch (const platform::UserError &e) {
        Messages::inform(e.message(), programTitle());
    } catch (const std::exception &e) {
        Messages::inform(QString::fromUtf8(e.what()), programTitle());
    }
    // Whatever was already loaded stays: a window opened before the error keeps the program alive.
    return windowsOpen ? Result::Running : Result::Ended;
}

} // namespace tarvik::core::inline session
