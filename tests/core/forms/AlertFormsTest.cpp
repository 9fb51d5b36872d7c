/*
 * Drives the alert windows against a company database: setting and editing an alert, picking its
 * action and user, adding action types, listing what is due and opening a folder from that list.
 * SetUp logs in anna as user 3 and adds action type 100, which the alerts below refer to. Windows
 * come by name from the FormRegistry singleton, so one left loaded would carry its contents into
 * the next test. Messages and questions go to the responder, which records their text and hands
 * back queued answers. An unloaded window is destroyed only when its deferred delete is delivered,
 * so tests flush before checking that it is gone.
 */
#include "TargetForms.h"

#include "core/forms/FAction.h"
#include "core/forms/FAlert.h"
#include "core/forms/FMain.h"
#include "core/forms/FSetAlert.h"
#include "core/session/DueAlerts.h"
#include "core/ui/AlertWindow.h"
#include "lookup/FInvSubList.h"
#include "support/AdministratorRight.h"
#include "support/ui/MainWindowFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;
using test::FolderForm;

namespace {

class AlertFormsTest : public test::MainWindowTestBase {
protected:
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        // A skip raised in the base SetUp only returns from that function; without this check the
        // lines below would still run.
        if (IsSkipped())
            return;
        rt().voConData = company();
        addUser(3, "anna", "pw");
        addUser(4, "bob", "pw");
        logIn(3, "anna");
        company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
    }
    void TearDown() override {
        // Unloaded before the base class tears down, while what the fixture set up for them is
        // still there.
        for (const char *name : {"FAlert", "FSetAlert", "FAction", "FFolder", "FInvSubList"})
            FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        test::MainWindowTestBase::TearDown();
    }
    // The folder window of a later subsystem, showing a folder.
    FolderForm *openFolder(const QString &folderNo) {
        // The factory stays registered after this call, so code under test that asks for FFolder
        // after an unload gets a new FolderForm from it.
        FormRegistry::instance().registerForm("FFolder", [] { return new FolderForm; });
        auto *folder = static_cast<FolderForm *>(FormRegistry::instance().form("FFolder"));
        folder->txtFolder->setText(folderNo);
        return folder;
    }
    // Shown as well as fetched, because tests tell a refused save from a finished one by whether
    // the window is still visible.
    FSetAlert *setAlert() {
        auto *f = qobject_cast<FSetAlert *>(FormRegistry::instance().form("FSetAlert"));
        f->show();
        return f;
    }
    // Delivers the pending deleteLater() calls at once. Without a running event loop they would
    // wait, and a QPointer to a closed window would not yet be null.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qint64 count(const char *sql) { return company().scalar(sql).toLongLong(); }
};

// Each click gets one field further than the last, which fixes the order of the checks: time, then
// action, then folder.
TEST_F(AlertFormsTest, SetAlertRefusesWithoutTimeActionOrFolder) {
    TARVIK_REQUIRE_DATABASE();
    FSetAlert *f = setAlert();
    EXPECT_EQ(f->windowTitle(), "Set Alert");
    EXPECT_EQ(f->cmbStatus->currentText(), "Open");
    EXPECT_EQ(f->dtpDate->date(), QDate::currentDate());

    f->cmdSaveAlert->click();
    EXPECT_EQ(responder->lastText(), "Set the time");
    EXPECT_EQ(responder->records().back().icon, platform::Icon::Information);

    f->txtTime->setText("1630");
    f->cmdSaveAlert->click();
    EXPECT_EQ(responder->lastText(), "Set the action");

    // With an action but no folder window: nothing is written, and the user is told.
    f->txtAction->setText("Call back");
    // The box's text is only the description; the action's ID travels in the dynamic property Tag,
    // so a test that skips the picker must set both.
    f->txtAction->setProperty("Tag", "100");
    f->cmdSaveAlert->click();
    EXPECT_EQ(responder->lastText(), "There is no folder open to set the alert on.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message"), 0);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(AlertFormsTest, NewAlertIsSavedAndClosesAnEditIsUpdatedAndStays) {
    TARVIK_REQUIRE_DATABASE();
    // The alert form has no folder box filled in here: the number saved in FOLDERNO comes from
    // this open window.
    FolderForm *folder = openFolder("10025");
    // A guarded pointer, since a successful first save destroys the window and a plain pointer
    // would dangle.
    QPointer<FSetAlert> f = setAlert();
    f->txtDesc->setText("Ring the hotel");
    f->txtTime->setText("930");
    f->txtAction->setText("Call back");
    f->txtAction->setProperty("Tag", "100");
    f->TxtASSIGNED->setText("bob");
    f->cmdSaveAlert->click();
    EXPECT_EQ(responder->lastText(), "Alert saved.");
    // Saving also makes the open folder window select its folder again, once for each save.
    EXPECT_EQ(folder->calls, QStringList{"fnSelectFolderDetails 10025"});
    flushDeletes();
    EXPECT_TRUE(f.isNull()); // closed and unloaded
    const auto row = company().row("SELECT * FROM Message");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("FOLDERNO"), "10025");
    // Typed as 930 and stored as 0930: the time is padded to four digits, the HHmm form that the
    // due alerts below use.
    EXPECT_EQ(row->text("ALERTTIME"), "0930");
    // USERID is the user who is logged in, not the one the alert is assigned to.
    EXPECT_EQ(row->integer("USERID"), 3);
    EXPECT_EQ(row->text("ASSIGNED"), "bob");

    // The folder's history opens the alert for editing.
    f = setAlert();
    EXPECT_TRUE(f->txtID->text().isEmpty()); // a fresh window
    // An ID in this box turns Save into an update; the first save, with the box empty, inserted a
    // row.
    f->txtID->setText(row->text("ID"));
    f->txtDesc->setText("Hotel rang back");
    f->txtTime->setText("1645");
    f->txtAction->setText("Call back");
    f->txtAction->setProperty("Tag", "100");
    setControlText(f->cmbStatus, "Closed");
    f->cmdSaveAlert->click();
    EXPECT_EQ(responder->lastText(), "Alert updated.");
    // Flushed before the check, so that a delete already posted by the save would show up as a
    // null pointer.
    flushDeletes();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(folder->calls.size(), 2);
    // Still one row: the edit changed the stored alert and did not add a second.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Message"), 1);
    EXPECT_EQ(company().scalar("SELECT STATUS FROM Message").toString(), "Closed");
}

TEST_F(AlertFormsTest, PickersFillTheBoxAndItsTagFromTheLookupList) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (101, 'Visa', 'U')");
    FSetAlert *f = setAlert();
    // Must be called before the click that opens the list. The click returns only after a line is
    // chosen, so the choice is queued on a zero timer and runs in the event loop while the list is
    // open.
    auto choose = [](int line) {
        QTimer::singleShot(0, [line] {
            auto *list = qobject_cast<lookup::FInvSubList *>(
                FormRegistry::instance().loadedForm("FInvSubList"));
            ASSERT_NE(list, nullptr);
            // System action types are not offered.
            for (int row = 1; row < list->gridRows(); ++row)
                EXPECT_NE(list->textMatrix(row, 0), "Folder Saved");
            list->setCurrentLine(line);
            list->BtnFinish_Click();
        });
    };
    choose(2);
    f->BtnAction_Click();
    EXPECT_FALSE(f->txtAction->text().isEmpty());
    // Looking the Tag up again proves that ID and text belong to the same row, whatever order the
    // list shows its lines in.
    const qint64 actionId = f->txtAction->property("Tag").toLongLong();
    EXPECT_EQ(
        company().scalar("SELECT DESCRIPTION FROM Action WHERE ID = ?", {actionId}).toString(),
        f->txtAction->text());

    choose(1);
    f->BtnUser_Click(); // the users are read on the system connection
    const qint64 uid = f->TxtASSIGNED->property("Tag").toLongLong();
    EXPECT_EQ(system().scalar("SELECT UNAME FROM USERS WHERE UID = ?", {uid}).toString(),
              f->TxtASSIGNED->text());
}

TEST_F(AlertFormsTest, ActionTypeNeedsItsRightAndTakesTheNextUserId) {
    TARVIK_REQUIRE_DATABASE();
    // Removes the row from SetUp, so that no type 'U' action is left and the form offers 100 as
    // the first ID.
    company().exec("DELETE FROM Action WHERE TYPE = 'U'");
    auto open = [] {
        auto *f = qobject_cast<FAction *>(FormRegistry::instance().form("FAction"));
        f->show();
        return f;
    };
    FAction *f = open();
    EXPECT_EQ(f->txtID->text(), "100");
    f->txtDesc->setText("Visa check");
    f->BtnSave->click();
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    // The refusal must come before the insert, not just show a message.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Action WHERE TYPE = 'U'"), 0);

    // Granted while the window is open: the same window, with the text already typed, can then
    // save.
    addRole(5, {FAction::SaveModuleId});
    giveRole(3, 5);
    // Another user saves 100 while this window still shows it.
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Theirs', 'U')");
    f->BtnSave->click();
    EXPECT_EQ(responder->lastText(), "Action saved.");
    // The ID is settled at save time and not when the window opened: 100 was shown, but it is
    // taken by then, so the row gets 101 and the box follows.
    EXPECT_EQ(f->txtID->text(), "101");
    EXPECT_EQ(company().scalar("SELECT DESCRIPTION FROM Action WHERE ID = 101").toString(),
              "Visa check");
    EXPECT_TRUE(f->savedMark());

    // Any key starts the next type: cleared, next id, the key typed into the description.
    QTest::keyClick(f->BtnSave, Qt::Key_P);
    EXPECT_FALSE(f->savedMark());
    EXPECT_EQ(f->txtID->text(), "102");
    EXPECT_EQ(f->txtDesc->text(), "p");

    // Cancel asks first.
    responder->queue(platform::Answer::No);
    f->BtnCancel->click();
    EXPECT_EQ(responder->lastText(), "Do you want to exit this form?");
    EXPECT_TRUE(f->isVisible());
    responder->queue(platform::Answer::Yes);
    f->BtnCancel->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(AlertFormsTest, DueAlertsFillTheAlertWindowAndClosingItMarksTheLook) {
    TARVIK_REQUIRE_DATABASE();
    const QDateTime now = QDateTime::currentDateTime();
    // The current minute, so these alerts are due at the earliest moment they can be.
    const QString due = now.time().toString("HHmm");
    struct Alert {
        const char *details;
        QString time;
        const char *status, *assigned, *folder;
    };
    // Three of the six belong in anna's list: one assigned to nobody, one whose assignee is only
    // spaces, which counts as nobody, and her own. The others drop out for another assignee, the
    // status Closed, and a time of "0", although "0000" is accepted as midnight.
    const Alert alerts[] = {
        {"for everyone", due, "Open", "", "10025"}, {"blank", "0000", "WIP", "  ", ""},
        {"mine", due, "Assigned", "anna", "10026"}, {"bob's", due, "Open", "bob", "1"},
        {"closed", "0000", "Closed", "anna", "2"},  {"not a time", "0", "Open", "anna", "3"},
    };
    for (const Alert &a : alerts)
        company().exec("INSERT INTO Message (FOLDERNO, ACTIONID, DETAILS, ALERTDATE, ALERTTIME, "
                       "STATUS, ASSIGNED) VALUES (?, 100, ?, ?, ?, ?, ?)",
                       {a.folder, a.details, now.date(), a.time, a.status, a.assigned});
    ShowTodaysAlerts();
    // loadedForm does not create a window, so a non-null result shows that the look itself opened
    // it.
    auto *alert = qobject_cast<FAlert *>(FormRegistry::instance().loadedForm("FAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), "Alert...");
    QStringList details;
    for (int row = 0; row < alert->GrdAlert->rowCount(); ++row) {
        details << alert->GrdAlert->item(row, 1)->text();
        EXPECT_EQ(alert->GrdAlert->item(row, 0)->text(), "Call back");
    }
    // Sorted because the test is about which alerts are listed, not their order.
    details.sort();
    EXPECT_EQ(details, (QStringList{"blank", "for everyone", "mine"}));

    // An impossible time of day, so that the value checked below can only have been written by the
    // close.
    rt().vvLastAlertCheck = -1;
    alert->close();
    EXPECT_NEAR(double(rt().vvLastAlertCheck), double(secondsSinceMidnight()), 2);
}

TEST_F(AlertFormsTest, TheMainWindowsNextLookListsWhatFellDue) {
    TARVIK_REQUIRE_DATABASE();
    qint64 ms = 0;
    FMain *w = mainWindow();
    // The clock reads a local variable, so ten minutes pass by adding to ms and the test need not
    // wait.
    w->setAlertClock(AlertClock([&ms] { return ms; }));
    const QDateTime now = QDateTime::currentDateTime();
    company().exec("INSERT INTO Message (FOLDERNO, ACTIONID, DETAILS, ALERTDATE, ALERTTIME, "
                   "STATUS, ASSIGNED) VALUES ('10025', 100, 'Ring back', ?, ?, 'Open', '')",
                   {now.date(), now.time().toString("HHmm")});
    w->alertTimerTick(); // the count starts
    ms += 600 * 1000;
    w->alertTimerTick();
    // At exactly 600,000 ms nothing is listed yet; the tick at 601,000 ms opens the window.
    EXPECT_EQ(FormRegistry::instance().loadedForm("FAlert"), nullptr);
    ms += 1000;
    w->alertTimerTick();
    auto *alert = qobject_cast<FAlert *>(FormRegistry::instance().loadedForm("FAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    ASSERT_EQ(alert->GrdAlert->rowCount(), 1);
    EXPECT_EQ(alert->GrdAlert->item(0, 1)->text(), "Ring back");
    EXPECT_EQ(alert->GrdAlert->item(0, 6)->text(), "10025");
    // Deleted while ms still exists, because the window's clock holds a reference to it.
    delete w;
}

TEST_F(AlertFormsTest, DoubleClickOnARowWithAFolderOpensItAfresh) {
    TARVIK_REQUIRE_DATABASE();
    test::administrator(system(), core::rt().viUID); // a user who may open folders
    // Already open on another folder, to show that the double-click replaces the window and does
    // not reuse it.
    FolderForm *stale = openFolder("999");
    QPointer<FolderForm> staleGuard(stale);
    // The last value of a row is its folder number, empty in the first and 10025 in the second.
    ASSERT_TRUE(
        showAlertRows({{"Call back", "a", QDate::currentDate(), "0900", "", "Open", ""},
                       {"Call back", "b", QDate::currentDate(), "0900", "", "Open", "10025"}}));
    auto *alert = qobject_cast<FAlert *>(FormRegistry::instance().loadedForm("FAlert"));
    ASSERT_NE(alert, nullptr);
    alert->GrdAlert_DblClick(0); // no folder number: nothing
    EXPECT_TRUE(alert->isVisible());
    EXPECT_FALSE(staleGuard.isNull());

    alert->GrdAlert_DblClick(1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(FormRegistry::instance().loadedForm("FAlert")); // hidden, still loaded
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(staleGuard.isNull()); // the folder window was unloaded first
    auto *folder = qobject_cast<FolderForm *>(FormRegistry::instance().loadedForm("FFolder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->isVisible());
    // A single call, for 10025, on a window that started with an empty record.
    EXPECT_EQ(folder->calls, QStringList{"fnSelectFolderDetails 10025"});
}

} // namespace
