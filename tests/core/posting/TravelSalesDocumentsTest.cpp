/*
 * Checks how a row in the sales tables is told to be a travel invoice, a travel credit note or
 * plain stock work, and which window and user right belong to it. SetUp writes seven documents
 * straight into the tables, with their bill, invoice and folder rows. One table of cases then
 * looks each document up twice, by bill number and by TRANID, and both lookups must agree. What a
 * lookup returns is passed on to the window and right functions, so those two are checked on the
 * same data.
 */
#include "core/posting/TravelSalesDocuments.h"

#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// Stock and travel documents side by side in the sales tables, as their saves store them.
class TravelSalesDocumentsTest : public test::PostingTest {
protected:
    void SetUp() override {
        // A skip raised in the base SetUp ends that function but not this one, hence the IsSkipped
        // test before anything touches the database.
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        // Writes one header row into the year's own table. QEL0008SA_ takes the type 10 documents
        // and QEL0008SR_ the type 11 ones, and the two share a single run of TRANIDs here, so a
        // TRANID alone names one document.
        const auto header = [this](const char *table, qint64 tranId, int type, const char *bill,
                                   const QVariant &invType, const QVariant &folder) {
            const QString sql = QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, "
                                               "PRTYCODE, PRTYNAME)"
                                               " VALUES (?, ?, ?, '2026-05-01', 12, 'Alba')")
                                    .arg(year.table(QString::fromLatin1(table)));
            company().exec(sql, {tranId, type, QString::fromLatin1(bill)});
            // An invalid QVariant leaves INVTYPE and FOLDERNO as the insert left them, which is
            // how the returns are stored. A valid one is written even when it is 0 or a null
            // string, as for bill 31.
            if (invType.isValid())
                company().exec(QStringLiteral("UPDATE %1 SET INVTYPE = ?, FOLDERNO = ? WHERE "
                                              "TRANID = ?")
                                   .arg(year.table(QString::fromLatin1(table))),
                               {invType, folder, tranId});
        };
        // VRTYPE is fixed at 10, so the bill records of the type 11 returns carry 10 as well. A
        // lookup that expected 11 there would miss credit notes 34 and 37.
        const auto bill = [this](qint64 tranId, const char *no, const char *yearId) {
            company().exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, BDATE, "
                                          "PRTYCODE, NETAMT, SRECURING, YEARID) VALUES (?, 10, ?, "
                                          "'2026-05-01', 12, 50, 50, ?)"),
                           {tranId, QString::fromLatin1(no), QString::fromLatin1(yearId)});
        };
        // A stock sale on credit (its bill record has its own TRANID) and a travel invoice.
        header("QEL0008SA_", 1, 10, "31", 0, QString());
        bill(1, "31", "2026");
        header("QEL0008SA_", 2, 10, "32", 1, QStringLiteral("F-1"));
        // A stock return; a travel credit note with its bill record and invoice row; a return
        // whose bill record is another year's.
        header("QEL0008SR_", 3, 11, "33", QVariant(), QVariant());
        header("QEL0008SR_", 4, 11, "34", QVariant(), QVariant());
        bill(4, "34", "2026");
        // The header of credit note 34 names no folder, so F-2 has to come from the rows keyed by
        // the invoice number, such as this one.
        company().exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, "
                                      "PRTYCODE, NETAMOUNT, BALANCE, YEARID) VALUES (34, 'F-2', "
                                      "'2026-05-01', 12, 50, 50, '2026')"));
        header("QEL0008SR_", 5, 11, "35", QVariant(), QVariant());
        bill(5, "35", "2025");
        // Each travel document's folder line as its save leaves it: a package invoice (36) and a
        // package credit note (37) mark theirs PRP 'Y', even once the line is refunded.
        const auto line = [this](qint64 invoice, const char *folder, const char *prp,
                                 const char *state) {
            company().exec(
                QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, "
                               "YEARID) VALUES (?, ?, 1, '2026')"),
                {invoice, QString::fromLatin1(folder)});
            company().exec(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PRP, "
                                          "INVOICED) VALUES (?, 1, ?, ?)"),
                           {QString::fromLatin1(folder), QString::fromLatin1(prp),
                            QString::fromLatin1(state)});
        };
        line(32, "F-1", " ", "Y");
        // F-2 has the same INVOICED state 'R' as F-3 and F-4 but a blank PRP, so a lookup that
        // took the state for the package mark would fail here.
        line(34, "F-2", " ", "R");
        header("QEL0008SA_", 6, 10, "36", 1, QStringLiteral("F-3"));
        line(36, "F-3", "Y", "R");
        header("QEL0008SR_", 7, 11, "37", QVariant(), QVariant());
        bill(7, "37", "2026");
        company().exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, "
                                      "PRTYCODE, NETAMOUNT, BALANCE, YEARID) VALUES (37, 'F-4', "
                                      "'2026-05-01', 12, 50, 50, '2026')"));
        line(37, "F-4", "Y", "R");
    }
};

// A document counts as travel work when the rows around it say so; a matching number or TRANID is
// not enough.
TEST_F(TravelSalesDocumentsTest, OnlyWhatTravelInvoicingWroteIsATravelDocument) {
    struct Case {
        int type;
        qint64 tranId;
        const char *bill;
        const char *folder; // nullptr: not a travel document
        qint64 invoiceNo;
        bool package;
    };
    // The refusals cover different reasons: 31 is a sale with INVTYPE 0, 33 has no bill record, 35
    // has one of year 2025, and 99 does not exist. Type 12 with TRANID 2 asks for a kind that is
    // not a sale, and type 11 with TRANID 1 finds a bill record but no return header.
    const Case cases[] = {
        {10, 1, "31", nullptr, 0, false}, {10, 2, "32", "F-1", 32, false},
        {11, 3, "33", nullptr, 0, false}, {11, 4, "34", "F-2", 34, false},
        {11, 5, "35", nullptr, 0, false}, {10, 9, "99", nullptr, 0, false},
        {12, 2, "32", nullptr, 0, false}, {11, 1, "31", nullptr, 0, false},
        {10, 6, "36", "F-3", 36, true},   {11, 7, "37", "F-4", 37, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, TRANID %2").arg(c.type).arg(c.tranId).toStdString());
        // The bill number is passed with a blank on each side, such as " 32 ", so the lookup must
        // trim it before comparing.
        const auto byBill =
            travelSalesDocumentByBill(company(), year, c.type, QStringLiteral(" %1 ").arg(c.bill));
        const auto byTranId = travelSalesDocumentByTranId(company(), year, c.type, c.tranId);
        EXPECT_EQ(byBill.has_value(), c.folder != nullptr);
        EXPECT_EQ(byTranId.has_value(), c.folder != nullptr);
        // The expectations above do not stop the test, so a lookup that wrongly came back empty
        // must be skipped here before it is dereferenced.
        if (!c.folder || !byBill || !byTranId)
            continue;
        for (const TravelSalesDocument &d : {*byBill, *byTranId}) {
            EXPECT_EQ(d.folderNo, QString::fromLatin1(c.folder));
            EXPECT_EQ(d.invoiceNo, c.invoiceNo);
            EXPECT_EQ(d.package, c.package);
            EXPECT_EQ(travelSalesDocumentWindow(d), c.package ? "FInvPackage" : "FInvoice");
            EXPECT_EQ(travelSalesDocumentRight(d, c.type), c.package      ? "01.12.01.03"
                                                           : c.type == 10 ? "01.12.01.09"
                                                                          : "01.12.01.06");
        }
    }
}

} // namespace
