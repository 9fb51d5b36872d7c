#pragma once

#include "reports/travel/SecondWindowChoice.h"

#include <optional>

namespace tarvik::reports::travel {

// The agent sales and agent product commission reports: the node's tag ("" or "Profit") picks the
// view family and the template; "woCC" follows when "Include CC charges" is shown and unticked,
// and the sales report prints its "Sum" template for "Summary" (its formula keeps the view).
//
//     AgentChoice c;   // gathered by FrAgentSC or FrAgentPC
//     if (auto p = agentSummaryPrint(c)) engine::printTemplate(*p); else say EnterCriteria;

struct AgentChoice {
    bool product = false; // FrAgentPC; false: FrAgentSC
    QString nodeTag;      // the panel's Tag
    bool ccShown = false, ccTicked = true;
    bool summaryShown = false, summaryTicked = true; // sales only
    DatePair dates;
    QString folderFrom, folderTo;
    TaggedBox productFrom, productTo; // product only
    TaggedBox customerFrom, customerTo;
    QString agent;
};

// The tag this run uses in the view name ("Profit", "ProfitwoCC" ...).
QString agentViewTag(const AgentChoice &c);
// None when the panel gives no criterion.
std::optional<engine::TemplatePrint> agentCommissionPrint(const AgentChoice &c);
// The print the window runs: agentCommissionPrint, except that the profit summary of a period,
// narrowed by no folder or customer, reads its bookers' running rows (core AgentTotals) of its
// whole months and of its other days, with the same figures.
std::optional<engine::TemplatePrint> agentSummaryPrint(const AgentChoice &c);

} // namespace tarvik::reports::travel
