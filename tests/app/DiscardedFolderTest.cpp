// A folder the clerk left (Cancel and Yes, or the title bar's X) leaves nothing behind: the
// booking imported next from the easy menu starts a folder of its own, with none of what was typed.
#include "core/forms/FMain.h"
#include "core/forms/FToolbar.h"
#include "core/forms/Shutdown.h"
#include "core/session/YearContext.h"
#include "support/BooksAgree.h"
#include "support/GalileoBookings.h"
#include "support/ui/MainWindowFixture.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/import/forms/FRetrieve.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;
using platform::Answer;

namespace {

class DiscardedFolderTest : public test::MainWindowTestBase {
protected:
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        if (IsSkipped())
            return;
        setProgramEnder([] {});
        addUser(1, "admin", "admin-pw");
        giveRole(1, 1);
        addCompany("0001", "Alpha", "T");
        logIn(1, "admin");
        rt().vsCOCODE = "0001";
        rt().vsCHEAD = "Alpha";
        window = new FMain();
        rt().mainWindow = window;
        window->loadWindow();
        window->resize(1280, 800);
        window->show();
    }
    void TearDown() override {
        for (const char *name : {"FRetrieve", "FInvTravel", "FFolder", "FInvSubList"})
            FormRegistry::instance().unloadForm(name);
        delete FToolbar::instance();
        delete window;
        setProgramEnder({});
        test::MainWindowTestBase::TearDown();
    }

    static void click(QWidget *w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static QWidget *toolButton(QWidget *form, const char *action) {
        auto *bar = form->findChild<QToolBar *>("Toolbar1");
        auto *a = bar ? bar->findChild<QAction *>(action) : nullptr;
        return a ? bar->widgetForAction(a) : nullptr;
    }
    static travel::folder::forms::FFolder *folderForm() {
        return qobject_cast<travel::folder::forms::FFolder *>(
            FormRegistry::instance().loadedForm("FFolder"));
    }
    // The travel explorer's New, then Your Ref typed on the folder's first tab.
    void newFolderWithYourRef(const char *yourRef) {
        window->findChild<QAction *>("mnuTravel")->trigger();
        QWidget *explorer = FormRegistry::instance().loadedForm("FInvTravel");
        ASSERT_NE(explorer, nullptr);
        click(toolButton(explorer, "New"));
        auto *f = folderForm();
        ASSERT_TRUE(f && f->isVisible());
        auto *tabs = f->findChild<QTabWidget *>("SSFolder");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
        auto *po = f->findChild<QLineEdit *>("txtPO");
        ASSERT_TRUE(po->isVisible());
        click(po);
        QTest::keyClicks(po, yourRef);
        ASSERT_EQ(f->window().box("txtPO"), yourRef);
    }
    // Easy menu, Air, the booking's row, Upload: the retrieval list is modal, so its clicks are
    // sent once it shows.
    void importFromEasyMenu(const QString &locator) {
        auto *easy = FToolbar::instance() ? FToolbar::instance() : new FToolbar();
        easy->show();
        bool uploaded = false;
        QTimer::singleShot(0, [&] {
            auto *list = qobject_cast<travel::import::forms::FRetrieve *>(
                FormRegistry::instance().loadedForm("FRetrieve"));
            if (!list || !list->isVisible())
                return;
            for (int r = 1; r < list->Rows(); ++r)
                if (list->TextMatrix(r, 2) == locator) {
                    QTableView *grid = list->GrdRetrieve;
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(grid->model()->index(r - 1, 0)).center());
                    break;
                }
            QTest::mouseClick(list->cmdUpload, Qt::LeftButton);
            uploaded = true;
            if (list->isVisible())
                list->reject();
        });
        click(toolButton(easy, "Air"));
        ASSERT_TRUE(uploaded);
    }

    FMain *window = nullptr;
    qint64 lastUpload = 0;
};

// Your Ref typed into a new folder that the clerk then left: the next imported booking shows no
// Your Ref, so its folder and invoice get none. Leaving by Cancel asks first; a No keeps it.
TEST_F(DiscardedFolderTest, AFolderLeftBeforeAnImportLeavesNoYourRefToIt) {
    const struct {
        const char *name;
        bool byCancel; // else the title bar's X of its frame
        const char *locator;
    } leavings[] = {{"Cancel, Yes", true, "FLD001"}, {"title bar X", false, "FLD002"}};
    for (const auto &l : leavings) {
        SCOPED_TRACE(l.name);
        test::galileo::Booking booking;
        booking.locator = l.locator;
        test::galileo::stage(rt().voConData, booking, [this] { return ++lastUpload; });

        newFolderWithYourRef("FOLDER3");
        QPointer<travel::folder::forms::FFolder> left = folderForm();
        if (l.byCancel) {
            responder->queue(Answer::No);
            click(left->findChild<QPushButton *>("BtnCancel"));
            QCoreApplication::processEvents();
            ASSERT_TRUE(left && left->isVisible()); // No: the typed folder stays
            responder->queue(Answer::Yes);
            click(left->findChild<QPushButton *>("BtnCancel"));
        } else {
            auto *frame = qobject_cast<QMdiSubWindow *>(left->parentWidget());
            ASSERT_NE(frame, nullptr);
            frame->close();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(folderForm(), nullptr);

        responder->setDefault(Answer::No); // unlisted airline and city codes are not added
        importFromEasyMenu(QString::fromLatin1(l.locator));
        auto *f = folderForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->window().box("txtRcl"), QString::fromLatin1(l.locator));
        EXPECT_EQ(f->findChild<QLineEdit *>("txtPO")->text(), "");
        EXPECT_EQ(f->window().box("txtPO"), "");

        FormRegistry::instance().unloadForm("FFolder");
        responder->setDefault(Answer::Ok);
    }
    test::expectBooksAgree(rt().voConData, YearContext::fromRunTime());
}

} // namespace
