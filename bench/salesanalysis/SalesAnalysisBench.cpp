// Cost of the quantitative, area-wise and representative analyses of the statement window over a
// SQLite year of n sales lines, four to an invoice, the invoices spread over the year and over
// 100,000 parties in 50 areas; 500 products in 20 groups, each sold in its base unit or in a
// box of 12; 40 representatives, one line in ten without one. The whole year, every master: the
// grid as the window gets it (the bill-wise form for five products); ...FirstScreen the paged
// grid's first block, ...Scrolled the grid scrolled to its last row.
//
//   sales_analysis_bench                                  every case at both sizes
//   sales_analysis_bench --benchmark_filter=/1000000

#include "core/posting/SalesMonths.h"
#include "reports/trading/AreaRepSales.h"
#include "reports/trading/QuantitativeSales.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports::trading;

namespace {

// Used both as the number of customers inserted and as the modulus that spreads invoices over
// them, so 1 + n % Parties always names an existing customer. A smoke run uses 1,000.
const qint64 Parties = bench::smokeOr<qint64>(100000, 1000);

// Fills the masters and then the year, with rows that agree through arithmetic on n. For 1,000,000
// lines there are 250,000 invoices, so a party gets two or three of them over the year.
void addYearRows(const platform::Db &db, qint64 lines) {
    const qint64 invoices = lines / 4;
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0002AREA (AREACODE, AREANAME) SELECT n, "
                                          "'Area ' || n FROM seq"));
    db.exec(sequence(Parties) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYAREACODE, "
                           "PRTYCUSTORSUPP) SELECT n, 'C' || n, 'Customer ' || n, 1 + n % 50, 0 "
                           "FROM seq"));
    db.exec(sequence(20) + QStringLiteral("INSERT INTO QEL0016 (PGRCODE, PGRROUP) SELECT n, "
                                          "'Group ' || n FROM seq"));
    db.exec(sequence(500) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                           "PMUNIT, PGRCODE) SELECT n, 'P' || n, 'Product ' || "
                                           "n, 'Nos', 1 + n % 20 FROM seq"));
    // One sequence feeds both halves of the union, so each product gets two units, 'Nos' worth 1
    // and 'Box' worth 12. The line insert uses the same two names.
    db.exec(sequence(500) + QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) "
                                           "SELECT n, 'Nos', 1 FROM seq UNION ALL SELECT n, "
                                           "'Box', 12 FROM seq"));
    db.exec(sequence(40) + QStringLiteral("INSERT INTO QEL0002_REP (REPID, REPUCODE, REPNAME, "
                                          "REPQTY, REPAMT) SELECT n, 'R' || n, 'Rep ' || n, 100, "
                                          "1000 FROM seq"));
    // QString::arg fills the lowest numbered marker first, so Parties goes into both places of %1
    // and the date expression into %2. The space in "n % 2" matters: without it the SQL modulo
    // would read as a marker.
    db.exec(sequence(invoices) +
            QStringLiteral("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "PRTYNAME, MODE, NETAMT, SRECURING) SELECT n, 10, n, %2, 1 + n % %1, "
                           "'Customer ' || (1 + n % %1), CAST(n % 2 AS TEXT), 47, n % 3 * 10 "
                           "FROM seq")
                .arg(Parties)
                .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "FREE, AMT, PGRCODE, REPID, SLNO) SELECT (n + 3) / 4, 10, 1 + n % 500, "
                           "CASE WHEN n % 3 = 0 THEN 'Box' ELSE 'Nos' END, 1, 0, 10, "
                           "1 + (1 + n % 500) % 20, CASE WHEN n % 10 = 0 THEN 0 ELSE 1 + n % 40 "
                           "END, 1 + n % 4 FROM seq"));
    // The running rows by month the saves keep beside the lines.
    core::rebuildSalesMonths(db, year);
}

// The filler is a template argument, so this instantiation belongs to addYearRows alone. Callers
// get a reference and do not own the company.
const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("sa", lines);
}

// Times building a whole statement over the full year. The selection comes by value, so callers
// state only what differs and the dates are filled in here.
template <typename Build>
void run(benchmark::State &state, InventorySelection selection, Build build) {
    const platform::Db &db = companyOf(state.range(0));
    selection.from = year.start;
    selection.to = year.end;
    int rows = 0;
    // Created after companyOf has returned, so the building of the company comes before it.
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const Statement s = build(db, selection);
        // Read inside the loop because the statement is gone at the end of each pass; the label
        // then shows the last pass's count.
        rows = s.grid.rows();
        benchmark::DoNotOptimize(s.found);
    }
    state.SetLabel(
        QStringLiteral("%1 lines, %2 grid rows").arg(state.range(0)).arg(rows).toStdString());
}

// The designated initializer sets the one field and leaves the rest of the selection at its
// defaults.
void summary(benchmark::State &state, InventorySelection::Quantitative option) {
    run(state, {.quantitative = option}, [](const platform::Db &db, const InventorySelection &s) {
        return QuantitativeSalesSummary(db, year, s, false);
    });
}

void QuantitativeByCustomer(benchmark::State &state) {
    summary(state, InventorySelection::Quantitative::Customer);
}
// The window's grid of a form by customer: its first screen (the first block of customers), or
// scrolled to its last row, block after block.
template <typename Pages> void byCustomer(benchmark::State &state, Pages pages, RowRead how) {
    const platform::Db &db = companyOf(state.range(0));
    // This path does not go through run, so it has to set the year's dates itself.
    const InventorySelection selection{.from = year.start,
                                       .to = year.end,
                                       .quantitative = InventorySelection::Quantitative::Customer};
    // The closing {} is needed because a function passed as a parameter loses its default
    // arguments; summaryPages below calls the same function by name and can leave it out. The
    // lambda returns the rows by value, so they outlive the temporary they are taken from.
    readRows(state, how, [&] { return pages(db, year, selection, false, {}).rows; });
}
void QuantitativeByCustomerFirstScreen(benchmark::State &state) {
    byCustomer(state, QuantitativeSalesSummaryPages, RowRead::FirstBlock);
}
// Same selection and reading as the benchmark above, with the customer form's pages in place of
// the summary's, so the two timings can be set side by side.
void QuantitativeCustomerFormFirstScreen(benchmark::State &state) {
    byCustomer(state, QuantitativeSalesCustomerPages, RowRead::FirstBlock);
}
void QuantitativeByCustomerScrolled(benchmark::State &state) {
    byCustomer(state, QuantitativeSalesSummaryPages, RowRead::BlockByBlock);
}
void QuantitativeCustomerFormScrolled(benchmark::State &state) {
    byCustomer(state, QuantitativeSalesCustomerPages, RowRead::BlockByBlock);
}
void QuantitativeByGroup(benchmark::State &state) {
    summary(state, InventorySelection::Quantitative::Group);
}
void QuantitativeByProduct(benchmark::State &state) {
    summary(state, InventorySelection::Quantitative::Product);
}

// The selection stays at its defaults: the form by customer is chosen by the function called, not
// by the quantitative option.
void QuantitativeCustomerForm(benchmark::State &state) {
    run(state, {}, [](const platform::Db &db, const InventorySelection &s) {
        return QuantitativeSalesCustomer(db, year, s, false);
    });
}

void QuantitativeBillWiseFiveProducts(benchmark::State &state) {
    // Products 1 to 5 are on the lines where n % 500 is 0 to 4, one line in a hundred: 10,000 of
    // 1,000,000.
    run(state, {.rangeFrom = 1, .rangeTo = 5},
        [](const platform::Db &db, const InventorySelection &s) {
            return QuantitativeSalesBillWise(db, year, s);
        });
}

// With no area selected, the statement spans all 50; customer n sits in area 1 + n % 50.
void AreaWiseAllAreas(benchmark::State &state) {
    run(state, {}, [](const platform::Db &db, const InventorySelection &s) {
        return AreaWiseSales(db, year, s, false);
    });
}

void RepresentativePerformanceAll(benchmark::State &state) {
    run(state, {}, [](const platform::Db &db, const InventorySelection &s) {
        return RepresentPerformance(db, year, s);
    });
}

// The window's grid of a paged analysis of the whole year: its first screen (the first block), or
// scrolled to its last row, block after block.
template <typename Pages>
void pagedAnalysis(benchmark::State &state, InventorySelection selection, RowRead how,
                   Pages pages) {
    // The company is fetched before readRows starts. The selection is a copy, so setting its dates
    // leaves the shared constants byProduct and byGroup untouched.
    const platform::Db &db = companyOf(state.range(0));
    selection.from = year.start;
    selection.to = year.end;
    readRows(state, how, [&] { return pages(db, selection).rows; });
}
// The three lambdas here give report functions of differing parameters the one shape pagedAnalysis
// calls, a database and a selection.
const auto areaPages = [](const platform::Db &db, const InventorySelection &s) {
    return AreaWiseSalesPages(db, year, s, false);
};
const auto performancePages = [](const platform::Db &db, const InventorySelection &s) {
    return RepresentPerformancePages(db, year, s);
};
const auto summaryPages = [](const platform::Db &db, const InventorySelection &s) {
    return QuantitativeSalesSummaryPages(db, year, s, false);
};
// Dates are left out on purpose of these two: pagedAnalysis sets them on its own copy.
const InventorySelection byProduct{.quantitative = InventorySelection::Quantitative::Product};
const InventorySelection byGroup{.quantitative = InventorySelection::Quantitative::Group};

void AreaWiseAllAreasFirstScreen(benchmark::State &state) {
    pagedAnalysis(state, {}, RowRead::FirstBlock, areaPages);
}
void AreaWiseAllAreasScrolled(benchmark::State &state) {
    pagedAnalysis(state, {}, RowRead::BlockByBlock, areaPages);
}
void RepresentativePerformanceAllFirstScreen(benchmark::State &state) {
    pagedAnalysis(state, {}, RowRead::FirstBlock, performancePages);
}
void RepresentativePerformanceAllScrolled(benchmark::State &state) {
    pagedAnalysis(state, {}, RowRead::BlockByBlock, performancePages);
}
void QuantitativeByProductFirstScreen(benchmark::State &state) {
    pagedAnalysis(state, byProduct, RowRead::FirstBlock, summaryPages);
}
void QuantitativeByProductScrolled(benchmark::State &state) {
    pagedAnalysis(state, byProduct, RowRead::BlockByBlock, summaryPages);
}
void QuantitativeByGroupFirstScreen(benchmark::State &state) {
    pagedAnalysis(state, byGroup, RowRead::FirstBlock, summaryPages);
}
void QuantitativeByGroupScrolled(benchmark::State &state) {
    pagedAnalysis(state, byGroup, RowRead::BlockByBlock, summaryPages);
}

// Representative 7 is on the lines where n % 40 is 6, which is 25,000 of 1,000,000. Take care when
// choosing another: lines with n a multiple of ten carry no representative, so 1, 11, 21 and 31
// have no lines at all.
void RepresentativePerformanceOne(benchmark::State &state) {
    run(state, {.representative = 7}, [](const platform::Db &db, const InventorySelection &s) {
        return RepresentPerformance(db, year, s);
    });
}

} // namespace

// These run in the order registered here. The names form the --benchmark_filter patterns, so
// renaming a function changes the filter that selects it.
BENCHMARK(QuantitativeByCustomer)->Apply(atBothSizes);
BENCHMARK(QuantitativeByCustomerFirstScreen)->Apply(atBothSizes);
BENCHMARK(QuantitativeByGroup)->Apply(atBothSizes);
BENCHMARK(QuantitativeByProduct)->Apply(atBothSizes);
BENCHMARK(QuantitativeCustomerForm)->Apply(atBothSizes);
BENCHMARK(QuantitativeCustomerFormFirstScreen)->Apply(atBothSizes);
// A pass reads the grid down to its last row, so Iterations(1) fixes the loop at one pass;
// otherwise the library would repeat it until its minimum time was reached. The other Scrolled
// cases below do the same.
BENCHMARK(QuantitativeByCustomerScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(QuantitativeCustomerFormScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(QuantitativeBillWiseFiveProducts)->Apply(atBothSizes);
BENCHMARK(AreaWiseAllAreas)->Apply(atBothSizes);
BENCHMARK(RepresentativePerformanceAll)->Apply(atBothSizes);
BENCHMARK(RepresentativePerformanceOne)->Apply(atBothSizes);
BENCHMARK(AreaWiseAllAreasFirstScreen)->Apply(atBothSizes);
BENCHMARK(AreaWiseAllAreasScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(RepresentativePerformanceAllFirstScreen)->Apply(atBothSizes);
BENCHMARK(RepresentativePerformanceAllScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(QuantitativeByProductFirstScreen)->Apply(atBothSizes);
BENCHMARK(QuantitativeByProductScrolled)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(QuantitativeByGroupFirstScreen)->Apply(atBothSizes);
BENCHMARK(QuantitativeByGroupScrolled)->Apply(atBothSizes)->Iterations(1);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
