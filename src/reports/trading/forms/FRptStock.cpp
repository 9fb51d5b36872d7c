/*
 * Builds stock reports into one grid, choosing the report by the text of the heading label. An
 * activation turns the heading into a report, takes the selection stored for it or the run-time
 * state, and calls one builder. Price list, product boom, group wise sales and transfers are built
 * whole into model_; the register and the stock summaries go through paged_, and GridTrial is
 * switched to the model just filled. Double-clicks read the row from whichever model the grid
 * holds, so both paths share one drill-down. The run-time state links this window with the ones it
 * opens: vbRefreshOnActivate decides whether an activation rebuilds, and vnPMCODE carries the
 * product.
 */
#include "reports/trading/forms/FRptStock.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Messages.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/trading/forms/ReportBuild.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;

FRptStock::FRptStock(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FRptStock"), QStringLiteral("Stock Report"));
    shp = books::forms::frameShape(this);
    lblRptMainHead = books::forms::headingLabel(this, QStringLiteral("lblRptMainHead"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    model_ = new engine::ReportGridModel(this);
    paged_ = new engine::PagedReportModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    // Rows fetched during scrolling are read after presentPaged has returned, out of reach of
    // runReportBuild, so their errors arrive through this signal.
    connect(paged_, &engine::PagedReportModel::readFailed, this, [this](const QString &message) {
        platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    });
    GridTrial->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(GridTrial, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { GridTrial_DblClick(index.row()); });
    Label1Tot =
        core::namedChild<QLabel>(this, QStringLiteral("Label1Tot"), QStringLiteral("Total"));
    LblCrtot = core::namedChild<QLabel>(this, QStringLiteral("LblCrtot"), QStringLiteral("0"));
    lblHelp = core::namedChild<QLabel>(this, QStringLiteral("lblHelp"),
                                       QStringLiteral("Detailed -> &F1"));
    // QLabel treats the ampersand as a shortcut mark when it has a buddy; without one the
    // ampersand would be shown as text. The shortcut puts the focus in the grid.
    lblHelp->setBuddy(GridTrial);
    txtGrp = core::namedChild<QLineEdit>(this, QStringLiteral("txtGrp"));
    txtGrp->hide();
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
}

// Stores the selection without building anything; the next activation that rebuilds picks it up,
// and just for a heading equal to the one in the selection.
void FRptStock::setInventorySelection(const InventorySelection &selection) {
    selection_ = selection;
}

QString FRptStock::heading() const {
    return lblRptMainHead->text();
}

// The stored selection is used whole or not at all. One handed over for "Stock Position" stays
// stored but is ignored while "Product Boom" is asked for, and that report then takes its period,
// code and grouping from the run-time state.
InventorySelection FRptStock::selectionFor(const QString &heading) const {
    if (selection_ && selection_->heading == heading)
        return *selection_;
    const auto &s = rt();
    InventorySelection out;
    out.heading = heading;
    out.from = s.vdReportFrom;
    out.to = s.vdReportTo;
    out.recordCode = s.vnRecordCode;
    out.groupWise = s.vbGroupWise;
    return out;
}

// The column widths are set on the grid before it reaches the model. GridTrial changes model after
// a successful build, so a failed one leaves even a paged report on screen.
template <typename Build> void FRptStock::present(StockReport report, Build &&build) {
    if (showBuiltGrid(this, model_, [&] {
            engine::ReportGrid g = build(core::YearContext::fromRunTime());
            g.setWidthPercents(stockReportWidths(report));
            return g;
        }))
        showModel(GridTrial, model_);
}

template <typename Rows>
void FRptStock::presentPaged(const engine::ReportLayout &layout, Rows &&makeRows) {
    // The rows are read as the grid scrolls; after a database error the grid keeps what it
    // showed.
    if (engine::runReportBuild(this, [&] {
            // makeRows runs first, so an error in it leaves both paged_ and pagedRows_ as they
            // were. The source goes to the model before the move, because rows is empty
            // afterwards.
            auto rows = makeRows();
            paged_->setSource(layout, rows);
            pagedRows_ = std::move(rows);
        }))
        showModel(GridTrial, paged_);
}

const engine::ReportGrid &FRptStock::grid() const {
    // GridTrial's current model decides: once a short report has replaced the paged one, model_
    // holds what is shown, although pagedRows_ is still set.
    if (GridTrial->model() != paged_ || !pagedRows_)
        return model_->grid();
    // The result is kept in a member because the method returns a reference. The next call for a
    // paged report overwrites it, so a caller that needs the old grid must copy it.
    whole_ = engine::gridOf(paged_->layout(), *pagedRows_);
    return whole_;
}

// With the flag cleared the grid stays as it is, which lets the user come back from a drilled-down
// document to the same report. An unknown heading also leaves the grid untouched.
void FRptStock::Form_Activate() {
    if (!rt().vbRefreshOnActivate)
        return;
    const QString h = heading();
    const InventorySelection sel = selectionFor(h);
    switch (stockReportOf(h)) {
    case StockReport::ConsolidatedStock:
        lblHelp->hide();
        ConsolidatedStock(sel.recordCode, sel.groupWise);
        break;
    case StockReport::StockPosition:
        // Grouping is passed as -1 or 0, and the receiver tests for non-zero, so 1 would mean
        // grouped as well.
        StockPosition(sel.groupWise ? -1 : 0);
        break;
    case StockReport::StockRegister:
        Stock_RegisterNew();
        break;
    case StockReport::GroupWiseSales:
        GroupWiseSales();
        break;
    case StockReport::ProductBoom:
        ProductBoom(sel.groupWise ? -1 : 0);
        break;
    case StockReport::ProductsNeverSold:
        ProductNeverSold();
        break;
    case StockReport::PriceList:
        PriceList();
        break;
    case StockReport::TransfersIn:
        StockTransferList(TransferDirection::In);
        break;
    case StockReport::TransfersOut:
        StockTransferList(TransferDirection::Out);
        break;
    case StockReport::Unknown:
        break;
    }
}

void FRptStock::Stock_RegisterNew() {
    const InventorySelection sel = selectionFor(QStringLiteral("Stock Register"));
    presentPaged(stockRegisterLayout(), [&] {
        return stockRegisterRows(rt().voConData, core::YearContext::fromRunTime(), sel,
                                 progressMarks());
    });
}

// Common path of the summaries: the report value picks both the layout and the rows, so the two
// must come from the same value.
void FRptStock::presentSummary(StockReport report, const InventorySelection &sel) {
    presentPaged(stockSummaryLayout(report), [&] {
        return stockSummaryRows(rt().voConData, core::YearContext::fromRunTime(), report, sel,
                                progressMarks());
    });
}

// The argument overrides the grouping of the selection, so a direct call by name can choose it
// while period and code still come from selectionFor.
void FRptStock::StockPosition(int mGrpWise) {
    InventorySelection sel = selectionFor(QStringLiteral("Stock Position"));
    sel.groupWise = mGrpWise != 0;
    presentSummary(StockReport::StockPosition, sel);
}

// Period comes from the selection found under the fixed heading; code and grouping come from the
// arguments.
void FRptStock::ConsolidatedStock(qint64 code, bool groupWise) {
    InventorySelection sel = selectionFor(QStringLiteral("Consolidated Stock"));
    sel.recordCode = code;
    sel.groupWise = groupWise;
    presentSummary(StockReport::ConsolidatedStock, sel);
}

void FRptStock::ProductNeverSold() {
    presentSummary(StockReport::ProductsNeverSold,
                   selectionFor(QStringLiteral("Products Never Sold")));
}

// Takes the product code straight from vnPMCODE and does not look at a handed-over selection. The
// period line is emptied because no period is set for this list.
void FRptStock::PriceList() {
    lblAsOn->clear();
    InventorySelection sel;
    sel.heading = QStringLiteral("Price List");
    sel.recordCode = rt().vnPMCODE;
    present(StockReport::PriceList, [&](const core::YearContext &) {
        return priceList(rt().voConData, sel, progressMarks());
    });
    // Row 0 does not count as a line, as in GridTrial_DblClick, so the grid gets the focus when at
    // least one line follows it.
    if (model_->grid().rows() > 1)
        GridTrial->setFocus();
}

void FRptStock::ProductBoom(int MGroupWise) {
    InventorySelection sel = selectionFor(QStringLiteral("Product Boom"));
    sel.groupWise = MGroupWise != 0;
    present(StockReport::ProductBoom,
            [&](const core::YearContext &year) { return productBoom(rt().voConData, year, sel); });
}

// The total label is emptied before the build and so stays empty if the build fails.
void FRptStock::GroupWiseSales() {
    LblCrtot->clear();
    const InventorySelection sel = selectionFor(QStringLiteral("Group Wise Sales"));
    present(StockReport::GroupWiseSales, [&](const core::YearContext &year) {
        return groupWiseSales(rt().voConData, year, sel, progressMarks());
    });
}

// Heading and report value follow from the same direction. The heading must match the one the
// selection was handed over with, or the run-time period is used instead.
void FRptStock::StockTransferList(TransferDirection direction) {
    const bool in = direction == TransferDirection::In;
    const InventorySelection sel = selectionFor(in ? QStringLiteral("Stock Transfer Inwards")
                                                   : QStringLiteral("Stock Transfer Outwards"));
    present(in ? StockReport::TransfersIn : StockReport::TransfersOut,
            [&](const core::YearContext &year) {
                // The namespace is needed here: inside the class the plain name finds this method
                // and hides the free function that builds the grid.
                return trading::StockTransferList(rt().voConData, year, sel, direction,
                                                  progressMarks());
            });
}

void FRptStock::GridTrial_DblClick(int row) {
    // Cleared before the row is checked, so even a double-click on row 0 stops the rebuild at the
    // next activation. Nothing in this class sets the flag again.
    rt().vbRefreshOnActivate = false;
    // The grid may hold model_ or paged_; the cast to their common table type lets the code below
    // read either.
    const auto *g = qobject_cast<const engine::ReportTable *>(GridTrial->model());
    if (!g || row < 1 || row >= g->rows())
        return;
    QStringList cells;
    for (int c = 0; c < g->cols(); ++c)
        cells << g->text(row, c);
    // The drill-down is worked out from the texts of the whole row together with the report, so a
    // change to a report's columns must be matched in stockDrillDown.
    const StockDrillDown d = stockDrillDown(stockReportOf(heading()), cells);
    using Target = StockDrillDown::Target;
    switch (d.target) {
    case Target::Nothing:
        return;
    case Target::Product: {
        const QString name = QStringLiteral("FInvRecord");
        QWidget *form = core::GetFormByName(name);
        auto *record = qobject_cast<core::ProductRecordWindow *>(form);
        if (!record)
            return;
        // fnSelectRecord takes no argument, so the product code has to be in the run-time state
        // before the call.
        rt().vnPMCODE = d.product;
        record->fnSelectRecord();
        record->FRecordTransactionSummary(double(d.product));
        rt().vbEditProduct = true;
        QWidget *shown = core::showLoadedForm(name, form);
        if (auto *tabs = shown->findChild<QTabWidget *>(QStringLiteral("STab")))
            tabs->setCurrentIndex(0);
        return;
    }
    case Target::Sale:
    case Target::SalesReturn: {
        // The travel bill opener gets the first try, and the sales window is used when it
        // declines. The number 10 goes with a sale and 11 with a return: return 57 is tried as
        // (11, 57) and then shown by DisplaySalesReturnDetails(57, 11).
        if (core::openTravelBill(d.target == Target::Sale ? 10 : 11, d.number))
            return;
        const QString name = QStringLiteral("FSales");
        QWidget *form = core::GetFormByName(name);
        auto *sales = qobject_cast<core::SalesDocumentWindow *>(form);
        if (!sales)
            return;
        if (d.target == Target::Sale)
            sales->DisplaySalesDetails(d.number, 10);
        else
            sales->DisplaySalesReturnDetails(d.number, 11);
        core::showLoadedForm(name, form);
        return;
    }
    case Target::Purchase: {
        // The purchase window loads a document when its type and then its TRANID are written.
        const QString name = QStringLiteral("FPurch");
        QWidget *form = core::GetFormByName(name);
        if (!form)
            return;
        core::writeText(form, QStringLiteral("txtmVrType"), QString::number(d.type));
        core::writeText(form, QStringLiteral("TranID"), QString::number(d.tranId));
        core::focusControl(core::showLoadedForm(name, form), QStringLiteral("TxtINVNO"));
        return;
    }
    case Target::Transfer: {
        const QString name = QStringLiteral("FStockTransfer");
        QWidget *form = core::GetFormByName(name);
        auto *transfer = qobject_cast<core::StockTransferWindow *>(form);
        if (!transfer)
            return;
        transfer->DisplayTransferDetail(d.type, d.number);
        // The answer is read after the load, and a transfer that was not found leaves the window
        // unshown.
        if (transfer->transferFound())
            core::showLoadedForm(name, form);
        return;
    }
    }
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. They must not take the caption, which may by then belong to another window.
void FRptStock::showEvent(QShowEvent *event) {
    // Every opener sets vsStatementCaption before it shows the window; afterwards the window
    // keeps its heading, so the centre's instance and the program-wide one each build their own.
    if (!event->spontaneous() && !rt().vsStatementCaption.isEmpty())
        lblRptMainHead->setText(rt().vsStatementCaption);
    engine::ReportGridWindow::showEvent(event);
}

void FRptStock::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    shp->setGeometry(px(25), px(50), w - px(180), h - px(100));
    // The labels below are placed from the grid's geometry, so it is set first. In twips its
    // bottom edge lies 500 - 1450 = 950 above the window's bottom and the label row starts at 795,
    // which leaves a gap of 155.
    GridTrial->setGeometry(px(160), px(500), w - px(480), h - px(1450));
    lblRptMainHead->setGeometry(GridTrial->x() + px(850), px(100), GridTrial->width() - px(850),
                                px(300));
    lblAsOn->setGeometry(GridTrial->x() + GridTrial->width() - px(5000), px(150), px(5000),
                         px(300));
    lblAsOn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int bottom = h - px(795);
    lblHelp->setGeometry(GridTrial->x(), bottom, px(2500), px(300));
    // Measured from the grid's right edge, this label runs from 4000 to 2500 twips and the figure
    // starts at 2400, so about 100 twips separate them.
    Label1Tot->setGeometry(GridTrial->x() + GridTrial->width() - px(4000), bottom, px(1500),
                           px(300));
    LblCrtot->setGeometry(GridTrial->x() + GridTrial->width() - px(2400), bottom, px(2400),
                          px(300));
}

} // namespace tarvik::reports::trading::forms
