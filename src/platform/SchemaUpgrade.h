#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace tarvik::platform::schema {

// Schema versions and the upgrades that bring an installed database to the program's version.
//
//     schema::upgrade(voConSystem, Family::System);   // at start-up, after the connection opens
//     schema::upgrade(voConData, Family::Company);    // when a company is opened
//
// Each database keeps its version in a one-row table: SYSTEMVERSION (system database) and
// COMPANYVERSION (each company). The names differ because a company connection also sees the
// system tables (PostgreSQL's search path, SQLite's attached system file). A database without
// its table is version 0: it was made before versions existed.
//
// Upgrade files: db/upgrade/<family>/NNNN-<words>.sql, <family> "system" or "company", NNNN the
// four-digit version the file brings the database to (0001, 0002, ... without gaps), <words>
// lower-case letters and digits joined by "-" saying what it changes
// ("0002-folder-notes.sql"). The newest version of a family is its highest NNNN. 0001 creates
// the version table itself, so a database of version 0 takes every file.
//
// A new database is made from db/*.sql, which always hold the newest shape, and is stamped with
// the newest version without running any upgrade (createSystemDatabase, createCompanyDatabase).
//
// upgrade() runs, in one transaction, every file above the database's version in number order
// and then writes the newest version: all of it or nothing. A failing statement rolls back and
// throws a UserError naming the file with the server's message. A database of a newer version
// than the program knows is refused.
//
// Adding an upgrade, for a change to a table or a seed row after a version has shipped:
//   1. change db/*.sql or db/seed/*.sql, so that a new database has the new shape;
//   2. add db/upgrade/<family>/<next NNNN>-<words>.sql taking a database of the previous version
//      to the same shape and rows. Its statements are those of the schema files: portable SQL
//      run unchanged on SQLite 3.40 and PostgreSQL 15, with the schema files' tokens (AUTOID,
//      BLOBTYPE), ";" at a line's end closing a statement, whole "--" lines as comments.
//      A company upgrade changes company tables only;
//   3. re-run cmake (the files are found by a glob and embedded as resources).
// Per-year families: write the statement for the template table under its base name
// (QEL0013_), and once more with {Y} where the year id goes (QEL0013_{Y}). A statement holding
// {Y} runs once for each year of the company: the four-digit suffixes of the template tables'
// per-year tables in the dialect's table listing (none in a database without years). The same
// holds for the per-year views (db/year_views.sql): "DROP VIEW Vat_{Y}" and "CREATE VIEW Vat_{Y}
// ..." when a view must change with its table. A new per-year family is a CREATE TABLE of its
// template and one of NEW_{Y} with its indexes.
// A column is added with "ALTER TABLE t ADD COLUMN IF NOT EXISTS c ...", which both back ends
// take (on SQLite the runner looks for the column itself), so a database that already has the
// newest shape without its version row takes the file unharmed.

enum class Family { System, Company };

// "system" or "company": the family's folder under db/upgrade/.
QString familyName(Family family);
// SYSTEMVERSION or COMPANYVERSION.
QString versionTable(Family family);
// ":/db/upgrade/system" or ":/db/upgrade/company": the upgrade files built into the program.
QString upgradeFolder(Family family);

// The version of the newest upgrade file in the folder (0 when it holds none). Throws UserError
// for a file that breaks the naming rule or a gap in the numbers.
int newestVersion(const QString &folder);
int newestVersion(Family family);

// The database's version; 0 when it has no version table.
int version(const Db &db, Family family);
// Replaces the version row; the version table must exist.
void stamp(const Db &db, Family family, int version);

// Brings the database to the newest version of the folder's files (the built-in ones by
// default); returns the names of the files applied, none when it was up to date.
// Runs one statement of a schema or upgrade file, taking "ADD COLUMN IF NOT EXISTS" and "ALTER
// COLUMN" on SQLite too.
void execStatement(const Db &db, const QString &stmt);

QStringList upgrade(const Db &db, Family family);
QStringList upgrade(const Db &db, Family family, const QString &folder);

} // namespace tarvik::platform::schema
