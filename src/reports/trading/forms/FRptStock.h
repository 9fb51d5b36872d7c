#pragma once

#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/InventorySelection.h"
#include "reports/trading/StockReports.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace tarvik::reports::trading::forms {

// The stock report window: one grid in which the report its heading names is built
// (StockReports.h). Openers write the heading and the period line and show it; the inventory
// report centre also hands over its selection, others leave the run-time state. While
// vbRefreshOnActivate is set, each activation builds the report again; a double-click opens the
// line's product, sales or purchase document or transfer and clears the flag. Each instance keeps
// its own heading: it takes vsStatementCaption when it is shown, not afterwards.
class FRptStock : public engine::ReportGridWindow, public InventoryReportWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::reports::trading::InventoryReportWindow)
public:
    explicit FRptStock(QWidget *parent = nullptr);

    void setInventorySelection(const InventorySelection &selection) override;

    // The activation: builds the report of the heading while vbRefreshOnActivate is set.
    void Form_Activate();
    QString heading() const;
    // The grid as built: the whole grid of a short report; the stock register, whose grid reads
    // its rows as it scrolls, read again from the start (tests).
    const engine::ReportGrid &grid() const;

    Q_INVOKABLE void Stock_RegisterNew();
    Q_INVOKABLE void StockPosition(int mGrpWise);
    Q_INVOKABLE void ProductNeverSold();
    Q_INVOKABLE void PriceList();
    Q_INVOKABLE void ProductBoom(int MGroupWise);

    // Double-click on a grid row.
    void GridTrial_DblClick(int row);

    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QTableView *GridTrial = nullptr;
    QLabel *Label1Tot = nullptr;
    QLabel *LblCrtot = nullptr;
    QLabel *lblHelp = nullptr;
    QFrame *shp = nullptr;
    QLineEdit *txtGrp = nullptr;

protected:
    void layoutControls() override;
    void activated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;

private:
    void ConsolidatedStock(qint64 code, bool groupWise);
    void GroupWiseSales();
    void StockTransferList(TransferDirection direction);
    // The centre's selection when it was handed over for this heading, else the run-time state's
    // period, code and grouping.
    InventorySelection selectionFor(const QString &heading) const;
    // Runs a builder and shows its grid in the report's layout; a database error is said and the
    // grid keeps what it showed.
    template <typename Build> void present(StockReport report, Build &&build);
    // Shows the rows `makeRows` gives in the paged grid, read as it scrolls; a database error is
    // said and the grid keeps what it showed.
    template <typename Rows> void presentPaged(const engine::ReportLayout &layout, Rows &&makeRows);
    // The stock position, consolidated stock or products never sold in the paged grid.
    void presentSummary(StockReport report, const InventorySelection &sel);

    engine::ReportGridModel *model_ = nullptr;
    engine::PagedReportModel *paged_ = nullptr; // the register and the stock summaries
    std::shared_ptr<engine::ReportRowSource> pagedRows_;
    mutable engine::ReportGrid whole_;
    std::optional<InventorySelection> selection_;
};

} // namespace tarvik::reports::trading::forms
