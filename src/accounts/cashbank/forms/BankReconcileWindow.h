#pragma once

#include "accounts/cashbank/BankReconciliation.h"

#include <QString>
#include <vector>

namespace tarvik::accounts::cashbank::forms {

// The bank reconciliation window ("Bank Reconcilation") without widgets: the bank's boxes, the
// reconciliation date, the list of its uncleared paid cheques with their ticks, and the commands.
// FBankReconcile shows it; a test drives it alone.
//
//     BankReconcileWindow w;
//     w.Form_Load();
//     w.txtBank = ...; w.BnkBankGrpId = ...; w.BnkBankCtrlId = ...;  // the bank list
//     w.BankNaCCode = "120"; w.bankChanged();
//     w.tick(1, true);
//     w.CmdSave_Click();
class BankReconcileWindow {
public:
    enum class Focus { Unchanged, Bank, Date, Close };
    static constexpr int TickCol = 6;

    QString txtBank;
    QString BankNaCCode;
    QString BnkBankGrpId;
    QString BnkBankCtrlId;
    QString txtFind;
    QString DtpDate;

    std::vector<PaidCheque> cheques; // grid rows 1, 2, ...
    std::vector<bool> ticked;
    bool listed = false;

    void Form_Load();
    // BankNaCCode changed: lists its cheques while txtFind holds "F".
    void bankChanged();
    // Ticks or unticks grid row `row` (1-based); a row without cheque or already cleared stays.
    void tick(int row, bool on);
    Focus CmdSave_Click();
    void CmdDelete_Click();
    Focus CmdCancel_Click();

    static QString bankListSql();
    static QString bankListHeading();

private:
    void clear();
};

} // namespace tarvik::accounts::cashbank::forms
