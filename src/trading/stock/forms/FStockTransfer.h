#pragma once

#include "core/grid/STDGRID.h"
#include "core/ui/FormContracts.h"
#include "trading/stock/TransferLines.h"
#include "trading/stock/TransferStore.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::trading::stock::forms {

class ItemListPanel;

// The stock transfer window, inwards (types 31 to 36) or outwards (41 to 46) by mTransferType:
// the type list, number, date, reference, party and the line grid GrdTrans with the product list
// fmeItemList; TransferStore.h and TransferLines.h hold the rules. Openers set mTransferType (31
// or 41, or a stored transfer's own type) and show it; a drill-down calls DisplayTransferDetail.
class FStockTransfer : public QWidget, public core::StockTransferWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::StockTransferWindow)
    Q_PROPERTY(int mTransferType MEMBER mTransferType)
    Q_PROPERTY(bool mTransFind MEMBER mTransFind)
    Q_PROPERTY(double mTransferId MEMBER mTransferId)
public:
    // Grid columns: code, product, unit, quantity, amount, line text; rate, group and product
    // code are the last three.
    enum Column {
        Code = 0,
        Product = 1,
        Unit = 3,
        Qty = 5,
        Amount = 7,
        Text = 8,
        Rate = 17,
        Group = 18,
        ProductCode = 19,
        Columns = 20
    };

    explicit FStockTransfer(QWidget *parent = nullptr);
    ~FStockTransfer() override;

    // Loads the stored transfer of that type and number; nothing when there is none.
    Q_INVOKABLE void DisplayTransferDetail(int TrVrType, const QString &TrnsBillNo) override;
    bool transferFound() const override { return mTransFind; }
    Q_INVOKABLE void ResetTransferForm();
    Q_INVOKABLE void GrdTrans_EnterCell();
    Q_INVOKABLE void GrdTrans_LeaveCell();

    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void BtnNext_Click();
    void BtnBack_Click();
    void BtnHSupp_Click();
    void cmInvType_Click(int index);
    void RecalculateTransferLines();
    // Puts the product into the current row (code, name, rate, group, product code) and fills
    // the unit box; false, nothing changed, for a product without unit rows.
    bool LoadProductIntoLine(qint64 product);
    // The selected entry's type; 0 without one.
    int currentType() const;
    // The grid's rows; a save passes `cells` to note a quantity or rate that is no number.
    std::vector<TransferLine> gridLines(core::GatheredCells *cells = nullptr) const;

    QTabWidget *SSTab1 = nullptr;
    QLabel *lblName = nullptr;
    QLabel *imgName = nullptr;
    QComboBox *cmInvType = nullptr;
    QComboBox *cmTypeId = nullptr;
    QLineEdit *txtInvNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QLineEdit *txtRef = nullptr;
    QLabel *lblSupp = nullptr;
    QLineEdit *txtSupp = nullptr;
    QPushButton *BtnHSupp = nullptr;
    QLineEdit *txtRepCustSuppId = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QComboBox *cmbUnit = nullptr;
    QPushButton *BtnHGrd = nullptr;
    ItemListPanel *fmeItemList = nullptr;
    QLabel *lblQtyGt = nullptr;
    QLabel *labAmtGt = nullptr;
    QLineEdit *txtDesc1 = nullptr, *txtDesc2 = nullptr, *txtDesc3 = nullptr;
    QLabel *lblRep = nullptr;
    QLineEdit *txtRep = nullptr, *txtRepId = nullptr;
    QPushButton *cmdHRep = nullptr;
    QPushButton *BtnSave = nullptr, *BtnDelete = nullptr, *BtnCancel = nullptr;
    QPushButton *BtnNext = nullptr, *BtnBack = nullptr;

    core::STDGRID Gx;

    int mTransferType = 31;
    bool mTransFind = false;
    double mTransferId = 0;
    bool mBlank = true;
    bool mEnterAsTab = true;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUpGrid();
    void applyTransferType();
    void clearWindow();
    void partyCodeChanged();
    void productChosen(qint64 product, const QString &name);
    void fillUnitBox(int row);
    bool rightGranted(TransferAction action);
    void warn(const StockRefusal &refusal);
    TransferRecord gatheredRecord() const;
    void showLines(const std::vector<TransferLine> &lines);

    core::forms::GridBinding *binding_ = nullptr;
    qint64 partyCode_ = 0;
    qint64 repId_ = 0;
    int typeIndex_ = 0;
    qint64 lineProduct_ = 0;
    bool loaded_ = false;
};

} // namespace tarvik::trading::stock::forms
