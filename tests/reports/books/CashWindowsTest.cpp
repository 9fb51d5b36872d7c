#include "reports/books/forms/FCashBook.h"
#include "reports/books/forms/FCashSummary.h"
#include "reports/books/forms/FCheckList.h"
#include "reports/books/forms/FDayBook.h"
#include "reports/books/forms/FRecPay.h"
#include "reports/books/forms/FStatists.h"

#include "BooksFixture.h"
#include "DrillDownTargets.h"
#include "core/ui/FormRegistry.h"
#include "reports/books/CashBooks.h"
#include "reports/books/Registers.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPreview.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;
using core::rt;

namespace {

const char *const BookForms[] = {"FCashSummary", "FCashBook", "FCheckList",
                                 "FDayBook",     "FRecPay",   "FStatists"};

// Fetches a form that something else has opened, such as the book behind a double-click. The cast
// gives null when the form is missing or of another type, so check the result before using it.
template <typename F> F *loaded(const char *name) {
    return qobject_cast<F *>(core::FormRegistry::instance().loadedForm(QString::fromLatin1(name)));
}

template <typename F> F *openForm(const char *name) {
    return qobject_cast<F *>(core::FormRegistry::instance().form(QString::fromLatin1(name)));
}

// Rows count from the headings at 0, as in the report grid, so row 2 is the second line of
// figures. Setting the current index stands for the user's click that the handlers rely on.
void pick(QTableView *grid, int row) {
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

} // namespace

class CashWindowsTest : public test::BookFormsTest {
protected:
    void SetUp() override {
        BookFormsTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // below would still run.
        if (IsSkipped())
            return;
        test::registerTransactionStandIn(tran, {1, 2, 3});
        addNominalRow(1, year.start, "500", "0");
        addParty(1001, "C1", "Alba", 0, 2);
        // 2 May: a receipt of 300 from Alba and a cash payment of rent; 3 May a journal touching
        // cash and a bank withdrawal into cash.
        line({1, 1, d(5, 2), 1, "300", "0", 1});
        line({1, 1, d(5, 2), 2, "0", "300", 2});
        partyLine(1, 1, d(5, 2), 1001, "0", "300");
        company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                       "VALUES (?, 1, 1, 1, 1001, 300, '2026')",
                       {d(5, 2)});
        line({2, 2, d(5, 2), 50, "100", "0", 1});
        line({2, 2, d(5, 2), 1, "0", "100", 2});
        line({1, 5, d(5, 3), 51, "25", "0", 1});
        line({1, 5, d(5, 3), 1, "0", "25", 2});
        line({3, 4, d(5, 3), 1, "40", "0", 1});
        line({3, 4, d(5, 3), 40, "0", "40", 2});
        // The windows take their period from here, so it must be set before a test opens one.
        rt().vdReportFrom = d(5, 1);
        rt().vdReportTo = d(5, 31);
    }
    void TearDown() override {
        auto &forms = core::FormRegistry::instance();
        // The registry is shared by the whole process; a form left loaded would meet the next test
        // with this test's figures.
        for (const char *name : BookForms)
            forms.unloadForm(QString::fromLatin1(name));
        forms.unloadForm(QStringLiteral("FTran"));
        BookFormsTest::TearDown();
    }
    test::VoucherFormStandIn *tran = nullptr;
};

TEST_F(CashWindowsTest, SummaryDoubleClickOpensTheDayWithTheHubsOpening) {
    auto *summary = openForm<forms::FCashSummary>("FCashSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->windowTitle(), "Cash Summary");
    // Cash runs 500 + 300 - 100 = 700 on 2 May and 700 + 40 - 25 = 715 on 3 May. The journal
    // counts here because one of its lines is on the cash account.
    EXPECT_EQ(summary->grid().dump(6).mid(0, 2),
              (QStringList{"02/May/2026|500.00|300.00|100.00|700.00|DR",
                           "03/May/2026|700.00|40.00|25.00|715.00|DR"}));
    EXPECT_TRUE(summary->lblClosingBalance->text().startsWith("Closing Balance ---->"));
    EXPECT_EQ(summary->lblClosingBalance->text(), "Closing Balance ---->715.00      DR");

    // The descriptive book of 3 May straight from the hub, then from the summary.
    rt().vdReportFrom = rt().vdReportTo = d(5, 3);
    const CashBook direct = cashBookDescriptive(company(), year, {d(5, 3), d(5, 3), {}, false, {}});
    // The period goes back to the whole of May, so that the double-click has to narrow it to 3 May
    // by itself.
    rt().vdReportFrom = d(5, 1);
    rt().vdReportTo = d(5, 31);
    pick(summary->GridTrial, 2);
    summary->GridTrial_DblClick();
    auto *book = loaded<forms::FCashBook>("FCashBook");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(rt().vdReportFrom, d(5, 3));
    EXPECT_EQ(rt().vdReportTo, d(5, 3));
    EXPECT_EQ(book->grid().dump(9), direct.grid.dump(9));
    // A book opened on 3 May alone starts from the closing of 2 May, not from the year's 500.
    EXPECT_EQ(book->grid().text(1, 4), "700.00");
    EXPECT_EQ(book->grid().text(1, 3), "To Balance");
    // The bank withdrawal's cash line, named after the cash account.
    EXPECT_EQ(book->grid().text(2, 3), "To Cash");
    QCoreApplication::processEvents(); // the figures outside the first rows come after them
    EXPECT_EQ(book->lblClosingBalance->text(), "Closing Balance ---->715.00      DR");

    // The summary builds over its own period again.
    summary->GenerateCashSummary();
    EXPECT_EQ(rt().vdReportFrom, d(5, 1));
    EXPECT_EQ(rt().vdReportTo, d(5, 31));
    // A row without a date does nothing.
    rt().vdReportFrom = d(5, 2);
    pick(summary->GridTrial, 5);
    summary->GridTrial_DblClick();
    EXPECT_EQ(rt().vdReportFrom, d(5, 2));
}

TEST_F(CashWindowsTest, CashBookRowsOpenPaymentsButNotJournals) {
    auto *book = openForm<forms::FCashBook>("FCashBook");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->lblRptMainHead->text(), "Cash Book Descriptive");
    const auto &g = book->grid();
    // Column 13 holds the voucher type, 2 for a cash payment and 5 for a journal. Row 0 is the
    // headings, so 0 can stand for not found.
    int payment = 0, journal = 0;
    for (int r = 1; r < g.rows(); ++r) {
        if (g.text(r, 13) == "2")
            payment = r;
        if (g.text(r, 13) == "5")
            journal = r;
    }
    ASSERT_GT(journal, 0);
    ASSERT_GT(payment, 0);
    pick(book->GridTrial, journal);
    book->GridTrial_DblClick();
    EXPECT_EQ(tran, nullptr);
    // Switched on beforehand so that the check below can see the double-click switch it off.
    rt().vbRefreshOnActivate = true;
    pick(book->GridTrial, payment);
    book->GridTrial_DblClick();
    ASSERT_NE(tran, nullptr);
    // Recorded as voucher number, then type: payment number 2 of type 2.
    EXPECT_EQ(tran->calls, QStringList{"DisplayDetails 2 2"});
    EXPECT_EQ(main.panelText(4), "Supplier");
    EXPECT_FALSE(rt().vbRefreshOnActivate);
    // The picture names the selected row's voucher type.
    book->Image1_Click();
    EXPECT_EQ(responder.lastText(), "2");
    // Activation relabels the period and rebuilds only while refreshing is on.
    rt().vdReportFrom = d(5, 3);
    book->Form_Activate();
    EXPECT_EQ(book->lblAsOn->text(), " As on 03/May/2026 To 31/May/2026");
    // With refreshing off the label already names the new period while the grid still shows the
    // old one. Once it is on, the book starts at 3 May and its opening becomes 500 + 300 - 100 =
    // 700.
    EXPECT_EQ(book->grid().text(1, 4), "500.00"); // still May's opening
    rt().vbRefreshOnActivate = true;
    book->Form_Activate();
    EXPECT_EQ(book->grid().text(1, 4), "700.00");
    EXPECT_EQ(book->grid().text(2, 2), "03/May/2026");
}

TEST_F(CashWindowsTest, CheckListIsAnEmptyCopy) {
    auto *list = openForm<forms::FCheckList>("FCheckList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Form1");
    EXPECT_EQ(list->lblRptMainHead->text(), "Check List");
    list->Form_Activate();
    EXPECT_EQ(list->lblAsOn->text(), " As on 01/May/2026 To 31/May/2026");
    // Qt holds back the resize event of a hidden widget until it is shown, so the heading changes
    // only after show() and the event loop have run.
    list->resize(list->width() + 10, list->height());
    list->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->lblRptMainHead->text(), "Cash Book Descriptive");
    // The company does have cash vouchers in this period, so the empty cells show that this window
    // loads none.
    for (int r = 0; r < list->grid().rows(); ++r)
        for (int c = 0; c < list->grid().cols(); ++c)
            EXPECT_TRUE(list->grid().text(r, c).isEmpty());
}

TEST_F(CashWindowsTest, DayBookOpensBankVouchersAndTotals) {
    auto *day = openForm<forms::FDayBook>("FDayBook");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->windowTitle(), "DayBook");
    QCoreApplication::processEvents(); // the figures outside the first rows come after them
    // Counted are the four lines that are not on the cash account, plus the opening row.
    EXPECT_EQ(day->lblRecord->text(), "5 Records Found");
    // Debits are the opening 500, the rent of 100 and the journal's 25. Credits are Alba's 300 and
    // the 40 drawn from the bank. The balance is credits less debits, 340 - 625 = -285.
    EXPECT_EQ(day->lblDrTotal->text(), "625.00");
    EXPECT_EQ(day->lblCrTotal->text(), "340.00");
    EXPECT_EQ(day->lblBalance->text(), "-285.00");
    EXPECT_EQ(day->LblTitle->text(), " From '01/May/2026' To '31/May/2026'  ");
    int bank = 0;
    for (int r = 1; r < day->grid().rows(); ++r)
        if (day->grid().text(r, 8) == "4")
            bank = r;
    ASSERT_GT(bank, 0);
    pick(day->GrdDayBook, bank);
    day->GrdDayBook_DblClick();
    ASSERT_NE(tran, nullptr);
    // Type 4 goes through the bank call, with number 3 and type 4, and not through DisplayDetails.
    EXPECT_EQ(tran->calls, QStringList{"DisplayBankTransaction 3 4"});
    EXPECT_EQ(main.panelText(4), "Bank");
    EXPECT_EQ(main.panelText(5), "Transaction");
}

TEST_F(CashWindowsTest, RecPayRefusesNoBoxAndPrintsTheSessionsRows) {
    // The delivered templates, where the report control looks for them.
    qputenv("MORVANE_HOME", db().folder().toUtf8());
    const QDir target(QDir(db().folder()).filePath("Reports/SQL"));
    QDir().mkpath(target.path());
    QFile::copy(
        test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES "/ReceiptsAndPayments.rpt")),
        target.filePath("ReceiptsAndPayments.rpt"));
    // The control is shared by the process; it is reset so that the preview read further down
    // comes from this test's print.
    reports::engine::reportControl().reset();
    // Kind 1 gives cash receipts and payments, with the two boxes to choose between them. The
    // value is read when the window opens, so it is set first.
    rt().registers<Registers>().viDayBookKind = 1;
    rt().vsCHEAD = QStringLiteral("Tarvik Travel");
    rt().vsCSTREET1 = QStringLiteral("1 High Street");
    auto *recPay = openForm<forms::FRecPay>("FRecPay");
    ASSERT_NE(recPay, nullptr);
    EXPECT_EQ(recPay->LblHeading->text(), " Cash Receipts And Payments");
    EXPECT_FALSE(recPay->chkReceipt->isHidden());
    QCoreApplication::processEvents(); // the figures outside the first rows come after them
    // The receipt and the payment of 2 May. The journal and the bank withdrawal touch cash as well
    // but are not listed.
    EXPECT_EQ(recPay->lblRecord->text(), "2 Records Found");
    EXPECT_EQ(recPay->grid().text(1, 3), "To Alba");

    // A cash payment row opens the transaction form as a customer's.
    pick(recPay->GrdRecPay, 2);
    recPay->GrdRecPay_DblClick();
    ASSERT_NE(tran, nullptr);
    EXPECT_EQ(tran->calls, QStringList{"DisplayDetails 2 2"});
    // The same payment opened from the cash book sets this panel to "Supplier"; here it is
    // "Customer".
    EXPECT_EQ(main.panelText(4), "Customer");

    // F5: this session's rows in grid order, another session's left alone.
    company().exec("INSERT INTO RecPay (SESSIONID, SLNO, Description) VALUES (?, 1, 'other')",
                   {rt().reportSession + 1});
    QTest::keyClick(recPay->GrdRecPay, Qt::Key_F5);
    const auto rows = company().rows("SELECT * FROM RecPay WHERE SESSIONID = ? ORDER BY SLNO",
                                     {rt().reportSession});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("VrType"), "REC");
    EXPECT_EQ(rows[0].text("Description"), "To Alba");
    EXPECT_EQ(rows[0].money("Debit"), m("300"));
    EXPECT_EQ(rows[1].text("Description"), "By Rent");
    // The balance runs down the rows: 300 received less 100 paid leaves 200.
    EXPECT_EQ(rows[1].money("Balance"), m("200"));
    EXPECT_EQ(rows[1].text("Company"), "Tarvik Travel");
    EXPECT_EQ(rows[1].text("Heading"), " Cash Receipts And Payments");
    EXPECT_EQ(count("RecPay", "Description = 'other'"), 1);
    const auto &crpt = reports::engine::reportControl();
    EXPECT_EQ(crpt.reportFileName(), "ReceiptsAndPayments.rpt");
    EXPECT_EQ(crpt.windowTitle(), " Cash Receipts And Payments");
    ASSERT_TRUE(crpt.lastPreview()) << responder.lastText().toStdString();
    // Reads the texts of the first printed page, which shows that the stored rows went through the
    // template and not just into the table.
    const QStringList page = reports::engine::pageLines(crpt.lastPreview()->report().pages.at(0));
    EXPECT_TRUE(page.contains("Tarvik Travel")) << page.join(u'\n').toStdString();
    EXPECT_TRUE(page.contains("02/May/2026 | REC | 1 | To Alba | 300.00 | 300.00"))
        << page.join(u'\n').toStdString();
    delete crpt.lastPreview();
    qunsetenv("MORVANE_HOME");

    // Neither box: said, and the grid emptied; the count stays.
    recPay->chkReceipt->setChecked(false);
    recPay->chkPayments->setChecked(false);
    recPay->cmdRefresh_Click();
    EXPECT_EQ(responder.lastText(), "Select Receipt Or Payment");
    EXPECT_EQ(responder.records().back().title, "Morvane");
    // The heading row is counted too, so 1 means that no figures are left.
    EXPECT_EQ(recPay->grid().rows(), 1);
    EXPECT_EQ(recPay->lblRecord->text(), "2 Records Found");
}

TEST_F(CashWindowsTest, RecPayOpenedByNameBuildsTheJournalReport) {
    // Kind 0 lists vouchers of every type in the period: the receipt, the payment, the journal and
    // the withdrawal.
    rt().registers<Registers>().viDayBookKind = 0;
    auto *recPay = openForm<forms::FRecPay>("FRecPay");
    ASSERT_NE(recPay, nullptr);
    EXPECT_EQ(recPay->LblHeading->text(), "Journal Report");
    EXPECT_TRUE(recPay->chkReceipt->isHidden());
    // Four vouchers of two lines, three empty rows between them.
    QCoreApplication::processEvents(); // the figures outside the first rows come after them
    EXPECT_EQ(recPay->lblRecord->text(), "11 Records Found");
}

TEST_F(CashWindowsTest, StatisticsCountTheYearsVouchers) {
    auto *stats = openForm<forms::FStatists>("FStatists");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->windowTitle(), "Statistics");
    EXPECT_EQ(stats->grid().text(1, 0), "Cash Receipt");
    // Vouchers are counted, not lines: the one cash receipt has two lines and still gives 1.
    EXPECT_EQ(stats->grid().text(1, 1), "1");
}

TEST_F(CashWindowsTest, AMissingYearTableIsSaidAndTheWindowStaysOpen) {
    // The year is part of the table names, as in QEL0013_2026, so a year without tables makes the
    // queries fail.
    rt().vsYEARID = QStringLiteral("2031");
    rt().registers<Registers>().viDayBookKind = 3;
    // The check list is left out because it reads no vouchers and would have nothing to report.
    for (const char *name : {"FCashSummary", "FCashBook", "FDayBook", "FRecPay", "FStatists"}) {
        SCOPED_TRACE(name);
        // Cleared for each window, so that the message checked below comes from this one and not
        // from the window before.
        responder.clear();
        QWidget *form = core::FormRegistry::instance().form(QString::fromLatin1(name));
        ASSERT_NE(form, nullptr);
        ASSERT_FALSE(responder.records().empty());
        EXPECT_TRUE(responder.lastText().contains("2031")) << responder.lastText().toStdString();
        EXPECT_EQ(core::FormRegistry::instance().loadedForm(QString::fromLatin1(name)), form);
    }
}
