#pragma once

#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

#include <optional>

namespace tarvik::reports::travel {

// The folder activity reports: the invoice lines of the chosen folders (Detailed, Summary) or
// their priced items not yet invoiced (Not Invoiced), one bound statement each:
//
//     FolderChoice c;   // gathered by the panel
//     if (auto p = folderReportPrint(c)) engine::printTemplate(*p);
//     else say EnterCriteria;
//
// Pieces in this order, each after the first joined with " AND ": dates (only under the nodes
// "Folder" and "FInvDate"), folder numbers, products, customers, users, branch, status, and the
// cancelled folders left out unless asked for. With status "Cancelled" chosen that last piece is
// left out, so the choice is not a contradiction.

// The folder query of the second window is the same panel with a supplier range: it always
// selects by folder date, filters products on the priced items and lists items with their
// invoice lines and lead passenger.
enum class FolderReportKind { Detailed, Summary, NotInvoiced, Query };

struct FolderChoice {
    QString nodeKey; // the tree's node at OK: "Folder" (folder dates), "FInvDate" (invoice dates)
    FolderReportKind kind = FolderReportKind::Detailed;
    DateBoxes dates;
    QString folderFrom, folderTo;    // as typed
    CodedBox productFrom, productTo; // codes from the picks
    CodedBox customerFrom, customerTo;
    CodedBox supplierFrom, supplierTo; // the folder query only
    QString userFrom, userTo;          // user names
    QString branch;                    // trimmed by the builder
    int status = 0;                    // FolderStatus; 0 "All"
    QString statusText = QStringLiteral("All");
    bool includeCancelled = false;
};

BoundCondition folderCondition(const FolderChoice &c);
// The statement, the twelve parameter fields (fourteen for the folder query) and the template;
// none when the condition is empty.
std::optional<engine::TemplatePrint> folderReportPrint(const FolderChoice &c);
// The query as the panel once wrote it, values pasted in; for comparison only, never run.
QString folderLegacyQuery(const FolderChoice &c);

} // namespace tarvik::reports::travel
