/*
 * Writes a backup of a company database and lists the tables that a backup file holds. An SQLite
 * company is copied through SQLite's backup interface, a PostgreSQL one by running pg_dump, and
 * listing splits the same way between a query and pg_restore. Writing goes to a ".part" file that
 * takes the final name only when complete. Failures found here are thrown as UserError with a text
 * for the user.
 */
#include "company/CompanyBackup.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QStandardPaths>
#include <sqlite3.h>

namespace tarvik::company {

using platform::UserError;

namespace {

// Ten minutes, 600000 ms, for a client program to finish once it has started.
constexpr int kToolTimeoutMs = 10 * 60 * 1000;

QString nativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// An open SQLite database that closes itself.
class SqliteFile {
public:
    // SQLite mostly hands out a connection even when opening fails, and the reason is read from
    // it. Without one, only the result code is left to explain the failure.
    SqliteFile(const QString &path, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                         : QString::fromUtf8(sqlite3_errstr(rc));
    }
    // A connection from a failed open must be closed too; closing a null pointer does nothing.
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // Null after a failed open even if db_ is set, so callers need only this one test.
    sqlite3 *handle() const { return error_.isEmpty() ? db_ : nullptr; }
    const QString &error() const { return error_; }
    QString lastError() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3 *db_ = nullptr;
    QString error_;
};

// The connection belongs to Qt's driver and must not be closed here. The type name is checked
// first because the cast below would misread any other kind of handle.
sqlite3 *driverHandle(const platform::Db &company) {
    const QVariant handle = company.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw UserError(QStringLiteral("The company's database file cannot be reached for a "
                                       "backup."));
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The target closes when this function ends, by return or by exception, so the caller can then
// rename or remove the file.
void backUpSqlite(const platform::Db &company, const QString &partPath) {
    SqliteFile target(partPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.handle())
        throw UserError(QStringLiteral("The backup file %1 cannot be written: %2")
                            .arg(nativePath(partPath), target.error()));
    sqlite3_backup *backup =
        sqlite3_backup_init(target.handle(), "main", driverHandle(company), "main");
    // A failed start leaves its error on the target connection, not on the company's.
    if (!backup)
        throw UserError(QStringLiteral("The backup cannot start: ") + target.lastError());
    // One step copies every page; the company file is read-locked for it alone.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Called whatever the step returned, because it frees the backup object. A busy or locked
    // database also counts as failure; there is no second try.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw UserError(QStringLiteral("The backup failed: ") + target.lastError());
}

QString requireProgram(const QString &name) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        throw UserError(QStringLiteral("The program %1 is not installed (PostgreSQL's client "
                                       "programs).")
                            .arg(name));
    return program;
}

// Runs a PostgreSQL client program with an argument list (never a shell) and gives its output.
QByteArray runClient(const QString &name, const QStringList &arguments,
                     const QString &password = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Handed over in the child's environment, which keeps it out of the argument list.
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(requireProgram(name), arguments);
    if (!process.waitForStarted())
        throw UserError(
            QStringLiteral("%1 cannot be started: %2").arg(name, process.errorString()));
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed program to end, so that it no longer holds the part file when
        // writeCompanyBackup removes it.
        process.waitForFinished();
        throw UserError(QStringLiteral("%1 did not finish.").arg(name));
    }
    // The exit code means something only after a normal exit, so a crash is tested separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw UserError(
            QStringLiteral("%1 failed: %2")
                .arg(name, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return process.readAllStandardOutput();
}

void backUpPostgres(const platform::Db &company, const QString &partPath) {
    const QSqlDatabase db = company.database();
    // Limits the dump to the schema this connection works in.
    const QString schema = company.scalar(QStringLiteral("SELECT current_schema()")).toString();
    QStringList arguments{QStringLiteral("--format=custom"), QStringLiteral("--file"), partPath};
    if (!db.hostName().isEmpty())
        arguments << QStringLiteral("--host") << db.hostName();
    // Qt gives -1 when no port was set; the option is then left out and pg_dump uses its own
    // default, as with host and user.
    if (db.port() > 0)
        arguments << QStringLiteral("--port") << QString::number(db.port());
    if (!db.userName().isEmpty())
        arguments << QStringLiteral("--username") << db.userName();
    // Makes pg_dump fail at once when a password is missing instead of waiting at a prompt nobody
    // sees.
    arguments << QStringLiteral("--no-password");
    if (!schema.isEmpty())
        arguments << QStringLiteral("--schema") << schema;
    arguments << QStringLiteral("--dbname") << db.databaseName();
    runClient(QStringLiteral("pg_dump"), arguments, db.password());
}

void requireReadable(const QString &path) {
    if (path.isEmpty())
        throw UserError(QStringLiteral("No backup file is set: name it as BackupFile in the "
                                       "[Workshop] section of Morvane.ini."));
    const QFileInfo info(path);
    if (!info.exists())
        throw UserError(QStringLiteral("The backup file %1 does not exist.").arg(nativePath(path)));
    // Opened only to test that reading is allowed; the file closes again on return.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("The backup file %1 cannot be read.").arg(nativePath(path)));
}

QStringList sqliteTables(const QString &path) {
    const QString notABackup = QStringLiteral("The file %1 is not a backup of a company: %2");
    SqliteFile backup(path, SQLITE_OPEN_READONLY);
    if (!backup.handle())
        throw UserError(notABackup.arg(nativePath(path), backup.error()));
    sqlite3_stmt *statement = nullptr;
    // In LIKE a bare underscore matches any character, so it is escaped: sqlite_sequence is left
    // out, but a table called sqlitedata stays. SQLite reads the file only when needed, so a file
    // that is no database often shows up here and not on opening.
    const char *sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite\\_%' ESCAPE '\\' ORDER BY name";
    if (sqlite3_prepare_v2(backup.handle(), sql, -1, &statement, nullptr) != SQLITE_OK)
        throw UserError(notABackup.arg(nativePath(path), backup.lastError()));
    QStringList tables;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        tables << QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // Must come before the connection closes, since SQLite refuses to close one with an open
    // statement; rc keeps the loop's result for the test below.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw UserError(notABackup.arg(nativePath(path), backup.lastError()));
    return tables;
}

} // namespace

QString backupFileSetting() {
    const QString path = platform::ReadIni(platform::settingsFile(), QStringLiteral("Workshop"),
                                           QStringLiteral("BackupFile"), QString());
    // An empty setting stays empty, which requireReadable answers with its own message.
    return path.isEmpty() ? QString() : platform::programPath(path);
}

void writeCompanyBackup(const platform::Db &company, const QString &path) {
    const QString partPath = path + QStringLiteral(".part");
    // Clears away what an interrupted run may have left.
    QFile::remove(partPath);
    try {
        if (company.backend() == platform::Backend::Sqlite)
            backUpSqlite(company, partPath);
        else
            backUpPostgres(company, partPath);
    } catch (...) {
        // The SQLite target was closed while the exception left backUpSqlite, so the file is free
        // to be removed.
        QFile::remove(partPath);
        throw;
    }
    // QFile::rename does not overwrite, so the old backup has to go first, and it goes only once
    // the new one is complete.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partPath);
        throw UserError(
            QStringLiteral("The backup file %1 cannot be replaced.").arg(nativePath(path)));
    }
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        throw UserError(
            QStringLiteral("The backup file %1 cannot be written.").arg(nativePath(path)));
    }
}

QStringList tablesInDumpList(const QString &list) {
    // "215; 1259 16390 TABLE schema name owner": a table's own entry, not its data or comments.
    static const QRegularExpression entry(
        QStringLiteral(R"(^\d+;\s+\d+\s+\d+\s+TABLE\s+(?!DATA\s)(\S+)\s+(\S+))"),
        QRegularExpression::MultilineOption);
    QStringList tables;
    // From "215; 1259 16390 TABLE public Ledger owner" the second capture is Ledger. A "TABLE
    // DATA" line fails the lookahead, and a comment line has another word after its numbers.
    for (auto it = entry.globalMatch(list); it.hasNext();)
        tables << it.next().captured(2);
    return tables;
}

QStringList listBackupTables(platform::Backend backend, const QString &path) {
    requireReadable(path);
    if (backend == platform::Backend::Sqlite)
        return sqliteTables(path);
    // Listing reads only the archive and contacts no server, so no password is passed. Names come
    // in the archive's order, while sqliteTables sorts them.
    const QByteArray list =
        runClient(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    return tablesInDumpList(QString::fromUtf8(list));
}

} // namespace tarvik::company
