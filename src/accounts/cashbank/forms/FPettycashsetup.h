#pragma once

#include "platform/StoredCopy.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvik::accounts::cashbank::forms {

// "Petty Cash Setup": creates and changes petty cash boxes. The window gathers a PettyCashBox,
// the store checks and saves it; the pick lists write the box, account and user (Text and Tag).
class FPettycashsetup : public QWidget {
    Q_OBJECT
public:
    explicit FPettycashsetup(QWidget *parent = nullptr);

    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void SelectDetails(const QString &code);
    // Shows the cash in the box: the picked account's balance in the year.
    Q_INVOKABLE void ShowBalance();

    void BtnSave_Click();
    void BtnCancel_Click();
    // The three pick lists.
    void pickBox();
    void BtnNACCODE_Click();
    void BtnUID_Click();

    QLineEdit *TxtPID = nullptr;
    QPushButton *BtnPettycashPID = nullptr;
    QLineEdit *TxtPettycash = nullptr;
    QPushButton *BtnPettycash = nullptr;
    QLineEdit *TxtNACCODE = nullptr;
    QPushButton *BtnNACCODE = nullptr;
    QLineEdit *TxtPLimit = nullptr;
    QLineEdit *TxtUID = nullptr;
    QPushButton *BtnUID = nullptr;
    QComboBox *ComBlocked = nullptr;
    QLineEdit *TxtBalance = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList(QLineEdit *field, const QString &sql, const QString &heading, const QString &key);

    bool shown_ = false;        // a saved box is loaded
    bool existing_ = false;     // the code shown belongs to a saved box
    platform::StoredCopy copy_; // the box shown as loaded
};

} // namespace tarvik::accounts::cashbank::forms
