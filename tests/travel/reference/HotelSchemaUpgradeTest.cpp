/*
 * Runs the schema upgrade on databases made to look older, then uses the result through the
 * ordinary travel code. Each test first takes away what the upgrade should supply, stamps the
 * database with a lower version and calls the upgrade, so that order matters. The company test
 * ends with hotel saves and view reads, the system test with a check of user rights.
 */
#include "ReferenceFixture.h"
#include "core/ui/UserRights.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/Rows.h"
#include "support/TravelReportViews.h"
#include "travel/reference/HotelBookingView.h"
#include "travel/reference/Hotels.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
namespace schema = platform::schema;

namespace {

class HotelSchemaUpgradeTest : public test::ReferenceTest {};

// A company of version 14: no hotel tables, and the folder tables in their minimal shapes.
TEST_F(HotelSchemaUpgradeTest, AnOlderCompanyGetsTheHotelTablesAndTheFolderColumns) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Views go before the tables: some databases refuse to drop a table that a view still reads.
    for (const char *view :
         {"QHotelBVSummary", "QHotelBVDetails", "HotelMaster", "BSPTrial", "QAgentBillingAnalysis",
          "BSPStmt", "PassengerKey", "Query8", "QryOwn", "CustSalesSum"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    test::dropTravelReportViews(co);
    for (const char *t : {"HOTE101", "HOTE201", "HOTE101S", "HOTE102", "HOTE103", "HOTE104",
                          "HOTELTRANS", "PassengerMaster", "HotelDetails", "FolderMaster"})
        platform::dialect::dropTable(co, t);
    co.exec("CREATE TABLE FolderMaster (FOLDERNO VARCHAR(20) NOT NULL PRIMARY KEY, ALREADYPAID "
            "NUMERIC(19,4) DEFAULT 0, DEPDUEDATE DATE, DEPAMT NUMERIC(19,4) DEFAULT 0, BALDUEDATE "
            "DATE)");
    co.exec("CREATE TABLE HotelDetails (FOLDERNO VARCHAR(20), SLNO BIGINT)");
    co.exec("INSERT INTO FolderMaster (FOLDERNO) VALUES ('A')");
    co.exec("INSERT INTO HotelDetails (FOLDERNO, SLNO) VALUES ('A', 1)");
    // The stamp tells the upgrade where to start, so it has to come after the old shapes are in
    // place.
    schema::stamp(co, schema::Family::Company, 14);

    schema::upgrade(co, schema::Family::Company);

    // FolderMaster was created above without STATUS, so this query can run only once the upgrade
    // has added the column to the filled table.
    EXPECT_EQ(
        platform::toInteger(co.scalar("SELECT STATUS FROM FolderMaster WHERE FOLDERNO = 'A'")), 0);
    EXPECT_EQ(test::rows::count(co, "HotelDetails"), 1);
    Hotel h;
    h.hid = "H1";
    h.name = "Grand";
    saveHotel(co, h, false, 1, QDate(2026, 5, 1));
    // HotelMaster was among the dropped views; counting its rows shows that it is back and finds
    // the hotel just saved.
    EXPECT_EQ(test::rows::count(co, "HotelMaster"), 1);
    EXPECT_TRUE(bookingSummary(co, "H1", "P1", QDate(2026, 1, 1), QDate(2026, 12, 31)).empty());
}

TEST_F(HotelSchemaUpgradeTest, AnOlderSystemGetsTheRateContractRights) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &sys = system();
    // The patterns also take the children, so none of the eight rows counted below can be left
    // from before.
    sys.exec("DELETE FROM MODULES WHERE MID LIKE '01.14%' OR MID LIKE '01.12%'");
    schema::stamp(sys, schema::Family::System, 6);

    schema::upgrade(sys, schema::Family::System);

    EXPECT_EQ(platform::toInteger(sys.scalar(
                  "SELECT COUNT(*) FROM MODULES WHERE MID IN ('01.12', '01.12.01', '01.14', "
                  "'01.14.01', '01.14.01.01', '01.14.01.02', '01.14.01.03', '01.14.01.04')")),
              8);
    // One right is granted and its neighbour is not, which shows that the new ids are told apart.
    asUserWith({"01.14.01.03"});
    EXPECT_TRUE(core::CheckUserRights("01.14.01.03"));
    EXPECT_FALSE(core::CheckUserRights("01.14.01.04"));
}

} // namespace
