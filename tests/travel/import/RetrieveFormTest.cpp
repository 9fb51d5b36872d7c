/*
 * Drives the list of staged bookings through its widgets: filling, sorting, type-ahead, deleting,
 * and handing a booking to the folder window. Each test that needs bookings stages them before it
 * creates the list, then compares grid cells and table counts. The windows are given no company
 * directly; it reaches them through the shared run-time state, which must be set first. Message
 * boxes are answered by a script, so an answer has to be queued before the key press that raises
 * the question.
 */
#include "core/forms/FToolbar.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/GalileoBookings.h"
#include "support/RunTimeFixture.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/import/forms/FRetrieve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using core::rt;
using platform::Answer;
using travel::import::forms::FRetrieve;

// The run-time state on the company, with the two windows registered and a BSP supplier.
class RetrieveFormTest : public test::RunTimeTest {
protected:
    // The base class prepares the databases and may skip the test, in which case nothing below can
    // run.
    void SetUp() override {
        RunTimeTest::SetUp();
        if (IsSkipped())
            return;
        rt().voConData = company();
        rt().voConSystem = system();
        rt().vsYEARID = year.yearId;
        rt().vdProgramDate = QDate(2026, 5, 10);
        // The self-billing BSP supplier the ticket frame takes for BSP tickets.
        addParty(40, "BSP", "BSP UK", 1, 3);
        // There is no WHERE clause, so every File row gets supplier 40, the party added above and
        // marked as self-billing below.
        company().exec("UPDATE File SET PRTYCODE = 40, PRTYNAME = 'BSP UK'");
        company().exec("INSERT INTO QEL0002SUPP (PRTYCODE, SELFBILLING) VALUES (40, 'Yes')");
        auto &forms = core::FormRegistry::instance();
        forms.registerForm("FRetrieve", [] { return new FRetrieve(); });
        forms.registerForm("FFolder", [] { return new travel::folder::forms::FFolder(); });
    }
    // The windows are unloaded before the base class takes down the state they work on. This also
    // runs after a skipped SetUp, when neither form was registered here.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FRetrieve");
        core::FormRegistry::instance().unloadForm("FFolder");
        RunTimeTest::TearDown();
    }
    // Stages one booking and returns its upload number. Numbers come from the fixture's own
    // counter, so the first booking in a test gets 1 and the second 2, without drawing on the
    // company's number series.
    qint64 stage(const QByteArray &locator, std::vector<test::galileo::Passenger> people) {
        test::galileo::Booking b;
        b.locator = locator;
        b.passengers = std::move(people);
        return test::galileo::stage(company(), b, [this] { return ++lastUpload; });
    }
    // Row 0 is the heading, so bookings start at r = 1.
    static QStringList row(const FRetrieve &f, int r) {
        QStringList out;
        for (int c = 0; c < 8; ++c)
            out << f.TextMatrix(r, c);
        return out;
    }
    // Takes the row as TextMatrix counts it. The model holds no heading row, so grid row 1 is
    // model row 0. The click goes to the viewport because that is where an item view receives its
    // mouse events.
    void clickRow(FRetrieve &f, int row) {
        QTest::mouseClick(
            f.GrdRetrieve->viewport(), Qt::LeftButton, {},
            f.GrdRetrieve->visualRect(f.GrdRetrieve->model()->index(row - 1, 0)).center());
    }
    qint64 lastUpload = 0;
    // Collects the text of each box until clear() is called, so a test that checks a second
    // message has to clear the first.
    platform::ScriptedResponder boxes;
};

TEST_F(RetrieveFormTest, NothingStagedShowsTheHeadingsAndFiveEmptyRows) {
    TARVIK_REQUIRE_DATABASE();
    FRetrieve f;
    EXPECT_EQ(f.windowTitle(), "Select From....");
    // One heading row plus five blank rows that pad the empty list.
    EXPECT_EQ(f.Rows(), 6);
    EXPECT_EQ(f.TextMatrix(0, 0).trimmed(), "Source");
    EXPECT_EQ(f.TextMatrix(0, 2).trimmed(), "Booking ^");
    EXPECT_EQ(f.TextMatrix(0, 3).trimmed(), "No");
    EXPECT_EQ(f.TextMatrix(0, 5).trimmed(), "First Name");
    EXPECT_EQ(f.cmdUpload->text(), "Upload");
    EXPECT_EQ(f.sortToggle(), "False");
    EXPECT_EQ(row(f, 1).join(""), "");
    // Upload before a row was chosen, or on an empty row (upload 0), says so and maps nothing.
    const QStringList said{"Please choose a booking in the list first."};
    f.cmdUpload->click();
    EXPECT_TRUE(f.txtGrpId->text().isEmpty());
    EXPECT_EQ(boxes.texts(), said);
    boxes.clear();
    clickRow(f, 1);
    EXPECT_EQ(f.txtGrpId->text(), "0");
    f.cmdUpload->click();
    EXPECT_EQ(boxes.texts(), said);
}

TEST_F(RetrieveFormTest, APassengerARowAndDeleteAsksThenTakesEveryRowOfTheUpload) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 first = stage("BBB222", {{"SMITH/JOHN MR*ADT"}, {"SMITH/JANE"}, {"SMITH/AMY"}});
    const qint64 second = stage("AAA111", {{"LASTNAME/FIRSTNAME MR*ADT"}});
    FRetrieve f;
    ASSERT_EQ(f.Rows(), 6);
    // The list starts in locator order, so AAA111 comes first although it was staged second. The
    // name is split at the slash and the part from the asterisk on is dropped, while the title
    // stays with the first name.
    EXPECT_EQ(row(f, 1), (QStringList{"GALILEO", "JD", "AAA111", QString::number(second),
                                      "LASTNAME", "FIRSTNAME MR", "02/Jun/2026", "MIR"}));
    EXPECT_EQ(f.TextMatrix(2, 2), "BBB222");
    // Passengers of one booking keep their staged order, JOHN, JANE, AMY in rows 2 to 4, and are
    // not sorted by name.
    EXPECT_EQ(f.TextMatrix(3, 5), "JANE");
    EXPECT_EQ(f.TextMatrix(4, 3), QString::number(first));

    // Sorting: the first click on a heading ascends, the second on it descends.
    f.headingClicked(4);
    // The toggle is text, and it reads "False" both when the list opens in ascending order and
    // after a descending click, so it does not give the direction by itself.
    EXPECT_EQ(f.sortToggle(), "True");
    EXPECT_EQ(f.TextMatrix(0, 4).trimmed(), "Last Name ^");
    f.headingClicked(4);
    EXPECT_EQ(f.sortToggle(), "False");
    f.headingClicked(7);
    // The search column need not be the heading clicked: heading 7 leaves it at 5. The click on
    // heading 2 below is therefore needed before typing can search the locators.
    EXPECT_EQ(f.searchColumn(), 5);
    f.headingClicked(2);

    // Type-ahead in the locator column.
    f.GrdRetrieve->setFocus();
    QTest::keyClicks(f.GrdRetrieve, "bb");
    // Matching ignores case, while the label repeats the letters as typed. The row found becomes
    // the current one, which is what Delete acts on next.
    EXPECT_EQ(f.TextMatrix(f.Row(), 2), "BBB222");
    EXPECT_EQ(f.lblChr->text(), "{ Booking like bb }");

    // Delete: No changes nothing; Yes takes the upload's three rows.
    boxes.queue(Answer::No);
    QTest::keyClick(f.GrdRetrieve, Qt::Key_Delete);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(), core::GetMessageText(66));
    // Three passengers of BBB222 and one of AAA111 are all still there.
    EXPECT_EQ(count("GalPassenger"), 4);
    boxes.queue(Answer::Yes);
    QTest::keyClick(f.GrdRetrieve, Qt::Key_Delete);
    // Delete works on the upload number of the current row, not on that passenger alone, so the
    // header row goes too and the other booking is untouched.
    EXPECT_EQ(count("GalPassenger", "UPLOADNO = ?", {first}), 0);
    EXPECT_EQ(count("GalHeader2", "UPLOADNO = ?", {first}), 0);
    EXPECT_EQ(count("GalPassenger", "UPLOADNO = ?", {second}), 1);
    EXPECT_EQ(f.TextMatrix(1, 2), "AAA111");
    EXPECT_EQ(f.TextMatrix(2, 2), "");
    // The list is refilled after the delete and padded again: one booking row and four blank ones.
    EXPECT_EQ(f.Rows(), 6);
}

TEST_F(RetrieveFormTest, UploadFillsTheFolderWindowClosesTheListAndWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    stage("CCC333", {{"SMITH/JOHN MR*ADT"}});
    auto *f = qobject_cast<FRetrieve *>(core::FormRegistry::instance().form("FRetrieve"));
    ASSERT_TRUE(f);
    // Without showing it first, the check below that the window is no longer visible would pass
    // even if Upload never closed it.
    f->show();
    clickRow(*f, 1);
    f->cmdUpload->click();
    EXPECT_FALSE(f->isVisible());
    auto *folder = travel::folder::forms::folderWindowOf();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->box("txtRcl"), "CCC333");
    EXPECT_EQ(folder->GrdPass.Grd(1, 0), "SMITH");
    // The booking exists only in the folder window's boxes at this point. No folder is saved, and
    // the staged passenger stays, so the booking can still be picked again.
    EXPECT_EQ(count("FolderMaster"), 0);
    EXPECT_EQ(count("GalPassenger"), 1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

// Closing the list brings the easy menu back from its rolled-up state, unless the main window
// is open in full.
TEST_F(RetrieveFormTest, ClosingTheListRestoresTheEasyMenu) {
    TARVIK_REQUIRE_DATABASE();
    // The expected rolled-up state equals the flag: with false, closing the list unrolls the menu;
    // with true, it stays as rollUp() left it.
    for (const bool fullMenu : {false, true}) {
        auto *easy = new core::forms::FToolbar();
        easy->show();
        easy->rollUp();
        rt().vbFullMenu = fullMenu;
        auto *f = qobject_cast<FRetrieve *>(core::FormRegistry::instance().form("FRetrieve"));
        ASSERT_TRUE(f);
        f->show();
        f->BtnCancel->click();
        EXPECT_EQ(easy->isRolledUp(), fullMenu) << fullMenu;
        // Both windows are removed so that the second pass starts with a new menu and a newly
        // created list.
        delete easy;
        core::FormRegistry::instance().unloadForm("FRetrieve");
    }
}

} // namespace
