/*
 * Tests the stock sales form as its callers use it: by writing its type box, by calling its
 * drill-down members, by a folder's refund and by typing into its line grid. The fixture sets up
 * user 7 and the two number series before the form is opened. Documents are inserted straight into
 * the year's tables, so loading is checked without relying on a save. Later tests seed products
 * and follow them from the product list or a typed code into the line, its amount and the
 * displayed text.
 */
#include "core/posting/NumberSeries.h"
#include "core/session/TextFormat.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "support/FolderWindowContext.h"
#include "trading/LineCodeTyping.h"
#include "trading/TradingFormFixture.h"
#include "trading/sales/forms/FSales.h"
#include "trading/stock/forms/ItemListPanel.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/FFolder.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace tarvik;
using namespace tarvik::trading::sales::forms;

class FSalesFormTest : public test::TradingFormTest<FSales> {
protected:
    FSalesFormTest() : TradingFormTest("FSales") {}
    void SetUp() override {
        TradingFormTest::SetUp();
        // A skip in the base SetUp returns only from that function, so the derived one must stop
        // by itself before it touches the databases.
        if (IsSkipped())
            return;
        // The session's user needs a row and a permission of its own; the folder window below is
        // opened for the same user 7.
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::rt().viUID = 7;
        // Invoices start at 41 and returns at 8, so a blank form shows by its number which kind it
        // is.
        core::SetNextNumbers(company(), year, {{"SALESVRNO", 41}, {"SALESREVRNO", 8}});
    }
};

TEST_F(FSalesFormTest, CallersSwitchTheModeAndDrillDownsLoadThroughTheContract) {
    FSales *f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(label("lblName"), "Sales Details");
    EXPECT_EQ(core::readText(f, "lab"), "  Inv No");
    EXPECT_EQ(f->txtInvNo->text(), "41");
    EXPECT_EQ(f->cmMode->currentText(), "Credit");
    EXPECT_EQ(f->DtpBDate->text(), "15/Jun/2026");

    core::writeText(f, "txtVrType", "11");
    EXPECT_EQ(label("lblName"), "Sales Returns");
    EXPECT_EQ(label("lblSalesBill"), " Sales Bill No.");
    EXPECT_EQ(f->txtInvNo->text(), "8");

    // A stored return with MODE '0', which the form must show as Cash although a blank one starts
    // on Credit.
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                  "NETAMT) VALUES (3, 11, '5', '2026-06-01', 0, '0', 10)")
                       .arg(year.table("QEL0008SR_")));
    // The form is narrowed to a plain widget first and then asked for the interface, as a caller
    // that holds only a widget and does not know FSales would reach it.
    auto *drill = qobject_cast<core::SalesDocumentWindow *>(static_cast<QWidget *>(f));
    ASSERT_TRUE(drill);
    drill->DisplaySalesReturnDetails("5", 11);
    EXPECT_EQ(f->txtInvNo->text(), "5");
    // Delete becomes available with a stored document on the form and goes again once Esc has
    // cleared it.
    EXPECT_TRUE(f->BtnDelete->isEnabled());
    EXPECT_EQ(f->cmMode->currentText(), "Cash");

    // Esc clears to a new return; on the blank window it asks to exit.
    QTest::keyClick(f->txtRef, Qt::Key_Escape);
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(f->txtInvNo->text(), "8");
    EXPECT_FALSE(f->BtnDelete->isEnabled());
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                  "NETAMT) VALUES (4, 10, '77', '2026-06-02', 0, '1', 10)")
                       .arg(year.table("QEL0008SA_")));
    // The type goes back to 10 before the invoice is loaded; the member is then called by its name
    // with loose arguments, the way a caller without the form's header reaches it.
    core::writeText(f, "txtVrType", "10");
    core::invokeMember(f, "DisplaySalesDetails", {QStringLiteral("77"), 10});
    EXPECT_EQ(f->txtInvNo->text(), "77");
}

// The folder window's refund of a folder invoiced by a stock sale opens this window through the
// registry as the return of the folder's bill, taken over.
TEST_F(FSalesFormTest, AFoldersRefundOpensTheReturnOfItsStockSaleBill) {
    // FOLDERNO '9' ties this bill to the folder below; its number 77 is what the return must name.
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                  "NETAMT, FOLDERNO) VALUES (4, 10, '77', '2026-06-02', 12, '1', "
                                  "10, '9')")
                       .arg(year.table("QEL0008SA_")));
    company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME) VALUES "
                   "('9', 2, 12, 'Alpha Travel')");
    // The folder window's logic runs here without a form of its own, so its steps are called
    // directly and its flags are read as plain members.
    travel::folder::FolderWindow folder(
        test::folderWindowContext(company(), system(), year, 7, QDate(2026, 6, 15)));
    folder.SetFolderForm();
    folder.fnSelectFolderDetails("9");
    // The opener is a hook on the folder window; it has to be set before the refund is chosen, as
    // it is what brings up the sales form.
    folder.documentWindows.salesReturn = travel::folder::forms::openSalesReturn;
    // The order matters: the documents command must first make the refund and cancel frame
    // visible, and only then is the choice inside that frame clicked.
    folder.cmdDocuments_Click(6);
    ASSERT_TRUE(folder.FrmReCanVisible) << responder.lastText().toStdString();
    folder.cmdPaRe_Click(1);

    FSales *f = form();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(label("lblName"), "Sales Returns");
    // Type 11 makes it a return, the selection says why it was opened, and bill 77 was found
    // through the folder, not typed.
    for (const auto &[control, text] :
         {std::pair{"txtVrType", "11"}, std::pair{"txtSelection", "Refund"},
          std::pair{"txtSalesBillNo", "77"}})
        EXPECT_EQ(core::readText(f, control), text) << control;
}

TEST_F(FSalesFormTest, TheProductListSwitchesItsSearchFieldAndTakesTheRowItsButtonsName) {
    FSales *f = form();
    ASSERT_TRUE(f);
    company().exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) VALUES "
                   "(41, 'S41', 'Books sales', 13, 'N')");
    // Codes and names sort in opposite orders: by name Anchor (B1) comes first, by code A2 (Zinc
    // bolt) does. The first row of the list is therefore enough to tell which order is in force.
    for (const auto &[code, userCode, name] :
         {std::tuple{1, "B1", "Anchor"}, std::tuple{2, "A2", "Zinc bolt"}}) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, TAXNO, "
                       "TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', 41, 0, 0, 0)",
                       {code, userCode, name});
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE) VALUES (?, "
                       "'NOS', 1, 20)",
                       {code});
        for (const QDate &date : {year.start, year.end})
            company().exec(
                "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, ?, "
                "5000000, 0)",
                {platform::dates::toVariant(date), code});
    }
    auto *list = f->fmeItemList;
    auto heading = [list](int c) { return list->ListV->horizontalHeaderItem(c)->text(); };
    f->window().GrdTrans.StartEdit(1, trading::sales::col::Description);
    // Search by name: the caret in a heading marks the column the list is sorted by.
    list->setSearchBy(2);
    ASSERT_TRUE(list->fill(QString()));
    EXPECT_EQ(heading(0), "Code ");
    EXPECT_EQ(heading(1), "Product Name  ^");
    EXPECT_EQ(list->ListV->item(0, 1)->text(), "Anchor");

    // The code heading: the line's search field is the code, the list in code order.
    emit list->ListV->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(f->window().mSearchField, 0);
    EXPECT_EQ(heading(0), "Code  ^");
    EXPECT_EQ(heading(1), "Product Name ");
    EXPECT_EQ(list->ListV->item(0, 0)->text(), "A2");

    list->BtnFinish->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f->window().GrdTrans.Grd(1, trading::sales::col::Code), "A2");

    // Cancel must clear the window's own flag as well as hide the panel; otherwise the two would
    // disagree on whether the list is open.
    ASSERT_TRUE(list->fill(QString()));
    list->BtnfrmCancel->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(f->window().itemListVisible);

    // The line's amount shows with two decimals; the cell keeps the text the save reads.
    namespace col = trading::sales::col;
    auto &g = f->window().GrdTrans;
    g.StartEdit(1, col::Qty);
    g.editorTextChanged(QStringLiteral("3"));
    // Quantity 3 at the unit's rate of 20 gives 60. The amount is compared as a number because the
    // cell's text need not have two decimals.
    ASSERT_EQ(core::leadingAmount(g.Grd(1, col::Amount)), platform::Money::parse("60"));
    auto *view = f->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model()->index(0, col::Amount).data().toString(), "60.00");
    EXPECT_EQ(view->model()->index(0, col::Rate).data().toString(), "20.00");
}

// A clerk types a product's code into a line's Code cell, maximised or not: Enter takes the
// product into the line; a code no product has stays in the cell with no product behind it, and
// the Description's Enter opens the product list, ten rows high and whole inside the window.
TEST_F(FSalesFormTest, ACodeTypedIntoTheCodeCellPicksTheProduct) {
    namespace col = trading::sales::col;
    addAccount(41, 13, "S41", "Books sales");
    test::addPickableProduct(company(), year, 1, "B1", "Anchor");
    test::addPickableProduct(company(), year, 2, "A2", "Zinc bolt");
    // An invoice in a large window, a return in a small one.
    for (const auto &[vrType, size] :
         {std::pair{10, QSize(1280, 900)}, std::pair{11, QSize(900, 600)}}) {
        // Names the document type in a failure message, as both passes run the same checks.
        SCOPED_TRACE(vrType);
        // The form of the pass before is unloaded so that this one starts with a fresh form, with
        // no lines, type or size carried over.
        core::FormRegistry::instance().unloadForm("FSales");
        FSales *f = form();
        ASSERT_TRUE(f);
        core::writeText(f, "txtVrType", QString::number(vrType));
        f->resize(size);
        f->show();
        // Showing and resizing leave events in the queue; they are handled here so that the list's
        // place is checked against the final layout.
        QCoreApplication::processEvents();
        test::expectTypedCodesPickProducts(
            f, {col::Code, col::Description, col::Product, col::Rate, col::Unit}, "20.00",
            responder);
    }
}
