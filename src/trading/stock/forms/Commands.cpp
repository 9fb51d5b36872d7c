/*
 * Fills the shared command registry with this subsystem's commands, pairing an id with a handler,
 * the name of the form it opens and, for documents and orders, a right code. The handlers know
 * their forms by name alone and reach controls and members through the step helpers. One explorer
 * form serves several commands: what tells them apart is the text a handler captured and writes
 * into lblHead before it calls ShowListView.
 */
#include "trading/stock/forms/Register.h"

#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"

namespace tarvik::trading::stock::forms {

namespace {

using core::CommandShell;

// The documents explorer on one kind of document.
core::CommandHandler documents(const QString &heading) {
    // The heading is captured by value because the registry keeps the handler long after this
    // function has returned. lblHead is written before ShowListView, so the list call already
    // finds the new kind there.
    return [heading](CommandShell &shell) {
        QWidget *f = shell.showForm(QStringLiteral("FInvoiceList"));
        core::writeText(f, QStringLiteral("lblHead"), heading);
        core::callMember(f, QStringLiteral("ShowListView"));
    };
}

// The SOP/POP explorer on its orders.
core::CommandHandler orders(const QString &kind) {
    return [kind](CommandShell &shell) {
        // Panel 6 is set before the form is shown, so code that runs while FInvList opens can
        // already read "SOP" or "POP".
        shell.setPanelText(6, kind);
        QWidget *f = shell.showForm(QStringLiteral("FInvList"));
        core::writeText(f, QStringLiteral("lblHead"), kind);
        core::callMember(f, QStringLiteral("ShowListView"));
    };
}

} // namespace

void registerCommands() {
    auto &commands = core::CommandRegistry::instance();
    const QStringList list{QStringLiteral("FInvoiceList")};
    // The Invoicing menu asks for the documents' right "08", as the toolbar button does.
    for (const auto &[id, heading] :
         {std::pair{"trading.stock.salesInvoices", "Sales"},
          std::pair{"trading.stock.purchaseInvoices", "Purchase"},
          std::pair{"trading.stock.salesReturns", "Sales Return"},
          std::pair{"trading.stock.purchaseReturns", "Purchase Return"},
          std::pair{"trading.stock.serviceInvoices", "Service"},
          std::pair{"trading.stock.ageingReceivable", "Ageing Receivable"}})
        commands.add(QString::fromLatin1(id), documents(QString::fromLatin1(heading)), list,
                     QStringLiteral("08"));
    // Same handler, form and right as trading.stock.salesInvoices under a second id; a change to
    // one has to be repeated here to keep menu and toolbar alike.
    commands.add(QStringLiteral("trading.stock.salesInvoicesFromToolbar"),
                 documents(QStringLiteral("Sales")), list, QStringLiteral("08"));

    const QStringList orderList{QStringLiteral("FInvList")};
    commands.add(QStringLiteral("trading.stock.salesOrders"), orders(QStringLiteral("SOP")),
                 orderList, QStringLiteral("09"));
    commands.add(QStringLiteral("trading.stock.purchaseOrders"), orders(QStringLiteral("POP")),
                 orderList, QStringLiteral("10"));

    commands.add(QStringLiteral("trading.stock.productGroups"),
                 [](CommandShell &shell) {
                     // Text already in panel 6 stays: after the sales orders it still reads "SOP",
                     // and "Product" is written just when the panel is empty. The new product
                     // command below overwrites it in either case.
                     if (shell.panelText(6).isEmpty())
                         shell.setPanelText(6, QStringLiteral("Product"));
                     shell.showForm(QStringLiteral("FPrdGroup"));
                 },
                 {QStringLiteral("FPrdGroup")});
    commands.add(QStringLiteral("trading.stock.newProduct"),
                 [](CommandShell &shell) {
                     shell.setPanelText(6, QStringLiteral("Product"));
                     shell.showModal(QStringLiteral("FInvWizard"));
                 },
                 {QStringLiteral("FInvWizard")});
}

} // namespace tarvik::trading::stock::forms
