/*
 * Shows one statement at a time in a grid, the text of the heading label deciding which.
 * Activation or an opener's call looks up the heading's StatementKind and hands it with a
 * selection to build(), which tries the paged source first and falls back to a whole grid. The
 * total of a long statement is read later, after the first paint, and a run number discards a
 * total that a newer build or a close has overtaken. A double-click turns the current row into a
 * drill request that opens the document or product behind it.
 */
#include "reports/trading/forms/FInvStateMent.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Messages.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"
#include "reports/trading/LastBalances.h"
#include "reports/trading/forms/ReportBuild.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <cmath>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;
using platform::Money;

namespace {

// Type 10 stands for a sale and 11 for a sales return. openTravelBill gets the first try with that
// type and the key; when it returns true the work is done and FSales is not touched. Otherwise the
// sales window has to implement SalesDocumentWindow, and when the cast gives null nothing is
// opened.
void openSalesDocument(const DrillRequest &d) {
    const int type = d.target == StatementDrill::Target::SalesReturn ? 11 : 10;
    if (core::openTravelBill(type, QString::number(d.key)))
        return;
    const QString name = QStringLiteral("FSales");
    auto *sales = qobject_cast<core::SalesDocumentWindow *>(core::GetFormByName(name));
    if (!sales)
        return;
    if (d.target == StatementDrill::Target::SalesReturn)
        sales->DisplaySalesReturnDetails(QString::number(d.key), d.vrType);
    else
        sales->DisplaySalesDetails(QString::number(d.key), d.vrType);
    core::showLoadedForm(name, core::GetFormByName(name));
}

void openPurchaseDocument(const DrillRequest &d) {
    books::DrillDownPlan plan;
    plan.form = QStringLiteral("FPurch");
    using Step = books::DrillDownStep;
    // The voucher type and then the key are written into FPurch's boxes, and the focus goes to
    // TxtINVNO once the window is shown. The boxes are addressed by text, so these names have to
    // match the ones in FPurch.
    plan.steps = {{Step::Kind::Write, QStringLiteral("txtmVrType"), QString::number(d.vrType)},
                  {Step::Kind::Write, QStringLiteral("TranID"), QString::number(d.key)}};
    plan.show = books::DrillDownPlan::Show::Always;
    plan.focusAfterShow = QStringLiteral("TxtINVNO");
    books::forms::performDrillDown(plan);
}

void openProduct(const DrillRequest &d) {
    auto &s = rt();
    // The product code goes into the run-time state here, and the edit flag is raised further
    // down, both ahead of performDrillDown, so they are in force while the plan's two calls run on
    // FInvRecord.
    s.vnPMCODE = d.key;
    books::DrillDownPlan plan;
    plan.form = QStringLiteral("FInvRecord");
    using Step = books::DrillDownStep;
    plan.steps = {
        {Step::Kind::Call, QStringLiteral("fnSelectRecord")},
        {Step::Kind::Call, QStringLiteral("FRecordTransactionSummary"), {}, {double(d.key)}}};
    s.vbEditProduct = true;
    plan.show = books::DrillDownPlan::Show::Always;
    if (QWidget *record = books::forms::performDrillDown(plan))
        if (auto *tabs = record->findChild<QTabWidget *>(QStringLiteral("STab")))
            tabs->setCurrentIndex(0);
}

} // namespace

FInvStateMent::FInvStateMent(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FInvStateMent"), QStringLiteral("Statement"));
    shp = books::forms::frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead = books::forms::headingLabel(this, QStringLiteral("lblRptMainHead"),
                                                QStringLiteral("Purchase Statement"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    // Both models exist for the life of the window. The grid starts on model_, and showModel later
    // attaches whichever of the two a build has filled.
    model_ = new engine::ReportGridModel(this);
    paged_ = new engine::PagedReportModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    // A block that cannot be read while scrolling is said once; the grid keeps what it read.
    connect(paged_, &engine::PagedReportModel::readFailed, this, [this](const QString &message) {
        platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    });
    lblHelp = core::namedChild<QLabel>(this, QStringLiteral("lblHelp"),
                                       QStringLiteral("Detailed -> &F1"));
    Label1Tot =
        core::namedChild<QLabel>(this, QStringLiteral("Label1Tot"), QStringLiteral("Total"));
    LblCrtot = core::namedChild<QLabel>(this, QStringLiteral("LblCrtot"), QStringLiteral("0"));
    LblCrtot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Command1 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(GridTrial, &QTableView::doubleClicked, this, [this] { GridTrial_DblClick(); });
    // A table view receives its paint events on the viewport, so the filter that waits for the
    // first paint has to sit there and not on GridTrial itself.
    GridTrial->viewport()->installEventFilter(this);
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(11000), twipsToPixels(7000));
    previewKeys();
}

void FInvStateMent::setInventorySelection(const InventorySelection &selection) {
    selection_ = selection;
}

QString FInvStateMent::heading() const {
    return lblRptMainHead->text();
}

InventorySelection FInvStateMent::currentSelection() const {
    // The stored selection counts only while its heading equals the label's text. If the centre
    // chose "Sales Register" and the label now reads "Sales Statement", the stored one is passed
    // over and the period and codes come from the run-time state.
    if (selection_ && selection_->heading == heading())
        return *selection_;
    const auto &s = rt();
    return {.heading = heading(),
            .from = s.vdReportFrom,
            .to = s.vdReportTo,
            .recordCode = s.vnRecordCode,
            .representative = s.vnRepID,
            .product = s.vnPMCODE};
}

bool FInvStateMent::event(QEvent *e) {
    // The base class handles the event first and its answer is returned, so the activation is
    // observed here without being consumed.
    const bool handled = engine::ReportGridWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void FInvStateMent::Form_Activate() {
    Label1Tot->setText(QStringLiteral("Total "));
    // GridTrial_DblClick clears this flag, so coming back from an opened document does not read
    // the statement again.
    if (!rt().vbRefreshOnActivate)
        return;
    // The alignment and the total caption are put back before the kind's flags are applied. The
    // same window can be given another heading, and it would otherwise keep the centring or the
    // hidden caption of the previous kind.
    lblAsOn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1Tot->show();
    const StatementKind *kind = statementKind(heading());
    if (!kind || !kind->prepares)
        return;
    if (kind->emptyTotal)
        LblCrtot->setText(QString());
    if (kind->hideHelp)
        lblHelp->hide();
    if (kind->hideTotalCaption)
        Label1Tot->hide();
    if (kind->centrePeriod)
        lblAsOn->setAlignment(Qt::AlignCenter);
    if (kind->emptyCaption)
        Label1Tot->setText(QString());
    // A kind marked openerBuilds gets its labels set here and nothing more; its grid waits until
    // the opener calls one of the builder methods.
    if (kind->build && !kind->openerBuilds)
        build(*kind, currentSelection());
}

void FInvStateMent::build(const StatementKind &kind, InventorySelection selection) {
    // The kind can come from a heading passed by the caller, as in buildKind, but the selection
    // given to the builder carries the text of this window's own label.
    selection.heading = heading();
    // A new run number makes a total queued by the previous build stale. The two caches are
    // emptied with it, since sums read for the former period would otherwise be served for the new
    // one.
    ++buildRun_;
    pendingTotals_ = {};
    allocations_.clear();
    repSales_.reset();
    bool built = false;
    // A missing year table or a lost server is said, and the window keeps its last grid.
    engine::runReportBuild(this, [&] {
        // When showPaged returns false the same pass goes on to the whole-grid builder below.
        if (kind.pages && showPaged(kind, selection)) {
            built = true;
            return;
        }
        Statement st = kind.build(rt().voConData, core::YearContext::fromRunTime(), selection,
                                  progressMarks());
        // With keepsGrid the grid, the period label and the total stay as they were, and because
        // built remains false the layout is not redone either.
        if (st.keepsGrid)
            return;
        if (st.period)
            lblAsOn->setText(*st.period);
        // The widths need the column count, so they are worked out before the grid is moved into
        // the model.
        st.grid.setWidthPercents(statementWidthPercents(kind, selection, st.grid.cols()));
        model_->setGrid(std::move(st.grid));
        showModel(GridTrial, model_);
        shown(st.total, st.found);
        built = true;
    });
    if (built)
        layoutControls();
}

bool FInvStateMent::showPaged(const StatementKind &kind, const InventorySelection &selection) {
    // The kind's screen builder is preferred when it has one. build() has already checked pages,
    // so one of the two can be called.
    const PagedStatementBuilder &builder = kind.screen ? kind.screen : kind.pages;
    PagedStatement st = builder(rt().voConData, core::YearContext::fromRunTime(), selection, {});
    // Nothing on the window has changed up to here, which lets build() start over with the other
    // builder.
    if (!st.rows)
        return false;
    if (st.period)
        lblAsOn->setText(*st.period);
    st.layout.widthPercents = statementWidthPercents(kind, selection, st.layout.cols);
    // The source has to be set before canFetchMore is asked below, as the answer must be about the
    // new rows. If they are all read, the total is fetched at once instead of being deferred.
    paged_->setSource(std::move(st.layout), std::move(st.rows));
    showModel(GridTrial, paged_);
    // A result within one block: its aggregate reads no more than the block did.
    if (st.totals && !paged_->canFetchMore()) {
        st.total = st.totals();
        st.totals = {};
    }
    if (!st.totals) {
        shown(st.total, st.found);
        return true;
    }
    // The label is emptied so the previous total does not stand beside the new rows. shown() goes
    // before deferTotals because it can make the window visible, and deferTotals chooses its path
    // by the grid's visibility.
    LblCrtot->clear();
    shown(std::nullopt, st.found);
    deferTotals(std::move(st.totals));
    return true;
}

void FInvStateMent::deferTotals(std::function<std::optional<QString>()> totals) {
    pendingTotals_ = std::move(totals);
    // Resetting the flag lets the next paint post the new total, even if the previous one had
    // already been posted.
    totalsPosted_ = false;
    // A grid on screen asks once it has painted (see eventFilter); a hidden one paints nothing.
    if (!GridTrial->isVisible())
        postTotals();
}

void FInvStateMent::postTotals() {
    // The flag is set before queuing, so further paints do not queue a second reading. The queued
    // call runs from the event loop, after the current paint has returned, and carries the run
    // number of this moment to be compared later.
    totalsPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this, run = buildRun_] { showTotals(run); }, Qt::QueuedConnection);
}

void FInvStateMent::showTotals(quint64 run) {
    // Suppose a total is posted in run 4 and a new build raises buildRun_ to 5: the queued call
    // arrives with 4 and returns without running its query.
    if (run != buildRun_ || !pendingTotals_)
        return;
    // The function is taken out and the member emptied before it runs, so a repaint during the
    // reading finds nothing pending. The explicit reset is needed because a moved-from
    // std::function is not guaranteed to be empty.
    const auto totals = std::move(pendingTotals_);
    pendingTotals_ = {};
    engine::runReportBuild(this, [&] {
        if (const std::optional<QString> total = totals())
            LblCrtot->setText(*total);
    });
}

bool FInvStateMent::eventFilter(QObject *watched, QEvent *e) {
    // The paint is only taken as a signal; the event itself goes on to the base class, so the grid
    // still draws.
    if (e->type() == QEvent::Paint && pendingTotals_ && !totalsPosted_ &&
        watched == GridTrial->viewport())
        postTotals();
    return engine::ReportGridWindow::eventFilter(watched, e);
}

void FInvStateMent::closeEvent(QCloseEvent *e) {
    // A total already waiting in the event queue then fails the run check in showTotals.
    ++buildRun_;
    pendingTotals_ = {};
    engine::ReportGridWindow::closeEvent(e);
}

void FInvStateMent::shown(const std::optional<QString> &total, bool found) {
    // No total leaves the label as it is, which is how the deferred case keeps it empty. Without
    // found the window keeps its size. A window with a parent gets the maximised flag added to its
    // other states, while a top-level one is shown maximised directly.
    if (total)
        LblCrtot->setText(*total);
    if (found && parentWidget() == nullptr)
        showMaximized();
    else if (found)
        setWindowState(windowState() | Qt::WindowMaximized);
}

const engine::ReportTable &FInvStateMent::grid() const {
    // The attached model decides, not the kind: after a failed build the grid may still show the
    // earlier statement, and drill-down has to read the rows on screen.
    if (GridTrial->model() == paged_)
        return *paged_;
    return *model_;
}

void FInvStateMent::PurchStatement(qint64 party, const QDate &from, const QDate &to) {
    InventorySelection sel = currentSelection();
    sel.recordCode = party;
    // The two dates replace the selection's period as a pair; if either is invalid the period from
    // currentSelection stays.
    if (from.isValid() && to.isValid()) {
        sel.from = from;
        sel.to = to;
    }
    if (const StatementKind *kind = statementKind(heading()))
        build(*kind, sel);
}

void FInvStateMent::buildHeading(std::optional<qint64> party) {
    InventorySelection sel = currentSelection();
    // An absent party keeps the code already in the selection, whereas 0 is a value and overwrites
    // it. AreaWiseSales passes its area through the same field. A heading without a StatementKind
    // builds nothing.
    if (party)
        sel.recordCode = *party;
    if (const StatementKind *kind = statementKind(heading()))
        build(*kind, sel);
}

void FInvStateMent::SalesStatement(qint64 party) {
    buildHeading(party);
}

void FInvStateMent::PurchRegister(qint64 party) {
    buildHeading(party);
}

void FInvStateMent::SalesRegister(qint64 party) {
    buildHeading(party);
}

void FInvStateMent::PurchDayBook() {
    buildHeading(std::nullopt);
}

void FInvStateMent::SalDayBook() {
    buildHeading(std::nullopt);
}

void FInvStateMent::buildKind(const QString &kindHeading) {
    if (const StatementKind *kind = statementKind(kindHeading))
        build(*kind, currentSelection());
}

void FInvStateMent::AgeingReceivable() {
    buildKind(QStringLiteral("Receivable Ageing Reports"));
}

void FInvStateMent::AgeingPayable() {
    buildKind(QStringLiteral("Payable Ageing Reports"));
}

void FInvStateMent::DisplayLastBalanceParty(int partyKind, const QDate &asOn) {
    const StatementKind *kind = statementKind(lastBalanceHeading(partyKind));
    if (!kind)
        return;
    InventorySelection sel = currentSelection();
    // Only the end date is replaced; the start date and the codes remain those of the current
    // selection.
    sel.to = asOn;
    build(*kind, sel);
}

void FInvStateMent::buildQuantitative(const QString &mode) {
    InventorySelection sel = currentSelection();
    using Q = InventorySelection::Quantitative;
    // The comparison is exact and case-sensitive, so an unknown mode such as "sumcust" ends as
    // None.
    sel.quantitative = mode == QLatin1String("SumCust")  ? Q::Customer
                       : mode == QLatin1String("SumGrp") ? Q::Group
                       : mode == QLatin1String("SumPrd") ? Q::Product
                                                         : Q::None;
    if (const StatementKind *kind = statementKind(heading()))
        build(*kind, sel);
}

void FInvStateMent::QuantitativeSalesSummary(const QString &mode) {
    buildQuantitative(mode);
}

void FInvStateMent::QuantitativeSalesBillWise(const QString &mode) {
    buildQuantitative(mode);
}

void FInvStateMent::QuantitativeSalesCustomer(const QString &) {
    buildQuantitative(QStringLiteral("SumCust"));
}

void FInvStateMent::AreaWiseSales(qint64 area) {
    buildHeading(area);
}

void FInvStateMent::RepresentPerformance(qint64 representative, qint64 product) {
    InventorySelection sel = currentSelection();
    sel.representative = representative;
    sel.product = product;
    if (const StatementKind *kind = statementKind(heading()))
        build(*kind, sel);
}

const RepProductSales *FInvStateMent::repSales(qint64 product, qint64 representative) {
    // The first request after a build loads the sales with 0 for both codes and keeps the map;
    // later requests just look in it. The returned pointer is valid until the next build resets
    // the map.
    if (!repSales_) {
        const InventorySelection sel = currentSelection();
        repSales_ = repProductSales(rt().voConData, core::YearContext::fromRunTime(), sel.from,
                                    sel.to, 0, 0);
    }
    // The key is representative first and product second, the reverse of this method's parameters.
    const auto found = repSales_->find({representative, product});
    return found == repSales_->end() ? nullptr : &found->second;
}

Money FInvStateMent::RepCreditSales(qint64 product, qint64 representative) {
    const RepProductSales *s = repSales(product, representative);
    return s ? s->credit : Money();
}

Money FInvStateMent::RepCashSales(qint64 product, qint64 representative) {
    const RepProductSales *s = repSales(product, representative);
    return s ? s->cash : Money();
}

Money FInvStateMent::allocated(int vrType, qint64 tranId) {
    // One map is kept for each voucher type and loaded at its first use. A document with nothing
    // allocated is absent from it and gives a zero amount.
    auto it = allocations_.find(vrType);
    if (it == allocations_.end())
        it = allocations_
                 .emplace(vrType, allocatedAgainst(rt().voConData, core::YearContext::fromRunTime(),
                                                   vrType))
                 .first;
    const auto found = it->second.find(tranId);
    return found == it->second.end() ? Money() : found->second;
}

Money FInvStateMent::ReceivedAgainstInvoice(qint64 tranId) {
    return allocated(10, tranId);
}

Money FInvStateMent::PaidAgainstBill(qint64 tranId) {
    return allocated(12, tranId);
}

void FInvStateMent::GridTrial_DblClick() {
    // The flag is cleared before the document opens, so the activation on return finds it off.
    // With no current cell the row passed on is -1, and the kind may be null for an unknown
    // heading.
    rt().vbRefreshOnActivate = false;
    const DrillRequest d =
        statementDrillDown(statementKind(heading()), grid(), GridTrial->currentIndex().row());
    switch (d.target) {
    case StatementDrill::Target::Sales:
    case StatementDrill::Target::SalesReturn:
        openSalesDocument(d);
        break;
    case StatementDrill::Target::Purchase:
        openPurchaseDocument(d);
        break;
    case StatementDrill::Target::Product:
        openProduct(d);
        break;
    case StatementDrill::Target::None:
        break;
    }
}

void FInvStateMent::Command1_Click() {
    // The lower bound of 1 prevents a division by zero. A column 200 wide in a grid 800 wide is
    // reported as 25.
    const int total = std::max(GridTrial->width(), 1);
    for (int c = 0; c < grid().cols(); ++c)
        platform::Messages::inform(QString::number(100.0 * GridTrial->columnWidth(c) / total) +
                                       QStringLiteral("    ------------> ") + QString::number(c),
                                   core::programTitle(), this);
}

void FInvStateMent::layoutControls() {
    const int w = width(), h = height();
    shp->setGeometry(twipsToPixels(25), twipsToPixels(50), w - twipsToPixels(180),
                     h - twipsToPixels(500));
    Image1->setGeometry(twipsToPixels(100), twipsToPixels(100), twipsToPixels(400),
                        twipsToPixels(400));
    // The heading is fitted to its text first, because the period label is placed from its
    // position and width.
    lblRptMainHead->adjustSize();
    lblRptMainHead->move(Image1->geometry().right() + twipsToPixels(100), twipsToPixels(120));
    lblAsOn->setGeometry(
        Image1->x() + lblRptMainHead->x() + lblRptMainHead->width() + twipsToPixels(1000),
        twipsToPixels(160),
        std::max(w - lblRptMainHead->geometry().right() - twipsToPixels(1200), twipsToPixels(1000)),
        twipsToPixels(300));
    const int gridTop = twipsToPixels(600);
    GridTrial->setGeometry(twipsToPixels(100), gridTop, w - twipsToPixels(300),
                           h - twipsToPixels(1350));
    // The row below the grid starts at 600 + (height - 1350) + 180 twips, about 570 above the
    // bottom edge.
    const int under = gridTop + GridTrial->height() + twipsToPixels(180);
    lblHelp->setGeometry(twipsToPixels(10), under, twipsToPixels(2500), twipsToPixels(300));
    const StatementKind *kind = statementKind(heading());
    const bool ageing = kind && kind->ageingTotals;
    Label1Tot->setGeometry(w - twipsToPixels(ageing ? 3200 : 2750), under, twipsToPixels(1100),
                           twipsToPixels(300));
    LblCrtot->setGeometry(ageing ? w - twipsToPixels(1600)
                                 : w - twipsToPixels(450) - twipsToPixels(1500),
                          under, twipsToPixels(1500), twipsToPixels(300));
    if (kind && kind->showTotal)
        LblCrtot->show();
}

} // namespace tarvik::reports::trading::forms
