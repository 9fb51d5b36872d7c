#pragma once

#include "core/grid/STDGRID.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace tarvik::core::forms {

// The editable-grid controller bound to its widgets: a QTableView showing the controller's cells
// and the owner's floating editors (text box, command button, combo box, check box, and a picker
// button beside the text box), each placed over the current cell when its column is entered.
// The widgets keep the owner's names (txtGrid, cmbType, BtnHGrd ...), so the pop-ups' return
// rows find them. Keys, typing and clicks on the widgets go to the controller.
//
//     STDGRID Gx;
//     auto *binding = new GridBinding(Gx, this);
//     binding->SetAllObjects(MSH, TT, nullptr, CC, nullptr);
//
// The owner forwards its invokable <grid>_LeaveCell and <grid>_EnterCell (the handlers the
// calendar, calculator and lookup returns run again after writing the editor) to LeaveCell and
// EnterCell here.
class GridBinding : public QObject, public core::GridSurface {
    Q_OBJECT
public:
    GridBinding(core::STDGRID &grid, QObject *parent = nullptr);
    ~GridBinding() override;

    // Binds the grid MM and the editors; any editor may be nullptr. The grid shows the
    // controller's cells from now on.
    void SetAllObjects(QTableView *MM, QLineEdit *TT, QPushButton *BB, QComboBox *LL,
                       QCheckBox *CC);
    // The picker button shown at the text box's right end on columns that have a picker.
    void SetPickerButton(QPushButton *picker);
    // A picker button of its own for the given columns (a lookup button for one column, the
    // calendar button for others); the other picker columns keep the shared one.
    void SetPickerButton(QPushButton *picker, const QList<int> &columns);
    void SetColumnPicker(int col, QPushButton *picker) { SetPickerButton(picker, {col}); }
    // The check box of the check columns, for a grid bound without one.
    void SetCheckBox(QCheckBox *CC);
    // A combo box of its own for the given combo columns (a title list and a type list side by
    // side); the other combo columns keep the one of SetAllObjects.
    void SetColumnCombo(QComboBox *combo, const QList<int> &columns);

    core::STDGRID &grid() { return grid_; }
    QTableView *view() const { return view_; }
    QWidget *editorWidget(core::GridEditor kind) const;

    void LeaveCell();
    void EnterCell();

    // GridSurface
    void gridChanged() override;
    qint64 gridWidthTwips() const override;
    void setColumnWidths(const QList<qint64> &twips) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncCurrent();
    void syncEditors();
    void placeEditors();
    void applyFocus();
    void pushCaret();
    bool editorKeyPress(QWidget *editor, QKeyEvent *event);
    // A double-click that reached the current cell of the grid: its text box opens (when closed)
    // with the caret where the click landed, as in the box itself; false when the cell has none.
    bool editInPlace(const QPoint &onScreen);
    void pickerPressed();
    void openDefaultPicker(core::GridPicker picker);
    void connectPicker(QPushButton *picker);
    // The picker button of the current column.
    QPushButton *currentPicker() const;
    void connectCombo(QComboBox *combo);
    // Esc in the editor takes back its cell before the window's own key handler sees it.
    void keepCellEscape(QWidget *editor);
    // The combo box of the current column.
    QComboBox *currentCombo() const;
    bool isCombo(const QWidget *w) const;
    // The controls that float over the grid's cells.
    bool isCellControl(const QWidget *w) const;
    QWidget *ownerForm() const;
    QRect cellRect() const;

    core::STDGRID &grid_;
    // The owner may destroy the controller before the widgets go: nothing reaches it after.
    QPointer<core::GridCells> alive_;
    QPointer<QTableView> view_;
    QPointer<QLineEdit> text_;
    QPointer<QPushButton> button_;
    QPointer<QComboBox> combo_;
    QPointer<QCheckBox> check_;
    QPointer<QPushButton> picker_;
    QHash<int, QPointer<QPushButton>> columnPickers_;
    QHash<int, QPointer<QComboBox>> columnCombos_;
    int applying_ = 0; // widgets being set from the controller: their signals are not input
};

// Gives the focus to the first control that is visible and enabled, else to the second; nothing
// when neither can take it.
void SetFocusIfAble(QWidget *first, QWidget *second = nullptr);

// Sets the view's column widths from shares (percent) of its width less the reserved twips.
void ResizeColumns(QTableView *grid, qint64 reservedTwips, const QList<double> &shares);

} // namespace tarvik::core::forms
