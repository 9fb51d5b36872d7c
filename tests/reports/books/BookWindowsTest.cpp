/*
 * Drives the books' dialog, ledger, register and schedule windows through their own click handlers
 * and checks captions, grid cells, saved rows and printed text. The windows take their input from
 * shared run-time state: the ledger mode, an account code range, the report period and the opening
 * flag. A test therefore sets that state, or lets the dialog set it, before a window is created
 * through the form registry. Several tests also check that the shared period is unchanged
 * afterwards, since the next window opened would read it.
 */
#include "reports/books/forms/FRptLedger.h"
#include "reports/books/forms/FSchedule.h"
#include "reports/books/forms/FScheduleRegister.h"
#include "reports/books/forms/FSubLedger.h"

#include "BooksFixture.h"
#include "app/Subsystems.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "reports/books/Registers.h"
#include "support/ReportPrintout.h"
#include "support/ui/RecordingMainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

// The dialog as its openers show it: unloaded, the mode set, ClearSubLedger called.
forms::FSubLedger *openDialog(const QString &mode) {
    // Unloading first makes the registry build a new dialog, so no text or choice carries over
    // from an earlier opening. The mode has to be in the registers before ClearSubLedger runs. The
    // registry keeps the form, so callers do not delete it, and a pointer from an earlier call
    // must not be used after the next one.
    auto &registry = core::FormRegistry::instance();
    registry.unloadForm(QStringLiteral("FSubLedger"));
    core::rt().registers<Registers>().vsLedgerMode = mode;
    auto *dialog = qobject_cast<forms::FSubLedger *>(registry.form(QStringLiteral("FSubLedger")));
    dialog->ClearSubLedger();
    return dialog;
}

} // namespace

class BookWindowsTest : public test::BookFormsTest {
protected:
    void SetUp() override {
        BookFormsTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // again here before the database is touched.
        if (IsSkipped())
            return;
        core::RunTimeState &s = core::rt();
        // Rent: an opening of 10 and a debit in May and in June.
        addNominalRow(50, year.start, "10", "0");
        // Each voucher is entered as two lines, Rent's debit and the equal credit of Cash, because
        // the ledger names the opposite account: Rent's June line reads "Cash". With the opening,
        // Rent stands at 10 + 100 + 40 = 150 at the year end.
        line({1, 5, d(5, 2), 50, "100", "0", 1, "May"});
        line({1, 5, d(5, 2), 1, "0", "100", 2});
        line({2, 5, d(6, 2), 50, "40", "0", 1, "June"});
        line({2, 5, d(6, 2), 1, "0", "40", 2});
        auto &r = s.registers<Registers>();
        // Equal ends narrow the ledger to Rent alone, so the row positions the tests expect hold
        // no other account.
        r.vnLedgerFromCode = r.vnLedgerToCode = 50;
    }
    void TearDown() override {
        // The windows go before the base TearDown resets the run-time state they read.
        for (const char *name : {"FSubLedger", "FRptLedger", "FScheduleRegister", "FSchedule"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        BookFormsTest::TearDown();
    }
    // Gives null when no ledger is open, so tests assert on it before reading the window.
    forms::FRptLedger *ledger() {
        return qobject_cast<forms::FRptLedger *>(
            core::FormRegistry::instance().loadedForm(QStringLiteral("FRptLedger")));
    }
    // Starts below the heading row 0, so entry i of the list is grid row i + 1.
    QStringList column(const reports::engine::ReportGrid &g, int col) {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.text(r, col);
        return out;
    }
};

TEST_F(BookWindowsTest, DialogShowsTheCaptionsOfItsMode) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("SuppLedger"));
    EXPECT_EQ(dialog->lblCaption->text(), "Supplier Ledger");
    EXPECT_EQ(dialog->lblLHead->text(), "Select Party Name");
    EXPECT_EQ(dialog->cmbBalance->currentText(), "YES");
    dialog = openDialog(QStringLiteral("Schedule"));
    EXPECT_EQ(dialog->lblCaption->text(), "Schedule Register");
    EXPECT_EQ(dialog->lblLHead->text(), "Select Account Group ");
}

TEST_F(BookWindowsTest, DateBoxWithoutADateBuildsNothing) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    dialog->txtDateFrom->setText(QStringLiteral("yesterday"));
    // The message box is answered by the fixture's responder, so the click returns without waiting
    // for a user.
    dialog->cmdLedger_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Date.");
    EXPECT_EQ(core::FormRegistry::instance().loadedForm(QStringLiteral("FRptLedger")), nullptr);
    EXPECT_EQ(core::rt().vdReportFrom, year.start);
}

TEST_F(BookWindowsTest, OkBuildsTheLedgerForTheTypedPeriodAndPutsThePeriodBack) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    dialog->txtDateFrom->setText(QStringLiteral("01/Jun/2026"));
    dialog->txtDateTo->setText(QStringLiteral("30/Jun/2026"));
    dialog->cmdLedger_Click();
    forms::FRptLedger *window = ledger();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblRptMainHead->text(), "General Ledger ");
    EXPECT_EQ(window->lblAsOn->text(), " As on 01/Jun/2026 To 30/Jun/2026");
    // The opening holds May's line; June's line is the period's.
    EXPECT_EQ(column(window->grid(), 3),
              (QStringList{"Rent", "Opening Balance", "Cash", "By Balance c/d", "Total", ""}));
    // Row 2 is the opening row: 10 brought into the year plus May's 100.
    EXPECT_EQ(window->grid().text(2, 4), "110.00");
    // The dialog narrows the shared period to June only while the ledger is built; afterwards it
    // is the whole year again.
    EXPECT_EQ(core::rt().vdReportFrom, year.start);
    EXPECT_EQ(core::rt().vdReportTo, year.end);
    EXPECT_TRUE(core::rt().vbWithOpening);
}

// A date typed in figures, day first, is read as every other date box of the program reads it.
TEST_F(BookWindowsTest, DatesTypedInFiguresBuildTheLedgerOfThatPeriod) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    // The dialog is shown because this test sends real mouse and key events instead of calling
    // setText and the handler.
    dialog->show();
    for (auto [box, typed] : {std::pair{dialog->txtDateFrom, "01/06/2026"},
                              std::pair{dialog->txtDateTo, "30/06/2026"}}) {
        QTest::mouseClick(box, Qt::LeftButton);
        // Selecting the text makes the typed date replace what the box already holds instead of
        // being inserted into it.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
    }
    QTest::mouseClick(dialog->cmdLedger, Qt::LeftButton);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    ASSERT_NE(ledger(), nullptr);
    EXPECT_EQ(ledger()->lblAsOn->text(), " As on 01/Jun/2026 To 30/Jun/2026");
}

// The printout read back from its PDF names the company and the period, and its words (with
// letters a font may join into one glyph: "ff", "fi", "fl", "ffi") come back as typed.
TEST_F(BookWindowsTest, TheLedgerPrintoutNamesTheCompanyAndThePeriod) {
    // The templates must be in the database folder before cmdReport_Click prints from them.
    test::installReportTemplates(db().folder(), QStringLiteral(TARVIK_REPORT_TEMPLATES));
    core::rt().vsCHEAD = QStringLiteral("Tarvik Official Travel");
    company().exec(QStringLiteral("UPDATE QEL0011 SET NANAME = 'Staff Office Refreshments' "
                                  "WHERE NACCODE = 50"));
    // Voucher 2 is June's. May's voucher lies before the period and is merged into the opening, so
    // its narration would not be printed as a line.
    company().exec(QStringLiteral("UPDATE QEL0013_2026 SET NARR = 'Coffee, waffles and flights' "
                                  "WHERE VRNO = 2 AND NACCODE = 50"));
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    dialog->txtDateFrom->setText(QStringLiteral("01/Jun/2026"));
    dialog->txtDateTo->setText(QStringLiteral("30/Jun/2026"));
    dialog->cmdLedger_Click();
    ASSERT_NE(ledger(), nullptr);
    ledger()->cmdReport_Click();
    ASSERT_NE(reports::engine::reportControl().lastPreview(), nullptr);
    const QString text = test::lastPreviewPdfText();
    for (const char *typed :
         {"Tarvik Official Travel", "Staff Office Refreshments", "Coffee, waffles and flights",
          "General Ledger As on 01/Jun/2026 To 30/Jun/2026"})
        EXPECT_TRUE(text.contains(QLatin1String(typed))) << typed << "\n" << text.toStdString();
}

TEST_F(BookWindowsTest, NoOpeningWhenTheBalanceChoiceIsNo) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    // Index 1 is the choice that leaves the opening out; a new dialog starts on "YES".
    dialog->cmbBalance->setCurrentIndex(1);
    dialog->cmdLedger_Click();
    ASSERT_NE(ledger(), nullptr);
    EXPECT_FALSE(column(ledger()->grid(), 3).contains("Opening Balance"));
    // Entry 3 is grid row 4, the closing balance after the heading and two lines: 100 + 40 = 140,
    // where the opening of 10 would have made it 150.
    EXPECT_EQ(column(ledger()->grid(), 5).at(3), "140.00");
}

TEST_F(BookWindowsTest, PreviewWritesThisSessionsLedgerRows) {
    core::rt().registers<Registers>().vsLedgerMode = QStringLiteral("General");
    // A row under a neighbouring session number stands for a second user; writing this session's
    // rows must leave it in place.
    company().exec(QStringLiteral("INSERT INTO Ledger (SESSIONID, SLNO, Account) VALUES (?, 1, "
                                  "'another user')"),
                   {core::rt().reportSession + 1});
    // Opened without the dialog, the window works from the mode, account range and period already
    // in the shared state.
    auto *window = qobject_cast<forms::FRptLedger *>(
        core::FormRegistry::instance().form(QStringLiteral("FRptLedger")));
    window->cmdReport_Click();
    const auto rows =
        company().rows(QStringLiteral("SELECT SLNO, Vrno, Vrtype, VrDate, Account, Debit, Credit, "
                                      "Narr FROM Ledger WHERE SESSIONID = ? ORDER BY SLNO"),
                       {core::rt().reportSession});
    // Heading, two lines, balance, total, blank row.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].text("Account"), "Rent");
    EXPECT_EQ(rows[1].integer("Vrno"), 1);
    EXPECT_EQ(rows[1].text("Vrtype"), "Journal");
    EXPECT_EQ(rows[1].date("VrDate"), d(5, 2));
    EXPECT_EQ(rows[1].money("Debit"), m("100"));
    EXPECT_EQ(rows[1].text("Narr"), "May");
    EXPECT_TRUE(rows[0].isNull("VrDate"));
    EXPECT_EQ(count("Ledger", "Account = 'another user'"), 1);
}

TEST_F(BookWindowsTest, RegisterOpensTheGroupsScheduleFromTheYearStart) {
    // Starting in June leaves only voucher 2 in the register's period, which touches one account
    // in each of two groups; the third grid row is the heading.
    core::rt().vdReportFrom = d(6, 1);
    core::rt().vbWithOpening = true;
    auto *reg = qobject_cast<forms::FScheduleRegister *>(
        core::FormRegistry::instance().form(QStringLiteral("FScheduleRegister")));
    // Groups with lines in June: Cash In Hand and Overheads.
    ASSERT_EQ(reg->grid().rows(), 3);
    EXPECT_EQ(reg->grid().text(2, 0), "Overheads");
    EXPECT_EQ(reg->grid().text(2, 4), "[DR]");
    // The handler works on the current row, so it is set first. Model rows count the heading as
    // the grid does, so row 2 is Overheads in both.
    reg->GrdSchedule->setCurrentIndex(reg->GrdSchedule->model()->index(2, 0));
    reg->GrdSchedule_DblClick();
    auto *schedule = qobject_cast<forms::FSchedule *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FSchedule")));
    ASSERT_NE(schedule, nullptr);
    // From the year start: the opening and both debits of Rent.
    EXPECT_EQ(schedule->LbLDATE->text(), "From  01/Apr/2026  To  31/Mar/2027");
    EXPECT_EQ(schedule->grid().text(1, 0), "Rent");
    // 10 + 100 + 40; counting from June alone would miss May's debit.
    EXPECT_EQ(schedule->grid().text(1, 1), "150.00");
    // The schedule's wider period does not leak back into the register's own.
    EXPECT_EQ(core::rt().vdReportFrom, d(6, 1));
}
