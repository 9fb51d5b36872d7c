#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "travel/folder/FolderRecord.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::travel::folder {

// What a save needs of the run-time state.
struct FolderSaveContext {
    core::YearContext year;
    qint64 userId = 0;           // viUID
    QDate workingDate;           // vdProgramDate: the date of an empty date the save must fill
    QDate today;                 // LUPDATE and the history rows' date
    QString timeText;            // the history rows' time
    bool ticketRegister = false; // vbTICKETREG
    platform::Db system;         // the catalogue and the users
    QString languageId = QStringLiteral("EN");
};

// Why a folder cannot be saved: the message to show and the control to focus ("" for none).
struct FolderRefusal {
    QString message;
    QString focus;
    qint64 messageId = 0; // the catalogue's number; 0 for the locator's own text
};

enum class SaveKind { Full, Restricted };

// The checks of a full save, in order; the first that fails is the answer. Nothing is written.
std::optional<FolderRefusal> checkFolder(const platform::Db &db, const FolderRecord &record,
                                         const FolderSaveContext &context);
// True when a hotel row has a payable but no supplier code.
bool FoundHotelError(const FolderRecord &record);
// True when a date of a grid row is not a date (an empty tour, rail, cruise or transfer date of a
// row with a supplier counts).
bool FoundAnyDateError(const FolderRecord &record);

// Full: draws the number of a new folder first, then in one transaction locks a stored folder's
// header (kept and updated in place), refuses when another user saved the folder after the record
// was loaded ("Folder 12 was saved by bob on 11/May/2026 at 10:15:00 after you opened it ...") or
// invoiced it meanwhile, deletes the folder's detail rows, clears its staged uploads, writes every
// table from the record, the history rows and the ticket register. Restricted (a folder invoiced,
// refunded or cancelled): in one transaction updates the notes, references, ticket numbers and
// dates, hotel texts and the segments. Returns the folder number; throws UserError (everything
// rolled back) on any failure.
QString saveFolder(const platform::Db &db, const FolderRecord &record,
                   const FolderSaveContext &context, SaveKind kind);

// The stored folder, each table read once; none when FolderMaster has no such row.
std::optional<FolderRecord> loadFolder(const platform::Db &db, const QString &folderNo);

// One detail table's rows of a folder, as loadFolder gives them.
std::vector<platform::RowValues> loadFolderTable(const platform::Db &db, const QString &folderNo,
                                                 FolderTable table);

// Deletes the folder's rows from the fourteen tables, inside the caller's transaction.
void deleteFolder(const platform::Db &db, const QString &folderNo);

// The staged rows of one upload, inside the caller's transaction.
void fnUploadDelete(const platform::Db &db, qint64 uploadNo, import::ReservationSystem system);

// Stored forms of the window's texts, as the save writes them.
QVariant storedValue(ColumnKind kind, const QString &text, const QDate &workingDate);

} // namespace tarvik::travel::folder
