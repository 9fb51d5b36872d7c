/*
 * Runs a cash book build and puts the result on the window, either as a whole grid or as a paged
 * model. Activation or an opener's request calls generate(), and a derived window answers with
 * buildBook or buildPagedBook. Both take their period and options from the run-time state and
 * write the balance side back to it. The whole build sets the closing caption at once; the paged
 * one clears it and leaves it to LaterFigures. grid() follows whichever model the view holds at
 * the moment.
 */
#include "reports/books/forms/CashBookWindow.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/engine/ReportBuildRun.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

CashBookWindow::CashBookWindow(const QString &name, const QString &caption, const QString &heading,
                               const QString &layoutHeading, QWidget *parent)
    : engine::ReportGridWindow(parent), heading_(layoutHeading) {
    nameWindow(this, name, caption);
    shp = frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead = headingLabel(this, QStringLiteral("lblRptMainHead"), heading);
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    model_ = new engine::ReportGridModel(this);
    paged_ = pagedModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    // Created after the grid, because its constructor takes the grid's viewport.
    later_ = new LaterFigures(this, GridTrial);
    lblClosingBalance = core::namedChild<QLabel>(this, QStringLiteral("lblClosingBalance"));
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
}

void CashBookWindow::Form_Activate() {
    lblAsOn->setText(cashBookPeriod(rt().vdReportFrom, rt().vdReportTo));
    GridTrial->setFocus();
    if (rt().vbRefreshOnActivate)
        generate();
}

CashBookRequest CashBookWindow::bookRequest(bool withProgress) {
    auto &s = rt();
    // Set in the shared run-time state and not in the request, so it stays on after the build.
    s.vbWithOpening = true;
    CashBookRequest r{s.vdReportFrom, s.vdReportTo, s.vsBalanceSide, s.vbExtCustomer, {}};
    if (withProgress)
        r.progress = [] {
            // The length is tested before the step: at 309 characters one more is added, at 310
            // the panel stays as it is however many rows follow.
            if (progressText().size() < 310)
                progressStep();
        };
    return r;
}

void CashBookWindow::tookBook(const QString &balanceSide,
                              const std::optional<QString> &closingCaption) {
    rt().vsBalanceSide = balanceSide;
    // No value means the caption is left alone, which differs from an empty string, which would
    // blank it.
    if (closingCaption)
        lblClosingBalance->setText(*closingCaption);
}

void CashBookWindow::buildBook(const Builder &builder) {
    // A missing year table or a lost server: said, and the window stays as it was.
    engine::runReportBuild(this, [&] {
        CashBook book =
            builder(rt().voConData, core::YearContext::fromRunTime(), bookRequest(true));
        tookBook(book.balanceSide, book.closingCaption);
        model_->setGrid(std::move(book.grid));
        showModel(GridTrial, model_);
    });
}

void CashBookWindow::buildPagedBook(const PagedBuilder &builder, const Closing &closing) {
    // A period without a caption leaves the one shown before, as the whole book does.
    const QString shown = lblClosingBalance->text();
    // Dropped before the caption is cleared, so figures of the previous book cannot write into the
    // label while the new one is being built.
    later_->drop();
    lblClosingBalance->clear();
    const bool built = engine::runReportBuild(this, [&] {
        const platform::Db db = rt().voConData;
        const auto year = core::YearContext::fromRunTime();
        const CashBookRequest request = bookRequest(false);
        PagedCashBook book = builder(db, year, request);
        // Layout and rows are moved into the model here, so `closing` must not rely on those two
        // members of the book it is given later.
        paged_->setSource(std::move(book.book.layout), std::move(book.book.rows));
        tookBook(book.balanceSide, std::nullopt);
        showModel(GridTrial, paged_);
        // The lambda owns copies of the connection handle, year and request, since it runs after
        // this function has returned. Only `this` is a bare pointer, and later_, being a child of
        // the window, goes with it.
        later_->schedule([this, db, year, request, book = std::move(book), closing, shown] {
            const std::optional<QString> caption = closing(db, year, request, book);
            lblClosingBalance->setText(caption.value_or(shown));
        });
    });
    // The build failed before any figures were scheduled, so the old caption returns beside the
    // old rows.
    if (!built)
        lblClosingBalance->setText(shown);
}

const engine::ReportTable &CashBookWindow::grid() const {
    if (GridTrial->model() == paged_)
        return *paged_;
    return *model_;
}

void CashBookWindow::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    lblRptMainHead->setText(heading_);
    shp->setGeometry(px(25), px(50), w - px(180), h - px(500));
    lblRptMainHead->setGeometry(px(700), px(120), px(4000), px(420));
    lblAsOn->setGeometry(lblRptMainHead->geometry().right() + px(1000), px(200), px(5000), px(300));
    // The height leaves 650 twips under the grid (700 above, 1350 taken off), where the closing
    // caption goes. The caption is placed from the grid's geometry, so the grid must be set first.
    GridTrial->setGeometry(px(100), px(700), w - px(300), h - px(1350));
    lblClosingBalance->setGeometry(GridTrial->x(), GridTrial->geometry().bottom() + px(50),
                                   px(6000), px(300));
}

} // namespace tarvik::reports::books::forms
