// Feeds arbitrary text to the selection-formula parser. A formula is either refused with a
// UserError or becomes a condition made only of the report's own field expressions, operators,
// parentheses and placeholders, with one bound value per placeholder; anything else is a fault.
#include "platform/Errors.h"
#include "reports/engine/SelectionFormula.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace tarvik;

namespace {

QString resolveField(const QString &key) {
    if (key == QLatin1String("rptsale.party"))
        return QStringLiteral("RptSale.PARTY");
    if (key == QLatin1String("rptsale.amount"))
        return QStringLiteral("RptSale.AMOUNT");
    if (key == QLatin1String("rptsale.saledate"))
        return QStringLiteral("RptSale.SALEDATE");
    return {};
}

bool onlyConditionText(const QString &sql) {
    for (const QChar c : sql)
        if (!(c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
              c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') ||
              c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
              c == QLatin1Char('?')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString formula =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const reports::engine::WhereClause where = reports::engine::SelectionFormula::toWhere(
            formula, resolveField, QStringLiteral("Fuzz.rpt"));
        if (!onlyConditionText(where.sql) ||
            where.sql.count(QLatin1Char('?')) != where.values.size())
            __builtin_trap();
    } catch (const platform::UserError &) {
        // Refused with a message: what a bad formula should get.
    }
    return 0;
}
