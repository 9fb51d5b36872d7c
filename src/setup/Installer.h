#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace tarvik::setup {

// The answers the set-up companion needs, from its window or from the environment.
struct InstallOptions {
    platform::Backend backend = platform::Backend::Sqlite;
    platform::PgParams pg;                        // PostgreSQL only, login included
    QString pgSchema = QStringLiteral("morvane"); // PostgreSQL: the system schema
    QString adminUser;
    QString adminPassword;
    bool force = false; // replace an existing installation
};

struct InstallResult {
    QString settingsFile;
    QString systemDatabase; // SQLite file or PostgreSQL schema
    QString companyCode;
    QString companyPath;
};

// True when Morvane.ini in the program folder says the installation is done.
bool isInstalled();

// Reads TARVIK_ADMIN_USER, TARVIK_ADMIN_PASSWORD, TARVIK_BACKEND (sqlite|pg), TARVIK_PG,
// TARVIK_PG_PASSWORD (the database password, in place of one in TARVIK_PG) and TARVIK_PG_SCHEMA.
InstallOptions optionsFromEnvironment();
// True when the environment carries the answers (TARVIK_ADMIN_USER is set).
bool environmentHasAnswers();

// Creates the system database with the administrator, a demo company with its first year, the
// data-source registry and Morvane.ini (Installed = Yes written last) in the program folder.
// The administrator's name and password follow the login's rule (loginText); a password that is
// empty by it is refused. Morvane.ini holds the database login only for PostgreSQL, as given;
// it, the registry, the system database and the company folders are left to their owner alone.
// The program's date format is written, so the first start asks no question about it.
// Refuses to replace an installation unless options.force. Throws UserError.
InstallResult install(const InstallOptions &options);

// What bringing an installation up to date did: a line per database, and the companies that
// could not be opened or upgraded.
struct UpgradeResult {
    QStringList lines;  // "system: version 0 to 1" or "company 001: up to date (version 1)"
    QStringList faults; // "company 002: <message>"
};

// Brings the installation in the program folder (Morvane.ini, as start-up reads it) to the
// newest schema version: the system database, then every company it lists, each database in
// its own transaction. A company that fails is reported and the others go on; a failure of the
// system database stops there. Throws UserError when nothing is installed there.
UpgradeResult upgradeInstallation();

} // namespace tarvik::setup
