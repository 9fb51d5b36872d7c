#pragma once

#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::platform {

// A named data source, kept in the registry file "DataSources.ini" in the program folder.
// Driver "SQLite": Database is the database file. Driver "PostgreSQL": Server is host[:port],
// Database the database, Schema the schema that holds the source's tables.
struct DataSource {
    QString name;
    QString driver;
    QString server;
    QString database;
    QString schema;
};

class DataSources {
public:
    static constexpr const char *SystemSource = "MorvaneCompany";
    static constexpr const char *CompanySource = "Morvane";

    static QString registryFile();
    // Creates or overwrites the source.
    static void registerSource(const DataSource &source);
    static std::optional<DataSource> find(const QString &name);
    // Opens a connection on the source. `extraSchemas` go on the search path after the
    // source's own schema (PostgreSQL only). The login is used and not kept.
    static Db open(const QString &name, const QString &user, const QString &password,
                   const QString &connectionName, const QStringList &extraSchemas = {});
    static Db open(const DataSource &source, const QString &user, const QString &password,
                   const QString &connectionName, const QStringList &extraSchemas = {});
    static bool isPostgres(const QString &driver);
};

} // namespace tarvik::platform
