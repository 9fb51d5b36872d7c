#include "YearOfDocumentsFixture.h"

#include "accounts/cashbank/BankLineVoucher.h"
#include "accounts/cashbank/CashVoucher.h"
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/PettyCashVoucher.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "core/posting/NumberSeries.h"
#include "reports/books/Ledgers.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/final/BalanceSheet.h"
#include "reports/final/FinalAccountPrints.h"
#include "reports/final/ProfitLossAccount.h"
#include "reports/final/StatementSource.h"
#include "reports/final/VatReturn.h"
#include "reports/trading/UkVatReport.h"
#include "support/BooksAgree.h"
#include "support/CashRows.h"
#include "support/ReportPrintout.h"
#include "trading/purchase/ManualPurchaseStore.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/sales/ManualSalesStore.h"
#include "trading/sales/SalesDocumentStore.h"
#include "trading/sales/ServiceDocuments.h"
#include "trading/stock/TransferStore.h"
#include "travel/invoicing/PackageInvoiceSave.h"
#include "travel/invoicing/TravelInvoiceSave.h"
#include "travel/supplier/AgencyMemos.h"
#include "travel/supplier/BspBill.h"
#include "travel/supplier/CardSettlement.h"
#include "travel/supplier/CommissionClaim.h"
#include "travel/supplier/SupplierBillStore.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tarvik;
using platform::Money;

namespace {

// The year of every document: each saved through the store its window calls, edited and deleted
// where it can be; after every step the books agree, and at the end every figure is the hand
// figure written here.
class YearOfEveryDocumentTest : public test::YearOfDocumentsTest {
protected:
    static tarvik::trading::sales::ServiceRecord
    service(const QDate &date, int mode, qint64 customer, const char *price, const char *vat) {
        tarvik::trading::sales::ServiceRecord r;
        r.kind = tarvik::trading::sales::ServiceKind::Invoice;
        r.date = date;
        r.customer = customer;
        r.customerName = QStringLiteral("Alpha Travel");
        r.serviceAccount = 44;
        r.mode = mode;
        r.rows = {{"Consultancy", price, vat}};
        return r;
    }
    static tarvik::trading::sales::ManualSalesRecord manualSale(const QDate &date,
                                                                const char *amount) {
        tarvik::trading::sales::ManualSalesRecord r;
        r.date = date;
        r.mode = 1;
        r.customer = 15;
        r.customerName = QStringLiteral("Beta Tours");
        tarvik::trading::sales::ManualSalesLine l;
        l.row = 1;
        l.account = 61;
        l.code = QStringLiteral("FEES");
        l.name = QStringLiteral("Fees");
        l.amountText = QString::fromLatin1(amount);
        l.amount = m(amount);
        l.taxNo = 2;
        r.lines = {l, tarvik::trading::sales::ManualSalesLine{.row = 2}};
        return r;
    }

    // "debit/credit" of an account's running row.
    QString balance(qint64 naccode) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND "
                                     "BDATE = ?",
                                     {naccode, year.end});
        return r ? r->money("DRAMT").toString(2) + "/" + r->money("CRAMT").toString(2)
                 : QStringLiteral("none");
    }
    Money partyBalance(qint64 party) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND "
                                     "BDATE = ?",
                                     {party, year.end});
        return r ? r->money("DRAMT") - r->money("CRAMT") : Money();
    }
    // The text of a print request rendered to PDF and read back.
    QString pdfText(const reports::engine::TemplatePrint &p) {
        EXPECT_TRUE(reports::engine::printTemplate(p)) << responder.lastText().toStdString();
        return test::lastPreviewPdfText();
    }
};

TEST_F(YearOfEveryDocumentTest, EveryFigureOfTheYearIsTheHandFigure) {
    TARVIK_REQUIRE_DATABASE();
    using namespace tarvik::trading::sales;
    const ServiceSaver serviceSaver{1};

    // A service invoice on credit, 100.00 + 20.00, then changed to 200.00 + 40.00.
    const QString a = saveServiceDocument(
        company(), year, service({2026, 5, 10}, 1, 12, "100.00", "20.00"), serviceSaver);
    agree("service invoice");
    ServiceRecord changed = service({2026, 5, 10}, 1, 12, "200.00", "40.00");
    changed.editing = true;
    changed.loadedNo = a;
    changed.loadedParty = 12;
    saveServiceDocument(company(), year, changed, serviceSaver);
    agree("service invoice changed");
    // A cash service invoice, deleted.
    const QString b = saveServiceDocument(
        company(), year, service({2026, 5, 11}, 0, 0, "50.00", "10.00"), serviceSaver);
    agree("cash service invoice");
    ASSERT_TRUE(deleteServiceDocument(company(), year, ServiceKind::Invoice, b));
    agree("cash service invoice deleted");

    // A manual sales invoice of 200.00 + 40.00, changed to 300.00 + 60.00; another deleted.
    const ManualSalesSaver salesSaver{1, QDate(2026, 5, 20)};
    const SavedManualSales s =
        saveManualSales(company(), year, manualSale({2026, 5, 12}, "200.00"), salesSaver);
    agree("manual sale");
    ManualSalesRecord edited = manualSale({2026, 5, 12}, "300.00");
    edited.editing = true;
    edited.tranId = s.tranId;
    edited.loadedNo = s.number;
    edited.loadedParty = 15;
    saveManualSales(company(), year, edited, salesSaver);
    agree("manual sale changed");
    const SavedManualSales gone =
        saveManualSales(company(), year, manualSale({2026, 5, 13}, "10.00"), salesSaver);
    deleteManualSales(company(), year, ManualInvoiceType, gone.tranId, gone.number);
    agree("manual sale deleted");

    payHotelCostsByBank();
    agree("bank payment");

    // A travel invoice on credit: a hotel bought at 96.00 (80.00 + 16.00 VAT, billed later) sold
    // at 100.00 + 20.00 VAT, the agent's commission 10.00 + 2.00 VAT taken off; folder F2 then
    // refunds the whole of it.
    using tarvik::travel::invoicing::TravelInvoiceSave;
    const TravelInvoiceSave travelSaver(travelContext());
    const auto invoiced = travelSaver.save(travelInvoice(
        "F1", "15/May/2026", hotelLine(1, "96.00", "100.00", "20.00", "2"), "10.00", "2.00"));
    agree("travel invoice");
    company().exec("UPDATE FolderMaster SET AGAINST = 'F1' WHERE FOLDERNO = 'F2'");
    company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, INVOICED) VALUES ('F2', 1, "
                   "' ')");
    auto credit =
        refunding(travelInvoice("F2", "20/May/2026", hotelLine(1, "96.00", "100.00", "20.00", "2"),
                                "10.00", "2.00"),
                  "F2", "F1", false);
    credit.folder.txtReCan = QStringLiteral("PR");
    credit.txtAgainst = invoiced.invoiceNo;
    credit.txtAgainstYearID = year.yearId;
    travelSaver.save(credit);
    agree("credit note");

    // Folder F3 invoiced, 40.00 bought sold at 50.00 + 10.00 VAT, then cancelled by folder F4.
    travelSaver.save(
        travelInvoice("F3", "16/May/2026", hotelLine(1, "40.00", "50.00", "10.00"), "0", "0"));
    agree("second travel invoice");
    travelSaver.save(refunding(
        travelInvoice("F4", "21/May/2026", hotelLine(1, "40.00", "50.00", "10.00"), "0", "0"), "F4",
        "F3", true));
    agree("cancellation");

    // The hotel's commission of 30.00 on folder F5's commission-only line, claimed from the
    // hotel's claims account (customer 18) at 30.00 + 6.00 VAT; saved, deleted and saved again.
    travelSaver.save(travelInvoice("F5", "17/May/2026", commissionLine(1, "30.00"), "0", "0"));
    agree("commission-only invoice");
    using namespace tarvik::travel::supplier;
    CommissionClaimInput claim = commissionClaim("30.00");
    const ClaimOutcome claimed = CommissionClaim::Save(company(), year, claim, 1);
    ASSERT_TRUE(claimed.done);
    agree("commission claim");
    claim.claimLoaded = true;
    claim.docNo = claimed.docNo;
    claim.statusTag = QStringLiteral("R");
    ASSERT_TRUE(CommissionClaim::Delete(company(), year, claim).done);
    agree("commission claim deleted");
    ASSERT_TRUE(CommissionClaim::Save(company(), year, commissionClaim("30.00"), 1).done);
    agree("commission claim again");

    // The hotel's bill for folder F1's order: 80.00 + 16.00 VAT on credit; saved again unchanged,
    // deleted (the order is free again) and saved once more.
    SupplierBillRecord bill = supplierBill("F1");
    const SavedSupplierBill billed = saveSupplierBill(company(), year, bill, billSaver);
    agree("supplier bill");
    bill.loaded = true;
    bill.tranId = billed.tranId;
    bill.voucherNo = billed.voucherNo;
    saveSupplierBill(company(), year, bill, billSaver);
    agree("supplier bill saved again");
    deleteSupplierBill(company(), year, billed.tranId, BillKind::Invoice);
    agree("supplier bill deleted");
    saveSupplierBill(company(), year, supplierBill("F1"), billSaver);
    agree("supplier bill again");

    // Cash: Beta Tours pays 100.00, changed to 360.00 (its manual sale); Alpha Travel's 50.00
    // is deleted; 40.00 of office costs paid in cash.
    using namespace tarvik::accounts::cashbank;
    CashVoucherEntry cashIn = cashVoucher(CashReceipt, {test::partyCashRow(15, 2, "100.00")});
    cashIn.number = QString::number(SaveReceiptTransaction(company(), year, cashIn));
    agree("cash receipt");
    cashIn.recalled = true;
    cashIn.rows = {test::partyCashRow(15, 2, "360.00")};
    UpdateTransaction(company(), year, cashIn);
    agree("cash receipt changed");
    const qint64 dropped = SaveReceiptTransaction(
        company(), year, cashVoucher(CashReceipt, {test::partyCashRow(12, 2, "50.00")}));
    const auto deletion = TransactionDeletion::run(
        company(), {.vrtype = CashReceipt, .vrno = dropped, .year = year.yearId}, 1,
        QDateTime(QDate(2026, 6, 2), QTime(9, 0)), [](const QString &) { return true; });
    ASSERT_TRUE(deletion.deleted) << deletion.message.toStdString();
    agree("cash receipt deleted");
    SavePaymentTransaction(company(), year,
                           cashVoucher(CashPayment, {test::accountCashRow(70, "40.00")}));
    agree("cash payment");

    // Petty cash from a box on the cash account: 40.00 + 8.00 VAT of hotel costs, changed to
    // 50.00 + 10.00; a second voucher deleted.
    company().exec("INSERT INTO QPCAS100 (PID, Pettycash, Type, NACCODE, PLimit, Blocked, "
                   "Balance) VALUES ('PC1', 'Office box', 60, 1, 0, 0, 320)");
    PettyCashVoucher petty = pettyCash("40.00");
    petty.docNo = QString::number(fnSavePettyash(company(), year, petty, 1, QDate(2026, 6, 3)));
    agree("petty cash");
    const QString pettyNo = petty.docNo;
    petty = pettyCash("50.00");
    petty.recalled = true;
    petty.docNo = pettyNo;
    fnSavePettyash(company(), year, petty, 1, QDate(2026, 6, 3));
    agree("petty cash changed");
    ASSERT_TRUE(deletePettyCashVoucher(
        company(), year, fnSavePettyash(company(), year, pettyCash("5.00"), 1, QDate(2026, 6, 3))));
    agree("petty cash deleted");

    // Stock sales of product 9 at 50.00 a unit to Alpha Travel: 2 units, changed to 3; one
    // unit returned; another invoice and another return deleted.
    const SalesSaver stockSaver{1, QDate(2026, 6, 5), QDateTime(QDate(2026, 6, 5), QTime(9, 0))};
    const SavedSales sold = saveSalesInvoice(company(), year, stockSale(10, "2"), stockSaver);
    agree("sales invoice");
    SalesRecord resold = stockSale(10, "3");
    resold.editing = true;
    resold.tranId = sold.tranId;
    resold.loadedNo = resold.number = sold.number;
    resold.loadedParty = 12;
    saveSalesInvoice(company(), year, resold, stockSaver);
    agree("sales invoice changed");
    const SavedSales spare = saveSalesInvoice(company(), year, stockSale(10, "1"), stockSaver);
    deleteSalesDocument(company(), year, 10, spare.tranId, spare.number);
    agree("sales invoice deleted");
    saveSalesReturn(company(), year, stockSale(11, "1", sold.number), stockSaver);
    agree("sales return");
    const SavedSales unreturned =
        saveSalesReturn(company(), year, stockSale(11, "1", sold.number), stockSaver);
    deleteSalesDocument(company(), year, 11, unreturned.tranId, unreturned.number);
    agree("sales return deleted");

    // Stock bought from Paper Mill (supplier 30) at 6.00 a unit + 20 % VAT: 10 units, changed to
    // 12; 2 units given back; another return deleted.
    using namespace tarvik::trading::purchase;
    const PurchaseSaver buyer{1, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    const SavedPurchase bought =
        savePurchaseDocument(company(), year, stockPurchase(12, "10")->gatherRecord(), buyer);
    agree("purchase invoice");
    PurchaseRecord rebought = stockPurchase(12, "12")->gatherRecord();
    rebought.loaded = true;
    rebought.tranId = bought.tranId;
    savePurchaseDocument(company(), year, rebought, buyer);
    agree("purchase invoice changed");
    savePurchaseDocument(company(), year, stockPurchase(13, "2", bought)->gatherRecord(), buyer);
    agree("purchase return");
    const SavedPurchase kept = savePurchaseDocument(
        company(), year, stockPurchase(13, "1", bought)->gatherRecord(), buyer);
    auto giveBack = stockPurchase(13, "1", bought);
    giveBack->setText("TranID", QString::number(kept.tranId));
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(giveBack->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    agree("purchase return deleted");

    // The hotel's credit for folder F2's refunded order: 80.00 + 16.00 VAT.
    saveSupplierBill(company(), year, supplierBill("F2", BillKind::PurchaseReturn), billSaver);
    agree("supplier credit");

    // Folder F6 invoiced and paid by bank transfer at once: 60.00 bought, sold at 70.00 +
    // 14.00 VAT.
    auto paid =
        travelInvoice("F6", "22/May/2026", hotelLine(1, "60.00", "70.00", "14.00"), "0", "0");
    paid.cmMode = 3;
    paid.txtModeAmount = QStringLiteral("84.00");
    paid.bank = {.method = 2, .ncDate = "22/May/2026", .ncRef = "TRF-7", .bank = Bank};
    travelSaver.save(paid);
    agree("travel invoice paid by bank");

    // Folder F7 invoiced as a package: a hotel bought at 160.00, the package sold at 200.00 +
    // 40.00 VAT.
    using tarvik::travel::invoicing::PackageInvoiceSave;
    PackageInvoiceSave(travelContext())
        .save(packageInvoice("F7", "23/May/2026", "160.00", "200.00"));
    agree("package invoice");

    // Paper Mill's manual invoice for hotel costs: 100.00 + 20.00 VAT, changed to 150.00 +
    // 30.00; another deleted.
    const SavedPurchase manual =
        saveManualPurchase(company(), year, manualPurchase("MP-1", "100.00"), buyer);
    agree("manual purchase");
    ManualPurchaseRecord remanual = manualPurchase("MP-1", "150.00");
    remanual.loaded = true;
    remanual.tranId = manual.tranId;
    saveManualPurchase(company(), year, remanual, buyer);
    agree("manual purchase changed");
    deleteManualPurchase(
        company(), year, tarvik::trading::purchase::ManualInvoiceType,
        saveManualPurchase(company(), year, manualPurchase("MP-2", "10.00"), buyer).tranId);
    agree("manual purchase deleted");

    // Two orders of Paper Mill (5 and 3 units at 6.00 + 20 % VAT) invoiced together by the
    // multiple-order window.
    ASSERT_TRUE(stockPurchase(15, "5")->CmdSave_Click())
        << responder.texts().join(u'|').toStdString();
    ASSERT_TRUE(stockPurchase(15, "3")->CmdSave_Click())
        << responder.texts().join(u'|').toStdString();
    agree("purchase orders");
    ASSERT_TRUE(multipleOrders()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    agree("multiple-order purchase");
    auto resaved = multipleOrders();
    resaved->setText(
        "TranID",
        company().scalar("SELECT MAX(TRANID) FROM QEL0008PU_2026 WHERE VRTYPE = 12").toString());
    ASSERT_TRUE(resaved->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    agree("multiple-order purchase saved again");

    // Two damaged units of product 9 written off stock (a transfer out of one, changed to two);
    // another transfer deleted. Stock moves, the books do not.
    using namespace tarvik::trading::stock;
    const TransferSaver mover{1, QDate(2026, 6, 6)};
    const SavedTransfer moved = saveNewTransfer(company(), year, transferOut("1"), mover);
    agree("transfer");
    TransferRecord removed = transferOut("2");
    removed.tranId = moved.tranId;
    removed.number = moved.number;
    saveChangedTransfer(company(), year, removed, mover);
    agree("transfer changed");
    deleteTransfer(company(), year,
                   saveNewTransfer(company(), year, transferOut("1"), mover).tranId);
    agree("transfer deleted");

    // Folder F8: a BSP ticket (fare 200.00 + taxes 40.00) sold at 260.00, zero-rated; a debit
    // memo of 10.00 on it (another deleted); the BSP bill of May pays both, first saved, deleted
    // and saved again.
    auto ticketed = travelInvoice("F8", "24/May/2026", ticketLine(1, "240.00", "260.00"), "0", "0");
    ticketed.folder.tickets = {bspTicket(1, "200", "240")};
    travelSaver.save(ticketed);
    agree("BSP ticket invoice");
    const MemoFolder f8{"F8", 12, "ann", "B1", "P1", true};
    std::vector<tarvik::travel::supplier::TicketGridLine> memos;
    for (const auto &[row, doc] : {std::pair{1, "ADM-1"}, std::pair{2, "ADM-2"}}) {
        const MemoOutcome o = AgencyMemos::Save(company(), year, f8, debitMemo(doc), memos, row);
        ASSERT_TRUE(o.done) << (o.messages.empty() ? std::string()
                                                   : o.messages.front().text.toStdString());
        memos = o.lines;
    }
    agree("debit memos");
    ASSERT_TRUE(AgencyMemos::Delete(company(), year, f8, memos.back()).done);
    agree("debit memo deleted");
    const auto bspLines = [&] {
        auto lines =
            SelectCardReconciliation(company(), QDate(2026, 5, 1), QDate(2026, 5, 31)).lines;
        for (BspLine &l : lines)
            l.mark = QStringLiteral("H");
        return test::bspBillInput(QStringLiteral("12"), lines, QDate(2026, 5, 1),
                                  QDate(2026, 5, 31));
    };
    ASSERT_TRUE(BspBill::Save(company(), year, bspLines(), 1).done);
    agree("BSP bill");
    auto storedBill = test::bspBillInput(QStringLiteral("12"), loadBspBill(company(), 12)->lines,
                                         QDate(2026, 5, 1), QDate(2026, 5, 31));
    storedBill.billLoaded = true;
    storedBill.statusTag = QStringLiteral("R");
    ASSERT_TRUE(BspBill::Delete(company(), year, storedBill).done);
    agree("BSP bill deleted");
    ASSERT_TRUE(BspBill::Save(company(), year, bspLines(), 1).done);
    agree("BSP bill again");

    // Folder F9 invoiced and paid by card through terminal PDQ1 at once: 80.00 bought, sold at
    // 100.00 + 20.00 VAT; the terminal's settlement brings the 120.00 into the bank.
    const qint64 terminal = cardTerminal();
    cardDialog.fill(terminal, 12, QStringLiteral("Alpha Travel"), QStringLiteral("120.00"),
                    QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("10"));
    ClassCredit::instance().addEntry(1);
    auto byCard =
        travelInvoice("F9", "26/May/2026", hotelLine(1, "80.00", "100.00", "20.00"), "0", "0");
    byCard.cmMode = 1;
    auto cardContext = travelContext();
    cardContext.cards = &ClassCredit::instance();
    TravelInvoiceSave(cardContext).save(byCard);
    agree("travel invoice paid by card");
    auto settled = tarvik::travel::supplier::listCardPayments(
        company(), terminal, QDate(2026, 5, 1), QDate(2026, 6, 30));
    for (auto &p : settled)
        p.confirmed = true;
    const auto settlement = tarvik::travel::supplier::settleCardPayments(
        company(), year, {terminal, "Bank", Bank, "30/Jun/2026", "120.00", settled});
    ASSERT_TRUE(settlement.done) << settlement.message.toStdString();
    agree("card settlement");

    // Every account of the trial balance, by hand (debits/credits over the year):
    //   1 cash: receipt 360 / payment 40 + petty cash 60
    //   2 debtors: travel 108 + 60 + 84 + 120, package 240, BSP ticket 260, stock sale 180,
    //     claim 36, service 240, manual sale 360 / credit note 108, cancellation 60, sales
    //     return 60, cash 360, bank 84, card 120
    //   3 creditors: purchase return 14.40, hotel credit 96 / hotel bill 96, stock purchase
    //     86.40, multiple orders 57.60, manual purchase 180, BSP bill 250
    //   25 output VAT: credit note 20, cancellation 10, sales return 10 / travel 20 + 10 + 14 +
    //     20, package 40, stock sale 30, claim 6, service 40, manual sale 60
    //   26 input VAT: bank 16, agent 2, hotel bill 16, petty cash 10, stock purchase 14.40,
    //     multiple orders 9.60, manual purchase 30 / agent's credit 2, purchase return 2.40,
    //     hotel credit 16
    //   41 goods sales: return 50 / sale 150; 44 consultancy: / 200; 51 goods purchases: 72 +
    //     48 / 12; 61 fees: / 300; 70 hotel costs: bank 80, cash 40, petty 50, manual 150
    //   120 bank: transfer 84, card settlement 120 / payment 96; 130 card clearing: 120 / 120
    //   300 goods received: credit note 80, cancellation 40, commission 30, hotel bill 80, BSP
    //     bill 250 / costs 80 + 40 + 60 + 160 + 80, commission claimed 30, ticket 240, memo 10,
    //     hotel credit 80
    //   402 hotel purchases: 80 + 40 + 60 + 160 + 80 / 80 + 40; 410 BSP expense: 240 + 10
    //   602 hotel commission: / 30; 700 agent commission: 10 / 10; 800 travel sales: 100 + 50 /
    //     100 + 50 + 70 + 200 + 260 + 100
    const std::map<qint64, QString> accounts{
        {1, "360.00/100.00"},   {2, "1688.00/792.00"},  {3, "110.40/670.00"},
        {25, "40.00/240.00"},   {26, "98.00/20.40"},    {41, "50.00/150.00"},
        {44, "0.00/200.00"},    {51, "120.00/12.00"},   {61, "0.00/300.00"},
        {70, "320.00/0.00"},    {120, "204.00/96.00"},  {130, "120.00/120.00"},
        {300, "480.00/780.00"}, {402, "420.00/120.00"}, {410, "250.00/0.00"},
        {602, "0.00/30.00"},    {700, "10.00/10.00"},   {800, "150.00/780.00"}};
    for (const auto &[code, figure] : accounts)
        EXPECT_EQ(balance(code), figure) << "account " << code;
    // Nothing else moved: 4420.40 on each side.
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM QEL0014 WHERE BDATE = ? AND (DRAMT <> 0 OR "
                          "CRAMT <> 0)",
                          {year.end})
                  .toLongLong(),
              qint64(accounts.size()));

    // Each party: Alpha Travel owes 1292 less 432; Beta Tours paid its 360; the hotel's claims
    // account owes 36; Paper Mill is owed 324 less 14.40; the hotel's bill and credit cancel; the
    // BSP is owed its bill.
    const std::map<qint64, const char *> parties{{12, "860"},     {15, "0"}, {18, "36"},
                                                 {30, "-309.60"}, {77, "0"}, {90, "-250"}};
    for (const auto &[code, figure] : parties)
        EXPECT_EQ(partyBalance(code), m(figure)) << "party " << code;

    // Profit and loss: income 100 + 200 + 300 + 30 + 630 = 1260.00 (goods sales, consultancy,
    // fees, hotel commission, travel sales) less costs 108 + 320 + 300 + 250 = 978.00 (goods
    // purchases, hotel costs, hotel purchases, BSP expense): 282.00. The balance sheet: assets
    // 260 + 896 + 108 = 1264.00 (cash, debtors, bank); liabilities 559.60 + 200 - 77.60 + 300 =
    // 982.00 (creditors, output and input VAT, goods received); 982.00 + 282.00 = 1264.00.
    const qint64 session = 77;
    const auto result = reports::final::RefreshBalanceSheetRows(company(), year, session);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->profit);
    EXPECT_EQ(result->amount, m("282"));
    auto grid = reports::final::emptyStatementGrid(40, reports::final::BalanceSheetPercents);
    auto totals = reports::final::emptyStatementTotals(reports::final::BalanceSheetPercents);
    const auto sheet = reports::final::BuildBalanceSheet(
        company(), {reports::final::StatementSource::workTrial(session, ""), true, {}},
        reports::final::ReadStoredResult(company(), session), grid, totals);
    EXPECT_EQ(sheet.assets, m("1264"));
    EXPECT_EQ(sheet.liabilities, m("982"));
    EXPECT_EQ(sheet.liabilities + result->amount, sheet.assets);

    // The VAT, by hand from the documents: output 240.00 less 40.00 given back by the credit
    // note, the cancellation and the sales return = 200.00; input 98.00 less 20.40 (the agent's
    // credit, the purchase return, the hotel's credit) = 77.60; net 122.40, which is also the
    // VAT accounts' movement (25: 200.00 Cr, 26: 77.60 Dr). Sales net of VAT: travel 100 + 50 +
    // 70 + 100, package 200, stock 150, service 200, manual 300, claim 30 less 100 + 50 + 50
    // returned = 950.00; purchases: bank 80, hotel bill 80, petty cash 50, stock 72 + 48, manual
    // 150 less 12 + 80 returned = 388.00 (the agent's commission 10 less 10).
    const auto r = reports::final::computeVatReturn(company(), year, year.start, year.end);
    EXPECT_EQ(r.outputVat, m("200"));
    EXPECT_EQ(r.inputVat, m("77.60"));
    EXPECT_EQ(r.net, m("122.40"));
    EXPECT_EQ(r.outputNet, m("1000"));
    EXPECT_EQ(r.inputNet, m("388"));
    const auto movement = [&](qint64 code) {
        const auto row = company().row("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND "
                                       "BDATE = ?",
                                       {code, year.end});
        return row->money("DRAMT") - row->money("CRAMT");
    };
    EXPECT_EQ(-movement(25), r.outputVat);
    EXPECT_EQ(movement(26), r.inputVat);
    const auto view = reports::final::vatViewTotals(company(), year, year.start, year.end);
    EXPECT_EQ(view.outputVat, m("200"));
    EXPECT_EQ(view.inputVat, m("77.60"));
    EXPECT_EQ(view.outputNet, m("1000"));
    EXPECT_EQ(view.inputNet, m("388"));
    const auto uk = tarvik::reports::trading::ukVatReportPrint(company(), year, year.start,
                                                               year.end, "07/May/2027");
    EXPECT_EQ(uk.parameterFields.at(6), " 1; 200.00 ;true");
    EXPECT_EQ(uk.parameterFields.at(9), " 4; 77.60 ;true");
    EXPECT_EQ(uk.parameterFields.at(10), " 5; 122.40 ;true");
    EXPECT_EQ(uk.parameterFields.at(11), " 6; 1000.00 ;true");
    EXPECT_EQ(uk.parameterFields.at(12), " 7; 388.00 ;true");

    const auto statement = reports::final::vatStatementPrint(company(), year, year.start, year.end);
    ASSERT_EQ(statement.refusal, reports::final::VatStatementPrint::Refusal::None);
    const QString vatText = pdfText(statement.request);
    for (const char *figure : {"200.00", "77.60", "122.40", "1000.00", "388.00"})
        EXPECT_TRUE(vatText.contains(QLatin1String(figure))) << figure << "\n"
                                                             << vatText.toStdString();
    EXPECT_TRUE(vatText.contains("D) Net Vat Payable (B-C):")) << vatText.toStdString();
    // Its documents by voucher type, each side apart: the agent's commission is input VAT on
    // the travel invoice (10) and on the credit note (11).
    const char *byType[][4] = {{"4", "", "80.00", "16.00"},      {"10", "", "670.00", "134.00"},
                               {"10", "input", "10.00", "2.00"}, {"11", "", "200.00", "40.00"},
                               {"11", "input", "10.00", "2.00"}, {"12", "", "200.00", "40.00"},
                               {"13", "", "92.00", "18.40"},     {"16", "", "200.00", "40.00"},
                               {"54", "", "300.00", "60.00"},    {"56", "", "150.00", "30.00"},
                               {"60", "", "50.00", "10.00"},     {"64", "", "30.00", "6.00"}};
    for (const auto &[type, side, amount, vat] : byType) {
        QString pattern = QStringLiteral("Voucher type +") + QLatin1String(type) + " +";
        if (*side)
            pattern += QLatin1String(side) + " +";
        pattern += QRegularExpression::escape(QLatin1String(amount)) + " +" +
                   QRegularExpression::escape(QLatin1String(vat)) + "\\n";
        const QRegularExpression line(pattern);
        EXPECT_TRUE(vatText.contains(line)) << type << " " << side << "\n" << vatText.toStdString();
    }

    const QString trialText =
        pdfText(reports::final::closingTrialPrint(year.yearId, year.start, year.end));
    for (const auto &[code, figure] : accounts)
        for (const QString &side : figure.split(u'/'))
            if (side != QLatin1String("0.00"))
                EXPECT_TRUE(trialText.contains(side)) << code << " " << side.toStdString();
    EXPECT_TRUE(trialText.contains("4420.40") || trialText.contains("4,420.40"))
        << trialText.toStdString();
    agree("the year's end");
}

} // namespace
