#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvik::core::inline session {

// The catalogue text of message id (QMES100) in language lid, else in "EN", with "<<1>>" to
// "<<4>>" replaced by the non-empty p1 to p4; preceded by the number and two line breaks.
QString messageText(const platform::Db &system, qint64 id, const QString &lid,
                    const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {},
                    const QString &p4 = {});
// The same in the logged-in user's language (rt().vsLID), read on rt().voConSystem.
QString GetMessageText(qint64 id, const QString &p1 = {}, const QString &p2 = {},
                       const QString &p3 = {}, const QString &p4 = {});
// A logic refusal's text: the catalogue's (as GetMessageText) when the system connection is open
// and holds the id, else `fallback` with its "<<n>>" filled in, so a refusal always says what
// happened.
QString catalogueText(qint64 id, const QString &fallback, const QString &p1 = {},
                      const QString &p2 = {}, const QString &p3 = {}, const QString &p4 = {});

// One row of the folder log (table Message). Values are bound: callers pass plain text.
struct FolderMessage {
    QString folderNo;
    qint64 userId = 0;
    QDate actionDate;
    QString actionTime;
    qint64 actionId = 0;
    QString details;
    QDate alertDate; // invalid: no alert, stored as 1 January 1900
    QString alertTime;
    QString status;
    QString assigned;
};
void addFolderMessage(const platform::Db &company, const FolderMessage &message);

// AddFolderMessage on rt().voConData. The dates are QDate values or "dd/MMM/yyyy" texts; an
// empty alert date stores 1 January 1900. A date text that is not a date throws UserError.
void AddFolderMessage(const QString &folderNo, qint64 userId, const QVariant &actionDate,
                      const QString &actionTime, qint64 actionId, const QString &details,
                      const QVariant &alertDate, const QString &alertTime, const QString &status,
                      const QString &assigned);

} // namespace tarvik::core::session
