#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::reports::travel {

// The travel report centre's tree and what a click on each node does, as data: the window adds
// the nodes in this order, asks the node's right, then applies its action.

struct TravelNode {
    QString parent; // "" for the root
    QString key;
    QString caption;
};
// The 43 nodes in the order they are added; the root "Travel" first.
const std::vector<TravelNode> &travelNodes();

// The centre's own panels. The bank reconciliation panel has no node and is not offered.
enum class TravelPanel {
    None,
    Folder,    // frFolder
    AirTicket, // frAirTicket
    CustStmt,  // FrCustStmt
    SuppStmt,  // FrSuppStmt
    Atol,      // frATOL
    PettyCash, // FrPettyCash
    CuSaSu,    // FrCuSaSu
    CCReStmt,  // FrCCReStmt
};

enum class TravelEffect {
    Nothing,      // parent nodes: nothing changes
    OwnPanel,     // a panel of the centre; the second window goes
    SecondWindow, // a panel of FInvTravelRPt2, placed and shown
    MonthWiseProfitLoss,
};

// A check box a node sets: shown or hidden, enabled or not, and its value when the node sets it.
struct CheckSetting {
    bool visible = true;
    bool enabled = true;
    std::optional<bool> checked;
};

// What the ATOL nodes set on frATOL.
struct AtolSetting {
    bool optionalTab = false; // the "Optional" tab and the branch row shown
    bool detailedEnabled = true, summaryEnabled = true;
    std::optional<bool> detailedChosen; // true "Detailed", false "Summary", none leaves it
};

// What the commission nodes set on the second window's FrPOP panel.
struct CommissionVariant {
    QString heading;    // Label8
    bool documentRow;   // "Document NO" visible; false: the "Supplier" row takes its place
    QString statusText; // cmbPOPStatus
    bool statusEnabled;
};

struct TravelNodeAction {
    QString rightsCode; // "" asks nothing
    TravelEffect effect = TravelEffect::Nothing;
    TravelPanel panel = TravelPanel::None;
    QString secondPanel; // the second window's panel name
    QString heading;     // Label17, Label9, Label36 or Label23; "" leaves it
    QString dateCaption; // the folder panel's Label4(0)
    // Statement panels: "Summary" and "Already Paid".
    std::optional<CheckSetting> summary, alreadyPaid;
    std::optional<AtolSetting> atol;
    // Agent commission panels of the second window: "Include CC charges" and "Summary" shown,
    // and the panel's Tag.
    std::optional<bool> commissionChecksVisible;
    QString commissionTag;
    std::optional<CommissionVariant> commission;
};
TravelNodeAction travelNodeAction(const QString &key);

} // namespace tarvik::reports::travel
