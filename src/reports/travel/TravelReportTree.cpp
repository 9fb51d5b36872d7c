/*
 * Keeps the report tree and its click behaviour as two tables joined by the node key: one lists
 * the nodes in the order they are added, the other maps a key to its action. Small lambdas fill in
 * what a family of nodes shares, so a row of the second table states little more than what sets
 * its node apart. Settings that don't concern a node stay unset in its action. A key has to be
 * spelt alike in both tables, because a lookup that misses yields an action that does nothing and
 * reports no error.
 */
#include "reports/travel/TravelReportTree.h"

#include <map>

namespace tarvik::reports::travel {

// The list is built on the first call and kept, so the returned reference stays valid. A parent is
// named by its key and stands earlier in the list than its children, so a new node must go below
// its parent. Captions may repeat, keys may not: "By Profit" occurs twice, told apart by the keys
// "SBy Profit" and "PBy Profit".
const std::vector<TravelNode> &travelNodes() {
    static const std::vector<TravelNode> nodes = {
        {"", "Travel", "Travel"},
        {"Travel", "Folder", "Folder"},
        {"Travel", "FInvDate", "Folder Invoice Date"},
        {"Travel", "Folder Query", "Folder Query"},
        {"Travel", "Air Ticket Reports", "Air Ticket Reports"},
        {"Air Ticket Reports", "Air Ticket", "Air Ticket"},
        {"Air Ticket Reports", "Air TicketD", "Air Ticket(Destination wise)"},
        {"Air Ticket Reports", "Air TicketS", "Air Ticket(Supplier wise)"},
        {"Air Ticket Reports", "Air TicketC", "Air Ticket(Customer wise)"},
        {"Air Ticket Reports", "Air Ticket Register", "Air Ticket Register"},
        {"Air Ticket Reports", "Airline Sales with Tax", "Airline Sales with Tax"},
        {"Travel", "Agent Commission Report", "Agent Commission Report"},
        {"Agent Commission Report", "Agent Sales Commission Report",
         "Agent Sales Commission Report"},
        {"Agent Sales Commission Report", "SBy Sell Amount", "By Sell Amount"},
        {"Agent Sales Commission Report", "SBy Profit", "By Profit"},
        {"Agent Commission Report", "Agent Product Commission Report",
         "Agent Product Commission Report"},
        {"Agent Product Commission Report", "PBy Sell Amount", "By Sell Amount"},
        {"Agent Product Commission Report", "PBy Profit", "By Profit"},
        {"Travel", "Customer", "Customer"},
        {"Customer", "Customer Statement", "Customer Statement"},
        {"Customer", "Customer Outstanding With Ageing", "Customer Outstanding With Ageing"},
        {"Customer", "Customer Sales Summary", "Customer Sales Summary"},
        {"Customer", "Customer Ageing Report", "Customer Ageing Report"},
        {"Travel", "Supplier", "Supplier"},
        {"Supplier", "Supplier Statement", "Supplier Statement"},
        {"Supplier", "Supplier Ageing Report", "Supplier Ageing Report"},
        {"Travel", "ATOL", "ATOL"},
        {"Travel", "ATOLSum", "ATOL Summary Report-2"},
        {"Travel", "ATOL1101", "ATOL_1101.1"},
        {"Travel", "SAS", "Sale Analysis Summary"},
        {"Travel", "SASwoCOMONLY", "Sale Analysis Summary (with out Commission)"},
        {"Travel", "Credit Card Reconciliation Statement", "Credit Card Reconciliation Statement"},
        {"Travel", "Petty Cash", "Petty Cash"},
        {"Travel", "MIS", "MIS"},
        {"MIS", "P&L Analysis (Month Wise)", "P&L Analysis (Month Wise)"},
        {"MIS", "Request for Commission", "Request for Commission"},
        {"MIS", "Travel Commission Report", "Travel Commission Report"},
        {"MIS", "Travel Commission Invoice", "Travel Commission Invoice"},
        {"MIS", "TOP Customer/Supplier", "TOP Customer/Supplier"},
        {"Travel", "Hotel", "Hotel"},
        {"Hotel", "Hotel Guest List", "Hotel Guest List"},
        {"Hotel", "Hotel Inventory Status", "Hotel Inventory Status"},
        {"Hotel", "Hotel Booking Report", "Hotel Booking Report"},
    };
    return nodes;
}

TravelNodeAction travelNodeAction(const QString &key) {
    using P = TravelPanel;
    using E = TravelEffect;
    // An empty heading, the default, means the panel's label is left as it is, as for "Petty
    // Cash".
    const auto own = [](const char *right, P p, const char *heading = "") {
        return TravelNodeAction{
            .rightsCode = right, .effect = E::OwnPanel, .panel = p, .heading = heading};
    };
    // The panel member stays None here, since the second window's panels are known by name and not
    // by TravelPanel.
    const auto second = [](const char *right, const char *panel) {
        return TravelNodeAction{
            .rightsCode = right, .effect = E::SecondWindow, .secondPanel = panel};
    };
    const auto folder = [&](const char *right, const char *dateCaption) {
        TravelNodeAction a = own(right, P::Folder);
        a.dateCaption = dateCaption;
        return a;
    };
    // The summary setting is taken whole, but for "Already Paid" just the tick is set; that box
    // stays visible and enabled, so the user can still change it.
    const auto statement = [&](const char *right, P p, const char *heading, CheckSetting summary,
                               bool alreadyPaid) {
        TravelNodeAction a = own(right, p, heading);
        a.summary = summary;
        a.alreadyPaid = CheckSetting{.checked = alreadyPaid};
        return a;
    };
    const auto atol = [&](const char *right, const char *heading, AtolSetting s) {
        TravelNodeAction a = own(right, P::Atol, heading);
        a.atol = s;
        return a;
    };
    // The sell amount and profit nodes open the same panel, so the tag and the two check boxes are
    // what tell them apart: "SBy Profit" opens FrAgentSC with tag "Profit" and the boxes shown,
    // "SBy Sell Amount" opens it with an empty tag and the boxes hidden.
    const auto agent = [&](const char *right, const char *panel, bool profit) {
        TravelNodeAction a = second(right, panel);
        a.commissionChecksVisible = profit;
        a.commissionTag = profit ? QStringLiteral("Profit") : QString();
        return a;
    };
    // Three nodes share FrPOP and differ in the variant, whose values stand in the order heading,
    // document row, status text, status enabled.
    const auto commission = [&](const char *right, CommissionVariant v) {
        TravelNodeAction a = second(right, "FrPOP");
        a.commission = v;
        return a;
    };
    // With checked left empty the node shows the box but does not touch its tick.
    const CheckSetting summaryShown{};
    // Hides the box without setting its value, unlike summaryForced, which also ticks it because
    // the user can't do so on a hidden box.
    const CheckSetting summaryHiddenKept{.visible = false, .enabled = false};
    const CheckSetting summaryForced{.visible = false, .enabled = false, .checked = true};
    const AtolSetting atolDetailed{.detailedChosen = true};
    // Both choices are disabled and detailedChosen stays empty, so the selection is left as it
    // stands. "ATOLSum" below differs: it disables Detailed alone and selects Summary.
    const AtolSetting saleAnalysis{
        .optionalTab = true, .detailedEnabled = false, .summaryEnabled = false};

    static const std::map<QString, TravelNodeAction> actions = {
        {"Folder", folder("01.11.01", "FolderDate")},
        {"FInvDate", folder("01.11.02", "FolderInvDate")},
        {"Folder Query", second("01.11.01", "frFolder")},
        {"Air Ticket", own("01.11.03.01", P::AirTicket, "Air Travel")},
        {"Air TicketD", own("01.11.03.02", P::AirTicket, "Air Travel(Destination Wise)")},
        {"Air TicketS", own("01.11.03.03", P::AirTicket, "Air Travel(Supplier Wise)")},
        {"Air TicketC", own("01.11.03.04", P::AirTicket, "Air Travel(Customer Wise)")},
        {"Air Ticket Register", second("01.11.03.05", "FrATR")},
        {"Airline Sales with Tax", second("01.11.03.06", "FrASwT")},
        {"SBy Sell Amount", agent("01.11.04.01.01", "FrAgentSC", false)},
        {"SBy Profit", agent("01.11.04.01.02", "FrAgentSC", true)},
        {"PBy Sell Amount", agent("01.11.04.02.01", "FrAgentPC", false)},
        {"PBy Profit", agent("01.11.04.02.02", "FrAgentPC", true)},
        {"Customer Statement",
         statement("01.11.05.01", P::CustStmt, "Customer Statement", summaryShown, false)},
        {"Customer Outstanding With Ageing",
         statement("01.11.05.01", P::CustStmt, "Customer Outstanding With Ageing",
                   summaryHiddenKept, false)},
        {"Customer Sales Summary", own("01.11.05.02", P::CuSaSu)},
        {"Customer Ageing Report",
         statement("01.11.05.03", P::CustStmt, "Customer Ageing Report", summaryForced, true)},
        {"Supplier Statement",
         statement("01.11.06.01", P::SuppStmt, "Supplier Statement", summaryShown, false)},
        {"Supplier Ageing Report",
         statement("01.11.06.02", P::SuppStmt, "Supplier Ageing Report", summaryForced, true)},
        {"ATOL", atol("01.11.07", "ATOL", atolDetailed)},
        {"ATOLSum", atol("01.11.08", "ATOL Summary Report-2",
                         {.detailedEnabled = false, .detailedChosen = false})},
        {"ATOL1101", atol("01.11.09", "ATOL_1101.1", atolDetailed)},
        {"SAS", atol("01.11.10", "Sale Analysis Summary", saleAnalysis)},
        {"SASwoCOMONLY",
         atol("01.11.11", "Sale Analysis Summary (with out Commission)", saleAnalysis)},
        {"Credit Card Reconciliation Statement", own("01.11.12", P::CCReStmt)},
        {"Petty Cash", own("01.11.13", P::PettyCash)},
        {"P&L Analysis (Month Wise)",
         TravelNodeAction{.rightsCode = "01.11.14.01", .effect = E::MonthWiseProfitLoss}},
        {"Travel Commission Report",
         commission("01.11.14.02", {"Travel Commission Report", true, "All", true})},
        {"Request for Commission",
         commission("01.11.14.03", {"Request for Commission", false, "Not Reconciled", false})},
        {"Travel Commission Invoice",
         commission("01.11.14.03", {"Travel Commission Invoice", true, "Reconciled", false})},
        {"TOP Customer/Supplier", second("01.11.14.04", "FrTOPCS")},
        {"Hotel Guest List", second("01.11.15.01", "FrHGL")},
        {"Hotel Inventory Status", second("01.11.15.02", "FrHInvSt")},
        {"Hotel Booking Report", second("01.11.15.03", "FrHBR")},
    };
    // Grouping nodes such as "MIS" or "Hotel" have no row and end here with effect Nothing and an
    // empty rights code, just as an unknown key does. The action is returned as a copy, so a
    // caller can change it without altering the table.
    const auto it = actions.find(key);
    return it == actions.end() ? TravelNodeAction{} : it->second;
}

} // namespace tarvik::reports::travel
