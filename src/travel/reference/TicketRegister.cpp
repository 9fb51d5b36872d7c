/*
 * Keeps ranges of ticket numbers in QATR100 and a row for each number in QATR200, tied by LotId.
 * The window works on whole ranges with status words: fillTicketRange or readTickets builds the
 * lines, and addTicketRange or saveEditedTicketRange checks the range with checkTicketRange and
 * stores the words as letters. The folder's side, setTicketStatus and ticketStatusFor, works on
 * one number and with the letters themselves. Both sides write the same status column, so an edit
 * must be given the lines as they were loaded, to tell the user's changes from the folder's.
 */
#include "travel/reference/TicketRegister.h"

#include "core/posting/NumberSeries.h"
#include "platform/RowWriter.h"

#include <QHash>

namespace tarvik::travel::reference {

using platform::Db;
using platform::UserError;

namespace {

const QString validRangeMessage = QStringLiteral("Enter valid range");

// The numbers from ?1 to ?2 as rows of column n, on both back ends.
const QString numbersFromTo = QStringLiteral(
    "WITH RECURSIVE seq(n) AS (SELECT CAST(? AS BIGINT) UNION ALL SELECT n + 1 FROM seq "
    "WHERE n < CAST(? AS BIGINT)) ");

// Needs LotId, TicketStart and TicketEnd in the row, so both queries of checkTicketRange select
// these three. Lot 7 gives "The range overlaps the stored range 7 (1000 - 1024)".
QString overlapMessage(const platform::Row &r) {
    return QStringLiteral("The range overlaps the stored range %1 (%2 - %3)")
        .arg(r.integer(QStringLiteral("LotId")))
        .arg(r.integer(QStringLiteral("TicketStart")))
        .arg(r.integer(QStringLiteral("TicketEnd")));
}

// Turns the text that checkTicketRange hands the window into an exception, so a save stops before
// its first write to the register.
void refuseBadRange(const Db &db, qint64 start, qint64 end, qint64 ownLotId) {
    if (const auto refusal = checkTicketRange(db, start, end, ownLotId))
        throw UserError(*refusal);
}

// The letters of the lines whose number lies in start..end and whose status is not "N".
std::vector<std::pair<qint64, QString>> marked(const std::vector<TicketLine> &lines, qint64 start,
                                               qint64 end) {
    std::vector<std::pair<qint64, QString>> out;
    for (const TicketLine &l : lines) {
        const QString letter = ticketStatusLetter(l.status);
        if (l.ticketNo >= start && l.ticketNo <= end && letter != u"N")
            out.emplace_back(l.ticketNo, letter);
    }
    return out;
}

// One statement writes the whole range. The sequence gives start even when end is lower, so
// callers check the range first. Numbers already stored are skipped: growing 1000-1024 to
// 1000-1030 adds just 1025 to 1030 and leaves the status and folder of the others alone. The
// values follow the placeholders, the sequence's start and end before the lot.
void insertNumbers(const Db &db, qint64 lotId, qint64 start, qint64 end) {
    db.exec(numbersFromTo + QStringLiteral("INSERT INTO QATR200 (LotId, TicketNo, Status) "
                                           "SELECT ?, n, 'N' FROM seq WHERE NOT EXISTS "
                                           "(SELECT 1 FROM QATR200 WHERE TicketNo = seq.n)"),
            {start, end, lotId});
}

void setLetter(const Db &db, qint64 lotId, qint64 ticketNo, const QString &letter) {
    db.exec(QStringLiteral("UPDATE QATR200 SET Status = ? WHERE LotId = ? AND TicketNo = ?"),
            {letter, lotId, ticketNo});
}

} // namespace

const QStringList &ticketStatusWords() {
    static const QStringList words{QStringLiteral("Not Issued"), QStringLiteral("Issued"),
                                   QStringLiteral("Void")};
    return words;
}

QString ticketStatusLetter(const QString &word) {
    if (word == u"Issued")
        return QStringLiteral("I");
    if (word == u"Void")
        return QStringLiteral("V");
    return QStringLiteral("N");
}

QString ticketStatusWord(const QString &letter) {
    if (letter == u"N")
        return ticketStatusWords().at(0);
    if (letter == u"I")
        return ticketStatusWords().at(1);
    if (letter == u"V")
        return ticketStatusWords().at(2);
    // An unknown letter shows as no word, and ticketStatusLetter reads that empty word back as
    // "N". An edit compares the loaded and the edited word in the same way, so such a number keeps
    // its stored letter unless the user changes it.
    return {};
}

bool fillsTicketGrid(qint64 start, qint64 end) {
    return start > 0 && end >= start;
}

std::vector<TicketLine> fillTicketRange(qint64 start, qint64 end,
                                        const std::vector<TicketLine> &known) {
    std::vector<TicketLine> out;
    // The length is tested before anything is reserved. Both ends count, so 1000 to 1024 gives
    // 1024 - 1000 + 1 = 25 lines.
    if (!fillsTicketGrid(start, end) || end - start + 1 > maxRangeTickets)
        return out;
    // The hash points into `known`, which outlives it here. When a number occurs twice in `known`,
    // its last line wins.
    QHash<qint64, const TicketLine *> byNumber;
    for (const TicketLine &l : known)
        byNumber.insert(l.ticketNo, &l);
    out.reserve(size_t(end - start + 1));
    for (qint64 n = start; n <= end; ++n) {
        if (const TicketLine *k = byNumber.value(n))
            out.push_back(*k);
        else
            out.push_back({n, ticketStatusWords().at(0), QString()});
    }
    return out;
}

std::optional<TicketRange> readTicketRange(const Db &db, qint64 lotId) {
    const auto r =
        db.row(QStringLiteral("SELECT LotId, TicketStart, TicketEnd FROM QATR100 WHERE LotId = ?"),
               {lotId});
    if (!r)
        return std::nullopt;
    return TicketRange{r->integer(QStringLiteral("LotId")),
                       r->integer(QStringLiteral("TicketStart")),
                       r->integer(QStringLiteral("TicketEnd"))};
}

std::vector<TicketLine> readTickets(const Db &db, qint64 lotId) {
    std::vector<TicketLine> out;
    db.forEach(QStringLiteral("SELECT TicketNo, Status, FolderNo FROM QATR200 WHERE LotId = ? "
                              "ORDER BY TicketNo"),
               {lotId}, [&](const platform::Row &r) {
                   out.push_back({r.integer(QStringLiteral("TicketNo")),
                                  ticketStatusWord(r.text(QStringLiteral("Status"))),
                                  r.text(QStringLiteral("FolderNo"))});
                   return true;
               });
    return out;
}

qint64 proposedLotId(const Db &db, const core::YearContext &year) {
    // Another user can draw this number first, so it is only a proposal; the number really stored
    // is the one addTicketRange returns.
    return core::PeekNextNumber(db, year, QStringLiteral("LOTID"));
}

std::optional<QString> checkTicketRange(const Db &db, qint64 start, qint64 end, qint64 ownLotId) {
    // 1 to 10000 passes and 1 to 10001 does not. The earlier tests leave start above 0 and end not
    // below it, so the subtraction cannot overflow.
    if (start <= 0 || end <= 0 || end < start || end - start + 1 > maxRangeTickets)
        return validRangeMessage;
    // Two ranges overlap when each starts no later than the other ends, hence end is bound before
    // start. Stored 1000-1024 meets 1020-1030, since 1000 <= 1030 and 1024 >= 1020; it does not
    // meet 1025-1030.
    if (const auto r = db.row(QStringLiteral("SELECT LotId, TicketStart, TicketEnd FROM QATR100 "
                                             "WHERE LotId <> ? AND TicketStart <= ? AND "
                                             "TicketEnd >= ? ORDER BY LotId"),
                              {ownLotId, end, start}))
        return overlapMessage(*r);
    // A number stored under another range outside that range's bounds counts as well.
    if (const auto r = db.row(
            QStringLiteral("SELECT QATR100.LotId, QATR100.TicketStart, QATR100.TicketEnd FROM "
                           "QATR200 JOIN QATR100 ON QATR100.LotId = QATR200.LotId WHERE "
                           "QATR200.LotId <> ? AND QATR200.TicketNo BETWEEN ? AND ? "
                           "ORDER BY QATR200.TicketNo"),
            {ownLotId, start, end}))
        return overlapMessage(*r);
    return std::nullopt;
}

qint64 addTicketRange(const Db &db, const core::YearContext &year, qint64 start, qint64 end,
                      const std::vector<TicketLine> &lines) {
    // Checking before the draw keeps a bad range from using up a LOTID number.
    refuseBadRange(db, start, end, 0);
    core::DrawnNumbers drawn;
    const qint64 lotId = drawn.draw(db, year, QStringLiteral("LOTID"));
    core::giveBackIfRefused(db, year, drawn, [&] {
        platform::Transaction tx(db);
        refuseBadRange(db, start, end, 0); // another user may have stored one meanwhile
        platform::insertRow(db, QStringLiteral("QATR100"),
                            {{QStringLiteral("LotId"), lotId},
                             {QStringLiteral("TicketStart"), start},
                             {QStringLiteral("TicketEnd"), end}});
        // The numbers go in first, because setLetter only updates rows that exist.
        insertNumbers(db, lotId, start, end);
        for (const auto &[ticketNo, letter] : marked(lines, start, end))
            setLetter(db, lotId, ticketNo, letter);
        tx.commit();
    });
    return lotId;
}

platform::StoredCopy ticketRangeCopy(const Db &db, qint64 lotId) {
    const platform::RowValues key{{"LotId", lotId}};
    // A number's status and folder are the folders' to set meanwhile: the edit keeps them unless
    // the user changed that number (saveEditedTicketRange).
    return platform::StoredCopy::read(
        db,
        {{QStringLiteral("QATR100"), key},
         {QStringLiteral("QATR200"), key, {QStringLiteral("LotId"), QStringLiteral("TicketNo")}}});
}

void saveEditedTicketRange(const Db &db, const TicketRange &range,
                           const std::vector<TicketLine> &loaded,
                           const std::vector<TicketLine> &lines) {
    // The range's own lot is left out of the overlap test, or an edit would collide with the range
    // as it is stored.
    refuseBadRange(db, range.start, range.end, range.lotId);
    QHash<qint64, QString> before;
    for (const TicketLine &l : loaded)
        before.insert(l.ticketNo, ticketStatusLetter(l.status));
    platform::Transaction tx(db);
    // For a range deleted meanwhile the update below would change no row, and insertNumbers would
    // store numbers that belong to no range.
    if (!readTicketRange(db, range.lotId))
        throw UserError(QStringLiteral("The stock range %1 is no longer stored").arg(range.lotId));
    db.exec(QStringLiteral("UPDATE QATR100 SET TicketStart = ?, TicketEnd = ? WHERE LotId = ?"),
            {range.start, range.end, range.lotId});
    db.exec(
        QStringLiteral("DELETE FROM QATR200 WHERE LotId = ? AND (TicketNo < ? OR TicketNo > ?)"),
        {range.lotId, range.start, range.end});
    insertNumbers(db, range.lotId, range.start, range.end);
    for (const TicketLine &l : lines) {
        if (l.ticketNo < range.start || l.ticketNo > range.end)
            continue;
        const QString letter = ticketStatusLetter(l.status);
        // A number loaded and left as "Issued" writes nothing, even if a folder has voided it
        // since; changed to "Void" it writes "V".
        const auto was = before.constFind(l.ticketNo);
        // A number loaded with the range keeps what is stored unless the user changed it; a new
        // number was written "N" above.
        if (was != before.cend() ? *was != letter : letter != u"N")
            setLetter(db, range.lotId, l.ticketNo, letter);
    }
    tx.commit();
}

void deleteTicketRange(const Db &db, qint64 lotId) {
    platform::Transaction tx(db);
    // Both deletes share the transaction, or a failure between them would leave numbers whose
    // range is gone.
    db.exec(QStringLiteral("DELETE FROM QATR100 WHERE LotId = ?"), {lotId});
    db.exec(QStringLiteral("DELETE FROM QATR200 WHERE LotId = ?"), {lotId});
    tx.commit();
}

QString ticketRangePickSql() {
    return QStringLiteral("SELECT LotId, CAST(TicketStart AS VARCHAR(20)) || ' - ' || "
                          "CAST(TicketEnd AS VARCHAR(20)), LotId, LotId, LotId FROM QATR100 "
                          "ORDER BY LotId");
}

qint64 lotOfTicket(const Db &db, qint64 ticketNo) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT LotId FROM QATR200 WHERE TicketNo = ?"), {ticketNo}));
}

bool setTicketStatus(const Db &db, qint64 ticketNo, const QString &status,
                     const QString &folderNo) {
    // Without a folder number the stored folder stays as it is and is not cleared. The status is
    // written as given, so callers pass the letter and not the grid's word.
    if (folderNo.isEmpty())
        return db.exec(QStringLiteral("UPDATE QATR200 SET Status = ? WHERE TicketNo = ?"),
                       {status, ticketNo}) != 0;
    return db.exec(QStringLiteral("UPDATE QATR200 SET Status = ?, FolderNo = ? WHERE TicketNo = ?"),
                   {status, folderNo, ticketNo}) != 0;
}

QString ticketStatusFor(const Db &db, qint64 ticketNo, const QString &folderNo) {
    const auto r = db.row(QStringLiteral("SELECT Status, FolderNo FROM QATR200 WHERE TicketNo = ?"),
                          {ticketNo});
    if (!r)
        return QStringLiteral("E");
    // A number with no folder counts as free whatever its letter. One held by folder "12" gives
    // its letter to folder "15" and "" to folder "12".
    if (!r->isNull(QStringLiteral("FolderNo")) && r->text(QStringLiteral("FolderNo")) != folderNo)
        return r->text(QStringLiteral("Status"));
    return {};
}

} // namespace tarvik::travel::reference
