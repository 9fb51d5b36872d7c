#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// Sales representatives (QEL0002_REP), one row per representative, written whole.
//
//     auto r = readRepresentative(db, id);                 // the form's "T" mode
//     if (auto refusal = checkRepresentative(entry)) ...    // name, code, alias, id
//     entry.repId = saveRepresentative(db, year, entry, shown);
//
// A new representative's id is drawn at the save: GetNextNumber of "REPRESENTCODE" + 1, so with
// the counter at N the id is N + 1 and the counter then holds N + 1. A change replaces the row
// under its id in one transaction (the old row stays if the insert fails).

struct Representative {
    qint64 repId = 0;
    QString code;
    QString name;
    QString alias;
    QString address1;
    QString address2;
    QString area;
    QString phone;
    QString email;
    QString fax;
    QString targetQty; // as typed; the numeric value is stored
    QString targetAmt;
};

std::optional<Representative> readRepresentative(const platform::Db &db, qint64 repId);
// The stored row the window shows, read before readRepresentative: a change is saved only while
// it is unchanged (StoredCopy).
platform::StoredCopy representativeCopy(const platform::Db &db, qint64 repId);

// The counter's value of the year's row without advancing it: the id shown while entering (and
// "Rep/" + it as the proposed code); nothing without a year row.
std::optional<qint64> representativePreview(const platform::Db &db, const core::YearContext &year);

// The name of another representative than `repId` holding the user code; nothing when none.
std::optional<QString> sameCodeHolder(const platform::Db &db, const QString &code, qint64 repId);

// The checks of Finish in order: "Please specify the Representative Name" (txtName), "...code"
// (TxtCode), "...alias name" (txtAlias), and "Invalid Entry, Please Verify" (txtName) when the id
// box is empty. The program title.
std::optional<RecordRefusal> checkRepresentative(const Representative &r, const QString &idBox);

// Stores a checked entry and gives its id: `shown` replaces r.repId; otherwise a new id is drawn.
// Throws UserError "Invalid Entry, Please Verify" when the year has no counter row.
qint64 saveRepresentative(const platform::Db &db, const core::YearContext &year,
                          const Representative &r, bool shown);

// A target as the form shows it: "0.00" above 0, else "".
QString shownTarget(const platform::Money &m);

} // namespace tarvik::accounts::masters
