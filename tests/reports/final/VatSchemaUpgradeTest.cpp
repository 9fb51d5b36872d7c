#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"

#include "VatFixture.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/Indexes.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;
namespace schema = platform::schema;

namespace {

class VatSchemaUpgradeTest : public test::VatTest {};

// A company of version 20: the sales return tables as the core first shipped them, with a row.
// The upgrade adds the VAT columns of the return lines, to the template and the year, and keeps it.
TEST_F(VatSchemaUpgradeTest, AnOlderCompanyGetsTheVatColumnsOfItsReturnLines) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *t : {"QEL0008SR_", "QEL0008SR_2026", "QEL0009SR_", "QEL0009SR_2026"})
        platform::dialect::dropTable(co, t);
    for (const char *suffix : {"", "2026"}) {
        co.exec(
            QStringLiteral("CREATE TABLE QEL0008SR_%1 (TRANID BIGINT NOT NULL, BNO VARCHAR(30))")
                .arg(suffix));
        co.exec(QStringLiteral("CREATE TABLE QEL0009SR_%1 (TRANID BIGINT NOT NULL, PMCODE BIGINT, "
                               "PMUNIT VARCHAR(20), QTY NUMERIC(19,6) DEFAULT 0)")
                    .arg(suffix));
    }
    co.exec("INSERT INTO QEL0008SR_2026 (TRANID, BNO) VALUES (5, 'R5')");
    schema::stamp(co, schema::Family::Company, 20);

    schema::upgrade(co, schema::Family::Company);

    co.exec("UPDATE QEL0008SR_2026 SET BDATE = '2026-05-01', VRTYPE = 11");
    line("QEL0009SR_", 5, 11, 1, "17.5", "100.00");
    EXPECT_EQ(co.scalar("SELECT BNO FROM QEL0008SR_2026 WHERE TRANID = 5").toString(), "R5");
    for (const char *table : {"QEL0009SR_", "QEL0009SR_2026"})
        EXPECT_TRUE(co.columnNames(QStringLiteral("SELECT * FROM %1").arg(table))
                        .contains("TAXPER", Qt::CaseInsensitive))
            << table;
}

// A company from before the VAT return's box indexes gets one per box, on the template and on the
// year, and each breakdown lists the same rows.
TEST_F(VatSchemaUpgradeTest, AnOlderCompanyGetsAnIndexForEachBoxOfTheReturn) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (int type : {3, 10, 11, 12, 57, 60})
        registered(type, QString::number(type), {2026, 5, 1}, "10.00", "1.75", 12, 0, type == 11);
    const auto listed = [&] {
        QStringList out;
        for (const QString &key : vatBreakdownKeys())
            out << buildVatBreakdown(co, year, key, year.start, year.end).grid.dump(10);
        return out;
    };
    const QStringList before = listed();
    // The register's partial indexes, as upper-case names.
    const auto boxIndexes = [&](const QString &table) {
        QStringList out;
        for (const test::TableIndex &index : test::tableIndexes(co, table))
            if (index.definition.contains(" WHERE ", Qt::CaseInsensitive))
                out << index.name.toUpper();
        out.sort();
        return out;
    };
    const QStringList tables{"TAXTAB_", year.table("TAXTAB_")};
    for (const QString &table : tables)
        for (const QString &index : boxIndexes(table))
            co.exec("DROP INDEX " + index);
    // The version before 0083-vat-box-indexes.
    schema::stamp(co, schema::Family::Company, 82);
    schema::upgrade(co, schema::Family::Company);

    for (const QString &table : tables) {
        QStringList expected;
        for (const char *box : {"MPRET", "MPURCH", "MSALES", "MSRET", "ODD", "PETTY", "PRET",
                                "PURCH", "SALES", "SRET"})
            expected << table.toUpper() + box + "_TDATE";
        EXPECT_EQ(boxIndexes(table), expected) << table.toStdString();
    }
    EXPECT_EQ(listed(), before);
}

// A company from before the index of the register's odd lines gets it, on the template and on the
// year, and its return shows the same boxes with a part-cent document among whole-cent ones.
TEST_F(VatSchemaUpgradeTest, AnOlderCompanyGetsTheIndexOfTheRegistersOddLines) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (int no = 1; no <= 4; ++no)
        registered(no % 2 == 0 ? 10 : 12, QString::number(no), {2026, 5, 1}, "10.00", "1.75", 12);
    registered(10, "5", {2026, 5, 1}, "0.1234", "0.0216", 12);
    const auto boxes = [&] {
        QStringList out;
        const auto read = core::vatRegisterBoxTotals(co, year, year.start, year.end);
        for (const core::VatBoxTotals &b : read.value().boxes)
            out << b.shownAmount.toString(2) + u'/' + b.shownTax.toString(2);
        return out;
    };
    const QStringList before = boxes();
    const QStringList tables{"TAXTAB_", year.table("TAXTAB_")};
    const auto oddIndexes = [&] {
        QStringList out;
        for (const QString &table : tables)
            for (const test::TableIndex &index : test::tableIndexes(co, table))
                // The only one whose WHERE rounds: the test of whole cents.
                if (index.definition.contains("ROUND(", Qt::CaseInsensitive))
                    out << index.name.toUpper();
        return out;
    };
    for (const QString &index : oddIndexes())
        co.exec("DROP INDEX " + index);
    ASSERT_TRUE(oddIndexes().isEmpty());
    // The version before 0096-vat-odd-lines-index.
    schema::stamp(co, schema::Family::Company, 95);
    schema::upgrade(co, schema::Family::Company);

    EXPECT_EQ(oddIndexes(), (QStringList{"TAXTAB_ODD_TDATE", year.table("TAXTAB_") + "ODD_TDATE"}));
    EXPECT_EQ(boxes(), before);
}

} // namespace
