#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/PostingFixture.h"
#include "support/TravelReportViews.h"

#include <gtest/gtest.h>

using namespace tarvik;
namespace schema = platform::schema;

namespace {

using InvoiceSchemaUpgradeTest = test::PostingTest;

// A company of the previous version holds invoices with the few columns the folder and the
// explorer read, and no invoice lines.
TEST_F(InvoiceSchemaUpgradeTest, AnOlderCompanyKeepsItsInvoicesAndGetsTheirLines) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Nor had it the report views over the invoices.
    for (const char *view : {"Query8", "QryOwn", "CustSalesSum"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    test::dropTravelReportViews(co);
    platform::dialect::dropTable(co, QStringLiteral("InvoiceDetails"));
    platform::dialect::dropTable(co, QStringLiteral("Invoice"));
    co.exec(QStringLiteral("CREATE TABLE Invoice (FOLDERNO VARCHAR(20), NETAMOUNT NUMERIC(19,4) "
                           "DEFAULT 0, RETURNAMT NUMERIC(19,4) DEFAULT 0, BALANCE NUMERIC(19,4) "
                           "DEFAULT 0, INVOICENO BIGINT, YEARID VARCHAR(4), INVDATE DATE)"));
    co.exec(QStringLiteral("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, BALANCE, INVOICENO, YEARID, "
                           "INVDATE) VALUES ('F1', 120.5, 20.5, 7, '2026', '2026-05-02')"));
    schema::stamp(co, schema::Family::Company, 32);

    schema::upgrade(co, schema::Family::Company);

    const auto invoice = co.row(QStringLiteral("SELECT * FROM Invoice WHERE INVOICENO = 7"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->text(QStringLiteral("FOLDERNO")), QStringLiteral("F1"));
    EXPECT_EQ(invoice->money(QStringLiteral("BALANCE")).toString(), QStringLiteral("20.50"));
    EXPECT_EQ(invoice->money(QStringLiteral("AGTCOMSUM")).toString(), QStringLiteral("0.00"));
    co.exec(QStringLiteral("UPDATE Invoice SET PRTYCODE = 5, BAID = 'B1' WHERE INVOICENO = 7"));

    co.exec(QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, SELLAMT, PAYABLE) "
                           "VALUES (7, 'F1', -100, -117.5)"));
    const auto line = co.row(QStringLiteral("SELECT * FROM InvoiceDetails WHERE FOLDERNO = 'F1'"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->money(QStringLiteral("PAYABLE")).toString(), QStringLiteral("-117.50"));
    EXPECT_EQ(line->text(QStringLiteral("COMONLY")), QStringLiteral("N"));
    EXPECT_EQ(line->text(QStringLiteral("STATUS")), QString());
    EXPECT_EQ(line->integer(QStringLiteral("TYPEOFINV")), 0);
}

// A company of the previous version has the commission receivables in the folder's minimal form.
TEST_F(InvoiceSchemaUpgradeTest, MinimalCommissionReceivablesGrowToTheirFullShape) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    platform::dialect::dropTable(co, QStringLiteral("QTRCOM200"));
    co.exec(QStringLiteral("CREATE TABLE QTRCOM200 (FOLDERNO VARCHAR(20), Status VARCHAR(2))"));
    co.exec(QStringLiteral("INSERT INTO QTRCOM200 (FOLDERNO, Status) VALUES ('F1', 'IR')"));
    schema::stamp(co, schema::Family::Company, 49);

    schema::upgrade(co, schema::Family::Company);

    co.exec(QStringLiteral("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, INVOICENO, ITEMNO, "
                           "PMCODE, RATE, COMMPER, COMMREC, SUPPPRTYCODE, SELC, YEARID) VALUES (0, "
                           "'2026-05-02', 'F2', 7, 1, 3, -100, 10, -5, 77, '', '2026')"));
    const auto kept = co.row(QStringLiteral("SELECT * FROM QTRCOM200 WHERE FOLDERNO = 'F1'"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text(QStringLiteral("Status")), QStringLiteral("IR"));
    EXPECT_EQ(kept->integer(QStringLiteral("DOCNO")), 0);
    const auto added = co.row(QStringLiteral("SELECT * FROM QTRCOM200 WHERE FOLDERNO = 'F2'"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->money(QStringLiteral("COMMREC")).toString(), QStringLiteral("-5.00"));
}

// A company of the previous version holds a package credit note whose bill record took the
// invoice type: the upgrade moves it to the credit note's type and leaves invoices alone.
TEST_F(InvoiceSchemaUpgradeTest, StoredPackageCreditNotesTakeTheCreditNotesBillType) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    const struct {
        qint64 number, party, tranId;
        int invoiceType;
        const char *year;
    } documents[] = {{7, 5, 70, 11, "2026"}, {8, 5, 80, 10, "2026"}, {9, 5, 90, 11, "2026"}};
    for (const auto &d : documents) {
        co.exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, PRTYCODE, YEARID, VRTYPE) VALUES "
                               "(?, ?, ?, ?)"),
                {d.number, d.party, QString::fromLatin1(d.year), d.invoiceType});
        // Credit note 9 was saved by the travel window, which wrote its own type already.
        co.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, YEARID) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {d.tranId, d.number == 9 ? 11 : 10, QString::number(d.number), d.party,
                 QString::fromLatin1(d.year)});
    }
    // Another party's invoice under the credit note's number stays as it is.
    co.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, YEARID) "
                           "VALUES (71, 10, '7', 6, '2026')"));
    schema::stamp(co, schema::Family::Company, 85);

    schema::upgrade(co, schema::Family::Company);

    QStringList types;
    for (const auto &r :
         co.rows(QStringLiteral("SELECT TRANID, VRTYPE FROM BillDetails ORDER BY TRANID")))
        types << QStringLiteral("%1:%2")
                     .arg(r.integer(QStringLiteral("TRANID")))
                     .arg(r.integer(QStringLiteral("VRTYPE")));
    EXPECT_EQ(types, (QStringList{"70:11", "71:10", "80:10", "90:11"}));
}

} // namespace
