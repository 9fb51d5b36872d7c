#pragma once

#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchRun.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A company several clerks' connections share, on SQLite or on the PostgreSQL server that
// TARVIK_TEST_PG names (a schema of its own, dropped at the end):
//
//   const auto company = bench::sharedCompany(postgres, year.yearId);
//   platform::Db clerk = company->open(QStringLiteral("clerk1"));   // on the clerk's thread
namespace tarvik::bench {

struct SharedCompany {
    QTemporaryDir dir;
    bool postgres = false;
    platform::PgParams params;
    QString schema;
    QString path;
    platform::Db db;
    platform::Db admin;
    ~SharedCompany() {
        db.close();
        if (admin.isOpen())
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
    platform::Db open(const QString &name) const {
        return postgres ? platform::Db::openPostgres(params, name, {schema})
                        : platform::Db::openSqlite(path, name);
    }
};

// The company's tables and year `yearId`; `db` is its first connection.
inline std::unique_ptr<SharedCompany> sharedCompany(bool postgres, const QString &yearId) {
    auto c = std::make_unique<SharedCompany>();
    c->postgres = postgres;
    if (postgres) {
        c->params =
            platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        c->schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        c->admin = platform::Db::openPostgres(c->params, c->schema + QStringLiteral("admin"));
        c->admin.exec(QStringLiteral("CREATE SCHEMA ") + c->schema);
    } else {
        c->path = c->dir.filePath(QStringLiteral("bench.db"));
    }
    c->db = c->open(QStringLiteral("sharedsetup"));
    platform::schema::createCompanyDatabase(c->db, yearId);
    return c;
}

// The seconds a concurrent bench's clerks work: CONCURRENT_BENCH_SECONDS, else 10.
inline int clerkSeconds() {
    return qEnvironmentVariableIsSet("CONCURRENT_BENCH_SECONDS")
               ? qEnvironmentVariableIntValue("CONCURRENT_BENCH_SECONDS")
               : 10;
}

// False, with the bench skipped, when it asks for PostgreSQL and TARVIK_TEST_PG names none.
inline bool serverAvailable(benchmark::State &state, bool postgres) {
    if (postgres && qEnvironmentVariableIsEmpty("TARVIK_TEST_PG")) {
        state.SkipWithError(bench::serverNotSet);
        return false;
    }
    return true;
}

// Runs clerk(n, until) for n = 1 .. clerks, each on a thread of its own, in every iteration.
template <typename Clerk>
void runClerks(benchmark::State &state, int clerks, int seconds, const Clerk &clerk) {
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int n = 1; n <= clerks; ++n)
            threads.emplace_back(clerk, n, until);
        for (std::thread &t : threads)
            t.join();
    }
}

// What reached the clerks, counted from their threads, and its report after `seconds`.
struct ClerkTally {
    std::atomic<qint64> saves{0}, deletions{0}, deadlocks{0}, retry{0}, errors{0};
    std::mutex firstErrorLock;
    QString firstError;
    void error(const QString &text) {
        ++errors;
        const std::lock_guard<std::mutex> hold(firstErrorLock);
        if (firstError.isEmpty())
            firstError = text;
    }
    void report(benchmark::State &state, int seconds) const {
        state.counters["saves/s"] = double(saves) / seconds;
        state.counters["deletions"] = double(deletions);
        state.counters["deadlocks"] = double(deadlocks);
        state.counters["retry"] = double(retry);
        state.counters["errors"] = double(errors);
        // A save that failed for any other reason than contention fails the run.
        if (!firstError.isEmpty())
            state.SkipWithError(firstError.left(200).toStdString().c_str());
    }
};

} // namespace tarvik::bench

// Registers a clerks bench `(benchmark::State &, bool postgres)` once on SQLite and once on
// PostgreSQL, one real-time iteration each.
#define TARVIK_CLERKS_BENCH(function)                                                              \
    BENCHMARK_CAPTURE(function, sqlite, false)                                                     \
        ->Iterations(1)                                                                            \
        ->UseRealTime()                                                                            \
        ->Unit(benchmark::kSecond);                                                                \
    BENCHMARK_CAPTURE(function, postgres, true)                                                    \
        ->Iterations(1)                                                                            \
        ->UseRealTime()                                                                            \
        ->Unit(benchmark::kSecond)
