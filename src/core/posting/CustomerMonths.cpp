#include "core/posting/CustomerMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "core/posting/SummaryTables.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <array>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Row;

namespace {

const QStringList CustomerMonthColumns = {"YEARID",      "PRTYCODE",  "YEARMONTH",    "CREDITSALES",
                                          "CREDITUNITS", "LINEUNITS", "RECEIPTUNITS", "ITEMUNITS"};
constexpr int SumCount = 5;
using CustomerSums = std::array<qint64, SumCount>;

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
                         unitsOf(QStringLiteral("AMOUNT")) +
                         QStringLiteral(" FROM %1 WHERE YEARID = ? AND VRDATE <= ?") + party;
    return QStringLiteral("SELECT PRTYCODE, YEARMONTH, SUM(C) AS CREDITSALES, SUM(CU) AS "
                          "CREDITUNITS, SUM(LU) AS LINEUNITS, SUM(RU) AS RECEIPTUNITS, SUM(IU) AS "
                          "ITEMUNITS FROM (SELECT PRTYCODE, ") +
           monthOfDate(QStringLiteral("BDATE")) + QStringLiteral(" AS YEARMONTH, 1 AS C, ") +
           unitsOf(QStringLiteral("NETAMT")) +
           QStringLiteral(" AS CU, 0 AS LU, 0 AS RU, 0 AS IU FROM ") +
           year.table(QStringLiteral("QEL0008SA_")) + QStringLiteral(" WHERE ") + creditSaleTest() +
           QStringLiteral(" AND PRTYCODE IS NOT NULL AND BDATE <= ?") + party +
           QStringLiteral(" UNION ALL SELECT PRTYCODE, ") + monthOfDate(QStringLiteral("VRDATE")) +
           QStringLiteral(", 0, 0, ") + unitsOf(QStringLiteral("DRAMT")) + QStringLiteral(" - ") +
           unitsOf(QStringLiteral("CRAMT")) + QStringLiteral(", CASE WHEN VRTYPE IN (1, 3) THEN ") +
           unitsOf(QStringLiteral("CRAMT")) + QStringLiteral(" ELSE 0 END, 0 FROM ") +
           year.table(QStringLiteral("QEL0023_")) + QStringLiteral(" WHERE VRDATE <= ?") + party +
           QStringLiteral(" UNION ALL ") + item.arg(QStringLiteral("TACR")) +
           QStringLiteral(" UNION ALL ") + item.arg(QStringLiteral("TACP")) +
           QStringLiteral(") S GROUP BY PRTYCODE, YEARMONTH");
}

QVariantList customerMonthValues(const YearContext &year, std::optional<qint64> party) {
    QVariantList values;
    const auto add = [&](QVariantList more) {
        values += more;
        if (party)
            values << *party;
    };
    add({year.start, year.end});
    add({year.start, year.end});
    add({year.start, year.yearId, year.end});
    add({year.start, year.yearId, year.end});
    return values;
}

void CustomerMonthMoves::addLine(qint64 party, const QDate &date, int vrtype,
                                 const platform::Money &debit, const platform::Money &credit,
                                 int sign) {
    // Cash (1) and bank (3) receipts count their credits as receipts too.
    const qint64 receipt = vrtype == 1 || vrtype == 3 ? credit.units() * sign : 0;
    moves_.push_back(
        {party, date, QString(), {0, 0, (debit.units() - credit.units()) * sign, receipt, 0}});
}

void CustomerMonthMoves::addItem(qint64 party, const QString &yearId, const QDate &date,
                                 const platform::Money &amount, int sign) {
    moves_.push_back({party, date, yearId, {0, 0, 0, 0, amount.units() * sign}});
}

void CustomerMonthMoves::addSale(qint64 party, const QDate &date, SalePayment payment,
                                 const platform::Money &net, int sign) {
    if (payment == SalePayment::Credit && party != 0 && date.isValid())
        moves_.push_back({party, date, QString(), {sign, net.units() * sign, 0, 0, 0}});
}

void CustomerMonthMoves::addSalesInvoice(const Db &db, const YearContext &year, qint64 tranId,
                                         int sign) {
    if (const auto r = db.row(QStringLiteral("SELECT PRTYCODE, BDATE, MODE, INVTYPE, NETAMT FROM "
                                             "%1 WHERE TRANID = ?")
                                  .arg(year.table(QStringLiteral("QEL0008SA_"))),
                              {tranId}))
        addSale(r->integer(QStringLiteral("PRTYCODE")), r->date(QStringLiteral("BDATE")),
                salePayment(r->value(QStringLiteral("MODE")),
                            r->integer(QStringLiteral("INVTYPE")) == 1),
                r->money(QStringLiteral("NETAMT")), sign);
}

void CustomerMonthMoves::merge(const CustomerMonthMoves &other) {
    moves_.insert(moves_.end(), other.moves_.begin(), other.moves_.end());
}

std::set<qint64> CustomerMonthMoves::parties() const {
    std::set<qint64> parties;
    for (const Move &m : moves_)
        parties.insert(m.party);
    return parties;
}

void CustomerMonthMoves::apply(const Db &db, const YearContext &year,
                               const std::set<qint64> &rewritten) const {
    const std::vector<int> keys = customerMonthKeys(year);
    // Each party's moves added up into what each of its rows takes (a move counts from its month
    // on; what is dated after the year, or an item of another year, counts nowhere).
    std::map<qint64, std::vector<CustomerSums>> added;
    for (const Move &m : moves_) {
        if (m.date > year.end || (!m.yearId.isEmpty() && m.yearId != year.yearId))
            continue;
        const int month = m.date < year.start ? keys.front() : monthKey(m.date);
        auto &rows = added.try_emplace(m.party, keys.size(), CustomerSums{}).first->second;
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k] >= month)
                for (int i = 0; i < SumCount; ++i)
                    rows[k][size_t(i)] += m.sums[size_t(i)];
    }
    for (const auto &[party, rows] : added) {
        if (rewritten.count(party))
            continue;
        // Rows that take the same sums (every row from a single move's month on) in one statement;
        // a party without rows yet has them set from its sources instead.
        std::map<CustomerSums, QVariantList> byMove;
        for (size_t k = 0; k < keys.size(); ++k)
            if (rows[k] != CustomerSums{})
                byMove[rows[k]] << keys[k];
        for (const auto &[sums, months] : byMove) {
            QVariantList values;
            for (const qint64 sum : sums)
                values << sum;
            const int changed =
                db.exec(QStringLiteral("UPDATE CustomerMonths SET CREDITSALES = CREDITSALES + ?, "
                                       "CREDITUNITS = CREDITUNITS + ?, LINEUNITS = LINEUNITS + ?, "
                                       "RECEIPTUNITS = RECEIPTUNITS + ?, ITEMUNITS = ITEMUNITS + "
                                       "? WHERE YEARID = ? AND YEARMONTH IN (%1) AND PRTYCODE = ?")
                            .arg(platform::placeholders(months.size())),
                        values + QVariantList{year.yearId} + months + QVariantList{party});
            if (changed == 0) {
                rewriteCustomerMonths(db, year, party);
                break;
            }
        }
    }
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
               customerMonthValues(year, party), [&](const Row &r) {
                   CustomerSums own{};
                   for (int i = 0; i < SumCount; ++i)
                       own[size_t(i)] = platform::toInteger(r.at(2 + i));
                   owns.emplace_back(int(platform::toInteger(r.at(1))), own);
                   return true;
               });
    // Rows of nothing are kept too: the party's next save adds to them rather than read again.
    if (owns.empty())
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
    QStringList running;
    for (const QString &column : CustomerMonthColumns.mid(3))
        running << sums.arg(column);
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ?"), {year.yearId});
    db.exec(QStringLiteral("WITH RECURSIVE K (YEARMONTH) AS (SELECT CAST(? AS INTEGER) UNION ALL "
                           "SELECT CASE WHEN YEARMONTH % 100 = 12 THEN YEARMONTH + 89 ELSE "
                           "YEARMONTH + 1 END FROM K WHERE YEARMONTH < ?), S AS (%1), P AS (SELECT "
                           "DISTINCT PRTYCODE FROM S) INSERT INTO "
                           "CustomerMonths (%2) SELECT ?, "
                           "P.PRTYCODE, K.YEARMONTH, %3 FROM P CROSS JOIN K LEFT JOIN S ON "
                           "S.PRTYCODE = P.PRTYCODE AND S.YEARMONTH = K.YEARMONTH")
                .arg(customerMonthSums(year, false),
                     CustomerMonthColumns.join(QStringLiteral(", ")),
                     running.join(QStringLiteral(", "))),
            QVariantList{keys.front(), keys.back()} + customerMonthValues(year) +
                QVariantList{year.yearId});
    tx.commit();
}

} // namespace tarvik::core::inline posting

namespace tarvik::core::inline posting {

void checkCustomerMonths(const Db &db, const YearContext &year, QStringList &faults) {
    // Each source row counts under every month row from its own month on; what is dated before
    // the year counts from the month before it.
    const std::vector<int> keys = customerMonthKeys(year);
    QStringList months;
    for (const int key : keys)
        months << QStringLiteral("SELECT %1 AS YEARMONTH").arg(key);
    const QString month = QStringLiteral("CASE WHEN %1 < ? THEN %2 ELSE %3 END AS M");
    const auto dated = [&](const QString &date) {
        return month.arg(date, QString::number(keys.front()), monthOf(date));
    };
    const QString item =
        QStringLiteral("SELECT PRTYCODE, %1, 0 AS C, 0 AS CU, 0 AS LU, 0 AS RU, "
                       "%2 AS IU FROM %3 WHERE YEARID = ? AND VRDATE <= ?")
            .arg(dated(QStringLiteral("VRDATE")), unitsOf(QStringLiteral("AMOUNT")));
    const QString sources =
        QStringLiteral("SELECT PRTYCODE, %1, 1, %2, 0, 0, 0 FROM %3 WHERE %4 AND PRTYCODE IS NOT "
                       "NULL AND BDATE <= ? UNION ALL SELECT PRTYCODE, %5, 0, 0, %6 - %7, CASE "
                       "WHEN VRTYPE IN (1, 3) THEN %7 ELSE 0 END, 0 FROM %8 WHERE VRDATE <= ?")
            .arg(dated(QStringLiteral("BDATE")), unitsOf(QStringLiteral("NETAMT")),
                 year.table(QStringLiteral("QEL0008SA_")), creditSaleTest(),
                 dated(QStringLiteral("VRDATE")), unitsOf(QStringLiteral("DRAMT")),
                 unitsOf(QStringLiteral("CRAMT")), year.table(QStringLiteral("QEL0023_")));
    const QString columns =
        QStringLiteral("CREDITSALES, CREDITUNITS, LINEUNITS, RECEIPTUNITS, ITEMUNITS");
    compareSummaryRows(
        db,
        {QStringLiteral("customer month row"),
         QStringLiteral("PRTYCODE, YEARMONTH"),
         QStringLiteral("CREDITSALES, CREDITUNITS:4, LINEUNITS:4, RECEIPTUNITS:4, ITEMUNITS:4"),
         QStringLiteral("SELECT PRTYCODE, YEARMONTH, %1 FROM CustomerMonths WHERE YEARID = ?")
             .arg(columns),
         QStringLiteral("SELECT S.PRTYCODE, K.YEARMONTH, S.C AS CREDITSALES, S.CU AS CREDITUNITS, "
                        "S.LU AS LINEUNITS, S.RU AS RECEIPTUNITS, S.IU AS ITEMUNITS FROM (%1 UNION "
                        "ALL %2 UNION ALL %3) S INNER JOIN (%4) K ON S.M <= K.YEARMONTH")
             .arg(item.arg(QStringLiteral("TACR")), item.arg(QStringLiteral("TACP")), sources,
                  months.join(QStringLiteral(" UNION ALL "))),
         {year.yearId, year.start, year.yearId, year.end, year.start, year.yearId, year.end,
          year.start, year.end, year.start, year.end}},
        faults);
}

} // namespace tarvik::core::inline posting
