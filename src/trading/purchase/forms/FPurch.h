#pragma once

#include "core/forms/GridBinding.h"
#include "core/ui/FormContracts.h"
#include "trading/purchase/PurchaseWindow.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::trading::stock::forms {
class ItemListPanel;
}

namespace tarvik::trading::purchase::forms {

// "Purchase Details": the widgets over PurchaseWindow. Controls carry their given names; callers
// write the hidden boxes (txtmVrType, then TranID), the pop-ups' return rows write the boxes and
// grid cells, and the window model takes every change.
class FPurch : public QWidget, public core::PurchaseDocumentWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::PurchaseDocumentWindow)
    Q_PROPERTY(bool ShowProject READ showProject WRITE setShowProject)
public:
    explicit FPurch(QWidget *parent = nullptr);
    ~FPurch() override;

    PurchaseWindow &window() { return *model_; }
    bool showProject() const { return model_->ShowProject; }
    void setShowProject(bool show);

    Q_INVOKABLE void CalCulateTotalPurchase();
    // The mode, then the TRANID written as a caller does; the document loads even when shown.
    Q_INVOKABLE void open(int vrType, qint64 tranId) override;
    Q_INVOKABLE void GrdTrans_EnterCell() { binding_->EnterCell(); }
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding_->LeaveCell(); }

    QLabel *lblName = nullptr;
    QLineEdit *txtmVrType = nullptr;
    QLineEdit *TranFind = nullptr;
    QLineEdit *TranID = nullptr;
    QLineEdit *txtSuppId = nullptr;
    QLineEdit *txtPOrderTranId = nullptr;
    QLineEdit *txtPBillNo_Return = nullptr;
    QLineEdit *txtFolderNo = nullptr;
    QLineEdit *TxtINVNO = nullptr;
    QLineEdit *DtpDate = nullptr;
    QLineEdit *txtRef = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *txtPID = nullptr;
    QPushButton *btnPID = nullptr;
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
    stock::forms::ItemListPanel *fmeItemList = nullptr;
    QFrame *fmeLastPurchase = nullptr;
    QTableView *GrdPur = nullptr;
    QFrame *fmePurBillNoRet = nullptr;
    QTableView *GrdRet = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *BtnH2Acc = nullptr;
    QLineEdit *txtAccCode = nullptr;
    QLineEdit *txtAcgrpCode = nullptr;
    QLineEdit *txtNarration = nullptr;
    QLineEdit *txtDebit = nullptr;
    QLineEdit *txtCredit = nullptr;
    QPushButton *cmdAdd = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
    QLineEdit *txtPurchase = nullptr;
    QPushButton *BtnHAcc = nullptr;
    QLineEdit *txtPurchId = nullptr;
    QLineEdit *txtPurchGrpId = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdSearch = nullptr;

protected:
    // A window built on this one: its name, caption and window model.
    using ModelFactory =
        std::function<std::unique_ptr<PurchaseWindow>(PurchaseContext, PurchaseWindowPorts)>;
    FPurch(const QString &name, const QString &title, const ModelFactory &makeModel,
           QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    void build();
    void buildHeader(QWidget *general);
    void buildOtherDetails(QWidget *page);
    void buildFooter(QWidget *page);
    void connectControls();
    void push();
    void applyFocus();
    void boxChanged(const QString &name, const QString &text);
    void openLookup(const QString &key);
    void pickList(const QString &sql, const QString &heading, const QString &key);
    void act(const std::function<void()> &step);

private:
    std::unique_ptr<PurchaseWindow> model_;
    core::forms::GridBinding *binding_ = nullptr;
    int pushing_ = 0;
};

} // namespace tarvik::trading::purchase::forms
