#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::trading::sales::forms {

// The row range value dialog: adds up the Amount column of the sales window's item grid over the
// rows marked by clicks; closing it clears the range.
class FFormula : public QDialog {
    Q_OBJECT
public:
    explicit FFormula(QWidget *parent = nullptr);

    void Command1_Click();

    QLineEdit *V1 = nullptr;
    QLineEdit *V2 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *lResult = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

} // namespace tarvik::trading::sales::forms
