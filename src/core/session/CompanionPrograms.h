#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvik::core::inline session {

// Starts a program with an argument list (no shell) and does not wait; false when it could not
// be started. Tests install their own to see what would be started.
using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProcessStarter(ProcessStarter starter);
// Back to starting real processes.
void resetProcessStarter();

// The theme name every companion is given.
QString companionThemeName();

// The companion launchers. Each builds its parameter string and starts the companion with it as
// its one argument; a value holding ";", "=" or a double quote is refused with a message and
// nothing starts. True when the companion was started.
bool LaunchAlerts();
bool LaunchInbox();
bool LaunchNewReminder(const QString &folderNo);
bool LaunchReminder(const QString &reminderId);
bool LaunchCustomerApp(qint64 customerId, const QString &wizard);
bool LaunchPassengerProfileApp(qint64 profileId);
bool LaunchAgentCommissionApp();
bool LaunchCannedMessageApp();
bool LaunchCannedMessageConditions();
bool LaunchTovuApp();
bool LaunchAirwaysApp(const QString &airlineId, const QString &newFlag);

} // namespace tarvik::core::inline session
