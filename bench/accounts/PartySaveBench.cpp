// Cost of saving a customer on a SQLite company whose year holds n lines (posting/YearGenerator.h,
// a quarter of them on 20,000 customers of the debtors control account): a new customer with an
// opening debit, and a change of an existing customer's opening. Neither may grow with the year.
//
//   bench_accounts --benchmark_filter='^(AddCustomer|ChangeCustomer)(/|$)'

#include "accounts/masters/PartyStore.h"
#include "posting/YearGenerator.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <map>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

const platform::Db &companyOf(qint64 lines) {
    using Cache = std::map<qint64, std::unique_ptr<bench::Company>>;
    static Cache *made = [] {
        auto *m = new Cache;
        qAddPostRoutine([] { made->clear(); });
        return m;
    }();
    auto &c = (*made)[lines];
    if (!c) {
        c = bench::makeCompany(lines);
        c->db.exec("UPDATE QEL0011 SET CTRLACC = 'T', HARDCODE = 'T' WHERE NACCODE = 2");
        c->db.exec("UPDATE QEL0001 SET PRTYCODENO = 100000");
    }
    return c->db;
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
    qint64 n = 0;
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

BENCHMARK(AddCustomer)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeCustomer)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
