#pragma once

#include "core/forms/ExploringForm.h"

namespace tarvik::trading::stock::forms {

// The inventory explorer: products, the year's sales orders ("SOP") and the purchase orders of
// every year ("POP"), with the product toolbar (wizard, record, price list, activity, stock
// transfers, sales volume, reports) and the order toolbar (new order, record). Rows open the
// product record, the sales form on the order's number or the purchase form on its TRANID, each
// by name through the registry. Delete takes the selected product after the stock's checks.
class FInvList : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FInvList(QWidget *parent = nullptr);
    ~FInvList() override;

    Q_INVOKABLE void InvlistRefresh() { pct2_Click(); }
    Q_INVOKABLE void FinvListRefresh() { pct2_Click(); }
    Q_INVOKABLE void CallGrdTransDoubleClick() { openRow(selectedRow()); }
    // A product (or order) just saved, appended in the highlight colour when the list on screen
    // is that view's last listing.
    Q_INVOKABLE void ActivateNewRecordFInvList(const QString &StrlblHead, double mRecordCode);
    Q_INVOKABLE void lblHead_Click() { ExploringForm::lblHead_Click(); }
    void Toolbar1_Click(const QString &key) { toolbarCommand(key); }
    void BtnDelete_Click() { deleteRow(); }

protected:
    void afterListing(const QString &view) override;
    void openRow(int row) override;
    void deleteRow() override;
    void toolbarCommand(const QString &key) override;
    void rowSelected(int row) override;
    void headerClicked(int column) override;
    void listCleared() override;

private:
    QStringList rowCells(int row);
    void openProduct(qint64 code);
    QWidget *showStatement(const QString &caption);
};

} // namespace tarvik::trading::stock::forms
