/*
 * Sets the window's captions and gives its model a blank grid, with no call that builds a book.
 */
#include "reports/books/forms/FCheckList.h"

#include "reports/books/CashBooks.h"

namespace tarvik::reports::books::forms {

FCheckList::FCheckList(QWidget *parent)
    : CashBookWindow(QStringLiteral("FCheckList"), QStringLiteral("Form1"),
                     QStringLiteral("Check List"), QStringLiteral("Cash Book Descriptive"),
                     parent) {
    engine::ReportGrid empty(CashBookColumns, 2);
    empty.setWidthPercents({11, 5.5, 10, 26, 12, 12, 6, 20, 0});
    // Ownership of the grid passes to the model; the local one is not used afterwards.
    model_->setGrid(std::move(empty));
}

} // namespace tarvik::reports::books::forms
