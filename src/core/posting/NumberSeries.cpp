/*
 * Numbers come from counter columns of QEL0001, where a column holds the next number to hand out.
 * A counter's name is resolved to its column, and the list it was found in decides whether the
 * latest year's row or the given year's is used. A draw moves the column on in one UPDATE and
 * works the drawn number out from the new value. A save keeps its draws in DrawnNumbers and runs
 * inside giveBackIfRefused, which steps the series back when the save fails for a reason other
 * than a number already taken.
 */
#include "core/posting/NumberSeries.h"

#include "core/session/ProgramTitle.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <array>
#include <optional>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::DbError;

namespace {

// Series that run on across years, in the order they are tested.
constexpr std::array<const char *, 25> companyCounters = {
    "PRTYCODENO", "NACCODENO",    "ACGRPNO",     "TRANID",        "TAXNO",
    "PMGRNO",     "PMNO",         "BATCHNOINV",  "REPRESENTCODE", "AUTOCUST",
    "AUTOSUPP",   "AUTONOMINAL",  "AUTOBANK",    "SUPPALLOC",     "CUSTALLOC",
    "BSPVRNO",    "CREDITCARDNO", "CREDITPAYNO", "FOLDERNO",      "UPLOADNO",
    "HRRMVRNO",   "BDOCNO",       "ACOMMNO",     "LOTID",         "QTPNO"};

// Series kept per financial year, searched after the company ones. A name in neither list is
// refused by counterColumn.
constexpr std::array<const char *, 36> yearCounters = {
    "NRECTNO",         "NPYMTNO",        "NBNKRECTNO",     "NBNKPYMTNO",   "NJRNLNO",
    "SALESVRNO",       "SALESREVRNO",    "QUOTATIONNO",    "PURCHASEVRNO", "PURCHASERENO",
    "PURCHASEORDERNO", "MANSALESVRNO",   "MANSALESREVRNO", "MANPURCHVRNO", "MANPURCHRENO",
    "SERVICENO",       "SERVICEORDERNO", "SERVICEPERNO",   "GRNI",         "TRCOMMVRNO",
    "OPBALVRNO",       "PRDVRNO",        "PAYISLIPVRNO",   "PETTYPAYVRNO", "STKTRAN_31",
    "STKTRAN_32",      "STKTRAN_33",     "STKTRAN_34",     "STKTRAN_35",   "STKTRAN_36",
    "STKTRAN_41",      "STKTRAN_42",     "STKTRAN_43",     "STKTRAN_44",   "STKTRAN_45",
    "STKTRAN_46"};

// Returns the list's own spelling rather than the caller's, because the result is written into SQL
// text, where a column name cannot be bound as a parameter. An empty result means the name is not
// in the list.
template <size_t N> QString findIn(const std::array<const char *, N> &names, const QString &name) {
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(n);
    return {};
}

// YEARID is compared as a number: as text, "9" would rank above "10" and the wrong row would count
// as the latest.
const QString latestYearCondition =
    QStringLiteral("CAST(YEARID AS INTEGER) = (SELECT MAX(CAST(YEARID AS INTEGER)) FROM QEL0001)");

const QString concurrentUpdateMessage = QStringLiteral(
    "The microsoft database engine stopped the process because you and another user are "
    "attempting to change the same data at the same time\r\nPress OK to Continue");

// The condition picking the row of QEL0001 a counter lives in: the latest year's for a series
// that runs on across years (`company`), else the year's, whose id it adds to `params`.
QString counterRow(bool company, const YearContext &year, QVariantList &params) {
    if (company)
        return latestYearCondition;
    // The id is appended after whatever the caller has bound already, so this condition's mark has
    // to come after the caller's own marks in the statement.
    params << year.yearId;
    return QStringLiteral("YEARID = ?");
}

// One statement reads and advances, so two users never share a number; RETURNING follows.
platform::BoundStatement advanceStatement(const YearContext &year, const QString &column,
                                          bool company, int count = 1) {
    QVariantList params;
    // Bound before counterRow adds the year id, since the step's mark in SET precedes the one in
    // WHERE. A step of 1 is written out and binds nothing.
    if (count != 1)
        params << count;
    const QString step = count == 1 ? QStringLiteral("1") : QStringLiteral("?");
    // An empty counter counts as 1, so its first draw stores 2 and hands out 1.
    const QString sql = QStringLiteral("UPDATE QEL0001 SET %1 = COALESCE(%1, 1) + %2 WHERE %3")
                            .arg(column, step, counterRow(company, year, params));
    return {sql, params};
}

std::optional<qint64> advance(const Db &db, const YearContext &year, const QString &column,
                              bool company) {
    auto [sql, params] = advanceStatement(year, column, company);
    // RETURNING gives the value after the update, so the number drawn is one less: a column at 41
    // is stored as 42 and the caller gets 41.
    sql += QStringLiteral(" RETURNING %1").arg(column);
    // Inside the caller's transaction a savepoint is needed only where a failed statement aborts
    // the whole transaction (PostgreSQL), so the retry can still run; SQLite undoes just the
    // statement.
    std::optional<platform::Transaction> tx;
    if (!db.inTransaction() || db.backend() == platform::Backend::Postgres)
        tx.emplace(db);
    const QVariant stored = db.scalar(sql, params);
    if (tx)
        tx->commit();
    // COALESCE keeps a matched row from returning NULL, so an invalid value means that no row
    // matched.
    if (!stored.isValid())
        return std::nullopt;
    return platform::toInteger(stored) - 1;
}

} // namespace

// Surrounding spaces are ignored in the search, while the error quotes the name as it was given.
QString counterColumn(const QString &counterName) {
    QString column = findIn(companyCounters, counterName.trimmed());
    if (column.isEmpty())
        column = findIn(yearCounters, counterName.trimmed());
    if (column.isEmpty())
        throw platform::UserError(
            QStringLiteral("\"%1\" is not a number series.").arg(counterName));
    return column;
}

// An unknown name gives false here instead of an error, so the callers in this code pass the name
// through counterColumn first.
bool isCompanyCounter(const QString &counterName) {
    return !findIn(companyCounters, counterName.trimmed()).isEmpty();
}

std::optional<qint64> GetNextNumber(const Db &db, const YearContext &year,
                                    const QString &counterName) {
    const QString column = counterColumn(counterName);
    const bool company = isCompanyCounter(column);
    // The year id takes part in the row condition of year counters alone; a company counter finds
    // its row without it.
    if (!company)
        platform::dialect::checkYearId(year.yearId);
    // The lost connection is caught ahead of the general database error, so it leaves at once,
    // without the message and without a second try.
    try {
        return advance(db, year, column, company);
    } catch (const platform::ConnectionLostError &) {
        throw; // no other user is involved; the error says what happened
    } catch (const DbError &) {
        platform::Messages::show(concurrentUpdateMessage, programTitle(), platform::Buttons::Ok);
    }
    // Outside the try block on purpose: a failure of this second attempt goes straight to the
    // caller.
    return advance(db, year, column, company);
}

std::optional<platform::dialect::KeptValue> numbersDrawnWithStatements(const Db &db,
                                                                       const YearContext &year,
                                                                       const QString &counterName,
                                                                       int count) {
    const QString column = counterColumn(counterName);
    const bool company = isCompanyCounter(column);
    if (!company)
        platform::dialect::checkYearId(year.yearId);
    // A count of 0 would return the next number without reserving it, and a negative one would
    // move the series backwards.
    if (count < 1)
        throw platform::UserError(QStringLiteral("No numbers to draw."));
    auto [sql, params] = advanceStatement(year, column, company, count);
    // With the column at 41 and a count of 3, the update stores 44 and 44 - 3 gives 41, the first
    // of 41, 42 and 43. The count is bound again, after the year id, because this mark is the last
    // in the statement.
    sql += QStringLiteral(" RETURNING %1 - ? AS KeptValue").arg(column);
    params << count;
    return platform::dialect::keepForTransaction(db, QStringLiteral("drawn_") + column,
                                                 {sql, params}, QStringLiteral("BIGINT"));
}

qint64 drawNumber(const Db &db, const YearContext &year, const QString &counterName,
                  const QString &refusal) {
    if (const auto number = GetNextNumber(db, year, counterName))
        return *number;
    if (!refusal.isEmpty())
        throw platform::UserError(refusal);
    throw platform::UserError(
        QStringLiteral("The financial year %1 has no number series; nothing was saved.")
            .arg(year.yearId));
}

qint64 DrawnNumbers::draw(const Db &db, const YearContext &year, const QString &counterName,
                          const QString &refusal) {
    // The number is noted after the draw has succeeded, so a refused draw leaves nothing to give
    // back.
    const qint64 number = drawNumber(db, year, counterName, refusal);
    numbers.push_back({counterName, number});
    return number;
}

std::optional<qint64> DrawnNumbers::next(const Db &db, const YearContext &year,
                                         const QString &counterName) {
    const auto number = GetNextNumber(db, year, counterName);
    // A missing row is passed on as an empty result and not recorded; unlike draw, this does not
    // refuse the save.
    if (number)
        numbers.push_back({counterName, *number});
    return number;
}

void giveBackNumbers(const Db &db, const YearContext &year, const DrawnNumbers &drawn) {
    // Two draws of one series, 41 then 42, leave it at 43. Going backwards, 42 moves it from 43 to
    // 42 and 41 then moves it from 42 to 41. In the order drawn, 41 would look for 42, find 43 and
    // stay a gap.
    for (auto it = drawn.numbers.rbegin(); it != drawn.numbers.rend(); ++it) {
        // The try block and the transaction are per number, so a refusal for one number does not
        // keep the rest from going back.
        try {
            const QString column = counterColumn(it->counter);
            const bool company = isCompanyCounter(column);
            if (!company)
                platform::dialect::checkYearId(year.yearId);
            // The first value is the one to set, the second the one the column must still hold;
            // counterRow adds the year id after them where it is needed.
            QVariantList params{it->number, it->number + 1};
            const QString sql = QStringLiteral("UPDATE QEL0001 SET %1 = ? WHERE %1 = ? AND %2")
                                    .arg(column, counterRow(company, year, params));
            platform::Transaction tx(db);
            // The row count is not looked at: no row changed simply means the series has moved on
            // since the draw.
            db.exec(sql, params);
            tx.commit();
        } catch (const platform::UserError &e) {
            platform::logIgnored(
                platform::logPosting(),
                QStringLiteral("giving number %1 of %2 back").arg(it->number).arg(it->counter),
                e.message());
        }
    }
}

void giveBackIfRefused(const Db &db, const YearContext &year, const DrawnNumbers &drawn,
                       const std::function<void()> &save) {
    // When a handler below runs, the save's local objects, including a transaction it opened, are
    // already destroyed, so the numbers go back outside that transaction.
    try {
        save();
    } catch (const DrawnNumberHeld &) {
        throw;
    } catch (const DbError &error) {
        // After a broken unique key the numbers stay drawn. Stepping back would hand the next save
        // the same number, and it would fail on the same key.
        if (!platform::dialect::isUniqueViolation(error))
            giveBackNumbers(db, year, drawn);
        throw;
    } catch (...) {
        giveBackNumbers(db, year, drawn);
        // A bare throw passes on the original exception with its own type, even though
        // giveBackNumbers may have caught others in between.
        throw;
    }
}

qint64 PeekNextNumber(const Db &db, const YearContext &year, const QString &counterName) {
    const QString column = counterColumn(counterName);
    QVariantList params;
    // Empty counters are read as 1, just as a draw reads them, so both agree. Nothing is reserved:
    // another user may draw this number before the caller does.
    const QString sql = QStringLiteral("SELECT COALESCE(%1, 1) AS NextNumber FROM QEL0001 WHERE %2")
                            .arg(column, counterRow(isCompanyCounter(column), year, params));
    const QVariant v = db.scalar(sql, params);
    return v.isValid() ? platform::toInteger(v) : 0;
}

int SetNextNumbers(const Db &db, const YearContext &year,
                   const std::vector<std::pair<QString, qint64>> &nextNumbers) {
    QStringList yearSets, companySets;
    QVariantList yearValues, companyValues;
    for (const auto &[name, next] : nextNumbers) {
        // Column and value are appended in step, so the marks of each group match its values by
        // position. Name a series once per call: PostgreSQL refuses an UPDATE that sets one column
        // twice.
        const QString set = counterColumn(name) + QStringLiteral(" = ?");
        if (isCompanyCounter(name)) {
            companySets << set;
            companyValues << next;
        } else {
            yearSets << set;
            yearValues << next;
        }
    }
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    // The sum covers up to two updates, so a row is counted twice when the given year is also the
    // latest and both kinds are set.
    int changed = 0;
    // An empty group is skipped, as an UPDATE with nothing after SET is not valid SQL. The year id
    // is appended last, for the mark in WHERE.
    if (!yearSets.isEmpty())
        changed += db.exec(QStringLiteral("UPDATE QEL0001 SET %1 WHERE YEARID = ?")
                               .arg(yearSets.join(QStringLiteral(", "))),
                           yearValues << year.yearId);
    if (!companySets.isEmpty())
        changed += db.exec(QStringLiteral("UPDATE QEL0001 SET %1 WHERE ")
                                   .arg(companySets.join(QStringLiteral(", "))) +
                               latestYearCondition,
                           companyValues);
    tx.commit();
    return changed;
}

} // namespace tarvik::core::inline posting
