#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace tarvik::travel::folder {

// The stored status of a folder (FolderStatus); -1 when the folder is not stored.
int GetFolderStatus(const platform::Db &db, const QString &folderNo);

// True when the record locator belongs to another live folder (Saved or Invoiced) than folderNo.
bool FoundPNR(const platform::Db &db, const QString &recordLocator, const QString &folderNo);

// True when a user of the program has this name (read on the system connection).
bool FoundUser(const platform::Db &system, const QString &userName);

// The ticket register's answer for a folder's ticket number: "E" when the register lacks it,
// the status letter when another folder holds it, else "".
QString TicketStatus(const platform::Db &db, const QString &ticketNo, const QString &folderNo);

// The register link of a ticket number (QATR200). With a status: sets the number's status, and
// its folder when folderNo is not empty, and returns the status (an unknown number changes
// nothing). Without one: the look-up above.
QString TicketStatus(const platform::Db &db, const QString &ticketNo, const QString &status,
                     const QString &folderNo);

// Whether the stored tickets of the folder hold this number, and whether that ticket is BSP.
bool TicketExsistsInFolder(const platform::Db &db, const QString &ticketNo,
                           const QString &folderNo);
bool GetIsBSPTicket(const platform::Db &db, const QString &ticketNo, const QString &folderNo);

// The name of a city code (CityCodes.CITYID); "" when none.
QString FindCityNameFromID(const platform::Db &db, const QString &cityId);

// The canned messages tied to a condition (type 1 an airline code, 2 a city code), in message
// order; default messages excluded.
QStringList cannedMessages(const platform::Db &db, int type, const QString &condition);

} // namespace tarvik::travel::folder
