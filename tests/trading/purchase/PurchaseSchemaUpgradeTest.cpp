/*
 * Rebuilds a company and a system database as they stood at an earlier schema version, upgrades
 * each in place and checks what came out. On the company side the purchase tables are dropped,
 * made again in a narrow shape, given one invoice and stamped with the old version; after the
 * upgrade the old invoice must still read the same and inserts naming the full set of columns must
 * go through. On the system side the purchase window's menu rows are deleted and must return. In
 * both halves the order is damage, stamp, upgrade, check.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
namespace schema = platform::schema;

namespace {

// Adds nothing to the posting fixture, which supplies company(), system() and year; it exists to
// give these tests a suite name of their own.
class PurchaseSchemaUpgradeTest : public test::PostingTest {};

// A company of the previous version: the purchase headers and lines in the minimal shapes other
// subsystems made, with an invoice in the year.
TEST_F(PurchaseSchemaUpgradeTest, AnOlderCompanyKeepsItsInvoicesAndTakesWholePurchaseDocuments) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The tables without a suffix and those of the year both go, six in all, since a wide one left
    // standing would meet the CREATE TABLE below or hide a column the upgrade failed to add.
    for (const char *base : {"QEL0008PU_", "QEL0009PU_", "QEL0009PR_"})
        for (const QString &y : {QString(), year.yearId})
            platform::dialect::dropTable(co, QLatin1String(base) + y);
    // The narrow shapes differ from each other: QEL0009PU_ has a RATE column while QEL0009PR_ has
    // none, and neither has SLNO or DESCRIPTION. The later inserts name these columns, so they
    // depend on the upgrade.
    for (const char *sql :
         {"CREATE TABLE QEL0008PU_ (TRANID BIGINT NOT NULL, NetAmt NUMERIC(19,4) DEFAULT 0, "
          "PRECURING NUMERIC(19,4) DEFAULT 0, PRTYCODE BIGINT, BNO VARCHAR(30), BDATE DATE, ORDNO "
          "VARCHAR(30), VRREF VARCHAR(50), VRTYPE INTEGER, PRTYNAME VARCHAR(100), MODE VARCHAR(2))",
          "CREATE INDEX QEL0008PU_TRANID ON QEL0008PU_ (TRANID)",
          "CREATE TABLE QEL0009PU_ (TRANID BIGINT NOT NULL, PMCODE BIGINT, PMUNIT VARCHAR(20), QTY "
          "NUMERIC(19,6) DEFAULT 0, RATE NUMERIC(19,4) DEFAULT 0, VRTYPE INTEGER, TAXNO BIGINT, "
          "TAXPER NUMERIC(19,4) DEFAULT 0, AMT NUMERIC(19,4) DEFAULT 0)",
          "CREATE INDEX QEL0009PU_TRANID ON QEL0009PU_ (TRANID)",
          "CREATE TABLE QEL0009PR_ (TRANID BIGINT NOT NULL, PMCODE BIGINT, PMUNIT VARCHAR(20), QTY "
          "NUMERIC(19,6) DEFAULT 0, VRTYPE INTEGER, TAXNO BIGINT, TAXPER NUMERIC(19,4) DEFAULT 0, "
          "AMT NUMERIC(19,4) DEFAULT 0)",
          "CREATE INDEX QEL0009PR_TRANID ON QEL0009PR_ (TRANID)"})
        co.exec(QString::fromLatin1(sql));
    // Has to follow the statements above and precede the inserts below: the year's own tables were
    // dropped too, and the old invoice is stored in those, not in the tables without a suffix.
    platform::dialect::createYearTables(co, year.yearId);
    // Header and line share TRANID 5, and the amounts agree: 3 at 30 make the 90 in NetAmt that is
    // looked for after the upgrade.
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, NetAmt, PRTYCODE, BDATE, VRTYPE, MODE) "
                           "VALUES (5, 'B-31', 90, 100, '2026-05-01', 12, '1')")
                .arg(year.table("QEL0008PU_")));
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY, RATE, VRTYPE, AMT) "
                           "VALUES (5, 1, 'NOS', 3, 30, 12, 90)")
                .arg(year.table("QEL0009PU_")));
    // The stamp comes last in the preparation. It makes the database count as version 41, so the
    // upgrade has the steps after 41 to apply; with the current version on record the narrow
    // tables would be taken as up to date.
    schema::stamp(co, schema::Family::Company, 41);

    schema::upgrade(co, schema::Family::Company);

    // The old rows stay; whole documents are written and read in every table of the family.
    EXPECT_EQ(co.scalar(QStringLiteral("SELECT NETAMT FROM %1 WHERE BNO = 'B-31'")
                            .arg(year.table("QEL0008PU_")))
                  .toString()
                  .toDouble(),
              90.0);
    // One statement runs against both the unsuffixed table and the year's, because a column added
    // to just one of them would break either the years made later or the year in use. The suffix
    // 2026 is written out, so it must match the fixture's year id. The doubled quote stores the
    // number as O'Neil.
    for (const QString &base : {QStringLiteral("QEL0008PU_"), QStringLiteral("QEL0008PU_2026")})
        co.exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, BSLNO, PRTYCODE, "
                           "PRTYNAME, PRTYADD1, PRTYADD2, PRTYADD3, MODE, NETAMT, BATCHNO, "
                           "FRIGHTPUR, INVAMTPUR, ORDDATE, LUPDATE, UID, NETTAXPUR, PRECURING, "
                           "DISC, PID, PName, Type, InvAmtA, TaxAmt, BalAmt, DISCH, SearchBy, "
                           "POrderId, COMONLY) VALUES (6, 12, 'r', 'O''Neil', '2026-05-02', 42, "
                           "100, 'A', '', '', '', '1', 10, 0, 0, 10, '2026-05-02', "
                           "'2026-05-02', 1, 0, 10, '  ', 'P', 'Proj', 'Invoice', 0, 0, 0, '', "
                           "'', '', 'N')")
                .arg(base));
    // A single column list serves invoice, return and order lines, so the three tables must offer
    // the same columns, RATE in QEL0009PR_ included. The NULLs also require that batch and both
    // dates may stay empty.
    for (const char *lines : {"QEL0009PU_2026", "QEL0009PR_2026", "QEL0009PO_2026"})
        co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, FREE, RATE, "
                               "AMT, SLNO, DESCRIPTION, TAXNO, TAXPER, BNO, BDATE, PRTYCODE, MODE, "
                               "QTY_CONVERT, PGRCODE, PCID, PMBATCH, MANUDATE, EXPDATE) VALUES (6, "
                               "12, 1, 'BOX', 1, 0, 5, 5, 1, 'd', 2, 17.5, 'x', '2026-05-02', 100, "
                               "'1', 10, 0, 'PC', NULL, NULL, NULL)")
                    .arg(QString::fromLatin1(lines)));
    // The order header carries columns the invoice header insert above does not name, such as
    // POSTED, STATUS and TRANID_PORDER, so it needs a statement of its own.
    co.exec(
        QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, PRTYCODE, PRTYADD1, MODE, BATCHNO, "
                       "ORDDATE, LUPDATE, UID, NETTAXPUR, DISC, INVTYPE, PName, POSTED, "
                       "TRANID_PORDER, STATUS, COMONLY) VALUES (7, 15, '90', 100, '', '1', 0, "
                       "'2026-05-02', '2026-05-02', 1, 0, '', 0, '', 1, 6, 'GR', 'N')")
            .arg(year.table("QEL0008PO_")));
    // Reading back by supplier and by TRANID_PORDER together shows that both values were stored in
    // the same row.
    EXPECT_EQ(co.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRTYCODE = 100 AND "
                                       "TRANID_PORDER = 6")
                            .arg(year.table("QEL0008PO_")))
                  .toInt(),
              1);
    // The purchase window's rights come to an upgraded system too.
    system().exec(
        QStringLiteral("DELETE FROM MODULES WHERE OForm = 'FPurch' AND MID <> '08.06.03'"));
    // With the rows gone, the lower stamp makes the upgrade run its steps after 27 again on a
    // database that is otherwise current.
    schema::stamp(system(), schema::Family::System, 27);
    schema::upgrade(system(), schema::Family::System);
    // The row spared by the delete, 08.06.03, is not among these three ids, so a count of 3 can
    // come just from rows the upgrade put in.
    EXPECT_EQ(system()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MODULES WHERE MID IN ('08.04.02', "
                                         "'08.06.03.02', '10.01.02') AND OForm = 'FPurch'"))
                  .toInt(),
              3);
}

} // namespace
