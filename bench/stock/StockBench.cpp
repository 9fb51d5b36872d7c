// Cost of moving one product's running stock row: by a save's own quantities (AddToStockRow)
// against a recount of the year's lines (RewriteStockRow), in a SQLite company whose year holds
// n stock lines, 2 % of them on the product moved.
//
//   stock_bench                                     both sizes, both ways
//   stock_bench --benchmark_filter='^AddToStockRow/1000000(/|$)'
//
// The lines are half sales and half purchases over 50 products, each counted in one unit.
//
// TransferSave and ProductActivity run on a year of n lines spread over the four document line
// tables and the transfer lines, over 5,000 products, 2 % of them on product 1: a ten-line
// transfer saved with its stock moves, and product 1's activity list.

#include "core/posting/StockQuantities.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "trading/stock/ProductActivity.h"
#include "trading/stock/TransferStore.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::bench;
using platform::Quantity;

namespace {

// The SQL below spells out the _2026 tables and the dates 2026-04-01 and 2027-03-31, so a change
// of year here must be made there too.
const YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
// Both generators give this product every fiftieth line, so its share grows with the year while
// the other products split the rest.
constexpr qint64 product = 1;

// Products go in first, because the unit and stock rows are selected from QEL0004 and an empty
// table would yield none. The lines follow, half in each table.
void addStockYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT) SELECT n, 'P' || n, 'Product ' || n, 'NOS' "
                                          "FROM seq"));
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) SELECT PMCODE, 'NOS', "
            "1, 100 FROM QEL0004");
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) SELECT "
                               "'%1', PMCODE, 100000000, 0 FROM QEL0004")
                    .arg(QLatin1String(date)));
    // Line n is on product 1 when n % 50 = 0 (2 %), else spread over products 2 to 50.
    const QString productOf =
        QStringLiteral("CASE WHEN n % 50 = 0 THEN 1 ELSE 2 + (n * 7919) % 49 END");
    // The sequence restarts for each table, so both get the same spread: n = 50 falls on product
    // 1, n = 1 on 2 + 7919 % 49 = 32. With 1,000,000 lines product 1 has 10,000 in each table.
    for (const char *table : {"QEL0009SA_2026", "QEL0009PU_2026"})
        db.exec(sequence(lines / 2) +
                QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) SELECT "
                               "n / 3, %2, 'NOS', 1.5 FROM seq")
                    .arg(QLatin1String(table), productOf));
}

// The size is part of the name, so the two years do not share one.
std::unique_ptr<BenchCompany> makeStockYear(qint64 lines) {
    return withRows(openBenchCompany(year, QStringLiteral("stock%1").arg(lines)), lines,
                    addStockYearRows);
}

void AddToStockRow(benchmark::State &state) {
    auto company = makeStockYear(state.range(0));
    // The commit lies inside the timed loop, so its cost counts. Each pass starts from the row the
    // previous one committed.
    for (auto _ : state) {
        platform::Transaction tx(company->db);
        // The core:: prefix tells the measured function from the benchmark of the same name.
        core::AddToStockRow(company->db, year, product, Quantity(), Quantity::fromWhole(2));
        tx.commit();
    }
    labelLines(state);
}

// Same fixture and transaction pattern as AddToStockRow, so the difference between the two is the
// recount: product 1 has 200 lines in a year of 10,000 and 20,000 in one of 1,000,000.
void RewriteStockRow(benchmark::State &state) {
    auto company = makeStockYear(state.range(0));
    for (auto _ : state) {
        platform::Transaction tx(company->db);
        core::RewriteStockRow(company->db, year, product);
        tx.commit();
    }
    labelLines(state);
}

void addDocumentYearRows(const platform::Db &db, qint64 lines) {
    db.exec(sequence(5000) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                            "PMUNIT) SELECT n, 'P' || n, 'Product ' || n, 'NOS' "
                                            "FROM seq"));
    db.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) SELECT PMCODE, 'NOS', "
            "1, 100 FROM QEL0004");
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) SELECT "
                               "'%1', PMCODE, 100000000, 0 FROM QEL0004")
                    .arg(QLatin1String(date)));
    // As in addStockYearRows, but over products 2 to 5000: n = 1 gives 2 + 7919 % 4999 = 2922.
    const QString productOf =
        QStringLiteral("CASE WHEN n % 50 = 0 THEN 1 ELSE 2 + (n * 7919) % 4999 END");
    // One share for each of the four families and one for the transfers: 10,000 lines make 2,000 a
    // table, 40 of them on product 1.
    const qint64 share = lines / 5;
    for (const char *family : {"SA", "SR", "PU", "PR"}) {
        // Lines take TRANID n / 3, so share / 3 + 1 headers reach past the highest one. The
        // remainder by 365 keeps the dates from 1 April to 31 March, inside the year.
        db.exec(sequence(share / 3 + 1) +
                QStringLiteral("INSERT INTO QEL0008%1_2026 (TRANID, BNO, BDATE) SELECT n, n, %2 "
                               "FROM seq")
                    .arg(QLatin1String(family), bench::dayAfter(QStringLiteral("'2026-04-01'"),
                                                                QStringLiteral("n % 365"))));
        db.exec(sequence(share) +
                QStringLiteral("INSERT INTO QEL0009%1_2026 (TRANID, PMCODE, PMUNIT, QTY) SELECT "
                               "n / 3, %2, 'NOS', 1.5 FROM seq")
                    .arg(QLatin1String(family), productOf));
    }
    // Product 1's lines have n divisible by 50, hence even, so here they are all of type 31.
    db.exec(sequence(share) +
            QStringLiteral("INSERT INTO QEL0009TR_INOUT_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "QTY_CONVERT, BNO, BDATE) SELECT n / 3, CASE WHEN n % 2 = 0 THEN 31 "
                           "ELSE 41 END, %1, 'NOS', 1, 1, n / 3, '2026-05-01' FROM seq")
                .arg(productOf));
    // With a share of 2,000 the headers are numbered 1 to 667, and the update below sets
    // STKTRAN_31 to 668.
    db.exec(sequence(share / 3 + 1) +
            QStringLiteral("INSERT INTO QEL0008TR_INOUT_2026 (TRANID, VRTYPE, BNO, BDATE) SELECT "
                           "n, 31, n, '2026-05-01' FROM seq"));
    // A saved transfer draws its number and id above the generated ones.
    db.exec(QStringLiteral("UPDATE QEL0001 SET TRANID = ?, STKTRAN_31 = ?"),
            {share + 2, share / 3 + 2});
}

// The name differs from makeStockYear's, as the two years hold different rows at the same size.
std::unique_ptr<BenchCompany> makeDocumentYear(qint64 lines) {
    return withRows(openBenchCompany(year, QStringLiteral("transfers%1").arg(lines)), lines,
                    addDocumentYearRows);
}

// The record is built once, outside the timing. Each pass saves it as a new transfer, so the year
// gains ten lines a pass.
void TransferSave(benchmark::State &state) {
    auto company = makeDocumentYear(state.range(0));
    trading::stock::TransferRecord t;
    // The type must agree with the STKTRAN_31 number that addDocumentYearRows moved past its
    // generated headers.
    t.type = 31;
    t.date = QDate(2026, 6, 1);
    for (int i = 1; i <= 10; ++i) {
        trading::stock::TransferLine l;
        l.row = i;
        l.userCode = QStringLiteral("P%1").arg(i * 97);
        l.productName = QStringLiteral("Product");
        l.unit = QStringLiteral("NOS");
        l.qty = Quantity::fromWhole(2);
        // The first line moves the busy product 1, the others products 194 to 970, all within the
        // 5,000 inserted.
        l.product = i == 1 ? 1 : i * 97;
        t.lines.push_back(l);
    }
    for (auto _ : state)
        trading::stock::saveNewTransfer(company->db, year, t, {1, QDate(2026, 6, 1)});
    labelLines(state);
}

// Reads without writing, so passes repeat the same work; the generated lines give product 1 200
// entries at 10,000 lines and 20,000 at 1,000,000.
void ProductActivity(benchmark::State &state) {
    auto company = makeDocumentYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(trading::stock::readProductActivity(company->db, year, product));
    labelLines(state);
}

} // namespace

// To reach MinTime the library may call a case again with more iterations; the setup before its
// loop then runs again, untimed.
BENCHMARK(TransferSave)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(1.0));
BENCHMARK(ProductActivity)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(1.0));
// MinTime adds a suffix to the case's name, which is why the filter shown at the top ends in (/|$)
// rather than $ alone.
BENCHMARK(AddToStockRow)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(1.0));
BENCHMARK(RewriteStockRow)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(1.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
