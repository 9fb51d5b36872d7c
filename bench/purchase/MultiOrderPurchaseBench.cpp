// Cost of taking a supplier's 50 open orders (100 lines) into the multiple-order window and of
// saving that invoice, in a SQLite company whose year holds n nominal lines (bench/posting's
// year) and n / 10 purchase order lines in n / 50 orders of 200 suppliers, most of them taken:
// neither step may grow with the year.
//
//   multi_order_purchase_bench                                  both sizes, both steps
//   multi_order_purchase_bench --benchmark_filter=Select/1000000

#include "purchase/PurchaseMasters.h"
#include "support/BenchRun.h"
#include "trading/purchase/MultiOrderPurchaseWindow.h"
#include "trading/purchase/PurchaseDocuments.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::purchase;

namespace {

void addOrderRows(const platform::Db &db, qint64 lines) {
    addPurchaseMasters(db);
    // The year's orders, taken by earlier invoices, five lines each.
    const qint64 orders = lines / 50;
    db.exec(sequence(orders) +
            QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, VRTYPE, VRREF, BNO, BDATE, "
                           "PRTYCODE, MODE, INVTYPE, FOLDERNO, POSTED, TRANID_PORDER) SELECT "
                           "200000000 + n, 15, ' ', 'O' || n, %1, 50001 + n % 200, '1', 1, n, 1, 1 "
                           "FROM seq")
                .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    db.exec(sequence(orders * 5) +
            QStringLiteral("INSERT INTO QEL0009PO_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, TAXPER, SLNO) SELECT 200000001 + n / 5, 15, 1 + n "
                           "% 50, 'NOS', 1, 10, 10, 2, 17.5, 1 + n % 5 FROM seq"));
    // Supplier 50001's 50 open orders of early June, two lines each.
    db.exec(
        sequence(50) +
        QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, VRTYPE, VRREF, BNO, BDATE, "
                       "PRTYCODE, PRTYNAME, MODE, INVTYPE, FOLDERNO, POSTED, TRANID_PORDER) "
                       "SELECT 300000000 + n, 15, ' ', 'OPEN' || n, %1, 50001, 'Supplier 1', '1', "
                       "1, 9000 + n, 0, 0 FROM seq")
            .arg(dayAfter(QStringLiteral("'2026-06-01'"), QStringLiteral("n % 10"))));
    db.exec(sequence(100) +
            QStringLiteral("INSERT INTO QEL0009PO_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, TAXPER, SLNO) SELECT 300000001 + n / 2, 15, 1 + n "
                           "% 50, 'NOS', 2, 10, 20, 2, 17.5, 1 + n % 2 FROM seq"));
    db.exec("UPDATE QEL0001 SET TRANID = 1, PURCHASEVRNO = 1");
}

Company &orderYear(qint64 lines) {
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addOrderRows); });
}

std::unique_ptr<MultiOrderPurchaseWindow> window(Company &c) {
    auto w = std::make_unique<MultiOrderPurchaseWindow>(
        PurchaseContext{c.db, {}, year, QDate(2026, 6, 15)}, PurchaseWindowPorts{});
    w->setText(QStringLiteral("txtmVrType"), QStringLiteral("12"));
    w->setText(QStringLiteral("TxtINVNO"), QStringLiteral("BILL-50"));
    w->setText(QStringLiteral("DateFrom"), QStringLiteral("01/Jun/2026"));
    w->setText(QStringLiteral("DateTo"), QStringLiteral("15/Jun/2026"));
    w->setText(QStringLiteral("txtSupp"), QStringLiteral("Supplier 1"));
    return w;
}

// The supplier chosen: its open orders found, their lines in the grid, totals and account grid.
void Select(benchmark::State &state) {
    Company &c = orderYear(state.range(0));
    auto w = window(c);
    for (auto _ : state) {
        w->setText(QStringLiteral("txtSuppId"), QStringLiteral("50001"));
        if (w->orderNumbers.size() != 50)
            state.SkipWithError("the selection did not take the 50 orders");
        w->setText(QStringLiteral("txtSuppId"), QString());
    }
    labelLines(state);
}

// The invoice of those 50 orders saved and posted, every order marked (its delete not timed).
void SaveSelection(benchmark::State &state) {
    Company &c = orderYear(state.range(0));
    auto w = window(c);
    const PurchaseSaver saver{1, QDate(2026, 6, 15), {}, false};
    for (auto _ : state) {
        state.PauseTiming();
        w->setText(QStringLiteral("txtSuppId"), QString());
        w->setText(QStringLiteral("txtSuppId"), QStringLiteral("50001"));
        const PurchaseRecord record = w->gatherRecord();
        state.ResumeTiming();
        const SavedPurchase s = savePurchaseDocument(c.db, year, record, saver);
        state.PauseTiming();
        deletePurchaseDocument(c.db, year, 12, s.tranId, true);
        state.ResumeTiming();
    }
    labelLines(state);
}

} // namespace

BENCHMARK(Select)->Apply(bench::atBothSizes);
BENCHMARK(SaveSelection)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
