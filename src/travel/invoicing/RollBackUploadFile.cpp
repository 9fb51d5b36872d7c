/*
 * Moves reservation files from a system's archive directory back to its upload directory, one
 * ticket row at a time. The system's name selects two columns, the settings row gives the
 * directories held in them, and each accepted file is copied across and then deleted from the
 * archive. A failure with one file is logged and the loop goes on. An unknown system, a missing
 * settings row or a blank directory ends the call with an empty list before a file is touched.
 */
#include "travel/invoicing/RollBackUploadFile.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvik::travel::invoicing {

TARVIK_LOG_CATEGORY(logInvoicing, "tarvik.invoicing")

using namespace Qt::Literals::StringLiterals;

namespace {

struct DirectoryPair {
    const char *upload;
    const char *archive;
};

// The pairs are column names of the File table that go straight into the SQL text, so they have to
// stay fixed literals. The comparison is exact: "Galileo" gives nullopt.
std::optional<DirectoryPair> directoriesOf(const QString &system) {
    if (system == u"GALILEO")
        return DirectoryPair{"UPLOADDIRNAME", "DESTDIRNAME"};
    if (system == u"SABRE")
        return DirectoryPair{"SABREUPLOADDIRNAME", "SABREDESTDIRNAME"};
    if (system == u"AMADEUS")
        return DirectoryPair{"AMDUPLOADDIRNAME", "AMDDESTDIRNAME"};
    if (system == u"WORLDSPAN")
        return DirectoryPair{"WSPUPLOADDIRNAME", "WSPDESTDIRNAME"};
    return std::nullopt;
}

// A bare file name: no directory part, no parent step, nothing a path could be made of.
bool isPlainName(const QString &name) {
    // The colon is refused as well as both slashes, since on Windows a name such as "C:x" would
    // lead to another drive.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(0));
}

void skipped(const QString &file, const QString &why) {
    platform::logIgnored(logInvoicing(), u"putting back the reservation file "_s + file, why);
}

} // namespace

QStringList RollBackUploadFile(const platform::Db &db, const QString &reservationSystem,
                               const std::vector<UploadedTicketFile> &tickets, bool trimCells) {
    const auto pair = directoriesOf(reservationSystem);
    if (!pair)
        return {};
    const auto settings = db.row(u"SELECT %1, %2 FROM File"_s.arg(
        QString::fromLatin1(pair->upload), QString::fromLatin1(pair->archive)));
    if (!settings)
        return {};
    const QString uploadDir = settings->text(QString::fromLatin1(pair->upload)).trimmed();
    const QString archiveDir = settings->text(QString::fromLatin1(pair->archive)).trimmed();
    if (uploadDir.isEmpty() || archiveDir.isEmpty())
        return {};

    QStringList moved;
    for (const UploadedTicketFile &t : tickets) {
        const QString passenger = trimCells ? t.passenger.trimmed() : t.passenger;
        QString name = trimCells ? t.fileName.trimmed() : t.fileName;
        if (passenger.isEmpty() || name.isEmpty())
            continue;
        if (!isPlainName(name)) {
            skipped(name, u"the name has a directory part"_s);
            continue;
        }
        const QString from = QDir(archiveDir).filePath(name);
        const QString to = QDir(uploadDir).filePath(name);
        // This test has to come before the removal below, or a file missing from the archive would
        // cost the copy already in the upload directory.
        if (!QFileInfo(from).isFile()) {
            // A file that an earlier row of the same file has put back already, or never archived.
            if (!moved.contains(name))
                skipped(from, u"no such file in the archive directory"_s);
            continue;
        }
        // QFile::copy does not overwrite, so an existing target has to go first. A failed removal
        // is tried once more with write permission set, which a read-only file needs on Windows.
        if (QFileInfo::exists(to) && !QFile::remove(to)) {
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            if (!QFile::remove(to)) {
                skipped(to, u"the file in the upload directory cannot be replaced"_s);
                continue;
            }
        }
        if (!QFile::copy(from, to)) {
            skipped(from, u"the file cannot be copied to "_s + uploadDir);
            continue;
        }
        QFile archived(from);
        archived.setPermissions(archived.permissions() | QFile::WriteOwner);
        // The copy is already in place here, so a failed delete is only logged and the name still
        // counts as moved.
        if (!archived.remove())
            skipped(from, archived.errorString());
        moved << name;
    }
    return moved;
}

} // namespace tarvik::travel::invoicing
