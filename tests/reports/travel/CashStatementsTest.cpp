/*
 * Checks the petty cash, customer sales and card statement prints at two levels. The first two
 * tests compare the selection formula, template name and parameter fields built from a choice,
 * without asking for a database. The last one inserts rows, runs the same print builders through
 * the template engine and searches the printed text. Each choice separates the name a user sees
 * from the code that selects, and the code is what reaches the formula.
 */
#include "reports/travel/CashStatements.h"
#include "TravelReportsFixture.h"
#include "reports/engine/TemplatePrint.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::travel;
namespace engine = tarvik::reports::engine;

namespace {

using CashStatementsTest = test::TravelReportsTest;

using test::dates;

// Each case starts from a choice and compares the whole formula, so order, spacing and quoting all
// count. The year decides the source: 2006 reads PCashPay_2006 and its template, while 2005 uses
// the name without a suffix.
TEST_F(CashStatementsTest, PettyCashFormulaNamesTheYearsSourceAndOnlyPickedBoxes) {
    struct Case {
        const char *name;
        PettyCashChoice choice;
        const char *formula;
        const char *file;
    };
    PettyCashChoice april;
    april.yearId = "2006";
    april.dates = dates({2006, 4, 1}, {2006, 4, 30});
    PettyCashChoice old = april;
    old.yearId = "2005";
    old.dates = dates({2005, 4, 1}, {2005, 4, 30});
    // The boxes have names but empty codes, so they add no condition. The accounts carry codes 5
    // and 9, which become "in 5 To 9".
    PettyCashChoice typed;
    typed.yearId = "2006";
    typed.boxFrom = {"Front desk", ""}; // typed, not picked
    typed.boxTo = {"Back office", ""};
    typed.accountFrom = {"Postage", 5};
    typed.accountTo = {"Travel", 9};
    // With only a usable From side, a range shrinks to an equality. The quote in P'1 must be
    // doubled, giving 'P''1', or it would end the string inside the formula.
    PettyCashChoice oneBox;
    oneBox.yearId = "2006";
    oneBox.boxFrom = {"Front desk", "P'1"};
    oneBox.accountFrom = {"Postage", 5};
    oneBox.accountTo = {"", 9}; // a To code without its name is no range
    const Case cases[] = {
        {"a date range", april, "{PCashPay_2006.PDate} in Date(2006,04,01) to Date(2006,04,30)",
         "CrptPCashPay_2006.rpt"},
        {"the year 2005 keeps the bare name", old,
         "{PCashPay.PDate} in Date(2005,04,01) to Date(2005,04,30)", "CrptPCashPay.rpt"},
        {"typed boxes add nothing; picked accounts a range", typed,
         "{PCashPay_2006.NACCODE} in 5 To 9", "CrptPCashPay_2006.rpt"},
        {"one box and one account", oneBox,
         "{PCashPay_2006.PID} = 'P''1' AND {PCashPay_2006.NACCODE} = 5", "CrptPCashPay_2006.rpt"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pettyCashFormula(c.choice), c.formula) << c.name;
        // The print must exist before its file name is read, hence the ASSERT: going on with an
        // empty result would dereference nothing.
        const auto p = pettyCashPrint(c.choice);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->fileName, c.file) << c.name;
    }
    const auto p = pettyCashPrint(april);
    // Parameter fields are checked by position as well as by text, so inserting one in the middle
    // shifts the rest and fails here.
    EXPECT_EQ(p->parameterFields.at(0), " Header; PETTY CASH PAYMENTS ;true");
    EXPECT_EQ(p->parameterFields.at(3), " DFrom; 01/Apr/2006 ;true");
    EXPECT_EQ(p->parameterFields.size(), 7u);
    // A To box without a From box is no criterion even when it has a code, and with no other
    // criterion there is no print at all.
    PettyCashChoice nothing;
    nothing.yearId = "2006";
    nothing.boxTo = {"Back office", "P2"};
    EXPECT_FALSE(pettyCashPrint(nothing));
}

// The same sales choice is first refused and then completed. Customer 7002 alone on the To side
// selects nothing; once From holds 7001 the pair becomes "in 7001 To 7002", joined to the dates
// with AND.
TEST_F(CashStatementsTest, SalesSummaryAndCardStatementFormulas) {
    CustomerSalesChoice sales;
    sales.customerTo = {"Bob", 7002}; // only the To customer: nothing
    EXPECT_FALSE(customerSalesPrint(sales));
    sales.dates = dates({2026, 4, 1}, {2027, 3, 31});
    sales.customerFrom = {"Ann", 7001};
    auto p = customerSalesPrint(sales);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->selectionFormula, "{CustSalesSum.VRDATE} in Date(2026,04,01) to "
                                   "Date(2027,03,31) AND {CustSalesSum.PRTYCODE} in 7001 To 7002");
    EXPECT_EQ(p->parameterFields.at(2), " Header; Customer Sales Summary ;true");
    EXPECT_EQ(p->fileName, "CustSalesSum.rpt");

    // Only the dates are set, so this pins the default state of a new choice: rows marked Y and
    // rows marked D are both left out.
    CardStatementChoice start;
    start.dates = dates({2026, 5, 15}, {2026, 5, 15});
    EXPECT_EQ(cardStatementFormula(start),
              "{CCReStmt.CARDDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
              "{CCReStmt.RECONCILED} <>'Y' AND {CCReStmt.RECONCILED} <>'D'");
    CardStatementChoice receipts;
    receipts.processorName = "Desk terminal";
    receipts.processor = 3;
    receipts.entries = CardEntries::Receipts;
    receipts.entriesText = "Receipts";
    // All lifts the condition on Y but keeps the one on D. Receipts adds the voucher type 50,
    // while the entries text goes only into the VrType parameter.
    receipts.state = CardState::All;
    EXPECT_EQ(cardStatementFormula(receipts),
              "{CCReStmt.Cardno} = 3  AND {CCReStmt.CREDITVRTYPE} = 50  AND {CCReStmt.RECONCILED} "
              "<>'D'");
    // The card print comes back as a plain value, not as something that can be empty like the
    // other two, so there is no refusal to test.
    const engine::TemplatePrint card = cardStatementPrint(receipts);
    EXPECT_EQ(card.fileName, "CCReStmt.rpt");
    EXPECT_EQ(card.parameterFields.at(3), " VrType; Receipts ;true");
}

// Each report gets at least one row that must print and one that must not, so a lost filter shows
// up as unwanted text.
TEST_F(CashStatementsTest, StatementsPrintTheChosenRowsFromTheirViews) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Petty cash: two boxes, one voucher each.
    co.exec("INSERT INTO QPCAS100 (PID, Pettycash, NACCODE) VALUES ('PC1', 'Front desk', 0), "
            "('PC2', 'Back office', 0)");
    for (const auto &[doc, pid, narr, gross] :
         {std::tuple{1, "PC1", "Stamps", "12.00"}, std::tuple{2, "PC2", "Taxi", "30.00"}}) {
        // The year is part of the table name, so it has to agree with the yearId of the choice
        // below. DocNo is the number shared by the voucher and its line in the next insert.
        co.exec("INSERT INTO QPCAS200_2026 (DocNo, PID, PDate) VALUES (?, ?, ?)",
                {doc, pid, QDate(2026, 5, 2)});
        co.exec("INSERT INTO QPCAS201_2026 (DocNo, SLNO, NACCODE, Narr, Net, Gross) VALUES (?, 1, "
                "0, ?, ?, ?)",
                {doc, narr, m(gross).toVariant(), m(gross).toVariant()});
    }
    PettyCashChoice petty;
    petty.yearId = "2026";
    petty.boxFrom = {"Front desk", "PC1"};
    // The optional print is dereferenced directly. That holds because a picked From box is a
    // criterion by itself, even with no dates set.
    ASSERT_TRUE(engine::printTemplate(*pettyCashPrint(petty)))
        << responder.lastText().toStdString();
    QString text = printedText();
    EXPECT_TRUE(text.contains("Stamps")) << text.toStdString();
    EXPECT_TRUE(text.contains("Front desk"));
    EXPECT_FALSE(text.contains("Taxi"));

    // Sales summary: Ann's invoice and credit note net off; Bob is outside the range.
    addParty(7001, "C1", "Ann Travel", 0, 2);
    addParty(7002, "C2", "Bob Tours", 0, 2);
    for (const auto &[no, party, net] :
         {std::tuple{1, 7001, "500.00"}, std::tuple{2, 7001, "-120.00"},
          std::tuple{3, 7002, "999.00"}})
        co.exec("INSERT INTO Invoice (INVOICENO, INVDATE, PRTYCODE, NETAMOUNT, YEARID) VALUES (?, "
                "?, ?, ?, '2026')",
                {no, QDate(2026, 6, 1), party, m(net).toVariant()});
    CustomerSalesChoice sales;
    // From alone means this one customer. Her two invoices give 500.00 - 120.00 = 380.00, and the
    // 999.00 of 7002 must stay out.
    sales.customerFrom = {"Ann Travel", 7001};
    ASSERT_TRUE(engine::printTemplate(*customerSalesPrint(sales)))
        << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("Ann Travel")) << text.toStdString();
    EXPECT_TRUE(text.contains("380.00"));
    EXPECT_FALSE(text.contains("Bob Tours"));

    // Card statement: what is not reconciled, never what went with its voucher.
    co.exec("INSERT INTO TCPDQ (CARDNO, PDID) VALUES (3, 'Desk terminal')");
    // The three rows differ in name, number and reconciled mark but share card, date and amount,
    // so only the mark can decide which name is printed.
    for (const auto &[no, state, name] :
         {std::tuple{1, "N", "Open Olga"}, std::tuple{2, "Y", "Settled Sam"},
          std::tuple{3, "D", "Deleted Dan"}})
        co.exec("INSERT INTO TCUSTCARD (CARDNO, CARDDATE, PRTYNAME, AMOUNT, TOTAL, CREDITNO, "
                "CREDITVRTYPE, RECONCILED, YEARID) VALUES (3, ?, ?, 10, 10, ?, 50, ?, '2026')",
                {QDate(2026, 5, 15), name, no, state});
    // State and entries keep their defaults, which leaves the row marked N as the only one to
    // print.
    CardStatementChoice card;
    card.dates = dates({2026, 5, 15}, {2026, 5, 15});
    card.processorName = "Desk terminal";
    card.processor = 3;
    ASSERT_TRUE(engine::printTemplate(cardStatementPrint(card)))
        << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("Open Olga")) << text.toStdString();
    EXPECT_TRUE(text.contains("Desk terminal"));
    EXPECT_FALSE(text.contains("Settled Sam"));
    EXPECT_FALSE(text.contains("Deleted Dan"));
}

} // namespace
