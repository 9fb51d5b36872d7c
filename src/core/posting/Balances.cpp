/*
 * Computes debit and credit totals of accounts and parties, and keeps the stored summaries that
 * make those totals cheap to read. A row dated at the year start holds the opening amounts, the
 * row dated at the year end (the running row) holds opening plus lines, and the month rows in
 * QEL0014M hold an account's lines alone. Postings add to these rows, while the rewrite functions
 * set them again from the lines. A writer takes the running row first and touches the month rows
 * after, so concurrent savers wait on one another instead of losing amounts. Readers choose
 * between stored rows and lines, whichever means less reading.
 */
#include "core/posting/Balances.h"

#include "core/posting/CustomerMonths.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/PostingSql.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::UserError;
using posting::unitsSum;
using posting::unitsToMoney;

namespace {

// The two sides are gross sums kept apart. Nothing is netted until a caller compares them, because
// the running rows store both sides.
struct DrCr {
    Money dr;
    Money cr;
};

// An unknown kind throws instead of falling back to parties, so a mistyped kind cannot read or
// write the wrong table.
bool isNominal(const QString &ledgerKind) {
    if (ledgerKind == NominalLedger)
        return true;
    if (ledgerKind == PartyLedger)
        return false;
    throw UserError(QStringLiteral("Unknown ledger kind \"%1\".").arg(ledgerKind));
}

// The opening row is the one dated exactly at the year start. A code without one counts as 0 and
// 0, which lets callers add the result without a test.
DrCr openingRow(const Db &db, const YearContext &year, bool nominal, qint64 code) {
    const QString sql =
        nominal
            ? QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND BDATE = ?")
            : QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND BDATE = ?");
    const auto r = db.row(sql, {code, year.start});
    if (!r)
        return {};
    return {r->money(QStringLiteral("DRAMT")), r->money(QStringLiteral("CRAMT"))};
}

// Columns are read by position, debit first and credit second, and must be in the units that
// unitsSum or unitsOf produce, not plain amounts.
DrCr sums(const Db &db, const QString &sql, const QVariantList &params) {
    const auto r = db.row(sql, params);
    if (!r)
        return {};
    return {unitsToMoney(r->at(0)), unitsToMoney(r->at(1))};
}

// Nominal lines of the account dated from..to (from invalid = no lower bound).
DrCr nominalMovements(const Db &db, const YearContext &year, qint64 code, const QDate &from,
                      const QDate &to, const QString &profitCentre = {}) {
    // Each optional condition is appended together with its parameter, so the placeholders and the
    // list stay in the same order. The opening row is not part of the result.
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE NACCODE = ? AND VRDATE <= ?")
                      .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                           year.table(QStringLiteral("QEL0013_")));
    QVariantList params{code, to};
    if (from.isValid()) {
        sql += QStringLiteral(" AND VRDATE >= ?");
        params << from;
    }
    if (!profitCentre.isEmpty()) {
        sql += QStringLiteral(" AND PCID = ?");
        params << profitCentre;
    }
    return sums(db, sql, params);
}

// A party's open items of the year in TACR and TACP: debits (AMOUNT > 0) and credits (AMOUNT < 0)
// both as positive sums.
DrCr partyMovements(const Db &db, const YearContext &year, qint64 code, const QDate &from,
                    const QDate &to, const QString &profitCentre = {}) {
    // The same condition text is placed in both halves of the union, which is why its parameters
    // are bound twice below. UNION ALL matters: a plain UNION would merge two items of equal
    // amount into one. Items of 500, -200 and -50 give debit 500 and credit 250.
    QString where = QStringLiteral("PRTYCODE = ? AND YEARID = ? AND VRDATE <= ?");
    QVariantList one{code, year.yearId, to};
    if (from.isValid()) {
        where += QStringLiteral(" AND VRDATE >= ?");
        one << from;
    }
    if (!profitCentre.isEmpty()) {
        where += QStringLiteral(" AND PCID = ?");
        one << profitCentre;
    }
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM (SELECT AMOUNT FROM TACR WHERE %3 UNION ALL "
                       "SELECT AMOUNT FROM TACP WHERE %3) items")
            .arg(unitsSum(QStringLiteral("CASE WHEN AMOUNT > 0 THEN AMOUNT ELSE 0 END")),
                 unitsSum(QStringLiteral("CASE WHEN AMOUNT < 0 THEN -AMOUNT ELSE 0 END")), where);
    return sums(db, sql, one + one);
}

// Opening row plus movements up to year.totalsTo(), which can fall before the year end. Code that
// stores a running row therefore passes year.wholeYear(), or the row would miss the later lines.
DrCr totals(const Db &db, const YearContext &year, qint64 code, const QString &ledgerKind) {
    const bool nominal = isNominal(ledgerKind);
    const DrCr open = openingRow(db, year, nominal, code);
    const DrCr moves = nominal ? nominalMovements(db, year, code, {}, year.totalsTo())
                               : partyMovements(db, year, code, {}, year.totalsTo());
    return {open.dr + moves.dr, open.cr + moves.cr};
}

// Movements only, without the opening row. The dates are tested before the ledger kind, so an
// invalid date gives zeros even for an unknown kind.
DrCr rangeTotals(const Db &db, const YearContext &year, qint64 code, const QString &ledgerKind,
                 const QDate &from, const QDate &to, const QString &profitCentre) {
    // An invalid lower date would drop the lower bound; no dates means no lines.
    if (!from.isValid() || !to.isValid())
        return {};
    return isNominal(ledgerKind) ? nominalMovements(db, year, code, from, to, profitCentre)
                                 : partyMovements(db, year, code, from, to, profitCentre);
}

// The comparison becomes part of the SQL text and cannot be bound as a parameter, so only these
// six operators pass. Surrounding blanks are dropped first: " <= " is accepted and returned as
// "<=".
QString checkedComparison(const QString &comparison) {
    static const QStringList allowed = {QStringLiteral("<"), QStringLiteral("<="),
                                        QStringLiteral("="), QStringLiteral(">="),
                                        QStringLiteral(">"), QStringLiteral("<>")};
    const QString c = comparison.trimmed();
    if (!allowed.contains(c))
        throw UserError(QStringLiteral("\"%1\" is not a date comparison.").arg(comparison));
    return c;
}

// An account's lines dated before `date` ("<") or up to it ("<="): the month rows of the months
// before its month and the lines of its month, so the read is bounded by one month of lines.
DrCr nominalBefore(const Db &db, const YearContext &year, qint64 code, const QDate &date,
                   const QString &op) {
    // For 15 July 2024 and "<", the month rows below 202407 are added to the lines from 1 July to
    // 14 July. The answer is right only while the month rows agree with the lines, so whatever
    // changes lines must move both.
    platform::dialect::checkYearId(year.yearId);
    const QString sql =
        QStringLiteral(
            "SELECT SUM(D), SUM(C) FROM (SELECT %1 AS D, %2 AS C FROM QEL0014M WHERE "
            "NACCODE = ? AND YEARID = ? AND YEARMONTH < ? UNION ALL SELECT %1, %2 FROM %3 "
            "WHERE NACCODE = ? AND VRDATE >= ? AND VRDATE %4 ?) T")
            .arg(unitsOf(QStringLiteral("DRAMT")), unitsOf(QStringLiteral("CRAMT")),
                 year.table(QStringLiteral("QEL0013_")), op);
    // Six values in two groups of three: code, year and month for the month rows, then code, first
    // of the month and date for the lines.
    return sums(
        db, sql,
        {code, year.yearId, monthKey(date), code, QDate(date.year(), date.month(), 1), date});
}

// Returns the difference of the two sides as a positive amount and names the larger side in
// balanceSide. When the sides are equal it returns zero and leaves balanceSide as the caller
// passed it.
Money balanceAsAt(const Db &db, const YearContext &year, bool nominal, qint64 code,
                  const QDate &date, const QString &comparison, bool withOpening,
                  QString &balanceSide) {
    const QString op = checkedComparison(comparison);
    DrCr total = withOpening ? openingRow(db, year, nominal, code) : DrCr{};
    DrCr moves;
    // Month rows can answer only "before" and "up to", and only for accounts. Other comparisons,
    // and parties in general, sum the year's lines directly. Party lines come from QEL0023_ here,
    // whereas totals() reads the open items in TACR and TACP.
    if (nominal && date.isValid() && (op == u"<" || op == u"<="))
        moves = nominalBefore(db, year, code, date, op);
    else
        moves = sums(
            db,
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND VRDATE %5 ?")
                .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                     year.table(nominal ? QStringLiteral("QEL0013_") : QStringLiteral("QEL0023_")),
                     nominal ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE"), op),
            {code, date});
    total.dr += moves.dr;
    total.cr += moves.cr;
    // An opening debit of 1000 with movements of 200 debit and 1500 credit makes 1200 against
    // 1500, so the result is 300 on side CR.
    if (total.cr < total.dr) {
        balanceSide = QStringLiteral("DR");
        return total.dr - total.cr;
    }
    if (total.cr > total.dr) {
        balanceSide = QStringLiteral("CR");
        return total.cr - total.dr;
    }
    return Money();
}

// Sums one column of the opening rows of the parties attached to a control account. With
// positiveOnly, a negative amount counts as nothing: rows of 300 and -50 give 300, otherwise 250.
// The column name goes into the SQL text, so callers pass fixed names only.
Money controlOpening(const Db &db, const YearContext &year, qint64 controlCode,
                     const QString &column, bool positiveOnly) {
    const QString amount =
        positiveOnly ? QStringLiteral("CASE WHEN B.%1 > 0 THEN B.%1 ELSE 0 END").arg(column)
                     : QStringLiteral("B.%1").arg(column);
    const QString sql =
        QStringLiteral("SELECT %1 FROM QEL0002 P INNER JOIN QEL0011 N ON P.NACCODE = N.NACCODE "
                       "INNER JOIN QEL0022 B ON P.PRTYCODE = B.PRTYCODE "
                       "WHERE B.BDATE = ? AND N.NACCODE = ?")
            .arg(unitsSum(amount));
    return unitsToMoney(db.scalar(sql, {year.start, controlCode}));
}

// Adds the parties' positive opening amounts to all their lines in the year's QEL0023_ table. No
// date limits the lines, so the result does not follow year.totalsTo().
Money controlRunning(const Db &db, const YearContext &year, qint64 controlCode,
                     const QString &column) {
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 L INNER JOIN QEL0002 P ON L.PRTYCODE = P.PRTYCODE "
                       "WHERE P.NACCODE = ?")
            .arg(unitsSum(QStringLiteral("L.") + column), year.table(QStringLiteral("QEL0023_")));
    return controlOpening(db, year, controlCode, column, true) +
           unitsToMoney(db.scalar(sql, {controlCode}));
}

// Rows of (NACCODE, debit units, credit units) into a map, adding up repeated codes.
AccountTotalsMap totalsMap(const Db &db, const QString &sql, const QVariantList &params) {
    // The map's [] starts a code at zero on first sight. A code the query does not return is
    // absent from the map, and the caller has to read that as no totals.
    AccountTotalsMap out;
    db.forEach(sql, params, [&](const Row &r) {
        AccountTotals &t = out[platform::toInteger(r.at(0))];
        t.debit += unitsToMoney(r.at(1));
        t.credit += unitsToMoney(r.at(2));
        return true;
    });
    return out;
}

// The running rows, or the year-start row of an account that has no running row yet.
QString runningRows() {
    // The dates are bound as year end, year start, year end. A running row already contains the
    // opening amounts, so without NOT EXISTS an account having both rows would count its opening
    // twice.
    return QStringLiteral(
               "SELECT NACCODE, %1 AS D, %2 AS C FROM QEL0014 WHERE BDATE = ? UNION ALL "
               "SELECT S.NACCODE, %3, %4 FROM QEL0014 S WHERE S.BDATE = ? AND NOT EXISTS "
               "(SELECT 1 FROM QEL0014 R WHERE R.NACCODE = S.NACCODE AND R.BDATE = ?)")
        .arg(unitsOf(QStringLiteral("DRAMT")), unitsOf(QStringLiteral("CRAMT")),
             unitsOf(QStringLiteral("S.DRAMT")), unitsOf(QStringLiteral("S.CRAMT")));
}

// Sets the running row of an account, already locked, and its month rows to its lines.
void rewriteNominalRunningRow(const Db &db, const YearContext &year, qint64 code) {
    // The condition names one account, so the map has one entry or none. With no lines the
    // movements are zero: the running row falls back to the opening amounts and no month row
    // remains.
    const AccountMonthMoves lines =
        linesByMonth(db, year.table(QStringLiteral("QEL0013_")),
                     QStringLiteral("NACCODE = ? AND VRDATE <= ?"), {code, year.end});
    const MonthMoves months = lines.empty() ? MonthMoves{} : lines.begin()->second;
    const auto [dr, cr] = months.total();
    const DrCr open = openingRow(db, year, true, code);
    // A bare UPDATE does nothing when the row is missing. rewriteRunning() makes and takes the row
    // before it calls this function.
    db.exec(
        QStringLiteral("UPDATE QEL0014 SET DRAMT = ?, CRAMT = ? WHERE NACCODE = ? AND BDATE = ?"),
        {(open.dr + dr).toVariant(), (open.cr + cr).toVariant(), code, year.end});
    // addToMonthRows() adds to what is stored, so the old month rows have to go first or each
    // month would be counted twice.
    db.exec(QStringLiteral("DELETE FROM QEL0014M WHERE NACCODE = ? AND YEARID = ?"),
            {code, year.yearId});
    addToMonthRows(db, year, {{code, months}});
}

// Adds to the running row of an account or party; false when the row was missing and has been
// rewritten from the lines instead.
bool addToRunning(const Db &db, const YearContext &year, bool nominal, qint64 code,
                  const Money &debit, const Money &credit) {
    const QString table = nominal ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022");
    const QString key = nominal ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE");
    // One statement takes the row's lock and adds to its latest committed amounts while they
    // stay inside the range of amounts; ROUND keeps SQLite's stored double on the exact decimal.
    // A number, not text: SQLite orders any number before any text.
    const QVariant limit = qint64(Money::MaxUnits / 10000);
    // A side with nothing to add is left out: most rows move on one side only, and each rounding
    // costs SQLite a formatted number and its reading back.
    enum Sides { Both, DebitOnly, CreditOnly };
    // The statement texts are built once, on the first call, and then picked by ledger and by
    // side, since this runs for every row a posting moves.
    static const auto statements = [] {
        // The range test sits in the WHERE clause, so a total that would grow too large leaves the
        // row unchanged and reports no row updated. That case then takes the slower path further
        // down.
        const QString both = QStringLiteral(
            "UPDATE %1 SET DRAMT = ROUND(DRAMT + ?, 4), CRAMT = ROUND(CRAMT + ?, 4) WHERE %2 = ? "
            "AND BDATE = ? AND ABS(DRAMT + ?) < ? AND ABS(CRAMT + ?) < ?");
        const QString one = QStringLiteral("UPDATE %1 SET %3 = ROUND(%3 + ?, 4) WHERE %2 = ? AND "
                                           "BDATE = ? AND ABS(%3 + ?) < ?");
        std::array<std::array<QString, 3>, 2> texts; // [of accounts][sides]
        for (const bool ofAccounts : {false, true}) {
            const QString rows = ofAccounts ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022");
            const QString codes =
                ofAccounts ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE");
            texts[ofAccounts][Both] = both.arg(rows, codes);
            texts[ofAccounts][DebitOnly] = one.arg(rows, codes, QStringLiteral("DRAMT"));
            texts[ofAccounts][CreditOnly] = one.arg(rows, codes, QStringLiteral("CRAMT"));
        }
        return texts;
    }();
    // When both amounts are zero this picks DebitOnly. The statement then adds 0, which still
    // takes the row's lock and still shows whether the row exists.
    const Sides sides = credit.isZero() ? DebitOnly : debit.isZero() ? CreditOnly : Both;
    QVariantList values;
    if (sides == Both) {
        const QVariant debitValue = debit.toVariant();
        const QVariant creditValue = credit.toVariant();
        // The amounts appear twice, first to be added and again for the range test, in the order
        // of the placeholders in the text.
        values = {debitValue, creditValue, code, year.end, debitValue, limit, creditValue, limit};
    } else {
        const QVariant amount = (sides == DebitOnly ? debit : credit).toVariant();
        values = {amount, code, year.end, amount, limit};
    }
    const int added = db.exec(statements[nominal][sides], values);
    if (added > 0)
        return true;
    // No running row yet, or a total beyond the range: the row is locked and read, and the
    // addition below refuses a total beyond the range.
    const auto current = db.row(QStringLiteral("UPDATE %1 SET FLAG1 = FLAG1 WHERE %2 = ? AND "
                                               "BDATE = ? RETURNING DRAMT, CRAMT")
                                    .arg(table, key),
                                {code, year.end});
    // The rewrite reads the stored lines, so the movement being added counts only if its lines
    // were written beforehand. The result false tells the caller that month rows were rewritten
    // too and must not be added to again.
    if (!current) {
        RewriteRunningRow(db, year, nominal ? NominalLedger : PartyLedger, code);
        return false;
    }
    // Reading and then writing back is sound here because the UPDATE above holds the row's lock.
    // The lock lasts as long as the transaction, so this path relies on the caller having one
    // open.
    const Money dr = current->money(QStringLiteral("DRAMT")) + debit;
    const Money cr = current->money(QStringLiteral("CRAMT")) + credit;
    db.exec(QStringLiteral("UPDATE %1 SET DRAMT = ?, CRAMT = ? WHERE %2 = ? AND BDATE = ?")
                .arg(table, key),
            {dr.toVariant(), cr.toVariant(), code, year.end});
    return true;
}

} // namespace

// SQLite keeps a date as its ISO text, and Qt's PostgreSQL driver opens every connection with
// the ISO date style.
QString monthOf(const QString &column) {
    // Characters 1 to 4 and 6 to 7 of the date text are joined, so 2024-07-15 becomes 202407. The
    // result has to equal monthKey(), because the stored month rows are compared with both.
    return QStringLiteral("CAST(SUBSTR(CAST(%1 AS TEXT), 1, 4) || SUBSTR(CAST(%1 AS TEXT), 6, 2) "
                          "AS INTEGER)")
        .arg(column);
}

// A month seen for the first time starts from zero on both sides. Amounts may be negative, which
// is how a movement is taken back.
void MonthMoves::add(int month, const Money &debit, const Money &credit) {
    auto &m = months[month];
    m.first += debit;
    m.second += credit;
}

// A negative sign subtracts the other movements; zero or any positive sign adds them. Months that
// cancel out stay in the map with zero amounts.
void MonthMoves::add(const MonthMoves &other, int sign) {
    for (const auto &[month, m] : other.months)
        add(month, sign < 0 ? -m.first : m.first, sign < 0 ? -m.second : m.second);
}

std::pair<Money, Money> MonthMoves::total() const {
    std::pair<Money, Money> sum;
    for (const auto &[month, m] : months) {
        sum.first += m.first;
        sum.second += m.second;
    }
    return sum;
}

// 15 July 2024 gives 202407. As the year comes first, the numbers sort in date order across a
// change of year, which the YEARMONTH < ? test in nominalBefore() needs.
int monthKey(const QDate &date) {
    return date.year() * 100 + date.month();
}

// The database does the grouping, so one row arrives for each account and month. Accounts without
// matching lines are absent from the result. Both `lines` and `where` go into the SQL text, and
// only the values of `where` are bound.
AccountMonthMoves linesByMonth(const Db &db, const QString &lines, const QString &where,
                               const QVariantList &params) {
    AccountMonthMoves moves;
    const QString month = monthOf(QStringLiteral("VRDATE"));
    db.forEach(QStringLiteral("SELECT NACCODE, %1, %2, %3 FROM %4 WHERE %5 GROUP BY NACCODE, %1")
                   .arg(month, unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                        lines, where),
               params, [&](const Row &r) {
                   moves[platform::toInteger(r.at(0))].add(int(platform::toInteger(r.at(1))),
                                                           unitsToMoney(r.at(2)),
                                                           unitsToMoney(r.at(3)));
                   return true;
               });
    return moves;
}

// Moves the running row only. On true the caller still has to add the same movements to the month
// rows; on false they were rewritten along with the running row.
bool addLinesToRunningRow(const Db &db, const YearContext &year, qint64 code,
                          const MonthMoves &moves) {
    const auto [debit, credit] = moves.total();
    return addToRunning(db, year, true, code, debit, credit);
}

// Adds to the stored months and never clears them, so code that rebuilds deletes the old rows
// first. The running row is not touched here and must be moved by the caller.
void addToMonthRows(const Db &db, const YearContext &year, const AccountMonthMoves &moves) {
    platform::dialect::checkYearId(year.yearId);
    std::vector<QVariantList> rows;
    for (const auto &[code, account] : moves)
        for (const auto &[month, m] : account.months)
            rows.push_back({code, year.yearId, month, m.first.toVariant(), m.second.toVariant()});
    // Each key once per statement (the map's), as PostgreSQL asks of one upsert.
    static const RunningRowsAdder monthRows(QStringLiteral("QEL0014M"),
                                            {"NACCODE", "YEARID", "YEARMONTH"},
                                            {{"DRAMT", 4}, {"CRAMT", 4}});
    monthRows.add(db, rows);
}

// Running rows come first, so each account's row is held before its months change. An account
// whose row was missing is left out of `waiting`: the rewrite has already put, say, a new line of
// 500 into its month, and adding it again would make 1000.
void AddLinesToRunningRows(const Db &db, const YearContext &year, const AccountMonthMoves &moves) {
    AccountMonthMoves waiting;
    for (const auto &[code, m] : moves)
        if (addLinesToRunningRow(db, year, code, m))
            waiting.emplace(code, m);
    addToMonthRows(db, year, waiting);
}

// Deleting and refilling share one transaction, so other connections do not see a year without its
// months. Running rows stay as they are, and lines dated after the year end are left out, as they
// are in the running rows.
void RebuildMonthRows(const Db &db, const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM QEL0014M WHERE YEARID = ?"), {year.yearId});
    // The lines are summed completely before the loop starts. Each account is then written by a
    // statement of its own, which keeps the statements small.
    for (const auto &[code, m] : linesByMonth(db, year.table(QStringLiteral("QEL0013_")),
                                              QStringLiteral("VRDATE <= ?"), {year.end}))
        addToMonthRows(db, year, {{code, m}});
    tx.commit();
}

// Totals of every account up to year.totalsTo(), reached by one of three routes: running rows
// alone, opening rows plus the lines so far, or running rows less the later lines. The lines are
// the costly part, so the shorter stretch of days is the one read.
AccountTotalsMap AllNominalTotals(const Db &db, const YearContext &year) {
    const QDate to = year.totalsTo();
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    const QString dr = unitsSum(QStringLiteral("DRAMT")), cr = unitsSum(QStringLiteral("CRAMT"));
    const QVariantList running{year.end, year.start, year.end};
    // From the year end onwards the running rows already are the answer and no line is read.
    if (to >= year.end)
        return totalsMap(db,
                         QStringLiteral("SELECT NACCODE, SUM(D), SUM(C) FROM (%1) T GROUP BY "
                                        "NACCODE")
                             .arg(runningRows()),
                         running);
    // The lines are summed from the account index alone, whatever the date range.
    const QString date = platform::dialect::unindexed(db, QStringLiteral("VRDATE"));
    // For a year from 1 April to 31 March without a leap day, 30 June lies 90 days from the start
    // and 274 from the end, so the lines are added forwards. 31 January lies 305 days in and 59
    // from the end, so the later lines are subtracted instead.
    if (year.start.daysTo(to) <= to.daysTo(year.end))
        return totalsMap(
            db,
            QStringLiteral("SELECT NACCODE, SUM(D), SUM(C) FROM (SELECT NACCODE, %1 AS D, %2 AS C "
                           "FROM QEL0014 WHERE BDATE = ? UNION ALL SELECT NACCODE, %3, %4 FROM %5 "
                           "WHERE %6 <= ? GROUP BY NACCODE) T GROUP BY NACCODE")
                .arg(unitsOf(QStringLiteral("DRAMT")), unitsOf(QStringLiteral("CRAMT")), dr, cr,
                     lines, date),
            {year.start, to});
    // The lines after the date are negated and summed with the running rows: a running debit of
    // 1000 with 150 dated later leaves 850. The three dates of runningRows() are bound first and
    // the cut-off date last, in the order of the text.
    return totalsMap(db,
                     QStringLiteral("SELECT NACCODE, SUM(D), SUM(C) FROM (%1 UNION ALL SELECT "
                                    "NACCODE, -%2, -%3 FROM %4 WHERE %5 > ? GROUP BY NACCODE) "
                                    "T GROUP BY NACCODE")
                         .arg(runningRows(), dr, cr, lines, date),
                     running + QVariantList{to});
}

// Both dates are inclusive, opening amounts are left out, and an empty profit centre means no
// filter on PCID. Accounts without lines in the range are absent from the map.
AccountTotalsMap AllNominalTotalsInRange(const Db &db, const YearContext &year, const QDate &from,
                                         const QDate &to, const QString &profitCentre) {
    if (!from.isValid() || !to.isValid())
        return {};
    // From the account index alone: a date range's estimate cannot tell a day from the year.
    const QString date = platform::dialect::unindexed(db, QStringLiteral("VRDATE"));
    QString sql = QStringLiteral("SELECT NACCODE, %1, %2 FROM %3 WHERE %4 >= ? AND %4 <= ?")
                      .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                           year.table(QStringLiteral("QEL0013_")), date);
    QVariantList params{from, to};
    if (!profitCentre.isEmpty()) {
        sql += QStringLiteral(" AND PCID = ?");
        params << profitCentre;
    }
    return totalsMap(db, sql + QStringLiteral(" GROUP BY NACCODE"), params);
}

// Both sides are computed and one is discarded, so asking for debit and credit separately reads
// the data twice. For many accounts AllNominalTotals() does the work in one query.
Money TotalDebit(const Db &db, const YearContext &year, qint64 code, const QString &ledgerKind) {
    return totals(db, year, code, ledgerKind).dr;
}

Money TotalCredit(const Db &db, const YearContext &year, qint64 code, const QString &ledgerKind) {
    return totals(db, year, code, ledgerKind).cr;
}

Money TotalDebitInRange(const Db &db, const YearContext &year, qint64 code,
                        const QString &ledgerKind, const QDate &from, const QDate &to,
                        const QString &profitCentre) {
    return rangeTotals(db, year, code, ledgerKind, from, to, profitCentre).dr;
}

Money TotalCreditInRange(const Db &db, const YearContext &year, qint64 code,
                         const QString &ledgerKind, const QDate &from, const QDate &to,
                         const QString &profitCentre) {
    return rangeTotals(db, year, code, ledgerKind, from, to, profitCentre).cr;
}

Money NominalBalanceAsAt(const Db &db, const YearContext &year, qint64 code, const QDate &date,
                         const QString &comparison, bool withOpening, QString &balanceSide) {
    return balanceAsAt(db, year, true, code, date, comparison, withOpening, balanceSide);
}

Money PartyBalanceAsAt(const Db &db, const YearContext &year, qint64 code, const QDate &date,
                       const QString &comparison, bool withOpening, QString &balanceSide) {
    return balanceAsAt(db, year, false, code, date, comparison, withOpening, balanceSide);
}

// Counts negative opening amounts as they stand, unlike ControlAccountDebit(), which leaves them
// out of its opening part. The two figures can therefore differ even before any line is posted.
Money ControlAccountOpeningDebit(const Db &db, const YearContext &year, qint64 controlCode) {
    return controlOpening(db, year, controlCode, QStringLiteral("DRAMT"), false);
}

Money ControlAccountOpeningCredit(const Db &db, const YearContext &year, qint64 controlCode) {
    return controlOpening(db, year, controlCode, QStringLiteral("CRAMT"), false);
}

Money ControlAccountDebit(const Db &db, const YearContext &year, qint64 controlCode) {
    return controlRunning(db, year, controlCode, QStringLiteral("DRAMT"));
}

Money ControlAccountCredit(const Db &db, const YearContext &year, qint64 controlCode) {
    return controlRunning(db, year, controlCode, QStringLiteral("CRAMT"));
}

namespace {

// Running rows of accounts (QEL0014) or parties (QEL0022) written a batch a statement, each row
// (year end, code, debit, credit): `Take` only takes the rows, making those missing with nothing;
// `Set` sets their amounts.
enum class RunningWrite { Take, Set };
// A code may appear only once in `rows`, because PostgreSQL refuses an upsert that would change
// the same row twice in one statement.
void writeRunningRows(const Db &db, bool nominal, RunningWrite how,
                      const std::vector<QVariantList> &rows) {
    const auto insert = [](const char *table, const char *key, const char *flags, bool set) {
        // The names are split at blanks to give the column list. The flag names must match the
        // zeros and ones appended to each row below, in number and in order.
        QStringList columns = QString::fromLatin1("BDATE %1 DRAMT CRAMT %2")
                                  .arg(QLatin1String(key), QLatin1String(flags))
                                  .split(u' ');
        // Setting FLAG1 to its own value changes nothing but still locks the existing row, which
        // DO NOTHING would not do. Neither form alters the flags of a row that already exists.
        return platform::RowInsert(
            columns, QStringLiteral("ON CONFLICT (%1, BDATE) DO UPDATE SET %2")
                         .arg(QLatin1String(key),
                              set ? QStringLiteral("DRAMT = excluded.DRAMT, CRAMT = excluded.CRAMT")
                                  : QStringLiteral("FLAG1 = %1.FLAG1").arg(QLatin1String(table))));
    };
    // Indexed by nominal and then by whether amounts are set, so parties and Take come first in
    // their dimension.
    static const platform::RowInsert inserts[2][2] = {
        {insert("QEL0022", "PRTYCODE", "FLAG1 FLAG2", false),
         insert("QEL0022", "PRTYCODE", "FLAG1 FLAG2", true)},
        {insert("QEL0014", "NACCODE", "FLAG1 FLAG2 EXTRA1 EXTRA2", false),
         insert("QEL0014", "NACCODE", "FLAG1 FLAG2 EXTRA1 EXTRA2", true)}};
    // A party's row is made with FLAG1 1, an account's with 0; both keep theirs after.
    const QVariantList flags = nominal ? QVariantList{0, 0, 0, 0} : QVariantList{1, 0};
    std::vector<QVariantList> full;
    full.reserve(rows.size());
    for (const QVariantList &r : rows)
        full.push_back(r + flags);
    inserts[nominal][how == RunningWrite::Set].run(
        db, nominal ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022"), full);
}

// RewriteRunningRow, a party's month rows left to the caller when not `withMonths`.
void rewriteRunning(const Db &db, const YearContext &year, const QString &ledgerKind, qint64 code,
                    bool withMonths) {
    // The kind and the year id are checked before the first write, so a wrong argument leaves no
    // empty running row behind. For accounts `withMonths` has no effect: their months are always
    // rewritten.
    const bool nominal = isNominal(ledgerKind);
    platform::dialect::checkYearId(year.yearId);
    // Taking the row first makes a concurrent posting wait here, and the sums below then see
    // its lines.
    writeRunningRows(db, nominal, RunningWrite::Take, {{year.end, code, 0, 0}});
    if (nominal) {
        rewriteNominalRunningRow(db, year, code);
        return;
    }
    // wholeYear() makes the sum run to the end of the year even when `year` itself stops earlier,
    // because the running row stands for the full year.
    const DrCr t = totals(db, year.wholeYear(), code, ledgerKind);
    db.exec(QStringLiteral("UPDATE QEL0022 SET DRAMT = ?, CRAMT = ? WHERE PRTYCODE = ? AND "
                           "BDATE = ?"),
            {t.dr.toVariant(), t.cr.toVariant(), code, year.end});
    if (withMonths)
        rewriteCustomerMonths(db, year, code);
}

} // namespace

void RewriteRunningRow(const Db &db, const YearContext &year, const QString &ledgerKind,
                       qint64 code) {
    rewriteRunning(db, year, ledgerKind, code, true);
}

// Used when the caller knows what moved: the running row is summed afresh, but the party's months
// receive only the changes in `moved` instead of being rebuilt.
void RewritePartyRunningRow(const Db &db, const YearContext &year, qint64 code,
                            const CustomerMonthMoves &moved) {
    rewriteRunning(db, year, PartyLedger, code, false);
    moved.apply(db, year);
}

// For an account the month rows do not follow when this returns true. A caller with dated lines
// uses AddLinesToRunningRows(), which moves both.
bool AddToRunningRow(const Db &db, const YearContext &year, const QString &ledgerKind, qint64 code,
                     const Money &debit, const Money &credit) {
    return addToRunning(db, year, isNominal(ledgerKind), code, debit, credit);
}

// Takes the first column of each row and keeps the statement's order and any repeated codes.
// rewriteRunningRows() copes with repeats.
std::vector<qint64> codeList(const Db &db, const QString &sql, const QVariantList &params) {
    std::vector<qint64> codes;
    for (const Row &r : db.rows(sql, params))
        codes.push_back(platform::toInteger(r.at(0)));
    return codes;
}

namespace {

// The running rows of the listed accounts (with their month rows) or parties set to their
// opening rows and the year's lines or open items. The rows are taken first, in code order (made
// where missing), so that a save moving one has committed its lines or waits; then each source is
// read once for every code, summed as it is read (an account's lines by day from its index, so
// nothing is sorted), and the rows are written a batch of codes a statement. done(n) follows the
// n-th code as listed; a code listed twice is written once.
void rewriteRunningRowsOf(const Db &db, const YearContext &year, bool nominal,
                          const std::vector<qint64> &codes, const std::function<void(int)> &done) {
    // Two runs that take shared rows in the same code order cannot each hold a row the other is
    // waiting for. Repeats are removed because one upsert may not touch a row twice. The caller's
    // own order is kept in `codes` for the progress reports.
    std::vector<qint64> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Limits the placeholders of one statement: 1000 codes are handled as 400, 400 and 200.
    constexpr size_t batch = 400;
    std::vector<QVariantList> rows;
    for (size_t first = 0; first < sorted.size(); first += batch) {
        rows.clear();
        for (size_t i = first; i < std::min(sorted.size(), first + batch); ++i)
            rows.push_back({year.end, sorted[i], 0, 0});
        writeRunningRows(db, nominal, RunningWrite::Take, rows);
    }
    // The line query below reads every account, but only listed ones may enter `months`. The old
    // month rows are deleted for listed codes alone, so adding the others would double theirs.
    const std::unordered_set<qint64> listed(sorted.begin(), sorted.end());
    // May also hold codes nobody listed, since each source is read whole. They do no harm, as the
    // writing loop looks up listed codes only.
    std::unordered_map<qint64, DrCr> totals;
    db.forEachValues(QStringLiteral("SELECT %1, DRAMT, CRAMT FROM %2 WHERE BDATE = ?")
                         .arg(nominal ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE"),
                              nominal ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022")),
                     {year.start}, [&](const Db::Values &r) {
                         DrCr &t = totals[r.integer(0)];
                         t.dr += r.money(1);
                         t.cr += r.money(2);
                         return true;
                     });
    AccountMonthMoves months;
    if (nominal) {
        // Grouping by the plain date lets the database follow its index, and the days are folded
        // into months here. Grouping by a computed month would need a sort.
        db.forEachValues(
            QStringLiteral("SELECT NACCODE, VRDATE, %1, %2 FROM %3 WHERE VRDATE <= ? GROUP BY "
                           "NACCODE, VRDATE")
                .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                     year.table(QStringLiteral("QEL0013_"))),
            {year.end}, [&](const Db::Values &r) {
                if (const qint64 code = r.integer(0); listed.count(code))
                    months[code].add(monthKey(r.date(1)), unitsToMoney(r.value(2)),
                                     unitsToMoney(r.value(3)));
                return true;
            });
        // Opening amounts go into `totals` but never into `months`, since a month row stands for
        // lines only.
        for (const auto &[code, m] : months) {
            const auto [dr, cr] = m.total();
            DrCr &t = totals[code];
            t.dr += dr;
            t.cr += cr;
        }
    } else {
        // A party's items are spread over two tables, so the second pass adds to what the first
        // one left. A positive AMOUNT is a debit and a negative one a credit, the same split as in
        // partyMovements().
        for (const char *items : {"TACR", "TACP"})
            db.forEachValues(
                QStringLiteral("SELECT PRTYCODE, %1, %2 FROM %3 WHERE YEARID = ? AND VRDATE <= ? "
                               "GROUP BY PRTYCODE")
                    .arg(unitsSum(QStringLiteral("CASE WHEN AMOUNT > 0 THEN AMOUNT ELSE 0 END")),
                         unitsSum(QStringLiteral("CASE WHEN AMOUNT < 0 THEN -AMOUNT ELSE 0 END")),
                         QLatin1String(items)),
                {year.yearId, year.totalsTo()}, [&](const Db::Values &r) {
                    DrCr &t = totals[r.integer(0)];
                    t.dr += unitsToMoney(r.value(1));
                    t.cr += unitsToMoney(r.value(2));
                    return true;
                });
    }
    if (nominal) {
        for (size_t first = 0; first < sorted.size(); first += batch) {
            const size_t count = std::min(batch, sorted.size() - first);
            // The year id is bound first and the codes follow, as in the statement text.
            QVariantList keys{year.yearId};
            for (size_t i = first; i < first + count; ++i)
                keys << sorted[i];
            db.exec(QStringLiteral("DELETE FROM QEL0014M WHERE YEARID = ? AND NACCODE IN (%1)")
                        .arg(platform::placeholders(qsizetype(count))),
                    keys);
        }
        // This has to follow all the deletes, as it adds to whatever rows are still there.
        addToMonthRows(db, year, months);
    }
    std::unordered_set<qint64> written;
    int n = 0;
    // Counts the listed codes, repeats included, that have not been reported yet. For codes 5, 7,
    // 5 two rows are written, yet done is called with 1, 2 and 3.
    int pending = 0;
    // Reports a code only after the statement that writes its row, so progress never runs ahead of
    // the work. An empty `done` is allowed, and the count is still cleared.
    const auto flush = [&] {
        writeRunningRows(db, nominal, RunningWrite::Set, rows);
        rows.clear();
        for (; pending > 0; --pending)
            if (done)
                done(++n);
    };
    rows.clear();
    for (const qint64 code : codes) {
        if (written.insert(code).second) {
            const auto t = totals.find(code);
            // A code with neither an opening row nor lines is set to zero, which also clears
            // amounts left over in its running row.
            const DrCr sum = t == totals.end() ? DrCr{} : t->second;
            rows.push_back({year.end, code, sum.dr.toVariant(), sum.cr.toVariant()});
        }
        ++pending;
        if (rows.size() == batch)
            flush();
    }
    // Writes the last, partly filled batch and reports repeats that followed the last full one.
    flush();
}

} // namespace

// All codes are rewritten in one transaction, so a failure halfway leaves the earlier amounts
// standing. The calls of `done` come before the commit and do not yet mean that the rows are
// stored.
void rewriteRunningRows(const Db &db, const YearContext &year, const QString &ledgerKind,
                        const std::vector<qint64> &codes, const std::function<void(int)> &done) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    rewriteRunningRowsOf(db, year.wholeYear(), isNominal(ledgerKind), codes, done);
    tx.commit();
}

qint64 PostOpeningBalanceVoucher(const Db &db, const YearContext &year, qint64 account,
                                 qint64 group, const QString &side, const Money &amount) {
    const qint64 elevenGroup = platform::toInteger(
        db.scalar(QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = 11")));
    // The number is drawn before the side is examined. A side other than exactly "Dr" or "Cr"
    // returns that number with no voucher posted, and a number series that yields nothing gives 0.
    const qint64 number = GetNextNumber(db, year, QStringLiteral("OPBALVRNO")).value_or(0);
    const bool debit = side == QLatin1String("Dr");
    if (!debit && side != QLatin1String("Cr"))
        return number;
    VoucherHeader header;
    // The voucher is dated on the first day of the year, so its lines fall inside the year's date
    // range.
    header.vrdate = year.start;
    header.vrno = number;
    header.vrtype = 20;
    header.vrref = QStringLiteral("Op");
    PostingSession session(db, year, header);
    const QString narr = QStringLiteral("Opening Balance");
    VoucherLine own{.naccode = account,
                    .narr = narr,
                    .acgrpcode = group,
                    .crncycode = 1,
                    .crncyamt = Money::fromWhole(1)};
    // The counter line goes to account 11 with the same amount on the opposite side. For "Dr" and
    // 500, the account is debited 500 and account 11 is credited 500, so the voucher balances.
    VoucherLine other{.naccode = 11,
                      .narr = narr,
                      .acgrpcode = elevenGroup,
                      .crncycode = 1,
                      .crncyamt = Money::fromWhole(1)};
    (debit ? own.debit : own.credit) = amount;
    (debit ? other.credit : other.debit) = amount;
    session.addLine(own);
    session.addLine(other);
    session.post();
    return number;
}

// The sign depends on whether the code is 1. With debits of 800 and credits of 300, code 1 gives
// 800 for side 1, -300 for side 2 and 0 for any other side. Every other code gives -300, 800 and
// the net 500.
platform::Money SignedAccountTotal(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QString &ledgerKind, int side) {
    const bool cash = code == 1;
    if (side == 1)
        return cash ? TotalDebit(db, year, code, ledgerKind)
                    : -TotalCredit(db, year, code, ledgerKind);
    if (side == 2)
        return cash ? -TotalCredit(db, year, code, ledgerKind)
                    : TotalDebit(db, year, code, ledgerKind);
    if (cash)
        return {};
    return TotalDebit(db, year, code, ledgerKind) - TotalCredit(db, year, code, ledgerKind);
}

} // namespace tarvik::core::inline posting
