/*
 * Runs the Delete Transaction dialog's commands: the typed text becomes a deletion key,
 * TransactionDeletion does the work, and its message is shown.
 */
#include "accounts/cashbank/forms/DeleteWindow.h"

#include "accounts/cashbank/TransactionDeletion.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"

#include <QDateTime>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Messages;
using namespace Qt::Literals::StringLiterals;

lookup::LookupQuery DeleteWindow::typeList() {
    return lookup::LookupQuery(TransactionDeletion::typeListSql());
}

QString DeleteWindow::typeListHeading() {
    return u"<Voucher Type"_s + QString(56, u' ') + u"|<Code"_s + QString(31, u' ') + u"|"_s;
}

void DeleteWindow::BtnDelete_Click() {
    if (!Messages::yes(u"Do you want to delete this transaction?"_s, core::programTitle()))
        return;
    // The number travels twice, as a numeric value and as typed.
    const DeletionKey key{int(core::leadingNumber(txtTypeTag)), qint64(core::leadingNumber(txtNo)),
                          txtYear, txtNo};
    if (!TransactionDeletion::receivableFirst(key.vrtype))
        return; // no type picked
    // The rights check is passed in as a callback, so the deletion itself decides which module to
    // ask about.
    const DeletionOutcome outcome = TransactionDeletion::run(
        rt().voConData, key, rt().viUID, QDateTime::currentDateTime(),
        [](const QString &moduleId) { return core::CheckUserRights(moduleId, 0); });
    if (!outcome.message.isEmpty())
        Messages::inform(outcome.message, core::programTitle());
}

bool DeleteWindow::BtnCancel_Click() {
    return Messages::yes(u"Do you want to exit this form?"_s, core::programTitle());
}

void DeleteWindow::ClearDeleteForm() {
    txtType.clear();
    // The same "0" the dialog starts with, so a cleared form counts as having no type.
    txtTypeTag = u"0"_s;
    txtNo.clear();
    txtYear.clear();
}

bool DeleteWindow::escape() {
    // Clearing does not reset this flag, so the second Escape asks to exit even if new text was
    // typed in between.
    if (!escapeArmed_) {
        ClearDeleteForm();
        escapeArmed_ = true;
        return false;
    }
    return BtnCancel_Click();
}

} // namespace tarvik::accounts::cashbank::forms
