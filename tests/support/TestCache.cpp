/*
 * Freshness rests on file names alone: entries carry the build key, so a rebuilt executable misses
 * its old ones and makes new ones. keptText gives the texts of a build one folder, and finding
 * that folder missing is its cue to clear earlier builds. Callers with entries of their own form
 * names from the same keys and call removeEarlierBuilds themselves.
 */
#include "support/TestCache.h"

#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace tarvik::test::cache {

namespace {
QString hashOf(const QByteArray &data) {
    return QString::fromLatin1(
        QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(10));
}
} // namespace

QString folder() {
    const QString path = buildPath(QStringLiteral("test-cache"));
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create the test cache " + path.toStdString());
    return path;
}

QString executableKey() {
    return hashOf(QCoreApplication::applicationFilePath().toUtf8());
}

QString buildKey() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // Size and time stand in for the content, so the executable need not be read.
    return hashOf(exe.absoluteFilePath().toUtf8() + ' ' + QByteArray::number(exe.size()) + ' ' +
                  QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
}

void removeEarlierBuilds(const QString &prefix) {
    QDir dir(folder());
    const QString current = prefix + buildKey();
    for (const QFileInfo &old : dir.entryInfoList(
             {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        // A prefix match rather than equality also spares names that extend the current one, such
        // as its .lock file or .part- folder.
        if (old.fileName().startsWith(current))
            continue;
        if (old.isDir())
            QDir(old.filePath()).removeRecursively();
        else
            QFile::remove(old.filePath());
    }
}

QString keptText(const QString &name, const std::function<QString()> &make) {
    const QString prefix =
        QStringLiteral("%1-%2-texts-")
            .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), executableKey());
    const QDir dir(QDir(folder()).filePath(prefix + buildKey()));
    const QString kept = dir.filePath(hashOf(name.toUtf8()));
    QFile file(kept);
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    const QString text = make();
    if (!dir.exists()) {
        removeEarlierBuilds(prefix);
        dir.mkpath(QStringLiteral("."));
    }
    // Written aside and renamed, so a reader never sees half a text.
    QSaveFile out(kept);
    // A failed write costs only a warning: the caller still gets its text, and a later call makes
    // it again.
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        qWarning("Test cache entry %s not kept: %s", qPrintable(kept),
                 qPrintable(out.errorString()));
    return text;
}

} // namespace tarvik::test::cache
