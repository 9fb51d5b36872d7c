/*
 * Checks the figures, captions and texts of the VAT return against small sets of documents written
 * to a test company. A test first writes sales, purchases, register rows or ledger rows, then has
 * the return computed from them and compares its boxes, formula, opening and net. Amounts are
 * checked twice over, as exact sums and as rounded captions, because the two can differ by a cent.
 * The later tests hold the same figures against the breakdown, the ledger and the parameters of
 * the printed statement. Since a return is a snapshot, it has to be computed again after more rows
 * are written.
 */
#include "reports/final/VatReturn.h"
#include "accounts/cashbank/BankLineVoucher.h"
#include "core/posting/Balances.h"
#include "reports/final/VatBreakdown.h"
#include "support/BooksAgree.h"

#include "VatFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::final;

namespace {

// Adds short ways to compute and read a return to the shared VAT fixture. The computation uses the
// fixture's own company and year, so a test changes the result by changing those before it calls
// generate.
class VatReturnTest : public test::VatTest {
protected:
    VatReturn generate(const QDate &start, const QDate &end) {
        return computeVatReturn(company(), year, start, end);
    }
    VatReturn generate() { return generate(from, to); }
    // The enumerator's value is the index into boxes, so the order of VatBox and of the array must
    // match. The reference points into the return passed in and must not outlive it.
    static const VatBoxCaptions &box(const VatReturn &r, VatBox b) { return r.boxes[size_t(b)]; }
};

TEST_F(VatReturnTest, BoxesAddTheirDocumentsWithRunningRoundedCaptions) {
    TARVIK_REQUIRE_DATABASE();
    sale(1, {2026, 5, 1}, "100.00");
    sale(2, {2026, 6, 1}, "0.03"); // 0.0053 VAT (0.00525 rounded), shown as it adds up
    sale(3, {2026, 6, 2}, "0.03");
    purchase(4, {2026, 7, 1}, "40.00");
    const VatReturn r = generate();
    // 100.00 + 0.03 + 0.03.
    EXPECT_EQ(box(r, VatBox::B).amount, "100.06");
    // Each row's VAT is added to the caption as shown: 17.50, 17.51 (17.5053), 17.52 (17.5153).
    EXPECT_EQ(box(r, VatBox::B).vat, "17.52");
    // The exact sum keeps four decimals: 17.50 + 0.0053 + 0.0053 = 17.5106, while the caption
    // above has grown to 17.52.
    EXPECT_EQ(r.outputVat, m("17.5106"));
    EXPECT_EQ(box(r, VatBox::C).amount, "40.00");
    EXPECT_EQ(box(r, VatBox::C).vat, "7.00");
    EXPECT_EQ(r.formula, " +(b) -(c)");
    EXPECT_EQ(r.netLabel, "   Net VAT amount payable ");
    // The net comes from the exact sums, not the captions: 17.5106 - 7.00 = 10.5106, shown as
    // 10.51. Subtracting the captions would give 10.52.
    EXPECT_EQ(r.netCaption, "10.51");
}

TEST_F(VatReturnTest, CaptionsRoundEachWholeDocumentInDateOrder) {
    TARVIK_REQUIRE_DATABASE();
    // Two rows of one document round as one: 0.004 and 0.004 show 0.01.
    registered(10, "S1", {2026, 5, 1}, "10.00", "0.004");
    registered(10, "S1", {2026, 5, 1}, "10.00", "0.004");
    VatReturn r = generate();
    EXPECT_EQ(box(r, VatBox::B).amount, "20.00");
    EXPECT_EQ(box(r, VatBox::B).vat, "0.01");
    EXPECT_EQ(r.outputVat, m("0.008"));
    // A negative document makes the order count: -1.00, then -0.995 rounds away from zero.
    registered(12, "P1", {2026, 5, 1}, "-5.00", "-1.00");
    registered(12, "P2", {2026, 5, 2}, "5.00", "0.005");
    // The sales rows are untouched, so box B must come out as before while the two new documents
    // fill box C.
    r = generate();
    EXPECT_EQ(box(r, VatBox::B).vat, "0.01");
    // Amounts of -5.00 and 5.00 cancel out, but a box that has documents shows 0.00 and not an
    // empty caption.
    EXPECT_EQ(box(r, VatBox::C).amount, "0.00");
    // In date order the caption goes to -1.00, then -1.00 + 0.005 = -0.995, which rounds back to
    // -1.00. The other order would give 0.01 first and end at -0.99.
    EXPECT_EQ(box(r, VatBox::C).vat, "-1.00");
    EXPECT_EQ(r.inputVat, m("-0.995"));
}

TEST_F(VatReturnTest, EmptyAndZeroRatedBoxesGetNoFormulaTerm) {
    TARVIK_REQUIRE_DATABASE();
    registered(54, "M7", {2026, 5, 1}, "250.00", "0");
    const VatReturn r = generate();
    EXPECT_EQ(box(r, VatBox::B2).amount, "250.00");
    EXPECT_EQ(box(r, VatBox::B2).vat, "0.00");
    for (VatBox b : {VatBox::B, VatBox::C, VatBox::C2, VatBox::D, VatBox::D2, VatBox::E, VatBox::E2,
                     VatBox::F}) {
        EXPECT_TRUE(box(r, b).amount.isEmpty());
        EXPECT_TRUE(box(r, b).vat.isEmpty());
    }
    // Box B2 has an amount but no VAT, so it adds no term. With nothing to pay or receive, the
    // net's caption and label stay empty too.
    EXPECT_EQ(r.formula, "");
    EXPECT_EQ(r.netCaption, "");
    EXPECT_EQ(r.netLabel, "");
}

TEST_F(VatReturnTest, ReturnsShowPositiveAndLowerTheirSide) {
    TARVIK_REQUIRE_DATABASE();
    sale(1, {2026, 5, 1}, "1000.00");
    registered(11, "R2", {2026, 5, 3}, "100.00", "17.50", 12); // a sales return or credit note
    registered(13, "P3", {2026, 5, 4}, "20.00", "3.50", 13);
    const VatReturn r = generate();
    EXPECT_EQ(box(r, VatBox::D).amount, "100.00");
    EXPECT_EQ(box(r, VatBox::D).vat, "17.50");
    // The return's VAT comes off the sales: 175.00 - 17.50 = 157.50, and the net likewise, 1000.00
    // - 100.00 = 900.00.
    EXPECT_EQ(r.outputVat, m("157.50"));
    EXPECT_EQ(r.outputNet, m("900.00"));
    EXPECT_EQ(box(r, VatBox::E).vat, "3.50");
    EXPECT_EQ(r.inputVat, m("-3.50"));
    // A purchase return lowers input VAT, which raises what is payable, hence the plus before (e):
    // 157.50 - (-3.50) = 161.00.
    EXPECT_EQ(r.formula, " +(b) -(d) +(e)");
    EXPECT_EQ(r.netCaption, "161.00");
}

TEST_F(VatReturnTest, EachDocumentCountsOnceInTheBoxItsTypeNames) {
    TARVIK_REQUIRE_DATABASE();
    registered(56, "M56", {2026, 5, 1}, "10.00", "1.75", 13);
    registered(59, "B59", {2026, 5, 1}, "500.00", "87.50"); // no box for this type
    purchase(3, {2026, 3, 31}, "60.00");                    // before the period
    pettyBox("BOX1", 60);
    pettyCash(4, {2026, 8, 1}, "20.00");
    // A travel invoice's agent commission: input VAT registered on the sales voucher.
    registered(10, "57", {2026, 8, 2}, "10.00", "2.00", 0, 0, true);
    // A commission claim's output VAT counts with the sales.
    registered(64, "3", {2026, 8, 3}, "30.00", "6.00", 12);
    const VatReturn r = generate();
    EXPECT_EQ(box(r, VatBox::C2).amount, "10.00");
    EXPECT_EQ(box(r, VatBox::C2).vat, "1.75");
    EXPECT_EQ(box(r, VatBox::C).amount, "10.00");
    EXPECT_EQ(box(r, VatBox::C).vat, "2.00");
    EXPECT_EQ(box(r, VatBox::F).amount, "20.00");
    EXPECT_EQ(box(r, VatBox::F).vat, "3.50");
    EXPECT_EQ(box(r, VatBox::B).vat, "6.00");
    // Petty cash VAT is input VAT but has no formula term.
    EXPECT_EQ(r.inputVat, m("7.25"));
    EXPECT_EQ(r.outputVat, m("6.00"));
    EXPECT_EQ(r.formula, " +(b) -(c) -(c2)");
    EXPECT_EQ(r.netLabel, "   Net VAT amount receivable ");
    // 6.00 - 7.25 = -1.25. The caption drops the sign, and the label says receivable instead.
    EXPECT_EQ(r.netCaption, "1.25");
    // The printed statement and the VAT view read the same figures.
    const VatViewTotals t = vatViewTotals(company(), year, from, to);
    EXPECT_EQ(t.outputVat, r.outputVat);
    EXPECT_EQ(t.inputVat, r.inputVat);
    EXPECT_EQ(t.outputNet, r.outputNet);
    EXPECT_EQ(t.inputNet, r.inputNet);
}

// One opening balance on the net VAT account, given as a debit or a credit, with the texts the
// return should show for it. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct OpeningCase {
    const char *name;
    const char *debit;
    const char *credit;
    const char *openingLabel;
    const char *openingCaption;
    const char *formula;
    const char *netLabel;
    const char *netCaption;
};

// Runs the return fixture once for each opening case.
class VatOpeningTest : public VatReturnTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(VatOpeningTest, OpeningEntersTheNetAsItsSideSays) {
    TARVIK_REQUIRE_DATABASE();
    const OpeningCase &c = GetParam();
    addNominalRow(50, year.start, c.debit, c.credit);
    // Output VAT 200.00 and input VAT 120.00.
    sale(1, {2026, 5, 1}, "1142.8571");
    purchase(2, {2026, 5, 2}, "685.7143");
    const VatReturn r = generate();
    EXPECT_EQ(r.openingLabel, c.openingLabel);
    EXPECT_EQ(r.openingCaption, c.openingCaption);
    EXPECT_EQ(r.formula, c.formula);
    EXPECT_EQ(r.netLabel, c.netLabel);
    EXPECT_EQ(r.netCaption, c.netCaption);
}

// Without an opening the net is 200.00 - 120.00 = 80.00. A debit opening is receivable and comes
// off, 80.00 - 50.00 = 30.00; a credit one is payable and is added, 80.00 + 50.00 = 130.00. A
// debit of 80 brings the net to zero, which leaves its label and caption empty although the
// formula stays. The first term has no space before it, so the formula without an opening starts
// with one.
INSTANTIATE_TEST_SUITE_P(
    Sides, VatOpeningTest,
    testing::Values(OpeningCase{"Receivable", "50", "0", "   Opening VAT amount receivable ",
                                "50.00", "-(a) +(b) -(c)", "   Net VAT amount payable ", "30.00"},
                    OpeningCase{"Payable", "0", "50", "   Opening VAT amount payable ", "50.00",
                                "+(a) +(b) -(c)", "   Net VAT amount payable ", "130.00"},
                    OpeningCase{"NetZero", "80", "0", "   Opening VAT amount receivable ", "80.00",
                                "-(a) +(b) -(c)", "", ""},
                    OpeningCase{"None", "0", "0", "", "", " +(b) -(c)",
                                "   Net VAT amount payable ", "80.00"}),
    [](const testing::TestParamInfo<OpeningCase> &i) { return std::string(i.param.name); });

TEST_F(VatReturnTest, OpeningIsTheBalanceBeforeThePeriodWhateverTheReportEnd) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(50, year.start, "50", "0");
    post(1, {2026, 6, 30}, 50, 1, "10.00");  // before the period: in the opening
    post(2, {2026, 7, 15}, 1, 50, "999.00"); // inside the period: not in the opening
    post(3, {2026, 9, 1}, 1, 50, "5.00");    // after it
    // Stretches the year's reporting range past the period asked for; the posting of 1 September
    // must still stay out of the opening.
    year.reportTo = year.end;
    const VatReturn r = generate({2026, 7, 1}, {2026, 7, 31});
    // The opening debit of 50 plus the 10.00 debited on 30 June.
    EXPECT_EQ(r.openingCaption, "60.00");
    EXPECT_EQ(r.formula, "-(a)");
    // Asked for 1 April, the opening is the year's opening row alone, without the posting of 30
    // June.
    EXPECT_EQ(netVatOpening(company(), year, 50, {2026, 4, 1}), m("50.00"));
}

TEST_F(VatReturnTest, AnAccountNotSetGivesNoOpeningAndSaysSo) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(50, year.start, "50", "0");
    // Both the code and the name must be filled: a null or zero code, or a null or blank name,
    // counts as not set.
    const std::tuple<QVariant, QVariant, bool> cases[] = {{QVariant(), "Net VAT", true},
                                                          {0, "Net VAT", true},
                                                          {50, "   ", true},
                                                          {50, QVariant(), true},
                                                          {50, "Net VAT", false}};
    for (const auto &[code, name, notSet] : cases) {
        setNetVatAccount(code, name);
        const VatReturn r = generate();
        EXPECT_EQ(r.netVatNotSet, notSet) << code.toString().toStdString();
        // Account 50 holds a debit of 50 throughout, so an empty caption comes from the setting
        // and not from a zero balance.
        EXPECT_EQ(r.openingCaption.isEmpty(), notSet);
    }
    // Without a settings row nothing is said.
    company().exec("DELETE FROM File");
    EXPECT_FALSE(generate().netVatNotSet);
}

TEST_F(VatReturnTest, BankVoucherVatCountsInTheReturnItsBreakdownAndTheStatement) {
    TARVIK_REQUIRE_DATABASE();
    using namespace accounts::cashbank;
    addAccount(120, 18, "1200", "Main Bank", "B");
    addAccount(70, 13, "7001", "Hotel Costs");
    // Taken before the voucher is saved, so that the differences below are the voucher's own
    // share.
    const VatReturn before = generate();
    // A bank payment of 100.00 + 17.50 VAT to the net-VAT account 50.
    BankLine l{.date = "01/Jun/2026",
               .code = "7001",
               .name = "Hotel Costs",
               .net = "100",
               .vatRate = "17.5",
               .vatGroup = "502",
               .vatAccount = "50",
               .taxno = "1",
               .group = "13",
               .naccode = "70"};
    // Fills in the line itself, so it has to run before the voucher takes its copy of the line.
    computeBankLine(l, m("1"));
    SaveBankLines(company(), year, {BankPayment, 120, 18, {l}});

    const VatReturn after = generate();
    EXPECT_EQ(after.inputVat - before.inputVat, m("17.50"));
    EXPECT_EQ(after.inputNet - before.inputNet, m("100"));
    EXPECT_EQ(box(after, VatBox::C2).vat, "17.50");
    // The return's net is the VAT account's movement over the period (credit less debit).
    const platform::Money movement =
        core::TotalCreditInRange(company(), year, 50, core::NominalLedger, from, to, {}) -
        core::TotalDebitInRange(company(), year, 50, core::NominalLedger, from, to, {});
    EXPECT_EQ(after.net, movement);
    // There is no output VAT, so the net is 0 - 17.50. In the ledger the same figure is the
    // payment's debit on account 50.
    EXPECT_EQ(after.net, m("-17.50"));

    // MPTAX totals the VAT and MP the net amounts of the same documents. The space at the end
    // belongs to the text compared.
    EXPECT_EQ(buildVatBreakdown(company(), year, "MPTAX", from, to).total, "17.50 ");
    EXPECT_EQ(buildVatBreakdown(company(), year, "MP", from, to).total, "100.00 ");
    EXPECT_EQ(vatStatementPrint(company(), year, from, to).request.parameterFields[8],
              " InputAmt; 17.50 ;true");
    test::expectBooksAgree(company(), year);
}

// Writes register rows directly, so that a test can pick the voucher type, amount and VAT without
// saving a document.
class VatPrintTest : public VatReturnTest {
protected:
    // One row of the year's VAT register.
    void register_(int type, const QDate &date, const char *amount, const char *tax) {
        company().exec("INSERT INTO TAXTAB_2026 (TDATE, VRTYPE, VRNO, AMOUNT, TAX) "
                       "VALUES (?, ?, '1', ?, ?)",
                       {date, type, m(amount).toVariant(), m(tax).toVariant()});
        // A plain insert does not touch the day rows, so they are rebuilt from the register after
        // each one.
        core::RebuildVatDayRows(company(), year);
    }
};

TEST_F(VatPrintTest, StatementParametersFormulaAndTemplate) {
    TARVIK_REQUIRE_DATABASE();
    addNominalRow(50, year.start, "50", "0");
    register_(10, {2026, 5, 1}, "1000", "175");
    register_(54, {2026, 5, 2}, "200", "35");
    register_(11, {2026, 5, 3}, "100", "17.5");
    register_(12, {2026, 5, 4}, "400", "70");
    register_(60, {2026, 5, 5}, "20", "3.5");
    register_(13, {2026, 5, 6}, "40", "7");
    // Its 999 would stand out in every total if the period's end were ignored.
    register_(10, {2027, 4, 1}, "999", "999"); // outside
    const VatStatementPrint p = vatStatementPrint(company(), year, from, {2026, 12, 31});
    ASSERT_EQ(p.refusal, VatStatementPrint::Refusal::None);
    EXPECT_EQ(p.request.fileName, "VATStmt_2026.rpt");
    // The dates are those of the period asked for, not of the year, and rows of mode H are let
    // through whatever their date.
    EXPECT_EQ(p.request.selectionFormula,
              "{Vat_2026.BDATE} in Date(2026,04,01) to Date(2026,12,31) "
              "or {Vat_2026.MODE}='H'");
    // Output VAT is 175 + 35 - 17.50 = 192.50 and input VAT 70 + 3.50 - 7 = 66.50. Their
    // difference of 126.00 less the receivable opening of 50.00 leaves 76.00 payable. The nets
    // follow the same signs: 1000 + 200 - 100 = 1100.00 and 400 + 20 - 40 = 380.00.
    const std::map<int, QString> expected{
        {0, " Header; VAT REPORT ;true"},  {1, " DFrom; 01/Apr/2026 ;true"},
        {2, " DTo; 31/Dec/2026 ;true"},    {3, " OpeingText; A) Vat Receivable (Opening) ;true"},
        {4, " OpeingAmt; 50.00 ;true"},    {5, " NetvatText; D) Net Vat Payable A-(B-C): ;true"},
        {6, " NetvatAmt; 76.00 ;true"},    {7, " OutputAmt; 192.50 ;true"},
        {8, " InputAmt; 66.50 ;true"},     {9, " OutputAmtINV; 1100.00 ;true"},
        {10, " InputAmtINV; 380.00 ;true"}};
    EXPECT_EQ(p.request.parameterFields, expected);

    // With no account to take the opening from, the statement is refused with a reason of its own.
    setNetVatAccount(0, "Net VAT");
    EXPECT_EQ(vatStatementPrint(company(), year, from, to).refusal,
              VatStatementPrint::Refusal::NetVatNotSet);
}

TEST_F(VatPrintTest, NetVatTextFollowsTheOpeningAndTheNet) {
    TARVIK_REQUIRE_DATABASE();
    // Opening debit, opening credit, VAT of the period and the text expected. The opening decides
    // between A- and A+, or no A at all; the net with the opening included decides the wording. In
    // the last case 10 - 10 = 0, so the text says neither payable nor receivable.
    const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
        {"0", "0", "10", "D) Net Vat Payable (B-C):"},
        {"0", "0", "-10", "D) Net Vat Receivable (B-C)"},
        {"0", "0", "0", "D) Net Vat (B-C):"},
        {"0", "30", "10", "D) Net Vat Payable A+(B-C):"},
        {"30", "0", "-10", "D) Net Vat Receivable A-(B-C):"},
        {"10", "0", "10", "D) Net Vat A-(B-C):"},
    };
    for (const auto &[dr, cr, outputVat, text] : cases) {
        // The cases share one company, so the rows of the case before have to go, or openings and
        // VAT would add up from case to case.
        company().exec("DELETE FROM QEL0014");
        company().exec("DELETE FROM TAXTAB_2026");
        core::RebuildVatDayRows(company(), year);
        addNominalRow(50, year.start, dr, cr);
        // A positive figure becomes a sale's output VAT. A negative one becomes a purchase's input
        // VAT with its sign turned, so -10 is written as 10.00. Zero writes no row at all.
        if (m(outputVat) > platform::Money())
            register_(10, {2026, 5, 1}, "100", outputVat);
        else if (m(outputVat) < platform::Money())
            register_(12, {2026, 5, 1}, "100", (-m(outputVat)).toString(2).toLatin1().constData());
        const VatStatementPrint p = vatStatementPrint(company(), year, from, to);
        EXPECT_EQ(p.request.parameterFields.at(5),
                  QStringLiteral(" NetvatText; %1 ;true").arg(text))
            << dr << "/" << cr << "/" << outputVat;
    }
}

} // namespace
