#pragma once

#include "core/forms/GridBinding.h"
#include "core/grid/STDGRID.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/PassengerProfiles.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::travel::reference::forms {

// "Passenger Master": one passenger profile on three tabs (personal and company contacts, travel
// preferences, documents held as file paths in the grid mshDoc). A new profile shows the next
// number as a proposal; Save stores it under the number drawn then. A stored profile is shown
// read-only until Edit; Finish hands its number back to the folder's passenger grid.
class FPassenger : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FPassenger(QWidget *parent = nullptr);
    ~FPassenger() override;

    // Which telephone or mail box of a group shows: "H", "O", "M" (and "F" for telephones).
    Q_INVOKABLE void selTel(const QString &kind);
    Q_INVOKABLE void selTel1(const QString &kind);
    Q_INVOKABLE void selMail(const QString &kind);
    Q_INVOKABLE void selMail1(const QString &kind);
    // Enter loads the profile whose number is in txtID.
    Q_INVOKABLE void txtid_KeyDown(int keyCode, int shift);
    Q_INVOKABLE void SelectDetails(const QString &number);
    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void ufPositionBox();
    Q_INVOKABLE void ufPositionBtn();
    Q_INVOKABLE void mshDoc_LeaveCell() { binding->LeaveCell(); }
    Q_INVOKABLE void mshDoc_EnterCell() { binding->EnterCell(); }

    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();
    void BtnFinish_Click();
    void BtnID_Click();
    void BtnHGrd_Click();
    void cmdDisplay_Click();

    bool isRecordLoaded() const { return cycle_->loaded(); }
    // The window's values as a profile (number: the value of txtID).
    PassengerProfile gathered() const;

    // The file chooser of the browse button (the cell's path in, the chosen file or "" out) and
    // the desktop's opener; tests put their own in.
    std::function<QString(const QString &)> chooseFile;
    std::function<bool(const QUrl &)> openDocument;

    core::STDGRID Gx;
    core::forms::GridBinding *binding = nullptr;
    QTabWidget *sstPassenger = nullptr;
    QLineEdit *txtID = nullptr;
    QPushButton *BtnID = nullptr;
    QLineEdit *txtTitle = nullptr, *txtFN = nullptr, *txtLN = nullptr;
    QPlainTextEdit *txtAdd = nullptr, *txtAdd1 = nullptr, *txtNotes = nullptr;
    QList<QLineEdit *> txtTel, txtEmail, txtTel1, txtEmail1;
    QLabel *lblTel = nullptr, *lblEmail = nullptr, *lblTel1 = nullptr, *lblEmail1 = nullptr;
    QPushButton *CmdPhone = nullptr, *CmdEmail = nullptr, *CmdPhone1 = nullptr,
                *CmdEmail1 = nullptr;
    QLineEdit *txtCN = nullptr, *txtEmpNo = nullptr, *txtCC = nullptr, *txtCP = nullptr;
    QComboBox *cmbMeal = nullptr;
    QCheckBox *chkSmoking = nullptr, *chkSeat = nullptr;
    QPlainTextEdit *txtAMI = nullptr, *txtOth = nullptr, *txtHRP = nullptr, *txtRP = nullptr;
    QTableView *mshDoc = nullptr;
    QLineEdit *txtGrd = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QPushButton *cmdDisplay = nullptr;
    QPushButton *BtnNew = nullptr, *BtnEdit = nullptr, *BtnSave = nullptr, *BtnDelete = nullptr,
                *BtnCancel = nullptr, *BtnFinish = nullptr;

protected:
    void cancelRequested() override { BtnCancel_Click(); }
    void startOver() override { opening(); }
    // Enter stays where the Enter flag holds it (the documents grid, a multi-line box).
    bool enterPressed(QWidget *) override { return enterFlag_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A box of the window and the QTP100 column it holds.
    struct FieldBox {
        QString column;
        QWidget *box;
    };
    std::vector<FieldBox> fieldBoxes() const;
    void opening();
    void proposeNumber();
    void showKind(const QList<QLineEdit *> &boxes, QLabel *label, const QStringList &kinds,
                  const QStringList &captions, const QString &kind);
    void tickMenuEntry(const QString &entry, const QString &text);
    void commitGrid();
    void showDocumentRefusal(const ProfileRefusal &refusal);
    void keepNumberLocked();

    std::unique_ptr<core::RecordCycle> cycle_;
    bool recordShown_ = false;
    bool enterFlag_ = false;
    QList<QWidget *> multiLine_;
};

// Registers FPassenger with the form registry.
void registerPassengerForm();

} // namespace tarvik::travel::reference::forms
