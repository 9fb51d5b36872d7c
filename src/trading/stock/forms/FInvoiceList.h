#pragma once

#include "core/forms/ExploringForm.h"

namespace tarvik::trading::stock::forms {

// The document explorer: the open year's sales, purchases, their returns, manual documents,
// service invoices and the allocations of receipts and payments. Its toolbar lists a kind and
// opens that kind's form for a new document; a row opens its document in the owning form, by
// name through the registry. No filter, no pop-up menu, no deletion; it leaves the status bar
// alone.
class FInvoiceList : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FInvoiceList(QWidget *parent = nullptr);

    Q_INVOKABLE void lblHead_Click() { ExploringForm::lblHead_Click(); }
    void Toolbar1_Click(const QString &key) { toolbarCommand(key); }
    void CallGrdTransDoubleClick() { openRow(selectedRow()); }

protected:
    void afterListing(const QString &view) override;
    void openRow(int row) override;
    void toolbarCommand(const QString &key) override;
    void rowSelected(int) override {}
    void search() override {}
    void activated() override {}
    void listingFailed(const QString &view, const QString &message) override;
};

} // namespace tarvik::trading::stock::forms
