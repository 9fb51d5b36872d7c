// Cost of the folder's status commands on a SQLite company holding 1,000 or 100,000 other
// folders (each with passengers, tickets, priced lines, history, documents), their invoices'
// open items and allocations, purchase orders, BSP and commission lines: the refund button's
// look-ups, the cancellation checks and the deletion of one folder with all its rows.
//
//   bench_folder_status

#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/folder/FolderStatus.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::folder;

namespace {

using bench::year;

using Company = bench::BenchCompany;

std::unique_ptr<Company> makeCompany(qint64 folders) {
    auto c = bench::emptyCompany(year.yearId, QStringLiteral("status%1").arg(folders));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    const auto fill = [&](const QString &insert, int perFolder) {
        bench::addFolderRows(db, folders, insert, perFolder);
    };
    fill(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME) "
                        "SELECT 'F' || (x / ?), 2, 10, 'Customer' FROM n"),
         1);
    fill(QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME) SELECT 'F' || (x / ?), "
                        "'Last' FROM n"),
         2);
    fill(QStringLiteral("INSERT INTO AirTicketDetails (FOLDERNO, TICKETNO, SLNO) SELECT 'F' || "
                        "(x / ?), x, x FROM n"),
         2);
    fill(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, TYPE, PMCODE, SLNO) SELECT "
                        "'F' || (x / ?), 'Ticket', 1, x FROM n"),
         3);
    fill(QStringLiteral("INSERT INTO Message (FOLDERNO, DETAILS) SELECT 'F' || (x / ?), 'Folder "
                        "Saved' FROM n"),
         2);
    fill(QStringLiteral("INSERT INTO FolderDocuments (DOCNO, PATH, SOURCEDOC) SELECT x, '/d/x', "
                        "'F' || (x / ?) FROM n"),
         1);
    fill(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, YEARID) SELECT x, 'F' || "
                        "(x / ?), '2026' FROM n"),
         1);
    // The invoice's open item and a receipt allocated to it.
    fill(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AGAINST, YEARID, "
                        "AVRTYPE, AYEARID) SELECT '2026-05-01', x / ?, 10, 10, x, '2026', 10, "
                        "'2026' FROM n"),
         1);
    fill(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AGAINST, YEARID, "
                        "AVRTYPE, AYEARID) SELECT '2026-05-02', 1000000 + x / ?, 1, 10, x, "
                        "'2026', 10, '2026' FROM n"),
         1);
    fill(QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, FOLDERNO, STATUS) SELECT x, 'F' || "
                        "(x / ?), 'GR' FROM n"),
         2);
    fill(QStringLiteral("INSERT INTO QBSP200 (FOLDER, Status) SELECT 'F' || (x / ?), 'GR' FROM n"),
         2);
    fill(QStringLiteral("INSERT INTO QTRCOM200 (FOLDERNO, Status) SELECT 'F' || (x / ?), 'GR' "
                        "FROM n"),
         1);
    tx.commit();
    bench::analyse(db);
    return c;
}

Company &company(qint64 folders) {
    static bench::CompanyCache<Company> made;
    return made.get(folders, makeCompany);
}

// The refund button's look-ups for a folder in the middle.
void RefundButton(benchmark::State &state) {
    Company &c = company(state.range(0));
    const QString folder = QStringLiteral("F%1").arg(state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(refundOpening(c.db, QStringLiteral("Invoiced"), folder,
                                               QStringLiteral("C"), year.yearId));
}

// The five cancellation checks of a folder that passes them all (its invoice has nothing
// allocated, its orders, BSP and commission lines are open).
void CancellationChecks(benchmark::State &state) {
    Company &c = company(state.range(0));
    const QString folder = QStringLiteral("F%1").arg(state.range(0) / 2);
    const qint64 unallocated = state.range(0) + 5;
    for (auto _ : state)
        benchmark::DoNotOptimize(cancellationRefusal(c.db, year, unallocated, year.yearId, folder));
}

// Deleting one folder from every table, its documents and its history; a fresh folder each
// time, written outside the timing.
void Delete(benchmark::State &state) {
    Company &c = company(state.range(0));
    qint64 next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = QStringLiteral("D%1").arg(++next);
        c.db.exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, 1)"),
                  {folder});
        c.db.exec(QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO) VALUES (?), (?)"),
                  {folder, folder});
        c.db.exec(QStringLiteral("INSERT INTO Message (FOLDERNO) VALUES (?)"), {folder});
        c.db.exec(QStringLiteral("INSERT INTO FolderDocuments (DOCNO, SOURCEDOC) VALUES (1, ?)"),
                  {folder});
        state.ResumeTiming();
        deleteFolderWhole(c.db, folder);
    }
}

} // namespace

BENCHMARK(RefundButton)
    ->Arg(bench::size(1000))
    ->Arg(bench::size(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CancellationChecks)
    ->Arg(bench::size(1000))
    ->Arg(bench::size(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Delete)->Arg(bench::size(1000))->Arg(bench::size(100000))->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
