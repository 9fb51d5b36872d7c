/*
 * Registers the cash and bank commands that menus and toolbars run by id. Handlers set the main
 * window's panels where needed, show a form by its registered name and then drive it by control or
 * member name, so accounting forms need not be included here. Those names are plain strings:
 * renaming a control or member in a form breaks its command at run time, not at compile time. The
 * order of panel text, showing and calling matters, because forms may read the panels while they
 * load.
 */
#include "accounts/cashbank/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::cashbank::forms {

namespace {

using core::CommandShell;

// A fresh transaction window, its voucher kind chosen by the key it is sent (F6 receipt, F5
// payment); `account` names the party kind in panel 4 ("" leaves the panel as it is).
core::CommandHandler transaction(const QString &account, int key) {
    // Both values are captured by copy because the handler outlives this call and runs each time
    // the command is chosen.
    return [account, key](CommandShell &shell) {
        if (!account.isEmpty())
            shell.setPanelText(4, account);
        shell.setPanelText(5, QStringLiteral("Transaction"));
        // Unloading first drops a window left from an earlier command, so its voucher kind and
        // typed text do not carry over.
        core::FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
        QWidget *f = shell.showForm(QStringLiteral("FTran"));
        if (!f)
            return;
        // Focus goes to the voucher number before the key is posted, so the key finds the window
        // ready for entry.
        core::focusControl(f, QStringLiteral("txtRecVouNo"));
        core::postKey(f, key);
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList tran{QStringLiteral("FTran")};
    // Six commands share one handler builder. For example, customerPayment puts "Customer" in
    // panel 4 and sends F5, while cashPayments sends the same key and leaves panel 4 alone.
    commands.add("accounts.cashbank.cashReceipts", transaction({}, Qt::Key_F6), tran);
    commands.add("accounts.cashbank.cashPayments", transaction({}, Qt::Key_F5), tran);
    commands.add("accounts.cashbank.customerReceipt",
                 transaction(QStringLiteral("Customer"), Qt::Key_F6), tran);
    commands.add("accounts.cashbank.customerPayment",
                 transaction(QStringLiteral("Customer"), Qt::Key_F5), tran);
    commands.add("accounts.cashbank.supplierReceipt",
                 transaction(QStringLiteral("Supplier"), Qt::Key_F6), tran);
    commands.add("accounts.cashbank.supplierPayment",
                 transaction(QStringLiteral("Supplier"), Qt::Key_F5), tran);
    commands.add(
        "accounts.cashbank.journal",
        [](CommandShell &shell) {
            shell.setPanelText(5, QStringLiteral("Transaction"));
            core::FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
            QWidget *f = shell.showForm(QStringLiteral("FTran"));
            // The journal is chosen by writing voucher type 5 instead of sending a key. The value
            // must be in place before SetFormDetailTran is called to set the form up.
            core::writeText(f, QStringLiteral("mVrType"), QStringLiteral("5"));
            core::callMember(f, QStringLiteral("SetFormDetailTran"));
            core::focusControl(f, QStringLiteral("txtRecVouNo"));
        },
        tran);
    commands.add(
        "accounts.cashbank.pettyCash",
        [](CommandShell &shell) {
            shell.setPanelText(4, QStringLiteral("Petty Cash"));
            shell.setPanelText(5, QStringLiteral("Petty Cash Transaction"));
            QWidget *f = shell.showForm(QStringLiteral("FPettyCash"));
            core::focusControl(f, QStringLiteral("txtPID"));
        },
        {QStringLiteral("FPettyCash")}, "06.01");
    // The form name is used twice, for the handler that shows it modally and for the command's
    // list of forms, so both come from one entry in the table.
    for (const auto &[id, form] : {std::pair{"accounts.cashbank.writeOffCustomer", "FWriteOff"},
                                   std::pair{"accounts.cashbank.writeOffSupplier", "FWriteOffSupp"},
                                   std::pair{"accounts.cashbank.deleteTransaction", "FDelete"}})
        commands.add(id, core::showingModal(QString::fromLatin1(form)),
                     {QString::fromLatin1(form)});
    // The box setup changes what every petty cash voucher pays from: a right of its own.
    commands.add("accounts.cashbank.pettyCashSetup",
                 core::showingModal(QStringLiteral("FPettycashsetup")),
                 {QStringLiteral("FPettycashsetup")}, "06.02");

    // The account explorer's receipts and payments button, in its customer or supplier list.
    for (const auto &[id, kind, right] :
         {std::tuple{"accounts.cashbank.customerAgeing", "Customer", "02.07"},
          std::tuple{"accounts.cashbank.supplierAgeing", "Supplier", "03.06"}})
        commands.add(
            id,
            [kind = kind](CommandShell &shell) {
                // The panel must be set before the form is shown: a new FAgeIng passes panel 4 to
                // Form_Load in its constructor, and openFromExplorer reads it again for a window
                // that was already open. The captured kind is a pointer to a string literal, so it
                // stays valid after the loop has ended.
                shell.setPanelText(4, QString::fromLatin1(kind));
                QWidget *f = shell.showForm(QStringLiteral("FAgeIng"));
                core::callMember(f, QStringLiteral("openFromExplorer"));
            },
            {QStringLiteral("FAgeIng")}, right);

    // The bank desk, opened from the account explorer's toolbar.
    for (const auto &[id, type, right] :
         {std::tuple{"accounts.cashbank.bankReceipt", 3, "05.05.02"},
          std::tuple{"accounts.cashbank.bankPayment", 4, "05.05.01"}})
        commands.add(
            id,
            [type = type](CommandShell &shell) {
                // The document type goes to the form as an argument, 3 for receipts and 4 for
                // payments, so both commands share one form and differ only in this number and
                // their right.
                QWidget *f = shell.showForm(QStringLiteral("FBank"));
                core::callMember(f, QStringLiteral("openForDocType"), {type});
            },
            {QStringLiteral("FBank")}, right);
    for (const auto &[id, form, right] :
         {std::tuple{"accounts.cashbank.payinslip", "FChequePayinslip", "05.08.01"},
          std::tuple{"accounts.cashbank.bankReconcile", "FBankReconcile", "05.06"}})
        commands.add(
            id, [form = form](CommandShell &shell) { shell.showForm(QString::fromLatin1(form)); },
            {QString::fromLatin1(form)}, right);
}

} // namespace tarvik::accounts::cashbank::forms
