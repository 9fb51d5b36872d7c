#pragma once

#include "travel/import/BookingReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::travel::import {

// Runs of a booking reader over the upload directory: each file is read whole, staged whole or not
// at all (a few files together in one transaction where the reader can), and only once its rows
// are committed copied into the archive directory (a file of the same name there is overwritten)
// and deleted from the upload directory, read-only or not. A file that cannot be read, staged,
// copied or deleted is reported with a message and the run goes on with the next; a file that is
// refused or stores nothing stays where it was.
//
//     UploadReport report = uploadFolder(reader, {uploadDir, archiveDir}, onProgress);
//     for (const QString &m : report.messages()) ...

struct UploadFolders {
    QString upload;
    QString archive;
};

struct FileReport {
    enum class Outcome {
        Archived,      // staged (or empty), copied and deleted
        Refused,       // a row was refused: nothing staged
        NothingStored, // text but nothing to stage
        Incomplete,    // not a whole booking file (cut short, no header): nothing staged
        NotRead,       // not opened, not in the upload directory, or no upload number
        NotArchived,   // staged, but the copy failed: the file stays
        NotDeleted     // staged and copied, but the file could not be deleted
    };
    QString path;
    Outcome outcome = Outcome::NotRead;
    StagedFile staged;
    QString message; // empty when the file went through
};

struct UploadReport {
    QString refusal; // the run read nothing: why (no archive directory ...)
    std::vector<FileReport> files;

    int filesRead() const;         // staged whole, or empty
    QStringList notStaged() const; // the paths of the other files, in file order
    int filesStored() const;       // with rows committed
    int filesRefused() const;      // refused by the database
    // The refusal or the files' messages, in file order.
    QStringList messages() const;
};

// The booking files of a directory whose extension is `kind` ("MIR", "FIL") in any letter
// case, full paths in name order; none for an empty or missing directory.
QStringList listBookingFiles(const QString &folder, const QString &kind);

// "The file ... is incomplete: <reason>. Nothing was staged; it stays in the upload directory."
QString incompleteMessage(const QString &path, const QString &reason);

// Why files cannot be archived there: "" when the archive directory exists and is not the
// upload directory.
QString archiveFolderProblem(const UploadFolders &folders);

// Reads one file of the upload directory (the Upload button): refused with a message when the
// file lies elsewhere.
UploadReport uploadFile(BookingReader &reader, const UploadFolders &folders, const QString &path);

// Reads every booking file of the upload directory; `progress` after each file.
using UploadProgress = std::function<void(const FileReport &file, int done, int total)>;
UploadReport uploadFolder(BookingReader &reader, const UploadFolders &folders,
                          const UploadProgress &progress = {});

} // namespace tarvik::travel::import
