#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace tarvik::core::inline posting {

class CustomerMonthMoves;

// LedgerKind: which balance rows and lines a code's totals come from.
inline const QString NominalLedger = QStringLiteral("0011"); // QEL0011 account: QEL0014, QEL0013_
inline const QString PartyLedger = QStringLiteral("0002");   // QEL0002 party: QEL0022, TACR/TACP

// Debit or credit total of the year up to year.totalsTo(), year-start row included. Party
// movements come from the party's open items of the year (TACR, TACP), credits as a positive sum.
platform::Money TotalDebit(const platform::Db &db, const YearContext &year, qint64 code,
                           const QString &ledgerKind);
platform::Money TotalCredit(const platform::Db &db, const YearContext &year, qint64 code,
                            const QString &ledgerKind);

// Movements dated from..to inclusive, without the year-start row; an empty profit centre = all.
platform::Money TotalDebitInRange(const platform::Db &db, const YearContext &year, qint64 code,
                                  const QString &ledgerKind, const QDate &from, const QDate &to,
                                  const QString &profitCentre);
platform::Money TotalCreditInRange(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QString &ledgerKind, const QDate &from, const QDate &to,
                                   const QString &profitCentre);

// The debit and credit totals of every nominal account at once, each one grouped statement over
// the year's lines, summed exactly; an account absent from the map has 0 and 0.
struct AccountTotals {
    platform::Money debit;
    platform::Money credit;
};
using AccountTotalsMap = std::unordered_map<qint64, AccountTotals>;
// TotalDebit and TotalCredit ("0011") of every account: at the year end the running rows; before
// it the year-start rows plus the earlier lines, or the running rows less the later lines,
// whichever side holds fewer days.
AccountTotalsMap AllNominalTotals(const platform::Db &db, const YearContext &year);
// TotalDebitInRange and TotalCreditInRange ("0011") of every account.
AccountTotalsMap AllNominalTotalsInRange(const platform::Db &db, const YearContext &year,
                                         const QDate &from, const QDate &to,
                                         const QString &profitCentre);

// Absolute balance of the lines whose date stands in `comparison` ("<", "<=", "=", ">=", ">",
// "<>") to `date`, plus the year-start row when withOpening. balanceSide becomes "DR" or "CR";
// it keeps its value when the balance is zero. Parties read their party lines (QEL0023_).
platform::Money NominalBalanceAsAt(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QDate &date, const QString &comparison, bool withOpening,
                                   QString &balanceSide);
platform::Money PartyBalanceAsAt(const platform::Db &db, const YearContext &year, qint64 code,
                                 const QDate &date, const QString &comparison, bool withOpening,
                                 QString &balanceSide);

// Year-start debits or credits of the parties attached to a control account.
platform::Money ControlAccountOpeningDebit(const platform::Db &db, const YearContext &year,
                                           qint64 controlCode);
platform::Money ControlAccountOpeningCredit(const platform::Db &db, const YearContext &year,
                                            qint64 controlCode);
// Running debit or credit of a control account built from its parties: their positive year-start
// amounts plus their party lines of the year.
platform::Money ControlAccountDebit(const platform::Db &db, const YearContext &year,
                                    qint64 controlCode);
platform::Money ControlAccountCredit(const platform::Db &db, const YearContext &year,
                                     qint64 controlCode);

// Sets the running row (BDATE = year end) of one account or party to its year-start row plus the
// whole year's movements, creating the row when it is missing; an account's month rows of the
// year (QEL0014M) are set to its lines too, a party's month rows (CustomerMonths) to its sources.
// Locks the row before it sums, so a concurrent posting's lines are never left out.
void RewriteRunningRow(const platform::Db &db, const YearContext &year, const QString &ledgerKind,
                       qint64 code);
// RewriteRunningRow of a party whose month rows take only `moved`, what its caller wrote of the
// party outside a posting session: the rows are not read again from the sources.
void RewritePartyRunningRow(const platform::Db &db, const YearContext &year, qint64 code,
                            const CustomerMonthMoves &moved);

// Adds one save's own movements to the running row of an account or party. The row is locked and
// read before it is written, and the sum is taken exactly, so concurrent saves add up; a missing
// row is recomputed whole instead (false; a party's month rows with it). Keeps a save's cost
// independent of how many lines the account already has.
bool AddToRunningRow(const platform::Db &db, const YearContext &year, const QString &ledgerKind,
                     qint64 code, const platform::Money &debit, const platform::Money &credit);

// One account's nominal line movements by month (monthKey of the lines' dates): the debit and
// credit each month's lines moved.
struct MonthMoves {
    std::map<int, std::pair<platform::Money, platform::Money>> months;
    void add(int month, const platform::Money &debit, const platform::Money &credit);
    // Adds another account's months, or takes them off (sign -1).
    void add(const MonthMoves &other, int sign = 1);
    std::pair<platform::Money, platform::Money> total() const;
};
using AccountMonthMoves = std::map<qint64, MonthMoves>;

// A month as the month rows (QEL0014M) key it: year * 100 + month.
int monthKey(const QDate &date);
// The same key of a date column, as SQL on both back ends.
QString monthOf(const QString &column);

// The nominal lines of `lines` (a year's QEL0013_) that `where` picks, with its bound values, by
// account and month; `where` is the caller's constant text.
AccountMonthMoves linesByMonth(const platform::Db &db, const QString &lines, const QString &where,
                               const QVariantList &params);

// Adds one save's own line movements of an account to its running row and, under that row's
// lock, to its month rows; a missing running row is rewritten whole instead, months included.
// Accounts go in code order (see SaveLocks.h).
void AddLinesToRunningRows(const platform::Db &db, const YearContext &year,
                           const AccountMonthMoves &moves);
// The two halves of AddLinesToRunningRows, for a save that takes other running rows between
// them: the first adds the total to the running row and tells whether its month rows still wait
// (false: the row was rewritten from the lines, months included); the second adds the waiting
// months of accounts whose running rows this transaction holds, in one statement.
bool addLinesToRunningRow(const platform::Db &db, const YearContext &year, qint64 code,
                          const MonthMoves &moves);
void addToMonthRows(const platform::Db &db, const YearContext &year,
                    const AccountMonthMoves &moves);

// Sets the month rows of every account of the year to its lines (a year whose lines were written
// by other means than the saves).
void RebuildMonthRows(const platform::Db &db, const YearContext &year);

// Rewrites the running rows of the given accounts (with their month rows) or parties in one
// transaction, as RewriteRunningRow would code by code, reading each source once for them all;
// the parties' month rows are left to their own rebuild (SummaryTables.h). done(n) follows the
// n-th code.
void rewriteRunningRows(const platform::Db &db, const YearContext &year, const QString &ledgerKind,
                        const std::vector<qint64> &codes,
                        const std::function<void(int)> &done = {});
// The codes of one query's first column, in its order.
std::vector<qint64> codeList(const platform::Db &db, const QString &sql,
                             const QVariantList &params = {});

// Two-line opening-balance voucher (type 20, "Op") between the account and the fixed account 11,
// numbered from OPBALVRNO; side "Dr" or "Cr" (any other side writes no line but still takes the
// number). Returns the voucher number.
qint64 PostOpeningBalanceVoucher(const platform::Db &db, const YearContext &year, qint64 account,
                                 qint64 group, const QString &side, const platform::Money &amount);

// A signed total of an account: code 1 (the cash account) gives its debit total for side 1 and
// minus its credit total for side 2; any other code gives minus its credit total for side 1, its
// debit total for side 2; any other side gives 0 for code 1 and debit minus credit otherwise.
platform::Money SignedAccountTotal(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QString &ledgerKind, int side);

} // namespace tarvik::core::inline posting
