/*
 * Builds an installation from the given answers and later brings its databases up to the current
 * schema. install checks the answers, makes the system database with its administrator, branch and
 * demo company, registers the data sources, fills the company, then writes the settings and
 * narrows the file permissions. The order matters: each step uses rows, paths or codes made by the
 * one before, and the Installed mark is written last. upgradeInstallation starts from that mark,
 * rebuilds the system source from the same settings and upgrades the system database before the
 * companies it lists. SQLite keeps each database in a file, PostgreSQL in a schema.
 */
#include "setup/Installer.h"

#include "accounts/masters/BankAccounts.h"
#include "accounts/masters/CodeTables.h"
#include "company/CompanyStore.h"
#include "core/session/CompanyContext.h"
#include "core/session/Login.h"
#include "core/session/PasswordHash.h"
#include "core/session/ShortDateFormat.h"
#include "platform/DataSources.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Schema.h"
#include "platform/SchemaUpgrade.h"
#include "setup/DemoCompany.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tarvik::setup {

using platform::Backend;
using platform::Db;
using platform::UserError;

namespace {

// Id128 gives 32 hex digits without braces or dashes, so the first 12 are all random text:
// "oldsys" becomes an 18-character name. Different names keep connections apart when two are open
// at once, as the admin and old ones are in preparePgSystem.
QString uniqueConnection(const QString &prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// install writes under this section and upgradeInstallation reads from it, so a new name here
// would leave existing installations without their settings.
const QString kSettings = QStringLiteral("General");
const QString demoBranchId = QStringLiteral("HO");

// A path is a file on SQLite and a schema name on PostgreSQL. Rows without one are left out, so
// dropCompanyDatabase is not called with an empty path.
QStringList companyPaths(const Db &system) {
    QStringList out;
    for (const platform::Row &r : system.rows(QStringLiteral("SELECT CPATH FROM QEL0000")))
        if (!r.text(QStringLiteral("CPATH")).isEmpty())
            out << r.text(QStringLiteral("CPATH"));
    return out;
}

// SQLite keeps its write-ahead log, shared memory and rollback journal beside the database under
// these suffixes. One left behind could be taken for part of a new database of the same name. A
// file that does not exist is simply passed over, as the result of remove is not looked at.
void removeSqliteFile(const QString &file) {
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// Opens (creating) the SQLite system database; an existing one is replaced only when forced,
// together with the company databases it lists.
Db prepareSqliteSystem(const QString &file, bool force) {
    if (QFile::exists(file)) {
        if (!force)
            throw UserError(QStringLiteral("The system database %1 already exists.").arg(file));
        {
            // The block ends the old connection before the file is removed; the list of companies
            // has to be read while the system database still exists.
            Db old = Db::openSqlite(file, uniqueConnection(QStringLiteral("oldsys")));
            // The file may exist without its tables, for example after a set-up that stopped
            // early; then there are no companies to drop.
            if (platform::dialect::tableExists(old, QStringLiteral("QEL0000")))
                for (const QString &path : companyPaths(old))
                    company::dropCompanyDatabase(old, path);
            old.close();
        }
        removeSqliteFile(file);
    }
    return Db::openSqlite(file, uniqueConnection(QStringLiteral("setupsys")));
}

// PostgreSQL folds unquoted names to lower case, and CREATE SCHEMA below is given the name
// unquoted. "Travel" is therefore stored as "travel", and without lower() an existing schema would
// not be found.
bool pgSchemaExists(const Db &db, const QString &schema) {
    return platform::toInteger(
               db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE "
                                        "schema_name = lower(?)"),
                         {schema})) > 0;
}

Db preparePgSystem(const InstallOptions &o) {
    // The name is spliced into CREATE SCHEMA and DROP SCHEMA, which take no bound parameters, so
    // it must be a plain identifier before any statement is built.
    if (!platform::dialect::isIdentifier(o.pgSchema))
        throw UserError(QStringLiteral("Invalid schema name: %1").arg(o.pgSchema));
    {
        Db admin = Db::openPostgres(o.pg, uniqueConnection(QStringLiteral("setupadm")));
        if (pgSchemaExists(admin, o.pgSchema)) {
            if (!o.force)
                throw UserError(QStringLiteral("The system schema %1 already exists in %2.")
                                    .arg(o.pgSchema, o.pg.database));
            // Opened with the old schema named, so that QEL0000 is looked for there, while the
            // admin connection names no schema.
            Db old =
                Db::openPostgres(o.pg, uniqueConnection(QStringLiteral("oldsys")), {o.pgSchema});
            if (platform::dialect::tableExists(old, QStringLiteral("QEL0000")))
                for (const QString &path : companyPaths(old))
                    company::dropCompanyDatabase(old, path);
            old.close();
            // The companies are dropped first because their list lies in this schema. CASCADE is
            // needed since PostgreSQL refuses to drop a schema that still holds tables.
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(o.pgSchema));
        }
        admin.exec(QStringLiteral("CREATE SCHEMA %1").arg(o.pgSchema));
    }
    return Db::openPostgres(o.pg, uniqueConnection(QStringLiteral("setupsys")), {o.pgSchema});
}

// The administrator: a user with a hashed password holding the role that grants "00"; gives
// the user's id.
qint64 createAdministrator(const Db &system, const QString &name, const QString &password) {
    // User, module, role and grants are one unit, made permanent together by the commit at the
    // end, so that no administrator is left without the role.
    platform::Transaction tx(system);
    const QString hash = core::hashPassword(password);
    qint64 uid = 0;
    // The name is matched without regard to case, so "Admin" takes over an existing "ADMIN"
    // instead of adding a second user. That row keeps its id and other fields; just the password
    // hash is replaced.
    if (auto existing = system.row(
            QStringLiteral("SELECT UID FROM USERS WHERE lower(UNAME) = lower(?)"), {name})) {
        uid = existing->integer(QStringLiteral("UID"));
        system.exec(QStringLiteral("UPDATE USERS SET UPWD = ? WHERE UID = ?"), {hash, uid});
    } else {
        // One above the largest id, and at least 1: a largest id of 7 gives 8, while a largest of
        // -3 gives -2, which is raised to 1.
        uid = std::max<qint64>(
            1,
            platform::toInteger(system.scalar(QStringLiteral("SELECT MAX(UID) FROM USERS"))) + 1);
        system.exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD, SDATE, ADD_D, EDIT_D, "
                                   "DEL_D, VIEW_D, LID) VALUES (?, ?, ?, ?, 1, 1, 1, 1, 'EN')"),
                    {uid, name, hash, QDate::currentDate()});
    }

    if (!system.row(QStringLiteral("SELECT MID FROM MODULES WHERE MID = '00'")))
        system.exec(QStringLiteral("INSERT INTO MODULES (MID, MODU) VALUES ('00', 'Tarvik')"));
    qint64 rid = 0;
    // Of the roles that already grant "00", the one with the lowest id comes first and is reused;
    // a new role is made when there is none.
    if (auto role = system.row(QStringLiteral("SELECT ROLES.RID FROM ROLES INNER JOIN PRIVILEGESS "
                                              "ON PRIVILEGESS.RID = ROLES.RID WHERE "
                                              "PRIVILEGESS.MID = '00' ORDER BY ROLES.RID"))) {
        rid = role->integer(QStringLiteral("RID"));
    } else {
        rid = platform::toInteger(system.scalar(QStringLiteral("SELECT MAX(RID) FROM ROLES"))) + 1;
        system.exec(QStringLiteral("INSERT INTO ROLES (RID, Role) VALUES (?, 'Administrator')"),
                    {rid});
        system.exec(QStringLiteral("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (?, '00', "
                                   "'All')"),
                    {rid});
    }
    // An existing user may already hold the role, so the link is added just when it is absent and
    // is not doubled.
    if (!system.row(QStringLiteral("SELECT UID FROM PERMISSIONSS WHERE UID = ? AND RID = ?"),
                    {uid, rid}))
        system.exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (?, ?)"),
                    {uid, rid});
    tx.commit();
    return uid;
}

// Besides the seeded cash, debtors and creditors, the demo holds what a first day needs: a
// branch for new users (the administrator's too), a nominal account in the bank group that banks
// take as their cheque account, and one bank account.
void addDemoBranch(const Db &system, qint64 adminUid) {
    namespace masters = accounts::masters;
    const QDate today = QDate::currentDate();
    masters::saveCode(system, masters::branchCodes(),
                      {demoBranchId, QStringLiteral("Head Office"), QString()}, QString(), adminUid,
                      today);
    // Follows the branch's own save, so that BRID names a branch that exists.
    system.exec(QStringLiteral("UPDATE USERS SET BRID = ? WHERE UID = ?"),
                {demoBranchId, adminUid});
}

// Works in two steps: the nominal account for cheques is saved first because the bank entry has to
// carry the number it was given.
void addDemoBank(const Db &company, const company::FinancialYear &first, qint64 adminUid) {
    namespace masters = accounts::masters;
    const QDate today = QDate::currentDate();
    const core::YearContext year{first.yearId, first.start, first.end, first.end};
    masters::NominalEntry cheques;
    cheques.name = QStringLiteral("Cheques in Hand");
    // Codes of their own, clear of the seeded accounts' and of the counters' next proposals.
    cheques.code = QStringLiteral("200");
    cheques.groupCode = QStringLiteral("20");
    cheques.balanceSheet = true;
    if (auto refusal = masters::checkNominalAccount(company, cheques))
        throw UserError(refusal->message);
    const qint64 chequeAccount =
        masters::addNominalAccount(company, year, cheques, adminUid, today);

    masters::BankEntry bank;
    bank.code = QStringLiteral("201");
    bank.name = QStringLiteral("Demo Bank Current Account");
    bank.groupCode = QStringLiteral("20");
    bank.sortCode = QStringLiteral("00-00-00");
    bank.accountNo = QStringLiteral("12345678");
    // Receipts and payments share the one cheque account, by name here and by number in the next
    // line.
    bank.receivedName = bank.paidName = cheques.name;
    // This is the number addNominalAccount returned, written as text, and not the user code "200"
    // set above.
    bank.receivedAccount = bank.paidAccount = QString::number(chequeAccount);
    bank.bankName = QStringLiteral("Demo Bank");
    bank.accountName = QStringLiteral("DEMO TRAVEL");
    if (auto refusal = masters::checkBankAccount(company, bank))
        throw UserError(refusal->message);
    masters::addBankAccount(company, year, bank, adminUid, today);
}

company::NewCompany demoCompany() {
    company::NewCompany c;
    c.name = QStringLiteral("DEMO TRAVEL");
    c.street1 = QStringLiteral("1 High Street");
    c.town = QStringLiteral("London");
    c.country = QStringLiteral("United Kingdom");
    const QDate today = QDate::currentDate();
    // The demo year runs April to March and holds today.
    c.startMonth = 4;
    // From January to March the running year began last April, so in March the start year is last
    // year's; from April on it is this year's.
    c.startYear = today.month() >= 4 ? today.year() : today.year() - 1;
    c.makeDefault = true;
    return c;
}

// "version 0 to 2" or "up to date (version 2)", after an upgrade from `before`.
QString upgradeLine(const Db &db, platform::schema::Family family, int before) {
    const int after = platform::schema::version(db, family);
    return after == before ? QStringLiteral("up to date (version %1)").arg(after)
                           : QStringLiteral("version %1 to %2").arg(before).arg(after);
}

QString upgradeDatabase(const Db &db, platform::schema::Family family) {
    // Must be read before the upgrade changes it; upgradeLine compares it with the version found
    // afterwards to tell a real upgrade from one with nothing to do.
    const int before = platform::schema::version(db, family);
    platform::schema::upgrade(db, family);
    return upgradeLine(db, family, before);
}

// Turns a failed write into an exception, so install stops there and does not go on to write the
// Installed mark.
void writeSetting(const QString &file, const QString &section, const QString &key,
                  const QString &value) {
    if (!platform::WriteIni(file, section, key, value))
        throw UserError(QStringLiteral("The settings file %1 cannot be written.").arg(file));
}

void restrictToOwner(const QString &path) {
    if (!platform::keepToOwner(path))
        throw UserError(QStringLiteral("The permissions of %1 cannot be set.").arg(path));
}

// The side files can hold pages of the database, so they get the same permissions as the main
// file.
void keepDatabaseFileToOwner(const QString &file) {
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        restrictToOwner(file + suffix);
}

// The settings file, the registry and, on SQLite, the system database and the company's folder
// with its files are for their owner alone: they hold the books and, on PostgreSQL, the login.
void keepInstallationToOwner(const QString &settingsFile, const QString &systemFile,
                             const QString &companyFile) {
    restrictToOwner(settingsFile);
    restrictToOwner(platform::DataSources::registryFile());
    // Both file names are empty on PostgreSQL, where no database lies on this disk; then just the
    // settings file and the registry are handled.
    if (!systemFile.isEmpty())
        keepDatabaseFileToOwner(systemFile);
    if (companyFile.isEmpty())
        return;
    // A relative company path is taken from the program folder, while an absolute one is used as
    // it stands.
    const QFileInfo company(QDir(platform::programFolder()), companyFile);
    restrictToOwner(company.absolutePath());
    // Goes one level deep: files, hidden ones included, and the subfolders themselves are
    // restricted, but what lies inside a subfolder is not visited.
    for (const QFileInfo &entry :
         QDir(company.absolutePath())
             .entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        restrictToOwner(entry.absoluteFilePath());
}

} // namespace

// A missing file or key reads as "No". Case and surrounding blanks do not matter, so " yes "
// counts as installed.
bool isInstalled() {
    return platform::ReadIni(platform::settingsFile(), QStringLiteral("QelServer"),
                             QStringLiteral("Installed"), QStringLiteral("No"))
               .trimmed()
               .compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

// The user name alone decides; the other answers may still be absent, and install refuses an empty
// password itself.
bool environmentHasAnswers() {
    return !qEnvironmentVariableIsEmpty("TARVIK_ADMIN_USER");
}

InstallOptions optionsFromEnvironment() {
    InstallOptions o;
    o.adminUser = qEnvironmentVariable("TARVIK_ADMIN_USER").trimmed();
    // Taken as typed, without the trimming the name gets; install passes both through loginText
    // later.
    o.adminPassword = qEnvironmentVariable("TARVIK_ADMIN_PASSWORD");
    // An unset or empty variable leaves the backend that InstallOptions starts with; a word other
    // than the three known ones is refused instead of falling back.
    const QString backend = qEnvironmentVariable("TARVIK_BACKEND").trimmed().toLower();
    if (backend == QLatin1String("pg") || backend == QLatin1String("postgresql"))
        o.backend = Backend::Postgres;
    else if (!backend.isEmpty() && backend != QLatin1String("sqlite"))
        throw UserError(QStringLiteral("TARVIK_BACKEND must be sqlite or pg."));
    o.pg = platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_PG"));
    // Comes after the connection string is parsed, so that a password given on its own replaces
    // one inside the string.
    if (!qEnvironmentVariableIsEmpty("TARVIK_PG_PASSWORD"))
        o.pg.password = qEnvironmentVariable("TARVIK_PG_PASSWORD");
    // Tested before it is assigned, so that an unset variable does not wipe the default schema
    // name.
    if (!qEnvironmentVariableIsEmpty("TARVIK_PG_SCHEMA"))
        o.pgSchema = qEnvironmentVariable("TARVIK_PG_SCHEMA").trimmed();
    return o;
}

// The refusals come before the first database is touched, because with force the next step drops
// the old system database and its companies.
InstallResult install(const InstallOptions &o) {
    // Stored as the login will compare what is typed.
    const QString adminUser = core::loginText(o.adminUser);
    const QString adminPassword = core::loginText(o.adminPassword);
    // Tested after loginText, so a name that it reduces to nothing is refused too.
    if (adminUser.isEmpty())
        throw UserError(QStringLiteral("The administrator's name should not be empty."));
    if (adminPassword.isEmpty())
        throw UserError(QStringLiteral("The administrator's password should not be empty."));
    if (o.backend == Backend::Postgres && o.pg.database.isEmpty())
        throw UserError(QStringLiteral("Please give the PostgreSQL database."));
    QDir home(platform::programFolder());
    if (!home.exists() && !home.mkpath(QStringLiteral(".")))
        throw UserError(QStringLiteral("The folder %1 cannot be made.").arg(home.path()));
    if (isInstalled() && !o.force)
        throw UserError(QStringLiteral("Tarvik is already installed in %1; run \"qelserver "
                                       "Wizard --force\" to replace the installation.")
                            .arg(home.path()));

    InstallResult result;
    result.settingsFile = platform::settingsFile();
    const bool pg = o.backend == Backend::Postgres;
    const QString systemFile = home.filePath(QStringLiteral("Morvane.db"));
    // With force the previous databases are gone after this line. The Db returned is a new, empty
    // system database, which is why the schema is created next.
    Db system = pg ? preparePgSystem(o) : prepareSqliteSystem(systemFile, o.force);
    result.systemDatabase = pg ? o.pgSchema : systemFile;

    platform::schema::createSystemDatabase(system);
    const qint64 adminUid = createAdministrator(system, adminUser, adminPassword);
    addDemoBranch(system, adminUid);
    // Needs the system database still open; the code, path and first year it returns feed the
    // result, the data sources and the demo entries below.
    const company::CreatedCompany demo = company::createCompany(system, demoCompany());
    result.companyCode = demo.code;
    result.companyPath = demo.path;
    system.close();

    using platform::DataSource;
    using platform::DataSources;
    // Host and port joined, as in "localhost:5432"; empty on SQLite, which has no server.
    const QString server =
        pg ? o.pg.host + QLatin1Char(':') + QString::number(o.pg.port) : QString();
    // The same text is stored as Backend in the settings, and upgradeInstallation hands it to
    // isPostgres to choose its branch, so the spelling matters on both sides.
    const QString driver = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    // Holds the full path of the system file, for opening the company within this run; the
    // registered source below takes the shortened path instead.
    const DataSource systemSource{QString::fromLatin1(DataSources::SystemSource), driver, server,
                                  pg ? o.pg.database : systemFile, pg ? o.pgSchema : QString()};
    // Kept relative to the program folder, as the settings' Database: a companion started in a
    // copied installation opens the copy's files.
    DataSources::registerSource({systemSource.name, driver, server,
                                 pg ? o.pg.database : platform::keptProgramPath(systemFile),
                                 systemSource.schema});
    // On PostgreSQL the company is a schema in the same database, so demo.path goes in as the
    // schema; on SQLite it is a file of its own and goes in as the database.
    DataSources::registerSource({QString::fromLatin1(DataSources::CompanySource), driver, server,
                                 pg ? o.pg.database : platform::keptProgramPath(demo.path),
                                 pg ? demo.path : QString()});
    {
        Db company = core::openCompanyDatabase(
            systemSource, core::companySource(systemSource, demo.path), o.pg.user, o.pg.password,
            uniqueConnection(QStringLiteral("setupdemo")));
        // The bank and its cheque account take the user codes 200 and 201 before the demo day adds
        // accounts from 1200 upwards.
        addDemoBank(company, demo.year, adminUid);
        const company::FinancialYear &first = demo.year;
        addDemoDay(company, {first.yearId, first.start, first.end, first.end},
                   {adminUid, QDate::currentDate(), home.absolutePath()});
        company.close();
    }

    const QString ini = result.settingsFile;
    writeSetting(ini, kSettings, QStringLiteral("Backend"), driver);
    writeSetting(ini, kSettings, QStringLiteral("Server"), server);
    // The system file by its place in the program folder, so that the installation can be moved.
    writeSetting(ini, kSettings, QStringLiteral("Database"),
                 pg ? o.pg.database : platform::keptProgramPath(systemFile));
    writeSetting(ini, kSettings, QStringLiteral("Schema"), pg ? o.pgSchema : QString());
    // SQLite has no database login; PostgreSQL's is the one the installing person gave.
    if (pg) {
        writeSetting(ini, kSettings, QStringLiteral("UID"), o.pg.user);
        writeSetting(ini, kSettings, QStringLiteral("PWD"), o.pg.password);
    }
    writeSetting(ini, kSettings, QStringLiteral("Type"), QStringLiteral("Travel"));
    if (!core::writeShortDateFormat(core::programDateFormat()))
        throw UserError(QStringLiteral("The settings file %1 cannot be written.").arg(ini));
    // Runs after the registry, the databases and the settings have been written, so that the files
    // it restricts are there.
    keepInstallationToOwner(ini, pg ? QString() : systemFile, pg ? QString() : demo.path);
    // Written last: a set-up that stopped halfway is not taken for an installation.
    writeSetting(ini, QStringLiteral("QelServer"), QStringLiteral("Installed"),
                 QStringLiteral("Yes"));
    return result;
}

UpgradeResult upgradeInstallation() {
    using platform::DataSources;
    using platform::schema::Family;
    // The settings read below are written by install, so without the mark there is nothing
    // reliable to rebuild the source from.
    if (!isInstalled())
        throw UserError(
            QStringLiteral("Tarvik is not installed in %1.").arg(platform::programFolder()));
    const QString ini = platform::settingsFile();
    auto setting = [&](const QString &key) {
        return platform::ReadIni(ini, kSettings, key, QString()).trimmed();
    };
    platform::DataSource system;
    system.name = QString::fromLatin1(DataSources::SystemSource);
    system.driver = setting(QStringLiteral("Backend"));
    system.server = setting(QStringLiteral("Server"));
    system.database = setting(QStringLiteral("Database"));
    // PostgreSQL needs the schema name; SQLite needs a full path, because the settings keep the
    // file relative to the program folder.
    if (DataSources::isPostgres(system.driver)) {
        system.schema = setting(QStringLiteral("Schema"));
    } else {
        const QFileInfo file(QDir(platform::programFolder()), system.database);
        // A missing file is refused before the open, with the stored name in the message.
        if (system.database.isEmpty() || !file.isFile())
            throw UserError(
                QStringLiteral("The database %1 cannot be found.").arg(system.database));
        system.database = file.absoluteFilePath();
    }
    const QString user = setting(QStringLiteral("UID"));
    // Read without trimming, unlike the other settings, as blanks at either end can belong to a
    // password.
    const QString password = platform::ReadIni(ini, kSettings, QStringLiteral("PWD"), QString());

    UpgradeResult result;
    Db db = DataSources::open(system, user, password, uniqueConnection(QStringLiteral("upsys")));
    // The system database goes first, outside the try below: if it fails, the error leaves this
    // function and no company has been touched.
    result.lines << QStringLiteral("system: ") + upgradeDatabase(db, Family::System);
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT COCODE, CPATH FROM QEL0000 ORDER BY COCODE"))) {
        const QString label = QStringLiteral("company %1: ").arg(r.text(QStringLiteral("COCODE")));
        // Each company is tried by itself. A UserError becomes a line in faults, such as "company
        // 3: " and its message, and the loop goes on to the next company; other kinds of exception
        // are not caught here.
        try {
            Db company = core::openCompanyDatabase(
                system, core::companySource(system, r.text(QStringLiteral("CPATH"))), user,
                password, uniqueConnection(QStringLiteral("upco")));
            result.lines << label + upgradeDatabase(company, Family::Company);
            company.close();
        } catch (const UserError &e) {
            result.faults << label + e.message();
        }
    }
    db.close();
    return result;
}

} // namespace tarvik::setup
