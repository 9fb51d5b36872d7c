/*
 * Declares the allocation widget, which owns its AllocationWindow model and drives two grids
 * through a binding each, one for advances and one for bills. Button handlers and grid slots are
 * public, so other code can run the same steps as a click or a cell change. The private trio
 * pull(), push() and apply() moves text between boxes and model.
 */
#pragma once

#include "accounts/cashbank/forms/AllocationWindow.h"
#include "core/forms/GridBinding.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::accounts::cashbank::forms {

// "Customer Allocation" / "Supplier Allocation": the widgets over AllocationWindow. The side is
// the main window's AccountKindPanel when the window is shown.
class FAllocation : public QWidget {
    Q_OBJECT
public:
    explicit FAllocation(QWidget *parent = nullptr);

    // Changes made through this reference do not show in the boxes by themselves, and the next
    // pull() overwrites the model's box texts with what the boxes hold.
    AllocationWindow &window() { return model_; }

    Q_INVOKABLE void clrform();
    Q_INVOKABLE void flxadv_LeaveCell() { advanceBinding_->LeaveCell(); }
    Q_INVOKABLE void flxadv_EnterCell() { advanceBinding_->EnterCell(); }
    Q_INVOKABLE void flxTran_LeaveCell() { billBinding_->LeaveCell(); }
    Q_INVOKABLE void flxTran_EnterCell() { billBinding_->EnterCell(); }
    // The window became the active one: everything cleared, the side read again.
    void Form_Activate();

    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void Command1_Click();
    void Command2_Click();

    QTabWidget *sstAllocation = nullptr;
    QLineEdit *txtTransNo = nullptr;
    QLineEdit *txtRef = nullptr;
    QLineEdit *dtpDate = nullptr;
    QPushButton *Command2 = nullptr;
    QLineEdit *txtAcCode = nullptr;
    QPushButton *Command1 = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtID = nullptr;
    QLineEdit *txtTotal = nullptr;
    QTableView *flxadv = nullptr;
    QTableView *flxTran = nullptr;
    QLineEdit *txtGridAdv = nullptr;
    QLineEdit *txtGridTran = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    void push();
    void apply(const QString &focus);

    AllocationWindow model_;
    core::forms::GridBinding *advanceBinding_ = nullptr;
    core::forms::GridBinding *billBinding_ = nullptr;
    // Above zero while push() is writing. As a counter it stays raised until the outermost push()
    // ends, which a plain flag would not do if pushes were nested.
    int pushing_ = 0;
};

} // namespace tarvik::accounts::cashbank::forms
