#pragma once

#include "core/ui/FormContracts.h"
#include "reports/books/CashBooks.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"

#include <functional>

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

// The window the three cash windows share (FCashSummary, FCashBook, FCheckList): the heading
// with the period beside it, the grid GridTrial and the closing caption under it. Activation
// relabels the period, gives the grid the focus and rebuilds while vbRefreshOnActivate holds;
// Esc closes.
class CashBookWindow : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    // The rows the grid shows: a whole book, or the blocks of a paged one read so far.
    const engine::ReportTable &grid() const;

    // What the window does when it becomes the active one.
    void Form_Activate();
    // Builds again over the report period its opener set.
    void buildFromRequest() override { generate(); }

    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QTableView *GridTrial = nullptr;
    QLabel *lblClosingBalance = nullptr;

protected:
    // `heading`: the heading as the window loads; `layoutHeading`: the one it takes at every
    // layout.
    CashBookWindow(const QString &name, const QString &caption, const QString &heading,
                   const QString &layoutHeading, QWidget *parent);

    // The window's build; nothing by default.
    virtual void generate() {}
    // Builds the window's book over the report period with the opening included: the progress
    // panel gets a "|" a row (up to 310) and is emptied around the build; the grid, closing
    // caption and vsBalanceSide take the result. A database fault is shown and the window kept.
    using Builder = std::function<CashBook(const platform::Db &, const core::YearContext &,
                                           const CashBookRequest &)>;
    void buildBook(const Builder &builder);
    // The same for a long book read in blocks as the grid scrolls (no progress: the first block
    // shows at once); the closing caption, empty until then, from `closing` once the first rows
    // are on screen.
    using PagedBuilder = std::function<PagedCashBook(
        const platform::Db &, const core::YearContext &, const CashBookRequest &)>;
    using Closing =
        std::function<std::optional<QString>(const platform::Db &, const core::YearContext &,
                                             const CashBookRequest &, const PagedCashBook &)>;
    void buildPagedBook(const PagedBuilder &builder, const Closing &closing);

    void activated() override { Form_Activate(); }
    void layoutControls() override;

    engine::ReportGridModel *model_;
    engine::PagedReportModel *paged_;
    LaterFigures *later_;

private:
    // The book's request over the report period, the opening included.
    CashBookRequest bookRequest(bool withProgress);
    // vsBalanceSide and the closing caption from a book built.
    void tookBook(const QString &balanceSide, const std::optional<QString> &closingCaption);

    QString heading_;
};

} // namespace tarvik::reports::books::forms
