#pragma once

#include <QLoggingCategory>
#include <QString>

// One logging category per folder, switched on by rule ("tarvik.posting.debug=true" in
// QT_LOGGING_RULES). What the code deliberately ignores is written there, never a secret.
// A folder declares its own with TARVIK_LOG_CATEGORY in one of its .cpp files and
// Q_DECLARE_LOGGING_CATEGORY in its header; the core's and platform's are declared here.
#define TARVIK_LOG_CATEGORY(name, text) Q_LOGGING_CATEGORY(name, text, QtWarningMsg)

namespace tarvik::platform {

Q_DECLARE_LOGGING_CATEGORY(logPlatform)
Q_DECLARE_LOGGING_CATEGORY(logSession)
Q_DECLARE_LOGGING_CATEGORY(logPosting)
Q_DECLARE_LOGGING_CATEGORY(logLookups)
Q_DECLARE_LOGGING_CATEGORY(logUi)
Q_DECLARE_LOGGING_CATEGORY(logForms)

// Writes an error that the caller goes on past, with what it was doing.
void logIgnored(const QLoggingCategory &category, const QString &doing, const QString &error);

} // namespace tarvik::platform
