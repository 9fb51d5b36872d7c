// Cost of the supplier bill's order search on a SQLite company whose order tables hold 10,000 or
// 1,000,000 order lines (one line an order, spread over three years and 100 suppliers, two
// orders a folder), and of a totals run over a bill of 200 loaded lines.
//
//   bench_supplier                              every case
//   bench_supplier --benchmark_filter='^PickFolder(/|$)'

#include "platform/Dialect.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/supplier/OpenOrders.h"
#include "travel/supplier/SupplierBillModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

using bench::year;
const QStringList years{QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2026")};
constexpr qint64 Supplier = 1000;

// One company per size, closed at the end of the run.
bench::CompanyCache<bench::BenchCompany> made;

std::unique_ptr<bench::BenchCompany> makeCompany(qint64 lines) {
    auto c = bench::openBenchCompany(year, QStringLiteral("bench-supplier-%1").arg(lines));
    const platform::Db &d = c->db;
    d.exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMPURAC) VALUES "
                          "(1, 'P1', 'Flight', 500)"));
    const qint64 perYear = lines / years.size();
    for (const QString &y : years) {
        for (const char *base : {"QEL0008PO_", "QEL0009PO_"})
            platform::dialect::createYearTable(d, QString::fromLatin1(base), y);
        d.exec(bench::sequence(perYear) +
               QStringLiteral("INSERT INTO QEL0008PO_%1 (TRANID, VRTYPE, VRREF, BNO, PRTYCODE, "
                              "NETAMT, INVAMTPUR, FOLDERNO, PID, STATUS, COMONLY) SELECT n, "
                              "15, ' ', 'PO' || n, %2 + n % 100, 100, 117.5, 'F' || (n / 2), "
                              "'P' || (n % 50), 'GR', 'N' FROM seq")
                   .arg(y)
                   .arg(Supplier));
        d.exec(bench::sequence(perYear) +
               QStringLiteral("INSERT INTO QEL0009PO_%1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                              "RATE, AMT, SLNO, TAXNO, TAXPER) SELECT n, 15, 1, 'NOS', 1, 100, "
                              "100, 1, 2, 17.5 FROM seq")
                   .arg(y));
    }
    return c;
}

const platform::Db &db(qint64 lines) {
    return made.get(lines, makeCompany).db;
}

// The supplier's folders over all years.
void ListFolders(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    size_t listed = 0;
    for (auto _ : state)
        listed =
            listOpenOrders(d, year.yearId, Supplier, BillKind::Invoice, OrderSearch::Folder).size();
    state.counters["entries"] = double(listed);
}

// One folder's orders with their lines, over all years.
void PickFolder(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pickOpenOrders(d, year.yearId, Supplier, BillKind::Invoice,
                                                OrderSearch::Folder, {QStringLiteral("F50"), {}}));
}

// A keystroke: amounts, totals and the account grid of a 200-line bill, from memory.
void Totals(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    SupplierBillModel bill(BillSettings::read(d));
    OpenOrder order;
    order.tranId = 1;
    order.yearId = year.yearId;
    order.folderNo = QStringLiteral("F1");
    for (int i = 1; i <= 200; ++i) {
        OrderLine l;
        l.slno = i;
        l.productCode = 1;
        l.productUserCode = QStringLiteral("P1");
        l.productName = QStringLiteral("Flight");
        l.qty = platform::Quantity::fromWhole(1);
        l.rate = l.amount = platform::Money::fromWhole(100);
        l.taxNo = 2;
        l.taxPercent = platform::Money::parse(QStringLiteral("17.5"));
        order.lines.push_back(l);
    }
    bill.appendOrder(d, order);
    for (auto _ : state)
        bill.CalCulateTotalPurchase();
}

BENCHMARK(ListFolders)->Apply(bench::atBothSizes);
BENCHMARK(PickFolder)->Apply(bench::atBothSizes);
BENCHMARK(Totals)->Arg(bench::size(10000))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
