#pragma once

#include "reports/engine/ReportGridWindow.h"

#include <functional>

class QPushButton;

namespace tarvik::reports::final::forms {

// The shell the profit and loss account and the balance sheet share: heading, date caption, the
// account grid GridTrial with the totals strip GrdTotal under it, the view hint and the two total
// labels. The first showing builds the condensed view; buildAgain() builds it afresh for a new
// request.
// Esc unloads the window. In the detailed view a double-click on an account line opens it in
// FNomRecord (columns 0 and 1 the left account, 2 and beyond the right one).
class StatementWindow : public engine::ReportGridWindow {
    Q_OBJECT
public:
    StatementWindow(const QString &name, const QString &title, const QList<double> &percents,
                    QWidget *parent = nullptr);

    void GridTrial_DblClick(int row, int col);
    const engine::ReportGrid &grid() const { return grid_->grid(); }
    const engine::ReportGrid &totalsGrid() const { return totals_->grid(); }

    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QTableView *GridTrial = nullptr;
    QTableView *GrdTotal = nullptr;
    QLabel *lblHelp = nullptr;
    QLabel *LblDrtot = nullptr;
    QLabel *LblCrtot = nullptr;
    QPushButton *cmdPrint = nullptr;

protected:
    // The window's own build on first showing (the condensed view).
    virtual void load() = 0;
    // The condensed view built afresh from what the opener left (a window shown again by name).
    void buildAgain();
    void escape() override;
    void layoutControls() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

    // Runs a build over copies of the two grids and shows them, also when the build fails part
    // way (its reason shown); false then.
    bool build(const std::function<void(engine::ReportGrid &, engine::ReportGrid &)> &step);
    void showFault(const QString &text);

    engine::ReportGridModel *grid_;
    engine::ReportGridModel *totals_;

private:
    QList<double> percents_;
    bool loaded_ = false;
    bool placed_ = false;
};

} // namespace tarvik::reports::final::forms
