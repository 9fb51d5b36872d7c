/*
 * Fills the cash book window with the descriptive book and turns mouse actions into a voucher
 * drill-down or a message. The constructor wires the signals and then builds at once. Both mouse
 * handlers read the grid's current row, so they act on the selection.
 */
#include "reports/books/forms/FCashBook.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/CashBooks.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"

#include <QEvent>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;

FCashBook::FCashBook(QWidget *parent)
    : CashBookWindow(QStringLiteral("FCashBook"), QStringLiteral("Cash Book"),
                     QStringLiteral("Cash Book Descriptive"),
                     QStringLiteral("Cash Book Descriptive"), parent) {
    connect(GridTrial, &QTableView::doubleClicked, this, [this] { GridTrial_DblClick(); });
    // The mouse release on the picture reaches Image1_Click through eventFilter, which depends on
    // this registration.
    Image1->installEventFilter(this);
    GenerateCashDetailed();
}

void FCashBook::GenerateCashDetailed() {
    buildPagedBook(
        [](const platform::Db &db, const core::YearContext &year, const CashBookRequest &request) {
            return pagedCashBookRows(db, year, request);
        },
        cashBookClosing);
}

void FCashBook::GridTrial_DblClick() {
    const int row = GridTrial->currentIndex().row();
    // The row is -1 when no cell is current, and row 0 is passed over too, so drilling starts at
    // row 1.
    if (row < 1)
        return;
    drillDown(DrillDownVariant::CashBook, gridRowTexts(grid(), row));
}

void FCashBook::Image1_Click() {
    const int row = GridTrial->currentIndex().row();
    platform::Messages::show(grid().text(row, grid().cols() - 2), core::programTitle(),
                             platform::Buttons::Ok, platform::Icon::None, this);
}

bool FCashBook::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        // Returning true ends the handling here, so the picture does not process the release as
        // well.
        return true;
    }
    return CashBookWindow::eventFilter(watched, event);
}

} // namespace tarvik::reports::books::forms
