#pragma once

#include "trading/stock/ProductActivity.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace tarvik::trading::stock::forms {

// The product record's "Activity . . . " tab: the product's movements of the year by kind of
// document (ListVActivity), the totals with the opening on request, the documents of one kind
// (fmeVou, lstVouCher) and the document itself, opened through the form registry (nothing when
// its window is not registered).
class ProductActivityPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProductActivityPanel(QWidget *parent = nullptr);

    // Rebuilds the list and totals for the product.
    void build(qint64 product);
    // Redoes the totals from the stored movements (the opening read again).
    void showTotals();
    void showVoucherList(int activityRow);
    void openVoucher(int voucherRow);
    // Esc on the record: hides the voucher frame; false when it was not shown.
    bool hideVoucherFrame();

    QTableWidget *ListVActivity = nullptr;
    QLabel *lblGtOpBal = nullptr;
    QLabel *labDrTotal = nullptr;
    QLabel *labCrTotal = nullptr;
    QLabel *lblBalance = nullptr;
    QCheckBox *chkOpBalance = nullptr;
    QGroupBox *fmeVou = nullptr;
    QTableWidget *lstVouCher = nullptr;

private:
    qint64 product_ = 0;
    ProductActivity activity_;
    std::vector<ProductVoucher> vouchers_;
};

} // namespace tarvik::trading::stock::forms
