/*
 * Checks the count of vouchers by type, and the upgrade that gives an older company the day book
 * index and the print table. The counts come from ledger lines posted through BooksTest and are
 * read back from the grid by type name. The upgrade test takes both things away, marks the company
 * with the earlier schema version and runs the upgrade, so it depends on that order.
 */
#include "reports/books/VoucherStatistics.h"

#include "BooksFixture.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

class VoucherStatisticsTest : public test::BooksTest {
protected:
    // The count shown against a voucher type's name.
    QString countOf(const reports::engine::ReportGrid &g, const QString &name) {
        // Starts below the heading row. A type that is not listed gives "missing", so it cannot be
        // mistaken for one listed with a count of "0".
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, 0) == name)
                return g.text(r, 1);
        return QStringLiteral("missing");
    }
    // The name of the table's index on (VRDATE, VRTYPE, VRNO); "" when it has none. A year table
    // copied on PostgreSQL names its indexes itself.
    QString dayBookIndex(const QString &table) {
        // Each backend keeps its index definitions in its own catalogue. The pattern ends with the
        // closing bracket of the column list, so an index with further columns after VRNO does not
        // match.
        const QString sql =
            company().backend() == platform::Backend::Sqlite
                ? QStringLiteral(
                      "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                      "lower(tbl_name) = lower(?) AND sql LIKE '%(VRDATE, VRTYPE, VRNO)'")
                : QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = lower(?) AND "
                                 "schemaname = current_schema() AND indexdef LIKE "
                                 "'%(vrdate, vrtype, vrno)'");
        return platform::toText(company().scalar(sql, {table}));
    }
};

TEST_F(VoucherStatisticsTest, CountsVouchersOncePerTypeAndListsEveryType) {
    // Three receipts of five lines each must count as 3, not 15, and the two-line journal below as
    // 1.
    for (int no = 1; no <= 3; ++no)
        for (int slno = 1; slno <= 5; ++slno)
            line({no, 1, d(5, no), 40, "1", "0", slno});
    line({9, 5, d(6, 1), 50, "1", "0", 1});
    line({9, 5, d(6, 1), 51, "0", "1", 2});
    const auto g = buildVoucherStatistics(company(), year);
    EXPECT_EQ(g.text(0, 0), "Type Of Vouchers");
    EXPECT_EQ(g.text(0, 1), "Count");
    EXPECT_EQ(g.text(1, 0), "Cash Receipt");
    EXPECT_EQ(countOf(g, "Cash Receipt"), "3");
    EXPECT_EQ(countOf(g, "Journal"), "1");
    EXPECT_EQ(countOf(g, "Cash Payment"), "0");
    // More types than the first ten rows: one row per type.
    const qint64 types = count("QEL1000");
    ASSERT_GT(types, 10);
    // Types without vouchers have a row too, and the extra row is the heading.
    EXPECT_EQ(g.rows(), types + 1);
    EXPECT_EQ(g.cols(), 7);
    EXPECT_TRUE(g.isHidden(2));
}

TEST_F(VoucherStatisticsTest, FewTypesKeepTenRowsAndAMissingYearTableIsAnError) {
    // At most two types are left, too few to fill the grid, so it keeps its least size of 10 rows,
    // heading included.
    company().exec("DELETE FROM QEL1000 WHERE VRTYPE > 2");
    EXPECT_EQ(buildVoucherStatistics(company(), year).rows(), 10);
    core::YearContext later = year;
    // The test sets up no ledger for 2031, and the report must raise an error the user can read
    // instead of showing zero counts.
    later.yearId = QStringLiteral("2031");
    EXPECT_THROW(buildVoucherStatistics(company(), later), platform::UserError);
}

TEST_F(VoucherStatisticsTest, AnOlderCompanyGetsTheDayBookIndexAndThePrintTable) {
    const platform::Db &co = company();
    for (const char *table : {"QEL0013_", "QEL0013_2026"}) {
        const QString index = dayBookIndex(QString::fromLatin1(table));
        // The index must exist before it is dropped; otherwise the upgrade would prove nothing and
        // the DROP statement would have no name.
        ASSERT_FALSE(index.isEmpty()) << table;
        co.exec(QStringLiteral("DROP INDEX ") + index);
    }
    platform::dialect::dropTable(co, "RecPay");
    // The version before 0014-day-book-index.
    platform::schema::stamp(co, platform::schema::Family::Company, 13);
    // Runs the steps after the stamped version 13, so the stamp has to come first.
    platform::schema::upgrade(co, platform::schema::Family::Company);
    // Both names are put in upper case because PostgreSQL stores unquoted names in lower case.
    EXPECT_EQ(dayBookIndex("QEL0013_").toUpper(), "QEL0013_VRDATE");
    EXPECT_EQ(dayBookIndex("QEL0013_2026").toUpper(), "QEL0013_2026VRDATE");
    // The insert succeeds only if the upgrade made the table again with these columns, and the
    // count of 1 shows that it started empty.
    co.exec("INSERT INTO RecPay (SESSIONID, SLNO, VrNo, Description) VALUES (1, 1, 2, 'x')");
    EXPECT_EQ(count("RecPay"), 1);
}
