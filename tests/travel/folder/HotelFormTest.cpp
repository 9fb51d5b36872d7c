// The hotel tab's widgets: the pick lists' returns into the grid, the frame and the reservation
// dialog, and the hotel card without a picture.
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/FHotelCRS.h"
#include "travel/folder/forms/FShowMeHotel.h"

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

class HotelFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')");
        core::rt().viUID = 7;
        core::rt().vdProgramDate = QDate(2026, 5, 10);
        addParty(43, "RITZS", "Ritz Supplies", 1, 3);
        company().exec("INSERT INTO QEL0002TYPE (PRTYCODE, PMCODE, DEFFCOMM, COMMON) VALUES (43, "
                       "2, 10, 'Sales')");
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FFolder");
        CompanyFormTest::TearDown();
    }
    FFolder *folder() {
        return qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
    }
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
    w.GrdHotel.StartEdit(1, 0);
    auto *button = f->findChild<QPushButton *>("BtnH2Hotel");
    ASSERT_TRUE(button);
    pick("FFolder", "SuppHotel", {"Ritz Supplies", "RITZS", "43", "43"});
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::Supplier), "Ritz Supplies");
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::SupplierCode), "43");
    EXPECT_TRUE(button->isHidden());

    pick("FFolder", "SelCurr", {"Dollar", "USD", "1.2", "USD", "USD"});
    EXPECT_EQ(f->findChild<QLineEdit *>("txtEx1")->text(), "1.2");
    EXPECT_EQ(w.box("txtCurr1"), "USD");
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
    EXPECT_EQ(date->text(), "12/Jun/2026");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::DateIn), "12/Jun/2026");
    // The arrows step the date as before.
    w.GrdHotel.StartEdit(1, hotelItemCol::DateOut);
    ASSERT_TRUE(date->isVisible());
    date->setDate(QDate(2026, 6, 14));
    QTest::keyClick(date, Qt::Key_Up);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(w.GrdHotel.Grd(1, hotelItemCol::DateOut), "15/Jun/2026");

    w.GrdHotel.StartEdit(1, hotelItemCol::Payable);
    auto *editor = f->findChild<QLineEdit *>("txtGrdHotel");
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, "250");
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
    EXPECT_EQ(dialog.findChild<QComboBox *>("CmbCommOn")->currentText(), "Sales");
    pick("FHotelCRS", "SelCurr", {"Dollar", "USD", "1.2", "USD", "USD"});
    EXPECT_EQ(dialog.findChild<QLineEdit *>("txtCurr")->text(), "USD");
    EXPECT_EQ(dialog.state().tag("txtCurr"), "1.2");
}

TEST_F(HotelFormTest, AHotelWithoutAPictureShowsTheNotice) {
    company().exec("INSERT INTO HOTE101 (HID, HName, STAR) VALUES ('H1', 'Ritz', 4)");
    FShowMeHotel card;
    card.selRecords(company(), "H1", QString(), "Ritz");
    EXPECT_EQ(card.windowTitle(), "Show Me");
    EXPECT_EQ(card.txtHotel->text(), "Ritz");
    EXPECT_EQ(card.lblCap[1]->text(), "Category: 4");
    EXPECT_FALSE(card.lblCap[5]->isHidden());
    EXPECT_EQ(card.lblCap[5]->text(), "No Image Found!");
    EXPECT_TRUE(card.imgHotel->pixmap().isNull());
}

} // namespace
