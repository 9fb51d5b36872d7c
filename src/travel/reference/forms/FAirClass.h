#pragma once

#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "platform/StoredCopy.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Airways Class Master": an airline's booking classes in a three-column grid (No, Class,
// Name) on the editable-grid controller Gx. The airline is picked into txtAir (its Tag holds
// the code); Save replaces the airline's classes, Delete removes them.
class FAirClass : public QDialog {
    Q_OBJECT
public:
    explicit FAirClass(QWidget *parent = nullptr);

    // Loads an airline's classes ("-1": the airline in txtAir's Tag).
    bool Read(const QString &ID = QStringLiteral("-1"));
    bool Save();
    bool Delete();
    void Clear();
    void ViewForm();
    void NewForm();
    void EditForm();
    void HideIt();
    bool Duplicate(const QString &code, int row) const;
    bool DuplicateALL() const;
    bool Check();
    QString mode() const { return mode_; }
    QString airId() const;

    void Gx_BeforeStart(core::GridEditor Obj, int Row, int Col, bool &Freeze);
    void Gx_BeforeFinish(core::GridEditor Obj, int Row, int Col, QVariant &Value, bool &Freeze);
    void Gx_WhenFinish(core::GridEditor Obj, int Row, int Col, bool &Freeze);

    // The grid's handlers, as the pop-ups run them.
    Q_INVOKABLE void MSH_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void MSH_EnterCell() { binding->EnterCell(); }

    void cmdAir_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QLineEdit *txtAir = nullptr;
    QPushButton *cmdAir = nullptr;
    QTableView *MSH = nullptr;
    QLineEdit *TT = nullptr;
    QComboBox *CC = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

    // Esc runs Cancel.
    void reject() override;

private:
    void setAirId(const QString &id);
    void setMode(const QString &mode);

    QString mode_;
    platform::StoredCopy copy_; // the airline's rows as the grid loaded them
};

// Registers FAirClass with the form registry.
void registerAirClassForm();

} // namespace tarvik::travel::reference::forms
