#pragma once

#include "core/posting/SalePayment.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <set>
#include <vector>

namespace tarvik::core::inline posting {

// Each party's totals by month of a year (CustomerMonths): one row a party and year, with a set of
// columns for each month (customerMonthColumn) holding what is dated in that month of the
// party's credit sales invoices (a count and their net; credit as creditSale reads it, so a
// travel invoice on credit or paid at its save in cash or by bank counts and one paid by card not), its party lines (debit less credit,
// and the credits of cash and bank receipts) and its open items of the year, in ten-thousandths.
// The first set holds what is dated before the year starts; nothing dated after the year's end
// counts. A save adds to one row a party; a whole-month period adds up the columns it needs of
// one row a party. The row is kept with the party's running row, under its lock:
// RewriteRunningRow sets it from the sources, a save adds its own moves (CustomerMonthMoves) after
// its running rows. A year of more months than the row holds keeps no rows (its reports read the
// lines).

// The months the rows are kept for: the month before the year's first, then each of the year's.
std::vector<int> customerMonthKeys(const YearContext &year);

// The key of the row holding what is dated before `date`, when `date` opens a row's month (the
// year's start or a first of a month inside the year); 0 otherwise, and for a year without rows.
int customerMonthBefore(const YearContext &year, const QDate &date);
// The key of the row holding what is dated up to `date`, when `date` closes a row's month (the
// year's end or a month's last day inside the year); 0 otherwise, and for a year without rows.
int customerMonthTo(const YearContext &year, const QDate &date);

// The sums each month holds.
enum class CustomerMonthSum { CreditSales, CreditUnits, LineUnits, ReceiptUnits, ItemUnits };
constexpr int CustomerMonthSumCount = 5;
// The months a row holds: the month before the year, and the thirteen a year that does not start
// on a first of a month touches.
constexpr int CustomerMonthSlots = 14;

// The column of `sum` of the row's month `slot` (the place of its key in customerMonthKeys).
QString customerMonthColumn(CustomerMonthSum sum, int slot);

// An expression adding up `sum` of the row aliased `alias` over the months after `afterKey` up
// to `toKey` (keys of customerMonthKeys; an `afterKey` of 0 counts from the first).
QString customerMonthTotal(const YearContext &year, CustomerMonthSum sum, int afterKey, int toKey,
                           const QString &alias);

// One save's moves of the parties' month rows, each dated move counted in its month:
//
//   CustomerMonthMoves moves;
//   moves.addLine(party, date, vrtype, debit, credit);   // a party line written (-1: removed)
//   moves.addItem(party, yearId, date, amount);          // an open item
//   moves.addSale(party, date, payment, travel, net);    // a sales invoice's header
//   moves.apply(db, year, rewritten);                    // after the parties' running rows
class CustomerMonthMoves {
public:
    void addLine(qint64 party, const QDate &date, int vrtype, const platform::Money &debit,
                 const platform::Money &credit, int sign = 1);
    void addItem(qint64 party, const QString &yearId, const QDate &date,
                 const platform::Money &amount, int sign = 1);
    void addSale(qint64 party, const QDate &date, SalePayment payment, bool travel,
                 const platform::Money &net, int sign = 1);
    // The sales invoice `tranId`'s header as it is stored now.
    void addSalesInvoice(const platform::Db &db, const YearContext &year, qint64 tranId,
                         int sign = 1);
    void merge(const CustomerMonthMoves &other);
    // The parties moved, whose running rows the save takes first.
    std::set<qint64> parties() const;
    // Adds the moves to the parties' rows of `year` in code order, one statement a party; a party
    // without a row, or one whose row this save already set from its sources (`rewritten`), is
    // set from its sources.
    void apply(const platform::Db &db, const YearContext &year,
               const std::set<qint64> &rewritten = {}) const;

    // Each party's sums of the moves by the slot of the month they fall in (none for a year
    // without rows).
    using MonthSums =
        std::array<std::array<qint64, CustomerMonthSumCount>, size_t(CustomerMonthSlots)>;
    std::map<qint64, MonthSums> byParty(const YearContext &year) const;

private:
    struct Move {
        qint64 party;
        QDate date;
        QString yearId; // an open item's year; empty for a line or a sale
        std::array<qint64, CustomerMonthSumCount> sums;
    };
    std::vector<Move> moves_;
};

// Sets the party's row of the year to its sources; the caller holds the party's running row.
void rewriteCustomerMonths(const platform::Db &db, const YearContext &year, qint64 party);

// Sets every party's row of the year to the sources (a year written by other means than the
// saves, or cleared in part), a block of parties at a time.
void rebuildCustomerMonths(const platform::Db &db, const YearContext &year);

} // namespace tarvik::core::inline posting
