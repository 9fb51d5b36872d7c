// Cost of building the ledgers, the schedule register and a schedule from a SQLite company whose
// year holds n nominal lines.
//
//   books_bench                                      both sizes
//   books_bench --benchmark_filter='/1000000(/|$)'
//
// The lines are two-line vouchers over the year on 2,000 accounts in 40 groups; a quarter of them
// are customer lines on the debtors control account, each with its party line and open item on
// one of 20,000 customers.

#include "books/BookPrint.h"
#include "books/BooksChart.h"
#include "platform/Db.h"
#include "reports/books/BookGrids.h"
#include "reports/books/Ledgers.h"
#include "reports/books/Schedules.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

using bench::year;

// The chart has to go in first: both opening inserts select from the accounts and customers it
// creates, and the lines take their group from those accounts.
void addYearRows(const platform::Db &db, qint64 lines) {
    bench::addBooksChart(db);
    // Opening debits vary by code and may be zero: account 577 opens with 577 % 7 = 3, account 2
    // with 2, and a multiple of 7 with 0.
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "SELECT '2026-04-01', NACCODE, 0, 0, NACCODE % 7, 0, 0, 0 FROM QEL0011");
    db.exec("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
            "SELECT '2026-04-01', PRTYCODE, 1, 0, PRTYCODE % 5, 0 FROM QEL0002");
    const QString account =
        QStringLiteral("CASE WHEN n % 4 = 0 THEN 2 ELSE 100 + (n * 7919) % 2000 END");
    bench::addBooksLines(db, lines, QStringLiteral("5"), account);
}

// The line count is part of the name, so each size has its own, such as books1000000.
std::unique_ptr<bench::BenchCompany> makeCompany(qint64 lines) {
    return bench::withAnalysedRows(
        bench::openBenchCompany(year, QStringLiteral("books%1").arg(lines)), lines, addYearRows);
}

// Shared by all the cases, so one that altered the year's lines would change what later cases
// measure.
bench::CompanyCache<bench::BenchCompany> companies;

bench::BenchCompany &company(qint64 lines) {
    return companies.get(lines, makeCompany);
}

// The one range fills both the account and the party codes, so the same helper serves either mode.
LedgerRequest ledger(const QString &mode, qint64 from, qint64 to) {
    LedgerRequest r;
    r.mode = mode;
    r.fromCode = r.fromParty = from;
    r.toCode = r.toParty = to;
    // Starting in June leaves the 1 April openings and the lines of April and May before the
    // period.
    r.from = QDate(2026, 6, 1);
    r.to = year.end;
    return r;
}

// The company is fetched before the loop, which keeps its generation out of the timing. Each pass
// builds the whole book and frees it again.
void run(benchmark::State &state, const std::function<Book(const platform::Db &)> &build) {
    const platform::Db &db = company(state.range(0)).db;
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        rows = build(db).rows.size();
    state.SetLabel(QStringLiteral("%1 lines, %2 rows").arg(state.range(0)).arg(rows).toStdString());
}

// The ledger window: its first block, and every block read in turn.
void ledgerPages(benchmark::State &state, const LedgerRequest &request, bool whole) {
    const platform::Db &db = company(state.range(0)).db;
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        // A new source on every pass, so opening the ledger is part of the cost.
        const auto source = ledgerRows(db, year, request);
        // The whole read adds to this count, so without the reset the label would sum the passes.
        rows = 0;
        if (whole)
            reports::engine::readAllRows(*source, [&](const reports::engine::ReportRow &) {
                ++rows;
                return true;
            });
        else
            rows = source->read({}).rows.size();
    }
    state.SetLabel(QStringLiteral("%1 lines, %2 rows").arg(state.range(0)).arg(rows).toStdString());
}

void DebtorsLedgerFirstScreen(benchmark::State &state) {
    ledgerPages(state, ledger(QStringLiteral("General"), 2, 2), false);
}

void DebtorsLedgerScrolled(benchmark::State &state) {
    ledgerPages(state, ledger(QStringLiteral("General"), 2, 2), true);
}

// The ledger window's print, as the window writes it.
void DebtorsLedgerPrint(benchmark::State &state) {
    const platform::Db &db = company(state.range(0)).db;
    reports::engine::WorkTable table(QStringLiteral("Ledger"), LedgerPrintColumns);
    table.numbered(QStringLiteral("SLNO"));
    bench::printBook(
        state, db, table,
        [&] { return pagedLedgerReport(db, year, ledger(QStringLiteral("General"), 2, 2)).book; },
        [](const QStringList &cells) {
            // The optional is always filled, so printBook counts every row of the book as printed.
            return std::optional<QVariantList>(ledgerPrintRow(cells));
        });
}

void GeneralLedgerFirstScreen(benchmark::State &state) {
    ledgerPages(state, ledger(QStringLiteral("General"), 1, 99999), false);
}

// The range spans every customer code the lines use, 1001 to 21000.
void CustomerLedgerFirstScreen(benchmark::State &state) {
    ledgerPages(state, ledger(QStringLiteral("CustLedger"), 1, 99999), false);
}

// Account 577 gets one line in 2,000 (n = 883, 2883 and so on), about 500 in a million. A code
// divisible by 4 would have none.
void OrdinaryAccountLedger(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildLedger(db, year, ledger(QStringLiteral("General"), 577, 577));
    });
}

void DebtorsAccountLedger(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildLedger(db, year, ledger(QStringLiteral("General"), 2, 2));
    });
}

// Customer 1501 gets vouchers 15500, 35500 and so on, 25 in a million lines. Only odd customer
// codes get lines, because debtors vouchers are even.
void CustomerLedger(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildLedger(db, year, ledger(QStringLiteral("CustLedger"), 1501, 1501));
    });
}

void Register(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildScheduleRegister(db, year, {year.start, year.end});
    });
}

void DebtorsSchedule(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildSchedule(db, year, {DebtorsGroup, year.start, year.end, true, false});
    });
}

} // namespace

// Every case reads its line count from range(0), which Apply supplies, so a new case needs it too.
BENCHMARK(OrdinaryAccountLedger)->Apply(bench::atBothSizes);
BENCHMARK(DebtorsAccountLedger)->Apply(bench::atBothSizes);
BENCHMARK(CustomerLedger)->Apply(bench::atBothSizes);
BENCHMARK(DebtorsLedgerFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(DebtorsLedgerScrolled)->Apply(bench::atBothSizes);
BENCHMARK(DebtorsLedgerPrint)->Apply(bench::atBothSizes);
BENCHMARK(GeneralLedgerFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(CustomerLedgerFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(Register)->Apply(bench::atBothSizes);
BENCHMARK(DebtorsSchedule)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
