#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace tarvik::platform::schema {

// Schema files: db/system.sql and db/company.sql, then each subsystem's own
// db/system-<subsystem>.sql and db/company-<subsystem>.sql (seed rows likewise under db/seed/).
// Per-year families are template tables whose names end in "_"; db/year_views.sql holds the
// per-year views with {Y} for the year id.

// Statements of one of the shipped schema files (":/db/system.sql" ...), with the
// back end's words in place of the portable tokens.
QStringList statements(const QString &resource, Backend backend);
// Runs every statement of a schema file.
void apply(const Db &db, const QString &resource);

// Both stamp the database with the newest schema version (SchemaUpgrade.h): the schema files
// always hold the newest shape.
void createSystemDatabase(const Db &db);
// Creates the company tables with their template tables, the seed rows and the first year's tables.
void createCompanyDatabase(const Db &db, const QString &firstYearId);
void createYearViews(const Db &db, const QString &yearId);

} // namespace tarvik::platform::schema
