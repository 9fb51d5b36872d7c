#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tarvik::trading::stock::forms {

class ProductEntry;

// The new-product wizard: five pages (welcome, code and name, group and accounts, additional
// details, units) and Finish, which writes the product with its brand (ProductStore.h). It only
// creates; after each product it stays open, blank, for the next.
class FInvWizard : public QDialog {
    Q_OBJECT
public:
    explicit FInvWizard(QWidget *parent = nullptr);

    void BtnNext_Click();
    void BtnBack_Click();
    void BtnFinish_Click();
    void BtnCancel_Click();
    void BtnBatch_Click();
    // Blanks the wizard for a new product, on its first page.
    Q_INVOKABLE void CleareText();

    int page() const;
    void showPage(int page);
    ProductEntry *entry() const { return entry_; }

    QStackedWidget *SSTab = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblHead = nullptr;
    QPushButton *BtnBack = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

    qint64 mSavedCode = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString kind() const;
    void refreshTitles();
    QLabel *welcome_[3] = {};
    ProductEntry *entry_ = nullptr;
};

} // namespace tarvik::trading::stock::forms
