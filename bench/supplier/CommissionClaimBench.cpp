// Cost of the commission claim on a SQLite company whose commission register holds 10,000 or
// 1,000,000 rows, of which one period (June 2026) holds 10,000 open lines; the rest belong to
// claims of the year before. Each case works on the whole period: the listing, Hold of every line
// marked, Save with 1% of the lines claimed 10.00 above their expected commission, and Delete of
// the reconciled claim. The settlement banks 10,000 open card payments of one terminal among
// 100,000 card payments.
//
//   bench_commission_claim                              every case
//   bench_commission_claim --benchmark_filter='^Settle(/|$)'

#include "core/posting/PostingSession.h"
#include "core/posting/UnpostDocument.h"
#include "supplier/InvoicedFolders.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/supplier/CardSettlement.h"
#include "travel/supplier/CommissionClaim.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Money;

namespace {

using bench::year;
const qint64 PeriodLines = bench::smokeOr<qint64>(10000, 100);
constexpr qint64 Claim = 5000000;

bench::CompanyCache<bench::BenchCompany> made;

std::unique_ptr<bench::BenchCompany> makeCompany(qint64 rows) {
    auto c = bench::openBenchCompany(year, QStringLiteral("bench-claim-%1").arg(rows));
    const platform::Db &d = c->db;
    d.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE, CTRLACC) "
           "VALUES (2, '2', 'Debtors', 16, 'N', 'T'), (401, '401', 'GRNI', 15, 'N', 'F'), "
           "(711, '711', 'Commission', 9, 'N', 'F'), (801, '801', 'Tax', 16, 'N', 'F')");
    d.exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) "
           "VALUES (2001, 'C1', 'Sun Tours', 0, 2)");
    d.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMCOMMAC) VALUES (11, '11', "
           "'Hotels', 711)");
    d.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE) VALUES (5, 'Standard', "
           "17.5, 801)");
    d.exec("UPDATE File SET GrniNACCODE = 401, GrniNANAME = 'GRNI'");
    d.exec(bench::sequence(PeriodLines) +
           QStringLiteral("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, INVOICENO, "
                          "DESCRIPTION, ITEMNO, PMCODE, COMMPER, COMMAMT, COMMREC, Status, "
                          "SELC, YEARID) SELECT 0, %1, 'F' || n, n, 'Hotel ' || n, 1, 11, 10, 10, "
                          "10, 'GR', '', '2026' FROM seq")
               .arg(bench::dayAfter(QStringLiteral("'2026-06-01'"), QStringLiteral("n % 30"))));
    bench::addInvoicedFolders(d, PeriodLines, 11, QStringLiteral("Hotel"));
    if (rows > PeriodLines)
        d.exec(bench::sequence(rows - PeriodLines) +
               QStringLiteral("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, INVOICENO, "
                              "ITEMNO, PMCODE, COMMAMT, COMMREC, Status, SELC, YEARID) SELECT "
                              "1 + n / 500, %1, 'X' || (n / 3), n, n % 3, 11, 10, 10, 'IR', 'R', "
                              "'2025' FROM seq")
                   .arg(bench::dayAfter(QStringLiteral("'2025-04-01'"), QStringLiteral("n % 360"))));
    bench::analyse(d);
    return c;
}

const platform::Db &db(qint64 rows) {
    return made.get(rows, makeCompany).db;
}

// A new claim of the whole period, every open line marked.
CommissionClaimInput wholePeriod(const platform::Db &d, bool differences) {
    CommissionClaimInput in;
    in.invNo = QString::number(Claim);
    in.claimDate = QStringLiteral("30/Jun/2026");
    in.dateFrom = QStringLiteral("01/Jun/2026");
    in.dateTo = QStringLiteral("30/Jun/2026");
    in.taxNo = 5;
    in.taxPer = Money::fromWhole(17) + Money::fromUnits(5000);
    in.customer = 2001;
    in.customerName = QStringLiteral("Sun Tours");
    in.lines =
        listCommissionLines(d, year.yearId, {QDate(2026, 6, 1), QDate(2026, 6, 30), 0, 0}, 0);
    int i = 0;
    for (CommissionLine &l : in.lines) {
        l.mark = QStringLiteral("H");
        if (differences && ++i % 100 == 0)
            l.receivable = l.commAmt + Money::fromWhole(10);
    }
    in.assigned = in.reportBalance = in.net = claimSums(in.lines).receivable;
    return in;
}

void List(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    size_t listed = 0;
    for (auto _ : state)
        listed =
            listCommissionLines(d, year.yearId, {QDate(2026, 6, 1), QDate(2026, 6, 30), 0, 0}, 0)
                .size();
    // Counts go in the label: a CSV run wants every case to carry the same counters.
    state.SetLabel(QStringLiteral("%1 lines").arg(listed).toStdString());
}

// What a button stored; a refusal ends the run with its message, as a measured refusal would
// time nothing the window does.
qint64 stored(benchmark::State &state, const ClaimOutcome &outcome) {
    if (!outcome.done)
        state.SkipWithError(
            (outcome.messages.empty() ? QStringLiteral("refused") : outcome.messages.front().text)
                .toStdString()
                .c_str());
    return outcome.docNo;
}

// The claim the window shows once `docNo` is stored under `statusTag`.
CommissionClaimInput loaded(CommissionClaimInput in, qint64 docNo, const QString &statusTag) {
    in.claimLoaded = true;
    in.docNo = docNo;
    in.statusTag = statusTag;
    return in;
}

// Hold of a claim held before, as the window holds it again once loaded.
void Hold(benchmark::State &state) {
    const platform::Db &d = db(state.range(0));
    const CommissionClaimInput fresh = wholePeriod(d, false);
    ClaimOutcome held = CommissionClaim::Hold(d, year, fresh, 1);
    const qint64 docNo = stored(state, held);
    if (state.error_occurred())
        return;
    CommissionClaimInput in = loaded(fresh, docNo, {});
    for (auto _ : state) {
        // The window's next Hold carries the stamp its last one left.
        in.stamp = held.stamp;
        held = CommissionClaim::Hold(d, year, in, 1);
        if (stored(state, held) == 0)
            break;
    }
    // The lines go back to the open register for the cases after this one.
    CommissionClaimInput release = loaded(fresh, docNo, QStringLiteral("H"));
    release.stamp = held.stamp;
    CommissionClaim::Delete(d, year, release);
}

// Save of a new claim and Delete of the reconciled claim take turns; each is timed alone.
void SaveOrDelete(benchmark::State &state, bool timeSave) {
    const platform::Db &d = db(state.range(0));
    const CommissionClaimInput in = wholePeriod(d, true);
    for (auto _ : state) {
        if (!timeSave)
            state.PauseTiming();
        const qint64 docNo = stored(state, CommissionClaim::Save(d, year, in, 1));
        if (!timeSave)
            state.ResumeTiming();
        else
            state.PauseTiming();
        if (docNo == 0)
            break;
        stored(state, CommissionClaim::Delete(d, year, loaded(in, docNo, QStringLiteral("R"))));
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

// 100,000 card payments: 10,000 open ones of terminal 7 in June, the rest settled or of other
// terminals.
std::unique_ptr<bench::BenchCompany> makeCardsCompany(qint64) {
    auto c = bench::openBenchCompany(year, QStringLiteral("bench-cards"));
    const platform::Db &d = c->db;
    d.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE, CTRLACC) "
           "VALUES (301, '301', 'Bank', 12, 'N', 'F'), (302, '302', 'Clearing', 12, 'N', "
           "'F')");
    d.exec("INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC) VALUES (7, 'PDQ7', 302)");
    d.exec(bench::sequence(100000) +
           QStringLiteral("INSERT INTO TCUSTCARD (CARDNO, CARDDATE, PRTYNAME, CARDID, AMOUNT, "
                          "COMMISSION, CREDITNO, CREDITVRTYPE, RECONCILED, YEARID) SELECT "
                          "CASE WHEN n <= 10000 THEN 7 ELSE 7 + n % 5 END, %1, 'Customer ' || n, "
                          "1 + n % 6, 100, 4, n, 50, CASE WHEN n <= 10000 THEN 'N' ELSE 'Y' END, "
                          "'2026' FROM seq")
               .arg(bench::dayAfter(QStringLiteral("'2026-06-01'"), QStringLiteral("n % 30"))));
    bench::analyse(d);
    return c;
}

const platform::Db &cards() {
    return made.get(-1, makeCardsCompany).db;
}

void Settle(benchmark::State &state) {
    const platform::Db &d = cards();
    SettlementInput in{7, QStringLiteral("Bank"), 301, QStringLiteral("30/Jun/2026"), {}, {}};
    in.lines = listCardPayments(d, 7, QDate(2026, 6, 1), QDate(2026, 6, 30));
    for (CardPayment &p : in.lines)
        p.confirmed = true;
    in.amount = confirmedSum(in.lines).toPlainText();
    for (auto _ : state) {
        const SettlementOutcome o = settleCardPayments(d, year, in);
        state.PauseTiming();
        d.exec("UPDATE TCUSTCARD SET RECONCILED = 'N' WHERE CREDITNO <= 10000");
        core::UnpostDocument(d, year, {.vrtype = 3, .vrno = o.receiptNo, .bothLedgers = true});
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 payments").arg(in.lines.size()).toStdString());
}

void ListCards(benchmark::State &state) {
    const platform::Db &d = cards();
    size_t listed = 0;
    for (auto _ : state)
        listed = listCardPayments(d, 7, QDate(2026, 6, 1), QDate(2026, 6, 30)).size();
    state.SetLabel(QStringLiteral("%1 payments").arg(listed).toStdString());
}

BENCHMARK(List)->Apply(bench::atBothSizes);
BENCHMARK(Hold)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));
BENCHMARK(Save)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));
BENCHMARK(Delete)->Apply(bench::atBothSizes)->Iterations(bench::iterations(5));
BENCHMARK(ListCards)->Unit(benchmark::kMillisecond);
BENCHMARK(Settle)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
