#pragma once

#include "trading/purchase/MultiOrderPurchase.h"
#include "trading/purchase/PurchaseWindow.h"

#include <QHash>
#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// "Multiple Purchase Details": the purchase window in invoice mode that takes every open order of
// the supplier dated DateFrom..DateTo into its lines. Choosing the supplier (or Enter in DateTo)
// replaces the lines with those orders' lines; each line remembers its order, that order's folder
// and the order line's amount, and the ties follow the grid rows as lines are removed or
// inserted. A reset or a new selection forgets every tie, so a line typed later has none.
class MultiOrderPurchaseWindow : public PurchaseWindow {
public:
    MultiOrderPurchaseWindow(PurchaseContext context, PurchaseWindowPorts ports);

    // Per grid row (element 0 unused): the order the line came from, its folder and the amount of
    // the order line of its product; none until an order is taken or an invoice loaded.
    std::optional<std::vector<qint64>> LineOrderTranId;
    std::optional<std::vector<QString>> LineFolderNo;
    std::optional<std::vector<platform::Money>> LineOrderAmount; // the base's per-row map unused
    int NextOrderLineRow = 1;

    void ClearPurchaseForm() override;
    void CalCulateTotalPurchase() override;
    bool CmdSave_Click() override;
    PurchaseRecord gatherRecord() const override;
    void TranID_Change() override;
    bool CmdDelete_Click() override;
    // A bill number that any supplier's invoice of the year carries brings that invoice up.
    void TxtINVNO_LostFocus() override;

    // The supplier's open orders of the range replace the lines (every change of txtSuppId).
    void takeOpenOrders();
    // One order's lines appended below the order lines taken so far (txtPOrderTranId written).
    void appendOrder(qint64 orderTranId);
    // A range box left: false (its message shown, the focus kept) when it holds no date.
    bool rangeDateLeft(const QString &box);
    // Enter in DateTo: the selection again with the range as it stands.
    void DateTo_Enter();

protected:
    bool boxRule(const QString &control) override;
    bool saveConfirmed(const PurchaseRecord &record) override;
    PurchaseTotals lineTotals() const override;
    common::AccountGrid accountGrid(const PurchaseTotals &totals) const override;

private:
    void appendLines(const std::vector<OrderLine> &lines);
    void rowsRemoved(int firstRow, int lastRow);
    void rowsInserted(int firstRow, int lastRow);
    void rebuildOrderList();
    void forgetTies();
    QString rightsKind() const;

    QHash<qint64, QString> orderNumberOf_; // TRANID: BNO of the orders taken
    bool loading_ = false;
};

// FMultiPurch's options: invoices only, no project, the store's multiple-order rules.
PurchaseWindowOptions multiOrderPurchaseOptions();

} // namespace tarvik::trading::purchase
