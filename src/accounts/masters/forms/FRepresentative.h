#pragma once

#include "accounts/masters/Representatives.h"
#include "core/ui/ReferenceDialog.h"
#include "platform/StoredCopy.h"

class QLineEdit;
class QPushButton;

namespace tarvik::accounts::masters::forms {

// "Representative Detail": one representative at a time. A new entry shows the counter's value
// as its id (and "Rep/" + it as the code under automatic codes); Finish checks, then stores the
// entry (a new one under GetNextNumber of "REPRESENTCODE" + 1, a shown one replaced under its
// id, in one transaction) and clears for the next new representative. Finish never clears
// without storing.
class FRepresentative : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FRepresentative(QWidget *parent = nullptr);

    // Loads the representative (the caller has written the id into txtRepId); an unknown id
    // leaves the window as it was. The focus goes to txtName.
    Q_INVOKABLE void DISPLAYReprsentative(double RepCode);
    // Clears for a new representative and proposes its id and code.
    Q_INVOKABLE void ClearForNew();

    void cmdH2Grd_Click();
    void TxtCode_LostFocus();
    void BtnFinish_Click();
    void BtnCancel_Click();
    void BtnPerform_Click();

    bool shownMode() const;

    QLineEdit *TxtCode = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtAlias = nullptr;
    QPushButton *cmdH2Grd = nullptr;
    QLineEdit *txtAd1 = nullptr;
    QLineEdit *txtAd2 = nullptr;
    QLineEdit *txtArea = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtPhone = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtTargetQty = nullptr;
    QLineEdit *txtTargetAmt = nullptr;
    QLineEdit *txtRepId = nullptr;
    QLineEdit *txtFind = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnPerform = nullptr;

protected:
    void startOver() override { ClearForNew(); }
    void cancelRequested() override { BtnCancel_Click(); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Representative entry() const;

    platform::StoredCopy copy_; // the shown representative as loaded
};

} // namespace tarvik::accounts::masters::forms
