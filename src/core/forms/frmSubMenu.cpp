/*
 * Builds the pop-up menus from flat lists of items and lets other forms show one of them by name.
 * Group functions return menus and entries in display order; popupItems() joins them, the
 * constructor turns them into QMenus and QActions, and ShowPopup() finds a menu by its name or by
 * an account or item kind. A chosen entry runs its stored function, which reaches other forms
 * through the registry by text names and shares state with them through rt() and the main window's
 * panels. A menu must precede its children in the list, because the constructor looks parents up
 * as it goes. A ReturnFailed thrown by an entry ends that entry's work and is logged.
 */
#include "core/forms/frmSubMenu.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Log.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

namespace tarvik::core::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

using Use = std::pair<QString, ReachedName>;

// One menu or entry of the form: under `parent` ("" for a top menu); `act` is empty for a menu
// and for the entries that do nothing.
struct PopupItem {
    QString parent;
    // Becomes the object name and the key in menus_ or entries_, so it has to be unique within its
    // map: a second item of the same name would replace the first there.
    QString name;
    QString caption;
    bool isMenu = false;
    std::function<void()> act;
    // What act reaches on other forms, written out by hand. Choosing an entry does not read it; it
    // feeds targetUses(), so it must be changed together with act.
    std::vector<Use> uses;
    bool checkable = false;
};

// This helper and popupEntry() fill PopupItem by position, so adding or moving a field in the
// struct means changing both.
PopupItem popupMenu(const QString &parent, const QString &name, const QString &caption) {
    return {parent, name, caption, true, {}, {}, false};
}

// Leaving out act gives an entry that is shown but not connected to anything. Entries start as not
// checkable; addChooser() switches that on afterwards.
PopupItem popupEntry(const QString &parent, const QString &name, const QString &caption,
                     std::function<void()> act = {}, std::vector<Use> uses = {}) {
    return {parent, name, caption, false, std::move(act), std::move(uses), false};
}

// ---- Reaching the forms the entries serve ----

bool popupFormRegistered(const QString &form) {
    return FormRegistry::instance().isRegistered(form);
}

// The form's default instance; nullptr while nobody registered it.
QWidget *popupTarget(const QString &form) {
    // The registration check comes first so that form() is asked only for names the registry
    // knows. The helpers below rely on the nullptr to turn a call for an absent form into no
    // action.
    return popupFormRegistered(form) ? FormRegistry::instance().form(form) : nullptr;
}

// The result of the member is dropped, and an unregistered form is passed over silently. The
// number of args must agree with the count given in the entry's ReachedName::member.
void popupCall(const QString &form, const QString &member, const QVariantList &args = {}) {
    if (QWidget *f = popupTarget(form))
        invokeMember(f, member, args);
}

// The index is handed on to callerControl() as it is, with -1 when the caller gives none. Writing
// does not show the form, so callers can fill boxes before they open it.
void popupWrite(const QString &form, const QString &control, const QString &text, int index = -1) {
    if (QWidget *f = popupTarget(form))
        setControlText(callerControl(*f, control, index), text);
}

void popupFocus(const QString &form, const QString &control) {
    if (QWidget *f = popupTarget(form))
        callerControl(*f, control)->setFocus();
}

// Focus on a control of the form and the key Enter, as the user would press it there.
void popupEnterOn(const QString &form, const QString &control) {
    QWidget *f = popupTarget(form);
    if (!f)
        return;
    // The control is looked up once and used for both steps: it takes the focus first, then the
    // key is sent to that same widget.
    QWidget *w = callerControl(*f, control);
    w->setFocus();
    sendKeys(u"{enter}"_s, w);
}

// Returns nullptr when the form is not registered, so callers can stop there. Unlike
// popupTarget(), which only fetches the instance, this one puts the form on the screen.
QWidget *popupShow(const QString &form, bool modal = false) {
    return popupFormRegistered(form) ? showRegisteredForm(form, modal) : nullptr;
}

// Shows the form first and then selects its first tab, index 0. The strip may be a QTabWidget or a
// bare QTabBar, which share no common tab interface, hence the two casts. With any other widget
// ReturnFailed is thrown, and the form is already showing by then.
void popupFirstTab(const QString &form, const QString &tabs) {
    QWidget *f = popupShow(form);
    if (!f)
        return;
    QWidget *strip = callerControl(*f, tabs);
    if (auto *t = qobject_cast<QTabWidget *>(strip))
        t->setCurrentIndex(0);
    else if (auto *b = qobject_cast<QTabBar *>(strip))
        b->setCurrentIndex(0);
    else
        throw ReturnFailed(tabs + u" is not a tab strip"_s);
}

// Record codes count from 1 here: zero or a negative code means that no account is selected, and
// the entries that ask this do nothing.
bool popupAccountSelected() {
    return rt().vnRecordCode > 0;
}

// Without a main window the text is a null string. It matches no kind, so the entries that compare
// a panel with "Customer", "POP" or "SOP" then stop.
QString popupPanelText(int panel) {
    return rt().mainWindow ? rt().mainWindow->panelText(panel) : QString();
}

// ---- The entries' own steps ----

void newAccount(bool customer) {
    // Only the Customer menu passes true. With vbExtCustomer set, a new customer is handled by the
    // companion program and the wizard stays closed; the other kinds use the wizard whatever that
    // flag says.
    if (customer && rt().vbExtCustomer) {
        LaunchCustomerApp(0, u"1"_s);
        return;
    }
    popupShow(u"FMWizard"_s, true);
}

// The record entry of an account kind's menu, under that kind's record right.
void partyRecord(const QString &kind) {
    // The right is checked before either route, so it covers the companion program as well as
    // FRecord.
    if (!mayOpenRecord(kind))
        return;
    // Only customers can go to the companion program. The second argument is "0" here and "1" in
    // newAccount(), and that is the only difference between the two launches.
    if (kind == u"Customer"_s && rt().vbExtCustomer) {
        LaunchCustomerApp(0, u"0"_s);
        return;
    }
    popupFirstTab(u"FRecord"_s, u"STab"_s);
}

// "Last Balance": the parties of one kind with their last and closing balances, as on the
// report date.
void lastBalance(int kind) {
    RunTimeState &s = rt();
    s.vbRefreshOnActivate = true;
    const QString partyKind = kind == 0 ? u"Customer"_s : u"Supplier"_s;
    // The kind passed in must agree with the list the user is looking at: lastBalance(1) goes on
    // only while panel 4 reads "Supplier". Otherwise neither the caption nor the statement window
    // is touched.
    if (popupPanelText(4) != partyKind)
        return;
    QWidget *statement = popupTarget(u"FInvStateMent"_s);
    // The cast gives nullptr both for an unregistered form and for one that does not implement the
    // interface, so the single check below covers the two cases.
    auto *balances = qobject_cast<PartyLastBalanceWindow *>(statement);
    if (!balances)
        return;
    const QString caption = partyKind + u" Last Balance"_s;
    // The caption goes into the shared state as well as onto the heading label. Labels and
    // balances are filled in before the window is shown, and the "As On" date is the same
    // vdReportTo that is passed to the query.
    s.vsStatementCaption = caption;
    setControlText(callerControl(*statement, u"lblRptMainHead"_s), caption);
    setControlText(callerControl(*statement, u"lblAsOn"_s),
                   u"As On "_s + platform::dates::toDisplay(s.vdReportTo));
    balances->DisplayLastBalanceParty(kind, s.vdReportTo);
    popupShow(u"FInvStateMent"_s);
}

// Checks the selection and the form before changing anything, so a refused call leaves the member
// kind and panel 4 as they were. The kind, the panel and the party code are all set before the
// form is shown modally.
void memberDetails() {
    if (!popupAccountSelected() || !popupFormRegistered(u"FMemberDetails"_s))
        return;
    rt().vsMemberKind = u"Customer"_s;
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(4, u"Customer"_s);
    popupWrite(u"FMemberDetails"_s, u"txtPartyCode"_s, QString::number(rt().vnRecordCode));
    popupShow(u"FMemberDetails"_s, true);
}

// The nodes of a tree in reading order (node 1 first), as the hub builds its tree top-down.
QModelIndexList treeNodesInOrder(const QAbstractItemModel *model, const QModelIndex &parent = {}) {
    // Each node is added before its own children, and those before the next sibling. A root A with
    // children B and C, followed by a root D, gives A, B, C, D, which inventoryHub() addresses as
    // nodes 1 to 4. Only column 0 is walked.
    QModelIndexList nodes;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        nodes << node << treeNodesInOrder(model, node);
    }
    return nodes;
}

// The inventory report hub with some of its tree's nodes expanded (true) or collapsed.
void inventoryHub(const std::vector<std::pair<int, bool>> &nodes) {
    QWidget *hub = popupTarget(u"FInventoryRpt"_s);
    if (!hub)
        return;
    auto *tree = qobject_cast<QTreeView *>(callerControl(*hub, u"TreeM"_s));
    if (!tree || !tree->model())
        throw ReturnFailed(u"TreeM is not a tree"_s);
    // The numbering comes from the model and not from the visible rows, so collapsed branches
    // still count and expanding one node does not shift the numbers of the others.
    const QModelIndexList order = treeNodesInOrder(tree->model());
    // Node numbers start at 1 and list positions at 0, hence the node - 1. Numbers beyond the tree
    // are skipped: node 13 in a tree of 12 has no effect. Nodes that are not listed keep their
    // state.
    for (const auto &[node, expanded] : nodes)
        if (node >= 1 && node <= order.size())
            tree->setExpanded(order.at(node - 1), expanded);
    setControlText(callerControl(*hub, u"lblSub"_s, 0), u"Inventory"_s);
    popupShow(u"FInventoryRpt"_s);
    tree->setFocus();
}

// The record form selects its record first and then receives the product code for the summary. The
// code is read once at the start, so a change to vnPMCODE during the first call does not alter the
// second.
void productActivity() {
    const qint64 product = rt().vnPMCODE;
    if (product <= 0)
        return;
    popupCall(u"FInvRecord"_s, u"fnSelectRecord"_s);
    popupCall(u"FInvRecord"_s, u"FRecordTransactionSummary"_s, {product});
}

// The registration check protects the shared statement caption, which would otherwise change
// although no window opens. The caption is set before the form is shown.
void productBoom() {
    if (!popupFormRegistered(u"FRptStock"_s))
        return;
    rt().vsStatementCaption = u"Product Boom"_s;
    popupShow(u"FRptStock"_s);
    popupFocus(u"FRptStock"_s, u"GridTrial"_s);
}

// Runs only while panel 6 reads "POP". The type is written before the form is shown, the key is
// sent to the shown window, and the focus is set last so that the user starts in TxtINVNO.
void enterPurchaseOrder() {
    if (popupPanelText(6) != u"POP"_s || !popupFormRegistered(u"FPurch"_s))
        return;
    popupWrite(u"FPurch"_s, u"txtmVrType"_s, u"15"_s);
    QWidget *purchase = popupShow(u"FPurch"_s);
    sendKeys(u"{BREAK}"_s, purchase);
    popupFocus(u"FPurch"_s, u"TxtINVNO"_s);
}

// Fills the same type box as enterPurchaseOrder(), but with 12 instead of 15, and then passes on
// the selected order's id. Nothing here shows FPurch; an id of zero or less means no order is
// selected.
void deliverPurchaseOrder() {
    const qint64 order = rt().vnSelectedTRANID;
    if (order <= 0)
        return;
    popupWrite(u"FPurch"_s, u"txtmVrType"_s, u"12"_s);
    popupWrite(u"FPurch"_s, u"txtPOrderTranId"_s, QString::number(order));
}

// The counterpart of enterPurchaseOrder() for panel 6 "SOP". Checking the registration first means
// the type box is written only when the form can also be shown.
void enterSalesOrder() {
    if (popupPanelText(6) != u"SOP"_s || !popupFormRegistered(u"FSales"_s))
        return;
    popupWrite(u"FSales"_s, u"txtVrType"_s, u"14"_s);
    popupShow(u"FSales"_s);
}

// Both boxes are filled before SetSalesPosting() is called, as that member takes no arguments and
// gets the order only through the form. With no order selected, the form is left alone.
void postSalesOrder() {
    const qint64 order = rt().vnSelectedTRANID;
    if (order <= 0)
        return;
    popupWrite(u"FSales"_s, u"txtVrType"_s, u"10"_s);
    popupWrite(u"FSales"_s, u"txtSalesBillNo"_s, QString::number(order));
    popupCall(u"FSales"_s, u"SetSalesPosting"_s);
}

// The purchase statements of the inventory menu, on a statement window of their own.
void purchaseStatement(const QString &heading, const QString &member, bool withSupplier) {
    if (!popupFormRegistered(u"FInvStateMent"_s))
        return;
    // The arguments depend on the member: PurchStatement gets the supplier and two dates,
    // PurchRegister the supplier only, and PurchDayBook nothing. invokeMember() needs them in
    // exactly this number and order.
    QVariantList args;
    if (withSupplier) {
        QWidget *hub = popupTarget(u"FInventoryRpt"_s);
        const QString supplier =
            hub ? controlText(callerControl(*hub, u"txtStatmentId"_s)) : QString();
        // The supplier is the number at the start of the hub's text box. If the hub is not
        // registered, leadingNumber() is given an empty text.
        args << leadingNumber(supplier);
    }
    // The two dates are null QDates, which stand in the argument list without naming a day.
    if (member == u"PurchStatement"_s)
        args << QDate() << QDate();
    // Passing true asks the registry for a separate instance, owned here. It is deleted when this
    // function ends, so the member must have finished with the window by the time it returns. The
    // heading is set before the member runs.
    std::unique_ptr<QWidget> statement(FormRegistry::instance().form(u"FInvStateMent"_s, true));
    setControlText(callerControl(*statement, u"lblRptMainHead"_s), heading);
    invokeMember(statement.get(), member, args);
}

// ---- The menus ----

std::vector<PopupItem> accountMenus() {
    // These names are also the values in frmSubMenu::accountMenu(); changing one here without the
    // other leaves the list with no menu to show.
    const QString cust = u"cust"_s, supp = u"supp"_s, nom = u"Nominal"_s, bank = u"bank"_s;
    // The four kinds share these functions because they all work on the same list, FList, and on
    // the record code selected there. Editing presses Enter in the list, so it follows the same
    // path as the keyboard.
    const auto edit = [] {
        if (popupAccountSelected())
            popupEnterOn(u"FList"_s, u"ListV"_s);
    };
    const auto activity = [] {
        if (popupAccountSelected())
            popupCall(u"FList"_s, u"CsutActivity_flist"_s);
    };
    const auto criteria = [] { popupShow(u"FSearch"_s, true); };
    const auto refresh = [] { popupCall(u"FList"_s, u"FListRefresh"_s); };
    const auto wizard = [] { newAccount(false); };
    const auto supplierRecord = [] { partyRecord(u"Supplier"_s); };
    const auto bankRecord = [] { partyRecord(u"Bank"_s); };
    // The lists below are shared in the same way as the functions above, one for each function,
    // and have to name the same members and controls.
    const std::vector<Use> editUses{{u"FList"_s, ReachedName::control(u"ListV"_s)}};
    const std::vector<Use> activityUses{
        {u"FList"_s, ReachedName::member(u"CsutActivity_flist"_s, 0)}};
    const std::vector<Use> refreshUses{{u"FList"_s, ReachedName::member(u"FListRefresh"_s, 0)}};
    const std::vector<Use> recordUses{{u"FRecord"_s, ReachedName::control(u"STab"_s)}};
    const std::vector<Use> statementUses{
        {u"FInvStateMent"_s, ReachedName::control(u"lblRptMainHead"_s)},
        {u"FInvStateMent"_s, ReachedName::control(u"lblAsOn"_s)}};
    return {
        popupMenu({}, cust, u"Customer"_s),
        popupEntry(cust, u"CUSTnew"_s, u"Create New Customer"_s, [] { newAccount(true); }),
        popupEntry(cust, u"CustEdit"_s, u"Edit Customer"_s, edit, editUses),
        popupEntry(
            cust, u"CUSTrecord"_s, u"Record"_s, [] { partyRecord(u"Customer"_s); }, recordUses),
        popupEntry(cust, u"CUSTactivity"_s, u"Activity"_s, activity, activityUses),
        popupEntry(
            cust, u"mnuLastBalCust"_s, u"Last Balance"_s, [] { lastBalance(0); }, statementUses),
        popupEntry(cust, u"CUSTmember"_s, u"Member Details"_s, memberDetails,
                   {{u"FMemberDetails"_s, ReachedName::control(u"txtPartyCode"_s)}}),
        popupEntry(cust, u"CustCriteria"_s, u"Select Criteria"_s, criteria),
        popupEntry(cust, u"custRefresh"_s, u"Refresh"_s, refresh, refreshUses),

        popupMenu({}, supp, u"Supplier"_s),
        popupEntry(supp, u"SuppNew"_s, u"Create New Supplier"_s, wizard),
        popupEntry(supp, u"SuppEdit"_s, u"Edit Supplier"_s, edit, editUses),
        popupEntry(supp, u"SuppRecord"_s, u"Record"_s, supplierRecord, recordUses),
        popupEntry(supp, u"SuppActivity"_s, u"Activity"_s, activity, activityUses),
        popupEntry(
            supp, u"mnuLAstSupp"_s, u"Last Balance"_s, [] { lastBalance(1); }, statementUses),
        popupEntry(supp, u"SuppCriterias"_s, u"Select Criteria"_s, criteria),
        popupEntry(supp, u"suppRefresh"_s, u"Refresh"_s, refresh, refreshUses),

        popupMenu({}, nom, u"Nominal"_s),
        popupEntry(nom, u"NomiNew"_s, u"Create New Nominal"_s, wizard),
        popupEntry(nom, u"editNom"_s, u"Edit Nominal"_s, edit, editUses),
        popupEntry(nom, u"NomRecord"_s, u"Record"_s,
                   [] {
                       // Nominal accounts have a record form and tab strip of their own, so this
                       // entry does not go through partyRecord(), but it checks the record right
                       // in the same order.
                       if (mayOpenRecord(u"Nominal"_s))
                           popupFirstTab(u"FNomRecord"_s, u"SNominalRecord"_s);
                   },
                   {{u"FNomRecord"_s, ReachedName::control(u"SNominalRecord"_s)}}),
        popupEntry(nom, u"NomAct"_s, u"Activity"_s, activity, activityUses),
        popupEntry(nom, u"NomCriteria"_s, u"Select Criteria"_s, criteria),
        popupEntry(nom, u"nomRefresh"_s, u"Refresh"_s, refresh, refreshUses),

        popupMenu({}, bank, u"Bank"_s),
        popupEntry(bank, u"BnkNew"_s, u"Create New Nominal"_s, wizard),
        popupEntry(bank, u"bnkEdit"_s, u"Edit Bank"_s, edit, editUses),
        popupEntry(bank, u"bnkRecord"_s, u"Record"_s, bankRecord, recordUses),
        popupEntry(bank, u"bnkActivity"_s, u"Activity"_s, activity, activityUses),
        popupEntry(bank, u"bnkCriteria"_s, u"Select Criteria"_s, criteria),
        // One press of the list's refresh button, as the other refresh entries.
        popupEntry(bank, u"bnkRefresh"_s, u"Refresh"_s, refresh, refreshUses),
    };
}

std::vector<PopupItem> productAndOrderMenus() {
    // The three names are repeated as values in frmSubMenu::itemMenu() and must match them,
    // including their mixed upper and lower case.
    const QString product = u"mnuProduct"_s, pop = u"mnuPop"_s, sop = u"MNUsop"_s;
    // Purchase and sales orders sit in the same list form, so both menus use the same edit and
    // refresh functions.
    const auto editOrder = [] { popupCall(u"FInvList"_s, u"CallGrdTransDoubleClick"_s); };
    const auto refreshOrders = [] { popupCall(u"FInvList"_s, u"InvlistRefresh"_s); };
    const std::vector<Use> editOrderUses{
        {u"FInvList"_s, ReachedName::member(u"CallGrdTransDoubleClick"_s, 0)}};
    const std::vector<Use> refreshOrderUses{
        {u"FInvList"_s, ReachedName::member(u"InvlistRefresh"_s, 0)}};
    const std::vector<Use> hubUses{{u"FInventoryRpt"_s, ReachedName::control(u"TreeM"_s)},
                                   {u"FInventoryRpt"_s, ReachedName::control(u"lblSub"_s, 0)}};
    return {
        popupMenu({}, product, u"Product"_s),
        popupEntry(product, u"mnuPrdNew"_s, u"Create New Product"_s,
                   [] { popupShow(u"FInvWizard"_s, true); }),
        popupEntry(product, u"mnuPrdEdit"_s, u"Edit Product"_s,
                   [] {
                       // The guard is on the product code, not the account code that the account
                       // menus check, and the Enter goes to the list of FInvList.
                       if (rt().vnPMCODE > 0)
                           popupEnterOn(u"FInvList"_s, u"ListV"_s);
                   },
                   {{u"FInvList"_s, ReachedName::control(u"ListV"_s)}}),
        popupEntry(product, u"mnuPrdRecord"_s, u"Record"_s,
                   [] { popupFirstTab(u"FInvRecord"_s, u"STab"_s); },
                   {{u"FInvRecord"_s, ReachedName::control(u"STab"_s)}}),
        popupEntry(product, u"mnuPrfActivity"_s, u"Activity"_s, productActivity,
                   {{u"FInvRecord"_s, ReachedName::member(u"fnSelectRecord"_s, 0)},
                    {u"FInvRecord"_s, ReachedName::member(u"FRecordTransactionSummary"_s, 1)}}),
        popupEntry(
            product, u"mnuPrdRpt"_s, u"Report"_s,
            [] {
                // Opens the four listed branches. The purchase and sales reports below use the
                // same hub with other settings, so the tree's node order is part of what these
                // numbers depend on.
                inventoryHub({{1, true}, {5, true}, {10, true}, {13, true}});
            },
            hubUses),
        popupEntry(product, u"mnuPrdBoom"_s, u"Product Boom"_s, productBoom,
                   {{u"FRptStock"_s, ReachedName::control(u"GridTrial"_s)}}),
        popupEntry(product, u"mnuP4rdCriteria"_s, u"Select Criteria"_s,
                   [] { popupShow(u"FSearch"_s, true); }),
        popupEntry(product, u"mnuPrdRefesh"_s, u"Refresh"_s,
                   [] { popupCall(u"FInvList"_s, u"FinvListRefresh"_s); },
                   {{u"FInvList"_s, ReachedName::member(u"FinvListRefresh"_s, 0)}}),

        popupMenu({}, pop, u"POP"_s),
        popupEntry(pop, u"mnuPOrder"_s, u"Enter P.Order..."_s, enterPurchaseOrder,
                   {{u"FPurch"_s, ReachedName::control(u"txtmVrType"_s)},
                    {u"FPurch"_s, ReachedName::control(u"TxtINVNO"_s)}}),
        popupEntry(pop, u"mnuEditPOrder"_s, u"Edit P.Order"_s, editOrder, editOrderUses),
        popupEntry(pop, u"mnuPPrint"_s, u"Print P.Order"_s),
        popupEntry(pop, u"mnuPPost"_s, u"Deliver Purchase Order..."_s, deliverPurchaseOrder,
                   {{u"FPurch"_s, ReachedName::control(u"txtmVrType"_s)},
                    {u"FPurch"_s, ReachedName::control(u"txtPOrderTranId"_s)}}),
        popupEntry(pop, u"mnuPopSearch"_s, u"Search"_s),
        popupEntry(
            pop, u"mnuPOPReport"_s, u"Reports"_s,
            [] {
                // Opens node 1 and closes 5 and 9. The closing is needed because the hub may still
                // have them open from the product report, which expands node 5.
                inventoryHub({{1, true}, {5, false}, {9, false}});
            },
            hubUses),
        popupEntry(pop, u"mnuPopRefresh"_s, u"Refrersh"_s, refreshOrders, refreshOrderUses),

        popupMenu({}, sop, u"SOP"_s),
        popupEntry(sop, u"mnuSOrder"_s, u"Enter S.Order"_s, enterSalesOrder,
                   {{u"FSales"_s, ReachedName::control(u"txtVrType"_s)}}),
        popupEntry(sop, u"mnuEditSOrder"_s, u"Edit S.Order"_s, editOrder, editOrderUses),
        popupEntry(sop, u"mnuSPrint"_s, u"Print S.Order"_s),
        popupEntry(sop, u"mnuSoPost"_s, u"Post Sales Order...   "_s, postSalesOrder,
                   {{u"FSales"_s, ReachedName::control(u"txtVrType"_s)},
                    {u"FSales"_s, ReachedName::control(u"txtSalesBillNo"_s)},
                    {u"FSales"_s, ReachedName::member(u"SetSalesPosting"_s, 0)}}),
        popupEntry(sop, u"mnuSOPsearch"_s, u"Search"_s),
        popupEntry(
            sop, u"mnuSOPReports"_s, u"Reports"_s,
            [] {
                // The reverse of the purchase report for nodes 1 and 5: the first is closed and
                // the second opened, while 9 is closed in both.
                inventoryHub({{1, false}, {5, true}, {9, false}});
            },
            hubUses),
        popupEntry(sop, u"mnuSOpRefresh"_s, u"Refresh"_s, refreshOrders, refreshOrderUses),
    };
}

std::vector<PopupItem> moduleMenus() {
    const QString tree = u"mnuModulesTree"_s, list = u"mnuModulesList"_s;
    // Returns a function for the entry to keep. Member and arguments are captured by value because
    // the parameters are gone by the time the user clicks.
    const auto modules = [](const QString &member, const QVariantList &args) {
        return [member, args] { popupCall(u"FModules"_s, member, args); };
    };
    // The number is how many arguments the member takes, not their value: the list's Edit passes 2
    // to fnEditModule but is declared with a count of 1.
    const auto uses = [](const QString &member, int arguments) {
        return std::vector<Use>{{u"FModules"_s, ReachedName::member(member, arguments)}};
    };
    // Tree and List are sub-menus with names of their own, so ShowPopup() can open either of them
    // without the Modules menu around it.
    return {
        popupMenu({}, u"mnuModules"_s, u"Modules"_s),
        popupMenu(u"mnuModules"_s, tree, u"Tree"_s),
        popupEntry(tree, u"mnuTreeNew"_s, u"New"_s, modules(u"fnNewModule"_s, {1}),
                   uses(u"fnNewModule"_s, 1)),
        popupEntry(tree, u"mnuTreeEdit"_s, u"Edit"_s, modules(u"fnEditModule"_s, {1}),
                   uses(u"fnEditModule"_s, 1)),
        popupEntry(tree, u"mnuTreeDelete"_s, u"Delete"_s, modules(u"fnTreeDelete"_s, {}),
                   uses(u"fnTreeDelete"_s, 0)),
        popupMenu(u"mnuModules"_s, list, u"List"_s),
        popupEntry(list, u"mnuListNew"_s, u"New"_s, modules(u"fnNewModule"_s, {1}),
                   uses(u"fnNewModule"_s, 1)),
        popupEntry(list, u"mnuListEdit"_s, u"Edit"_s, modules(u"fnEditModule"_s, {2}),
                   uses(u"fnEditModule"_s, 1)),
        popupEntry(list, u"mnuListDelete"_s, u"Delete"_s, modules(u"fnListDelete"_s, {}),
                   uses(u"fnListDelete"_s, 0)),
    };
}

// A chooser: one checkable entry per kind, each calling form.member(kind). Entries are named
// after the chooser and their caption ("mnuTelHome").
void addChooser(std::vector<PopupItem> &items, const QString &parent, const QString &name,
                const QString &caption, const QString &form, const QString &member,
                const std::vector<std::pair<QString, QString>> &kinds) {
    // The chooser's menu goes in before its entries, which name it as their parent.
    items.push_back(popupMenu(parent, name, caption));
    for (const auto &[entryCaption, kind] : kinds) {
        // The name is built on a copy of the caption, since remove() changes the string in place;
        // the caption keeps its blanks. "mnuFRecordPhone" and "Business" give
        // "mnuFRecordPhoneBusiness". Form, member and kind are captured by value, as the loop
        // variables do not outlive this call.
        PopupItem e = popupEntry(name, name + QString(entryCaption).remove(u' '), entryCaption,
                                 [form, member, kind = kind] { popupCall(form, member, {kind}); },
                                 {{form, ReachedName::member(member, 1)}});
        e.checkable = true;
        items.push_back(std::move(e));
    }
}

std::vector<PopupItem> chooserMenus() {
    // Each pair is the caption shown and the code handed to the form: choosing "Mobile" calls the
    // member with "M". The same letter can stand under another caption in another list, such as
    // "O" for Other and for Office.
    const std::vector<std::pair<QString, QString>> phones{{u"Business"_s, u"B"_s},
                                                          {u"Home"_s, u"H"_s},
                                                          {u"Mobile"_s, u"M"_s},
                                                          {u"Personal"_s, u"P"_s}};
    const std::vector<std::pair<QString, QString>> emails{
        {u"Business"_s, u"B"_s}, {u"Personal"_s, u"P"_s}, {u"Other"_s, u"O"_s}};
    const std::vector<std::pair<QString, QString>> tels{
        {u"Home"_s, u"H"_s}, {u"Office"_s, u"O"_s}, {u"Mobile"_s, u"M"_s}, {u"Fax"_s, u"F"_s}};
    const std::vector<std::pair<QString, QString>> mails{
        {u"Home"_s, u"H"_s}, {u"Office"_s, u"O"_s}, {u"Mobile"_s, u"M"_s}};
    std::vector<PopupItem> items;
    for (const QString &form : {u"FRecord"_s, u"FMWizard"_s}) {
        // The form's name is part of each menu name, which keeps the otherwise identical choosers
        // apart: mnuFRecordPhone and mnuFMWizardPhone.
        const QString menu = u"mnu"_s + form;
        items.push_back(popupMenu({}, menu, form));
        addChooser(items, menu, menu + u"Phone"_s, u"Phone"_s, form, u"fuPhones"_s, phones);
        addChooser(items, menu, menu + u"Email"_s, u"Email"_s, form, u"fuEmails"_s, emails);
    }
    const QString passenger = u"FPassenger"_s;
    items.push_back(popupMenu({}, u"mnuFPass"_s, u"FPass"_s));
    addChooser(items, u"mnuFPass"_s, u"mnuTel"_s, u"Tel"_s, passenger, u"selTel"_s, tels);
    addChooser(items, u"mnuFPass"_s, u"mnuMail"_s, u"Mail"_s, passenger, u"selMail"_s, mails);
    // Offers the same kinds as mnuFPass, but calls selTel1 and selMail1, so the form can tell from
    // the member which menu the choice came from.
    items.push_back(popupMenu({}, u"mnuFPass1"_s, u"FPass1"_s));
    addChooser(items, u"mnuFPass1"_s, u"mnuCTel"_s, u"Tel"_s, passenger, u"selTel1"_s, tels);
    addChooser(items, u"mnuFPass1"_s, u"mnuCMail"_s, u"Mail"_s, passenger, u"selMail1"_s, mails);
    return items;
}

// Menus that no form shows.
std::vector<PopupItem> unshownMenus() {
    const QString inventory = u"mnuInventoryRpt"_s;
    const QString purchase = u"mnuRptPurchase"_s, sales = u"mnuRptSales"_s;
    // Names only the heading label, which all three purchase entries set; the statement members
    // and the hub's text box are not listed.
    const std::vector<Use> headingUse{
        {u"FInvStateMent"_s, ReachedName::control(u"lblRptMainHead"_s)}};
    return {
        popupMenu({}, inventory, u"Inventory"_s),
        popupMenu(inventory, purchase, u"Purchase"_s),
        popupEntry(
            purchase, u"mnuPStatement"_s, u"Statement"_s,
            [] { purchaseStatement(u"Purchase Statement"_s, u"PurchStatement"_s, true); },
            headingUse),
        popupEntry(
            purchase, u"mnuPRegister"_s, u"Register"_s,
            [] { purchaseStatement(u"Purchase Register"_s, u"PurchRegister"_s, true); },
            headingUse),
        popupEntry(
            purchase, u"mnuPDaybook"_s, u"Day Book"_s,
            [] { purchaseStatement(u"Purchase Day Book"_s, u"PurchDayBook"_s, false); },
            headingUse),
        popupMenu(inventory, sales, u"Sales"_s),
        popupEntry(sales, u"mnuSStatement"_s, u"Statement"_s),
        popupEntry(sales, u"mnuSRegister"_s, u"Register"_s),
        popupEntry(sales, u"mnuSDaybook"_s, u"Day Book"_s),
        popupMenu({}, u"mnuAgedColl"_s, u"AgedColl"_s),
        popupEntry(u"mnuAgedColl"_s, u"mnuCollectionDetail"_s, u"Collection Detail"_s,
                   [] {
                       // The id is converted so that the argument list holds a double and not a
                       // 64-bit integer, which matters where a member is matched by its argument
                       // types.
                       popupCall(u"FAgedBalance"_s, u"CollectionAged"_s,
                                 {double(rt().vnSelectedTRANID)});
                   },
                   {{u"FAgedBalance"_s, ReachedName::member(u"CollectionAged"_s, 1)}}),
    };
}

// Builds a fresh list at each call and runs none of the entry functions. Within a part the order
// is also the order on screen, and no part refers to a menu of another part.
std::vector<PopupItem> popupItems() {
    std::vector<PopupItem> items;
    for (auto &&part :
         {accountMenus(), productAndOrderMenus(), moduleMenus(), chooserMenus(), unshownMenus()})
        items.insert(items.end(), part.begin(), part.end());
    return items;
}

} // namespace

frmSubMenu::frmSubMenu(QWidget *parent) : QWidget(parent) {
    setObjectName(u"frmSubMenu"_s);
    setWindowTitle(u"Form1"_s);
    for (PopupItem &item : popupItems()) {
        // An unknown or empty parent name gives nullptr here, which is what makes a menu a top
        // menu.
        QMenu *parentMenu = menus_.value(item.parent);
        if (item.isMenu) {
            // A sub-menu is owned by its parent menu and a top menu by this form, so all of them
            // go when the form is destroyed.
            QMenu *menu =
                parentMenu ? parentMenu->addMenu(item.caption) : new QMenu(item.caption, this);
            menu->setObjectName(item.name);
            // The action that stands for a sub-menu in its parent gets the name too, so it can be
            // recognised among the parent's actions.
            menu->menuAction()->setObjectName(item.name);
            menus_.insert(item.name, menu);
            continue;
        }
        // An entry needs a menu that was created earlier in the list. The assertion checks this in
        // debug builds only; the next line uses the pointer either way.
        Q_ASSERT(parentMenu);
        QAction *a = parentMenu->addAction(item.caption);
        a->setObjectName(item.name);
        a->setCheckable(item.checkable);
        entries_.insert(item.name, a);
        if (!item.act)
            continue;
        // The function and the name are copied into the slot, because the list of items ends with
        // this loop. With this form as context, Qt drops the connection when the form is
        // destroyed.
        connect(a, &QAction::triggered, this, [act = item.act, name = item.name] {
            // Qt does not support exceptions leaving a slot, so ReturnFailed is stopped here.
            // Steps the entry finished before the throw stay done, and other exception types are
            // not caught.
            try {
                act();
            } catch (const ReturnFailed &e) {
                // The form is there but not built to its full design yet.
                platform::logIgnored(platform::logForms(), u"Pop-up entry "_s + name,
                                     QString::fromUtf8(e.what()));
            }
        });
    }
}

void frmSubMenu::ShowPopup(const QString &menuName) {
    // An exact menu name wins, then the account kind, then the item kind. "SOP" is neither a menu
    // name nor an account kind, so it ends at MNUsop through itemMenu(). "Nominal" is both a kind
    // and a menu name and is found at once. The comparison is case-sensitive.
    QMenu *m = menus_.value(menuName);
    if (!m)
        m = menus_.value(accountMenu(menuName), menus_.value(itemMenu(menuName)));
    // popup() returns at once, without waiting for a choice, so the caller goes on while the menu
    // is still open.
    if (m)
        m->popup(QCursor::pos());
}

QString frmSubMenu::accountMenu(const QString &accountKind) {
    // The keys must match the text in panel 4 exactly. An unknown kind gives a null string, and
    // ShowPopup() then tries the item kinds.
    static const QMap<QString, QString> menus{{u"Customer"_s, u"cust"_s},
                                              {u"Supplier"_s, u"supp"_s},
                                              {u"Nominal"_s, u"Nominal"_s},
                                              {u"Bank"_s, u"bank"_s}};
    return menus.value(accountKind);
}

QString frmSubMenu::itemMenu(const QString &itemKind) {
    // Shares no key with the account kinds, so the order in which ShowPopup() asks the two tables
    // does not change the result.
    static const QMap<QString, QString> menus{
        {u"SOP"_s, u"MNUsop"_s}, {u"POP"_s, u"mnuPop"_s}, {u"Product"_s, u"mnuProduct"_s}};
    return menus.value(itemKind);
}

std::vector<frmSubMenu::TargetUse> frmSubMenu::targetUses() {
    // Gives one row for each use, not for each entry: mnuSoPost yields three, all on FSales.
    // Entries without uses give none, so the forms they merely open, such as FSearch, are not
    // listed. It needs no frmSubMenu object, as the rows come straight from the item list.
    std::vector<TargetUse> uses;
    for (const PopupItem &item : popupItems())
        for (const auto &[form, name] : item.uses)
            uses.push_back({form, name, item.name});
    return uses;
}

} // namespace tarvik::core::forms
