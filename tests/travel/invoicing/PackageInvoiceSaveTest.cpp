#include "InvoicingFixture.h"

#include "platform/Errors.h"
#include "support/FolderWindowContext.h"
#include "support/Refusal.h"
#include "support/RefusedSeries.h"
#include "support/TwoClerks.h"
#include "travel/folder/FolderStatus.h"
#include "travel/folder/FolderWindow.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceWindowModel.h"
#include "travel/invoicing/PackageInvoiceSave.h"

#include <functional>
#include <string_view>

namespace tarvik::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using platform::Money;
using travel::invoicing::InvoiceLine;
using travel::invoicing::PackageInvoiceInput;
using travel::invoicing::PackageInvoiceSave;
using travel::invoicing::SaveRefusal;
using travel::invoicing::TicketGridRow;

// Folder F1 saved with two priced lines (a hotel selling 600 and a tour selling 400, 80 % cost),
// the package product 5 selling to its own account with VAT code 3 (17.5 %), tax code 2 with its
// input VAT account and the card-charge control account.
class PackageInvoiceSaveTest : public InvoiceSaveTest {
protected:
    static constexpr qint64 PackageSales = 820;
    static constexpr qint64 Supplier = 77;

    void SetUp() override {
        InvoiceSaveTest::SetUp();
        if (IsSkipped())
            return;
        addParty(Supplier, u"77"_s, u"Lake Hotels"_s, 1, 3);
        company().exec(u"UPDATE QEL0002 SET PRTYADD1 = 'Quay 1' WHERE PRTYCODE = ?"_s, {Supplier});
        company().exec(u"INSERT INTO QEL0004 (PMCODE, PMNAME, PMNACCODE, TAXNO, TAXRATE, PGRCODE) "
                       u"VALUES (5, 'Package', ?, 3, 17.5, 25), (6, 'Tour', ?, 1, 0, 26)"_s,
                       {PackageSales, Sales});
        company().exec(u"INSERT INTO QEL0012 (TAXNO, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR, "
                       u"SALEACCCODE, TAXACCCODE) VALUES (2, 20, ?, 'Input VAT', ?, ?), "
                       u"(3, 17.5, 0, '', ?, ?), (1, 0, 0, '', ?, ?)"_s,
                       {InputVat, Sales, OutputVat, Sales, OutputVat, Sales, OutputVat});
        addAccount(PackageSales, 13, u"820"_s, u"Package Sales"_s);
        for (int item = 1; item <= 3; ++item)
            priced("F1", item, " ");
    }

    void priced(const char *folder, int item, const char *state) {
        company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, "
                       u"INVOICED, SELLAMT) VALUES (?, ?, 'Hotel', 2, ?, 0)"_s,
                       {QString::fromLatin1(folder), item, QString::fromLatin1(state)});
    }

    static InvoiceLine line(const char *type, int item, const char *buy, const char *comm,
                            const char *sell, const char *comonly = "N") {
        InvoiceLine l;
        l.ticked = true;
        l.type = QString::fromLatin1(type);
        l.description = l.type + u" line "_s;
        l.buy = QString::fromLatin1(buy);
        l.commission = QString::fromLatin1(comm);
        l.sell = QString::fromLatin1(sell);
        l.lineVat = u"0.00"_s;
        l.payable = l.sell;
        l.itemNo = QString::number(item);
        l.state = u" "_s;
        l.product = type == std::string_view("Ticket") ? u"1"_s : u"2"_s;
        l.supplier = QString::number(Supplier);
        l.comonly = QString::fromLatin1(comonly);
        l.paymode = u"We Pay"_s;
        l.buyTaxNo = u"1"_s;
        l.buyTaxRate = u"0"_s;
        l.pid = u" P1 "_s;
        return l;
    }

    // Sells 600 and 400, surcharge 20, agent total 117.50: T = 902.50.
    PackageInvoiceInput input() {
        PackageInvoiceInput in;
        in.folder.txtFolder = u"F1"_s;
        in.folder.businessArea = u"BA1"_s;
        in.folder.MCID = u"MC"_s;
        in.folderNo = u"F1"_s;
        in.openLines = 1;
        in.lines = {line("Hotel", 1, "480.00", "120.00", "600.00"),
                    line("Tour", 2, "320.00", "80.00", "400.00")};
        in.txtPartyCode = QString::number(Customer);
        in.txtCustomerName = u"O'Neil Tours"_s;
        in.DtpInvDate = u"15/May/2026"_s;
        in.txtCostCenter = u"7"_s;
        in.txtBrID = u"BR"_s;
        in.txtPurchaseOrder = u" PO-1 "_s;
        in.txtDescription = u" Lakes week "_s;
        in.txtSellAmt = u"1000.00"_s;
        in.txtTaxRate = u"0"_s;
        in.txtTaxNo = u"3"_s;
        in.txtTaxAmount = u"0.00"_s;
        in.txtCreditCardPer = u"2"_s;
        in.txtCreditAmount = u"20.00"_s;
        in.txtAgentCom = u"117.50"_s;
        in.txtAgentComSum = u"100.00"_s;
        in.txtAgentVAT = u"17.50"_s;
        in.txtAgentTotal = u"117.50"_s;
        in.txtAlrPaid = u"0.00"_s;
        in.txtPayTerms = u"30 days"_s;
        in.txtBookedBy = u"ann"_s;
        in.cmbType = u"Fully Bonded (Cat 1)"_s;
        return in;
    }

    static TicketGridRow bspTicket(qint64 slno) {
        TicketGridRow t;
        t.passenger = u"LEE/ANN"_s;
        t.ticketNo = u"1252400000001"_s;
        t.type = u"ETKT"_s;
        t.supplier = QString::number(Supplier);
        t.iataNo = u"91200011"_s;
        t.fare = u"400"_s;
        t.totalCost = u"480"_s;
        t.commission = u"28"_s;
        t.bsp = u"1"_s;
        t.ticketDate = u"01/May/2026"_s;
        t.validating = u"125"_s;
        t.slno = slno;
        return t;
    }

    PackageInvoiceSave saver() { return PackageInvoiceSave(saveContext()); }

    QStringList texts(const QString &sql) {
        QStringList out;
        for (const platform::Row &r : company().rows(sql)) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) {
                // Numbers as plain amounts whichever way the back end hands them over.
                const QVariant v = r.at(i);
                bool number = false;
                v.toString().trimmed().toDouble(&number);
                cells << (v.isNull() ? u"-"_s
                          : number   ? Money::fromVariant(v).toPlainText()
                                     : v.toString());
            }
            out << cells.join(u" "_s);
        }
        return out;
    }
    void expectNothingWritten() {
        EXPECT_EQ(counter("TRANID"), 100);
        EXPECT_EQ(counter("SALESVRNO"), 100);
        for (const QString &t : {u"Invoice"_s, u"InvoiceDetails"_s, u"QEL0013_2026"_s,
                                 u"QEL0008SA_2026"_s, u"QEL0008PO_2026"_s, u"Message"_s})
            EXPECT_EQ(count(t), 0) << t.toStdString();
    }
};

TEST_F(PackageInvoiceSaveTest, EachCheckRefusesInItsOrderAndWritesNothing) {
    struct Case {
        const char *name;
        std::function<void(PackageInvoiceInput &)> change;
        qint64 message;
        const char *text; // for the checks without a catalogue message
        SaveRefusal::Action action = SaveRefusal::Action::None;
        bool morvane = false;
        int tab = -1;
    } cases[] = {
        {"folder open",
         [this](auto &) {
             company().exec(u"UPDATE FolderMaster SET STATUS = 0 WHERE FOLDERNO = 'F1'"_s);
         },
         84, ""},
        {"no customer", [](auto &in) { in.txtPartyCode = u"0"_s; }, 70, ""},
        {"invalid date", [](auto &in) { in.DtpInvDate = u"31/Feb/2026"_s; }, 0,
         "Invalid Date.           ", SaveRefusal::Action::DateBox},
        {"no open line", [](auto &in) { in.openLines = 0; }, 71, ""},
        {"already invoiced",
         [this](auto &) {
             company().exec(u"UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = 'F1'"_s);
         },
         71, ""},
        {"nothing ticked",
         [](auto &in) {
             for (auto &l : in.lines)
                 l.ticked = false;
         },
         25, "", SaveRefusal::Action::None, true},
        {"card without entry", [](auto &in) { in.cmMode = 1; }, 74, "",
         SaveRefusal::Action::OpenPaymentEntry},
        {"cash without amount", [](auto &in) { in.cmMode = 2; }, 91, "",
         SaveRefusal::Action::OpenPaymentEntry},
        {"profit centre required",
         [this](auto &in) {
             company().exec(u"UPDATE File SET ProfitCentre = '1'"_s);
             in.txtCostCenter = u" "_s;
         },
         73, "", SaveRefusal::Action::None, false, 1},
        {"agent commission account unknown",
         [this](auto &) { company().exec(u"UPDATE File SET AGTCOMNACODE = 999"_s); }, 79, ""},
        {"BSP expense missing",
         [this](auto &in) {
             in.folder.tickets = {bspTicket(9)};
             company().exec(u"UPDATE File SET NACCODE = 0"_s);
         },
         76, ""},
        {"BSP income missing",
         [this](auto &in) {
             in.folder.tickets = {bspTicket(9)};
             company().exec(u"UPDATE File SET BSPINACCODE = 0"_s);
         },
         77, ""},
        {"GRNI missing", [this](auto &) { company().exec(u"UPDATE File SET GrniNACCODE = 0"_s); },
         78, ""},
        {"agent commission account unnamed",
         [this](auto &) {
             company().exec(u"UPDATE File SET ShowAGTCOMONINV = 1"_s);
             company().exec(u"UPDATE QEL0011 SET NANAME = '' WHERE NACCODE = ?"_s,
                            {AgentCommission});
         },
         0, "Set Agent commission account"},
        {"no input tax",
         [this](auto &) { company().exec(u"DELETE FROM QEL0012 WHERE TAXNO = 2"_s); }, 0,
         "Please set INPUT tax"},
        {"cheque without number",
         [](auto &in) {
             in.cmMode = 3;
             in.txtModeAmount = u"20"_s;
             in.bank.method = 0;
             in.bank.bank = Bank;
             in.bank.chequeDate = u"14/May/2026"_s;
             in.bank.drawnBank = u"Harbour"_s;
         },
         0, "Cheque no should not be empty", SaveRefusal::Action::BankFrame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::Transaction undo(company()); // each case's settings go with it
        PackageInvoiceInput in = input();
        c.change(in);
        const auto refused = saver().check(in);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->messageId, c.message);
        if (c.message == 0) {
            EXPECT_EQ(refused->text, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(refused->action, c.action);
        EXPECT_EQ(refused->morvaneTitle, c.morvane);
        EXPECT_EQ(refused->tab, c.tab);
        EXPECT_THROW(saver().save(in), platform::UserError);
        expectNothingWritten();
    }
    // A folder without BSP tickets saves without the BSP accounts; a refund passes check 71.
    company().exec(u"UPDATE File SET NACCODE = 0, BSPINACCODE = 0"_s);
    EXPECT_FALSE(saver().check(input()));
    company().exec(u"UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = 'F1'"_s);
    PackageInvoiceInput refund = input();
    refund.folder.txtReCan = u"R"_s;
    EXPECT_FALSE(saver().check(refund));
    // The package window's right is asked again at the save.
    system().exec(u"DELETE FROM PERMISSIONSS WHERE UID = 5"_s);
    EXPECT_EQ(saver().check(input())->text, u"Permission Denied!"_s);
    expectNothingWritten();
    expectBooksAgree(company(), year);
}

// A customer name or package description longer than its column is refused naming its field
// before any number is drawn.
TEST_F(PackageInvoiceSaveTest, TextsTooLongForTheirColumnsAreRefusedBeforeAnyNumber) {
    const struct {
        std::function<void(PackageInvoiceInput &)> change;
        const char *message;
    } cases[] = {
        {[](auto &in) { in.txtCustomerName = QString(10000, u'n'); },
         "Customer name is too long: 10000 characters where at most 100 are kept. Nothing was "
         "saved."},
        {[](auto &in) { in.txtDescription = QString(256, u'd'); },
         "Line 1, Description is too long: 256 characters where at most 255 are kept. Nothing "
         "was saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        PackageInvoiceInput in = input();
        c.change(in);
        EXPECT_EQ(test::refusalOf([&] { saver().save(in); }), c.message);
        expectNothingWritten();
    }
    expectBooksAgree(company(), year);
}

TEST_F(PackageInvoiceSaveTest, SaleWritesOnePackageLineWithEveryLineBehindIt) {
    setCounter("SALESVRNO", 1234);
    setCounter("PURCHASEORDERNO", 88);
    const auto r = saver().save(input());
    EXPECT_EQ(r.invoiceNo, u"1234"_s);
    EXPECT_EQ(r.poNumbers, u"88 , 89"_s);
    EXPECT_EQ(r.invoiceTotal, m("902.50"));

    EXPECT_EQ(texts(u"SELECT NETAMOUNT, BALANCE, CREDITAMT, PONO, AGTCOMSUM, AGTCOMVAT FROM "
                    u"Invoice"_s),
              QStringList{u"902.5 902.5 20 PO-1 117.5 17.5"_s});
    EXPECT_EQ(count(u"BillDetails"_s, u"VRTYPE = 10 AND BNO = '1234' AND NETAMT = 902.5"_s), 1);
    EXPECT_EQ(texts(u"SELECT PRTYNAME, NETAMT, LT, FOLDERNO FROM QEL0008SA_2026"_s),
              QStringList{u"O'Neil Tours 902.5 0 F1"_s});
    // The whole package is one line of product 5 at P.
    EXPECT_EQ(texts(u"SELECT PMCODE, PMUNIT, QTY, RATE, AMT, TAXNO, SLNO, DESCRIPTION, PGRCODE "
                    u"FROM QEL0009SA_2026"_s),
              QStringList{u"5 NOS 1 1000 1000 3 1 Lakes week 25"_s});
    // Each line: its own amounts, its surcharge share by sell, the category and VAT code.
    EXPECT_EQ(texts(u"SELECT ITEMNO, SELLAMT, CREDITAMT, TYPEOFINV, PACKDES, VATCODE, PONO, "
                    u"COMONLY FROM InvoiceDetails ORDER BY ITEMNO"_s),
              (QStringList{u"1 600 12 3 Lakes week 3 - N"_s, u"2 400 8 3 Lakes week 3 - N"_s}));
    EXPECT_EQ(texts(u"SELECT ITEMNO, INVOICED, PRP, SELLAMT, CCNO FROM FolderPriceDetails "
                    u"WHERE ITEMNO <= 2 ORDER BY ITEMNO"_s),
              (QStringList{u"1 Y Y 600 7"_s, u"2 Y Y 400 7"_s}));
    EXPECT_EQ(count(u"FolderPriceDetails"_s, u"ITEMNO = 3 AND INVOICED = ' ' AND PRP IS NULL"_s),
              1);
    EXPECT_EQ(texts(u"SELECT STATUS, PONO FROM FolderMaster WHERE FOLDERNO = 'F1'"_s),
              QStringList{u"2 PO-1"_s});

    // Debtors T, agent 100 + 17.50 Dr; surcharge 20 and sales 1000 Cr: balanced.
    EXPECT_EQ(lines(10, 1234),
              (QStringList{u"0 2 902.50 0.00"_s, u"0 700 100.00 0.00"_s, u"0 710 17.50 0.00"_s,
                           u"0 730 0.00 20.00"_s, u"1 820 0.00 1000.00"_s}));
    EXPECT_EQ(texts(u"SELECT NACCODE, CRAMT FROM QEL0089SA_2026"_s), QStringList{u"730 20"_s});
    EXPECT_EQ(texts(u"SELECT AMOUNT, BALANCE, AGAINST, VRREF FROM TACR WHERE VRTYPE = 10"_s),
              QStringList{u"902.5 902.5 1234 F1"_s});

    const auto log = company().row(u"SELECT ACTIONID, DETAILS, STATUS FROM Message"_s);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->integer(u"ACTIONID"_s), 2);
    EXPECT_EQ(log->text(u"DETAILS"_s),
              u"Package Inv No:1234 Dt:15/May/2026 P.O.Nos.:88 , 89  Net. Amt.:902.50"_s);
    expectBooksAgree(company(), year);
}

TEST_F(PackageInvoiceSaveTest, LogAmountKeepsTwoDigitsBeforeThePoint) {
    travel::folder::FolderStatusUpdate u{.folderNo = u"F1"_s,
                                         .invoiceNo = u"1234"_s,
                                         .invoiceDate = QDate(2007, 1, 5),
                                         .netAmount = m("5.5"),
                                         .poNumbers = u"88"_s,
                                         .package = true};
    EXPECT_EQ(travel::folder::folderStatusLogText(u),
              u"Package Inv No:1234 Dt:05/Jan/2007 P.O.Nos.:88  Net. Amt.:05.50"_s);
    u.package = false;
    EXPECT_EQ(travel::folder::folderStatusLogText(u),
              u"Inv No:1234 Dt:05/Jan/2007 P.O.Nos.:88  Net. Amt.:5.50"_s);
}

TEST_F(PackageInvoiceSaveTest, SupplierRowsFollowTheLineKind) {
    PackageInvoiceInput in = input();
    InvoiceLine hotel = line("Hotel", 1, "117.50", "10.00", "127.50");
    hotel.buyTaxNo = u"3"_s;
    hotel.buyTaxRate = u"17.5"_s;
    InvoiceLine commissionOnly = line("Tour", 2, "200.00", "25.00", "225.00", "D");
    InvoiceLine customerPaid = line("Tour", 3, "90.00", "9.00", "99.00", "");
    customerPaid.paymode = u"Customer Paid"_s;
    InvoiceLine ticket = line("Ticket", 4, "480.00", "28.00", "508.00");
    InvoiceLine ticketD = line("Ticket", 5, "480.00", "28.00", "508.00", "D");
    ticket.slno = 41;
    ticketD.slno = 42;
    in.lines = {hotel, commissionOnly, customerPaid, ticket, ticketD};
    in.folder.tickets = {bspTicket(41), bspTicket(42)};
    in.txtSellAmt = u"1467.50"_s;
    saver().save(in);

    // Order headers: net cost (VAT taken out), commission taken back; only N and C carry the
    // address. No order for the BSP tickets.
    EXPECT_EQ(
        texts(u"SELECT BNO, NETAMT, INVAMTPUR, COMONLY, COALESCE(PRTYADD1, ''), PID, STATUS FROM "
              u"QEL0008PO_2026 ORDER BY BNO"_s),
        (QStringList{u"100 100 117.5 N Quay 1 P1 GR"_s, u"101 -25 0 D  P1 GR"_s,
                     u"102 -9 -9 C Quay 1 P1 GR"_s}));
    EXPECT_EQ(texts(u"SELECT RATE, AMT, TAXNO, TAXPER, SLNO, BNO, PGRCODE FROM QEL0009PO_2026"_s),
              QStringList{u"100 100 3 17.5 1 100 25"_s});
    EXPECT_EQ(texts(u"SELECT ITEMNO, RATE, VAT, TOTAMT, COMMPER, COMMAMT, COMMREC, DOCNO, STATUS "
                    u"FROM QTRCOM200 ORDER BY ITEMNO"_s),
              (QStringList{u"2 200 0 200 12.5 25 25 0 GR"_s, u"3 90 0 90 10 9 9 0 GR"_s}));
    EXPECT_EQ(texts(u"SELECT FARE, TAX, COMM, PO, PAYB, TTYPE FROM QBSP200 ORDER BY COMM DESC"_s),
              (QStringList{u"400 80 28 480 480 TKT"_s, u"- - -28 0 0 TKT"_s}));
    EXPECT_EQ(texts(u"SELECT COMONLY FROM InvoiceDetails ORDER BY ITEMNO"_s),
              (QStringList{u"N"_s, u"N"_s, u"C"_s, u"N"_s, u"N"_s}));
    expectBooksAgree(company(), year);
}

TEST_F(PackageInvoiceSaveTest, VatRatedPackageBalancesAndAFaultAtTheEndLeavesNothing) {
    PackageInvoiceInput in = input();
    in.txtTaxRate = u"17.5"_s;
    in.txtTaxAmount = u"175.00"_s;
    in.txtCreditAmount = u"0"_s;
    in.txtAgentCom = in.txtAgentComSum = in.txtAgentVAT = in.txtAgentTotal = u"0"_s;

    refuse(u"no_receipt_word"_s, u"UPDATE OF Receipt ON FolderMaster"_s);
    EXPECT_THROW(saver().save(in), platform::UserError);
    for (const QString &t : {u"Invoice"_s, u"InvoiceDetails"_s, u"QEL0013_2026"_s, u"TACR"_s,
                             u"QEL0008PO_2026"_s, u"Message"_s})
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(count(u"FolderPriceDetails"_s, u"INVOICED = 'Y'"_s), 0);
    company().exec(db().backend() == platform::Backend::Sqlite
                       ? u"DROP TRIGGER no_receipt_word"_s
                       : u"DROP TRIGGER no_receipt_word ON FolderMaster"_s);

    const auto r = saver().save(in);
    EXPECT_EQ(r.invoiceTotal, m("1175"));
    EXPECT_EQ(
        lines(10, r.invoiceNo.toLongLong()),
        (QStringList{u"0 2 1175.00 0.00"_s, u"1 720 0.00 175.00"_s, u"1 820 0.00 1000.00"_s}));
    EXPECT_EQ(texts(u"SELECT NETAMOUNT FROM Invoice"_s), QStringList{u"1175"_s});
    EXPECT_EQ(texts(u"SELECT AMOUNT FROM TACR WHERE VRTYPE = 10"_s), QStringList{u"1175"_s});
    expectBooksAgree(company(), year);
}

TEST_F(PackageInvoiceSaveTest, EarlierMoneyOfTheFolderCoversTheInvoiceOldestFirst) {
    addFolderReceipts(company(), year, {"300", "900"}, Customer, Bank);
    PackageInvoiceInput in = input();
    in.txtCreditAmount = in.txtAgentCom = in.txtAgentComSum = in.txtAgentVAT = in.txtAgentTotal =
        u"0"_s;
    in.txtAlrPaid = u"1200.00"_s;
    saver().save(in);
    // The invoice is fully covered; the newer receipt keeps what is left of it, and what each
    // receipt gave stands against the invoice.
    EXPECT_EQ(texts(u"SELECT VRTYPE, VRNO, AMOUNT, BALANCE, AGAINST FROM TACR ORDER BY VRDATE, "
                    u"VRTYPE, AGAINST"_s),
              (QStringList{u"1 1 -300 0 100"_s, u"1 2 -200 -200 0"_s, u"1 2 -700 0 100"_s,
                           u"10 100 1000 0 100"_s}));
    EXPECT_EQ(texts(u"SELECT AGEBNO, AGEAMT, AGEAINST FROM QEL0024 ORDER BY AGEBNO"_s),
              (QStringList{u"1 300 100"_s, u"2 700 100"_s}));
    expectBooksAgree(company(), year);
}

TEST_F(PackageInvoiceSaveTest, CreditDocumentsReverseTheSaleAndMarkBothFolders) {
    struct Case {
        const char *reCan;
        const char *cancel;
        int status;
        const char *mark;
        int action;
        const char *first;
        const char *second;
    } cases[] = {
        {"R", "", 3, "R", 3,
         "Refund No:1301 Dt:15/May/2026  Net. Amt.:950.00 Refunded for Folder No.500",
         "Refunded (No:1301 Dt:15/May/2026  Net. Amt.:950.00) using Folder No.612"},
        {"R", "C", 4, "C", 4,
         "Cancel No:1301 Dt:15/May/2026  Net. Amt.:950.00 Cancelled for Folder No.500",
         "Cancelled (No:1301 Dt:15/May/2026  Net. Amt.:950.00) using Folder No.612"},
        {"PR", "", 5, "PR", 7,
         "Partial Refund No:1301 Dt:15/May/2026  Net. Amt.:950.00 Refunded for Folder No.500",
         "Partial Refunded (No:1301 Dt:15/May/2026  Net. Amt.:950.00) using Folder No.612"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reCan + std::string(c.cancel));
        platform::Transaction undo(company());
        // Folder 500 sold as package 1234: a commission-only hotel, a tour and a BSP ticket;
        // folder 612 its refund copy.
        company().exec(u"INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, ALREADYPAID) "
                       u"VALUES ('500', 1, ?, 0)"_s,
                       {Customer});
        company().exec(u"INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, ALREADYPAID, "
                       u"AGAINST) VALUES ('612', 1, ?, 0, '500')"_s,
                       {Customer});
        for (int item = 1; item <= 3; ++item) {
            priced("500", item, " ");
            priced("612", item, " ");
        }
        PackageInvoiceInput sale = input();
        sale.folder.txtFolder = sale.folderNo = u"500"_s;
        sale.folder.tickets = {bspTicket(41)};
        sale.lines[0].comonly = u"D"_s;
        InvoiceLine ticket = line("Ticket", 3, "480.00", "28.00", "508.00");
        ticket.slno = 41;
        sale.lines.push_back(ticket);
        sale.txtSellAmt = u"1508.00"_s;
        sale.txtCreditAmount = sale.txtAgentCom = sale.txtAgentComSum = sale.txtAgentVAT =
            sale.txtAgentTotal = u"0"_s;
        setCounter("SALESVRNO", 1234);
        ASSERT_EQ(saver().save(sale).invoiceNo, u"1234"_s);
        setCounter("SALESVRNO", 1301);

        PackageInvoiceInput in = sale;
        in.folder.txtFolder = u"612"_s;
        in.folderNo = u"612"_s;
        in.folder.txtReCan = QString::fromLatin1(c.reCan);
        in.folder.lblReCan = QString::fromLatin1(c.cancel);
        in.folder.temp = u"500"_s;
        if (std::string_view(c.reCan) == "PR")
            in.lines[0].ticked = in.lines[2].ticked = false; // only the tour
        in.txtSellAmt = u"950.00"_s;
        in.txtAgainst = u"1234"_s;
        in.txtAgainstYearID = u"2026"_s;
        const auto r = saver().save(in);
        EXPECT_EQ(r.invoiceNo, u"1301"_s);

        for (const char *folder : {"500", "612"}) {
            SCOPED_TRACE(folder);
            EXPECT_EQ(texts(u"SELECT STATUS FROM FolderMaster WHERE FOLDERNO = '%1'"_s.arg(
                          QString::fromLatin1(folder))),
                      QStringList{QString::number(c.status)});
            QStringList states;
            for (
                const auto &row : company().rows(
                    u"SELECT INVOICED FROM FolderPriceDetails WHERE FOLDERNO = ? ORDER BY ITEMNO"_s,
                    {QString::fromLatin1(folder)}))
                states << row.text(u"INVOICED"_s).trimmed();
            const QString mark = QString::fromLatin1(c.mark);
            const QString untouched = std::string_view(folder) == "500" ? u"Y"_s : QString();
            if (std::string_view(c.reCan) == "PR")
                EXPECT_EQ(states, (QStringList{untouched, mark, untouched}));
            else
                EXPECT_EQ(states, (QStringList{mark, mark, mark}));
        }
        EXPECT_EQ(texts(u"SELECT FOLDERNO, ACTIONID, DETAILS FROM Message WHERE ACTIONID <> 2 "
                        u"ORDER BY FOLDERNO"_s),
                  (QStringList{u"500 %1 %2"_s.arg(c.action).arg(QString::fromLatin1(c.second)),
                               u"612 %1 %2"_s.arg(c.action).arg(QString::fromLatin1(c.first))}));
        // The credit: voucher 11 with every side reversed, a settled credit item, the refunded
        // invoice lowered, a sales return of the package line.
        EXPECT_EQ(lines(11, 1301), (QStringList{u"0 2 0.00 950.00"_s, u"1 820 950.00 0.00"_s}));
        EXPECT_EQ(texts(u"SELECT VRTYPE, AMOUNT, BALANCE, AGAINST, AYEARID FROM TACR ORDER BY "
                        u"VRTYPE"_s),
                  (QStringList{u"10 1508 558 1234 2026"_s, u"11 -950 0 1234 2026"_s}));
        EXPECT_EQ(texts(u"SELECT PMCODE, RATE FROM QEL0009SR_2026"_s), QStringList{u"5 950"_s});
        EXPECT_EQ(count(u"BillDetails"_s, u"VRTYPE = 11 AND BNO = '1301'"_s), 1);
        EXPECT_EQ(count(u"QEL0009PO_2026"_s, u"BNO = '1301'"_s), 0);
        EXPECT_EQ(count(u"QTRCOM200"_s, u"FOLDERNO = '612'"_s), 0);
        const bool bspSelected = std::string_view(c.reCan) != "PR";
        EXPECT_EQ(texts(u"SELECT FARE, TAX, COMM, PO, PAYB, TTYPE FROM QBSP200 WHERE TTYPE = "
                        u"'RFN'"_s),
                  bspSelected ? QStringList{u"-400 -80 -28 -480 -480 RFN"_s} : QStringList{});
        const char *closed = *c.cancel ? "D" : "GR";
        EXPECT_EQ(texts(u"SELECT STATUS FROM QEL0008PO_2026 WHERE FOLDERNO = '500'"_s),
                  QStringList(2, QString::fromLatin1(closed)));
        // The refund orders: the commission taken back returns, the tour's cost is reversed.
        EXPECT_EQ(texts(u"SELECT COMONLY, NETAMT, INVAMTPUR, STATUS FROM QEL0008PO_2026 WHERE "
                        u"FOLDERNO = '612' ORDER BY COMONLY"_s),
                  std::string_view(c.reCan) == "PR"
                      ? QStringList{u"N -320 320 GR"_s}
                      : (QStringList{u"D 120 0 GR"_s, u"N -320 320 GR"_s}));
        EXPECT_EQ(texts(u"SELECT Status FROM QTRCOM200 WHERE FOLDERNO = '500'"_s),
                  QStringList{QString::fromLatin1(closed)});
        // Credit lines: amounts negated, no package description, the customer's order number.
        const qint64 selected = std::string_view(c.reCan) == "PR" ? 1 : 3;
        EXPECT_EQ(
            count(u"InvoiceDetails"_s, u"INVOICENO = 1301 AND SELLAMT < 0 AND PONO = 'PO-1' "
                                       u"AND COALESCE(PACKDES, '') = '' AND STATUS = '%1'"_s.arg(
                                           QString::fromLatin1(c.mark))),
            selected);
        expectBooksAgree(company(), year);
    }
}

// Two clerks invoicing the package at once, each on a connection of its own: one invoice stands,
// the other clerk hears that the folder is invoiced.
TEST_F(PackageInvoiceSaveTest, TwoClerksInvoicingOnePackageAtOnceMakeOneInvoice) {
    const PackageInvoiceInput in = input();
    const TwoClerksOutcome outcome = twoClerks(db(), [&](const platform::Db &clerk, int) {
        PackageInvoiceSave(clerkContext(clerk)).save(in);
    });
    expectOneStood(outcome, u"This item of the folder is already invoiced"_s);
    EXPECT_EQ(count(u"Invoice"_s), 1);
    EXPECT_EQ(count(u"InvoiceDetails"_s), 2);
    EXPECT_EQ(count(u"QEL0008PO_2026"_s), 2);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 10"_s), 1);
    expectBooksAgree(company(), year);
}

// A window that read the lines before another clerk invoiced one of them is refused under the
// folder's lock, with nothing written.
TEST_F(PackageInvoiceSaveTest, ALineInvoicedSinceTheWindowReadItRefusesTheSave) {
    company().exec(u"UPDATE FolderPriceDetails SET INVOICED = 'Y' WHERE ITEMNO = 2"_s);
    try {
        saver().save(input());
        ADD_FAILURE() << "saved";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), travel::invoicing::invoiceRefusal(
                                   71, u"This item of the folder is already invoiced"_s)
                                   .text);
    }
    // Nothing of it stays.
    for (const QString &t : {u"Invoice"_s, u"InvoiceDetails"_s, u"QEL0013_2026"_s, u"TACR"_s,
                             u"QEL0008SA_2026"_s, u"QEL0008PO_2026"_s, u"Message"_s})
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO = 'F1' AND STATUS = 1"_s), 1);
}

// The same refusal leaves every series the save draws from where it was; once the line is open
// again the save takes the numbers the refused one drew.
TEST_F(PackageInvoiceSaveTest, ALineInvoicedSinceTheWindowReadItLeavesTheSeriesWhereTheyWere) {
    const auto lineTwo = [](const char *state) {
        return [state](const platform::Db &on) {
            on.exec(u"UPDATE FolderPriceDetails SET INVOICED = ? WHERE ITEMNO = 2"_s,
                    {QString::fromLatin1(state)});
        };
    };
    expectRefusedSavesLeaveTheirSeries(
        db(), year,
        {{"package invoice",
          {"SALESVRNO", "TRANID", "GRNI", "PURCHASEORDERNO"},
          [&](const platform::Db &on) {
              return PackageInvoiceSave(clerkContext(on)).save(input()).invoiceNo.toLongLong();
          },
          lineTwo("Y"),
          lineTwo(" ")}});
}

// A folder sold as a package and refunded from the folder window: the refund chain credits it
// through the package window, one credit line of the package product at the package amount,
// reversing the package sales account and its VAT.
TEST_F(PackageInvoiceSaveTest, TheFoldersRefundOfAPackageCreditsThePackage) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(u"UPDATE FolderMaster SET CUSTOMERNAME = 'Alba Tours', DESTINAION = 'PAR', "
                   u"FOLDERDATE = '2026-05-01' WHERE FOLDERNO = 'F1'"_s);
    company().exec(u"INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) VALUES "
                   u"('F1', 'Lee', 'Ann')"_s);
    company().exec(u"DELETE FROM FolderPriceDetails WHERE ITEMNO = 3"_s);
    company().exec(u"UPDATE FolderPriceDetails SET BUYAMT = 480, COMMAMT = 120, SELLAMT = 600, "
                   u"PAYABLEAMT = 480, SUPPPRTYCODE = ?, PAYMODE = 'We Pay', COMONLY = 'N' "
                   u"WHERE ITEMNO = 1"_s,
                   {Supplier});
    company().exec(u"UPDATE FolderPriceDetails SET BUYAMT = 320, "
                   u"COMMAMT = 80, SELLAMT = 400, PAYABLEAMT = 320, SUPPPRTYCODE = ?, PAYMODE = "
                   u"'We Pay', COMONLY = 'N' WHERE ITEMNO = 2"_s,
                   {Supplier});
    PackageInvoiceInput sale = input();
    sale.txtCreditCardPer = sale.txtCreditAmount = sale.txtAgentCom = sale.txtAgentComSum =
        sale.txtAgentVAT = sale.txtAgentTotal = u"0"_s;
    ASSERT_EQ(saver().save(sale).invoiceNo, u"100"_s);

    travel::folder::FolderWindow folder(
        folderWindowContext(company(), system(), year, 5, QDate(2026, 5, 15)));
    folder.SetFolderForm();
    folder.fnSelectFolderDetails(u"F1"_s);
    ASSERT_TRUE(folder.mPackagedBefore);

    std::unique_ptr<travel::invoicing::InvoiceWindowModel> package;
    bool travelWindow = false;
    auto &w = folder.documentWindows;
    w.refundDate = [&](const QDate &) { folder.vsRefundINVDate = u"20/May/2026"_s; };
    w.invoice = [&](const QString &) { return travelWindow = true; };
    w.packageCredit = [&](const QString &copy) {
        travel::invoicing::InvoiceWindowContext c;
        c.company = company();
        c.system = system();
        c.workingDate = QDate(2026, 5, 15);
        package = std::make_unique<travel::invoicing::InvoiceWindowModel>(
            travel::invoicing::InvoiceWindowKind::Package, c,
            travel::invoicing::InvoiceWindowPorts{}, &folder);
        package->Form_Load();
        package->SelectFolderDetails(copy);
        package->tickEveryLine();
        return true;
    };
    w.savePackage = [&] { package->BtnSave_Click(); };
    w.closePackage = [&] { package->Form_KeyDown(27, 0); };
    folder.cmdDocuments_Click(6);
    ASSERT_TRUE(folder.FrmReCanVisible) << responder.lastText().toStdString();
    folder.cmdPaRe_Click(1);

    EXPECT_FALSE(travelWindow);
    ASSERT_TRUE(package);
    EXPECT_TRUE(folder.vbAutoSuccess) << responder.texts().join(u'|').toStdString();
    // One credit line of the package product at the package amount, VAT of code 3 on top.
    EXPECT_EQ(texts(u"SELECT PMCODE, RATE FROM QEL0009SR_2026"_s), QStringList{u"5 1000"_s});
    EXPECT_EQ(lines(11, 101), (QStringList{u"0 2 0.00 1175.00"_s, u"1 720 175.00 0.00"_s,
                                           u"1 820 1000.00 0.00"_s}));
    EXPECT_EQ(texts(u"SELECT STATUS FROM FolderMaster WHERE FOLDERNO = 'F1'"_s),
              QStringList{u"3"_s});
    expectBooksAgree(company(), year);
}

} // namespace
} // namespace tarvik::test
