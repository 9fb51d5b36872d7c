#pragma once

#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

namespace tarvik::reports::travel {

// The customer and supplier statements over the open items of the travel ledger (the views
// CustStmt and SuppStmt). The customer statement is a bound statement ordered by party name (and
// the sort keys SO1 to SO4 and the date unless summarised); the supplier statement a selection
// formula. Pieces in this order: dates, folder range (or one folder), party range (or one
// party), voucher type. Settled lines (BALANCE 0) are left out unless "Already Paid" is ticked.

struct StatementChoice {
    QString heading; // Label9 or Label36
    DateBoxes dates;
    QString folderFrom, folderTo;
    CodedBox partyFrom, partyTo;
    QString agedText;     // "Aged as on", passed through as typed
    CodedBox voucherType; // name and VRTYPE
    bool summary = false;
    bool alreadyPaid = false;
    bool showPassengers = false; // customers only
};

// What an OK gives: a refusal to show (EnterAgeingDate, EnterCriteria) or the print.
struct StatementOutcome {
    QString refusal;
    engine::TemplatePrint print;
};

BoundCondition customerStatementCondition(const StatementChoice &c);
StatementOutcome customerStatementPrint(const StatementChoice &c);
// The query as the panel once wrote it, values pasted in; for comparison only, never run.
QString customerStatementLegacyQuery(const StatementChoice &c);

QString supplierStatementFormula(const StatementChoice &c);
StatementOutcome supplierStatementPrint(const StatementChoice &c);

} // namespace tarvik::reports::travel
