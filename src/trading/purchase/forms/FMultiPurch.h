#pragma once

#include "trading/purchase/MultiOrderPurchaseWindow.h"
#include "trading/purchase/forms/FPurch.h"

namespace tarvik::trading::purchase::forms {

// "Multiple Purchase Details": the purchase window over MultiOrderPurchaseWindow, with the order
// date range and its calendar buttons; freight and invoice amount are typed, the order list and
// the project stay hidden. Its opener writes "12" into txtmVrType.
class FMultiPurch : public FPurch {
    Q_OBJECT
public:
    explicit FMultiPurch(QWidget *parent = nullptr);

    MultiOrderPurchaseWindow &multiWindow() { return *multi_; }

    QLabel *Label4 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *DateFrom = nullptr;
    QLineEdit *DateTo = nullptr;
    QPushButton *BtnH2From = nullptr;
    QPushButton *BtnH2To = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRange();
    void openCalendar(const QString &target);

    MultiOrderPurchaseWindow *multi_ = nullptr;
};

} // namespace tarvik::trading::purchase::forms
