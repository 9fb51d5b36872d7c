#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace tarvik::reports::engine {

// A WHERE condition with its values bound in order.
struct WhereClause {
    QString sql; // empty when the formula is empty
    QVariantList values;
};

// Gives the SQL expression of an exposed field key ("table.column", lower case), or an empty
// text when the report does not expose that field.
using FieldResolver = std::function<QString(const QString &key)>;

// Record-selection formulas as the report forms write them:
//   {Table.Column} = 1 And {Invoice.INVDATE} in Date(2007,01,01) to Date(2007,03,31)
// Comparisons = <> < > <= >=, "in a to b", isnull({field}), and, or, parentheses, Date(y,m,d),
// numbers and strings in apostrophes (or double quotes) with the quote doubled inside; keywords in
// any letter case. Every literal becomes a bound value; a field must be exposed by the report.
// Parentheses may nest up to MaxDepth levels.
class SelectionFormula {
public:
    // Parentheses nested deeper are refused; the report forms never go past a few levels.
    static constexpr int MaxDepth = 100;

    // Throws UserError naming the report and the fault; nothing is run.
    static WhereClause toWhere(const QString &formula, const FieldResolver &resolve,
                               const QString &reportName);
};

} // namespace tarvik::reports::engine
