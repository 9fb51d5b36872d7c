/*
 * Shows sales invoices under category headings in a paged grid and opens an invoice from its row.
 * A selection becomes criteria, the criteria become a row source, and the model and rows_ share
 * that source: the model pages through it for the screen, while grid() reads it whole. A
 * double-click asks the model for the row's invoice number and passes it to the travel bill opener
 * first, then to the sales window.
 */
#include "reports/trading/forms/FRptCataGory.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/trading/forms/ReportBuild.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;

FRptCataGory::FRptCataGory(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FRptCataGory"),
                             QStringLiteral("Sales Catagory Wise Details"));
    shp = books::forms::frameShape(this);
    Image1 = core::namedChild<QLabel>(this, QStringLiteral("Image1"));
    lblRptMainHead = books::forms::headingLabel(this, QStringLiteral("lblRptMainHead"),
                                                QStringLiteral("Sales Category Wise Details"));
    lblAsOn = core::namedChild<QLabel>(this, QStringLiteral("lblAsOn"));
    model_ = new engine::PagedReportModel(this);
    GridTrial = addGrid(QStringLiteral("GridTrial"), model_);
    // The model announces a failed read by signal, so the message is shown from here and not by
    // the code that asked for the rows.
    connect(model_, &engine::PagedReportModel::readFailed, this, [this](const QString &message) {
        platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    });
    connect(GridTrial, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { GridTrial_DblClick(index.row()); });
    setMinimumTwips(10725, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
}

void FRptCataGory::setInventorySelection(const InventorySelection &selection) {
    SalesCatagoryReport(SalesCategoryCriteria::fromSelection(selection));
}

void FRptCataGory::SalesCatagoryReport(const SalesCategoryCriteria &criteria) {
    // A database error is said and the grid keeps what it showed.
    if (engine::runReportBuild(this, [&] {
            // The new source is made before any member changes. If this call throws, model_ and
            // rows_ both still hold the previous report.
            auto rows = salesCategoryRows(rt().voConData, core::YearContext::fromRunTime(),
                                          criteria, progressMarks());
            // The model gets its copy of the pointer before the move below empties the local one;
            // the other order would hand it a null source.
            model_->setSource(salesCategoryLayout(), rows);
            rows_ = std::move(rows);
        }))
        GridTrial->setFocus();
}

void FRptCataGory::Form_Activate() {
    // The period comes from the session and not from the criteria, so the session dates must be
    // set before the window is activated.
    const auto &s = rt();
    lblAsOn->setText(QStringLiteral(" As on ") + platform::dates::toDisplay(s.vdReportFrom) +
                     QStringLiteral(" To ") + platform::dates::toDisplay(s.vdReportTo));
    GridTrial->setFocus();
}

void FRptCataGory::GridTrial_DblClick(int row) {
    // Rows without an invoice give an empty number and end the click. A true result from
    // openTravelBill ends it too, so the sales window is tried only after a false one.
    const QString number = salesCategoryInvoiceAt(*model_, row);
    if (number.isEmpty() || core::openTravelBill(10, number))
        return;
    const QString name = QStringLiteral("FSales");
    // The cast gives null both for a missing window and for one that is no SalesDocumentWindow, so
    // one test covers both.
    auto *sales = qobject_cast<core::SalesDocumentWindow *>(core::GetFormByName(name));
    if (!sales)
        return;
    // The document is loaded before the window is shown.
    sales->DisplaySalesDetails(number, 10);
    core::showRegisteredForm(name);
}

const engine::ReportGrid &FRptCataGory::grid() const {
    // Each call reads the rows again into the same member, so a reference from an earlier call
    // sees the new content. Before the first successful build rows_ is null and the result is an
    // empty grid.
    whole_ = rows_ ? engine::gridOf(model_->layout(), *rows_) : engine::ReportGrid();
    return whole_;
}

void FRptCataGory::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    lblRptMainHead->setText(QStringLiteral("Sales Category Wise Details"));
    shp->setGeometry(px(25), px(50), w - px(180), h - px(500));
    Image1->setGeometry(px(100), px(100), px(400), px(400));
    // The label is sized after its text is set, so its width fits the words, and is then placed
    // just right of the image.
    lblRptMainHead->adjustSize();
    lblRptMainHead->move(Image1->geometry().right() + px(100), px(120));
    GridTrial->setGeometry(px(100), px(600), w - px(300), h - px(1350));
    // Needs the grid's new geometry from the line above. Starting 5000 twips left of the grid's
    // right edge with that same width makes both right edges meet.
    lblAsOn->setGeometry(GridTrial->x() + GridTrial->width() - px(5000), px(160), px(5000),
                         px(300));
    lblAsOn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace tarvik::reports::trading::forms
