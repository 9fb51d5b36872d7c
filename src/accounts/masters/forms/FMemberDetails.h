#pragma once

#include "accounts/masters/Membership.h"
#include "core/grid/STDGRID.h"
#include "core/ui/ReferenceDialog.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::accounts::masters::forms {

// "MemberDetails": a customer's membership of an outside organisation and its creditors (bank
// accounts with a type, date and amount). Choosing a customer loads the member; Finish gathers
// the window into a Membership and stores it in one transaction (Membership.h), then clears.
// The creditor grid runs on the grid controller with the floating editor txtGrid, its button
// cmdGrid (bank pick, calendar or calculator by column) and the type list cmbType.
class FMemberDetails : public core::ReferenceDialog {
    Q_OBJECT
public:
    enum Column { SlNoCol, BankCol, NumberCol, TypeCol, DateCol, AmountCol, NaccodeCol };

    explicit FMemberDetails(QWidget *parent = nullptr);
    ~FMemberDetails() override;

    Q_INVOKABLE void ClearControl();
    // The pop-ups run the grid's handlers again after writing the editor.
    Q_INVOKABLE void grdCreditor_LeaveCell();
    Q_INVOKABLE void grdCreditor_EnterCell();

    void cmdCustomerName_Click();
    void cmdDate_Click();
    void cmdGrid_Click();
    void cmdFinish_Click();
    void cmdCancel_Click();
    void BtnNext_Click();
    void BtnBack_Click();

    bool existingMember() const { return existing_; }
    core::STDGRID &grid() { return Gx; }
    // The window's entry as Finish reads it.
    Membership entry();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtCustomerName = nullptr;
    QPushButton *cmdCustomerName = nullptr;
    QLineEdit *txtCustUCode = nullptr;
    QLineEdit *txtRefNo = nullptr;
    QLineEdit *txtAddress1 = nullptr;
    QLineEdit *txtJoiningDate = nullptr;
    QLineEdit *txtSetupDate = nullptr;
    QLineEdit *txtSetupFee = nullptr;
    QComboBox *cmbStatus = nullptr;
    QFrame *Label13 = nullptr;
    QLineEdit *txtCancelDate = nullptr;
    QComboBox *cmbRefund = nullptr;
    QLineEdit *txtRefundDate = nullptr;
    QLineEdit *txtRefundAmount = nullptr;
    QLineEdit *txtDue = nullptr;
    QPushButton *cmdDate = nullptr;
    QTableView *grdCreditor = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *cmdGrid = nullptr;
    QComboBox *cmbType = nullptr;
    QLineEdit *txtPartyCode = nullptr;
    QLineEdit *txtNaccode = nullptr;
    QLineEdit *txtAcgrpcode = nullptr;
    QLineEdit *txtVoucherNo = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *cmdFinish = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void startOver() override { ClearControl(); }
    void cancelRequested() override { cmdCancel_Click(); }
    bool enterPressed(QWidget *focused) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void loadCustomer();
    void lookupTypedCode();
    void statusChanged();
    void refundChanged();
    void setDates(const QString &text);
    void clearGrid();
    int largestLine() const;

    core::STDGRID Gx;
    core::forms::GridBinding *binding_ = nullptr;
    bool existing_ = true;
    platform::StoredCopy copy_; // the customer's membership as loaded
    bool firstTab_ = true;
    QString dateKey_ = QStringLiteral("Join");
};

} // namespace tarvik::accounts::masters::forms
