#pragma once

#include "platform/Db.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace tarvik::travel::invoicing {

Q_DECLARE_LOGGING_CATEGORY(logInvoicing)

// One row of the folder window's ticket grid as the roll-back reads it: the passenger (column 0)
// and the reservation file the ticket came from (column 32).
struct UploadedTicketFile {
    QString passenger;
    QString fileName;
};

// Puts the reservation files of a cancelled folder's tickets back from the archive directory of
// its reservation system ("GALILEO", "SABRE", "AMADEUS", "WORLDSPAN") into the upload directory,
// overwriting a file of the same name there, so the booking can be read in again. The directories
// are the settings row's. Only a plain file name is taken: one with a directory part or ".." is
// refused, so nothing outside the two directories is ever touched. A file that cannot be put back
// is passed over and written to the log. Returns the files moved.
QStringList RollBackUploadFile(const platform::Db &db, const QString &reservationSystem,
                               const std::vector<UploadedTicketFile> &tickets,
                               bool trimCells = false);

} // namespace tarvik::travel::invoicing
