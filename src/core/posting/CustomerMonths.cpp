#include "core/posting/CustomerMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Row;

namespace {

constexpr int SumCount = CustomerMonthSumCount;
using CustomerSums = std::array<qint64, SumCount>;

// Every column of a row, its key first.
QStringList customerMonthColumns() {
    QStringList columns = {QStringLiteral("YEARID"), QStringLiteral("PRTYCODE")};
    for (int slot = 0; slot < CustomerMonthSlots; ++slot)
        for (int i = 0; i < SumCount; ++i)
            columns << customerMonthColumn(CustomerMonthSum(i), slot);
    return columns;
}

// "LIN06 = LIN06 + ?" for each column of a row, written once: a save's update names the few its
// moves fall in.
const QString &addedToColumn(CustomerMonthSum sum, int slot) {
    static const QStringList sets = [] {
        QStringList all;
        for (int s = 0; s < CustomerMonthSlots; ++s)
            for (int i = 0; i < SumCount; ++i) {
                const QString column = customerMonthColumn(CustomerMonthSum(i), s);
                all << column + QStringLiteral(" = ") + column + QStringLiteral(" + ?");
            }
        return all;
    }();
    return sets.at(slot * SumCount + int(sum));
}

// The year's month keys, or none for a year of more months than a row holds.
std::vector<int> keptKeys(const YearContext &year) {
    std::vector<int> keys = customerMonthKeys(year);
    if (keys.size() > size_t(CustomerMonthSlots))
        keys.clear();
    return keys;
}

// The place of `key` among the year's keys; -1 when it is none of them.
int slotOf(const std::vector<int> &keys, int key) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    return it == keys.end() ? -1 : int(it - keys.begin());
}

// The statement giving PRTYCODE, YEARMONTH and the month's own CREDITSALES, CREDITUNITS,
// LINEUNITS, RECEIPTUNITS and ITEMUNITS of every party, or with `oneParty` of the party bound
// (four times) after the year's own values, which customerMonthValues gives.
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

QVariantList customerMonthValues(const YearContext &year, std::optional<qint64> party = {}) {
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

} // namespace

QString customerMonthColumn(CustomerMonthSum sum, int slot) {
    static const char *const stems[SumCount] = {"CNT", "NET", "LIN", "REC", "ITM"};
    return QStringLiteral("%1%2").arg(QLatin1String(stems[int(sum)])).arg(slot, 2, 10, QChar('0'));
}

QString customerMonthTotal(const YearContext &year, CustomerMonthSum sum, int afterKey, int toKey,
                           const QString &alias) {
    const std::vector<int> keys = keptKeys(year);
    const int first = afterKey == 0 ? 0 : slotOf(keys, afterKey) + 1;
    const int last = slotOf(keys, toKey);
    QStringList terms;
    for (int slot = first; slot <= last; ++slot)
        terms << alias + QLatin1Char('.') + customerMonthColumn(sum, slot);
    return terms.isEmpty()
               ? QStringLiteral("0")
               : QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

std::vector<int> customerMonthKeys(const YearContext &year) {
    // Counted in whole months, not walked by dates: every save reads the keys.
    std::vector<int> keys;
    const int first = year.start.year() * 12 + year.start.month() - 1;
    const int last = year.end.year() * 12 + year.end.month() - 1;
    for (int m = first - 1; m <= last; ++m)
        keys.push_back(m / 12 * 100 + m % 12 + 1);
    return keys;
}

int customerMonthBefore(const YearContext &year, const QDate &date) {
    const std::vector<int> keys = keptKeys(year);
    if (keys.empty())
        return 0;
    if (date == year.start)
        return keys.front();
    if (date < year.start || date > year.end || date.day() != 1)
        return 0;
    return monthKey(date.addMonths(-1));
}

int customerMonthTo(const YearContext &year, const QDate &date) {
    if (keptKeys(year).empty())
        return 0;
    if (date == year.end)
        return monthKey(date);
    if (date < year.start || date > year.end || date.day() != date.daysInMonth())
        return 0;
    return monthKey(date);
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
    const std::vector<int> keys = keptKeys(year);
    if (keys.empty())
        return;
    // Each party's moves added up by the month they fall in (what is dated after the year, or an
    // item of another year, counts nowhere).
    std::map<qint64, std::map<int, CustomerSums>> added;
    for (const Move &m : moves_) {
        if (m.date > year.end || (!m.yearId.isEmpty() && m.yearId != year.yearId))
            continue;
        CustomerSums &own =
            added[m.party][m.date < year.start ? 0 : slotOf(keys, monthKey(m.date))];
        for (int i = 0; i < SumCount; ++i)
            own[size_t(i)] += m.sums[size_t(i)];
    }
    for (const auto &[party, months] : added) {
        if (rewritten.count(party))
            continue;
        // The party's one row takes every month moved in one statement; a party without a row
        // yet has it set from its sources instead.
        QString sql;
        sql.reserve(160);
        sql += QLatin1String("UPDATE CustomerMonths SET ");
        QVariantList values;
        for (const auto &[slot, sums] : months)
            for (int i = 0; i < SumCount; ++i)
                if (sums[size_t(i)] != 0) {
                    if (!values.isEmpty())
                        sql += QLatin1String(", ");
                    sql += addedToColumn(CustomerMonthSum(i), slot);
                    values << sums[size_t(i)];
                }
        if (values.isEmpty())
            continue;
        sql += QLatin1String(" WHERE YEARID = ? AND PRTYCODE = ?");
        values << year.yearId << party;
        if (db.exec(sql, values) == 0)
            rewriteCustomerMonths(db, year, party);
    }
}

void rewriteCustomerMonths(const Db &db, const YearContext &year, qint64 party) {
    platform::dialect::checkYearId(year.yearId);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ? AND PRTYCODE = ?"),
            {year.yearId, party});
    const std::vector<int> keys = keptKeys(year);
    if (keys.empty())
        return;
    QVariantList row{year.yearId, party};
    for (int i = 0; i < CustomerMonthSlots * SumCount; ++i)
        row << qint64(0);
    bool any = false;
    db.forEach(customerMonthSums(year, true), customerMonthValues(year, party), [&](const Row &r) {
        const int slot = slotOf(keys, int(platform::toInteger(r.at(1))));
        for (int i = 0; i < SumCount; ++i)
            row[2 + slot * SumCount + i] = platform::toInteger(r.at(2 + i));
        any = true;
        return true;
    });
    // A row of nothing is kept too: the party's next save adds to it rather than read again.
    if (any)
        platform::insertRows(db, QStringLiteral("CustomerMonths"), customerMonthColumns(), {row});
}

void rebuildCustomerMonths(const Db &db, const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    const std::vector<int> keys = keptKeys(year);
    static const char *const sums[SumCount] = {"CREDITSALES", "CREDITUNITS", "LINEUNITS",
                                               "RECEIPTUNITS", "ITEMUNITS"};
    // Each party's months of the year turned into the columns of its one row.
    QStringList columns;
    for (size_t slot = 0; slot < keys.size(); ++slot)
        for (int i = 0; i < SumCount; ++i)
            columns << QStringLiteral("SUM(CASE WHEN YEARMONTH = %1 THEN %2 ELSE 0 END)")
                           .arg(keys[slot])
                           .arg(QLatin1String(sums[i]));
    for (int i = int(keys.size()) * SumCount; i < CustomerMonthSlots * SumCount; ++i)
        columns << QStringLiteral("0");
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ?"), {year.yearId});
    if (!keys.empty())
        db.exec(QStringLiteral("INSERT INTO CustomerMonths (%1) SELECT ?, PRTYCODE, %2 FROM (%3) M "
                               "GROUP BY PRTYCODE")
                    .arg(customerMonthColumns().join(QStringLiteral(", ")),
                         columns.join(QStringLiteral(", ")), customerMonthSums(year, false)),
                QVariantList{year.yearId} + customerMonthValues(year));
    tx.commit();
}

} // namespace tarvik::core::inline posting
