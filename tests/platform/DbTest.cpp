#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik::platform;
using tarvik::test::DatabaseTest;

class DbTest : public DatabaseTest {};

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    const Db &db = company();
    db.exec("CREATE TABLE t_probe (ID BIGINT PRIMARY KEY, AMT NUMERIC(19,4), D DATE, NAME VARCHAR(20))");
    {
        Transaction tx(db);
        db.exec("INSERT INTO t_probe (ID, AMT, D, NAME) VALUES (?, ?, ?, ?)",
                {1, Money::parse("12.34").toVariant(), QDate(2026, 4, 1), "O'Neil"});
    }
    EXPECT_EQ(toInteger(db.scalar("SELECT COUNT(*) FROM t_probe")), 0);
    {
        Transaction tx(db);
        db.exec("INSERT INTO t_probe (ID, AMT, D, NAME) VALUES (?, ?, ?, ?)",
                {1, Money::parse("12.34").toVariant(), QDate(2026, 4, 1), "O'Neil"});
        {
            Transaction inner(db);
            db.exec("INSERT INTO t_probe (ID) VALUES (?)", {2});
        } // inner rolled back alone
        tx.commit();
    }
    auto rows = db.rows("SELECT * FROM t_probe");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].money("amt"), Money::parse("12.34"));
    EXPECT_EQ(rows[0].date("D"), QDate(2026, 4, 1));
    EXPECT_EQ(rows[0].text("Name"), QStringLiteral("O'Neil"));
    EXPECT_THROW(db.exec("INSERT INTO t_probe (ID) VALUES (?)", {1}), DbError);
}

TEST_F(DbTest, YearTablesComeFromTemplates) {
    const Db &db = company();
    EXPECT_THROW(dialect::yearTable("QEL0013_", "26"), UserError);
    EXPECT_THROW(dialect::yearTable("QEL0013_", "2026;x"), UserError);
    EXPECT_EQ(dialect::yearTable("QEL0013_", "2026"), QStringLiteral("QEL0013_2026"));
    db.exec("CREATE TABLE TPROBE_ (ID BIGINT PRIMARY KEY, CODE BIGINT)");
    db.exec("CREATE INDEX TPROBE_CODE ON TPROBE_ (CODE)");
    EXPECT_TRUE(dialect::createYearTable(db, "TPROBE_", "2027"));
    EXPECT_FALSE(dialect::createYearTable(db, "TPROBE_", "2027"));
    db.exec("INSERT INTO TPROBE_2027 (ID, CODE) VALUES (1, 5)");
    EXPECT_THROW(db.exec("INSERT INTO TPROBE_2027 (ID, CODE) VALUES (1, 6)"), DbError);
    dialect::upsert(db, "TPROBE_2027", {"ID"}, {"ID", "CODE"}, {1, 9});
    EXPECT_EQ(toInteger(db.scalar("SELECT CODE FROM TPROBE_2027 WHERE ID = 1")), 9);
}
