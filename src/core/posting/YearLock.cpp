/*
 * Takes a transaction lock keyed by a fixed name and the year's number, shared for postings and
 * exclusive for year end, so postings can overlap one another but not a closing.
 */
#include "core/posting/YearLock.h"

#include "platform/Dialect.h"

namespace tarvik::core::inline posting {

using platform::dialect::LockMode;

namespace {

const QString yearLockName = QStringLiteral("financial year");

// Read after the lock is held, so a year end that committed meanwhile is seen.
bool yearRowClosed(const platform::Db &db, const QString &yearId) {
    return platform::toInteger(db.scalar(
               QStringLiteral("SELECT YRCLOSEDYN FROM QEL0001 WHERE YEARID = ?"), {yearId})) != 0;
}

} // namespace

ClosedYearError::ClosedYearError(const QString &yearId)
    : UserError(QStringLiteral("The financial year %1 is closed; nothing can be posted in it. "
                               "Nothing was saved.")
                    .arg(yearId)) {}

void holdYearForPosting(const platform::Db &db, const QString &yearId) {
    // Checked before toInt(), which gives 0 for text that is no number and would lock the wrong
    // key.
    platform::dialect::checkYearId(yearId);
    platform::dialect::holdTransactionLock(db, yearLockName, yearId.toInt(), LockMode::Shared);
}

bool holdYearForClosing(const platform::Db &db, const QString &yearId) {
    platform::dialect::checkYearId(yearId);
    platform::dialect::holdTransactionLock(db, yearLockName, yearId.toInt(), LockMode::Exclusive);
    // Only closing reads the mark here; a posting has to read it itself once it holds the lock.
    return yearRowClosed(db, yearId);
}

} // namespace tarvik::core::inline posting
