/*
 * Upgrades a company and a system database from earlier schema versions and checks that the
 * explorer works on the result. Each test first takes away what the upgrade has to supply, stamps
 * the older version, calls schema::upgrade and then uses the new columns, views or rights. Without
 * the stamp the upgrade would not start from the older version.
 */
#include "ExplorerFixture.h"
#include "core/ui/UserRights.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/TravelReportViews.h"
#include "travel/reference/TravelExplorerViews.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::reference;
namespace schema = platform::schema;

namespace {

class ExplorerSchemaUpgradeTest : public test::ExplorerTest {};

// A company of version 14: the folder and invoice tables with their payment columns only, and
// none of the explorer's other tables or views. Its folder and invoice are kept.
TEST_F(ExplorerSchemaUpgradeTest, AnOlderCompanyGetsTheExplorersColumnsTablesAndViews) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The views go before the tables, because a database may refuse to drop a table that a view
    // still reads.
    for (const char *view :
         {"QHotelBVSummary", "QHotelBVDetails", "HotelMaster", "BSPTrial", "QAgentBillingAnalysis",
          "BSPStmt", "PassengerKey", "Query8", "QryOwn", "CustSalesSum"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    test::dropTravelReportViews(co);
    for (const char *t :
         {"FolderMaster", "Invoice", "PassengerMaster", "AirSegDetails", "AirTicketDetails",
          "QBSP100", "QBSP200", "QBSP201", "ATOLHEADER", "HOTE101", "HOTE102"})
        platform::dialect::dropTable(co, t);
    // This cut-down table lacks CUSTOMERNAME and STATUS among others, so the upgrade has to add
    // columns to a table that already holds a row.
    co.exec("CREATE TABLE FolderMaster (FOLDERNO VARCHAR(20) NOT NULL PRIMARY KEY, ALREADYPAID "
            "NUMERIC(19,4) DEFAULT 0, DEPDUEDATE DATE, DEPAMT NUMERIC(19,4) DEFAULT 0, BALDUEDATE "
            "DATE)");
    co.exec("CREATE TABLE Invoice (FOLDERNO VARCHAR(20), NETAMOUNT NUMERIC(19,4) DEFAULT 0, "
            "RETURNAMT NUMERIC(19,4) DEFAULT 0, BALANCE NUMERIC(19,4) DEFAULT 0)");
    co.exec("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID) VALUES ('F1', 5)");
    co.exec("INSERT INTO Invoice (FOLDERNO, NETAMOUNT) VALUES ('F1', 40)");
    schema::stamp(co, schema::Family::Company, 14);

    schema::upgrade(co, schema::Family::Company);

    // The statement needs the added columns, and it finds F1 only if the old row survived the
    // upgrade.
    co.exec("UPDATE FolderMaster SET CUSTOMERNAME = 'Kept', STATUS = 1 WHERE FOLDERNO = 'F1'");
    // The builder writes to PassengerMaster, which was dropped above and exists again only through
    // the upgrade.
    addPassenger("F1", "Lee", "Ann");
    TravelListRequest r;
    r.view = QStringLiteral("Folder");
    r.filtered = false;
    std::vector<QString> cells;
    // The call returns the number of rows and fills cells with their values; with one row,
    // positions 2 and 3 are its customer and its passenger, first name before last.
    ASSERT_EQ(readTravelView(co, r, cells), 1);
    EXPECT_EQ(cells[2], "Kept");
    EXPECT_EQ(cells[3], "Ann Lee");
    for (const char *view : {"BSP", "ATOL", "Hotel Booking View"}) {
        r.view = QString::fromLatin1(view);
        // These lists have no data, so a count of 0 shows that their tables exist and can be read.
        EXPECT_EQ(readTravelView(co, r, cells), 0) << view;
    }
    // The report views are queried directly; a view left out by the upgrade would make the
    // statement fail instead of giving 0.
    for (const char *view : {"BSPStmt", "QAgentBillingAnalysis", "BSPTrial"})
        EXPECT_EQ(
            platform::toInteger(co.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(view))), 0);
}

TEST_F(ExplorerSchemaUpgradeTest, AnOlderSystemGetsTheExplorersRights) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &sys = system();
    // Deleting the four entries imitates a system that never had them, so the count of 4 below can
    // come only from the upgrade.
    sys.exec("DELETE FROM MODULES WHERE MID IN ('01.02', '01.12.01', '01.13.05', '07.07')");
    schema::stamp(sys, schema::Family::System, 6);

    schema::upgrade(sys, schema::Family::System);

    EXPECT_EQ(platform::toInteger(sys.scalar("SELECT COUNT(*) FROM MODULES WHERE MID IN ('01.02', "
                                             "'01.12.01', '01.13.05', '07.07')")),
              4);
    // A restored entry must also work as a right: a user given just this one passes the check.
    asUserWith({"01.13.05"});
    EXPECT_TRUE(core::CheckUserRights("01.13.05"));
}

} // namespace
