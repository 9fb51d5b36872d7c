// Cost of the account explorer's Customer view on a SQLite company of 10,000 and 100,000
// customers, each with its year-end balance row: reading the whole list (statement and texts),
// listing it in the explorer window (its first block, the count, model and view included),
// reading the window's list to its end, and a heading click's sort.
//
//   bench_accounts                                  every case at both sizes
//   bench_accounts --benchmark_filter='^CustomerView/100000(/|$)'

#include "accounts/masters/AccountLists.h"
#include "accounts/masters/forms/FList.h"
#include "core/session/RunTimeState.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace tarvik;

namespace {

const QDate yearEnd(2027, 3, 31);

std::unique_ptr<bench::BenchCompany> makeCustomers(qint64 customers) {
    auto c =
        bench::emptyCompany(QStringLiteral("2026"), QStringLiteral("accounts%1").arg(customers));
    platform::Transaction tx(c->db);
    c->db.exec(bench::sequence(customers) +
               QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYADD1, "
                              "PRTYAREA, PRTYPHONE, PRTYCUSTORSUPP, PRTYMEMORNOT, NACCODE) SELECT "
                              "1000 + n, 'C' || n, 'Customer ' || %1, "
                              "n || ' High Street', 'Area ' || (n % 50), '0161 ' || n, 0, "
                              "n % 3, 2 FROM seq")
                   .arg(bench::zeroPadded(QStringLiteral("(n * 7919) % 1000003"), 6)));
    c->db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, "
                              "CRAMT) SELECT '2027-03-31', PRTYCODE, 1, 0, PRTYCODE % 500, "
                              "PRTYCODE % 300 FROM QEL0002"));
    tx.commit();
    // As a company in daily use: the planner knows the parties' number (PostgreSQL would
    // otherwise take the list for a few rows and sort every customer for each block).
    bench::settle(c->db);
    return c;
}

platform::Db &company(qint64 customers) {
    static bench::CompanyCache<bench::BenchCompany> made;
    bench::BenchCompany &c = made.get(customers, makeCustomers);
    core::rt().voConData = c.db;
    core::rt().vdEDATE = yearEnd;
    core::rt().vsYEARID = QStringLiteral("2026");
    return c.db;
}

void ReadList(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    const bench::PeakMemory peak(state);
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<QString> cells;
        std::vector<quint32> colours;
        accounts::masters::readAccountList(
            db, {QStringLiteral("Customer"), yearEnd, QStringLiteral("2026"), false, {}, {}, {}},
            cells, colours);
        rows = colours.size();
    }
    state.SetLabel("rows: " + std::to_string(rows));
}

void CustomerView(benchmark::State &state) {
    company(state.range(0));
    accounts::masters::forms::FList list;
    list.resize(1000, 700);
    list.show();
    list.setHeading(QStringLiteral("Customer"));
    const bench::PeakMemory peak(state);
    for (auto _ : state) {
        list.ShowListView();
        QApplication::processEvents();
    }
    state.SetLabel("rows: " + std::to_string(list.controller().model().totalRows()) + ", " +
                   list.lbl1_3->text().toStdString());
}

// The window's list read to its last row, block by block, as a scroll to the end reads it.
void CustomerReadAll(benchmark::State &state) {
    const qint64 n = state.range(0);
    company(n);
    accounts::masters::forms::FList list;
    list.setHeading(QStringLiteral("Customer"));
    const bench::PeakMemory peak(state);
    for (auto _ : state) {
        list.ShowListView();
        list.controller().model().fetchThrough(-1);
    }
    if (list.controller().model().rowCount() != int(n))
        state.SkipWithError("not every row was read");
}

void CustomerSort(benchmark::State &state) {
    company(state.range(0));
    accounts::masters::forms::FList list;
    list.setHeading(QStringLiteral("Customer"));
    list.ShowListView();
    list.controller().model().fetchThrough(-1); // a sort reads the rest once: CustomerReadAll
    const bench::PeakMemory peak(state);
    for (auto _ : state)
        list.controller().headerClicked(1);
}

} // namespace

BENCHMARK(ReadList)->Apply(bench::upToAHundredThousand);
BENCHMARK(CustomerView)->Apply(bench::upToAHundredThousand);
BENCHMARK(CustomerReadAll)->Apply(bench::upToAHundredThousand);
BENCHMARK(CustomerSort)->Apply(bench::upToAHundredThousand);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
