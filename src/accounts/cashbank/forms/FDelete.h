#pragma once

#include "accounts/cashbank/forms/DeleteWindow.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tarvik::accounts::cashbank::forms {

// "Delete Transaction": the widgets over DeleteWindow. The type pick writes the type's name into
// txtType and its code into txtType's Tag.
class FDelete : public QWidget {
    Q_OBJECT
public:
    explicit FDelete(QWidget *parent = nullptr);

    DeleteWindow &window() { return model_; }

    void cmdType_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    QLineEdit *txtType = nullptr;
    QPushButton *cmdType = nullptr;
    QLineEdit *txtNo = nullptr;
    QLineEdit *txtYear = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull();
    void push();

    DeleteWindow model_;
};

} // namespace tarvik::accounts::cashbank::forms
