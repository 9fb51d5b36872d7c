#pragma once

#include "core/ui/FormContracts.h"
#include "reports/final/ProfitLossAccount.h"
#include "reports/final/forms/StatementWindow.h"

namespace tarvik::reports::final::forms {

// "Trading And Profit & Loss A/c" of the period vdReportFrom..vdReportTo from this session's
// "P&L" GEN_TRIAL rows (the hub builds them before showing the window). Every build, condensed
// (on loading) or detailed (Alt+F1), rewrites the session's P_L row; Print writes the session's
// TRIAL rows and runs ProfitLoss.rpt.
class FProfitLoss : public StatementWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FProfitLoss(QWidget *parent = nullptr);

    // Built again from the trial balance rows its opener built.
    void buildFromRequest() override { buildAgain(); }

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
