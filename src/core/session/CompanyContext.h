#pragma once

#include "platform/DataSources.h"

#include <QString>
#include <QStringList>

namespace tarvik::core::inline session {

// Makes the company current: reads its QEL0000 row and its year's QEL0001 row into the run-time
// state, opens the company connection and sets the main caption. "DemoData" opens the demo
// year. A step that fails leaves its values as they were and the rest goes on; a database
// error is then shown once at the end.
void OpenCompany(const QString &companyCode);

// Registers the data source Morvane (driver and server of MorvaneCompany) on the company's
// database and opens voConData on it. `database` is the company's QEL0000.CPATH: the SQLite
// file (relative to the program folder or absolute), or the PostgreSQL schema. Throws
// UserError when the database cannot be found or opened.
void OpenCompanyConnection(const QString &database);

// The data source Morvane for a company's database: the system source's driver and server on
// `cpath`, the company's QEL0000.CPATH (the SQLite file, relative to the program folder or
// absolute, or the PostgreSQL schema). Throws UserError when no such file or schema name can be.
platform::DataSource companySource(const platform::DataSource &system, const QString &cpath);

// Opens a company database as every company connection is opened. SQLite: the system database
// is attached read-only, so its tables are read as on PostgreSQL's search path, but a save in one
// company never locks it and so never waits for a save in another company. PostgreSQL: the
// company's schema, then the system schema. Throws UserError when the database cannot be found.
platform::Db openCompanyDatabase(const platform::DataSource &system,
                                 const platform::DataSource &company, const QString &user,
                                 const QString &password, const QString &connectionName);

// The spreadsheet connection of the developer workbench: opens rt().voConExcel on the .xls
// workbook at path, closing the one open before. False for a blank path (silently) and for a file
// that cannot be read as a workbook (its error shown).
bool OpenExcelConnection(const QString &path);

// The demo data's database file in the program folder.
QString demoDataFile();

// Shows the hourglass on the main window (when there is one) while it lives.
class WaitPointer {
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    bool set_ = false;
};

} // namespace tarvik::core::session
