/*
 * Checks that older company and system databases are brought up to date. Each test first undoes
 * part of the current schema by dropping tables or deleting module rows, then stamps a lower
 * version so that the upgrade has steps to run, and only then upgrades and looks at the result.
 * Several checks are plain inserts: a table or column that is absent makes the statement fail and
 * the test with it.
 */
#include "ReferenceFixture.h"
#include "core/ui/UserRights.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/TravelReportViews.h"
#include "travel/reference/CityCodes.h"
#include "travel/reference/Projects.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
namespace schema = platform::schema;

namespace {

// Needs nothing beyond the shared fixture; it gives these tests a suite name of their own.
class ReferenceSchemaUpgradeTest : public test::ReferenceTest {};

// A company of the version before the reference masters: the minimal city table keyed by its
// code with a text city code, and none of the other tables.
TEST_F(ReferenceSchemaUpgradeTest, CitiesAreKeptAndNumberedAndTheOtherTablesAdded) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *t : {"CityCodes", "Insurance", "HOTE100", "PROJ100"})
        platform::dialect::dropTable(co, t);
    co.exec("CREATE TABLE CityCodes (CITYID VARCHAR(5) NOT NULL PRIMARY KEY, CITYNAME "
            "VARCHAR(60), CITYCODE VARCHAR(5), URL VARCHAR(255))");
    // LHR goes in before CDG so that the numbering can be told from the order of insertion.
    co.exec("INSERT INTO CityCodes VALUES ('LHR', 'London Heathrow', 'LON', 'example.org'), "
            "('CDG', 'Paris', 'PAR', NULL)");
    schema::stamp(co, schema::Family::Company, 6);

    schema::upgrade(co, schema::Family::Company);

    const auto cdg = loadCity(co, "CDG");
    ASSERT_TRUE(cdg);
    // The upgrade numbers the cities by code: CDG gets 1 and LHR gets 2. The old CITYCODE text,
    // PAR, is now read as cityId1.
    EXPECT_EQ(cdg->number, 1);
    EXPECT_EQ(cdg->city.cityId1, "PAR");
    const auto lhr = loadCity(co, "LHR");
    EXPECT_EQ(lhr->number, 2);
    EXPECT_EQ(lhr->city.name, "London Heathrow");
    EXPECT_EQ(lhr->city.url, "example.org");
    // Numbering goes on after the two kept cities.
    EXPECT_EQ(saveCity(co, City{"ORY", "Orly"}, std::nullopt), 3);
    saveProject(co, {"P1", "Congress", "", "", {}, {}}, false, 1, QDate(2026, 1, 2));
    co.exec("INSERT INTO HOTE100 (ROOMTYPE, DESCRIPTION) VALUES ('DBL', 'Double')");
    // Desc is a reserved word in SQL and has to be quoted. Supplier 0 with an empty type is
    // accepted as a row.
    co.exec("INSERT INTO Insurance (SuppCode, Type, \"Desc\") VALUES (0, '', '')");
}

TEST_F(ReferenceSchemaUpgradeTest, AnOlderSystemGetsTheRightsOfTheMasters) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &sys = system();
    sys.exec("DELETE FROM MODULES WHERE MID LIKE '01.06%' OR MID LIKE '01.07%' OR MID LIKE "
             "'01.08%' OR MID LIKE '01.15.03%'");
    schema::stamp(sys, schema::Family::System, 1);

    schema::upgrade(sys, schema::Family::System);

    // Three modules each under 01.06, 01.07 and 01.08, and five under 01.15.03, make 14.
    EXPECT_EQ(platform::toInteger(sys.scalar(
                  "SELECT COUNT(*) FROM MODULES WHERE MID IN ('01.06', '01.06.01', '01.06.01.01', "
                  "'01.07', '01.07.01', '01.07.01.01', '01.08', '01.08.01', '01.08.01.01', "
                  "'01.15.03', '01.15.03.01', '01.15.03.02', '01.15.03.03', '01.15.03.04')")),
              14);
    // Switches to user 2, since user 1 holds every right and would prove nothing about this one.
    asUserWith({"01.15.03.03"});
    EXPECT_TRUE(core::CheckUserRights("01.15.03.03"));
}

// A company of the version before the commission schemes: the upgrade adds their tables.
TEST_F(ReferenceSchemaUpgradeTest, AnOlderCompanyGetsTheCommissionTables) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Nor had it the agent commission views over the schemes.
    test::dropTravelReportViews(co);
    // Dropped after the views, as PostgreSQL does not drop a table that a view still reads unless
    // told to cascade.
    for (const char *t : {"COMM100", "COMM200", "BUSINESSAREA"})
        platform::dialect::dropTable(co, t);
    schema::stamp(co, schema::Family::Company, 14);

    schema::upgrade(co, schema::Family::Company);

    co.exec("INSERT INTO COMM100 (ACID, \"User\", Commission) VALUES (1, 'anna', 2)");
    // Quoted names keep their case on PostgreSQL, so this insert also checks the exact spelling
    // USer, which differs from User in COMM100.
    co.exec("INSERT INTO COMM200 (ACID, SLNO, \"Percent\", \"USer\") VALUES (1, 1, 3, 'anna')");
    co.exec("INSERT INTO BUSINESSAREA (BAID, BANAME) VALUES ('A1', 'Leisure')");
}

TEST_F(ReferenceSchemaUpgradeTest, AnOlderSystemGetsTheTravelParameterRights) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &sys = system();
    sys.exec("DELETE FROM MODULES WHERE MID IN ('01.15.04', '01.15.05')");
    schema::stamp(sys, schema::Family::System, 6);

    schema::upgrade(sys, schema::Family::System);

    EXPECT_EQ(platform::toInteger(
                  sys.scalar("SELECT COUNT(*) FROM MODULES WHERE MID IN ('01.15.04', '01.15.05')")),
              2);
    // Only one of the two restored rights is granted, so the check must tell them apart: 01.15.05
    // passes and 01.15.04 does not.
    asUserWith({"01.15.05"});
    EXPECT_TRUE(core::CheckUserRights("01.15.05"));
    EXPECT_FALSE(core::CheckUserRights("01.15.04"));
}

} // namespace
