// Cost of the travel explorer's folder list on a company of 10,000 and 100,000 folders (each with
// two passengers, every other one with an invoice), on SQLite or PostgreSQL
// (support/BenchCompany.h): all folders, the fortnight from the working date, and the folder
// search by an exact customer name and by a name pattern; and the first block the window shows
// of all folders and of the fortnight, at 1,000,000 folders too.
//
//   bench_travel_explorer                                   every case at both sizes
//   bench_travel_explorer --benchmark_filter='^AllFolders/100000(/|$)'

#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/reference/TravelExplorerViews.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

const QDate workingDate(2026, 6, 1);

// Folder n is dated n % 365 days from 1 January 2026, for customer "CUSTOMER <n % 5000>".
std::unique_ptr<bench::BenchCompany> makeFolders(qint64 folders) {
    auto c = bench::emptyCompany(QStringLiteral("2026"), QStringLiteral("explorer%1").arg(folders));
    {
        const QString seq = bench::sequence(folders);
        platform::Transaction tx(c->db);
        c->db.exec(
            seq +
            QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, CUSTOMERNAME, STATUS, "
                           "DESTINAION, Receipt) SELECT 'F' || n, %1, 'CUSTOMER ' || (n % 5000), "
                           "n % 6, 'PAR', 'Not Paid' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-01-01'"), QStringLiteral("n % 365"))));
        c->db.exec(seq + QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, "
                                        "FIRSTNAME) SELECT 'F' || n, 'LAST' || n, 'FIRST' FROM "
                                        "seq UNION ALL SELECT 'F' || n, 'ZED', 'SECOND' FROM seq"));
        c->db.exec(seq + QStringLiteral("INSERT INTO Invoice (FOLDERNO, INVOICENO, INVDATE, "
                                        "NETAMOUNT) SELECT 'F' || n, n, %1, 100 FROM seq WHERE "
                                        "n % 2 = 0")
                             .arg(bench::dayAfter(QStringLiteral("'2026-01-01'"),
                                                  QStringLiteral("n % 365"))));
        tx.commit();
    }
    // PostgreSQL's planner is told the tables' sizes, as in a company in use; unanalysed, it
    // takes the folders for a few rows and reads each one's invoices and passengers by a scan.
    if (bench::onPostgres())
        bench::settle(c->db);
    return c;
}

platform::Db &company(qint64 folders) {
    static bench::CompanyCache<bench::BenchCompany> made;
    return made.get(folders, makeFolders).db;
}

void listFolders(benchmark::State &state, const TravelListRequest &r) {
    platform::Db &db = company(state.range(0));
    std::vector<QString> cells;
    for (auto _ : state) {
        cells.clear();
        benchmark::DoNotOptimize(readTravelView(db, r, cells));
    }
}

TravelListRequest folderRequest(bool filtered) {
    TravelListRequest r;
    r.view = QStringLiteral("Folder");
    r.filtered = filtered;
    r.workingDate = workingDate;
    return r;
}

void AllFolders(benchmark::State &state) {
    listFolders(state, folderRequest(false));
}

void FortnightFolders(benchmark::State &state) {
    listFolders(state, folderRequest(true));
}

void SearchExactName(benchmark::State &state) {
    TravelListRequest r = folderRequest(true);
    FolderSearch s;
    s.customerName = QStringLiteral("CUSTOMER 4321");
    r.search = s;
    listFolders(state, r);
}

void SearchNamePattern(benchmark::State &state) {
    TravelListRequest r = folderRequest(true);
    FolderSearch s;
    s.customerName = QStringLiteral("CUST*432*");
    r.search = s;
    listFolders(state, r);
}

void SearchPassenger(benchmark::State &state) {
    TravelListRequest r = folderRequest(true);
    FolderSearch s;
    s.lastName = QStringLiteral("LAST4321");
    r.search = s;
    listFolders(state, r);
}

// The first block the explorer reads (256 rows and the one that tells whether more follow).
void firstBlock(benchmark::State &state, bool filtered) {
    TravelListRequest r = folderRequest(filtered);
    r.limit = 257;
    const tarvik::bench::PeakMemory peak(state);
    listFolders(state, r);
}

void AllFoldersFirstBlock(benchmark::State &state) {
    firstBlock(state, false);
}

void FortnightFirstBlock(benchmark::State &state) {
    firstBlock(state, true);
}

BENCHMARK(AllFolders)->Apply(bench::upToAHundredThousand);
BENCHMARK(FortnightFolders)->Apply(bench::upToAHundredThousand);
BENCHMARK(SearchExactName)->Apply(bench::upToAHundredThousand);
BENCHMARK(SearchNamePattern)->Apply(bench::upToAHundredThousand);
BENCHMARK(SearchPassenger)->Apply(bench::upToAHundredThousand);
BENCHMARK(AllFoldersFirstBlock)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(100000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FortnightFirstBlock)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(100000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
