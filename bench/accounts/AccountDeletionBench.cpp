// Cost of deleting an unused customer on a SQLite company whose year holds n lines
// (posting/YearGenerator.h, a quarter of them on 20,000 customers of the debtors control
// account): the look-ups of the customer in every year's tables, each on an index led by the
// party, and the deletes. Each iteration first adds the customer it deletes, without an opening
// (timed apart). Neither may grow with the year.
//
//   bench_accounts --benchmark_filter='^DeleteCustomer(/|$)'

#include "accounts/PartyYear.h"
#include "accounts/masters/AccountDeletion.h"
#include "accounts/masters/PartyStore.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

const platform::Db &deletionCompany(qint64 lines) {
    static bench::CompanyCache<bench::Company> made;
    return made.get(lines, [](qint64 n) { return bench::makePartyYear(n, 200000); }).db;
}

void DeleteCustomer(benchmark::State &state) {
    const platform::Db &db = deletionCompany(state.range(0));
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PartyEntry e;
        e.kind = PartyKind::Customer;
        e.code = QStringLiteral("D%1-%2").arg(state.range(0)).arg(++n);
        e.name = QStringLiteral("Deleted ") + e.code;
        e.groupCode = QStringLiteral("21");
        e.debit = QStringLiteral("0");
        const qint64 code = addParty(db, bench::year, e, 1, QDate(2026, 6, 1), false);
        state.ResumeTiming();
        if (deleteAccount(db, bench::year, QStringLiteral("Customer"), code, false))
            state.SkipWithError("the customer was not deleted");
    }
}

} // namespace

BENCHMARK(DeleteCustomer)->Apply(bench::atBothSizes);
