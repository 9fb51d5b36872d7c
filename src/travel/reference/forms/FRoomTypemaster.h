#pragma once

#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"
#include "travel/reference/RoomTypes.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::travel::reference::forms {

// "Room Type Master": the hotel room types. In view state the inputs are read-only and a type
// picked or typed shows its description; Add opens both boxes for a new type, Edit the
// description of the type shown.
class FRoomTypemaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FRoomTypemaster(QWidget *parent = nullptr);
    ~FRoomTypemaster() override;

    void BtnType_Click();
    void BtnAdd_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnCancel_Click();

    bool adding() const { return edit_ == RoomTypeEdit::Adding; }
    bool editing() const { return edit_ == RoomTypeEdit::Editing; }

    QTabWidget *sstRoom = nullptr;
    QLineEdit *txtType = nullptr;
    QLineEdit *txtDesc = nullptr;
    QPushButton *BtnType = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnDelete = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    void showEvent(QShowEvent *event) override;

private:
    void txtType_Change();
    // Neither adding nor editing: the inputs read-only.
    void viewState();
    void say(const QString &text);

    core::RecordCycle cycle_;
    platform::StoredCopy copy_; // the type shown as loaded: an edit saves only over it unchanged
    RoomTypeEdit edit_ = RoomTypeEdit::None;
};

void registerRoomTypeForm();

} // namespace tarvik::travel::reference::forms
