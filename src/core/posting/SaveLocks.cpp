#include "core/posting/SaveLocks.h"

#include "core/posting/PostingSql.h"
#include "platform/Log.h"

namespace tarvik::core::inline posting {

using platform::Backend;
using platform::Db;
using platform::Money;

void SaveLocks::addFolder(const QString &folderNo) {
    const QString folder = folderNo.trimmed();
    if (!folder.isEmpty())
        folders.insert(folder);
}

void SaveLocks::merge(const SaveLocks &other) {
    folders.insert(other.folders.begin(), other.folders.end());
    parties.insert(other.parties.begin(), other.parties.end());
    receivables.insert(other.receivables.begin(), other.receivables.end());
    payables.insert(other.payables.begin(), other.payables.end());
}

namespace {

QString itemTable(bool receivable) {
    return receivable ? QStringLiteral("TACR") : QStringLiteral("TACP");
}

// A row lock only where the server has them; SQLite's write lock already holds everything.
QString forUpdate(const Db &db) {
    return db.backend() == Backend::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace

void lockForSave(const Db &db, const SaveLocks &locks) {
    if (db.backend() != Backend::Postgres)
        return;
    // One statement a key, so the rows are taken exactly in the set's order.
    for (const QString &folder : locks.folders)
        db.scalar(QStringLiteral("SELECT FOLDERNO FROM FolderMaster WHERE FOLDERNO = ? FOR UPDATE"),
                  {folder});
    for (qint64 party : locks.parties)
        db.scalar(QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE PRTYCODE = ? FOR UPDATE"),
                  {party});
    for (bool receivable : {true, false})
        for (const OpenItemKey &key : receivable ? locks.receivables : locks.payables)
            db.rows(QStringLiteral("SELECT VRNO FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND "
                                   "YEARID = ? FOR UPDATE")
                        .arg(itemTable(receivable)),
                    {key.vrno, key.vrtype, key.yearid});
}

std::optional<Money> lockedOpenBalance(const Db &db, bool receivable, const OpenItemKey &key) {
    // An aggregate cannot carry FOR UPDATE: the rows are read one by one and added.
    const std::vector<platform::Row> rows =
        db.rows(QStringLiteral("SELECT BALANCE FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = "
                               "?%2")
                    .arg(itemTable(receivable), forUpdate(db)),
                {key.vrno, key.vrtype, key.yearid});
    if (rows.empty())
        return std::nullopt;
    Money open;
    for (const platform::Row &r : rows)
        open += r.money(QStringLiteral("BALANCE"));
    return open;
}

ConcurrentSaveError::ConcurrentSaveError()
    : UserError(QStringLiteral("Another user is changing the same records at this moment. "
                               "Nothing was written; please try again.")) {}

bool isConcurrencyFailure(const platform::DbError &error) {
    const QString &code = error.code();
    // PostgreSQL: deadlock detected, could not serialize.
    if (code == QLatin1String("40P01") || code == QLatin1String("40001"))
        return true;
    // SQLite's result codes are shorter than a SQLSTATE; busy (5) and locked (6) with their
    // extended forms in the higher bits.
    bool number = false;
    const int sqlite = code.size() < 5 ? code.toInt(&number) : 0;
    return number && ((sqlite & 0xff) == 5 || (sqlite & 0xff) == 6);
}

void retryConcurrentSave(const Db &db, const std::function<bool()> &attempt) {
    constexpr int Tries = 4;
    // Inside another save's transaction a failure is that save's to retry, whole.
    const bool nested = db.inTransaction();
    for (int tried = 1;; ++tried) {
        try {
            platform::Transaction tx(db);
            if (attempt()) {
                tx.commit();
                return;
            }
        } catch (const platform::ConnectionLostError &) {
            throw;
        } catch (const platform::DbError &error) {
            if (nested || !isConcurrencyFailure(error))
                throw;
            qCInfo(platform::logPosting) << "save tried again after" << error.code();
        }
        if (tried >= Tries)
            throw ConcurrentSaveError();
    }
}

} // namespace tarvik::core::inline posting
