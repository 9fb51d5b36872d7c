#pragma once

#include "core/forms/GridBinding.h"
#include "trading/sales/ServiceWindow.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::trading::sales::forms {

// "Service Invoice": the widgets over ServiceWindow. Controls carry their given names; the
// pop-ups' return rows write into them and the window model takes every change.
class FService : public QWidget {
    Q_OBJECT
public:
    explicit FService(QWidget *parent = nullptr);
    ~FService() override;

    ServiceWindow &window() { return *model_; }

    Q_INVOKABLE void fnSelectServiceDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void fnSelectServiceOrderDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void fnSelectServiceProformaDetails(const QString &VouNo, int VouType);
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void SelectNumber();
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }

    QLabel *lblHeadName = nullptr;
    QComboBox *cmbType = nullptr;
    QLabel *lblInvNo = nullptr;
    QLineEdit *txtInvNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QLineEdit *txtRef = nullptr;
    QLineEdit *txtCust = nullptr;
    QPushButton *BtnHCust = nullptr;
    QLineEdit *txtCustId = nullptr;
    QComboBox *cmMode = nullptr;
    QLabel *lblOrderNo = nullptr;
    QLineEdit *txtOrderNo = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QLabel *lblTotal = nullptr;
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
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnBack = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void connectControls();
    void push();
    void applyFocus();
    // Runs a model call, then shows its state and focus.
    template <typename Call> void act(Call &&call) {
        call();
        push();
        applyFocus();
    }

    std::unique_ptr<ServiceWindow> model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::trading::sales::forms
