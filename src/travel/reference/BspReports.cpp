/*
 * Turns a report title and the panel's box texts into a BspRun: the query, its bound values, the
 * report's parameter fields and the file name. bspReportRun finds the report in a fixed table,
 * checks the dates, gathers one condition per filled criterion and then builds the query in one of
 * two shapes. Typed texts reach the query only as bound values; view and column names come from
 * the table.
 */
#include "travel/reference/BspReports.h"

#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"

#include <optional>

namespace tarvik::travel::reference {

namespace {

// bspReportRun compares the view names here with literals to choose the query's shape, the header
// and the extra Agent field, so a view renamed here must be renamed there too. The lookups return
// pointers into this array, which stay valid for the whole run.
const BspReportKind bspKinds[] = {
    {QStringLiteral("BSP Reconciliation"), QStringLiteral("BSPReport"), QStringLiteral("01.13.03"),
     QStringLiteral("BSPStmt"), QStringLiteral("TKTDTE"), QStringLiteral("TKTNO"),
     QStringLiteral("BSPStmt.rpt"), 0, QStringLiteral("Ticket Date")},
    {QStringLiteral("Agent Billing Analysis"), QStringLiteral("AgentBillingAnalysis"),
     QStringLiteral("01.13.04"), QStringLiteral("QAgentBillingAnalysis"),
     QStringLiteral("TICKDATE"), QStringLiteral("TICKETNO"),
     QStringLiteral("AgentBillingAnalysis.rpt"), 4, QStringLiteral("Ticket Date")},
    {QStringLiteral("BSP Report"), QStringLiteral("BSPTrial"), QStringLiteral("01.13.05"),
     QStringLiteral("BSPTrial"), QStringLiteral("TKTDTE"), QStringLiteral("TICKETNO"),
     QStringLiteral("BSPTrial.rpt"), 4, QStringLiteral("Ticket No")},
};

bool bspFilled(const QString &text) {
    return !text.trimmed().isEmpty();
}

// A box's date: nullopt for an empty box, an invalid date for text that is no date.
std::optional<QDate> bspBoxDate(const QString &text) {
    if (!bspFilled(text))
        return std::nullopt;
    return core::parseDateText(text.trimmed());
}

// The match is exact, so these labels must stay the same as those in bspStatusItems. "All" and
// unknown texts give an empty code, which adds no condition.
QString bspSelc(const QString &status) {
    if (status == u"Reconciled")
        return QStringLiteral("R");
    if (status == u"Holded")
        return QStringLiteral("H");
    if (status == u"Not Reconciled")
        return QStringLiteral("N");
    if (status == u"Not Invoiced")
        return QStringLiteral("S");
    return {};
}

// Builds one parameter in the report's text form: "Invoiceno" with "120" gives " Invoiceno; 120
// ;true". Both values go in with a single arg call, so a "%1" typed by the user is left as it is.
QString bspField(const char *name, const QString &value) {
    return QStringLiteral(" %1; %2 ;true").arg(QString::fromLatin1(name), value);
}

} // namespace

const BspReportKind *bspReportByTitle(const QString &title) {
    for (const BspReportKind &k : bspKinds)
        if (k.title == title)
            return &k;
    return nullptr;
}

const BspReportKind *bspReportByMenuKey(const QString &key) {
    for (const BspReportKind &k : bspKinds)
        if (k.menuKey == key)
            return &k;
    return nullptr;
}

QStringList bspStatusItems() {
    return {QStringLiteral("Reconciled"), QStringLiteral("Holded"),
            QStringLiteral("Not Reconciled"), QStringLiteral("Not Invoiced"),
            QStringLiteral("All")};
}

QStringList bspSortItems() {
    return {QStringLiteral("Ticket No"), QStringLiteral("Ticket Date")};
}

BspRun bspReportRun(const QString &title, const BspPanelValues &p) {
    BspRun run;
    const BspReportKind *k = bspReportByTitle(title);
    if (!k)
        return run;
    const std::optional<QDate> from = bspBoxDate(p.dateFrom);
    const std::optional<QDate> to = bspBoxDate(p.dateTo);
    const std::optional<QDate> billDate = bspBoxDate(p.billDate);
    // Every filled date must be valid, even one that would add no condition; empty boxes pass.
    for (const auto &d : {from, to, billDate})
        if (d && !d->isValid()) {
            run.outcome = BspRun::Outcome::InvalidDate;
            return run;
        }
    const bool trial = k->view == u"BSPTrial";
    const QString v = k->view + u'.';
    QStringList conditions;
    QVariantList values;
    // The range needs both ends; one date alone adds no condition.
    if (from && to) {
        const QString range = QStringLiteral("%1%2 >= ? AND %1%2 <= ?").arg(v, k->dateColumn);
        // In the trial report, lines of status 'A' pass whatever their date. The outer brackets
        // keep the OR inside this one condition, so the other criteria still apply to those lines.
        conditions << (trial ? QStringLiteral("((%1) OR BSPTrial.STATUS = 'A')").arg(range)
                             : range);
        // Placeholders are matched by position, so each value must be appended in the same order
        // as its condition.
        values << platform::dates::toVariant(*from) << platform::dates::toVariant(*to);
    }
    // The bill number is the number the box begins with; 0 (or none) makes no condition.
    if (const auto bill = qint64(core::leadingNumber(p.invoiceNo.trimmed())); bill != 0) {
        conditions << v + QStringLiteral("INVNO = ?");
        values << bill;
    }
    if (bspFilled(p.iataNo)) {
        conditions << v + QStringLiteral("IATANO = ?");
        values << p.iataNo;
    }
    if (billDate) {
        conditions << v + QStringLiteral("IDATE = ?");
        values << platform::dates::toVariant(*billDate);
    }
    if (const QString selc = bspSelc(p.status); !selc.isEmpty()) {
        conditions << v + QStringLiteral("SELC = ?");
        values << selc;
    }
    QString header;
    if (trial) {
        // The 'M' lines come whatever the other criteria select.
        QString where = conditions.isEmpty() ? QString()
                                             : u'(' + conditions.join(QStringLiteral(" AND ")) +
                                                   QStringLiteral(") OR ");
        // With no criteria the bracketed part drops out and just the 'M' lines are selected, so
        // this report never ends in NoCriteria.
        run.sql = QStringLiteral("SELECT * FROM BSPTrial WHERE ") + where +
                  QStringLiteral("BSPTrial.STATUS = 'M' ORDER BY BSPTrial.SO1, BSPTrial.TICKETNO");
        header = QStringLiteral("BSP Report");
    } else {
        // The other two reports do not run over a whole view. Status "All" alone, or a single end
        // of the date range, still counts as no criteria.
        if (conditions.isEmpty()) {
            run.outcome = BspRun::Outcome::NoCriteria;
            return run;
        }
        // Ticket numbers are cast to sort by value: as text, 10 would come before 9. Any other
        // sort choice falls back to the date column.
        const QString order = p.sortBy == u"Ticket No"
                                  ? QStringLiteral("CAST(%1%2 AS BIGINT)").arg(v, k->ticketColumn)
                                  : v + k->dateColumn;
        run.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                      .arg(k->view, conditions.join(QStringLiteral(" AND ")), order);
        header = k->view == u"BSPStmt" ? QStringLiteral("BSP Reconcilation Statement - ") + p.status
                                       : QStringLiteral("Agent Billing Analysis");
    }
    run.values = values;
    // These carry the box texts as typed, not the parsed values: "120 A" in the bill box selects
    // bill 120 but is passed on whole.
    run.parameterFields = {
        {0, bspField("Invoiceno", p.invoiceNo)}, {1, bspField("Header", header)},
        {2, bspField("DFrom", p.dateFrom)},      {3, bspField("DTo", p.dateTo)},
        {4, bspField("IATANo", p.iataNo)},       {5, bspField("BSPDate", p.billDate)}};
    if (k->view == u"QAgentBillingAnalysis")
        run.parameterFields[6] = bspField("Agent", p.companyName);
    run.fileName = k->fileName;
    // Set last, so a run that returned early is never marked for printing here.
    run.outcome = BspRun::Outcome::Print;
    return run;
}

} // namespace tarvik::travel::reference
