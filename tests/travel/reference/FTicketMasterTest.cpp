/*
 * Exercises the window that keeps ranges of ticket numbers, called lots, checking its grid, its
 * messages and the tables behind it. QATR100 holds one row per range, QATR200 one row per ticket,
 * and LOTID in QEL0001 is the next range number. Typing a start and an end and leaving the box
 * fills the grid, and Save stores it; other tests store a range directly and then load it. Several
 * tests change the database behind the open window, to prove that a save relies on current data
 * and not on what the screen showed.
 */
#include "travel/reference/forms/FTicketMaster.h"
#include "ReferenceFormFixture.h"
#include "travel/reference/TicketRegister.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace tarvik;
using namespace tarvik::travel::reference;
using travel::reference::forms::FTicketMaster;

namespace {

class FTicketMasterTest : public test::ReferenceFormTest<FTicketMaster> {
protected:
    // Stores a range with its filled ticket lines without using the form and returns its number.
    // This uses up a number: after the first call the counter stands at 2.
    qint64 storedRange(qint64 start, qint64 end) {
        core::YearContext year = core::YearContext::fromRunTime();
        return addTicketRange(company(), year, start, end, fillTicketRange(start, end));
    }
    // Loads by calling the form's own record selection, so no key press or focus is involved.
    void show(qint64 lot) {
        form->txtID->setText(QString::number(lot));
        form->selRecords();
    }
    // Tickets start at row 1, so the ticket n places after the first is in row n + 1. Column 0 is
    // the number, 1 the status, 2 the folder.
    QString cell(int row, int col) { return form->Gx.Grd(row, col); }
};

TEST_F(FTicketMasterTest, ANewRangeIsFilledSavedUnderTheDrawnNumberAndShown) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_TRUE(form->isNewRange());
    EXPECT_EQ(form->txtID->text(), QStringLiteral("1"));
    typeAndLeave(form->txtStart, QStringLiteral("1000"));
    typeAndLeave(form->txtEnd, QStringLiteral("1024"));
    // 1000 to 1024 are 25 tickets, and row 0 makes 26. A range just typed gets no extra empty row,
    // unlike a loaded one.
    EXPECT_EQ(form->Gx.Rows(), 26);
    EXPECT_EQ(cell(1, 0), QStringLiteral("1000"));
    EXPECT_EQ(cell(25, 0), QStringLiteral("1024"));
    EXPECT_EQ(cell(25, 1), QStringLiteral("Not Issued"));
    // Another user took number 1 meanwhile.
    company().exec(QStringLiteral("UPDATE QEL0001 SET LOTID = 2"));
    // The window still shows 1, but the save draws the number afresh and gets 2. The tickets must
    // carry 2 as well, the counter moves to 3 and the box is corrected.
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Added Successfully")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR200 WHERE LotId = 2 AND Status = "
                                    "'N' AND FolderNo IS NULL")),
              25);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOTID FROM QEL0001")), 3);
    EXPECT_EQ(form->txtID->text(), QStringLiteral("2"));
    EXPECT_FALSE(form->txtStart->isEnabled());
    EXPECT_TRUE(form->txtSearchTicket->isEnabled());
    EXPECT_TRUE(form->isRangeLoaded());
}

TEST_F(FTicketMasterTest, WithoutTheSaveRightNothingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    // These rights do not include the one Save needs. The refusal leaves the window on the new
    // range.
    asUserWith({QStringLiteral("01.13.01"), QStringLiteral("01.13.01.01")});
    typeAndLeave(form->txtStart, QStringLiteral("1"));
    typeAndLeave(form->txtEnd, QStringLiteral("3"));
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Permission Denied!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR100")), 0);
    EXPECT_TRUE(form->isNewRange());
}

TEST_F(FTicketMasterTest, AnInvalidRangeIsRefusedAndWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    storedRange(500, 520);
    // The cases are a start of zero, a missing end, a range of 10001 numbers although its ends are
    // in order, and a range that shares just its last number, 500, with the stored one.
    const struct {
        const char *start, *end, *message;
    } cases[] = {
        {"0", "10", "Enter valid range"},
        {"10", "", "Enter valid range"},
        {"1", "10001", "Enter valid range"},
        {"490", "500", "The range overlaps the stored range 1 (500 - 520)"},
    };
    for (const auto &c : cases) {
        // New empties the boxes, so that a value from the previous case cannot fill in for a
        // missing one.
        form->BtnNew->click();
        messages.clear();
        typeAndLeave(form->txtStart, QString::fromLatin1(c.start));
        typeAndLeave(form->txtEnd, QString::fromLatin1(c.end));
        form->BtnSave->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(c.message)}) << c.start;
        EXPECT_TRUE(form->isNewRange());
    }
    // The numbers are those of the stored range alone: one range, 520 - 500 + 1 = 21 tickets, and
    // a counter at 2, so a refused save uses up no number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR100")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR200")), 21);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOTID FROM QEL0001")), 2);
}

TEST_F(FTicketMasterTest, TheGridKeepsItsRowsAndOneEmptyRowBelowALoadedRange) {
    TARVIK_REQUIRE_DATABASE();
    typeAndLeave(form->txtStart, QStringLiteral("7"));
    typeAndLeave(form->txtEnd, QStringLiteral("9"));
    // Three tickets need four rows, but the grid does not shrink below ten.
    EXPECT_EQ(form->Gx.Rows(), 10);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(cell(r, 1), QStringLiteral("Not Issued"));
    EXPECT_TRUE(cell(4, 0).isEmpty());
    // An end below the start empties the ticket cells.
    typeAndLeave(form->txtEnd, QStringLiteral("5"));
    EXPECT_TRUE(cell(1, 0).isEmpty());
    EXPECT_EQ(form->Gx.Rows(), 10);

    const qint64 lot = storedRange(100, 111);
    show(lot);
    // 100 to 111 are 12 tickets; with row 0 and the empty row below them that makes 14.
    EXPECT_EQ(form->Gx.Rows(), 14);
    EXPECT_EQ(cell(12, 0), QStringLiteral("111"));
    EXPECT_TRUE(cell(13, 0).isEmpty());
}

// Mixes changes made in the window with one made behind it, and checks that the save writes what
// the user changed and leaves the rest as the database has it.
TEST_F(FTicketMasterTest, AnEditKeepsEveryStatusAndFolderTheUserLeftAlone) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 lot = storedRange(100, 104);
    setTicketStatus(company(), 100, QStringLiteral("I"), QStringLiteral("F1"));
    show(lot);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Issued"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("F1"));
    // Read-only until Edit: the status list shows but cannot be used.
    form->Gx.StartEdit(3, 1);
    EXPECT_FALSE(form->cmbStatus->isEnabled());
    form->BtnEdit->click();
    // A folder voids 104 while the range is on the screen.
    setTicketStatus(company(), 104, QStringLiteral("V"), QStringLiteral("F9"));
    form->Gx.StartEdit(3, 1);
    ASSERT_TRUE(form->cmbStatus->isVisible());
    ASSERT_TRUE(form->cmbStatus->isEnabled());
    // Entry 2 of the list is Void, entry 1 is Issued.
    form->cmbStatus->setCurrentIndex(2);
    // Leaving a range box without changing the range keeps the grid as it is.
    typeAndLeave(form->txtEnd, QString());
    // The grid was not filled again on leaving the box; that would have lost the status just
    // chosen, which is not saved yet.
    EXPECT_EQ(cell(3, 1), QStringLiteral("Void"));
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Edited Successfully"));
    const auto tickets = readTickets(company(), lot);
    ASSERT_EQ(tickets.size(), 5u);
    // The lines come in number order, so index 0 is ticket 100 and index 4 is ticket 104.
    EXPECT_EQ(tickets[0], (TicketLine{100, QStringLiteral("Issued"), QStringLiteral("F1")}));
    EXPECT_EQ(tickets[2].status, QStringLiteral("Void"));
    EXPECT_EQ(tickets[2].folderNo, QString());
    // The grid still had 104 as not issued. Writing back the complete grid would have undone the
    // folder's change, but this row was not edited, so it survives.
    EXPECT_EQ(tickets[4], (TicketLine{104, QStringLiteral("Void"), QStringLiteral("F9")}));

    // Growing the range keeps what is known of the numbers still inside it.
    form->BtnEdit->click();
    // The range is now 100 to 106, seven tickets, so 106 is in row 7. The grid is filled again,
    // yet ticket 100 keeps its status and folder.
    typeAndLeave(form->txtEnd, QStringLiteral("106"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Issued"));
    EXPECT_EQ(cell(7, 0), QStringLiteral("106"));
    form->BtnSave->click();
    EXPECT_EQ(readTickets(company(), lot).size(), 7u);
    EXPECT_EQ(readTickets(company(), lot)[0].folderNo, QStringLiteral("F1"));
}

TEST_F(FTicketMasterTest, EnterInTheStatusListMovesDownAndStaysOnTheLastTicket) {
    TARVIK_REQUIRE_DATABASE();
    typeAndLeave(form->txtStart, QStringLiteral("1"));
    typeAndLeave(form->txtEnd, QStringLiteral("2"));
    form->Gx.StartEdit(1, 1);
    ASSERT_TRUE(form->cmbStatus->isVisible());
    QTest::keyClick(form->cmbStatus, Qt::Key_Return);
    EXPECT_EQ(form->Gx.Row(), 2);
    form->cmbStatus->setCurrentIndex(1);
    QTest::keyClick(form->cmbStatus, Qt::Key_Return);
    // The grid has empty rows below, but row 2 holds the last ticket, so Enter goes no further.
    EXPECT_EQ(form->Gx.Row(), 2);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Issued"));
    EXPECT_TRUE(form->cmbStatus->isVisible());
}

TEST_F(FTicketMasterTest, SearchingFindsANumberInTheRangeShownOrInAllRanges) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 first = storedRange(100, 130);
    const qint64 second = storedRange(5000, 5010);
    show(first);
    form->txtSearchTicket->setText(QStringLiteral("12"));
    // The text is matched from the start of the number: 112 contains 12 and comes earlier, but 120
    // is the first to begin with it. With 100 in row 1, 120 is in row 21.
    EXPECT_EQ(form->highlightedRow(), 21); // 120
    // The view's model counts from 0 and has no heading row, so grid row 21 is model row 20.
    EXPECT_EQ(form->mshTicket->currentIndex().row(), 20);
    EXPECT_EQ(form->txtSearchTicket->property("Tag").toString(), QStringLiteral("False"));
    form->txtSearchTicket->clear();
    EXPECT_EQ(form->highlightedRow(), 1);

    form->txtSearchTicket->setText(QStringLiteral("999"));
    // No range holds 999, so the message comes up and the range on the screen stays.
    form->BtnSearch->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ticketno does not exsist")});
    EXPECT_EQ(form->txtID->text(), QString::number(first));

    form->txtSearchTicket->setText(QStringLiteral("5007"));
    // 5007 is not in the range shown, so the button loads the range that holds it. Its row is 5007
    // - 5000 + 1 = 8.
    form->BtnSearch->click();
    EXPECT_EQ(form->txtID->text(), QString::number(second));
    EXPECT_EQ(form->highlightedRow(), 8);
    EXPECT_EQ(form->FindLotIDfromTicketNo(5007, QString()), double(second));
    // 4999 lies just below the second range; 0 means that no range holds the number.
    EXPECT_EQ(form->FindLotIDfromTicketNo(4999, QString()), 0.0);
}

TEST_F(FTicketMasterTest, DeletingARangeRemovesItsNumbersAndStartsANewOne) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 lot = storedRange(100, 104);
    show(lot);
    messages.queue(platform::Answer::Yes);
    form->BtnDelete->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Are you sure you want to Delete?")});
    // The tickets must go together with their range; otherwise rows would be left that belong to
    // no range.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR200 WHERE LotId = ?"), {lot}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QATR100")), 0);
    EXPECT_TRUE(form->isNewRange());
    EXPECT_TRUE(form->txtStart->isEnabled());
}

TEST_F(FTicketMasterTest, CancelReturnsToANewRangeOrClosesAtOnceOverAFolder) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 lot = storedRange(100, 104);
    show(lot);
    // The first Esc leaves the loaded range without asking. The second, on a new range, asks
    // before closing, and No keeps the window open.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isNewRange());
    EXPECT_TRUE(messages.texts().isEmpty());
    messages.queue(platform::Answer::No);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Are you sure you want to exit this Form")});
    EXPECT_TRUE(form->isVisible());

    // Opened over an open folder and showing a range: Esc closes without a question.
    messages.clear();
    core::rt().vbFolderOpen = true;
    show(lot);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
