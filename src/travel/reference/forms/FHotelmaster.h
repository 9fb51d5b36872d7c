#pragma once

#include "core/ui/ReferenceDialog.h"
#include "platform/StoredCopy.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace tarvik::travel::reference::forms {

// "Hotel Rate Master": per supplier and hotel the supplier's contact, description, representative
// and commission. Choosing both a supplier and a hotel shows their stored row (selRecords), which
// Edit then opens; Add enters a new pair. The hotel's location, stars, web address, mail and
// picture are shown from the hotel list, read-only.
class FHotelmaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FHotelmaster(QWidget *parent = nullptr);

    // Shows the row of the chosen supplier and hotel, and the hotel's listing.
    Q_INVOKABLE void selRecords();

    void BtnSupp_Click();
    void BtnHotel_Click();
    void BtnRep_Click();
    void BtnAdd_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnCancel_Click();

    bool editMode() const { return edit_; }

    QLineEdit *txtSupp = nullptr;
    QPushButton *BtnSupp = nullptr;
    QLineEdit *txtHotel = nullptr;
    QPushButton *BtnHotel = nullptr;
    QLineEdit *txtRep = nullptr;
    QPushButton *BtnRep = nullptr;
    QLineEdit *txtPerson = nullptr;
    QLineEdit *txtNumber = nullptr;
    QLineEdit *txtDesc = nullptr;
    QLineEdit *txtComm = nullptr;
    QLineEdit *txtLoc = nullptr;
    QLineEdit *txtStar = nullptr;
    QLineEdit *txtURL = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtImage = nullptr;
    QLineEdit *txtID = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnDelete = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }

private:
    void clearCrBoxes();
    void clearChoices();
    void openInputs(bool open);

    // The boxes Add and Cancel empty together.
    QList<QLineEdit *> crBoxes_;
    bool insert_ = true;
    bool edit_ = false;
    platform::StoredCopy copy_; // the loaded rows: an edit saves only over them unchanged
};

void registerHotelRateMasterForm();

} // namespace tarvik::travel::reference::forms
