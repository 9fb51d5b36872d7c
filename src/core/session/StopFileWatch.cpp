/*
 * Checks a folder for the stop file and creates the answer file, keeping nothing between calls, so
 * the caller does the repeating.
 */
#include "core/session/StopFileWatch.h"

#include <QDir>
#include <QFile>

namespace tarvik::core::inline session {

bool StopFileWatch::stopRequested(const QString &folder, const QString &commandLine) {
    if (commandLine.toUpper() == QLatin1String("START"))
        return false;
    const QString wanted = QString::fromLatin1(StopFile).toUpper();
    // Listing the folder and comparing names in upper case finds the file on case-sensitive file
    // systems too.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (name.toUpper() == wanted)
            return true;
    return false;
}

bool StopFileWatch::writeAnswer(const QString &folder) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(AnswerFile)));
    // ReadWrite creates a missing file and leaves the content of an existing one alone.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    return true;
}

} // namespace tarvik::core::inline session
