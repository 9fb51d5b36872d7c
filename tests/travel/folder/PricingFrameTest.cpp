// The pricing grid on screen: a click on a cell shows its editor or the VAT button, typing
// recomputes the line, and the tax code pick comes back into the folder through "SelectTax".
#include "travel/folder/forms/PricingFrame.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/PickListRows.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/Register.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;

namespace {

class PricingFrameTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("FFolder"));
        // As the folder form holds it: the window is no child of the form, the frame is.
        owned = std::make_unique<FolderWindow>(c);
        window = owned.get();
        frame = new forms::PricingFrame(*window, form.get());
        frame->resize(900, 300);
        form->resize(900, 300);
        form->show();
        company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, TAXNO, "
                                      "TAXRATE) VALUES (3, 'CAR', 'Car', 3, 10)"));
        window->GrdCar.setGrd(1, 0, QStringLiteral("Hertz"));
        window->GrdCar.setGrd(1, 10, QStringLiteral("100"));
        window->GrdCar.setGrd(1, 12, QStringLiteral("42"));
        window->rebuildNow();
    }

    void clickCell(int row, int col) {
        QTableView *grid = frame->GrdPricing();
        grid->setCurrentIndex(window->GrdPricing.cells().index(row - 1, col));
    }

    std::unique_ptr<FolderWindow> owned;
    std::unique_ptr<QWidget> form;
    FolderWindow *window = nullptr;
    forms::PricingFrame *frame = nullptr;
};

TEST_F(PricingFrameTest, TypingIntoTheSellCellRecomputesTheLine) {
    TARVIK_REQUIRE_DATABASE();
    clickCell(1, priceCol::Sell);
    QLineEdit *editor = frame->txtGrdPricing();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("100.00"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12x5"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Sell), QStringLiteral("125"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Comm), QStringLiteral("25.00"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::VAT), QStringLiteral("12.50"));
    EXPECT_EQ(window->box(QStringLiteral("txtSellAmt")), QStringLiteral("125.00"));
    // Amounts show with two decimals, the typed price and the cost copied from the car line
    // alike; the cells keep the texts the save reads.
    const auto shown = [&](int col) {
        return frame->GrdPricing()->model()->index(0, col).data().toString();
    };
    EXPECT_EQ(shown(priceCol::Sell), QStringLiteral("125.00"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Buy), QStringLiteral("100"));
    EXPECT_EQ(shown(priceCol::Buy), QStringLiteral("100.00"));
    EXPECT_EQ(shown(priceCol::Description), window->GrdPricing.Grd(1, priceCol::Description));
    clickCell(1, priceCol::Tax);
    clickCell(1, priceCol::Sell);
    EXPECT_EQ(editor->text(), QStringLiteral("125.00"));

    // The codes past the headings stay out of sight whatever the window does to the grid.
    window->rebuildNow();
    EXPECT_TRUE(frame->GrdPricing()->isColumnHidden(priceCol::SupplierCode));
    EXPECT_FALSE(frame->GrdPricing()->isColumnHidden(priceCol::Payable));
    window->ClearGrid();
    EXPECT_TRUE(frame->GrdPricing()->isColumnHidden(priceCol::SupplierCode));
    window->rebuildNow();

    // Enter on Sell goes to the VAT cell: the editor hides and the VAT button shows.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(frame->cmdVat()->isVisible());
    EXPECT_EQ(frame->GrdPricing()->currentIndex().column(), priceCol::VAT);
}

// A price typed into the Sell cell is the one saved, and the one shown when the folder's lines
// are priced again, before the save and after it.
TEST_F(PricingFrameTest, ATypedSellIsSavedAndKeptByTheRebuild) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
    window->SetFolderForm();
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    window->setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    window->GrdPass.setGrd(1, passCol::Last, QStringLiteral("Smith"));
    window->GrdPass.setGrd(1, passCol::FirstName, QStringLiteral("John"));
    window->GrdCar.setGrd(1, 0, QStringLiteral("Hertz"));
    window->GrdCar.setGrd(1, 10, QStringLiteral("100"));
    window->GrdCar.setGrd(1, 12, QStringLiteral("42"));
    window->setChkItinerary(2, true);
    window->rebuildNow();

    clickCell(1, priceCol::Sell);
    QLineEdit *editor = frame->txtGrdPricing();
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("130"));
    window->rebuildNow();
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Sell), QStringLiteral("130.00"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Comm), QStringLiteral("30.00"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::VAT), QStringLiteral("13.00"));

    window->cmdDocuments_Click(7);
    ASSERT_TRUE(window->vbAutoSuccess) << boxes.texts().join(u'|').toStdString();
    const auto stored = company().row(
        QStringLiteral("SELECT BUYAMT, COMMAMT, SELLAMT FROM FolderPriceDetails WHERE PMCODE = 3"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->money(QStringLiteral("BUYAMT")).toString(2), QStringLiteral("100.00"));
    EXPECT_EQ(stored->money(QStringLiteral("COMMAMT")).toString(2), QStringLiteral("30.00"));
    EXPECT_EQ(stored->money(QStringLiteral("SELLAMT")).toString(2), QStringLiteral("130.00"));

    // Read back and priced again: the saved price, not the supplier's.
    const QString folderNo = window->box(QStringLiteral("txtFolder"));
    window->ClearGrid();
    window->fnSelectFolderDetails(folderNo);
    window->rebuildNow();
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Sell), QStringLiteral("130.00"));
    // A changed cost prices the line afresh.
    window->GrdCar.setGrd(1, 10, QStringLiteral("110"));
    window->rebuildNow();
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::Sell), QStringLiteral("110.00"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PricingFrameTest, TheTaxCodePickComesBackIntoTheFolder) {
    TARVIK_REQUIRE_DATABASE();
    forms::registerReturnRows();
    clickCell(1, priceCol::VAT);
    ASSERT_TRUE(frame->cmdVat()->isVisible());

    core::ReturnContext ctx =
        core::makeReturnContext(QStringLiteral("FFolder"), QStringLiteral("SelectTax"), nullptr);
    ctx.cells = {QStringLiteral("Standard"), QStringLiteral("17.5"), QStringLiteral("5"),
                 QStringLiteral("5")};
    EXPECT_EQ(core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure),
              core::ReturnTable::Outcome::Done);

    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::VAT), QStringLiteral("17.50"));
    EXPECT_EQ(window->GrdPricing.Grd(1, priceCol::TaxNo), QStringLiteral("5"));
    EXPECT_FALSE(frame->cmdVat()->isVisible());
    EXPECT_TRUE(frame->txtGrdPricing()->isVisible());
    EXPECT_EQ(frame->GrdPricing()->currentIndex().row(), 1); // grid row 2, its Tax cell
    EXPECT_EQ(frame->GrdPricing()->currentIndex().column(), priceCol::Tax);
}

} // namespace
