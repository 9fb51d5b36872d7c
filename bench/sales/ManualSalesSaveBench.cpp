// Cost of a 5-line manual sales invoice's save, edit and delete in a SQLite company whose year
// holds n nominal lines (bench/posting's year) and n / 10 manual sales lines: each step must not
// grow with the year.
//
//   manual_sales_save_bench                              both sizes, every step
//   manual_sales_save_bench --benchmark_filter='^Save/1000000(/|$)'

#include "posting/YearGenerator.h"
#include "support/BenchRun.h"
#include "trading/sales/ManualSalesStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

// Fills the year straight through SQL, past the store. For 1,000,000 nominal lines it adds 100,000
// sales lines and 20,000 headers. The inserted ids lie above 100000000, while the company row's
// TRANID and MANSALESVRNO are put at 1, which keeps the two ranges far apart.
void addManualSalesRows(const platform::Db &db, qint64 lines) {
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME) VALUES (2, "
            "'Standard', 17.5, 101, 'Output VAT')");
    const qint64 sales = lines / 10;
    db.exec(sequence(sales / 5) +
            QStringLiteral("INSERT INTO QMANSAH_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                           "MODE, NETAMT) SELECT 100000000 + n, 54, CAST(100000000 + n AS "
                           "VARCHAR(30)), '2026-05-01', 1001 + n % 200, '1', 50 FROM seq"));
    // Integer division groups the lines in fives: n = 5 to 9 all give TRANID 100000002, with SLNO
    // 1 to 5. AMT holds the tax as well: 10 at 17.5 percent is 11.75.
    db.exec(sequence(sales) +
            QStringLiteral("INSERT INTO QMANSAD_2026 (TRANID, VRTYPE, PMCODE, RATE, AMT, TAXNO, "
                           "SLNO) SELECT 100000000 + 1 + n / 5, 54, 100 + n % 50, 10, 11.75, 2, "
                           "1 + n % 5 FROM seq"));
    db.exec("UPDATE QEL0001 SET TRANID = 1, MANSALESVRNO = 1");
}

Company &manualSalesYear(qint64 lines) {
    // Static, so the benchmarks share a company of a given size from call to call. Each of them
    // must therefore delete what it saves, or the next would start from a different year.
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addManualSalesRows); });
}

// Builds lines on accounts 101 to 105, each for the same whole amount, so fiveLines(10) nets 50.
// The date must stay inside the year of the 2026 tables.
ManualSalesRecord fiveLines(qint64 amount) {
    ManualSalesRecord r;
    r.vrType = ManualInvoiceType;
    r.number = QStringLiteral("1");
    r.date = QDate(2026, 6, 1);
    r.mode = 1;
    r.customer = customer;
    r.reference = QStringLiteral("BENCH");
    for (int row = 1; row <= 5; ++row) {
        ManualSalesLine l;
        l.row = row;
        l.account = 100 + row;
        l.code = QStringLiteral("A%1").arg(l.account);
        l.name = QStringLiteral("Account %1").arg(l.account);
        l.amount = Money::fromWhole(amount);
        // The text is formatted from the amount just set, so the two forms of the figure cannot
        // disagree.
        l.amountText = l.amount.toString(2);
        // Must name the tax code that addManualSalesRows inserts.
        l.taxNo = 2;
        r.lines.push_back(l);
    }
    return r;
}

const ManualSalesSaver saver{1, QDate(2026, 6, 1)};

SavedManualSales saveNew(Company &c) {
    return saveManualSales(c.db, year, fiveLines(10), saver);
}

void Save(benchmark::State &state) {
    Company &c = manualSalesYear(state.range(0));
    for (auto _ : state) {
        const SavedManualSales s = saveNew(c);
        state.PauseTiming();
        // Removing the invoice off the clock lets the next pass save into a year of the same size.
        // The id and number come from the save's result, not from the record.
        deleteManualSales(c.db, year, ManualInvoiceType, s.tranId, s.number);
        state.ResumeTiming();
    }
    labelLines(state);
}

void Edit(benchmark::State &state) {
    Company &c = manualSalesYear(state.range(0));
    const SavedManualSales s = saveNew(c);
    qint64 amount = 10;
    for (auto _ : state) {
        // The amount runs 12, 10, 11 and round again (11 % 3 = 2 gives 12 first). The stored
        // invoice starts at 10, so each edit changes the figures. Building the record is inside
        // the timing.
        ManualSalesRecord r = fiveLines(10 + (++amount % 3));
        r.editing = true;
        r.tranId = s.tranId;
        r.loadedNo = s.number;
        r.loadedParty = customer;
        saveManualSales(c.db, year, r, saver);
    }
    deleteManualSales(c.db, year, ManualInvoiceType, s.tranId, s.number);
    labelLines(state);
}

void Delete(benchmark::State &state) {
    Company &c = manualSalesYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an invoice of its own to delete, and it is saved while the clock is
        // stopped.
        const SavedManualSales s = saveNew(c);
        state.ResumeTiming();
        deleteManualSales(c.db, year, ManualInvoiceType, s.tranId, s.number);
    }
    labelLines(state);
}

} // namespace

BENCHMARK(Save)->Apply(bench::atBothSizes);
BENCHMARK(Edit)->Apply(bench::atBothSizes);
BENCHMARK(Delete)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
