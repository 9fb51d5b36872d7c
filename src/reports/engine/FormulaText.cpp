/*
 * Builds a selection formula as text: the static helpers write fields, dates and quoted texts, and
 * the condition methods combine them and pass through add, which does the joining and returns the
 * object for chaining.
 */
#include "reports/engine/FormulaText.h"

namespace tarvik::reports::engine {

QString FormulaText::field(const QString &table, const QString &column) {
    return QLatin1Char('{') + table + QLatin1Char('.') + column + QLatin1Char('}');
}

// Needs a valid date, as a null one would be written as Date(0000,00,00).
QString FormulaText::date(const QDate &d) {
    return QStringLiteral("Date(%1,%2,%3)")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString FormulaText::quoted(const QString &text) {
    QString v = text;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Pieces are joined without brackets, so one containing OR should bring its own.
FormulaText &FormulaText::add(const QString &piece) {
    if (piece.trimmed().isEmpty())
        return *this;
    if (!isEmpty())
        text_ += QStringLiteral(" AND ");
    text_ += piece;
    return *this;
}

FormulaText &FormulaText::dateRange(const QString &field, const QDate &from, const QDate &to) {
    return add(field + QStringLiteral(" in ") + date(from) + QStringLiteral(" to ") + date(to));
}

// Numbers stay unquoted, as in 5 to 9; the text overload writes '5' to '9'.
FormulaText &FormulaText::range(const QString &field, qint64 from, qint64 to) {
    return add(QStringLiteral("%1 in %2 to %3").arg(field).arg(from).arg(to));
}

FormulaText &FormulaText::range(const QString &field, const QString &from, const QString &to) {
    // Joined with + so that a "%1" inside a value is not taken for a placeholder.
    return add(field + QStringLiteral(" in ") + quoted(from) + QStringLiteral(" to ") + quoted(to));
}

FormulaText &FormulaText::equals(const QString &field, qint64 value) {
    return add(QStringLiteral("%1 = %2").arg(field).arg(value));
}

FormulaText &FormulaText::equals(const QString &field, const QString &text) {
    return add(field + QStringLiteral(" = ") + quoted(text));
}

FormulaText &FormulaText::equals(const QString &field, const QDate &d) {
    return add(field + QStringLiteral(" = ") + date(d));
}

} // namespace tarvik::reports::engine
