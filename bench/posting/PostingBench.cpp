// Cost of posting one customer receipt (cash line, party line on the debtors control account,
// open item, running balance rows) into a SQLite company whose year already holds n nominal lines.
//
//   posting_bench                                   both sizes
//   posting_bench --benchmark_filter='^CustomerReceipt/1000000(/|$)'
//
// The year's lines fall on 2,000 accounts and its open items on 20,000 customers; a quarter of the
// lines are customer lines on the debtors control account that every receipt posts to as well.

#include "YearGenerator.h"
#include "core/posting/PostingSession.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;
using namespace tarvik::bench;

namespace {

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

// The company a repetition posts into, and the voucher number it goes on from. A small year is
// built afresh for each repetition, since its receipts would soon outgrow it; the million-line
// year, which a repetition grows by about 2 %, is built once and kept, so that many repetitions
// cost one build.
struct ReceiptCompany {
    std::unique_ptr<Company> company;
    qint64 vrno = 1;
};

ReceiptCompany &receiptCompany(qint64 lines) {
    static CompanyCache<ReceiptCompany> kept;
    static std::unique_ptr<ReceiptCompany> fresh;
    auto build = [](qint64 n) {
        return std::make_unique<ReceiptCompany>(ReceiptCompany{makeCompany(n)});
    };
    if (lines >= 1000000)
        return kept.get(lines, build);
    fresh.reset();
    fresh = build(lines);
    static const bool dropped = (atEndOfRun([] { fresh.reset(); }), true);
    Q_UNUSED(dropped);
    return *fresh;
}

void CustomerReceipt(benchmark::State &state) {
    ReceiptCompany &c = receiptCompany(state.range(0));
    for (auto _ : state)
        postReceipt(c.company->db, c.vrno++);
    labelLines(state);
    state.counters["vouchers/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CustomerReceipt)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
