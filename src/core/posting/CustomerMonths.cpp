#include "core/posting/CustomerMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <algorithm>
#include <array>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Row;

namespace {

const QStringList CustomerMonthColumns = {"YEARID",      "PRTYCODE",  "YEARMONTH",    "CREDITSALES",
                                          "CREDITUNITS", "LINEUNITS", "RECEIPTUNITS", "ITEMUNITS"};
constexpr int SumCount = 5;
using CustomerSums = std::array<qint64, SumCount>;

QString unitsOfColumn(const QString &column) {
    return QStringLiteral("CAST(ROUND((%1) * 10000) AS BIGINT)").arg(column);
}

} // namespace

std::vector<int> customerMonthKeys(const YearContext &year) {
    std::vector<int> keys;
    const QDate first(year.start.year(), year.start.month(), 1);
    for (QDate m = first.addMonths(-1); m <= year.end; m = m.addMonths(1))
        keys.push_back(monthKey(m));
    return keys;
}

int customerMonthBefore(const YearContext &year, const QDate &date) {
    if (date == year.start)
        return customerMonthKeys(year).front();
    if (date < year.start || date > year.end || date.day() != 1)
        return 0;
    return monthKey(date.addMonths(-1));
}

int customerMonthTo(const YearContext &year, const QDate &date) {
    if (date == year.end)
        return monthKey(date);
    if (date < year.start || date > year.end || date.day() != date.daysInMonth())
        return 0;
    return monthKey(date);
}

QString customerMonthSums(const YearContext &year, bool oneParty) {
    const QString month = QStringLiteral("CASE WHEN %1 < ? THEN %2 ELSE %3 END");
    const QString before = QString::number(customerMonthKeys(year).front());
    const auto monthOfDate = [&](const QString &date) {
        return month.arg(date, before, monthOf(date));
    };
    const QString party = oneParty ? QStringLiteral(" AND PRTYCODE = ?") : QString();
    const QString item = QStringLiteral("SELECT PRTYCODE, ") +
                         monthOfDate(QStringLiteral("VRDATE")) + QStringLiteral(", 0, 0, 0, 0, ") +
                         unitsOfColumn(QStringLiteral("AMOUNT")) +
                         QStringLiteral(" FROM %1 WHERE YEARID = ? AND VRDATE <= ?") + party;
    return QStringLiteral("SELECT PRTYCODE, YEARMONTH, SUM(C) AS CREDITSALES, SUM(CU) AS "
                          "CREDITUNITS, SUM(LU) AS LINEUNITS, SUM(RU) AS RECEIPTUNITS, SUM(IU) AS "
                          "ITEMUNITS FROM (SELECT PRTYCODE, ") +
           monthOfDate(QStringLiteral("BDATE")) + QStringLiteral(" AS YEARMONTH, 1 AS C, ") +
           unitsOfColumn(QStringLiteral("NETAMT")) +
           QStringLiteral(" AS CU, 0 AS LU, 0 AS RU, 0 AS IU FROM ") +
           year.table(QStringLiteral("QEL0008SA_")) +
           QStringLiteral(" WHERE MODE = '1' AND PRTYCODE IS NOT NULL AND BDATE <= ?") + party +
           QStringLiteral(" UNION ALL SELECT PRTYCODE, ") + monthOfDate(QStringLiteral("VRDATE")) +
           QStringLiteral(", 0, 0, ") + unitsOfColumn(QStringLiteral("DRAMT")) +
           QStringLiteral(" - ") + unitsOfColumn(QStringLiteral("CRAMT")) +
           QStringLiteral(", CASE WHEN VRTYPE IN (1, 3) THEN ") +
           unitsOfColumn(QStringLiteral("CRAMT")) + QStringLiteral(" ELSE 0 END, 0 FROM ") +
           year.table(QStringLiteral("QEL0023_")) + QStringLiteral(" WHERE VRDATE <= ?") + party +
           QStringLiteral(" UNION ALL ") + item.arg(QStringLiteral("TACR")) +
           QStringLiteral(" UNION ALL ") + item.arg(QStringLiteral("TACP")) +
           QStringLiteral(") S GROUP BY PRTYCODE, YEARMONTH");
}

QVariantList customerMonthValues(const YearContext &year, qint64 party, bool oneParty) {
    QVariantList values;
    const auto add = [&](QVariantList more) {
        values += more;
        if (oneParty)
            values << party;
    };
    add({year.start, year.end});
    add({year.start, year.end});
    add({year.start, year.yearId, year.end});
    add({year.start, year.yearId, year.end});
    return values;
}

void rewriteCustomerMonths(const Db &db, const YearContext &year, qint64 party) {
    platform::dialect::checkYearId(year.yearId);
    const std::vector<int> keys = customerMonthKeys(year);
    const BoundList months = boundList(keys);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ? AND YEARMONTH IN (%1) AND "
                           "PRTYCODE = ?")
                .arg(months.marks),
            QVariantList{year.yearId} + months.values + QVariantList{party});
    // The months' own sums in key order, added up into a row for every month of the year.
    std::vector<std::pair<int, CustomerSums>> owns;
    db.forEach(customerMonthSums(year, true) + QStringLiteral(" ORDER BY YEARMONTH"),
               customerMonthValues(year, party, true), [&](const Row &r) {
                   CustomerSums own{};
                   for (int i = 0; i < SumCount; ++i)
                       own[size_t(i)] = platform::toInteger(r.at(2 + i));
                   owns.emplace_back(int(platform::toInteger(r.at(1))), own);
                   return true;
               });
    // A party whose sources add up to nothing in every month has no rows, as if it had none.
    if (std::all_of(owns.begin(), owns.end(),
                    [](const auto &own) { return own.second == CustomerSums{}; }))
        return;
    std::vector<QVariantList> rows;
    CustomerSums running{};
    size_t next = 0;
    for (const int key : keys) {
        for (; next < owns.size() && owns[next].first <= key; ++next)
            for (int i = 0; i < SumCount; ++i)
                running[size_t(i)] += owns[next].second[size_t(i)];
        QVariantList row{year.yearId, party, key};
        for (const qint64 sum : running)
            row << sum;
        rows.push_back(std::move(row));
    }
    platform::insertRows(db, QStringLiteral("CustomerMonths"), CustomerMonthColumns, rows);
}

void rebuildCustomerMonths(const Db &db, const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    const std::vector<int> keys = customerMonthKeys(year);
    // Every month of the year for each party with anything in it, each the running sum of the
    // months' own sums up to it.
    const QString sums = QStringLiteral("SUM(COALESCE(S.%1, 0)) OVER (PARTITION BY P.PRTYCODE "
                                        "ORDER BY K.YEARMONTH)");
    QStringList running, anything;
    for (const QString &column : CustomerMonthColumns.mid(3)) {
        running << sums.arg(column);
        anything << QStringLiteral("MIN(%1) <> 0 OR MAX(%1) <> 0").arg(column);
    }
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ?"), {year.yearId});
    db.exec(QStringLiteral("WITH RECURSIVE K (YEARMONTH) AS (SELECT CAST(? AS INTEGER) UNION ALL "
                           "SELECT CASE WHEN YEARMONTH % 100 = 12 THEN YEARMONTH + 89 ELSE "
                           "YEARMONTH + 1 END FROM K WHERE YEARMONTH < ?), S AS (%1), P AS (SELECT "
                           "PRTYCODE FROM S GROUP BY PRTYCODE HAVING %4) INSERT INTO "
                           "CustomerMonths (%2) SELECT ?, "
                           "P.PRTYCODE, K.YEARMONTH, %3 FROM P CROSS JOIN K LEFT JOIN S ON "
                           "S.PRTYCODE = P.PRTYCODE AND S.YEARMONTH = K.YEARMONTH")
                .arg(customerMonthSums(year, false),
                     CustomerMonthColumns.join(QStringLiteral(", ")),
                     running.join(QStringLiteral(", ")), anything.join(QStringLiteral(" OR "))),
            QVariantList{keys.front(), keys.back()} + customerMonthValues(year) +
                QVariantList{year.yearId});
    tx.commit();
}

} // namespace tarvik::core::inline posting
