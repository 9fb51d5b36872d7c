#include "reports/travel/AirTicketReport.h"

#include "reports/engine/FormulaText.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {

bool folderRange(const AirTicketChoice &c) {
    return leadingNumber(c.folderFrom) != 0 && leadingNumber(c.folderTo) != 0;
}
bool customerRange(const AirTicketChoice &c) {
    return c.customerFrom.named() && c.customerTo.named() && c.customerFrom.code &&
           c.customerTo.code;
}
bool supplierRange(const AirTicketChoice &c) {
    return c.supplierFrom.named() && c.supplierTo.named() && c.supplierFrom.code &&
           c.supplierTo.code;
}
bool destinationRange(const AirTicketChoice &c) {
    return !c.destinationFrom.isEmpty() && !c.destinationTo.isEmpty();
}

// The running rows' kind and the column of each summary family, by its template's first letters.
struct SummaryKey {
    const char *kind;
    const char *column; // as the template names the field, and the statement its column
    const char *line;   // the same of a line
};

SummaryKey summaryKey(const QString &file) {
    if (file.startsWith(QLatin1String("AirTicketDest")))
        return {"D", "DESTINAION", "M.DESTINAION"};
    if (file.startsWith(QLatin1String("AirTicketSupp")))
        return {"S", "SUPPNAME", "P.SUPPNAME"};
    if (file.startsWith(QLatin1String("AirTicketCust")))
        return {"C", "CUSTOMERNAME", "M.CUSTOMERNAME"};
    return {"F", "FOLDERNO", "M.FOLDERNO"};
}

// The statement of a summary over `from`..`to` whose whole months run `first`..`last` (first
// days): those months from the running rows, the days on either side from the lines.
engine::ReportStatement summaryStatement(const SummaryKey &key, const QDate &from, const QDate &to,
                                         const QDate &first, const QDate &last) {
    engine::ReportStatement s;
    QStringList days;
    QVariantList dayValues;
    if (from < first) {
        days << QStringLiteral("(I.INVDATE >= ? AND I.INVDATE <= ?)");
        dayValues << from << first.addDays(-1);
    }
    const QDate afterLast = last.addMonths(1);
    if (to >= afterLast) {
        days << QStringLiteral("(I.INVDATE >= ? AND I.INVDATE <= ?)");
        dayValues << afterLast << to;
    }
    QString sql = QStringLiteral(
        "SELECT CASE WHEN KEYNULL = 1 THEN NULL ELSE KEYNAME END AS K, TICKETS, BUYAMT, "
        "COMMAMT, SELLAMT FROM AirTicketMonths WHERE KIND = ? AND INVMONTH >= ? AND "
        "INVMONTH <= ?");
    s.values << QLatin1String(key.kind) << first.toString(QStringLiteral("yyyy-MM"))
             << last.toString(QStringLiteral("yyyy-MM"));
    if (!days.isEmpty()) {
        sql += QStringLiteral(
                   " UNION ALL SELECT %1, 1, P.BUYAMT, P.COMMAMT, P.SELLAMT FROM "
                   "FolderPriceDetails P INNER JOIN FolderMaster M ON P.FOLDERNO = M.FOLDERNO "
                   "INNER JOIN InvoiceDetails D ON P.FOLDERNO = D.FOLDERNO AND P.ITEMNO = "
                   "D.ITEMNO INNER JOIN Invoice I ON D.FOLDERNO = I.FOLDERNO AND D.INVOICENO = "
                   "I.INVOICENO WHERE P.PMCODE = 1 AND M.STATUS <> 4 AND (%2)")
                   .arg(QLatin1String(key.line), days.join(QStringLiteral(" OR ")));
        s.values += dayValues;
    }
    s.sql = QStringLiteral("SELECT K AS %1, SUM(BUYAMT) AS BUYAMT, SUM(COMMAMT) AS COMMAMT, "
                           "SUM(SELLAMT) AS SELLAMT, SUM(TICKETS) AS TICKETS FROM (%2) R "
                           "GROUP BY K ORDER BY K")
                .arg(QLatin1String(key.column), sql);
    s.ordered = true;
    return s;
}

} // namespace

bool airTicketNarrowed(const AirTicketChoice &c) {
    return folderRange(c) || customerRange(c) || supplierRange(c) || destinationRange(c) ||
           !c.country.isEmpty();
}

QString airTicketFormula(const AirTicketChoice &c) {
    FormulaText f;
    if (c.dates.both())
        f.dateRange(QStringLiteral("{Invoice.INVDATE}"), c.dates.from, c.dates.to);
    if (folderRange(c))
        f.range(QStringLiteral("{FOLDERMASTER.FOLDERNO}"), c.folderFrom, c.folderTo);
    if (customerRange(c))
        f.range(QStringLiteral("{FolderMaster.PRTYCODE}"), c.customerFrom.code, c.customerTo.code);
    if (supplierRange(c))
        f.range(QStringLiteral("{FolderPriceDetails.SUPPPRTYCODE}"), c.supplierFrom.code,
                c.supplierTo.code);
    if (destinationRange(c))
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

engine::TemplatePrint airTicketPrint(const platform::Db &db, const AirTicketChoice &c) {
    engine::TemplatePrint p = airTicketPrint(c);
    if (!c.summary || !c.dates.both() || airTicketNarrowed(c))
        return p;
    const QDate &from = c.dates.from, &to = c.dates.to;
    const QDate first = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate last = to.day() == to.daysInMonth() ? QDate(to.year(), to.month(), 1)
                                                    : QDate(to.year(), to.month(), 1).addMonths(-1);
    if (first > last)
        return p;
    // The lines join their destination city; a name held twice would count a line twice.
    if (db.row(QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYNAME IS NOT NULL GROUP "
                              "BY CITYNAME HAVING COUNT(*) > 1 LIMIT 1")))
        return p;
    p.statement = summaryStatement(summaryKey(p.fileName), from, to, first, last);
    p.selectionFormula.clear();
    return p;
}

} // namespace tarvik::reports::travel
