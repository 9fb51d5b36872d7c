#pragma once

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

namespace tarvik::test {

// A click on a grid's cell (rows from 1), as a person clicks it: on the cell's rectangle in the
// viewport. The editor lying over the cell, when one does, takes the click, as it would a
// person's.
inline void clickCell(QTableView *grid, int row, int col) {
    const QModelIndex cell = grid->model()->index(row - 1, col);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QWidget *over = grid->viewport()->childAt(at);
    if (over && over->isVisible())
        QTest::mouseClick(over, Qt::LeftButton, {}, over->mapFrom(grid->viewport(), at));
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

} // namespace tarvik::test
