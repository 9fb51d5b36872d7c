// Cost of the receipts and payments window on SQLite companies of n voucher lines (a tenth of
// them also open items of 20,000 customers, with their bills):
//  - GridFill: one customer's receipt grid (its open invoices with their documents) and the
//    balance label's totals;
//  - AllocatedReceipt: a cash receipt allocated over 20 invoices, posted and allocated in one
//    transaction.
//
//   ageing_bench
//   ageing_bench --benchmark_filter='^AllocatedReceipt/1000000(/|$)'

#include "accounts/cashbank/AgeingVoucher.h"
#include "cashbank/ReceiptYear.h"
#include "core/posting/Balances.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

const core::YearContext &year = bench::receiptYear;
constexpr qint64 BenchCustomer = bench::receiptCustomer;

std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines) {
    // The benchmark's customer: 25 open invoices.
    return bench::makeReceiptYear(lines, QStringLiteral("ageing"), 25);
}

void GridFill(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const auto items =
            openItems(company->db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
        const QString label =
            balanceLabel(core::TotalDebit(company->db, year, BenchCustomer, core::PartyLedger),
                         core::TotalCredit(company->db, year, BenchCustomer, core::PartyLedger));
        rows += items.size() + size_t(label.size() > 0);
    }
    benchmark::DoNotOptimize(rows);
    bench::labelLines(state);
}

void AllocatedReceipt(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const auto items =
        openItems(company->db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
    if (items.size() < 20) {
        state.SkipWithError("fewer than 20 open invoices");
        return;
    }
    const tarvik::bench::PeakMemory peak(state);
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
    bench::labelLines(state);
}

} // namespace

BENCHMARK(GridFill)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(AllocatedReceipt)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
