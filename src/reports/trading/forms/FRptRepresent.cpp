/*
 * Builds a representative's report on first showing or on a later hand-over, and prints it on
 * Alt+P. One grid view switches between two models: a paged one for reports that load in blocks,
 * and a plain one for reports built whole. BuildRepresentReport chooses between them and fills the
 * totals grid, at once or after the rows. The request last built is kept in built_, which showing,
 * hand-over and printing all consult.
 */
#include "reports/trading/forms/FRptRepresent.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/engine/ReportBuildRun.h"
#include "reports/trading/Registers.h"
#include "reports/trading/RepresentativeListing.h"
#include "reports/trading/forms/ReportBuild.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;

FRptRepresent::FRptRepresent(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FRptRepresent"),
                             QStringLiteral("Representative Report"));
    shp = books::forms::frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead = books::forms::headingLabel(this, QStringLiteral("lblRptMainHead"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    lblAsOn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model_ = new engine::ReportGridModel(this);
    // Both models live as long as the window, and the view holds one at a time. Other methods
    // learn which report form is on screen by comparing GridTrial->model() with paged_, so a
    // switch must go through the view.
    paged_ = books::forms::pagedModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    laterTotals_ = new books::forms::LaterFigures(this, GridTrial);
    totalsModel_ = new engine::ReportGridModel(this);
    GrdTotal = addGrid(QStringLiteral("GrdTotal"), totalsModel_);
    GrdTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label1Tot =
        core::namedChild<QLabel>(this, QStringLiteral("Label1Tot"), QStringLiteral("Total"));
    LblCrtot = core::namedChild<QLabel>(this, QStringLiteral("LblCrtot"), QStringLiteral("0"));
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
}

// Before the first showing the request is only stored, and showEvent builds it. Afterwards each
// hand-over replaces the report at once.
void FRptRepresent::setInventorySelection(const InventorySelection &selection) {
    handedOver_ = selection;
    // A window built for an earlier request builds again for this one.
    if (built_)
        BuildRepresentReport();
}

// A handed-over request supplies kind, representative, area and dates together; the session's
// values serve only when there has been none. The two sources are not mixed, except that
// extCustomer comes from the session either way.
RepresentativeSelection FRptRepresent::selection() const {
    const auto &s = rt();
    RepresentativeSelection out;
    if (handedOver_) {
        out.kind = handedOver_->representativeKind;
        out.representative = handedOver_->representative;
        out.area = handedOver_->area;
        out.from = handedOver_->from;
        out.to = handedOver_->to;
    } else {
        auto &reg = core::rt().registers<Registers>();
        out.kind = reg.vsRepReportKind;
        out.representative = s.vnRepID;
        out.area = reg.vnRepAreaCode;
        out.from = s.vdReportFrom;
        out.to = s.vdReportTo;
    }
    out.extCustomer = s.vbExtCustomer;
    return out;
}

const engine::ReportTable &FRptRepresent::grid() const {
    if (GridTrial->model() == paged_)
        return *paged_;
    return *model_;
}

void FRptRepresent::BuildRepresentReport() {
    const RepresentativeSelection sel = selection();
    // Set before any reading, so a build that fails still counts as built: showing the window
    // again does not repeat it, and printing uses this request.
    built_ = sel;
    rt().vbWithOpening = true;
    core::YearContext year = core::YearContext::fromRunTime();
    // Only this local copy of the year takes the request's end date; the session's own date stays
    // as it was.
    year.reportTo = sel.to;
    // Totals still waiting from the previous report are dropped first, or they could write their
    // figures over the new ones.
    laterTotals_->drop();
    RepresentativeReportGrids out;
    std::optional<RepresentativePages> pages;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progressClear();
    QString error;
    try {
        // "Summary" and "Area Wise" show their first block of customers; the rest is read as
        // the grid scrolls.
        pages = representativePages(rt().voConData, year, sel, out);
        // No value means this kind of report has no paged form, so it is built whole into out
        // instead.
        if (pages)
            paged_->setSource(pages->layout, pages->rows);
        else
            buildRepresentativeReport(rt().voConData, year, sel, out, progressMarks());
    } catch (const platform::UserError &e) {
        error = e.message();
    }
    // Override cursors stack, so each set needs one restore. The catch above lets a UserError
    // reach this line as well.
    QApplication::restoreOverrideCursor();
    progressClear();
    // What was built so far is shown, also after a failed statement.
    report_ = out.report;
    if (!out.heading.isEmpty())
        lblRptMainHead->setText(out.heading);
    // Must come before the totals are filled, because the filling below starts from a copy of this
    // grid.
    totalsModel_->setGrid(std::move(out.totals));
    // Pages can exist although an error was caught, when setting the source fails. The plain model
    // is shown then, with whatever out.grid holds.
    if (pages && error.isEmpty()) {
        showModel(GridTrial, paged_);
        // The totals read every customer: at once for a report of one block, else once the
        // first rows have painted.
        auto totals = [this, fill = pages->totals] {
            // The fill works on a local set of grids. If it throws, the totals grid and LblCrtot
            // keep what they showed.
            RepresentativeReportGrids grids;
            grids.totals = totalsModel_->grid();
            fill(grids);
            totalsModel_->setGrid(std::move(grids.totals));
            if (!grids.openTotal.isEmpty())
                LblCrtot->setText(grids.openTotal);
        };
        // Nothing more to fetch means that the first block was the whole report, so the totals are
        // quick enough to run now.
        if (paged_->canFetchMore())
            laterTotals_->schedule(std::move(totals));
        else
            engine::runReportBuild(this, totals);
    } else {
        showModel(GridTrial, model_);
        model_->setGrid(std::move(out.grid));
        if (!out.openTotal.isEmpty())
            LblCrtot->setText(out.openTotal);
    }
    // Said last, so the partial result is already in place behind the message.
    if (!error.isEmpty())
        platform::Messages::show(error, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
}

// Prints the report last built, not the current request: dates come from built_ and the heading
// from the label. A plain report is taken from the models as shown, while a paged one is built
// again in full, since its grid may hold only the blocks scrolled to so far.
void FRptRepresent::printListing() {
    if (!built_)
        return;
    // A paged report is read whole for its listing.
    RepresentativeReportGrids whole;
    const bool paged = GridTrial->model() == paged_;
    if (paged) {
        core::YearContext year = core::YearContext::fromRunTime();
        year.reportTo = built_->to;
        if (!engine::runReportBuild(this, [&] {
                buildRepresentativeReport(rt().voConData, year, *built_, whole, progressMarks());
            }))
            return;
    }
    // The input holds pointers to the local grids or to those of the models, so it must not
    // outlive this call.
    const RepresentativeListingInput in{.grid = paged ? &whole.grid : &model_->grid(),
                                        .totals = paged ? &whole.totals : &totalsModel_->grid(),
                                        .heading = lblRptMainHead->text(),
                                        .company = rt().vsCHEAD,
                                        .from = built_->from,
                                        .to = built_->to};
    const auto bytes = representativeListing(report_, in);
    if (!bytes)
        return;
    try {
        sendRepresentativeListing(*bytes, representativeListingFile(report_), rt().vbCPRINT_TOFILE);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FRptRepresent::Form_Activate() {
    const auto &s = rt();
    lblAsOn->setText(QStringLiteral(" As on ") + platform::dates::toDisplay(s.vdReportFrom) +
                     QStringLiteral(" To ") + platform::dates::toDisplay(s.vdReportTo));
    GridTrial->setFocus();
}

bool FRptRepresent::previewKey(QObject *watched, QKeyEvent *event) {
    // The modifier is tested as a bit, so Alt+P also works with Shift or Ctrl held. Returning true
    // marks the key as used; other keys go to the base window.
    if (event->key() == Qt::Key_P && (event->modifiers() & Qt::AltModifier)) {
        printListing();
        return true;
    }
    return engine::ReportGridWindow::previewKey(watched, event);
}

void FRptRepresent::escape() {
    // Unloaded, so that the next request builds afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    close();
}

void FRptRepresent::showEvent(QShowEvent *event) {
    // Built at the first showing; a later request is built when it is handed over.
    if (!built_)
        BuildRepresentReport();
    // The base handler runs after the build, so the first showing already has its rows.
    engine::ReportGridWindow::showEvent(event);
}

void FRptRepresent::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(100), h - px(100));
    Image1->setGeometry(px(100), px(100), px(600), px(350));
    GridTrial->setGeometry(px(100), px(500), w - px(300), h - px(1370));
    // Placed from the grid's new geometry, so the grid must be set first. A grid at 33 with height
    // 376 and a gap of 1 puts the totals at 410.
    GrdTotal->setGeometry(px(100), GridTrial->y() + GridTrial->height() + px(20), w - px(300),
                          px(350));
    lblRptMainHead->setGeometry(px(850), px(100), w - px(1150), px(300));
    lblAsOn->setGeometry(w - px(5300), px(150), px(5000), px(300));
    // The total label and its figure share this line near the bottom edge, measured from the right
    // so that they follow the window's width.
    const int bottom = h - px(450);
    Label1Tot->setGeometry(w - px(4300), bottom, px(1500), px(300));
    LblCrtot->setGeometry(w - px(2700), bottom, px(2400), px(300));
}

} // namespace tarvik::reports::trading::forms
