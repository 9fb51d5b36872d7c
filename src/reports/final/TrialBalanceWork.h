#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace tarvik::reports::final {

// The mode UpdateTrialBalance is given for the profit and loss account; any other text builds the
// plain trial balance.
inline const QString ProfitAndLossMode = QStringLiteral("P&L");

// INDEBIT and INCREDIT of an account from its debit and credit totals. Plain: the excess on its
// own side. "P&L": an income account (group type 4) whose debits exceed its credits stands as a
// negative debit, an expense account (3) whose credits exceed its debits as a negative credit.
struct TrialAmounts {
    platform::Money debit;
    platform::Money credit;
};
TrialAmounts trialAmounts(const platform::Money &dr, const platform::Money &cr, qint64 groupType,
                          bool profitAndLoss);

struct TrialBuild {
    QString mode; // ProfitAndLossMode or "" (plain)
    QDate from;   // "P&L": the period, dates already checked against the year
    QDate to;
    QString profitCentre; // "P&L": one profit centre's lines; "" for all
};

// UpdateTrialBalance: rebuilds this session's GEN_TRIAL rows of the build's mode, one per nominal
// account whose group exists, numbered in the order of the accounts' user codes as text. Plain:
// each account's totals as at year.totalsTo(), year-start row included; "P&L": the movements of
// the period (and profit centre). The totals come from one grouped statement, the rows go in with
// one prepared insert, delete and insert in one transaction; a failure rolls back, keeps the rows
// of the last build and throws DbError. `progress` is called once per account. Returns the number
// of rows written.
qint64 UpdateTrialBalance(const platform::Db &db, const core::YearContext &year,
                          const TrialBuild &build, const QVariant &session,
                          const std::function<void()> &progress = {});

} // namespace tarvik::reports::final
