#include "YearOfDocumentsFixture.h"
#include "reports/books/AgedBalance.h"
#include "reports/trading/Ageing.h"
#include "reports/trading/RepresentativeReports.h"

namespace tarvik::test {
namespace {

using platform::Money;
using travel::invoicing::TravelInvoiceSave;

// Folder F6 invoiced to Alpha Travel (area 4, North) on 22 May for 120.00 (a hotel sold at
// 100.00 + 20.00 VAT), saved in mode Bank with 50.00 received by transfer: 70.00 stays open.
class TravelInvoiceOpenCreditTest : public YearOfDocumentsTest {
protected:
    void SetUp() override {
        YearOfDocumentsTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("INSERT INTO QEL0002AREA (AREACODE, AREANAME) VALUES (4, 'North')");
        company().exec("UPDATE QEL0002 SET PRTYAREACODE = 4 WHERE PRTYCODE = 12");
        auto in = travelInvoice("F6", "22/May/2026", hotelLine(1, "60.00", "100.00", "20.00"),
                                "0", "0");
        in.cmMode = 3;
        in.txtModeAmount = QStringLiteral("50.00");
        in.bank = {.method = 2, .ncDate = "22/May/2026", .ncRef = "TRF-7", .bank = Bank};
        invoiceNo = TravelInvoiceSave(travelContext()).save(in).invoiceNo;
    }

    // The cells of a grid's row, trimmed, from column 0 to `cols` - 1.
    static QStringList cells(const reports::engine::ReportGrid &g, int row, int cols) {
        QStringList out;
        for (int c = 0; c < cols; ++c)
            out << g.text(row, c).trimmed();
        return out;
    }

    QString invoiceNo;
};

TEST_F(TravelInvoiceOpenCreditTest, ItsOpenPartStaysInTheLedgerAndOnItsItem) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  QStringLiteral("SELECT SRECURING FROM %1").arg(year.table("QEL0008SA_")))),
              Money::fromWhole(70));
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  "SELECT BALANCE FROM TACR WHERE VRTYPE = 10 AND VRNO = ?", {invoiceNo})),
              Money::fromWhole(70));
    EXPECT_EQ(Money::fromVariant(
                  company().scalar("SELECT SUM(AMOUNT) FROM TACR WHERE PRTYCODE = 12")),
              Money::fromWhole(70));
    expectBooksAgree(company(), year);
}

// Both ageing lists take it by what it leaves open: Net 120.00, Received 50.00, Balance 70.00.
TEST_F(TravelInvoiceOpenCreditTest, BothAgeingListsListItsOpenPart) {
    TARVIK_REQUIRE_DATABASE();
    const reports::books::AgedList aged = reports::books::buildAgedList(
        company(), year.yearId, reports::books::AgedSide::Customer, 12, QDate(2026, 5, 31));
    // Inv.No, Inv.Date, Type, Net Amount, Balance, Received, Ex. [Month].
    EXPECT_EQ(cells(aged.grid, 1, 8).mid(1), QStringList({invoiceNo, "22/May/2026", "Sales Invoice",
                                                          "120.00", "70.00", "50.00", "0"}));
    EXPECT_EQ(aged.grid.text(2, 1), QString());
    EXPECT_EQ(QStringList({aged.netTotal, aged.balanceTotal, aged.receivedTotal}),
              QStringList({"120.00", "70.00", "50.00"}));

    reports::trading::InventorySelection selection;
    selection.from = year.start;
    selection.to = year.end;
    selection.recordCode = 12;
    const reports::trading::Statement ageing = reports::trading::AgeingReceivable(
        company(), year, selection, {QDate(2026, 5, 31), false}, {});
    // Customer, Inv.No, Inv.Date, Ref, Net Amount, Received, Balance, Ex. [Days].
    EXPECT_EQ(cells(ageing.grid, 1, 8), QStringList({"Alpha Travel", invoiceNo, "22/May/2026",
                                                     "", "120.00", "50.00", "70.00", "9"}));
    EXPECT_EQ(ageing.grid.text(2, 1), QString());
    ASSERT_TRUE(ageing.total);
    EXPECT_EQ(ageing.total->trimmed(), QStringLiteral("70.00"));
    expectBooksAgree(company(), year);
}

// The representative reports count its sale beside the 50.00 received at its save, so the
// balance they work out is the customer's ledger balance, 70.00: "Area Wise" by customer and
// "Area Wise Summary" by area, over whole months (the month rows) and over a period that is not
// (the lines).
TEST_F(TravelInvoiceOpenCreditTest, AreaWiseReportsCountItsSaleBesideItsReceipt) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *kind;
        qint64 representative; // the travel invoice names none; the summary needs one to build
        QDate to;
        int row;           // the grid's row of the figures: the summary leaves row 1 empty
        const char *first; // its first cell
    };
    const Case cases[] = {
        {"Area Wise", 0, QDate(2027, 3, 31), 1, "Alpha Travel"},
        {"Area Wise", 0, QDate(2026, 5, 30), 1, "Alpha Travel"},
        {"Area Wise Summary", 1, QDate(2027, 3, 31), 2, "North"},
        {"Area Wise Summary", 1, QDate(2026, 5, 30), 2, "North"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " to " + c.to.toString(Qt::ISODate).toStdString());
        reports::trading::RepresentativeReportGrids out;
        reports::trading::buildRepresentativeReport(
            company(), year,
            {QString::fromLatin1(c.kind), c.representative, 0, year.start, c.to, false}, out);
        // Description, Op.Balance, Sales, S.Return, Receipts, Balance.
        const QStringList row = cells(out.grid, c.row, 6);
        EXPECT_EQ(row.first(), QString::fromLatin1(c.first));
        // No opening and no return: "Area Wise" leaves them unformatted or empty.
        EXPECT_EQ(Money::parse(row[1]), Money());
        EXPECT_EQ(Money::parse(row[3]), Money());
        EXPECT_EQ(QStringList({row[2], row[4], row[5]}),
                  QStringList({"120.00", "50.00", "70.00"}));
        EXPECT_EQ(out.grid.text(c.row + 1, 0), QString());
        EXPECT_EQ(cells(out.totals, 0, 6).mid(2), QStringList({"120.00", "0.00", "50.00", "70.00"}));
    }
    expectBooksAgree(company(), year);
}

} // namespace
} // namespace tarvik::test
