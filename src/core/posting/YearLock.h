#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"

#include <QString>

namespace tarvik::core::inline posting {

// Postings and year end meet at the financial year. A posting holds its year shared until it
// commits; year end holds it alone from before it reads the closing balances until it commits.
// So a posting either commits before year end reads and is carried into the next year, or waits
// and is then refused because its year is closed. Both run inside the caller's open transaction.

// A posting into a closed year; nothing of it was written.
class ClosedYearError : public platform::UserError {
public:
    explicit ClosedYearError(const QString &yearId);
};

// Holds the year for a posting. The posting then reads the year row's closed mark (YRCLOSEDYN)
// in its first statement, after the lock, and refuses with ClosedYearError when it is set; a
// year without a row cannot be closed, so there is nothing to wait for.
void holdYearForPosting(const platform::Db &db, const QString &yearId);

// Holds the year alone for year end, waiting for the postings under way; true when the year row
// is already marked closed.
bool holdYearForClosing(const platform::Db &db, const QString &yearId);

} // namespace tarvik::core::inline posting
