/*
 * Sums debits and credits in the database and turns each result row into one grid row. The
 * register adds the period's lines per account group; the schedule takes one group and adds per
 * nominal account, or per party for debtors and creditors. Both read the year's own line tables,
 * whose names come from YearContext, and convert the summed units to Money row by row. They share
 * one row layout, with the code kept in cell 5.
 */
#include "reports/books/Schedules.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"

namespace tarvik::reports::books {

using core::posting::unitsSum;
using core::posting::unitsToMoney;
using platform::Db;
using platform::Money;
using platform::Row;

namespace {

// Both builders fill cells from 0 to 5 only; the rest stay empty strings, so blank and filled rows
// have the same width.
constexpr int ScheduleColumns = 9;

BookRow emptyRow() {
    return {BookRowKind::Blank, QStringList(ScheduleColumns, QString())};
}

} // namespace

// The headings cover cells 0 to 4; the group code in cell 5 gets none.
QString registerFormat() {
    return QStringLiteral("<Schedule Name%1|>Debit%2|>Credit%3|>Balance%4|^Type           ")
        .arg(QString(86, QLatin1Char(' ')), QString(32, QLatin1Char(' ')),
             QString(29, QLatin1Char(' ')), QString(25, QLatin1Char(' ')));
}

QString scheduleFormat() {
    return QStringLiteral("<Account Name%1|>Debit%2|>Credit%3|>Balance%4|^Type      ")
        .arg(QString(98, QLatin1Char(' ')), QString(23, QLatin1Char(' ')),
             QString(22, QLatin1Char(' ')), QString(18, QLatin1Char(' ')));
}

Book buildScheduleRegister(const Db &db, const core::YearContext &year,
                           const RegisterRequest &request) {
    Book book;
    book.format = registerFormat();
    book.title = QStringLiteral("Schedule Register");
    // Summed per group first, so the covering index on (ACGRPCODE, VRDATE, DRAMT, CRAMT) serves
    // the whole sum; the group names join the few result rows.
    const QString sql =
        QStringLiteral("SELECT G.ACGRPCODE, G.ACGRPNAME, S.DR, S.CR FROM (SELECT ACGRPCODE, "
                       "%1 AS DR, %2 AS CR FROM %3 WHERE VRDATE BETWEEN ? AND ? GROUP BY "
                       "ACGRPCODE) S INNER JOIN QEL0010 G ON G.ACGRPCODE = S.ACGRPCODE "
                       "ORDER BY G.ACGRPNAME, G.ACGRPCODE")
            .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")),
                 year.table(QStringLiteral("QEL0013_")));
    // Both dates count, since BETWEEN includes its ends. A group without lines in the period has
    // no row in S, so the inner join leaves it out.
    db.forEach(sql, {request.from, request.to}, [&](const Row &row) {
        const Money dr = unitsToMoney(row.value(QStringLiteral("DR")));
        const Money cr = unitsToMoney(row.value(QStringLiteral("CR")));
        QStringList c(ScheduleColumns, QString());
        c[0] = row.text(QStringLiteral("ACGRPNAME"));
        c[1] = dr.toPlainText();
        c[2] = cr.toPlainText();
        c[3] = (dr - cr).abs().toPlainText();
        // Cell 3 drops the sign and this cell carries it: debit 500 and credit 800 give 300 and
        // "[CR]". Equal sums also read "[CR]".
        c[4] = dr - cr > Money() ? QStringLiteral("[DR]") : QStringLiteral("[CR]");
        c[5] = QString::number(row.integer(QStringLiteral("ACGRPCODE")));
        book.rows.push_back({BookRowKind::Plain, c});
        return true;
    });
    if (!book.rows.empty())
        book.period = QStringLiteral(" From '") + platform::dates::toDisplay(request.from) +
                      QStringLiteral("' To '") + platform::dates::toDisplay(request.to) +
                      QStringLiteral("'  ");
    return book;
}

Book buildSchedule(const Db &db, const core::YearContext &year, const ScheduleRequest &request) {
    Book book;
    book.format = scheduleFormat();
    book.title = QStringLiteral("Schedule Register");
    book.period = QStringLiteral("From  ") + platform::dates::toDisplay(request.from) +
                  QStringLiteral("  To  ") + platform::dates::toDisplay(request.to);
    // This choice sets table, column names and key together, because the SQL below is one text for
    // both cases and needs them to match.
    const bool parties = request.group == DebtorsGroup || request.group == CreditorsGroup;
    QString list, code, name, balances, lines;
    QVariant key;
    if (parties) {
        const qint64 control = request.group == DebtorsGroup ? 2 : 3;
        const QString table = control == 2 && request.extCustomer ? QStringLiteral("CQEL0002")
                                                                  : QStringLiteral("QEL0002");
        code = QStringLiteral("PRTYCODE");
        name = QStringLiteral("PRTYNAME");
        list = QStringLiteral("SELECT PRTYCODE, PRTYNAME FROM ") + table +
               QStringLiteral(" WHERE NACCODE = ?");
        key = control;
        balances = QStringLiteral("QEL0022");
        lines = year.table(QStringLiteral("QEL0023_"));
    } else {
        code = QStringLiteral("NACCODE");
        name = QStringLiteral("NANAME");
        list = QStringLiteral("SELECT NACCODE, NANAME FROM QEL0011 WHERE ACGRPCODE = ?");
        key = request.group;
        balances = QStringLiteral("QEL0014");
        lines = year.table(QStringLiteral("QEL0013_"));
    }
    // Opening rows (when asked) and the period's lines summed per code in one pass, joined to
    // the accounts so that an account without figures is listed too.
    QString sums = QStringLiteral("SELECT %1 AS CODE, DRAMT, CRAMT FROM %2 WHERE VRDATE BETWEEN "
                                  "? AND ? AND %1 IN (SELECT %1 FROM (%3) K)")
                       .arg(code, lines, list);
    // Values follow the question marks in text order. The account list is written into the
    // statement as A and again in each half of the sums, so its key is bound each time: key, from,
    // to, key, then year start and key when openings are asked for.
    QVariantList params{request.from, request.to, key};
    if (request.withOpening) {
        // UNION ALL keeps equal rows apart; a plain UNION would merge two lines of the same code
        // and amounts and lose one from the sum.
        sums += QStringLiteral(" UNION ALL SELECT %1, DRAMT, CRAMT FROM %2 WHERE BDATE = ? AND "
                               "%1 IN (SELECT %1 FROM (%3) K)")
                    .arg(code, balances, list);
        params << year.start << key;
    }
    const QString sql =
        QStringLiteral("SELECT A.%1 AS CODE, A.%2 AS NAME, S.DR, S.CR FROM (%3) A LEFT JOIN "
                       "(SELECT CODE, %4 AS DR, %5 AS CR FROM (%6) M GROUP BY CODE) S ON S.CODE "
                       "= A.%1 ORDER BY A.%1")
            .arg(code, name, list, unitsSum(QStringLiteral("DRAMT")),
                 unitsSum(QStringLiteral("CRAMT")), sums);
    // A stands before the sums in the finished statement, so its key must come first.
    params.prepend(key);
    db.forEach(sql, params, [&](const Row &row) {
        const Money dr = unitsToMoney(row.value(QStringLiteral("DR")));
        const Money cr = unitsToMoney(row.value(QStringLiteral("CR")));
        QStringList c(ScheduleColumns, QString());
        c[0] = row.text(QStringLiteral("NAME")).trimmed();
        c[1] = amountText(dr);
        c[2] = amountText(cr);
        // Debit 700 and credit 450 give 250 and "DR"; equal sums leave both cells empty.
        if (dr != cr) {
            c[3] = amountText((dr - cr).abs());
            c[4] = dr > cr ? QStringLiteral("DR") : QStringLiteral("CR");
        }
        c[5] = QString::number(row.integer(QStringLiteral("CODE")));
        book.rows.push_back({BookRowKind::Plain, c});
        return true;
    });
    // Ten accounts are filled up to 24 rows; 30 accounts become 31 rows, the last one empty.
    const size_t wanted = book.rows.size() <= 24 ? 24 : book.rows.size() + 1;
    while (book.rows.size() < wanted)
        book.rows.push_back(emptyRow());
    return book;
}

} // namespace tarvik::reports::books
