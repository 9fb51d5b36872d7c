/*
 * Shows the day book in two stages: rows go on screen from a paged model, and the totals and
 * record count are worked out afterwards in scheduled work. Each build first swaps in a blank
 * plain grid, then the paged model once its source is ready; grid() follows whichever of the two
 * the view holds. The period, customer choice and balance side come from the shared run-time
 * state, and the balance side is written back there.
 */
#include "reports/books/forms/FDayBook.h"

#include "reports/books/forms/BookWindowParts.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"
#include "reports/books/BookGrids.h"
#include "reports/books/DayBook.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <algorithm>

namespace tarvik::reports::books::forms {

using core::rt;
using core::twipsToPixels;

FDayBook::FDayBook(QWidget *parent) : engine::ReportGridWindow(parent) {
    nameWindow(this, QStringLiteral("FDayBook"), QStringLiteral("DayBook"));
    LblHeading = headingLabel(this, QStringLiteral("LblHeading"), QStringLiteral(" Day Book"));
    LblTitle = core::namedChild<QLabel>(this, QStringLiteral("LblTitle"));
    model_ = new engine::ReportGridModel(this);
    paged_ = pagedModel(this);
    GrdDayBook = addGrid(QStringLiteral("GrdDayBook"), model_);
    later_ = new LaterFigures(this, GrdDayBook);
    lblDrTotal = core::namedChild<QLabel>(this, QStringLiteral("lblDrTotal"), QStringLiteral("0"));
    lblCrTotal = core::namedChild<QLabel>(this, QStringLiteral("lblCrTotal"), QStringLiteral("0"));
    lblBalance = core::namedChild<QLabel>(this, QStringLiteral("lblBalance"), QStringLiteral("0"));
    for (QLabel *total : {lblDrTotal, lblCrTotal, lblBalance})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRecord = core::namedChild<QLabel>(this, QStringLiteral("lblRecord"),
                                         QStringLiteral("0 Records Found"));
    connect(GrdDayBook, &QTableView::doubleClicked, this, [this] { GrdDayBook_DblClick(); });
    setMinimumTwips(9765, 5000);
    resize(twipsToPixels(12000), twipsToPixels(7000));
    previewKeys();
    // Building comes last because DayBookDetails reads the label texts and uses both models and
    // later_, which must all exist by then.
    DayBookDetails();
}

void FDayBook::ClearGrid() {
    // The row count is taken from the model still in view, so clearing a grid of 40 rows gives 40
    // blank ones.
    engine::ReportGrid g(9, grid().rows());
    g.setFormatString(dayBookFormat());
    g.setWidthPercents({10, 10, 10, 35, 10, 10, 12, 0, 0});
    model_->setGrid(std::move(g));
    showModel(GrdDayBook, model_);
}

void FDayBook::buildFromRequest() {
    // Totals of an earlier request are not kept for a period without a line.
    for (QLabel *total : {lblDrTotal, lblCrTotal, lblBalance})
        total->setText(QStringLiteral("0"));
    lblRecord->setText(QStringLiteral("0 Records Found"));
    DayBookDetails();
}

void FDayBook::DayBookDetails() {
    auto &s = rt();
    s.vbWithOpening = true;
    ClearGrid();
    // A period without a line leaves the totals shown before, as the whole book does.
    const QStringList shown{lblDrTotal->text(), lblCrTotal->text(), lblBalance->text(),
                            lblRecord->text()};
    // Puts back four texts in the order they were saved: debit, credit, balance, records. A
    // shorter list would break the fixed indexes.
    const auto restore = [this](const QStringList &texts) {
        lblDrTotal->setText(texts.at(0));
        lblCrTotal->setText(texts.at(1));
        lblBalance->setText(texts.at(2));
        lblRecord->setText(texts.at(3));
    };
    // Dropped before the labels are blanked, so that figures due from an earlier build do not land
    // on this one.
    later_->drop();
    restore({{}, {}, {}, {}});
    // Qt stacks override cursors, so each way out of this method has to restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const platform::Db db = s.voConData;
        const auto year = core::YearContext::fromRunTime();
        const DayBookRequest request{s.vdReportFrom, s.vdReportTo, s.vsBalanceSide,
                                     s.vbExtCustomer};
        PagedDayBook book = pagedDayBookRows(db, year, request);
        // The side held in the book goes back to the shared state, where the next request picks it
        // up.
        s.vsBalanceSide = book.balanceSide;
        LblTitle->setText(book.title);
        // The layout and rows are moved out here, before the book itself is moved into the
        // scheduled work below; that work must not expect to find them.
        paged_->setSource(std::move(book.book.layout), std::move(book.book.rows));
        showModel(GrdDayBook, paged_);
        // Everything but the window is captured by value, because the locals are gone by the time
        // this runs.
        later_->schedule([db, year, request, book = std::move(book), shown, restore] {
            // The captured book is const inside the lambda, so the figures are filled into a copy.
            PagedDayBook figures = book;
            dayBookFigures(db, year, request, figures);
            // With no totals, the first three saved texts return; the record text is appended as
            // the fourth, the one restore reads at index 3.
            QStringList texts = figures.totals
                                    ? QStringList{figures.totals->debit, figures.totals->credit,
                                                  figures.totals->balance}
                                    : shown.mid(0, 3);
            restore(texts << figures.records);
        });
    } catch (const platform::UserError &e) {
        // A missing year table or a lost server: said, and the window stays open.
        QApplication::restoreOverrideCursor();
        // Brings back the texts blanked above, since the scheduled work that would have filled
        // them may never have been set up.
        restore(shown);
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    QApplication::restoreOverrideCursor();
    layoutControls();
}

const engine::ReportTable &FDayBook::grid() const {
    // The view's own model decides, so callers read the same rows the user sees, even between
    // ClearGrid and the switch to the paged model.
    if (GrdDayBook->model() == paged_)
        return *paged_;
    return *model_;
}

void FDayBook::GrdDayBook_DblClick() {
    const int row = GrdDayBook->currentIndex().row();
    if (row < 1)
        return;
    drillDown(DrillDownVariant::DayBook, gridRowTexts(grid(), row));
}

void FDayBook::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    LblHeading->setGeometry(px(500), px(60), px(3000), px(400));
    // At a window width of 12000 twips the title starts at 4000 and is 4500 wide, so it ends at
    // 8500, short of the record count at 9800.
    LblTitle->setGeometry(w - px(8000), px(100), std::max(w - px(3000), px(1000)) / 2, px(300));
    GrdDayBook->setGeometry(0, LblHeading->geometry().bottom() + px(60), w - px(150), h - px(1250));
    // Needs the heading and grid placed first, as it adds their heights to the two 60-twip gaps.
    // With a height of 7000 twips that is 400 + 5750 + 120 = 6270, about the grid's lower edge.
    const int under = LblHeading->height() + GrdDayBook->height() + px(120);
    lblRecord->setGeometry(w - px(2200), px(100), px(2000), px(300));
    lblDrTotal->setGeometry(w - px(4100), under, px(1150), px(300));
    lblCrTotal->setGeometry(w - px(2900), under, px(1150), px(300));
    lblBalance->setGeometry(w - px(1500), under, px(1300), px(300));
}

} // namespace tarvik::reports::books::forms
