#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tarvik::platform {

QString programFolder() {
    const QString home = qEnvironmentVariable("MORVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }

QString settingsFile() { return programFile(QStringLiteral("Morvane.ini")); }

} // namespace tarvik::platform
