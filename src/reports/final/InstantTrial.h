#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::reports::final {

// The instant trial balance: a hand-typed set of account and party balances as at a date, kept
// as the company's one saved set in INSTANT_TRIAL. Nothing here reads or posts voucher lines.
//
//     InstantTrialSet set{asOn, yearEnd, desc, entry.lines()};
//     if (auto refusal = checkInstantTrial(set)) { show(refusal->message); return; }
//     SaveInstantTrial(db, set);            // the previous set replaced whole, or kept whole
//     std::vector<InstantTrialLine> back = LoadInstantTrial(db);
//
// The save refuses a line whose account group has gone from QEL0010 (naming the line) before it
// writes anything; otherwise it deletes the old set and inserts the new one in one transaction.

inline const QString NominalKind = QStringLiteral("0011");
inline const QString PartyKind = QStringLiteral("0002");

// One line of the entry grid.
struct InstantTrialLine {
    qint64 slno = 0; // the grid row
    QString code;    // user code of the account or party
    QString name;    // its name
    platform::Money debit;
    platform::Money credit;
    QString nacCode;   // NACCODE (a party's control account)
    QString groupCode; // ACGRPCODE
    QString ownCode;   // NACCODE, or the party's PRTYCODE
    QString kind;      // NominalKind or PartyKind
};

struct InstantTrialSet {
    QDate asOn;    // INDATEB
    QDate yearEnd; // INDATEC
    QString description;
    std::vector<InstantTrialLine> lines;
    QDate savedAsOn; // a loaded set's INDATEB
};

struct InstantTrialRefusal {
    QString message;
};

// "!Invalid Entry, Please varify" when the debit and the credit totals are both 0.
std::optional<InstantTrialRefusal> checkInstantTrial(const InstantTrialSet &set);
// The lines a save keeps: a positive amount on either side and every key text filled.
std::vector<InstantTrialLine> savedLines(const std::vector<InstantTrialLine> &lines);
// Replaces INSTANT_TRIAL with the set's saved lines in one transaction; throws UserError (a line
// whose group no longer exists, nothing written) or DbError (the old set stays).
void SaveInstantTrial(const platform::Db &db, const InstantTrialSet &set);
// The saved set in SLNO order (empty when there is none); a line on account 2 or 3 is a party
// line. savedAsOn is the first line's INDATEB.
InstantTrialSet LoadInstantTrial(const platform::Db &db);

} // namespace tarvik::reports::final
