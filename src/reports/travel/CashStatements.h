#pragma once

#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

#include <optional>

namespace tarvik::reports::travel {

// Statements of the centre that are not about folders: petty cash payments, the sales summary per
// customer and the card reconciliation statement. Each OK builds a selection formula from the
// filled boxes, pieces joined with " AND ":
//
//     {PCashPay_2006.PDate} in Date(2006,04,01) to Date(2006,04,30) AND {PCashPay_2006.PID} =
//     'PC1'
//
// A box typed into rather than picked holds no code and adds nothing. The petty cash and sales
// summaries refuse an empty formula (EnterCriteria); the card statement always leaves out the
// entries deleted with their voucher, so its formula is never empty.

struct PettyCashChoice {
    QString yearId;
    DateBoxes dates;
    TaggedBox boxFrom, boxTo;
    CodedBox accountFrom, accountTo; // account name and NACCODE
};

// "PCashPay_2006"; "PCashPay" in the year 2005, whose reports kept the family's bare name.
QString pettyCashSource(const QString &yearId);
QString pettyCashFormula(const PettyCashChoice &c);
std::optional<engine::TemplatePrint> pettyCashPrint(const PettyCashChoice &c);

struct CustomerSalesChoice {
    DateBoxes dates;
    CodedBox customerFrom, customerTo;
};
QString customerSalesFormula(const CustomerSalesChoice &c);
std::optional<engine::TemplatePrint> customerSalesPrint(const CustomerSalesChoice &c);

enum class CardEntries { All, Payments, Receipts };
enum class CardState { NotReconciled, Reconciled, All };

struct CardStatementChoice {
    DateBoxes dates;
    QString processorName; // txtCCReStmtPDQ
    qint64 processor = 0;  // txtCCReStmtPDQCode: TCPDQ.CARDNO
    QString entriesText = QStringLiteral("All");
    CardEntries entries = CardEntries::All;
    CardState state = CardState::NotReconciled;
};
QString cardStatementFormula(const CardStatementChoice &c);
engine::TemplatePrint cardStatementPrint(const CardStatementChoice &c);

} // namespace tarvik::reports::travel
