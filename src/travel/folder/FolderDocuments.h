#pragma once

#include "platform/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::folder {

// One row of a folder's document list (FolderDocuments) as the list shows it: a stored row
// carries its folder in sourceDoc, a new one leaves it empty.
struct FolderDocumentRow {
    QString docNo;
    QString description;
    QString path;
    QString sourceDoc;

    bool isNew() const {
        return !docNo.trimmed().isEmpty() && !path.isEmpty() && sourceDoc.isEmpty();
    }
    bool isStored() const { return !path.isEmpty() && !sourceDoc.isEmpty(); }
};

// The folder's documents in stored order.
std::vector<FolderDocumentRow> folderDocuments(const platform::Db &db, const QString &folderNo);

// Why a document list was not saved: the message and the row (index into the rows) to go to.
struct DocumentRefusal {
    QString message;
    std::size_t row = 0;
};

// Inserts the new rows and updates description and path of the stored ones, in one
// transaction; other rows are skipped. A new number already used in the folder (or twice in
// the list), or one that is not a whole number, refuses the save before anything is written.
// Throws UserError (everything rolled back) on a database failure.
std::optional<DocumentRefusal> saveFolderDocuments(const platform::Db &db, const QString &folderNo,
                                                   const std::vector<FolderDocumentRow> &rows);

// The four path lists of a folder (DocumentDetails), each path followed by CR LF.
struct DocumentPaths {
    QString ticket, car, hotel, insurance;
    bool allEmpty() const;
};
std::optional<DocumentPaths> documentDetails(const platform::Db &db, const QString &folderNo);
// Replaces the folder's row with the trimmed lists in one transaction; false (nothing written)
// when all four are empty. Throws UserError (rolled back) on a database failure.
bool saveDocumentDetails(const platform::Db &db, const QString &folderNo,
                         const DocumentPaths &paths);

} // namespace tarvik::travel::folder
