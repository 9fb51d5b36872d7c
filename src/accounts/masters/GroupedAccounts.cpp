/*
 * Lists accounts under their group headings with balances worked out by one query. Rows arrive
 * sorted by group, and the reading loop adds a heading whenever the group code changes.
 */
#include "accounts/masters/GroupedAccounts.h"

#include "core/posting/PostingSql.h"

namespace tarvik::accounts::masters {

using core::posting::unitsSum;
using core::posting::unitsToMoney;
using platform::Money;

std::vector<GroupedAccountRow> readGroupedAccounts(const platform::Db &db,
                                                   const core::YearContext &year) {
    // Amounts are summed as whole ten-thousandths, so 12.5 counts as 125000 and no fractions
    // drift. Lines are totalled per account before the join; joined singly, they would repeat the
    // opening row. The left joins and COALESCE keep accounts without an opening or lines, at zero.
    // The year start binds first, the report end second.
    const QString sql =
        QStringLiteral(
            "SELECT g.ACGRPCODE, g.ACGRPNAME, a.NACCODE, a.NANAME, %1 AS ODR, %2 AS OCR, "
            "COALESCE(l.DR, 0) AS LDR, COALESCE(l.CR, 0) AS LCR FROM QEL0010 g INNER JOIN QEL0011 "
            "a ON g.ACGRPCODE = a.ACGRPCODE LEFT JOIN QEL0014 o ON o.NACCODE = a.NACCODE AND "
            "o.BDATE = ? LEFT JOIN (SELECT NACCODE, %3 AS DR, %4 AS CR FROM %5 WHERE VRDATE <= ? "
            "GROUP BY NACCODE) l ON l.NACCODE = a.NACCODE ORDER BY g.ACGRPCODE, a.NACCODE")
            .arg(QStringLiteral("COALESCE(CAST(ROUND(o.DRAMT * 10000) AS BIGINT), 0)"),
                 QStringLiteral("COALESCE(CAST(ROUND(o.CRAMT * 10000) AS BIGINT), 0)"),
                 unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                 year.table(QStringLiteral("QEL0013_")));
    std::vector<GroupedAccountRow> rows;
    bool first = true;
    qint64 lastGroup = 0;
    db.forEach(sql, {year.start, year.totalsTo()}, [&](const platform::Row &r) {
        const qint64 group = platform::toInteger(r.at(0));
        // `first` is needed because a leading group with code 0 would equal the initial lastGroup
        // and lose its heading.
        if (first || group != lastGroup) {
            rows.push_back({true, platform::toText(r.at(1)), 0, {}});
            lastGroup = group;
            first = false;
        }
        // Columns 4 and 5 are the opening debit and credit, 6 and 7 those of the lines: 100 and 0
        // with 20 and 50 give 70.
        const Money balance = unitsToMoney(r.at(4)) + unitsToMoney(r.at(6)) -
                              unitsToMoney(r.at(5)) - unitsToMoney(r.at(7));
        rows.push_back({false, platform::toText(r.at(3)), platform::toInteger(r.at(2)), balance});
        return true;
    });
    return rows;
}

QString groupedBalanceText(const Money &balance) {
    // Zero is tested on the exact balance, before rounding to two decimals.
    return balance.isZero() ? QString() : balance.toString(2) + QLatin1Char(' ');
}

} // namespace tarvik::accounts::masters
