/*
 * Describes the inventory report tree and the effect of choosing a node as two tables built on
 * first use. The first lists the nodes in display order, each naming its parent; the second maps a
 * node's key to its action. The key is the only link between them, so a key changed in one table
 * must be changed in the other. Nodes that have children carry no action and fall back to the
 * default one, which does nothing. Small helpers fill in the fields that each kind of action needs
 * and leave the rest at their defaults.
 */
#include "reports/trading/InventoryReportTree.h"

#include <map>

namespace tarvik::reports::trading {

// The list is built once and lives until the program ends, so callers may keep the reference.
const std::vector<InventoryNode> &inventoryNodes() {
    // A parent stands above its children, as a node can only be hung under one already added; keep
    // that when inserting. The caption also serves as the report name wherever the action gives
    // none, so rewording "Purchase Statement" here would change the heading by which that report
    // is found. An entry without the last value is not bold.
    static const std::vector<InventoryNode> nodes = {
        {"", "POP", "Purchase", true},
        {"POP", "Pstatement", "Purchase Statement"},
        {"POP", "PRegister", "Purchase Register"},
        {"POP", "PDaybook", "Purchase Day Book"},
        {"POP", "PReturn", "Purchase Return", true},
        {"POP", "Purchase Order Report", "Purchase Order Report"},
        {"PReturn", "PRstatement", "P.Return Statement"},
        {"PReturn", "PRRegister", "P.Return Register"},
        {"PReturn", "PRDaybook", "P.Return Day Book"},
        {"", "SOP", "Sales...", true},
        {"SOP", "Sstatement", "Sales Statement"},
        {"SOP", "SRegister", "Sales Register"},
        {"SOP", "SDaybook", "Sales Day Book"},
        {"SOP", "SCatagory", "Sales Category Details"},
        {"SOP", "GrpWiseSales", "Group Wise Sales"},
        {"SOP", "AreaWiseSales", "Area Wise Sales"},
        {"SOP", "SReturn", "Sales Return", true},
        {"SReturn", "SRstatement", "S.Return Statement"},
        {"SReturn", "SRRegister", "S.Return Register"},
        {"SReturn", "SRDaybook", "S.Return Day Book"},
        {"SOP", "QuantitativeSales", "Quantitative Sales", true},
        {"QuantitativeSales", "QuantitativeSUM", "Quant.Sales Summary"},
        {"QuantitativeSales", "QuantitativeBILL", "Quant.Sales [Bill Wise]"},
        {"QuantitativeSales", "QuantitativeCUST", "Quant.Sales Customer Wise"},
        {"", "Transfer", "Stock Transfer", true},
        {"Transfer", "STrInwards", "S. Transfer Inwards"},
        {"Transfer", "STrOutwards", "S. Transfer Outwards"},
        {"", "Ageing", "Ageing Reports...", true},
        {"Ageing", "AgeReceivable", "Receivable"},
        {"Ageing", "AgePayable", "Payable"},
        {"", "Product", "Product...", true},
        {"Product", "Consolidated", "Consolidated Stock"},
        {"Product", "PriceList", "Price List"},
        {"Product", "StockPosition", "Stock Position"},
        {"Product", "StockRegister", "Stock Register"},
        {"Product", "ProductBoom", "Product Boom"},
        {"Product", "ProductNeverSold", "Products Never Sold"},
        {"", "General", "General Reports...", true},
        {"General", "NetVat", "Net Vat"},
        {"General", "VAT Report", "VAT Report", true},
        {"General", "P&L Analysis (Month Wise)", "P&L Analysis (Month Wise)", true},
        {"", "Optional", "Optional Reports...", true},
        {"Optional", "Represent", "Reps. Performance"},
        {"Represent", "RepresentSum", "Rep. Wise"},
        {"Represent", "RepresentArea", "Rep. Area Wise"},
        {"Represent", "RepresentAreaSum", "Rep. Area Wise-All "},
        {"Optional", "DealerPerform", "Dealer Performance"},
    };
    return nodes;
}

// Looks the key up by exact text, so case, spaces and odd spellings such as "SCatagory" count.
// Boldness plays no part: "VAT Report" is bold and has an action, while "Represent" is not bold
// and has none.
InventoryNodeAction inventoryNodeAction(const QString &key) {
    using P = InventoryPanel;
    // For reports that open an ordinary panel. The party caption comes before the report name, so
    // an entry that needs its own name has to give a caption as well: "AgePayable" passes the
    // supplier caption and then "Payable Ageing Reports", because its node says just "Payable".
    // The named fields must keep the order of their declaration or the code does not compile.
    const auto panel = [](const char *right, P p, const char *party = "", const char *name = "") {
        return InventoryNodeAction{.rightsCode = right,
                                   .effect = NodeEffect::ShowPanel,
                                   .panel = p,
                                   .reportName = name,
                                   .partyCaption = party};
    };
    // For the three quantitative reports, which share one panel and differ in its height, texts
    // and preset option. The summary is the one that shows the options, and it takes the greater
    // height, 2055 against 1850.
    const auto quantitative = [](const char *right, int height, const char *prompt, const char *sub,
                                 const char *name, QuantitativeOption option, bool optionsVisible) {
        return InventoryNodeAction{.rightsCode = right,
                                   .effect = NodeEffect::ShowPanel,
                                   .panel = P::Quantitative,
                                   .reportName = name,
                                   .quantitativeHeight = height,
                                   .quantitativePrompt = prompt,
                                   .quantitativeSub = sub,
                                   .option = option,
                                   .optionsVisible = optionsVisible};
    };
    // For reports with a window of their own: it carries the window's name and leaves the panel
    // and the report name unset.
    const auto form = [](const char *right, const char *name) {
        return InventoryNodeAction{
            .rightsCode = right, .effect = NodeEffect::ShowForm, .form = name};
    };
    // The name given here is the kind of representative report, not a caption: the node "Rep.
    // Wise" yields "Summary". These texts match the values listed for representativeKind in the
    // selection, so they should change together. Only "Area Wise" turns the area line on.
    const auto representative = [](const char *right, const char *name, bool areaLine) {
        return InventoryNodeAction{.rightsCode = right,
                                   .effect = NodeEffect::ShowPanel,
                                   .panel = P::Representative,
                                   .reportName = name,
                                   .areaLine = areaLine};
    };
    // The report name is given in full because the node captions are shortened, as in "S. Transfer
    // Inwards".
    const auto stockNow = [](const char *right, const char *name) {
        return InventoryNodeAction{
            .rightsCode = right, .effect = NodeEffect::StockWindowNow, .reportName = name};
    };
    // The space at the end is part of the caption text. Both pointers are read only while the map
    // is being filled; the map keeps its own strings.
    const char *supplier = "Supplier ";
    const char *customer = "Customer ";
    // Filled on the first call only, so the helpers above do no work on later ones. If a key were
    // entered twice, one of the two entries would be dropped without an error.
    static const std::map<QString, InventoryNodeAction> actions = {
        {"Pstatement", panel("12.01.01", P::Statement, supplier)},
        {"PRstatement", panel("12.01.04.01", P::Statement, supplier)},
        {"PRegister", panel("12.01.02", P::Statement, supplier)},
        {"PRRegister", panel("12.01.04.02", P::Statement, supplier)},
        {"PDaybook", panel("12.01.03", P::DayBook, supplier)},
        {"PRDaybook", panel("12.01.04.03", P::DayBook, supplier)},
        {"Purchase Order Report", panel("12.01.05", P::PurchaseOrder)},
        {"Sstatement", panel("12.02.01", P::Statement, customer)},
        {"SRstatement", panel("12.02.07.01", P::Statement, customer)},
        {"SRegister", panel("12.02.02", P::Statement, customer)},
        {"SRRegister", panel("12.02.07.02", P::Statement, customer)},
        {"SDaybook", panel("12.02.03", P::DayBook, customer)},
        {"SRDaybook", panel("12.02.07.03", P::DayBook, customer)},
        {"SCatagory", panel("12.02.04", P::Category)},
        {"GrpWiseSales", panel("12.02.05", P::SalesGroup)},
        {"AreaWiseSales", panel("12.02.06", P::Statement, "Area ")},
        {"QuantitativeSUM",
         quantitative("12.02.08.01", 2055, "Select Customer ", "[Summary]",
                      "Quantitative Sales Summary", QuantitativeOption::Customer, true)},
        {"QuantitativeBILL",
         quantitative("12.02.08.02", 1850, "Select Product ", "[Bill Wise.]",
                      "Quantitative Sales [Bill Wise.]", QuantitativeOption::Product, false)},
        {"QuantitativeCUST",
         quantitative("12.02.08.03", 1850, "Select Customer ", "[Customer Wise.]",
                      "Quantitative Sales [Customer Wise.]", QuantitativeOption::Customer, false)},
        {"STrInwards", stockNow("12.03.01", "Stock Transfer Inwards")},
        // The stock window lists outward transfers too; they share the inward right.
        {"STrOutwards", stockNow("12.03.01", "Stock Transfer Outwards")},
        {"AgeReceivable", panel("12.04.01", P::Statement, customer, "Receivable Ageing Reports")},
        {"AgePayable", panel("12.04.02", P::Statement, supplier, "Payable Ageing Reports")},
        {"Consolidated", panel("12.05.01", P::Consolidate)},
        {"PriceList", panel("12.05.02", P::PriceList)},
        {"StockPosition", panel("12.05.03", P::StockRegister)},
        {"StockRegister", panel("12.05.04", P::StockRegister)},
        {"ProductBoom", panel("12.05.05", P::StockRegister)},
        {"ProductNeverSold", panel("12.05.06", P::StockRegister)},
        {"NetVat", form("12.06.01", "FNetVat")},
        {"VAT Report", panel("12.06.02", P::UkVat)},
        {"P&L Analysis (Month Wise)", form("12.06.03", "FPandLVertical")},
        {"RepresentSum", representative("12.07.01.01", "Summary", false)},
        {"RepresentArea", representative("12.07.01.02", "Area Wise", true)},
        {"RepresentAreaSum", representative("12.07.01.03", "Area Wise Summary", false)},
        {"DealerPerform",
         InventoryNodeAction{.rightsCode = "12.07.02", .effect = NodeEffect::ReportNameOnly}},
    };
    const auto it = actions.find(key);
    // Returns a copy, which the caller may change freely. A key without an entry gets the default
    // action, with no right to ask and no effect, so a misspelt key behaves just like a heading
    // and raises no error.
    return it == actions.end() ? InventoryNodeAction{} : it->second;
}

} // namespace tarvik::reports::trading
