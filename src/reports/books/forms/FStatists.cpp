/*
 * Shows the voucher counts of the current year in a grid. The constructor and buildFromRequest
 * both call SelectVoucherType, which has the table built from the connection and the year in the
 * run-time state and gives it to the model, so a rebuild counts again from the data.
 */
#include "reports/books/forms/FStatists.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "reports/books/VoucherStatistics.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

FStatists::FStatists(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FStatists"), QStringLiteral("Statistics"));
    shp = frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead =
        headingLabel(this, QStringLiteral("lblRptMainHead"), QStringLiteral("Statistics"));
    model_ = new engine::ReportGridModel(this);
    GridStati = addGrid(QStringLiteral("GridStati"), model_);
    resize(twipsToPixels(8000), twipsToPixels(6000));
    previewKeys();
    SelectVoucherType();
}

void FStatists::buildFromRequest() {
    SelectVoucherType();
}

void FStatists::SelectVoucherType() {
    try {
        model_->setGrid(buildVoucherStatistics(rt().voConData, core::YearContext::fromRunTime()));
    } catch (const platform::UserError &e) {
        // A year without its lines table, or a lost server: said; the window stays open.
        model_->setGrid(engine::ReportGrid(7, 10));
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FStatists::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(180), h - px(100));
    // At the initial 8000 by 6000 twips the grid gets 7520 by 4500. It is placed before the
    // heading, which takes its left edge and width from it.
    GridStati->setGeometry(px(160), px(600), w - px(480), h - px(1500));
    lblRptMainHead->setGeometry(GridStati->x() + px(850), px(150), GridStati->width(), px(400));
}

} // namespace tarvik::reports::books::forms
