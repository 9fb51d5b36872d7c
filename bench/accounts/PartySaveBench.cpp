// Cost of saving a customer on a SQLite company whose year holds n lines (posting/YearGenerator.h,
// a quarter of them on 20,000 customers of the debtors control account): a new customer with an
// opening debit, and a change of an existing customer's opening. Neither may grow with the year.
//
//   bench_accounts --benchmark_filter='^(AddCustomer|ChangeCustomer)(/|$)'

#include "accounts/PartyYear.h"
#include "accounts/masters/PartyStore.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

const platform::Db &companyOf(qint64 lines) {
    static bench::CompanyCache<bench::Company> made;
    return made.get(lines, [](qint64 n) { return bench::makePartyYear(n, 100000); }).db;
}

PartyEntry customerEntry(const QString &code, const QString &debit) {
    PartyEntry e;
    e.kind = PartyKind::Customer;
    e.code = code;
    e.name = QStringLiteral("Bench Customer ") + code;
    e.groupCode = QStringLiteral("21");
    e.debit = debit;
    return e;
}

void AddCustomer(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    // Counted across the runs the library makes of a case, so that every new code is unique.
    static qint64 n = 0;
    for (auto _ : state)
        addParty(db, bench::year,
                 customerEntry(QStringLiteral("N%1-%2").arg(state.range(0)).arg(++n),
                               QStringLiteral("150")),
                 1, QDate(2026, 6, 1));
}

void ChangeCustomer(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    qint64 n = 0;
    for (auto _ : state)
        updateParty(db, bench::year, bench::customer,
                    customerEntry(QStringLiteral("C1"), QString::number(100 + (++n % 50))), 1,
                    QDate(2026, 6, 1));
}

} // namespace

BENCHMARK(AddCustomer)->Apply(bench::atBothSizes);
BENCHMARK(ChangeCustomer)->Apply(bench::atBothSizes);
