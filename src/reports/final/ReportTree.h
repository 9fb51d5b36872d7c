#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tarvik::reports::final {

// The financial reports hub's tree and what a click on each node does, as data: the window adds
// the nodes in this order and runs the action of the clicked key.
struct ReportNode {
    QString parent; // "" for a root
    QString key;
    QString text;
    bool picture = false; // the folder picture (image 2, image 4 while selected)
};
const std::vector<ReportNode> &reportNodes();
// Keys of the nodes expanded after loading.
const QStringList &expandedNodes();

enum class NodeKind {
    None,          // folders and unbound nodes: the date frame is hidden, nothing opens
    TrialBalance,  // the trial balance window with `trialType` (1 opening, 2 closing)
    DateFrame,     // the period frame for `reportKind`, captioned `caption`
    ShowForm,      // the window `form`
    LedgerDialog,  // the ledger dialog in `ledgerMode`
    InstantClosing // prints the instant closing trial balance at once
};

struct NodeAction {
    NodeKind kind = NodeKind::None;
    QString rightsCode; // "" for none
    int trialType = 0;
    QString caption;
    QString reportKind;
    bool profitCentre = false; // the frame shows its profit-centre row
    int dayBookKind = 0;       // 0 leaves viDayBookKind as it is
    QString form;
    QString ledgerMode;
};
NodeAction nodeAction(const QString &key);

} // namespace tarvik::reports::final
