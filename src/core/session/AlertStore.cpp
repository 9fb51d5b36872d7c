/*
 * Checks, loads and saves folder alerts, and stores the action types that users add. An edit
 * starts with alertCopy and then storedAlert; on saving, checkAlert must come before saveAlert,
 * because it turns the typed time into the stored form and saveAlert checks nothing itself. An
 * entry's id decides whether saveAlert inserts or updates. Action types take ids from a separate
 * numbering, with retries when an insert is refused.
 */
#include "core/session/AlertStore.h"

#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/RowWriter.h"

namespace tarvik::core::inline session {

using platform::Db;
using platform::UserError;

const QStringList &alertStatuses() {
    static const QStringList statuses{QStringLiteral("Open"), QStringLiteral("WIP"),
                                      QStringLiteral("Assigned"), QStringLiteral("Closed")};
    return statuses;
}

std::optional<QString> alertTimeOfDay(const QString &typed) {
    const QString text = typed.trimmed();
    if (text.size() < 3 || text.size() > 4)
        return std::nullopt;
    // Compared with the plain characters 0 to 9, since QChar::isDigit() would also accept digits
    // of other scripts.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Three digits gain a leading zero, so 930 splits into 09 and 30; 1275 splits into 12 and 75
    // and is refused for its minutes.
    const QString hhmm = text.rightJustified(4, u'0');
    const int hours = hhmm.left(2).toInt(), minutes = hhmm.right(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hhmm;
}

bool isAlertTimeOfDay(const QString &stored) {
    // The text must already be in its final form: " 930" with a leading space also has four
    // characters, but normalises to 0930 and so does not match.
    return stored.size() == 4 && alertTimeOfDay(stored) == stored;
}

QString noFolderForAlertText() {
    return QStringLiteral("There is no folder open to set the alert on.");
}

std::optional<AlertRefusal> checkAlert(AlertEntry &entry) {
    const auto time = alertTimeOfDay(entry.alertTime);
    if (!time)
        return AlertRefusal{QStringLiteral("Set the time"), QStringLiteral("txtTime")};
    // Both the name and the id are needed, so a name typed without a matching id is refused too.
    if (entry.action.trimmed().isEmpty() || entry.actionId <= 0)
        return AlertRefusal{QStringLiteral("Set the action"), QStringLiteral("txtAction")};
    if (entry.folderNo.trimmed().isEmpty())
        return AlertRefusal{noFolderForAlertText(), QString()};
    // Written back only after every check has passed, so a refused entry keeps the time as the
    // user typed it.
    entry.alertTime = *time;
    return std::nullopt;
}

platform::StoredCopy alertCopy(const Db &company, qint64 id) {
    // Apart from ID, these are the columns saveAlert updates; a column added there belongs here
    // too, or a change to it by someone else would go unnoticed.
    return platform::StoredCopy::read(
        company, {{QStringLiteral("Message"),
                   {{QStringLiteral("ID"), id}},
                   {QStringLiteral("ID"), QStringLiteral("ACTIONID"), QStringLiteral("DETAILS"),
                    QStringLiteral("ALERTDATE"), QStringLiteral("ALERTTIME"),
                    QStringLiteral("STATUS"), QStringLiteral("ASSIGNED")}}});
}

std::optional<AlertEntry> storedAlert(const Db &company, qint64 id, const QDate &today) {
    // The LEFT JOIN still returns the alert when no Action row matches its ACTIONID.
    const auto row = company.row(
        QStringLiteral("SELECT M.FOLDERNO, M.ACTIONID, M.DETAILS, M.ALERTDATE, M.ALERTTIME, "
                       "M.STATUS, M.ASSIGNED, A.DESCRIPTION FROM Message M LEFT JOIN Action A ON "
                       "A.ID = M.ACTIONID WHERE M.ID = ?"),
        {id});
    if (!row)
        return std::nullopt;
    AlertEntry e;
    e.id = id;
    e.folderNo = row->text(QStringLiteral("FOLDERNO"));
    e.details = row->text(QStringLiteral("DETAILS"));
    const QDate date = row->date(QStringLiteral("ALERTDATE"));
    // A date in 1900 counts as no date, so 1900-01-01 opens as today.
    e.alertDate = date.isValid() && date.year() != 1900 ? date : today;
    e.alertTime = row->text(QStringLiteral("ALERTTIME"));
    e.action = row->text(QStringLiteral("DESCRIPTION"));
    e.actionId = row->integer(QStringLiteral("ACTIONID"));
    const QString status = row->text(QStringLiteral("STATUS")).trimmed();
    e.status = status.isEmpty() ? QStringLiteral("Open") : status;
    e.assigned = row->text(QStringLiteral("ASSIGNED"));
    return e;
}

AlertSaved saveAlert(const Db &company, const AlertEntry &e, qint64 userId, const QDateTime &now) {
    if (e.id <= 0) {
        addFolderMessage(company, {e.folderNo, userId, now.date(),
                                   now.time().toString(QStringLiteral("hh:mm:ss")), e.actionId,
                                   e.details, e.alertDate, e.alertTime, e.status, e.assigned});
        return AlertSaved::Inserted;
    }
    // The folder and the writing user are not among the updated columns, so an edit cannot move an
    // alert to another folder.
    const int changed =
        platform::updateRow(company, QStringLiteral("Message"),
                            {{QStringLiteral("ACTIONID"), e.actionId},
                             {QStringLiteral("DETAILS"), e.details},
                             {QStringLiteral("ALERTDATE"), platform::dates::toVariant(e.alertDate)},
                             {QStringLiteral("ALERTTIME"), e.alertTime},
                             {QStringLiteral("STATUS"), e.status},
                             {QStringLiteral("ASSIGNED"), e.assigned}},
                            {{QStringLiteral("ID"), e.id}});
    if (changed == 0)
        throw UserError(QStringLiteral("The alert no longer exists: it was not updated."));
    return AlertSaved::Updated;
}

qint64 nextUserActionId(const Db &company) {
    // MAX over no rows gives null, which is how the first user type is recognised and given 100;
    // with 104 as the highest, the result is 105.
    const QVariant highest = company.scalar(
        QStringLiteral("SELECT MAX(ID) FROM Action WHERE TYPE = ?"), {QStringLiteral("U")});
    return highest.isNull() || !highest.isValid() ? 100 : platform::toInteger(highest) + 1;
}

namespace {
// The id a new action type takes inside the save's transaction: the next user id, stepping
// past any row (a system type among them) that already holds it.
qint64 freeUserActionId(const Db &company) {
    qint64 id = nextUserActionId(company);
    // If the highest user id is 104 but a system row holds 105, the loop steps on to 106.
    while (company.scalar(QStringLiteral("SELECT ID FROM Action WHERE ID = ?"), {id}).isValid())
        ++id;
    return id;
}
} // namespace

qint64 saveUserActionType(const Db &company, const QString &description) {
    const QString name = description.trimmed();
    if (name.isEmpty())
        throw UserError(QStringLiteral("Enter the description of the action."));
    // Another user saving at the same moment may take the id between our read and our insert:
    // the refused insert is rolled back and the next id is tried.
    constexpr int attempts = 5;
    // The loop has no end condition: it leaves by the return after a commit or by the rethrow on
    // the fifth failure.
    for (int attempt = 1;; ++attempt) {
        try {
            // Declared inside the try block, so the transaction has ended before the handler runs
            // and each attempt reads the ids afresh in a new one.
            platform::Transaction tx(company);
            const qint64 id = freeUserActionId(company);
            platform::insertRow(company, QStringLiteral("Action"),
                                {{QStringLiteral("ID"), id},
                                 {QStringLiteral("DESCRIPTION"), name},
                                 {QStringLiteral("TYPE"), QStringLiteral("U")}});
            tx.commit();
            return id;
        } catch (const platform::DbError &e) {
            if (attempt == attempts)
                throw;
            platform::logIgnored(platform::logSession(), QStringLiteral("Action type id taken"),
                                 e.message());
        }
    }
}

} // namespace tarvik::core::inline session
