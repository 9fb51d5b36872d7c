#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// The air ticket stock register: ranges of blank ticket numbers (QATR100) and one row per number
// (QATR200) with its status letter and the folder that issued or voided it.
//
//     auto lines = fillTicketRange(1000, 1024);                  // the grid of a new range
//     if (auto refusal = checkTicketRange(db, 1000, 1024)) ...   // shown, nothing written
//     const qint64 lot = addTicketRange(db, year, 1000, 1024, lines);
//     saveEditedTicketRange(db, {lot, 1000, 1030}, loaded, lines);   // only what changed
//
// A range holds 1 to maxRangeTickets numbers and shares none with another range; the saves
// refuse anything else with a UserError and write nothing. Each save and delete is one
// transaction. The folder reads and sets a number's status by its ticket number alone.

inline constexpr qint64 maxRangeTickets = 10000;

// The status words of the grid, in the order of the status list.
const QStringList &ticketStatusWords(); // "Not Issued", "Issued", "Void"
// "Issued" -> "I", "Void" -> "V", any other text -> "N".
QString ticketStatusLetter(const QString &word);
// "N", "I", "V" -> the word; any other letter -> "".
QString ticketStatusWord(const QString &letter);

struct TicketRange {
    qint64 lotId = 0;
    qint64 start = 0;
    qint64 end = 0;
};

// One number of a range as the grid shows it: the status as its word, the folder ("" for none).
struct TicketLine {
    qint64 ticketNo = 0;
    QString status;
    QString folderNo;
    friend bool operator==(const TicketLine &, const TicketLine &) = default;
};

// Whether a start and end make a range the grid is filled from (start above 0, end not below).
bool fillsTicketGrid(qint64 start, qint64 end);
// The lines of start..end, each "Not Issued" with no folder unless `known` holds the number, whose
// status and folder it keeps. Empty when the range fills no grid or is longer than
// maxRangeTickets.
std::vector<TicketLine> fillTicketRange(qint64 start, qint64 end,
                                        const std::vector<TicketLine> &known = {});

std::optional<TicketRange> readTicketRange(const platform::Db &db, qint64 lotId);
// The range's numbers in number order.
std::vector<TicketLine> readTickets(const platform::Db &db, qint64 lotId);
// The range and its numbers as the window loads them, read before them: an edit is saved only
// while the range and the set of its numbers are unchanged (StoredCopy); a status a folder set
// meanwhile does not refuse it, the edit keeps it.
platform::StoredCopy ticketRangeCopy(const platform::Db &db, qint64 lotId);

// The range number New proposes: the counter LOTID of the latest year's row, without drawing it.
qint64 proposedLotId(const platform::Db &db, const core::YearContext &year);

// The first refusal of a range, as its message: "Enter valid range" for a start or end of 0, an
// end below the start or more than maxRangeTickets numbers; a message naming the stored range
// it overlaps. `ownLotId` is the range being edited (0 for a new one).
std::optional<QString> checkTicketRange(const platform::Db &db, qint64 start, qint64 end,
                                        qint64 ownLotId = 0);

// Stores a new range under the number drawn from LOTID (before the transaction opens) with the
// numbers start..end, each with the status of its line in `lines` ("N" where none); FolderNo
// Null. Returns the stored range number.
qint64 addTicketRange(const platform::Db &db, const core::YearContext &year, qint64 start,
                      qint64 end, const std::vector<TicketLine> &lines);

// Stores an edited range: the new start and end; numbers that left the range go, new ones come
// as "N" (or their line's status); of the numbers that stay, only those whose status the user
// changed from `loaded` are written, so a status or folder a folder set meanwhile stays.
void saveEditedTicketRange(const platform::Db &db, const TicketRange &range,
                           const std::vector<TicketLine> &loaded,
                           const std::vector<TicketLine> &lines);

// Deletes the range and its numbers.
void deleteTicketRange(const platform::Db &db, qint64 lotId);

// The range pick list: the number, the range as "start - end", then the number again.
QString ticketRangePickSql();

// The range that holds the ticket number; 0 for none.
qint64 lotOfTicket(const platform::Db &db, qint64 ticketNo);

// The folder's side, by ticket number. Sets the number's status, and its folder when one is
// given; returns whether the register holds the number.
bool setTicketStatus(const platform::Db &db, qint64 ticketNo, const QString &status,
                     const QString &folderNo = {});
// "E" when the register does not hold the number, its status letter when another folder holds
// it, else "" (free, or this folder's own).
QString ticketStatusFor(const platform::Db &db, qint64 ticketNo, const QString &folderNo);

} // namespace tarvik::travel::reference
