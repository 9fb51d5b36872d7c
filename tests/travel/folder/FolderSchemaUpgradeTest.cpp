/*
 * Builds a company database in an old shape, runs the schema upgrade over it, and checks that the
 * old rows, the views and a newly saved folder can all be read afterwards. The fixture's helper
 * takes each view's definition from the live database, so the same views can be laid over the
 * older tables. The order of steps matters: definitions are read first, then views and tables are
 * dropped, the old tables and rows are made, the views put back, and the version stamped just
 * before the upgrade runs.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/FolderBuilder.h"
#include "support/PostingFixture.h"
#include "support/TravelReportViews.h"
#include "travel/folder/FolderStore.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
namespace schema = platform::schema;

namespace {

class FolderSchemaUpgradeTest : public test::PostingTest {
protected:
    // The statement that makes a view again, as the company holds it.
    QString viewStatement(const QString &view) {
        // SQLite keeps the whole CREATE VIEW text in sqlite_master, so the result can be executed
        // again as it stands.
        if (company().backend() == platform::Backend::Sqlite)
            return platform::toText(company().scalar(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"),
                {view}));
        // PostgreSQL's pg_get_viewdef gives back the SELECT alone, so the CREATE VIEW head is put
        // in front of it here. The name is lowered to the form in which PostgreSQL stores unquoted
        // names.
        return QStringLiteral("CREATE VIEW %1 AS ").arg(view) +
               platform::toText(company().scalar(
                   QStringLiteral("SELECT pg_get_viewdef(CAST(? AS regclass), true)"),
                   {view.toLower()}));
    }
};

// A company of the previous version: the folder tables in the minimal shapes other subsystems
// made, with the hotel booking view and the passenger view over them.
TEST_F(FolderSchemaUpgradeTest, AnOlderCompanyKeepsItsFoldersAndItsHotelBookingView) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    const QStringList views = {QStringLiteral("QHotelBVDetails"), QStringLiteral("QHotelBVSummary"),
                               QStringLiteral("PassengerKey")};
    // The definitions must be read before the drops below, because the database is the one place
    // they are taken from.
    QStringList viewSql;
    for (const QString &v : views)
        viewSql << viewStatement(v);
    // The views go before the tables under them: PostgreSQL refuses a plain DROP TABLE while a
    // view still depends on the table.
    for (const QString &v : views)
        co.exec(QStringLiteral("DROP VIEW %1").arg(v));
    // Nor had it the ATOL report views over the folders.
    for (const char *v : {"Query8", "QryOwn"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(v)));
    test::dropTravelReportViews(co);
    for (FolderTable t : kFolderTables)
        platform::dialect::dropTable(co, folderTableName(t));
    // FLIGHTSTATUS is dropped and not made again by the statements below, so the 'HK' row read
    // after the upgrade must have come from the upgrade itself.
    platform::dialect::dropTable(co, QStringLiteral("FLIGHTSTATUS"));
    // The statements run in list order, each INSERT after the table it fills. Folder 'A' gets one
    // hotel line, one night of 2 rooms and one passenger, which are the values looked for after
    // the upgrade.
    for (const char *sql :
         {"CREATE TABLE FolderMaster (FOLDERNO VARCHAR(20) NOT NULL PRIMARY KEY, STATUS BIGINT "
          "DEFAULT 0, PRTYCODE BIGINT, ALREADYPAID NUMERIC(19,4) DEFAULT 0, DEPDUEDATE DATE, "
          "DEPAMT NUMERIC(19,4) DEFAULT 0, BALDUEDATE DATE, FOLDERDATE DATE, CUSTOMERNAME "
          "VARCHAR(100), DESTINAION VARCHAR(100), BOOKEDBY VARCHAR(40), TicketDelivered "
          "SMALLINT DEFAULT 0, Receipt VARCHAR(40))",
          "CREATE TABLE AirSegDetails (FOLDERNO VARCHAR(20) NOT NULL, PNRNO VARCHAR(20))",
          "CREATE TABLE AirTicketDetails (FOLDERNO VARCHAR(20) NOT NULL, TICKETNO VARCHAR(20))",
          "CREATE TABLE HotelDetails (FOLDERNO VARCHAR(20), SLNO BIGINT, HOTELLOC VARCHAR(20), "
          "SUPPRTYCODE BIGINT, TYPE VARCHAR(20), PID VARCHAR(20))",
          "CREATE TABLE HOTELTRANS (FOLDERNO VARCHAR(20), ROOMDATE DATE, ROOMS BIGINT DEFAULT 0)",
          "CREATE TABLE PassengerMaster (FOLDERNO VARCHAR(20), LASTNAME VARCHAR(60), FIRSTNAME "
          "VARCHAR(60), NOTES VARCHAR(2000))",
          "INSERT INTO FolderMaster (FOLDERNO, STATUS, CUSTOMERNAME) VALUES ('A', 1, 'Old')",
          "INSERT INTO HotelDetails (FOLDERNO, SLNO, HOTELLOC, TYPE) VALUES ('A', 1, 'H1', 'DBL')",
          "INSERT INTO HOTELTRANS (FOLDERNO, ROOMDATE, ROOMS) VALUES ('A', '2026-05-02', 2)",
          "INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) VALUES ('A', 'Old', "
          "'Amy')"})
        co.exec(QString::fromLatin1(sql));
    // PostgreSQL checks a view's columns when the view is created, so the tables above must carry
    // the columns these views name, even those no row fills.
    for (const QString &sql : viewSql)
        co.exec(sql);
    // The stamp comes after the old shape is complete and marks the company as version 31, the
    // state the upgrade then starts from.
    schema::stamp(co, schema::Family::Company, 31);

    schema::upgrade(co, schema::Family::Company);

    // One row of the view joins the night's 2 rooms with the passenger's last name, so both the
    // view and the rows beneath it came through.
    const auto night = co.row(QStringLiteral("SELECT * FROM QHotelBVDetails WHERE FOLDERNO = 'A'"));
    ASSERT_TRUE(night);
    EXPECT_EQ(night->integer(QStringLiteral("ROOMS")), 2);
    EXPECT_EQ(night->text(QStringLiteral("LASTNAME")), QStringLiteral("Old"));
    EXPECT_EQ(platform::toText(co.scalar(QStringLiteral("SELECT STATDESCP FROM FLIGHTSTATUS WHERE "
                                                        "FLTSTAT = 'HK'"))),
              QStringLiteral("Holding Confirmed"));
    // Loading through the store shows that the folder code can read a row written in the older
    // shape, not just that the row still exists.
    const auto old = loadFolder(co, QStringLiteral("A"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->headerText(QStringLiteral("CUSTOMERNAME")), QStringLiteral("Old"));

    // The upgraded tables take a whole folder.
    FolderSaveContext context;
    context.year = year;
    context.workingDate = context.today = QDate(2026, 5, 1);
    context.system = system();
    test::FolderBuilder folder(12, QStringLiteral("New"), QStringLiteral("PAR"));
    folder.passenger(QStringLiteral("Smith"), QStringLiteral("John"))
        .hotel(QStringLiteral("Ritz"), 60, QStringLiteral("02/May/2026"), QStringLiteral("50"), 1)
        .ticket(QStringLiteral("Smith/John"), QStringLiteral("125"), 50, QStringLiteral("90"), 2)
        .price(QStringLiteral("Hotel"), 2, QStringLiteral("50"), QStringLiteral("60"),
               QStringLiteral("0"), 1);
    const QString no = saveFolder(co, folder.record(), context, SaveKind::Full);
    const auto saved = loadFolder(co, no);
    ASSERT_TRUE(saved);
    // The number comes back from the save, and the folder is read again from the database, so one
    // ticket and one hotel line here were really stored.
    EXPECT_EQ(saved->table(FolderTable::AirTicketDetails).size(), 1u);
    EXPECT_EQ(saved->table(FolderTable::HotelDetails).size(), 1u);
}

} // namespace
