#include "core/posting/StockQuantities.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

// Product 1 counts in PCS; a BOX holds 12 PCS. Opening: 10 PCS and 2 BOX = 34 PCS.
class StockQuantitiesTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                       "(1, 'P1', 'Guide book', 'PCS')");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                       "(1, 'PCS', 1, 10)");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                       "(1, 'BOX', 12, 2)");
    }
    void line(const char *table, qint64 tranid, const char *unit, double qty, qint64 product = 1) {
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) VALUES (?, ?, ?, ?)")
                .arg(QString::fromLatin1(table)),
            {tranid, product, unit, qty});
    }
    void transfer(int type, double qty) {
        company().exec(
            "INSERT INTO QEL0009TR_INOUT_2026 (PMCODE, QTY_CONVERT, VRTYPE) VALUES (1, ?, ?)",
            {qty, type});
    }
};

TEST_F(StockQuantitiesTest, UnitsConvertToTheBaseUnit) {
    EXPECT_DOUBLE_EQ(ToBaseUnitQty(company(), 1, "BOX", 3), 36);
    EXPECT_DOUBLE_EQ(ToBaseUnitQty(company(), 1, "PCS", 2.5), 2.5);
    EXPECT_DOUBLE_EQ(ToBaseUnitQty(company(), 1, "CRATE", 3), 0);
    EXPECT_DOUBLE_EQ(ToBaseUnitQty(company(), 2, "BOX", 3), 0);
    EXPECT_DOUBLE_EQ(GetOpeningStock(company(), 1), 34);
    EXPECT_DOUBLE_EQ(GetOpeningStock(company(), 2), 0);
}

TEST_F(StockQuantitiesTest, InAndOutOfTheYear) {
    line("QEL0009PU_2026", 1, "BOX", 3);    // +36
    line("QEL0009PU_2026", 1, "CRATE", 5);  // a unit the product does not have: 0
    line("QEL0009PR_2026", 2, "PCS", 4);    // -4
    line("QEL0009SA_2026", 3, "BOX", 1);    // 12 out
    line("QEL0009SA_2026", 3, "PCS", 7);    // 7 out
    line("QEL0009SR_2026", 4, "PCS", 5);    // a return lowers the out total by 5
    line("QEL0009PU_2026", 5, "BOX", 9, 2); // another product
    for (int type : {31, 35, 36})
        transfer(type, 1);
    for (int type : {41, 45})
        transfer(type, 2);
    transfer(40, 100); // neither in nor out
    transfer(30, 100);
    transfer(47, 100);
    EXPECT_DOUBLE_EQ(StockInQty(company(), year, 1), 34 + 36 - 4 + 3);
    EXPECT_DOUBLE_EQ(StockOutQty(company(), year, 1), 12 + 7 - 5 + 4);
}

// Two identical lines of one document are two movements.
TEST_F(StockQuantitiesTest, IdenticalLinesOfOneDocumentEachCount) {
    line("QEL0009PU_2026", 7, "BOX", 1);
    line("QEL0009PU_2026", 7, "BOX", 1);
    line("QEL0009SA_2026", 8, "PCS", 3);
    line("QEL0009SA_2026", 8, "PCS", 3);
    EXPECT_DOUBLE_EQ(StockInQty(company(), year, 1), 34 + 24);
    EXPECT_DOUBLE_EQ(StockOutQty(company(), year, 1), 6);
}

TEST_F(StockQuantitiesTest, RewriteStockRowUpdatesOnlyTheRunningRow) {
    company().exec(
        "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, 1, 34, 0)",
        {year.start});
    company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, 1, 0, 0)",
                   {year.end});
    line("QEL0009SA_2026", 3, "BOX", 2);
    RewriteStockRow(company(), year, 1);
    RewriteStockRow(company(), year, 2); // no row: nothing inserted
    const auto rows = company().rows("SELECT * FROM QEL0015 ORDER BY BDATE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].number("PMSTOCKIN"), 34);
    EXPECT_DOUBLE_EQ(rows[1].number("PMSTOCKIN"), 34);
    EXPECT_DOUBLE_EQ(rows[1].number("PMSTOCKOUT"), 24);
}
