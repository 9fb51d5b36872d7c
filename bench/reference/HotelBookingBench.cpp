// Cost of the hotel booking view on a SQLite company whose folders hold a year of hotel nights:
// 10,000 or 1,000,000 night rows (HOTELTRANS) over 100 hotels, five nights per folder item, with
// each hotel's allotment for every night of the year. Measured: the summary of one hotel and
// project over the whole year, and the folders behind one figure.
//
//   bench_hotel_booking                              every case
//   bench_hotel_booking --benchmark_filter='^Summary(/|$)'

#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/reference/HotelBookingView.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

constexpr int hotels = 100;
constexpr int nightsPerItem = 5;
const QDate yearStart(2026, 4, 1);

// A company whose folders hold `nights` night rows.
std::unique_ptr<bench::BenchCompany> makeCompany(qint64 nights) {
    auto c =
        bench::emptyCompany(QStringLiteral("2026"), QStringLiteral("hotelBooking%1").arg(nights));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYNAME) VALUES (10, 'Customer')"));
    const qint64 items = nights / nightsPerItem;
    const QString counter = bench::countFromZero();
    // Contracts and each hotel's allotment for every night of the year.
    db.exec(counter + QStringLiteral("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) SELECT x + 1, "
                                     "'H' || x, 20, 'P1' FROM n"),
            {hotels});
    db.exec(counter + QStringLiteral("INSERT INTO HOTE104 (RRID, SLNO, RBDate, TYPE, Commitment) "
                                     "SELECT x / 365 + 1, x % 365 + 1, %1, 'DBL', 20 FROM n")
                          .arg(bench::dayAfter(QStringLiteral("?"), QStringLiteral("x % 365"))),
            {hotels * 365, yearStart.toString(Qt::ISODate)});
    // One folder per item, saved or invoiced, with one passenger.
    db.exec(counter + QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE) SELECT "
                                     "'F' || x, 1 + x % 2, 10 FROM n"),
            {items});
    db.exec(counter + QStringLiteral("INSERT INTO HotelDetails (FOLDERNO, SLNO, HOTELLOC, "
                                     "SUPPRTYCODE, TYPE, PID) SELECT 'F' || x, 1, 'H' || (x % ?), "
                                     "20, 'DBL', 'P1' FROM n"),
            {items, hotels});
    db.exec(counter + QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) "
                                     "SELECT 'F' || x, 'Last', 'First' FROM n"),
            {items});
    db.exec(counter + QStringLiteral("INSERT INTO HOTELTRANS (FOLDERNO, ROOMDATE, ROOMS) SELECT "
                                     "'F' || (x / ?), %1, 1 FROM n")
                          .arg(bench::dayAfter(QStringLiteral("?"),
                                               QStringLiteral("((x / ? / ?) * ? + x % ?) % 365"))),
            {nights, nightsPerItem, yearStart.toString(Qt::ISODate), nightsPerItem, hotels,
             nightsPerItem, nightsPerItem});
    tx.commit();
    bench::analyse(db);
    return c;
}

platform::Db &company(qint64 nights) {
    static bench::CompanyCache<bench::BenchCompany> made;
    return made.get(nights, makeCompany).db;
}

void Summary(benchmark::State &state) {
    const platform::Db &db = company(state.range(0));
    size_t lines = 0;
    for (auto _ : state)
        lines = bookingSummary(db, QStringLiteral("H7"), QStringLiteral("P1"), yearStart,
                               yearStart.addDays(364))
                    .size();
    state.SetLabel("lines: " + std::to_string(lines));
}

void FoldersOfANight(benchmark::State &state) {
    const platform::Db &db = company(state.range(0));
    size_t lines = 0;
    for (auto _ : state)
        lines = bookingFolders(db, QStringLiteral("H7"), QStringLiteral("P1"), yearStart,
                               QStringLiteral("DBL"), 2)
                    .size();
    state.SetLabel("folders: " + std::to_string(lines));
}

} // namespace

BENCHMARK(Summary)->Apply(bench::atBothSizes);
BENCHMARK(FoldersOfANight)->Apply(bench::atBothSizes);
int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
