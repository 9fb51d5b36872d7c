/*
 * Checks three outputs of a sales bill: the report request behind the print button, the plain text
 * bill and the receipt preview. The fixture stores an invoice, a return and an order that all
 * carry number 120, so a query on the wrong table shows up by its transaction id. Tests add item
 * lines and charges as they need them, then compare the text bill by line position. Those
 * positions follow from 14 head lines, so a change to the head moves the expectations after it.
 * The preview test writes rows for two sessions into one work table.
 */
#include "trading/sales/SalesBillPrint.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/WorkTable.h"
#include "support/RunTimeFixture.h"
#include "support/TestPaths.h"
#include "trading/sales/SalesWindow.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

// Invoice 120 (TRANID 501) of Alpha Travel: lines of products 7 "Guide" (alias "GUIDE-AL") and 8;
// return 120 (TRANID 601) and order 120 (TRANID 701) share its number.
class SalesBillPrintTest : public test::RunTimeTest {
protected:
    void SetUp() override {
        RunTimeTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts would run with no database behind them.
        if (IsSkipped())
            return;
        for (qint64 code : {7, 8})
            company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMALIAS, PMUNIT) "
                           "VALUES (?, ?, ?, ?, 'NOS')",
                           {code, QStringLiteral("P%1").arg(code),
                            code == 7 ? QStringLiteral("Guide") : QStringLiteral("Atlas"),
                            code == 7 ? QStringLiteral("GUIDE-AL") : QStringLiteral("ATLAS-AL")});
        // Stores the invoice header without lines; a test that needs lines calls lines() itself.
        invoice("0");
        for (const auto &[base, tranId] :
             {std::pair{"QEL0008SR_", 601}, std::pair{"QEL0008QT_", 701}})
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, PRTYNAME, NETAMT) VALUES "
                                          "(?, '120', 'Return side', 5)")
                               .arg(year.table(QString::fromLatin1(base))),
                           {tranId});
        // The return and the order get one line each, of product 8, so that their row counts
        // differ from the invoice's two.
        for (const auto &[base, tranId] :
             {std::pair{"QEL0009SR_", 601}, std::pair{"QEL0009QT_", 701}})
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, BNO, SLNO, AMT) VALUES "
                                          "(?, 8, '120', 1, 5)")
                               .arg(year.table(QString::fromLatin1(base))),
                           {tranId});
    }
    void invoice(const char *lt) {
        // Replaces the header under the same TRANID, so a test can change the L.T. amount and keep
        // its lines and charges.
        company().exec(QStringLiteral("DELETE FROM %1").arg(year.table("QEL0008SA_")));
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYNAME, "
                                      "PRTYADD1, PRTYADD2, MODE, NETAMT, LT) VALUES (501, 10, "
                                      "'120', '2026-05-15', 'Alpha Travel', '1 High St', 'Leeds', "
                                      "'0', 0, ?)")
                           .arg(year.table("QEL0008SA_")),
                       {lt});
    }
    void lines(int count) {
        // Old lines go first, so a second call in one test gives exactly count lines.
        company().exec(QStringLiteral("DELETE FROM %1").arg(year.table("QEL0009SA_")));
        // Odd lines take product 7 and even lines product 8; 2 at 12.50 makes 25 a line, so n
        // lines add up to n times 25.
        for (int i = 1; i <= count; ++i)
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, BNO, SLNO, QTY, "
                                          "RATE, AMT, TAXPER) VALUES (501, 10, ?, '120', ?, 2, "
                                          "12.5, 25, 17.5)")
                               .arg(year.table("QEL0009SA_")),
                           {i % 2 ? 7 : 8, i});
    }
    void charge(const char *name, const char *debit, const char *credit) {
        // The bill prints a debit amount as a "Less" row and a credit amount as an "Add" row.
        company().exec(QStringLiteral("INSERT INTO %1 (NACCODE, NANAME, DRAMT, CRAMT, TRANID) "
                                      "VALUES (60, ?, ?, ?, 501)")
                           .arg(year.table("QEL0089SA_")),
                       {name, debit, credit});
    }
    QStringList bill(bool vatMode = true) {
        SalesBillHead head;
        head.companyName = QStringLiteral("  Morvane Travel");
        head.officePhone = QStringLiteral("0113 400");
        head.vatMode = vatMode;
        head.boldOn = QStringLiteral("<B>");
        head.boldOff = QStringLiteral("</B>");
        const auto bytes = salesBillBytes(company(), year, QStringLiteral("120"), head);
        // An empty list stands for a bill that was not produced, which callers test with
        // isEmpty().
        if (!bytes)
            return {};
        QStringList out = QString::fromLatin1(*bytes).split(QStringLiteral("\r\n"));
        // The text ends in a line break, so split leaves an empty last entry that would make the
        // line count one too high.
        out.removeLast(); // after the last line break
        return out;
    }
    static QString totalsRow(const QString &label, const QString &value) {
        // Builds a full 80-column row with the rules of the item table: the label fills the 36
        // columns of the description and the value the 10 of the amount.
        return QStringLiteral("  |   |") + label.rightJustified(36) +
               QStringLiteral("|         |         |") + value.rightJustified(10) +
               QStringLiteral("|    |");
    }
    static qsizetype indexOf(const QStringList &lines, const QString &line) {
        return lines.indexOf(line);
    }
    // The centred page number of a page break.
    static QString pageNumber(const char *n) {
        return QString(36, u' ') + QString::fromLatin1(n) + QString(36, u' ');
    }
};

TEST_F(SalesBillPrintTest, PrintButtonAsksTheYearsTemplateWithTheSettingsAndItsOwnDocument) {
    for (const auto &[yearId, file] :
         {std::pair{"2005", "CrptSales.rpt"}, std::pair{"2006", "CrptSales_2006.rpt"}}) {
        EXPECT_EQ(salesTemplateName(QString::fromLatin1(yearId)), QString::fromLatin1(file));
        // Both come from the one family of templates.
        EXPECT_EQ(reports::engine::TemplateLoader::load(
                      test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
                      QString::fromLatin1(file))
                      .title,
                  QStringLiteral("Sales Bill"));
    }

    // With no settings row both parameters fall back to 0.
    company().exec("DELETE FROM File");
    // The blanks around the number must not prevent a request; a number of blanks alone gives
    // none, as the end of this test checks.
    auto request = salesPrintRequest(company(), year, 10, QStringLiteral(" 120 "));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parameterFields,
              (QStringList{"OurBankNACCODE;0;true", "BankPrintonInvoice;0;true"}));
    // A NULL setting reads as 0, just like a missing row, while the one that is set comes through
    // as 25.
    company().exec("INSERT INTO File (OurBankNACCODE, BankPrintonInvoice) VALUES (25, NULL)");
    request = salesPrintRequest(company(), year, 10, QStringLiteral("120"));
    EXPECT_EQ(request->parameterFields,
              (QStringList{"OurBankNACCODE;25;true", "BankPrintonInvoice;0;true"}));

    // Each type reads its own header and lines, never the invoice that shares the number.
    lines(2);
    const struct {
        int type;
        qint64 tranId;
        int rows;
    } kinds[] = {{10, 501, 2}, {11, 601, 1}, {14, 701, 1}};
    // The number is 120 for all three types, so the transaction id is what shows which tables were
    // read.
    for (const auto &k : kinds) {
        request = salesPrintRequest(company(), year, k.type, QStringLiteral("120"));
        ASSERT_TRUE(request) << k.type;
        const auto rows = company().rows(request->sql, request->values);
        ASSERT_EQ(int(rows.size()), k.rows) << k.type;
        EXPECT_EQ(rows.front().integer(QStringLiteral("TRANID")), k.tranId);
    }
    EXPECT_FALSE(salesPrintRequest(company(), year, 10, QStringLiteral("  ")));
}

TEST_F(SalesBillPrintTest, PrintButtonChecksTheRightOfTheWindowsType) {
    SalesWindowPorts ports;
    QStringList asked;
    ports.checkRight = [&](const QString &id) {
        asked << id;
        return id != u"08.01.01";
    };
    SalesWindow w(SalesContext{company(), system(), year, QDate(2026, 5, 4)}, ports);
    w.setText(QStringLiteral("txtVrType"), QStringLiteral("10"));
    // Setting the type may ask rights of its own, so the list starts afresh before the print.
    asked.clear();
    w.setText(QStringLiteral("txtInvNo"), QStringLiteral("120"));
    EXPECT_FALSE(w.BtnPrint_Click());
    // One entry means that the refused right ended the print without a second one being asked.
    EXPECT_EQ(asked, QStringList{"08.01.01"});
}

TEST_F(SalesBillPrintTest, TextBillShowsAliasesTotalsAndChargesInItsColumns) {
    lines(2);
    // The two lines make 50.00; less 3.00 and plus 4.50 gives the 51.50 expected as the grand
    // total.
    charge("Discount", "3", "0");
    charge("Freight", "0", "4.5");
    const QStringList out = bill(false);
    ASSERT_FALSE(out.isEmpty());
    const QString esc(QChar(27));
    // The positions below count from 0: the head takes 0 to 13, the items 14 and 15, and the
    // totals start at 16.
    EXPECT_EQ(out.at(0), esc + "j1" + esc + "j1" + esc + "j1");
    EXPECT_EQ(out.at(1), "<B> Morvane Travel</B>");
    EXPECT_EQ(out.at(3), "  Phone No: 0113 400" + QString(25, u' ') + "K.G.S.T. No.");
    // A cash sale's bill reads the same label.
    EXPECT_EQ(out.at(6), QStringLiteral("<B>  CREDIT BILL NO. 120</B>").leftJustified(65) +
                             " Date :15/May/2026");
    EXPECT_EQ(out.at(8), "  |" + QStringLiteral("Alpha Travel").leftJustified(76) + "|");
    EXPECT_EQ(out.at(12), "<B>  |Sl |" + QStringLiteral("Item Description").leftJustified(36) +
                              "|Qty.     |Rate.    |Amount.   |S.T.|</B>");
    EXPECT_EQ(out.at(14), "  |1  |" + QStringLiteral("GUIDE-AL").leftJustified(36) +
                              "|     2.00|    12.50|     25.00|17.5|");
    // Column 7 is where the description starts, after the margin and the serial number, and it is
    // 36 wide.
    EXPECT_EQ(out.at(15).mid(7, 36).trimmed(), "ATLAS-AL");
    // LT 0: no L.T. row and no second rule.
    EXPECT_EQ(out.mid(16, 5),
              (QStringList{totalsRow("", "----------"), totalsRow("", "50.00"),
                           totalsRow("Less Discount", "3.00"), totalsRow("Add Freight", "4.50"),
                           totalsRow("", "----------")}));
    EXPECT_EQ(out.at(21), totalsRow("GRAND TOTAL", "51.50"));
    EXPECT_EQ(out.at(22), totalsRow("", "=========="));
    EXPECT_TRUE(out.at(24).startsWith("  |Rs.Fifty One")) << out.at(24).toStdString();
    EXPECT_EQ(out.at(27), "  E. & O.E. " + QString(32, u' ') + "For   Morvane Travel");
    // Building the bill also leaves its grand total in the shared run-time state, not just in the
    // text.
    EXPECT_EQ(core::rt().vnGrandTotal, Money::parse("51.50"));
    EXPECT_EQ(out.size(), 36);

    // The lines and charges stay, so 50.00 plus 8.75 gives 58.75, and the same discount and
    // freight bring it to 60.25. The L.T. row and its rule push the later totals down by more than
    // one line, so the grand total is looked up by its text.
    invoice("8.75");
    const QStringList withLt = bill();
    EXPECT_TRUE(withLt.at(12).contains("|VAT.|"));
    EXPECT_EQ(withLt.mid(18, 3),
              (QStringList{totalsRow("L.T.", "8.75"), totalsRow("", "----------"),
                           totalsRow("", "58.75")}));
    EXPECT_NE(indexOf(withLt, totalsRow("GRAND TOTAL", "60.25")), -1);
}

TEST_F(SalesBillPrintTest, TextBillBreaksItsPagesWhereTheyFill) {
    const QString esc(QChar(27));
    // 52 lines fit the first page; the 53rd carries the total to page 2.
    lines(53);
    QStringList out = bill();
    // Finds a line that is nothing but the escape character, which marks the page break; the first
    // line of the bill also holds escapes but has more text, so it does not match.
    const qsizetype firstBreak = out.indexOf(esc);
    ASSERT_NE(firstBreak, -1);
    EXPECT_EQ(out.at(firstBreak - 8).left(6), "  |52 ");
    // The total carried over covers the 52 printed lines: 52 times 25 is 1300.00.
    EXPECT_EQ(out.at(firstBreak - 6), "  " + QString(50, u' ') + "Total Amount : 1300.00     ");
    EXPECT_EQ(out.at(firstBreak + 1), pageNumber("-2-"));
    EXPECT_EQ(out.at(firstBreak + 4).left(6), "  |53 ");

    // Totals that would start below line 58 get empty rows to line 67 and move to the next page.
    lines(44);
    out = bill();
    const qsizetype breakAt = out.indexOf(esc);
    ASSERT_NE(breakAt, -1);
    const QString empty = "  |   |" + QString(36, u' ') + "|         |         |          |    |";
    // 14 head lines + 44 items + rule and subtotal = 60: 7 empty rows, then the page's foot.
    EXPECT_EQ(out.at(breakAt - 9), empty);
    EXPECT_EQ(out.at(breakAt - 8), QStringLiteral("  ") + QString(78, u'-'));
    // The seven rows end nine lines before the break, next to the closing rule; 60 used lines plus
    // 7 make the 67.
    EXPECT_EQ(out.mid(breakAt - 15, 7), QStringList(7, empty));
    EXPECT_EQ(out.at(breakAt + 1), pageNumber("-2-"));
    EXPECT_EQ(out.at(breakAt + 4), totalsRow("", "----------"));
    EXPECT_EQ(out.at(breakAt + 5), totalsRow("GRAND TOTAL", "1100.00"));
}

TEST_F(SalesBillPrintTest, ANumberWithoutLinesPrintsNothing) {
    // Number 120 has a header but no lines here, while 999 has neither; both must give no output.
    EXPECT_TRUE(bill().isEmpty());
    EXPECT_FALSE(PrintSales(company(), year, QStringLiteral("999")));
}

TEST_F(SalesBillPrintTest, PreviewRowsAndEachSessionSeesOnlyItsOwn) {
    SalesReceiptInput in;
    in.number = QStringLiteral("120");
    in.date = QStringLiteral("15/May/2026");
    in.customer = QStringLiteral("Alpha Travel");
    in.items = {{"Guide", m("2"), m("0"), m("25"), m("29.38")}};
    // A charge holds its debit first and its credit second, so the discount becomes -3 and the
    // freight 4.5 in the rows.
    in.charges = {{"Discount", m("3"), Money()}, {"Freight", Money(), m("4.5")}};
    in.netTax = m("4.38");
    // The item's 29.38 less 3 plus 4.5 is 30.88, which the rows spell out in words starting with
    // "Thirty".
    in.grandTotal = m("30.88");
    in.companyName = QStringLiteral("Morvane Travel");
    const auto rows = salesReceiptRows(in);
    // One item, a blank row, the "Other Charges" heading, the tax and two charges make six rows.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][4].toInt(), 1);
    EXPECT_EQ(rows[0][5].toString(), "Guide");
    EXPECT_EQ(rows[1][5].toString(), " ");
    EXPECT_EQ(rows[2][5].toString(), "Other Charges");
    EXPECT_EQ(rows[3][5].toString(), "          Tax Collected");
    EXPECT_EQ(Money::fromVariant(rows[3][8]), m("4.38"));
    EXPECT_EQ(rows[4][5].toString(), "          Discount");
    EXPECT_EQ(Money::fromVariant(rows[4][8]), m("-3"));
    EXPECT_EQ(Money::fromVariant(rows[5][8]), m("4.5"));
    // The company name and the amount in words are repeated in all rows, not just in the first.
    for (const auto &r : rows) {
        EXPECT_EQ(r[10].toString(), "Morvane Travel");
        EXPECT_TRUE(r[13].toString().startsWith("Thirty")) << r[13].toString().toStdString();
    }

    const reports::engine::WorkTable receipt(QStringLiteral("SalesReceipt"), salesReceiptColumns(),
                                             QStringLiteral("reportSession"));
    receipt.replace(company(), qint64(11), rows);
    // One more item gives the second session seven rows, so the two sessions can be told apart by
    // their counts.
    in.items.push_back({"Atlas", m("1"), m("0"), m("9"), m("10.58")});
    receipt.replace(company(), qint64(22), salesReceiptRows(in));
    const auto t = reports::engine::TemplateLoader::load(
        test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
        QStringLiteral("rptSalesReceipt.rpt"));
    for (const auto &[session, expected] : {std::pair{qint64(11), 6u}, std::pair{qint64(22), 7u}}) {
        reports::engine::ReportInput input;
        input.session = session;
        // Both sessions share the table, so fetching 6 or 7 rows instead of 13 shows that the
        // session filter works.
        EXPECT_EQ(reports::engine::ReportData::fetch(company(), t, input).rows.size(), expected);
    }
    // A second preview of one session replaces its rows.
    receipt.replace(company(), qint64(11), rows);
    // Six rows for session 11 and seven for session 22 make 13; had the repeat been appended there
    // would be 19, and had it cleared the whole table just 6.
    EXPECT_EQ(count(QStringLiteral("SalesReceipt")), 13);
}

} // namespace
