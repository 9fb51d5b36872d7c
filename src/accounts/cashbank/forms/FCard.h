#pragma once

#include "platform/StoredCopy.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tarvik::accounts::cashbank::forms {

// "Card Details": the card types (TCRED). A new card type shows the next free number; Enter
// on a number that exists loads it. The save replaces a loaded card type or creates one under
// the next free number (taken at the save, whatever the box shows).
class FCard : public QDialog {
    Q_OBJECT
public:
    explicit FCard(QWidget *parent = nullptr);

    Q_INVOKABLE void ClearText();
    void txtCardId_Enter();
    void BtnSave_Click();
    void BtnCancel_Click();

    QLineEdit *txtCardId = nullptr;
    QLineEdit *txtCardDesp = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 cardId_ = 0;
    bool edit_ = false;
    bool loaded_ = false;
    platform::StoredCopy copy_; // the card type shown as loaded
};

} // namespace tarvik::accounts::cashbank::forms
