// The folder window's ticket tab and ticket frame as widgets: the frame's picks come back into its
// boxes, the grid's picks into the grid and its editor, typing in the editor follows the window's
// key rules, and the frame shows and hides with the window.
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/FolderFormSteps.h"
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using namespace tarvik::travel::folder::forms;

namespace {

class TicketFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')");
        core::rt().viUID = 7;
        core::rt().vdProgramDate = QDate(2026, 5, 10);
        company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES "
                       "(125, 'BA', 'British')");
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FFolder");
        CompanyFormTest::TearDown();
    }
    FFolder *folder() {
        return qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
    }
    void pick(const QString &key, const QStringList &cells) {
        core::ReturnContext ctx = core::makeReturnContext("FFolder", key, nullptr);
        ctx.cells = cells;
        ASSERT_TRUE(core::firstReturnTable().holds(ctx)) << key.toStdString();
        core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }
    QString text(const char *name) {
        auto *box = folder()->findChild<QLineEdit *>(QString::fromLatin1(name));
        return box ? box->text() : QStringLiteral("<none>");
    }
    // The folder window on screen at its ticket tab, with the ticket grid shown.
    FFolder *showTicketTab() {
        FFolder *f = folder();
        if (!f)
            return nullptr;
        f->resize(1280, 900);
        f->show();
        FolderWindow &w = f->window();
        w.setChkItinerary(0, true);
        w.selectTab(FolderTabs::SSFolder, 1);
        w.selectTab(FolderTabs::sstBuy, 1);
        w.selectTab(FolderTabs::SSItinerary, 1);
        return f;
    }
};

TEST_F(TicketFormTest, PicksComeBackIntoTheFrameAndTheGrid) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    pick("TicketCity1", {"London", "LON", "1", "1"});
    EXPECT_EQ(text("txtDepCty"), "LON");
    EXPECT_EQ(text("txtCtyCode1"), "LON");
    EXPECT_EQ(w.box("txtCtyCode1"), "LON");
    pick("TicketAir", {"British", "BA", "125", "125"});
    EXPECT_EQ(text("txtAirLn"), "BA");
    EXPECT_EQ(text("txtAirCode"), "BA");
    pick("TicketSup", {"British", "BA", "125", "125"});
    EXPECT_EQ(text("txtVendor"), "British");
    EXPECT_EQ(text("txtVenCode"), "125");

    w.moveToTicketCell(1, ticketCol::Vendor);
    pick("SelectSupp", {"Acme Travel", "ACME", "17", "17"});
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Vendor), "Acme Travel");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::SupplierCode), "17");
    w.moveToTicketCell(1, ticketCol::Airline);
    pick("SelectAir", {"British", "BA", "125", "125"});
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Airline), "BA");
    EXPECT_EQ(w.ticketCol(), ticketCol::From);
}

TEST_F(TicketFormTest, TheEditorTypesByTheWindowsRulesAndTheFrameFollowsTheWindow) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    f->show();
    FolderWindow &w = f->window();
    w.setChkItinerary(0, true);
    w.selectTab(FolderTabs::SSFolder, 1);
    w.selectTab(FolderTabs::sstBuy, 1);
    w.selectTab(FolderTabs::SSItinerary, 1);
    w.moveToTicketCell(1, ticketCol::Payable);
    auto *editor = f->findChild<QLineEdit *>("txtGrdAirTick");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "12a.5");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Payable), "12.5");

    w.GrdAirTickets.setGrd(1, ticketCol::Pax, "John Smith");
    w.GrdAirTickets.setGrd(1, ticketCol::TicketNo, "1251234567");
    w.moveToTicketCell(1, ticketCol::Pax);
    // Left, the amount shows two places; a whole 13-digit ticket number fits its column.
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Payable), "12.50");
    EXPECT_GT(f->GrdAirTickets->columnWidth(ticketCol::TicketNo),
              f->GrdAirTickets->fontMetrics().horizontalAdvance("1251234567890"));
    w.txtGrdAirTick_DblClick();
    auto *frame = f->findChild<QWidget *>("FrmTicketDetails");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(text("txtTickNo"), "1251234567");
    EXPECT_TRUE(f->findChild<QCheckBox *>("chkBSP")->isEnabled());
    f->handleKey(27, 0); // Esc leaves it unsaved
    EXPECT_FALSE(frame->isVisible());
}

} // namespace

namespace {

// A code the masters lack is refused with the catalogue's message, whichever way the cell is
// left; a known one stays. Typed into the real editor after a click on the cell.
TEST_F(TicketFormTest, ATypedAirlineOrCityTheMastersLackIsRefusedWithItsMessage) {
    FFolder *f = showTicketTab();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    auto *grid = f->findChild<QTableView *>("GrdAirTickets");
    auto *editor = f->findChild<QLineEdit *>("txtGrdAirTick");
    ASSERT_TRUE(grid && editor);
    struct Case {
        int col;
        const char *typed;
        Qt::Key leaveBy;
        const char *kept;
        const char *message;
    };
    const Case cases[] = {
        {ticketCol::Airline, "ZZ", Qt::Key_Return, "", "Invalid Airline Code"},
        {ticketCol::Airline, "ZZ", Qt::Key_Right, "", "Invalid Airline Code"},
        {ticketCol::Airline, "BA", Qt::Key_Return, "BA", nullptr},
        {ticketCol::From, "QQQ", Qt::Key_Return, "", "Invalid City Code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(c.leaveBy)));
        w.GrdAirTickets.setGrd(1, c.col, QString());
        const QRect cell = grid->visualRect(grid->model()->index(0, c.col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(w.ticketCol(), c.col);
        // What leaving the cell before said is not this case's.
        responder.clear();
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.leaveBy);
        EXPECT_EQ(w.GrdAirTickets.Grd(1, c.col), c.kept);
        if (c.message)
            EXPECT_TRUE(responder.lastText().endsWith(QString::fromLatin1(c.message)))
                << responder.lastText().toStdString();
        else
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    }
}

// Airline, From and To left empty by a click on another cell: no message, and what is typed next
// goes into the cell clicked, none of it lost to a message box.
TEST_F(TicketFormTest, EmptyCodeCellsAreLeftByClicksWithoutAWord) {
    FFolder *f = showTicketTab();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    auto *grid = f->findChild<QTableView *>("GrdAirTickets");
    auto *editor = f->findChild<QLineEdit *>("txtGrdAirTick");
    ASSERT_TRUE(grid && editor);
    const auto click = [&](int col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, col)).center());
        ASSERT_EQ(w.ticketCol(), col);
        ASSERT_TRUE(editor->isVisible());
    };
    responder.clear();
    for (int col : {ticketCol::Airline, ticketCol::From, ticketCol::To, ticketCol::Airline}) {
        SCOPED_TRACE(col);
        click(col);
        ASSERT_FALSE(HasFatalFailure());
        QTest::keyClicks(editor, "b");
        EXPECT_EQ(editor->text(), "b");
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), "");
    }
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // The cells left empty stay empty.
    for (int col : {ticketCol::From, ticketCol::To})
        EXPECT_EQ(w.GrdAirTickets.Grd(1, col), "");
}

} // namespace

namespace {

// The status list of a ticket row, after a click on its cell: Esc takes back what was typed into
// it and closes it, and the folder stays open and as it was; a status typed and Return is kept.
TEST_F(TicketFormTest, EscInTheStatusListTakesBackTheCellOnly) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(test::showFolderService(*f, 0));
    FolderWindow &w = f->window();
    w.GrdAirTickets.setGrd(1, ticketCol::Status, "OK");
    w.setBox("txtDestination", "NYC");
    const QString folderNo = w.box("txtFolder");
    auto *grid = f->findChild<QTableView *>("GrdAirTickets");
    auto *status = f->findChild<QComboBox *>("cmbAirTickStatus");
    ASSERT_TRUE(grid && status);
    const QRect cell = grid->visualRect(grid->model()->index(0, ticketCol::Status));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(status->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), status);
    QTest::keyClicks(status, "Pend");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Status), "Pending");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Status), "OK");
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(w.box("txtFolder"), folderNo);
    EXPECT_EQ(w.box("txtDestination"), "NYC");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // Left by a click on another cell after Esc, the cell keeps what it held.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, ticketCol::VLocator)).center());
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Status), "OK");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(status->isVisible());
    QTest::keyClicks(status, "Pend");
    QTest::keyClick(status, Qt::Key_Return);
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Status), "Pending");
    EXPECT_EQ(w.ticketCol(), ticketCol::VLocator);
}

// Return on the Payable opens the Vendor cell with the keyboard on its pick button; Esc there
// takes back that cell only, sent where the keyboard is, as a keyboard sends it.
TEST_F(TicketFormTest, EscOnTheVendorsPickButtonTakesBackTheCellOnly) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(test::showFolderService(*f, 0));
    FolderWindow &w = f->window();
    w.setBox("txtDestination", "NYC");
    const QString folderNo = w.box("txtFolder");
    auto *grid = f->findChild<QTableView *>("GrdAirTickets");
    auto *pick = f->findChild<QPushButton *>("BtnHGrd");
    ASSERT_TRUE(grid && pick);
    const QRect payable = grid->visualRect(grid->model()->index(0, ticketCol::Payable));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, payable.center());
    QTest::keyClicks(QApplication::focusWidget(), "120");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), pick);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(pick->isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(w.box("txtFolder"), folderNo);
    EXPECT_EQ(w.box("txtDestination"), "NYC");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, ticketCol::Payable), "120.00");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
}

} // namespace
