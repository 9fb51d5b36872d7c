// Cost of the VAT return and the aged balance over a SQLite year of n document lines, five to a
// document, half of them sales and half purchases (a tenth of each returns), at 17.5 % or zero on
// 20,000 customers; a third of the credit sales still open, each with one allocation; one VAT
// register entry per line for the UK VAT return, one in a thousand of them petty cash.
//
//   vat_bench                                      every case at both sizes
//   vat_bench --benchmark_filter='/1000000(/|$)'

#include "core/posting/VatRegister.h"
#include "reports/books/AgedBalance.h"
#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"
#include "reports/trading/UkVatReport.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;

namespace {

// Documents of one family: headers 1..docs and five lines each, dated over the year.
void documents(const platform::Db &db, const QString &header, const QString &lines, qint64 docs,
               int type, const QString &open) {
    // Returns keep no open amount and no party code.
    const QString openColumns = open.isEmpty() ? QString() : QStringLiteral(", PRTYCODE, ") + open;
    const QString openValues =
        open.isEmpty()
            ? QString()
            : QStringLiteral(", 1001 + n % 20000, CASE WHEN n % 3 = 0 THEN 20 ELSE 0 END");
    db.exec(
        sequence(docs) +
        QStringLiteral("INSERT INTO %1 (TRANID, BNO, BDATE, MODE, PRTYNAME, NETAMT, VRTYPE%2) "
                       "SELECT n, 'B' || n, %5, "
                       "CASE WHEN n % 2 = 0 THEN '1' ELSE '0' END, 'Customer', 52.5, %3%4 "
                       "FROM seq")
            .arg(header, openColumns)
            .arg(type)
            .arg(openValues, dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    db.exec(sequence(docs * 5) +
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, TAXNO, TAXPER, AMT) SELECT "
                           "(n + 4) / 5, %2, 2 - n % 2, CASE WHEN n % 2 = 0 THEN 17.5 ELSE 0 END, "
                           "10.5 FROM seq")
                .arg(lines)
                .arg(type));
}

void addYearRows(const platform::Db &db, qint64 lines) {
    addBenchChart(db, QStringLiteral("10"), QStringLiteral("Debtors"));
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE) VALUES (1, 'Zero', 0), "
            "(2, 'Standard', 17.5)");
    db.exec("UPDATE File SET NetvatNACCODE = 100, NetvatNANAME = 'Account 1'");
    const qint64 docs = lines / 5;
    documents(db, "QEL0008SA_2026", "QEL0009SA_2026", docs * 9 / 20, 10, "SRECURING");
    documents(db, "QEL0008SR_2026", "QEL0009SR_2026", docs / 20, 11, {});
    documents(db, "QEL0008PU_2026", "QEL0009PU_2026", docs * 9 / 20, 12, "PRECURING");
    documents(db, "QEL0008PR_2026", "QEL0009PR_2026", docs / 20, 13, {});
    // A purchase keeps the voucher number the register names it by, one of its own.
    db.exec("UPDATE QEL0008PU_2026 SET BSLNO = TRANID");
    db.exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, AGEAINST, TRANID, VRTYPE, "
            "YEARID) SELECT BDATE, 1, TRANID, 12.5, TRANID, TRANID, 10, '2026' "
            "FROM QEL0008SA_2026 WHERE SRECURING > 0");
    // The VAT register the VAT view reads: one entry per line, sales, purchases and their returns,
    // and petty cash spread thinly over the year; the manual boxes stay empty.
    db.exec(
        sequence(lines) +
        QStringLiteral("INSERT INTO TAXTAB_2026 (TDATE, VRTYPE, VRNO, SLNO, AMOUNT, TAX) SELECT "
                       "%1, CASE WHEN n % 1000 = 2 THEN 60 WHEN n % 20 = 0 THEN 11 WHEN n % 20 = 1 "
                       "THEN 13 ELSE 10 + 2 * (n % 2) END, "
                       "'B' || ((n + 4) / 5), 1 + n % 5, 10.5, 1.84 FROM seq")
            .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    core::RebuildVatDayRows(db, year);
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("vat", lines);
}

void Generate(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::final::computeVatReturn(db, year, year.start, year.end));
    labelLines(state);
}

// Six lines not of whole cents, a sale and a purchase on each of three days of the year, laid
// down with their day rows for one case and taken away after it.
class PartCentLines {
public:
    explicit PartCentLines(const platform::Db &db) : db_(db) {
        platform::Transaction tx(db_);
        core::VatDayMoves moves;
        for (int i = 0; i < lines; ++i) {
            const core::TaxEntry e{.tdate = year.start.addDays(40 + 120 * (i / 2)),
                                   .vrtype = i % 2 == 0 ? 10 : 12,
                                   .vrno = number(i),
                                   .slno = 1,
                                   .amount = platform::Money::parse(QStringLiteral("10.1234")),
                                   .tax = platform::Money::parse(QStringLiteral("1.7716"))};
            core::InsertTaxEntry(db_, year, e);
            moves.add(e);
        }
        core::addToVatDayRows(db_, year, moves);
        tx.commit();
    }
    ~PartCentLines() {
        platform::Transaction tx(db_);
        for (int i = 0; i < lines; ++i)
            core::DeleteTaxEntries(db_, year, i % 2 == 0 ? 10 : 12, number(i));
        tx.commit();
    }
    PartCentLines(const PartCentLines &) = delete;
    PartCentLines &operator=(const PartCentLines &) = delete;

private:
    static constexpr int lines = 6;
    static QString number(int i) { return QStringLiteral("PART") + QString::number(i); }
    const platform::Db &db_;
};

// The whole year with a few lines not of whole cents: the documents holding them are rounded one
// by one, everything else comes from the day rows.
void GeneratePartCents(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const PartCentLines partCents(db);
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::final::computeVatReturn(db, year, year.start, year.end));
    labelLines(state);
}

// Sales are the largest family; the VAT column is the dearer of its two.
void LargestBreakdown(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::final::buildVatBreakdown(db, year, QStringLiteral("STAX"),
                                                                   year.start, year.end));
    labelLines(state);
}

// A key's breakdown as its window reads it, `how`: the first block, or every block as the grid
// does when scrolled to its end.
void readBreakdown(benchmark::State &state, const QString &key, RowRead how) {
    const platform::Db &db = companyOf(state.range(0));
    readRows(state, how, [&] {
        return reports::final::pagedVatBreakdown(db, year, key, year.start, year.end).rows;
    });
}

void LargestBreakdownFirstScreen(benchmark::State &state) {
    readBreakdown(state, QStringLiteral("STAX"), RowRead::FirstBlock);
}

void LargestBreakdownScrolled(benchmark::State &state) {
    readBreakdown(state, QStringLiteral("STAX"), RowRead::BlockByBlock);
}

// The first screen of each key's box (range 1, by vatBreakdownKeys), from the fullest to the
// empty ones; a box of few documents is the one that has to look furthest for them.
void KeyFirstScreen(benchmark::State &state) {
    readBreakdown(state, reports::final::vatBreakdownKeys().at(int(state.range(1))),
                  RowRead::FirstBlock);
}

// Petty cash VAT, the box of fewest documents: a thousandth of the lines, over the whole year.
void SparsestBreakdownFirstScreen(benchmark::State &state) {
    readBreakdown(state, QStringLiteral("PETTYTAX"), RowRead::FirstBlock);
}

void SparsestBreakdownScrolled(benchmark::State &state) {
    readBreakdown(state, QStringLiteral("PETTYTAX"), RowRead::BlockByBlock);
}

// The total that follows the first screen.
void LargestBreakdownTotal(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const auto total = reports::final::pagedVatBreakdown(db, year, QStringLiteral("STAX"),
                                                         year.start, year.end)
                           .total;
    for (auto _ : state)
        benchmark::DoNotOptimize(total());
    labelLines(state);
}

// The UK VAT return of the whole year: the company block and the month rows of its twelve months.
void UkVatReturn(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            reports::trading::ukVatReportPrint(db, year, year.start, year.end, QString()));
    labelLines(state);
}

// A quarter that starts and ends inside a month: two months' days are read from the lines.
void UkVatReturnMidMonth(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::trading::ukVatReportPrint(
            db, year, QDate(2026, 4, 15), QDate(2026, 7, 14), QString()));
    labelLines(state);
}

void AgedAllCustomers(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::books::buildAgedList(
            db, year.yearId, reports::books::AgedSide::Customer, 0, QDate(2027, 3, 31)));
    labelLines(state);
}

} // namespace

BENCHMARK(Generate)->Apply(bench::atBothSizes);
BENCHMARK(GeneratePartCents)->Apply(bench::atBothSizes);
BENCHMARK(LargestBreakdown)->Apply(bench::atBothSizes);
BENCHMARK(LargestBreakdownFirstScreen)->Apply(atBothSizes);
BENCHMARK(LargestBreakdownScrolled)->Apply(atBothSizes);
BENCHMARK(LargestBreakdownTotal)->Apply(atBothSizes);
BENCHMARK(KeyFirstScreen)
    ->ArgsProduct({{bench::size(10000), bench::size(1000000)},
                   benchmark::CreateDenseRange(0, 17, 1)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SparsestBreakdownFirstScreen)->Apply(atBothSizes);
BENCHMARK(SparsestBreakdownScrolled)->Apply(atBothSizes);
BENCHMARK(UkVatReturn)->Apply(bench::atBothSizes);
BENCHMARK(UkVatReturnMidMonth)->Apply(bench::atBothSizes);
BENCHMARK(AgedAllCustomers)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
