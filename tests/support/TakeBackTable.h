#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "support/BooksAgree.h"
#include "support/TestDatabase.h"
#include "support/TwoClerks.h"

#include <QStringList>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// One table of the take-back of a posted document: a change or deletion leaves the books exactly
// as a fresh save of the new version (or no save at all) would, alone and with two clerks at once,
// on whichever back end the test runs:
//
//   expectTakeBacksAsFreshSaves(db(), year, {
//       {"cash receipt", save, change, remove, {}, DocumentGone},
//       {"BSP bill", save, {}, remove, linesOnBills},   // never changed once posted
//   });
//
// For each kind, each step followed by expectBooksAgree: a fresh save of each version ("100",
// "40", "75") deleted back to the books before; a save changed to another version and back; two
// clerks changing it at once (both stand, one after the other), or deleting it at once where a
// posted one is never changed (it goes once, the other clerk's delete finds nothing or is
// refused); a kind that names its `gone` refusal: a window that recalled the document saves it
// after another clerk deleted it on a connection of its own, and is refused with that message,
// writing nothing; two clerks saving a new one each at once (both stand, under keys of their
// own); and the deletion of each back to the books before.
namespace tarvik::test {

struct TakeBackKind {
    const char *name;
    // A new document of the version given; its key (the number its change and deletion take).
    std::function<qint64(const platform::Db &, const char *amount)> save;
    // Its change to another version; none: a posted one is never changed.
    std::function<void(const platform::Db &, qint64 key, const char *amount)> change = {};
    std::function<void(const platform::Db &, qint64 key)> remove = {};
    // What the kind keeps beside the books that its take-back must restore too (its marks).
    std::function<QStringList(const platform::Db &)> rest = {};
    // The refusal of a change to one another clerk deleted meanwhile; none: not tried here.
    const char *gone = nullptr;
};

// The refusal of a change to a document another user deleted (core::DocumentGoneError).
inline constexpr const char *DocumentGone =
    "The document is no longer stored (another user deleted it); nothing was saved.";

// The books as a document's number does not change them: every running row of an account or a
// party, and the open items of each party.
inline QStringList takeBackBooks(const platform::Db &db, const core::YearContext &year) {
    QStringList out;
    for (const platform::Row &r :
         db.rows("SELECT 'A' AS K, NACCODE AS CODE, DRAMT, CRAMT FROM QEL0014 WHERE BDATE = ? "
                 "UNION ALL SELECT 'P', PRTYCODE, DRAMT, CRAMT FROM QEL0022 WHERE BDATE = ? "
                 "UNION ALL SELECT 'R', PRTYCODE, SUM(AMOUNT), SUM(BALANCE) FROM TACR GROUP BY "
                 "PRTYCODE UNION ALL SELECT 'S', PRTYCODE, SUM(AMOUNT), SUM(BALANCE) FROM TACP "
                 "GROUP BY PRTYCODE",
                 {year.end, year.end})) {
        const platform::Money dr = r.money(QStringLiteral("DRAMT"));
        const platform::Money cr = r.money(QStringLiteral("CRAMT"));
        if (!dr.isZero() || !cr.isZero())
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(r.text(QStringLiteral("K")), r.text(QStringLiteral("CODE")),
                            dr.toString(2), cr.toString(2));
    }
    out.sort();
    return out;
}

inline void expectTakeBacksAsFreshSaves(TestDatabase &database, const core::YearContext &year,
                                        const std::vector<TakeBackKind> &kinds) {
    const platform::Db &company = database.company();
    for (const TakeBackKind &k : kinds) {
        SCOPED_TRACE(k.name);
        // One line of text, so a difference shows as rows, not bytes.
        const auto books = [&] {
            QStringList out = takeBackBooks(company, year);
            if (k.rest)
                out += k.rest(company);
            return out.join(u"; ").toStdString();
        };
        const std::string before = books();
        std::map<std::string, std::string> fresh;
        for (const char *amount : {"100", "40", "75"}) {
            const qint64 key = k.save(company, amount);
            fresh[amount] = books();
            k.remove(company, key);
            EXPECT_EQ(books(), before) << amount;
        }
        expectBooksAgree(company, year);

        const qint64 key = k.save(company, "100");
        if (k.change) {
            k.change(company, key, "40");
            EXPECT_EQ(books(), fresh["40"]);
            expectBooksAgree(company, year);
            k.change(company, key, "100");
            EXPECT_EQ(books(), fresh["100"]);

            const auto outcome = twoClerks(database, [&](const platform::Db &on, int clerk) {
                k.change(on, key, clerk == 0 ? "40" : "75");
            });
            EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
            const std::string after = books();
            EXPECT_TRUE(after == fresh["40"] || after == fresh["75"]) << after;
            expectBooksAgree(company, year);
            if (k.gone) {
                // Recalled in a window here, deleted meanwhile by a clerk on another connection:
                // the window's save posts nothing again.
                platform::Db other = database.openCompanyAgain(QStringLiteral("other clerk"));
                k.remove(other, key);
                other.close();
                EXPECT_EQ(books(), before);
                try {
                    k.change(company, key, "40");
                    ADD_FAILURE() << "a change of a deleted document was saved";
                } catch (const platform::UserError &e) {
                    EXPECT_EQ(e.message(), QString::fromLatin1(k.gone));
                }
                EXPECT_EQ(books(), before);
                expectBooksAgree(company, year);
            } else {
                k.remove(company, key);
            }
        } else {
            EXPECT_EQ(books(), fresh["100"]);
            std::array<QString, 2> faults;
            const auto outcome = twoClerks(database, [&](const platform::Db &on, int clerk) {
                try {
                    k.remove(on, key);
                } catch (const platform::DbError &e) {
                    faults[std::size_t(clerk)] = e.message();
                    throw;
                }
            });
            EXPECT_EQ(faults, (std::array<QString, 2>{}));
            EXPECT_GE(outcome.saved(), 1) << outcome.refusal().toStdString();
        }
        EXPECT_EQ(books(), before);
        expectBooksAgree(company, year);

        // Two clerks drawing from the same series at once.
        std::array<qint64, 2> keys{};
        const auto outcome = twoClerks(database, [&](const platform::Db &on, int clerk) {
            keys[std::size_t(clerk)] = k.save(on, clerk == 0 ? "40" : "75");
        });
        EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
        EXPECT_NE(keys[0], keys[1]);
        expectBooksAgree(company, year);
        for (const qint64 saved : keys)
            if (saved != 0)
                k.remove(company, saved);
        EXPECT_EQ(books(), before);
        expectBooksAgree(company, year);
    }
}

} // namespace tarvik::test
