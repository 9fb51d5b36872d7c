#pragma once

#include "reports/books/forms/BookWindowParts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/InventorySelection.h"
#include "reports/trading/RepresentativeReports.h"

#include <optional>

class QFrame;
class QLabel;
class QTableView;

namespace tarvik::reports::trading::forms {

// The representative report window: "Summary", "Area Wise" or "Area Wise Summary" of one
// representative, built when the window is first shown and again whenever the centre hands it a
// new selection (else from the run-time state). "Summary" and "Area Wise" read their customers in
// blocks as the grid scrolls, and their totals once the first rows have painted. Each activation
// rewrites the period line; Alt+P prints the report it shows as a plain-text listing (read whole);
// Esc unloads it so that the next request builds afresh. No drill-down.
class FRptRepresent : public engine::ReportGridWindow, public InventoryReportWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::reports::trading::InventoryReportWindow)
public:
    explicit FRptRepresent(QWidget *parent = nullptr);

    void setInventorySelection(const InventorySelection &selection) override;

    void BuildRepresentReport();
    // Alt+P: the listing of the report shown, to the listing file or the printer.
    void printListing();

    const engine::ReportTable &grid() const;
    const engine::ReportGrid &totals() const { return totalsModel_->grid(); }

    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QTableView *GridTrial = nullptr;
    QTableView *GrdTotal = nullptr;
    QLabel *Label1Tot = nullptr;
    QLabel *LblCrtot = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void layoutControls() override;
    void escape() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    void activated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;

private:
    RepresentativeSelection selection() const;
    void Form_Activate();

    engine::ReportGridModel *model_ = nullptr;
    engine::PagedReportModel *paged_ = nullptr;
    engine::ReportGridModel *totalsModel_ = nullptr;
    books::forms::LaterFigures *laterTotals_ = nullptr;
    std::optional<InventorySelection> handedOver_;
    std::optional<RepresentativeSelection> built_;
    RepresentativeReport report_ = RepresentativeReport::None;
};

} // namespace tarvik::reports::trading::forms
