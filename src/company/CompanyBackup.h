#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace tarvik::company {

// Backups of a company database. A SQLite company's backup is a copy of its database file made
// with SQLite's online backup; a PostgreSQL company's is a custom-format dump of its schema made
// by pg_dump (read back with pg_restore).

// The backup file named by Morvane.ini [Workshop] BackupFile, a relative path taken from the
// program folder; "" when it is not set.
QString backupFileSetting();

// Writes a backup of the open company to `path`, whole or not at all (an earlier file there is
// kept until the new one is complete). Throws a UserError saying what failed.
void writeCompanyBackup(const platform::Db &company, const QString &path);

// The tables a backup of a company on `backend` holds, by name. Throws a UserError when the file
// is missing, cannot be read or is not such a backup.
QStringList listBackupTables(platform::Backend backend, const QString &path);

// The tables named in a pg_restore --list table of contents, in its order.
QStringList tablesInDumpList(const QString &list);

} // namespace tarvik::company
