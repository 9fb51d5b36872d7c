/*
 * Answers small questions about folders, users, tickets, cities and canned messages, mostly with
 * one query each, and turns a missing row into a plain result such as -1, false or an empty text.
 * Ticket status is the exception: it goes through the ticket register, and the four-argument
 * TicketStatus changes the register when it is given a status.
 */
#include "travel/folder/FolderQueries.h"

#include "core/session/TextFormat.h"
#include "travel/reference/TicketRegister.h"

namespace tarvik::travel::folder {

int GetFolderStatus(const platform::Db &db, const QString &folderNo) {
    const QVariant status =
        db.scalar(QStringLiteral("SELECT STATUS FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo});
    return status.isValid() ? int(platform::toInteger(status)) : -1;
}

// The folder itself is left out, so saving it again under its own locator is no clash. A folder
// whose status is neither 1 nor 2 does not hold on to its locator.
bool FoundPNR(const platform::Db &db, const QString &recordLocator, const QString &folderNo) {
    const auto other = db.row(QStringLiteral("SELECT FOLDERNO, STATUS FROM FolderMaster "
                                             "WHERE UPLOADRCL = ? AND FOLDERNO <> ? "
                                             "AND STATUS IN (1, 2) ORDER BY FOLDERNO"),
                              {recordLocator.trimmed(), folderNo});
    return other.has_value();
}

bool FoundUser(const platform::Db &system, const QString &userName) {
    return system
        .row(QStringLiteral("SELECT UNAME FROM USERS WHERE UNAME = ?"), {userName.trimmed()})
        .has_value();
}

QString TicketStatus(const platform::Db &db, const QString &ticketNo, const QString &folderNo) {
    const qint64 number = core::leadingWhole(ticketNo);
    return reference::ticketStatusFor(db, number, folderNo);
}

// The third argument is the status here but the folder number in the shorter overload. Both are
// strings, so the compiler will not notice a mix-up.
QString TicketStatus(const platform::Db &db, const QString &ticketNo, const QString &status,
                     const QString &folderNo) {
    const QString letter = status.trimmed();
    // A status of blanks counts as none and leads to the look-up, which changes nothing.
    if (letter.isEmpty())
        return TicketStatus(db, ticketNo, folderNo.trimmed());
    const qint64 number = core::leadingWhole(ticketNo);
    reference::setTicketStatus(db, number, letter, folderNo.trimmed());
    return letter;
}

namespace {
// Matches the ticket number as trimmed text, unlike the register calls above, which convert it to
// a number first. SLNO order settles which row is used when a number occurs more than once in the
// folder.
std::optional<platform::Row> storedTicket(const platform::Db &db, const QString &ticketNo,
                                          const QString &folderNo) {
    return db.row(QStringLiteral("SELECT BSP FROM AirTicketDetails WHERE TICKETNO = ? AND "
                                 "FOLDERNO = ? ORDER BY SLNO"),
                  {ticketNo.trimmed(), folderNo.trimmed()});
}
} // namespace

bool TicketExsistsInFolder(const platform::Db &db, const QString &ticketNo,
                           const QString &folderNo) {
    return storedTicket(db, ticketNo, folderNo).has_value();
}

bool GetIsBSPTicket(const platform::Db &db, const QString &ticketNo, const QString &folderNo) {
    const auto ticket = storedTicket(db, ticketNo, folderNo);
    // An absent ticket gives false before BSP is read, and a BSP value other than 1 also counts as
    // false.
    return ticket && platform::toInteger(ticket->value(QStringLiteral("BSP"))) == 1;
}

// Several rows may share a CITYID; the order by CITYCODE keeps the choice of name the same from
// call to call.
QString FindCityNameFromID(const platform::Db &db, const QString &cityId) {
    return platform::toText(db.scalar(
        QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE"),
        {cityId.trimmed()}));
}

// The test on DFAULT also drops links whose message does not exist, because the left join leaves
// NULL there and NULL = 0 is not true. The condition is compared as given, without trimming.
QStringList cannedMessages(const platform::Db &db, int type, const QString &condition) {
    QStringList messages;
    for (const platform::Row &m : db.rows(
             QStringLiteral("SELECT CMES002.MSGID, CMES001.MESSAGE FROM CMES002 LEFT JOIN CMES001 "
                            "ON CMES002.MSGID = CMES001.MSGID WHERE CMES001.DFAULT = 0 AND "
                            "CMES002.TYPE = ? AND CMES002.CONDITION = ? ORDER BY CMES002.MSGID"),
             {type, condition}))
        messages << m.text(QStringLiteral("MESSAGE"));
    return messages;
}

} // namespace tarvik::travel::folder
