#include "platform/ExactAmount.h"
#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarvik::platform;
using tarvik::test::DatabaseTest;

TEST(ExactAmount, TheLimitAndOneStepBeyond) {
    EXPECT_TRUE(isExactAmount(Money::parse("99,999,999,999.9999")));
    EXPECT_TRUE(isExactAmount(Money::parse("-99999999999.9999")));
    EXPECT_FALSE(isExactAmount(Money::parse("100000000000")));
    EXPECT_FALSE(isExactAmount(Money::parse("-100000000000")));
    EXPECT_FALSE(isExactAmount(Money::parse("123456789012345.67")));
    EXPECT_EQ(exactAmountLimitText(2), "99,999,999,999.99");
    EXPECT_EQ(exactAmountLimitText(0), "99,999,999,999");
    EXPECT_EQ(exactAmountLimitText(4), "99,999,999,999.9999");
    EXPECT_TRUE(isExactAmount(Money::parse(exactAmountLimitText(2))));
}

class ExactAmountStored : public DatabaseTest {};

// Every amount up to the limit comes back as it went in, read as the program reads it and as the
// books' checks sum it; on SQLite (a double) the first amounts beyond 2^38 already do not.
TEST_F(ExactAmountStored, EveryAmountUpToTheLimitComesBackExactly) {
    const Db &co = company();
    co.exec("CREATE TABLE XAMT (ID BIGINT NOT NULL PRIMARY KEY, AMT NUMERIC(19,4))");
    // The limit at four and at two decimals, either sign, then amounts all over the top half.
    std::vector<int64_t> units{kMaxExactAmountUnits, -kMaxExactAmountUnits,
                               Money::parse("99999999999.99").units(),
                               -Money::parse("99999999999.99").units(), 1};
    std::mt19937_64 random(106);
    std::uniform_int_distribution<int64_t> near(kMaxExactAmountUnits / 2, kMaxExactAmountUnits);
    for (int i = 0; i < 2000; ++i)
        units.push_back(i % 2 ? near(random) : -near(random));
    {
        Transaction tx(co);
        for (size_t i = 0; i < units.size(); ++i)
            co.exec("INSERT INTO XAMT (ID, AMT) VALUES (?, ?)",
                    {qint64(i), Money::fromUnits(units[i]).toVariant()});
        tx.commit();
    }
    size_t i = 0;
    for (const Row &r : co.rows("SELECT ID, AMT, CAST(ROUND(COALESCE(AMT, 0) * 10000) AS BIGINT) "
                                "AS U FROM XAMT ORDER BY ID")) {
        ASSERT_LT(i, units.size());
        EXPECT_EQ(r.money("AMT").units(), units[i]) << units[i];
        EXPECT_EQ(r.integer("U"), units[i]) << units[i];
        ++i;
    }
    EXPECT_EQ(i, units.size());

    if (db().backend() == Backend::Sqlite) {
        const Money beyond = Money::parse("274877906944.0004");
        co.exec("INSERT INTO XAMT (ID, AMT) VALUES (-1, ?)", {beyond.toVariant()});
        EXPECT_NE(Money::fromVariant(co.scalar("SELECT AMT FROM XAMT WHERE ID = -1")), beyond);
    }
}
