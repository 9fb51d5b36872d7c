#pragma once

#include "platform/StoredCopy.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tarvik::trading::stock::forms {

// "Chemical  Detail": one ingredient is created or changed (CodeTables.h). The pick list writes
// the chosen code into the hidden txtCheCode, whose change loads it.
class FChemical : public QWidget {
    Q_OBJECT
public:
    explicit FChemical(QWidget *parent = nullptr);

    void Command1_Click();
    void BtnFinish_Click();
    void BtnCancel_Click();

    QLineEdit *txtChemical = nullptr;
    QLineEdit *txtdesc = nullptr;
    QLineEdit *txtCheCode = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;

    // A stored ingredient is shown.
    bool mChecialFind = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void codeChanged();
    void clearWindow();
    bool mBlank_ = true;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
};

} // namespace tarvik::trading::stock::forms
