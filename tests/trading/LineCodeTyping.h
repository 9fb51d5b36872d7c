#pragma once

#include "core/session/YearContext.h"
#include "platform/Dates.h"
#include "platform/Db.h"
#include "platform/Messages.h"
#include "trading/stock/forms/ItemListPanel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::test {

// A product with the one unit "NOS" (sold at 20, bought at 5), 5 in stock at the year's end, the
// sales account 41 and the purchase account 51.
inline void addPickableProduct(const platform::Db &company, const core::YearContext &year,
                               qint64 code, const char *userCode, const char *name) {
    company.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, PMPURAC, "
                 "TAXNO, TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', 41, 51, 0, 0, 0)",
                 {code, QString::fromLatin1(userCode), QString::fromLatin1(name)});
    company.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE, PRATE) VALUES (?, "
                 "'NOS', 1, 20, 5)",
                 {code});
    for (const QDate &date : {year.start, year.end})
        company.exec(
            "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, ?, 5000000, "
            "0)",
            {platform::dates::toVariant(date), code});
}

// A mouse click on the cell's rectangle (data row `row` from 1, as the window counts).
inline void clickCell(QTableView *grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " column " << col;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The line editor shown over the grid after a click takes the typed text and Enter.
inline void typeIntoCell(QTableView *grid, QLineEdit *editor, int row, int col,
                         const QString &text) {
    clickCell(grid, row, col);
    ASSERT_TRUE(editor->isVisible()) << "no editor on column " << col;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The product list lies whole inside its window, as wide as the grid and at least ten rows high.
inline void expectListShowsTenRows(const QWidget *window, const QTableView *grid,
                                   const trading::stock::forms::ItemListPanel *list) {
    ASSERT_TRUE(list->isVisible());
    const QRect panel(list->mapTo(window, QPoint(0, 0)), list->size());
    EXPECT_TRUE(window->rect().contains(panel))
        << "panel " << panel.y() << "+" << panel.height() << " in " << window->height();
    EXPECT_EQ(list->width(), grid->width());
    const QTableWidget *rows = list->ListV;
    const int shown = rows->viewport()->height() / rows->verticalHeader()->defaultSectionSize();
    EXPECT_GE(shown, 10);
}

// The columns of a trading line that typing a code fills.
struct CodeTypingColumns {
    int code, description, product, rate, unit;
};

// In the window `f` (purchase or sales, its document type already chosen and shown), with the
// products "A2" and "B1" of addPickableProduct: "A2" typed into line 1's Code cell takes the
// product at `rate` and moves on to Unit; "ZZ9" stays in line 2 with no product behind it, and the
// Description's Enter opens the product list, ten rows high, whose Enter takes "B1".
template <typename Form>
void expectTypedCodesPickProducts(Form *f, const CodeTypingColumns &col, const char *rate,
                                  const platform::ScriptedResponder &responder) {
    auto &g = f->window().GrdTrans;
    typeIntoCell(f->GrdTrans, f->txtGrid, 1, col.code, "A2");
    EXPECT_EQ(g.Grd(1, col.code), "A2");
    EXPECT_EQ(g.Grd(1, col.description), "Zinc bolt");
    EXPECT_EQ(g.Grd(1, col.product), "2");
    EXPECT_EQ(g.Grd(1, col.rate), rate);
    EXPECT_EQ(g.Col(), col.unit);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();

    typeIntoCell(f->GrdTrans, f->txtGrid, 2, col.code, "ZZ9");
    EXPECT_EQ(g.Grd(2, col.code), "ZZ9");
    EXPECT_EQ(g.Grd(2, col.product), "");
    ASSERT_EQ(g.Col(), col.description);
    EXPECT_FALSE(f->fmeItemList->isVisible());
    QTest::keyClick(f->txtGrid, Qt::Key_Return);
    expectListShowsTenRows(f, f->GrdTrans, f->fmeItemList);
    QTest::keyClick(f->fmeItemList->ListV, Qt::Key_Return);
    EXPECT_FALSE(f->fmeItemList->isVisible());
    EXPECT_EQ(g.Grd(2, col.code), "B1");
    EXPECT_EQ(g.Grd(2, col.product), "1");
}

} // namespace tarvik::test
