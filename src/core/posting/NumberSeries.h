#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Dialect.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::core::inline posting {

// Number series: one counter column of QEL0001 per CounterName. Company counters live in the
// latest year's row, year counters in the row of the given year. Names are compared without case
// and must be one of the known counters (UserError otherwise).

// The column of a counter name ("CreditCardNo" -> "CREDITCARDNO"); throws UserError when unknown.
QString counterColumn(const QString &counterName);
bool isCompanyCounter(const QString &counterName);

// Hands out the next number and advances the series in one atomic statement; no value (and
// nothing written) when the year row is missing. After a failure it shows the concurrent-update
// message and tries once more; a second failure reaches the caller. Inside the caller's
// transaction it runs in a savepoint and is undone with that transaction.
std::optional<qint64> GetNextNumber(const platform::Db &db, const YearContext &year,
                                    const QString &counterName);

// GetNextNumber's draw of the next `count` numbers in a row, as a statement sent with the
// statements that use them, in their transaction and round trip (PostgreSQL): `keep` advances the
// series, `value` gives the first number drawn to the statements after it (and fails them when
// the year row is missing). None on SQLite, where a draw costs no round trip.
std::optional<platform::dialect::KeptValue> numbersDrawnWithStatements(const platform::Db &db,
                                                                       const YearContext &year,
                                                                       const QString &counterName,
                                                                       int count);

// The number a save draws, as GetNextNumber, before its transaction opens; a year without its
// number series row refuses the save (UserError) with nothing written: with `refusal` where the
// kind has its own message, else the one message every save gives.
qint64 drawNumber(const platform::Db &db, const YearContext &year, const QString &counterName,
                  const QString &refusal = {});

// The numbers a new document draws before its save's transaction, kept so that a refused save can
// give them back:
//
//   DrawnNumbers drawn;
//   const qint64 tranId = drawn.draw(db, year, "TRANID");
//   s.drawn = drawn;                       // saveDocument gives them back if the save is refused
struct DrawnNumber {
    QString counter;
    qint64 number = 0;
};
struct DrawnNumbers {
    std::vector<DrawnNumber> numbers; // in the order drawn
    // drawNumber, kept.
    qint64 draw(const platform::Db &db, const YearContext &year, const QString &counterName,
                const QString &refusal = {});
    // GetNextNumber, kept when the series gave one.
    std::optional<qint64> next(const platform::Db &db, const YearContext &year,
                               const QString &counterName);
};

// Marks a refusal that a number the save drew is already held by a stored document (a series set
// back): its numbers stay drawn, so the next save takes the next. A kind throws its refusal class
// deriving from this too.
struct DrawnNumberHeld {};

// Gives the numbers of a save that wrote nothing back to their series, the last drawn first. A
// series steps back onto its number only while it still stands just past it, in one guarded
// statement: when another user drew after it the number stays a gap, so no number is ever handed
// out twice while a document holds it. A number that cannot be given back is logged, never thrown:
// the caller is already on its way out with the refusal that matters.
void giveBackNumbers(const platform::Db &db, const YearContext &year, const DrawnNumbers &drawn);

// Runs the save of a new document that drew `drawn` before its transaction. When the save is
// refused (throws, for any reason), its numbers go back (giveBackNumbers) unless the refusal is
// that one of them is already stored (a unique key broken, or DrawnNumberHeld); the refusal
// reaches the caller unchanged. Every save that draws, through the lifecycle or its own
// transaction, ends here:
//
//   DrawnNumbers drawn;
//   const qint64 vrno = drawn.draw(db, year, "NBNKRECTNO");
//   giveBackIfRefused(db, year, drawn, [&] { ... its transaction ... });
void giveBackIfRefused(const platform::Db &db, const YearContext &year, const DrawnNumbers &drawn,
                       const std::function<void()> &save);

// Sets each named series so that the next GetNextNumber hands out the given number: company
// counters in the latest year's row, year counters in the row of `year`. Unknown names throw
// UserError before anything is written. Returns the number of rows changed.
int SetNextNumbers(const platform::Db &db, const YearContext &year,
                   const std::vector<std::pair<QString, qint64>> &nextNumbers);

// The number the next GetNextNumber would hand out (1 for an empty counter); 0 without a row.
qint64 PeekNextNumber(const platform::Db &db, const YearContext &year, const QString &counterName);

} // namespace tarvik::core::inline posting
