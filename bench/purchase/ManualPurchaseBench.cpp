// Cost of a 5-line manual purchase invoice's save, of its save again once recalled and of its
// delete, in a SQLite company whose year holds n nominal lines (bench/posting's year), n / 10
// manual purchase lines in n / 50 invoices and their suppliers' open items: no step may grow
// with the year.
//
//   manual_purchase_bench                              both sizes, every step
//   manual_purchase_bench --benchmark_filter='^ManualSave/1000000(/|$)'

#include "purchase/PurchaseMasters.h"
#include "support/BenchRun.h"
#include "trading/purchase/ManualPurchaseStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

// One of the 200 codes, 50001 to 50200, that the invoices below are spread over (50001 + n % 200),
// so the timed invoices go to a supplier who already has open items.
constexpr qint64 supplier = 50001;

void addManualRows(const platform::Db &db, qint64 lines) {
    addSuppliers(db);
    // The rate behind the invoice totals: five lines of 10 make 50 net, and 17.5 % adds 8.75,
    // giving the 58.75 on the header and on the open item. Its account 101 lies within the chart's
    // 100..2099.
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR) VALUES (2, "
            "'Standard', 17.5, 101)");
    const qint64 manualLines = lines / 10;
    db.exec(sequence(manualLines / 5) +
            QStringLiteral("INSERT INTO QMANPUH_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                           "PRTYCODE, MODE, NETAMT, INVAMTPUR) SELECT 100000000 + n, 56, 'B' || "
                           "n, '2026-05-01', 100000000 + n, 50001 + n % 200, '1', 50, 58.75 FROM "
                           "seq"));
    // Integer division puts five consecutive n on one invoice: n = 5..9 share TRANID 100000002
    // with SLNO 1..5. The multiplier scatters neighbouring lines over the 2,000 accounts.
    db.exec(sequence(manualLines) +
            QStringLiteral("INSERT INTO QMANPUD_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, AMT, TAXNO, "
                           "TAXPER, SLNO) SELECT 100000000 + 1 + n / 5, 56, 100 + (n * 7919) % "
                           "2000, ' ', 10, 2, 17.5, 1 + n % 5 FROM seq"));
    // One item for each header, with the same n giving the same number and supplier. It is
    // negative because it is owed to the supplier, and its balance equals its amount, so it is
    // wholly unpaid.
    db.exec(sequence(manualLines / 5) +
            QStringLiteral("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, BALANCE, CRNCYAMT, AGAINST, AVRTYPE, YEARID) SELECT "
                           "'2026-05-01', 1, 100000000 + n, 56, 50001 + n % 200, 3, -58.75, "
                           "-58.75, 0, 100000000 + n, 56, '2026' FROM seq"));
    // The rows above are numbered from 100000001, far from the 1 set here.
    db.exec("UPDATE QEL0001 SET TRANID = 1, MANPURCHVRNO = 1");
}

// Built on the first call for a size and then shared by the three benchmarks, so invoices that one
// leaves behind are there for the next. They call it ahead of their timed loop, which keeps the
// build out of the figures.
Company &manualYear(qint64 lines) {
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addManualRows); });
}

// `amount` is the whole net amount of each line, so 10 gives 50 for the invoice. The accounts are
// 107, 114 and so on to 135, which the generated chart holds.
ManualPurchaseRecord fiveLines(qint64 amount) {
    ManualPurchaseRecord r;
    r.vrType = ManualInvoiceType;
    r.number = QStringLiteral("BILL-1");
    r.date = QDate(2026, 6, 1);
    r.billDate = QDate(2026, 6, 1);
    r.amountShown = true;
    r.mode = 1;
    r.supplier = supplier;
    r.supplierName = QStringLiteral("Supplier 1");
    for (int row = 1; row <= 5; ++row)
        r.lines.push_back({row, QStringLiteral("A%1").arg(row), QStringLiteral("Account"),
                           QStringLiteral("Ref"), Money::fromWhole(amount), 2, QString(), QString(),
                           100 + row * 7});
    return r;
}

const PurchaseSaver saver{1, QDate(2026, 6, 1), {}, true};

// Every round adds another invoice, as neither `loaded` nor `tranId` is set.
void ManualSave(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveManualPurchase(c.db, year, fiveLines(10), saver));
    labelLines(state);
}

// The recalled invoice saved again: its old version taken back, the new one written and posted.
void ManualResave(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    const SavedPurchase s = saveManualPurchase(c.db, year, fiveLines(10), saver);
    qint64 amount = 10;
    for (auto _ : state) {
        // Goes 12, 10, 11, 12 and so on, so each save differs from the one before, the first
        // included.
        ManualPurchaseRecord r = fiveLines(10 + (++amount % 3));
        r.loaded = true;
        // The same id serves every round, so the run relies on a repeated save keeping it.
        r.tranId = s.tranId;
        saveManualPurchase(c.db, year, r, saver);
    }
    labelLines(state);
}

void ManualDelete(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    for (auto _ : state) {
        // Each delete needs an invoice of its own, saved here off the clock; the year therefore
        // stays the same size however many rounds run.
        state.PauseTiming();
        const SavedPurchase s = saveManualPurchase(c.db, year, fiveLines(10), saver);
        state.ResumeTiming();
        deleteManualPurchase(c.db, year, ManualInvoiceType, s.tranId);
    }
    labelLines(state);
}

} // namespace

BENCHMARK(ManualSave)->Apply(bench::atBothSizes);
BENCHMARK(ManualResave)->Apply(bench::atBothSizes);
BENCHMARK(ManualDelete)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
