/*
 * Creates, lists and drops companies, and keeps the default mark in the company list QEL0000.
 * createCompany validates the input, works out the first financial year and hands over to a SQLite
 * or a PostgreSQL routine. Both hold a transaction on the system database while they check the
 * name, pick the code, build the company's tables through buildCompanyDatabase and insert the list
 * row. SQLite needs files built aside, moved and cleaned up by hand, whereas PostgreSQL creates a
 * schema inside the same transaction.
 */
#include "company/CompanyStore.h"

#include "core/session/PasswordHash.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"
#include "platform/RowWriter.h"
#include "platform/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tarvik::company {

using platform::Backend;
using platform::Db;
using platform::Transaction;
using platform::UserError;

// The end is the day before the same date a year later, which takes care of month lengths and leap
// years: 2024 and month 4 give 2024-04-01 to 2025-03-31, and 2023 and month 3 end on 2024-02-29.
// The year id is that of the starting year.
FinancialYear financialYearDates(int year, int month) {
    FinancialYear y;
    y.start = QDate(year, month, 1);
    y.end = y.start.addYears(1).addDays(-1);
    y.yearId = QString::number(year).rightJustified(4, QLatin1Char('0'));
    return y;
}

// Tests only that an "@" and a "." occur somewhere. An empty address passes, as the field is
// optional.
bool isAcceptableEmail(const QString &email) {
    const QString e = email.trimmed();
    return e.isEmpty() || (e.contains(QLatin1Char('@')) && e.contains(QLatin1Char('.')));
}

// Returns the first failure in field order. The month must be tested here, because
// financialYearDates would build an invalid date from a month such as 13.
std::optional<CompanyCheck> checkNewCompany(const NewCompany &c) {
    if (c.name.trimmed().isEmpty())
        return CompanyCheck{
            QStringLiteral("Company name should not be empty"), QStringLiteral("txtComName"), {}};
    if (c.street1.trimmed().isEmpty())
        return CompanyCheck{
            QStringLiteral("Street 1 should not be empty"), QStringLiteral("txtStreet1"), {}};
    if (c.startYear <= 0 || c.startMonth < 1 || c.startMonth > 12)
        return CompanyCheck{
            QStringLiteral("Invalid Financial Year, Please check"), QStringLiteral("cmbYear"), {}};
    if (!isAcceptableEmail(c.email))
        return CompanyCheck{QStringLiteral("Invalid E-mail Id"), QStringLiteral("txtEmail"),
                            core::familyTitle()};
    return std::nullopt;
}

// Names are stored trimmed by insertCompanyRow, so the trimmed name is the one to look for.
// Whether case matters is left to the database's comparison.
bool isDuplicateCompanyName(const Db &system, const QString &name) {
    return system
        .row(QStringLiteral("SELECT COCODE FROM QEL0000 WHERE CHEAD = ?"), {name.trimmed()})
        .has_value();
}

// Always puts at least one zero in front, so the width grows with the number: 7 gives "007", 42
// gives "042" and 100 gives "0100".
QString formatCompanyCode(qint64 number) {
    return (number < 10 ? QStringLiteral("00") : QStringLiteral("0")) + QString::number(number);
}

// Run it inside the transaction that inserts the row, so that the code and the list it was derived
// from belong together. Gaps are not refilled: with "001" and "003" present the next code is
// "004".
QString nextCompanyCode(const Db &system) {
    // Codes are text; the highest is taken by number so that "0100" follows "099".
    qint64 highest = 0;
    bool any = false;
    system.forEach(QStringLiteral("SELECT COCODE FROM QEL0000"), {}, [&](const platform::Row &r) {
        bool ok = false;
        const qint64 n = r.text(QStringLiteral("COCODE")).trimmed().toLongLong(&ok);
        // Codes that are not numbers are passed over rather than treated as errors, so they have
        // no influence on the next one.
        if (ok) {
            highest = any ? std::max(highest, n) : n;
            any = true;
        }
        return true;
    });
    return any ? formatCompanyCode(highest + 1) : QStringLiteral("001");
}

namespace {

// Twelve hexadecimal digits of a fresh UUID keep the connection name apart from others opened in
// this process.
QString uniqueConnection(const QString &prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The year dates of the template's year row, to which its balance rows are dated.
const QDate kTemplateStart(2004, 4, 1);
const QDate kTemplateEnd(2005, 3, 31);

// Schema, seed rows, first year's tables; then the template's year row and balance rows take
// the new year.
void buildCompanyDatabase(const Db &db, const NewCompany &c, const FinancialYear &year) {
    // Must come first: the rest edits the seed rows this call creates. On PostgreSQL db is the
    // system connection with its search path already pointed at the new schema.
    platform::schema::createCompanyDatabase(db, year.yearId);

    // The seed row's own dates have to be read before the update below overwrites them, since the
    // balance rows are found by those old dates. Each constant stands in only where the seed row
    // has no valid date.
    QDate fromStart = kTemplateStart, fromEnd = kTemplateEnd;
    if (auto seedYear = db.row(QStringLiteral("SELECT SDATE, EDATE FROM QEL0001"))) {
        if (seedYear->date(QStringLiteral("SDATE")).isValid())
            fromStart = seedYear->date(QStringLiteral("SDATE"));
        if (seedYear->date(QStringLiteral("EDATE")).isValid())
            fromEnd = seedYear->date(QStringLiteral("EDATE"));
    }
    platform::RowValues yearRow{{"SDATE", year.start},
                                {"EDATE", year.end},
                                {"YEARID", year.yearId},
                                {"CDLNO1", c.dlNo1.trimmed()},
                                {"CDLNO2", c.dlNo2.trimmed()}};
    // A seeded year row, if any, becomes the first year.
    const int changed = platform::updateRow(db, QStringLiteral("QEL0001"), yearRow, {});
    // The row count alone does not decide it: a row is inserted only when the table is really
    // empty, so the company does not end up with two first years.
    if (changed <= 0 && !db.row(QStringLiteral("SELECT YEARID FROM QEL0001")))
        platform::insertRow(db, QStringLiteral("QEL0001"), yearRow.set("YRCLOSEDYN", 0));

    // Balance rows dated at the old start or end move to the new ones. For a year starting April
    // 2024, rows of 2004-04-01 become 2024-04-01 and rows of 2005-03-31 become 2025-03-31; rows
    // with other dates stay as they are.
    for (const QString &table :
         {QStringLiteral("QEL0014"), QStringLiteral("QEL0022"), QStringLiteral("QEL0015")}) {
        db.exec(QStringLiteral("UPDATE %1 SET BDATE = ? WHERE BDATE = ?").arg(table),
                {year.start, fromStart});
        db.exec(QStringLiteral("UPDATE %1 SET BDATE = ? WHERE BDATE = ?").arg(table),
                {year.end, fromEnd});
    }
}

void insertCompanyRow(const Db &system, const QString &code, const QString &path,
                      const NewCompany &c, const FinancialYear &year) {
    // Clears the mark on all rows, since the new row does not exist yet. The caller's transaction
    // ties this to the insert, so a failed creation does not cost the old default its mark.
    if (c.makeDefault)
        system.exec(QStringLiteral("UPDATE QEL0000 SET CDEFAULT = 'F'"));
    // The value is stored as a hash; an empty one is not hashed, so the column can show that none
    // was set.
    const QString security = c.security.isEmpty() ? QString() : core::hashPassword(c.security);
    platform::insertRow(system, QStringLiteral("QEL0000"),
                        {{"COCODE", code},
                         {"CHEAD", c.name.trimmed()},
                         {"CPATH", path},
                         {"CSTREET1", c.street1.trimmed()},
                         {"CSTREET2", c.street2.trimmed()},
                         {"CTOWN", c.town.trimmed()},
                         {"CCOUNTRY", c.country.trimmed()},
                         {"CPIN", c.pin.trimmed()},
                         {"CPHONE", c.phone.trimmed()},
                         {"CFAX", c.fax.trimmed()},
                         {"CEMAIL", c.email.trimmed()},
                         {"CWEB", c.web.trimmed()},
                         {"CVATNO", c.vatNo.trimmed()},
                         {"CMCURRENCY", c.currencyCode},
                         {"CMAINTAIN", c.maintainIndex},
                         {"SDATE", year.start},
                         {"EDATE", year.end},
                         {"CSECURITY", security},
                         {"CDEFAULT", c.makeDefault ? QStringLiteral("T") : QStringLiteral("F")},
                         {"CDLNO1", c.dlNo1.trimmed()},
                         {"CDLNO2", c.dlNo2.trimmed()}});
}

// The empty suffix stands for the database file itself; the others are the side files SQLite may
// leave beside it. Moving or deleting the main file without them could lose committed data or pair
// a journal with the wrong database.
const QStringList &sqliteFileSuffixes() {
    static const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    return suffixes;
}

// Results are ignored, so missing files are fine and the function can be used while another error
// is being handled.
void removeSqliteFiles(const QString &file) {
    for (const QString &suffix : sqliteFileSuffixes())
        QFile::remove(file + suffix);
}

// Renames a database file with its journal files; throws when one cannot be moved.
void moveSqliteFiles(const QString &from, const QString &to) {
    for (const QString &suffix : sqliteFileSuffixes()) {
        // Side files that do not exist are skipped. QFile::rename does not overwrite, so the
        // target name must be free. A failure midway leaves the files already moved at their new
        // place, which the callers have to allow for.
        if (QFile::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix))
            throw UserError(QStringLiteral("The company database %1 cannot be moved to %2.")
                                .arg(from + suffix, to + suffix));
    }
}

// True when a company row's CPATH names the file (kept relative or, from an older
// installation, absolute).
bool isNamedByACompany(const Db &system, const QString &file) {
    // Both sides are made absolute before comparing, so a relative CPATH and a full path to the
    // same file match.
    const QString wanted = QFileInfo(file).absoluteFilePath();
    bool named = false;
    system.forEach(QStringLiteral("SELECT CPATH FROM QEL0000"), {}, [&](const platform::Row &r) {
        const QString path = r.text(QStringLiteral("CPATH")).trimmed();
        named =
            !path.isEmpty() && QFileInfo(platform::programPath(path)).absoluteFilePath() == wanted;
        // The flag is assigned anew for each row, so the scan has to end at the first match or a
        // later row would reset it.
        return !named;
    });
    return named;
}

// A database file that no company names was left by a creation that never finished: it is
// renamed out of the way, with its journal files, and kept.
void setAside(const QString &file) {
    // The time goes down to milliseconds, so files set aside one after another get different
    // names.
    const QString aside =
        file + QStringLiteral(".unused-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    moveSqliteFiles(file, aside);
    qCWarning(platform::logPlatform).noquote()
        << "A company database that no company names was set aside:" << file << "->" << aside;
}

CreatedCompany createOnSqlite(const Db &system, const NewCompany &c, const FinancialYear &year) {
    // Opened before the duplicate check and the choice of code, so that both rest on the same list
    // the row is later added to.
    Transaction tx(system);
    if (isDuplicateCompanyName(system, c.name))
        throw UserError(QStringLiteral("Duplicate Name"));
    const QString code = nextCompanyCode(system);
    QDir home(platform::programFolder());
    // Noted before the folder is made, because the cleanup may remove only a folder this call
    // created.
    const bool folderExisted = home.exists(code);
    if (!home.mkpath(code))
        throw UserError(QStringLiteral("The folder %1 cannot be made.").arg(home.filePath(code)));
    platform::keepToOwner(home.filePath(code));
    const QString file = QDir(home.filePath(code)).filePath(QStringLiteral("Accounts.db"));
    if (QFile::exists(file)) {
        // A file that belongs to a listed company stops the creation; only one that no row names
        // may be renamed away.
        if (isNamedByACompany(system, file))
            throw UserError(QStringLiteral("The company database %1 already exists.").arg(file));
        setAside(file);
    }
    // The database is built under a name of its own and takes its place only with its company
    // row, so that a creation cut short never leaves a file in the company's place.
    const QString building =
        file + QStringLiteral(".creating-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Tells the cleanup whether a file at the final path may be ours. It is set before the move,
    // because a move that fails halfway has already put files there.
    bool placed = false;
    try {
        {
            // The connection lives only in this inner block, so it is gone before the file is
            // renamed; Windows refuses to rename a file that is still open.
            Db company = Db::openSqlite(building, uniqueConnection(QStringLiteral("newco")));
            buildCompanyDatabase(company, c, year);
            // Everything into the main file, which is what moves into place.
            company.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            company.close();
        }
        platform::keepToOwner(building);
        // The list row records the final path, not the temporary name the database still has at
        // this point.
        const QString cpath = platform::keptProgramPath(file);
        insertCompanyRow(system, code, cpath, c, year);
        placed = true;
        // Moved after the row is inserted and before the commit: a failed move leaves the row
        // uncommitted, and a failed commit takes the moved file away again in the handler below.
        moveSqliteFiles(building, file);
        tx.commit();
        return {code, cpath, year};
    } catch (...) {
        removeSqliteFiles(building);
        if (placed)
            removeSqliteFiles(file);
        // rmdir removes only an empty folder, so anything else that has appeared in it is kept.
        if (!folderExisted)
            home.rmdir(code);
        throw;
    }
}

// Schema names cannot be bound as parameters and are joined into the SQL text, so each passes
// through here first.
QString checkedSchema(const QString &name) {
    if (!platform::dialect::isIdentifier(name))
        throw UserError(QStringLiteral("Invalid schema name: %1").arg(name));
    return name;
}

// PostgreSQL creates schemas and tables transactionally, so a failure before the commit needs no
// cleanup code like that of the SQLite routine.
CreatedCompany createOnPostgres(const Db &system, const NewCompany &c, const FinancialYear &year) {
    Transaction tx(system);
    if (isDuplicateCompanyName(system, c.name))
        throw UserError(QStringLiteral("Duplicate Name"));
    const QString code = nextCompanyCode(system);
    // The company's schema is named after the system's: under "public", company "001" gets
    // "public_001".
    const QString systemSchema =
        platform::toText(system.scalar(QStringLiteral("SELECT current_schema()")));
    const QString schema = checkedSchema(systemSchema + QLatin1Char('_') + code);
    const QString searchPath =
        platform::toText(system.scalar(QStringLiteral("SELECT current_setting('search_path')")));
    system.exec(QStringLiteral("CREATE SCHEMA ") + schema);
    // The company's tables go to its own schema, as its connection will see them.
    system.exec(QStringLiteral("SELECT set_config('search_path', ?, true)"),
                {schema + QLatin1Char(',') + systemSchema});
    buildCompanyDatabase(system, c, year);
    // Restores the saved path before the list row is written, so QEL0000 is looked up as it was at
    // the start. The true argument limits both settings to this transaction.
    system.exec(QStringLiteral("SELECT set_config('search_path', ?, true)"), {searchPath});
    insertCompanyRow(system, code, schema, c, year);
    tx.commit();
    return {code, schema, year};
}

} // namespace

CreatedCompany createCompany(const Db &system, const NewCompany &c) {
    if (auto failed = checkNewCompany(c))
        throw UserError(failed->message);
    const FinancialYear year = financialYearDates(c.startYear, c.startMonth);
    // The year id becomes part of table names, so it is checked before either routine starts a
    // transaction.
    platform::dialect::checkYearId(year.yearId);
    return system.backend() == Backend::Postgres ? createOnPostgres(system, c, year)
                                                 : createOnSqlite(system, c, year);
}

// Removes the data only; the company's row in QEL0000 is not touched. For PostgreSQL path is a
// schema name, for SQLite a file path as kept in CPATH.
void dropCompanyDatabase(const Db &system, const QString &path) {
    if (path.isEmpty())
        return;
    if (system.backend() == Backend::Postgres) {
        system.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + checkedSchema(path) +
                    QStringLiteral(" CASCADE"));
        return;
    }
    const QString file = platform::programPath(path);
    removeSqliteFiles(file);
    const QFileInfo info(file);
    QDir parent = info.absoluteDir();
    // The folder's name is taken before cdUp, because rmdir is called from the parent. A folder
    // that still holds other files, such as a database set aside, stays.
    const QString name = parent.dirName();
    if (parent.cdUp() && QDir(info.absolutePath()).isEmpty())
        parent.rmdir(name);
}

// Decides whether inCompanyAndSystem can use one transaction or needs two. A connection that is
// not open counts as not seeing the list.
bool seesCompanyList(const Db &company) {
    if (!company.isOpen())
        return false;
    // A failed statement would spoil an open PostgreSQL transaction: ask the catalogue there.
    if (company.backend() == Backend::Postgres)
        return platform::toInteger(company.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                  "lower(table_name) = 'qel0000' AND table_schema = ANY "
                                  "(current_schemas(false))"))) > 0;
    // SQLite: the system database is attached read-only; only a company list in the company's
    // own file can change with it.
    return platform::toInteger(company.scalar(
               QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND "
                              "lower(name) = 'qel0000'"))) > 0;
}

// Codes are trimmed so they can be used as keys; names are returned as stored, in the database's
// own sort order.
std::vector<CompanyListEntry> listCompanies(const Db &system) {
    std::vector<CompanyListEntry> out;
    for (const platform::Row &r :
         system.rows(QStringLiteral("SELECT COCODE, CHEAD FROM QEL0000 ORDER BY CHEAD")))
        out.push_back(
            {r.text(QStringLiteral("COCODE")).trimmed(), r.text(QStringLiteral("CHEAD"))});
    return out;
}

// Both updates share a transaction, so other connections do not see a moment without a default.
// The code must belong to a listed company: an unknown one clears all the marks and sets none.
void makeDefaultCompany(const Db &system, const QString &code) {
    Transaction tx(system);
    system.exec(QStringLiteral("UPDATE QEL0000 SET CDEFAULT = 'F' WHERE COCODE <> ?"), {code});
    system.exec(QStringLiteral("UPDATE QEL0000 SET CDEFAULT = 'T' WHERE COCODE = ?"), {code});
    tx.commit();
}

} // namespace tarvik::company
