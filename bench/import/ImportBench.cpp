// One DirUpload run of the Galileo reader over 1,000 typical booking files (18 records each:
// header, two passengers, segments, fare, remarks), with the archive copy and the delete.
// VariedFiles: the same bookings with 0-12 more remarks, 0-3 more segment remarks and 0-2 more
// segments, 156 shapes in turn, as a real day's files vary: a way of writing that pays per
// shape of file (a statement text each) shows there what identical files hide.
//
//   import_bench                                    SQLite
//   TARVIK_TEST_PG="host=... port=... user=... dbname=..." import_bench    PostgreSQL too
//
// The figure to watch is the counter files/s; on a server of the same machine, server_ms is the
// CPU its session spent per 1,000 files (the client's is the CPU column).

#include "core/posting/NumberSeries.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/import/BookingFileWriter.h"
#include "travel/import/GalileoReader.h"
#include "travel/import/UploadRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace tarvik;
using namespace tarvik::travel::import;

namespace {

// Ten in a smoke run.
const int filesPerRun = bench::smokeOr(1000, 10);
using bench::year;

struct Company {
    QTemporaryDir dir;
    platform::Db db;
    platform::Db admin; // PostgreSQL: drops the company's schema at the end
    QString schema;
    ~Company() {
        db.close();
        if (admin.isOpen())
            admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
};

std::unique_ptr<Company> makeCompany(bool postgres) {
    auto c = std::make_unique<Company>();
    if (postgres) {
        const auto params =
            platform::PgParams::fromConnectionString(qEnvironmentVariable("TARVIK_TEST_PG"));
        c->schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        c->admin = platform::Db::openPostgres(params, c->schema + QStringLiteral("admin"));
        c->admin.exec(QStringLiteral("CREATE SCHEMA ") + c->schema);
        c->db = platform::Db::openPostgres(params, c->schema, {c->schema});
    } else {
        c->db = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("bench.db")),
                                         QStringLiteral("importbench"));
    }
    platform::schema::createCompanyDatabase(c->db, year.yearId);
    c->db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
               {year.yearId, year.start, year.end});
    return c;
}

// Appends `extra` copies of each record that begins with `tag`.
void repeatRecord(QList<QByteArray> &records, const char *tag, int extra) {
    for (const QByteArray &r : QList<QByteArray>(records))
        if (r.startsWith(tag))
            for (int k = 0; k < extra; ++k)
                records.append(r);
}

// CPU seconds of a PostgreSQL session of this machine, from its process; -1 when it cannot be
// read (a server elsewhere, or not PostgreSQL).
double sessionCpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks; // utime, stime
}

void writeFiles(const QString &folder, int run, bool varied) {
    for (int i = 0; i < filesPerRun; ++i) {
        const QByteArray locator = QByteArray::number(run * filesPerRun + i).rightJustified(6, '0');
        QList<QByteArray> records = test::booking::galileoBooking(locator);
        if (varied) {
            repeatRecord(records, "A14", i % 13);
            repeatRecord(records, "A15", i / 13 % 4);
            repeatRecord(records, "A04", i / 52 % 3);
        }
        QFile f(
            QDir(folder).filePath(QStringLiteral("BOOKING%1.MIR").arg(i, 4, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(test::booking::file(test::booking::galileoSized(records)));
    }
}

// numbered: upload numbers from the series as the program draws them; otherwise counted in
// memory, to show what the numbering itself costs.
void directoryRun(benchmark::State &state, bool postgres, bool numbered, bool varied = false) {
    if (postgres && qEnvironmentVariableIsEmpty("TARVIK_TEST_PG")) {
        state.SkipWithError(bench::serverNotSet);
        return;
    }
    const auto company = makeCompany(postgres);
    const platform::Db &db = company->db;
    QTemporaryDir folders;
    const UploadFolders dirs{folders.filePath(QStringLiteral("upload")),
                             folders.filePath(QStringLiteral("archive"))};
    QDir().mkpath(dirs.upload);
    QDir().mkpath(dirs.archive);
    int run = 0;
    qint64 files = 0;
    const qint64 serverPid =
        postgres ? platform::toInteger(db.scalar(QStringLiteral("SELECT pg_backend_pid()"))) : 0;
    double serverCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeFiles(dirs.upload, run++, varied);
        const double cpuBefore = sessionCpuSeconds(serverPid);
        state.ResumeTiming();
        qint64 counted = 1000000;
        const QString series = QStringLiteral("UPLOADNO");
        GalileoReader reader(
            db, numbered ? UploadNumbers([&] { return core::drawNumber(db, year, series); },
                                         [&](int count) {
                                             return core::numbersDrawnWithStatements(db, year,
                                                                                     series, count);
                                         })
                         : UploadNumbers([&] { return ++counted * 10 + run; }));
        const UploadReport report = uploadFolder(reader, dirs);
        state.PauseTiming();
        serverCpu += sessionCpuSeconds(serverPid) - cpuBefore;
        state.ResumeTiming();
        if (report.filesStored() != filesPerRun)
            state.SkipWithError("not every file was staged");
        files += report.filesStored();
    }
    if (postgres && sessionCpuSeconds(serverPid) >= 0 && files > 0)
        state.counters["server_ms"] = serverCpu * 1000 * 1000 / double(files);
    state.counters["files/s"] = benchmark::Counter(double(files), benchmark::Counter::kIsRate);
    state.counters["rows"] =
        double(platform::toInteger(db.scalar(QStringLiteral("SELECT COUNT(*) FROM GalA04"))));
}

void DirectoryRun(benchmark::State &state, bool postgres) {
    directoryRun(state, postgres, true);
}
void WithoutNumberSeries(benchmark::State &state, bool postgres) {
    directoryRun(state, postgres, false);
}
void VariedFiles(benchmark::State &state, bool postgres) {
    directoryRun(state, postgres, true, true);
}

// Each run reads the whole folder; three runs, timed by the clock on the wall.
void threeTimedRuns(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));
}

} // namespace

BENCHMARK_CAPTURE(WithoutNumberSeries, sqlite, false)->Apply(threeTimedRuns);
BENCHMARK_CAPTURE(WithoutNumberSeries, postgres, true)->Apply(threeTimedRuns);
BENCHMARK_CAPTURE(DirectoryRun, sqlite, false)->Apply(threeTimedRuns);
BENCHMARK_CAPTURE(DirectoryRun, postgres, true)->Apply(threeTimedRuns);
BENCHMARK_CAPTURE(VariedFiles, sqlite, false)->Apply(threeTimedRuns);
BENCHMARK_CAPTURE(VariedFiles, postgres, true)->Apply(threeTimedRuns);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
