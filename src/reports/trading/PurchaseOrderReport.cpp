/*
 * Turns the purchase order panel's choice into a print job: a selection formula, a template name
 * and the parameter fields. purchaseOrderPrint calls purchaseOrderFormula, which adds only the
 * conditions that the choice fills in, and then adds the panel's texts as they were shown.
 */
#include "reports/trading/PurchaseOrderReport.h"

#include "platform/Dialect.h"
#include "reports/engine/FormulaText.h"

namespace tarvik::reports::trading {

using engine::FormulaText;

namespace {

// A From/To pair of pick boxes as a range piece, an equality piece, or nothing.
void addCodeRange(FormulaText &f, const QString &field, const PickedCode &from,
                  const PickedCode &to) {
    // With codes 12 and 40 picked the piece is a range from 12 to 40; with 12 picked and To empty
    // it is equality with 12. If To holds text without a code, nothing is added, even though From
    // is picked.
    if (!from.text.isEmpty() && !to.text.isEmpty() && from.hasCode() && to.hasCode())
        f.range(field, from.code, to.code);
    else if (!from.text.isEmpty() && to.text.isEmpty() && from.hasCode())
        f.equals(field, from.code);
}

} // namespace

// The comparison is exact and case-sensitive, so "posted" gives All.
PostingStatus postingStatus(const QString &text) {
    if (text == QLatin1String("Posted"))
        return PostingStatus::Posted;
    if (text == QLatin1String("Not-Posted"))
        return PostingStatus::NotPosted;
    return PostingStatus::All;
}

QString purchaseOrderFormula(const PurchaseOrderChoice &c) {
    // The year id becomes part of the view name as plain text, so it is checked before any use.
    platform::dialect::checkYearId(c.yearId);
    const QString view =
        (c.summary ? QStringLiteral("QPOPSummary_") : QStringLiteral("QPOPDetails_")) + c.yearId;
    const auto field = [&view](const char *column) {
        return FormulaText::field(view, QLatin1String(column));
    };
    FormulaText f;
    if (c.from.isValid() && c.to.isValid())
        f.dateRange(field("BDATE"), c.from, c.to);
    if (!c.summary)
        addCodeRange(f, field("PMCODE"), c.productFrom, c.productTo);
    addCodeRange(f, field("PRTYCODE"), c.supplierFrom, c.supplierTo);
    if (c.status == PostingStatus::Posted)
        f.add(field("POSTEDYN") + QStringLiteral("='Y'"));
    else if (c.status == PostingStatus::NotPosted)
        f.add(field("POSTEDYN") + QStringLiteral("=''"));
    // This piece depends on no choice, so the formula is never empty.
    f.add(field("STATUS") + QStringLiteral("<>4"));
    return f.text();
}

engine::TemplatePrint purchaseOrderPrint(const PurchaseOrderChoice &c) {
    engine::TemplatePrint p;
    // The formula is built first because that call checks the year id, which then goes into the
    // file name.
    p.selectionFormula = purchaseOrderFormula(c);
    p.fileName =
        (c.summary ? QStringLiteral("CrptPOPSummary_") : QStringLiteral("CrptPOPDetails_")) +
        c.yearId + QStringLiteral(".rpt");
    auto &f = p.parameterFields;
    f[0] = engine::parameterField(QStringLiteral("DFrom"), c.fromText);
    f[1] = engine::parameterField(QStringLiteral("DTo"), c.toText);
    f[2] = engine::parameterField(QStringLiteral("SFrom"), c.supplierFrom.text);
    f[3] = engine::parameterField(QStringLiteral("STo"), c.supplierTo.text);
    f[4] = engine::parameterField(QStringLiteral("Status"), c.statusText);
    // The product fields take the last two slots, so slots 0 to 4 mean the same in both forms.
    if (!c.summary) {
        f[5] = engine::parameterField(QStringLiteral("PFrom"), c.productFrom.text);
        f[6] = engine::parameterField(QStringLiteral("PTo"), c.productTo.text);
    }
    return p;
}

} // namespace tarvik::reports::trading
