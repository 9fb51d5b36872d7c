#pragma once

#include "reports/final/ProfitLossAccount.h"
#include "reports/final/forms/StatementWindow.h"

namespace tarvik::reports::final::forms {

// "Trading And Profit & Loss A/c" of the period vdReportFrom..vdReportTo from this session's
// "P&L" GEN_TRIAL rows (the hub builds them before showing the window). Every build, condensed
// (on loading) or detailed (Alt+F1), rewrites the session's P_L row; Print writes the session's
// TRIAL rows and runs ProfitLoss.rpt.
class FProfitLoss : public StatementWindow {
    Q_OBJECT
public:
    explicit FProfitLoss(QWidget *parent = nullptr);

    void ProfitLossSummary();
    void ProfitLossDetails();
    void cmdPrint_Click();

    QLabel *Label1Tot = nullptr;
    QLabel *Label2Tot = nullptr;

protected:
    void load() override { ProfitLossSummary(); }
    void rebuild() override;
    void layoutControls() override;

private:
    void buildAccount(bool condensed);
};

} // namespace tarvik::reports::final::forms
