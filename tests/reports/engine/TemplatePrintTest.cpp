/*
 * Follows a report from the pieces of its selection formula to the preview it opens. FormulaText
 * builds the text, TemplatePrint carries it with the file name, parameters and switches, and
 * printTemplate hands them to the control that reportControl() gives. The tests then read back the
 * control's settings and the text of its last preview. That control serves one print after
 * another, so the fixture clears it after each test.
 */
#include "ReportTestSupport.h"

#include "platform/Dialect.h"

#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/TemplatePrint.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Blank pieces add nothing, not even an AND. Quotes are doubled and then enclosed, so a text of
// two quotes becomes six: four inside and two around. Years are padded to four digits, 999 giving
// 0999.
TEST(FormulaTextTest, PiecesAreWrittenAsTheParserReadsThemAndJoinedWithAnd) {
    const QString sale = FormulaText::field("RptSale", "SALEDATE");
    struct Case {
        FormulaText formula;
        const char *text;
    };
    const Case cases[] = {
        {FormulaText(), ""},
        {FormulaText().add("").add("  "), ""},
        {FormulaText().dateRange(sale, {2006, 4, 1}, {2007, 3, 31}),
         "{RptSale.SALEDATE} in Date(2006,04,01) to Date(2007,03,31)"},
        {FormulaText().equals(sale, QDate(999, 1, 2)), "{RptSale.SALEDATE} = Date(0999,01,02)"},
        {FormulaText().add("{A.B}<>4").range("{A.C}", 5, 9).equals("{A.D}", 7),
         "{A.B}<>4 AND {A.C} in 5 to 9 AND {A.D} = 7"},
        // Codes are 64-bit.
        {FormulaText().equals("{A.C}", qint64(9000000000)), "{A.C} = 9000000000"},
        {FormulaText().equals("{A.P}", "O'Brien").range("{A.Q}", "a'", "''"),
         "{A.P} = 'O''Brien' AND {A.Q} in 'a''' to ''''''"},
        {FormulaText().add("").add("{A.B}=''"), "{A.B}=''"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.formula.text(), c.text);
    EXPECT_TRUE(FormulaText().add(" ").isEmpty());
}

class TemplatePrintTest : public test::ReportTest {
protected:
    void TearDown() override {
        // Goes first, while the control can still be asked for its preview; deleting null does
        // nothing, so a test that opened none is fine.
        delete reportControl().lastPreview();
        reportControl().reset();
        test::ReportTest::TearDown();
    }
};

TEST_F(TemplatePrintTest, ARunSetsEverythingInOrderAndAQuotedTextSelectsOnlyItsRows) {
    addSales();
    TemplatePrint p;
    p.fileName = "SalesByParty.rpt";
    p.parameterFields[0] = " Head; Sales of April ;true";
    // The second text holds a quote that would end the literal early if it were not doubled. The
    // table check at the end shows that its DROP stayed plain text.
    p.selectionFormula =
        FormulaText()
            .equals(FormulaText::field("RptSale", "PARTY"), "O'Brien Ltd")
            .equals(FormulaText::field("RptSale", "NOTE"), "x'); DROP TABLE RptSale; --")
            .text();
    p.displaySwitches = {true, false, true, false};
    ASSERT_TRUE(printTemplate(p)) << messages->lastText().toStdString();
    const ReportControl &crpt = reportControl();
    EXPECT_EQ(crpt.input().parameterFields.at(0), " Head; Sales of April ;true");
    EXPECT_EQ(crpt.reportFileName(), "SalesByParty.rpt");
    EXPECT_EQ(crpt.dataSourceName(), "Morvane");
    EXPECT_EQ(crpt.windowState(), 2);
    EXPECT_EQ(crpt.displaySwitches(), (std::array<bool, 4>{true, false, true, false}));
    ASSERT_NE(crpt.lastPreview(), nullptr);
    EXPECT_EQ(crpt.lastPreview()->pageCount(), 1);
    const QString text = textDump(crpt.lastPreview()->report());
    EXPECT_TRUE(text.contains("O'Brien Ltd"));
    EXPECT_FALSE(text.contains("Alpha Travel"));
    EXPECT_TRUE(platform::dialect::tableExists(company(), "RptSale"));
}

TEST_F(TemplatePrintTest, AStatementReplacesTheSourceAndAParameterOnlyReportGoesWithoutConnection) {
    addSales();
    TemplatePrint p;
    p.fileName = "SalesByParty.rpt";
    p.selectionFormula = "{RptSale.SALENO} = 1"; // a statement wins over a formula
    // The bound limit of 350 lets the 400.00 sale through and keeps the 300.00 one out, which the
    // preview text confirms below.
    p.statement = ReportStatement{"SELECT SALENO, PARTY, AMOUNT FROM RptSale WHERE AMOUNT > ?",
                                  {QVariant::fromValue(platform::Money::fromWhole(350))}};
    p.connect = false;
    ASSERT_TRUE(printTemplate(p));
    const ReportControl &crpt = reportControl();
    EXPECT_EQ(crpt.dataSourceName(), "");
    // The formula is left out of the control's input altogether, although the print had one set.
    EXPECT_TRUE(crpt.input().selectionFormula.isEmpty());
    ASSERT_TRUE(crpt.input().sqlQuery);
    const QString text = textDump(crpt.lastPreview()->report());
    EXPECT_TRUE(text.contains("400.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("300.00"));

    // What the previous report set does not reach the next one.
    TemplatePrint next;
    // Sets only a file name, so any statement or parameter found afterwards would be left over
    // from the first print. crpt refers to the same control and shows its new state.
    next.fileName = "SalesList.rpt";
    ASSERT_TRUE(printTemplate(next));
    EXPECT_FALSE(crpt.input().sqlQuery);
    EXPECT_TRUE(crpt.input().parameterFields.empty());
}

} // namespace
