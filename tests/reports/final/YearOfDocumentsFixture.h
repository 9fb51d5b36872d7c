#pragma once

#include "FinalAccountFormsFixture.h"
#include "accounts/cashbank/BankLineVoucher.h"
#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/CashVoucher.h"
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/PettyCashBoxes.h"
#include "accounts/cashbank/PettyCashVoucher.h"
#include "core/posting/NumberSeries.h"
#include "platform/Rounding.h"
#include "support/AdministratorRight.h"
#include "support/BooksAgree.h"
#include "support/CardDialogStandIn.h"
#include "trading/TradingFixture.h"
#include "trading/purchase/ManualPurchaseStore.h"
#include "trading/purchase/MultiOrderPurchaseWindow.h"
#include "trading/purchase/PurchaseFixture.h"
#include "trading/stock/TransferStore.h"
#include "travel/invoicing/InvoicingFixture.h"
#include "travel/invoicing/PackageInvoiceSave.h"
#include "travel/invoicing/TravelInvoiceSave.h"
#include "travel/supplier/AgencyMemos.h"
#include "travel/supplier/BspBillFixture.h"
#include "travel/supplier/CommissionClaim.h"
#include "travel/supplier/OpenOrders.h"
#include "travel/supplier/SupplierBillFixture.h"

#include <gtest/gtest.h>
#include <tuple>

namespace tarvik::test {

// One company and one year for a document of every kind, VAT at 20 % on output VAT 25 and input
// VAT 26 (tax code 2 for goods and travel, 3 for services, 1 zero-rated). The chart, by the final
// accounts' groups:
//   assets (501)      1 cash (also petty cash box PC1), 2 debtors, 120 bank, 130 card clearing
//   liabilities (502) 3 creditors, 25 output VAT, 26 input VAT, 50 net VAT, 300 goods received
//   income (503)      41 goods sales, 44 consultancy, 61 fees, 601 air and 602 hotel commission,
//                     610 BSP income, 730 card charges, 800 travel sales
//   expenses (504)    51 goods purchases, 70 hotel costs, 401 air and 402 hotel purchases,
//                     410 BSP expense, 700 agent commission
// Customers 12 and 15 (Alpha Travel, Beta Tours) and 18 (the hotel's commission claims);
// suppliers 30 (Paper Mill), 77 (Lake Hotels) and 90 (the BSP); stock product 9 with 20 units;
// travel products 1 (air), 2 (hotel) and the package 5; folders F1 to F9 of customer 12, saved.
class YearOfDocumentsTest : public FinalAccountFormsTest {
protected:
    static constexpr qint64 Bank = 120, Grni = 300, Sales = 800, AgentCommission = 700;

    void SetUp() override {
        FinalAccountFormsTest::SetUp();
        if (IsSkipped())
            return;
        struct Account {
            qint64 code, group;
            const char *name, *type = "N";
        };
        const Account chart[] = {
            {2, 501, "Debtors"},          {Bank, 501, "Bank", "B"},
            {130, 501, "Card clearing"},  {3, 502, "Creditors"},
            {25, 502, "Output VAT"},      {26, 502, "Input VAT"},
            {50, 502, "Net VAT"},         {Grni, 502, "Goods received"},
            {44, 503, "Consultancy"},     {61, 503, "Fees"},
            {601, 503, "Air commission"}, {602, 503, "Hotel commission"},
            {610, 503, "BSP income"},     {730, 503, "Card charges"},
            {Sales, 503, "Travel sales"}, {70, 504, "Hotel costs"},
            {401, 504, "Air purchases"},  {402, 504, "Hotel purchases"},
            {410, 504, "BSP expense"},    {AgentCommission, 504, "Agent commission"}};
        for (const Account &a : chart)
            addAccount(a.code, a.group, QString::number(a.code), QString::fromLatin1(a.name),
                       QString::fromLatin1(a.type));
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE IN (2, 3)");
        addParty(12, "C12", "Alpha Travel", 0, 2);
        addParty(15, "C15", "Beta Tours", 0, 2);
        addParty(77, "S77", "Lake Hotels", 1, 3);
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE, "
                       "TAXACNAME, TAXACCCODE_PUR, TAXACNAME_PUR, SALEACCCODE, PURchACCCODE) "
                       "VALUES (2, 'C', 'Standard', 20, 25, 'Output VAT', 26, 'Input VAT', ?, 51), "
                       "(3, '1', 'Services', 20, 25, 'Output VAT', 26, 'Input VAT', ?, 51), "
                       "(1, 'Z', 'Zero', 0, 25, 'Output VAT', 26, 'Input VAT', ?, 51)",
                       {Sales, Sales, Sales});
        company().exec(
            "UPDATE File SET NetvatNACCODE = 50, NetvatNANAME = 'Net VAT', "
            "OurBankNACCODE = ?, GrniNACCODE = ?, GrniNANAME = 'Goods received', NACCODE = 410, "
            "BSPINACCODE = 610, "
            "AGTCOMNACODE = ?, PRTYCODE = 90, PRTYNAME = 'BSP Settlement', NANAME = 'BSP expense', "
            "BSPINANAME = 'BSP income'",
            {Bank, Grni, AgentCommission});
        company().exec("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE) VALUES (?, 0)", {Bank});
        company().exec("INSERT INTO ControlAccount (CTRLCODE, CTRLNACCODE) VALUES (11, 730)");
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMPURAC, "
                       "PMCOMMAC, PMNACCODE, PGRCODE) VALUES (1, 'AIR', 'Air', 'NOS', 401, 601, ?, "
                       "21), (2, 'HOTEL', 'Hotel', 'NOS', 402, 602, ?, 22)",
                       {Sales, Sales});
        addParty(18, "C18", "Lake Hotels claims", 0, 2);
        addParty(30, "S30", "Paper Mill", 1, 3);
        addParty(90, "S90", "BSP Settlement", 1, 3);
        // Product 9, sold on 41 and bought on 51 (goods sales and purchases), 20 units in stock.
        addAccount(41, 503, "41", "Goods sales");
        addAccount(51, 504, "51", "Goods purchases");
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, "
                       "PMPURAC, TAXNO, TAXRATE, PGRCODE) VALUES (9, 'P9', 'Item 9', 'NOS', 41, "
                       "51, 2, 20, 3)");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE, OPTBAL) "
                       "VALUES (9, 'NOS', 1, 50, 20)");
        for (const QDate &date : {year.start, year.end})
            company().exec(
                "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, 9, "
                "20000000, 0)",
                {date});
        company().exec(
            "INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMNACCODE, TAXNO, TAXRATE, "
            "PGRCODE) VALUES (5, 'PKG', 'Package', ?, 2, 20, 25)",
            {Sales});
        for (const char *folder : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"})
            company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, ALREADYPAID, PRTYCODE, "
                           "Receipt) VALUES (?, 1, 0, 12, 'Not Paid')",
                           {folder});
        administrator(system(), 1);
        core::SetNextNumbers(company(), year,
                             {{"SERVICENO", 1},
                              {"TRANID", 501},
                              {"MANSALESVRNO", 120},
                              {"SALESVRNO", 200},
                              {"SALESREVRNO", 300},
                              {"GRNI", 400},
                              {"PURCHASEORDERNO", 500},
                              {"NRECTNO", 600},
                              {"NBNKRECTNO", 700},
                              {"BDOCNO", 800}});
    }

    void TearDown() override {
        accounts::cashbank::ClassCredit &cards = accounts::cashbank::ClassCredit::instance();
        while (cards.count() > 0)
            cards.RemoveItem(cards.count());
        cards.bindDialog(nullptr);
        FinalAccountFormsTest::TearDown();
    }

    void agree(const char *step) {
        SCOPED_TRACE(step);
        expectBooksAgree(company(), year);
    }

    // A travel invoice's context: this company and year, user 1, working on 15 May.
    travel::invoicing::TravelInvoiceContext travelContext() {
        return invoiceContext(company(), system(), year, 1);
    }
    // A priced hotel line of supplier 77 at 20 % VAT: cost `buy` (with its VAT under tax code
    // `buyTax` when one is given), sell `sell`.
    static travel::invoicing::InvoiceLine hotelLine(qint64 item, const char *buy, const char *sell,
                                                    const char *vat, const char *buyTax = "1") {
        const QString cost = QString::fromLatin1(buy), price = QString::fromLatin1(sell);
        const bool buyVat = QLatin1String(buyTax) == QLatin1String("2");
        return {.ticked = true,
                .type = QStringLiteral("Hotel"),
                .description = QStringLiteral("Lake hotel"),
                .buy = cost,
                .commission =
                    (platform::Money::parse(price) - platform::Money::parse(cost)).toString(2),
                .sell = price,
                .lineVat = QString::fromLatin1(vat),
                .payable = cost,
                .itemNo = QString::number(item),
                .state = QStringLiteral(" "),
                .product = QStringLiteral("2"),
                .taxNo = QStringLiteral("2"),
                .salesVatRate = QStringLiteral("20"),
                .supplier = QStringLiteral("77"),
                .comonly = QStringLiteral("N"),
                .paymode = QStringLiteral("We Pay"),
                .buyTaxNo = QString::fromLatin1(buyTax),
                .buyTaxRate = buyVat ? QStringLiteral("20") : QStringLiteral("0"),
                .slno = item};
    }
    // A priced air ticket line of the BSP, zero-rated: cost `buy`, sell `sell`.
    static travel::invoicing::InvoiceLine ticketLine(qint64 item, const char *buy,
                                                     const char *sell) {
        // Product 1 of supplier 90 under the zero code.
        travel::invoicing::InvoiceLine l = hotelLine(item, buy, sell, "0.00");
        std::tie(l.type, l.product, l.taxNo, l.salesVatRate, l.supplier) =
            std::tuple(QStringLiteral("Ticket"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("0"), QStringLiteral("90"));
        return l;
    }
    // The BSP ticket of that line, issued on 1 May: fare `fare`, total cost `total`.
    static travel::invoicing::TicketGridRow bspTicket(qint64 slno, const char *fare,
                                                      const char *total) {
        return {.passenger = QStringLiteral("LEE/ANN"),
                .ticketNo = QStringLiteral("1252400000001"),
                .type = QStringLiteral("ETKT"),
                .supplier = QStringLiteral("90"),
                .iataNo = QStringLiteral("9123"),
                .fare = QString::fromLatin1(fare),
                .totalCost = QString::fromLatin1(total),
                .commission = QStringLiteral("0"),
                .bsp = QStringLiteral("1"),
                .ticketDate = QStringLiteral("01/May/2026"),
                .validating = QStringLiteral("125"),
                .slno = slno};
    }
    // A debit memo `doc` of 10.00 from the BSP, issued on 25 May.
    static travel::supplier::MemoEntry debitMemo(const char *doc) {
        travel::supplier::MemoEntry e;
        e.docNo = QString::fromLatin1(doc);
        e.issued = QDate(2026, 5, 25);
        e.fare = e.payable = platform::Money::fromWhole(10);
        e.tax = e.rate = e.commission = platform::Money();
        return e;
    }
    // A commission-only line: the hotel pays us `commission` on a booking the customer pays it.
    static travel::invoicing::InvoiceLine commissionLine(qint64 item, const char *commission) {
        travel::invoicing::InvoiceLine l = hotelLine(item, "0.00", "0.00", "0.00");
        l.commission = QString::fromLatin1(commission);
        l.comonly = QStringLiteral("C");
        return l;
    }
    // A claim of May's open commission lines, each marked with its own amount, at 20 % VAT.
    travel::supplier::CommissionClaimInput commissionClaim(const char *net) {
        travel::supplier::CommissionClaimInput in;
        in.invNo = QStringLiteral("71");
        in.claimDate = QStringLiteral("31/May/2026");
        in.dateFrom = QStringLiteral("01/May/2026");
        in.dateTo = in.claimDate;
        in.net = in.reportBalance = in.assigned = platform::Money::parse(QString::fromLatin1(net));
        in.taxNo = 2;
        in.taxPer = platform::Money::fromWhole(20);
        in.customer = 18;
        in.customerName = QStringLiteral("Lake Hotels claims");
        in.lines = travel::supplier::listCommissionLines(
            company(), year.yearId, {QDate(2026, 5, 1), QDate(2026, 5, 31)}, 0);
        for (travel::supplier::CommissionLine &l : in.lines) {
            l.mark = QStringLiteral("H");
            l.receivable = l.commAmt;
        }
        return in;
    }
    // Supplier 77's bill (or credit) for the open orders of `folder`, on credit.
    travel::supplier::SupplierBillRecord
    supplierBill(const char *folder,
                 travel::supplier::BillKind kind = travel::supplier::BillKind::Invoice) {
        using namespace travel::supplier;
        SupplierBillModel bill(BillSettings::read(company()));
        bill.kind = kind;
        bill.loadOrders(company(),
                        pickOpenOrders(company(), year.yearId, 77, kind, OrderSearch::Folder,
                                       {QString::fromLatin1(folder), year.yearId}));
        auto r = supplierBillRecord(bill, QString::fromLatin1(folder), 77,
                                    QStringLiteral("Lake Hotels"));
        if (kind == BillKind::PurchaseReturn)
            r.billNo = QStringLiteral("SUP-CR1");
        return r;
    }
    // Paper Mill's manual invoice `number` of 19 May on credit: `net` of hotel costs at 20 %.
    static trading::purchase::ManualPurchaseRecord manualPurchase(const char *number,
                                                                  const char *net) {
        trading::purchase::ManualPurchaseRecord r;
        r.vrType = trading::purchase::ManualInvoiceType;
        r.number = QString::fromLatin1(number);
        r.date = r.billDate = QDate(2026, 5, 19);
        r.amountShown = true;
        r.supplier = 30;
        r.supplierName = QStringLiteral("Paper Mill");
        r.lines = {{.row = 1,
                    .code = QStringLiteral("70"),
                    .accountName = QStringLiteral("Hotel costs"),
                    .amount = platform::Money::parse(QString::fromLatin1(net)),
                    .vatCode = 2,
                    .account = 70}};
        return r;
    }
    // The multiple-order window with Paper Mill's open orders of May, invoiced as MB-1.
    std::unique_ptr<trading::purchase::MultiOrderPurchaseWindow> multipleOrders() {
        core::rt().vvADD_D = core::rt().vvEDIT_D = core::rt().vvDEL_D = 1;
        main.setPanelText(4, QStringLiteral("Supplier"));
        trading::purchase::PurchaseWindowPorts ports;
        ports.checkRight = [](const QString &) { return true; };
        auto w = std::make_unique<trading::purchase::MultiOrderPurchaseWindow>(
            trading::purchase::PurchaseContext{company(), system(), year, QDate(2026, 5, 20)},
            ports);
        w->setText("txtmVrType", "12");
        w->setText("TxtINVNO", "MB-1");
        w->setText("DateFrom", "01/May/2026");
        w->setText("DateTo", "31/May/2026");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        return w;
    }
    // A stock transfer out (type 41) of `units` of product 9 on 6 June.
    static trading::stock::TransferRecord transferOut(const char *units) {
        trading::stock::TransferRecord t;
        t.type = 41;
        t.date = QDate(2026, 6, 6);
        t.reference = QStringLiteral("Damaged");
        t.lines = {{.row = 1,
                    .userCode = QStringLiteral("P9"),
                    .productName = QStringLiteral("Item 9"),
                    .unit = QStringLiteral("NOS"),
                    .qty = platform::Quantity::parse(QString::fromLatin1(units)),
                    .product = 9}};
        return t;
    }
    // Paper Mill's stock invoice (12) of `units` of product 9 at 6.00 + 20 % VAT, its bill
    // SUP-9 of 18 May entered on 20 May, on credit; or a return (13) of `bought`'s units.
    std::unique_ptr<trading::purchase::PurchaseWindow>
    stockPurchase(int mode, const char *units,
                  const trading::purchase::SavedPurchase &bought = {}) {
        auto w = purchaseWindow({company(), system(), year, QDate(2026, 5, 20)}, mode,
                                [](const QString &) { return true; });
        w->setText("DtpDate", "20/May/2026");
        w->setText("DtpBDate", mode == 12 ? "18/May/2026" : "25/May/2026");
        if (mode == 12)
            w->setText("TxtINVNO", "SUP-9");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        if (mode == 13) {
            w->setText("txtRetBillNo", bought.number);
            w->setText("txtPBillNo_Return", QString::number(bought.tranId));
        }
        w->cmMode = 1;
        purchaseLine(*w, {1, 9, "NOS", units, "6.00", "20.00", 2, 51});
        w->CalCulateTotalPurchase();
        return w;
    }
    const travel::supplier::SupplierBillSaver billSaver{1,
                                                        QDateTime(QDate(2026, 6, 1), QTime(9, 0))};

    // A stock sale (10) or return (11) of `units` of product 9 at 50.00 + 20 % VAT to Alpha
    // Travel on credit on 5 June (10.00 VAT a unit); a return names the invoice it gives back.
    static trading::sales::SalesRecord stockSale(int vrType, const char *units,
                                                 const QString &invoiceNo = {}) {
        using platform::Money;
        trading::sales::SalesRecord r;
        r.vrType = vrType;
        r.date = QDate(2026, 6, 5);
        r.mode = 1;
        r.customer = 12;
        r.customerName = QStringLiteral("Alpha Travel");
        r.referenceNo = invoiceNo;
        const Money net = Money::fromWhole(50) * QString::fromLatin1(units).toLongLong();
        const Money vat = Money::fromWhole(10) * QString::fromLatin1(units).toLongLong();
        r.netQty = Money::parse(QString::fromLatin1(units));
        r.netTax = vat;
        r.items = {salesItem({1, 9, "NOS", units, "50", "0", "20", 2, 41}),
                   trading::sales::SalesItemRow{.row = 2}};
        r.items.front().amount = net;
        const bool sale = vrType == 10;
        r.accounts = {{1, 41, "Goods sales", "", sale ? Money() : net, sale ? net : Money()},
                      {2, 25, "Output VAT", "", sale ? Money() : vat, sale ? vat : Money()},
                      {3}};
        for (int c = 1; c <= 5; ++c)
            r.categories.push_back({false, QStringLiteral("CT/.%1").arg(c), QString(), 0});
        return r;
    }

    // Card terminal PDQ1 clearing on account 130, taking Visa (card type 1) without commission,
    // its entry dialog bound; its card number.
    qint64 cardTerminal() {
        accounts::cashbank::saveCardType(company(), {0, QStringLiteral("Visa")});
        accounts::cashbank::CardProcessor p;
        p.pdId = QStringLiteral("PDQ1");
        p.naccodeAc = QStringLiteral("130");
        p.naccodeAcName = QStringLiteral("Card clearing");
        p.naccodeCom = QStringLiteral("730");
        p.naccodeComName = QStringLiteral("Card charges");
        p.cards.push_back({1, QStringLiteral("Visa"), QStringLiteral("01/Jan/2026"),
                           QStringLiteral("31/Dec/2026"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("N")});
        accounts::cashbank::ClassCredit::instance().bindDialog(&cardDialog);
        return accounts::cashbank::saveCardProcessor(company(), p);
    }
    CardDialogStandIn cardDialog;

    // A bank payment of 80.00 + 16.00 VAT for hotel costs, on 14 May.
    void payHotelCostsByBank() {
        using namespace tarvik::accounts::cashbank;
        BankLine l{.date = "14/May/2026",
                   .code = "HOTEL",
                   .name = "Hotel costs",
                   .net = "80",
                   .vatRate = "20",
                   .vatGroup = "502",
                   .vatAccount = "26",
                   .taxno = "2",
                   .group = "504",
                   .naccode = "70"};
        computeBankLine(l, m("1"));
        SaveBankLines(company(), year, {BankPayment, Bank, 501, {l}});
    }

    // A cash voucher of 2 June with the rows given.
    static accounts::cashbank::CashVoucherEntry
    cashVoucher(int vrtype, std::vector<accounts::cashbank::CashRow> rows) {
        const bool receipt = vrtype == accounts::cashbank::CashReceipt;
        return {
            .vrtype = vrtype,
            .date = QDate(2026, 6, 2),
            .caption = receipt ? QStringLiteral("Cash Receipt") : QStringLiteral("Cash Payment"),
            .accountKind = rows.front().kind == QLatin1String("0002") ? QStringLiteral("Customer")
                                                                      : QStringLiteral("Nominal"),
            .rows = std::move(rows)};
    }
    // A petty cash voucher of box PC1 (on the cash account): hotel costs of `net` at 20 %.
    accounts::cashbank::PettyCashVoucher pettyCash(const char *net) {
        accounts::cashbank::PettyCashVoucher v;
        v.pid = QStringLiteral("PC1");
        v.boxAccount = 1;
        v.date = QDate(2026, 6, 3);
        v.lines = {{.code = QStringLiteral("70"),
                    .name = QStringLiteral("Hotel costs"),
                    .net = QString::fromLatin1(net),
                    .tax = QStringLiteral("2"),
                    .group = QStringLiteral("504"),
                    .rate = QStringLiteral("20"),
                    .naccode = QStringLiteral("70")}};
        v.opening = accounts::cashbank::pettyCashBalance(company(), year, 1);
        accounts::cashbank::fnCalculate(v.lines, v.opening);
        v.vat = accounts::cashbank::CalculateVAT(company(), v.lines);
        return v;
    }

    // Folder `folder` of customer 12 invoiced on `date` with one hotel line, the agent's
    // commission `agent` + 20 % VAT taken off.
    travel::invoicing::TravelInvoiceInput travelInvoice(const char *folder, const char *date,
                                                        travel::invoicing::InvoiceLine line,
                                                        const char *agent, const char *agentVat) {
        travel::invoicing::TravelInvoiceInput in;
        in.folder.txtFolder = in.folderNo = QString::fromLatin1(folder);
        in.folder.statusText = QStringLiteral("Saved");
        in.openLines = 1;
        in.lines = {std::move(line)};
        in.txtPartyCode = QStringLiteral("12");
        in.txtCustomerName = QStringLiteral("Alpha Travel");
        in.DtpInvDate = QString::fromLatin1(date);
        in.txtCreditAmount = QStringLiteral("0.00");
        in.txtCreditCardPer = QStringLiteral("0");
        in.txtAgentComSum = QString::fromLatin1(agent);
        in.txtAgentVAT = QString::fromLatin1(agentVat);
        in.txtAgentTotal =
            (platform::Money::parse(in.txtAgentComSum) + platform::Money::parse(in.txtAgentVAT))
                .toString(2);
        in.txtAlrPaid = QStringLiteral("0.00");
        in.cmbType = 1;
        return in;
    }
    // Folder `folder` invoiced as package product 5 (on travel sales, 20 % VAT) with one hotel
    // line bought at `buy`, the package sold at `sell` + 20 % VAT.
    travel::invoicing::PackageInvoiceInput packageInvoice(const char *folder, const char *date,
                                                          const char *buy, const char *sell) {
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, INVOICED, "
                       "SELLAMT) VALUES (?, 1, 'Hotel', 2, ' ', 0)",
                       {QString::fromLatin1(folder)});
        const auto base = travelInvoice(folder, date, hotelLine(1, buy, sell, "0.00"), "0", "0");
        travel::invoicing::PackageInvoiceInput in;
        static_cast<travel::invoicing::InvoiceWindowValues &>(in) = base;
        in.lines.front().payable = in.lines.front().sell;
        in.txtDescription = QStringLiteral("Lake week");
        in.txtSellAmt = QString::fromLatin1(sell);
        in.txtTaxNo = QStringLiteral("2");
        in.txtTaxRate = QStringLiteral("20");
        in.txtTaxAmount = platform::percentOf(platform::Money::parse(in.txtSellAmt),
                                              platform::Money::fromWhole(20), platform::Round::Cent)
                              .toString(2);
        in.txtAgentCom = QStringLiteral("0");
        in.cmbType = QStringLiteral("Fully Bonded (Cat 1)");
        return in;
    }
    // The same window in refund mode: folder `refund` credits the invoice of `refunded`;
    // `cancel` makes it a cancellation.
    static travel::invoicing::TravelInvoiceInput refunding(travel::invoicing::TravelInvoiceInput in,
                                                           const char *refund, const char *refunded,
                                                           bool cancel) {
        in.folder.txtReCan = QStringLiteral("R");
        in.folder.lblReCan = cancel ? QStringLiteral("C") : QString();
        in.folder.txtFolder = QString::fromLatin1(refund);
        in.folder.temp = QString::fromLatin1(refunded);
        in.folder.statusText = QStringLiteral("Invoiced");
        return in;
    }
};

} // namespace tarvik::test
