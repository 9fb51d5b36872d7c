// A posting in one company while another company of the same SQLite installation is in the
// middle of a long save: the posting should take as long as it takes alone.
//
//   companies_bench                                             every case
//   companies_bench --benchmark_filter='^PostingDuringLongSave/13000(/|$)'  beside a save of 13 s
//
// Both companies are made by the real creation path in a fresh installation and opened as the
// program opens a company (the system database attached to each). The long save posts vouchers
// in one transaction for the given milliseconds; the posting in the other company starts once that
// transaction has written its first voucher, and its own time is what is measured.

#include "company/CompanyStore.h"
#include "core/posting/PostingSession.h"
#include "core/session/CompanyContext.h"
#include "platform/DataSources.h"
#include "platform/Schema.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace tarvik;
using platform::Db;
using platform::Money;

namespace {

struct Installation {
    QTemporaryDir home;
    platform::DataSource system;
    company::CreatedCompany a;
    company::CreatedCompany b;
};

company::CreatedCompany makeCompany(const Db &system, const QString &name) {
    company::NewCompany c;
    c.name = name;
    c.street1 = QStringLiteral("1 High Street");
    c.startYear = 2026;
    c.startMonth = 4;
    return company::createCompany(system, c);
}

Db openCompany(const Installation &in, const company::CreatedCompany &c, const QString &name) {
    return core::openCompanyDatabase(in.system, core::companySource(in.system, c.path), {}, {},
                                     name);
}

// Made by the first case; its folder, with both companies' files, goes at the end of the run.
Installation &installation() {
    static std::unique_ptr<Installation> in = [] {
        auto made = std::make_unique<Installation>();
        bench::atEndOfRun([] { in.reset(); });
        qputenv("MORVANE_HOME", made->home.path().toUtf8());
        made->system = {QString::fromLatin1(platform::DataSources::SystemSource),
                        QStringLiteral("SQLite"), QString(),
                        QDir(made->home.path()).filePath(QStringLiteral("Morvane.db")), QString()};
        Db system = Db::openSqlite(made->system.database, QStringLiteral("benchsys"));
        platform::schema::createSystemDatabase(system);
        made->a = makeCompany(system, QStringLiteral("ALPHA TRAVEL"));
        made->b = makeCompany(system, QStringLiteral("BETA TRAVEL"));
        for (const auto *c : {&made->a, &made->b}) {
            Db db = openCompany(*made, *c, QStringLiteral("benchsetup"));
            // The bench's two accounts in place of the delivered ones of the same codes.
            db.exec("DELETE FROM QEL0011 WHERE NACCODE IN (1, 2)");
            db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) VALUES "
                    "(1, 'CASH', 'Cash', 20, 'N'), (2, 'BANK', 'Bank', 20, 'N')");
        }
        return made;
    }();
    return *in;
}

void postJournal(const Db &db, const company::CreatedCompany &c, qint64 vrno) {
    const core::YearContext year{c.year.yearId, c.year.start, c.year.end, QDate()};
    const Money amount = Money::parse(QStringLiteral("125.40"));
    core::PostingSession s(db, year,
                           {.vrdate = c.year.start.addDays(20),
                            .vrno = vrno,
                            .vrtype = 5,
                            .vrref = QStringLiteral("J")});
    s.addLine({.naccode = 1, .debit = amount, .narr = QStringLiteral("Bench")});
    s.addLine({.naccode = 2, .credit = amount, .narr = QStringLiteral("Bench")});
    s.post();
}

qint64 nextVoucher() {
    static qint64 vrno = 1;
    return vrno++;
}

void PostingAlone(benchmark::State &state) {
    Installation &in = installation();
    Db b = openCompany(in, in.b, QStringLiteral("benchB"));
    for (auto _ : state)
        postJournal(b, in.b, nextVoucher());
}

// The other company's long save, on its own connection in its own thread.
class LongSave {
public:
    LongSave(const Installation &in, std::chrono::milliseconds length)
        : thread_([this, &in, length] { run(in, length); }) {
        while (!started_)
            std::this_thread::yield();
    }
    ~LongSave() {
        if (thread_.joinable())
            thread_.join();
    }
    // Waits for the save's commit; its whole length.
    double seconds() {
        if (thread_.joinable())
            thread_.join();
        return seconds_;
    }

private:
    void run(const Installation &in, std::chrono::milliseconds length) {
        QElapsedTimer clock;
        clock.start();
        Db a = openCompany(in, in.a, QStringLiteral("benchA"));
        platform::Transaction tx(a);
        qint64 vrno = 1'000'000 + nextVoucherInA_;
        postJournal(a, in.a, vrno++);
        started_ = true;
        while (clock.elapsed() < length.count())
            postJournal(a, in.a, vrno++);
        nextVoucherInA_ = vrno;
        tx.commit();
        seconds_ = double(clock.elapsed()) / 1000.0;
    }
    std::atomic<bool> started_ = false;
    double seconds_ = 0;
    inline static qint64 nextVoucherInA_ = 0;
    std::thread thread_;
};

void PostingDuringLongSave(benchmark::State &state) {
    Installation &in = installation();
    Db b = openCompany(in, in.b, QStringLiteral("benchB"));
    double saveSeconds = 0;
    for (auto _ : state) {
        LongSave save(in, std::chrono::milliseconds(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        try {
            postJournal(b, in.b, nextVoucher());
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        saveSeconds = save.seconds();
    }
    state.SetLabel("other save: " + std::to_string(saveSeconds) + " s");
}

} // namespace

BENCHMARK(PostingAlone)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));
BENCHMARK(PostingDuringLongSave)
    ->Arg(bench::size(3000))
    ->Arg(bench::size(13000))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::iterations(3));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
