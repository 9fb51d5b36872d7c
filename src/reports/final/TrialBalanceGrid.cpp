#include "reports/final/TrialBalanceGrid.h"

#include "platform/Dates.h"
#include "reports/engine/WorkTable.h"

namespace tarvik::reports::final {

using platform::Money;

namespace {
const QString trialHeadings = QStringLiteral("^Sl.No|<A/c Code|<Particulars|>Debit|>Credit");
} // namespace

engine::ReportGrid emptyTrialGrid() {
    engine::ReportGrid g(TrialColumns, 30);
    g.setFormatString(trialHeadings);
    g.setWidthPercents({9, 12, 47, 15, 15, 0, 0, 0, 0});
    g.styleHeadingRow();
    return g;
}

QString TrialTotals::differenceText() const {
    if (debit > credit)
        return QStringLiteral("Difference in Credit Balance : ") + (debit - credit).toString(2);
    if (credit > debit)
        return QStringLiteral("Difference in Debit Balance : ") + (credit - debit).toString(2);
    return {};
}

TrialTotals FillTrialGrid(const platform::Db &db, const TrialFill &fill, engine::ReportGrid &grid,
                          const std::function<void()> &progress) {
    if (grid.cols() < TrialColumns)
        grid.setCols(TrialColumns);
    grid.clear();
    // Clearing empties the heading row too.
    grid.setFormatString(trialHeadings);
    grid.styleHeadingRow();
    const QString sql =
        fill.condensed
            ? QStringLiteral(
                  "SELECT QEL0010.ACGRPUSRCODE AS NACCUSRCODE, QEL0010.ACGRPNAME AS NANAME, "
                  "SUM(CAST(ROUND(QEL0014.DRAMT * 10000) AS BIGINT)) - "
                  "SUM(CAST(ROUND(QEL0014.CRAMT * 10000) AS BIGINT)) AS TRBALANCE, 0 AS NACCODE "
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
    TrialTotals totals;
    int j = 1;
    db.forEach(sql, {platform::dates::toVariant(fill.balanceDate)}, [&](const platform::Row &r) {
        if (progress)
            progress();
        const Money balance = Money::fromUnitsVariant(r.at(2));
        if (fill.skipZero && balance.isZero())
            return true;
        grid.setText(j, 0, QString::number(j));
        grid.setText(j, 1, r.text(QStringLiteral("NACCUSRCODE")));
        grid.setText(j, 2, r.text(QStringLiteral("NANAME")));
        if (!fill.condensed)
            grid.setText(j, TrialCodeColumn, QString::number(platform::toInteger(r.at(3))));
        if (balance < Money()) {
            grid.setText(j, 4, (-balance).toString(2) + QStringLiteral("      "));
            totals.credit += -balance;
        } else if (balance > Money()) {
            grid.setText(j, 3, balance.toString(2));
            totals.debit += balance;
        }
        if (j == grid.rows() - 1)
            grid.appendRow();
        ++j;
        return true;
    });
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
        QStringLiteral(" As On ") + platform::dates::toDisplay(head.programDate);
    for (int r = 1; r < grid.rows() && filled(r); ++r)
        rows.push_back({grid.text(r, 1).trimmed(), grid.text(r, 2).trimmed(),
                        grid.text(r, 3).trimmed() + QLatin1Char(' '), grid.text(r, 4).trimmed(),
                        head.companyName, head.street, head.heading, dateLine});
    const QVariant none;
    for (int i = 0; i < 7; ++i)
        rows.push_back({none, none, none, none, head.companyName, none, none, none});
    const QString rule(38, QLatin1Char('-'));
    rows.push_back({none, none, rule, rule, none, none, none, none});
    rows.push_back({none, QStringLiteral("Total   :"), totals.debitText() + QLatin1Char(' '),
                    totals.creditText() + QStringLiteral("  "), none, none, none, none});
    const QString doubleRule(19, QLatin1Char('='));
    rows.push_back({none, none, doubleRule, doubleRule, none, none, none, none});
    return rows;
}

void writeTrialRows(const platform::Db &db, const QVariant &session,
                    const std::vector<QVariantList> &rows) {
    engine::WorkTable(QStringLiteral("TRIAL"), {"FIELD1", "FIELD2", "FIELD3", "FIELD4", "FIELD5",
                                                "FIELD6", "FIELD7", "FIELD8"})
        .numbered(QStringLiteral("SLNO"))
        .replace(db, session, rows);
}

} // namespace tarvik::reports::final
