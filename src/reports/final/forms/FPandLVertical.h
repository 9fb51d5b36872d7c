#pragma once

#include "core/ui/FormContracts.h"
#include "reports/final/MonthWiseProfitLoss.h"
#include "reports/final/forms/StatementWindow.h"

namespace tarvik::reports::final::forms {

// "Month Wise P&L Analysis Statement": the year's profit and loss with a column per month, the
// condensed view on opening, the detailed one after Alt+F1. "&Preview" fills this session's
// Ledger rows, previews CrptPandLMonthwise.rpt and unloads the window; Esc unloads it. A build
// that fails says why and leaves the window open.
class FPandLVertical : public StatementWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FPandLVertical(QWidget *parent = nullptr);

    // Built again from the trial balance rows its opener built.
    void buildFromRequest() override { buildAgain(); }

    Q_INVOKABLE void PandLVerticalSummary();
    Q_INVOKABLE void PandLVerticalDetails();
    void cmdReport_Click();

    int printRows() const { return printRows_; }
    bool ready() const { return ready_; }

    QLabel *Label1Tot = nullptr;
    QLabel *Label2Tot = nullptr;
    QPushButton *cmdReport = nullptr;

protected:
    void load() override { PandLVerticalSummary(); }
    void rebuild() override;
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;

private:
    void buildView(bool condensed);

    int printRows_ = 0;
    bool ready_ = true;
};

} // namespace tarvik::reports::final::forms
