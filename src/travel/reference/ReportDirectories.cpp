/*
 * Converts between a folder directly under the reports root and its short text form, a backslash
 * and the folder name. Both directions share one test: reportDirectoryPath passes its result back
 * through reportDirectoryText. No value means refused, whereas an empty text stands for the root
 * itself.
 */
#include "travel/reference/ReportDirectories.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik::travel::reference {

QString reportsRoot() {
    return QDir(platform::programFolder()).filePath(QStringLiteral("Reports/SQL"));
}

std::optional<QString> reportDirectoryText(const QString &root, const QString &chosenPath) {
    const QString base = QFileInfo(root).canonicalFilePath();
    const QFileInfo chosen(chosenPath);
    const QString path = chosen.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing root or choice ends
    // here.
    if (base.isEmpty() || path.isEmpty() || !chosen.isDir())
        return std::nullopt;
    if (path == base)
        return QString();
    const QFileInfo canonical(path);
    // Only direct children pass: Monthly under the root gives "\Monthly", while Monthly/Old has
    // Monthly as its parent and is refused.
    if (QFileInfo(canonical.absolutePath()).canonicalFilePath() != base)
        return std::nullopt;
    return QStringLiteral("\\") + canonical.fileName();
}

std::optional<QString> reportDirectoryPath(const QString &root, const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QFileInfo(root).absoluteFilePath();
    if (!t.startsWith(QLatin1Char('\\')))
        return std::nullopt;
    const QString name = t.mid(1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return std::nullopt;
    const QString path = QDir(root).filePath(name);
    if (!reportDirectoryText(root, path))
        return std::nullopt; // missing, or a link leading elsewhere
    return QFileInfo(path).absoluteFilePath();
}

} // namespace tarvik::travel::reference
