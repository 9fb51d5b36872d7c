#pragma once

#include "core/grid/STDGRID.h"
#include "trading/stock/ProductStore.h"
#include "trading/stock/ProductUnits.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::trading::stock::forms {

// The controls the product record and the new-product wizard share: code and name, group,
// accounts, brand, additional details, and the units entry with its grid. Each form places them
// on its own pages and keeps its own buttons and rules around them.
class ProductEntry : public QObject {
    Q_OBJECT
public:
    struct Pages {
        QWidget *codeAndName;
        QWidget *groupAndAccounts;
        QWidget *additional;
        QWidget *units;
    };
    // recordRules: the record's units entry (a factor of 0 and a unit twice are refused) and its
    // heading "Opp. Balance"; otherwise the wizard's.
    ProductEntry(QWidget *form, const Pages &pages, bool recordRules, int initialUnitRows,
                 const QString &taxPickName);

    // Blanks every box and the units, refills the unit lists, default user code `userCode`.
    void blank(const QString &userCode);
    void show(const LoadedProduct &product);
    ProductRecord gather() const;

    void cmdAdd_Click();
    // Double-click on a grid row that holds a unit.
    void takeBack(int row);
    // Delete key on a grid row that holds a unit: refused when the year's lines use it.
    void deleteUnit(int row, qint64 product);
    void refreshUnits();
    // Enter in the tax box: the rate of a known number.
    bool lookUpTax();
    // Opens the pick list of a button for the form's return key.
    void pick(QPushButton *button);

    QWidget *form = nullptr;
    QLineEdit *TxtCode, *txtName, *txtAlias;
    QLineEdit *txtGroupName, *txtGroupCode;
    QPushButton *cmdH2Grd;
    QLineEdit *txtAccountName, *txtAccountCode;
    QPushButton *CmdH3Account;
    QLineEdit *txtPMPURAC, *txtPMPURACCode;
    QPushButton *cmdPMPURAC;
    QLineEdit *txtPMCOMMAC, *txtPMCOMMACCode;
    QPushButton *cmdPMCOMMAC;
    QLineEdit *txtBrandName, *txtBrandCode;
    QPushButton *cmdH2Brand;
    QComboBox *cmbItemType;
    QComboBox *txtBaseUnit;
    QLineEdit *txtTotalOpening;
    QLineEdit *txttaxNo;
    QPushButton *taxPick;
    QLineEdit *txtTaxRate, *txtReorder, *txtReorderQty;
    QLineEdit *txtChemical, *txtChemCode;
    QPushButton *cmdH2Chemecl;
    QLabel *lblChemical;
    QPushButton *BtnBatch;
    QComboBox *cmbUnit;
    QLineEdit *txtUnitValue, *txtSalesRate, *txtssRate, *txtPurRate, *txtOpeningBal;
    QPushButton *cmdAdd;
    QCheckBox *chkMultiUnits;
    QTableView *grdUnits;

    ProductUnits units;
    core::STDGRID Gx;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillUnitLists();
    QString formName() const;
    bool recordRules_;
    int initialUnitRows_;
    std::optional<platform::Quantity> shownOpening_;
    core::forms::GridBinding *binding_ = nullptr;
};

} // namespace tarvik::trading::stock::forms
