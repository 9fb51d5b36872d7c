/*
 * Starts the companion executables found under the program folder, handing each a single parameter
 * string. A launcher names its program and its Open value, one of two family builders adds
 * connection, user and year values from the run-time state, and launch checks the pairs, joins
 * them and calls the current process starter. The state is read at the moment of the call, so
 * whatever fills it must have run first.
 */
#include "core/session/CompanionPrograms.h"

#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/QueryString.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::core::inline session {

using platform::Messages;

namespace {

const QString kReminderApp = QStringLiteral("Modules/Reminder/QelALERT.exe");
const QString kCustomerApp = QStringLiteral("Modules/Customer/QelCustomerApp.exe");
const QString kPassengerApp = QStringLiteral("Modules/Passenger Profile/QelPassenger.exe");
const QString kAgentCommApp = QStringLiteral("Modules/AgentCommission/QelAgentComm.exe");
const QString kAirwaysApp = QStringLiteral("Modules/AirWays And TOVU/QelAirwaysAndTOVUApp.exe");
const QString kCannedApp = QStringLiteral("Modules/Canned Message/QelCannMessageApp.exe");

void complain(const QString &text) {
    Messages::show(text, programTitle(), platform::Buttons::Ok, platform::Icon::Exclamation);
}

// The default starter. It tests for the file first so that a missing program gets its own message,
// distinct from a failed start. The program's own folder becomes its working directory. True means
// only that the process was started; its exit code is not seen.
bool startDetached(const QString &program, const QStringList &arguments) {
    if (!QFileInfo(program).isFile()) {
        complain(QStringLiteral("The companion program cannot be found: %1").arg(program));
        return false;
    }
    if (!QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath())) {
        complain(QStringLiteral("The companion program cannot be started: %1").arg(program));
        return false;
    }
    return true;
}

ProcessStarter &starter() {
    static ProcessStarter s = startDetached;
    return s;
}

using Pairs = std::vector<std::pair<QString, QString>>;

// Pairs for the reminder program: open, connection, user, the launcher's own, then the theme. This
// family carries the user's name and password where applicationFamily carries the user id, so the
// two key sets are not interchangeable.
Pairs reminderFamily(const QString &open, const Pairs &own) {
    const RunTimeState &s = rt();
    Pairs p = {{QStringLiteral("Open"), open},
               {QStringLiteral("Server"), s.vsServer},
               {QStringLiteral("Database"), s.vsDatabase},
               {QStringLiteral("UserName"), s.vsDbUser},
               {QStringLiteral("Password"), s.vsDbPassword},
               {QStringLiteral("User.Name"), s.vsUNAME},
               {QStringLiteral("User.Pwd"), s.vsUPWD}};
    p.insert(p.end(), own.begin(), own.end());
    p.emplace_back(QStringLiteral("TheameName"), companionThemeName());
    return p;
}

// Pairs for the programs other than the reminder one. The own pairs come after the theme name
// here, not before it. withYearDates adds the financial year's first and last day as short date
// text; only LaunchCustomerApp asks for it.
Pairs applicationFamily(const QString &open, const Pairs &own, bool withYearDates = false) {
    const RunTimeState &s = rt();
    Pairs p = {{QStringLiteral("Open"), open},
               {QStringLiteral("UserId"), QString::number(s.viUID)},
               {QStringLiteral("LanguageId"), s.vsLID},
               {QStringLiteral("YearId"), s.vsYEARID}};
    if (withYearDates) {
        p.emplace_back(QStringLiteral("FStartDate"), shortDateText(s.vdSDATE));
        p.emplace_back(QStringLiteral("FEndDate"), shortDateText(s.vdEDATE));
    }
    p.insert(p.end(), {{QStringLiteral("Db.Server"), s.vsServer},
                       {QStringLiteral("Db.Database"), s.vsDatabase},
                       {QStringLiteral("Db.UserId"), s.vsDbUser},
                       {QStringLiteral("Db.Password"), s.vsDbPassword},
                       {QStringLiteral("TheameName"), companionThemeName()}});
    p.insert(p.end(), own.begin(), own.end());
    return p;
}

// The parameter string has no escaping, so a value that would break it is refused; the
// message names the key only, since the value may be a password.
bool launch(const QString &file, const Pairs &pairs, bool hourglass) {
    static const QString breaking = QStringLiteral(";=\"");
    // All values are checked before anything is built or the hourglass shown. A folder number
    // 12;A, for example, stops at the semicolon with a message naming FolderNo; an empty value
    // passes.
    for (const auto &[key, value] : pairs) {
        for (QChar c : breaking) {
            if (value.contains(c)) {
                complain(QStringLiteral("The value of %1 holds \";\", \"=\" or a double quote and "
                                        "cannot be passed to the companion program.")
                             .arg(key));
                return false;
            }
        }
    }
    QueryString parameters;
    for (const auto &[key, value] : pairs)
        parameters.Add(key, value);
    // Being optional, the pointer exists only when asked for, and its destructor restores the
    // cursor on return. The default starter does not wait, so the hourglass covers the start and
    // not the companion's run.
    std::optional<WaitPointer> wait;
    if (hourglass)
        wait.emplace();
    return starter()(platform::programFile(file), {parameters.Query()});
}

} // namespace

// Replaces the starter for later launches until resetProcessStarter. The function must be
// callable, since an empty one throws when launch calls it. It also takes the place of the file
// test and messages in startDetached.
void setProcessStarter(ProcessStarter s) {
    starter() = std::move(s);
}
void resetProcessStarter() {
    starter() = startDetached;
}

QString companionThemeName() {
    return QStringLiteral("Office2007Blue");
}

bool LaunchAlerts() {
    // The name goes out with .exe whatever the running file's own suffix: both App and App.exe
    // give App.exe.
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                            QStringLiteral(".exe");
    return launch(kReminderApp,
                  reminderFamily(QStringLiteral("Alert"), {{QStringLiteral("ExeName"), exeName}}),
                  true);
}

bool LaunchInbox() {
    return launch(kReminderApp, reminderFamily(QStringLiteral("Inbox"), {}), false);
}

bool LaunchNewReminder(const QString &folderNo) {
    return launch(kReminderApp,
                  reminderFamily(QStringLiteral("NewReminder"),
                                 {{QStringLiteral("FolderNo"), folderNo},
                                  {QStringLiteral("ReminderID"), QStringLiteral("0")}}),
                  false);
}

// Opens with the same NewReminder value as LaunchNewReminder; an existing reminder differs by its
// id in place of 0 and by an empty folder number.
bool LaunchReminder(const QString &reminderId) {
    return launch(
        kReminderApp,
        reminderFamily(QStringLiteral("NewReminder"), {{QStringLiteral("FolderNo"), QString()},
                                                       {QStringLiteral("ReminderID"), reminderId}}),
        false);
}

bool LaunchCustomerApp(qint64 customerId, const QString &wizard) {
    // Zero and negative ids are sent as 0, so -5 becomes 0 and 42 stays 42.
    const QString id = customerId > 0 ? QString::number(customerId) : QStringLiteral("0");
    return launch(
        kCustomerApp,
        applicationFamily(QStringLiteral("Customer"),
                          {{QStringLiteral("CustomerId"), id}, {QStringLiteral("Wizard"), wizard}},
                          true),
        true);
}

bool LaunchPassengerProfileApp(qint64 profileId) {
    // Unlike the customer id, an id of zero or below goes out as an empty value, not as 0.
    const QString id = profileId > 0 ? QString::number(profileId) : QString();
    return launch(
        kPassengerApp,
        applicationFamily(QStringLiteral("PassengerProfile"), {{QStringLiteral("ProfileId"), id}}),
        true);
}

bool LaunchAgentCommissionApp() {
    return launch(
        kAgentCommApp,
        applicationFamily(QStringLiteral("AgentCommission"),
                          {{QStringLiteral("DOTNETCustomer"),
                            rt().vbExtCustomer ? QStringLiteral("1") : QStringLiteral("0")}}),
        true);
}

bool LaunchCannedMessageApp() {
    return launch(kCannedApp, applicationFamily(QStringLiteral("CannedMessage"), {}), true);
}

bool LaunchCannedMessageConditions() {
    return launch(kCannedApp, applicationFamily(QStringLiteral("CannedMessageConditions"), {}),
                  true);
}

bool LaunchTovuApp() {
    return launch(kAirwaysApp, applicationFamily(QStringLiteral("TOVU"), {}), true);
}

bool LaunchAirwaysApp(const QString &airlineId, const QString &newFlag) {
    return launch(
        kAirwaysApp,
        applicationFamily(QStringLiteral("Airways"), {{QStringLiteral("AIRID"), airlineId},
                                                      {QStringLiteral("AIRIDNEW"), newFlag}}),
        true);
}

} // namespace tarvik::core::inline session
