/*
 * Brings an existing database up to the newest schema by running the numbered SQL files of an
 * upgrade folder that lie above the version stored in the database. upgrade() lists the files and
 * reads that version first, then runs the outstanding files in order and stamps the newest number
 * inside one transaction, so the version and the changes are committed together. Statements
 * holding {Y} are repeated for each year found among the tables, and execStatement() bridges what
 * SQLite cannot run as written.
 */
#include "platform/SchemaUpgrade.h"

#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/RowWriter.h"
#include "platform/Schema.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace tarvik::platform::schema {

namespace {

struct UpgradeFile {
    int version = 0;
    QString name; // "0002-folder-notes.sql"
    QString path;
};

// The folder's upgrade files in version order, checked against the naming rule.
std::vector<UpgradeFile> upgradeFiles(const QString &folder) {
    static const QRegularExpression rule(
        QStringLiteral("^([0-9]{4})-[a-z0-9]+(-[a-z0-9]+)*\\.sql$"));
    std::vector<UpgradeFile> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = rule.match(name);
        if (!m.hasMatch())
            throw UserError(
                QStringLiteral("The upgrade file %1 is not named NNNN-words.sql.").arg(name));
        const int number = m.captured(1).toInt();
        // Numbers must run from 1 without a gap or a repeat: after 0001 and 0002 only 0003 is
        // accepted. The last file's number is therefore also the newest version, which
        // newestVersion() and upgrade() rely on.
        if (number != int(out.size()) + 1)
            throw UserError(QStringLiteral("The upgrade file %1 should be number %2.")
                                .arg(name)
                                .arg(int(out.size()) + 1, 4, 10, QLatin1Char('0')));
        out.push_back({number, name, dir.filePath(name)});
    }
    return out;
}

// The company's years: the four-digit suffixes of the template tables' per-year tables.
QStringList existingYears(const Db &db) {
    const QStringList tables = dialect::listTables(db);
    // The names ending in "_" are collected first, since a table counts as per-year only when its
    // prefix is one of them: QEL0013_2024 yields 2024 if QEL0013_ exists, while another table that
    // merely ends in four digits adds no year.
    QSet<QString> templates;
    for (const QString &t : tables)
        if (t.endsWith(QLatin1Char('_')))
            templates.insert(t.toLower());
    static const QRegularExpression perYear(QStringLiteral("^(.+_)([0-9]{4})$"));
    QSet<QString> years;
    for (const QString &t : tables) {
        const auto m = perYear.match(t);
        if (m.hasMatch() && templates.contains(m.captured(1).toLower()))
            years.insert(m.captured(2));
    }
    QStringList out(years.begin(), years.end());
    out.sort();
    return out;
}

} // namespace

// "ALTER TABLE t ADD COLUMN IF NOT EXISTS c ...": PostgreSQL takes the clause itself; SQLite
// has none, so the column is looked for first and the statement runs without the clause.
//
// "ALTER TABLE t ALTER COLUMN c ...": SQLite has no such statement and keeps a value of any type in
// any column, so a change of type or default has nothing to do there.
void execStatement(const Db &db, const QString &stmt) {
    static const QRegularExpression alterColumn(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+[A-Za-z0-9_]+\\s+ALTER\\s+COLUMN\\s"),
        QRegularExpression::CaseInsensitiveOption);
    if (db.backend() == Backend::Sqlite && alterColumn.match(stmt).hasMatch())
        return;
    static const QRegularExpression addIfMissing(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+([A-Za-z0-9_]+)\\s+ADD\\s+COLUMN(\\s+IF\\s+NOT\\s+"
                       "EXISTS)\\s+([A-Za-z0-9_]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = addIfMissing.match(stmt);
    if (!m.hasMatch() || db.backend() == Backend::Postgres) {
        db.exec(stmt);
        return;
    }
    const qint64 present = toInteger(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? "
                                 "COLLATE NOCASE"),
                  {m.captured(1), m.captured(3)}));
    if (present > 0)
        return;
    // The second group starts at the white space before IF, so the cut leaves "ADD COLUMN c" with
    // the space before the name intact.
    db.exec(QString(stmt).remove(m.capturedStart(2), m.capturedLength(2)));
}

namespace {

// With no years, a statement holding {Y} does not run at all; the others run once each.
void applyFile(const Db &db, const UpgradeFile &file, const QStringList &years) {
    static const QString yearToken = QStringLiteral("{Y}");
    for (const QString &stmt : statements(file.path, db.backend())) {
        if (!stmt.contains(yearToken)) {
            execStatement(db, stmt);
            continue;
        }
        for (const QString &year : years)
            execStatement(db, QString(stmt).replace(yearToken, year));
    }
}

} // namespace

QString familyName(Family family) {
    return family == Family::System ? QStringLiteral("system") : QStringLiteral("company");
}

QString versionTable(Family family) {
    return family == Family::System ? QStringLiteral("SYSTEMVERSION")
                                    : QStringLiteral("COMPANYVERSION");
}

QString upgradeFolder(Family family) {
    return QStringLiteral(":/db/upgrade/") + familyName(family);
}

int newestVersion(const QString &folder) {
    const auto files = upgradeFiles(folder);
    return files.empty() ? 0 : files.back().version;
}

int newestVersion(Family family) {
    return newestVersion(upgradeFolder(family));
}

// A database without the version table counts as version 0, so every upgrade file is outstanding
// for it.
int version(const Db &db, Family family) {
    const QString table = versionTable(family);
    if (!dialect::tableExists(db, table))
        return 0;
    return int(toInteger(db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM %1").arg(table))));
}

// Replaces whatever rows the table holds by one, because version() reads the highest and an older,
// higher row would win. The table must already exist: for a database at version 0 an upgrade file
// has to create it before upgrade() gets here.
void stamp(const Db &db, Family family, int version) {
    const QString table = versionTable(family);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    insertRow(db, table, {{QStringLiteral("VERSION"), version}});
    tx.commit();
}

QStringList upgrade(const Db &db, Family family) {
    return upgrade(db, family, upgradeFolder(family));
}

// Returns the names of the files it ran, and an empty list when there was nothing to do or another
// connection did it first. A database newer than the folder's last file is refused before anything
// is changed.
QStringList upgrade(const Db &db, Family family, const QString &folder) {
    const auto files = upgradeFiles(folder);
    const int newest = files.empty() ? 0 : files.back().version;
    const int current = version(db, family);
    if (current > newest)
        throw UserError(QStringLiteral("The %1 database is of version %2, newer than this program "
                                       "knows (%3). Please install the newer program.")
                            .arg(familyName(family))
                            .arg(current)
                            .arg(newest));
    if (current == newest)
        return {};

    QStringList applied;
    // Names the step for the error message: the family alone while the transaction opens and the
    // years are listed, then the file being run. A failure in stamping or committing is reported
    // under the last file.
    QString running = familyName(family);
    try {
        Transaction tx(db);
        // Read once before the first file runs, so per-year tables that an upgrade file adds for a
        // new year do not extend the list.
        const QStringList years = existingYears(db);
        for (const UpgradeFile &file : files) {
            // At version 2 with four files, 0001 and 0002 are passed over and 0003 and 0004 run.
            if (file.version <= current)
                continue;
            running = familyName(family) + QLatin1Char('/') + file.name;
            applyFile(db, file, years);
            applied << file.name;
        }
        stamp(db, family, newest);
        tx.commit();
    } catch (const UserError &e) {
        // Another program may have upgraded the same database meanwhile: then it is up to date.
        bool upgradedMeanwhile = false;
        try {
            // The transaction was local to the try block and has ended by now, so this reads the
            // version as it stands outside it.
            upgradedMeanwhile = version(db, family) >= newest;
        } catch (const UserError &) {
            // the upgrade's own error below says what went wrong
        }
        if (upgradedMeanwhile) {
            logIgnored(logPlatform(),
                       running + QStringLiteral(" (another connection applied it meanwhile)"),
                       e.message());
            return {};
        }
        throw UserError(
            QStringLiteral("The database upgrade %1 failed: %2").arg(running, e.message()));
    }
    qCInfo(logPlatform).noquote() << familyName(family) << "database upgraded from version"
                                  << current << "to" << newest << ":" << applied.join(", ");
    return applied;
}

} // namespace tarvik::platform::schema
