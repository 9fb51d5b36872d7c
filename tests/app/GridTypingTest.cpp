// Every editing grid of the day as a spreadsheet's, on the real windows of a fresh installation:
// a click on a filled cell and typed text replace what it held, Tab or the window's Save keeps
// it, and the stored value is the one typed; Esc in the cell's editor, typed over or untouched,
// takes back only that cell, leaving the document as it was and its window open; a double-click
// puts the caret where it lands; a money or rate cell typed with more decimals than it shows is
// refused at the save, naming the field, and nothing is stored.
#include "FirstDayFixture.h"

#include "accounts/cashbank/forms/FTran.h"
#include "accounts/cashbank/forms/JournalTab.h"
#include "core/ui/Controls.h"
#include "support/BooksAgree.h"
#include "trading/purchase/PurchaseWindow.h"
#include "trading/purchase/forms/FPurch.h"
#include "trading/sales/SalesWindow.h"
#include "trading/sales/forms/FSales.h"
#include "trading/sales/forms/FSales2.h"
#include "trading/sales/forms/FService.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/forms/FFolder.h"

#include <QPushButton>
#include <functional>
#include <vector>

using namespace tarvik;

namespace {

class GridTypingTest : public test::FirstDayTest {
protected:
    struct Cell {
        int row, col;
    };
    void TearDown() override {
        for (const char *f : {"FTran", "FSales2", "FService"})
            core::FormRegistry::instance().unloadForm(f);
        test::FirstDayTest::TearDown();
    }
    // What a cell of a grid shows.
    static QString cellText(QTableView *grid, int row, int col) {
        return grid->model()->index(row - 1, col).data().toString();
    }
    // A click on a neighbour of `cell` that opens a text box, closed again by Esc: `cell` is no
    // longer current.
    void clickAway(QTableView *grid, Cell cell) {
        for (int col : {cell.col - 1, cell.col + 1}) {
            if (col < 0)
                continue;
            clickCell(grid, cell.row, col);
            if (editorOver(grid, cell.row, col)) {
                press(Qt::Key_Escape);
                break;
            }
        }
        ASSERT_NE(grid->currentIndex(), grid->model()->index(cell.row - 1, cell.col));
    }
    // Every text of the grid's data rows, row by row.
    static QStringList gridTexts(QTableView *grid) {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int col = 0; col < grid->model()->columnCount(); ++col)
                texts << grid->model()->index(r, col).data().toString();
        return texts;
    }
    // The text box lying open over a cell of the grid.
    static QLineEdit *editorOver(QTableView *grid, int row, int col) {
        const QPoint cell = grid->viewport()->mapToGlobal(
            grid->visualRect(grid->model()->index(row - 1, col)).center());
        for (QLineEdit *box : grid->window()->findChildren<QLineEdit *>())
            if (box->isVisible() && box->rect().contains(box->mapFromGlobal(cell)) &&
                !qobject_cast<QComboBox *>(box->parentWidget()))
                return box;
        return nullptr;
    }
    // The point of the open editor where a click puts the caret before the character at
    // `position`, found through the editor itself, whatever font it draws with.
    static QPoint pointBefore(QLineEdit *editor, int position) {
        editor->repaint(); // the box scrolls its text as it paints it, as it has on a screen
        const int y = editor->height() / 2;
        for (int x = 0; x < editor->width(); ++x)
            if (editor->cursorPositionAt(QPoint(x, y)) == position)
                return {x, y};
        ADD_FAILURE() << "no point of the editor puts the caret at " << position;
        return {};
    }
    // A double-click at a point of the screen inside `window`, through the window system as a
    // person's mouse gives it: each press goes to whatever lies under the mouse by then.
    static void doubleClickAt(QWidget *window, QPoint onScreen) {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           window->mapFromGlobal(onScreen));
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

TEST_F(GridTypingTest, EveryGridEditsAsASpreadsheetAndRefusesDecimalsItCannotShow) {
    namespace tc = travel::folder::ticketCol;
    namespace hic = travel::folder::hotelItemCol;
    namespace passCol = travel::folder::passCol;
    namespace priceCol = travel::folder::priceCol;
    namespace pcol = trading::purchase::col;
    namespace scol = trading::sales::col;
    namespace mcol = trading::sales::mcol;
    namespace servicecol = trading::sales::servicecol;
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

    // A manual sales invoice to Alba Tours of 200.00 on Travel Sales, its account picked from the
    // list; a service invoice to Alba Tours of 200.00 on BSP Commission, its line typed.
    const auto account = [this](const char *name) {
        const auto row = company().row(
            QStringLiteral("SELECT NANAME, NACCUSRCODE, ACGRPCODE, NACCODE FROM QEL0011 WHERE "
                           "NANAME = ?"),
            {QString::fromLatin1(name)});
        EXPECT_TRUE(row) << name;
        return row ? QStringList{row->text("NANAME"), row->text("NACCUSRCODE"),
                                 row->text("ACGRPCODE"), row->text("NACCODE"), row->text("NACCODE")}
                   : QStringList();
    };
    const QStringList albaPick{
        "Alba Tours", "ALBA",
        platform::toText(company().scalar(
            QStringLiteral("SELECT n.ACGRPCODE FROM QEL0002 p JOIN QEL0011 n ON n.NACCODE = "
                           "p.NACCODE WHERE p.PRTYCODE = ?"),
            {customer})),
        QString::number(customer)};
    auto *manual = form<trading::sales::forms::FSales2>("FSales2");
    ASSERT_TRUE(manual);
    ASSERT_TRUE(showActive(manual));
    pick("FSales2", "SelectCust", albaPick);
    clickCell(manual->GrdTrans, 1, mcol::Name);
    pick("FSales2", "AccountItem", account("Travel Sales"));
    clickCell(manual->GrdTrans, 1, mcol::Amount);
    typeText("200");
    press(Qt::Key_Return);
    auto *service = form<trading::sales::forms::FService>("FService");
    ASSERT_TRUE(service);
    ASSERT_TRUE(showActive(service));
    pick("FService", "SelectCust", albaPick);
    pick("FService", "txtServiceAc", account("BSP Commission"));
    clickCell(service->GrdTrans, 1, servicecol::Details);
    typeText("Guide service");
    press(Qt::Key_Return);
    typeText("200");
    press(Qt::Key_Return);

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
    struct GridCase {
        const char *grid;
        QWidget *window;
        QTableView *view;
        std::vector<Cell> cells;
        const char *typed, *shown; // what is typed, what the cell then shows
        std::function<void()> beforeTyping;
        std::function<void()> save;
        std::function<QString()> saved; // the stored value, read back
        // The cells hold money: one decimal more than they show is refused, naming this field.
        const char *refusedField = nullptr;
        // A double-click opens the row's own window instead (a booked ticket).
        bool doubleClickOpensRow = false;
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
    // What an income account was credited with, read back.
    const auto credited = [this](const char *name) {
        return [this, name] { return (-balance("NACCODE = ?", {accountCode(name)})).toString(2); };
    };
    const auto saveFolder = [this, folderSave] {
        responder.clear();
        QTest::mouseClick(folderSave, Qt::LeftButton);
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
         [&] { return folderMoney("SELECT PAYABLE FROM AirTicketDetails WHERE FOLDERNO = ?"); },
         "AirTicket line 1, Payable",
         true},
        {"hotels",
         folder,
         folder->GrdHotel,
         {{1, hic::Payable}},
         "230",
         "230.00",
         onFolderTab(1, 2),
         saveFolder,
         [&] { return folderMoney("SELECT PAYABLE FROM HotelDetails WHERE FOLDERNO = ?"); },
         "Hotel line 1, Payable"},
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
         },
         "FolderPrice line 1, Sell"},
        {"purchase lines",
         purchase,
         purchase->GrdTrans,
         {{1, pcol::Rate}},
         "230",
         "230.00",
         {},
         pressSave(purchase->CmdSave),
         [&] { return balance("NACCODE = ?", {accountCode("Goods Purchases")}).toString(2); },
         "Row 1, Rate"},
        {"sales lines",
         sales,
         sales->GrdTrans,
         {{1, scol::Rate}},
         "230",
         "230.00",
         {},
         pressSave(sales->BtnSave),
         credited("Goods Sales"),
         "Row 1, Rate"},
        {"journal lines",
         journal,
         journal->GrdJrnl,
         {{1, JournalTab::DebitCol}, {2, JournalTab::CreditCol}},
         "230",
         "230.00",
         {},
         pressSave(journal->BtnSave),
         [&] { return balance("VRTYPE = 5 AND DRAMT > 0").toString(2); },
         "Row 1, Debit"},
        {"manual sales lines",
         manual,
         manual->GrdTrans,
         {{1, mcol::Amount}},
         "230",
         "230.00",
         {},
         pressSave(manual->BtnSave),
         credited("Travel Sales"),
         "Row 1, Amount"},
        {"service lines",
         service,
         service->GrdTrans,
         {{1, servicecol::Price}},
         "230",
         "230.00",
         {},
         pressSave(service->BtnSave),
         credited("BSP Commission"),
         "Row 1, Price"},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.grid);
        activate(c.window);
        if (c.beforeTyping)
            c.beforeTyping();
        const QString savedBefore = c.saved();
        for (const Cell &cell : c.cells) {
            const QString before = cellText(c.view, cell.row, cell.col);
            ASSERT_FALSE(before.isEmpty());
            // Esc in the editor, untouched or typed over: the grid as the click left it (leaving
            // the cell before may have dressed that one), the document open, no question asked.
            for (const char *typed : {"", "999"}) {
                SCOPED_TRACE(typed);
                responder.clear();
                clickAway(c.view, cell);
                clickCell(c.view, cell.row, cell.col);
                const QStringList clicked = gridTexts(c.view);
                typeText(QString::fromLatin1(typed));
                press(Qt::Key_Escape);
                EXPECT_EQ(cellText(c.view, cell.row, cell.col), before);
                EXPECT_EQ(gridTexts(c.view), clicked);
                EXPECT_TRUE(c.window->isVisible());
                EXPECT_TRUE(responder.texts().isEmpty())
                    << responder.texts().join('|').toStdString();
            }
            EXPECT_EQ(c.saved(), savedBefore);
            if (c.doubleClickOpensRow)
                continue;
            // A double-click in the middle of the text, on the current cell and from another
            // one: what is typed goes in where it landed (a figure, which every cell takes).
            clickAway(c.view, cell);
            clickCell(c.view, cell.row, cell.col);
            const QStringList gridBefore = gridTexts(c.view);
            QLineEdit *editor = editorOver(c.view, cell.row, cell.col);
            ASSERT_TRUE(editor);
            ASSERT_EQ(editor->text(), before);
            const int middle = int(before.size()) / 2;
            const QPoint onScreen = editor->mapToGlobal(pointBefore(editor, middle));
            press(Qt::Key_Escape);
            for (bool fromAnotherCell : {false, true}) {
                SCOPED_TRACE(fromAnotherCell ? "from another cell" : "on the current cell");
                if (fromAnotherCell)
                    clickAway(c.view, cell);
                doubleClickAt(c.window, onScreen);
                typeText("7");
                ASSERT_EQ(typingInto(), editor);
                EXPECT_EQ(editor->text(), QString(before).insert(middle, QLatin1Char('7')));
                press(Qt::Key_Escape);
                EXPECT_EQ(gridTexts(c.view), gridBefore);
            }
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
        }
        // One decimal more than the cell shows: refused at the save, naming the field.
        if (c.refusedField) {
            for (const Cell &cell : c.cells) {
                clickCell(c.view, cell.row, cell.col);
                typeText(QStringLiteral("230.005"));
                press(Qt::Key_Tab);
            }
            c.save();
            EXPECT_TRUE(responder.texts().join('|').contains(
                QStringLiteral("%1: the amount 230.005 has more than 2 decimals.")
                    .arg(QLatin1String(c.refusedField))))
                << responder.texts().join('|').toStdString();
            EXPECT_EQ(c.saved(), savedBefore);
        }
        // Typed over after a click, kept by Tab, stored by the window's Save.
        for (const Cell &cell : c.cells) {
            clickAway(c.view, cell);
            clickCell(c.view, cell.row, cell.col);
            typeText(QString::fromLatin1(c.typed));
            press(Qt::Key_Tab);
            EXPECT_EQ(cellText(c.view, cell.row, cell.col), c.shown);
        }
        c.save();
        EXPECT_EQ(c.saved(), c.shown) << responder.texts().join('|').toStdString();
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
    // The purchase and the sale: 230.00 and 46.00 VAT each, and the manual invoice's 230.00 on
    // the customer's ledger beside it; the journal moved 230.00 on.
    EXPECT_EQ(partyBalance(goods).toString(2), "-276.00");
    EXPECT_EQ(partyBalance(customer).toString(2), "506.00");
    EXPECT_EQ(balance("NACCODE = ?", {accountCode("Commission Received")}).toString(2), "-230.00");
    test::expectBooksAgree(company(), year);
}

} // namespace
