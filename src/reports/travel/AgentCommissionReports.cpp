#include "reports/travel/AgentCommissionReports.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

QString agentViewTag(const AgentChoice &c) {
    return c.nodeTag + (c.ccShown && !c.ccTicked ? QStringLiteral("woCC") : QString());
}

std::optional<engine::TemplatePrint> agentCommissionPrint(const AgentChoice &c) {
    QString tag = agentViewTag(c);
    const QString view =
        (c.product ? QStringLiteral("QAgentPC") : QStringLiteral("QAgentSC")) + tag + u'4';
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
    p.fileName = (c.product ? QStringLiteral("CrptAgentProductComm")
                            : QStringLiteral("CrptAgentSalesComm")) +
                 tag + QStringLiteral(".rpt");
    return p;
}

} // namespace tarvik::reports::travel
