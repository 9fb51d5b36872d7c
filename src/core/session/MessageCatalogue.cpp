/*
 * Builds message texts from the QMES100 table and writes rows of the folder log. GetMessageText
 * supplies the connection and language from rt() to messageText, and catalogueText goes the same
 * way unless it has to use the caller's fallback. AddFolderMessage turns its loosely typed dates
 * into QDate values and hands them to addFolderMessage, which does the insert.
 */
#include "core/session/MessageCatalogue.h"

#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::core::inline session {

using platform::Db;

QString messageText(const Db &system, qint64 id, const QString &lid, const QString &p1,
                    const QString &p2, const QString &p3, const QString &p4) {
    const QString sql = QStringLiteral("SELECT DISPLAY FROM QMES100 WHERE ID = ? AND LID = ?");
    auto row = system.row(sql, {id, lid});
    // The same statement is run again with "EN" as the language. If that finds nothing either, the
    // text stays empty and the result is just the number and the line breaks.
    if (!row)
        row = system.row(sql, {id, QStringLiteral("EN")});
    QString text = row ? row->text(QStringLiteral("DISPLAY")) : QString();
    const QString params[] = {p1, p2, p3, p4};
    // An empty parameter leaves its marker standing: with p1 "A7" and p2 empty, "Folder <<1>>
    // <<2>>" becomes "Folder A7 <<2>>".
    for (int i = 0; i < 4; ++i)
        if (!params[i].isEmpty())
            text.replace(QStringLiteral("<<%1>>").arg(i + 1), params[i]);
    return QString::number(id) + QStringLiteral("\r\n\r\n") + text;
}

QString GetMessageText(qint64 id, const QString &p1, const QString &p2, const QString &p3,
                       const QString &p4) {
    return messageText(rt().voConSystem, id, rt().vsLID, p1, p2, p3, p4);
}

QString catalogueText(qint64 id, const QString &fallback, const QString &p1, const QString &p2,
                      const QString &p3, const QString &p4) {
    const Db &system = rt().voConSystem;
    // isOpen is tested first so that no query runs on a closed connection. The lookup ignores the
    // language: a row in any language counts as holding the id.
    if (system.isOpen() &&
        system.scalar(QStringLiteral("SELECT ID FROM QMES100 WHERE ID = ?"), {id}).isValid())
        return GetMessageText(id, p1, p2, p3, p4);
    // Unlike messageText, this path replaces the marker of an empty parameter with nothing and
    // puts no number in front.
    QString text = fallback;
    const QString params[] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        text.replace(QStringLiteral("<<%1>>").arg(i + 1), params[i]);
    return text;
}

void addFolderMessage(const Db &company, const FolderMessage &m) {
    const QDate alertDate = m.alertDate.isValid() ? m.alertDate : QDate(1900, 1, 1);
    platform::insertRow(company, QStringLiteral("Message"),
                        {{QStringLiteral("FOLDERNO"), m.folderNo},
                         {QStringLiteral("USERID"), m.userId},
                         {QStringLiteral("ACTIONDATE"), platform::dates::toVariant(m.actionDate)},
                         {QStringLiteral("ACTIONTIME"), m.actionTime},
                         {QStringLiteral("ACTIONID"), m.actionId},
                         {QStringLiteral("DETAILS"), m.details},
                         {QStringLiteral("ALERTDATE"), platform::dates::toVariant(alertDate)},
                         {QStringLiteral("ALERTTIME"), m.alertTime},
                         {QStringLiteral("STATUS"), m.status},
                         {QStringLiteral("ASSIGNED"), m.assigned}});
}

namespace {
// A QDate, or a date text in the program's display form; "" gives an invalid date.
QDate toDate(const QVariant &value) {
    // A QDate is passed through as it is, even an invalid one; only text can lead to the error
    // below.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QDate date = platform::dates::parseDisplay(text);
    if (!date.isValid())
        throw platform::UserError(QStringLiteral("Invalid Date."));
    return date;
}
} // namespace

void AddFolderMessage(const QString &folderNo, qint64 userId, const QVariant &actionDate,
                      const QString &actionTime, qint64 actionId, const QString &details,
                      const QVariant &alertDate, const QString &alertTime, const QString &status,
                      const QString &assigned) {
    // The braces fill FolderMessage by position, so this list must keep the order of its fields.
    // Both dates are converted before the insert, so a bad date text throws with no row written.
    addFolderMessage(rt().voConData, {folderNo, userId, toDate(actionDate), actionTime, actionId,
                                      details, toDate(alertDate), alertTime, status, assigned});
}

} // namespace tarvik::core::session
