#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Two clerks pressing Save at the same moment, each on a connection of its own and a thread of
// its own, on whichever back end the test runs:
//
//   const auto outcome = twoClerks(db(), [&](const platform::Db &company, int clerk) {
//       saveSomething(company, clerk == 0 ? first : second);   // throws UserError to refuse
//   });
//   EXPECT_EQ(outcome.saved(), 1);
//
// Both connections are open before either clerk starts. A save stands when `save` returns; a
// refusal (UserError) keeps its message. The company connection reaches the system tables too
// (search path or attached database), so a save may use it for both.
namespace tarvik::test {

struct ClerkOutcome {
    bool saved = false;
    QString refusal; // the message of a refused save; "" when it stood
};

struct TwoClerksOutcome {
    std::array<ClerkOutcome, 2> clerks;
    int saved() const { return int(clerks[0].saved) + int(clerks[1].saved); }
    // The refused clerk's message ("" when none was refused).
    QString refusal() const { return clerks[0].saved ? clerks[1].refusal : clerks[0].refusal; }
};

// Exactly one clerk's save stood; the other was refused with a message holding `refusal` (a
// catalogue message may come with its number on a clerk's own thread).
inline void expectOneStood(const TwoClerksOutcome &outcome, const QString &refusal) {
    EXPECT_EQ(outcome.saved(), 1) << outcome.refusal().toStdString();
    EXPECT_TRUE(outcome.refusal().contains(refusal)) << outcome.refusal().toStdString();
}

template <typename Save> TwoClerksOutcome twoClerks(const TestDatabase &database, Save save) {
    TwoClerksOutcome out;
    std::latch ready(2);
    auto clerk = [&](int who) {
        ClerkOutcome &mine = out.clerks[std::size_t(who)];
        std::optional<platform::Db> company;
        try {
            company = database.openCompanyAgain(QStringLiteral("clerk%1").arg(who));
        } catch (const std::exception &e) {
            mine.refusal = QString::fromUtf8(e.what());
        }
        ready.arrive_and_wait(); // also when the connection failed, so the other clerk runs
        if (!company)
            return;
        try {
            save(static_cast<const platform::Db &>(*company), who);
            mine.saved = true;
        } catch (const platform::UserError &e) {
            mine.refusal = e.message();
        } catch (const std::exception &e) {
            mine.refusal = QString::fromUtf8(e.what());
        }
        company->close();
    };
    std::thread first(clerk, 0);
    std::thread second(clerk, 1);
    first.join();
    second.join();
    return out;
}

// The same, round after round, for saves that may all stand (two clerks changing one document):
//
//   const ClerkTally t = twoClerks(db(), 10, [&](const platform::Db &on, int clerk, int round) {
//       saveSalesInvoice(on, year, clerk == 0 ? change : other, saver());
//   });
//   EXPECT_EQ(t.saved, 20);
//   EXPECT_TRUE(t.faults.empty());   // a raw database error (a deadlock) reached a clerk
//
// A refusal (UserError) is counted under its message; a DbError is a fault.
struct ClerkTally {
    int saved = 0;
    std::map<std::string, int> refused; // message -> how often
    std::vector<std::string> faults;
};

inline ClerkTally twoClerks(const TestDatabase &database, int rounds,
                            const std::function<void(const platform::Db &, int, int)> &step) {
    ClerkTally tally;
    for (int round = 0; round < rounds; ++round) {
        std::array<std::string, 2> faults;
        const TwoClerksOutcome outcome =
            twoClerks(database, [&](const platform::Db &company, int clerk) {
                try {
                    step(company, clerk, round);
                } catch (const platform::DbError &e) {
                    faults[std::size_t(clerk)] = "database: " + e.message().toStdString();
                    throw;
                }
            });
        for (std::size_t clerk = 0; clerk < 2; ++clerk) {
            const ClerkOutcome &o = outcome.clerks[clerk];
            if (o.saved)
                ++tally.saved;
            else if (!faults[clerk].empty())
                tally.faults.push_back(faults[clerk]);
            else
                ++tally.refused[o.refusal.toStdString()];
        }
    }
    return tally;
}

// Clerk B writes in a transaction of its own on a connection and thread of its own, and commits
// only once clerk A, on the test's connection, waits for B's row locks (PostgreSQL) or has
// started (SQLite's writers take turns, so A's transaction starts after B's commit):
//
//   QString refusedB;
//   const auto refusal = whileAnotherClerkWrites(
//       db(), [&](const platform::Db &b) { saveSomething(b); }, refusedB,
//       [&] { return deleteSomething(company()); });
//
// Returns what `act` returns; `refusal` gets B's refusal ("" when B committed).
template <typename Act>
auto whileAnotherClerkWrites(const TestDatabase &database,
                             const std::function<void(const platform::Db &)> &write,
                             QString &refusal, Act act) {
    std::atomic<bool> holding{false}, acting{false};
    std::thread clerkB([&] {
        try {
            const platform::Db b = database.openCompanyAgain(QStringLiteral("clerk-b"));
            platform::Transaction t(b);
            write(b);
            holding = true;
            if (b.backend() == platform::Backend::Postgres)
                for (int i = 0; i < 2000 && platform::toInteger(b.scalar(QStringLiteral(
                                                "SELECT COUNT(*) FROM pg_locks WHERE NOT "
                                                "granted"))) == 0;
                     ++i)
                    QThread::msleep(5);
            else
                while (!acting)
                    QThread::msleep(1);
            t.commit();
        } catch (const platform::UserError &e) {
            refusal = e.message();
        } catch (const std::exception &e) {
            refusal = QString::fromUtf8(e.what());
        }
        holding = true;
    });
    while (!holding)
        QThread::msleep(1);
    acting = true;
    struct Join {
        std::thread &t;
        ~Join() { t.join(); }
    } join{clerkB};
    return act();
}

} // namespace tarvik::test
