/*
 * Keeps named data sources as sections of an ini file and opens database connections from them.
 * Opening by name looks the section up and hands the result to the other overload, which picks the
 * back end by the driver name. The login comes from the caller and is not written to the file.
 */
#include "platform/DataSources.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace tarvik::platform {

QString DataSources::registryFile() { return programFile(QStringLiteral("DataSources.ini")); }

bool DataSources::isPostgres(const QString &driver) {
    return driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 ||
           driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0;
}

void DataSources::registerSource(const DataSource &s) {
    const QString file = registryFile();
    // The chain stops at the first write that fails, and the error names the source and the file.
    bool ok = WriteIni(file, s.name, QStringLiteral("Driver"), s.driver) &&
              WriteIni(file, s.name, QStringLiteral("Server"), s.server) &&
              WriteIni(file, s.name, QStringLiteral("Database"), s.database) &&
              WriteIni(file, s.name, QStringLiteral("Schema"), s.schema);
    if (!ok)
        throw UserError(QStringLiteral("The data source %1 cannot be registered in %2.")
                            .arg(s.name, file));
}

std::optional<DataSource> DataSources::find(const QString &name) {
    const QString file = registryFile();
    DataSource s;
    s.name = name;
    s.driver = ReadIni(file, name, QStringLiteral("Driver"), QString());
    // The driver key decides whether a source exists; the other keys may be empty.
    if (s.driver.isEmpty())
        return std::nullopt;
    s.server = ReadIni(file, name, QStringLiteral("Server"), QString());
    s.database = ReadIni(file, name, QStringLiteral("Database"), QString());
    s.schema = ReadIni(file, name, QStringLiteral("Schema"), QString());
    return s;
}

Db DataSources::open(const QString &name, const QString &user, const QString &password,
                     const QString &connectionName, const QStringList &extraSchemas) {
    auto source = find(name);
    if (!source)
        throw UserError(QStringLiteral("Data source name not found: %1").arg(name));
    return open(*source, user, password, connectionName, extraSchemas);
}

Db DataSources::open(const DataSource &s, const QString &user, const QString &password,
                     const QString &connectionName, const QStringList &extraSchemas) {
    // Any driver name that is not one of PostgreSQL's opens as SQLite, where the login and the
    // extra schemas play no part.
    if (!isPostgres(s.driver))
        return Db::openSqlite(programPath(s.database), connectionName);
    PgParams p;
    const int colon = s.server.lastIndexOf(QLatin1Char(':'));
    p.host = colon > 0 ? s.server.left(colon) : s.server;
    p.port = colon > 0 ? s.server.mid(colon + 1).toInt() : 5432;
    if (p.host.isEmpty() || p.host.compare(QLatin1String("(Local)"), Qt::CaseInsensitive) == 0)
        p.host = QStringLiteral("127.0.0.1");
    p.database = s.database;
    p.user = user;
    p.password = password;
    // PostgreSQL searches the schemas in order, so a table name without a schema is found in the
    // source's own schema before the extra ones.
    QStringList path;
    if (!s.schema.isEmpty())
        path << s.schema;
    path << extraSchemas;
    return Db::openPostgres(p, connectionName, path);
}

} // namespace tarvik::platform
