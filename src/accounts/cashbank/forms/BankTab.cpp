/*
 * Runs the bank receipt and payment tab: a floating button whose role follows the focused box, the
 * pick list for that role, the checked save and the recall of a stored voucher. boxFocused() sets
 * BankPickRole and pickList() reads it later, so the focus event has to come before the list is
 * opened. entry() joins the tab's boxes with the number, date, reference and currency kept in
 * TranWindow, and save() checks and stores that entry. DisplayBankTransaction() goes the other
 * way, from the register into the boxes, and marks the window as recalled for the next entry().
 */
#include "accounts/cashbank/forms/BankTab.h"

#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using Focus = TranWindow::Focus;
using namespace Qt::Literals::StringLiterals;

namespace {

QString bankListHeading() {
    return u"<Bank Name"_s + QString(70, u' ') + u"   |<Bank Code                   |"_s;
}

} // namespace

// The window is kept by reference, so it has to outlive the tab.
BankTab::BankTab(TranWindow &window) : w_(window) {
    DtpChqDate = platform::dates::toDisplay(rt().workingDate());
}

void BankTab::boxFocused(const QString &name) {
    // Goes false for the narration alone; a name that no branch below knows still turns it on.
    w_.EnterMovesOn = name != u"txtNarration";
    if (name == u"txtBank" || name == u"txtBankUCode") {
        BankPickRole = BankRole;
        buttonBeside = u"txtBank"_s;
        buttonVisible = true;
        if (name == u"txtBank")
            buttonDefault = true;
    } else if (name == u"TxtParty" || name == u"txtPartyUCode") {
        BankPickRole = AccountRole;
        buttonBeside = u"TxtParty"_s;
    } else if (name == u"TxtDrawnBank" || name == u"TxtDrawnBankUCode") {
        BankPickRole = DrawnBankRole;
        buttonBeside = u"TxtDrawnBank"_s;
        if (name == u"TxtDrawnBankUCode")
            buttonDefault = false;
        else
            buttonVisible = false;
    } else if (name == u"DtpChqDate") {
        BankPickRole = CalendarRole;
        buttonBeside = u"DtpChqDate"_s;
        buttonVisible = true;
    } else if (name == u"txtAmount") {
        // The amount box leaves the button's place and visibility as they were and puts its own
        // name into the shared run-time state.
        BankPickRole = CalculatorRole;
        rt().vsPopupControl = u"txtAmount"_s;
    }
}

// Although const, this writes vbCMULTY_LIST in the shared run-time state, so asking for the bank
// or account list has an effect outside the tab.
std::optional<CashPickList> BankTab::pickList() const {
    CashPickList l;
    l.modal = true;
    switch (BankPickRole) {
    case BankRole:
        l.sql = u"SELECT QEL0011.NANAME,QEL0011.NACCUSRCODE,QEL0011.ACGRPCODE,QEL0011.NACCODE,"
                "QEL0020.BNKRECONSILACCODE FROM QEL0011 INNER JOIN QEL0020 ON QEL0011.NACCODE = "
                "QEL0020.NACCODE"_s;
        l.heading = bankListHeading();
        l.key = u"txtBank"_s;
        rt().vbCMULTY_LIST = false;
        return l;
    case AccountRole:
        // The hidden last column tells the return a nominal account from a party.
        l.sql = u"SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                "QEL0011.NACCODE, QEL0011.NACCODE, '0011' AS KIND FROM QEL0011 WHERE "
                "QEL0011.NACCODE <> 1 and CTRLACC <> 'T'"_s;
        l.heading = u"<Account Name                                                             "
                    "|<Code                               |"_s;
        l.key = u"TxtParty"_s;
        rt().vbCMULTY_LIST = true;
        return l;
    case DrawnBankRole:
        l.sql = u"SELECT QEL0011.NANAME,QEL0011.NACCUSRCODE,QEL0011.NACCODE FROM QEL0011 INNER "
                "JOIN QEL0020 ON QEL0011.NACCODE = QEL0020.NACCODE"_s;
        l.heading = bankListHeading();
        l.key = u"TxtDrawnBank"_s;
        return l;
    default:
        return std::nullopt;
    }
}

void BankTab::buttonClicked() {
    buttonDefault = false;
    buttonVisible = false;
}

bool BankTab::chequeDateLeft() {
    buttonVisible = false;
    // The box itself is not rewritten: a date that parses is checked in display form, other text
    // goes to the year check as typed.
    const QDate d = platform::dates::parseDisplay(DtpChqDate);
    return core::IsDateInFinancialYear(d.isValid() ? platform::dates::toDisplay(d) : DtpChqDate);
}

BankTransactionEntry BankTab::entry() const {
    BankTransactionEntry e;
    e.vrtype = w_.vrType();
    e.recalled = w_.txtFind == u"True";
    // For a recalled voucher the number it was found under wins over the box. With recalledNo 57
    // and "58" typed in txtRecVouNo the entry carries "57"; without a recall it carries "58".
    e.number = e.recalled && w_.recalledNo > 0 ? QString::number(w_.recalledNo) : w_.txtRecVouNo;
    e.date = platform::dates::parseDisplay(w_.dtpTransDate);
    e.ref = w_.txtRefNo;
    e.currency = w_.txtCurrency;
    e.bank = txtBank;
    e.bankUCode = txtBankUCode;
    e.bankId = BnkBankId;
    e.bankGrpId = BnkBankGrpId;
    e.bankCtrlId = BnkBankCtrlId;
    e.account = TxtParty;
    e.accountUCode = txtPartyUCode;
    e.accountId = BnkAccId;
    e.accountCtrlId = BnkAccCtrlId;
    e.accountGrpId = BnkAccGrpId;
    e.tablType = BnkTablType;
    e.drawnBank = TxtDrawnBank;
    e.chequeNo = txtChequeNo;
    e.chequeDate = DtpChqDate;
    e.amount = txtAmount;
    e.narration = txtNarration;
    return e;
}

Focus BankTab::save() {
    focusBox.clear();
    // Comes before the checks, so a recalled read-only voucher is refused whatever its boxes hold.
    if (w_.txtFind == u"True" && w_.readOnly) {
        Messages::inform(allocationWindowMessage(), core::familyTitle());
        return Focus::Unchanged;
    }
    const BankTransactionEntry e = entry();
    // The year check goes in as a callback, so it runs only if and when checkBankTransaction()
    // asks for it.
    const auto refusal = checkBankTransaction(e, [this] {
        const QDate d = platform::dates::parseDisplay(w_.dtpTransDate);
        return core::IsDateInFinancialYear(d.isValid() ? platform::dates::toDisplay(d)
                                                       : w_.dtpTransDate);
    });
    if (refusal) {
        // A refusal without text still stops the save and moves the focus; it just shows no
        // message here.
        if (!refusal->message.isEmpty())
            Messages::inform(refusal->message, refusal->title);
        // The date box belongs to TranWindow and has its own Focus value; a box of the tab is
        // named through focusBox instead.
        if (refusal->control == u"dtpTransDate")
            return Focus::Date;
        focusBox = refusal->control;
        return Focus::BankBox;
    }
    try {
        // If the save throws, savedNo keeps its old value and the boxes stay as typed, so the user
        // can correct them and try again.
        w_.savedNo =
            SaveBankTransaction(rt().voConData, core::YearContext::fromRunTime(), e, rt().viUID);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return Focus::Unchanged;
    }
    clear();
    // The type is carried across SetFormDetailTran(), so the next voucher starts as the same kind,
    // receipt or payment, whatever that call does to mVrType.
    const QString type = w_.mVrType;
    w_.SetFormDetailTran();
    w_.mVrType = type;
    w_.txtRefNo.clear();
    return Focus::Number;
}

void BankTab::clear() {
    for (QString *box :
         {&txtBank, &txtBankUCode, &BnkBankId, &BnkBankCtrlId, &TxtParty, &txtPartyUCode, &BnkAccId,
          &BnkAccCtrlId, &TxtDrawnBank, &txtChequeNo, &txtAmount, &txtNarration})
        box->clear();
    DtpChqDate = platform::dates::toDisplay(rt().workingDate());
    // Lifts the lock of a recalled voucher. DisplayBankTransaction() therefore sets readOnly after
    // calling clear(), not before.
    w_.readOnly = false;
}

// txtFind goes to "False" and the tab is emptied before the register is read, so a number that is
// not found leaves a tab that entry() does not treat as recalled.
Focus BankTab::DisplayBankTransaction(qint64 voucherNo, int voucherType) {
    w_.txtFind = u"False"_s;
    clear();
    const auto shown = cashbank::DisplayBankTransaction(
        rt().voConData, core::YearContext::fromRunTime(), voucherNo, voucherType);
    if (!shown)
        return Focus::Number;
    const BankTransactionEntry &e = shown->entry;
    w_.lblName = e.vrtype == 3 ? u"Bank Receipt"_s : u"Bank Payment"_s;
    // The type comes from the stored voucher, not from the voucherType argument.
    w_.mVrType = QString::number(e.vrtype);
    w_.txtFind = u"True"_s;
    w_.FreshVoucher = false;
    w_.readOnly = shown->readOnly;
    // entry() takes the voucher number from here while txtFind is "True", so the two have to be
    // set together.
    w_.recalledNo = voucherNo;
    w_.txtRecVouNo = e.number;
    w_.txtRefNo = e.ref;
    w_.txtCurrency = e.currency;
    w_.dtpTransDate = platform::dates::toDisplay(e.date);
    // Filled directly: no change handler runs for the hidden code boxes.
    txtBank = e.bank;
    txtBankUCode = e.bankUCode;
    BnkBankId = e.bankId;
    BnkBankGrpId = e.bankGrpId;
    BnkBankCtrlId = e.bankCtrlId;
    BnkTablType = e.tablType;
    TxtParty = e.account;
    txtPartyUCode = e.accountUCode;
    BnkAccId = e.accountId;
    BnkAccCtrlId = e.accountCtrlId;
    BnkAccGrpId = e.accountGrpId;
    TxtDrawnBank = e.drawnBank;
    txtChequeNo = e.chequeNo;
    DtpChqDate = e.chequeDate;
    txtAmount = e.amount;
    txtNarration = e.narration;
    // Reached only when the voucher was found; a miss leaves the page as it was.
    w_.tabPage = 2;
    return Focus::Number;
}

} // namespace tarvik::accounts::cashbank::forms
