// Cost of saving a membership with a set-up fee on a SQLite company whose year holds n lines
// (posting/YearGenerator.h, a quarter of them on the debtors control account): the re-save of a
// member, which takes its old fee voucher out and posts the new one. Neither may grow with the
// year beyond what the shared posting helpers cost.
//
//   bench_accounts --benchmark_filter='^ResaveMember(/|$)'

#include "accounts/masters/Membership.h"
#include "posting/YearGenerator.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

const platform::Db &memberCompanyOf(qint64 lines) {
    static bench::CompanyCache<bench::Company> made;
    return made
        .get(lines,
             [](qint64 n) {
                 auto c = bench::makeCompany(n);
                 c->db.exec("INSERT INTO QEL0020 (NACCODE, BNKACCNO) VALUES (100, '12345678')");
                 // The membership fees' income account, which the bench chart lacks.
                 c->db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, "
                            "NATYPE) VALUES (6, 'MEMB', 'Membership Fees', 15, 'N')");
                 return c;
             })
        .db;
}

void ResaveMember(benchmark::State &state) {
    const platform::Db &db = memberCompanyOf(state.range(0));
    Membership m;
    m.prtycode = bench::customer;
    m.joiningDate = QStringLiteral("01/May/2026");
    m.setupDate = QStringLiteral("02/May/2026");
    m.lines = {{QStringLiteral("1"),
                {},
                {},
                QStringLiteral("OD"),
                QStringLiteral("03/May/2026"),
                QStringLiteral("200"),
                100}};
    qint64 n = 0;
    for (auto _ : state) {
        m.setupFee = QString::number(50 + (++n % 7));
        saveMembership(db, bench::year, m);
    }
}

} // namespace

BENCHMARK(ResaveMember)->Apply(bench::atBothSizes);
