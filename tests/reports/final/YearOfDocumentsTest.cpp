#include "FinalAccountFormsFixture.h"

#include "accounts/cashbank/BankLineVoucher.h"
#include "core/posting/NumberSeries.h"
#include "reports/books/Ledgers.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/final/BalanceSheet.h"
#include "reports/final/FinalAccountPrints.h"
#include "reports/final/ProfitLossAccount.h"
#include "reports/final/StatementSource.h"
#include "reports/final/VatReturn.h"
#include "reports/trading/UkVatReport.h"
#include "support/BooksAgree.h"
#include "trading/sales/ManualSalesStore.h"
#include "trading/sales/ServiceDocuments.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tarvik;
using platform::Money;

namespace {

// One company and one year with one document of each kind that moves VAT at 20 %, each saved
// through the store its window calls, edited and deleted where it can be; after every step the
// books agree, and at the end every figure is the hand figure written here. Chart: cash 1,
// debtors 2 (assets); output VAT 25, input VAT 26, net VAT 50 (liabilities); consultancy 44 and
// fees 61 (income); hotel costs 70 (expense); bank 120 (asset). Customers 12 and 15.
class YearOfDocumentsTest : public test::FinalAccountFormsTest {
protected:
    void SetUp() override {
        FinalAccountFormsTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(2, 501, "DEBT", "Debtors");
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE = 2");
        addAccount(25, 502, "OVAT", "Output VAT");
        addAccount(26, 502, "IVAT", "Input VAT");
        addAccount(50, 502, "NVAT", "Net VAT");
        addAccount(44, 503, "CONS", "Consultancy");
        addAccount(61, 503, "FEES", "Fees");
        addAccount(70, 504, "HOTEL", "Hotel costs");
        addAccount(120, 501, "BANK", "Main Bank", "B");
        addParty(12, "C12", "Alpha Travel", 0, 2);
        addParty(15, "C15", "Beta Tours", 0, 2);
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE, "
                       "TAXACCCODE_PUR) VALUES (2, 'C', 'Standard', 20, 25, 26), (3, '1', "
                       "'Services', 20, 25, 26)");
        company().exec("UPDATE File SET NetvatNACCODE = 50, NetvatNANAME = 'Net VAT'");
        core::SetNextNumbers(company(), year,
                             {{"SERVICENO", 1}, {"TRANID", 501}, {"MANSALESVRNO", 120}});
    }

    void agree(const char *step) {
        SCOPED_TRACE(step);
        test::expectBooksAgree(company(), year);
    }

    static tarvik::trading::sales::ServiceRecord
    service(const QDate &date, int mode, qint64 customer, const char *price, const char *vat) {
        tarvik::trading::sales::ServiceRecord r;
        r.kind = tarvik::trading::sales::ServiceKind::Invoice;
        r.date = date;
        r.customer = customer;
        r.customerName = QStringLiteral("Alpha Travel");
        r.serviceAccount = 44;
        r.mode = mode;
        r.rows = {{"Consultancy", price, vat}};
        return r;
    }
    static tarvik::trading::sales::ManualSalesRecord manualSale(const QDate &date,
                                                                const char *amount) {
        tarvik::trading::sales::ManualSalesRecord r;
        r.date = date;
        r.mode = 1;
        r.customer = 15;
        r.customerName = QStringLiteral("Beta Tours");
        tarvik::trading::sales::ManualSalesLine l;
        l.row = 1;
        l.account = 61;
        l.code = QStringLiteral("FEES");
        l.name = QStringLiteral("Fees");
        l.amountText = QString::fromLatin1(amount);
        l.amount = m(amount);
        l.taxNo = 2;
        r.lines = {l, tarvik::trading::sales::ManualSalesLine{.row = 2}};
        return r;
    }

    // "debit/credit" of an account's running row.
    QString balance(qint64 naccode) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND "
                                     "BDATE = ?",
                                     {naccode, year.end});
        return r ? r->money("DRAMT").toString(2) + "/" + r->money("CRAMT").toString(2)
                 : QStringLiteral("none");
    }
    Money partyBalance(qint64 party) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND "
                                     "BDATE = ?",
                                     {party, year.end});
        return r ? r->money("DRAMT") - r->money("CRAMT") : Money();
    }
    // The text of a print request rendered to PDF and read back.
    QString pdfText(const reports::engine::TemplatePrint &p, const QString &name) {
        EXPECT_TRUE(reports::engine::printTemplate(p)) << responder.lastText().toStdString();
        const auto *preview = reports::engine::reportControl().lastPreview();
        if (!preview)
            return {};
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) {
            ADD_FAILURE() << "pdftotext (poppler-utils) is needed to read the PDF back";
            return {};
        }
        const QString pdf = QDir(db().folder()).filePath(name);
        reports::engine::ReportRenderer::writePdf(preview->report(), pdf);
        QProcess reader;
        reader.start(pdftotext, {"-layout", pdf, "-"});
        EXPECT_TRUE(reader.waitForFinished(20000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
};

TEST_F(YearOfDocumentsTest, EveryFigureOfTheYearIsTheHandFigure) {
    TARVIK_REQUIRE_DATABASE();
    using namespace tarvik::trading::sales;
    const ServiceSaver serviceSaver{1};

    // A service invoice on credit, 100.00 + 20.00, then changed to 200.00 + 40.00.
    const QString a = saveServiceDocument(
        company(), year, service({2026, 5, 10}, 1, 12, "100.00", "20.00"), serviceSaver);
    agree("service invoice");
    ServiceRecord changed = service({2026, 5, 10}, 1, 12, "200.00", "40.00");
    changed.editing = true;
    changed.loadedNo = a;
    changed.loadedParty = 12;
    saveServiceDocument(company(), year, changed, serviceSaver);
    agree("service invoice changed");
    // A cash service invoice, deleted.
    const QString b = saveServiceDocument(
        company(), year, service({2026, 5, 11}, 0, 0, "50.00", "10.00"), serviceSaver);
    agree("cash service invoice");
    ASSERT_TRUE(deleteServiceDocument(company(), year, ServiceKind::Invoice, b));
    agree("cash service invoice deleted");

    // A manual sales invoice of 200.00 + 40.00, changed to 300.00 + 60.00; another deleted.
    const ManualSalesSaver salesSaver{1, QDate(2026, 5, 20)};
    const SavedManualSales s =
        saveManualSales(company(), year, manualSale({2026, 5, 12}, "200.00"), salesSaver);
    agree("manual sale");
    ManualSalesRecord edited = manualSale({2026, 5, 12}, "300.00");
    edited.editing = true;
    edited.tranId = s.tranId;
    edited.loadedNo = s.number;
    edited.loadedParty = 15;
    saveManualSales(company(), year, edited, salesSaver);
    agree("manual sale changed");
    const SavedManualSales gone =
        saveManualSales(company(), year, manualSale({2026, 5, 13}, "10.00"), salesSaver);
    deleteManualSales(company(), year, ManualInvoiceType, gone.tranId, gone.number);
    agree("manual sale deleted");

    // A bank payment of 80.00 + 16.00 VAT for hotel costs.
    using namespace tarvik::accounts::cashbank;
    BankLine l{.date = "14/May/2026",
               .code = "HOTEL",
               .name = "Hotel costs",
               .net = "80",
               .vatRate = "20",
               .vatGroup = "502",
               .vatAccount = "26",
               .taxno = "2",
               .group = "504",
               .naccode = "70"};
    computeBankLine(l, m("1"));
    SaveBankLines(company(), year, {BankPayment, 120, 501, {l}});
    agree("bank payment");

    // Every account of the trial balance, by hand.
    const std::map<qint64, QString> accounts{
        {1, "0.00/0.00"},    {2, "600.00/0.00"},  {25, "0.00/100.00"}, {26, "16.00/0.00"},
        {44, "0.00/200.00"}, {61, "0.00/300.00"}, {70, "80.00/0.00"},  {120, "0.00/96.00"}};
    for (const auto &[code, figure] : accounts)
        EXPECT_EQ(balance(code), figure) << "account " << code;
    EXPECT_EQ(partyBalance(12), m("240"));
    EXPECT_EQ(partyBalance(15), m("360"));

    // Profit and loss: income 500.00 less costs 80.00; the balance sheet balances on it.
    const qint64 session = 77;
    const auto result = reports::final::RefreshBalanceSheetRows(company(), year, session);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->profit);
    EXPECT_EQ(result->amount, m("420"));
    auto grid = reports::final::emptyStatementGrid(40, reports::final::BalanceSheetPercents);
    auto totals = reports::final::emptyStatementTotals(reports::final::BalanceSheetPercents);
    const auto sheet = reports::final::BuildBalanceSheet(
        company(), {reports::final::StatementSource::workTrial(session, ""), true, {}},
        reports::final::ReadStoredResult(company(), session), grid, totals);
    EXPECT_EQ(sheet.assets, m("504"));
    EXPECT_EQ(sheet.liabilities, m("84"));
    EXPECT_EQ(sheet.liabilities + result->amount, sheet.assets);

    // The VAT: the screen return, the VAT view, the printed statement, the UK report and the
    // VAT accounts give output 100.00, input 16.00, net 84.00.
    const auto r = reports::final::computeVatReturn(company(), year, year.start, year.end);
    EXPECT_EQ(r.outputVat, m("100"));
    EXPECT_EQ(r.inputVat, m("16"));
    EXPECT_EQ(r.net, m("84"));
    EXPECT_EQ(r.boxes[size_t(reports::final::VatBox::B)].vat, "40.00");
    EXPECT_EQ(r.boxes[size_t(reports::final::VatBox::B2)].vat, "60.00");
    EXPECT_EQ(r.boxes[size_t(reports::final::VatBox::C2)].vat, "16.00");
    const auto view = reports::final::vatViewTotals(company(), year, year.start, year.end);
    EXPECT_EQ(view.outputVat, m("100"));
    EXPECT_EQ(view.inputVat, m("16"));
    EXPECT_EQ(view.outputNet, m("500"));
    EXPECT_EQ(view.inputNet, m("80"));
    const auto uk = tarvik::reports::trading::ukVatReportPrint(company(), year, year.start,
                                                               year.end, "07/May/2027");
    EXPECT_EQ(uk.parameterFields.at(6), " 1; 100.00 ;true");
    EXPECT_EQ(uk.parameterFields.at(9), " 4; 16.00 ;true");
    EXPECT_EQ(uk.parameterFields.at(10), " 5; 84.00 ;true");

    const auto statement = reports::final::vatStatementPrint(company(), year, year.start, year.end);
    ASSERT_EQ(statement.refusal, reports::final::VatStatementPrint::Refusal::None);
    const QString vatText = pdfText(statement.request, "vat.pdf");
    for (const char *figure : {"100.00", "16.00", "84.00", "500.00", "80.00"})
        EXPECT_TRUE(vatText.contains(QLatin1String(figure))) << figure << "\n"
                                                             << vatText.toStdString();
    EXPECT_TRUE(vatText.contains("D) Net Vat Payable (B-C):")) << vatText.toStdString();

    const QString trialText =
        pdfText(reports::final::closingTrialPrint(year.yearId, year.start, year.end), "tb.pdf");
    for (const char *figure :
         {"600.00", "100.00", "16.00", "200.00", "300.00", "80.00", "96.00", "696.00"})
        EXPECT_TRUE(trialText.contains(QLatin1String(figure))) << figure << "\n"
                                                               << trialText.toStdString();
    agree("the year's end");
}

} // namespace
