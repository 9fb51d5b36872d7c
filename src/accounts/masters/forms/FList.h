#pragma once

#include "core/forms/ExploringForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarvik::accounts::masters::forms {

// The account explorer "Exploring -": customers, suppliers, nominal and bank accounts, and the
// two ageing views, mirrored in the main window's panel 4 (AccountKindPanel). A row opens FRecord
// (customers, suppliers, banks) or FNomRecord; customers open in the companion program while its
// switch is on. The toolbar shows the commands of the listed kind, each behind its right, and
// opens the forms of other subsystems by name (nothing happens until a form is registered);
// Delete removes an unused account (AccountDeletion.h); the cheque register panel prints
// Payinslip.rpt from the formula ChequeRegisterReport.h builds.
class FList : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FList(QWidget *parent = nullptr);

    // The refresh button's click, for the pop-up menus' Refresh entries.
    Q_INVOKABLE void FListRefresh();
    Q_INVOKABLE void REFRESH_ONACTIVATE();
    // After a save: the account appended as one highlighted row when this view is listed.
    Q_INVOKABLE void ActivateNewRecord(const QString &view, double code);
    // The activity of the selected account, without a rights check (the pop-up menus).
    Q_INVOKABLE void CsutActivity_flist();

    // A toolbar button or drop-down entry by key ("New", "Record", "Bank Receipt", "REPORT"...).
    void Toolbar1_Click(const QString &key) { toolbarCommand(key); }
    // Delete (also Alt+D).
    void BtnDelete_Click() { deleteRow(); }
    // The cheque register panel: shown by the Cheque menu's Report, printed by its OK button.
    void showChequeRegister();
    void cmdChqReOK_Click();
    void BtnChqReStmtBankName_Click();

    static core::ExplorerProfile profile();

    // The cheque register panel.
    QFrame *FrChqReStmt = nullptr;
    QLabel *lblChqReStmt = nullptr; // "Cheque Reconciliation"
    QLineEdit *txtChqReStmtDateFrom = nullptr;
    QLineEdit *TxtChqReStmtDateTo = nullptr;
    QLineEdit *TxtChqReDocNo = nullptr;
    QLineEdit *TxtChqRePayinslip = nullptr;
    QLineEdit *txtChqReStmtBankName = nullptr;
    QLineEdit *txtChqReStmtBankCode = nullptr;
    QLineEdit *txtChqReStmtDateBanked = nullptr;
    QComboBox *ComChqReStmtStatus = nullptr;
    QPushButton *BtnChqReStmtDatefrom = nullptr;
    QPushButton *BtnChqReStmtDateto = nullptr;
    QPushButton *BtnChqReStmtBankName = nullptr;
    QPushButton *BtnChqReStmtDateBanked = nullptr;
    QPushButton *cmdChqReOK = nullptr;
    QPushButton *cmdChqReCancel = nullptr;

protected:
    void openRow(int row) override;
    void deleteRow() override;
    void toolbarCommand(const QString &key) override;
    void afterListing(const QString &view) override;
    // Esc closes the cheque register panel first.
    void escape() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChequePanel();
    void calendarFor(QPushButton *button, QLineEdit *box);
    // Opens the selected row as a double-click does and switches its record form to `tab`.
    void openActivity(const QString &kind);
    void menuCommand(const QString &kind, const QString &key);
    QAction *action(const char *key) const;
    QMenu *invoiceMenu_ = nullptr;
    std::vector<QAction *> separators_;
};

} // namespace tarvik::accounts::masters::forms
