// Cost of the corrections on SQLite companies of n voucher lines (a tenth of them also open
// invoices of 20,000 customers):
//  - DeleteAllocatedReceipt: Delete Transaction of a cash receipt allocated to one invoice (the
//    receipt is posted untimed before each deletion);
//  - WriteOff5000: 5,000 small balances written off, each its own voucher; the per_voucher
//    counter is the time of one.
//
//   corrections_bench
//   corrections_bench --benchmark_filter='^WriteOff5000/1000000(/|$)'

#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/PriceWriteOff.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "cashbank/ReceiptYear.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

using bench::year;
// Lies just below the customers that addOpenInvoices hands out, 1002 + n % 19999 or 1002 to 21000,
// so this customer's only open invoices are the small ones makeYear inserts.
constexpr qint64 BenchCustomer = 1001;
const qint64 WriteOffs = bench::smokeOr<qint64>(5000, 50);

// Fills the whole company in one transaction and gathers statistics only once that is committed.
// The caller owns the result, and the database closes with it.
std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines, const QString &name) {
    auto c = bench::openBenchCompany(year, name + QString::number(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    bench::addBenchChart(db, QStringLiteral("13"), QStringLiteral("Debtors"));
    db.exec(
        bench::sequence(lines) +
        QStringLiteral(
            "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, "
            "DRAMT, CRAMT, NARR) SELECT %1, "
            "1 + n % 2, (n + 1) / 2, 10, 'B', CASE n % 2 WHEN 0 THEN 2 ELSE 100 + n % 2000 END, "
            "13, CASE n % 2 WHEN 0 THEN 10.5 ELSE 0 END, CASE n % 2 WHEN 1 THEN 10.5 ELSE 0 "
            "END, 'bench' FROM seq")
            .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    // Numbers its invoices from 1 to lines / 10, well below the 900000000 range of the benchmark
    // customer's own.
    bench::addOpenInvoices(db, lines / 10);
    // The benchmark customer's open invoices, small enough to be written off.
    db.exec(
        bench::sequence(WriteOffs) +
            QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) SELECT "
                           "%1, 1, 900000000 + "
                           "n, 10, ?, 2, 100, 900000000 + n, 0.5, 'FB', '2026', 'FB' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 300"))),
        {BenchCustomer});
    // Runs after both TACR inserts because it makes one bill for each row found there, with the
    // row's balance as the open amount: 100 for the ordinary invoices, 0.5 for the small ones.
    db.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, NETAMT, "
                           "SRECURING, YEARID) SELECT VRNO, 10, '' || VRNO, PRTYCODE, 100, "
                           "BALANCE, '2026' FROM TACR"));
    tx.commit();
    bench::analyse(db);
    return c;
}

void DeleteAllocatedReceipt(benchmark::State &state) {
    auto company = makeYear(state.range(0), QStringLiteral("deletion"));
    // Read once, before the loop. Each round allocates to the first item as it stood here.
    const auto items =
        openItems(company->db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
    if (items.empty()) {
        state.SkipWithError("no open invoice");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        AgeingVoucher v;
        v.vrtype = CashReceipt;
        v.method = PayMethod::Cash;
        v.kind = PartyKind::Customer;
        v.date = QDate(2026, 6, 1);
        v.ref = QStringLiteral("R");
        v.prtycode = QString::number(BenchCustomer);
        v.amount = QStringLiteral("0.01");
        // Copies the first item, so setting its allocation leaves the list untouched for the next
        // round. Amount, allocation and bills total are all 0.01, so the receipt is fully
        // allocated yet covers only part of the 0.5 invoice.
        v.rows.assign(items.begin(), items.begin() + 1);
        v.rows[0].alloc = QStringLiteral("0.01");
        v.billsTotal = QStringLiteral("0.01");
        const AgeingSaveResult saved = saveAgeingVoucher(company->db, year, v, {1});
        state.ResumeTiming();
        const DeletionOutcome o = TransactionDeletion::run(
            company->db, {CashReceipt, saved.vrno, year.yearId, QString::number(saved.vrno)}, 1,
            QDateTime(QDate(2026, 7, 1), QTime(9, 0)), {});
        if (!o.deleted)
            state.SkipWithError(o.message.toStdString().c_str());
    }
    // Every case sets the same counters: the CSV output wants them on every row.
    state.counters["per_voucher"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::labelLines(state);
}

void WriteOff5000(benchmark::State &state) {
    auto company = makeYear(state.range(0), QStringLiteral("writeoff"));
    const QString code = QString::number(BenchCustomer);
    // The 0.5 balances fall between -1 and 1.
    const WriteOffRange range{QStringLiteral("B"),  QStringLiteral("B"), code, code,
                              QStringLiteral("-1"), QStringLiteral("1")};
    qint64 vouchers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // On the first pass the balances are already 0.5 from makeYear; a further pass would
        // otherwise start from what the write-offs left behind.
        company->db.exec(QStringLiteral("UPDATE TACR SET BALANCE = 0.5 WHERE PRTYCODE = ? AND "
                                        "VRTYPE = 10"),
                         {BenchCustomer});
        state.ResumeTiming();
        // The list is fetched once, inside the timed part, so per_voucher carries a share of that
        // query as well.
        for (const WriteOffItem &i : PriceWriteOff::items(company->db, range)) {
            PriceWriteOff::writeOff(company->db, year, i, 100, QDate(2026, 9, 30));
            ++vouchers;
        }
    }
    // A rate inverted is time per voucher: 5,000 vouchers in 10 s give 0.002 s. It counts
    // vouchers, not iterations, since one pass writes many.
    state.counters["per_voucher"] = benchmark::Counter(
        double(vouchers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench::labelLines(state);
}

} // namespace

BENCHMARK(DeleteAllocatedReceipt)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
// One pass already averages over thousands of vouchers, so the iteration count is fixed instead of
// being grown to fill a minimum time.
BENCHMARK(WriteOff5000)->Apply(bench::atBothSizes)->Iterations(1);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
