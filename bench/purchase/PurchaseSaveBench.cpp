// Cost of a 5-line purchase invoice's save, of its save again once recalled, of its recall and
// of its delete, in a SQLite company whose year holds n nominal lines (bench/posting's year),
// n / 10 purchase lines of 50 products in n / 50 invoices and their suppliers' open items: no
// step may grow with the year.
//
//   purchase_save_bench                                  both sizes, both steps
//   purchase_save_bench --benchmark_filter='^Resave/1000000(/|$)'

#include "purchase/PurchaseMasters.h"
#include "support/BenchRun.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/purchase/PurchaseDocuments.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

constexpr qint64 supplier = 50001;

void addPurchaseRows(const platform::Db &db, qint64 lines) {
    addPurchaseMasters(db);
    const qint64 purchases = lines / 10;
    db.exec(sequence(purchases / 5) +
            QStringLiteral("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                           "PRTYCODE, MODE, NETAMT) SELECT 100000000 + n, 12, 'B' || n, "
                           "'2026-05-01', 100000000 + n, 50001 + n % 200, '1', 50 FROM seq"));
    db.exec(sequence(purchases) +
            QStringLiteral("INSERT INTO QEL0009PU_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, SLNO, QTY_CONVERT) SELECT 100000000 + 1 + n / 5, "
                           "12, 1 + (n * 7919) % 50, 'NOS', 1, 10, 10, 2, 1 + n % 5, 1 FROM seq"));
    db.exec(sequence(purchases / 5) +
            QStringLiteral("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, BALANCE, CRNCYAMT, AGAINST, AVRTYPE, YEARID) SELECT "
                           "'2026-05-01', 1, 100000000 + n, 12, 50001 + n % 200, 3, -50, -50, 0, "
                           "100000000 + n, 12, '2026' FROM seq"));
    db.exec("UPDATE QEL0001 SET TRANID = 1, PURCHASEVRNO = 1");
}

Company &purchaseYear(qint64 lines) {
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addPurchaseRows); });
}

PurchaseRecord fiveLines(qint64 qty) {
    PurchaseRecord r;
    r.vrType = 12;
    r.number = QStringLiteral("BILL-1");
    r.date = QDate(2026, 6, 1);
    r.billDate = QDate(2026, 6, 1);
    r.mode = 1;
    r.supplier = supplier;
    r.supplierName = QStringLiteral("Supplier 1");
    r.totalQty = Money::fromWhole(5 * qty);
    for (int row = 1; row <= 5; ++row) {
        PurchaseLine l;
        l.row = row;
        l.code = QString::number(row * 7);
        l.description = QStringLiteral("Product %1").arg(row * 7);
        l.unit = QStringLiteral("NOS");
        l.qtyGiven = l.rateGiven = l.amountGiven = true;
        l.qty = platform::Quantity::fromWhole(qty);
        l.rate = Money::fromWhole(10);
        l.amount = Money::fromWhole(10 * qty);
        l.vatPercent = Money::parse(QStringLiteral("17.5"));
        l.total = l.amount + Money::fromUnits(l.amount.units() * 175 / 1000);
        l.vatCode = 2;
        l.purchaseAccount = 100;
        l.product = row * 7;
        r.lines.push_back(l);
    }
    const Money net = Money::fromWhole(50 * qty);
    r.netVat = Money::fromUnits(net.units() * 175 / 1000);
    r.invoiceAmount = net + r.netVat;
    r.accounts = {{100, QStringLiteral("Purchases"), {}, net, std::nullopt},
                  {101, QStringLiteral("Input VAT"), {}, r.netVat, std::nullopt}};
    return r;
}

const PurchaseSaver saver{1, QDate(2026, 6, 1), {}, true};

void Save(benchmark::State &state) {
    Company &c = purchaseYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(savePurchaseDocument(c.db, year, fiveLines(1), saver));
    labelLines(state);
}

// The recalled invoice saved again: its old version taken back, the new one written and posted.
void Resave(benchmark::State &state) {
    Company &c = purchaseYear(state.range(0));
    const SavedPurchase s = savePurchaseDocument(c.db, year, fiveLines(1), saver);
    qint64 qty = 1;
    for (auto _ : state) {
        PurchaseRecord r = fiveLines(1 + (++qty % 3));
        r.loaded = true;
        r.tranId = s.tranId;
        savePurchaseDocument(c.db, year, r, saver);
    }
    labelLines(state);
}

// The saved invoice read back as the window opens it: header and lines, extras, its order.
void Recall(benchmark::State &state) {
    Company &c = purchaseYear(state.range(0));
    const SavedPurchase s = savePurchaseDocument(c.db, year, fiveLines(1), saver);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPurchaseDocument(c.db, year, 12, s.tranId));
    labelLines(state);
}

// A saved invoice deleted with everything its save wrote (the save itself not timed).
void Delete(benchmark::State &state) {
    Company &c = purchaseYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const SavedPurchase s = savePurchaseDocument(c.db, year, fiveLines(1), saver);
        state.ResumeTiming();
        deletePurchaseDocument(c.db, year, 12, s.tranId);
    }
    labelLines(state);
}

} // namespace

BENCHMARK(Save)->Apply(bench::atBothSizes);
BENCHMARK(Resave)->Apply(bench::atBothSizes);
BENCHMARK(Recall)->Apply(bench::atBothSizes);
BENCHMARK(Delete)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
