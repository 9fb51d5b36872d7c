// Cost of the air ticket register on a SQLite company with a range of 10,000 numbers (the most
// a range may hold): filling the grid's lines, saving the new range, reading it back, saving an
// edit of one status, and the register window showing the whole range.
//
//   bench_ticket_register                           every case
//   bench_ticket_register --benchmark_filter='^EditOne(/|$)'

#include "core/session/RunTimeState.h"
#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/reference/TicketRegister.h"
#include "travel/reference/forms/FTicketMaster.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

constexpr qint64 first = 4000000;
constexpr qint64 last = first + maxRangeTickets - 1;

struct Company : bench::BenchCompany {
    platform::Db system;
    core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), {}};
};

std::unique_ptr<Company> makeCompany(qint64) {
    auto c = bench::emptyCompany<Company>(QStringLiteral("2026"), QStringLiteral("reference"));
    // The window asks for the user's rights: the administrator's, who holds them all.
    c->system = bench::benchAdministrator(*c).system;
    core::rt().voConSystem = c->system;
    core::rt().viUID = 1;
    c->db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
               {c->year.yearId, c->year.start, c->year.end});
    core::rt().voConData = c->db;
    core::rt().vsYEARID = c->year.yearId;
    return c;
}

// One company for every case.
Company &company() {
    static bench::CompanyCache<Company> made;
    return made.get(0, makeCompany);
}

// The stored range, made once.
qint64 storedLot() {
    static qint64 lot = 0;
    if (!lot)
        lot =
            addTicketRange(company().db, company().year, first, last, fillTicketRange(first, last));
    return lot;
}

void Fill(benchmark::State &state) {
    size_t lines = 0;
    for (auto _ : state)
        lines = fillTicketRange(first, last).size();
    state.SetLabel("numbers: " + std::to_string(lines));
}

void SaveNew(benchmark::State &state) {
    Company &c = company();
    const auto lines = fillTicketRange(1, maxRangeTickets);
    for (auto _ : state) {
        const qint64 lot = addTicketRange(c.db, c.year, 1, maxRangeTickets, lines);
        state.PauseTiming();
        deleteTicketRange(c.db, lot);
        state.ResumeTiming();
    }
}

void Reload(benchmark::State &state) {
    const qint64 lot = storedLot();
    size_t lines = 0;
    for (auto _ : state)
        lines = readTickets(company().db, lot).size();
    state.SetLabel("numbers: " + std::to_string(lines));
}

void EditOne(benchmark::State &state) {
    const qint64 lot = storedLot();
    const auto loaded = readTickets(company().db, lot);
    // Each save changes the status of one number, back and forth.
    auto before = loaded, after = loaded;
    after[5000].status = QStringLiteral("Issued");
    for (auto _ : state) {
        saveEditedTicketRange(company().db, {lot, first, last}, before, after);
        std::swap(before, after);
    }
}

void WindowShowsRange(benchmark::State &state) {
    const qint64 lot = storedLot();
    forms::FTicketMaster window;
    window.show();
    for (auto _ : state) {
        window.txtID->setText(QString::number(lot));
        window.selRecords();
        QApplication::processEvents();
    }
    state.SetLabel("rows: " + std::to_string(window.Gx.Rows()));
}

} // namespace

BENCHMARK(Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNew)->Unit(benchmark::kMillisecond);
BENCHMARK(Reload)->Unit(benchmark::kMillisecond);
BENCHMARK(EditOne)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowShowsRange)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
