#pragma once

#include "core/forms/GridBinding.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/RateContracts.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Rate Setup": one hotel rate contract of a hotel, supplier and project, with its rate lines
// (the price build-up runs on every change) and its nightly allotment. Choosing the hotel,
// supplier or project loads the contract of the three, read-only; New, Edit, Save and Delete ask
// for their rights. A save keeps the rooms invoicing booked meanwhile.
class FRoomRates : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FRoomRates(QWidget *parent = nullptr);

    // Loads the contract of the codes in the Tags of txtHID, txtPRTYCODE and txtPID.
    Q_INVOKABLE void SelectRoomRate();
    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void ClearGrid();
    // The build-up of the rate grid's current row.
    Q_INVOKABLE void fnCalculateTotal();
    // A priced line lacks a valid From or To.
    Q_INVOKABLE bool FoundAnyDateError();
    // The grids' cell handlers, run again by the calendar and the room-type picks.
    Q_INVOKABLE void GrdTrans_LeaveCell() { rates->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { rates->EnterCell(); }
    Q_INVOKABLE void GrdInvTrans_LeaveCell() { allotment->LeaveCell(); }
    Q_INVOKABLE void GrdInvTrans_EnterCell() { allotment->EnterCell(); }

    void BtnHID_Click();
    void BtnPRTYCODE_Click();
    void cmdPID_Click();
    void BtnCID_Click();
    void cmdRep_Click();
    void cmdType_Click();
    void cmdInvType_Click();
    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    bool loaded() const { return cycle_.loaded(); }
    qint64 RRID() const { return rrid_; }
    core::STDGRID &rateGrid() { return Gx; }
    core::STDGRID &allotmentGrid() { return Gi; }

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtHID = nullptr;
    QPushButton *BtnHID = nullptr;
    QLineEdit *txtPartyUCode = nullptr;
    QLineEdit *txtPRTYCODE = nullptr;
    QPushButton *BtnPRTYCODE = nullptr;
    QLineEdit *txtPID = nullptr;
    QPushButton *cmdPID = nullptr;
    QLineEdit *txtCID = nullptr;
    QPushButton *BtnCID = nullptr;
    QLineEdit *txtExRate = nullptr;
    QLineEdit *txtCommission = nullptr;
    QLineEdit *txtRep = nullptr;
    QPushButton *cmdRep = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnHDDATE = nullptr;
    QPushButton *cmdType = nullptr;
    QTableView *GrdInvTrans = nullptr;
    QLineEdit *txtInvGrid = nullptr;
    QPushButton *BtnInvDATE = nullptr;
    QPushButton *cmdInvType = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupRateGrid();
    void setupAllotmentGrid();
    void calculateRow(int row);
    void recalculateAll();
    RateContract gathered() const;
    std::vector<RateLine> gatheredLines() const;
    void showContract(const RateContract &c);

    core::STDGRID Gx; // rate lines
    core::STDGRID Gi; // allotment
    core::forms::GridBinding *rates = nullptr;
    core::forms::GridBinding *allotment = nullptr;
    core::RecordCycle cycle_;
    qint64 rrid_ = 0;
    bool filling_ = false;
};

void registerRoomRatesForm();

} // namespace tarvik::travel::reference::forms
