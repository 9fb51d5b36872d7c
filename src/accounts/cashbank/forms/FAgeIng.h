/*
 * Declares a widget that owns its AgeingWindow model by value and has one grid binding for each of
 * its two grids, receipts and payments. The four grid slots pass straight through to those
 * bindings, so both bindings must be set before any of the slots run. The child widget pointers
 * are public and start out null, which makes them usable only once they have been assigned.
 */
#pragma once

#include "accounts/cashbank/forms/AgeingWindow.h"
#include "core/forms/GridBinding.h"

#include <QWidget>

// Only pointers to these are declared here, so code that uses the members has to include the Qt
// widget headers itself.
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvik::accounts::cashbank::forms {

// The receipts and payments window: the widgets over AgeingWindow. It reads the party kind from
// the main window's AccountKindPanel when it opens. The openers call openFromExplorer or
// openForFolder; the drill-downs write txtVrType and a number box and call ZoomingAgeing.
class FAgeIng : public QWidget {
    Q_OBJECT
public:
    explicit FAgeIng(QWidget *parent = nullptr);

    // Gives access to the member itself, not a copy: a change made through it lands in this
    // window's state, and the reference ends with the widget.
    AgeingWindow &window() { return model_; }

    // Q_INVOKABLE methods can be called by name at run time. The compiler does not check a name
    // passed as a string, so a rename must be carried to such callers by hand.
    Q_INVOKABLE void openFromExplorer();
    Q_INVOKABLE void openForFolder(bool receipt, const QString &folderNo, const QString &userCode,
                                   const QString &name, const QString &prtycode);
    Q_INVOKABLE void ZoomingAgeing(int VrType);
    Q_INVOKABLE void txtPositionAccountName(QLineEdit *editor, QTableView *grid);
    // The grids' handlers, as the pop-ups run them.
    Q_INVOKABLE void GrdTrans_LeaveCell() { receiptBinding_->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { receiptBinding_->EnterCell(); }
    Q_INVOKABLE void GrdPay_LeaveCell() { paymentBinding_->LeaveCell(); }
    Q_INVOKABLE void GrdPay_EnterCell() { paymentBinding_->EnterCell(); }

    void CmdSave_Click();
    void CmdDelete_Click();
    void cmdCancel_Click();

    QTabWidget *sTab = nullptr;
    QLabel *lblName = nullptr;
    QRadioButton *OptCash = nullptr;
    QRadioButton *OptBank = nullptr;
    QRadioButton *OptCredit = nullptr;
    QFrame *FrameBank = nullptr;
    QFrame *fraNotCheque = nullptr;
    QFrame *frmCreditCard = nullptr;
    QComboBox *cmbPAYMTH = nullptr;
    QTableView *GrdTrans = nullptr;
    QTableView *GrdPay = nullptr;
    QLineEdit *txtGrid = nullptr;
    QLineEdit *txtGrdPay = nullptr;
    QPushButton *BtnHCust = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *BtnCreditCard = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *box(const QString &name) const;
    void pull();
    void push();
    void growToFit();
    void apply(const QString &focus);
    void pickParty(AgeingSide side);
    void pickBank();
    void calendar(const QString &dateBox, QWidget *button, int offset);

    // Already constructed when the constructor body starts, so bindings made there can refer to
    // it.
    AgeingWindow model_;
    core::forms::GridBinding *receiptBinding_ = nullptr;
    core::forms::GridBinding *paymentBinding_ = nullptr;
    std::vector<QLabel *> acCodeCaptions_;
    int pushing_ = 0;
    bool inGrid_ = false;
};

} // namespace tarvik::accounts::cashbank::forms
