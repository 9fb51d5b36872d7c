/*
 * Drives the model of the invoice window without a screen, as travel and as package window. A test
 * writes a folder and its priced lines to the database, sets the refund state on a real folder
 * window, opens the model and then ticks lines, types amounts or runs commands, reading the
 * results from the text boxes. The order matters: Form_Load runs inside open(), so what it reads
 * must be set before. Print jobs and web addresses are caught by the ports, and messages go to a
 * scripted responder, whose last text starts with the message number.
 */
#include "core/session/RunTimeState.h"
#include "platform/IniFile.h"
#include "support/AdministratorRight.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"
#include "travel/invoicing/InvoiceWindowModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarvik::test {
namespace {

using travel::invoicing::InvoiceLine;
using travel::invoicing::InvoiceWindowKind;
using travel::invoicing::InvoiceWindowModel;
using Kind = InvoiceWindowKind;
using namespace Qt::Literals::StringLiterals;

// A customer (100), products air (1, sales account 800) and package (5, VAT code 3 at 17.5),
// VAT codes 1 (0 %), 2 (15 %) and 3 (17.5 %), and a folder window to open the windows from.
class InvoiceWindowTest : public PostingTest {
protected:
    static constexpr qint64 Customer = 100;

    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // below would still run.
        if (IsSkipped())
            return;
        addParty(Customer, QStringLiteral("C100"), QStringLiteral("Alba Tours"), 0, 2);
        // Three different rates, so an expected VAT amount tells which code was used.
        company().exec(QStringLiteral("INSERT INTO QEL0012 (TAXNO, TAXRATE) VALUES (1, 0), "
                                      "(2, 15), (3, 17.5)"));
        company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME, PMNACCODE, TAXNO, "
                                      "TAXRATE) VALUES (1, 'Air', 800, 1, 0), "
                                      "(5, 'Package', 800, 3, 17.5)"));
        travel::folder::FolderWindowContext fc;
        fc.company = company();
        fc.system = system();
        fc.year = year;
        folderWindow = std::make_unique<travel::folder::FolderWindow>(fc);
        folderWindow->setBox(QStringLiteral("txtFolder"), QStringLiteral("F1"));
    }

    // The model gets a bare pointer to the folder window. Tests keep the model in a local
    // variable, so it is gone before the fixture destroys that window.
    std::unique_ptr<InvoiceWindowModel> open(Kind kind) {
        travel::invoicing::InvoiceWindowContext c;
        c.company = company();
        c.system = system();
        c.userName = QStringLiteral("ann smith&co");
        c.workingDate = QDate(2026, 5, 15);
        // The file does not exist until a test writes it.
        c.settingsFile = settings.filePath(QStringLiteral("Morvane.ini"));
        travel::invoicing::InvoiceWindowPorts ports;
        ports.print = [this](const reports::engine::TemplatePrint &p) { printed.push_back(p); };
        ports.openUrl = [this](const QUrl &url) {
            // Full encoding keeps escapes such as %26 visible in the text that is compared.
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        };
        auto model =
            std::make_unique<InvoiceWindowModel>(kind, c, std::move(ports), folderWindow.get());
        model->Form_Load();
        return model;
    }

    // The stored customer name differs from the party's name, so a test can see which of the two
    // is shown.
    void folder(const char *no, int status, const char *paid = "0", const char *against = "") {
        company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, PRTYCODE, STATUS, "
                                      "ALREADYPAID, AGAINST, CUSTOMERNAME) VALUES (?, ?, ?, ?, ?, "
                                      "'Old name')"),
                       {QString::fromLatin1(no), Customer, status, QString::fromLatin1(paid),
                        QString::fromLatin1(against)});
    }
    // A priced line: item, state, product, buy, commission, sell, VAT and the optional columns.
    void priced(const char *no, int item, const char *state, int product, const char *buy,
                const char *comm, const char *sell, const char *vat = "0",
                const char *comonly = "N", const char *description = "Line") {
        // PAYABLEAMT is filled with the buy amount, not the sell amount, so a payable equal to the
        // sell must have been worked out by the window. Passenger type and buy tax code are left
        // out; tests that need them set them by UPDATE.
        company().exec(
            QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, "
                           "DESCRIPTION, INVOICED, BUYAMT, COMMAMT, SELLAMT, VAT, PAYABLEAMT, "
                           "TAXNO, COMONLY, PAYMODE) VALUES (?, ?, 'Ticket', ?, ?, ?, ?, ?, ?, "
                           "?, ?, 1, ?, 'We Pay')"),
            {QString::fromLatin1(no), item, product, QString::fromLatin1(description),
             QString::fromLatin1(state), QString::fromLatin1(buy), QString::fromLatin1(comm),
             QString::fromLatin1(sell), QString::fromLatin1(vat), QString::fromLatin1(buy),
             QString::fromLatin1(comonly)});
    }
    // Dated 1 June while the window works on 15 May, so the date shown tells where it came from.
    void invoice(const char *no, qint64 number, const char *comSum = "0", const char *comVat = "0",
                 const char *credit = "0", const char *net = "0") {
        company().exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, "
                                      "PRTYCODE, NETAMOUNT, CREDITAMT, AGTCOMSUM, AGTCOMVAT, "
                                      "YEARID) VALUES (?, ?, '2026-06-01', ?, ?, ?, ?, ?, '2026')"),
                       {number, QString::fromLatin1(no), Customer, QString::fromLatin1(net),
                        QString::fromLatin1(credit), QString::fromLatin1(comSum),
                        QString::fromLatin1(comVat)});
    }
    void invoiceLine(const char *no, qint64 number, int item, int type = 0, int mode = 2,
                     const char *description = "Line") {
        company().exec(
            QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, "
                           "ITEMNO, PMCODE, DESCRIPTION, TYPEOFINV, MODE, PAYM, PONO, "
                           "CREDITPER, PACKDES) VALUES (?, ?, '2026-06-01', ?, 1, ?, ?, "
                           "?, '30 days', 'PO-7', 2, 'Lakes')"),
            {number, QString::fromLatin1(no), item, QString::fromLatin1(description), type, mode});
    }
    // One string per line: x or - for the tick, then the line's state. An empty state gives "x"
    // and a blank one "x ".
    QStringList ticks(const InvoiceWindowModel &m) {
        QStringList out;
        for (const InvoiceLine &l : m.lstFolder)
            out << QStringLiteral("%1%2").arg(l.ticked ? QStringLiteral("x") : QStringLiteral("-"),
                                              l.state);
        return out;
    }

    QTemporaryDir settings;
    std::unique_ptr<travel::folder::FolderWindow> folderWindow;
    std::vector<reports::engine::TemplatePrint> printed;
    QStringList opened;
    platform::ScriptedResponder responder;
};

TEST_F(InvoiceWindowTest, LoadFillsTheListsForTheWindowAndTheRefundMode) {
    company().exec(QStringLiteral("UPDATE File SET ShowAGTCOMONINV = 1"));
    // A refund offers Credit alone and takes its date from the folder window, not from the working
    // date. The agent's part needs the File setting, the travel window and a folder that was not
    // packaged before; the last two cases each break one of these.
    struct Case {
        Kind kind;
        QString refund;
        bool packagedBefore;
        QStringList modes;
        QString type;
        QString date;
        bool agent;
    } cases[] = {
        {Kind::Travel,
         {},
         false,
         {"Credit", "Card Payment", "Cash", "Bank"},
         "Provider",
         "15/May/2026",
         true},
        {Kind::Travel, "R", false, {"Credit"}, "Provider", "20/Jun/2026", true},
        {Kind::Travel,
         {},
         true,
         {"Credit", "Card Payment", "Cash", "Bank"},
         "Provider",
         "15/May/2026",
         false},
        {Kind::Package, "R", false, {"Credit"}, "Fully Bonded (Cat 1)", "20/Jun/2026", false},
    };
    for (const Case &c : cases) {
        // Set before open(), because the load reads all three.
        folderWindow->txtReCan = c.refund;
        folderWindow->vsRefundINVDate = c.refund.isEmpty() ? QString() : u"20/Jun/2026"_s;
        folderWindow->isPackagedPrevious = c.packagedBefore;
        auto m = open(c.kind);
        SCOPED_TRACE(
            (c.refund + (c.kind == Kind::Package ? u" package"_s : u" travel"_s)).toStdString());
        EXPECT_EQ(m->cmModeItems, c.modes);
        EXPECT_EQ(m->cmbTypeItems.value(m->cmbType), c.type);
        EXPECT_EQ(m->text(u"DtpInvDate"_s), c.date);
        EXPECT_EQ(m->vbAgentCommission, c.agent);
        EXPECT_EQ(m->chkShowAGTCOMONINV, c.agent);
        if (c.kind == Kind::Package) {
            // Code 3 and 17.5 are what SetUp stored for the package product.
            EXPECT_EQ(m->text(u"txtTaxNo"_s), u"3"_s);
            EXPECT_EQ(m->text(u"txtTaxRate"_s), u"17.5"_s);
        }
    }
}

TEST_F(InvoiceWindowTest, TicksAndOpenLinesFollowTheFolderStatusAndRefundMode) {
    // Status 1 ticks every line on load, while status 0, as in F2, ticks just the line already
    // invoiced.
    folder("F1", 1);
    priced("F1", 1, "Y", 1, "100", "10", "110");
    priced("F1", 2, "", 1, "200", "20", "220");
    priced("F1", 3, "", 1, "300", "30", "330");
    folder("F2", 0);
    priced("F2", 1, "Y", 1, "100", "10", "110");
    priced("F2", 2, "", 1, "200", "20", "220");
    // F3 refunds F1: only item 1 of F1 was invoiced.
    folder("F3", 1, "0", "F1");
    // With status 1 both lines would be ticked in the normal mode; refund mode has to override
    // that.
    priced("F3", 1, "", 1, "100", "10", "110");
    priced("F3", 2, "", 1, "200", "20", "220");

    auto saved = open(Kind::Travel);
    saved->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(ticks(*saved), (QStringList{"xY", "x", "x"}));
    // Two open lines are ticked and the value is still 1, so this is not a count of them.
    EXPECT_EQ(saved->vbOpenLines, 1);
    // 110 + 220 + 330: the line invoiced before is part of the sum.
    EXPECT_EQ(saved->text(u"txtSellAmt"_s), u"660.00"_s);
    EXPECT_EQ(saved->text(u"txtCustomerName"_s), u"Alba Tours"_s);
    EXPECT_EQ(saved->text(u"txtCustUcode"_s), u"C100"_s);
    // The sell amount with its VAT of 0; the stored payable was 200.
    EXPECT_EQ(saved->lstFolder[1].payable, u"220"_s);

    auto open0 = open(Kind::Travel);
    open0->SelectFolderDetails(u"F2"_s);
    EXPECT_EQ(ticks(*open0), (QStringList{"xY", "-"}));
    EXPECT_EQ(open0->vbOpenLines, 0);

    folderWindow->txtReCan = u"R"_s;
    // Names the folder being refunded. Its items decide the ticks: item 1 is marked Y there, item
    // 2 is not.
    folderWindow->temp = u"F1"_s;
    auto refund = open(Kind::Travel);
    refund->SelectFolderDetails(u"F3"_s);
    EXPECT_EQ(ticks(*refund), (QStringList{"x ", "- "}));
    EXPECT_TRUE(refund->cmbInvoiceNoItems.isEmpty());
}

TEST_F(InvoiceWindowTest, LoadReadsRatesAccountsAndPaymentsOfTheFolder) {
    folder("F1", 1, "5.5");
    priced("F1", 1, "", 1, "100", "10", "110", "0");
    // No product 9 exists, and the update below gives this line buy tax code 7, which has no rate
    // either.
    priced("F1", 2, "", 9, "50", "5", "55", "0");
    company().exec(QStringLiteral("UPDATE FolderPriceDetails SET TAXNO = 2, BUYTAXNO = 7 "
                                  "WHERE ITEMNO = 2"));
    auto travel = open(Kind::Travel);
    travel->SelectFolderDetails(u"F1"_s);
    const auto &air = travel->lstFolder[0];
    const auto &other = travel->lstFolder[1];
    // Air: product rate 0 falls back on code 1; the unknown product keeps no account.
    EXPECT_EQ(air.salesAccount, u"800"_s);
    EXPECT_EQ(air.salesVatRate, u"0"_s);
    // The line was inserted without a buy tax code and comes out with code 1.
    EXPECT_EQ(air.buyTaxNo, u"1"_s);
    EXPECT_EQ(air.buyTaxRate, u"0"_s);
    EXPECT_EQ(other.salesAccount, QString());
    EXPECT_EQ(other.salesVatRate, u"15"_s);
    EXPECT_EQ(other.buyTaxNo, u"7"_s);
    // An unknown tax code leaves the rate empty, which differs from the 0 of code 1.
    EXPECT_EQ(other.buyTaxRate, QString());
    EXPECT_EQ(travel->text(u"txtAlrPaid"_s), u"5.50"_s);
    // 110 + 55 less the 5.50 already paid.
    EXPECT_EQ(travel->text(u"txtbal"_s), u"159.50"_s);

    auto package = open(Kind::Package);
    package->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(package->text(u"txtAlrPaid"_s), u"05.50"_s);
    EXPECT_EQ(package->columns().count, 26);
    // The same column number means something else in each window: an amount in the package grid,
    // the commission-only code in the travel grid. Code that reads a column must pass the kind.
    EXPECT_EQ(package->lstFolder[0].column(14, Kind::Package), u"110.00"_s);
    EXPECT_EQ(package->lstFolder[0].column(14, Kind::Travel), u"N"_s);
}

TEST_F(InvoiceWindowTest, LineClickOnAnInvoicedLineStopsAndUntickingAllEmptiesTheTotal) {
    folder("F1", 1);
    priced("F1", 1, "Y", 1, "100", "10", "110");
    priced("F1", 2, "", 1, "200", "20", "220");
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    // Kept to show that the refused click leaves the total alone.
    const QString total = m->text(u"txtTotal"_s);
    // setTicked changes the tick without the checks and sums of a click; lstFolder_Click does
    // those for currentLine. Both count lines from 1.
    m->setTicked(2, false);
    m->currentLine = 1;
    m->lstFolder_Click();
    EXPECT_TRUE(responder.lastText().startsWith(u"71"_s));
    // A refused click also clears the flag that the folder window's chain goes by.
    EXPECT_FALSE(folderWindow->vbAutoSuccess);
    EXPECT_EQ(m->text(u"txtTotal"_s), total);

    m->setTicked(1, false);
    m->currentLine = 2;
    m->lstFolder_Click();
    EXPECT_TRUE(folderWindow->vbAutoSuccess);
    // With no line ticked the total reads 0.00, but the sell box is emptied and an unticked line's
    // payable becomes a blank.
    EXPECT_EQ(m->text(u"txtTotal"_s), u"0.00"_s);
    EXPECT_EQ(m->text(u"txtSellAmt"_s), QString());
    EXPECT_EQ(m->lstFolder[1].payable, u" "_s);
}

TEST_F(InvoiceWindowTest, CommissionOnlyAndCustomerPaidLinesStayOutOfTheSums) {
    folder("F1", 1);
    // Three lines to be left out, for three different reasons: code C, code D and a customer who
    // paid directly. The 440 of item 4 is all that the travel window adds up.
    priced("F1", 1, "", 1, "100", "10", "110", "0", "C");
    priced("F1", 2, "", 1, "100", "10", "110", "0", "D");
    priced("F1", 3, "", 1, "100", "10", "110");
    company().exec(QStringLiteral("UPDATE FolderPriceDetails SET PAYMODE = 'Customer Paid' "
                                  "WHERE ITEMNO = 3"));
    priced("F1", 4, "", 1, "400", "40", "440");
    auto travel = open(Kind::Travel);
    travel->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(travel->text(u"txtSellAmt"_s), u"440.00"_s);
    EXPECT_EQ(travel->lstFolder[0].payable, u" "_s);
    // A "D" line counts in the package window.
    auto package = open(Kind::Package);
    package->SelectFolderDetails(u"F1"_s);
    // All four are ticked by hand, so what is missing from the sum is left out by its code or pay
    // mode and not for want of a tick.
    for (int i = 1; i <= 4; ++i)
        package->setTicked(i, true);
    package->CalculateInvoiceAmount();
    // 100 from the D line and 400 from item 4; the C line and the customer-paid line stay out here
    // too.
    EXPECT_EQ(package->text(u"txtBuy"_s), u"500.00"_s);
}

TEST_F(InvoiceWindowTest, AgentCommissionAndItsVatByTaxCodeTwo) {
    company().exec(QStringLiteral("UPDATE File SET ShowAGTCOMONINV = 1"));
    // A fixed 100 for each adult line of product 1, with no percentage. There is no entry for
    // children.
    company().exec(QStringLiteral("INSERT INTO AGTCOMD (PRTYCODE, PMCODE, PType, PER, AMOUNT) "
                                  "VALUES (?, 1, 'ADULT', 0, 100)"),
                   {Customer});
    company().exec(QStringLiteral("INSERT INTO AGTCOMH (VAT) VALUES (1)"));
    folder("F1", 1);
    priced("F1", 1, "", 1, "900", "100", "1000");
    priced("F1", 2, "", 1, "900", "100", "1000");
    // Written in small letters to show that the passenger type matches ADULT whatever its case;
    // the child line finds no entry and earns 0.
    company().exec(QStringLiteral("UPDATE FolderPriceDetails SET PTYPE = CASE WHEN ITEMNO = 1 "
                                  "THEN 'adult' ELSE 'Child' END"));
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(m->lstFolder[0].agentCommission, u"100"_s);
    EXPECT_EQ(m->lstFolder[1].agentCommission, u"0"_s);
    EXPECT_EQ(m->text(u"txtAgentVAT"_s), u"15.00"_s); // code 2's rate
    EXPECT_EQ(m->text(u"txtAgentTotal"_s), u"115.00"_s);
    // Sales of 2000 less the agent's 100 commission and 15 VAT.
    EXPECT_EQ(m->text(u"txtTotPay"_s), u"1885.00"_s);

    // Without code 2 the VAT is worked out at 17.5 %: 17.50 on the same 100.
    company().exec(QStringLiteral("DELETE FROM QEL0012 WHERE TAXNO = 2"));
    m->CalculateInvoiceAmount();
    EXPECT_EQ(m->text(u"txtAgentVAT"_s), u"17.50"_s);

    // Without VAT on agent commission a typed VAT survives.
    company().exec(QStringLiteral("UPDATE AGTCOMH SET VAT = 0"));
    // The typed 5 is kept and added to the commission, giving 105.
    m->setText(u"txtAgentVAT"_s, u"5"_s);
    m->CalculateInvoiceAmount();
    EXPECT_EQ(m->text(u"txtAgentTotal"_s), u"105.00"_s);
}

TEST_F(InvoiceWindowTest, CreditCardSurchargeIsWorkedOutOnlyWhenThePercentageChanges) {
    folder("F1", 1);
    priced("F1", 1, "", 1, "900", "100", "1000");
    priced("F1", 2, "", 1, "90", "10", "100");
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    // Leaves 1000 as the base for the percentage.
    m->setTicked(2, false);
    m->lstFolder_Click();
    // Setting this box works out the surcharge at once: 2 % of 1000 is 20.
    m->setText(u"txtCreditCardPer"_s, u"2"_s);
    EXPECT_EQ(m->text(u"txtCreditAmount"_s), u"20.00"_s);
    EXPECT_EQ(m->text(u"txtTotPay"_s), u"1020.00"_s);
    m->setTicked(2, true);
    m->lstFolder_Click();
    EXPECT_EQ(m->text(u"txtTotal"_s), u"1100.00"_s);
    // The second line raises the total to 1100, but the surcharge stays at 20 and does not become
    // 22, because the percentage itself was not touched. The amount to pay is 1100 + 20.
    EXPECT_EQ(m->text(u"txtCreditAmount"_s), u"20.00"_s);
    EXPECT_EQ(m->text(u"txtTotPay"_s), u"1120.00"_s);
}

TEST_F(InvoiceWindowTest, PackageAmountsFollowEachOtherAndTheTypedSellIsSpread) {
    folder("F1", 1);
    // State B is what a booking confirmation leaves on a line. The package window ticks such lines
    // on load, so the sums below are there without a click.
    priced("F1", 1, "B", 5, "550", "50", "600");
    priced("F1", 2, "B", 5, "360", "40", "400");
    auto m = open(Kind::Package);
    m->SelectFolderDetails(u"F1"_s);
    // The total payable carries the package VAT.
    EXPECT_EQ(m->text(u"txtSellAmt"_s), u"1000.00"_s);
    // 17.5 % of 1000, which makes 1175 to pay.
    EXPECT_EQ(m->text(u"txtTaxAmount"_s), u"175.00"_s);
    EXPECT_EQ(m->text(u"txtTotPay"_s), u"1175.00"_s);

    // A typed sell is shared out in the ratio of the lines' sells, 600 to 400, and each line's buy
    // is taken off to give its commission. For 1100 that is 660 - 550 = 110 and 440 - 360 = 80;
    // for 950 it is 570 - 550 = 20 and 380 - 360 = 20. Each round starts from the result of the
    // one before, so the ratio must survive the spreading.
    const struct {
        const char *typed;
        QStringList commissions;
    } spreads[] = {
        {"1000", {"50.00", "40.00"}}, {"1100", {"110.00", "80.00"}}, {"950", {"20.00", "20.00"}}};
    for (const auto &s : spreads) {
        m->setText(u"txtSellAmt"_s, QString::fromLatin1(s.typed));
        // The spread belongs to this call, once the typed amount stands in the box.
        m->packageAmountEntered();
        EXPECT_EQ((QStringList{m->lstFolder[0].commission, m->lstFolder[1].commission}),
                  s.commissions)
            << s.typed;
        // The spread must not alter the amount the user typed.
        EXPECT_EQ(m->text(u"txtSellAmt"_s),
                  platform::Money::parse(QString::fromLatin1(s.typed)).toString(2));
    }

    // From here the boxes drive each other: buy 1000 plus commission 50 gives sell 1050, VAT of
    // 17.5 % gives 183.75, and together they make 1233.75.
    m->setText(u"txtBuy"_s, u"1000.00"_s);
    m->setText(u"txtComm"_s, u"50"_s);
    EXPECT_EQ(m->text(u"txtSellAmt"_s), u"1050.00"_s);
    EXPECT_EQ(m->text(u"txtTaxAmount"_s), u"183.75"_s);
    EXPECT_EQ(m->text(u"txtTotal"_s), u"1233.75"_s);
    m->setText(u"txtCommPer"_s, u"10"_s);
    // The percentage is taken on the buy, 10 % of 1000, and not on the sell.
    EXPECT_EQ(m->text(u"txtComm"_s), u"100.00"_s);
    EXPECT_EQ(m->text(u"txtSellAmt"_s), u"1100.00"_s);
}

// The folder's refund chain takes a package copy whole: every open line ticked, then the click
// works out the package amounts from all of them.
TEST_F(InvoiceWindowTest, TickingEveryLineTakesTheWholePackage) {
    folder("F1", 1);
    // A blank state instead of B, so the package window leaves the lines unticked although the
    // folder's status is 1.
    priced("F1", 1, " ", 5, "550", "50", "600");
    priced("F1", 2, " ", 5, "360", "40", "400");
    auto m = open(Kind::Package);
    m->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(ticks(*m), (QStringList{u"- "_s, u"- "_s}));
    m->tickEveryLine();
    EXPECT_EQ(ticks(*m), (QStringList{u"x "_s, u"x "_s}));
    // tickEveryLine works out the sums itself; no separate click is needed.
    EXPECT_EQ(m->text(u"txtSellAmt"_s), u"1000.00"_s);
    EXPECT_EQ(m->text(u"txtTaxAmount"_s), u"175.00"_s);
}

TEST_F(InvoiceWindowTest, StoredInvoiceShowsItsValuesAndAbsoluteAgentAmounts) {
    folder("F1", 2);
    priced("F1", 1, "Y", 1, "900", "100", "1000");
    // Type 7 and mode 2 are checked below by the list entries they select.
    invoiceLine("F1", 57, 1, 7, 2);
    // The commission and its VAT are stored as negative amounts, while the window shows them
    // without the sign.
    invoice("F1", 57, "-100", "-17.50", "25");
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    m->cmbInvoiceNo = u"57"_s;
    // Assigning the number does nothing by itself; the change handler loads the invoice.
    m->cmbInvoiceNo_Change();
    EXPECT_EQ(m->text(u"txtAgentComSum"_s), u"100.00"_s);
    EXPECT_EQ(m->text(u"txtAgentVAT"_s), u"17.50"_s);
    EXPECT_EQ(m->text(u"txtAgentTotal"_s), u"117.50"_s);
    EXPECT_EQ(m->text(u"txtCreditCardPer"_s), u"2"_s);
    EXPECT_EQ(m->text(u"txtCreditAmount"_s), u"25"_s);
    // 1000 less the agent's 117.50 plus the surcharge of 25.
    EXPECT_EQ(m->text(u"txtTotPay"_s), u"907.50"_s);
    EXPECT_EQ(m->cmModeItems.value(m->cmMode), u"Cash"_s);
    EXPECT_EQ(m->cmbTypeItems.value(m->cmbType), u"Non Air"_s);
    EXPECT_EQ(m->text(u"txtPurchaseOrder"_s), u"PO-7"_s);
    EXPECT_EQ(m->text(u"DtpInvDate"_s), u"01/Jun/2026"_s);

    const QStringList ticked = ticks(*m);
    // An empty number, one that is no number and one that does not exist. The 1.00 typed
    // beforehand would be overwritten if any of them loaded something.
    for (const char *number : {"", "abc", "99"}) {
        m->setText(u"txtAgentComSum"_s, u"1.00"_s);
        m->setInvoiceNumber(QString::fromLatin1(number));
        EXPECT_EQ(m->text(u"txtAgentComSum"_s), u"1.00"_s) << number;
    }
    EXPECT_EQ(ticks(*m), ticked);

    // The package window: category 3 is "Fully Bonded (Cat 1)", the refund date wins.
    folderWindow->vsRefundINVDate = u"20/Jun/2026"_s;
    // Type numbers select different entries in each window, so the package window is checked with
    // a type of its own.
    company().exec(QStringLiteral("UPDATE InvoiceDetails SET TYPEOFINV = 3"));
    auto package = open(Kind::Package);
    package->SelectFolderDetails(u"F1"_s);
    EXPECT_EQ(package->cmbTypeItems.value(package->cmbType), u"Fully Bonded (Cat 1)"_s);
    EXPECT_EQ(package->text(u"DtpInvDate"_s), u"20/Jun/2026"_s);
    EXPECT_EQ(package->text(u"txtDescription"_s), u"Lakes"_s);
}

TEST_F(InvoiceWindowTest, PackageBookingConfirmationMarksEveryLineInOneGo) {
    folder("F1", 1);
    priced("F1", 1, "Y", 5, "100", "10", "110");
    priced("F1", 2, "", 5, "200", "20", "220");
    auto m = open(Kind::Package);
    m->SelectFolderDetails(u"F1"_s);
    // One line left out is enough for message 25, as the package is confirmed whole.
    m->setTicked(2, false);
    m->printBookingConfirmation();
    EXPECT_TRUE(responder.lastText().startsWith(u"25"_s));

    m->setTicked(2, true);
    // The apostrophe must reach the database unchanged.
    m->setText(u"txtDescription"_s, u"Tom's lakes"_s);
    // Answers the question whether to print. The lines are marked before it is asked, so No stops
    // the printing but not the marks checked below.
    responder.queue(platform::Answer::No);
    m->printBookingConfirmation();
    EXPECT_TRUE(responder.lastText().startsWith(u"82"_s));
    EXPECT_TRUE(printed.empty());
    const auto rows = company().rows(QStringLiteral(
        "SELECT INVOICED, PACKDES, SELLAMT FROM FolderPriceDetails ORDER BY ITEMNO"));
    ASSERT_EQ(rows.size(), 2u);
    for (const auto &r : rows) {
        // The first line was marked Y and is turned to B as well.
        EXPECT_EQ(r.text(u"INVOICED"_s), u"B"_s);
        EXPECT_EQ(r.text(u"PACKDES"_s), u"Tom's lakes"_s);
    }
    EXPECT_EQ(rows[1].money(u"SELLAMT"_s).toString(2), u"220.00"_s);

    responder.queue(platform::Answer::Yes);
    m->printBookingConfirmation();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].fileName, u"Packagebookingconfirmation.rpt"_s);

    // Once the folder has an invoice line the confirmation is refused with message 71. The folder
    // is selected again so that the window knows of it.
    invoiceLine("F1", 57, 1);
    m->SelectFolderDetails(u"F1"_s);
    m->printBookingConfirmation();
    EXPECT_TRUE(responder.lastText().startsWith(u"71"_s));
    EXPECT_EQ(printed.size(), 1u);
}

TEST_F(InvoiceWindowTest, InvoicePrintChecksMarksAndBindsOneInvoice) {
    folder("F1", 4);
    // Not the folder that is printed; it serves the heading marks at the end.
    folder("F9", 3, "0", "7");
    priced("F1", 1, "Y", 1, "900", "100", "1000");
    priced("F1", 2, "Y", 1, "0", "0", "5");
    invoiceLine("F1", 57, 1);
    // A price difference belongs to the invoice but must not appear on its print.
    invoiceLine("F1", 57, 2, 0, 2, "Price difference: supplier bill");
    // The same folder and item under a second invoice. A statement that picked by folder alone
    // would bring this row in too.
    invoiceLine("F1", 58, 1);
    invoice("F1", 57);
    invoice("F1", 58);
    // The customer's own template folder is stored with a leading backslash, which the print job
    // must not carry.
    company().exec(QStringLiteral("INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) "
                                  "VALUES ('', '', ?, '\\Alba')"),
                   {Customer});
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    // No type chosen gives message 67, no invoice number message 68, and neither prints.
    m->cmbType = -1;
    m->printInvoice();
    EXPECT_TRUE(responder.lastText().startsWith(u"67"_s));
    m->cmbType = 7;
    m->cmbInvoiceNo.clear();
    m->printInvoice();
    EXPECT_TRUE(responder.lastText().startsWith(u"68"_s));
    EXPECT_TRUE(printed.empty());

    m->setInvoiceNumber(u"57"_s);
    m->printInvoice();
    ASSERT_EQ(printed.size(), 1u);
    const auto &p = printed[0];
    EXPECT_EQ(p.fileName, u"Invoice1.rpt"_s);
    EXPECT_EQ(p.templateFolder, u"Alba"_s);
    EXPECT_EQ(p.parameterFields.at(0), u"Head;C;true"_s); // F1 is cancelled
    // Field 1 is not set at all, as opposed to being set to an empty value.
    EXPECT_EQ(p.parameterFields.count(1), 0u);
    ASSERT_TRUE(p.statement);
    // Runs the job's own statement with its bound values, so the test sees the rows the report
    // would get.
    const auto rows = company().rows(p.statement->sql, p.statement->values);
    ASSERT_EQ(rows.size(), 1u); // one line: no price difference, no second invoice's rows
    EXPECT_EQ(rows[0].integer(u"INVOICENO"_s), 57);

    const struct {
        const char *shown;
        int status;
        const char *against;
        const char *mark;
    } marks[] = {{"F9", 3, "7", "R"}, {"F9", 3, "", " "}, {"F9", 5, "7", "R"}, {"F9", 2, "7", " "}};
    for (const auto &c : marks) {
        company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = ?, AGAINST = ? WHERE "
                                      "FOLDERNO = 'F9'"),
                       {c.status, QString::fromLatin1(c.against)});
        // The mark follows the folder shown in the folder window, here F9, although the model
        // still has F1 loaded.
        folderWindow->setBox(u"txtFolder"_s, QString::fromLatin1(c.shown));
        EXPECT_EQ(m->headingMark(), QString::fromLatin1(c.mark)) << c.status << c.against;
    }
}

TEST_F(InvoiceWindowTest, TravelBookingConfirmationLeavesOutPriceDifferences) {
    folder("F1", 1);
    priced("F1", 1, "", 1, "900", "100", "1000");
    // Spelled in small letters here and with a capital in the invoice test; both are left out.
    priced("F1", 2, "", 1, "0", "0", "5", "0", "N", "price difference: hotel");
    auto m = open(Kind::Travel);
    m->SelectFolderDetails(u"F1"_s);
    m->printBookingConfirmation();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].fileName, u"flightbookingconfirmation.rpt"_s);
    EXPECT_EQ(printed[0].parameterFields.at(4), u"ShowPASSONINV;0;true"_s);
    const auto rows = company().rows(printed[0].statement->sql, printed[0].statement->values);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(u"ITEMNO"_s), 1);
}

TEST_F(InvoiceWindowTest, CommunicationOpensOnlyAWebAddressWithEncodedValues) {
    auto m = open(Kind::Travel);
    const QString ini = settings.filePath(QStringLiteral("Morvane.ini"));
    // No settings file exists yet, so there is no address to open.
    m->cmdCommunication_Click();
    EXPECT_TRUE(opened.isEmpty());
    // An address that is not a web address is ignored without opening anything.
    platform::WriteIni(ini, u"General"_s, u"QelCommURL"_s, u"file:///etc/passwd"_s);
    m->cmdCommunication_Click();
    EXPECT_TRUE(opened.isEmpty());
    platform::WriteIni(ini, u"General"_s, u"QelCommURL"_s, u"https://comm.example/page"_s);
    // Unencoded, the & and = would end the folder number early and add a parameter x. The user
    // name brings a space and an & of its own.
    folderWindow->setBox(u"txtFolder"_s, u"F1&x=1"_s);
    m->cmdCommunication_Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0],
              u"https://comm.example/page?username=ann%20smith%26co&folderno=F1%26x%3D1"_s);
}

TEST_F(InvoiceWindowTest, EscClosesTheAgentFrameFirstThenTheWindow) {
    bool unloaded = false;
    auto m = open(Kind::Travel);
    // The port is set after opening; the model looks it up when the window is to be closed.
    m->ports().unloadWindow = [&] { unloaded = true; };
    m->cmdAgentDetails_Click();
    // With the frame open the first Esc is spent on the frame, and the window stays.
    m->Form_KeyDown(27, 0);
    EXPECT_FALSE(m->FrameAgentCommVisible);
    EXPECT_FALSE(unloaded);
    m->Form_KeyDown(27, 0);
    EXPECT_TRUE(unloaded);

    // Alt+S runs the save; refused here, it stops the folder's refund chain.
    folderWindow->vbAutoSuccess = true;
    // Emptied so that the record found below must come from this save.
    responder.clear();
    m->Form_KeyDown(83, 4);
    EXPECT_FALSE(responder.records().empty());
    EXPECT_FALSE(folderWindow->vbAutoSuccess);
}

TEST_F(InvoiceWindowTest, PackageSaveRunsFromSaveAndAltS) {
    // The user gets the right and is made the current one, so the refusal below is due to the
    // folder and not to a lack of rights.
    administrator(system(), 5);
    core::rt().viUID = 5;
    folder("F1", 0);
    priced("F1", 1, "", 5, "100", "10", "110");
    auto m = open(Kind::Package);
    m->SelectFolderDetails(u"F1"_s);
    // Status 0 leaves an open line unticked, and the save is to fail for the folder's status, not
    // for want of a line.
    m->setTicked(1, true);
    folderWindow->vbAutoSuccess = true;
    m->BtnSave_Click();
    // The open folder stops the package save before anything is written.
    EXPECT_TRUE(responder.lastText().contains(u"must be saved"_s));
    EXPECT_FALSE(folderWindow->vbAutoSuccess);
    // Cleared so that the same message must appear again, this time through the keyboard.
    responder.clear();
    // True tells the caller that the key was handled, even though the save was refused.
    EXPECT_TRUE(m->Form_KeyDown(83, 4));
    EXPECT_TRUE(responder.lastText().contains(u"must be saved"_s));
    EXPECT_EQ(platform::toInteger(company().scalar(u"SELECT COUNT(*) FROM Invoice"_s)), 0);
}

} // namespace
} // namespace tarvik::test
