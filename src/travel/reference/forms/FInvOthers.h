#pragma once

#include "core/forms/ExploringForm.h"

namespace tarvik::travel::reference::forms {

// The products explorer: the products (and, when the view is written to them, the city codes
// and airlines) with the product toolbar: wizard, record, price list, stock transfers, sales
// volume and the inventory reports. Delete takes the selected row's product, after the checks
// of the stock's product deletion, in one transaction.
class FInvOthers : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FInvOthers(QWidget *parent = nullptr);

    Q_INVOKABLE void InvlistRefresh() { pct2_Click(); }
    Q_INVOKABLE void FinvListRefresh() { pct2_Click(); }
    Q_INVOKABLE void CallGrdTransDoubleClick() { openRow(selectedRow()); }
    Q_INVOKABLE void lblHead_Click() { ExploringForm::lblHead_Click(); }
    // A product saved by the product forms joins the product list on screen.
    Q_INVOKABLE void ActivateNewRecordFInvList(const QString &StrlblHead, double mRecordCode) {
        appendSavedRecord(StrlblHead, qint64(mRecordCode));
    }
    void Toolbar1_Click(const QString &key) { toolbarCommand(key); }
    void BtnDelete_Click() { deleteRow(); }

protected:
    void openRow(int row) override;
    void deleteRow() override;
    void toolbarCommand(const QString &key) override;
    void activated() override;
    void afterListing(const QString &view) override;
    void listCleared() override;

private:
    QWidget *showStatement(const QString &caption);
};

} // namespace tarvik::travel::reference::forms
