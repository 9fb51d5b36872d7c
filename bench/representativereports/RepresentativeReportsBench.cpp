// Cost of the representative reports and their listings in a company of 100,000 customers
// in 20 areas, sold to by 10 representatives, whose year holds n sales invoices (three in four on
// credit), n/10 returns, n party lines (a third of them receipts) and n open items, with the
// parties' month rows built from them.
//
// `grid_ms` is the whole grid's build (what Alt+P prints, and the "Area Wise Summary" window), the
// time per iteration adds the listing. The "Summary" and "Area Wise" windows show their first
// block of customers at once (FirstScreen) and the totals, which read every customer, after it
// (Totals, timed alone). AreaWiseSummaryFreshConnection is the window's first run after the
// company is opened: on a connection of its own, whose page cache starts empty.
//
//   representativereports_bench                                    both sizes, every report
//   representativereports_bench --benchmark_filter=AreaWise/1000000

#include "core/posting/CustomerMonths.h"
#include "reports/trading/RepresentativeListing.h"
#include "reports/trading/RepresentativeReports.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::trading;

namespace {

// The year, dated to the end of December.
const core::YearContext reportYear{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31),
                                   QDate(2026, 12, 31)};
const qint64 customers = bench::smokeOr<qint64>(100000, 1000);

void addYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(20) + QStringLiteral("INSERT INTO QEL0002AREA (AREACODE, AREANAME) SELECT n, "
                                          "'Area ' || n FROM seq"));
    db.exec(sequence(10) + QStringLiteral("INSERT INTO QEL0002_REP (REPID, REPNAME) SELECT n, "
                                          "'Rep ' || n FROM seq"));
    db.exec(sequence(customers) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                           "NACCODE, PRTYAREACODE) SELECT n, 'C' || n, 'Customer ' || n, 0, 2, "
                           "1 + n % 20 FROM seq"));
    db.exec(QStringLiteral("INSERT INTO QEL0022 (PRTYCODE, BDATE, DRAMT, CRAMT) SELECT PRTYCODE, "
                           "'2026-04-01', PRTYCODE % 500, PRTYCODE % 300 FROM QEL0002"));
    const QString party = QStringLiteral("1 + (n * 7919) % %1").arg(customers);
    const QString date = dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 365"));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "MODE, NETAMT, SRECURING, REPID) SELECT n, 10, n, %1, %2, CASE WHEN "
                           "n % 4 = 0 THEN '0' ELSE '1' END, 100 + n % 50, n % 3 * 10, "
                           "1 + n % 10 FROM seq")
                .arg(date, party));
    db.exec(sequence(lines / 10) +
            QStringLiteral("INSERT INTO QEL0008SR_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "MODE, NETAMT) SELECT n, 11, n, %1, %2, '1', 5 FROM seq")
                .arg(date, party));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0023_2026 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, "
                           "CRAMT) SELECT %1, n, CASE n % 3 WHEN 0 THEN 1 WHEN 1 THEN 3 ELSE 10 "
                           "END, %2, CASE WHEN n % 3 = 2 THEN 100 ELSE 0 END, CASE WHEN n % 3 = "
                           "2 THEN 0 ELSE 40 END FROM seq")
                .arg(date, party));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                           "SELECT %1, n, 10, %2, 100 - n % 200, '2026' FROM seq")
                .arg(date, party));
    // The saves keep the parties' month rows; rows laid down by hand have them built.
    core::rebuildCustomerMonths(db, reportYear);
}

// The year of `lines` lines, built once a size and read by every case of that size. The cases run
// size by size (see main), and a size's company is closed before the next is built, so that no
// case's peak holds another size's pages.
BenchCompany &makeYear(qint64 lines) {
    static std::unique_ptr<BenchCompany> made;
    static qint64 madeLines = 0;
    static const bool closedAtEnd = (atEndOfRun([] { made.reset(); }), true);
    (void)closedAtEnd;
    if (!made || madeLines != lines) {
        made.reset();
        made =
            withAnalysedRows(openBenchCompany(reportYear, QStringLiteral("represent%1").arg(lines)),
                             lines, addYearRows);
        madeLines = lines;
    }
    return *made;
}

// With `fresh`, each iteration reads on a new connection to the company's file.
void run(benchmark::State &state, const QString &kind, bool fresh = false) {
    BenchCompany &company = makeYear(state.range(0));
    int rows = 0;
    qsizetype bytes = 0;
    double gridMs = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        platform::Db db = company.db;
        if (fresh) {
            state.PauseTiming();
            db = company.open(company.db.connectionName() + QStringLiteral("-fresh"));
            state.ResumeTiming();
        }
        RepresentativeReportGrids out;
        QElapsedTimer built;
        built.start();
        buildRepresentativeReport(db, reportYear,
                                  {kind, 3, 0, QDate(2026, 5, 1), QDate(2026, 12, 31), false}, out);
        gridMs = double(built.nsecsElapsed()) / 1e6;
        const auto listing = representativeListing(
            out.report, {&out.grid, &out.totals, out.heading, QStringLiteral("Bench"),
                         QDate(2026, 5, 1), QDate(2026, 12, 31)});
        rows = out.grid.rows();
        bytes = listing ? listing->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["grid_ms"] = gridMs;
    state.SetLabel(QStringLiteral("%1 lines, %2 grid rows, %3 listing bytes")
                       .arg(state.range(0))
                       .arg(rows)
                       .arg(bytes)
                       .toStdString());
}

// The window's first screen (the first block of customers), or with `totals` the totals that
// follow it, which read every customer of the report.
void firstScreen(benchmark::State &state, const QString &kind, bool totals) {
    const BenchCompany &company = makeYear(state.range(0));
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        // The totals alone are timed in their case.
        if (totals)
            state.PauseTiming();
        RepresentativeReportGrids out;
        const auto pages =
            representativePages(company.db, reportYear,
                                {kind, 3, 0, QDate(2026, 5, 1), QDate(2026, 12, 31), false}, out);
        rows = pages->rows->read({}).rows.size();
        if (totals) {
            state.ResumeTiming();
            pages->totals(out);
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(QStringLiteral("%1 lines, %2 rows in the first block")
                       .arg(state.range(0))
                       .arg(rows)
                       .toStdString());
}

void SummaryFirstScreen(benchmark::State &state) {
    firstScreen(state, QStringLiteral("Summary"), false);
}
void SummaryTotals(benchmark::State &state) {
    firstScreen(state, QStringLiteral("Summary"), true);
}
void AreaWiseFirstScreen(benchmark::State &state) {
    firstScreen(state, QStringLiteral("Area Wise"), false);
}
void AreaWiseTotals(benchmark::State &state) {
    firstScreen(state, QStringLiteral("Area Wise"), true);
}

void Summary(benchmark::State &state) {
    run(state, QStringLiteral("Summary"));
}
void AreaWise(benchmark::State &state) {
    run(state, QStringLiteral("Area Wise"));
}
void AreaWiseSummary(benchmark::State &state) {
    run(state, QStringLiteral("Area Wise Summary"));
}
void AreaWiseSummaryFreshConnection(benchmark::State &state) {
    run(state, QStringLiteral("Area Wise Summary"), true);
}

} // namespace

int main(int argc, char **argv) {
    // Every case at the small size, then every case at the large.
    const std::pair<const char *, void (*)(benchmark::State &)> cases[] = {
        {"Summary", Summary},
        {"AreaWise", AreaWise},
        {"SummaryFirstScreen", SummaryFirstScreen},
        {"SummaryTotals", SummaryTotals},
        {"AreaWiseFirstScreen", AreaWiseFirstScreen},
        {"AreaWiseTotals", AreaWiseTotals},
        {"AreaWiseSummary", AreaWiseSummary},
        {"AreaWiseSummaryFreshConnection", AreaWiseSummaryFreshConnection}};
    for (const qint64 lines : {10000, 1000000})
        for (const auto &[name, body] : cases)
            benchmark::RegisterBenchmark(name, body)
                ->Arg(tarvik::bench::size(lines))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    return tarvik::bench::runBenchmarks(argc, argv);
}
