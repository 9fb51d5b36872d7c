// Cost of the bank desk on SQLite companies whose cheque register holds n rows over 50 banks and
// three years (received and paid cheques, some banked or cleared, some by other methods):
//  - SlipList: the cheques one bank can put on a pay-in slip over a month;
//  - ReconcileList: one bank's uncleared paid cheques;
//  - SlipSave: a pay-in slip of 50 ticked cheques, saved;
//  - ReconcileSave: 50 ticked paid cheques cleared, each with its voucher.
//
//   bankdesk_bench
//   bankdesk_bench --benchmark_filter='^SlipSave/100000(/|$)'

#include "accounts/cashbank/BankReconciliation.h"
#include "accounts/cashbank/PayInSlip.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

using bench::year;
constexpr qint64 Banks = 50;
constexpr qint64 BenchBank = 5000; // banks 5000 .. 5049
constexpr qint64 ChequesIn = 6000;
constexpr qint64 ChequesOut = 6001;
// The cheques a slip or a reconciliation ticks: five in a smoke run, whose register of 1,000 rows
// holds some six waiting at one bank.
const int tickedCheques = bench::smokeOr(50, 5);

void addRegisterRows(const platform::Db &db, qint64 rows) {
    bench::addBenchChart(db, QStringLiteral("13"), QStringLiteral("Debtors"));
    db.exec(bench::sequence(Banks) +
            QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                           "SELECT 4999 + n, 'B' || n, 'Bank ' || n, 18, 'B' FROM seq"));
    db.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                           "VALUES (?, 'CHQIN', 'Cheques Received', 17, 'N'), (?, 'CHQOUT', "
                           "'Cheques Paid', 20, 'N')"),
            {ChequesIn, ChequesOut});
    db.exec(bench::sequence(Banks) +
                QStringLiteral("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE, BNKREPAIDCCODE) "
                               "SELECT 4999 + n, ?, ? FROM seq"),
            {ChequesIn, ChequesOut});
    // Odd rows received (type 3), even rows paid (type 4); every seventh by Bacs; of the cheques, a
    // third of the received ones already banked and a third of the paid ones cleared; three years.
    db.exec(
        bench::sequence(rows) +
        QStringLiteral(
            "INSERT INTO QEL0019 (CHQRIDATE, NBNKVRNO, VRTYPE, CHQNO, CHQDATE, BANKNAME, PRTYCODE, "
            "NACCODE, CHQAMT, PARTYTablType, CRNCYCODE, BNKCODE, BNKCTRLCODE, PAYMTH, BDOCNO, "
            "YEARID, STATUS, PAYINSLIP, CHQRECDPYMT) SELECT %1, n, 4 - n % 2, 'C' || n, %1, "
            "'Drawn', 1001 + n % 20000, 6000 + n % 2, 10 + n % 90, '0002', 1, 5000 + "
            "(n / 2) % 50, 6000 + n % 2, CASE WHEN n % 7 = 0 THEN 2 ELSE 1 END, n, "
            "CAST(2024 + (n % 1095) / 365 AS TEXT), CASE n % 2 WHEN 1 THEN CASE WHEN n % 3 = 0 "
            "THEN 'RB' ELSE 'R' END ELSE CASE WHEN n % 3 = 0 THEN 'PB' ELSE 'P' END END, CASE WHEN "
            "n % 2 = 1 AND n % 3 = 0 THEN 1 + n % 500 ELSE 0 END, CASE WHEN n % 2 = 0 AND n % 3 "
            "= 0 THEN 'T' ELSE 'F' END FROM seq")
            .arg(bench::dayAfter(QStringLiteral("'2024-04-01'"), QStringLiteral("n % 1095"))));
}

std::unique_ptr<bench::BenchCompany> makeRegister(qint64 rows) {
    return bench::withAnalysedRows(
        bench::openBenchCompany(year, QStringLiteral("bankdesk%1").arg(rows)), rows,
        addRegisterRows);
}

void SlipList(benchmark::State &state) {
    auto company = makeRegister(state.range(0));
    size_t rows = 0;
    for (auto _ : state)
        rows += chequesToBank(company->db, BenchBank, QDate(2026, 6, 1), QDate(2026, 6, 30), false)
                    .size();
    benchmark::DoNotOptimize(rows);
    state.SetLabel(QStringLiteral("%1 register rows").arg(state.range(0)).toStdString());
}

void ReconcileList(benchmark::State &state) {
    auto company = makeRegister(state.range(0));
    size_t rows = 0;
    for (auto _ : state)
        rows += unclearedCheques(company->db, BenchBank, false).size();
    benchmark::DoNotOptimize(rows);
    state.SetLabel(QStringLiteral("%1 register rows").arg(state.range(0)).toStdString());
}

void SlipSave(benchmark::State &state) {
    auto company = makeRegister(state.range(0));
    qint64 slipNo = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        PayInSlipEntry slip;
        slip.slipNo = QString::number(++slipNo);
        slip.bankName = QStringLiteral("Bank 1");
        slip.bank = BenchBank;
        slip.chequesAccount = ChequesIn;
        slip.dateBanked = QStringLiteral("15/Jun/2026");
        slip.cash = platform::Money::fromWhole(20);
        slip.cheques =
            chequesToBank(company->db, BenchBank, QDate(2024, 4, 1), QDate(2027, 3, 31), false);
        if (slip.cheques.size() < size_t(tickedCheques)) {
            state.SkipWithError("too few waiting cheques");
            return;
        }
        slip.cheques.resize(tickedCheques);
        for (SlipCheque &c : slip.cheques)
            c.ticked = true;
        state.ResumeTiming();
        savePayInSlip(company->db, year, slip);
        state.PauseTiming();
        // The same cheques wait again for the next round.
        company->db.exec(QStringLiteral("UPDATE QEL0019 SET STATUS = 'R', PAYINSLIP = 0, "
                                        "PISDocNo = 0 WHERE PAYINSLIP = ? AND BNKCODE = ?"),
                         {slipNo, BenchBank});
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 register rows").arg(state.range(0)).toStdString());
}

void ReconcileSave(benchmark::State &state) {
    auto company = makeRegister(state.range(0));
    const Reconciliation rec{BenchBank, 18, ChequesOut, QDate(2026, 6, 15),
                             QStringLiteral("15/Jun/2026")};
    for (auto _ : state) {
        state.PauseTiming();
        auto cheques = unclearedCheques(company->db, BenchBank, false);
        if (cheques.size() < size_t(tickedCheques)) {
            state.SkipWithError("too few uncleared cheques");
            return;
        }
        cheques.resize(tickedCheques);
        state.ResumeTiming();
        clearCheques(company->db, year, rec, cheques, 1, QDate(2026, 6, 15));
        state.PauseTiming();
        company->db.exec(QStringLiteral("UPDATE QEL0019 SET STATUS = 'P', CHQRECDPYMT = 'F', "
                                        "CHQCLEARDATE = NULL WHERE BNKCODE = ? AND "
                                        "CHQCLEARDATE = ?"),
                         {BenchBank, rec.date});
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 register rows").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(SlipList)->Apply(bench::upToAHundredThousand)->MinTime(bench::minTime(1.0));
BENCHMARK(ReconcileList)->Apply(bench::upToAHundredThousand)->MinTime(bench::minTime(1.0));
BENCHMARK(SlipSave)
    ->Arg(bench::smokeOr<int64_t>(10000, 1000))
    ->Arg(bench::smokeOr<int64_t>(100000, 10000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK(ReconcileSave)
    ->Arg(bench::smokeOr<int64_t>(10000, 1000))
    ->Arg(bench::smokeOr<int64_t>(100000, 10000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
