/*
 * Shows an opening or closing trial balance in a grid and turns that grid into rows for printing.
 * FillTrialGrid reads the balances of one date, puts each on its debit or credit side and adds up
 * the two sides as it writes, so its totals cover just the lines that were written. trialPrintRows
 * then works from the grid's texts and those totals, not from the database, so it has to be given
 * the totals of the same fill. writeTrialRows stores the result as the session's print rows.
 */
#include "reports/final/TrialBalanceGrid.h"

#include "platform/Dates.h"
#include "reports/engine/WorkTable.h"

#include <vector>

namespace tarvik::reports::final {

using platform::Money;

namespace {
const QString trialHeadings = QStringLiteral("^Sl.No|<A/c Code|<Particulars|>Debit|>Credit");
} // namespace

// The five columns with a width share 98 percent; the zero widths keep the account code and the
// unused columns out of sight.
engine::ReportGrid emptyTrialGrid() {
    engine::ReportGrid g(TrialColumns, 30);
    g.setFormatString(trialHeadings);
    g.setWidthPercents({9, 12, 47, 15, 15, 0, 0, 0, 0});
    g.styleHeadingRow();
    return g;
}

// Names the side that falls short, not the larger one: debit 500.00 against credit 400.00 gives
// "Difference in Credit Balance : 100.00". Equal totals give an empty text, which trialPrintRows
// takes as the sign to leave the line out.
QString TrialTotals::differenceText() const {
    if (debit > credit)
        return QStringLiteral("Difference in Credit Balance : ") + (debit - credit).toString(2);
    if (credit > debit)
        return QStringLiteral("Difference in Debit Balance : ") + (credit - debit).toString(2);
    return {};
}

TrialTotals FillTrialGrid(const platform::Db &db, const TrialFill &fill, engine::ReportGrid &grid,
                          const std::function<void()> &progress) {
    // The grid is widened when too narrow but not cut down, so a caller's extra columns stay.
    if (grid.cols() < TrialColumns)
        grid.setCols(TrialColumns);
    grid.clear();
    // Clearing empties the heading row too.
    grid.setFormatString(trialHeadings);
    grid.styleHeadingRow();
    // Both statements return the balance third and the account code fourth, because the reader
    // below takes them by position; the condensed one adds the group code fifth. Amounts become
    // whole ten-thousandths before they are added or subtracted (12.34 is 123400), which keeps the
    // sums exact.
    const QString sql =
        fill.condensed
            ? QStringLiteral(
                  "SELECT QEL0010.ACGRPUSRCODE AS NACCUSRCODE, QEL0010.ACGRPNAME AS NANAME, "
                  "SUM(CAST(ROUND(QEL0014.DRAMT * 10000) AS BIGINT)) - "
                  "SUM(CAST(ROUND(QEL0014.CRAMT * 10000) AS BIGINT)) AS TRBALANCE, 0 AS NACCODE, "
                  "QEL0010.ACGRPCODE AS GROUPCODE "
                  "FROM (QEL0011 INNER JOIN QEL0014 ON QEL0011.NACCODE = QEL0014.NACCODE) "
                  "INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE "
                  "WHERE QEL0014.BDATE = ? GROUP BY QEL0010.ACGRPUSRCODE, QEL0010.ACGRPNAME, "
                  "QEL0011.NATYPE, QEL0014.BDATE, QEL0010.ACGRPCODE "
                  "ORDER BY QEL0010.ACGRPUSRCODE, QEL0010.ACGRPCODE, QEL0011.NATYPE")
            : QStringLiteral("SELECT QEL0011.NACCUSRCODE, QEL0011.NANAME, "
                             "CAST(ROUND(QEL0014.DRAMT * 10000) AS BIGINT) - "
                             "CAST(ROUND(QEL0014.CRAMT * 10000) AS BIGINT) AS TRBALANCE, "
                             "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0014 ON "
                             "QEL0011.NACCODE = QEL0014.NACCODE WHERE QEL0014.BDATE = ? "
                             "ORDER BY QEL0011.NACCUSRCODE, QEL0011.NACCODE");
    struct Line {
        QString code, name;
        Money balance;
        qint64 account = 0;
    };
    // The condensed view has a row per group and account type; a group's zero row is left out
    // when the group has another row, so no group shows an empty second row.
    std::vector<Line> held;
    // Runs parallel to held: the same index gives a line and its group.
    std::vector<qint64> heldGroups;
    TrialTotals totals;
    // Row 0 is the heading. j is both the target row and the number shown, so lines left out make
    // no gap in the numbering.
    int j = 1;
    const auto write = [&](const Line &l) {
        if (fill.skipZero && l.balance.isZero())
            return;
        const Money balance = l.balance;
        grid.setText(j, 0, QString::number(j));
        grid.setText(j, 1, l.code);
        grid.setText(j, 2, l.name);
        if (!fill.condensed)
            grid.setText(j, TrialCodeColumn, QString::number(l.account));
        // The sign picks the column: a balance of -250 is shown as 250.00 under credit and adds
        // 250 to the credit total. A zero balance that is not skipped gets a numbered line with
        // both amount cells empty.
        if (balance < Money()) {
            grid.setText(j, 4, (-balance).toString(2) + QStringLiteral("      "));
            totals.credit += -balance;
        } else if (balance > Money()) {
            grid.setText(j, 3, balance.toString(2));
            totals.debit += balance;
        }
        // Using the last row adds another, so the next line has a place to go and the grid ends
        // with an empty row.
        if (j == grid.rows() - 1)
            grid.appendRow();
        ++j;
    };
    db.forEach(sql, {platform::dates::toVariant(fill.balanceDate)}, [&](const platform::Row &r) {
        if (progress)
            progress();
        Line l{r.text(QStringLiteral("NACCUSRCODE")), r.text(QStringLiteral("NANAME")),
               Money::fromUnitsVariant(r.at(2)), platform::toInteger(r.at(3))};
        // A detailed line can be written at once. A condensed one has to wait, as whether its zero
        // row stays depends on rows of the group that are still to be read.
        if (!fill.condensed) {
            write(l);
            return true;
        }
        held.push_back(std::move(l));
        heldGroups.push_back(platform::toInteger(r.at(4)));
        return true;
    });
    // The rows of a group come together (the statement orders by group).
    for (size_t first = 0; first < held.size();) {
        size_t end = first;
        bool anyBalance = false;
        for (; end < held.size() && heldGroups[end] == heldGroups[first]; ++end)
            anyBalance = anyBalance || !held[end].balance.isZero();
        // A group with the balances 0, 150 and 0 writes just the 150. A group with nothing but
        // zeros writes its first row, which write still drops when zero balances are to be
        // skipped.
        for (size_t i = first; i < end; ++i)
            if (!held[i].balance.isZero() || (!anyBalance && i == first))
                write(held[i]);
        first = end;
    }
    return totals;
}

std::vector<QVariantList> trialPrintRows(const engine::ReportGrid &grid, const TrialTotals &totals,
                                         const TrialPrintHead &head) {
    std::vector<QVariantList> rows;
    const auto filled = [&](int r) {
        return !grid.text(r, 0).isEmpty() && !grid.text(r, 1).isEmpty() &&
               !grid.text(r, 2).isEmpty();
    };
    if (!filled(1))
        return rows;
    const QString dateLine =
        QStringLiteral(" As On ") + platform::dates::toDisplay(head.balanceDate);
    // The eight values stand in the order of FIELD1 to FIELD8. The company, street, heading and
    // date repeat on each line.
    for (int r = 1; r < grid.rows() && filled(r); ++r)
        rows.push_back({grid.text(r, 1).trimmed(), grid.text(r, 2).trimmed(),
                        grid.text(r, 3).trimmed() + QLatin1Char(' '), grid.text(r, 4).trimmed(),
                        head.companyName, head.street, head.heading, dateLine});
    const QVariant none;
    // An invalid QVariant stands for a field without a value.
    for (int i = 0; i < 7; ++i)
        rows.push_back({none, none, none, none, head.companyName, none, none, none});
    const QString rule(38, QLatin1Char('-'));
    rows.push_back({none, none, rule, rule, none, none, none, none});
    rows.push_back({none, QStringLiteral("Total   :"), totals.debitText() + QLatin1Char(' '),
                    totals.creditText() + QStringLiteral("  "), none, none, none, none});
    const QString doubleRule(19, QLatin1Char('='));
    rows.push_back({none, none, doubleRule, doubleRule, none, none, none, none});
    // Unequal totals are never printed without the word the window gives them.
    if (const QString difference = totals.differenceText(); !difference.isEmpty())
        rows.push_back({none, difference, none, none, none, none, none, none});
    return rows;
}

void writeTrialRows(const platform::Db &db, const QVariant &session,
                    const std::vector<QVariantList> &rows) {
    // The column names must keep the order in which trialPrintRows lists its values, as they are
    // matched by position.
    engine::WorkTable(QStringLiteral("TRIAL"), {"FIELD1", "FIELD2", "FIELD3", "FIELD4", "FIELD5",
                                                "FIELD6", "FIELD7", "FIELD8"})
        .numbered(QStringLiteral("SLNO"))
        .replace(db, session, rows);
}

} // namespace tarvik::reports::final
