// Every editing grid of the day as a spreadsheet's, on the real windows of a fresh installation:
// a click on a filled cell and typed text replace what it held, Tab or the window's Save keeps
// it, and the stored value is the one typed; Esc in the cell's editor takes back only that cell,
// leaving the document as it was and its window open.
#include "FirstDayFixture.h"

#include "accounts/cashbank/forms/FTran.h"
#include "accounts/cashbank/forms/JournalTab.h"
#include "core/ui/Controls.h"
#include "support/BooksAgree.h"
#include "trading/purchase/PurchaseWindow.h"
#include "trading/purchase/forms/FPurch.h"
#include "trading/sales/SalesWindow.h"
#include "trading/sales/forms/FSales.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/forms/FFolder.h"

#include <QPushButton>
#include <functional>
#include <vector>

using namespace tarvik;

namespace {

class GridTypingTest : public test::FirstDayTest {
protected:
    void TearDown() override {
        for (const char *f : {"FTran"})
            core::FormRegistry::instance().unloadForm(f);
        test::FirstDayTest::TearDown();
    }
    // What a cell of a grid shows.
    static QString cellText(QTableView *grid, int row, int col) {
        return grid->model()->index(row - 1, col).data().toString();
    }
    static void activate(QWidget *window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The window's own Save button pressed.
    std::function<void()> pressSave(QWidget *button) {
        return [this, button] {
            responder.clear();
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }
};

TEST_F(GridTypingTest, TypedOverAFilledCellTheTypedValueIsSavedAndEscTakesBackOnlyTheCell) {
    namespace tc = travel::folder::ticketCol;
    namespace hic = travel::folder::hotelItemCol;
    namespace passCol = travel::folder::passCol;
    namespace priceCol = travel::folder::priceCol;
    namespace pcol = trading::purchase::col;
    namespace scol = trading::sales::col;
    using accounts::cashbank::forms::JournalTab;

    const qint64 customer = newParty("Customer", "ALBA", "Alba Tours");
    const qint64 airline = newParty("Supplier", "SKY", "Sky Consolidators");
    const qint64 hotel = newParty("Supplier", "PARK", "Park Hotels");
    const qint64 goods = newParty("Supplier", "BOOKS", "Book Wholesale");
    ASSERT_TRUE(customer && airline && hotel && goods);
    ASSERT_TRUE(newGuideBook());

    // ---- The documents, each with its cells filled ----
    // A folder: a passenger, a ticket at 200 and a hotel at 250, priced at what they cost.
    auto *folder = newFolderForJohnSmith();
    ASSERT_TRUE(folder);
    travel::folder::FolderWindow &fw = folder->window();
    bookTicketAndHotel(fw, airline, hotel);
    ASSERT_FALSE(HasFatalFailure());
    QWidget *folderSave = core::callerControl(*folder, "cmdDocuments", 7);
    ASSERT_TRUE(folderSave);
    const auto folderValue = [this, &fw](const char *sql) {
        return platform::toText(company().scalar(QString::fromLatin1(sql), {fw.box("txtFolder")}));
    };
    const auto folderMoney = [this, &fw](const char *sql) {
        return Money::fromVariant(company().scalar(QString::fromLatin1(sql), {fw.box("txtFolder")}))
            .toString(2);
    };

    // A purchase invoice of one Guide book at 200.00.
    auto *purchase = form<trading::purchase::forms::FPurch>("FPurch");
    ASSERT_TRUE(purchase);
    ASSERT_TRUE(showActive(purchase));
    core::writeText(purchase, "txtmVrType", "12");
    pick("FPurch", "SelectSupp", {"Book Wholesale", "BOOKS", "16", "3", QString::number(goods)});
    QTest::keyClicks(purchase->TxtINVNO, "BW-7");
    typeGuideLine(purchase->GrdTrans, purchase->txtGrid, purchase->CmUnit, pcol::Code,
                  {"1", "200"});
    ASSERT_FALSE(HasFatalFailure());

    // A sales invoice to Alba Tours of one Guide book at 200.00, saved after the purchase.
    auto *sales = form<trading::sales::forms::FSales>("FSales");
    ASSERT_TRUE(sales);
    ASSERT_TRUE(showActive(sales));
    QTest::keyClicks(sales->txtCustUcode, "ALBA");
    typeGuideLine(sales->GrdTrans, sales->txtGrid, sales->cmbUnit, scol::Code, {"1", "200"});
    ASSERT_FALSE(HasFatalFailure());

    // A journal: 200.00 from Commission Received to Goods Purchases, each account typed by code.
    main.setPanelText(4, "Nominal");
    main.setPanelText(5, "Transaction");
    auto *journal = form<accounts::cashbank::forms::FTran>("FTran");
    ASSERT_TRUE(journal);
    ASSERT_TRUE(showActive(journal));
    rt().vbCMULTY_LIST = true;
    const auto userCode = [this](const char *name) {
        return platform::toText(
            company().scalar(QStringLiteral("SELECT NACCUSRCODE FROM QEL0011 WHERE NANAME = ?"),
                             {QString::fromLatin1(name)}));
    };
    const struct {
        int row;
        const char *account;
        int amountCol;
    } journalLines[] = {{1, "Goods Purchases", JournalTab::DebitCol},
                        {2, "Commission Received", JournalTab::CreditCol}};
    for (const auto &l : journalLines) {
        clickCell(journal->GrdJrnl, l.row, JournalTab::CodeCol);
        typeText(userCode(l.account));
        press(Qt::Key_Return);
        ASSERT_EQ(cellText(journal->GrdJrnl, l.row, JournalTab::NameCol), l.account);
        clickCell(journal->GrdJrnl, l.row, l.amountCol);
        typeText("200");
        press(Qt::Key_Return);
    }

    // ---- The table: each grid's cells typed over ----
    struct Cell {
        int row, col;
    };
    struct GridCase {
        const char *grid;
        QWidget *window;
        QTableView *view;
        std::vector<Cell> cells;
        const char *typed, *shown; // what is typed, what the cell then shows
        std::function<void()> beforeTyping;
        std::function<void()> save;
        std::function<QString()> saved; // the stored value, read back
    };
    const auto onFolderTab = [folder](int buyTab, int itineraryTab) {
        return [folder, buyTab, itineraryTab] {
            clickTab(folder->SSFolder, buyTab < 0 ? 2 : 1);
            if (buyTab >= 0)
                clickTab(folder->sstBuy, buyTab);
            if (itineraryTab >= 0)
                clickTab(folder->SSItinerary, itineraryTab);
        };
    };
    const auto saveFolder = [this, folderSave, &fw] {
        responder.clear();
        QTest::mouseClick(folderSave, Qt::LeftButton);
        EXPECT_TRUE(fw.vbAutoSuccess) << responder.texts().join('|').toStdString();
    };
    const GridCase cases[] = {
        {"passengers",
         folder,
         folder->GrdPass,
         {{1, passCol::Last}},
         "Smyth",
         "Smyth",
         onFolderTab(0, -1),
         saveFolder,
         [&] { return folderValue("SELECT LASTNAME FROM PassengerMaster WHERE FOLDERNO = ?"); }},
        {"tickets",
         folder,
         folder->GrdAirTickets,
         {{1, tc::Payable}},
         "230",
         "230.00",
         onFolderTab(1, 1),
         saveFolder,
         [&] { return folderMoney("SELECT PAYABLE FROM AirTicketDetails WHERE FOLDERNO = ?"); }},
        {"hotels",
         folder,
         folder->GrdHotel,
         {{1, hic::Payable}},
         "230",
         "230.00",
         onFolderTab(1, 2),
         saveFolder,
         [&] { return folderMoney("SELECT PAYABLE FROM HotelDetails WHERE FOLDERNO = ?"); }},
        {"pricing",
         folder,
         folder->GrdPricing,
         {{1, priceCol::Sell}},
         "290",
         "290.00",
         onFolderTab(-1, -1),
         saveFolder,
         [&] {
             return folderMoney("SELECT SELLAMT FROM FolderPriceDetails WHERE FOLDERNO = ? AND "
                                "TYPE = 'Ticket'");
         }},
        {"purchase lines",
         purchase,
         purchase->GrdTrans,
         {{1, pcol::Rate}},
         "230",
         "230.00",
         {},
         pressSave(purchase->CmdSave),
         [&] { return balance("NACCODE = ?", {accountCode("Goods Purchases")}).toString(2); }},
        {"sales lines",
         sales,
         sales->GrdTrans,
         {{1, scol::Rate}},
         "230",
         "230.00",
         {},
         pressSave(sales->BtnSave),
         [&] { return (-balance("NACCODE = ?", {accountCode("Goods Sales")})).toString(2); }},
        {"journal lines",
         journal,
         journal->GrdJrnl,
         {{1, JournalTab::DebitCol}, {2, JournalTab::CreditCol}},
         "230",
         "230.00",
         {},
         pressSave(journal->BtnSave),
         [&] { return balance("VRTYPE = 5 AND DRAMT > 0").toString(2); }},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.grid);
        activate(c.window);
        if (c.beforeTyping)
            c.beforeTyping();
        // Esc in the editor: the cell as it was, the document open, no question asked.
        for (const Cell &cell : c.cells) {
            const QString before = cellText(c.view, cell.row, cell.col);
            ASSERT_FALSE(before.isEmpty());
            responder.clear();
            clickCell(c.view, cell.row, cell.col);
            typeText("999");
            press(Qt::Key_Escape);
            EXPECT_EQ(cellText(c.view, cell.row, cell.col), before);
            EXPECT_TRUE(c.window->isVisible());
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
        }
        // Typed over after a click, kept by Tab, stored by the window's Save.
        for (const Cell &cell : c.cells) {
            clickCell(c.view, cell.row, cell.col);
            typeText(QString::fromLatin1(c.typed));
            press(Qt::Key_Tab);
            EXPECT_EQ(cellText(c.view, cell.row, cell.col), c.shown);
        }
        c.save();
        EXPECT_EQ(c.saved(), c.shown);
    }
    // By hand: the folder's ticket and hotel now cost 230.00 each; the ticket sells at 290.00.
    const auto priced = company().rows(
        QStringLiteral("SELECT TYPE, BUYAMT, SELLAMT FROM FolderPriceDetails WHERE FOLDERNO = ? "
                       "ORDER BY TYPE DESC"),
        {fw.box("txtFolder")});
    ASSERT_EQ(priced.size(), 2u);
    EXPECT_EQ(priced[0].money("BUYAMT").toString(2), "230.00");
    EXPECT_EQ(priced[0].money("SELLAMT").toString(2), "290.00");
    EXPECT_EQ(priced[1].money("BUYAMT").toString(2), "230.00");
    // The purchase and the sale: 230.00 and 46.00 VAT each; the journal moved 230.00 on.
    EXPECT_EQ(partyBalance(goods).toString(2), "-276.00");
    EXPECT_EQ(partyBalance(customer).toString(2), "276.00");
    EXPECT_EQ(balance("NACCODE = ?", {accountCode("Commission Received")}).toString(2), "-230.00");
    test::expectBooksAgree(company(), year);
}

} // namespace
