/*
 * Reads an account's activity for one year: totals per voucher type with opening and balance, the
 * vouchers behind a type, the form that opens a voucher, and a monthly chart. The account kind
 * steers every step: customers and suppliers are mostly read from the signed open items in TACR
 * and TACP, nominal and bank accounts from the year's own QEL0013_ table. A summary row's type is
 * the input for the voucher list, and a line of that list is the input for the drill-down, so kind
 * and year must stay the same along the way. The queries are all selections, and no state is kept
 * between calls.
 */
#include "accounts/masters/AccountActivity.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Log.h"

namespace tarvik::accounts::masters {

using core::posting::unitsSum;
using core::posting::unitsToMoney;
using platform::Db;
using platform::Money;

namespace {

bool isParty(ActivityKind k) {
    return k == ActivityKind::Customer || k == ActivityKind::Supplier;
}

// Where a type's sums stand in the party record (the nominal record shows them as they are).
void place(ActivityKind kind, int type, const Money &dr, const Money &cr, ActivityRow &row) {
    const bool party = isParty(kind);
    // Nominal accounts leave before the type is looked at, so the side changes below touch only
    // parties and banks.
    if (kind == ActivityKind::Nominal) {
        row.debit = dr;
        row.credit = cr;
    } else if (type == 3) {
        // A party's type 3 sum goes to the credit side whichever side it came from: debit 250 and
        // credit 0 gives credit 250, and so does debit 0 and credit 250. A bank account shows its
        // debit sum instead.
        if (party)
            row.credit = dr > Money() ? dr : cr;
        else
            row.debit = dr;
    } else if (type == 4) {
        if (party)
            row.debit = dr;
        else
            row.credit = cr;
    } else if (type == 50) {
        // Types 50 and 51 change sides: the debit sum of 50 is shown as credit, the credit sum of
        // 51 as debit.
        row.credit = dr;
    } else if (type == 51) {
        row.debit = cr;
    } else {
        row.debit = dr;
        row.credit = cr;
    }
}

// One grouped selection of a party's open items on one side.
QString partyItems(const QString &table, bool debit) {
    // AMOUNT is signed, so its sign selects the side, and credit items are negated to come out
    // positive: items of -30 and -10 give DR 0 and CR 40. The placeholders expect closing date,
    // year and party, in that order.
    return QStringLiteral("SELECT i.VRTYPE, v.VRNAME, COUNT(i.VRNO) AS CNT, %1 AS DR, %2 AS CR "
                          "FROM %3 i INNER JOIN QEL1000 v ON v.VRTYPE = i.VRTYPE WHERE i.AMOUNT "
                          "%4 0 AND i.VRDATE <= ? AND i.YEARID = ? AND i.PRTYCODE = ? GROUP BY "
                          "i.VRTYPE, v.VRNAME")
        .arg(debit ? unitsSum(QStringLiteral("i.AMOUNT")) : QStringLiteral("0"),
             debit ? QStringLiteral("0") : unitsSum(QStringLiteral("-i.AMOUNT")), table,
             debit ? QStringLiteral(">") : QStringLiteral("<"));
}

QString previousYearId(const QString &yearId) {
    // Year ids are handled as numbers, so "7" gives "6". Text that is no number counts as 0 and
    // gives "-1".
    return QString::number(yearId.toInt() - 1);
}

// Adds date-grouped values to their calendar months.
void addByMonth(const Db &db, const QString &sql, const QVariantList &params, bool netSales,
                std::array<std::optional<Money>, 12> &months) {
    db.forEach(sql, params, [&](const platform::Row &r) {
        const QDate d = platform::dates::fromVariant(r.at(0));
        // A row without a usable date belongs to no month and is passed over; returning true goes
        // on with the next row.
        if (!d.isValid())
            return true;
        // For net sales the query has one value column; otherwise it has debit and credit, and the
        // month gets debit minus credit, which may be negative.
        const Money value =
            netSales ? unitsToMoney(r.at(1)) : unitsToMoney(r.at(1)) - unitsToMoney(r.at(2));
        auto &m = months[size_t(d.month() - 1)];
        // A month starts from zero at its first row and otherwise stays empty, so a month without
        // rows differs from one that sums to zero. Several dates of March all add to index 2.
        m = m.value_or(Money()) + value;
        return true;
    });
}

void readChartYear(const Db &db, ActivityKind kind, qint64 code, const QString &yearId,
                   const QDate &reportTo, std::array<std::optional<Money>, 12> &months) {
    if (kind == ActivityKind::Customer) {
        QString sql = QStringLiteral("SELECT VRDATE, %1 FROM TACR WHERE PRTYCODE = ? AND VRTYPE "
                                     "IN (10, 11) AND YEARID = ?")
                          .arg(unitsSum(QStringLiteral("AMOUNT")));
        QVariantList params{code, yearId};
        // An invalid date means no upper limit. The condition and its value are both appended
        // last, which keeps the parameters in step with the placeholders, and GROUP BY has to come
        // after them.
        if (reportTo.isValid()) {
            sql += QStringLiteral(" AND VRDATE <= ?");
            params << reportTo;
        }
        addByMonth(db, sql + QStringLiteral(" GROUP BY VRDATE"), params, true, months);
        return;
    }
    const bool party = kind == ActivityKind::Supplier;
    const QString table = platform::dialect::yearTable(
        party ? QStringLiteral("QEL0023_") : QStringLiteral("QEL0013_"), yearId);
    // These tables exist per year, so one may be missing for the year asked for. That is logged
    // and the months stay empty, rather than failing the chart.
    if (!platform::dialect::tableExists(db, table)) {
        platform::logIgnored(platform::logForms(), QStringLiteral("the monthly chart"),
                             table + QStringLiteral(" does not exist"));
        return;
    }
    // No year condition is needed, as the table name already carries the year.
    addByMonth(db,
               QStringLiteral("SELECT VRDATE, %1, %2 FROM %3 WHERE %4 = ? GROUP BY VRDATE")
                   .arg(unitsSum(QStringLiteral("DRAMT")), unitsSum(QStringLiteral("CRAMT")), table,
                        party ? QStringLiteral("PRTYCODE") : QStringLiteral("NACCODE")),
               {code}, false, months);
}

} // namespace

std::optional<ActivityKind> activityKind(const QString &panelText) {
    // The comparison is exact, including case; an empty or different text gives no kind, and the
    // caller must handle that.
    if (panelText == QLatin1String("Nominal"))
        return ActivityKind::Nominal;
    if (panelText == QLatin1String("Bank"))
        return ActivityKind::Bank;
    if (panelText == QLatin1String("Customer"))
        return ActivityKind::Customer;
    if (panelText == QLatin1String("Supplier"))
        return ActivityKind::Supplier;
    return std::nullopt;
}

ActivitySummary readActivitySummary(const Db &db, const core::YearContext &year, ActivityKind kind,
                                    qint64 code, bool withOpening) {
    ActivitySummary s;
    QString sql;
    QVariantList params;
    if (isParty(kind)) {
        // Joins four selections, credit and debit items of each table. A type with items on both
        // sides or in both tables therefore yields several rows, and UNION ALL keeps rows that
        // happen to be equal.
        sql = QStringLiteral("SELECT VRTYPE, VRNAME, CNT, DR, CR FROM (%1 UNION ALL %2 UNION ALL "
                             "%3 UNION ALL %4) items")
                  .arg(partyItems(QStringLiteral("TACR"), false),
                       partyItems(QStringLiteral("TACP"), false),
                       partyItems(QStringLiteral("TACP"), true),
                       partyItems(QStringLiteral("TACR"), true));
        // Each of the four parts has its own three placeholders, so the same values are bound four
        // times, in the order partyItems expects.
        for (int i = 0; i < 4; ++i)
            params << year.totalsTo() << year.yearId << code;
    } else {
        sql = QStringLiteral("SELECT l.VRTYPE, v.VRNAME, COUNT(l.VRNO) AS CNT, %1 AS DR, %2 AS CR "
                             "FROM %3 l INNER JOIN QEL1000 v ON v.VRTYPE = l.VRTYPE WHERE "
                             "l.NACCODE = ? GROUP BY l.VRTYPE, v.VRNAME ORDER BY l.VRTYPE")
                  .arg(unitsSum(QStringLiteral("l.DRAMT")), unitsSum(QStringLiteral("l.CRAMT")),
                       year.table(QStringLiteral("QEL0013_")));
        params << code;
    }
    db.forEach(sql, params, [&](const platform::Row &r) {
        ActivityRow row;
        row.type = int(platform::toInteger(r.at(0)));
        row.name = platform::toText(r.at(1));
        row.count = platform::toInteger(r.at(2));
        // Has to come before the totals: they add the sides as shown, after a type such as 50 has
        // changed over, so the columns agree with their sums.
        place(kind, row.type, unitsToMoney(r.at(3)), unitsToMoney(r.at(4)), row);
        s.debitTotal += row.debit;
        s.creditTotal += row.credit;
        s.rows.push_back(row);
        return true;
    });
    // Without vouchers the opening is not read either, and the opening and balance keep their
    // default values.
    if (s.rows.empty())
        return s;
    if (withOpening) {
        // The opening record is the one dated on the first day of the year; parties and nominal
        // accounts keep theirs in different tables.
        const auto o =
            isParty(kind)
                ? db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND "
                                        "BDATE = ?"),
                         {code, year.start})
                : db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND "
                                        "BDATE = ?"),
                         {code, year.start});
        if (o) {
            const Money dr = o->money(QStringLiteral("DRAMT"));
            const Money cr = o->money(QStringLiteral("CRAMT"));
            s.openingShown = true;
            // Takes the debit figure if positive, otherwise the credit. With debit 0 and credit
            // 120 the opening is 120 on the credit side and creditTotal grows by 120. Equal
            // figures show an opening but set no side and leave the totals alone.
            s.opening = dr > Money() ? dr : cr;
            if (dr > cr) {
                s.openingSide = BalanceSide::Debit;
                s.debitTotal += dr;
            } else if (dr < cr) {
                s.openingSide = BalanceSide::Credit;
                s.creditTotal += cr;
            }
        }
    }
    // The balance is a positive amount on the larger side: debit 500 against credit 320 gives 180
    // debit. Equal totals leave side and balance at their defaults.
    if (s.creditTotal < s.debitTotal) {
        s.balanceSide = BalanceSide::Debit;
        s.balance = s.debitTotal - s.creditTotal;
    } else if (s.creditTotal > s.debitTotal) {
        s.balanceSide = BalanceSide::Credit;
        s.balance = s.creditTotal - s.debitTotal;
    }
    return s;
}

std::vector<VoucherLine> readVoucherList(const Db &db, const core::YearContext &year,
                                         ActivityKind kind, qint64 code, int type) {
    // The branches below differ in tables and conditions, but each must select the same six
    // columns in the same order, because the reading loop takes them by position.
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    QString sql;
    QVariantList params;
    const bool bankType = type == 3 || type == 4;
    if (kind == ActivityKind::Bank && bankType) {
        // For a bank, the vouchers are found through BNKCODE in QEL0019, and the line shown is the
        // one posted to the NACCODE of that record.
        sql = QStringLiteral("SELECT l.VRDATE, l.VRNO, l.VRTYPE, l.DRAMT, l.CRAMT, 0 AS TRANID "
                             "FROM QEL0019 c INNER JOIN %1 l ON l.NACCODE = c.NACCODE AND l.VRNO "
                             "= c.NBNKVRNO AND l.VRTYPE = c.VRTYPE WHERE c.VRTYPE = ? AND "
                             "c.BNKCODE = ? AND c.YEARID = ? ORDER BY l.VRDATE, l.VRNO")
                  .arg(lines);
        params << type << code << year.yearId;
    } else if (isParty(kind) && bankType) {
        // This join does not match on the account, so the amount condition picks the side instead:
        // credit lines for type 3, debit lines for type 4. Without it, lines from both sides of a
        // voucher would be listed.
        sql = QStringLiteral("SELECT l.VRDATE, l.VRNO, l.VRTYPE, l.DRAMT, l.CRAMT, 0 AS TRANID "
                             "FROM QEL0019 c INNER JOIN %1 l ON l.VRNO = c.NBNKVRNO AND l.VRTYPE "
                             "= c.VRTYPE WHERE c.VRTYPE = ? AND c.PRTYCODE = ? AND c.YEARID = ? "
                             "AND %2 > 0 ORDER BY l.VRDATE, l.VRNO")
                  .arg(lines, type == 3 ? QStringLiteral("l.CRAMT") : QStringLiteral("l.DRAMT"));
        params << type << code << year.yearId;
    } else if (isParty(kind)) {
        // Debit items of both tables, then credit items, each as a positive amount.
        const QString part = QStringLiteral(
            "SELECT %1 AS PART, VRDATE, VRNO, VRTYPE, %2 AS DRAMT, %3 AS CRAMT, 0 AS TRANID FROM "
            "%4 WHERE PRTYCODE = ? AND VRTYPE = ? AND VRDATE <= ? AND YEARID = ? AND AMOUNT %5 0");
        const QString debit = QStringLiteral("AMOUNT"), credit = QStringLiteral("-AMOUNT"),
                      zero = QStringLiteral("0");
        // PART fixes the order of the blocks: TACP debits, TACR debits, TACR credits, TACP
        // credits, with date and number sorting inside each block. An AMOUNT of -40 appears as
        // CRAMT 40.
        sql = QStringLiteral("SELECT VRDATE, VRNO, VRTYPE, DRAMT, CRAMT, TRANID FROM (%1 UNION "
                             "ALL %2 UNION ALL %3 UNION ALL %4) items ORDER BY PART, VRDATE, VRNO")
                  .arg(part.arg(QStringLiteral("1"), debit, zero, QStringLiteral("TACP"),
                                QStringLiteral(">")),
                       part.arg(QStringLiteral("2"), debit, zero, QStringLiteral("TACR"),
                                QStringLiteral(">")),
                       part.arg(QStringLiteral("3"), zero, credit, QStringLiteral("TACR"),
                                QStringLiteral("<")),
                       part.arg(QStringLiteral("4"), zero, credit, QStringLiteral("TACP"),
                                QStringLiteral("<")));
        // Here the party and type come before the date and year, unlike in the summary query; the
        // order follows the placeholders of part.
        for (int i = 0; i < 4; ++i)
            params << code << type << year.totalsTo() << year.yearId;
    } else {
        // Also serves bank accounts for types other than 3 and 4. The real TRANID is selected,
        // which drillDownTarget needs to find a sales bill.
        sql = QStringLiteral("SELECT l.VRDATE, l.VRNO, l.VRTYPE, l.DRAMT, l.CRAMT, l.TRANID FROM "
                             "%1 l INNER JOIN QEL0011 a ON a.NACCODE = l.NACCODE WHERE l.NACCODE "
                             "= ? AND l.VRTYPE = ? ORDER BY l.VRDATE, l.VRNO")
                  .arg(lines);
        params << code << type;
    }
    std::vector<VoucherLine> out;
    db.forEach(sql, params, [&](const platform::Row &r) {
        VoucherLine v;
        v.date = platform::dates::fromVariant(r.at(0));
        v.number = platform::toInteger(r.at(1));
        v.type = int(platform::toInteger(r.at(2)));
        v.debit = Money::fromVariant(r.at(3));
        v.credit = Money::fromVariant(r.at(4));
        v.tranId = platform::toInteger(r.at(5));
        out.push_back(v);
        return true;
    });
    return out;
}

DrillDown drillDownTarget(const Db &db, const core::YearContext &year, ActivityKind kind,
                          const VoucherLine &v) {
    DrillDown d;
    const qint64 n = v.number;
    const int t = v.type;
    // The result is either a message, or a form with the values to write and the member to call. A
    // voucher that leads nowhere gives a result with none of these set.
    if (t == 9) {
        d.message = QStringLiteral("Please select from Member Detail");
        return d;
    }
    if (t == 3 || t == 4) {
        // Parties are pointed to the bank detail, a bank account opens the voucher itself, and a
        // nominal account gets the empty result.
        if (isParty(kind)) {
            d.message = QStringLiteral("Please select detail from Bank Detail");
        } else if (kind == ActivityKind::Bank) {
            d.form = QStringLiteral("FTran");
            d.writes = {{QStringLiteral("mVrType"), t}, {QStringLiteral("txtRecVouNo"), n}};
            d.member = QStringLiteral("DisplayBankTransaction");
            d.arguments = {n, t};
            d.showWhenFound = true;
        }
        return d;
    }
    // The forms below find their document by number and type, so a zero or negative value opens
    // nothing.
    if (n <= 0 || t <= 0)
        return d;
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    switch (t) {
    case 1:
    case 2:
        // One line marked AGEINGTRAN = 'T' is enough to send a type 1 or 2 voucher to FAgeIng;
        // without one it opens in FTran.
        if (db.row(QStringLiteral("SELECT VRNO FROM %1 WHERE VRTYPE = ? AND VRNO = ? AND "
                                  "AGEINGTRAN = 'T'")
                       .arg(lines),
                   {t, n})) {
            d.form = QStringLiteral("FAgeIng");
            d.focus = t == 1 ? QStringLiteral("txtVouNo") : QStringLiteral("txtVNoPay");
            // d.focus must be set first, as it also names the box that receives the number:
            // txtVouNo for type 1, txtVNoPay for type 2.
            d.writes = {{QStringLiteral("txtVrType"), t}, {d.focus, n}};
            d.enterInFocus = true;
        } else {
            d.form = QStringLiteral("FTran");
            d.writes = {{QStringLiteral("txtFind"), QString()},
                        {QStringLiteral("mVrType"), t},
                        {QStringLiteral("txtRecVouNo"), n}};
            d.member = QStringLiteral("DisplayDetails");
            d.arguments = {n, t};
            d.showWhenFound = true;
        }
        break;
    case 5:
        d.form = QStringLiteral("FTran");
        d.writes = {{QStringLiteral("mVrType"), 5}, {QStringLiteral("txtRecVouNo"), n}};
        d.member = QStringLiteral("DisplayJournalDetails");
        d.arguments = {n};
        d.showWhenFound = true;
        break;
    case 10:
    case 11: {
        d.form = QStringLiteral("FSales");
        d.writes = {{QStringLiteral("txtVrType"), t}};
        d.member = t == 10 ? QStringLiteral("DisplaySalesDetails")
                           : QStringLiteral("DisplaySalesReturnDetails");
        QString number = QString::number(n);
        if (kind == ActivityKind::Nominal) {
            // The nominal line knows its document by TRANID; the form wants the bill number.
            const QVariant bno =
                db.scalar(QStringLiteral("SELECT BNO FROM %1 WHERE TRANID = ?")
                              .arg(year.table(t == 10 ? QStringLiteral("QEL0008SA_")
                                                      : QStringLiteral("QEL0008SR_"))),
                          {v.tranId});
            // If no bill is found the number is empty, yet the form is still returned with that
            // empty argument.
            number = bno.isValid() ? platform::toText(bno).trimmed() : QString();
        }
        d.arguments = {number, t};
        d.salesBill = true;
        break;
    }
    case 12:
    case 13: {
        qint64 tranId = v.tranId;
        // MAX reduces the voucher's several lines to one id.
        if (tranId == 0) {
            // Open items carry no TRANID; the document's nominal lines do.
            const QVariant id =
                db.scalar(QStringLiteral("SELECT MAX(TRANID) FROM %1 WHERE VRTYPE = ? AND VRNO = ?")
                              .arg(lines),
                          {t, n});
            tranId = id.isValid() ? platform::toInteger(id) : 0;
        }
        d.form = QStringLiteral("FPurch");
        d.writes = {{QStringLiteral("txtmVrType"), t}, {QStringLiteral("TranID"), tranId}};
        d.focus = QStringLiteral("TxtINVNO");
        break;
    }
    case 16:
        d.form = QStringLiteral("FService");
        d.member = QStringLiteral("fnSelectServiceDetails");
        // The number is passed as text here, as for sales bills, while the FTran members get it as
        // a number.
        d.arguments = {QString::number(n), 16};
        break;
    default:
        break;
    }
    return d;
}

MonthlyChart readMonthlyChart(const Db &db, const core::YearContext &year, ActivityKind kind,
                              qint64 code) {
    MonthlyChart c;
    // The labels are filled before the code is checked, so a chart without an account still has
    // its twelve months named.
    for (int m = 1; m <= 12; ++m)
        c.labels[size_t(m - 1)] = platform::dates::monthAbbrev(m);
    if (code <= 0)
        return c;
    // The current year passes its closing date as the limit.
    readChartYear(db, kind, code, year.yearId, year.totalsTo(), c.current);
    const QString previous = previousYearId(year.yearId);
    // The earlier year is read only if it has a record in QEL0001. It gets an invalid date,
    // meaning no limit, so customer sales cover that whole year.
    if (db.row(QStringLiteral("SELECT YEARID FROM QEL0001 WHERE YEARID = ?"), {previous}))
        readChartYear(db, kind, code, previous, QDate(), c.previous);
    return c;
}

} // namespace tarvik::accounts::masters
