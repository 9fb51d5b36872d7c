/*
 * Builds the prints of three ticket and party reports from what their panels gathered. The
 * builders share one path: pieces go into a FormulaText, its text becomes the selection formula,
 * and the box contents go along as parameters numbered from 0. The formula filters by dates and
 * codes, while the parameters carry the texts as shown, so a new filter usually needs both.
 */
#include "reports/travel/TicketRegisterReports.h"

#include "core/session/TextFormat.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {

const QString Tickets = QStringLiteral("AirTicketDetails");

// Passing true lets a From date with an empty To box select everything from that day on.
void addDateAndFolder(FormulaText &f, const DatePair &dates, const QString &folderFrom,
                      const QString &folderTo) {
    addDatePiece(f, FormulaText::field(Tickets, QStringLiteral("TICKDATE")), dates, true);
    addFolderPiece(f, FormulaText::field(Tickets, QStringLiteral("FOLDERNO")), folderFrom,
                   folderTo);
}

} // namespace

engine::TemplatePrint ticketRegisterPrint(const TicketRegisterChoice &c) {
    FormulaText f;
    addDateAndFolder(f, c.dates, c.folderFrom, c.folderTo);
    addTaggedPiece(f, FormulaText::field(Tickets, QStringLiteral("PRTYCODE")), c.supplierFrom,
                   c.supplierTo, false);
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("CrptAirTicketRegister.rpt");
    p.selectionFormula = f.text();
    // The position in this list sets the index, here DFrom 0 to STo 5, so a field put in the
    // middle renumbers those after it.
    addParameters(p, 0,
                  {{"DFrom", c.dates.fromText},
                   {"DTo", c.dates.toText},
                   {"FFrom", c.folderFrom},
                   {"FTo", c.folderTo},
                   {"SFrom", c.supplierFrom.text},
                   {"STo", c.supplierTo.text}});
    return p;
}

engine::TemplatePrint airlineSalesPrint(const AirlineSalesChoice &c) {
    FormulaText f;
    addDateAndFolder(f, c.dates, c.folderFrom, c.folderTo);
    // Airline codes are compared as texts, so the trimmed tag goes in quotes; the party codes
    // below go in as numbers.
    addTaggedPiece(f, FormulaText::field(Tickets, QStringLiteral("AIRLINE")), c.airlineFrom,
                   c.airlineTo, true);
    addTaggedPiece(f,
                   FormulaText::field(QStringLiteral("FolderMaster"), QStringLiteral("PRTYCODE")),
                   c.customerFrom, c.customerTo, false);
    f.add(QStringLiteral("{FolderMaster.STATUS}<>4"));
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("CrptAirlinesaleswtax.rpt");
    p.selectionFormula = f.text();
    addParameters(p, 0,
                  {{"DFrom", c.dates.fromText},
                   {"DTo", c.dates.toText},
                   {"FFrom", c.folderFrom},
                   {"FTo", c.folderTo},
                   {"SFrom", c.airlineFrom.text},
                   {"STo", c.airlineTo.text},
                   {"CFrom", c.customerFrom.text},
                   {"CTo", c.customerTo.text}});
    return p;
}

// The match is exact, so any other text, "customer" in small letters included, gives the supplier
// view.
QString topPartiesView(const QString &typeText) {
    return typeText == QLatin1String("Customer") ? QStringLiteral("QTOPCust")
                                                 : QStringLiteral("QTOPSupp");
}

// The view name picks both the table of the date field and the template: "Customer" filters
// QTOPCust.VRDATE and prints CrptQTOPCust.rpt.
engine::TemplatePrint topPartiesPrint(const TopPartiesChoice &c) {
    const QString view = topPartiesView(c.typeText);
    FormulaText f;
    addDatePiece(f, FormulaText::field(view, QStringLiteral("VRDATE")), c.dates, true);
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("Crpt") + view + QStringLiteral(".rpt");
    p.selectionFormula = f.text();
    // The heading takes the number read from the box, while NOR passes the typed text on
    // unchanged. Records "10" with type "Customer" gives "TOP 10 CUSTOMERS".
    const QString records = QString::number(core::leadingNumber(c.records), 'g', 15);
    addParameters(p, 0,
                  {{"DFrom", c.dates.fromText},
                   {"DTo", c.dates.toText},
                   {"Header", QStringLiteral("TOP %1 %2S").arg(records, c.typeText.toUpper())},
                   {"NOR", c.records}});
    return p;
}

} // namespace tarvik::reports::travel
