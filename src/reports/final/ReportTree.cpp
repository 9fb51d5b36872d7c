/*
 * Holds the reports hub's tree and its click actions as fixed tables joined by the node keys.
 * reportNodes gives the nodes in insertion order, expandedNodes names those opened at the start,
 * and nodeAction maps a key to the NodeAction that the window carries out. Each table is built on
 * first use and shared by later calls. A key spelled differently in two tables raises no error; it
 * just finds no action.
 */
#include "reports/final/ReportTree.h"

#include <QStringList>
#include <map>

namespace tarvik::reports::final {

const std::vector<ReportNode> &reportNodes() {
    // A parent has to stand above its children, because the nodes are added in this order. Keys
    // are unique across both trees: those below Root2 end in P, which keeps LedgerP apart from
    // Ledger. Rows without the fourth value get no folder picture, even trialBal, Cashbook and
    // trialBalP, which have children.
    static const std::vector<ReportNode> nodes = {
        {"", "Root1", "Query Reports", true},
        {"Root1", "Finala/c", "Final A/C", true},
        {"Finala/c", "trialBal", "Trial Balance"},
        {"trialBal", "OpTrialBal", "Opening Trial"},
        {"trialBal", "ClTrialBal", "Closing Trial"},
        {"Finala/c", "ProfitLoss", "Profit & Loss A/c"},
        {"Finala/c", "Balancesheet", "Balance Sheet"},
        {"Root1", "Accountbooks", "Account Books", true},
        {"Accountbooks", "Cashbook", "Cash Book"},
        {"Cashbook", "CashbookSum", "Summary"},
        {"Cashbook", "CashbookDet", "Descriptive"},
        {"Accountbooks", "Ledger", "Ledger"},
        {"Accountbooks", "CustLedger", "Customer Ledger"},
        {"Accountbooks", "SuppLedger", "Supplier Ledger"},
        {"Accountbooks", "Schedule", "Schedule"},
        {"Accountbooks", "Journal", "Nominal Journal"},
        {"Accountbooks", "JournalReport", "Journal Report"},
        {"Accountbooks", "RecPay", "Receipt And Payments"},
        {"Accountbooks", "DayBook", "Day Book"},
        {"Root1", "General", "General", true},
        {"General", "Statement", "Statement"},
        {"General", "Listofac", "List of A/C"},
        {"", "Root2", "Print Reports", true},
        {"Root2", "trialBalP", "Trial Balance"},
        {"trialBalP", "OpTrialBalP", "Opening Trial"},
        {"trialBalP", "ClTrialBalP", "Closing Trial"},
        {"trialBalP", "InstClTrialBalP", "Closing Trial (Instant)"},
        {"Root2", "AccountbooksP", "Account Books", true},
        {"AccountbooksP", "LedgerP", "Ledger"},
        {"AccountbooksP", "CustLedgerP", "Customer Ledger"},
        {"AccountbooksP", "SuppLedgerP", "Supplier Ledger"},
        {"AccountbooksP", "JournalReportP", "Journal Report"},
    };
    return nodes;
}

const QStringList &expandedNodes() {
    // The parent of both branches, Root1, is listed with them, so their children are visible at
    // once, while Root2 starts closed.
    static const QStringList keys{"Root1", "Finala/c", "Accountbooks"};
    return keys;
}

NodeAction nodeAction(const QString &key) {
    // These helpers set just the fields their kind uses; the others keep the defaults of
    // NodeAction.
    const auto trial = [](const char *right, int type) {
        return NodeAction{.kind = NodeKind::TrialBalance, .rightsCode = right, .trialType = type};
    };
    // dayBook comes before profitCentre here but after it in NodeAction. An int and a bool convert
    // silently, so swapped arguments would still compile. ProfitLoss passes its 0 only to reach
    // the last parameter.
    const auto frame = [](const char *right, const char *caption, const char *kind, int dayBook = 0,
                          bool profitCentre = false) {
        return NodeAction{.kind = NodeKind::DateFrame,
                          .rightsCode = right,
                          .caption = caption,
                          .reportKind = kind,
                          .profitCentre = profitCentre,
                          .dayBookKind = dayBook};
    };
    const auto form = [](const char *right, const char *name) {
        return NodeAction{.kind = NodeKind::ShowForm, .rightsCode = right, .form = name};
    };
    const auto ledger = [](const char *right, const char *mode) {
        return NodeAction{.kind = NodeKind::LedgerDialog, .rightsCode = right, .ledgerMode = mode};
    };
    static const std::map<QString, NodeAction> actions = {
        {"OpTrialBal", trial("11.01.01.01.01", 1)},
        {"ClTrialBal", trial("11.01.01.01.02", 2)},
        {"ProfitLoss", frame("11.01.01.02", "Profit and Loss a/c", "PandL", 0, true)},
        {"Balancesheet", form("11.01.01.03", "FBalanceSheet")},
        {"CashbookSum", form("11.01.02.01.01", "FCashSummary")},
        {"CashbookDet", form("11.01.02.01.02", "FCashBook")},
        {"Ledger", ledger("11.01.02.02", "General")},
        {"CustLedger", ledger("11.01.02.03", "CustLedger")},
        {"SuppLedger", ledger("11.01.02.04", "SuppLedger")},
        {"Schedule", ledger("11.01.02.05", "Schedule")},
        {"Journal", frame("11.01.02.06", "Nominal Journal", "Journal", 2)},
        {"JournalReport", frame("11.01.02.07", "Journal Report", "JournalReport", 3)},
        {"RecPay", frame("11.01.02.08", "Cash Receipts And Payments", "Receipt", 1)},
        {"DayBook", frame("11.01.02.09", "Day Book", "Day")},
        {"Statement", form("11.01.03.01", "FStatists")},
        {"Listofac", form("11.01.03.02", "FAccList")},
        {"ClTrialBalP", frame("11.02.01.02", "Closing Trial", "ClTrialBalP")},
        {"InstClTrialBalP", {.kind = NodeKind::InstantClosing, .rightsCode = "11.02.01.03"}},
        {"LedgerP", ledger("11.02.02.01", "General")},
        {"CustLedgerP", ledger("11.02.02.02", "CustLedger")},
        {"SuppLedgerP", ledger("11.02.02.03", "SuppLedger")},
        {"JournalReportP", frame("11.02.02.04", "Journal Report", "JournalReport", 3)},
    };
    // A key without an entry is a normal click, not an error: Cashbook gets the default action of
    // kind None. The match is case-sensitive.
    const auto it = actions.find(key);
    return it == actions.end() ? NodeAction{} : it->second;
}

} // namespace tarvik::reports::final
