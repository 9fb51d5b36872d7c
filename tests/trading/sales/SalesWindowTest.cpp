/*
 * Drives the sales window without a user, by setting its texts and grid cells and calling its
 * handlers, against a small company built in the database. The fixture creates accounts,
 * customers, one VAT code and four products, and its helpers type lines, store finished documents
 * and turn the account grid into comparable strings. A typical test fills lines, calls
 * CalculateSales and compares the account rows and totals, while others load or copy stored
 * documents and look at the state left behind. Questions and warnings go to a scripted responder,
 * so its default answer has to be set before the action that asks.
 */
#include "trading/sales/SalesWindow.h"
#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "support/RunTimeFixture.h"
#include "trading/common/DocumentMoney.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

// Parsing from text keeps amounts such as 63.45 exact, which a double literal would not.
Money mm(const char *text) {
    return Money::parse(QString::fromLatin1(text));
}

// A company with VAT code 1 at 17.5 % (sales 40, returns 42, VAT 50), products 1 and 2 on sales
// account 41 with stock, product 3 without an account of its own but a stock row, customer 100.
class SalesWindowTest : public test::RunTimeTest {
protected:
    void SetUp() override {
        RunTimeTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it is checked again
        // here before any statement touches the company.
        if (IsSkipped())
            return;
        addAccount(40, 13, "S40", "Code sales");
        addAccount(41, 13, "S41", "Books sales");
        addAccount(42, 13, "R42", "Code returns");
        addAccount(50, 15, "V50", "Output VAT");
        addAccount(9, 12, "RND", "Round off");
        addParty(100, "C100", "Alpha Travel", 0, 2);
        addParty(101, "C101", "Beta Tours", 0, 2);
        company().exec(
            "INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME, SALEACCCODE, "
            "SALEACNAME, SALESRACCCODE, SALESRACNAME) VALUES (1, 'Standard', 17.5, 50, "
            "'Output VAT', 40, 'Code sales', 42, 'Code returns')");
        // The stock texts differ on purpose: product 2 has stock rows that hold zero, while
        // product 4 has no stock row at all. Picking a product treats the two differently.
        product(1, "B1", "Guide", 41, "10");
        product(2, "B2", "Atlas", 41, "0");
        product(3, "B3", "Map", 0, "5");
        product(4, "B4", "Poster", 41, "");
    }
    // stock "" gives no running row in the year.
    void product(qint64 code, const char *userCode, const char *name, qint64 account,
                 const char *stock) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, TAXNO, "
                       "TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', ?, 1, 17.5, 0)",
                       {code, userCode, name, account});
        // The selling rate of 20 is what a picked product shows as "20.00" in the Rate cell.
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE) VALUES (?, "
                       "'NOS', 1, 20)",
                       {code});
        // Only an empty text stops here. "0" is a text of one character, so it passes and writes
        // rows with zero stock, at the first and the last day of the year.
        if (*stock)
            for (const QDate &date : {year.start, year.end})
                company().exec(
                    "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, "
                    "?, ?, 0)",
                    {platform::dates::toVariant(date), code,
                     platform::Quantity::parse(QString::fromLatin1(stock)).toUnitsVariant()});
    }

    // byRate chooses how the Discount column is read: true as a percentage, false as an amount off
    // the line. The close port captures the fixture and only counts, so a test can tell whether
    // the window asked to close; the window must not outlive the fixture.
    std::unique_ptr<SalesWindow> window(bool byRate = true) {
        SalesContext c{company(), system(), year, QDate(2026, 5, 4), byRate};
        SalesWindowPorts ports;
        ports.checkRight = [](const QString &) { return true; };
        ports.closeWindow = [this] { ++closed; };
        return std::make_unique<SalesWindow>(c, ports);
    }
    // A line typed into row `row`: product, qty, rate, amount as the grid would hold them, at the
    // product's 17.5 % under code 1.
    static void line(SalesWindow &w, int row, qint64 product, qint64 account, const char *amount) {
        // Cells are set directly, so the account rows and totals follow only once CalculateSales
        // has run. Account 0 stands for a product without a sales account of its own.
        w.GrdTrans.setGrd(row, col::Product, QString::number(product));
        w.GrdTrans.setGrd(row, col::SalesAccount, QString::number(account));
        w.GrdTrans.setGrd(row, col::TaxNo, QStringLiteral("1"));
        w.GrdTrans.setGrd(row, col::Vat, QStringLiteral("17.5"));
        w.GrdTrans.setGrd(row, col::Amount, QString::fromLatin1(amount));
    }
    // The account grid's rows as "code:debit:credit".
    static QStringList accountRows(const SalesWindow &w) {
        // Row 0 holds the headings and rows without an account code are left out. A side without a
        // value stays empty, so 150 on the credit side of account 41 reads "41::150", and on the
        // debit side "41:150:".
        QStringList rows;
        for (int r = 1; r < w.GrdAdd.Rows(); ++r)
            if (!w.GrdAdd.text(r, 0).isEmpty())
                rows << QStringLiteral("%1:%2:%3")
                            .arg(w.GrdAdd.text(r, 0), w.GrdAdd.text(r, 3), w.GrdAdd.text(r, 4));
        return rows;
    }
    void saveHeader(const char *table, qint64 tranId, const char *bno, int type, qint64 party,
                    const char *ordno = "") {
        // Several stored values are there to be recognised later: a remark of 75 characters, a
        // customer name that differs from the master record, and a change date one day after the
        // document date. NETAMT is always 70.5, whatever lines are saved with it.
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, ORDNO, PRTYCODE, "
                           "PRTYNAME, MODE, NETAMT, DISC, REPID, LUPDATE, UID) VALUES "
                           "(?, ?, ?, ?, ?, ?, 'Stored name', '1', 70.5, ?, 0, ?, 0)")
                .arg(year.table(QString::fromLatin1(table))),
            {tranId, type, bno, platform::dates::toVariant(QDate(2026, 5, 2)), ordno, party,
             QString(75, u'r'), platform::dates::toVariant(QDate(2026, 5, 3))});
    }
    void saveLine(const char *table, qint64 tranId, int slno, qint64 product, const char *qty,
                  const char *rate, const char *amount) {
        // The amount is stored as given and not worked out from quantity and rate. VRTYPE is 10
        // for every table, also for the order line of the takeover test, so a line belongs to its
        // document through tranId.
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, "
                                      "DISPER, TAXPER, AMT, TAXNO, SLNO) VALUES (?, 10, ?, 'NOS', "
                                      "?, ?, 0, 17.5, ?, 1, ?)")
                           .arg(year.table(QString::fromLatin1(table))),
                       {tranId, product, qty, rate, amount, slno});
    }

    platform::ScriptedResponder responder;
    int closed = 0;
};

TEST(SalesMoneyTest, LineAmountsTotalsAndRoundOff) {
    // Qty 3, Rate 20.00, Discount 10 at 17.5 %.
    EXPECT_EQ(trading::common::lineAmount(mm("3"), mm("20"), mm("10"), true), mm("54"));
    // With a percentage, 3 x 20 = 60 less 10 % gives 54, and 54 x 1.175 = 63.45.
    EXPECT_EQ(trading::common::withVat(mm("54"), mm("17.5")), mm("63.45"));
    // With an amount, the 10 comes off the line once: 60 - 10 = 50. Taken off each unit it would
    // give 30.
    EXPECT_EQ(trading::common::lineAmount(mm("3"), mm("20"), mm("10"), false), mm("50"));
    EXPECT_EQ(trading::common::withVat(mm("50"), mm("17.5")), mm("58.75"));
    // Cents half away from zero, also below zero.
    EXPECT_EQ(trading::common::lineAmount(mm("1"), mm("0.125"), mm("0"), true), mm("0.13"));
    // 1 x 0.125 - 0.25 = -0.125, which moves away from zero to -0.13.
    EXPECT_EQ(trading::common::lineAmount(mm("1"), mm("0.125"), mm("0.25"), false), mm("-0.13"));
    EXPECT_EQ(platform::percentOf(mm("150"), mm("17.5"), platform::Round::Cent), mm("26.25"));
    EXPECT_EQ(mm("54.00").toPlainText(), QStringLiteral("54"));
    EXPECT_EQ(mm("26.250").toPlainText(), QStringLiteral("26.25"));

    // debit is true when rounding lowers the total: 176.25 becomes 176 with 0.25 on the debit
    // side, and 176.75 becomes 177 with 0.25 on the credit side. An exact half goes to the even
    // whole number, so 176.50 falls to 176 but 101.50 rises to 102. When nothing is rounded off,
    // debit is false.
    struct Case {
        const char *total;
        bool debit;
        const char *amount;
    } const cases[] = {{"176.25", true, "0.25"}, {"176.75", false, "0.25"},
                       {"176.50", true, "0.5"},  {"100.40", true, "0.4"},
                       {"100.60", false, "0.4"}, {"101.50", false, "0.5"},
                       {"176", false, "0"},      {"0.005", false, "0"}};
    for (const Case &c : cases) {
        const trading::common::RoundOff r = trading::common::roundOffToWhole(mm(c.total));
        EXPECT_EQ(r.debit, c.debit) << c.total;
        EXPECT_EQ(r.amount, mm(c.amount)) << c.total;
    }
}

TEST_F(SalesWindowTest, ModesShowTheirCaptionsAndTheNextNumberWithoutTakingIt) {
    TARVIK_REQUIRE_DATABASE();
    // Three different numbers, so a mode that reads the wrong series shows at once.
    core::SetNextNumbers(company(), year,
                         {{"SALESVRNO", 7}, {"SALESREVRNO", 3}, {"QUOTATIONNO", 12}});
    auto w = window();
    EXPECT_EQ(w->text("lblName"), "Sales Details");
    EXPECT_EQ(w->text("lab(0)"), "  Inv No");
    EXPECT_EQ(w->text("txtInvNo"), "7");
    EXPECT_EQ(w->cmMode, 1);
    EXPECT_EQ(w->text("DtpBDate"), "04/May/2026");
    EXPECT_TRUE(w->referenceVisible);
    EXPECT_EQ(w->text("lblSalesBill"), " Order No.");
    EXPECT_EQ(w->GrdTrans.Cols(), 20);
    EXPECT_EQ(w->GrdTrans.Grd(0, col::Discount), "Discount %");

    struct Case {
        const char *type, *heading, *numberLabel, *number;
        bool reference;
    } const cases[] = {{"11", "Sales Returns", "  Credit No", "3", true},
                       {"14", "Sales Order Details", "  Order No", "12", false},
                       {"10", "Sales Details", "  Inv No", "7", true}};
    // The list ends with type 10, which the window starts in, so the way back is checked as well
    // as the way out.
    for (const Case &c : cases) {
        w->setText("txtVrType", c.type);
        EXPECT_EQ(w->text("lblName"), c.heading) << c.type;
        EXPECT_EQ(w->text("lab(0)"), c.numberLabel) << c.type;
        EXPECT_EQ(w->text("txtInvNo"), c.number) << c.type;
        EXPECT_EQ(w->referenceVisible, c.reference) << c.type;
    }
    w->setText("txtVrType", "11");
    EXPECT_EQ(w->text("lblSalesBill"), " Sales Bill No.");
    // The window has shown 7 and 3 several times by now. Both series still stand there, so showing
    // a number does not use it up.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "SALESVRNO"), 7);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "SALESREVRNO"), 3);
    // Any other text only selects the first tab.
    w->tab = 2;
    // The mode is still the return set above, so the heading stays "Sales Returns" while the tab
    // goes back to 0.
    w->setText("txtVrType", "");
    EXPECT_EQ(w->tab, 0);
    EXPECT_EQ(w->text("lblName"), "Sales Returns");
}

TEST_F(SalesWindowTest, TypedQuantityRateAndDiscountRecomputeTheLine) {
    TARVIK_REQUIRE_DATABASE();
    for (bool byRate : {true, false}) {
        auto w = window(byRate);
        // The amount starts empty, so the figures checked below can only come from the
        // recomputation that typing sets off.
        line(*w, 1, 1, 41, "");
        w->GrdTrans.setGrd(1, col::Vat, "17.5");
        // StartEdit puts the editor on a cell and editorTextChanged stands for typing there.
        // Moving on with the next StartEdit counts as leaving the cell before.
        w->GrdTrans.StartEdit(1, col::Qty);
        w->GrdTrans.editorTextChanged("3");
        w->GrdTrans.StartEdit(1, col::Rate);
        w->GrdTrans.editorTextChanged("20");
        w->GrdTrans.StartEdit(1, col::Discount);
        w->GrdTrans.editorTextChanged("10");
        // The same three entries give 54 with a percentage and 50 with an amount off the line;
        // with VAT at 17.5 % these become 63.45 and 58.75.
        EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), byRate ? "54" : "50");
        EXPECT_EQ(w->GrdTrans.Grd(1, col::Total), byRate ? "63.45" : "58.75");
        // A third character of a percentage is refused.
        EXPECT_EQ(w->GrdTrans.columnAt(col::Discount).maxLength, byRate ? 2 : 12);
        // "0" over the quantity leaves the line; leaving shows "0.00".
        w->GrdTrans.StartEdit(1, col::Qty);
        // The amount keeps its last value here; it does not fall to zero.
        w->GrdTrans.editorTextChanged("0");
        EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), byRate ? "54" : "50");
        // Starting the edit in Rate is what leaves Qty, and the typed "0" is formatted at that
        // moment.
        w->GrdTrans.StartEdit(1, col::Rate);
        EXPECT_EQ(w->GrdTrans.Grd(1, col::Qty), "0.00");
    }
}

TEST_F(SalesWindowTest, EnterMovesFromDiscountToProfitCentreAndAddsARowAtTheEnd) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    w->GrdTrans.StartEdit(3, col::Discount);
    w->GrdTrans.editorKey(Qt::Key_Return);
    EXPECT_EQ(w->GrdTrans.Col(), col::ProfitCentre);
    w->GrdTrans.editorTextChanged("X1");
    // The count is taken before Enter. Row 0 is the heading, so the last row is rows - 1 and the
    // added one gets the index rows.
    const int rows = w->GrdTrans.Rows();
    w->GrdTrans.StartEdit(rows - 1, col::ProfitCentre);
    w->GrdTrans.editorTextChanged("PC");
    w->GrdTrans.editorKey(Qt::Key_Return);
    EXPECT_EQ(w->GrdTrans.Rows(), rows + 1);
    EXPECT_EQ(w->GrdTrans.Row(), rows);
    EXPECT_EQ(w->GrdTrans.Col(), col::Description);
    EXPECT_FALSE(w->mBlank);
}

TEST_F(SalesWindowTest, AccountGridSumsByAccountAndVatCodeOnTheDocumentsSide) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    // Both products book on account 41, so 100 + 50 makes one row of 150. VAT is 17.5 % of that,
    // 26.25, and the total is 176.25.
    line(*w, 1, 1, 41, "100");
    line(*w, 2, 2, 41, "50");
    w->CalculateSales();
    EXPECT_EQ(accountRows(*w), QStringList({"41::150", "50::26.25"}));
    EXPECT_EQ(w->GrdAdd.text(1, 1), "Books sales");
    EXPECT_EQ(w->text("lblGrandTotal"), "176.25");
    EXPECT_EQ(w->text("lblGGrandTotal"), "176.25");
    EXPECT_EQ(w->text("lblNetTaxAmt"), "26.25");

    // A product without an account books on the code's sales account; a return on its return
    // account, everything on the debit side.
    line(*w, 3, 3, 0, "10");
    // The third line adds 10 on account 40, and VAT is now 17.5 % of 160, which is 28.
    w->CalculateSales();
    EXPECT_EQ(accountRows(*w), QStringList({"41::150", "40::10", "50::28"}));
    w->setText("txtVrType", "11");
    // The lines are typed again after the change of mode, so the sums rest on known rows whatever
    // that change leaves in the grid.
    line(*w, 1, 1, 41, "100");
    line(*w, 2, 2, 41, "50");
    line(*w, 3, 3, 0, "10");
    w->CalculateSales();
    // Products with their own account stay on 41 in a return as well and only change side. Product
    // 3 moves from the code's sales account 40 to its return account 42. The total is 150 + 10 +
    // 28 = 188.
    EXPECT_EQ(accountRows(*w), QStringList({"41:150:", "42:10:", "50:28:"}));
    EXPECT_EQ(w->text("lblGrandTotal"), "188");
}

TEST_F(SalesWindowTest, DeletingTheOnlyFilledRowKeepsTheRowsAndEmptiesTheTotals) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    line(*w, 1, 1, 41, "100");
    w->GrdTrans.setGrd(1, col::Code, "B1");
    w->CalculateSales();
    const int rows = w->GrdTrans.Rows();
    // The answer has to be in place before Delete is pressed, because the question is asked and
    // answered inside that key call.
    responder.setDefault(platform::Answer::Yes);
    w->GrdTrans.StartEdit(1, col::Qty);
    w->GrdTrans.gridKey(Qt::Key_Delete);
    EXPECT_EQ(responder.lastText(), "Do you want to Delete the Current Row");
    // The row is emptied, not removed, so the count stays the same.
    EXPECT_EQ(w->GrdTrans.Rows(), rows);
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), "");
    EXPECT_EQ(w->text("lblTotal"), "0");
    EXPECT_EQ(w->text("lblGrandTotal"), "0");
}

TEST_F(SalesWindowTest, ChargesReplaceByAccountAndOnlyChargesAreDeleted) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    line(*w, 1, 1, 41, "100");
    line(*w, 2, 2, 41, "50");
    w->CalculateSales();
    // Fills the charge fields as a user would and adds the row. Account 40 is free here because
    // both lines book on 41, so the charge gets a row of its own.
    const auto charge = [&](const char *credit) {
        w->setText("txtAccCode", "40");
        w->setText("txtAccountName", "Code sales");
        w->setText("txtCredit", credit);
        w->cmdAdd_Click();
    };
    charge("10.00");
    EXPECT_EQ(w->text("lblGrandTotal"), "186.25");
    // The second charge on account 40 takes the place of the first: 176.25 + 12 = 188.25. Added on
    // top it would be 198.25.
    charge("12.00");
    EXPECT_EQ(w->text("lblGrandTotal"), "188.25");
    EXPECT_EQ(w->text("txtAccCode"), "");
    EXPECT_EQ(w->takeFocus(), "BtnH2Acc");

    // Typing into Debit while Credit holds a value is refused.
    w->setText("txtCredit", "5");
    // The filter returns 0 to swallow a key and the character itself to let it through.
    EXPECT_EQ(w->amountKeyFilter("txtDebit", '1'), 0);
    w->setText("txtCredit", "");
    EXPECT_EQ(w->amountKeyFilter("txtDebit", '1'), '1');

    responder.setDefault(platform::Answer::Yes);
    w->GrdAdd_Delete(1); // the computed sales line
    EXPECT_EQ(responder.lastText(), "Deletion is Not Possiable");
    // The computed rows for accounts 41 and 50 come first, so the charge is row 3. Removing it
    // brings the total back to 176.25, which the round-off below starts from.
    w->GrdAdd_Delete(3); // the charge
    EXPECT_EQ(w->text("lblGrandTotal"), "176.25");
    EXPECT_EQ(accountRows(*w), QStringList({"41::150", "50::26.25"}));

    // Account 9 fills the round-off of the grand total.
    w->accountPicked("Round off", "9");
    // 176.25 is rounded down to 176, so the 0.25 goes to Debit and Credit stays empty.
    EXPECT_EQ(w->text("txtDebit"), "0.25");
    EXPECT_EQ(w->text("txtCredit"), "");
    EXPECT_EQ(w->takeFocus(), "txtNarration");
}

TEST_F(SalesWindowTest, PickingAProductChecksItsAccountAndStock) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("UPDATE QEL0004 SET PMNACCODE = 0 WHERE PMCODE = 3");
    auto w = window();
    w->GrdTrans.StartEdit(1, col::Description);
    EXPECT_FALSE(w->pickProduct(3));
    EXPECT_EQ(responder.lastText(), "Set Sales A/c for this product!");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), "");

    // Earlier messages are dropped so that the empty list below speaks for this pick alone.
    responder.clear();
    EXPECT_TRUE(w->pickProduct(1));
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Code), "B1");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Rate), "20.00");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::SalesAccount), "41");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Unit), "NOS");
    EXPECT_EQ(w->GrdTrans.Col(), col::Unit);

    // No stock: the sale is warned and goes on; a return never is.
    w->GrdTrans.StartEdit(2, col::Description);
    // Product 2 has stock rows that add up to zero, so the pick warns but still returns true and
    // fills the line.
    EXPECT_TRUE(w->pickProduct(2));
    EXPECT_EQ(responder.texts(), QStringList({"There is no stock for sales "}));
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Code), "B2");
    responder.clear();
    w->setText("txtVrType", "11");
    w->GrdTrans.StartEdit(1, col::Description);
    EXPECT_TRUE(w->pickProduct(2));
    EXPECT_TRUE(responder.texts().isEmpty());
    // Without a stock row in the year the line stays as it was.
    w->GrdTrans.StartEdit(2, col::Description);
    // Product 4 has no stock row, which stops the pick even in a return, where zero stock passes
    // without a word.
    EXPECT_FALSE(w->pickProduct(4));
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Product), "");
}

TEST_F(SalesWindowTest, AReturnOffersOnlyTheCustomersInvoicesNotYetReturned) {
    TARVIK_REQUIRE_DATABASE();
    // Customer 100 has invoices 21 and 22, and credit note 1 names 21 in ORDNO, so 22 is the one
    // left to return. Invoice 23 belongs to customer 101 and order 5 is meant for the sale mode.
    saveHeader("QEL0008SA_", 1, "21", 10, 100);
    saveHeader("QEL0008SA_", 2, "22", 10, 100);
    saveHeader("QEL0008SA_", 3, "23", 10, 101);
    saveHeader("QEL0008SR_", 4, "1", 11, 100, "21");
    saveHeader("QEL0008QT_", 5, "5", 14, 100);
    auto w = window();
    // The user code alone is typed; the window looks up the customer and fills in the id and the
    // name.
    w->setText("txtCustUcode", "C100");
    EXPECT_EQ(w->text("txtCustId"), "100");
    EXPECT_EQ(w->text("txtCust1"), "Alpha Travel");
    // In sale mode the list holds the customer's orders, not the invoices.
    EXPECT_EQ(w->referenceList, QStringList({"5"}));
    w->setText("txtVrType", "11");
    // The id is set again after the change of mode, and the list is then checked as the one for
    // returns.
    w->setText("txtCustId", "100");
    EXPECT_EQ(w->referenceList, QStringList({"22"}));
    // An unknown code empties the customer and the reference list, so no reference of the previous
    // customer can still be chosen.
    w->setText("txtCustUcode", "NOPE");
    EXPECT_EQ(w->text("txtCustId"), "");
    EXPECT_EQ(w->text("txtCust"), "");
    EXPECT_TRUE(w->referenceList.isEmpty());
}

TEST_F(SalesWindowTest, LoadingKeepsALineWhoseProductIsGoneAndRebuildsTheCharges) {
    TARVIK_REQUIRE_DATABASE();
    saveHeader("QEL0008SA_", 9, "12", 10, 100, "5");
    saveLine("QEL0009SA_", 9, 1, 1, "2", "30", "60");
    saveLine("QEL0009SA_", 9, 2, 77, "1", "10", "10"); // product 77 was deleted
    const QString lines = year.table("QEL0013_");
    // The stored entries balance: 80.5 debit against 60 + 10.5 + 10 credit. VAT is worked out anew
    // on loading, from both lines: 17.5 % of 60 + 10 = 70 is 12.25, so the account grid shows that
    // and not the stored 10.5.
    for (auto [account, dr, cr] : {std::tuple{2, "80.5", "0"}, std::tuple{41, "0", "60"},
                                   std::tuple{50, "0", "10.5"}, std::tuple{9, "0", "10"}})
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                                      "CRAMT, NARR, TRANID) VALUES (?, 0, 12, 10, ?, ?, ?, "
                                      "'x', 9)")
                           .arg(lines),
                       {platform::dates::toVariant(QDate(2026, 5, 2)), account, dr, cr});
    auto w = window();
    w->setText("txtInvNo", "12");
    // Setting the number alone does not load anything for the test; the Enter handler looks up
    // invoice 12.
    w->txtInvNo_Enter();
    EXPECT_TRUE(w->mEditing);
    EXPECT_EQ(w->mTranId, 9);
    EXPECT_TRUE(w->deleteEnabled);
    // The name comes from the customer's record, not from the "Stored name" saved in the header.
    EXPECT_EQ(w->text("txtCust"), "Alpha Travel");
    EXPECT_EQ(w->text("txtCustUcode"), "C100");
    EXPECT_EQ(w->text("txtSalesBillNo"), "5");
    // The remark is split over more than one box: of the 75 stored characters this one holds 15.
    EXPECT_EQ(w->text("txtDesc3"), QString(15, u'r'));
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Product), "77");
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Amount), "10.00");
    // The round-off line comes back as a charge; the debtors line and computed lines do not.
    EXPECT_EQ(w->GrdAdditional.text(1, 0), "9");
    EXPECT_EQ(w->GrdAdditional.text(2, 0), "");
    // The line whose product is gone books on its VAT code's sales account.
    EXPECT_EQ(accountRows(*w), QStringList({"41::60", "40::10", "50::12.25", "9:0.00:10.00"}));
    EXPECT_EQ(w->text("labLastM"), "Last Modified : 03/MAY/2026");

    // Esc after a load clears to a new document of the same mode; on a fresh window it asks.
    responder.setDefault(platform::Answer::No);
    // With No as the default answer, a question asked here by mistake would be recorded in the
    // responder, and the check below would catch it.
    w->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_FALSE(w->mEditing);
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), "");
    EXPECT_EQ(w->text("lblName"), "Sales Details");
    auto fresh = window();
    fresh->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(responder.lastText(), "Do you want to Exit this Form");
    // The question was answered with No, so the close port was never called.
    EXPECT_EQ(closed, 0);

    // A number not found leaves a new document with that number.
    w->setText("txtInvNo", "999");
    // The invoice loaded before has been cleared by Esc, so mEditing starts false and must stay so
    // when the number is not found.
    w->txtInvNo_Enter();
    EXPECT_FALSE(w->mEditing);
    EXPECT_EQ(w->text("txtInvNo"), "999");
    EXPECT_EQ(w->takeFocus(), "txtInvNo");
}

TEST_F(SalesWindowTest, TakeoverStartsANewDocumentFromTheSource) {
    TARVIK_REQUIRE_DATABASE();
    saveHeader("QEL0008QT_", 5, "7", 14, 100);
    saveLine("QEL0009QT_", 5, 1, 1, "3", "20", "60");
    saveHeader("QEL0008SA_", 9, "12", 10, 100);
    saveLine("QEL0009SA_", 9, 1, 2, "1", "50", "50");
    auto w = window();
    // "Post Sales Order...": the order becomes a new sale.
    w->setText("txtVrType", "10");
    // The source document is named in the reference field, and SetSalesPosting reads the order
    // from there.
    w->setText("txtSalesBillNo", "7");
    w->SetSalesPosting();
    EXPECT_FALSE(w->mEditing);
    EXPECT_FALSE(w->mCopying);
    // The order's own id 5 must not carry over: the copy is a new document, and an id kept here
    // would make it pass for the stored one.
    EXPECT_EQ(w->mTranId, 0);
    EXPECT_EQ(w->text("txtSalesBillNo"), "7");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), "60.00");
    // 60 plus 17.5 % VAT of 10.5 makes 70.5.
    EXPECT_EQ(w->text("lblGrandTotal"), "70.5");

    // Invoice 12 becomes a new return on Credit.
    w->setText("txtVrType", "11");
    w->setText("txtSalesBillNo", "12");
    // Key code 13 is Enter, which starts the copy from the invoice named in the field.
    w->txtSalesBillNo_KeyDown(13, 0);
    EXPECT_FALSE(w->mEditing);
    EXPECT_EQ(w->cmMode, 1);
    EXPECT_EQ(w->text("txtSalesBillNo"), "12");
    EXPECT_EQ(w->text("txtCustId"), "100");
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), "2");
    // The invoice line of 50 on account 41 turns to the debit side, as does its VAT of 8.75.
    EXPECT_EQ(accountRows(*w), QStringList({"41:50:", "50:8.75:"}));
    // A later load in the same mode opens its own document, not a copy.
    saveHeader("QEL0008SR_", 11, "3", 11, 100, "12");
    // The mode is the same as for the copy just made, so this load fails to open document 11 for
    // editing if the copying state was left on.
    w->DisplaySalesReturnDetails("3", 11);
    EXPECT_TRUE(w->mEditing);
    EXPECT_EQ(w->mTranId, 11);
}

TEST_F(SalesWindowTest, RangeDialogSumsTheAmountsOfTheClickedRows) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    line(*w, 1, 1, 41, "100");
    line(*w, 2, 1, 41, "-5");
    line(*w, 3, 1, 41, "abc");
    line(*w, 4, 1, 41, "25.5");
    // The 900 sits in another column, so it would show up in the sum if the wrong column were
    // added.
    w->GrdTrans.setGrd(4, col::VatCode, "900");
    EXPECT_FALSE(w->rangeSum()); // nothing clicked
    w->itemRowClicked(2);
    // F10 stretches the range from the clicked row 2 to the last row.
    w->Form_KeyDown(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(core::rt().vnRowTo, w->GrdTrans.Rows() - 1);
    // Rows 2 to 4 hold -5, "abc" and 25.5. The negative amount and the text that is no number are
    // passed over, which leaves 25.5.
    EXPECT_EQ(w->rangeSum(), mm("25.5"));
    w->itemRowClicked(3);
    // The click on row 3 also pulls the end of the range back, or the 25.5 in row 4 would be
    // counted. The result is a sum of zero, not the empty result given when nothing was clicked.
    EXPECT_EQ(w->rangeSum(), Money());
    core::rt().vvRowFrom = 1;
    core::rt().vnRowTo = 4;
    // Rows 1 to 4 give 100 + 25.5 = 125.5, with rows 2 and 3 passed over again.
    EXPECT_EQ(w->rangeSum(), mm("125.5"));
}

TEST_F(SalesWindowTest, EarlierSalesShowTheFiveOldestOfTheCustomer) {
    TARVIK_REQUIRE_DATABASE();
    for (int i = 1; i <= 7; ++i) {
        // Invoice 2 goes to the other customer, which leaves 1, 3, 4, 5, 6 and 7. They all carry
        // the same date, so age shows only in the rising numbers. The temporary byte arrays live
        // until the call ends, so the pointers stay valid.
        saveHeader("QEL0008SA_", 20 + i, QByteArray::number(i).constData(), 10, i == 2 ? 101 : 100);
        saveLine("QEL0009SA_", 20 + i, 1, 1, "1", QByteArray::number(i * 10).constData(), "1");
    }
    auto w = window();
    w->setText("txtCustId", "100");
    // F12 needs a customer and a product on the current row; starting the edit in Qty makes row 1
    // the current one.
    line(*w, 1, 1, 41, "");
    w->GrdTrans.StartEdit(1, col::Qty);
    w->Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
    EXPECT_TRUE(w->lastPurchaseVisible);
    QStringList shown;
    for (int r = 1; r < w->GrdSal.Rows(); ++r)
        shown << w->GrdSal.text(r, 0).section(u' ', 2, 2) + u'@' + w->GrdSal.text(r, 3).trimmed();
    // Invoice 7 is the sixth of this customer and falls outside the five shown.
    EXPECT_EQ(shown, QStringList({"1@10.00", "3@30.00", "4@40.00", "5@50.00", "6@60.00"}));
    EXPECT_EQ(w->GrdSal.text(0, 0), "Description of :_   [1]");
}

TEST_F(SalesWindowTest, CategoryTicksCloseTheRangeAbove) {
    TARVIK_REQUIRE_DATABASE();
    auto w = window();
    w->GrdTrans.StartEdit(1, col::Description);
    // The tick applies to the row being edited, so category 1 starts at row 1. Its end is not
    // known until another category is ticked.
    w->categoryTicked(1, true);
    w->GrdTrans.StartEdit(4, col::Description);
    w->categoryTicked(2, true);
    // Category 2 starts at row 4, so category 1 ends one row above it and covers rows 1 to 3.
    EXPECT_EQ(w->GrdCatagory.text(1, 2), "1");
    EXPECT_EQ(w->GrdCatagory.text(1, 3), "3");
    EXPECT_EQ(w->GrdCatagory.text(2, 0), "T");
    EXPECT_EQ(w->GrdCatagory.text(2, 2), "4");
    EXPECT_EQ(w->GrdCatagory.text(3, 1), "CT/.3");
}

} // namespace
