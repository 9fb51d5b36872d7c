#pragma once

#include "core/forms/GridBinding.h"
#include "core/ui/FormContracts.h"
#include "trading/purchase/ManualPurchaseWindow.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::trading::purchase::forms {

// "Manual Purchase Details": the widgets over ManualPurchaseWindow. Controls carry their given
// names; callers write txtmVrType (56 or 57), then TranID; the pop-ups' return rows write the
// boxes and line cells and run the members below.
class FPurch2 : public QWidget, public core::PurchaseDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::PurchaseDocumentWindow)
public:
    explicit FPurch2(QWidget *parent = nullptr);
    ~FPurch2() override;

    ManualPurchaseWindow &window() { return *model_; }

    Q_INVOKABLE void open(int vrType, qint64 tranId) override;
    Q_INVOKABLE void GrdTrans_EnterCell();
    Q_INVOKABLE void GrdTrans_LeaveCell();
    Q_INVOKABLE void fnCalculate();
    Q_INVOKABLE void CalculatePurchaseVAT();

    QLabel *lblName = nullptr;
    QLineEdit *txtmVrType = nullptr;
    QLineEdit *TranFind = nullptr;
    QLineEdit *TranID = nullptr;
    QLineEdit *txtSuppId = nullptr;
    QLineEdit *txtPBillNo_Return = nullptr;
    QLineEdit *TxtINVNO = nullptr;
    QLineEdit *DtpDate = nullptr;
    QLineEdit *txtRef = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *TxtProject = nullptr;
    QLineEdit *txtSuppUCode = nullptr;
    QPushButton *BtnHSupp = nullptr;
    QLineEdit *txtSupp = nullptr;
    QFrame *Picture3 = nullptr;
    QComboBox *txtPOrderId = nullptr;
    QLineEdit *txtSlNo = nullptr;
    QLineEdit *txtRetBillNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QLineEdit *txtInvAmt = nullptr;
    QLineEdit *txtFright = nullptr;
    QTabWidget *StabGen = nullptr;
    QFrame *fmeGeneral = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QComboBox *CmUnit = nullptr;
    QFrame *fmeLastPurchase = nullptr;
    QTableView *GrdPur = nullptr;
    QFrame *fmePurBillNoRet = nullptr;
    QTableView *GrdRet = nullptr;
    QFrame *FmeAccounts = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *BtnH2Acc = nullptr;
    QLineEdit *txtNarration = nullptr;
    QLineEdit *txtDebit = nullptr;
    QLineEdit *txtCredit = nullptr;
    QPushButton *cmdAdd = nullptr;
    QLineEdit *txtPurchase = nullptr;
    QPushButton *BtnHAcc = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdDelete = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void buildHeader(QWidget *general);
    void buildOtherDetails(QWidget *page);
    void buildFooter(QWidget *page);
    void connectControls();
    void push();
    void applyFocus();
    void openLookup(const QString &key);
    void pickList(const QString &sql, const QString &heading, const QString &key);
    void act(const std::function<void()> &step);

    std::unique_ptr<ManualPurchaseWindow> model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::trading::purchase::forms
