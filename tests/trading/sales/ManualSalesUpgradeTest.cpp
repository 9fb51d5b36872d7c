/*
 * Checks that upgrading a company of an older version gives its manual sales headers new indexes
 * without losing a stored invoice. The test first puts the old layout back in the template tables
 * and builds the year tables from them. It then stores one invoice, stamps the old version and
 * runs the upgrade. The invoice must still be found by type and number and by customer, and on
 * SQLite the index definitions themselves are read.
 */
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/PostingFixture.h"
#include "trading/sales/ManualSalesStore.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
namespace schema = platform::schema;

namespace {

class ManualSalesUpgradeTest : public test::PostingTest {};

// A company of the previous version: its manual sales headers indexed by number alone.
TEST_F(ManualSalesUpgradeTest, HeadersTakeTheirNumberTypeAndCustomerIndexes) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *base : {"QMANSAH_", "QMANSRH_"}) {
        const QString template_ = QString::fromLatin1(base);
        // The year table is dropped because createYearTable builds it again below, once the
        // template has lost the newer indexes.
        platform::dialect::dropTable(co, year.table(template_));
        co.exec(QStringLiteral("DROP INDEX IF EXISTS %1PRTYCODE").arg(template_));
        co.exec(QStringLiteral("DROP INDEX IF EXISTS %1BNO").arg(template_));
        co.exec(QStringLiteral("CREATE INDEX %1BNO ON %1 (BNO)").arg(template_));
        platform::dialect::createYearTable(co, template_, year.yearId);
    }
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, NETAMT) "
                           "VALUES (5, 54, '31', '2026-05-01', 100, '1', 90)")
                .arg(year.table("QMANSAH_")));
    schema::stamp(co, schema::Family::Company, 55);

    schema::upgrade(co, schema::Family::Company);

    const auto d = loadManualSales(co, year, ManualInvoiceType, "31");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->netAmount, m("90"));
    EXPECT_EQ(manualInvoiceNumbers(co, year, 100), QStringList{"31"});
    if (co.backend() == platform::Backend::Sqlite) {
        QStringList indexes;
        // SQLite stores NULL as the sql of indexes it creates itself, so this keeps the ones made
        // by CREATE INDEX.
        for (const auto &r : co.rows("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                     "lower(tbl_name) IN ('qmansah_2026', 'qmansrh_2026') AND "
                                     "sql IS NOT NULL ORDER BY name"))
            indexes << r.text("sql");
        // Two matches means one index for each of the two header tables.
        EXPECT_TRUE(indexes.filter("(BNO, VRTYPE)").size() == 2)
            << indexes.join("\n").toStdString();
        EXPECT_TRUE(indexes.filter("(PRTYCODE)").size() == 2) << indexes.join("\n").toStdString();
    }
}

} // namespace
