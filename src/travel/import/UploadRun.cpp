/*
 * Carries booking files from the upload directory through reading, staging and archiving, and
 * leaves one report per file. Both entry points check the folders first and pass their paths to a
 * shared helper, which reads the bytes, hands the readable files to the reader in one call and
 * matches the results back by index. Each staging result is then turned into an outcome and a
 * message, and just the stored and empty ones go on to be archived. A file is moved only after the
 * reader has answered for its whole batch.
 */
#include "travel/import/UploadRun.h"

#include "platform/Errors.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvik::travel::import {

TARVIK_LOG_CATEGORY(logImport, "tarvik.import")

namespace {

using Outcome = FileReport::Outcome;

// Files given to the reader at once: one transaction and one round trip for them all where it can,
// which saves most of each file's own cost on a server; the progress moves a batch at a time.
constexpr qsizetype filesStagedTogether = 32;

// Gives "" for an unset folder and also for one that does not exist, since canonicalFilePath() is
// empty then. Links and ".." are resolved, so two spellings of one directory compare equal.
QString canonicalFolder(const QString &folder) {
    return folder.trimmed().isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

// Lets the copy overwrite, and the delete remove, a read-only file.
void makeWritable(const QString &path) {
    // Adds the write bits to those already set. The result is not looked at: if it fails, the
    // remove or copy that follows fails too and is reported there.
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Copies the file into the archive directory, overwriting, then deletes it.
void archive(FileReport &report, const QString &archiveFolder) {
    // The rows are already committed here, so each early return describes a staged file that did
    // not fully move. Such a file is still in the upload directory, and the next uploadFolder()
    // lists it again.
    const QString name = QFileInfo(report.path).fileName();
    const QString target = QDir(archiveFolder).filePath(name);
    // QFile::rename() and QFile::copy() both refuse an existing target, so an older archive copy
    // has to go first.
    if (QFileInfo::exists(target)) {
        makeWritable(target);
        QFile::remove(target);
    }
    // On one file system a rename is the copy and the delete in one step.
    if (QFile::rename(report.path, target)) {
        report.outcome = Outcome::Archived;
        return;
    }
    QFile source(report.path);
    if (!source.copy(target)) {
        report.outcome = Outcome::NotArchived;
        report.message = QStringLiteral("The file %1 was staged but cannot be copied to the "
                                        "archive directory %2: %3. It stays in the upload "
                                        "directory.")
                             .arg(report.path, archiveFolder, source.errorString());
        return;
    }
    // Done only once the copy exists, so a failed copy leaves the source with its own permissions.
    makeWritable(report.path);
    QFile staged(report.path);
    if (!staged.remove()) {
        report.outcome = Outcome::NotDeleted;
        report.message =
            QStringLiteral("The file %1 was staged and archived but cannot be deleted: %2.")
                .arg(report.path, staged.errorString());
        return;
    }
    report.outcome = Outcome::Archived;
}

// Reads the file whole; false (and the report says why) when it cannot be read.
bool readWhole(FileReport &report, QByteArray &bytes) {
    QFile file(report.path);
    // The outcome needs no setting here: a report starts as NotRead.
    if (!file.open(QIODevice::ReadOnly)) {
        report.message =
            QStringLiteral("The file %1 cannot be read: %2.").arg(report.path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

// Reports what staging came to and archives a file that was read.
void archiveStaged(FileReport &report, const QString &archiveFolder) {
    const QString &path = report.path;
    // NotDrawn leaves the outcome at its initial NotRead, which also stands for a missing upload
    // number. The other results set their own outcome, here or in archive().
    switch (report.staged.result) {
    case StagedFile::Result::NotDrawn:
        report.message =
            QStringLiteral("The file %1 was not staged: %2").arg(path, report.staged.error);
        return;
    case StagedFile::Result::Refused:
        report.outcome = Outcome::Refused;
        report.message = QStringLiteral("Invalid File Format in Line Number ") +
                         QString::number(report.staged.failedLine) + QStringLiteral(" Of File: ") +
                         path;
        // The user sees only the line number and the path; the database's own message goes to the
        // log.
        platform::logIgnored(logImport(), QStringLiteral("Staging ") + path, report.staged.error);
        return;
    case StagedFile::Result::Incomplete:
        report.outcome = Outcome::Incomplete;
        report.message = incompleteMessage(path, report.staged.error);
        return;
    case StagedFile::Result::NothingStored:
        report.outcome = Outcome::NothingStored;
        report.message = QStringLiteral("Nothing was staged from the file %1: it holds no "
                                        "booking record. It stays in the upload directory.")
                             .arg(path);
        return;
    // A file that is Empty leaves the upload directory like a stored one, whereas NothingStored
    // keeps it there.
    case StagedFile::Result::Stored:
    case StagedFile::Result::Empty:
        archive(report, archiveFolder);
        return;
    }
}

// Reads, stages and archives the files, staged together where the reader can.
std::vector<FileReport> readAndArchive(BookingReader &reader, const QStringList &paths,
                                       const QString &archiveFolder) {
    // One report per path, in path order, while `files` holds only what could be read; `read` maps
    // the second to the first. With paths A, B, C and B unreadable, `files` is A, C and `read` is
    // 0, 2, so staged[1] belongs to reports[2].
    std::vector<FileReport> reports(size_t(paths.size()));
    std::vector<BookingFile> files;
    std::vector<size_t> read;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        FileReport &report = reports[size_t(i)];
        report.path = paths[i];
        QByteArray bytes;
        if (!readWhole(report, bytes))
            continue;
        files.push_back({bytes, QFileInfo(report.path).fileName()});
        read.push_back(size_t(i));
    }
    // The reader has to return one result per file in the order given. Archiving waits for this
    // call because the batch may share one transaction: a file moved earlier could be gone from
    // the upload directory while its rows are rolled back.
    const std::vector<StagedFile> staged = reader.stageFiles(files);
    for (size_t k = 0; k < read.size(); ++k) {
        FileReport &report = reports[read[k]];
        report.staged = staged[k];
        archiveStaged(report, archiveFolder);
    }
    return reports;
}

} // namespace

// `reason` is followed by a full stop here, so it should come without one.
QString incompleteMessage(const QString &path, const QString &reason) {
    return QStringLiteral("The file %1 is incomplete: %2. Nothing was staged; it stays in the "
                          "upload directory.")
        .arg(path, reason);
}

namespace {
// Goes by the staging result, not the outcome, so a file that was staged but could not be copied
// or deleted still counts as read.
bool wasRead(const FileReport &f) {
    return f.staged.result == StagedFile::Result::Stored ||
           f.staged.result == StagedFile::Result::Empty;
}
} // namespace

int UploadReport::filesRead() const {
    int n = 0;
    for (const FileReport &f : files)
        n += wasRead(f);
    return n;
}

QStringList UploadReport::notStaged() const {
    QStringList out;
    for (const FileReport &f : files)
        if (!wasRead(f))
            out << f.path;
    return out;
}

int UploadReport::filesStored() const {
    int n = 0;
    for (const FileReport &f : files)
        n += f.staged.result == StagedFile::Result::Stored;
    return n;
}

int UploadReport::filesRefused() const {
    int n = 0;
    for (const FileReport &f : files)
        n += f.outcome == Outcome::Refused;
    return n;
}

// A refused run returns before any file is read, so the list holds either the refusal or the
// files' messages.
QStringList UploadReport::messages() const {
    QStringList out;
    if (!refusal.isEmpty())
        out << refusal;
    for (const FileReport &f : files)
        if (!f.message.isEmpty())
            out << f.message;
    return out;
}

// `kind` comes without its dot: "MIR" gives the filter "*.MIR", which also finds a.mir.
QStringList listBookingFiles(const QString &folder, const QString &kind) {
    if (folder.trimmed().isEmpty())
        return {};
    const QDir dir(folder);
    QStringList paths;
    // Name filters ignore letter case unless told otherwise.
    for (const QString &name :
         dir.entryList({QStringLiteral("*.") + kind}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths << dir.filePath(name);
    return paths;
}

QString archiveFolderProblem(const UploadFolders &folders) {
    const QString archive = canonicalFolder(folders.archive);
    if (folders.archive.trimmed().isEmpty())
        return QStringLiteral("The archive directory is not set.");
    if (archive.isEmpty() || !QFileInfo(archive).isDir())
        return QStringLiteral("The archive directory %1 does not exist.").arg(folders.archive);
    // With one directory for both, the target in archive() would be the very file just staged, and
    // clearing the way for the copy would delete it.
    if (archive == canonicalFolder(folders.upload))
        return QStringLiteral("The archive directory must not be the upload directory.");
    return {};
}

UploadReport uploadFile(BookingReader &reader, const UploadFolders &folders, const QString &path) {
    UploadReport report;
    report.refusal = archiveFolderProblem(folders);
    if (!report.refusal.isEmpty())
        return report;
    const QFileInfo file(path);
    const QString upload = canonicalFolder(folders.upload);
    // canonicalPath() is the resolved directory holding the file, so a file in a subdirectory is
    // refused: for upload directory /in, /in/sub/a.MIR gives /in/sub. The extension is not checked
    // here.
    if (upload.isEmpty() || !file.isFile() || file.canonicalPath() != upload) {
        report.refusal = QStringLiteral("The file %1 is not a file of the upload directory %2.")
                             .arg(path, folders.upload);
        return report;
    }
    report.files = readAndArchive(reader, {path}, folders.archive);
    return report;
}

UploadReport uploadFolder(BookingReader &reader, const UploadFolders &folders,
                          const UploadProgress &progress) {
    UploadReport report;
    report.refusal = archiveFolderProblem(folders);
    if (!report.refusal.isEmpty())
        return report;
    const QStringList paths = listBookingFiles(folders.upload, reader.fileKind());
    // The list is taken once, so files arriving during the run wait for the next one. mid() clips
    // at the end: 70 files go as 32, 32 and 6.
    for (qsizetype first = 0; first < paths.size(); first += filesStagedTogether) {
        for (FileReport &file :
             readAndArchive(reader, paths.mid(first, filesStagedTogether), folders.archive)) {
            // The report is moved out of the batch, so the progress call has to use the stored
            // element. Its count rises by one per file, though a batch's calls come together after
            // all its files are archived.
            report.files.push_back(std::move(file));
            if (progress)
                progress(report.files.back(), int(report.files.size()), int(paths.size()));
        }
    }
    return report;
}

} // namespace tarvik::travel::import
