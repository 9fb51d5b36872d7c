#pragma once

#include <QString>
#include <vector>

namespace tarvik::reports::trading {

// The inventory report centre's tree and what a click on each node does, as data: the window
// adds the nodes in this order (node 1 first), asks the node's right, then applies its action.

struct InventoryNode {
    QString parent; // "" for a heading at the top
    QString key;
    QString caption;
    bool bold = false; // bold navy: headings, sub-headings and two of the general reports
};
// The 47 nodes in the order they are added.
const std::vector<InventoryNode> &inventoryNodes();
// The heading expanded after loading.
inline const QString ExpandedAtLoad = QStringLiteral("General");

enum class InventoryPanel {
    None,
    Statement,      // frmStateMent
    DayBook,        // frmDayBook
    Consolidate,    // frmConsolidate
    StockRegister,  // frmStockRegister
    PriceList,      // FmePriceList
    SalesGroup,     // FrameSalesGroup
    Quantitative,   // FrameQuantitativeSales
    Category,       // FmeCatagory
    Representative, // FrameRepresentative
    PurchaseOrder,  // FrPOP
    UkVat,          // FrUKVat
};

enum class NodeEffect {
    Nothing,        // headings: every panel but an open purchase-order panel is hidden
    ShowPanel,      // the node's panel
    StockWindowNow, // no panel: the stock report window opens at once with the report name
    ShowForm,       // a window of the final accounts
    ReportNameOnly, // the report name is set, no panel opens
};

enum class QuantitativeOption { None, Customer, Group, Product };

struct InventoryNodeAction {
    QString rightsCode; // "" asks nothing
    NodeEffect effect = NodeEffect::Nothing;
    InventoryPanel panel = InventoryPanel::None;
    QString reportName;   // "" = the node's caption
    QString partyCaption; // lblCustSupp; "" leaves it
    QString form;         // ShowForm
    // The quantitative panel.
    int quantitativeHeight = 0; // twips
    QString quantitativePrompt, quantitativeSub;
    QuantitativeOption option = QuantitativeOption::None;
    bool optionsVisible = false;
    bool areaLine = false; // the representative panel's area line
};
InventoryNodeAction inventoryNodeAction(const QString &key);

} // namespace tarvik::reports::trading
