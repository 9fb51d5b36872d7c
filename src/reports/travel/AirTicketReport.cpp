#include "reports/travel/AirTicketReport.h"

#include "reports/engine/FormulaText.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

QString airTicketFormula(const AirTicketChoice &c) {
    FormulaText f;
    if (c.dates.both())
        f.dateRange(QStringLiteral("{Invoice.INVDATE}"), c.dates.from, c.dates.to);
    if (leadingNumber(c.folderFrom) != 0 && leadingNumber(c.folderTo) != 0)
        f.range(QStringLiteral("{FOLDERMASTER.FOLDERNO}"), c.folderFrom, c.folderTo);
    if (c.customerFrom.named() && c.customerTo.named() && c.customerFrom.code && c.customerTo.code)
        f.range(QStringLiteral("{FolderMaster.PRTYCODE}"), c.customerFrom.code, c.customerTo.code);
    if (c.supplierFrom.named() && c.supplierTo.named() && c.supplierFrom.code && c.supplierTo.code)
        f.range(QStringLiteral("{FolderPriceDetails.SUPPPRTYCODE}"), c.supplierFrom.code,
                c.supplierTo.code);
    if (!c.destinationFrom.isEmpty() && !c.destinationTo.isEmpty())
        f.range(QStringLiteral("{FolderMaster.DESTINAION}"), c.destinationFrom, c.destinationTo);
    if (!c.country.isEmpty())
        f.add(QStringLiteral("{CityCodes.COUNTRY} = ") + FormulaText::quoted(c.country) +
              QLatin1Char(' '));
    f.add(QStringLiteral("{FolderMaster.STATUS}<>4"));
    return QStringLiteral("{FolderPriceDetails.PMCODE} = 1 And ") + f.text();
}

QString airTicketFile(const QString &heading, bool summary) {
    QString family = QStringLiteral("AirTicket");
    if (heading == QLatin1String("Air Travel(Destination Wise)"))
        family = QStringLiteral("AirTicketDest");
    else if (heading == QLatin1String("Air Travel(Supplier Wise)"))
        family = QStringLiteral("AirTicketSupp");
    else if (heading == QLatin1String("Air Travel(Customer Wise)"))
        family = QStringLiteral("AirTicketCust");
    return family + (summary ? QStringLiteral("Summary.rpt") : QStringLiteral("Details.rpt"));
}

engine::TemplatePrint airTicketPrint(const AirTicketChoice &c) {
    engine::TemplatePrint p;
    p.selectionFormula = airTicketFormula(c);
    p.fileName = airTicketFile(c.heading, c.summary);
    // Three of the preview's four switches; the fourth stays at the engine's default.
    p.displaySwitches = {true, true, true, false};
    return p;
}

} // namespace tarvik::reports::travel
