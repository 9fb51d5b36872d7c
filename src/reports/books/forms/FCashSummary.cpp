/*
 * Builds the cash summary and opens the descriptive book for one of its days by narrowing the
 * shared report dates. Because that changes state which other windows read, the period in force
 * before the first double-click is kept here and put back whenever the summary is built again.
 */
#include "reports/books/forms/FCashSummary.h"

#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "reports/books/CashBooks.h"

#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;

FCashSummary::FCashSummary(QWidget *parent)
    : CashBookWindow(QStringLiteral("FCashSummary"), QStringLiteral("Cash Summary"),
                     QStringLiteral("Cash Book Summary"), QStringLiteral("Cash Book Summary"),
                     parent) {
    connect(GridTrial, &QTableView::doubleClicked, this, [this] { GridTrial_DblClick(); });
    GenerateCashSummary();
}

void FCashSummary::buildFromRequest() {
    // Cleared before building, or GenerateCashSummary would write the old period over the dates
    // just requested.
    periodSaved_ = false;
    GenerateCashSummary();
}

void FCashSummary::GenerateCashSummary() {
    auto &s = rt();
    if (periodSaved_) {
        s.vdReportFrom = savedFrom_;
        s.vdReportTo = savedTo_;
    }
    buildBook(&cashSummary);
}

void FCashSummary::GridTrial_DblClick() {
    const int row = GridTrial->currentIndex().row();
    if (row < 1)
        return;
    const QDate day = platform::dates::parseDisplay(grid().text(row, 0));
    // A row whose first cell does not parse as a date opens nothing.
    if (!day.isValid())
        return;
    auto &s = rt();
    // After a double-click in a summary of 1 to 30 April the shared dates hold one day; saving
    // them again at the next double-click would lose the month.
    if (!periodSaved_) {
        savedFrom_ = s.vdReportFrom;
        savedTo_ = s.vdReportTo;
        periodSaved_ = true;
    }
    s.vdReportFrom = day;
    s.vdReportTo = day;
    // A descriptive book already open was built for another period: it is built afresh.
    core::FormRegistry::instance().unloadForm(QStringLiteral("FCashBook"));
    core::showRegisteredForm(QStringLiteral("FCashBook"));
}

} // namespace tarvik::reports::books::forms
