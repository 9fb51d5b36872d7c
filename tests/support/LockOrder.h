#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>

// The row locks a save takes and the summaries it moves, in the order it runs them, recorded from
// the statements on its connection:
//
//   const QStringList taken = test::lockOrder(company(), [&] { saveSomething(company()); });
//   EXPECT_EQ(taken, test::rowLocks(company(), {"folder", "party"}, {"running row", "folder
//   summary"}));
//
// "folder", "party", "item": a row lock (FOR UPDATE) of a folder, a party, an open item;
// "running row": an account's or party's running row moved; "folder summary": a folder's share of
// the air ticket, agent or ATOL summaries written. A run of one mark is recorded once.
namespace tarvik::test {

inline QStringList lockOrder(const platform::Db &db, const std::function<void()> &save) {
    QStringList taken;
    db.observeStatements([&](const QString &sql, const QVariantList &) {
        const auto mark = [&](const char *what) {
            if (taken.isEmpty() || taken.last() != QLatin1String(what))
                taken << QString::fromLatin1(what);
        };
        const bool forUpdate = sql.contains(u"FOR UPDATE");
        if (forUpdate && sql.contains(u"FROM FolderMaster WHERE FOLDERNO"))
            mark("folder");
        else if (forUpdate && sql.contains(u"FROM QEL0002 WHERE PRTYCODE"))
            mark("party");
        else if (forUpdate &&
                 (sql.contains(u"FROM TACR WHERE") || sql.contains(u"FROM TACP WHERE")))
            mark("item");
        else if (sql.contains(u"UPDATE QEL0014 ") || sql.contains(u"UPDATE QEL0022 "))
            mark("running row");
        else if (sql.contains(u"AgentFolderDays") || sql.contains(u"AirTicketFolderMonths") ||
                 sql.contains(u"AtolFolder"))
            mark("folder summary");
    });
    try {
        save();
    } catch (...) {
        db.observeStatements({});
        throw;
    }
    db.observeStatements({});
    return taken;
}

// What lockOrder records on `db`'s back end: the row locks on PostgreSQL only (SQLite's write lock
// already holds everything), then what follows them.
inline QStringList rowLocks(const platform::Db &db, const QStringList &locks,
                            const QStringList &then) {
    return db.backend() == platform::Backend::Postgres ? locks + then : then;
}

} // namespace tarvik::test
