// A travel agent's and an accounts clerk's first day on a fresh installation, through the windows:
// the set-up companion installs, start-up logs in and opens the demo company, and every step after
// runs through the windows, nothing written by SQL. The first walk drives the windows' handlers;
// the second drives the folder with the mouse and the keys a person uses, on the real widgets. A
// fresh installation that cannot do the day fails here.
#include "FirstDayFixture.h"

#include "accounts/cashbank/forms/FCustCard.h"
#include "accounts/masters/forms/FRecord.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "core/session/CompanyContext.h"
#include "core/session/Login.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/StartUp.h"
#include "core/session/TextFormat.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/final/forms/FNetVat.h"
#include "setup/Installer.h"
#include "support/BooksAgree.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/purchase/PurchaseWindow.h"
#include "trading/purchase/forms/FPurch.h"
#include "trading/sales/SalesWindow.h"
#include "trading/sales/forms/FSales.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/ProductEntry.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/TicketLines.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/InvoiceWindowModel.h"
#include "travel/invoicing/forms/FrameMode.h"
#include "travel/invoicing/forms/InvoiceForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;
using platform::Db;
using platform::Money;

namespace {

using test::FirstDayTest;

TEST_F(FirstDayTest, AFreshInstallationDoesTheTravelAndTradingDay) {
    namespace passCol = travel::folder::passCol;
    namespace priceCol = travel::folder::priceCol;

    // ---- The travel agent: a customer and two suppliers ----
    const qint64 customer = newParty("Customer", "ALBA", "Alba Tours");
    const qint64 airline = newParty("Supplier", "SKY", "Sky Consolidators");
    const qint64 hotel = newParty("Supplier", "PARK", "Park Hotels");
    ASSERT_TRUE(customer && airline && hotel);

    // ---- A folder with a ticket and a hotel ----
    auto *folderForm = form<travel::folder::forms::FFolder>("FFolder");
    ASSERT_TRUE(folderForm);
    travel::folder::FolderWindow &w = folderForm->window();
    QTest::keyClicks(folderForm->txtPartyUserCode, "ALBA");
    ASSERT_EQ(w.box("txtPartyCode"), QString::number(customer));
    w.setBox("txtDestination", "NYC");
    w.GrdPass.setGrd(1, passCol::Last, "Smith");
    w.GrdPass.setGrd(1, passCol::FirstName, "John");

    bookTicketAndHotel(w, airline, hotel);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(w.GrdPricing.Grd(1, priceCol::Type), "Ticket");
    ASSERT_EQ(w.GrdPricing.Grd(2, priceCol::Type), "Hotel");
    w.GrdPricing.setGrd(1, priceCol::Sell, "230");
    w.GrdPricing.setGrd(2, priceCol::Sell, "290");
    w.rebuildNow();
    responder.clear();
    w.cmdDocuments_Click(7);
    ASSERT_TRUE(w.vbAutoSuccess) << responder.texts().join('|').toStdString();
    const QString folderNo = w.box("txtFolder");

    // ---- Invoiced with a card payment ----
    responder.clear();
    w.cmdDocuments_Click(5);
    auto *invoice = qobject_cast<travel::invoicing::forms::InvoiceForm *>(
        core::FormRegistry::instance().loadedForm("FInvoice"));
    ASSERT_TRUE(invoice) << responder.texts().join('|').toStdString();
    travel::invoicing::InvoiceWindowModel &m = invoice->model();
    EXPECT_EQ(m.amount("txtTotal").toString(2), "520.00");
    invoice->cmMode->setCurrentText("Card Payment");
    invoice->frameMode->cmdCreditCard_Click(travel::invoicing::PaymentMode::Card, m.cmbInvoiceNo);
    auto *card = qobject_cast<accounts::cashbank::forms::FCustCard *>(
        core::FormRegistry::instance().loadedForm("FCustCard"));
    ASSERT_TRUE(card);
    const auto processor = company().row("SELECT PDID, CARDNO, NACCODEAC, NACCODECOM FROM TCPDQ");
    ASSERT_TRUE(processor);
    pick("FCustCard", "CreditNo",
         {processor->text("PDID"), processor->text("CARDNO"), processor->text("NACCODEAC"),
          processor->text("NACCODECOM")});
    pick("FCustCard", "CustNo",
         {"Alba Tours", "ALBA", QString::number(customer), QString::number(customer)});
    const auto visa = company().row("SELECT CARDDESP, CARDID, Posting FROM TCPDQCARD");
    ASSERT_TRUE(visa);
    pick("FCustCard", "CardType",
         {visa->text("CARDDESP"), visa->text("CARDID"), visa->text("Posting"), visa->text("CARDID"),
          visa->text("CARDID")});
    card->txtAmount->setText("520.00");
    responder.clear();
    card->BtnSave_Click();
    ASSERT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    invoice->BtnSave_Click();
    const auto invoiceRow = company().row(
        QStringLiteral("SELECT INVOICENO, NETAMOUNT FROM Invoice WHERE FOLDERNO = ?"), {folderNo});
    ASSERT_TRUE(invoiceRow) << responder.texts().join('|').toStdString();
    const qint64 invoiceNo = invoiceRow->integer("INVOICENO");
    EXPECT_EQ(invoiceRow->money("NETAMOUNT").toString(2), "520.00");
    // Paid by card: the card receipts account holds the money, the customer owes nothing.
    const qint64 cardAccount = processor->integer("NACCODEAC");
    EXPECT_EQ(balance("NACCODE = ?", {cardAccount}).toString(2), "520.00");
    EXPECT_EQ(partyBalance(customer).toString(2), "0.00");

    // ---- The invoice printed ----
    invoice->model().setInvoiceNumber(QString::number(invoiceNo));
    responder.clear();
    invoice->findChild<QPushButton *>("BtnFormat")->click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    EXPECT_NE(reports::engine::reportControl().lastPreview(), nullptr);
    core::FormRegistry::instance().unloadForm("FInvoice");
    QApplication::processEvents();

    // ---- The ticket refunded: a partial refund of the folder, the ticket's line credited ----
    w.fnSelectFolderDetails(folderNo);
    w.cmdDocuments_Click(6);
    ASSERT_TRUE(w.FrmReCanVisible) << responder.texts().join('|').toStdString();
    folderForm->cmdPaRe_Click(0);
    ASSERT_TRUE(w.partialRefundMode());
    responder.clear();
    w.cmdDocuments_Click(7);
    ASSERT_TRUE(w.vbAutoSuccess) << responder.texts().join('|').toStdString();
    const QString refundFolder = w.box("txtFolder");
    w.cmdDocuments_Click(5);
    invoice = qobject_cast<travel::invoicing::forms::InvoiceForm *>(
        core::FormRegistry::instance().loadedForm("FInvoice"));
    ASSERT_TRUE(invoice) << responder.texts().join('|').toStdString();
    travel::invoicing::InvoiceWindowModel &credit = invoice->model();
    for (int line = 1; line <= int(credit.lstFolder.size()); ++line)
        credit.setTicked(line, credit.lstFolder[size_t(line - 1)].type == "Ticket");
    EXPECT_EQ(credit.amount("txtTotal").toString(2), "230.00");
    invoice->cmMode->setCurrentText("Credit");
    responder.clear();
    invoice->BtnSave_Click();
    const auto creditRow =
        company().row(QStringLiteral("SELECT INVOICENO, NETAMOUNT FROM Invoice WHERE FOLDERNO = ?"),
                      {refundFolder});
    ASSERT_TRUE(creditRow) << responder.texts().join('|').toStdString();
    // The customer is owed the ticket back.
    EXPECT_EQ(partyBalance(customer).toString(2), "-230.00");
    core::FormRegistry::instance().unloadForm("FInvoice");
    core::FormRegistry::instance().unloadForm("FFolder");
    QApplication::processEvents();

    // ---- The accounts clerk: a product, bought, sold and one returned ----
    const qint64 goodsSupplier = newParty("Supplier", "BOOKS", "Book Wholesale");
    ASSERT_TRUE(goodsSupplier);
    const auto group = company().row("SELECT PGRCODE, PGRROUP FROM QEL0016 WHERE PGRROUP = "
                                     "'General Goods'");
    ASSERT_TRUE(group);
    const auto account = [this](const char *name) {
        return platform::toText(
            company().scalar(QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE NANAME = ?"),
                             {QString::fromLatin1(name)}));
    };
    main.setPanelText(6, "Product");
    auto *record = form<trading::stock::forms::FInvRecord>("FInvRecord");
    ASSERT_TRUE(record);
    trading::stock::forms::ProductEntry *e = record->entry();
    e->TxtCode->setText("GUIDE");
    e->txtName->setText("Guide book");
    e->txtGroupCode->setText(group->text("PGRCODE"));
    e->txtGroupName->setText(group->text("PGRROUP"));
    e->txtAccountCode->setText(account("Goods Sales"));
    e->txtAccountName->setText("Goods Sales");
    e->txtPMPURACCode->setText(account("Goods Purchases"));
    e->txtPMPURAC->setText("Goods Purchases");
    e->txtPMCOMMACCode->setText(account("Commission Received"));
    e->txtPMCOMMAC->setText("Commission Received");
    e->txttaxNo->setText("2");
    e->cmbUnit->setEditText("NOS");
    e->txtUnitValue->setText("1");
    e->txtOpeningBal->setText("0");
    e->cmdAdd->click();
    e->txtBaseUnit->setEditText("NOS");
    responder.clear();
    record->BtnFinish_Click();
    const auto product = company().row("SELECT PMCODE FROM QEL0004 WHERE PMUSERCODE = 'GUIDE'");
    ASSERT_TRUE(product) << responder.texts().join('|').toStdString();
    const qint64 productCode = product->integer("PMCODE");
    EXPECT_GE(productCode, 100); // never a travel product's code
    core::FormRegistry::instance().unloadForm("FInvRecord");

    // Bought: 10 at 5.00 and 20 % VAT.
    auto *purchase = form<trading::purchase::forms::FPurch>("FPurch");
    ASSERT_TRUE(purchase);
    purchase->show();
    core::writeText(purchase, "txtmVrType", "12");
    pick("FPurch", "SelectSupp",
         {"Book Wholesale", "BOOKS", "16", "3", QString::number(goodsSupplier)});
    trading::purchase::PurchaseWindow &pw = purchase->window();
    pw.setText("TxtINVNO", "BW-101");
    pw.GrdTrans.StartEdit(1, trading::purchase::col::Code);
    ASSERT_TRUE(pw.pickProduct(productCode)) << responder.texts().join('|').toStdString();
    pw.GrdTrans.setGrd(1, trading::purchase::col::Qty, "10");
    pw.GrdTrans.setGrd(1, trading::purchase::col::Rate, "5.00");
    pw.GrdTrans.StartEdit(1, trading::purchase::col::VatCode);
    pick("FPurch", "SelectTax", {"Standard", "20", "2", "2"});
    pw.CalCulateTotalPurchase();
    responder.clear();
    purchase->findChild<QPushButton *>("CmdSave")->click();
    EXPECT_EQ(partyBalance(goodsSupplier).toString(2), "-60.00")
        << responder.texts().join('|').toStdString();
    core::FormRegistry::instance().unloadForm("FPurch");
    QApplication::processEvents();

    // Sold: 3 at 12.00 and 20 % VAT, on credit; then 1 of them returned.
    const auto sell = [&](int vrType, const char *quantity, const QString &bill) {
        core::FormRegistry::instance().unloadForm("FSales");
        QApplication::processEvents();
        auto *sales = form<trading::sales::forms::FSales>("FSales");
        EXPECT_TRUE(sales);
        if (!sales)
            return;
        sales->show();
        core::writeText(sales, "txtVrType", QString::number(vrType));
        trading::sales::SalesWindow &sw = sales->window();
        sw.setText("txtCustUcode", "ALBA");
        if (!bill.isEmpty())
            sw.setText("txtSalesBillNo", bill);
        sw.GrdTrans.StartEdit(1, trading::sales::col::Code);
        EXPECT_TRUE(sw.pickProduct(productCode)) << responder.texts().join('|').toStdString();
        // Typed into the line's cells as the grid's editor hands them on.
        core::STDGRID &g = sw.GrdTrans;
        g.StartEdit(1, trading::sales::col::Qty);
        g.editorTextChanged(QString::fromLatin1(quantity));
        g.StartEdit(1, trading::sales::col::Rate);
        g.editorTextChanged("12.00");
        g.StartEdit(1, trading::sales::col::VatCode);
        sw.taxCodePicked(2, "20");
        g.StartEdit(1, trading::sales::col::Code);
        responder.clear();
        sales->findChild<QPushButton *>("BtnSave")->click();
    };
    const qint64 saleNo = core::PeekNextNumber(company(), year, "SALESVRNO");
    sell(10, "3", {});
    EXPECT_EQ(partyBalance(customer).toString(2), "-186.80")
        << responder.texts().join('|').toStdString();
    sell(11, "1", QString::number(saleNo));
    EXPECT_EQ(partyBalance(customer).toString(2), "-201.20")
        << responder.texts().join('|').toStdString();
    core::FormRegistry::instance().unloadForm("FSales");
    QApplication::processEvents();
    // 10 bought, 3 sold, 1 back: 8 in stock.
    EXPECT_EQ(
        core::StockInHand(company(), year, productCode).value_or(platform::Quantity()).toString(2),
        "8.00");

    // ---- The VAT return of the year ----
    auto *vat = form<reports::final::forms::FNetVat>("FNetVat");
    ASSERT_TRUE(vat);
    vat->show();
    responder.clear();
    vat->BtnGenerate->click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // Sales 36.00 with 7.20 VAT, purchases 50.00 with 10.00, the return 12.00 with 2.40: 5.20
    // to reclaim. The travel invoice is zero-rated and sits in no box.
    const std::pair<QPushButton *, const char *> boxes[] = {
        {vat->BtnB, "36.00"},    {vat->BtnBTax, "7.20"}, {vat->BtnC, "50.00"},
        {vat->BtnCTax, "10.00"}, {vat->BtnD, "12.00"},   {vat->BtnDTax, "2.40"},
        {vat->BtnFTax, "5.20"}};
    for (const auto &[box, figure] : boxes)
        EXPECT_EQ(box->text(), figure) << box->objectName().toStdString();
    EXPECT_EQ(vat->LblClose->text(), "   Net VAT amount receivable ");
    core::FormRegistry::instance().unloadForm("FNetVat");

    test::expectBooksAgree(company(), year);
}

// The travel day by mouse and keys: each folder grid takes a click and typed text as a spreadsheet
// does (the text typed replaces the cell's, Esc takes back only the cell), the priced lines are
// saved as typed and read back, and Esc on the saved folder asks before changes are lost.
TEST_F(FirstDayTest, TheFolderDayByMouseAndKeys) {
    namespace tc = travel::folder::ticketCol;
    namespace hc = travel::folder::hotelCol;
    namespace hic = travel::folder::hotelItemCol;
    namespace passCol = travel::folder::passCol;
    namespace priceCol = travel::folder::priceCol;
    using travel::folder::FolderTabs;

    const qint64 customer = newParty("Customer", "ALBA", "Alba Tours");
    const qint64 airline = newParty("Supplier", "SKY", "Sky Consolidators");
    const qint64 hotel = newParty("Supplier", "PARK", "Park Hotels");
    ASSERT_TRUE(customer && airline && hotel);

    // The customer and the passenger typed: a click on each box and cell and the text typed.
    auto *folderForm = newFolderForJohnSmith();
    ASSERT_TRUE(folderForm);
    travel::folder::FolderWindow &w = folderForm->window();
    ASSERT_EQ(w.box("txtPartyCode"), QString::number(customer));
    ASSERT_EQ(w.GrdPass.Grd(1, passCol::Last), "Smith");
    ASSERT_EQ(w.GrdPass.Grd(1, passCol::FirstName), "John");
    // The title list completes what is typed; typing on through the completion keeps one "MR".
    clickCell(folderForm->GrdPass, 1, passCol::Title);
    typeText("MR");
    EXPECT_EQ(w.GrdPass.Grd(1, passCol::Title), "MR");

    // The ticket by keys: the tickets ticked, a click on each cell and its text typed; the
    // airline and the cities are the demo company's own. The supplier comes from its list, the
    // fare bought and sold is typed into the first line of the ticket's frame.
    // A service ticked on the header's tab, then its grid's tab clicked.
    const auto tickService = [&](int service, int itineraryTab) {
        clickTab(folderForm->SSFolder, 0);
        clickBox(folderForm->chkItinerary[std::size_t(service)]);
        ASSERT_TRUE(w.chkItinerary(service));
        clickTab(folderForm->SSFolder, 1);
        clickTab(folderForm->sstBuy, 1);
        clickTab(folderForm->SSItinerary, itineraryTab);
    };
    // Each cell of a grid's first row clicked, its text typed and Return; what the cell keeps.
    struct TypedCell {
        int col;
        const char *typed, *stored;
    };
    const auto typeRow = [&](QTableView *view, const core::STDGRID &grid,
                             std::initializer_list<TypedCell> cells) {
        for (const TypedCell &cell : cells) {
            SCOPED_TRACE(cell.typed);
            clickCell(view, 1, cell.col);
            typeText(QString::fromLatin1(cell.typed));
            press(Qt::Key_Return);
            EXPECT_EQ(grid.Grd(1, cell.col), cell.stored);
        }
    };
    tickService(0, 1);
    ASSERT_FALSE(HasFatalFailure());
    responder.clear();
    typeRow(folderForm->GrdAirTickets, w.GrdAirTickets,
            {{tc::Pax, "John Smith", "John Smith"},
             {tc::TicketNo, "1251234567890", "1251234567890"},
             {tc::Airline, "BA", "BA"},
             {tc::From, "LON", "LON"},
             {tc::To, "NYC", "NYC"}});
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    clickCell(folderForm->GrdAirTickets, 1, tc::Vendor);
    pick("FFolder", "SelectSupp",
         {"Sky Consolidators", "SKY", QString::number(airline), QString::number(airline)});
    ASSERT_EQ(w.GrdAirTickets.Grd(1, tc::SupplierCode), QString::number(airline));
    // A double-click on the row's editor opens the ticket's frame.
    clickCell(folderForm->GrdAirTickets, 1, tc::Pax);
    QTest::mouseDClick(typingInto(), Qt::LeftButton);
    ASSERT_TRUE(w.FrmTicketDetailsVisible);
    auto *fares = folderForm->findChild<QTableView *>("flxPrice");
    ASSERT_TRUE(fares);
    for (const int col :
         {travel::folder::ticketPriceCol::Buy, travel::folder::ticketPriceCol::Sell}) {
        clickCell(fares, 1, col);
        typeText("200");
        press(Qt::Key_Return);
    }
    QTest::mouseClick(folderForm->findChild<QPushButton *>("cmdTickSave"), Qt::LeftButton);
    ASSERT_FALSE(w.FrmTicketDetailsVisible) << responder.texts().join('|').toStdString();
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::Payable), "200");

    // The hotel by keys: its supplier from the list, the name, the dates and the payable typed.
    tickService(1, 2);
    ASSERT_FALSE(HasFatalFailure());
    clickCell(folderForm->GrdHotel, 1, hic::Supplier);
    pick("FFolder", "SuppHotel",
         {"Park Hotels", "PARK", QString::number(hotel), QString::number(hotel)});
    ASSERT_EQ(w.GrdHotel.Grd(1, hic::SupplierCode), QString::number(hotel));
    typeRow(folderForm->GrdHotel, w.GrdHotel,
            {{hic::HotelName, "Park Plaza", "Park Plaza"},
             {hic::DateIn, "20/12/2026", "20/Dec/2026"},
             {hic::DateOut, "23/12/2026", "23/Dec/2026"},
             {hic::Payable, "250", "250.00"}});
    EXPECT_EQ(w.GrdHotel.Grd(1, hic::Nights), "3");
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // The priced lines are rebuilt at the event loop's next turn, as after a person's keys.
    QApplication::processEvents();
    ASSERT_EQ(w.GrdPricing.Grd(1, priceCol::Type), "Ticket");
    ASSERT_EQ(w.GrdPricing.Grd(2, priceCol::Type), "Hotel");
    EXPECT_EQ(core::leadingAmount(w.GrdPricing.Grd(1, priceCol::Buy)).toString(2), "200.00");
    EXPECT_EQ(core::leadingAmount(w.GrdPricing.Grd(2, priceCol::Buy)).toString(2), "250.00");

    // Each grid: a click on a filled cell, typing replaces its text, Return commits it; Esc in
    // the editor takes back only that cell.
    struct CellWalk {
        const char *grid;
        QTableView *view;
        core::STDGRID *cells;
        int ssFolderTab, buyTab, itineraryTab;
        int row, col;
        const char *typed;
        const char *stored; // the cell once Return committed it
    };
    const CellWalk walks[] = {
        {"passengers", folderForm->GrdPass, &w.GrdPass, 1, 0, -1, 1, passCol::Last, "Smyth",
         "Smyth"},
        {"tickets", folderForm->GrdAirTickets, &w.GrdAirTickets, 1, 1, 1, 1, tc::VLocator, "QX7RT2",
         "QX7RT2"},
        {"hotels", folderForm->GrdHotel, &w.GrdHotel, 1, 1, 2, 1, hc::HotelName, "Park Lane",
         "Park Lane"},
        {"pricing", folderForm->GrdPricing, &w.GrdPricing, 2, -1, -1, 1, priceCol::Sell, "230",
         "230"},
        {"pricing", folderForm->GrdPricing, &w.GrdPricing, 2, -1, -1, 2, priceCol::Sell, "290",
         "290"},
    };
    responder.clear();
    for (const CellWalk &walk : walks) {
        SCOPED_TRACE(walk.grid);
        clickTab(folderForm->SSFolder, walk.ssFolderTab);
        if (walk.buyTab >= 0)
            clickTab(folderForm->sstBuy, walk.buyTab);
        if (walk.itineraryTab >= 0)
            clickTab(folderForm->SSItinerary, walk.itineraryTab);
        const QString before = walk.cells->Grd(walk.row, walk.col);
        clickCell(walk.view, walk.row, walk.col);
        typeText("zz9");
        press(Qt::Key_Escape);
        EXPECT_EQ(walk.cells->Grd(walk.row, walk.col), before);
        EXPECT_TRUE(folderForm->isVisible());
        EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();

        clickCell(walk.view, walk.row, walk.col);
        typeText(QString::fromLatin1(walk.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(walk.cells->Grd(walk.row, walk.col), walk.stored);
    }
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Comm), "30.00");
    EXPECT_EQ(w.GrdPricing.Grd(2, priceCol::Comm), "40.00");
    QWidget *save = core::callerControl(*folderForm, "cmdDocuments", 7);
    ASSERT_TRUE(save);

    // A price with more decimals than the money fields keep is refused by the save, naming it.
    clickCell(folderForm->GrdPricing, 1, priceCol::Sell);
    typeText("230.0023");
    press(Qt::Key_Return);
    responder.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(responder.lastText().contains("line 1, Sell: the amount 230.0023 has more "
                                              "than 2 decimals"))
        << responder.texts().join('|').toStdString();
    EXPECT_FALSE(company().row("SELECT 1 FROM FolderPriceDetails"));
    clickCell(folderForm->GrdPricing, 1, priceCol::Sell);
    typeText("230");
    press(Qt::Key_Return);

    // Saved with the folder's Save button, then read back by its number typed and Return.
    responder.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(w.vbAutoSuccess) << responder.texts().join('|').toStdString();
    const QString folderNo = w.box("txtFolder");
    const auto priced = company().rows(
        QStringLiteral("SELECT TYPE, BUYAMT, COMMAMT, SELLAMT FROM FolderPriceDetails WHERE "
                       "FOLDERNO = ? ORDER BY SELLAMT"),
        {folderNo});
    ASSERT_EQ(priced.size(), 2u);
    // By hand: the ticket bought at 200.00 sold at 230.00, the hotel at 250.00 sold at 290.00.
    EXPECT_EQ(priced[0].money("BUYAMT").toString(2), "200.00");
    EXPECT_EQ(priced[0].money("COMMAMT").toString(2), "30.00");
    EXPECT_EQ(priced[0].money("SELLAMT").toString(2), "230.00");
    EXPECT_EQ(priced[1].money("BUYAMT").toString(2), "250.00");
    EXPECT_EQ(priced[1].money("COMMAMT").toString(2), "40.00");
    EXPECT_EQ(priced[1].money("SELLAMT").toString(2), "290.00");
    EXPECT_EQ(company()
                  .scalar("SELECT LASTNAME FROM PassengerMaster WHERE FOLDERNO = ?", {folderNo})
                  .toString(),
              "Smyth");
    // The ticket and the hotel as typed.
    const auto ticket = company().row("SELECT TICKETNO, AIRLINE, AIRFROM, AIRTO, PAYABLE FROM "
                                      "AirTicketDetails WHERE FOLDERNO = ?",
                                      {folderNo});
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->text("TICKETNO"), "1251234567890");
    EXPECT_EQ(ticket->text("AIRLINE") + ticket->text("AIRFROM") + ticket->text("AIRTO"),
              "BALONNYC");
    EXPECT_EQ(ticket->money("PAYABLE").toString(2), "200.00");
    const auto stay = company().row(
        "SELECT HOTELNAME, DATEIN, DATEOUT, NIGHTS, PAYABLE FROM HotelDetails WHERE FOLDERNO = ?",
        {folderNo});
    ASSERT_TRUE(stay);
    EXPECT_EQ(stay->text("HOTELNAME"), "Park Lane");
    EXPECT_EQ(stay->date("DATEIN"), QDate(2026, 12, 20));
    EXPECT_EQ(stay->date("DATEOUT"), QDate(2026, 12, 23));
    EXPECT_EQ(stay->integer("NIGHTS"), 3);
    EXPECT_EQ(stay->money("PAYABLE").toString(2), "250.00");
    w.SetFolderForm();
    QTest::mouseClick(folderForm->txtFolder, Qt::LeftButton);
    folderForm->txtFolder->selectAll();
    typeText(folderNo);
    press(Qt::Key_Return);
    ASSERT_EQ(w.box("txtFolder"), folderNo);
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Sell), "230.00");
    EXPECT_EQ(w.GrdPricing.Grd(2, priceCol::Sell), "290.00");
    EXPECT_EQ(w.GrdAirTickets.Grd(1, tc::VLocator), "QX7RT2");

    // A saved folder: Esc in a cell takes back that cell only, the folder stays as it was.
    clickTab(folderForm->SSFolder, 2);
    responder.clear();
    clickCell(folderForm->GrdPricing, 1, priceCol::Sell);
    typeText("999");
    press(Qt::Key_Escape);
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Sell), "230.00");
    EXPECT_EQ(w.box("txtFolder"), folderNo);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // A change not saved, then Esc with no editor open: message 1, No the default, and No keeps
    // the folder and the change.
    clickCell(folderForm->GrdPricing, 1, priceCol::Sell);
    typeText("240");
    clickCell(folderForm->GrdPricing, 1, priceCol::Type);
    ASSERT_EQ(w.GrdPricing.Grd(1, priceCol::Sell), "240");
    const QString discard = core::messageText(rt().voConSystem, 1, QStringLiteral("EN"));
    responder.queue(platform::Answer::No);
    press(Qt::Key_Escape);
    ASSERT_EQ(responder.records().size(), 1u);
    EXPECT_EQ(responder.records().back().text, discard);
    EXPECT_EQ(responder.records().back().defaultAnswer, platform::Answer::No);
    EXPECT_EQ(w.box("txtFolder"), folderNo);
    EXPECT_EQ(w.GrdPricing.Grd(1, priceCol::Sell), "240");
    // Yes clears the window to a new folder; the stored one keeps its saved price.
    responder.queue(platform::Answer::Yes);
    press(Qt::Key_Escape);
    EXPECT_NE(w.box("txtFolder"), folderNo);
    EXPECT_TRUE(folderForm->isVisible());
    EXPECT_EQ(company()
                  .scalar("SELECT SELLAMT FROM FolderPriceDetails WHERE FOLDERNO = ? AND TYPE = "
                          "'Ticket'",
                          {folderNo})
                  .toString()
                  .toDouble(),
              230.0);
    core::FormRegistry::instance().unloadForm("FFolder");
    QApplication::processEvents();
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// The accounts clerk's trading day by mouse and keys on the real windows of a fresh installation:
// a product bought and sold, each picked by typing its code into a line's Code cell, its
// quantities and rates typed into the cells; the saved figures checked by hand.
TEST_F(FirstDayTest, TheTradingDayPicksProductsByTypingTheirCodes) {
    namespace pcol = trading::purchase::col;
    namespace scol = trading::sales::col;
    const qint64 customer = newParty("Customer", "ALBA", "Alba Tours");
    const qint64 supplier = newParty("Supplier", "BOOKS", "Book Wholesale");
    ASSERT_TRUE(customer && supplier);
    const qint64 productCode = newGuideBook();
    ASSERT_TRUE(productCode);
    const auto account = [this](const char *name) { return accountCode(name); };

    // Bought: 10 at 5.00 with 20 % VAT.
    auto *purchase = form<trading::purchase::forms::FPurch>("FPurch");
    ASSERT_TRUE(purchase);
    purchase->resize(1280, 900);
    purchase->show();
    QApplication::processEvents();
    core::writeText(purchase, "txtmVrType", "12");
    pick("FPurch", "SelectSupp", {"Book Wholesale", "BOOKS", "16", "3", QString::number(supplier)});
    QTest::keyClicks(purchase->TxtINVNO, "BW-101");
    typeGuideLine(purchase->GrdTrans, purchase->txtGrid, purchase->CmUnit, pcol::Code, {"10", "5"});
    trading::purchase::PurchaseWindow &pw = purchase->window();
    EXPECT_EQ(pw.GrdTrans.Grd(1, pcol::Product), QString::number(productCode));
    EXPECT_EQ(pw.GrdTrans.Grd(1, pcol::Amount), "50.00");
    EXPECT_EQ(pw.GrdTrans.Grd(1, pcol::Total), "60.00");
    responder.clear();
    QTest::mouseClick(purchase->CmdSave, Qt::LeftButton);
    EXPECT_EQ(partyBalance(supplier).toString(2), "-60.00")
        << responder.texts().join('|').toStdString();
    core::FormRegistry::instance().unloadForm("FPurch");
    QApplication::processEvents();

    // Sold on credit: 3 at 12.00 with 20 % VAT.
    auto *sales = form<trading::sales::forms::FSales>("FSales");
    ASSERT_TRUE(sales);
    sales->resize(1280, 900);
    sales->show();
    QApplication::processEvents();
    QTest::keyClicks(sales->txtCustUcode, "ALBA");
    typeGuideLine(sales->GrdTrans, sales->txtGrid, sales->cmbUnit, scol::Code, {"3", "12"});
    trading::sales::SalesWindow &sw = sales->window();
    EXPECT_EQ(sw.GrdTrans.Grd(1, scol::Product), QString::number(productCode));
    EXPECT_EQ(sw.GrdTrans.Grd(1, scol::Total), "43.20");
    responder.clear();
    QTest::mouseClick(sales->BtnSave, Qt::LeftButton);
    EXPECT_EQ(partyBalance(customer).toString(2), "43.20")
        << responder.texts().join('|').toStdString();
    core::FormRegistry::instance().unloadForm("FSales");
    QApplication::processEvents();

    // By hand: 10 in, 3 out; purchases 50.00 and 10.00 VAT; sales 36.00 and 7.20 VAT.
    EXPECT_EQ(
        core::StockInHand(company(), year, productCode).value_or(platform::Quantity()).toString(2),
        "7.00");
    EXPECT_EQ(balance("NACCODE = ?", {account("Goods Purchases")}).toString(2), "50.00");
    EXPECT_EQ(balance("NACCODE = ?", {account("Goods Sales")}).toString(2), "-36.00");
    EXPECT_EQ(balance("NACCODE = ?", {account("Input VAT")}).toString(2), "10.00");
    EXPECT_EQ(balance("NACCODE = ?", {account("Output VAT")}).toString(2), "-7.20");
    test::expectBooksAgree(company(), year);
}

} // namespace
