/*
 * Each test turns the fixture's current company back into an older one: it drops or strips the
 * tables, columns, views or indexes that a later schema version brought. It then stamps the lower
 * version number and runs the company upgrade, which takes the stamp as its starting point. The
 * checks read the result back or insert into it. The order matters: the stripping and the old rows
 * must be in place before the upgrade runs.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/Indexes.h"
#include "support/PostingFixture.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

class AccountSchemaUpgradeTest : public test::PostingTest {};

// A company of the first schema version: the minimal party, group and account tables, its own
// rows, no delivered groups or accounts, document headers without their party.
TEST_F(AccountSchemaUpgradeTest,
       AnOlderCompanyGetsTheFullTablesItsRowsKeptAndTheDeliveredAccounts) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *view : {"Payinslip", "CustStmt", "SuppStmt"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    for (const char *t : {"QEL0002", "CQEL0002", "QEL0010", "QEL0011"})
        platform::dialect::dropTable(co, t);
    // Emptied so that the rows counted per date at the end can only have come from the upgrade.
    co.exec("DELETE FROM QEL0014");
    // NACCODE stands fifth here but must end up at position 19. Columns merely added would land
    // after it, so the order checks below hold only if the upgrade lays the table out anew and
    // carries the rows over.
    co.exec("CREATE TABLE QEL0002 (PRTYCODE BIGINT NOT NULL PRIMARY KEY, PRTYUSRCODE VARCHAR(20), "
            "PRTYNAME VARCHAR(100), PRTYCUSTORSUPP SMALLINT DEFAULT 0, NACCODE BIGINT)");
    co.exec("CREATE TABLE CQEL0002 (PRTYCODE BIGINT NOT NULL PRIMARY KEY, PRTYUSRCODE "
            "VARCHAR(20), PRTYNAME VARCHAR(100), PRTYCUSTORSUPP SMALLINT DEFAULT 0, NACCODE "
            "BIGINT, PRTYADD1 VARCHAR(100), PRTYMEMORNOT CHAR(1))");
    co.exec("CREATE TABLE QEL0011 (NACCODE BIGINT NOT NULL PRIMARY KEY, NACCUSRCODE VARCHAR(20), "
            "NANAME VARCHAR(100), ACGRPCODE BIGINT, NATYPE CHAR(1) DEFAULT 'N', CTRLACC CHAR(1) "
            "DEFAULT 'F')");
    co.exec("CREATE TABLE QEL0010 (ACGRPCODE BIGINT NOT NULL PRIMARY KEY, ACGRPNAME "
            "VARCHAR(100), TYPEOFGRP SMALLINT DEFAULT 0)");
    // The inserts give no column list, so their values follow the column order of the CREATE
    // statements above. This party points at account 3, which doesn't exist until the upgrade
    // delivers it.
    co.exec("INSERT INTO QEL0002 VALUES (7, 'P7', 'Kept Party', 1, 3)");
    co.exec("INSERT INTO CQEL0002 VALUES (8, 'X8', 'Companion', 0, 2, 'High St', '2')");
    co.exec("INSERT INTO QEL0010 VALUES (21, 'Our Debtors', 1), (40, 'Own Group', 3)");
    // Account 2 carries the company's own name under a delivered number, to show that the upgrade
    // leaves an existing row alone.
    co.exec("INSERT INTO QEL0011 VALUES (2, '2', 'Our Debtors', 21, 'N', 'T')");
    // Both counters start below 100, and the upgrade must lift them to it: 3 becomes 100 and 41
    // becomes 100.
    co.exec("UPDATE QEL0001 SET NACCODENO = 3, ACGRPNO = 41");
    // SQLite drops no indexed column; the party indexes came later.
    for (const char *t : {"QEL0008SA_", "QEL0008SA_2026", "QEL0008PU_", "QEL0008PU_2026"}) {
        // The index name is the table name with a suffix, such as QEL0008SA_2026PRTYCODE. IF
        // EXISTS lets the same list of suffixes run over all four tables.
        co.exec(QString("DROP INDEX IF EXISTS %1PRTYCODE").arg(t));
        co.exec(QString("DROP INDEX IF EXISTS %1REPID").arg(t));
        co.exec(QString("DROP INDEX IF EXISTS %1OPEN").arg(t));
    }
    for (const char *t : {"QEL0008PU_", "QEL0008PU_2026"}) {
        co.exec(QString("DROP INDEX IF EXISTS %1BNO").arg(t));
        co.exec(QString("DROP INDEX IF EXISTS %1BILLNUMBER").arg(t));
    }
    for (const char *t : {"QEL0008SA_", "QEL0008SA_2026", "QEL0008PU_", "QEL0008PU_2026"})
        co.exec(QString("ALTER TABLE %1 DROP COLUMN PRTYCODE").arg(t));
    platform::schema::stamp(co, platform::schema::Family::Company, 1);

    // Starting from version 1, the later steps also meet tables this test left in place, such as
    // the tax codes, so they have to cope with what is already there.
    platform::schema::upgrade(co, platform::schema::Family::Company);

    const auto party = co.row("SELECT * FROM QEL0002");
    // Stops the test here if the party was lost, since the lines below dereference the row.
    ASSERT_TRUE(party);
    ASSERT_EQ(party->size(), 42);
    const char *order[] = {"PRTYCODE",  "PRTYUSRCODE", "PRTYNAME", "PRTYALIAS", "PRTYADD1",
                           "PRTYADD2",  "PRTYADD3",    "PRTYADD4", "PRTYAREA",  "PRTYAREACODE",
                           "PRTYPHONE", "PRTYEMAIL",   "PRTYFAX",  "PRTYITNO",  "PRTYVATNO"};
    // Upper-cased because databases report unquoted names differently; PostgreSQL folds them to
    // lower case.
    for (int i = 0; i < int(std::size(order)); ++i)
        EXPECT_EQ(party->columnName(i).toUpper(), order[i]);
    EXPECT_EQ(party->columnName(19).toUpper(), "NACCODE");
    EXPECT_EQ(party->columnName(41).toUpper(), "ACTIVEADDRTYPE");
    EXPECT_EQ(party->text("PRTYNAME"), "Kept Party");
    EXPECT_EQ(party->integer("PRTYCUSTORSUPP"), 1);
    // The old column was CHAR(1) holding '2'; the value must survive and read as the number 2.
    EXPECT_EQ(co.row("SELECT PRTYMEMORNOT FROM CQEL0002")->integer("PRTYMEMORNOT"), 2);

    // The company's own group 21 stays; the missing delivered ones are added.
    EXPECT_EQ(co.row("SELECT ACGRPNAME FROM QEL0010 WHERE ACGRPCODE = 21")->text("ACGRPNAME"),
              "Our Debtors");
    const auto own = co.row("SELECT * FROM QEL0010 WHERE ACGRPCODE = 40");
    // The old group table had neither of these columns. For a company's own group, the upgrade
    // fills both from its code, here 40.
    EXPECT_EQ(own->text("ACGRPUSRCODE"), "40");
    EXPECT_EQ(own->integer("PRIMEGRPCODE"), 40);
    EXPECT_EQ(count("QEL0010", "ACGRPCODE IN (1, 10, 12, 13, 15, 16, 19, 20)"), 8);
    EXPECT_EQ(co.row("SELECT NANAME FROM QEL0011 WHERE NACCODE = 2")->text("NANAME"),
              "Our Debtors");
    EXPECT_EQ(count("QEL0011", "NACCODE IN (1, 3, 6, 11)"), 4);
    // Five matches the kept account 2 plus the delivered 1, 3, 6 and 11, once for each end of the
    // year.
    EXPECT_EQ(count("QEL0014", "BDATE = ?", {year.end}), 5);
    EXPECT_EQ(count("QEL0014", "BDATE = ?", {year.start}), 5);
    const auto counters = co.row("SELECT NACCODENO, ACGRPNO FROM QEL0001");
    EXPECT_EQ(counters->integer("NACCODENO"), 100);
    EXPECT_EQ(counters->integer("ACGRPNO"), 100);
    // These inserts name PRTYCODE, so they work only if the upgrade has put the dropped column
    // back.
    co.exec("INSERT INTO QEL0008SA_2026 (TRANID, PRTYCODE) VALUES (1, 7)");
    co.exec("INSERT INTO QEL0008PU_2026 (TRANID, PRTYCODE) VALUES (1, 7)");
}

TEST_F(AccountSchemaUpgradeTest, AnOlderCompanyGetsTheTaxCodeTable) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    platform::dialect::dropTable(co, "QEL0012");
    // The version before 0010-tax-codes.
    platform::schema::stamp(co, platform::schema::Family::Company, 9);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    // 5000000000 lies beyond 32 bits, so on a database with strict integer widths TAXNO has to be
    // a 64-bit column.
    co.exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE) VALUES (?, 'C', 'Big', 20)",
            {qint64(5000000000)});
    EXPECT_EQ(
        co.scalar("SELECT TAXNAME FROM QEL0012 WHERE TAXNO = ?", {qint64(5000000000)}).toString(),
        "Big");
}

// The cheque register's source lists the received cheques only, on a slip or not.
TEST_F(AccountSchemaUpgradeTest, AnOlderCompanyGetsThePayinslipView) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    co.exec("DROP VIEW Payinslip");
    // The version before 0025-payinslip-view.
    platform::schema::stamp(co, platform::schema::Family::Company, 24);
    platform::schema::upgrade(co, platform::schema::Family::Company);

    co.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, NATYPE) VALUES (500, '500', "
            "'High Street Bank', 'B')");
    // Documents 3, 4 and 5 each differ from document 1 in a single field, status P, method 2 and
    // status D, so each shows one reason to be left out. Only 1 and 2 belong in the view.
    const struct {
        qint64 doc;
        int paymth;
        const char *status;
        QVariant slip;
    } rows[] = {{1, 1, "R", QVariant()},
                {2, 1, "RB", qint64(77)},
                {3, 1, "P", QVariant()},
                {4, 2, "R", QVariant()},
                {5, 1, "D", QVariant()}};
    // A default QVariant binds as NULL. The slip number goes into both PAYINSLIP and PISDocNo, and
    // a banking date is set only with a slip: document 2 gets 77, 77 and 9 January.
    for (const auto &r : rows)
        co.exec("INSERT INTO QEL0019 (NBNKVRNO, VRTYPE, CHQNO, CHQDATE, BNKCODE, PAYMTH, BDOCNO, "
                "YEARID, STATUS, PAYINSLIP, PISDocNo, DATEBANK) VALUES (1, 31, 'C', ?, 500, ?, "
                "?, '2026', ?, ?, ?, ?)",
                {QDate(2026, 1, 5), r.paymth, r.doc, QString::fromLatin1(r.status), r.slip, r.slip,
                 r.slip.isNull() ? QVariant() : QVariant(QDate(2026, 1, 9))});

    const auto listed = co.rows("SELECT BDOCNO, Payinslip, PISDocNo, CHQDATE, BNKCODE, DATEBANK "
                                "FROM Payinslip ORDER BY BDOCNO");
    // Guards the indexing below; the ORDER BY makes the first entry document 1 and the second
    // document 2.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].integer("BDOCNO"), 1);
    EXPECT_TRUE(listed[0].value("Payinslip").isNull());
    EXPECT_EQ(listed[1].integer("Payinslip"), 77);
    EXPECT_EQ(listed[1].integer("PISDocNo"), 77);
    EXPECT_EQ(listed[1].integer("BNKCODE"), 500);
}

// Order and return headers of an older company get their party, and every header its index.
TEST_F(AccountSchemaUpgradeTest, AnOlderCompanyGetsThePartyOfItsOrderAndReturnHeaders) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // An older company has no purchase-order views over the columns it lacks.
    for (const char *view : {"QPOPSummary_2026", "QPOPDetails_2026"})
        co.exec(QString("DROP VIEW %1").arg(view));
    for (const char *t : {"QEL0008QT_", "QEL0008QT_2026", "QEL0008SR_", "QEL0008SR_2026",
                          "QEL0008PO_", "QEL0008PO_2026"}) {
        co.exec(QString("DROP INDEX IF EXISTS %1PRTYCODE").arg(t));
        co.exec(QString("ALTER TABLE %1 DROP COLUMN PRTYCODE").arg(t));
    }
    // Stored while the table has no party column, so this row has to come through the upgrade
    // without one.
    co.exec("INSERT INTO QEL0008QT_2026 (TRANID, BNO) VALUES (1, 'Q1')");
    // The version before 0026-party-document-columns.
    platform::schema::stamp(co, platform::schema::Family::Company, 25);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    for (const char *t : {"QEL0008QT_2026", "QEL0008SR_2026", "QEL0008PO_2026"})
        co.exec(QString("INSERT INTO %1 (TRANID, PRTYCODE) VALUES (2, 7)").arg(t));
    // Exactly one: the row just inserted. The older Q1 row must not have been given party 7.
    EXPECT_EQ(count("QEL0008QT_2026", "PRTYCODE = 7"), 1);
    EXPECT_EQ(count("QEL0008QT_2026", "BNO = 'Q1'"), 1);
}

// The document headers without an index led by the party get one, on the template and on every
// year's table, so that a party's deletion looks it up in each without reading the table.
TEST_F(AccountSchemaUpgradeTest, AnOlderCompanyGetsThePartyIndexesOfItsDocumentHeaders) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Matches an index only when the party is its first column: "(PRTYCODE, BDATE)" fits, "(BDATE,
    // PRTYCODE)" does not. The quotes are optional and case is ignored, as databases write
    // definitions differently.
    const QRegularExpression byParty(QStringLiteral("\\(\\s*\"?prtycode\"?\\s*[,)]"),
                                     QRegularExpression::CaseInsensitiveOption);
    // Reads the indexes afresh on each call, so the same helper serves before the drop and after
    // the upgrade.
    const auto partyIndexes = [&](const QString &table) {
        QStringList names;
        for (const test::TableIndex &i : test::tableIndexes(co, table))
            if (byParty.match(i.definition).hasMatch())
                names << i.name;
        return names;
    };
    QStringList tables;
    // Adds two names per base, the template itself and the table of the fixture's year: seven
    // bases give fourteen tables.
    for (const char *base : {"QEL0008PR_", "QEL0008SINV_", "QEL0008SQT_", "QEL0008SPER_",
                             "QEL0008TR_INOUT_", "QMANPUH_", "QMANPRH_"})
        tables << base << base + year.yearId;
    for (const QString &t : tables) {
        // Without an index to begin with, nothing would be dropped and the final check would say
        // little about the upgrade.
        ASSERT_FALSE(partyIndexes(t).isEmpty()) << t.toStdString();
        for (const QString &name : partyIndexes(t))
            co.exec(QString("DROP INDEX %1").arg(name));
    }
    // The version before the upgrade that adds them.
    int before = 0;
    // The version comes from the script's four-digit prefix, so renumbering it needs no change
    // here: a prefix of 0031 would give 30. If no script matches, the value stays 0 and the
    // assertion below stops the test before stamping.
    for (const QString &f : QDir(platform::schema::upgradeFolder(platform::schema::Family::Company))
                                .entryList({"*-party-document-indexes.sql"}))
        before = f.left(4).toInt() - 1;
    ASSERT_GT(before, 0);
    platform::schema::stamp(co, platform::schema::Family::Company, before);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    for (const QString &t : tables)
        EXPECT_FALSE(partyIndexes(t).isEmpty()) << t.toStdString();
}

} // namespace
