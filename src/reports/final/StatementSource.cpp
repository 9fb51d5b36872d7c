/*
 * Describes where a statement's rows come from and supplies the shared pieces for drawing one. A
 * StatementSource turns its table, filter and signs into SQL fragments that the readers join into
 * their statements; where() and values() go together, since the filter's placeholders need those
 * values. The rest sets up the grid and the totals strip with matching columns, writes cells
 * through StatementWriter and finds the account behind a clicked row.
 */
#include "reports/final/StatementSource.h"

#include <algorithm>

namespace tarvik::reports::final {

using platform::Money;

StatementSource StatementSource::workTrial(const QVariant &session, const QString &mode) {
    StatementSource s;
    s.table_ = QStringLiteral("GEN_TRIAL");
    s.filter_ = QStringLiteral("GEN_TRIAL.SESSIONID = ? AND GEN_TRIAL.BUILDMODE = ?");
    // The values follow the order of the placeholders in filter_. In SQL a comparison with NULL
    // matches nothing, so a null mode is replaced by an empty text.
    s.values_ = {session, mode.isNull() ? QStringLiteral("") : mode}; // '' is the plain build
    return s;
}

StatementSource StatementSource::instantTrial() {
    // With no filter and no values, the whole table belongs to the statement.
    StatementSource s;
    s.table_ = QStringLiteral("INSTANT_TRIAL");
    return s;
}

StatementSource StatementSource::withProfitAndLossSigns() const {
    // Works on a copy, so the source it is called on keeps its own signs.
    StatementSource s = *this;
    s.profitAndLossSigns_ = true;
    return s;
}

QString StatementSource::where(const QString &condition) const {
    QStringList parts;
    if (!filter_.isEmpty())
        parts << filter_;
    // The brackets keep an OR in the condition inside the filter; without them its second half
    // would let in rows of other sessions.
    if (!condition.isEmpty())
        parts << QLatin1Char('(') + condition + QLatin1Char(')');
    return parts.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString StatementSource::amountUnits(const QString &name, int flipType, bool summed) const {
    // Whole ten-thousandths add up exactly in SUM: 12.5 becomes 125000.
    QString units = QStringLiteral("CAST(ROUND(%1 * 10000) AS BIGINT)").arg(column(name));
    // debitUnits flips type 4 and creditUnits type 3, so the column opposite a row's normal side
    // turns negative. A type 3 row with debit 500 and credit 20 gives 5000000 and -200000, which
    // add up to a net 480.
    if (profitAndLossSigns_)
        units = QStringLiteral("CASE WHEN %1 = %2 THEN -%3 ELSE %3 END")
                    .arg(column(QStringLiteral("TYPEOFGRP")))
                    .arg(flipType)
                    .arg(units);
    return summed ? QStringLiteral("SUM(") + units + QLatin1Char(')') : units;
}

QString StatementSource::debitUnits(bool summed) const {
    return amountUnits(QStringLiteral("INDEBIT"), 4, summed);
}

QString StatementSource::creditUnits(bool summed) const {
    return amountUnits(QStringLiteral("INCREDIT"), 3, summed);
}

StatementSwitches StatementSwitches::instant() {
    StatementSwitches s;
    // Makes a condensed profit and loss line show its own side's column. Adding two unflipped
    // columns, debit 500 and credit 20, would show 520.
    s.normalSideAmount = true;
    s.hiddenCodes = false;
    s.zeroLines = true;
    s.nameThenBlanks = true;
    s.uniformFormat = true;
    s.asOnCaption = true;
    return s;
}

engine::ReportGrid emptyStatementGrid(int rows, const QList<double> &percents) {
    engine::ReportGrid g(StatementColumns, std::max(rows, 2));
    // The format string describes five columns, so the full column count is set after it.
    g.setFormatString(QStringLiteral("<|>||<|>"));
    g.setCols(StatementColumns);
    QList<double> widths = percents;
    while (widths.size() < StatementColumns)
        widths << 0;
    g.setWidthPercents(widths);
    g.styleHeadingRow();
    return g;
}

engine::ReportGrid emptyStatementTotals(const QList<double> &percents) {
    engine::ReportGrid g(StatementTotalColumns, 1);
    for (int c : {0, 3})
        g.setAlignment(c, Qt::AlignLeft);
    for (int c : {1, 4})
        g.setAlignment(c, Qt::AlignRight);
    QList<double> widths = percents;
    while (widths.size() < StatementTotalColumns)
        widths << 0;
    g.setWidthPercents(widths);
    g.setRowBack(0, 0, StatementTotalColumns - 1, engine::colour::White);
    return g;
}

void StatementWriter::text(int row, int col, const QString &text, bool bold) {
    // Keeps a spare row below the one being written: in a grid of 10 rows, writing row 9 adds an
    // eleventh.
    while (row >= grid_.rows() - 1)
        grid_.appendRow();
    grid_.setText(row, col, text);
    if (bold)
        grid_.setBold(row, col);
}

void StatementWriter::red(int row, int col, const QString &text) {
    // The parameter hides the method of the same name, hence this->.
    this->text(row, col, text, true);
    grid_.setFore(row, col, engine::colour::Red);
}

QString amountText(const Money &amount, int blanks) {
    return amount.toString(2) + QString(blanks, QLatin1Char(' '));
}

qint64 accountCodeAt(const engine::ReportGrid &grid, int row, int clickedColumn) {
    if (row < 1 || row >= grid.rows())
        return 0;
    const QString left = grid.text(row, LeftCodeColumn);
    const QString right = grid.text(row, RightCodeColumn);
    // The two sides of a row are unrelated accounts, so the clicked column picks one; column 2,
    // the gap, counts as right. An empty code on that side gives 0 and does not fall back to the
    // other side.
    if (clickedColumn <= 1 && !left.isEmpty())
        return left.toLongLong();
    if (clickedColumn >= 2 && !right.isEmpty())
        return right.toLongLong();
    return 0;
}

} // namespace tarvik::reports::final
