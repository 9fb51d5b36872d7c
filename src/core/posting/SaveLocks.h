#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <tuple>

namespace tarvik::core::inline posting {

// The one order in which saves and deletions take their row locks, and what a lost race says:
//
//     SaveLocks locks;
//     locks.folders.insert(u"F1"_s);
//     locks.parties.insert(100);
//     locks.receivables.insert({501, 10, u"2026"_s});
//     retryConcurrentSave(db, [&] {  // one transaction a try, committed when it returns true
//         lockForSave(db, locks);   // folders, parties, then the paid items, each in key order
//         ...                       // re-read what is locked, write; PostingSession::post()
//         return true;              // takes the running rows last, in code order
//     });
//
// Two saves that take their locks in this order never wait on each other in a circle. On SQLite
// the transaction's write lock (BEGIN IMMEDIATE) already puts every save in a line, and nothing
// more is locked. A deadlock or serialization failure that still reaches a save (PostgreSQL's
// SQLSTATE 40P01 or 40001, SQLite's busy or locked database) runs it again, and when it keeps
// failing leaves retryConcurrentSave() as ConcurrentSaveError, whose message tells the user to
// save again; nothing of the save stays.

// An open item's key in TACR or TACP (several rows of one allocation voucher may share it).
struct OpenItemKey {
    qint64 vrno = 0;
    int vrtype = 0;
    QString yearid;
    bool operator<(const OpenItemKey &other) const {
        return std::tie(vrno, vrtype, yearid) < std::tie(other.vrno, other.vrtype, other.yearid);
    }
    bool operator==(const OpenItemKey &) const = default;
};

struct SaveLocks {
    std::set<QString> folders;         // FolderMaster.FOLDERNO, trimmed; "" is left out
    std::set<qint64> parties;          // QEL0002.PRTYCODE
    std::set<OpenItemKey> receivables; // TACR
    std::set<OpenItemKey> payables;    // TACP
    void addFolder(const QString &folderNo);
    void merge(const SaveLocks &other);
};

// Takes the locks of a save inside its open transaction, in the order above. A missing row locks
// nothing.
void lockForSave(const platform::Db &db, const SaveLocks &locks);

// The open balance of an item (the sum of BALANCE over the rows of its key), read under its lock;
// nothing when no row has the key.
std::optional<platform::Money> lockedOpenBalance(const platform::Db &db, bool receivable,
                                                 const OpenItemKey &key);

// Another user saved the same rows at the same moment; nothing of this save was written.
class ConcurrentSaveError : public platform::UserError {
public:
    ConcurrentSaveError();
};

// A deadlock, a serialization failure or a database kept busy by another user's save.
bool isConcurrencyFailure(const platform::DbError &error);

// The one retry of every save (the lifecycle's and the batch saves'): runs `attempt` in a
// transaction of its own, committed once it returns true; a concurrency failure or a false (its
// locks changed under it: rolled back) tries again, four tries at most. Inside another save's
// transaction on `db` a failure goes to that save, whose retry runs it whole again.
void retryConcurrentSave(const platform::Db &db, const std::function<bool()> &attempt);

} // namespace tarvik::core::inline posting
