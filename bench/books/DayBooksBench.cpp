// Cost of the cash books, the day book, the journal report and the voucher statistics from a
// SQLite company whose year holds n nominal lines.
//
//   day_books_bench                                      both sizes
//   day_books_bench --benchmark_filter='/1000000(/|$)'
//
// The lines are two-line vouchers spread evenly over the year (a month holds a twelfth of them):
// a quarter cash receipts and a quarter cash payments against 2,000 accounts (every eighth on
// the debtors control account, with its party line and open item), a quarter journals without
// cash and a quarter bank payments, half of them withdrawals into cash.

#include "books/BookPrint.h"
#include "books/BooksChart.h"
#include "core/posting/Balances.h"
#include "platform/Db.h"
#include "reports/books/CashBooks.h"
#include "reports/books/DayBook.h"
#include "reports/books/ReceiptsAndPayments.h"
#include "reports/books/VoucherStatistics.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/ReportRead.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

using bench::year;
const QDate monthFrom(2026, 9, 1), monthTo(2026, 9, 30);

void addYearRows(const platform::Db &db, qint64 lines) {
    bench::addBooksChart(db);
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "VALUES ('2026-04-01', 1, 0, 0, 5000, 0, 0, 0)");
    // Voucher v = (n + 1) / 2 of type 1, 2, 5 or 4 by v % 4; line 1 the account, line 2 the
    // other side (cash for receipts, payments and even bank vouchers).
    const QString type = QStringLiteral("CASE (n + 1) / 2 % 4 WHEN 0 THEN 1 WHEN 1 THEN 2 "
                                        "WHEN 2 THEN 5 ELSE 4 END");
    const QString account =
        QStringLiteral("CASE WHEN n % 2 = 1 THEN CASE WHEN (n + 1) / 2 % 8 = 0 THEN 2 ELSE 100 + "
                       "(n * 7919) % 2000 END WHEN (n + 1) / 2 % 4 IN (0, 1) OR ((n + 1) / 2 % 4 "
                       "= 3 AND (n + 1) / 2 % 8 = 3) THEN 1 ELSE 100 + (n * 104729) % 2000 END");
    bench::addBooksLines(db, lines, type, account);
}

std::unique_ptr<bench::BenchCompany> makeCompany(qint64 lines) {
    return bench::withAnalysedRows(
        bench::openBenchCompany(year, QStringLiteral("daybooks%1").arg(lines)), lines, addYearRows);
}

bench::BenchCompany &company(qint64 lines) {
    static bench::CompanyCache<bench::BenchCompany> companies;
    return companies.get(lines, makeCompany);
}

// The rows of a whole book, or of the first screen of a paged one (its first block, as the window
// shows it before the figures below the rows).
size_t rowsOf(const reports::engine::ReportGrid &grid) {
    return size_t(grid.rows());
}
size_t rowsOf(const PagedBook &book) {
    return book.rows->read({}).rows.size();
}

template <typename Build> void run(benchmark::State &state, const Build &build) {
    const platform::Db &db = company(state.range(0)).db;
    size_t rows = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        rows = rowsOf(build(db));
    state.SetLabel(QStringLiteral("%1 lines, %2 rows").arg(state.range(0)).arg(rows).toStdString());
}

void CashSummaryOfTheYear(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return cashSummary(db, year, {year.start, year.end, {}, false, {}}).grid;
    });
}

void CashBookOfAMonth(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return cashBookDescriptive(db, year, {monthFrom, monthTo, {}, false, {}}).grid;
    });
}

void DayBookOfAMonth(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildDayBook(db, year, {monthFrom, monthTo, {}, false}).grid;
    });
}

RecPayRequest journalOfTheMonth() {
    RecPayRequest r;
    r.kind = 3;
    r.from = monthFrom;
    r.to = monthTo;
    return r;
}

void JournalReportOfAMonth(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return buildReceiptsAndPayments(db, year, journalOfTheMonth()).grid;
    });
}

// The window's first screen: the book without the figures below its rows, and its first block.
// The windows' grids scrolled to their last row: block after block, the last few kept.
template <typename Rows> void scrolled(benchmark::State &state, const Rows &rows) {
    const platform::Db &db = company(state.range(0)).db;
    bench::readRows(state, bench::RowRead::BlockByBlock, [&] { return rows(db); });
}

void CashBookScrolled(benchmark::State &state) {
    scrolled(state, [](const platform::Db &db) {
        return pagedCashBookRows(db, year, {monthFrom, monthTo, {}, false, {}}).book.rows;
    });
}

void DayBookScrolled(benchmark::State &state) {
    scrolled(state, [](const platform::Db &db) {
        return pagedDayBookRows(db, year, {monthFrom, monthTo, {}, false}).book.rows;
    });
}

void JournalReportScrolled(benchmark::State &state) {
    scrolled(state, [](const platform::Db &db) {
        return pagedRecPayRows(db, year, journalOfTheMonth()).book.rows;
    });
}

// The window's print (F5), as the window writes it.
void JournalReportPrint(benchmark::State &state) {
    const platform::Db &db = company(state.range(0)).db;
    reports::engine::WorkTable table(QStringLiteral("RecPay"), RecPayPrintColumns);
    table.numbered(QStringLiteral("SLNO"));
    bench::printBook(
        state, db, table, [&] { return pagedRecPayRows(db, year, journalOfTheMonth()).book; },
        [](const QStringList &cells) {
            return recPayPrintRow(cells, QStringLiteral("Company"), QStringLiteral("Street"),
                                  recPayHeading(3));
        });
}

void CashBookFirstScreen(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return pagedCashBookRows(db, year, {monthFrom, monthTo, {}, false, {}}).book;
    });
}

void DayBookFirstScreen(benchmark::State &state) {
    run(state, [](const platform::Db &db) {
        return pagedDayBookRows(db, year, {monthFrom, monthTo, {}, false}).book;
    });
}

void JournalReportFirstScreen(benchmark::State &state) {
    run(state,
        [](const platform::Db &db) { return pagedRecPayRows(db, year, journalOfTheMonth()).book; });
}

// The figures the window works out once its first screen is up, timed alone.
template <typename Figures> void later(benchmark::State &state, const Figures &figures) {
    const platform::Db &db = company(state.range(0)).db;
    QString shown;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        shown = figures(db);
    state.SetLabel(QStringLiteral("%1 lines, \"%2\"")
                       .arg(state.range(0))
                       .arg(shown.simplified())
                       .toStdString());
}

void CashBookClosing(benchmark::State &state) {
    const CashBookRequest request{monthFrom, monthTo, {}, false, {}};
    const PagedCashBook book = pagedCashBookRows(company(state.range(0)).db, year, request);
    later(state, [&](const platform::Db &db) {
        return cashBookClosing(db, year, request, book).value_or(QString());
    });
}

void DayBookFigures(benchmark::State &state) {
    const DayBookRequest request{monthFrom, monthTo, {}, false};
    const PagedDayBook rows = pagedDayBookRows(company(state.range(0)).db, year, request);
    later(state, [&](const platform::Db &db) {
        PagedDayBook book = rows;
        dayBookFigures(db, year, request, book);
        return book.records + QLatin1Char(' ') + (book.totals ? book.totals->debit : QString());
    });
}

// The cash balance before the month that the cash book and the day book open with: the year-start
// row and the cash account's lines before the month, read from its index (no month's running row).
void CashOpeningOfAMonth(benchmark::State &state) {
    later(state, [](const platform::Db &db) {
        QString side;
        return core::NominalBalanceAsAt(db, year, CashAccount, monthFrom, QStringLiteral("<"), true,
                                        side)
            .toString();
    });
}

void JournalReportRecords(benchmark::State &state) {
    later(state,
          [](const platform::Db &db) { return recPayRecords(db, year, journalOfTheMonth(), 3); });
}

// The cash receipts and payments of the month: its lines but those on cash, counted.
void CashReceiptsAndPaymentsRecords(benchmark::State &state) {
    later(state, [](const platform::Db &db) {
        RecPayRequest r = journalOfTheMonth();
        r.kind = 1;
        return recPayRecords(db, year, r, 1);
    });
}

void VoucherStatistics(benchmark::State &state) {
    run(state, [](const platform::Db &db) { return buildVoucherStatistics(db, year); });
}

} // namespace

BENCHMARK(CashSummaryOfTheYear)->Apply(bench::atBothSizes);
BENCHMARK(CashBookOfAMonth)->Apply(bench::atBothSizes);
BENCHMARK(DayBookOfAMonth)->Apply(bench::atBothSizes);
BENCHMARK(JournalReportOfAMonth)->Apply(bench::atBothSizes);
BENCHMARK(CashBookScrolled)->Apply(bench::atBothSizes);
BENCHMARK(DayBookScrolled)->Apply(bench::atBothSizes);
BENCHMARK(JournalReportScrolled)->Apply(bench::atBothSizes);
BENCHMARK(JournalReportPrint)->Apply(bench::atBothSizes);
BENCHMARK(CashBookFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(DayBookFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(JournalReportFirstScreen)->Apply(bench::atBothSizes);
BENCHMARK(CashBookClosing)->Apply(bench::atBothSizes);
BENCHMARK(DayBookFigures)->Apply(bench::atBothSizes);
BENCHMARK(CashOpeningOfAMonth)->Apply(bench::atBothSizes);
BENCHMARK(JournalReportRecords)->Apply(bench::atBothSizes);
BENCHMARK(CashReceiptsAndPaymentsRecords)->Apply(bench::atBothSizes);
BENCHMARK(VoucherStatistics)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
