/*
 * Runs numbered SQL upgrade files against the company and system databases and checks versions,
 * tables and rows afterwards. A database keeps its version in a table of its own, and one without
 * that table counts as version 0. The tests set the version back or forward, fill a temporary
 * folder with files, and call upgrade, which returns the names of the files it ran in order.
 * Ledger tables exist as a template, whose name ends in an underscore, and one copy for each year,
 * so a change has to reach them all. A failed run must leave both structure and version as they
 * were.
 */
#include "platform/SchemaUpgrade.h"
#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik::platform;
using schema::Family;
using tarvik::test::DatabaseTest;

namespace {

// A folder of company upgrade files: the shipped 0001, then the given ones.
class UpgradeFolder {
public:
    // Numbers must run on without a gap, so a test's own files start at 0002.
    UpgradeFolder() {
        QFile::copy(schema::upgradeFolder(Family::Company) + "/0001-schema-version.sql",
                    dir_.filePath("0001-schema-version.sql"));
    }
    // The file closes when f goes out of scope, so its text is on disk before upgrade reads the
    // folder. Returning the folder lets calls be chained.
    UpgradeFolder &add(const QString &name, const QString &sql) {
        QFile f(dir_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write(sql.toUtf8());
        return *this;
    }
    QString path() const { return dir_.path(); }

private:
    // Deletes the folder with this object, which therefore has to outlive the upgrade calls that
    // use its path.
    QTemporaryDir dir_;
};

// Adds NOTE to the ledger family: the template and every year's table, with the year's rows
// given a value.
const char *kLedgerNote = "-- Ledger lines get a note.\n"
                          "ALTER TABLE QEL0013_ ADD COLUMN NOTE VARCHAR(40);\n"
                          "ALTER TABLE QEL0013_{Y} ADD COLUMN NOTE VARCHAR(40);\n"
                          "UPDATE QEL0013_{Y} SET NOTE = 'year {Y}';\n";

// Adds helpers to the database fixture that put the company into an older state and look at the
// result.
class SchemaUpgradeTest : public DatabaseTest {
protected:
    // The company as made before versions existed: no version table.
    void makeUnversioned() { dialect::dropTable(company(), "COMPANYVERSION"); }
    // The year serves both as table suffix and as calendar year: 2026 writes a line dated 1 May
    // 2026 into QEL0013_2026.
    void addLedgerLine(const QString &yearId, qint64 vrno) {
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, VRNO, VRTYPE, NACCODE, DRAMT) "
                                      "VALUES (?, ?, 1, 100, 5)")
                           .arg(dialect::yearTable("QEL0013_", yearId)),
                       {QDate(yearId.toInt(), 5, 1), vrno});
    }
    // The condition matches no row, so the answer depends on whether the statement is accepted and
    // not on the data. A missing table also counts as a missing column.
    bool hasColumn(const QString &table, const QString &column) {
        try {
            company().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
            return true;
        } catch (const DbError &) {
            return false;
        }
    }
};

TEST_F(SchemaUpgradeTest, FreshDatabasesAreNewestAndTheShippedFilesAreWellFormed) {
    ASSERT_GE(schema::newestVersion(Family::Company), 1);
    ASSERT_GE(schema::newestVersion(Family::System), 1);
    EXPECT_EQ(schema::version(company(), Family::Company), schema::newestVersion(Family::Company));
    EXPECT_EQ(schema::version(system(), Family::System), schema::newestVersion(Family::System));
    // One version row each, and neither family's table is taken for the other's.
    EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM COMPANYVERSION")), 1);
    EXPECT_FALSE(dialect::tableExists(company(), "SYSTEMVERSION"));
    // An empty list means that no file was run.
    EXPECT_TRUE(schema::upgrade(company(), Family::Company).isEmpty());
    EXPECT_TRUE(schema::upgrade(system(), Family::System).isEmpty());

    // An unversioned database takes every shipped file and ends where a fresh one starts. It had
    // none of the travel statements, which hold on to the party table the upgrades rebuild.
    for (const char *view : {"CustStmt", "SuppStmt"})
        company().exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
    makeUnversioned();
    dialect::dropTable(system(), "SYSTEMVERSION");
    EXPECT_EQ(schema::version(company(), Family::Company), 0);
    // Files are numbered from 1 without gaps, so a run from version 0 takes as many files as the
    // newest version number.
    EXPECT_EQ(schema::upgrade(company(), Family::Company).size(),
              schema::newestVersion(Family::Company));
    EXPECT_EQ(schema::upgrade(system(), Family::System).size(),
              schema::newestVersion(Family::System));
    EXPECT_EQ(schema::version(company(), Family::Company), schema::newestVersion(Family::Company));
    EXPECT_EQ(schema::version(system(), Family::System), schema::newestVersion(Family::System));
}

// A statement with {Y} runs once for each year with the mark replaced, inside quoted text as well:
// the note for 2027 reads "year 2027".
TEST_F(SchemaUpgradeTest, PerYearStatementsReachTheTemplateAndEveryYearAndKeepTheRows) {
    // Gives the company a second year beside 2026 before the upgrade, so that the statements have
    // two year tables to reach.
    dialect::createYearTables(company(), "2027");
    addLedgerLine("2026", 1);
    addLedgerLine("2027", 2);
    // Back to version 0, so that both files of the folder are due; a company already at 2 or
    // higher would not need 0002.
    makeUnversioned();
    UpgradeFolder files;
    files.add("0002-ledger-note.sql", kLedgerNote);

    EXPECT_EQ(schema::upgrade(company(), Family::Company, files.path()),
              QStringList({"0001-schema-version.sql", "0002-ledger-note.sql"}));
    EXPECT_EQ(schema::version(company(), Family::Company), 2);
    EXPECT_TRUE(hasColumn("QEL0013_", "NOTE"));
    EXPECT_EQ(toText(company().scalar("SELECT NOTE FROM QEL0013_2026 WHERE VRNO = 1")),
              "year 2026");
    EXPECT_EQ(toText(company().scalar("SELECT NOTE FROM QEL0013_2027 WHERE VRNO = 2")),
              "year 2027");
    // A year made later takes the new shape from its template.
    dialect::createYearTables(company(), "2028");
    EXPECT_TRUE(hasColumn("QEL0013_2028", "NOTE"));
    // Up to date: nothing runs again.
    EXPECT_TRUE(schema::upgrade(company(), Family::Company, files.path()).isEmpty());
}

// 0002 succeeds, and 0003 fails at its second statement after its first has inserted a row. The
// rollback therefore has to undo a finished file as well as half of one.
TEST_F(SchemaUpgradeTest, AFailingUpgradeRollsBackEverythingAndKeepsTheVersion) {
    UpgradeFolder files;
    files.add("0002-ledger-note.sql", kLedgerNote)
        .add("0003-broken.sql", "INSERT INTO QEL0001 (YEARID) VALUES ('2030');\n"
                                "INSERT INTO NOSUCHTABLE (X) VALUES (1);\n");
    // This line was there before the upgrade and has to survive both failed runs.
    addLedgerLine("2026", 1);
    // From a version that has the table (1), and from before versions (0).
    for (const int start : {1, 0}) {
        // Version 1 is tried first because this step drops the version table. The second round
        // also relies on the first having left nothing behind.
        if (start == 0)
            makeUnversioned();
        else
            schema::stamp(company(), Family::Company, start);
        try {
            schema::upgrade(company(), Family::Company, files.path());
            ADD_FAILURE() << "the broken upgrade went through from " << start;
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains("company/0003-broken.sql"))
                << e.message().toStdString();
            // The table name comes from the database's own message, which may use another letter
            // case.
            EXPECT_TRUE(e.message().contains("nosuchtable", Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(schema::version(company(), Family::Company), start);
        // Starting from 0, the version table made by 0001 during the run has to disappear again.
        EXPECT_EQ(dialect::tableExists(company(), "COMPANYVERSION"), start > 0);
        EXPECT_FALSE(hasColumn("QEL0013_", "NOTE"));
        EXPECT_FALSE(hasColumn("QEL0013_2026", "NOTE"));
        // The year 2030 inserted by 0003 is gone.
        EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM QEL0001")), 0);
        EXPECT_EQ(toInteger(company().scalar("SELECT COUNT(*) FROM QEL0013_2026")), 1);
    }
}

// A file beside the shipped 0001 must be number 0002, so both a gap and a repeated number are
// refused. Names need four digits, lower-case words and the .sql ending.
TEST_F(SchemaUpgradeTest, RefusesMisnamedFilesAndADatabaseNewerThanTheProgram) {
    struct Case {
        const char *name;
        const char *fault;
    } cases[] = {
        {"0003-gap.sql", "should be number 0002"}, {"0001-again.sql", "should be number 0002"},
        {"2-short.sql", "NNNN-words.sql"},         {"0002-Upper_Case.sql", "NNNN-words.sql"},
        {"0002-no-suffix.txt", "NNNN-words.sql"},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so that one bad file cannot hide behind another.
        UpgradeFolder files;
        files.add(c.name, "SELECT 1;\n");
        try {
            schema::upgrade(company(), Family::Company, files.path());
            ADD_FAILURE() << c.name << " was taken";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.message().contains(c.fault)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(schema::version(company(), Family::Company), schema::newestVersion(Family::Company));

    // One above the newest known version, as if a later program had upgraded the company. The
    // upgrade has to refuse it and leave the number alone.
    schema::stamp(company(), Family::Company, schema::newestVersion(Family::Company) + 1);
    EXPECT_THROW(schema::upgrade(company(), Family::Company), UserError);
    EXPECT_EQ(schema::version(company(), Family::Company),
              schema::newestVersion(Family::Company) + 1);
}

} // namespace
