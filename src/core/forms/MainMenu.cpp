/*
 * Describes the main menu, the toolbar and the toolbar's drop-down lists as constant tables, and
 * hands them out for reading. Small constexpr helpers build the menu rows, one for each sort of
 * row, so that a row states only what sets it apart. Rows are tied together by value, not by
 * pointer: a menu row names its parent, and a button's index links it to its drop-down rows and to
 * the menu entries that go through it. Commands are plain strings, and nothing here runs them or
 * checks that they exist.
 */
#include "core/forms/MainMenu.h"

#include <QString>

namespace tarvik::core::forms {

namespace {

using Kind = MenuEntry::Kind;

// Packs a key and its modifiers into the one int that a row stores, with 0 for no shortcut;
// QKeyCombination::fromCombined turns it back. A bare key such as Qt::Key_F8 converts by itself.
// Keep the combinations distinct, as they are now: F8 and Ctrl+F8 differ, but when two actions in
// reach share one shortcut, Qt reports it as ambiguous and triggers neither.
constexpr int keys(QKeyCombination combination) {
    return combination.toCombined();
}
// A top menu has neither parent nor command. The fields after these take their defaults from
// MenuEntry. An ampersand in a caption marks the letter that opens the menu with Alt, as F in
// "&File".
constexpr MenuEntry top(const char *name, const char *caption) {
    return {Kind::TopMenu, name, caption, nullptr, nullptr};
}
// The values go by position, so the 0 fills the shortcut in order to reach visible. Hiding a
// submenu leaves the flags of its entries alone: mnuTransaction is hidden, yet mnuCashReceipts
// below it is still marked visible and keeps Ctrl+F6. In the table each parent stands above its
// children; keep it so for a reader that builds the menus in one pass.
constexpr MenuEntry sub(const char *name, const char *caption, const char *parent,
                        bool visible = true) {
    return {Kind::SubMenu, name, caption, parent, nullptr, 0, visible};
}
// The command may be nullptr, as for openDemo and mnuAbout, so whoever reads the table has to test
// it before use. The parent is written just as in its own row, for example mnufile in lower case.
constexpr MenuEntry entry(const char *name, const char *caption, const char *parent,
                          const char *command, int shortcut = 0, bool visible = true) {
    return {Kind::Entry, name, caption, parent, command, shortcut, visible};
}
// For entries that are neither shown nor given a shortcut. One that is hidden but has a shortcut
// calls entry directly with false, as Test does with Ctrl+W.
constexpr MenuEntry hidden(const char *name, const char *caption, const char *parent,
                           const char *command) {
    return entry(name, caption, parent, command, 0, false);
}
// The last value is the index of a toolbar button, not a position in the table. The command
// repeats the one that button has: mnuTravel and button 1 both carry
// travel.reference.travelExplorer. Change the two together, or menu and toolbar will drift apart.
constexpr MenuEntry viaButton(const char *name, const char *caption, const char *parent, int button,
                              const char *command) {
    return {Kind::Entry, name, caption, parent, command, 0, true, button};
}
// The list stops at the command, so a toggle has no shortcut or button of its own unless the
// defaults in MenuEntry say otherwise.
constexpr MenuEntry toggle(const char *name, const char *caption, const char *parent,
                           const char *command) {
    return {Kind::Toggle, name, caption, parent, command};
}

// In the order the menus show them.
constexpr MenuEntry menuTable[] = {
    top("mnufile", "&File"),
    entry("mnuNewComp", "Create Company", "mnufile", "company.create", keys(Qt::CTRL | Qt::Key_F2)),
    entry("mnuSelectComp", "Select Company", "mnufile", "company.select", keys(Qt::Key_F11)),
    entry("openDemo", "Open Demo Data", "mnufile", nullptr),
    entry("mnuExit", "E&xit", "mnufile", "core.exit"),
    entry("Test", "Test", "mnufile", nullptr, keys(Qt::CTRL | Qt::Key_W), false),

    top("mnuEdit", "&Edit"),

    top("mnuview", "&View"),
    entry("mnuUserList", "&User List", "mnuview", nullptr),
    toggle("mnuToolBar", "&Tool Bar", "mnuview", "core.showToolBar"),
    toggle("mnuStatusBar", "&Status Bar", "mnuview", "core.showStatusBar"),

    top("mnuModules", "&Modules"),
    viaButton("mnuTravel", "T&ravel", "mnuModules", 1, "travel.reference.travelExplorer"),
    entry("mnuTravelParameter", "Travel Parameter", "mnuModules",
          "travel.reference.travelParameter"),
    viaButton("mnuCustomers", "Cus&tomers...", "mnuModules", 3, "accounts.masters.customerList"),
    viaButton("mnuSuppliers", "Supp&liers...", "mnuModules", 5, "accounts.masters.supplierList"),
    viaButton("mnuNominalLedger", "&Nominal Ledger", "mnuModules", 7,
              "accounts.masters.nominalList"),
    viaButton("mnuBank", "&Bank", "mnuModules", 9, "accounts.masters.bankList"),
    hidden("mnuMember", "Member Details", "mnuModules", "accounts.masters.memberDetails"),
    sub("mnuOthers", "Others", "mnuModules"),
    entry("mnuProduct", "Product", "mnuOthers", "travel.reference.products"),
    entry("mnuCity", "CityCodes", "mnuOthers", "travel.reference.cityCodes"),
    entry("mnuAirways", "Airways", "mnuOthers", "travel.reference.airways"),
    entry("MnuAirClass", "Air Class", "mnuOthers", "travel.reference.airClass"),
    entry("mnuRepresentative", "Representative", "mnuModules", "accounts.masters.representative",
          keys(Qt::CTRL | Qt::Key_R)),
    sub("mnuTransaction", "Transaction ", "mnuModules", false),
    entry("mnuCashReceipts", "Cash Receipts", "mnuTransaction", "accounts.cashbank.cashReceipts",
          keys(Qt::CTRL | Qt::Key_F6)),
    entry("mnuCashPayments", "Cash Payments", "mnuTransaction", "accounts.cashbank.cashPayments",
          keys(Qt::CTRL | Qt::Key_F5)),
    entry("mnuJournal", "Journal", "mnuTransaction", "accounts.cashbank.journal",
          keys(Qt::CTRL | Qt::Key_F7)),
    sub("mnuInvoicing", "In&voicing", "mnuModules"),
    entry("mnuSales", "Sales ", "mnuInvoicing", "trading.stock.salesInvoices"),
    entry("mnuPurchase", "Purchase ", "mnuInvoicing", "trading.stock.purchaseInvoices"),
    entry("mnuSReturn", "Sales Return", "mnuInvoicing", "trading.stock.salesReturns"),
    entry("mnuPReturn", "Purchase Return", "mnuInvoicing", "trading.stock.purchaseReturns"),
    entry("mnuService", "Service", "mnuInvoicing", "trading.stock.serviceInvoices"),
    hidden("mnuAgeing", "Ageing", "mnuInvoicing", "trading.stock.ageingReceivable"),
    entry("mnuAccGroup", "A/c Group", "mnuModules", "accounts.masters.accountGroups",
          keys(Qt::CTRL | Qt::Key_G)),
    entry("mnuProductGroup", "Product Group", "mnuModules", "trading.stock.productGroups"),
    sub("mnuWizards", "&Wizards", "mnuModules"),
    sub("mnuWzdNew", "&New", "mnuWizards"),
    entry("mnuWzdNewCustomer", "&Customer", "mnuWzdNew", "accounts.masters.newCustomer"),
    entry("mnuWzdNewSupplier", "&Supplier", "mnuWzdNew", "accounts.masters.newSupplier"),
    entry("mnuWzdNewNominal", "&Nominal", "mnuWzdNew", "accounts.masters.newNominal"),
    entry("mnuWzdNewBank", "&Bank", "mnuWzdNew", "accounts.masters.newBank"),
    entry("mnuWzdNewProduct", "&Product", "mnuWzdNew", "trading.stock.newProduct",
          keys(Qt::CTRL | Qt::Key_P)),
    sub("mnuReports", "Reports", "mnuModules"),
    entry("mnuFinancial", "Financial", "mnuReports", "reports.final.financials"),
    entry("mnuInventory", "Inventory", "mnuReports", "reports.trading.inventory"),
    sub("mnuGeneral", "General", "mnuModules"),
    entry("mnuGenLedger", "General Ledger", "mnuGeneral", "reports.books.generalLedger",
          keys(Qt::Key_F8)),
    entry("mnuCustLedger", "Customer Ledger", "mnuGeneral", "reports.books.customerLedger",
          keys(Qt::CTRL | Qt::Key_F8)),
    sub("mnuWriteOff", "Write off", "mnuModules"),
    entry("mnuWCustomer", "Customer", "mnuWriteOff", "accounts.cashbank.writeOffCustomer"),
    entry("mnuWSupplier", "Supplier", "mnuWriteOff", "accounts.cashbank.writeOffSupplier"),
    sub("mnuHotel", "Hotel", "mnuModules"),
    entry("mnuRoomTypemaster", "Room Type master", "mnuHotel", "travel.reference.roomTypes"),
    entry("mnuHotelProjectMaster", "Project Master", "mnuHotel", "travel.reference.projects"),
    entry("mnuHotelHMaster", "Hotel Master", "mnuHotel", "travel.reference.hotels"),
    hidden("mnuHotelmaster", "Hotel Rate Master", "mnuHotel", "travel.reference.hotelRates"),
    entry("mnuHotelRoomRateMaster", "Rate Setup", "mnuHotel", "travel.reference.rateSetup"),
    hidden("mnuUpdateStatus", "Update Status", "mnuModules", "core.updateFolderStatus"),
    entry("MnuInbox", "Inbox", "mnuModules", "core.inbox"),
    entry("mnuPassenger", "Passenger Profile", "mnuModules", "travel.reference.passengerProfile"),
    entry("mnuDelete", "Delete Transaction", "mnuModules", "accounts.cashbank.deleteTransaction"),

    top("mnuSettings", "Set&tings"),
    entry("mnuCompanyPrefer", "&Company Preferences", "mnuSettings", "company.preferences"),
    entry("mnuSettingsClosingBalanceUpdation", "Balance Updation", "mnuSettings",
          "core.balanceUpdation"),
    entry("mnuFYear", "&Financial Year", "mnuSettings", "company.financialYear",
          keys(Qt::SHIFT | Qt::Key_F7)),
    hidden("mnuBalancecf", "Balance c/f", "mnuSettings", "core.balanceCarryForward"),
    entry("mnuFYEnd", "Year Ending Process", "mnuSettings", "company.yearEnd"),
    entry("mnuChangeDate", "Chan&ge Program Date", "mnuSettings", "core.changeProgramDate",
          keys(Qt::Key_F4)),
    entry("mnuCurrentDate", "Current Date", "mnuSettings", "core.currentDate", keys(Qt::Key_F2)),
    entry("mnuTaxCodes", "Tax Codes...", "mnuSettings", "accounts.masters.taxCodes"),
    entry("mnuTaxDetails", "Tax Details", "mnuSettings", "accounts.masters.taxDetails"),
    entry("mnuBusinessArea", "Business Area", "mnuSettings", "accounts.masters.businessAreas"),
    entry("mnuMarketingCode", "Marketing Code", "mnuSettings", "accounts.masters.marketingCodes"),
    entry("mnuModulesCountry", "Country Master", "mnuSettings", "accounts.masters.countries"),
    entry("mnuModulesCurrency", "Currency Master", "mnuSettings", "accounts.masters.currencies"),
    hidden("mnuACStatus", "Account &Status", "mnuSettings", nullptr),
    entry("mnuCtrlAC", "Control Acco&unts", "mnuSettings", "accounts.masters.controlAccounts"),
    entry("mnuPettyCashSetup", "Petty Cash Setup", "mnuSettings",
          "accounts.cashbank.pettyCashSetup"),
    entry("mnuPettyAgentCommissionSetup", "Staff Commission Setup", "mnuSettings",
          "travel.reference.staffCommission"),
    entry("mnuAgentCommissiononInvoice", "Agent Commission on Invoice", "mnuSettings",
          "core.agentCommissionOnInvoice"),
    entry("mnuTOVU", "TOVU", "mnuSettings", "core.tovu"),
    entry("mnuCannedMessage", "Canned Message", "mnuSettings", "core.cannedMessages"),
    entry("mnuCannedMessageConditions", "Canned Message Conditions", "mnuSettings",
          "core.cannedMessageConditions"),
    entry("mnuChangePwd", "C&hange Password", "mnuSettings", "company.changePassword"),
    entry("mnuLogin", "Login ", "mnuSettings", "core.login"),
    entry("mnuAdministration", "Administration", "mnuSettings", "company.administration"),

    top("mnuTools", "&Utilities"),
    entry("mnuRewriteFile", "Rebuilt Files", "mnuTools", "company.rebuildFiles"),
    entry("mnuStockUpdation", "Stock Updation", "mnuTools", "company.stockUpdation"),
    entry("mnuPack", "Pack Data", "mnuTools", nullptr),
    sub("mnuDataBk", "Data", "mnuTools"),
    entry("mnuBackUp", "Back Up", "mnuDataBk", nullptr),
    entry("mnuRestore", "Restore ", "mnuDataBk", nullptr),
    sub("mnuMultiple", "Multiple Master", "mnuTools"),
    entry("mnuMultiCust", "Customer", "mnuMultiple", "accounts.masters.multipleCustomers"),
    entry("mnuMultiSupp", "Supplier", "mnuMultiple", "accounts.masters.multipleSuppliers"),
    entry("mnuMultiNominal", "Nominal", "mnuMultiple", "accounts.masters.multipleNominals"),

    top("mnuWindow", "&Window"),
    entry("mnuW1", "Tile Horizontally", "mnuWindow", "core.tileHorizontally"),
    entry("mnuW2", "Tile Vertically", "mnuWindow", "core.tileVertically"),
    entry("mnuW3", "Cascade", "mnuWindow", "core.cascade"),
    entry("mnuW5", "Wallpaper", "mnuWindow", "core.wallpaper"),
    entry("mnuW4", "Background Colour", "mnuWindow", "core.backgroundColour"),

    top("mnuHelp", "&Help"),
    entry("mnuContents", "&Contents And Index", "mnuHelp", "core.helpContents"),
    entry("mnuShortCutKey", "Shortcut &Keys", "mnuHelp", nullptr),
    sub("mnuSupport", "Vostrik Support", "mnuHelp"),
    entry("TarvikHelp", "Tarvik Help", "mnuSupport", "core.tarvikHelp"),
    entry("TarvikHTMLHelp", "Tarvik HTML Help", "mnuSupport", "core.tarvikHtmlHelp"),
    entry("mnuSupportTarvikHelpOnline", "Tarvik Help Online", "mnuSupport",
          "core.tarvikHelpOnline"),
    entry("mnuAbout", "&About", "mnuHelp", nullptr),
};

// The first value is a key, not a position: the indexes are odd up to 27, and then comes 28.
// Buttons 11 and 21 have no command of their own, but have rows in dropDownTable. Product,
// Invoice, Financials and MIS use commands ending in FromToolbar, apart from those of the matching
// menu entries, so a change to one does not reach the other. The icons are standard ones of
// QStyle, so their look follows the style in use.
constexpr ToolbarButton buttonTable[] = {
    {1, "   Travel   ", QStyle::SP_DirHomeIcon, "travel.reference.travelExplorer"},
    {3, "Customer", QStyle::SP_DirOpenIcon, "accounts.masters.customerList"},
    {5, "Supplier", QStyle::SP_DirClosedIcon, "accounts.masters.supplierList"},
    {7, "Nominal", QStyle::SP_FileDialogDetailedView, "accounts.masters.nominalList"},
    {9, "Bank", QStyle::SP_DriveHDIcon, "accounts.masters.bankList"},
    {11, "Cash", QStyle::SP_DialogSaveButton, nullptr},
    {13, "Product", QStyle::SP_FileIcon, "travel.reference.productsFromToolbar"},
    {15, "Invoice", QStyle::SP_FileDialogContentsView, "trading.stock.salesInvoicesFromToolbar"},
    {17, "SOP", QStyle::SP_ArrowForward, "trading.stock.salesOrders"},
    {19, "POP", QStyle::SP_ArrowBack, "trading.stock.purchaseOrders"},
    {21, "Ins. Trial", QStyle::SP_FileDialogListView, nullptr},
    {23, "Financials", QStyle::SP_FileDialogInfoView, "reports.final.financialsFromToolbar"},
    {25, "MIS", QStyle::SP_DesktopIcon, "reports.trading.inventoryFromToolbar"},
    {27, "Tasks", QStyle::SP_DialogApplyButton, nullptr},
    {28, "Reports", QStyle::SP_FileDialogStart, "reports.travel.travelReports"},
};

// Each row starts with the index of the button it drops from: five belong to 11 and three to 21.
// The third value is the key dropDownEntry searches by. That search does not look at the button,
// so a key has to be unique over the whole table, not just within one list.
constexpr DropDownEntry dropDownTable[] = {
    {11, "Customer Receipt", "CustRec", "accounts.cashbank.customerReceipt"},
    {11, "Customer Payment", "CustPay", "accounts.cashbank.customerPayment"},
    {11, "SupplierReceipt", "SuppRec", "accounts.cashbank.supplierReceipt"},
    {11, "Supplier Payment", "SuppPay", "accounts.cashbank.supplierPayment"},
    {11, "Petty Cash", "PettyCash", "accounts.cashbank.pettyCash"},
    {21, "Create Instant Trial ", "InstantTrial", "reports.final.instantTrial"},
    {21, "Instant Profit & Loss A/c", "InstantPL", "reports.final.instantProfitLoss"},
    {21, "Instant Balance Sheet", "InstantBS", "reports.final.instantBalanceSheet"},
};

} // namespace

// The span points straight at the static table, so nothing is copied and it stays valid while the
// program runs. Its length comes from the array, so a new row is seen without any change here.
std::span<const MenuEntry> mainMenuEntries() {
    return menuTable;
}

// The rows come in table order; to find one by its index use toolbarButtonEntry, since button 3 is
// element 1 here.
std::span<const ToolbarButton> toolbarButtons() {
    return buttonTable;
}

// All buttons' rows come in one span; the reader picks out those of a button by their index.
std::span<const DropDownEntry> toolbarDropDowns() {
    return dropDownTable;
}

// Searches by the index in the row: 28 finds Reports, the fifteenth row, while 2 finds nothing and
// gives nullptr. The pointer leads into the static table and must not be deleted.
const ToolbarButton *toolbarButtonEntry(int index) {
    for (const ToolbarButton &b : buttonTable)
        if (b.index == index)
            return &b;
    return nullptr;
}

// The key is compared exactly, case included: "CustRec" finds the customer receipt, "custrec"
// gives nullptr. So does an empty or unknown key, and the caller has to test for it. Should two
// rows share a key, the first one would win.
const DropDownEntry *dropDownEntry(const QString &key) {
    for (const DropDownEntry &d : dropDownTable)
        if (key == QLatin1String(d.key))
            return &d;
    return nullptr;
}

} // namespace tarvik::core::forms
