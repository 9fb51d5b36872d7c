/*
 * Carries the closing balances of a financial year into the opening rows of the next, for party
 * accounts (QEL0022) and balance-sheet nominal accounts (QEL0014). One route rebuilds the
 * summaries and carries the stored closing rows; the other requires a closed year and works out
 * each nominal account's totals again. Both check the administration right first, net debit
 * against credit with applyClosingRule and write through writeOpening inside one transaction.
 */
#include "core/posting/BalanceCarryForward.h"

#include "core/posting/Balances.h"
#include "core/posting/SummaryTables.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using platform::Row;

namespace {

// The balance-sheet accounts' rows of one date, with the account code first.
const QString balanceSheetRows = QStringLiteral(
    "SELECT QEL0014.NACCODE, QEL0014.DRAMT, QEL0014.CRAMT FROM QEL0014 INNER JOIN QEL0011 ON "
    "QEL0014.NACCODE = QEL0011.NACCODE INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = "
    "QEL0010.ACGRPCODE WHERE QEL0014.BDATE = ? AND (QEL0010.TYPEOFGRP = 1 OR QEL0010.TYPEOFGRP = "
    "2) ORDER BY QEL0014.NACCODE");

// Only updates, so the row for this code and date must already exist. The amounts replace what was
// there instead of adding to it, so carrying the same balances twice gives the same opening.
void writeOpening(const Db &db, const QString &table, const QString &key, qint64 code,
                  const QDate &date, const NetBalance &net) {
    db.exec(QStringLiteral("UPDATE %1 SET DRAMT = ?, CRAMT = ? WHERE %2 = ? AND BDATE = ?")
                .arg(table, key),
            {net.debit.toVariant(), net.credit.toVariant(), code, date});
}

// Each row of `sql` (code, DRAMT, CRAMT at the closing date) nets into the opening row of `next`.
void carryRows(const Db &db, const QString &sql, const QDate &closing, const QDate &opening,
               const QString &table, const QString &key, const QString &caption,
               const std::function<void(const QString &)> &progress) {
    int n = 0;
    // The query must take the closing date as its one parameter and return the code first, because
    // the code's column name differs by table and is read by position.
    for (const Row &r : db.rows(sql, {closing})) {
        if (progress)
            progress(caption + QString::number(++n));
        writeOpening(
            db, table, key, platform::toInteger(r.at(0)), opening,
            applyClosingRule(r.money(QStringLiteral("DRAMT")), r.money(QStringLiteral("CRAMT"))));
    }
}

} // namespace

// Leaves the difference on the larger side: debit 120 and credit 45 give 75 and 0, while equal
// amounts give zero on both sides.
NetBalance applyClosingRule(const Money &debit, const Money &credit) {
    if (debit > credit)
        return {debit - credit, Money()};
    if (credit > debit)
        return {Money(), credit - debit};
    return {};
}

// The same netting for stock: 10 in and 4 out give 6 and 0.
std::pair<platform::Quantity, platform::Quantity> applyClosingRule(platform::Quantity in,
                                                                   platform::Quantity out) {
    if (in > out)
        return {in - out, {}};
    if (out > in)
        return {{}, out - in};
    return {};
}

// A year that does not exist also counts as not closed.
bool isYearClosed(const Db &db, const QString &yearId) {
    return db
        .row(QStringLiteral("SELECT YEARID FROM QEL0001 WHERE YEARID = ? AND YRCLOSEDYN = 1"),
             {yearId})
        .has_value();
}

std::optional<YearContext> nextYearContext(const Db &db, const YearContext &year) {
    // Checked before the conversion below, since toInt gives 0 for text that is not a number.
    platform::dialect::checkYearId(year.yearId);
    // Year ids are consecutive numbers: 2023 leads to 2024.
    const QString id = QString::number(year.yearId.toInt() + 1);
    const auto r =
        db.row(QStringLiteral("SELECT SDATE, EDATE FROM QEL0001 WHERE YEARID = ?"), {id});
    // No next year is a normal result, and updateBalances then carries nothing. A year that exists
    // without its dates is an error instead, because the opening rows are found by its start date.
    if (!r)
        return std::nullopt;
    YearContext next;
    next.yearId = id;
    next.start = r->date(QStringLiteral("SDATE"));
    next.end = r->date(QStringLiteral("EDATE"));
    next.reportTo = next.end;
    if (!next.start.isValid() || !next.end.isValid())
        throw platform::UserError(
            QStringLiteral("The financial year %1 has no start or end date.").arg(id));
    return next;
}

void updateBalances(const RightHolder &user, const Db &db, const YearContext &year,
                    const std::optional<YearContext> &next,
                    const std::function<void(const QString &)> &progress) {
    requireRight(user, QString::fromLatin1(adminRights::Administration));
    SummaryRebuild how;
    // Captures the caller's function by reference, which holds because `how` does not outlive this
    // call.
    if (progress)
        how.done = [&progress](const QString &text, int n) { progress(text + QString::number(n)); };
    platform::Transaction tx(db);
    // Comes first because the carry reads the closing rows of this year's summaries.
    rebuildSummaries(db, year, how);
    if (next) {
        carryRows(db,
                  QStringLiteral("SELECT PRTYCODE, DRAMT, CRAMT FROM QEL0022 WHERE BDATE = ? "
                                 "ORDER BY PRTYCODE"),
                  year.end, next->start, QStringLiteral("QEL0022"), QStringLiteral("PRTYCODE"),
                  QStringLiteral("c/f Party Accounts "), progress);
        carryRows(db, balanceSheetRows, year.end, next->start, QStringLiteral("QEL0014"),
                  QStringLiteral("NACCODE"), QStringLiteral("c/f Nominal Accounts "), progress);
        // The carry has just changed the next year's opening rows, so its summaries are rebuilt
        // after it.
        rebuildSummaries(db, *next, how);
    }
    tx.commit();
}

void carryForwardNominalBalances(const RightHolder &user, const Db &db, const YearContext &year) {
    requireRight(user, QString::fromLatin1(adminRights::Administration));
    if (!isYearClosed(db, year.yearId))
        throw platform::UserError(QStringLiteral("This financial year is not closed!"));
    // The whole year is carried, whatever report period is set.
    const YearContext whole = year.wholeYear();
    // Taken from the year's end and not from the next year's record: a year ending 31 March opens
    // on 1 April.
    const QDate opening = year.end.addDays(1);
    platform::Transaction tx(db);
    // These rows only decide which accounts are carried; their stored amounts are ignored in
    // favour of the ledger totals computed below.
    for (const Row &r : db.rows(balanceSheetRows, {year.end})) {
        const qint64 code = platform::toInteger(r.at(0));
        writeOpening(db, QStringLiteral("QEL0014"), QStringLiteral("NACCODE"), code, opening,
                     applyClosingRule(TotalDebit(db, whole, code, NominalLedger),
                                      TotalCredit(db, whole, code, NominalLedger)));
    }
    tx.commit();
}

} // namespace tarvik::core::inline posting
