/*
 * Registers the commands of the account masters, each an id with a handler that opens a form or
 * starts a companion program. A handler tells the form what to work on indirectly: by the text of
 * panel 4, by flags and strings in the run-time state, or by named members of the form. That state
 * is shared and outlasts the command, so the order of the steps in a handler matters. Nothing is
 * opened while registerCommands runs; the helpers only return lambdas that hold their kind by
 * value.
 */
#include "accounts/masters/forms/Register.h"

#include "accounts/masters/Registers.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"

namespace tarvik::accounts::masters::forms {

namespace {

using core::CommandShell;
using core::rt;
using core::RunTimeState;

// The account explorer on one kind of account; the toolbar has cleared the list flags before.
core::CommandHandler accountList(const QString &kind, bool RunTimeState::*listOpen) {
    // listOpen is a pointer to member, so one body serves all the list flags: the bank list sets
    // vbBankListOpen and leaves the others alone. Both flags are set before ShowListView is
    // called, so they are in place when it runs.
    return [kind, listOpen](CommandShell &shell) {
        shell.setPanelText(4, kind);
        QWidget *f = shell.showForm(QStringLiteral("FList"));
        core::writeText(f, QStringLiteral("lblHead"), kind);
        rt().*listOpen = true;
        rt().vbListFromToolbar = true;
        core::callMember(f, QStringLiteral("ShowListView"));
    };
}

// One wizard form serves several kinds. showModal receives only the form's name, so the kind has
// to stand in panel 4 before the call.
core::CommandHandler wizard(const QString &kind) {
    return [kind](CommandShell &shell) {
        shell.setPanelText(4, kind);
        shell.showModal(QStringLiteral("FMWizard"));
    };
}

// Several accounts of one kind entered in a grid; the nominal tab starts on its group box.
core::CommandHandler multipleMasters(const QString &kind, int tab) {
    return [kind, tab](CommandShell &shell) {
        // Taken from the registry rather than from showForm, so that the type and the tab are set
        // before the form is shown.
        QWidget *f = core::FormRegistry::instance().form(QStringLiteral("FMultMaster"));
        core::writeText(f, QStringLiteral("MultyType"), kind);
        core::selectTab(f, QStringLiteral("SSTab1"), tab);
        // The nominal tab skips the grid and gets its focus after showForm; the other tabs select
        // cell 1,1 and run Grd_EnterCell before it.
        if (tab == 2) {
            shell.showForm(QStringLiteral("FMultMaster"));
            core::focusControl(f, QStringLiteral("txtGroup"));
            return;
        }
        core::callMember(f, QStringLiteral("SelectGridCell"), {1, 1});
        core::callMember(f, QStringLiteral("Grd_EnterCell"));
        shell.showForm(QStringLiteral("FMultMaster"));
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    // The form names given beside a handler repeat those used inside it, so a renamed form has to
    // be changed in both places.
    const QStringList list{QStringLiteral("FList")};
    commands.add("accounts.masters.customerList",
                 accountList(QStringLiteral("Customer"), &RunTimeState::vbCustomerListOpen), list,
                 "02");
    commands.add("accounts.masters.supplierList",
                 accountList(QStringLiteral("Supplier"), &RunTimeState::vbSupplierListOpen), list,
                 "03");
    commands.add("accounts.masters.nominalList",
                 accountList(QStringLiteral("Nominal"), &RunTimeState::vbNominalListOpen), list,
                 "04");
    commands.add("accounts.masters.bankList",
                 accountList(QStringLiteral("Bank"), &RunTimeState::vbBankListOpen), list, "05");

    commands.add("accounts.masters.memberDetails",
                 [](CommandShell &shell) {
                     // The kind is written twice, to vsMemberKind and to panel 4, and both must be
                     // set before the modal call.
                     rt().vsMemberKind = QStringLiteral("Customer");
                     shell.setPanelText(4, QStringLiteral("Customer"));
                     shell.showModal(QStringLiteral("FMemberDetails"));
                 },
                 {QStringLiteral("FMemberDetails")});
    commands.add("accounts.masters.representative",
                 [](CommandShell &shell) { shell.showForm(QStringLiteral("FRepresentative")); },
                 {QStringLiteral("FRepresentative")});
    commands.add("accounts.masters.accountGroups",
                 [](CommandShell &shell) {
                     // A kind already in the panel is kept: with Supplier there it stays Supplier,
                     // and only an empty panel becomes Nominal.
                     if (shell.panelText(4).isEmpty())
                         shell.setPanelText(4, QStringLiteral("Nominal"));
                     shell.showForm(QStringLiteral("FAccGroup"));
                 },
                 {QStringLiteral("FAccGroup")});

    // A new customer goes to the customer companion program when the settings name one.
    commands.add("accounts.masters.newCustomer",
                 [](CommandShell &shell) {
                     shell.setPanelText(4, QStringLiteral("Customer"));
                     // Read when the command runs, not at registration, so the handler follows the
                     // current value of the setting.
                     if (rt().vbExtCustomer)
                         core::LaunchCustomerApp(0, QStringLiteral("1"));
                     else
                         shell.showModal(QStringLiteral("FMWizard"));
                 },
                 {});
    const QStringList wizardForm{QStringLiteral("FMWizard")};
    commands.add("accounts.masters.newSupplier", wizard(QStringLiteral("Supplier")), wizardForm);
    commands.add(
        "accounts.masters.newNominal",
        [](CommandShell &shell) {
            // The register keeps its value between commands, and the control account command sets
            // it to T. Without this step a nominal wizard opened after that command would still
            // find T.
            rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("F");
            // wizard returns a handler, which is called at once with the same shell.
            wizard(QStringLiteral("Nominal"))(shell);
        },
        wizardForm);
    commands.add("accounts.masters.newBank", wizard(QStringLiteral("Bank")), wizardForm);

    commands.add("accounts.masters.taxCodes",
                 [](CommandShell &shell) { shell.showForm(QStringLiteral("FVat")); },
                 {QStringLiteral("FVat")});
    // Modal forms that need no state set beforehand. Each pair gives the command id and the form
    // name: accounts.masters.countries opens FCountry, which registerCodeIdMasters registers.
    for (const auto &[id, form] : {std::pair{"accounts.masters.taxDetails", "FTaxCodes"},
                                   std::pair{"accounts.masters.businessAreas", "FBusinessarea"},
                                   std::pair{"accounts.masters.marketingCodes", "FMarketingcode"},
                                   std::pair{"accounts.masters.countries", "FCountry"},
                                   std::pair{"accounts.masters.currencies", "FCurrency"}})
        commands.add(id, core::showingModal(QString::fromLatin1(form)),
                     {QString::fromLatin1(form)});
    commands.add("accounts.masters.controlAccounts",
                 [](CommandShell &shell) {
                     rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("T");
                     shell.showModal(QStringLiteral("fCtrlAcc"));
                 },
                 {QStringLiteral("fCtrlAcc")});

    const QStringList multiple{QStringLiteral("FMultMaster")};
    // The tab number has to agree with the kind: 0 for customers, 1 for suppliers, 2 for nominals.
    // The 2 also selects the separate branch in multipleMasters.
    commands.add("accounts.masters.multipleCustomers",
                 multipleMasters(QStringLiteral("Customer"), 0), multiple);
    commands.add("accounts.masters.multipleSuppliers",
                 multipleMasters(QStringLiteral("Supplier"), 1), multiple);
    commands.add("accounts.masters.multipleNominals", multipleMasters(QStringLiteral("Nominal"), 2),
                 multiple);
}

} // namespace tarvik::accounts::masters::forms
