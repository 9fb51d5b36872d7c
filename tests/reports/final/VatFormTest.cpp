/*
 * Drives the FNetVat window, taken from the form registry, against a database: dates, Generate,
 * the breakdown of a box, the way on to the sales form, and printing. A breakdown needs Generate
 * first, since only a filled box opens one, while printing works from the dates alone. Messages go
 * to the fixture's responder, which a test clears before a step when older messages could be
 * mistaken for new ones.
 */
#include "reports/final/forms/FNetVat.h"

#include "VatFixture.h"
#include "core/ui/FormRegistry.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using reports::final::forms::FNetVat;

namespace tarvik::test {

// The sales form as far as the VAT breakdown uses it.
class SalesFormStandIn : public QWidget {
    Q_OBJECT
public:
    // The object names must match the drill-down plan, which gives the form and its text box as
    // strings.
    SalesFormStandIn() {
        setObjectName("FSales");
        txtVrType = new QLineEdit(this);
        txtVrType->setObjectName("txtVrType");
    }
    // Q_INVOKABLE lets the method be called by its name. The record includes txtVrType as it
    // stands during the call, so a type set too late would show.
    Q_INVOKABLE void DisplaySalesDetails(const QString &billNo, int type) {
        calls << QStringLiteral("sale %1 %2 as %3").arg(billNo).arg(type).arg(txtVrType->text());
    }
    QLineEdit *txtVrType;
    QStringList calls;
};

} // namespace tarvik::test

namespace {

class VatFormTest : public test::VatTest {
protected:
    // The registry outlives a single test, so both windows are unloaded here to give the next test
    // fresh ones, and before the base class takes down its own part.
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FNetVat");
        core::FormRegistry::instance().unloadForm("FSales");
        VatTest::TearDown();
    }
    // The window has to be shown, because isVisible on a child such as frameS is false while its
    // window is hidden.
    FNetVat *window() {
        auto *f = qobject_cast<FNetVat *>(core::FormRegistry::instance().form("FNetVat"));
        f->show();
        return f;
    }
};

TEST_F(VatFormTest, GenerateFillsEmptyDatesWithTheYearAndShowsTheReturn) {
    TARVIK_REQUIRE_DATABASE();
    // The opening credit of 50 is VAT payable, and 17.5 % of the 1000.00 sale is 175.00, which
    // makes 225.00 net. There are no purchases, so BtnC stays empty and the formula names only (a)
    // and (b).
    addNominalRow(50, year.start, "0", "50");
    sale(1, {2026, 5, 1}, "1000.00");
    FNetVat *f = window();
    EXPECT_EQ(f->BtnA->text(), QString(28, '*'));
    EXPECT_FALSE(f->BtnPrint->isEnabled());
    QTest::mouseClick(f->BtnGenerate, Qt::LeftButton);
    EXPECT_EQ(f->DtpDate1->text(), "01/Apr/2026");
    EXPECT_EQ(f->DtpDate2->text(), "31/Mar/2027");
    EXPECT_EQ(f->BtnA->text(), "");
    EXPECT_EQ(f->LblOpp->text(), "   Opening VAT amount payable ");
    EXPECT_EQ(f->BtnATax->text(), "50.00");
    EXPECT_EQ(f->BtnB->text(), "1000.00");
    EXPECT_EQ(f->BtnBTax->text(), "175.00");
    EXPECT_EQ(f->BtnC->text(), "");
    EXPECT_EQ(f->LblClose->text(), "   Net VAT amount payable ");
    EXPECT_EQ(f->BtnFTax->text(), "225.00");
    EXPECT_EQ(f->BtnF->text(), "+(a) +(b)");
    EXPECT_EQ(f->BtnF->toolTip(), "+(a) +(b)");
    EXPECT_TRUE(f->BtnPrint->isEnabled());
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(VatFormTest, ATextThatIsNoDateIsRefusedAndNothingIsWorkedOut) {
    TARVIK_REQUIRE_DATABASE();
    // With this sale in the year, an empty BtnB shows that the work was refused, not that there
    // was nothing to add up.
    sale(1, {2026, 5, 1}, "1000.00");
    FNetVat *f = window();
    const char *bad[] = {"31/Feb/2026", "32/Apr/2026", "tomorrow"};
    for (const char *text : bad) {
        responder.clear();
        f->DtpDate1->setText(text);
        f->BtnGenerate_Click();
        EXPECT_EQ(responder.texts(), QStringList{"Invalid Date.           "}) << text;
        EXPECT_EQ(f->BtnB->text(), "") << text;
        EXPECT_FALSE(f->BtnPrint->isEnabled());
        // Cleared so that the message from Generate cannot pass for the one from Print.
        responder.clear();
        f->BtnPrint_Click();
        EXPECT_EQ(responder.texts(), QStringList{"Invalid Date.           "}) << text;
        EXPECT_EQ(reports::engine::reportControl().lastPreview(), nullptr);
    }
}

// A period typed in figures, day first, as the grids' date cells take it.
TEST_F(VatFormTest, APeriodTypedInFiguresIsTaken) {
    TARVIK_REQUIRE_DATABASE();
    sale(1, {2026, 5, 1}, "1000.00");
    sale(2, {2026, 7, 1}, "500.00");
    FNetVat *f = window();
    // 30/06/2026 has no reading with the month first. If the end date were ignored, July's sale
    // would bring BtnB to 1500.00.
    for (auto [box, typed] :
         {std::pair{f->DtpDate1, "01/04/2026"}, std::pair{f->DtpDate2, "30/06/2026"}}) {
        QTest::mouseClick(box, Qt::LeftButton);
        // Selects the old text, so that the typing replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
    }
    responder.clear();
    QTest::mouseClick(f->BtnGenerate, Qt::LeftButton);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    // The sale of May is in the period, July's is not.
    EXPECT_EQ(f->BtnB->text(), "1000.00");
}

TEST_F(VatFormTest, BreakdownOpensOnFilledBoxesAndItsSalesOpenTheSalesForm) {
    TARVIK_REQUIRE_DATABASE();
    test::SalesFormStandIn *sales = nullptr;
    // The creator sets the pointer, so as long as it is null no sales form has been opened.
    core::FormRegistry::instance().registerForm("FSales", [&sales] {
        sales = new test::SalesFormStandIn;
        return sales;
    });
    sale(1, {2026, 5, 1}, "100.00", 1021);
    FNetVat *f = window();
    f->BtnGenerate_Click();
    QTest::mouseClick(f->BtnC, Qt::LeftButton); // no purchases
    EXPECT_FALSE(f->frameS->isVisible());
    EXPECT_EQ(f->txtSS->text(), "");

    QTest::mouseClick(f->BtnBTax, Qt::LeftButton);
    EXPECT_TRUE(f->frameS->isVisible());
    EXPECT_EQ(f->txtSS->text(), "STAX");
    EXPECT_EQ(f->lblHh->text(), " VAT Breakdown - VAT on Sales");
    // 17.5 % of 100.00; the total's text ends in a space.
    EXPECT_EQ(f->LTot->text(), "17.50 ");
    EXPECT_EQ(f->breakdownGrid().text(1, 0), "1021");

    f->Grd_DblClick(2); // a spare row
    EXPECT_EQ(sales, nullptr);
    f->Grd_DblClick(1);
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->calls, QStringList{"sale 1021 10 as 10"});

    // Esc hides the panel first, then closes the window.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->frameS->isVisible());
    EXPECT_TRUE(f->isVisible());
}

// A breakdown longer than its first block shows those rows first and its total once the event
// loop comes round; a box clicked before then gets its own total, never the one before.
TEST_F(VatFormTest, ALongBreakdownShowsItsFirstRowsThenItsTotal) {
    TARVIK_REQUIRE_DATABASE();
    for (int i = 1; i <= 300; ++i)
        company().exec(QStringLiteral("INSERT INTO %1 (TDATE, VRTYPE, VRNO, SLNO, PARTYCODE, "
                                      "AMOUNT, TAX) VALUES (?, 12, ?, 1, 13, 10, 1.75)")
                           .arg(year.table("TAXTAB_")),
                       {from.addDays(i % 90), i});
    // The rows above were inserted directly, so the day rows are rebuilt once for all 300.
    core::RebuildVatDayRows(company(), year);
    FNetVat *f = window();
    f->BtnGenerate_Click();
    QTest::mouseClick(f->BtnC, Qt::LeftButton);
    EXPECT_EQ(f->LTot->text(), "");
    EXPECT_LT(f->Grd->model()->rowCount(), 300);
    // Clicked while the total of the amounts is still pending. If that one arrived late it would
    // show 3000.00; the VAT is 300 times 1.75, 525.00.
    QTest::mouseClick(f->BtnCTax, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->LTot->text(), "525.00 ");
    // 300 documents and the 50 rows that a breakdown has beyond them.
    EXPECT_EQ(f->breakdownGrid().rows(), 350);
}

TEST_F(VatFormTest, PrintRunsTheStatementOfTheDatesAsTheyStand) {
    TARVIK_REQUIRE_DATABASE();
    FNetVat *f = window();
    // Empty dates are refused here, whereas Generate fills them with the year. The handler is
    // called directly because the button is disabled until Generate has run.
    f->BtnPrint_Click();
    EXPECT_EQ(responder.lastText(), "Please Enter Criteria.....");
    EXPECT_EQ(responder.lastTitle(), "Travel Report");
    f->DtpDate1->setText("01/May/2026");
    f->DtpDate2->setText("31/May/2026");
    responder.clear();
    f->BtnPrint_Click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('\n').toStdString();
    // No Generate came before this, so the parameters and the formula come from the two date boxes
    // alone. Rows with MODE 'H' are let in whatever their date.
    const auto &input = reports::engine::reportControl().input();
    EXPECT_EQ(input.parameterFields.at(1), " DFrom; 01/May/2026 ;true");
    EXPECT_EQ(input.selectionFormula, "{Vat_2026.BDATE} in Date(2026,05,01) to "
                                      "Date(2026,05,31) or {Vat_2026.MODE}='H'");
    EXPECT_NE(reports::engine::reportControl().lastPreview(), nullptr);

    // The dates are still good, so the missing account alone stops the printing.
    setNetVatAccount(QVariant(), QVariant());
    f->BtnPrint_Click();
    EXPECT_TRUE(
        responder.lastText().startsWith("Net Vat not set\n\nThe Net VAT account is set in "));
}

} // namespace

#include "VatFormTest.moc"
