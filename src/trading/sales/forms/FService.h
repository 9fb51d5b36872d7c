/*
 * Declares the service invoice window as a SalesForm over ServiceWindow. The base supplies the
 * number, date, customer, mode, line grid and record buttons, and this class adds the order,
 * account, address and summary widgets. Pick-list returns name the boxes as strings, and the
 * invokable methods can be reached by name through Qt's meta-object system.
 */
#pragma once

#include "trading/sales/ServiceWindow.h"
#include "trading/sales/forms/SalesForm.h"

#include <memory>

class QFrame;
class QTabWidget;

namespace tarvik::trading::sales::forms {

// "Service Invoice": the widgets over ServiceWindow. Controls carry their given names; the
// pop-ups' return rows write into them and the window model takes every change.
class FService : public SalesForm<ServiceWindow> {
    Q_OBJECT
public:
    explicit FService(QWidget *parent = nullptr);
    ~FService() override;

    // A caller that uses these names as strings is not checked by the compiler, so a rename or a
    // changed parameter list shows up only at run time.
    Q_INVOKABLE void fnSelectServiceDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void fnSelectServiceOrderDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void fnSelectServiceProformaDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void SelectNumber();

    QLabel *lblHeadName = nullptr;
    QComboBox *cmbType = nullptr;
    QLabel *lblInvNo = nullptr;
    QLabel *lblOrderNo = nullptr;
    QLineEdit *txtOrderNo = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLabel *lblTotal = nullptr;
    // An account pick writes the picked row's cell 0 here and its cell 3 into txtServiceAcCode.
    QLineEdit *txtServiceAc = nullptr;
    QPushButton *BtnHAcc = nullptr;
    QLineEdit *txtServiceAcCode = nullptr;
    QFrame *fraAddress = nullptr;
    QLineEdit *txtCustName = nullptr;
    QLineEdit *txtCustAd1 = nullptr;
    QLineEdit *txtCustAd2 = nullptr;
    QLineEdit *txtCustAd3 = nullptr;
    QFrame *fraSummary = nullptr;
    QLabel *lblNetAmt = nullptr;
    QLabel *lblNetVAT = nullptr;
    QLabel *lblGtTotal = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void showModel() override;

private:
    void build();
    void connectControls();
};

} // namespace tarvik::trading::sales::forms
