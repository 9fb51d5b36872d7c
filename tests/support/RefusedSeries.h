#pragma once

#include "core/posting/NumberSeries.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "support/BooksAgree.h"
#include "support/TakeBackTable.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One table of new documents whose save is refused under its lock: the refusal leaves every number
// series the save draws from where it was, and the next save takes the next number:
//
//   expectRefusedSavesLeaveTheirSeries(db(), year, {
//       {"cash receipt", {"NRECTNO"}, [&](const platform::Db &db) { return save(db); }},
//       {"card settlement", {"NBNKRECTNO"}, save, settledByAnotherClerk, {}},
//   });
//
// For each kind: `refuse` runs on a connection of its own, as another clerk between the window's
// checks and its save (by default year end closes the year), the save is refused with nothing
// written, every series stands as before; then `allow` (by default the year opens again) and the
// save stands under the number the refused one drew, with the books agreeing.
namespace tarvik::test {

struct RefusedSaveKind {
    const char *name;
    // The series a new one draws from; the first numbers the key its save returns.
    std::vector<const char *> series;
    std::function<qint64(const platform::Db &)> save;
    // What another clerk does meanwhile that refuses the save under its lock, and its undoing.
    std::function<void(const platform::Db &)> refuse = {};
    std::function<void(const platform::Db &)> allow = {};
    // Whether the key the save returns is the first series' number (a BSP bill's is typed).
    bool keyed = true;
};

// A kind of a take-back table, saving its version "100".
inline RefusedSaveKind refusedSaveOf(const TakeBackKind &kind, std::vector<const char *> series,
                                     bool keyed = true) {
    return {kind.name,
            std::move(series),
            [save = kind.save](const platform::Db &db) { return save(db, "100"); },
            {},
            {},
            keyed};
}

// Year end closing the year: every posting into it is refused under the year's lock.
inline void closeYear(const platform::Db &db, const core::YearContext &year, bool closed) {
    db.exec(QStringLiteral("UPDATE QEL0001 SET YRCLOSEDYN = ? WHERE YEARID = ?"),
            {closed ? 1 : 0, year.yearId});
}

inline void expectRefusedSavesLeaveTheirSeries(TestDatabase &database,
                                               const core::YearContext &year,
                                               const std::vector<RefusedSaveKind> &kinds) {
    const platform::Db &company = database.company();
    for (const RefusedSaveKind &k : kinds) {
        SCOPED_TRACE(k.name);
        const auto series = [&] {
            QStringList next;
            for (const char *counter : k.series)
                next << QStringLiteral("%1 %2")
                            .arg(QString::fromLatin1(counter))
                            .arg(core::PeekNextNumber(company, year, QString::fromLatin1(counter)));
            return next.join(u", ").toStdString();
        };
        const auto books = [&] { return takeBackBooks(company, year).join(u"; ").toStdString(); };
        const std::string seriesBefore = series();
        const std::string booksBefore = books();
        const qint64 next = core::PeekNextNumber(company, year, QString::fromLatin1(k.series[0]));
        {
            platform::Db other = database.openCompanyAgain(QStringLiteral("other clerk"));
            k.refuse ? k.refuse(other) : closeYear(other, year, true);
            other.close();
        }
        try {
            k.save(company);
            ADD_FAILURE() << "the save stood";
        } catch (const platform::UserError &) {
        }
        EXPECT_EQ(series(), seriesBefore);
        EXPECT_EQ(books(), booksBefore);
        {
            platform::Db other = database.openCompanyAgain(QStringLiteral("other clerk"));
            k.allow ? k.allow(other) : closeYear(other, year, false);
            other.close();
        }
        const qint64 key = k.save(company);
        if (k.keyed)
            EXPECT_EQ(key, next);
        // The refused save's numbers are the next save's: no gap.
        EXPECT_NE(series(), seriesBefore);
        expectBooksAgree(company, year);
    }
}

} // namespace tarvik::test
