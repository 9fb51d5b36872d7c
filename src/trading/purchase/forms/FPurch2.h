#pragma once

#include "core/ui/FormContracts.h"
#include "trading/purchase/ManualPurchaseWindow.h"
#include "trading/purchase/forms/PurchaseForm.h"

#include <memory>

class QFrame;
class QTabWidget;

namespace tarvik::trading::purchase::forms {

// "Manual Purchase Details": the widgets over ManualPurchaseWindow. Controls carry their given
// names; callers write txtmVrType (56 or 57), then TranID; the pop-ups' return rows write the
// boxes and line cells and run the members below. No date is checked on leaving its box; the save
// checks the document date.
class FPurch2 : public PurchaseForm<ManualPurchaseWindow>, public core::PurchaseDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::PurchaseDocumentWindow)
public:
    explicit FPurch2(QWidget *parent = nullptr);
    ~FPurch2() override;

    Q_INVOKABLE void open(int vrType, qint64 tranId) override;
    Q_INVOKABLE void fnCalculate();
    Q_INVOKABLE void CalculatePurchaseVAT();

    QLineEdit *TxtProject = nullptr;
    QFrame *FmeAccounts = nullptr;

protected:
    void showModel() override;

private:
    void build();
    void buildHeader(QWidget *general);
    void buildFooter(QWidget *page);
    void connectControls();
    void openLookup(const QString &key);
};

} // namespace tarvik::trading::purchase::forms
