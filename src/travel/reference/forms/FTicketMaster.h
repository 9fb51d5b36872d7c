#pragma once

#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/TicketRegister.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Air Ticket Register": one range of blank ticket stock with every number of it, its status
// (set through the status list cmbStatus floating over column 1) and the folder that used it.
// New proposes the next range number; Save stores a new range under the number drawn then, or
// only the changes of an edited one (TicketRegister.h). A stored range is shown read-only until
// Edit; the search box finds a number in the range shown or in all ranges.
class FTicketMaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FTicketMaster(QWidget *parent = nullptr);
    ~FTicketMaster() override;

    // Shows the range whose number is in txtID.
    Q_INVOKABLE void selRecords();
    // The range of a ticket number; 0 for none. The folder number plays no part.
    Q_INVOKABLE double FindLotIDfromTicketNo(double ticketNo, const QString &folderNo);
    // "View": inputs disabled; "Add": enabled; the search box stays enabled either way.
    Q_INVOKABLE void makeState(const QString &state);
    Q_INVOKABLE void SetForm();
    Q_INVOKABLE void clrform();
    Q_INVOKABLE void fillTicketNo();
    Q_INVOKABLE void clearTicketNo();
    Q_INVOKABLE void PositionMe();
    Q_INVOKABLE void mshTicket_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void mshTicket_EnterCell() { binding->EnterCell(); }

    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void BtnSearch_Click();
    void cmdID_Click();
    // A range box left: the grid follows the range when it changed.
    void rangeLeft();
    // The search as you type.
    void txtSearchTicket_Change();

    bool isNewRange() const { return newBatch_; }
    bool isEditing() const { return edit_; }
    bool isRangeLoaded() const { return batchLoaded_; }
    int highlightedRow() const { return highlighted_; }
    // The grid's ticket rows as lines.
    std::vector<TicketLine> gridLines() const;

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QLineEdit *txtID = nullptr;
    QPushButton *cmdID = nullptr;
    QLineEdit *txtStart = nullptr;
    QLineEdit *txtEnd = nullptr;
    QTableView *mshTicket = nullptr;
    QComboBox *cmbStatus = nullptr;
    QLineEdit *txtSearchTicket = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void cancelRequested() override { BtnCancel_Click(); }
    void startOver() override { BtnNew_Click(); }
    // Enter stays in the grid and its status list.
    bool enterPressed(QWidget *) override { return gridFocus_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitStatus();
    void showLines(const std::vector<TicketLine> &lines, int minimumRows);
    void setHighlighting(bool on);
    void highlightRow(int row);
    qint64 boxValue(const QLineEdit *box) const;
    bool saveRange();

    bool newBatch_ = false;
    bool edit_ = false;
    bool batchLoaded_ = false;
    bool batchShown_ = false;
    bool gridFocus_ = false;
    int highlighted_ = 0;
    // The range the grid was last filled for, and the numbers as loaded (an edit writes only the
    // differences).
    qint64 filledStart_ = 0, filledEnd_ = 0;
    std::vector<TicketLine> loaded_;
    platform::StoredCopy copy_; // the range shown as loaded
};

// Registers FTicketMaster with the form registry.
void registerTicketMasterForm();

} // namespace tarvik::travel::reference::forms
