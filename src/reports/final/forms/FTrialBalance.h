#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/final/TrialBalanceGrid.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarvik::reports::final::forms {

// The controls of the trial balance window, built once for it and once for its empty twin FReport.
struct TrialBalanceControls {
    void build(engine::ReportGridWindow *form, engine::ReportGridModel *model);
    // The places and sizes of the window's resize step.
    void placeControls(QWidget *form);

    QLabel *lblRptMainHead = nullptr;
    QComboBox *cmbTypeOpp = nullptr;
    QPushButton *BtnRefresh = nullptr;
    QCheckBox *ChkZero = nullptr;
    QTableView *GridTrial = nullptr;
    QLabel *lblHelp = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LblDrtot = nullptr;
    QLabel *LblCrtot = nullptr;
    QLabel *lblDifference = nullptr;
    QPushButton *cmdPrint = nullptr;
    QLabel *lblDr = nullptr;
    QLabel *lblCr = nullptr;
};

// "Trial Balance": the opening (cmRptType 1) or closing (2) trial balance from the balance rows,
// condensed per group or detailed per account (Alt+F1). Loading rebuilds this session's plain
// GEN_TRIAL rows; Print writes this session's TRIAL rows and runs TrialBal.rpt; a double-click on
// an account of the detailed closing view opens it in FNomRecord. Esc hides the window.
class FTrialBalance : public engine::ReportGridWindow,
                      public TrialBalanceControls,
                      public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FTrialBalance(QWidget *parent = nullptr);

    // Builds again from the balance rows as they stand, for the report type set.
    void buildFromRequest() override;

    int cmRptType = 1;

    // Rebuilds this session's GEN_TRIAL rows: "P&L" with the period and profit centre given, any
    // other mode as at vdReportTo. A failure is shown with its reason; false then.
    bool UpdateTrialBalance(const QString &mode, const QString &profitCentre,
                            const QDate &from = {}, const QDate &to = {});
    void FillTrialGrid();
    void BtnRefresh_Click() { FillTrialGrid(); }
    void cmdPrint_Click();
    void GridTrial_DblClick(int row);

    const engine::ReportGrid &grid() const { return model_->grid(); }
    const TrialTotals &totals() const { return totals_; }

protected:
    void escape() override { hide(); }
    void rebuild() override { FillTrialGrid(); }
    void layoutControls() override { placeControls(this); }
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void load();
    void currentCellChanged(const QModelIndex &current, const QModelIndex &previous);

    engine::ReportGridModel *model_;
    TrialTotals totals_;
    QDate filledDate_; // the balance date of the last fill, which the print names
    bool loaded_ = false;
};

// "Report": the trial balance window's controls without any behaviour (the developer panel's
// "Report" button shows it).
class FReport : public engine::ReportGridWindow, public TrialBalanceControls {
    Q_OBJECT
public:
    explicit FReport(QWidget *parent = nullptr);

protected:
    void layoutControls() override { placeControls(this); }
    bool previewKey(QObject *, QKeyEvent *) override { return false; }
};

} // namespace tarvik::reports::final::forms
