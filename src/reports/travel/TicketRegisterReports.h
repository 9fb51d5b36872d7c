#pragma once

#include "reports/travel/SecondWindowChoice.h"

namespace tarvik::reports::travel {

// The air ticket register, the airline sales with tax and the top customers or suppliers: each
// a selection formula over its template's tables, none refusing an empty selection.
//
//     TicketRegisterChoice c;   // gathered by the panel
//     engine::printTemplate(ticketRegisterPrint(c));

struct TicketRegisterChoice {
    DatePair dates;
    QString folderFrom, folderTo;
    TaggedBox supplierFrom, supplierTo; // party codes
};
engine::TemplatePrint ticketRegisterPrint(const TicketRegisterChoice &c);

struct AirlineSalesChoice {
    DatePair dates;
    QString folderFrom, folderTo;
    TaggedBox airlineFrom, airlineTo;   // AIRID
    TaggedBox customerFrom, customerTo; // party codes
};
// Cancelled folders are always left out, so the selection is never empty.
engine::TemplatePrint airlineSalesPrint(const AirlineSalesChoice &c);

struct TopPartiesChoice {
    DatePair dates;
    QString records = QStringLiteral("1"); // as typed: "TOP n" and the row limit of the template
    QString typeText = QStringLiteral("Supplier"); // "Customer" or "Supplier"
};
// The view: "QTOPCust" for "Customer", else "QTOPSupp".
QString topPartiesView(const QString &typeText);
engine::TemplatePrint topPartiesPrint(const TopPartiesChoice &c);

} // namespace tarvik::reports::travel
