#pragma once

#include "core/grid/STDGRID.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::accounts::masters::forms {

// "Multiple Master Creation": many customers, suppliers or nominal accounts entered one per grid
// row with their openings and stored by one Save (MultipleMaster.h). The tab is the kind; a change
// of MultyType sets up the group (fixed 21 or 16 for parties, picked for nominal accounts).
class FMultMaster : public QWidget {
    Q_OBJECT
public:
    explicit FMultMaster(QWidget *parent = nullptr);

    Q_INVOKABLE void Grd_EnterCell();
    Q_INVOKABLE void Grd_LeaveCell();
    Q_INVOKABLE void SelectGridCell(int row, int col);
    Q_INVOKABLE void txtPositionOthers();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE bool fnAddNewCustomers();
    Q_INVOKABLE bool fnAddNewNominal();
    void BtnSave_Click();
    void cmdH21_Click();
    void MultyType_Change();

    core::STDGRID Gx;
    QTabWidget *SSTab1 = nullptr;
    QLineEdit *MultyType = nullptr;
    QLineEdit *txtGroup = nullptr;
    QLineEdit *txtAccountCode = nullptr;
    QPushButton *cmdH21 = nullptr;
    QTableView *Grd = nullptr;
    QLineEdit *txtGrd = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString kind() const;
    bool store();
    core::forms::GridBinding *binding = nullptr;
};

} // namespace tarvik::accounts::masters::forms
