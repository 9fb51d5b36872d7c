/*
 * Builds a company whose sales tables have only a few columns, runs the company schema upgrade
 * over it, and checks that its one old invoice still loads and that full documents can then be
 * stored and read. The steps depend on their order: the narrow base tables replace the existing
 * ones, the year's tables are made again, the old invoice goes in, the version is stamped, and
 * only then does the upgrade run. After it, plain inserts that name the newer columns show that
 * the tables were widened, and the sales loading functions read the rows back.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/PostingFixture.h"
#include "trading/sales/SalesDocuments.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
namespace schema = platform::schema;

namespace {

class SalesSchemaUpgradeTest : public test::PostingTest {};

// A company of the previous version: the sales families in the minimal shapes other subsystems
// made, with a travel invoice in the year.
TEST_F(SalesSchemaUpgradeTest, AnOlderCompanyKeepsItsInvoicesAndTakesWholeSalesDocuments) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Each name is dropped twice, once with an empty suffix for the base table and once with the
    // year's id, since a wide table left in either place would hide a step the upgrade failed to
    // take.
    for (const char *base : {"QEL0008SA_", "QEL0008SR_", "QEL0008QT_", "QEL0009SA_", "QEL0009SR_"})
        for (const QString &y : {QString(), year.yearId})
            platform::dialect::dropTable(co, QLatin1String(base) + y);
    for (const char *sql :
         {"CREATE TABLE QEL0008SA_ (TRANID BIGINT NOT NULL, BNO VARCHAR(30), NetAmt NUMERIC(19,4) "
          "DEFAULT 0, SRECURING NUMERIC(19,4) DEFAULT 0, PRTYCODE BIGINT, BDATE DATE, ORDNO "
          "VARCHAR(30), VRREF VARCHAR(50), VRTYPE INTEGER, PRTYNAME VARCHAR(100), MODE VARCHAR(2))",
          "CREATE INDEX QEL0008SA_BNO ON QEL0008SA_ (BNO)",
          "CREATE TABLE QEL0008SR_ (TRANID BIGINT NOT NULL, BNO VARCHAR(30), BDATE DATE, MODE "
          "VARCHAR(2), PRTYNAME VARCHAR(100), NETAMT NUMERIC(19,4) DEFAULT 0, VRTYPE INTEGER, "
          "PRTYCODE BIGINT)",
          "CREATE INDEX QEL0008SR_BNO ON QEL0008SR_ (BNO)",
          "CREATE TABLE QEL0008QT_ (TRANID BIGINT NOT NULL, BNO VARCHAR(30), PRTYCODE BIGINT)",
          "CREATE INDEX QEL0008QT_BNO ON QEL0008QT_ (BNO)",
          "CREATE TABLE QEL0009SA_ (TRANID BIGINT NOT NULL, PMCODE BIGINT, PMUNIT VARCHAR(20), QTY "
          "NUMERIC(19,6) DEFAULT 0, VRTYPE INTEGER, TAXNO BIGINT, TAXPER NUMERIC(19,4) DEFAULT 0, "
          "AMT NUMERIC(19,4) DEFAULT 0)",
          "CREATE INDEX QEL0009SA_TRANID ON QEL0009SA_ (TRANID)",
          "CREATE TABLE QEL0009SR_ (TRANID BIGINT NOT NULL, PMCODE BIGINT, PMUNIT VARCHAR(20), QTY "
          "NUMERIC(19,6) DEFAULT 0, VRTYPE INTEGER, TAXNO BIGINT, TAXPER NUMERIC(19,4) DEFAULT 0, "
          "AMT NUMERIC(19,4) DEFAULT 0)",
          "CREATE INDEX QEL0009SR_TRANID ON QEL0009SR_ (TRANID)"})
        co.exec(QString::fromLatin1(sql));
    // The year's own tables were dropped above, so they have to exist again before the old invoice
    // can be inserted.
    platform::dialect::createYearTables(co, year.yearId);
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, NetAmt, PRTYCODE, BDATE, VRTYPE, MODE) "
                           "VALUES (5, '31', 90, 100, '2026-05-01', 10, '1')")
                .arg(year.table("QEL0008SA_")));
    // The stamp must come before the upgrade, which would otherwise start from whatever version
    // the fixture's company carries.
    schema::stamp(co, schema::Family::Company, 33);

    schema::upgrade(co, schema::Family::Company);

    // The old invoice reads as a stock sale of no travel folder.
    auto old = loadSalesDocument(co, year, SalesKind::Invoice, "31", 10, true);
    // ASSERT rather than EXPECT, because the next lines dereference the result.
    ASSERT_TRUE(old);
    EXPECT_EQ(old->header.netAmount, m("90"));
    EXPECT_EQ(old->header.invType, 0);
    // A whole return with its lines is taken and read back.
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, TRANIDRETURN, "
                           "ORDNO, ORDDATE, PRTYCODE, PRTYNAME, MODE, NETAMT, DISC, REPID, "
                           "FOLDERNO) VALUES (6, 11, 'r', '2', '2026-05-02', 5, '31', "
                           "'2026-05-02', 100, 'A', '1', 12, 'note', 3, '')")
                .arg(year.table("QEL0008SR_")));
    // FREE, RATE, DISPER, SLNO, PCID and others here are not in the narrow QEL0009SR_ made above,
    // so the insert itself fails if the upgrade left them out. TRANID 6 and VRTYPE 11 tie the line
    // to the return header.
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, FREE, QTY, RATE, "
                           "DISPER, TAXPER, AMT, STREATE, TAXNO, SLNO, DESCRIPTION, CATAG, "
                           "QTY_CONVERT, BRID, PCID) VALUES (6, 11, 1, 'NOS', 0, 2, 5, 0, 20, 10, "
                           "20, 1, 1, 'x', '', 2, '', 'PC')")
                .arg(year.table("QEL0009SR_")));
    auto ret = loadSalesDocument(co, year, SalesKind::Return, "2", 11, false);
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->header.orderNo, "31");
    EXPECT_EQ(ret->header.remark, "note");
    ASSERT_EQ(ret->lines.size(), 1u);
    EXPECT_EQ(ret->lines[0].profitCentre, "PC");
    // Invoice 31 is customer 100's only one, and the return above names it in ORDNO, so nothing is
    // left to offer.
    EXPECT_EQ(referenceNumbers(co, year, SalesKind::Return, 100), QStringList());
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, PRTYCODE, POSTED) VALUES (7, 14, "
                           "'8', 100, 0)")
                .arg(year.table("QEL0008QT_")));
    // For an invoice the references are orders, so order 8 appears here and invoice 31 does not.
    EXPECT_EQ(referenceNumbers(co, year, SalesKind::Invoice, 100), QStringList({"8"}));
}

} // namespace
