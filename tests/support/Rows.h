#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

// Builders for the master and balance rows tests insert into an empty company database, one row
// each, with only the columns the posting and look-up code reads.
namespace tarvik::test::rows {

void addYear(const platform::Db &company, const QString &yearId, const QDate &start,
             const QDate &end);
// A nominal account (QEL0011); type "N" nominal, "B" bank, "C" cash.
void addAccount(const platform::Db &company, qint64 code, qint64 group, const QString &userCode,
                const QString &name, const QString &type = QStringLiteral("N"));
// A party: kind 0 customer, 1 supplier; control is its control account. Table QEL0002 or a
// party table of the same shape.
void addParty(const platform::Db &company, qint64 code, const QString &userCode,
              const QString &name, int kind, qint64 control,
              const QString &table = QStringLiteral("QEL0002"));
// Balance rows: BDATE = year start is the opening, BDATE = year end the running row.
void addNominalBalance(const platform::Db &company, qint64 code, const QDate &date,
                       const platform::Money &debit, const platform::Money &credit);
void addPartyBalance(const platform::Db &company, qint64 code, const QDate &date,
                     const platform::Money &debit, const platform::Money &credit);
qint64 count(const platform::Db &db, const QString &table, const QString &where = {},
             const QVariantList &params = {});

} // namespace tarvik::test::rows
