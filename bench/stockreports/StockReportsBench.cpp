// Cost of the stock window's reports that grow with the year: the stock register (whole year and
// one month), the stock position, the consolidated stock and the products never sold (read whole,
// as the window's first screen and block after block to the end), in a SQLite
// company whose year holds n stock lines over 20,000 products in 20 groups.
//
//   stockreports_bench                                         both sizes, every report
//   stockreports_bench --benchmark_filter='^StockPosition/1000000(/|$)'
//
// The lines are spread evenly over the four document line tables and the transfer lines (half
// in, half out), three lines a document, each document with two voucher lines; a third of the
// lines are in boxes of 10.

#include "reports/trading/StockReports.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using reports::trading::InventorySelection;

namespace {

const qint64 products = bench::smokeOr<qint64>(20000, 200);

void addYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(20) + QStringLiteral("INSERT INTO QEL0016 (PGRCODE, PGRROUP) SELECT n, "
                                          "'Group ' || n FROM seq"));
    db.exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (1, 'Brand')");
    db.exec(sequence(products) +
            QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE, "
                           "PMBCODE) SELECT n, 'P' || n, 'Product ' || n, 'NOS', 1 + n % 20, 1 "
                           "FROM seq"));
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, SRATE) SELECT PMCODE, "
            "'NOS', 1, 100, 2.5 FROM QEL0004");
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, SRATE) SELECT PMCODE, "
            "'BOX', 10, 1, 24 FROM QEL0004");
    const QString productOf = QStringLiteral("1 + (n * 7919) % %1").arg(products);
    const QString unitOf = QStringLiteral("CASE WHEN n % 3 = 0 THEN 'BOX' ELSE 'NOS' END");
    const QString dateOf =
        dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("(n / 3) % 365"));
    const qint64 share = lines / 5;
    const struct {
        const char *family;
        int type;
        qint64 base; // TRANIDs of the family start above it
    } families[] = {
        {"SA", 10, 0}, {"SR", 11, 10000000}, {"PU", 12, 20000000}, {"PR", 13, 30000000}};
    for (const auto &f : families) {
        const QString tranId = QStringLiteral("%1 + n / 3").arg(f.base);
        db.exec(sequence(share) +
                QStringLiteral("INSERT INTO QEL0009%1_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY) "
                               "SELECT %2, %3, %4, %5, 1.5 FROM seq")
                    .arg(QLatin1String(f.family), tranId)
                    .arg(f.type)
                    .arg(productOf, unitOf));
        db.exec(sequence(share / 3 + 1) +
                QStringLiteral("INSERT INTO QEL0008%1_2026 (TRANID, VRTYPE, BNO, BDATE) SELECT "
                               "%2 + n, %3, n, %4 FROM seq")
                    .arg(QLatin1String(f.family))
                    .arg(f.base)
                    .arg(f.type)
                    .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 365"))));
        for (int side = 0; side < 2; ++side)
            db.exec(sequence(share / 3 + 1) +
                    QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, "
                                   "DRAMT, CRAMT, TRANID) SELECT %4, %1, n, %2, 100, 1, 1, %3 + n "
                                   "FROM seq")
                        .arg(side + 1)
                        .arg(f.type)
                        .arg(f.base)
                        .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 365"))));
    }
    db.exec(sequence(share) +
            QStringLiteral("INSERT INTO QEL0009TR_INOUT_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "QTY_CONVERT, BNO, BDATE) SELECT n / 3, CASE WHEN n % 2 = 0 THEN 31 "
                           "ELSE 41 END, %1, 'NOS', 1, 1, n / 3, %2 FROM seq")
                .arg(productOf, dateOf));
    db.exec(sequence(share / 3 + 1) +
            QStringLiteral("INSERT INTO QEL0008TR_INOUT_2026 (TRANID, VRTYPE, BNO, BDATE) SELECT "
                           "n, 31, n, '2026-05-01' FROM seq"));
}

std::unique_ptr<BenchCompany> makeYear(qint64 lines) {
    auto c = withRows(openBenchCompany(year, QStringLiteral("stockreports%1").arg(lines)), lines,
                      addYearRows);
    // PostgreSQL's planner is told the tables' sizes, as autovacuum tells it in a company in use;
    // unanalysed, it takes each year table for a few rows.
    if (onPostgres())
        settle(c->db);
    return c;
}

InventorySelection period(const QDate &from, const QDate &to, bool groupWise = true) {
    InventorySelection s;
    s.from = from;
    s.to = to;
    s.groupWise = groupWise;
    return s;
}

template <typename Build> void run(benchmark::State &state, Build &&build) {
    auto company = makeYear(state.range(0));
    int rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const auto grid = build(company->db);
        rows = grid.rows();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 grid rows").arg(state.range(0)).arg(rows).toStdString());
}

void StockRegisterYear(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return reports::trading::stockRegister(db, year, period(year.start, year.end));
    });
}

void StockRegisterMonth(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return reports::trading::stockRegister(db, year,
                                               period(QDate(2027, 3, 1), QDate(2027, 3, 31)));
    });
}

// The register read as the window's first screen (its first block of products), whole as copy
// and the tests read it, and block after block as the window's grid scrolled to its end.
void readRegister(benchmark::State &state, const InventorySelection &selection, RowRead how) {
    auto company = makeYear(state.range(0));
    readRows(state, how,
             [&] { return reports::trading::stockRegisterRows(company->db, year, selection); });
}

void StockRegisterYearRead(benchmark::State &state) {
    readRegister(state, period(year.start, year.end), RowRead::Whole);
}
void StockRegisterYearScrolled(benchmark::State &state) {
    readRegister(state, period(year.start, year.end), RowRead::BlockByBlock);
}
void StockRegisterYearFirstScreen(benchmark::State &state) {
    readRegister(state, period(year.start, year.end), RowRead::FirstBlock);
}
void StockRegisterMonthFirstScreen(benchmark::State &state) {
    readRegister(state, period(QDate(2027, 3, 1), QDate(2027, 3, 31)), RowRead::FirstBlock);
}

void StockPosition(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return reports::trading::stockPosition(db, year, period(year.start, year.end));
    });
}

void ConsolidatedStock(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return reports::trading::consolidatedStock(db, year, period(year.start, year.end, false));
    });
}

void ProductsNeverSold(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return reports::trading::productsNeverSold(db, year,
                                                   period(QDate(2026, 4, 1), QDate(2026, 4, 30)));
    });
}

// A stock summary as the window's first screen (its first block of products) and block after
// block as the window's grid scrolled to its end; the cases above read it whole.
void readSummary(benchmark::State &state, reports::trading::StockReport report,
                 const InventorySelection &selection, RowRead how) {
    auto company = makeYear(state.range(0));
    readRows(state, how, [&] {
        return reports::trading::stockSummaryRows(company->db, year, report, selection);
    });
}

using reports::trading::StockReport;

void StockPositionFirstScreen(benchmark::State &state) {
    readSummary(state, StockReport::StockPosition, period(year.start, year.end),
                RowRead::FirstBlock);
}
void StockPositionScrolled(benchmark::State &state) {
    readSummary(state, StockReport::StockPosition, period(year.start, year.end),
                RowRead::BlockByBlock);
}
void ConsolidatedStockFirstScreen(benchmark::State &state) {
    readSummary(state, StockReport::ConsolidatedStock, period(year.start, year.end, false),
                RowRead::FirstBlock);
}
void ConsolidatedStockScrolled(benchmark::State &state) {
    readSummary(state, StockReport::ConsolidatedStock, period(year.start, year.end, false),
                RowRead::BlockByBlock);
}
void ProductsNeverSoldFirstScreen(benchmark::State &state) {
    readSummary(state, StockReport::ProductsNeverSold,
                period(QDate(2026, 4, 1), QDate(2026, 4, 30)), RowRead::FirstBlock);
}
void ProductsNeverSoldScrolled(benchmark::State &state) {
    readSummary(state, StockReport::ProductsNeverSold,
                period(QDate(2026, 4, 1), QDate(2026, 4, 30)), RowRead::BlockByBlock);
}

} // namespace

BENCHMARK(StockRegisterYear)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockRegisterMonth)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockRegisterYearFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockRegisterMonthFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockRegisterYearRead)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockRegisterYearScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockPosition)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ConsolidatedStock)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ProductsNeverSold)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockPositionFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(StockPositionScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ConsolidatedStockFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ConsolidatedStockScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ProductsNeverSoldFirstScreen)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(ProductsNeverSoldScrolled)->Apply(atBothSizes)->Iterations(1);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
