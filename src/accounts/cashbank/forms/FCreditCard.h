#pragma once

#include "core/grid/STDGRID.h"
#include "platform/StoredCopy.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::accounts::cashbank::forms {

// "Credit Card Details": a card processor (TCPDQ) with its addresses, its clearing and
// commission accounts, and in the grid GrdCard the card types it accepts with their charge
// (TCPDQCARD). Enter on a PD ID loads the processor; the save writes it whole in one
// transaction (CardMasters.h); the delete removes it with its card types.
class FCreditCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int CardIdCol = 6;
    static constexpr int PostingCol = 5;

    explicit FCreditCard(QWidget *parent = nullptr);
    ~FCreditCard() override;

    Q_INVOKABLE void ClearText();
    // Enter in txtPdId, and the processor pick.
    Q_INVOKABLE void txtPdId_Enter();
    Q_INVOKABLE void GrdCard_LeaveCell();
    Q_INVOKABLE void GrdCard_EnterCell();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void BtnH2PdId_Click();
    void BtnH2Ac_Click();
    void BtnH2Com_Click();
    void BtnHGrd_Click();
    core::STDGRID &grid() { return grid_; }

    QLineEdit *txtPdId = nullptr;
    QLineEdit *txtAddress1 = nullptr;
    QLineEdit *txtAddress2 = nullptr;
    QLineEdit *txtAddress3 = nullptr;
    QLineEdit *txtAddress4 = nullptr;
    QLineEdit *txtCCAccount = nullptr;
    QLineEdit *txtNaccodeAc = nullptr;
    QLineEdit *txtCommission = nullptr;
    QLineEdit *txtNacCodeCom = nullptr;
    QPushButton *BtnH2PdId = nullptr;
    QPushButton *BtnH2Ac = nullptr;
    QPushButton *BtnH2Com = nullptr;
    QTableView *GrdCard = nullptr;
    QLineEdit *txtGrdCard = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupGrid();
    void fillGrid(qint64 cardNo);
    qint64 twips(int pixels) const { return qint64(pixels) * 15; }

    core::STDGRID grid_;
    core::forms::GridBinding *binding_ = nullptr;
    qint64 cardNo_ = 0;         // the processor shown, 0 for a new one
    bool edit_ = false;         // a processor was loaded
    bool loaded_ = false;       // for the cancel button
    platform::StoredCopy copy_; // the processor shown as loaded
    bool inGrid_ = false;       // a grid cell was entered: Enter no longer acts as Tab
};

} // namespace tarvik::accounts::cashbank::forms
