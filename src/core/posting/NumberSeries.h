#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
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

// The number a save draws, as GetNextNumber, before its transaction opens; a year without its
// number series row refuses the save (UserError) with nothing written: with `refusal` where the
// kind has its own message, else the one message every save gives.
qint64 drawNumber(const platform::Db &db, const YearContext &year, const QString &counterName,
                  const QString &refusal = {});

// Sets each named series so that the next GetNextNumber hands out the given number: company
// counters in the latest year's row, year counters in the row of `year`. Unknown names throw
// UserError before anything is written. Returns the number of rows changed.
int SetNextNumbers(const platform::Db &db, const YearContext &year,
                   const std::vector<std::pair<QString, qint64>> &nextNumbers);

// The number the next GetNextNumber would hand out (1 for an empty counter); 0 without a row.
qint64 PeekNextNumber(const platform::Db &db, const YearContext &year, const QString &counterName);

} // namespace tarvik::core::posting
