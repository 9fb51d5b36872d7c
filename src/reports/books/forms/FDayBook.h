#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"

class QLabel;
class QTableView;

namespace tarvik::reports::books::forms {

class LaterFigures;

// The day book of the report period (DayBook.h), built once when the window loads; activation
// only empties the progress panel. The totals and the record count, empty until then, come once
// the first rows are on screen. A double-click on a line opens its voucher. Esc closes.
class FDayBook : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FDayBook(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    void DayBookDetails();
    void ClearGrid();
    void GrdDayBook_DblClick();

    // The rows the grid shows: the blocks of the book read so far.
    const engine::ReportTable &grid() const;

    QLabel *LblHeading = nullptr;
    QLabel *LblTitle = nullptr;
    QTableView *GrdDayBook = nullptr;
    QLabel *lblDrTotal = nullptr;
    QLabel *lblCrTotal = nullptr;
    QLabel *lblBalance = nullptr;
    QLabel *lblRecord = nullptr;

protected:
    void layoutControls() override;

private:
    engine::ReportGridModel *model_;
    engine::PagedReportModel *paged_;
    LaterFigures *later_;
};

} // namespace tarvik::reports::books::forms
