#pragma once

#include "core/ui/FormContracts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/AreaRepSales.h"
#include "reports/trading/InventorySelection.h"
#include "reports/trading/StatementKinds.h"

#include <QDate>
#include <functional>
#include <map>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace tarvik::reports::trading::forms {

// The statement window: one grid for the inventory and sales statements. The kind is the text of
// this window's own heading (lblRptMainHead), so the centre's instance and the program-wide one
// each keep theirs; what activation builds, the column widths and what a double-click opens
// come from the heading's entry in StatementKinds.h. The centre hands its choice over as an
// InventorySelection; the other openers set only the heading, and the window then takes the
// party code and report period of the run-time state.
class FInvStateMent : public engine::ReportGridWindow,
                      public InventoryReportWindow,
                      public core::PartyLastBalanceWindow {
    Q_OBJECT
    Q_INTERFACES(
        tarvik::reports::trading::InventoryReportWindow tarvik::core::ui::PartyLastBalanceWindow)
public:
    explicit FInvStateMent(QWidget *parent = nullptr);

    void setInventorySelection(const InventorySelection &selection) override;

    // Activation: "Total " always; with vbRefreshOnActivate the heading's builder runs.
    Q_INVOKABLE void Form_Activate();
    // Double-click: clears vbRefreshOnActivate, then opens the row's document or product.
    Q_INVOKABLE void GridTrial_DblClick();
    // One message per column with its width as a share of the grid's.
    void Command1_Click();

    // The builders by their names, on this window's heading.
    Q_INVOKABLE void PurchStatement(qint64 party, const QDate &from, const QDate &to);
    Q_INVOKABLE void SalesStatement(qint64 party);
    Q_INVOKABLE void PurchRegister(qint64 party);
    Q_INVOKABLE void SalesRegister(qint64 party);
    Q_INVOKABLE void PurchDayBook();
    Q_INVOKABLE void SalDayBook();
    Q_INVOKABLE void AgeingReceivable();
    Q_INVOKABLE void AgeingPayable();
    // The account explorer's last balances of the customers (0) or suppliers (1) as on `asOn`.
    void DisplayLastBalanceParty(int partyKind, const QDate &asOn) override;

    // The quantitative analyses by mode ("SumCust", "SumGrp", "SumPrd"), the area-wise sales of
    // an area (0 = all) and the performance of a representative (0 = all) and product.
    Q_INVOKABLE void QuantitativeSalesSummary(const QString &mode);
    Q_INVOKABLE void QuantitativeSalesBillWise(const QString &mode);
    Q_INVOKABLE void QuantitativeSalesCustomer(const QString &mode);
    Q_INVOKABLE void AreaWiseSales(qint64 area);
    Q_INVOKABLE void RepresentPerformance(qint64 representative, qint64 product);

    // A representative's credit (MODE '1') and cash (MODE '0') sales of a product in the report
    // period, read once per build with one grouped statement.
    platform::Money RepCreditSales(qint64 product, qint64 representative);
    platform::Money RepCashSales(qint64 product, qint64 representative);

    // The amount allocated against a sales invoice or purchase bill of the year, read once per
    // build with one grouped statement.
    platform::Money ReceivedAgainstInvoice(qint64 tranId);
    platform::Money PaidAgainstBill(qint64 tranId);

    QString heading() const;
    // The grid as shown: the whole grid of a short report, or the rows of a long one read so far.
    const engine::ReportTable &grid() const;
    // What the next build uses: the centre's selection when it names this heading, else the
    // run-time state's party and period.
    InventorySelection currentSelection() const;

    QTableView *GridTrial = nullptr;
    QLabel *lblRptMainHead = nullptr;
    QLabel *lblAsOn = nullptr;
    QLabel *lblHelp = nullptr;
    QLabel *Label1Tot = nullptr;
    QLabel *LblCrtot = nullptr;
    QPushButton *Command1 = nullptr;
    QFrame *shp = nullptr;
    QLabel *Image1 = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void layoutControls() override;

private:
    void build(const StatementKind &kind, InventorySelection selection);
    // A long statement: the first block now, the rest as the grid scrolls.
    // False when the kind's paged builder leaves the selection to its whole-grid builder.
    bool showPaged(const StatementKind &kind, const InventorySelection &selection);
    // The total label and the maximised window of a build that found documents.
    void shown(const std::optional<QString> &total, bool found);
    // The total of a long statement, read once the grid has painted its first screen; the label
    // stays empty until then. A later build or closing the window drops it unread.
    void deferTotals(std::function<std::optional<QString>()> totals);
    void postTotals();
    void showTotals(quint64 run);
    // The heading's builder on the current selection, for one party when given.
    void buildHeading(std::optional<qint64> party);
    void buildKind(const QString &kindHeading);
    platform::Money allocated(int vrType, qint64 tranId);
    const RepProductSales *repSales(qint64 product, qint64 representative);
    void buildQuantitative(const QString &mode);

    engine::ReportGridModel *model_;
    engine::PagedReportModel *paged_;
    std::optional<InventorySelection> selection_;
    quint64 buildRun_ = 0; // one more at each build and close
    std::function<std::optional<QString>()> pendingTotals_;
    bool totalsPosted_ = false;
    std::map<int, std::map<qint64, platform::Money>> allocations_;
    std::optional<std::map<RepProductKey, RepProductSales>> repSales_;
};

} // namespace tarvik::reports::trading::forms
