#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace tarvik::company::forms {

// "Clear Database": empties the ticked tables of the open company, or zeroes the balance rows and
// sets the year's number series back to their first numbers.
class FClearDatabase : public QDialog {
    Q_OBJECT
public:
    explicit FClearDatabase(QWidget *parent = nullptr);

    void cmdClear_Click();
    void cmdUpdate_Click();

    QTreeWidget *lstTran = nullptr;
    QTreeWidget *lstMaster = nullptr;
    QCheckBox *chk1 = nullptr;
    QCheckBox *Chk2 = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdUpdate = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillLists();
};

} // namespace tarvik::company::forms
