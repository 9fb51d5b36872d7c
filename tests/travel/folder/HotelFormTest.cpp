// The hotel tab's widgets: the pick lists' returns into the grid, the frame and the reservation
// dialog, and the hotel card without a picture.
#include "core/session/MessageCatalogue.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/FolderFormSteps.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/FHotelCRS.h"
#include "travel/folder/forms/FShowMeHotel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using namespace tarvik::travel::folder::forms;

namespace {

// Drives the hotel tab through its real widgets and checks what reaches the folder window's grid,
// boxes and tags. The fixture seeds a user and a supplier, then takes the folder form from the
// form registry. Pick lists are not opened: a test hands their chosen cells straight to the return
// tables, which write into whichever form the key names. The other tests send clicks and keys to
// the date box, the status list and the text editor, then read the cell back. A cell has to be in
// edit before a pick or a key can land in it.
class HotelFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is asked for
        // again before the database is touched.
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')");
        core::rt().viUID = 7;
        // A fixed working date keeps results repeatable: a check-out that is no date must fall
        // back to exactly 10/May/2026 in the last test.
        core::rt().vdProgramDate = QDate(2026, 5, 10);
        addParty(43, "RITZS", "Ritz Supplies", 1, 3);
        company().exec("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, COMMON) VALUES (43, "
                       "2, 10, 'Sales')");
    }
    // The form is unloaded by name before the base fixture tears down, so it does not outlive what
    // that fixture set up or carry its cells into the next test.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FFolder");
        CompanyFormTest::TearDown();
    }
    FFolder *folder() {
        return qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
    }
    // Stands in for a pick list closing with a chosen row. The first table is asked whether it
    // holds the form and key; otherwise the second runs without being asked, so a mistyped key
    // ends up there.
    void pick(const QString &form, const QString &key, const QStringList &cells) {
        core::ReturnContext ctx = core::makeReturnContext(form, key, nullptr);
        ctx.cells = cells;
        if (core::firstReturnTable().holds(ctx))
            core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
        else
            core::secondReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }
};

TEST_F(HotelFormTest, PicksComeBackIntoTheGridAndTheFrame) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    // The pick carries cells but no row number, so the cell in edit is what points the supplier at
    // row 1.
    w.GrdHotel.StartEdit(1, 0);
    auto *button = f->findChild<QPushButton *>("BtnH2Hotel");
    ASSERT_TRUE(button);
    pick("FFolder", "SuppHotel", {"Ritz Supplies", "RITZS", "43", "43"});
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::Supplier), "Ritz Supplies");
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::SupplierCode), "43");
    EXPECT_TRUE(button->isHidden());

    // The rate is the third cell and goes to txtEx1; the code "USD" goes to txtCurr1, and the name
    // "Dollar" is checked in neither.
    pick("FFolder", "SelCurr", {"Dollar", "USD", "1.2", "USD", "USD"});
    EXPECT_EQ(f->findChild<QLineEdit *>("txtEx1")->text(), "1.2");
    EXPECT_EQ(w.box("txtCurr1"), "USD");
    // In the frame the box shows the supplier's name while its tag holds the code 43, so both have
    // to be checked.
    pick("FFolder", "SelectHSupp", {"Ritz Supplies", "RITZS", "43", "43"});
    EXPECT_EQ(w.box("txtSupp"), "Ritz Supplies");
    EXPECT_EQ(HotelItems::of(w).tag("txtSupp"), "43");
    pick("FFolder", "txtPro", {"Games", "P1", "P1", "P1"});
    EXPECT_EQ(HotelItems::of(w).tag("txtPro"), "P1");
    EXPECT_EQ(w.box("txtPro"), "Games");
}

// The date cells take a typed date as well as the arrows; a payable left shows two places.
TEST_F(HotelFormTest, ADateIsTypedIntoItsCellAndAnAmountShowsTwoPlaces) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    // Qt reports a widget as visible only when its parents are too, so the form is shown and the
    // nested tabs are selected before the date box is asked for.
    f->show();
    FolderWindow &w = f->window();
    w.setChkItinerary(1, true);
    w.selectTab(FolderTabs::SSFolder, 1);
    w.selectTab(FolderTabs::sstBuy, 1);
    w.selectTab(FolderTabs::SSItinerary, 2);
    w.GrdHotel.StartEdit(1, hotelItemCol::DateIn);
    auto *date = f->findChild<QDateEdit *>("dtpHotel");
    ASSERT_TRUE(date && date->isVisible());
    QTest::keyClicks(date, "12/Jun/2026");
    // The text is checked before Return, which tells a key refused by the date box from a date
    // lost on its way to the grid.
    EXPECT_EQ(date->text(), "12/Jun/2026");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::DateIn), "12/Jun/2026");
    // The arrows step the date as before.
    w.GrdHotel.StartEdit(1, hotelItemCol::DateOut);
    ASSERT_TRUE(date->isVisible());
    // The date is set to 14 June so that one Up key has a known result, 15 June.
    date->setDate(QDate(2026, 6, 14));
    QTest::keyClick(date, Qt::Key_Up);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::DateOut), "15/Jun/2026");

    w.GrdHotel.StartEdit(1, hotelItemCol::Payable);
    auto *editor = f->findChild<QLineEdit *>("txtGrdHotel");
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, "250");
    // Moving to another cell ends the edit, and the typed "250" is then read back as "250.00".
    w.GrdHotel.StartEdit(1, hotelItemCol::HotelName);
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::Payable), "250.00");
}

TEST_F(HotelFormTest, TheReservationDialogTakesTheVendorAndItsBasis) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    FHotelCRS dialog(f->window(), f);
    dialog.fillFromRow(1, false);
    EXPECT_EQ(dialog.windowTitle(), "ss");
    pick("FHotelCRS", "SelectSupp", {"Ritz Supplies", "RITZS", "43", "43"});
    EXPECT_EQ(dialog.state().tag("txtVen"), "43");
    EXPECT_EQ(dialog.state().field("txtVenUCode"), "RITZS");
    // The basis is not among the picked cells: "Sales" comes from the supplier's commission row
    // added in SetUp.
    EXPECT_EQ(dialog.findChild<QComboBox *>("CmbCommOn")->currentText(), "Sales");
    pick("FHotelCRS", "SelCurr", {"Dollar", "USD", "1.2", "USD", "USD"});
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtCurr")->text(), "USD");
    // The dialog keeps the picked rate 1.2 in the tag of txtCurr, whose text shows only the code.
    EXPECT_EQ(dialog.state().tag("txtCurr"), "1.2");
}

TEST_F(HotelFormTest, AHotelWithoutAPictureShowsTheNotice) {
    company().exec("INSERT INTO HOTE101 (HID, HName, STAR) VALUES ('H1', 'Ritz', 4)");
    FShowMeHotel card;
    card.selRecords(company(), "H1", QString(), "Ritz");
    EXPECT_EQ(card.windowTitle(), "Show Me");
    EXPECT_EQ(card.txtHotel->text(), "Ritz");
    EXPECT_EQ(card.lblCap[1]->text(), "Category: 4");
    // The card is never shown, so isVisible would be false for any label; isHidden tells whether
    // the notice itself was hidden.
    EXPECT_FALSE(card.lblCap[5]->isHidden());
    EXPECT_EQ(card.lblCap[5]->text(), "No Image Found!");
    EXPECT_TRUE(card.imgHotel->pixmap().isNull());
}

} // namespace

namespace {

// The check-in and check-out by a click on the cell and typed keys: a whole date in figures or a
// day alone of the cell's month; Esc in the date box or the status list takes back that cell
// only, and the folder stays open and as it was.
TEST_F(HotelFormTest, TheDateCellsTakeAWholeTypedDateOrADayAndEscTakesBackTheCell) {
    FFolder *f = folder();
    ASSERT_TRUE(f);
    // A fatal failure inside a helper only leaves the helper; the macro also stops this test.
    ASSERT_NO_FATAL_FAILURE(test::showFolderService(*f, 1));
    FolderWindow &w = f->window();
    // The destination and folder number are markers: if Esc reached the form and cleared or closed
    // the folder, they would change.
    w.setBox("txtDestination", "PAR");
    const QString folderNo = w.box("txtFolder");
    platform::ScriptedResponder &boxes = responder;
    // As a person clicks: on the picker when it lies over the cell, else on the grid.
    const auto click = [f](int col) {
        QWidget *viewport = f->GrdHotel->viewport();
        // The view's model counts data rows from 0 and the grid from 1, so index row 0 is the cell
        // read as Grd(1, col).
        const QPoint at = f->GrdHotel->visualRect(f->GrdHotel->model()->index(0, col)).center();
        QWidget *over = viewport->childAt(at);
        if (over && over->isVisible())
            QTest::mouseClick(over, Qt::LeftButton, {}, over->mapFrom(viewport, at));
        else
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    };
    // The focus widget is asked for again at each key, because a key may open an editor that takes
    // the focus.
    const auto type = [](const char *keys) {
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(QApplication::focusWidget(), *k);
    };
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    namespace hic = hotelItemCol;
    struct Case {
        int col;
        const char *typed;
        const char *stored;
    };
    // The cases run in order on one row. "24" gives 24/Dec/2026 only because the case before left
    // December 2026 in the check-out.
    const Case cases[] = {
        {hic::DateIn, "20/12/2026", "20/Dec/2026"},
        {hic::DateOut, "23-12-2026", "23/Dec/2026"},
        {hic::DateOut, "24", "24/Dec/2026"}, // a day of the month the cell shows
        {hic::DateIn, "18/Dec/2026", "18/Dec/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        click(c.col);
        ASSERT_EQ(QApplication::focusWidget(), f->findChild<QDateEdit *>("dtpHotel"));
        type(c.typed);
        press(Qt::Key_Return);
        EXPECT_EQ(w.GrdHotel.Grd(1, c.col), c.stored);
    }
    // From 18 to 24 December is six nights, so the last accepted dates also reached the night
    // count.
    EXPECT_EQ(w.GrdHotel.Grd(1, hic::Nights), "6");
    // A typed text that is no date: message 54 and the working date, as a picked one.
    click(hic::DateOut);
    type("31/02/2026");
    press(Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{core::messageText(system(), 54, QStringLiteral("EN"))});
    EXPECT_EQ(w.GrdHotel.Grd(1, hic::DateOut), "10/May/2026");
    // Cleared so that the empty check after each Esc sees new messages only.
    boxes.clear();

    w.GrdHotel.setGrd(1, hic::Status, "OK");
    const struct {
        int col;
        const char *typed;
        const char *kept;
    } escapes[] = {{hic::DateIn, "25/12/2026", "18/Dec/2026"}, {hic::Status, "Pend", "OK"}};
    // The kept values are what the steps above left: 18 December from the last date case and "OK"
    // set directly. Each is read twice, after Esc and after leaving the cell, so a late write of
    // the dropped text would show.
    for (const auto &e : escapes) {
        SCOPED_TRACE(e.typed);
        click(e.col);
        type(e.typed);
        press(Qt::Key_Escape);
        EXPECT_EQ(w.GrdHotel.Grd(1, e.col), e.kept);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(w.box("txtFolder"), folderNo);
        EXPECT_EQ(w.box("txtDestination"), "PAR");
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        // Left by a click on another cell, the cell keeps what it held.
        click(hic::HotelName);
        EXPECT_EQ(w.GrdHotel.Grd(1, e.col), e.kept);
    }
}

} // namespace
