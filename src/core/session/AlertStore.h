#pragma once

#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tarvik::core::inline session {

// Writing the alerts of a folder (rows of Message) and the user's own action types (rows of
// Action). The alert dialog gathers an AlertEntry, checkAlert() gives the first refusal, and
// saveAlert() writes one row:
//
//     AlertEntry e{...};
//     if (auto refusal = checkAlert(e)) { show refusal->message; focus refusal->control; }
//     else saveAlert(db, e, rt().viUID, QDateTime::currentDateTime());

// The alert statuses, in the order the status list offers them; "Closed" ends an alert.
const QStringList &alertStatuses();

// A typed alert time as a time of day "HHMM": "930" gives "0930", "1630" stays; anything that is
// not three or four digits making a time of day gives nothing.
std::optional<QString> alertTimeOfDay(const QString &typed);
// Whether a stored alert time is a time of day "HHMM"; no other can fall due.
bool isAlertTimeOfDay(const QString &stored);

struct AlertEntry {
    qint64 id = 0;    // Message.ID of the alert being edited; 0 for a new one
    QString folderNo; // the folder the alert belongs to
    QString details;
    QDate alertDate;
    QString alertTime; // as typed; checkAlert() writes it back as "HHMM"
    QString action;    // the action's name, as shown
    qint64 actionId = 0;
    QString status;
    QString assigned; // a user name; "" for every user
};

struct AlertRefusal {
    QString message;
    QString control; // the box that takes the focus ("" for none)
};

// The first reason the alert cannot be saved: "Set the time" (none, or not a time of day),
// "Set the action", or no folder to set it on. A good alert gets its time as "HHMM".
std::optional<AlertRefusal> checkAlert(AlertEntry &entry);

// The message when no folder window holds a folder.
QString noFolderForAlertText();

// The alert's row as the editor shows it, read when the editor is given the alert: a change is
// saved only while none changed since (StoredCopy).
platform::StoredCopy alertCopy(const platform::Db &company, qint64 id);
// The alert's stored row as the editor opens it: no alert date (none, or a 1900 one) gives
// `today`, no status "Open", the action its name from Action. None when the row is gone. Read after
// alertCopy, so that a change between the two refuses the save instead of being shown over.
std::optional<AlertEntry> storedAlert(const platform::Db &company, qint64 id, const QDate &today);

enum class AlertSaved { Inserted, Updated };
// Inserts a new alert (written now by userId) or updates the edited one; an edited alert that
// no longer exists throws UserError and nothing is written.
AlertSaved saveAlert(const platform::Db &company, const AlertEntry &entry, qint64 userId,
                     const QDateTime &now);

// FAction.fnGerateUserActionID: 100 for the first user-defined action type, else the highest
// user-defined id plus one (whatever the system rows hold).
qint64 nextUserActionId(const platform::Db &company);

// Saves a user-defined action type in one transaction and gives the id it took: the next free
// id read inside the transaction, so a type another user saved first pushes this one to the next
// id instead of failing or doubling. An empty description is refused (UserError).
qint64 saveUserActionType(const platform::Db &company, const QString &description);

} // namespace tarvik::core::inline session
