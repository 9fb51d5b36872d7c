#pragma once

#include "trading/stock/CodeTables.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tarvik::trading::stock::forms {

// "Brand Detail" and "Area": one brand or sales area is created or renamed (CodeTables.h holds
// the rules). Enter in the code box loads an entry; Save renames a loaded entry or adds a new
// one under the highest code + 1.
class CodeNameForm : public QWidget {
    Q_OBJECT
public:
    CodeNameForm(const QString &formName, const QString &caption, const CodeTable &table,
                 const QString &codeBox, const QString &codeCaption, const QString &nameCaption,
                 QWidget *parent = nullptr);

    // Starts a new entry: boxes emptied, the next code shown.
    Q_INVOKABLE void SelectRecord();
    void CmdSave_Click();
    void CmdCancel_Click();
    // Enter in the code box: the entry of that code, when there is one.
    void lookUpCode();

    QLineEdit *codeBox = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;

    bool isEditing() const { return editing_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const CodeTable &table_;
    qint64 nextCode_ = 1;
    bool editing_ = false;
    bool shown_ = false;
    platform::StoredCopy copy_; // the loaded rows: a change saves only over them unchanged
};

class FBrand : public CodeNameForm {
    Q_OBJECT
public:
    explicit FBrand(QWidget *parent = nullptr);
    QLineEdit *txtBrandCode = nullptr;
};

class FArea : public CodeNameForm {
    Q_OBJECT
public:
    explicit FArea(QWidget *parent = nullptr);
    QLineEdit *txtAreaCode = nullptr;
};

} // namespace tarvik::trading::stock::forms
