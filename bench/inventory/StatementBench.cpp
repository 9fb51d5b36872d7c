// Cost of the statement window's builders over a SQLite year of n document lines, four to a
// document, the documents spread over the year and 2,000 parties, 500 products; each sales
// invoice has a VAT line on one of two tax accounts, every tenth an extra account line, each
// purchase bill freight. All parties, the whole year: the grid as the window gets it.
//
//   statement_bench                                  every case at both sizes
//   statement_bench --benchmark_filter='/1000000(/|$)'

#include "reports/engine/PagedReportModel.h"
#include "reports/trading/DayBooks.h"
#include "reports/trading/DocumentRegisters.h"
#include "reports/trading/DocumentStatements.h"
#include "reports/trading/StatementKinds.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::trading;

namespace {

void addYearRows(const platform::Db &db, qint64 lines) {
    const qint64 documents = lines / 4;
    db.exec(sequence(500) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) "
                                           "SELECT n, 'P' || n, 'Product ' || n FROM seq"));
    db.exec(QStringLiteral("INSERT INTO QEL0012 (TAXNO, TAXACNAME, TAXACCCODE) VALUES "
                           "(1, 'VAT Standard', 901), (2, 'VAT Zero', 902)"));
    const QString date = dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"));
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "PRTYNAME, MODE, NETAMT, LT) SELECT n, 10, n, %1, 1 + n % 2000, "
                           "'Customer ' || (1 + n % 2000), '1', 47, 7 FROM seq")
                .arg(date));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, SLNO) SELECT (n + 3) / 4, 10, 1 + n % 500, 'Nos', 1, 10, "
                           "10, 1 + n % 4 FROM seq"));
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, VRNO, VRTYPE, NACCODE, DRAMT, "
                           "CRAMT, TRANID) SELECT %1, n, 10, 901 + n % 2, 0, 7, n FROM seq")
                .arg(date));
    db.exec(sequence(documents / 10) +
            QStringLiteral("INSERT INTO QEL0089SA_2026 (NACCODE, NANAME, DRAMT, CRAMT, TRANID) "
                           "SELECT 801, 'Carriage', 5, 0, n * 10 FROM seq"));
    db.exec(sequence(documents) +
            QStringLiteral("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "PRTYNAME, MODE, NetAmt, FRIGHTPUR, NETTAXPUR) SELECT n, 12, 'B' || n, "
                           "%1, 1 + n % 2000, 'Supplier ' || (1 + n % 2000), '1', 55, 8, 7 FROM "
                           "seq")
                .arg(date));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009PU_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT) SELECT (n + 3) / 4, 12, 1 + n % 500, 'Nos', 2, 5, 10 FROM "
                           "seq"));
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("st", lines);
}

template <typename Build> void run(benchmark::State &state, const QString &heading, Build build) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.heading = heading, .from = year.start, .to = year.end};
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

void SalesStatementYear(benchmark::State &state) {
    run(state, QStringLiteral("Sales Statement"),
        [](const platform::Db &db, const InventorySelection &s) {
            return SalesStatement(db, year, s);
        });
}

// The builder of the statement named `heading` without its total: the kind's own where the
// window reads the total after its first screen, else the sales statement's.
PagedStatementBuilder rowsOf(const QString &heading) {
    const StatementKind *kind = statementKind(heading);
    return kind->screen ? kind->screen : PagedStatementBuilder(SalesStatementScreen);
}

// What the window waits for before its first screen: its paged builder (with the total where the
// window reads it with the first block) and the first block.
PagedStatementBuilder windowsOf(const QString &heading) {
    const StatementKind *kind = statementKind(heading);
    return kind->screen ? kind->screen : kind->pages;
}

// The window's grid: the paged model over the year's statement named `heading` as `builder`
// gives it, `screens` screens of 40 rows read (0: every row, scrolling as a view does).
qint64 showStatement(const platform::Db &db, const QString &heading, int screens,
                     const PagedStatementBuilder &builder) {
    const InventorySelection selection{.heading = heading, .from = year.start, .to = year.end};
    PagedStatement p = builder(db, year, selection, {});
    reports::engine::PagedReportModel model;
    model.setSource(std::move(p.layout), std::move(p.rows));
    qint64 seen = 0;
    for (int row = 0; screens == 0 || row < 40 * screens; ++row) {
        if (row >= model.rowCount() && model.canFetchMore())
            model.fetchMore();
        if (row >= model.rowCount())
            break;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex i = model.index(row, c);
            seen += model.data(i, Qt::DisplayRole).toString().size();
            benchmark::DoNotOptimize(model.data(i, Qt::BackgroundRole));
        }
    }
    benchmark::DoNotOptimize(p.total);
    benchmark::DoNotOptimize(seen);
    return model.rowCount();
}

// `screens` as showStatement takes it; the window's builder, or the rows alone when `rowsOnly`.
void showStatementCase(benchmark::State &state, int screens,
                       const QString &heading = QStringLiteral("Sales Statement"),
                       bool rowsOnly = false) {
    const platform::Db &db = companyOf(state.range(0));
    const PagedStatementBuilder builder = rowsOnly ? rowsOf(heading) : windowsOf(heading);
    qint64 rows = 0;
    const PeakMemory peak(state);
    for (auto _ : state)
        rows = showStatement(db, heading, screens, builder);
    state.SetLabel(
        QStringLiteral("%1 lines, %2 grid rows read").arg(state.range(0)).arg(rows).toStdString());
}

// The total alone: the aggregate the window runs after its first screen (the sales statement's
// with it).
void statementTotalsCase(benchmark::State &state, const QString &heading) {
    const platform::Db &db = companyOf(state.range(0));
    const InventorySelection selection{.heading = heading, .from = year.start, .to = year.end};
    const PagedStatement p = rowsOf(heading)(db, year, selection, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(p.totals());
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void SalesStatementFirstScreen(benchmark::State &state) {
    showStatementCase(state, 1);
}

void SalesStatementScrolled(benchmark::State &state) {
    showStatementCase(state, 0);
}

void PurchStatementYear(benchmark::State &state) {
    run(state, QStringLiteral("Purchase Statement"),
        [](const platform::Db &db, const InventorySelection &s) {
            return PurchStatement(db, year, s);
        });
}

void SalesRegisterYear(benchmark::State &state) {
    run(state, QStringLiteral("Sales Register"),
        [](const platform::Db &db, const InventorySelection &s) {
            return SalesRegister(db, year, s, true);
        });
}

void PurchRegisterYear(benchmark::State &state) {
    run(state, QStringLiteral("Purchase Register"),
        [](const platform::Db &db, const InventorySelection &s) {
            return PurchRegister(db, year, s, true);
        });
}

void SalDayBookYear(benchmark::State &state) {
    run(state, QStringLiteral("Sales Day Book"),
        [](const platform::Db &db, const InventorySelection &s) {
            return SalDayBook(db, year, s);
        });
}

void PurchDayBookYear(benchmark::State &state) {
    run(state, QStringLiteral("Purchase Day Book"),
        [](const platform::Db &db, const InventorySelection &s) {
            return PurchDayBook(db, year, s);
        });
}

} // namespace

BENCHMARK(SalesStatementYear)->Apply(bench::atBothSizes);
BENCHMARK(SalesStatementFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(SalesStatementScrolled)->Apply(bench::atBothSizes);
BENCHMARK(PurchStatementYear)->Apply(bench::atBothSizes);
BENCHMARK(SalesRegisterYear)->Apply(bench::atBothSizes);
BENCHMARK(PurchRegisterYear)->Apply(bench::atBothSizes);
BENCHMARK(SalDayBookYear)->Apply(bench::atBothSizes);
BENCHMARK(PurchDayBookYear)->Apply(bench::atBothSizes);
// The other paged statements: the first screen (1) and every row (0).
#define STATEMENT_PAGES(name, screens, heading)                                                    \
    BENCHMARK_CAPTURE(showStatementCase, name, screens, QStringLiteral(heading))                   \
        ->Apply(bench::atBothSizes)
STATEMENT_PAGES(PurchStatementFirstScreen, 1, "Purchase Statement");
STATEMENT_PAGES(PurchStatementScrolled, 0, "Purchase Statement");
STATEMENT_PAGES(SalDayBookFirstScreen, 1, "Sales Day Book");
STATEMENT_PAGES(SalDayBookScrolled, 0, "Sales Day Book");
STATEMENT_PAGES(PurchDayBookFirstScreen, 1, "Purchase Day Book");
STATEMENT_PAGES(PurchDayBookScrolled, 0, "Purchase Day Book");
// The sales statement's rows alone, as the other first screens above are.
BENCHMARK_CAPTURE(showStatementCase, SalesStatementRowsFirstScreen, 1,
                  QStringLiteral("Sales Statement"), true)
    ->Apply(bench::atBothSizes);
// The totals alone, run after the first screens above (the sales statement's with it).
#define STATEMENT_TOTALS(name, heading)                                                            \
    BENCHMARK_CAPTURE(statementTotalsCase, name, QStringLiteral(heading))->Apply(bench::atBothSizes)
STATEMENT_TOTALS(SalesStatementTotals, "Sales Statement");
STATEMENT_TOTALS(PurchStatementTotals, "Purchase Statement");
STATEMENT_TOTALS(SalDayBookTotals, "Sales Day Book");
STATEMENT_TOTALS(PurchDayBookTotals, "Purchase Day Book");

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
