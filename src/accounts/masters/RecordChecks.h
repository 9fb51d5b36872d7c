#pragma once

#include "accounts/masters/NominalAccounts.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// The checks the party and bank record share at Finish, each giving the first refusal as data.

// Name, code and group given, in that order (program title).
std::optional<RecordRefusal> basicRecordRefusal(const QString &name, const QString &code,
                                                const QString &groupCode);

// The business, personal and other mail boxes, in that order: a box that is not blank needs an
// at-sign and a dot (title "Morvane"; the box is brought forward).
std::optional<RecordRefusal> emailRefusal(const QString &business, const QString &personal,
                                          const QString &other);

// "'" + name + "' has the Same Code ,Please specify Another Code " (title "Morvane", focus
// txtName): a user code another account holds.
RecordRefusal sameCodeRefusal(const QString &otherName);

// The numeric value of a box as the record forms read it: the number at the start of the text,
// 0 when there is none.
qint64 wholeNumberOf(const QString &text);
// A record's typed opening balance, both sides read whole ("1,000.50"), an empty side as zero;
// none when a side is no amount or larger than the books keep exactly.
struct TypedOpening {
    platform::Money debit;
    platform::Money credit;
};
std::optional<TypedOpening> typedOpening(const QString &debit, const QString &credit);
// An amount as the record forms show it: "0.00", or "" when it is not above 0.
QString shownAmount(const platform::Money &m);

} // namespace tarvik::accounts::masters
