// Cost of posting one customer receipt (cash line, party line on the debtors control account,
// open item, running balance rows) into a SQLite company whose year already holds n nominal lines.
//
//   posting_bench                                   both sizes
//   posting_bench --benchmark_filter=CustomerReceipt/1000000
//
// The year's lines fall on 2,000 accounts and its open items on 20,000 customers; a quarter of the
// lines are customer lines on the debtors control account that every receipt posts to as well.

#include "core/posting/PostingSession.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchCompany.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;

namespace {

const YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
constexpr qint64 cash = 1;
constexpr qint64 debtors = 2;
constexpr qint64 customer = 1001;

// Accounts 1 (cash), 2 (debtors) and 100..2099; customers 1001..21000 on account 2; n lines in
// two-line vouchers over the year, a quarter of them customer lines with their party line and
// open item.
std::unique_ptr<bench::BenchCompany> makeCompany(qint64 lines) {
    auto c = bench::openBenchCompany(year, QStringLiteral("bench%1").arg(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    bench::addBenchChart(db, QStringLiteral("10"), QStringLiteral("Debtors"));
    for (const char *date : {"2026-04-01", "2027-03-31"}) {
        db.exec(
            QStringLiteral("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, "
                           "EXTRA1, EXTRA2) SELECT '%1', NACCODE, 0, 0, 0, 0, 0, 0 FROM QEL0011")
                .arg(QLatin1String(date)));
        db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
                               "SELECT '%1', PRTYCODE, 1, 0, 0, 0 FROM QEL0002")
                    .arg(QLatin1String(date)));
    }
    // Line n: voucher (n + 1) / 2, a debit on odd n and a credit on even n. Every fourth line is a
    // customer line on the debtors account.
    const QString account =
        QStringLiteral("CASE WHEN n % 4 = 0 THEN 2 ELSE 100 + (n * 7919) % 2000 END");
    db.exec(bench::sequence(lines) +
            QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, "
                           "ACGRPCODE, DRAMT, CRAMT, NARR) SELECT date('2026-04-01', '+' || "
                           "(n % 360) || ' days'), 2 - n % 2, (n + 1) / 2, 5, 'B', %1, 10, "
                           "CASE WHEN n % 2 = 1 THEN 10.5 ELSE 0 END, "
                           "CASE WHEN n % 2 = 0 THEN 10.5 ELSE 0 END, 'bench' FROM seq")
                .arg(account));
    db.exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
            "SELECT VRDATE, SLNO, VRNO, VRTYPE, 1001 + (VRNO * 31) % 20000, DRAMT, CRAMT "
            "FROM QEL0013_2026 WHERE NACCODE = 2 AND VRREF = 'B' AND VRNO % 2 = 0");
    db.exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, BALANCE, "
            "CRNCYAMT, YEARID) SELECT VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, 2, DRAMT - CRAMT, "
            "DRAMT - CRAMT, 0, '2026' FROM QEL0023_2026");
    tx.commit();
    db.exec("ANALYZE");
    return c;
}

void postReceipt(const platform::Db &db, qint64 vrno) {
    const QDate date(2026, 9, 15);
    const Money amount = Money::parse(QStringLiteral("125.40"));
    PostingSession s(db, year, {.vrdate = date, .vrno = vrno, .vrtype = 1, .vrref = "R"});
    s.addLine({.naccode = cash, .debit = amount, .narr = "Receipt"});
    s.addLine({.prtycode = customer, .credit = amount, .narr = "Receipt"});
    s.addReceivableItem({.vrdate = date,
                         .slno = 2,
                         .vrno = vrno,
                         .vrtype = 1,
                         .prtycode = customer,
                         .amount = -amount,
                         .balance = -amount,
                         .vrref = "R"});
    s.post();
}

void CustomerReceipt(benchmark::State &state) {
    auto company = makeCompany(state.range(0));
    qint64 vrno = 1;
    for (auto _ : state)
        postReceipt(company->db, vrno++);
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
    state.counters["vouchers/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CustomerReceipt)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
