/*
 * Turns a panel's boxes into pieces of a selection formula and into numbered parameter fields. A
 * piece helper whose boxes fit none of its cases adds nothing, which leaves the report
 * unrestricted by that field.
 */
#include "reports/travel/SecondWindowChoice.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

void addDatePiece(FormulaText &f, const QString &field, const DatePair &d, bool fromOnly) {
    if (d.both())
        f.dateRange(field, d.from, d.to);
    else if (fromOnly && d.from.isValid() && d.toText.trimmed().isEmpty())
        f.add(field + QStringLiteral(" >= ") + FormulaText::date(d.from));
}

void addTaggedPiece(FormulaText &f, const QString &field, const TaggedBox &from,
                    const TaggedBox &to, bool quoted) {
    // A To that is named but untagged matches neither branch; it does not fall back to From alone.
    if (from.named() && to.named() && from.tagged() && to.tagged()) {
        if (quoted)
            f.range(field, from.tag.trimmed(), to.tag.trimmed());
        else
            f.range(field, from.code(), to.code());
    } else if (from.named() && from.tagged() && !to.named()) {
        if (quoted)
            f.equals(field, from.tag.trimmed());
        else
            f.equals(field, from.code());
    }
}

void addFolderPiece(FormulaText &f, const QString &field, const QString &from, const QString &to) {
    if (!from.isEmpty() && !to.isEmpty())
        f.range(field, from, to);
    else if (!from.isEmpty())
        f.equals(field, from);
}

void addParameters(engine::TemplatePrint &p, int first,
                   const std::vector<std::pair<QString, QString>> &fields) {
    int index = first;
    for (const auto &[name, value] : fields)
        p.parameterFields[index++] = engine::parameterField(name, value);
}

} // namespace tarvik::reports::travel
