/*
 * Finds the program's folder and resolves file names against it: an environment variable comes
 * first, then the executable's folder, then the current directory when there is no application
 * object. The folder is worked out anew on every call.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool keepToOwner(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A folder needs the execute right too, or its owner could not enter it.
    if (info.isDir())
        owner |= QFileDevice::ExeOwner;
    return QFile::setPermissions(path, owner);
}

QString programPath(const QString &path) {
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir(programFolder()).absoluteFilePath(path));
}

// With the program in /opt/app, "/opt/app/data/x" is kept as "data/x", while "../x" becomes
// "/opt/x".
QString keptProgramPath(const QString &path) {
    const QDir home(programFolder());
    const QString absolute = QDir::cleanPath(home.absoluteFilePath(path));
    const QString relative = home.relativeFilePath(absolute);
    // The last test covers another drive on Windows, to which no relative path leads.
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative))
        return absolute;
    return relative;
}

} // namespace tarvik::platform
