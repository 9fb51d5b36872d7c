/*
 * Tests a run over an upload directory, from listing its booking files to the staged rows, the
 * archive copy and the removal of the source file. The tests of a run write small Galileo files,
 * hand a GalileoReader and a pair of directories to uploadFolder or uploadFile, and then compare
 * the report, the database and the directories. A file can be staged and still not reach the
 * archive, so these results are checked separately. Tests that expect certain numbers read
 * nextUploadNo before the run. The last test leaves the readers aside and compares upgraded
 * staging tables with those of a new company.
 */
#include "travel/import/UploadRun.h"
#include "platform/Dialect.h"
#include "platform/Schema.h"
#include "platform/SchemaUpgrade.h"
#include "support/TwoClerks.h"
#include "travel/import/GalileoReader.h"
#include "travel/import/ImportFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace tarvik::travel::import;
namespace booking = tarvik::test::booking;
using booking::record;
using Outcome = FileReport::Outcome;

class UploadRunTest : public test::ImportFixture {
protected:
    // The reader draws from the fixture's own series, so the numbers of a run can be predicted
    // from nextUploadNo.
    GalileoReader reader() { return GalileoReader(company(), uploadNumbers()); }
    // Builds a file with one A14 record whose field 4 holds the text. The text comes back in the
    // column A14RMK of GalA14, so a different text per file tells which file a row came from.
    QByteArray remark(const QByteArray &text) {
        return booking::galileoFile({record({{1, "A14"}, {4, text}})});
    }
    // A file that cannot be opened reads as "<missing>", so it cannot be mistaken for one that
    // exists and has no contents.
    QByteArray contents(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(UploadRunTest, BookingFilesAreListedByExtensionInAnyCaseInNameOrder) {
    // Only the last extension counts: "mir" has none and "e.mir.bak" ends in "bak", so both must
    // stay out of the list.
    for (const char *name : {"b.MIR", "A.mir", "c.Mir", "d.txt", "mir", "e.mir.bak"})
        put(name, "x");
    // A directory whose name carries the extension must be left out, as the list is one of files
    // to read.
    ASSERT_TRUE(QDir(uploadDir()).mkdir("f.mir"));
    // The files were written in the order b, A, c, so this order comes from sorting. Each name
    // keeps the case it has on disk.
    const QStringList expected{uploadPath("A.mir"), uploadPath("b.MIR"), uploadPath("c.Mir")};
    EXPECT_EQ(listBookingFiles(uploadDir(), "MIR"), expected);
    EXPECT_TRUE(listBookingFiles("", "MIR").isEmpty());
    // A directory that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(listBookingFiles(uploadPath("missing"), "MIR").isEmpty());
}

TEST_F(UploadRunTest, TheArchiveCopyOverwritesAndAReadOnlyFileIsStillDeleted) {
    put("X.MIR", remark("NEW"));
    // Some platforms, Windows among them, refuse to delete a read-only file, so the run has to
    // deal with the permission before it can remove the source.
    QFile::setPermissions(uploadPath("X.MIR"), QFileDevice::ReadOwner);
    {
        // An older copy under the same name. The block closes it, so its bytes are on disk before
        // the run starts.
        QFile old(archivePath("X.MIR"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
    }
    // The old copy is write-protected as well: for an ordinary user, simply opening it for writing
    // would fail.
    QFile::setPermissions(archivePath("X.MIR"), QFileDevice::ReadOwner);
    auto galileo = reader();

    const UploadReport report = uploadFolder(galileo, {uploadDir(), archiveDir()});

    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    EXPECT_EQ(contents(archivePath("X.MIR")), remark("NEW"));
    EXPECT_FALSE(QFileInfo::exists(uploadPath("X.MIR")));
}

// A file's transaction opens with its first statement: on a connection lost while idle, the file
// is read again whole on the connection opened again.
TEST_F(UploadRunTest, AFileAfterTheConnectionWasLostIsStagedWhole) {
    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "only a server connection can be lost";
    put("X.MIR", remark("AFTER"));
    auto galileo = reader();
    // The reader was made before the session ends, so it has to carry on with the company it
    // already holds.
    db().endSession(company());

    const UploadReport report = uploadFolder(galileo, {uploadDir(), archiveDir()});

    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    EXPECT_EQ(report.filesStored(), 1);
    // Exactly one row: none would mean that the staging was lost with the connection, two that the
    // second reading staged the file again. TRIM allows for a column that pads its text.
    EXPECT_EQ(platform::toInteger(
                  company().scalar("SELECT COUNT(*) FROM GalA14 WHERE TRIM(A14RMK) = 'AFTER'")),
              1);
    EXPECT_FALSE(QFileInfo::exists(uploadPath("X.MIR")));
}

// Files staged together meet the lost connection with their one round trip: each of them is read
// again alone on the connection opened again, and each is staged once.
TEST_F(UploadRunTest, FilesStagedTogetherAfterTheConnectionWasLostAreEachStagedOnce) {
    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "only a server connection can be lost";
    const qint64 first = nextUploadNo();
    // Each file's remark is its own name, which ties a staged row to its file.
    for (const char *name : {"A.MIR", "B.MIR", "C.MIR"})
        put(name, remark(name));
    auto galileo = reader();
    db().endSession(company());

    const UploadReport report = uploadFolder(galileo, {uploadDir(), archiveDir()});

    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    EXPECT_EQ(report.filesStored(), 3);
    for (const char *name : {"A.MIR", "B.MIR", "C.MIR"}) {
        EXPECT_EQ(count("GalA14", "TRIM(A14RMK) = ?", {name}), 1) << name;
        EXPECT_FALSE(QFileInfo::exists(uploadPath(name))) << name;
    }
    // Pins the number as well as the count. If first is 10, C.MIR as the third file must carry 12;
    // numbers used up by the attempt that failed would push it higher.
    EXPECT_EQ(count("GalA14", "UPLOADNO = ? AND TRIM(A14RMK) = ?", {first + 2, "C.MIR"}), 1);
}

// Two clerks reading their upload directories at once draw their files' numbers from the one
// series: no number is given twice, and every row of a file carries that file's number.
TEST_F(UploadRunTest, TwoClerksRunningFoldersAtOnceNeverShareANumber) {
    constexpr int filesEach = 40;
    QTemporaryDir folders;
    // The clerks get separate directories, upload0 with archive0 and upload1 with archive1, so
    // what they share is the database and its number series.
    for (int clerk = 0; clerk < 2; ++clerk)
        for (const char *sub : {"upload", "archive"})
            ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("%1%2").arg(sub).arg(clerk)));
    for (int clerk = 0; clerk < 2; ++clerk)
        for (int i = 0; i < filesEach; ++i) {
            // %1 occurs twice and takes the clerk both times: the fourth file of clerk 1 is
            // upload1/C1_3.MIR.
            QFile f(folders.filePath(QStringLiteral("upload%1/C%1_%2.MIR").arg(clerk).arg(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Two records per file give each upload a passenger row and a remark row, which are
            // checked against its header at the end.
            f.write(booking::galileoFile(
                {record({{1, "A02"}, {4, "PAX"}}), record({{1, "A14"}, {4, "REMARK"}})}));
        }
    const qint64 first = nextUploadNo();

    // The parameter hides the fixture's company(), so the reader and both number functions work on
    // the Db handed to this clerk and not on the test's own.
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &company, int clerk) {
        // Both functions draw on the same UPLOADNO series: the first gives a single number, the
        // second takes a count for several at once. A number drawn one way must not come up again
        // the other way.
        GalileoReader galileo(company,
                              UploadNumbers(
                                  [&] {
                                      return *core::GetNextNumber(company, {QStringLiteral("2026")},
                                                                  QStringLiteral("UPLOADNO"));
                                  },
                                  [&](int count) {
                                      return core::numbersDrawnWithStatements(
                                          company, {QStringLiteral("2026")},
                                          QStringLiteral("UPLOADNO"), count);
                                  }));
        const UploadReport report =
            uploadFolder(galileo, {folders.filePath(QStringLiteral("upload%1").arg(clerk)),
                                   folders.filePath(QStringLiteral("archive%1").arg(clerk))});
        // Throwing turns a short run into a refusal, so the messages of its files are printed by
        // the check of outcome.saved() below.
        if (report.filesStored() != filesEach)
            throw platform::UserError(report.messages().join(QLatin1Char('\n')));
    });

    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    // Numbers are not skipped either: if first is 100, the 80 files use 100 to 179 and the next
    // one is 180.
    EXPECT_EQ(nextUploadNo(), first + 2 * filesEach);
    // DISTINCT counts a shared number once, so two files with the same number would bring the
    // result below 80.
    EXPECT_EQ(platform::toInteger(company().scalar(
                  "SELECT COUNT(DISTINCT UPLOADNO) FROM GalHeader1 WHERE UPLOADNO >= ?", {first})),
              2 * filesEach);
    // The join finds a row through the number of its header. A row with a wrong number would drop
    // out or, with a header number given twice, be counted twice.
    for (const char *table : {"GalPassenger", "GalA14"})
        EXPECT_EQ(platform::toInteger(company().scalar(
                      QStringLiteral("SELECT COUNT(*) FROM %1 t JOIN GalHeader1 h ON h.UPLOADNO = "
                                     "t.UPLOADNO")
                          .arg(table))),
                  2 * filesEach)
            << table;
}

TEST_F(UploadRunTest, NothingIsReadWithoutAUsableArchiveDirectoryOrFromOutsideTheUploadOne) {
    put("X.MIR", remark("KEEP"));
    // Compared again after all the refusals, since a refused run must not use up a number.
    const qint64 number = nextUploadNo();
    auto galileo = reader();
    // In the expected text %1 stands for the archive directory and is filled in below. The third
    // case spells the upload directory with "/." at its end, so comparing the two strings alone
    // would not show that they are the same place.
    const struct {
        UploadFolders folders;
        const char *refusal;
    } unusable[] = {
        {{uploadDir(), ""}, "The archive directory is not set."},
        {{uploadDir(), archivePath("missing")}, "The archive directory %1 does not exist."},
        {{uploadDir(), uploadDir() + "/."},
         "The archive directory must not be the upload directory."},
    };
    for (const auto &u : unusable) {
        const UploadReport report = uploadFolder(galileo, {u.folders.upload, u.folders.archive});
        EXPECT_EQ(report.messages(),
                  QStringList{QString::fromLatin1(u.refusal).replace("%1", u.folders.archive)});
        // The refusal concerns the whole run, so it comes as a message without an entry for X.MIR.
        EXPECT_TRUE(report.files.empty());
    }

    // The Upload button's file must be one of the upload directory.
    const QString outside = QDir(folders_.path()).filePath("OUTSIDE.MIR");
    // The copy has the same valid contents as X.MIR, so its place is the one reason to refuse it.
    QFile::copy(uploadPath("X.MIR"), outside);
    // The second path starts with the upload directory's text but climbs out of it through "..",
    // so comparing prefixes would let it in. The third lies inside the directory but does not
    // exist.
    for (const QString &path :
         {outside, uploadPath("../upload/../OUTSIDE.MIR"), uploadPath("NOT_THERE.MIR")}) {
        const UploadReport report = uploadFile(galileo, {uploadDir(), archiveDir()}, path);
        // The message repeats the path as it was passed, not in a resolved form.
        EXPECT_EQ(report.messages(),
                  QStringList{"The file " + path + " is not a file of the upload directory " +
                              uploadDir() + "."});
    }
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(uploadPath("X.MIR")));
    EXPECT_EQ(count("GalA14"), 0);
    EXPECT_EQ(nextUploadNo(), number);

    // A file of the upload directory goes through, under its own name.
    const UploadReport one =
        uploadFile(galileo, {uploadDir(), archiveDir()}, uploadPath("../upload/X.MIR"));
    EXPECT_TRUE(one.messages().isEmpty()) << one.messages().join("\n").toStdString();
    EXPECT_EQ(count("GalA14", "A14RMK = 'KEEP'"), 1);
    EXPECT_TRUE(QFileInfo::exists(archivePath("X.MIR")));
}

TEST_F(UploadRunTest, AFileThatCannotBeArchivedIsNamedAndTheRunGoesOn) {
    put("A.MIR", remark("FIRST"));
    put("B.MIR", remark("SECOND"));
    // A directory in the archive where A's copy would go.
    ASSERT_TRUE(QDir(archiveDir()).mkdir("A.MIR"));
    auto galileo = reader();

    const UploadReport report = uploadFolder(galileo, {uploadDir(), archiveDir()});

    // Ends the test if an entry is missing, because files[0] and files[1] are read next.
    ASSERT_EQ(report.files.size(), 2u);
    EXPECT_EQ(report.files[0].outcome, Outcome::NotArchived);
    // Only the start of the message is fixed; more text may follow the directory.
    EXPECT_TRUE(report.files[0].message.startsWith("The file " + uploadPath("A.MIR") +
                                                   " was staged but cannot be copied to the "
                                                   "archive directory " +
                                                   archiveDir()))
        << report.files[0].message.toStdString();
    // The source must stay, as it is the only copy of the file when archiving fails.
    EXPECT_TRUE(QFileInfo::exists(uploadPath("A.MIR")));
    EXPECT_EQ(report.files[1].outcome, Outcome::Archived);
    // A's rows stay staged although its copy failed, and B was still read after it.
    EXPECT_EQ(count("GalA14"), 2);
}

// Companies made before the readers get the staging tables from their upgrade file, the same
// columns in the same order as a new company; UPLOADNO comes first and is indexed.
TEST_F(UploadRunTest, TheUpgradeGivesExistingCompaniesTheStagingTablesOfANewOne) {
    const QStringList tables = test::galileoTables + test::sabreTables;
    // WHERE 1 = 0 gives no rows but still describes the result, so the names come in table order
    // on either database. Upper case evens out PostgreSQL, which folds unquoted names to lower
    // case.
    auto columns = [&](const QString &table) {
        QStringList names;
        QSqlQuery query(company().database());
        query.exec("SELECT * FROM " + table + " WHERE 1 = 0");
        const QSqlRecord rec = query.record();
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i).toUpper();
        return names;
    };
    // There is no common query for this: SQLite lists indexes in sqlite_master, PostgreSQL in
    // pg_indexes, where these table names stand in lower case.
    auto indexes = [&](const QString &table) {
        QStringList names;
        const auto rows =
            db().backend() == platform::Backend::Sqlite
                ? company().rows("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                 "tbl_name = ?",
                                 {table})
                : company().rows("SELECT indexname FROM pg_indexes WHERE tablename = ?",
                                 {table.toLower()});
        for (const platform::Row &r : rows)
            names << platform::toText(r.at(0)).toUpper();
        return names;
    };
    // The columns have to be noted before the tables are dropped; they are the pattern for the
    // comparison after the upgrade.
    std::map<QString, QStringList> fresh;
    for (const QString &t : tables) {
        fresh[t] = columns(t);
        EXPECT_EQ(fresh[t].value(0), "UPLOADNO") << t.toStdString();
        // Dropping the table brings the new company to the state of one that never had it.
        platform::dialect::dropTable(company(), t);
    }
    const QStringList upgrades =
        QDir(":/db/upgrade/company").entryList({"*-reservation-staging.sql"}, QDir::Files);
    // The file is found by the end of its name. A second match would leave it open which one to
    // apply.
    ASSERT_EQ(upgrades.size(), 1);
    platform::schema::apply(company(), ":/db/upgrade/company/" + upgrades[0]);
    // Then the upgrade that gives the paired tables their row order.
    platform::schema::stamp(company(), platform::schema::Family::Company, 48);
    // The upgrade starts from the recorded version, which the stamp has just set to 48, so the
    // stamp has to come first.
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    // The lists are compared element by element, so a column in the wrong place fails just as a
    // missing one does.
    for (const QString &t : tables)
        EXPECT_EQ(columns(t), fresh[t]) << t.toStdString();

    // An index is expected under its table's name with _UPLOADNO added: for GalA14 that is
    // GALA14_UPLOADNO.
    for (const QString &t : tables)
        EXPECT_TRUE(indexes(t).contains(t.toUpper() + "_UPLOADNO")) << t.toStdString();
}

} // namespace
