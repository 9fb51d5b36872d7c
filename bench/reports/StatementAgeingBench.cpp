// Cost of the statement window's ageing lists and last balances over a SQLite year.
//
// Ageing: n sales invoices and n purchase bills spread over the year and 2,000 parties, every
// other one an open credit invoice, with n allocations of this year against them plus n of other
// years and types; all parties.
// Last balances: 100,000 customers, each with a running row, and n party lines with their open
// items spread over the first 20,000 of them (so most customers have no line, a few dozen each
// have many).
//
//   statement_ageing_bench                                  every case at both sizes
//   statement_ageing_bench --benchmark_filter=/1000000
//
// ReceivableAgeing reads the whole list; ReceivableAgeingFirstScreen what the window shows first.

#include "reports/trading/Ageing.h"
#include "reports/trading/LastBalances.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::trading;

namespace {

const QString spreadDate = dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"));

void addYearRows(const platform::Db &db, qint64 lines) {
    // The smoke run's parties are the 20,000 the lines are spread over.
    db.exec(sequence(smokeOr<qint64>(100000, 20000)) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP) "
                           "SELECT n, 'C' || n, 'Party ' || n, CASE WHEN n <= 2000 THEN n % 2 "
                           "ELSE 0 END FROM seq"));
    for (const QString &header : {QStringLiteral("QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, "
                                                 "VRREF, PRTYCODE, MODE, NETAMT, SRECURING)"),
                                  QStringLiteral("QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, "
                                                 "VRREF, PRTYCODE, MODE, NETAMT, PRECURING)")})
        db.exec(sequence(lines) +
                QStringLiteral("INSERT INTO %1 SELECT n, %2, n, %3, 'R' || n, 1 + n % 2000, "
                               "CASE WHEN n % 5 = 0 THEN '0' ELSE '1' END, 100, CASE WHEN n % 2 "
                               "= 0 THEN 0 ELSE 60 END FROM seq")
                    .arg(header,
                         header.startsWith(QLatin1String("QEL0008SA")) ? QStringLiteral("10")
                                                                       : QStringLiteral("12"),
                         spreadDate));
    db.exec(sequence(lines) + QStringLiteral("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID, AGEAMT) "
                                             "SELECT n, 10 + 2 * (n % 2), '2026', 40 FROM seq"));
    db.exec(sequence(lines) + QStringLiteral("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID, AGEAMT) "
                                             "SELECT n, 10, '2025', 5 FROM seq"));
    db.exec(
        sequence(lines) +
        QStringLiteral("INSERT INTO QEL0023_2026 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT, "
                       "SLNO) SELECT %1, n, 10, 1 + (n * 7919) % 20000, 10, 0, 1 FROM seq")
            .arg(spreadDate));
    db.exec(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) "
                           "SELECT VRDATE, VRNO, VRTYPE, PRTYCODE, 10, '2026' FROM QEL0023_2026"));
    db.exec(QStringLiteral("INSERT INTO QEL0022 (PRTYCODE, BDATE, DRAMT, CRAMT) SELECT PRTYCODE, "
                           "?, 5, 0 FROM QEL0002"),
            {year.start});
    // The running row: the year-start row plus the party's open items of the year.
    db.exec(QStringLiteral("INSERT INTO QEL0022 (PRTYCODE, BDATE, DRAMT, CRAMT) SELECT PRTYCODE, "
                           "?, 5 + COALESCE((SELECT SUM(AMOUNT) FROM TACR i WHERE i.PRTYCODE = "
                           "p.PRTYCODE AND i.YEARID = '2026'), 0), 0 FROM QEL0002 p"),
            {year.end});
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("ag", lines);
}

template <typename Build> void run(benchmark::State &state, Build build) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.from = year.start, .to = year.end};
    int rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const Statement s = build(db, selection);
        rows = s.grid.rows();
        benchmark::DoNotOptimize(s.total);
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 grid rows").arg(state.range(0)).arg(rows).toStdString());
}

const AgeingOptions options{QDate(2026, 12, 31)};

void ReceivableAgeing(benchmark::State &state) {
    run(state, [](const platform::Db &db, const InventorySelection &s) {
        return AgeingReceivable(db, year, s, options);
    });
}

void PayableAgeing(benchmark::State &state) {
    run(state, [](const platform::Db &db, const InventorySelection &s) {
        return AgeingPayable(db, year, s, options);
    });
}

// The window's grid: its first screen (the first block of rows, the total to follow), or scrolled
// to its last row, block after block.
void receivableAgeingGrid(benchmark::State &state, RowRead how) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.from = year.start, .to = year.end};
    readRows(state, how, [&] { return AgeingReceivableScreen(db, year, selection, options).rows; });
}
void ReceivableAgeingFirstScreen(benchmark::State &state) {
    receivableAgeingGrid(state, RowRead::FirstBlock);
}
void ReceivableAgeingScrolled(benchmark::State &state) {
    receivableAgeingGrid(state, RowRead::BlockByBlock);
}

// What the window runs after that first screen: the total over every open invoice.
void ReceivableAgeingTotal(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.from = year.start, .to = year.end};
    const PagedStatement p = AgeingReceivableScreen(db, year, selection, options);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.totals());
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void CustomerLastBalances(benchmark::State &state) {
    run(state, [](const platform::Db &db, const InventorySelection &s) {
        return DisplayLastBalanceParty(db, year, s, 0);
    });
}

// The window's grid of the customers' last balances: its first screen, or scrolled to its last
// row; and the total it reads after the first screen.
void customerLastBalanceGrid(benchmark::State &state, RowRead how) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.from = year.start, .to = year.end};
    readRows(state, how,
             [&] { return DisplayLastBalancePartyScreen(db, year, selection, 0).rows; });
}
void CustomerLastBalancesFirstScreen(benchmark::State &state) {
    customerLastBalanceGrid(state, RowRead::FirstBlock);
}
void CustomerLastBalancesScrolled(benchmark::State &state) {
    customerLastBalanceGrid(state, RowRead::BlockByBlock);
}
void CustomerLastBalancesTotal(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.from = year.start, .to = year.end};
    const PagedStatement p = DisplayLastBalancePartyScreen(db, year, selection, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.totals());
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(ReceivableAgeing)->Apply(atBothSizes);
BENCHMARK(PayableAgeing)->Apply(atBothSizes);
BENCHMARK(ReceivableAgeingFirstScreen)->Apply(atBothSizes);
BENCHMARK(ReceivableAgeingScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ReceivableAgeingTotal)->Apply(atBothSizes);
BENCHMARK(CustomerLastBalances)->Apply(atBothSizes);
BENCHMARK(CustomerLastBalancesFirstScreen)->Apply(atBothSizes);
BENCHMARK(CustomerLastBalancesScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(CustomerLastBalancesTotal)->Apply(atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
