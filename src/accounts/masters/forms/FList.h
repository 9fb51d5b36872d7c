#pragma once

#include "core/forms/ExploringForm.h"

class QLineEdit;

namespace tarvik::accounts::masters::forms {

// The account explorer "Exploring -": customers, suppliers, nominal and bank accounts, and the
// two ageing views, mirrored in the main window's panel 4 (AccountKindPanel). A row opens FRecord
// (customers, suppliers, banks) or FNomRecord; customers open in the companion program while its
// switch is on. Its toolbar commands, deletion and cheque register panel come with their own
// forms (the hooks stay empty until then).
class FList : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FList(QWidget *parent = nullptr);

    // The refresh button's click, for the pop-up menus' Refresh entries.
    Q_INVOKABLE void FListRefresh();
    Q_INVOKABLE void REFRESH_ONACTIVATE();
    // After a save: the account appended as one highlighted row when this view is listed.
    Q_INVOKABLE void ActivateNewRecord(const QString &view, double code);
    // The account activity of the selected account: the pop-up menus' Activity entries call it;
    // the activity comes with the explorer's toolbar commands.
    Q_INVOKABLE void CsutActivity_flist() {}

    static core::ExplorerProfile profile();

    // The cheque register panel's date boxes (the calendar writes into them); the panel itself
    // comes with the cheque register.
    QFrame *fmeChqReStmt = nullptr;
    QLineEdit *txtChqReStmtDateFrom = nullptr;
    QLineEdit *TxtChqReStmtDateTo = nullptr;
    QLineEdit *txtChqReStmtDateBanked = nullptr;

protected:
    void openRow(int row) override;
    // Esc closes the cheque register panel first.
    void escape() override;
};

} // namespace tarvik::accounts::masters::forms
