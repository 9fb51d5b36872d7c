/*
 * Turns the panel's choice into a print whose heading decides the state pieces, the template and
 * whether a supplier counts. The pieces gather in one FormulaText; the supplier's is then appended
 * to the finished text by hand. A heading that is none of the three adds no state piece and takes
 * the CrptTravelCommission template, and a blank formula gives no print.
 */
#include "reports/travel/CommissionReports.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {
const QString Report = QStringLiteral("Travel Commission Report");
const QString Invoice = QStringLiteral("Travel Commission Invoice");
const QString Request = QStringLiteral("Request for Commission");
} // namespace

std::optional<engine::TemplatePrint> commissionPrint(const CommissionChoice &c) {
    const QString lines = QStringLiteral("QTRCOM200");
    const auto field = [&](const char *column) {
        return FormulaText::field(lines, QString::fromLatin1(column));
    };
    const bool request = c.heading == Request;
    // Blanked here once, so that a number left in the hidden box reaches neither the formula nor
    // the DocNo parameter.
    const QString documentNo = request ? QString() : c.documentNo;
    FormulaText f;
    if (c.dates.both())
        f.dateRange(field("FIDATE"), c.dates.from, c.dates.to);
    if (!c.invoiceNo.isEmpty() && leadingNumber(c.invoiceNo) != 0)
        f.add(QStringLiteral("{QTRCOM100.INVNO} = ") + FormulaText::quoted(c.invoiceNo) +
              QLatin1Char(' '));
    // The document is compared as a number, so "0012A" looks for 12, while the invoice above is
    // compared as the whole quoted text and its leading number only decides whether it counts.
    if (!documentNo.isEmpty() && leadingNumber(documentNo) != 0)
        f.add(field("DOCNO") + QStringLiteral(" = %1 ").arg(leadingNumber(documentNo)));
    addTaggedPiece(f, field("PMCODE"), c.productFrom, c.productTo, false);
    const QString reconciled = QStringLiteral("{QTRCOM200.SELC}='R'");
    const QString open = QStringLiteral("{QTRCOM200.Status}='GR'");
    if (c.heading == Report) {
        if (c.statusText == QLatin1String("Reconciled"))
            f.add(reconciled);
        else if (c.statusText == QLatin1String("Holded"))
            f.add(QStringLiteral("{QTRCOM200.SELC}='H'"));
        else if (c.statusText == QLatin1String("Not Reconciled"))
            f.add(open);
        // Lines dropped by a refund or cancellation are never reported.
        f.add(QStringLiteral("{QTRCOM200.Status}<>'D'"));
    } else if (c.heading == Invoice) {
        f.add(reconciled);
    } else if (request) {
        f.add(open);
    }
    QString formula = f.text();
    // The text starts with its own AND, which works because the request branch has already added
    // the open-lines piece.
    if (request && c.supplier.named() && c.supplier.code() != 0)
        formula += QStringLiteral(" AND{QEL0002.PRTYCODE} = %1").arg(c.supplier.code());
    if (formula.trimmed().isEmpty())
        return std::nullopt;
    engine::TemplatePrint p;
    p.fileName = c.heading == Invoice ? QStringLiteral("CrptCommissionInvoice.rpt")
                 : request            ? QStringLiteral("CrptReqForCommission.rpt")
                                      : QStringLiteral("CrptTravelCommission.rpt");
    p.selectionFormula = formula;
    std::vector<std::pair<QString, QString>> fields{
        {"InvoiceNo", c.invoiceNo}, {"DocNo", documentNo},         {"DFrom", c.dates.fromText},
        {"DTo", c.dates.toText},    {"PFrom", c.productFrom.text}, {"PTo", c.productTo.text},
        {"Status", c.statusText}};
    if (request)
        fields.emplace_back("Scode", QString::number(c.supplier.code()));
    addParameters(p, 0, fields);
    return p;
}

} // namespace tarvik::reports::travel
