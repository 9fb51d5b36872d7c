/*
 * Turns printer bytes and listings into files in the user's data folder and passes their paths to
 * the desktop. A print goes to the sink if one is installed, otherwise to a new file of its own
 * and then to the opener; a listing ignores the sink and replaces the file of its name. Sink and
 * opener are shared by the whole program, and either may be empty.
 */
#include "platform/PlainTextPrint.h"

#include "platform/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvik::platform {

namespace {

PlainTextSink &sink() {
    static PlainTextSink s;
    return s;
}

PrintFileOpener &opener() {
    static PrintFileOpener o;
    return o;
}

} // namespace

QString writePrintFile(const QByteArray &bytes, const QString &name) {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (root.isEmpty())
        throw UserError(QStringLiteral("There is no data folder to print into."));
    const QDir folder(root + QStringLiteral("/Print"));
    if (!folder.mkpath(QStringLiteral(".")))
        throw UserError(QStringLiteral("The print folder %1 cannot be made.")
                            .arg(QDir::toNativeSeparators(folder.path())));
    // The file name keeps letters and digits of the document's name only.
    QString base = name;
    // Each run of other characters becomes one hyphen: "Receipt #12" gives "Receipt-12". A name of
    // symbols alone gives "-", so the fallback below serves only an empty name.
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    if (base.isEmpty())
        base = QStringLiteral("Print");
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString path = folder.filePath(base + QLatin1Char('-') + stamp + QStringLiteral(".prn"));
    // Prints of the same name within one millisecond share a stamp; the second file gets "-2", the
    // third "-3".
    for (int i = 2; QFile::exists(path); ++i)
        path = folder.filePath(base + QLatin1Char('-') + stamp + QLatin1Char('-') +
                               QString::number(i) + QStringLiteral(".prn"));
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared since the check above, so no earlier
    // print is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        throw UserError(QStringLiteral("The print file %1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    return path;
}

void printPlainText(const QByteArray &bytes, const QString &name) {
    if (sink()) {
        sink()(bytes, name);
        return;
    }
    const QString path = writePrintFile(bytes, name);
    // Without an opener the written file counts as success; when the opener refuses, the file
    // stays on disk.
    if (opener() && !opener()(path))
        throw UserError(QStringLiteral("The printout %1 could not be handed to the printer.")
                            .arg(QDir::toNativeSeparators(path)));
}

QString saveListingFile(const QByteArray &bytes, const QString &fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName.startsWith(QLatin1Char('.')))
        throw UserError(QStringLiteral("\"%1\" is not a listing file name.").arg(fileName));
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (root.isEmpty() || !QDir().mkpath(root))
        throw UserError(QStringLiteral("There is no data folder to write the listing into."));
    const QString path = QDir(root).filePath(fileName);
    QSaveFile file(path);
    // The chain stops at the first failure, so commit() runs only after every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(QStringLiteral("The listing %1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The new listing is already in place here, so a failure to open it does not bring the earlier
    // one back.
    if (opener() && !opener()(path))
        throw UserError(QStringLiteral("The listing %1 could not be opened.")
                            .arg(QDir::toNativeSeparators(path)));
    return path;
}

void setPlainTextSink(PlainTextSink s) {
    sink() = std::move(s);
}

void setPrintFileOpener(PrintFileOpener o) {
    opener() = std::move(o);
}

} // namespace tarvik::platform
