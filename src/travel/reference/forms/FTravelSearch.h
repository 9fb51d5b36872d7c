#pragma once

#include "travel/reference/FolderSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik::travel::reference::forms {

// The folder search "Search...": modeless, hidden instead of closed so its boxes keep the last
// search. Search keeps the boxes as a FolderSearch in the run-time state (vsTravelSearchSQL,
// cleared when a company opens) and shows the matching folders in the travel explorer.
class FTravelSearch : public QDialog {
    Q_OBJECT
public:
    explicit FTravelSearch(QWidget *parent = nullptr);

    // The boxes as a search value.
    FolderSearch criteria() const;

    void BtnSearch_Click();
    void BtnClear_Click();
    void BtnCancel_Click();

    QLineEdit *txtInvDateF = nullptr;
    QLineEdit *txtInvDateT = nullptr;
    QLineEdit *txtCustUCode = nullptr;
    QLineEdit *txtCustomerName = nullptr;
    QLineEdit *txtLName = nullptr;
    QLineEdit *txtFName = nullptr;
    QLineEdit *txtFolder = nullptr;
    QComboBox *cmbStatus = nullptr;
    QLineEdit *txtDepDate = nullptr;
    QLineEdit *txtDepTo = nullptr;
    QLineEdit *txtPNRLocation = nullptr;
    QLineEdit *txtOwner = nullptr;
    QLineEdit *txtVoucherNo = nullptr;
    QLineEdit *txtVenConfirm = nullptr;
    QLineEdit *txtTicketno = nullptr;
    QLineEdit *txtDestination = nullptr;
    QLineEdit *txtInvAmtF = nullptr;
    QLineEdit *txtInvAmtT = nullptr;
    QRadioButton *optAll = nullptr;
    QCheckBox *chkPaxList = nullptr;
    QCheckBox *chkCostQuotes = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void checkDate(QLineEdit *box);
    void checkAmount(QLineEdit *box);
    void customerCodeChanged(const QString &text);
};

} // namespace tarvik::travel::reference::forms
