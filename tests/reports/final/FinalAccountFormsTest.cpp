/*
 * Drives the trial balance window and the final accounts hub by keys, clicks and node names, and
 * checks what they show, print and store. Books are written first, since a window shows what it
 * read when it was opened or refreshed; then the window is opened through the fixture, and its
 * grid, its labels, the print table or the shared report control is examined. Run-time state is
 * global: tests set dates, year and company name there before they open a window, and read from it
 * what the window has chosen.
 */
#include "reports/final/forms/FFinalAcc.h"
#include "reports/final/forms/FTrialBalance.h"

#include "FinalAccountFormsFixture.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/final/TrialBalanceWork.h"
#include "support/ReportPrintout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports;
using namespace tarvik::reports::final;
using namespace tarvik::reports::final::forms;
using core::rt;

namespace {

using test::FinalAccountFormsTest;

TEST_F(FinalAccountFormsTest, TotalsAndTheirDifference) {
    TARVIK_REQUIRE_DATABASE();
    // The label names the side that is short: debits of 1000 against credits of 900 give a credit
    // difference of 100. Equal sides give an empty text, not a zero amount.
    const struct {
        const char *cashDr, *loanCr, *difference;
    } cases[] = {{"1000", "900", "Difference in Credit Balance : 100.00"},
                 {"900", "1000", "Difference in Debit Balance : 100.00"},
                 {"900", "900", ""}};
    for (const auto &c : cases) {
        // Rows of the previous case would otherwise add to the new ones.
        company().exec("DELETE FROM QEL0014");
        addNominalRow(1, year.start, c.cashDr, "0");
        addNominalRow(20, year.start, "0", c.loanCr);
        FTrialBalance *f = trial(1);
        EXPECT_EQ(f->lblDifference->text(), c.difference);
        EXPECT_EQ(f->LblDrtot->text(), m(c.cashDr).toString(2));
        EXPECT_EQ(f->LblCrtot->text(), m(c.loanCr).toString(2)); // no minus sign
        EXPECT_EQ(f->lblRptMainHead->text(), "Trial Balance");
    }
}

TEST_F(FinalAccountFormsTest, ZeroBalanceAndTheComboApplyOnRefresh) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(1, year.start, "10", "0");
    addNominalRow(20, year.start, "0", "0");
    addNominalRow(30, year.start, "0", "10");
    // Cash has a balance at the year's end as well; the opening view must show 10.00, not this 25.
    addNominalRow(1, year.end, "25", "0");
    FTrialBalance *f = trial(1);
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier); // detailed
    // The label offers the view one can switch to, not the one on display.
    EXPECT_EQ(f->lblHelp->text(), "Condensed -> &F1");
    EXPECT_EQ(f->grid().dump(6).mid(0, 4),
              (QStringList{"1|CASH|Cash|10.00||1", "2|LOAN|Bank loan|||20", "3|SAL|Sales||10.00|30",
                           "|||||"}));
    // The cell itself is padded with spaces that do not show in the dump above.
    EXPECT_EQ(f->grid().text(3, 4), "10.00      ");

    // With zero balances hidden, the loan drops out on refresh and sales moves up from number 3 to
    // 2, so the numbers count the rows shown.
    f->ChkZero->setChecked(true);
    f->cmbTypeOpp->setCurrentIndex(1);
    EXPECT_EQ(f->grid().text(2, 1), "LOAN"); // nothing changes before Refresh
    f->cmbTypeOpp->setCurrentIndex(0);
    f->BtnRefresh_Click();
    EXPECT_EQ(f->grid().dump(3).mid(0, 3), (QStringList{"1|CASH|Cash", "2|SAL|Sales", "||"}));
}

// A group whose accounts are of two types shows its balance once: its type without a balance adds
// no empty second row, and a group with no balance at all still shows once.
TEST_F(FinalAccountFormsTest, TheCondensedViewListsNoEmptySecondGroupRow) {
    TARVIK_REQUIRE_DATABASE();
    // Bank and lease join the groups of cash and loan but are of another type, "B", so each of
    // these two groups could yield one row per type.
    addAccount(2, 501, "BANK", "Bank", "B");
    addAccount(21, 502, "LEASE", "Lease", "B");
    addNominalRow(1, year.start, "10", "0");
    addNominalRow(2, year.start, "0", "0");
    addNominalRow(20, year.start, "0", "0");
    addNominalRow(21, year.start, "0", "0");
    addNominalRow(30, year.start, "0", "10");
    FTrialBalance *f = trial(1);
    EXPECT_EQ(f->grid().dump(5).mid(0, 4),
              (QStringList{"1|G-AS|Assets|10.00|", "2|G-IN|Sales||10.00", "3|G-LI|Liabilities||",
                           "||||"}));
    EXPECT_EQ(f->lblDifference->text(), "");
}

TEST_F(FinalAccountFormsTest, ADoubleClickOpensOnlyAnAccountOfTheDetailedClosingView) {
    TARVIK_REQUIRE_DATABASE();
    int opened = 0;
    // The factory counts how often the account window is created. Its widget has the object names
    // under which the window and its tabs can be found.
    core::FormRegistry::instance().registerForm("FNomRecord", [&opened] {
        ++opened;
        auto *w = new QWidget;
        w->setObjectName("FNomRecord");
        auto *tabs = new QTabWidget(w);
        tabs->setObjectName("SNominalRecord");
        return w;
    });
    // Only the loan and the rent have entries here, and LOAN sorts before RENT, so the loan is in
    // row 1 of the closing view.
    addNominalRow(20, year.start, "0", "7");
    post(1, QDate(2026, 5, 1), 40, 20, "12");

    FTrialBalance *opening = trial(1);
    QTest::keyClick(opening->GridTrial, Qt::Key_F1, Qt::AltModifier);
    opening->GridTrial_DblClick(1);
    EXPECT_EQ(opened, 0);

    FTrialBalance *closing = trial(2);
    closing->GridTrial_DblClick(1); // condensed
    EXPECT_EQ(opened, 0);
    QTest::keyClick(closing->GridTrial, Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(closing->grid().text(1, 1), "LOAN");
    closing->GridTrial_DblClick(5); // an empty row
    EXPECT_EQ(opened, 0);
    closing->GridTrial_DblClick(1);
    EXPECT_EQ(opened, 1);
    // The chosen account is passed on through run-time state: its code, 20, together with the edit
    // flag.
    EXPECT_EQ(rt().vnRecordCode, 20);
    EXPECT_TRUE(rt().vbEditRecord);
    EXPECT_EQ(main.panelText(4), "Nominal");
}

TEST_F(FinalAccountFormsTest, PrintWritesThisSessionsRowsAndRunsTheTemplate) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(1, year.start, "1000", "0");
    // The apostrophe in the name of account 40 must survive the insert into the print table.
    addNominalRow(40, year.start, "0", "900");
    const qint64 otherSession = rt().reportSession + 1;
    // One row of another session shares the table; both prints must leave it there.
    writeTrialRows(company(), otherSession, {{"X", "other user", "", "", "", "", "", ""}});
    FTrialBalance *f = trial(1);
    QTest::keyClick(f->GridTrial, Qt::Key_F1, Qt::AltModifier);
    f->cmdPrint_Click();
    f->cmdPrint_Click(); // a second print replaces the first
    const auto rows = company().rows("SELECT * FROM TRIAL WHERE SESSIONID = ? ORDER BY SLNO",
                                     {rt().reportSession});
    // Two account rows, seven filler rows and four closing rows: dashes, totals, double line and
    // difference. A second print that merely added its rows would make 26.
    ASSERT_EQ(rows.size(), 2u + 7 + 4);
    EXPECT_EQ(rows[0].text("FIELD1"), "CASH");
    EXPECT_EQ(rows[0].text("FIELD3"), "1000.00 ");
    EXPECT_EQ(rows[1].text("FIELD2"), "Rent's office");
    EXPECT_EQ(rows[1].text("FIELD4"), "900.00");
    EXPECT_EQ(rows[1].text("FIELD5"), "Tarvik Travel");
    EXPECT_EQ(rows[1].text("FIELD6"), "1 High Street");
    EXPECT_EQ(rows[1].text("FIELD7"), "Trial Balance");
    // The balance date the grid shows, not the working date.
    EXPECT_EQ(rows[1].text("FIELD8"), " As On " + platform::dates::toDisplay(year.start));
    // Row 2 is the first filler row; it too carries the company name.
    EXPECT_EQ(rows[2].text("FIELD5"), "Tarvik Travel");
    EXPECT_EQ(rows[9].text("FIELD3"), QString(38, '-'));
    EXPECT_EQ(rows[10].text("FIELD2"), "Total   :");
    EXPECT_EQ(rows[10].text("FIELD3"), "1000.00 ");
    EXPECT_EQ(rows[10].text("FIELD4"), "900.00  ");
    EXPECT_EQ(rows[11].text("FIELD4"), QString(19, '='));
    EXPECT_EQ(rows[12].text("FIELD2"), "Difference in Credit Balance : 100.00");
    EXPECT_EQ(
        company().scalar("SELECT COUNT(*) FROM TRIAL WHERE SESSIONID = ?", {otherSession}).toInt(),
        1);
    EXPECT_EQ(engine::reportControl().reportFileName(), "TrialBal.rpt");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    ASSERT_TRUE(engine::reportControl().lastPreview());
}

// Books whose opening balance has no counterpart: the printout read back from its PDF names the
// date the window shows and carries the window's difference line, its words (with letters a font
// may join into one glyph: "ff", "fi", "fl") as typed; its preview offers the export.
TEST_F(FinalAccountFormsTest, TheTrialBalancePrintoutSaysWhatTheWindowShows) {
    TARVIK_REQUIRE_DATABASE();
    rt().vsCHEAD = "Tarvik Official Travel";
    // The closing view opens condensed, so the printout lists groups; that is why a group is
    // renamed and not an account.
    company().exec("UPDATE QEL0010 SET ACGRPNAME = 'Office Float' WHERE ACGRPCODE = 501");
    for (const QDate &date : {year.start, year.end})
        addNominalRow(1, date, "100", "0");
    FTrialBalance *f = trial(2);
    const QString asOn = "As On " + platform::dates::toDisplay(year.end);
    ASSERT_EQ(f->cmbTypeOpp->currentText(), asOn);
    ASSERT_EQ(f->lblDifference->text(), "Difference in Credit Balance : 100.00");
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
    auto *preview = engine::reportControl().lastPreview();
    ASSERT_TRUE(preview);
    auto *exportPdf = preview->findChild<QAction *>("actExport");
    ASSERT_TRUE(exportPdf);
    EXPECT_TRUE(exportPdf->isVisible());
    const QString text = test::lastPreviewPdfText();
    for (const QString &typed :
         {asOn, QStringLiteral("Difference in Credit Balance : 100.00"),
          QStringLiteral("Tarvik Official Travel"), QStringLiteral("Office Float")})
        EXPECT_TRUE(text.contains(typed)) << typed.toStdString() << "\n" << text.toStdString();
    // The working date is 5 October 2026; finding it here would mean the printout took that date
    // instead of the balance date.
    EXPECT_FALSE(text.contains(platform::dates::toDisplay(rt().vdProgramDate)))
        << text.toStdString();
}

TEST_F(FinalAccountFormsTest, ClosingTrialPrintsNameTheYearsFileAndBindTheDates) {
    TARVIK_REQUIRE_DATABASE();
    post(1, QDate(2026, 5, 1), 40, 20, "12");
    struct Case {
        const char *yearId;
        int startYear;
        const char *file;
    };
    // 2006 and 2026 have a file name with the year, 2005 gets the plain one. The year's dates are
    // set along with its id because the parameters are taken from them: for 2006 they run from
    // 01/Apr/2006 to 31/Mar/2007.
    for (const Case &c :
         {Case{"2006", 2006, "crptClsTrial_2006.rpt"}, Case{"2005", 2005, "crptClsTrial.rpt"},
          Case{"2026", 2026, "crptClsTrial_2026.rpt"}}) {
        rt().vsYEARID = c.yearId;
        rt().vdSDATE = QDate(c.startYear, 4, 1);
        rt().vdEDATE = QDate(c.startYear + 1, 3, 31);
        FFinalAcc *f = hub();
        f->TreeM_NodeClick("ClTrialBalP");
        EXPECT_EQ(f->lblDayBook->text(), "Closing Trial");
        EXPECT_FALSE(f->txtPCID->isVisibleTo(f));
        // Alt+O in the date box confirms the frame and starts the print.
        QTest::keyClick(f->DayEndDate, Qt::Key_O, Qt::AltModifier);
        const auto &crpt = engine::reportControl();
        EXPECT_EQ(crpt.reportFileName(), c.file);
        // A parameter is written as its name, its value and true, parted by semicolons. The query
        // binds two values besides.
        EXPECT_EQ(crpt.input().parameterFields.at(1),
                  QStringLiteral("Frm; 01/Apr/%1;true").arg(c.startYear));
        EXPECT_EQ(crpt.input().parameterFields.at(2),
                  QStringLiteral("To; 31/Mar/%1;true").arg(c.startYear + 1));
        ASSERT_TRUE(crpt.input().sqlQuery);
        EXPECT_EQ(crpt.input().sqlQuery->values.size(), 2);
        EXPECT_EQ(crpt.dataSourceName(), "Morvane");
    }
    // The year the company has renders through the family's template.
    EXPECT_EQ(responder.texts().size(), 2) << responder.texts().join("\n").toStdString();
    // 2026 is the last case of the loop, so this preview is its own; the two messages counted
    // above belong to the earlier years.
    ASSERT_TRUE(engine::reportControl().lastPreview());

    rt().vdEDATE = QDate(2027, 3, 31);
    hub()->TreeM_NodeClick("InstClTrialBalP");
    const auto &crpt = engine::reportControl();
    EXPECT_EQ(crpt.reportFileName(), "crptInstClsTrial.rpt");
    // This node prints at once, without the date frame. One parameter and no query show that
    // nothing of the closing trial prints is left in the shared control.
    EXPECT_EQ(crpt.input().parameterFields.size(), 1u);
    EXPECT_EQ(crpt.input().parameterFields.at(2), "Date; 31/Mar/2027;true");
    EXPECT_FALSE(crpt.input().sqlQuery);
}

TEST_F(FinalAccountFormsTest, TheDateFrame) {
    TARVIK_REQUIRE_DATABASE();
    FFinalAcc *f = hub();
    EXPECT_EQ(f->TreeM->topLevelItemCount(), 2);
    EXPECT_TRUE(f->TreeM->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(f->TreeM->topLevelItem(1)->isExpanded());

    f->TreeM_NodeClick("ProfitLoss");
    EXPECT_TRUE(f->FrmDayBook->isVisible());
    EXPECT_TRUE(f->txtPCID->isVisible());
    EXPECT_EQ(f->lblDayBook->text(), "Profit and Loss a/c");
    f->DayStartDate->setText("01/May/2026");
    f->txtPCID->setText("PC1");
    // Choosing the node again puts the dates back to the bounds of the year but keeps what was
    // typed in txtPCID.
    f->TreeM_NodeClick("ProfitLoss");
    EXPECT_EQ(f->DayStartDate->text(), "01/Apr/2026");
    EXPECT_EQ(f->DayEndDate->text(), "31/Mar/2027");
    EXPECT_EQ(f->txtPCID->text(), "PC1");

    // A refused right leaves the frame as it is.
    system().exec("DELETE FROM PERMISSIONSS");
    f->TreeM_NodeClick("DayBook");
    EXPECT_TRUE(f->FrmDayBook->isVisible());
    EXPECT_EQ(f->lblDayBook->text(), "Profit and Loss a/c");
    EXPECT_TRUE(responder.texts().contains("Permission Denied!"));
    // A folder node, or one that opens nothing, hides it.
    f->TreeM_NodeClick("OpTrialBalP");
    EXPECT_FALSE(f->FrmDayBook->isVisible());
    // The right removed above is put back before the Journal node is to open the frame.
    system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");

    // Esc: the frame first, then the hub; Alt+O without a frame does nothing.
    f->TreeM_NodeClick("Journal");
    QTest::keyClick(f->TreeM, Qt::Key_Escape);
    EXPECT_FALSE(f->FrmDayBook->isVisible());
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(f->TreeM, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(f->TreeM, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FinalAccountFormsTest, ProfitAndLossOkBuildsTheWorkTableForTheBoxes) {
    TARVIK_REQUIRE_DATABASE();
    post(1, QDate(2026, 5, 1), 1, 30, "70", "PC1");
    post(2, QDate(2026, 7, 1), 1, 30, "30", "PC2");
    FFinalAcc *f = hub();
    f->TreeM_NodeClick("ProfitLoss");
    // Both the date limit and the profit centre, trimmed of its blanks, rule out the second
    // voucher, so sales are 70 and not 100.
    f->DayEndDate->setText("30/Jun/2026");
    f->txtPCID->setText(" PC1 ");
    f->cmdDayBook_Click();
    EXPECT_EQ(rt().vdReportTo, QDate(2026, 6, 30));
    const auto r = company().row("SELECT INCREDIT FROM GEN_TRIAL WHERE SESSIONID = ? AND "
                                 "BUILDMODE = 'P&L' AND NACCODE = 30",
                                 {rt().reportSession});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->money("INCREDIT"), m("70"));

    // A date outside the year is refused with its message and builds nothing.
    company().exec("DELETE FROM GEN_TRIAL");
    // This is one day past the year's end. The table was emptied just before, so a count of 0
    // shows that the refused run wrote nothing.
    f->DayEndDate->setText("01/Apr/2027");
    f->cmdDayBook_Click();
    EXPECT_EQ(responder.lastText(), "Date should be within the Financial Year.");
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM GEN_TRIAL").toInt(), 0);
}

} // namespace
