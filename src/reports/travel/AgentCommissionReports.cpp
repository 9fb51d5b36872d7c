/*
 * Turns the choices of the agent commission panel into a template print: file name, parameters and
 * a selection formula over a view whose name is put together from the same choices.
 * agentSummaryPrint starts from that print and, for a profit summary narrowed by nothing but
 * period and booker, replaces the formula with an SQL statement over running totals. In the other
 * cases the formula print is returned unchanged.
 */
#include "reports/travel/AgentCommissionReports.h"

#include "reports/travel/RunningMonths.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {

// For a sales choice with node tag "Profit" and the CC box shown but not ticked, this gives
// "QAgentSCProfitwoCC4".
QString viewOf(const AgentChoice &c) {
    return (c.product ? QStringLiteral("QAgentPC") : QStringLiteral("QAgentSC")) + agentViewTag(c) +
           u'4';
}

// The summary template over the profit view, rather than its lines.
bool profitSummary(const AgentChoice &c) {
    return !c.product && c.nodeTag == QLatin1String("Profit") && c.summaryTicked && c.ccShown;
}

// The profit summary of a period, a row per booker, from the bookers' running rows: the whole
// months from the month rows, the other days from the day rows, of the one booker chosen if any.
// The percent is joined as the view joins it, so the running rows stand for the lines the view
// gives.
engine::ReportStatement profitSummaryStatement(const AgentChoice &c) {
    const QString profit = agentViewTag(c).endsWith(QLatin1String("woCC"))
                               ? QStringLiteral("R.PROFITWOCC")
                               : QStringLiteral("R.PROFIT");
    // A booker chosen is never the empty key of folders without one.
    const QString agent = c.agent.isEmpty() ? QString() : QStringLiteral(" AND R.BOOKEDBY = ?");
    engine::ReportStatement s;
    QStringList parts;
    // Adds one SELECT and its values together. The placeholders are positional, so the values must
    // follow the order from, to, booker within each part: three parts with a booker chosen bind
    // nine values.
    const auto add = [&](const char *table, const char *column, const QVariant &from,
                         const QVariant &to) {
        // The left join keeps bookers without a commission rate, and they get 0. Rows with KEYNULL
        // = 1 come out with a NULL booker and match no rate. A profit of 2000 at a rate of 5 gives
        // a commission of 100.
        parts << QStringLiteral("SELECT CASE WHEN R.KEYNULL = 1 THEN NULL ELSE R.BOOKEDBY END AS "
                                "BOOKEDBY, R.SELLAMT, %1 AS PROFIT, %1 * COALESCE(C.Commission, "
                                "0) / 100.0 AS COMMISSION, R.LINES FROM %2 R LEFT JOIN COMM100 C "
                                "ON R.KEYNULL = 0 AND C.\"User\" = R.BOOKEDBY WHERE R.%3 >= ? "
                                "AND R.%3 <= ?%4")
                     .arg(profit, QLatin1String(table), QLatin1String(column), agent);
        s.values << from << to;
        if (!c.agent.isEmpty())
            s.values << c.agent;
    };
    const auto months = runningMonths(c.dates.from, c.dates.to);
    if (months)
        add("AgentMonths", "INVMONTH", monthKey(months->first), monthKey(months->last));
    // Without a split into months, the whole period is read from the day rows as a single range.
    for (const EndDays &d :
         months ? months->ends : std::vector<EndDays>{{c.dates.from, c.dates.to}})
        add("AgentDays", "INVDATE", d.from, d.to);
    // UNION ALL matters: a plain UNION would drop one of two equal rows and lose its amounts. The
    // outer sums then fold a booker's month and day rows into one.
    s.sql = QStringLiteral("SELECT BOOKEDBY, SUM(SELLAMT) AS SELLAMT, SUM(PROFIT) AS PROFIT, "
                           "SUM(COMMISSION) AS COMMISSION, SUM(LINES) AS LINES FROM (%1) A GROUP "
                           "BY BOOKEDBY ORDER BY BOOKEDBY")
                .arg(parts.join(QStringLiteral(" UNION ALL ")));
    s.ordered = true;
    return s;
}

} // namespace

QString agentViewTag(const AgentChoice &c) {
    return c.nodeTag + (c.ccShown && !c.ccTicked ? QStringLiteral("woCC") : QString());
}

std::optional<engine::TemplatePrint> agentCommissionPrint(const AgentChoice &c) {
    // The tag may get "Sum" added further down for the file name; the view name is taken from the
    // choice itself and stays free of it.
    QString tag = agentViewTag(c);
    const QString view = viewOf(c);
    const auto field = [&](const char *column) {
        return FormulaText::field(view, QString::fromLatin1(column));
    };
    FormulaText f;
    if (c.dates.both())
        f.dateRange(field("INVDATE"), c.dates.from, c.dates.to);
    addFolderPiece(f, field("FOLDERNO"), c.folderFrom, c.folderTo);
    if (c.product)
        addTaggedPiece(f, field("PMCODE"), c.productFrom, c.productTo, false);
    addTaggedPiece(f, field("PRTYCODE"), c.customerFrom, c.customerTo, false);
    if (!c.agent.isEmpty())
        f.add(field("BOOKEDBY") + QStringLiteral(" = ") + FormulaText::quoted(c.agent) +
              QLatin1Char(' '));
    // With no condition at all there is nothing to print, and the caller gets no value.
    if (f.isEmpty())
        return std::nullopt;
    engine::TemplatePrint p;
    p.selectionFormula = f.text();
    std::vector<std::pair<QString, QString>> fields{{"DFrom", c.dates.fromText},
                                                    {"DTo", c.dates.toText},
                                                    {"FFrom", c.folderFrom},
                                                    {"FTo", c.folderTo}};
    if (c.product) {
        fields.emplace_back("PFrom", c.productFrom.text);
        fields.emplace_back("PTo", c.productTo.text);
    } else if (c.summaryTicked && c.ccShown) {
        // The summary prints its own template over the same view.
        tag += QStringLiteral("Sum");
    }
    fields.emplace_back("CFrom", c.customerFrom.text);
    fields.emplace_back("CTo", c.customerTo.text);
    fields.emplace_back("AFrom", c.agent);
    addParameters(p, 0, fields);
    // A ticked profit summary with the CC box shown and ticked gives
    // "CrptAgentSalesCommProfitSum.rpt"; with CC unticked it is
    // "CrptAgentSalesCommProfitwoCCSum.rpt".
    p.fileName = (c.product ? QStringLiteral("CrptAgentProductComm")
                            : QStringLiteral("CrptAgentSalesComm")) +
                 tag + QStringLiteral(".rpt");
    return p;
}

std::optional<engine::TemplatePrint> agentSummaryPrint(const AgentChoice &c) {
    auto p = agentCommissionPrint(c);
    if (!p || !profitSummary(c) || !c.dates.both())
        return p;
    // Built just to see whether a folder or customer limit would add a condition. The statement
    // filters by date and booker alone, so such a limit, or a period that ends before it starts,
    // keeps the formula print.
    FormulaText narrowed;
    const QString view = viewOf(c);
    addFolderPiece(narrowed, FormulaText::field(view, QStringLiteral("FOLDERNO")), c.folderFrom,
                   c.folderTo);
    addTaggedPiece(narrowed, FormulaText::field(view, QStringLiteral("PRTYCODE")), c.customerFrom,
                   c.customerTo, false);
    if (!narrowed.isEmpty() || c.dates.from > c.dates.to)
        return p;
    p->statement = profitSummaryStatement(c);
    // The statement already carries the period and the booker in its WHERE clauses, so the formula
    // over the view is dropped, while file name and parameters stay.
    p->selectionFormula.clear();
    return p;
}

} // namespace tarvik::reports::travel
