// Cost of the receipts and payments window on SQLite companies of n voucher lines (a tenth of
// them also open items of 20,000 customers, with their bills):
//  - GridFill: one customer's receipt grid (its open invoices with their documents) and the
//    balance label's totals;
//  - AllocatedReceipt: a cash receipt allocated over 20 invoices, posted and allocated in one
//    transaction.
//
//   ageing_bench
//   ageing_bench --benchmark_filter=AllocatedReceipt/1000000

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/posting/Balances.h"
#include "support/BenchCompany.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

const core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31),
                             QDate()};
constexpr qint64 BenchCustomer = 1001;

std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines) {
    auto c = bench::openBenchCompany(year, QStringLiteral("ageing%1").arg(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    bench::addBenchChart(db, QStringLiteral("13"), QStringLiteral("Debtors"));
    db.exec(
        bench::sequence(lines) +
        QStringLiteral(
            "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, "
            "DRAMT, CRAMT, NARR) SELECT date('2026-04-01', '+' || (n % 360) || ' days'), "
            "1 + n % 2, (n + 1) / 2, 10, 'B', CASE n % 2 WHEN 0 THEN 2 ELSE 100 + n % 2000 END, "
            "13, CASE n % 2 WHEN 0 THEN 10.5 ELSE 0 END, CASE n % 2 WHEN 1 THEN 10.5 ELSE 0 "
            "END, 'bench' FROM seq"));
    // A tenth of the lines are open invoices of the customers, each with its bill.
    db.exec(
        bench::sequence(lines / 10) +
        QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                       "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) SELECT "
                       "date('2026-04-01', '+' || (n % 360) || ' days'), 1, n, 10, "
                       "1002 + n % 19999, 2, 100, n, 100, 'F' || n, '2026', 'F' || n FROM seq"));
    // The benchmark's customer: 25 open invoices.
    db.exec(
        bench::sequence(25) +
            QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) SELECT "
                           "date('2026-04-01', '+' || n || ' days'), 1, 900000000 + n, 10, ?, 2, "
                           "100, 900000000 + n, 100, 'FB', '2026', 'FB' FROM seq"),
        {BenchCustomer});
    db.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, NETAMT, "
                           "SRECURING, YEARID) SELECT VRNO, 10, '' || VRNO, PRTYCODE, 100, 100, "
                           "'2026' FROM TACR"));
    tx.commit();
    db.exec(QStringLiteral("ANALYZE"));
    return c;
}

void GridFill(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    size_t rows = 0;
    for (auto _ : state) {
        const auto items =
            openItems(company->db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
        const QString label =
            balanceLabel(core::TotalDebit(company->db, year, BenchCustomer, core::PartyLedger),
                         core::TotalCredit(company->db, year, BenchCustomer, core::PartyLedger));
        rows += items.size() + size_t(label.size() > 0);
    }
    benchmark::DoNotOptimize(rows);
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void AllocatedReceipt(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const auto items =
        openItems(company->db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
    if (items.size() < 20) {
        state.SkipWithError("fewer than 20 open invoices");
        return;
    }
    for (auto _ : state) {
        AgeingVoucher v;
        v.vrtype = CashReceipt;
        v.method = PayMethod::Cash;
        v.kind = PartyKind::Customer;
        v.date = QDate(2026, 6, 1);
        v.ref = QStringLiteral("R");
        v.prtycode = QString::number(BenchCustomer);
        v.amount = QStringLiteral("0.20");
        v.rows.assign(items.begin(), items.begin() + 20);
        for (AgeingGridRow &r : v.rows)
            r.alloc = QStringLiteral("0.01");
        v.billsTotal = QStringLiteral("0.20");
        if (!saveAgeingVoucher(company->db, year, v, {1}).posted)
            state.SkipWithError("not posted");
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(GridFill)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AllocatedReceipt)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
