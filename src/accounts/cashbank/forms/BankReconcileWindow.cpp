/*
 * Lists the uncleared paid cheques of one bank, lets grid rows be ticked and hands the ticked ones
 * to clearCheques() with a single reconciliation date. The vectors cheques and ticked run in
 * parallel: bankChanged() sizes them together, clear() empties them together, and grid row n is
 * index n - 1 in both. CmdSave_Click() and CmdCancel_Click() return the box to focus, or Close,
 * and leave moving the focus to the caller.
 */
#include "accounts/cashbank/forms/BankReconcileWindow.h"

#include "accounts/cashbank/forms/PayInSlipWindow.h"

#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QDate>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

QString BankReconcileWindow::bankListSql() {
    return QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                          "QEL0011.NACCODE, QEL0020.BNKREPAIDCCODE FROM QEL0011 INNER JOIN QEL0020 "
                          "ON QEL0011.NACCODE = QEL0020.NACCODE ORDER BY QEL0011.NANAME");
}

QString BankReconcileWindow::bankListHeading() {
    return PayInSlipWindow::bankListHeading(); // the same bank list heading
}

// Puts txtFind back to "F", the one value with which bankChanged() lists, so the next bank pick
// fills the list again.
void BankReconcileWindow::clear() {
    txtBank.clear();
    BankNaCCode.clear();
    BnkBankGrpId.clear();
    BnkBankCtrlId.clear();
    cheques.clear();
    ticked.clear();
    txtFind = QStringLiteral("F");
    DtpDate = platform::dates::toDisplay(rt().workingDate());
    listed = false;
}

void BankReconcileWindow::Form_Load() {
    clear();
}

void BankReconcileWindow::bankChanged() {
    // A code that reads as zero or less returns before the list is touched, so the earlier cheques
    // and ticks stay.
    const qint64 bank = cellNumber(BankNaCCode);
    if (txtFind != u"F" || bank <= 0)
        return;
    cheques = unclearedCheques(rt().voConData, bank, rt().vbExtCustomer);
    // Must follow every refill of cheques: tick() checks its row against cheques alone and then
    // indexes ticked.
    ticked.assign(cheques.size(), false);
    listed = true;
}

void BankReconcileWindow::tick(int row, bool on) {
    if (row < 1 || row > int(cheques.size()))
        return;
    if (cheques[size_t(row - 1)].cleared)
        return;
    ticked[size_t(row - 1)] = on;
}

BankReconcileWindow::Focus BankReconcileWindow::CmdSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.06.02")))
        return Focus::Unchanged;
    // The typed date as the calendar would take it.
    const QDate parsed = core::parseDateText(DtpDate);
    if (!core::IsDateInFinancialYear(parsed.isValid() ? platform::dates::toDisplay(parsed)
                                                      : DtpDate))
        return Focus::Date;
    if (cheques.empty())
        return Focus::Unchanged;
    std::vector<PaidCheque> taken;
    // Of the ticked rows only those of vrtype 4 are handed on; a ticked row of another type is
    // passed over without a message.
    for (size_t i = 0; i < cheques.size(); ++i)
        if (ticked[i] && cheques[i].vrtype == 4)
            taken.push_back(cheques[i]);
    Reconciliation rec;
    rec.bank = cellNumber(BankNaCCode);
    rec.bankGroup = cellNumber(BnkBankGrpId);
    rec.chequesPaidAccount = cellNumber(BnkBankCtrlId);
    rec.date = parsed;
    rec.dateText = DtpDate;
    try {
        clearCheques(rt().voConData, core::YearContext::fromRunTime(), rec, taken, rt().viUID,
                     QDate::currentDate());
    } catch (const platform::UserError &error) {
        // The cheques cleared before the failure stay cleared; the list shows what is left.
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        // Reading the list again also drops the ticks, so cheques still uncleared have to be
        // ticked anew before the next save.
        bankChanged();
        return Focus::Unchanged;
    }
    clear();
    return Focus::Bank;
}

void BankReconcileWindow::CmdDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.06.01")))
        return;
    Messages::show(QStringLiteral("under construction"), core::programTitle(), Buttons::Ok,
                   Icon::None);
}

BankReconcileWindow::Focus BankReconcileWindow::CmdCancel_Click() {
    // Cancel works in two steps: with a list shown it only empties the window, and the next call
    // asks whether to exit.
    if (listed) {
        clear();
        return Focus::Bank;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      core::familyTitle()))
        return Focus::Close;
    return Focus::Unchanged;
}

} // namespace tarvik::accounts::cashbank::forms
