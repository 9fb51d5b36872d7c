#pragma once

#include "core/forms/GridBinding.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Hotel Master": one hotel with its room types on the record cycle. An id typed (Enter, in
// capitals) or picked loads the hotel read-only; an id not on file starts a new hotel with it and
// an empty room grid. While a stored hotel is edited its id box is read-only, so the save
// replaces that hotel. Pictures are chosen in the Gallery folder beside the program.
class FHMaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FHMaster(QWidget *parent = nullptr);

    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void SelectDetails(const QString &id);
    // The room grid's cell handlers, run again by the room-type pick.
    Q_INVOKABLE void GrdTrans_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void GrdTrans_EnterCell() { binding->EnterCell(); }

    void BtnHID_Click();
    void btnCITYCODE_Click();
    void btnIMAGE_Click();
    void btnDirections_Click();
    void cmdRoomtype_Click();
    void cmdRoomImage_Click();
    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    bool loaded() const { return cycle_.loaded(); }
    core::STDGRID &grid() { return Gx; }
    // The gallery the pictures are chosen in (the program folder's "Gallery").
    static QString galleryFolder();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtHID = nullptr;
    QPushButton *BtnHID = nullptr;
    QLineEdit *txtHName = nullptr;
    QLineEdit *txtCITYCODE = nullptr;
    QPushButton *btnCITYCODE = nullptr;
    QComboBox *cmbSTAR = nullptr;
    QLineEdit *txtURL = nullptr;
    QLineEdit *txtEMAIL = nullptr;
    QLineEdit *txtIMAGE = nullptr;
    QPushButton *btnIMAGE = nullptr;
    QLineEdit *txtCPerson = nullptr;
    QLineEdit *txtCNumber = nullptr;
    QLineEdit *txtHDes = nullptr;
    QLineEdit *txtDirections = nullptr;
    QPushButton *btnDirections = nullptr;
    QLabel *Image1 = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *cmdRoomtype = nullptr;
    QPushButton *cmdRoomImage = nullptr;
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
    void showPicture();
    void enterFirstRoomCell();

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    core::RecordCycle cycle_;
};

void registerHotelForm();

} // namespace tarvik::travel::reference::forms
