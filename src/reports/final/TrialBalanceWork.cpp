/*
 * Rebuilds the session's trial balance work rows, either from the balances of the year or from the
 * movements of a period. UpdateTrialBalance reads the accounts with their groups, sorts them,
 * fetches the totals of all accounts as one map and passes each pair through trialAmounts, which
 * decides side and sign. The finished rows are collected in memory and handed over in a single
 * replace at the end, so nothing is written while accounts are still being worked out.
 */
#include "reports/final/TrialBalanceWork.h"

#include "core/posting/Balances.h"
#include "platform/Dates.h"
#include "reports/engine/WorkTable.h"

#include <algorithm>
#include <vector>

namespace tarvik::reports::final {

using platform::Money;

// With debits of 100 and credits of 300, an expense account gives a credit of 200 in the plain
// mode and of -200 in "P&L" mode. The sign changes but the side does not, and equal totals leave
// both sides zero.
TrialAmounts trialAmounts(const Money &dr, const Money &cr, qint64 groupType, bool profitAndLoss) {
    if (dr > cr)
        return {profitAndLoss && groupType == 4 ? cr - dr : dr - cr, Money()};
    if (cr > dr)
        return {Money(), profitAndLoss && groupType == 3 ? dr - cr : cr - dr};
    return {};
}

namespace {

// The group's columns stay QVariant so that a NULL read from the database is written back as NULL.
struct Account {
    qint64 code = 0;
    QString userCode;
    QVariant name;
    QVariant group;
    QVariant groupUserCode;
    QVariant groupName;
    QVariant groupType; // NULL when the group has none
    QVariant trading;
};

// An empty or missing number goes in as NULL.
QVariant numberOrNull(const QVariant &v) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant();
    return platform::toInteger(v);
}

} // namespace

qint64 UpdateTrialBalance(const platform::Db &db, const core::YearContext &year,
                          const TrialBuild &build, const QVariant &session,
                          const std::function<void()> &progress) {
    const bool profitAndLoss = build.mode == ProfitAndLossMode;
    std::vector<Account> accounts;
    db.forEach(QStringLiteral("SELECT QEL0011.NACCODE, QEL0011.NACCUSRCODE, QEL0011.NANAME, "
                              "QEL0011.ACGRPCODE, QEL0010.ACGRPUSRCODE, QEL0010.ACGRPNAME, "
                              "QEL0010.TYPEOFGRP, QEL0010.GROSSPRFTYN FROM QEL0010 INNER JOIN "
                              "QEL0011 ON QEL0010.ACGRPCODE = QEL0011.ACGRPCODE"),
               {}, [&](const platform::Row &r) {
                   accounts.push_back({platform::toInteger(r.at(0)), r.text("NACCUSRCODE"), r.at(2),
                                       r.at(3), r.at(4), r.at(5), numberOrNull(r.at(6)),
                                       numberOrNull(r.at(7))});
                   return true;
               });
    // User codes compared as texts, the same on every back end.
    std::stable_sort(accounts.begin(), accounts.end(), [](const Account &a, const Account &b) {
        // Text order puts "10" before "9". The sort is stable, so accounts that share a user code
        // keep the order in which they were read.
        return QString::compare(a.userCode, b.userCode, Qt::CaseSensitive) < 0;
    });

    const core::AccountTotalsMap totals =
        profitAndLoss
            ? core::AllNominalTotalsInRange(db, year, build.from, build.to, build.profitCentre)
            : core::AllNominalTotals(db, year);
    const QVariant yearStart = platform::dates::toVariant(year.start);
    std::vector<QVariantList> rows;
    rows.reserve(accounts.size());
    for (const Account &a : accounts) {
        if (progress)
            progress();
        const auto it = totals.find(a.code);
        // An account without an entry in the map has no postings to count; it still gets a row,
        // with zero on both sides.
        const core::AccountTotals t = it == totals.end() ? core::AccountTotals{} : it->second;
        // A missing group type counts as 0 here, which matches neither sign rule, while the row
        // itself keeps the NULL.
        const TrialAmounts amounts = trialAmounts(
            t.debit, t.credit, a.groupType.isNull() ? 0 : a.groupType.toLongLong(), profitAndLoss);
        // The year start fills both date columns. The difference is taken first and rounded to two
        // places afterwards, so debit and credit are not rounded separately. The order of the
        // values must match the column list below.
        rows.push_back({yearStart, yearStart, a.code, a.userCode, a.name, a.group, a.groupUserCode,
                        a.groupName, a.groupType, a.trading, amounts.debit.rounded(2).toVariant(),
                        amounts.credit.rounded(2).toVariant(), year.yearId});
    }
    // The mode is part of the scope, so the plain rows and the "P&L" rows of a session are
    // replaced independently.
    engine::WorkTable(QStringLiteral("GEN_TRIAL"),
                      {"INDATEB", "INDATEC", "NACCODE", "NACCUSRCODE", "NANAME", "ACGRPCODE",
                       "ACGRPUSRCODE", "ACGRPNAME", "TYPEOFGRP", "GROSSPRFTYN", "INDEBIT",
                       "INCREDIT", "INDESC"})
        .scope(QStringLiteral("BUILDMODE"), profitAndLoss ? ProfitAndLossMode : QString(""))
        .numbered(QStringLiteral("SLNO"))
        .replace(db, session, rows);
    return qint64(rows.size());
}

} // namespace tarvik::reports::final
