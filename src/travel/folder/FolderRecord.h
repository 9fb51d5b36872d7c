#pragma once

#include "platform/RowWriter.h"
#include "travel/folder/FolderTables.h"
#include "travel/import/StagedBookings.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tarvik::travel::folder {

// An upload of a reservation system that a folder was built from.
struct StagedUpload {
    qint64 uploadNo = 0;
    import::ReservationSystem system = import::ReservationSystem::Galileo;
};

// A folder as plain values, between the window and the database. Values are the window's texts
// by column name (FolderTables.h): the header's boxes and public variables, and each table's grid
// rows in grid order (every row the grid holds; the save applies each table's rule for which rows
// it stores). HOTELTRANS holds the per-night store's rows, AirSegDetails the segment grid's.
// A loaded record gives back what is stored, as texts: dates "dd/MMM/yyyy", amounts exact.
struct FolderRecord {
    QString folderNo;     // txtFolder
    bool stored = false;  // mStoredFolder: the folder exists in FolderMaster
    int status = 0;       // cmbStatus list index (FolderStatus)
    QString refundMode;   // txtReCan: "", "R" or "PR"
    QString sourceFolder; // temp: the folder a refund or cancellation copy was made of
    QString totalSell;    // txtTotalSellAmt
    platform::RowValues header;
    std::array<std::vector<platform::RowValues>, kFolderTables.size()> rows;
    // txtUploadNo with the system it came from (vsULGDS), then FolderUploadedFiles.
    std::optional<StagedUpload> upload;
    std::vector<StagedUpload> uploadedFiles;
    // The folder's last full save when the record was loaded: the Message.ID of its newest
    // "Folder Saved" history row (0 for none). A full save refuses when another user saved since.
    qint64 savedStamp = 0;

    std::vector<platform::RowValues> &table(FolderTable t) { return rows[std::size_t(t)]; }
    const std::vector<platform::RowValues> &table(FolderTable t) const {
        return rows[std::size_t(t)];
    }
    // The text of a header column ("" when not set).
    QString headerText(const QString &column) const;
};

// The text a row holds for a column ("" when not set).
QString rowText(const platform::RowValues &row, const QString &column);

} // namespace tarvik::travel::folder
