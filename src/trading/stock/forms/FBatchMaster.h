#pragma once

#include "core/grid/STDGRID.h"
#include "platform/StoredCopy.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::trading::stock::forms {

// "Batch Detail": the batches of one stored product (BatchStore.h), opened by the product record
// and the wizard. Writing the product code into txtPMCODE loads its batches; Finish stores the
// rows and closes.
class FBatchMaster : public QDialog {
    Q_OBJECT
public:
    explicit FBatchMaster(QWidget *parent = nullptr);

    void BtnFinish_Click();
    void BtnCancel_Click();
    // The grid row count the batch master starts with (heading included).
    static constexpr int InitialRows = 100;

    QLineEdit *txtPMCODE = nullptr;
    QLineEdit *TxtCode = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtChemical = nullptr;
    QLineEdit *txtFind = nullptr;
    QLineEdit *txtGrid = nullptr;
    QTableView *Grd = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;
    core::STDGRID Gx;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void loadBatches();
    bool cleared_ = false;
    platform::StoredCopy copy_; // the product's batches as loaded
    core::forms::GridBinding *binding_ = nullptr;
};

// Opens the batch master modally on a stored product, as the product forms do.
void openBatchMaster(qint64 product, const QString &name, const QString &userCode,
                     const QString &ingredient);

} // namespace tarvik::trading::stock::forms
