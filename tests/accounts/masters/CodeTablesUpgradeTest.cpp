/*
 * Tests the schema upgrade on databases put back into an older shape. Each test drops the current
 * tables, creates the older forms with a row in them, stamps the old version and runs the upgrade.
 * It then writes to columns the old form lacked and reads the old row back, so both the new
 * structure and the kept data are covered.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
namespace schema = platform::schema;

namespace {

class CodeTablesUpgradeTest : public test::PostingTest {};

// A company of version 23: currencies and business areas in their minimal form with a row each,
// none of the other code, representative or membership tables.
TEST_F(CodeTablesUpgradeTest, AnOlderCompanyGetsTheFullTablesAndKeepsItsRows) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The fixture's tables must go first, since two of these names are created again below in
    // their older form.
    for (const char *t : {"CURN100", "BUSINESSAREA", "QEL0002_REP", "QEL0222", "QEL0223",
                          "MARKETINGCODE", "PaymentTerms", "CNTRY100"})
        platform::dialect::dropTable(co, t);
    co.exec("CREATE TABLE CURN100 (CID VARCHAR(10) NOT NULL PRIMARY KEY, CDesc VARCHAR(60), "
            "ExRate NUMERIC(19,4))");
    co.exec("CREATE TABLE BUSINESSAREA (BAID VARCHAR(10) NOT NULL PRIMARY KEY, BANAME "
            "VARCHAR(50))");
    co.exec("INSERT INTO CURN100 VALUES ('USD', 'US Dollar', 1.2345)");
    co.exec("INSERT INTO BUSINESSAREA VALUES ('A1', 'Leisure')");
    // The stamp tells the upgrade which version it starts from, so it has to be set before the
    // call.
    schema::stamp(co, schema::Family::Company, 23);

    schema::upgrade(co, schema::Family::Company);

    const auto usd = co.row("SELECT * FROM CURN100 WHERE CID = 'USD'");
    ASSERT_TRUE(usd);
    EXPECT_EQ(usd->money("ExRate"), m("1.2345"));
    // Both values exceed the old limits: the id has twenty letters where the old column held ten,
    // and 5,000,000,000 does not fit in 32 bits.
    co.exec("INSERT INTO CURN100 (CID, CDesc, ExRate, UID, LUPDATE) VALUES "
            "('ABCDEFGHIJKLMNOPQRST', 'Long', 2, ?, ?)",
            {qint64(5000000000), QDate(2026, 6, 1)});
    co.exec("UPDATE BUSINESSAREA SET UID = 7, LUPDATE = ? WHERE BAID = 'A1'", {QDate(2026, 6, 1)});
    EXPECT_EQ(co.row("SELECT BANAME FROM BUSINESSAREA")->text("BANAME"), "Leisure");
    for (const char *t :
         {"QEL0002_REP", "QEL0222", "QEL0223", "MARKETINGCODE", "PaymentTerms", "CNTRY100"})
        EXPECT_TRUE(platform::dialect::tableExists(co, t)) << t;
    // Naming the columns shows that the new table has them, which its mere existence does not.
    co.exec("INSERT INTO QEL0223 (PRTYCODE, SlNo, NACCODE, Type, Date, amount) VALUES "
            "(1, 1, 40, 'OD', ?, 5)",
            {QDate(2026, 6, 1)});
}

// A system database of version 13: branches and profit centres without the saving user and
// date, and without the membership and payment-terms rights.
TEST_F(CodeTablesUpgradeTest, AnOlderSystemGetsTheBranchColumnsAndTheRights) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &sys = system();
    for (const char *t : {"BRANCH", "PROFITCENTRE"})
        platform::dialect::dropTable(sys, t);
    sys.exec("CREATE TABLE BRANCH (BRID VARCHAR(10) NOT NULL PRIMARY KEY, BRNAME VARCHAR(60), "
             "PCID VARCHAR(10))");
    sys.exec("CREATE TABLE PROFITCENTRE (PCID VARCHAR(10) NOT NULL PRIMARY KEY, PCNAME "
             "VARCHAR(60))");
    sys.exec("INSERT INTO BRANCH VALUES ('HQ', 'Head Office', 'P1')");
    // Removes the two rights so that the count at the end can come only from the upgrade. A count
    // of exactly 2 also rules out doubled rows.
    sys.exec("DELETE FROM MODULES WHERE MID IN ('01.15.01.01', '02.08')");
    schema::stamp(sys, schema::Family::System, 13);

    schema::upgrade(sys, schema::Family::System);

    sys.exec("UPDATE BRANCH SET UID = 7, LUPDATE = ? WHERE BRID = 'HQ'", {QDate(2026, 6, 1)});
    sys.exec("INSERT INTO PROFITCENTRE (PCID, PCNAME, UID, LUPDATE) VALUES ('P1', 'Retail', 7, ?)",
             {QDate(2026, 6, 1)});
    EXPECT_EQ(sys.row("SELECT PCID FROM BRANCH")->text("PCID"), "P1");
    EXPECT_EQ(test::rows::count(sys, "MODULES", "MID IN ('01.15.01.01', '02.08')"), 2);
}

} // namespace
