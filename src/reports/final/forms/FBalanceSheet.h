#pragma once

#include "core/ui/FormContracts.h"
#include "reports/final/BalanceSheet.h"
#include "reports/final/forms/StatementWindow.h"

namespace tarvik::reports::final::forms {

// "Balance Sheet" as at vdReportTo: loading rebuilds this session's plain GEN_TRIAL rows and
// stores their net result in P_L (an open FProfitLoss is left as it is), then shows the condensed
// sheet; Alt+F1 switches to the detailed one. The Print button has no action.
class FBalanceSheet : public StatementWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FBalanceSheet(QWidget *parent = nullptr);

    // Built again from the trial balance rows its opener built.
    void buildFromRequest() override { buildAgain(); }

    void InstantBalanceSheetSummary();
    void InstantBalanceSheetDetails();

protected:
    void load() override;
    void rebuild() override;

private:
    void buildSheet(bool condensed);
};

} // namespace tarvik::reports::final::forms
