#pragma once

#include "accounts/masters/TaxCodes.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::accounts::masters::forms {

// "VAT Details" / "Tax Details": creates and changes tax codes (TaxCodes.h holds the rules).
// A code is loaded by number (Enter in the number box, or the list FTaxCodes) and then replaced
// in place by Finish; Cancel empties the boxes and leaves edit mode, so Finish then saves a new
// code. The six account boxes are filled by the pick list (caller "FVat", key = the name box).
class FVat : public QWidget {
    Q_OBJECT
public:
    explicit FVat(QWidget *parent = nullptr);

    Q_INVOKABLE void SelectTaxDetails(qint64 TaxNo);
    Q_INVOKABLE void ClearForm();
    // Opens the nominal account pick list below `button`, returning into the name box `key`.
    void SelectAccount(QPushButton *button, const QString &key);
    void BtnFinish_Click();
    void BtnCancel_Click();
    void BtnNext_Click();
    void BtnBack_Click();

    bool editMode() const { return editing_.has_value(); }

    QTabWidget *sTabTax = nullptr;
    QLineEdit *txtTaxNo = nullptr;
    QComboBox *cmType = nullptr;
    QLineEdit *txtTaxName = nullptr;
    QLineEdit *txtTaxRate = nullptr;
    QLineEdit *txtTaxAcSales = nullptr;
    QLineEdit *txtTaxAcSalesCD = nullptr;
    QPushButton *BtnH2Tax = nullptr;
    QLineEdit *txtSalesAc = nullptr;
    QLineEdit *txtSalesAcCD = nullptr;
    QPushButton *BtnH2Sales = nullptr;
    QLineEdit *txtSalesReturnAc = nullptr;
    QLineEdit *txtSalesReturnAcCD = nullptr;
    QPushButton *BtnH2SReturn = nullptr;
    QLineEdit *txtTaxAcPur = nullptr;
    QLineEdit *txtTaxAcPurCD = nullptr;
    QPushButton *BtnH2PurTax = nullptr;
    QLineEdit *txtPurchaseaAc = nullptr;
    QLineEdit *txtPurchaseaAcCD = nullptr;
    QPushButton *BtnH2Pur = nullptr;
    QLineEdit *txtPurReturnAc = nullptr;
    QLineEdit *txtPurReturnAcCD = nullptr;
    QPushButton *BtnH2PReturn = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnFinish = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct AccountBoxes {
        QLineEdit *name;
        QLineEdit *code;
        QPushButton *button;
    };
    std::array<AccountBoxes, 6> accounts() const;
    TaxEntry entry() const;
    // Whether the rate box begins with a rate above zero (the tax accounts are picked only then).
    bool rated() const;

    std::optional<qint64> editing_;
    platform::StoredCopy copy_; // the code being edited as loaded
    bool cleared_ = false;
};

} // namespace tarvik::accounts::masters::forms
