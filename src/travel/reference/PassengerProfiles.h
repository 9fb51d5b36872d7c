#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// Passenger profiles (QTP100) and their documents held as file paths (QTP200).
//
//     if (auto refusal = checkPassengerProfile(db, profile, stored)) ...  // the first, as data
//     profile.ppid = savePassengerProfile(db, year, profile, stored, uid, today);
//
// A new profile is stored under the number drawn from QTPNO when it is saved, never under the
// number typed or shown; a stored one is replaced whole. Only documents with a path are stored.
// Each save and delete is one transaction.

// One row of the documents grid. `docNo` is the cell's text; `stored` marks a document read
// from the table (its number cannot change).
struct PassengerDocument {
    int gridRow = 0;
    QString docNo;
    QString description;
    QString path;
    bool stored = false;
};

struct PassengerProfile {
    qint64 ppid = 0;
    // Text columns of QTP100 by name (profileTextColumns()); Smoking and Seat hold "Y" or "".
    QMap<QString, QString> fields;
    std::vector<PassengerDocument> documents;

    QString field(const QString &column) const { return fields.value(column); }
};

// The text columns of QTP100, in table order (PPID, UID and LUPDATE are not among them).
const QStringList &profileTextColumns();
// The meal list, first entry the default.
const QStringList &mealChoices(); // "No pref", "Veg", "Non-veg", "Special"

// Where a refusal sends the user.
enum class ProfileFocus { FirstName, LastName, ProfileNumber, DocumentNumber };

struct ProfileRefusal {
    QString message;
    QString title; // "Morvane" or the program title
    ProfileFocus focus = ProfileFocus::FirstName;
    int gridRow = -1; // the document row, for DocumentNumber
};

// The save's checks in order: first name, last name; for a stored profile the documents added
// since it was loaded (a number the profile already holds, then a path without a number); for
// a new one whether the number typed is already stored.
std::optional<ProfileRefusal> checkPassengerProfile(const platform::Db &db,
                                                    const PassengerProfile &profile, bool stored);

// Stores the profile (new: under the number drawn from QTPNO before the transaction opens;
// stored: its rows replaced) with its documents that have a path. Returns the profile number.
qint64 savePassengerProfile(const platform::Db &db, const core::YearContext &year,
                            const PassengerProfile &profile, bool stored, qint64 userId,
                            const QDate &today);

// The profile with its documents ordered by number; none when it is not stored.
std::optional<PassengerProfile> readPassengerProfile(const platform::Db &db, qint64 ppid);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy passengerProfileCopy(const platform::Db &db, qint64 ppid);
void deletePassengerProfile(const platform::Db &db, qint64 ppid);

// The number a new profile is shown with: the counter QTPNO of the latest year's row, not drawn.
qint64 proposedProfileNumber(const platform::Db &db, const core::YearContext &year);

// The profile pick list: name, then the number in the other columns.
QString passengerPickSql();

// Whether "Display" may hand the path to the desktop's opener: an existing regular file that is
// neither executable nor a script or program by its extension.
bool isOpenableDocument(const QString &path);

} // namespace tarvik::travel::reference
