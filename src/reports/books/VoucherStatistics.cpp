/*
 * Counts the vouchers of each type in one grouped query and writes one grid row per type as the
 * rows arrive. The left join keeps types without vouchers, and COALESCE turns their missing count
 * into 0.
 */
#include "reports/books/VoucherStatistics.h"

namespace tarvik::reports::books {

engine::ReportGrid buildVoucherStatistics(const platform::Db &db, const core::YearContext &year) {
    engine::ReportGrid g(7, 10);
    g.setHeadings({QStringLiteral("Type Of Vouchers"), QStringLiteral("Count")});
    g.setWidthPercents({50, 30, 0, 0, 0, 0, 0});
    const QString sql =
        QStringLiteral("SELECT T.VRNAME, COALESCE(C.VOUCHERS, 0) AS VOUCHERS FROM QEL1000 T LEFT "
                       "JOIN (SELECT VRTYPE, COUNT(DISTINCT VRNO) AS VOUCHERS FROM %1 GROUP BY "
                       "VRTYPE) C ON C.VRTYPE = T.VRTYPE ORDER BY T.VRTYPE")
            .arg(year.table(QStringLiteral("QEL0013_")));
    // Filling starts at row 1, so row 0 is never written here. Nine types fit in rows 1 to 9; the
    // tenth arrives with i = 10, equal to rows(), and gets an appended row.
    int i = 1;
    db.forEach(sql, {}, [&](const platform::Row &row) {
        // The grid grows one row per type beyond its first ten.
        if (g.rows() == i)
            g.appendRow();
        g.setText(i, 0, row.text(QStringLiteral("VRNAME")));
        g.setText(i, 1, QString::number(row.integer(QStringLiteral("VOUCHERS"))));
        ++i;
        return true;
    });
    return g;
}

} // namespace tarvik::reports::books
