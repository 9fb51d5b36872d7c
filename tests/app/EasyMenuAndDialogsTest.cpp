/*
 * Checks the easy menu's buttons and rights, the date dialog's two modes and the image gallery's
 * folder limits and returned paths. The menu and date tests work through the shared run-time state
 * in rt(): the fixtures set the session or year there, the windows read it and change it, and the
 * tests read the result. Messages are caught by the responder, and ending the program is replaced
 * by a counter.
 */
#include "core/forms/FDate.h"
#include "core/forms/FImageList.h"
#include "core/forms/FMain.h"
#include "core/forms/FToolbar.h"
#include "core/forms/Shutdown.h"
#include "support/ui/MainWindowFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;
using platform::Answer;

namespace {

class EasyMenuTest : public test::MainWindowTestBase {
protected:
    // The base SetUp may skip the test, and a skip there only returns from that function, so this
    // one has to check and stop by itself. The clerk's role holds the right "01" and nothing below
    // it, which the reports test relies on.
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        if (IsSkipped())
            return;
        setProgramEnder([this] { ++ended; });
        addUser(7, "clerk", "pw");
        addRole(2, {"01"});
        giveRole(7, 2);
        logIn(7, "clerk");
        rt().vsCHEAD = "Alpha Travel";
        mainWindow();
    }
    // The forms go first, then the easy menu and the main window. The program ender captures this
    // fixture, so it is cleared before the fixture is destroyed. Deleting the easy menu does no
    // harm when a test made none, since deleting null does nothing.
    void TearDown() override {
        FormRegistry::instance().unloadForm("FFolder");
        FormRegistry::instance().unloadForm("FInvTravelRPt");
        delete FToolbar::instance();
        delete mainWindow();
        setProgramEnder({});
        test::MainWindowTestBase::TearDown();
    }
    int ended = 0;
};

TEST_F(EasyMenuTest, CaptionAndTheCloseBoxIsRefused) {
    auto *easy = new FToolbar();
    easy->show();
    EXPECT_EQ(easy->windowTitle(), "Tarvik Easy Menu [Alpha Travel]");
    EXPECT_TRUE(rt().vbEasyMenu);
    EXPECT_TRUE(easy->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QStringList tips;
    for (QAction *a : easy->Toolbar1->actions())
        tips << a->toolTip();
    EXPECT_EQ(tips,
              (QStringList{"Air", "Manual Folder", "Search", "Reports", "Tarvik", "Help", "Exit"}));
    // The close box is ignored: the menu stays visible and the ender has not run. Only the Exit
    // button below raises the count to 1.
    easy->close();
    EXPECT_TRUE(easy->isVisible());
    EXPECT_EQ(ended, 0);
    easy->buttonClick("Exit");
    EXPECT_EQ(ended, 1);
}

TEST_F(EasyMenuTest, ReportsNeedTheirRightButTheFolderOpensForEveryone) {
    // Both forms are registered before the button states are refreshed, so the refresh can take
    // them into account.
    standIn("FInvTravelRPt");
    standIn("FFolder");
    auto *easy = new FToolbar();
    easy->show();
    easy->refreshButtonStates();

    // Holding "01" does not bring "01.11" with it. The refusal comes before anything else happens:
    // the menu is not rolled up and the report form is not loaded.
    easy->buttonClick("Reports"); // the clerk lacks "01.11"
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    EXPECT_FALSE(easy->isRolledUp());
    EXPECT_EQ(loaded("FInvTravelRPt"), nullptr);

    easy->buttonClick("Folder");
    EXPECT_TRUE(easy->isRolledUp());
    EXPECT_NE(loaded("FFolder"), nullptr);
    EXPECT_FALSE(mainWindow()->TBar->isVisible()); // a bare frame around the folder
    EXPECT_FALSE(rt().vbEasyMenuAir);

    easy->buttonClick("Tarvik");
    EXPECT_TRUE(rt().vbFullMenu);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(mainWindow()->command("mnufile")->isVisible());
}

class DateDialogTest : public test::MainWindowTestBase {
protected:
    // The year runs from 1 April 2026 to 31 March 2027, and the report period starts out equal to
    // it, so any change a dialog makes can be seen.
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        if (IsSkipped())
            return;
        RunTimeState &s = rt();
        s.vdSDATE = s.vdReportFrom = QDate(2026, 4, 1);
        s.vdEDATE = s.vdReportTo = QDate(2027, 3, 31);
        s.vdProgramDate = QDate(2026, 6, 15);
    }
};

TEST_F(DateDialogTest, WorkingDateOutsideTheYearIsRefusedAndTheDialogCloses) {
    FDate dialog;
    dialog.setMode(FDate::Mode::WorkingDate);
    dialog.show();
    EXPECT_FALSE(dialog.FrameSDateEDate->isVisible());
    EXPECT_EQ(dialog.dtpCrrDate->text(), "15/06/2026");
    // 1 January 2030 lies after the year's end, so the working date stays at 15 June. The dialog
    // closes all the same, which is why the accepted date needs a second dialog.
    dialog.dtpCrrDate->setText("01/01/2030");
    QTest::keyClick(dialog.dtpCrrDate, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), "Date should be within the Financial Year.");
    EXPECT_EQ(rt().vdProgramDate, QDate(2026, 6, 15));
    EXPECT_FALSE(dialog.isVisible());

    FDate again;
    again.setMode(FDate::Mode::WorkingDate);
    again.show();
    // Dates are read day first: this is 2 January 2027, inside the year, not 1 February.
    again.dtpCrrDate->setText("02/01/2027");
    QTest::keyClick(again.dtpCrrDate, Qt::Key_Return);
    EXPECT_EQ(rt().vdProgramDate, QDate(2027, 1, 2));
}

TEST_F(DateDialogTest, ReportPeriodIsStoredByOkAndKeptByEsc) {
    {
        // Both halves type the same two dates, so the only difference is how the dialog is left:
        // Esc drops them and the button stores them.
        FDate dialog;
        dialog.setMode(FDate::Mode::ReportPeriod);
        dialog.show();
        dialog.DtpStart->setText("01/03/2027");
        dialog.DtpEnd->setText("01/05/2026");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(rt().vdReportFrom, QDate(2026, 4, 1));
        EXPECT_EQ(rt().vdReportTo, QDate(2027, 3, 31));
    }
    FDate dialog;
    dialog.setMode(FDate::Mode::ReportPeriod);
    dialog.show();
    dialog.DtpStart->setText("01/03/2027");
    dialog.DtpEnd->setText("01/05/2026");
    dialog.Command1->click();
    // A start after the end is accepted as it stands.
    EXPECT_EQ(rt().vdReportFrom, QDate(2027, 3, 1));
    EXPECT_EQ(rt().vdReportTo, QDate(2026, 5, 1));
}

TEST(GalleryTest, StaysInsideItsRootAndReturnsPathsRelativeOrFull) {
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath("Gallery");
    QDir().mkpath(root + "/Rome");
    QPixmap big(300, 100), small(50, 40);
    big.fill(Qt::red);
    small.fill(Qt::blue);
    ASSERT_TRUE(big.save(root + "/Rome/colosseum.png"));
    ASSERT_TRUE(small.save(root + "/small.png"));

    FImageList gallery;
    // The blanks after the root are deliberate: the checks below expect the gallery to work from
    // the plain folder path.
    gallery.prepare(root + "  ", "Select Hotel Image", 4500, 1000, "FHMaster", "txtIMAGE", false);
    EXPECT_EQ(gallery.windowTitle(), "Select Hotel Image");
    gallery.changeDirectory(root + "/..");
    EXPECT_EQ(gallery.currentDirectory(), QFileInfo(root).canonicalFilePath());
    // This path begins inside the root but resolves to its parent, so comparing only the start of
    // the text would let it through. Both attempts leave the gallery at the root.
    gallery.changeDirectory(root + "/Rome/../..");
    EXPECT_EQ(gallery.currentDirectory(), QFileInfo(root).canonicalFilePath());
    gallery.changeDirectory(root + "/Rome");
    // No picture was clicked: the folder's one image is already the result. With the last argument
    // of prepare false, the path is relative to the root and starts with a slash; with true, as
    // below, it is the full path.
    EXPECT_EQ(gallery.result(), "/Rome/colosseum.png");

    gallery.prepare(root, "Select Company Logo", 4500, 1000, "FCompPreference", "cmdComLogo", true);
    EXPECT_EQ(gallery.result(), QFileInfo(root).canonicalFilePath() + "/small.png");

    // Integer division makes these sizes 66 by 53, which is not stretched, and 200 by 66, which
    // is.
    EXPECT_FALSE(FImageList::stretches({1000 / 15, 800 / 15}));
    EXPECT_TRUE(FImageList::stretches({3000 / 15, 1000 / 15}));
}

} // namespace
