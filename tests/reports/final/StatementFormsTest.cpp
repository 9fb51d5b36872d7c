/*
 * Drives the profit and loss and balance sheet windows as a user would, with keys, double clicks,
 * print and the hub's OK, and checks what they show and store. The windows take session and period
 * from the shared runtime state, so each test prepares that state and the trial rows or vouchers
 * before it shows a form. Showing or switching a view also writes the net result to P_L, which the
 * tests read back with SQL. Forms come from the registry by name, which also lets a fake nominal
 * window be put in place.
 */
#include "reports/final/forms/FBalanceSheet.h"
#include "reports/final/forms/FProfitLoss.h"

#include "FinalAccountFormsFixture.h"
#include "StatementFixture.h"
#include "core/ui/Commands.h"
#include "platform/Dates.h"
#include "reports/engine/ReportPages.h"
#include "reports/final/TrialBalanceWork.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports;
using namespace tarvik::reports::final;
using namespace tarvik::reports::final::forms;
using core::rt;

namespace {

class StatementFormsTest : public test::FinalAccountFormsTest {
protected:
    void SetUp() override {
        FinalAccountFormsTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it touches the runtime state.
        if (IsSkipped())
            return;
        // The window's period label and the PERIODFROM and PERIODTO of the stored result are
        // expected to show these dates.
        rt().vdReportFrom = QDate(2026, 4, 1);
        rt().vdReportTo = QDate(2026, 9, 30);
    }
    // The gross profit account: purchases 1000, sales 1500, rent 200 in this session's P&L rows.
    void profitAccountRows() {
        // Session and mode must be the ones the window reads. The account comes to 1500 - 1000 -
        // 200 = 300 net profit.
        test::addTrialRows(company(), year.start, rt().reportSession, ProfitAndLossMode,
                           {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                            {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "1500"},
                            {301, "Rent", 20, "X20", "Expenses", 3, 0, "200", "0"}});
    }
    // The name must be registered for a form of type F, as the result of the cast is used at once.
    // The grid is ready to read once show() returns.
    template <typename F> F *open(const char *name) {
        auto *f = qobject_cast<F *>(core::FormRegistry::instance().form(name));
        f->show();
        return f;
    }
    // Gives flag, amount and period as one string, such as "1 300.00 01/Apr/2026 30/Sep/2026",
    // where 1 is a profit and 0 a loss, or "none" when the session has no row.
    QString storedResult() {
        const auto r = company().row("SELECT PROFITLOSS, amt, PERIODFROM, PERIODTO FROM P_L WHERE "
                                     "SESSIONID = ?",
                                     {rt().reportSession});
        if (!r)
            return "none";
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r->integer("PROFITLOSS"))
            .arg(r->money("amt").toString(2), platform::dates::toDisplay(r->date("PERIODFROM")),
                 platform::dates::toDisplay(r->date("PERIODTO")));
    }
    int nominalOpened = 0;
    // Registers a plain widget under the name of the nominal window, so a double click can be
    // tested by a count instead of by the real form. It has the object and tab names of that
    // window, and the tabs are deleted with their parent.
    void fakeNominalRecord() {
        core::FormRegistry::instance().registerForm("FNomRecord", [this] {
            ++nominalOpened;
            auto *w = new QWidget;
            w->setObjectName("FNomRecord");
            auto *tabs = new QTabWidget(w);
            tabs->setObjectName("SNominalRecord");
            return w;
        });
    }
};

TEST_F(StatementFormsTest, ProfitLossWindowStoresItsResultInEveryView) {
    TARVIK_REQUIRE_DATABASE();
    profitAccountRows();
    FProfitLoss *f = open<FProfitLoss>("FProfitLoss");
    EXPECT_EQ(f->lblRptMainHead->text(), "Trading And Profit & Loss A/c ");
    EXPECT_EQ(f->lblAsOn->text(), "For the period 01/Apr/2026 to 30/Sep/2026");
    // The label names the view that the key leads to, not the one being shown.
    EXPECT_EQ(f->lblHelp->text(), "Detailed -> &F1");
    // Kept to prove later that switching to the detailed view and back gives the same lines.
    const QStringList condensed = test::statementLines(f->grid(), 0, 10);
    EXPECT_EQ(condensed[9], "  Net Profit |300.00 ||");
    EXPECT_EQ(f->grid().text(9, EndMarkerColumn), "END");
    EXPECT_EQ(f->LblDrtot->text(), "500.00");
    EXPECT_EQ(f->LblCrtot->text(), "500.00");
    EXPECT_EQ(f->totalsGrid().text(0, 4), "500.00  ");
    EXPECT_EQ(storedResult(), "1 300.00 01/Apr/2026 30/Sep/2026");
    EXPECT_TRUE(f->GridTrial->isColumnHidden(LeftCodeColumn));
    EXPECT_TRUE(f->GridTrial->isColumnHidden(EndMarkerColumn));

    // Emptying the table before each switch makes sure that the result read afterwards was written
    // by that switch and not left from an earlier build.
    company().exec("DELETE FROM P_L");
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Condensed -> &F1");
    EXPECT_EQ(f->grid().text(2, 0), "  Air fares");
    EXPECT_EQ(storedResult(), "1 300.00 01/Apr/2026 30/Sep/2026");
    company().exec("DELETE FROM P_L");
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Detailed -> &F1");
    EXPECT_EQ(test::statementLines(f->grid(), 0, 10), condensed);
    EXPECT_EQ(storedResult(), "1 300.00 01/Apr/2026 30/Sep/2026");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();

    // Esc unloads it: showing it again builds afresh.
    QTest::keyClick(f->GridTrial, Qt::Key_Escape);
    // Deferred deletion waits for the event loop, which does not run here, so the pending
    // deletions are delivered by hand before the registry is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FProfitLoss"));
}

// The hub builds the next period's rows and shows the window by name while it is still open: the
// window shows the new period's account, not the one it was built with.
TEST_F(StatementFormsTest, ProfitLossAskedForAgainWhileOpenShowsTheNewPeriod) {
    TARVIK_REQUIRE_DATABASE();
    profitAccountRows();
    QWidget *shown = core::showRegisteredForm("FProfitLoss");
    auto *f = qobject_cast<FProfitLoss *>(shown);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(test::statementLines(f->grid(), 0, 10)[9], "  Net Profit |300.00 ||");

    // The old rows go first, so that the new account is made of the new ones alone: 2000 - 1000 -
    // 200 = 800.
    company().exec("DELETE FROM GEN_TRIAL");
    rt().vdReportTo = QDate(2026, 12, 31);
    test::addTrialRows(company(), year.start, rt().reportSession, ProfitAndLossMode,
                       {{101, "Air fares", 10, "P10", "Purchases", 3, 1, "1000", "0"},
                        {201, "Ticket sales", 13, "S13", "Sales", 4, 1, "0", "2000"},
                        {301, "Rent", 20, "X20", "Expenses", 3, 0, "200", "0"}});
    // The same window comes back, so the changed label and lines below are due to a rebuild and
    // not to a second form.
    EXPECT_EQ(core::showRegisteredForm("FProfitLoss"), shown);
    EXPECT_EQ(f->lblAsOn->text(), "For the period 01/Apr/2026 to 31/Dec/2026");
    EXPECT_EQ(test::statementLines(f->grid(), 0, 10)[9], "  Net Profit |800.00 ||");
    EXPECT_EQ(storedResult(), "1 800.00 01/Apr/2026 31/Dec/2026");
}

TEST_F(StatementFormsTest, ADoubleClickOpensAnAccountOfTheDetailedViewOnly) {
    TARVIK_REQUIRE_DATABASE();
    fakeNominalRecord();
    profitAccountRows();
    FProfitLoss *f = open<FProfitLoss>("FProfitLoss");
    // Row 2 is a group line in this view and has no single account to open.
    f->GridTrial_DblClick(2, 0); // condensed
    EXPECT_EQ(nominalOpened, 0);
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    // In the detailed view row 1 is a heading, row 3 the gross profit and row 4 a rule. Row 2 has
    // an account on both sides, where the column decides, and row 8 is the rent.
    const struct {
        int row, col;
        qint64 code; // 0: nothing opens
    } cases[] = {{1, 0, 0}, {3, 1, 0}, {4, 4, 0}, {2, 0, 101}, {2, 3, 201}, {8, 1, 301}};
    for (const auto &c : cases) {
        const int before = nominalOpened;
        // Reset before each click, so that a code left by the previous case cannot pass for this
        // one.
        rt().vnRecordCode = 0;
        f->GridTrial_DblClick(c.row, c.col);
        EXPECT_EQ(nominalOpened - before, c.code ? 1 : 0) << c.row << "," << c.col;
        EXPECT_EQ(rt().vnRecordCode, c.code);
    }
    EXPECT_EQ(main.panelText(4), "Nominal");
}

TEST_F(StatementFormsTest, PrintRunsTheTemplateOverThisSessionsRows) {
    TARVIK_REQUIRE_DATABASE();
    profitAccountRows();
    FProfitLoss *f = open<FProfitLoss>("FProfitLoss");
    f->cmdPrint_Click();
    const auto rows = company().rows("SELECT * FROM TRIAL WHERE SESSIONID = ? ORDER BY SLNO",
                                     {rt().reportSession});
    // Nine account rows, three rows with the company's name and address, and the three closing
    // rows. Index 8 is therefore grid row 9, the net profit.
    ASSERT_EQ(rows.size(), 9u + 3 + 3);
    EXPECT_EQ(rows[8].text("FIELD1"), "Net Profit");
    EXPECT_EQ(rows[8].text("FIELD8"), " As On 30/Sep/2026");
    EXPECT_EQ(engine::reportControl().reportFileName(), "ProfitLoss.rpt");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    ASSERT_TRUE(engine::reportControl().lastPreview());
    const engine::RenderedReport &report = engine::reportControl().lastPreview()->report();
    // The account's nine rows and the rule, totals and double rule rows; no company rows.
    EXPECT_EQ(report.rowCount, 12u);
    const QString text = engine::textDump(report);
    EXPECT_TRUE(text.contains("Net Profit"));
    EXPECT_TRUE(text.contains("Total..."));
    EXPECT_TRUE(text.contains("Tarvik Travel"));
}

TEST_F(StatementFormsTest, TheHubsOkShowsTheAccountOfItsPeriod) {
    TARVIK_REQUIRE_DATABASE();
    // Debits account 1 and credits account 30 with 700; the next voucher takes 200 out of account
    // 1 for account 40, so the period's profit is 500.
    post(1, QDate(2026, 5, 1), 1, 30, "700");
    post(2, QDate(2026, 5, 2), 40, 1, "200");
    FFinalAcc *hub = this->hub();
    // The report is chosen and its end date typed before OK, which builds the trial rows and opens
    // the window.
    hub->TreeM_NodeClick("ProfitLoss");
    hub->DayEndDate->setText("30/Jun/2026");
    hub->cmdDayBook_Click();
    auto *f = qobject_cast<FProfitLoss *>(core::FormRegistry::instance().loadedForm("FProfitLoss"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->lblAsOn->text(), "For the period 01/Apr/2026 to 30/Jun/2026");
    EXPECT_EQ(storedResult(), "1 500.00 01/Apr/2026 30/Jun/2026");
}

TEST_F(StatementFormsTest, BalanceSheetShowsBalancesAsAtTheReportDate) {
    TARVIK_REQUIRE_DATABASE();
    fakeNominalRecord();
    post(1, QDate(2026, 5, 1), 1, 20, "1000", "PC1"); // borrow
    post(2, QDate(2026, 5, 2), 1, 30, "700", "PC2");  // sell
    post(3, QDate(2026, 5, 3), 40, 1, "200", "PC1");  // rent
    post(4, QDate(2026, 12, 1), 1, 30, "5000");       // after the report date
    // A P&L run for one profit centre, its window left open.
    UpdateTrialBalance(company(), year, {ProfitAndLossMode, year.start, year.end, "PC1"},
                       rt().reportSession);
    FProfitLoss *pl = open<FProfitLoss>("FProfitLoss");
    // Of the PC1 vouchers only the rent of 200 belongs to this account, as the loan is a
    // liability, so the run for that centre ends in a loss.
    ASSERT_EQ(storedResult(), "0 200.00 01/Apr/2026 30/Sep/2026");
    // Copied before the balance sheet opens, to compare with the same window afterwards.
    const QStringList plLines = test::statementLines(pl->grid(), 1, 10);

    FBalanceSheet *f = open<FBalanceSheet>("FBalanceSheet");
    EXPECT_EQ(f->lblRptMainHead->text(), "B a l a n c e   S h e e t ");
    EXPECT_EQ(f->lblAsOn->text(), "As On 01/Apr/2026");
    // Cash is 1000 + 700 - 200 = 1500, against the loan of 1000 and the profit of 700 - 200 = 500
    // over all centres. The 5000 posted in December is not counted.
    EXPECT_EQ(
        test::statementLines(f->grid(), 0, 3),
        (QStringList{"L i a b i l i t i e s|Amount|A s s e t s|Amount",
                     "Liabilities|1000.00  |Assets|1500.00    ", "|||", "Net Profit |500.00  ||"}));
    EXPECT_EQ(f->totalsGrid().text(0, 1), "1500.00 ");
    EXPECT_EQ(f->totalsGrid().text(0, 4), "1500.00   ");
    // The balance sheet works out its own result and replaces the loss of 200 stored for the same
    // session.
    EXPECT_EQ(storedResult(), "1 500.00 01/Apr/2026 30/Sep/2026");
    // The open profit and loss window is left as it was.
    EXPECT_TRUE(core::FormRegistry::instance().loadedForm("FProfitLoss"));
    EXPECT_EQ(test::statementLines(pl->grid(), 1, 10), plLines);

    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Condensed -> &F1");
    EXPECT_EQ(
        test::statementLines(f->grid(), 1, 3),
        (QStringList{"Liabilities||Assets|", "  Bank loan|1000.00  |   Cash|1500.00    ", "|||"}));
    EXPECT_EQ(f->grid().text(4, 0), " Net Profit ");
    // Column 3 lies on the assets side, so the click opens Cash, account 1.
    f->GridTrial_DblClick(2, 3);
    EXPECT_EQ(rt().vnRecordCode, 1);
    EXPECT_EQ(nominalOpened, 1);
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(f->lblHelp->text(), "Detailed -> &F1");
    // Back in the condensed view the line is a group again, and the count stays at 1.
    f->GridTrial_DblClick(1, 3);
    EXPECT_EQ(nominalOpened, 1);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
}

} // namespace
