#pragma once

#include "platform/Db.h"
#include "platform/RowWriter.h"

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Rows keyed by a row number that their master gives: the highest number + 1, the first row 1.
// Airlines (AIRWAYSCODE) and city codes (CITYCODE) are kept this way.
//
//     const qint64 n = saveNumberedRow(db, "AirwaysMaster", "AIRWAYSCODE", row, loadedNumber);
//
// Table and column names are the callers' constants; every value is bound.

// In one transaction: with `replacing`, that row is deleted and `row` inserted under the same
// number; without, `row` is inserted under the next number, read inside the transaction. When
// another user's insert takes that number first, the number is read again and the insert tried
// once more. Returns the row's number; a failure rolls everything back and throws.
qint64 saveNumberedRow(const platform::Db &db, const QString &table, const QString &numberColumn,
                       platform::RowValues row, std::optional<qint64> replacing);

} // namespace tarvik::travel::reference
