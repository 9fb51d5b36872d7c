#pragma once

#include <QDate>
#include <QString>

namespace tarvik::reports::engine {

// A record-selection formula written piece by piece, the way the report panels build theirs:
//
//     FormulaText f;
//     f.dateRange(FormulaText::field("QPOPDetails_2006", "BDATE"), from, to);
//     f.range(FormulaText::field("QPOPDetails_2006", "PMCODE"), 5, 9);
//     f.add("{QPOPDetails_2006.STATUS}<>4");
//     // {QPOPDetails_2006.BDATE} in Date(2006,04,01) to Date(2007,03,31) AND
//     // {QPOPDetails_2006.PMCODE} in 5 to 9 AND {QPOPDetails_2006.STATUS}<>4
//
// Every piece after the first is joined with " AND "; an empty piece adds nothing. Values are
// written as the engine's formula parser reads them: dates as Date(yyyy,mm,dd) from a QDate (never
// a typed text), texts in single quotes with their quotes doubled, so a value cannot end its
// string early. The parser then binds every value (SelectionFormula.h).
class FormulaText {
public:
    // {table.column}
    static QString field(const QString &table, const QString &column);
    // Date(2006,04,01)
    static QString date(const QDate &d);
    // 'O''Brien'
    static QString quoted(const QString &text);

    FormulaText &add(const QString &piece);
    // "{f} in Date(..) to Date(..)"
    FormulaText &dateRange(const QString &field, const QDate &from, const QDate &to);
    // "{f} in a to b"
    FormulaText &range(const QString &field, qint64 from, qint64 to);
    FormulaText &range(const QString &field, const QString &from, const QString &to);
    // "{f} = a"
    FormulaText &equals(const QString &field, qint64 value);
    FormulaText &equals(const QString &field, const QString &text);
    FormulaText &equals(const QString &field, const QDate &d);

    bool isEmpty() const { return text_.trimmed().isEmpty(); }
    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace tarvik::reports::engine
