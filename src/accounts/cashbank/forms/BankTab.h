#pragma once

#include "accounts/cashbank/AccountCandidates.h"
#include "accounts/cashbank/BankTransaction.h"
#include "accounts/cashbank/forms/TranWindow.h"

namespace tarvik::accounts::cashbank::forms {

// The bank tab of the voucher window without widgets: its boxes (the hidden ones hold codes),
// the role of the one floating pick button, the checks and save of a bank receipt or payment,
// and the recall from the cheque register. The window's boxes (number, date, reference,
// currency) stay TranWindow's.
//
//     TranWindow w;  w.Form_Load("Bank", "Transaction");   // type 3, tab 2
//     w.bank().boxFocused("txtBank");                      // the button serves the bank list
//     ... the lookup return writes txtBank, BnkBankId, ... ...
//     w.BtnSave_Click();                                   // type 3 or 4: the tab's save
class BankTab {
public:
    // What the floating button cmdH2Bank serves (BankPickRole).
    enum PickRole {
        NoRole = 0,
        BankRole = 7,
        AccountRole = 9,
        DrawnBankRole = 10,
        CalendarRole = 12,
        CalculatorRole = 13
    };

    explicit BankTab(TranWindow &window);

    // ---- The boxes ----
    QString txtBank, txtBankUCode, BnkBankId, BnkBankGrpId, BnkBankCtrlId;
    QString TxtParty, txtPartyUCode, BnkAccId, BnkAccCtrlId, BnkAccGrpId, BnkTablType;
    QString TxtDrawnBank, TxtDrawnBankUCode, BnkDrawnBankId;
    QString txtChequeNo, DtpChqDate, TxtCharge, txtAmount, txtNarration;
    QString lblPartyBalance = QStringLiteral("Balance : ");

    // ---- The floating button ----
    int BankPickRole = NoRole;
    bool buttonVisible = false;
    bool buttonDefault = false; // the window's default button
    QString buttonBeside;       // the box whose right end it lies at
    // The box after a refused check, or after a pick; "" none.
    QString focusBox;

    // A box of the tab got the focus: the button's role and place, and EnterMovesOn.
    void boxFocused(const QString &name);
    // The list the button opens for the bank, account and drawn-on bank roles (none for the
    // calendar and calculator). Sets vbCMULTY_LIST as each list wants it.
    std::optional<CashPickList> pickList() const;
    // The button was clicked: its default state cleared; it hides after any role.
    void buttonClicked();
    // Leaving the cheque date: false (the year check showed its message) keeps the focus there.
    bool chequeDateLeft();

    BankTransactionEntry entry() const;
    // The save of types 3 and 4: checks, then SaveBankTransaction; where the focus goes.
    TranWindow::Focus save();
    // Shows bank voucher `voucherNo` of `voucherType` from the register, or an empty tab.
    TranWindow::Focus DisplayBankTransaction(qint64 voucherNo, int voucherType);
    // Empties the tab (the currency, group, kind, drawn-on code and charge boxes stay).
    void clear();

private:
    TranWindow &w_;
};

} // namespace tarvik::accounts::cashbank::forms
