#pragma once

#include "company/CompanyStore.h"
#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "platform/StoredCopy.h"

#include <QWidget>
#include <optional>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::company::forms {

// What the users form and the roles form share: the key box txtInvNo with its new and edit
// mode, the name box txtCust, the grid GrdTrans on the editable-grid controller with its
// floating editor txtGrid and picker BtnHGrd, Save, Delete and Cancel, the clean flag and
// Enter-as-Tab. A record is opened by writing its id into txtInvNo and running
// txtInvNo_KeyDown with Enter. An edit-mode save always saves the loaded record.
class AdminRecordForm : public QWidget {
    Q_OBJECT
public:
    // The form's heading names it in the delete refusal ("User Details", "Role Setup").
    AdminRecordForm(const QString &name, const QString &caption, const QString &heading,
                    QWidget *parent = nullptr);

    Q_INVOKABLE void txtInvNo_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { binding->EnterCell(); }

    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    // Empties the form for a new record with the next id.
    void Reset();

    bool isEditMode() const { return loaded_.has_value(); }
    std::optional<qint64> loadedId() const { return loaded_; }

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtInvNo = nullptr;
    QLineEdit *txtCust = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // Per form: the next id, reading a stored record into the boxes (false: none), the entry's
    // checks, the save and delete, emptying the record's own boxes, the grid's picker.
    virtual qint64 proposedId() = 0;
    virtual bool loadRecord(qint64 id) = 0;
    // The stored rows of the record, read before loadRecord: an edit-mode save writes only while
    // they are unchanged (StoredCopy).
    virtual platform::StoredCopy copyOf(qint64 id) = 0;
    virtual std::optional<CompanyCheck> check() = 0;
    virtual void store() = 0;
    virtual void remove(qint64 id) = 0;
    virtual void clearRecord() = 0;
    virtual void pickRow() = 0;
    // Enter in a box of the form's own; true when it was taken.
    virtual bool enterIn(QWidget *) { return false; }
    // The record is new again (reset or cancel).
    virtual void newRecord() {}

    // The first tab's box rows (below the id and name) and the grid's place.
    QFormLayout *details = nullptr;
    QPushButton *namedButton(const char *name, const QString &caption);
    // Lays the grid out, sets the heading and shows the first tab; called by the subclass once
    // its grid is configured.
    void finishBuild();
    void clearGrid();
    // The first data row where the grid takes its next line.
    void setGridRows(int dataRows);

    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTyped();
    void proposeNextId();
    void activated();
    void hideUncaptionedTabs();
    void focusKeyBox();

    QString heading_;
    std::optional<qint64> loaded_;
    platform::StoredCopy copy_; // the loaded record's rows
    bool clean_ = true;
};

// A window's name and caption, with the main window's icon.
void nameWindow(QWidget *window, const QString &name, const QString &caption);

// The box's text as the grid shows and the lists fill it: padded with blanks to width.
QString padded(const QString &text, int width);

} // namespace tarvik::company::forms
