#pragma once

#include "reports/final/InstantTrialEntry.h"
#include "reports/final/forms/StatementWindow.h"

#include <functional>
#include <optional>

class QFrame;
class QLineEdit;
class QTabWidget;

namespace tarvik::reports::final::forms {

// The instant trial balance: an entry tab where balances are typed by hand against picked
// accounts and parties and saved as the company's one set (INSTANT_TRIAL), and the report area
// PctRpt that shows the instant profit and loss account and balance sheet built from that set.
// Opening it asks for the right "11.03"; a save replaces the set whole or leaves it as it was.
class FEntryTrialBalance : public StatementWindow {
    Q_OBJECT
public:
    explicit FEntryTrialBalance(QWidget *parent = nullptr);

    Q_INVOKABLE void MenuPLSumm();
    Q_INVOKABLE void InstantProfitLossSummary();
    Q_INVOKABLE void InstantProfitLossDetails();
    Q_INVOKABLE void InstantBalanceSheetSummary();
    Q_INVOKABLE void InstantBalanceSheetDetails();
    Q_INVOKABLE void ClearTrialGrid();
    Q_INVOKABLE void TotalTrialGrid();

    void BtnHGrd_Click();
    void BtnSave_Click();
    void BtnCancel_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void GridTrial_DoubleClick();
    // Places the editor over the grid's current cell and gives it the focus.
    void txtPositionOthers(QLineEdit *editor, QTableView *grid);

    InstantTrialEntry &entry() { return entry_; }
    bool reportShown() const;

    QTabWidget *SSTab1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QLineEdit *txtDesc = nullptr;
    QTableView *Grd = nullptr;
    QLineEdit *txtGrd = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *lblDr = nullptr;
    QLabel *lblCr = nullptr;
    QLabel *lblDiff = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QFrame *PctRpt = nullptr;
    QLabel *Image1 = nullptr;

    bool mFromReport = false;
    bool mGridReset = false;
    bool mSummaryView = true;

protected:
    void load() override;
    void escape() override { BtnCancel_Click(); }
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void enterCurrentCell();
    // The account lookup, shown modal when it has rows; false when nothing was shown.
    bool openLookup();
    // The saved set; none when it is empty or could not be read (the reason shown).
    std::optional<InstantTrialSet> savedSet();
    void placeEditor(InstantTrialEntry::Placement placement);
    void editorKey(QKeyEvent *event, bool &used);
    void showTotals();
    void showReport(bool shown);
    void profitLoss(bool condensed);
    void balanceSheet(bool condensed);
    // Builds a statement into the report grids under its heading; the step gives the date
    // caption (none for an empty set).
    using StatementStep =
        std::function<std::optional<QString>(engine::ReportGrid &, engine::ReportGrid &)>;
    void showStatement(const QString &heading, bool condensed, const StatementStep &step);
    // The builder the heading and the flag name (Alt+F1 and the Cancel after an edit).
    void rebuildShown(bool summary);

    InstantTrialEntry entry_;
    bool fillingEditor_ = false;
    bool rightChecked_ = false;
};

} // namespace tarvik::reports::final::forms
