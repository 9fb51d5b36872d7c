// Cost of the BSP bill on a SQLite company whose ticket register holds 10,000 or 1,000,000 rows,
// of which one period (June 2026) holds 10,000 open lines in 10,000 folders; the rest lie on
// earlier reconciled bills. Each case works on the whole period: the listing, Hold of every line
// marked, Save with 1% of the lines billed 10.00 above their expected cost, and Delete of the
// reconciled bill.
//
//   bench_bsp_bill                              every case
//   bench_bsp_bill --benchmark_filter='^Save(/|$)'

#include "supplier/InvoicedFolders.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/supplier/BspBill.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Money;

namespace {

using bench::year;
const qint64 PeriodLines = bench::smokeOr<qint64>(10000, 100);
constexpr qint64 Bill = 5000000;

bench::CompanyCache<bench::BenchCompany> made;

std::unique_ptr<bench::BenchCompany> makeCompany(qint64 rows) {
    auto c = bench::openBenchCompany(year, QStringLiteral("bench-bsp-%1").arg(rows));
    const platform::Db &d = c->db;
    d.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE, CTRLACC) "
           "VALUES (3, '3', 'Creditors', 16, 'N', 'T'), (401, '401', 'GRNI', 15, 'N', 'F'), "
           "(701, '701', 'BSP Expense', 10, 'N', 'F'), (702, '702', 'BSP Income', 9, 'N', "
           "'F')");
    d.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) "
           "VALUES (5001, 'B1', 'BSP', 1, 3)");
    d.exec("UPDATE File SET PRTYCODE = 5001, PRTYNAME = 'BSP', NACCODE = 701, BSPINACCODE = "
           "702, GrniNACCODE = 401, GrniNANAME = 'GRNI'");
    d.exec(
        bench::sequence(PeriodLines) +
        QStringLiteral("INSERT INTO QBSP200 (FOLDER, PASSNAME, TKTDTE, TKTNO, FARE, TAX, "
                       "COMM, PO, PAYB, TYPE, IATANO, PRTYCODE, Status, TTYPE, INVNO, SELC) "
                       "SELECT 'F' || n, 'Passenger ' || n, %1, 'T' || (1000000 + n), 80, 20, 5, "
                       "100, 100, 'E', '9123', 5001, 'GR', 'TKT', 0, '' FROM seq")
            .arg(bench::dayAfter(QStringLiteral("'2026-06-01'"), QStringLiteral("n % 30"))));
    bench::addInvoicedFolders(d, PeriodLines, 1, QStringLiteral("Ticket"));
    if (rows > PeriodLines)
        d.exec(
            bench::sequence(rows - PeriodLines) +
            QStringLiteral("INSERT INTO QBSP200 (FOLDER, PASSNAME, TKTDTE, TKTNO, PO, PAYB, "
                           "TYPE, Status, TTYPE, INVNO, SELC) SELECT 'X' || (n / 3), "
                           "'Old ' || n, %1, 'O' || n, 100, 100, 'E', 'IR', 'TKT', 1 + n / 500, "
                           "'R' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2020-01-01'"), QStringLiteral("n % 2000"))));
    bench::analyse(d);
    return c;
}

const platform::Db &db(qint64 rows) {
    return made.get(rows, makeCompany).db;
}

BspBillInput wholePeriod(const platform::Db &d, bool differences) {
    BspBillInput in;
    in.billNo = QString::number(Bill);
    in.billLoaded = true;
    in.billDate = QStringLiteral("30/Jun/2026");
    in.dateFrom = QStringLiteral("01/Jun/2026");
    in.dateTo = QStringLiteral("30/Jun/2026");
    in.lines = SelectCardReconciliation(d, QDate(2026, 6, 1), QDate(2026, 6, 30)).lines;
    int i = 0;
    for (BspLine &l : in.lines) {
        l.mark = QStringLiteral("H");
        if (differences && ++i % 100 == 0)
            l.payable = l.po + Money::fromWhole(10);
    }
    in.assigned = in.reportBalance = markedSums(in.lines).payable;
    return in;
}

void List(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    size_t listed = 0;
    for (auto _ : state)
        listed = SelectCardReconciliation(d, QDate(2026, 6, 1), QDate(2026, 6, 30)).lines.size();
    state.counters["lines"] = double(listed);
}

void Hold(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    BspBillInput in = wholePeriod(d, false);
    for (auto _ : state) {
        const BspOutcome held = BspBill::Hold(d, year, in);
        in.stamp = held.stamp; // the window's next Hold replaces the bill it stored
        benchmark::DoNotOptimize(held);
    }
    // The lines go back to the open register for the cases after this one.
    BspBillInput release = in;
    release.statusTag = QStringLiteral("H");
    BspBill::Delete(d, year, release);
}

// Save and Delete take turns; each is timed alone.
void SaveOrDelete(benchmark::State &state, bool timeSave) {
    const platform::Db &d = db(state.range(0));
    const BspBillInput in = wholePeriod(d, true);
    BspBillInput stored = in;
    stored.statusTag = QStringLiteral("R");
    for (auto _ : state) {
        if (!timeSave)
            state.PauseTiming();
        benchmark::DoNotOptimize(BspBill::Save(d, year, in, 1));
        if (!timeSave)
            state.ResumeTiming();
        else
            state.PauseTiming();
        benchmark::DoNotOptimize(BspBill::Delete(d, year, stored));
        if (timeSave)
            state.ResumeTiming();
    }
}

void Save(benchmark::State &state) {
    SaveOrDelete(state, true);
}

void Delete(benchmark::State &state) {
    SaveOrDelete(state, false);
}

BENCHMARK(List)->Apply(bench::atBothSizes);
BENCHMARK(Hold)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));
BENCHMARK(Save)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));
BENCHMARK(Delete)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
