#include "core/posting/CustomerMonths.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Row;

namespace {

constexpr int SumCount = CustomerMonthSumCount;
using CustomerSums = std::array<qint64, SumCount>;

// The columns of a row's key and of its first `slots` months.
QStringList customerMonthColumns(int monthCount) {
    QStringList columns = {QStringLiteral("YEARID"), QStringLiteral("PRTYCODE")};
    for (int slot = 0; slot < monthCount; ++slot)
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

// The parties' codes in blocks of `size` parties of the master, which a rebuild reads one at a
// time so that it holds one block's moves: the first block open below and the last above (a code
// of the sources missing from the master falls in one of them all the same).
std::vector<std::pair<qint64, qint64>> partyBlocks(const Db &db, qint64 size) {
    std::vector<std::pair<qint64, qint64>> blocks;
    qint64 first = std::numeric_limits<qint64>::min();
    for (qint64 skipped = size;; skipped += size) {
        const QVariant next = db.scalar(
            QStringLiteral("SELECT PRTYCODE FROM QEL0002 ORDER BY PRTYCODE LIMIT 1 OFFSET ?"),
            {skipped});
        if (!next.isValid())
            break;
        blocks.emplace_back(first, platform::toInteger(next) - 1);
        first = platform::toInteger(next);
    }
    blocks.emplace_back(first, std::numeric_limits<qint64>::max());
    return blocks;
}

using PartyMonths = std::map<qint64, CustomerMonthMoves::MonthSums>;

// Adds `sums` dated `date` to the party's month of the year (`keys` its kept keys): what is dated
// before the year to its first month, nothing dated after its end nor undated. A party's moves
// mostly come together: `party` keeps the entry last added to, sought again only when the party
// changes.
void addToMonth(PartyMonths &parties, PartyMonths::iterator &party, const YearContext &year,
                const std::vector<int> &keys, qint64 code, const QDate &date,
                const CustomerSums &sums) {
    if (!date.isValid() || date > year.end)
        return;
    if (party == parties.end() || party->first != code)
        party = parties.try_emplace(code).first;
    CustomerSums &own = party->second[size_t(date < year.start ? 0 : slotOf(keys, monthKey(date)))];
    for (int i = 0; i < SumCount; ++i)
        own[size_t(i)] += sums[size_t(i)];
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

void CustomerMonthMoves::addSale(qint64 party, const QDate &date, SalePayment payment, bool travel,
                                 const platform::Money &net, int sign) {
    if (creditSale(payment, travel) && party != 0 && date.isValid())
        moves_.push_back({party, date, QString(), {sign, net.units() * sign, 0, 0, 0}});
}

void CustomerMonthMoves::addSalesInvoice(const Db &db, const YearContext &year, qint64 tranId,
                                         int sign) {
    if (const auto r = db.row(QStringLiteral("SELECT PRTYCODE, BDATE, MODE, INVTYPE, NETAMT FROM "
                                             "%1 WHERE TRANID = ?")
                                  .arg(year.table(QStringLiteral("QEL0008SA_"))),
                              {tranId})) {
        const bool travel = r->integer(QStringLiteral("INVTYPE")) == 1;
        addSale(r->integer(QStringLiteral("PRTYCODE")), r->date(QStringLiteral("BDATE")),
                salePayment(r->value(QStringLiteral("MODE")), travel), travel,
                r->money(QStringLiteral("NETAMT")), sign);
    }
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

std::map<qint64, CustomerMonthMoves::MonthSums>
CustomerMonthMoves::byParty(const YearContext &year) const {
    PartyMonths parties;
    const std::vector<int> keys = keptKeys(year);
    if (keys.empty())
        return parties;
    // An item of another year counts nowhere.
    auto party = parties.end();
    for (const Move &m : moves_)
        if (m.yearId.isEmpty() || m.yearId == year.yearId)
            addToMonth(parties, party, year, keys, m.party, m.date, m.sums);
    return parties;
}

void CustomerMonthMoves::apply(const Db &db, const YearContext &year,
                               const std::set<qint64> &rewritten) const {
    for (const auto &[party, months] : byParty(year)) {
        if (rewritten.count(party))
            continue;
        // The party's one row takes every month moved in one statement; a party without a row
        // yet has it set from its sources instead.
        QString sql;
        sql.reserve(160);
        sql += QLatin1String("UPDATE CustomerMonths SET ");
        QVariantList values;
        values.reserve(8);
        for (int slot = 0; slot < CustomerMonthSlots; ++slot)
            for (int i = 0; i < SumCount; ++i)
                if (const qint64 sum = months[size_t(slot)][size_t(i)]; sum != 0) {
                    if (!values.isEmpty())
                        sql += QLatin1String(", ");
                    sql += addedToColumn(CustomerMonthSum(i), slot);
                    values << sum;
                }
        if (values.isEmpty())
            continue;
        sql += QLatin1String(" WHERE YEARID = ? AND PRTYCODE = ?");
        values << year.yearId << party;
        if (db.exec(sql, values) == 0)
            rewriteCustomerMonths(db, year, party);
    }
}

namespace {

// The month sums the year's sources give the parties `first` to `last`, each source read over its
// party index straight into each party's months: what is dated before the year counts in its
// first month, nothing after its end, an open item of its own year only.
PartyMonths sourcesByParty(const Db &db, const YearContext &year, qint64 first, qint64 last) {
    PartyMonths parties;
    const std::vector<int> keys = keptKeys(year);
    if (keys.empty())
        return parties;
    auto party = parties.end();
    const auto add = [&](qint64 code, const QDate &date, const CustomerSums &sums) {
        addToMonth(parties, party, year, keys, code, date, sums);
    };
    const QString partyRange = QStringLiteral("PRTYCODE >= ? AND PRTYCODE <= ?");
    db.forEachValues(
        QStringLiteral("SELECT PRTYCODE, BDATE, NETAMT FROM %1 WHERE %2 AND %3")
            .arg(year.table(QStringLiteral("QEL0008SA_")), partyRange, creditSaleTest()),
        {first, last}, [&](const Db::Values &r) {
            add(r.integer(0), r.date(1), {1, r.money(2).units(), 0, 0, 0});
            return true;
        });
    db.forEachValues(
        QStringLiteral("SELECT PRTYCODE, VRDATE, VRTYPE, DRAMT, CRAMT FROM %1 WHERE %2")
            .arg(year.table(QStringLiteral("QEL0023_")), partyRange),
        {first, last}, [&](const Db::Values &r) {
            const qint64 debit = r.money(3).units(), credit = r.money(4).units();
            // Cash (1) and bank (3) receipts count their credits as receipts too.
            const qint64 vrtype = r.integer(2);
            add(r.integer(0), r.date(1),
                {0, 0, debit - credit, vrtype == 1 || vrtype == 3 ? credit : 0, 0});
            return true;
        });
    for (const char *items : {"TACR", "TACP"})
        db.forEachValues(
            QStringLiteral("SELECT PRTYCODE, VRDATE, AMOUNT FROM %1 WHERE %2 AND YEARID = ?")
                .arg(QLatin1String(items), partyRange),
            {first, last, year.yearId}, [&](const Db::Values &r) {
                add(r.integer(0), r.date(1), {0, 0, 0, 0, r.money(2).units()});
                return true;
            });
    return parties;
}

// Writes the rows of the parties `first` to `last` from their sources (their old rows deleted
// already); a party without any keeps no row, one whose sources add up to nothing keeps a row of
// nothing, so that its next save adds to it rather than read them again.
void writeFromSources(const Db &db, const YearContext &year, qint64 first, qint64 last) {
    // The year's months only: any slot after them keeps its default of nothing.
    const int monthCount = int(keptKeys(year).size());
    const QStringList columns = customerMonthColumns(monthCount);
    std::vector<QVariantList> rows;
    const auto write = [&] {
        if (!rows.empty())
            platform::insertRows(db, QStringLiteral("CustomerMonths"), columns, rows);
        rows.clear();
    };
    for (const auto &[party, months] : sourcesByParty(db, year, first, last)) {
        QVariantList row{year.yearId, party};
        row.reserve(columns.size());
        for (int slot = 0; slot < monthCount; ++slot)
            for (const qint64 sum : months[size_t(slot)])
                row << sum;
        rows.push_back(std::move(row));
        if (rows.size() == 500)
            write();
    }
    write();
}

} // namespace

void rewriteCustomerMonths(const Db &db, const YearContext &year, qint64 party) {
    platform::dialect::checkYearId(year.yearId);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ? AND PRTYCODE = ?"),
            {year.yearId, party});
    writeFromSources(db, year, party, party);
}

void rebuildCustomerMonths(const Db &db, const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ?"), {year.yearId});
    // A block of parties at a time, so that only one block's rows are held.
    for (const auto &[first, last] : partyBlocks(db, 4096))
        writeFromSources(db, year, first, last);
    tx.commit();
}

} // namespace tarvik::core::inline posting
