#include "reports/travel/AirTicketReport.h"

#include "core/posting/AirTicketTotals.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/SelectionFormula.h"
#include "reports/travel/RunningMonths.h"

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

// The invoiced air lines of folders not cancelled, joined as the running rows count them.
const QString AirLines =
    QStringLiteral("FolderPriceDetails P INNER JOIN FolderMaster M ON P.FOLDERNO = M.FOLDERNO "
                   "INNER JOIN Invoice I ON I.FOLDERNO = P.FOLDERNO WHERE P.PMCODE = 1 AND "
                   "M.STATUS <> 4 AND ") +
    core::airItemBilledOn(QStringLiteral("P"), QStringLiteral("I"));

// The statement of a summary over a period of whole months `m`: those months from the running
// rows, the days on either side from the lines.
engine::ReportStatement summaryStatement(const SummaryKey &key, const RunningMonths &m) {
    engine::ReportStatement s;
    QStringList days;
    QVariantList dayValues;
    for (const EndDays &d : m.ends) {
        days << QStringLiteral("(I.INVDATE >= ? AND I.INVDATE <= ?)");
        dayValues << d.from << d.to;
    }
    QString sql = QStringLiteral(
        "SELECT CASE WHEN KEYNULL = 1 THEN NULL ELSE KEYNAME END AS K, TICKETS, BUYAMT, "
        "COMMAMT, SELLAMT FROM AirTicketMonths WHERE KIND = ? AND INVMONTH >= ? AND "
        "INVMONTH <= ?");
    s.values << QLatin1String(key.kind) << monthKey(m.first) << monthKey(m.last);
    if (!days.isEmpty()) {
        sql += QStringLiteral(" UNION ALL SELECT %1, 1, P.BUYAMT, P.COMMAMT, P.SELLAMT FROM %2 "
                              "AND (%3)")
                   .arg(QLatin1String(key.line), AirLines, days.join(QStringLiteral(" OR ")));
        s.values += dayValues;
    }
    s.sql = QStringLiteral("SELECT K AS %1, SUM(BUYAMT) AS BUYAMT, SUM(COMMAMT) AS COMMAMT, "
                           "SUM(SELLAMT) AS SELLAMT, SUM(TICKETS) AS TICKETS FROM (%2) R "
                           "GROUP BY K ORDER BY K")
                .arg(QLatin1String(key.column), sql);
    s.ordered = true;
    return s;
}

// The lowest (MIN) or highest (MAX) folder number with a running row in the months of
// `from`..`to`: each month's in one step of the month index, then the least or greatest of them.
QString folderBound(const char *which, const QDate &from, const QDate &to, QVariantList &values) {
    QStringList months;
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
        months << QStringLiteral("SELECT (SELECT %1(KEYNAME) FROM AirTicketMonths WHERE KIND = "
                                 "'F' AND KEYNULL = 0 AND INVMONTH = ?) AS B")
                      .arg(QLatin1String(which));
        values << monthKey(m);
    }
    return QStringLiteral("(SELECT %1(B) FROM (%2) Q)")
        .arg(QLatin1String(which), months.join(QStringLiteral(" UNION ALL ")));
}

// Periods up to this many months bound the folder walk by their first and last folder.
constexpr int BoundedMonths = 36;

// The folder-wise summary has a group per folder, as many as a tenth of the lines, so it walks
// the folders' running rows in number order (their key's order) from the period's first folder to
// its last, and adds up each folder's months as it passes, with no sort before the first group.
// A month only partly in the period is counted from that folder's lines of the period's days in
// it instead; a folder none of whose lines fall in the period prints nothing.
engine::ReportStatement folderStatement(const QDate &from, const QDate &to,
                                        const RunningMonths &m) {
    const std::vector<EndDays> &ends = m.ends;
    // One column's sum over a folder's rows, with the values it binds.
    const auto sum = [&](const QString &column, QVariantList &values) {
        if (ends.empty())
            return QStringLiteral("SUM(R.%1)").arg(column);
        const QString lines = column == QLatin1String("TICKETS")
                                  ? QStringLiteral("COUNT(*)")
                                  : QStringLiteral("SUM(P.%1)").arg(column);
        QString e = QStringLiteral("SUM(CASE");
        for (const EndDays &d : ends) {
            e += QStringLiteral(" WHEN R.INVMONTH = ? THEN (SELECT %1 FROM %2 AND P.FOLDERNO = "
                                "R.KEYNAME AND I.INVDATE >= ? AND I.INVDATE <= ?)")
                     .arg(lines, AirLines);
            values << monthKey(d.from) << d.from << d.to;
        }
        return e + QStringLiteral(" ELSE R.%1 END)").arg(column);
    };
    engine::ReportStatement s;
    QStringList columns{QStringLiteral("R.KEYNAME AS FOLDERNO")};
    for (const char *column : {"BUYAMT", "COMMAMT", "SELLAMT", "TICKETS"})
        columns << sum(QLatin1String(column), s.values) + QStringLiteral(" AS ") +
                       QLatin1String(column);
    const int months = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    if (months == 1) {
        // One month's folders come in number order from the month index (of the folder rows
        // only, so the kind is written out): the month's rows alone, none of the other months'.
        s.sql = QStringLiteral("SELECT %1 FROM AirTicketMonths R WHERE R.KIND = 'F' AND "
                               "R.KEYNULL = 0 AND R.INVMONTH = ? GROUP BY R.KEYNAME")
                    .arg(columns.join(QStringLiteral(", ")));
        s.values << monthKey(from);
    } else {
        // The kind bound, not written out, so the month index is never taken for a walk over
        // several months: it would give the months' order, and a sort.
        s.sql =
            QStringLiteral("SELECT %1 FROM AirTicketMonths R WHERE R.KIND = ? AND R.KEYNULL = 0")
                .arg(columns.join(QStringLiteral(", ")));
        s.values << QStringLiteral("F");
        if (months <= BoundedMonths)
            s.sql += QStringLiteral(" AND R.KEYNAME >= %1 AND R.KEYNAME <= %2")
                         .arg(folderBound("MIN", from, to, s.values),
                              folderBound("MAX", from, to, s.values));
        s.sql += QStringLiteral(" AND R.INVMONTH >= ? AND R.INVMONTH <= ? GROUP BY R.KEYNAME");
        s.values << monthKey(from) << monthKey(to);
    }
    if (!ends.empty())
        s.sql += QStringLiteral(" HAVING ") + sum(QStringLiteral("TICKETS"), s.values) +
                 QStringLiteral(" > 0");
    s.sql += QStringLiteral(" ORDER BY R.KEYNAME");
    s.ordered = true;
    return s;
}

// The plain detail's rows in its print order (folder, then invoice date), read in that order: the
// folders walked in number order (CROSS JOIN keeps SQLite to it), each one's invoices of the period
// found from its folder and date index, so a page reads only the folders it shows and nothing
// but a folder's own lines is sorted. The boxes narrow it through the panel's own formula, its
// fields read from the walk's tables. The destination city, the first code of its name, is joined
// by that code alone: one key look-up for each row as it comes, with nothing to test beside it.
engine::ReportStatement detailStatement(const AirTicketChoice &c) {
    static const std::map<QString, QString> aliases = {
        {QStringLiteral("foldermaster"), QStringLiteral("M")},
        {QStringLiteral("invoice"), QStringLiteral("I")},
        {QStringLiteral("folderpricedetails"), QStringLiteral("P")},
        {QStringLiteral("citycodes"), QStringLiteral("C")}};
    static const QStringList columns = {
        QStringLiteral("M.FOLDERNO"),     QStringLiteral("M.CUSTOMERNAME"),
        QStringLiteral("M.PRTYCODE"),     QStringLiteral("M.DESTINAION"),
        QStringLiteral("M.STATUS"),       QStringLiteral("P.PMCODE"),
        QStringLiteral("P.DESCRIPTION"),  QStringLiteral("P.SUPPNAME"),
        QStringLiteral("P.SUPPPRTYCODE"), QStringLiteral("P.BUYAMT"),
        QStringLiteral("P.COMMAMT"),      QStringLiteral("P.SELLAMT"),
        QStringLiteral("I.INVOICENO"),    QStringLiteral("I.INVDATE"),
        QStringLiteral("C.CITYNAME"),     QStringLiteral("C.COUNTRY")};
    const auto resolve = [](const QString &key) -> QString {
        const auto alias = aliases.find(key.section(QLatin1Char('.'), 0, 0));
        if (alias == aliases.end())
            return {};
        const QString column =
            alias->second + QLatin1Char('.') + key.section(QLatin1Char('.'), 1).toUpper();
        return columns.contains(column) ? column : QString();
    };
    const engine::WhereClause w = engine::SelectionFormula::toWhere(
        airTicketFormula(c), resolve, airTicketFile(c.heading, false));
    engine::ReportStatement s;
    s.sql = QStringLiteral("SELECT %1 FROM FolderMaster M CROSS JOIN Invoice I CROSS JOIN "
                           "FolderPriceDetails P LEFT JOIN CityCodes C ON C.CITYCODE = (SELECT "
                           "MIN(F.CITYCODE) FROM CityCodes F WHERE F.CITYNAME = M.DESTINAION) "
                           "WHERE I.FOLDERNO = M.FOLDERNO AND "
                           "P.FOLDERNO = M.FOLDERNO AND %2 AND (%3) ORDER BY M.FOLDERNO, "
                           "I.INVDATE, I.INVOICENO, P.ITEMNO")
                .arg(columns.join(QStringLiteral(", ")),
                     core::airItemBilledOn(QStringLiteral("P"), QStringLiteral("I")), w.sql);
    s.values = w.values;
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

engine::TemplatePrint airTicketSummaryPrint(const AirTicketChoice &c) {
    engine::TemplatePrint p = airTicketPrint(c);
    if (!c.summary || !c.dates.both() || airTicketNarrowed(c))
        return p;
    const auto months = runningMonths(c.dates.from, c.dates.to);
    if (!months)
        return p;
    const SummaryKey key = summaryKey(p.fileName);
    p.statement = QLatin1String(key.kind) == QLatin1String("F")
                      ? folderStatement(c.dates.from, c.dates.to, *months)
                      : summaryStatement(key, *months);
    p.selectionFormula.clear();
    return p;
}

engine::TemplatePrint airTicketDetailPrint(const AirTicketChoice &c) {
    engine::TemplatePrint p = airTicketPrint(c);
    if (c.summary || p.fileName != QLatin1String("AirTicketDetails.rpt"))
        return p;
    p.statement = detailStatement(c);
    p.selectionFormula.clear();
    return p;
}

} // namespace tarvik::reports::travel
