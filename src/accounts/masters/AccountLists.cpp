#include "accounts/masters/AccountLists.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"

namespace tarvik::accounts::masters {

using platform::Money;

namespace {

bool isParty(const QString &view) {
    return view == QLatin1String("Customer") || view == QLatin1String("Supplier");
}
bool isNominal(const QString &view) {
    return view == QLatin1String("Nominal") || view == QLatin1String("Bank");
}
bool isAgeing(const QString &view) {
    return view == QLatin1String("Ageing Receivable") || view == QLatin1String("Ageing Payable");
}

QString text(const platform::Row &row, int field) {
    const QVariant v = row.at(field);
    return v.isNull() ? QString() : v.toString();
}

// A whole-number column as the list shows it ("" for Null).
QString wholeText(const platform::Row &row, int field) {
    const QVariant v = row.at(field);
    return v.isNull() ? QString() : platform::integerText(platform::toInteger(v));
}

} // namespace

QString partyTable(const QString &view, bool extCustomer) {
    return view == QLatin1String("Customer") && extCustomer ? QStringLiteral("CQEL0002")
                                                            : QStringLiteral("QEL0002");
}

QString balanceText(const Money &balance) {
    if (balance.isZero())
        return QStringLiteral(" ");
    return balance.abs().toString(2) +
           (balance.units() > 0 ? QStringLiteral("  [Dr.] ") : QStringLiteral("  [Cr.] "));
}

namespace {

bool inBlocks(const AccountListRequest &r) {
    return r.skip > 0 || r.limit >= 0;
}

// The view's statement; its order left out when only its rows are counted. `countedOn`: the
// connection of a count, whose parties are read in the table's stored order
// (accountCountStatement).
AccountListStatement listStatement(const AccountListRequest &r, bool ordered,
                                   const platform::Db *countedOn = nullptr) {
    AccountListStatement s;
    const QString filter = r.filterCondition.isEmpty()
                               ? QString()
                               : QStringLiteral(" AND (") + r.filterCondition + u')';
    if (isParty(r.view)) {
        const QString t = partyTable(r.view, r.extCustomer); // a constant, never data
        s.sql = QStringLiteral("SELECT %1.PRTYUSRCODE, %1.PRTYNAME, %1.PRTYADD1, %1.PRTYAREA, "
                               "%1.PRTYPHONE, %1.PRTYCODE, (QEL0022.DRAMT - QEL0022.CRAMT) AS "
                               "GtBal, %1.PRTYMEMORNOT ")
                    .arg(t);
        // CROSS JOIN keeps SQLite reading the parties first; the unindexed kind, in their stored
        // order.
        s.sql += countedOn ? QStringLiteral("FROM %1 CROSS JOIN QEL0022 WHERE %1.PRTYCODE = "
                                            "QEL0022.PRTYCODE AND %2 = ? AND QEL0022.BDATE = ?")
                                 .arg(t, platform::dialect::unindexed(
                                             *countedOn, t + QStringLiteral(".PRTYCUSTORSUPP")))
                           : QStringLiteral("FROM %1 INNER JOIN QEL0022 ON %1.PRTYCODE = "
                                            "QEL0022.PRTYCODE WHERE %1.PRTYCUSTORSUPP = ? AND "
                                            "QEL0022.BDATE = ?")
                                 .arg(t);
        s.params << (r.view == QLatin1String("Customer") ? 0 : 1) << r.yearEnd;
        s.sql += filter;
        s.params += r.filterValues;
        if (r.onlyKey) {
            s.sql += QStringLiteral(" AND %1.PRTYCODE = ?").arg(t);
            s.params << *r.onlyKey;
        }
        if (ordered)
            s.sql += QStringLiteral(" ORDER BY %1.PRTYNAME").arg(t);
        // Blocks need a total order, so two reads agree on where one ends: parties of one name
        // by code. A whole read leaves it to the name index (on SQLite a sort of each name's
        // parties costs a quarter more).
        if (ordered && inBlocks(r))
            s.sql += QStringLiteral(", %1.PRTYCODE").arg(t);
        return s;
    }
    if (isNominal(r.view)) {
        s.sql = QStringLiteral(
            "SELECT QEL0011.NACCUSRCODE, QEL0011.NANAME, QEL0010.ACGRPNAME, QEL0011.COSTCENTER, "
            "QEL0011.DEPARTMENT, QEL0011.NACCODE, (QEL0014.DRAMT - QEL0014.CRAMT) AS GtBal, "
            "QEL0010.ACGRPNAME FROM (QEL0011 INNER JOIN QEL0014 ON QEL0011.NACCODE = "
            "QEL0014.NACCODE) INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE "
            "WHERE QEL0011.NATYPE = ? AND QEL0014.BDATE = ?");
        s.params << (r.view == QLatin1String("Bank") ? QStringLiteral("B") : QStringLiteral("N"))
                 << r.yearEnd;
        s.sql += filter;
        s.params += r.filterValues;
        if (r.onlyKey) {
            s.sql += QStringLiteral(" AND QEL0011.NACCODE = ?");
            s.params << *r.onlyKey;
        }
        // Bank accounts are ordered by the code the user sees, nominal accounts by their key.
        if (ordered)
            s.sql += r.view == QLatin1String("Bank")
                         ? QStringLiteral(" ORDER BY QEL0011.NACCUSRCODE")
                         : QStringLiteral(" ORDER BY QEL0011.NACCODE");
        return s;
    }
    if (isAgeing(r.view)) {
        const QString d = platform::dialect::yearTable(r.view == QLatin1String("Ageing Receivable")
                                                           ? QStringLiteral("QEL0008SA_")
                                                           : QStringLiteral("QEL0008PU_"),
                                                       r.yearId);
        s.sql = QStringLiteral(
                    "SELECT QEL0024.AGEBNO, QEL0024.AGEDATE, QEL0024.AGEVRTYPE, QEL0002.PRTYNAME, "
                    "QEL0024.BNO, QEL0024.AGEAMT, %1.PRTYCODE, QEL0024.TRANID FROM QEL0002 INNER "
                    "JOIN (QEL0024 INNER JOIN %1 ON QEL0024.TRANID = %1.TRANID) ON "
                    "QEL0002.PRTYCODE = %1.PRTYCODE GROUP BY QEL0024.AGEBNO, QEL0024.AGEDATE, "
                    "QEL0024.AGEVRTYPE, QEL0002.PRTYNAME, QEL0024.AGEAMT, QEL0024.BNO, "
                    "%1.PRTYCODE, QEL0024.TRANID")
                    .arg(d);
        // By kind, the grouped columns after it making the order total, so a block starts where
        // the last one ended.
        if (ordered)
            s.sql += QStringLiteral(" ORDER BY QEL0024.AGEVRTYPE, QEL0024.AGEBNO, QEL0024.AGEDATE, "
                                    "QEL0002.PRTYNAME, QEL0024.AGEAMT, QEL0024.BNO, %1.PRTYCODE, "
                                    "QEL0024.TRANID")
                         .arg(d);
        return s;
    }
    return s;
}

} // namespace

AccountListStatement accountListStatement(const AccountListRequest &r) {
    AccountListStatement s = listStatement(r, true);
    if (s.sql.isEmpty() || !inBlocks(r))
        return s;
    // One more row than the limit tells whether more lie beyond it.
    s.sql += platform::dialect::rowBlock(r.skip, r.limit < 0 ? -1 : r.limit + 1, s.params);
    return s;
}

AccountListStatement accountCountStatement(const platform::Db &db, const AccountListRequest &r) {
    // A count visits every party of the kind. Most parties are customers: read in the table's
    // stored order they cost a third of the name index's walk, which fetches each party's row
    // out of order; a kind of few parties is still one sequential read of the table.
    AccountListStatement s = listStatement(r, false, &db);
    if (!s.sql.isEmpty())
        s.sql = QStringLiteral("SELECT COUNT(*) FROM (%1) AS listed").arg(s.sql);
    return s;
}

int countAccountList(const platform::Db &db, const AccountListRequest &r) {
    const AccountListStatement s = accountCountStatement(db, r);
    if (s.sql.isEmpty())
        return 0;
    return int(platform::toInteger(db.scalar(s.sql, s.params)));
}

bool readAccountList(const platform::Db &db, const AccountListRequest &r,
                     std::vector<QString> &cells, std::vector<quint32> &colours) {
    const AccountListStatement s = accountListStatement(r);
    if (s.sql.isEmpty())
        return false;
    const bool party = isParty(r.view);
    const bool customer = r.view == QLatin1String("Customer");
    int taken = 0;
    bool more = false;
    db.forEach(s.sql, s.params, [&](const platform::Row &values) {
        if (r.limit >= 0 && taken == r.limit) {
            more = true;
            return false;
        }
        ++taken;
        const size_t start = cells.size();
        cells.resize(start + AccountListColumns);
        QString *row = cells.data() + start;
        quint32 colour = 0;
        if (isAgeing(r.view)) {
            row[0] = wholeText(values, 0);
            row[1] = platform::dates::toDisplay(platform::dates::fromVariant(values.at(1)));
            row[2] = wholeText(values, 2);
            row[3] = text(values, 3);
            row[4] = text(values, 4);
            row[5] = Money::fromVariant(values.at(5)).toString(2);
            row[6] = wholeText(values, 6);
            row[7] = balanceText(Money::fromWhole(platform::toInteger(values.at(6))));
        } else {
            row[0] = text(values, 0);
            row[1] = text(values, 1);
            row[2] = text(values, 2);
            row[3] = party ? text(values, 3) : wholeText(values, 3);
            row[4] = party ? text(values, 4) : wholeText(values, 4);
            row[5] = wholeText(values, 5);
            const Money balance = Money::fromVariant(values.at(6));
            row[6] = balance.toString(2);
            row[7] = balanceText(balance);
            if (customer && !values.at(7).isNull()) {
                const qint64 state = platform::toInteger(values.at(7));
                colour = state == 0 ? MemberColour : state == 2 ? NonMemberColour : 0;
            }
        }
        colours.push_back(colour);
        return true;
    });
    return more;
}

} // namespace tarvik::accounts::masters
