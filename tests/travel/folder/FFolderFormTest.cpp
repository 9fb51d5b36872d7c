// The folder window's widgets over FolderWindow: the lock as the controls show it, the callers that
// reach the window by name, the pick-list returns, the keyboard, launch mode and the options frame.
#include "core/forms/Shutdown.h"
#include "core/session/MessageCatalogue.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/AdministratorRight.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/ServiceGrids.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/FrmHistory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using namespace tarvik::travel::folder::forms;
using platform::Answer;

namespace {

class FFolderFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')");
        test::administrator(system(), 7); // she may open folders
        core::rt().viUID = 7;
        core::rt().vdProgramDate = QDate(2026, 5, 10);
        addParty(17, "ACME", "Acme Travel", 0, 2);
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, DESTINAION, FOLDERDATE) "
                       "VALUES ('60', 2, 'ROM', '2026-05-01')");
        core::forms::setProgramEnder([this] { ++programEnds; });
    }
    void TearDown() override {
        core::forms::setProgramEnder({});
        core::FormRegistry::instance().unloadForm("FDetails");
        core::FormRegistry::instance().unloadForm("FFolder");
        CompanyFormTest::TearDown();
    }
    FFolder *folder() {
        return qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
    }
    QWidget *named(const QString &name, int index = -1) {
        return core::callerControl(*folder(), name, index);
    }
    // A pick-list choice returned to a caller as the list returns it: the first table, then the
    // second.
    void pick(const QString &form, const QString &key, const QStringList &cells) {
        core::ReturnContext ctx = core::makeReturnContext(form, key, nullptr);
        ctx.cells = cells;
        if (core::firstReturnTable().holds(ctx))
            core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
        else
            core::secondReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }

    int programEnds = 0;
};

TEST_F(FFolderFormTest, TheControlsShowTheWindowAndTheLockOfAnInvoicedFolder) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtFolder->text(), "1");
    EXPECT_EQ(f->SSFolder->tabText(0), "No:1");
    EXPECT_EQ(f->cmbStatus->currentText(), "Open");
    EXPECT_EQ(f->txtBookedBy[0]->text(), "ann");
    EXPECT_EQ(core::readText(f, "DtpDate"), "10/May/2026");
    EXPECT_TRUE(f->SSItinerary->isHidden());

    // Typing goes to the window; the window's rules come back into the controls.
    QTest::keyClicks(f->txtPartyUserCode, "ACME");
    EXPECT_EQ(f->window().box("txtPartyCode"), "17");
    EXPECT_EQ(f->txtCustomerName->text(), "Acme Travel");
    f->chkItinerary[1]->click();
    EXPECT_FALSE(f->SSItinerary->isHidden());
    EXPECT_TRUE(f->SSItinerary->isTabVisible(2));
    EXPECT_FALSE(f->SSItinerary->isTabVisible(0));
    EXPECT_EQ(f->SSItinerary->currentIndex(), 2);

    // The explorer and the alerts load by name; an invoiced folder locks all but a few inputs.
    core::callMember(f, "fnSelectFolderDetails", {QStringLiteral("60")});
    EXPECT_EQ(f->cmbStatus->currentText(), "Invoiced");
    EXPECT_EQ(f->txtFolder->text(), "60");
    for (const char *locked : {"txtPartyUserCode", "txtCustomerName", "cmbStatus", "txtNoofPass"})
        EXPECT_FALSE(named(locked)->isEnabled()) << locked;
    EXPECT_FALSE(named("txtBookedBy", 0)->isEnabled());
    EXPECT_FALSE(named("chkItinerary", 3)->isEnabled());
    for (const char *open : {"txtNotes", "txtNotesPrint", "txtAddress", "txtPO", "txtFolderSearch"})
        EXPECT_TRUE(named(open)->isEnabled()) << open;
    EXPECT_TRUE(f->BtnCancel->isEnabled());

    // The party record rebuilds the address of the folder's customer by name.
    ASSERT_TRUE(core::writeControlText(named("txtAddress"), "New Road 1", core::TextWrite::Strict));
    EXPECT_EQ(f->window().box("txtAddress"), "New Road 1");

    // Cancel on the stored folder: a new one, every input enabled again.
    f->BtnCancel->click();
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(f->cmbStatus->currentText(), "Open");
    EXPECT_TRUE(named("txtPartyUserCode")->isEnabled());
    EXPECT_EQ(f->txtFolder->text(), "1");
}

// A folder number typed into the number box and Return loads that folder; a number without a
// folder, the proposed one of a new folder included, leaves the window as it is.
TEST_F(FFolderFormTest, AFolderNumberTypedAndReturnLoadsTheFolder) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    f->txtPO->setText("REF1");
    QTest::keyClick(f->txtFolder, Qt::Key_Return);
    EXPECT_EQ(f->txtFolder->text(), "1");
    EXPECT_EQ(f->txtPO->text(), "REF1");
    f->txtFolder->setText("99");
    QTest::keyClick(f->txtFolder, Qt::Key_Return);
    EXPECT_EQ(f->txtPO->text(), "REF1");
    EXPECT_EQ(f->cmbStatus->currentText(), "Open");

    f->txtFolder->selectAll();
    QTest::keyClicks(f->txtFolder, "60");
    QTest::keyClick(f->txtFolder, Qt::Key_Return);
    EXPECT_EQ(f->txtFolder->text(), "60");
    EXPECT_EQ(f->cmbStatus->currentText(), "Invoiced");
    EXPECT_EQ(f->SSFolder->tabText(0), "No:60");
    EXPECT_EQ(f->txtPO->text(), "");
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(FFolderFormTest, PickListChoicesComeBackIntoTheHeaderAndTheOptions) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (1, 'PAR', 'Paris')");
    pick("FFolder", "SelectCust", {"Acme Travel", "ACME", "17", "00017"});
    EXPECT_EQ(f->txtPartyCode->text(), "17");
    EXPECT_EQ(f->txtPartyUserCode->text(), "ACME");
    pick("FFolder", "SelectDest", {"Paris", "PAR", "1", "1"});
    EXPECT_EQ(f->txtArrivalPt->text(), "PAR");
    EXPECT_EQ(f->window().box("txtDestination"), "Paris");
    pick("FFolder", "SelectUsers", {"bob", "8", "8", "8"});
    EXPECT_EQ(f->window().box("txtBookedBy(0)"), "bob");
    pick("FFolder", "SelectBranch", {"London", "LON", "LON", "LON"});
    EXPECT_EQ(f->txtBookedBy[1]->text(), "LON");
    pick("FFolder", "SelectBusinessarea", {"Leisure", "LEI", "LEI", "LEI"});
    EXPECT_EQ(f->window().box("txtBookedBy(2)"), "LEI");
    f->txtNotesPrint->setPlainText("Note");
    pick("FFolder", "SelectCanMes", {"Visa", "3", "Visa needed", "3"});
    pick("FFolder", "SelectCanMes", {"Visa", "3", "Visa needed", "3"});
    EXPECT_EQ(f->window().box("txtNotesPrint"), "NoteVisa needed\r\n\r\nVisa needed\r\n\r\n");

    // The options frame: what the window holds, and OK hands the values back.
    core::callMember(f, "fnSelectFolderDetails", {QStringLiteral("60")});
    FDetails *details = FDetails::loaded();
    ASSERT_TRUE(details && details->frame("FrmHistory"));
    fillFolderOptions(*details, f->window().optionsForDetails());
    auto *quotes = details->findChild<QCheckBox *>("chkQuotesonly");
    EXPECT_FALSE(quotes->isEnabled()); // invoiced
    EXPECT_EQ(core::readText(details, "txtOptdate"), "");
    pick("FDetails", "SelectMarketingcode", {"Web", "WEB", "WEB", "WEB"});
    core::writeText(details, "txtOptdate", "20/Jun/2026");
    details->findChild<QCheckBox *>("chkTicketDelivered")->setChecked(true);
    details->findChild<QPushButton *>("cmdHisOK")->click();
    EXPECT_EQ(f->window().MCID, "WEB");
    EXPECT_EQ(f->window().Optdate, QDate(2026, 6, 20));
    EXPECT_EQ(f->window().TicketDelivered, 1);
}

TEST_F(FFolderFormTest, TheKeyboardTableAndLaunchMode) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    // The explorer passes F6 on: the bookings on the ticket tab when Air is ticked.
    f->chkItinerary[0]->click();
    core::callMember(f, "Form_KeyDown", {117, 0});
    EXPECT_EQ(f->SSFolder->currentIndex(), 1);
    EXPECT_EQ(f->sstBuy->currentIndex(), 1);
    EXPECT_EQ(f->SSItinerary->currentIndex(), 1);

    // Esc on a new folder asks before closing; No keeps everything.
    f->txtPO->setText("REF1");
    responder.queue(Answer::No);
    QTest::keyClick(f->txtPO, Qt::Key_Escape);
    EXPECT_EQ(responder.lastText(), core::messageText(system(), 1, "EN"));
    EXPECT_EQ(f->txtPO->text(), "REF1");
    // Enter moves on from a box, and adds a line in the notes.
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->txtPO->setFocus();
    QTest::keyClick(f->txtPO, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), f->txtPO);
    f->txtNotes->setFocus();
    QTest::keyClick(f->txtNotes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtNotes);
    EXPECT_EQ(f->window().box("txtNotes"), "\r\n");

    // Launch mode: the program start marks the window; Cancel on the shown folder ends the program,
    // once.
    f->setProperty("FromAlertOpen", true);
    f->fnSelectFolderDetails("60");
    f->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(FFolderFormTest, DetailsFramesRegisteredElsewhereAreShownOneAtATime) {
    FDetails::registerDetailsFrame("FrmTest", [](FDetails &d) { return new QWidget(&d); });
    FDetails details;
    ASSERT_TRUE(details.frame("FrmTest") && details.frame("FrmHistory"));
    QTimer::singleShot(0, &details, [&] {
        EXPECT_TRUE(details.frame("FrmTest")->isVisible());
        EXPECT_FALSE(details.frame("FrmHistory")->isVisible());
        details.reject();
    });
    details.showFrame("FrmTest");
}

// The car grid's pick list and item dialog as the user meets them: the supplier comes back into
// the row; Esc and Cancel leave the row as it was, Save writes the dialog's fields.
TEST_F(FFolderFormTest, TheCarItemDialogWritesTheRowOnlyOnSave) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    addParty(31, "HZ", "Hertz", 1, 2);
    core::STDGRID &car = f->window().GrdCar;
    car.StartEdit(1, 0);
    pick("FFolder", "SuppCar", {"Hertz", "HZ", "31", "31"});
    EXPECT_EQ(car.Grd(1, 0), "Hertz");
    EXPECT_EQ(car.Grd(1, 12), "31");
    EXPECT_EQ(car.Col(), 1);
    car.setGrd(1, 1, "Compact");

    const auto openAndThen = [&](std::function<void(FDetails &)> then) {
        QTimer::singleShot(0, f, [then] {
            FDetails *details = FDetails::loaded();
            ASSERT_TRUE(details && details->frame("FrmCar")->isVisible());
            then(*details);
        });
        f->window().services().editorDoubleClicked(FolderGrid::GrdCar);
        // The closed dialog is let go at the next turn of the event loop.
        QApplication::processEvents();
    };
    openAndThen([](FDetails &d) {
        EXPECT_EQ(core::readText(&d, "txtCarSupplier"), "Hertz");
        EXPECT_EQ(core::readText(&d, "txtCarUCode"), "HZ");
        EXPECT_EQ(d.findChild<QComboBox *>("CmbCarCommOn")->currentText(), "Purchase");
        core::writeText(&d, "txtCarType", "Estate");
        QTest::keyClick(d.findChild<QWidget *>("txtCarType"), Qt::Key_Escape);
    });
    EXPECT_EQ(car.Grd(1, 1), "Compact");
    openAndThen([](FDetails &d) {
        QTest::keyClicks(d.findChild<QLineEdit *>("txtCarType"), "X");
        d.findChild<QPushButton *>("cmdCarCancel")->click();
    });
    EXPECT_EQ(car.Grd(1, 1), "Compact");
    openAndThen([this](FDetails &d) {
        auto *type = d.findChild<QLineEdit *>("txtCarType");
        type->clear();
        QTest::keyClicks(type, "Estate");
        pick("FDetails", "SuppCar", {"Hertz", "HZ", "31", "31"});
        auto *lc = d.findChild<QLineEdit *>("txtCarLC");
        lc->clear();
        QTest::keyClicks(lc, "40");
        QTest::keyClick(lc, Qt::Key_Return); // leaves the box: Amount in HC at par
        EXPECT_EQ(core::readText(&d, "txtCarHC"), "40.00");
        d.findChild<QPushButton *>("cmdCarSave")->click();
    });
    EXPECT_EQ(car.Grd(1, 1), "Estate");
    EXPECT_EQ(car.Grd(1, carCol::Payable), "40.00");
    EXPECT_EQ(car.Grd(1, carCol::AmountLc), "40.00");
}

} // namespace
