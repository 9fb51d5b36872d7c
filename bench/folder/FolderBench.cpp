// Cost of the pricing rebuild of a 100-line folder, cold and warm, and of saving and loading one
// large folder (500 tickets, 100 hotels with 1,000 nights, 1,500
// priced lines) on a SQLite company that holds 1,000 or 100,000 other folders, each with two
// passengers, two tickets, a hotel with five nights and three priced lines.
//
//   bench_folder                              every case
//   bench_folder --benchmark_filter='^Load(/|$)'

#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/folder/FolderStore.h"
#include "travel/folder/FolderWindow.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::RowValues;

namespace {

// Adds the number under which makeCompany saved the big folder. Save, Load, WindowLoad and Rebuild
// all address that one folder through it, while the other folders only give the tables their size.
struct Company : bench::BenchCompany {
    QString bigFolder;
};

using bench::year;

// Dates and user are fixed, so each run saves the same values whatever the day. The company
// database also stands in as the system database, so a save reads both from one SQLite connection.
FolderSaveContext saveContext(const platform::Db &db) {
    FolderSaveContext context;
    context.year = year;
    context.userId = 1;
    context.workingDate = context.today = QDate(2026, 5, 1);
    context.system = db;
    return context;
}

// Builds the large folder in memory, with all values as text in the form the record's tables take.
// It leaves folderNo, stored and status alone: makeCompany saves it that way as a new folder, and
// Save fills them in to write over the existing one.
FolderRecord bigRecord() {
    FolderRecord r;
    r.totalSell = QStringLiteral("1");
    r.header = {{QStringLiteral("PRTYCODE"), QStringLiteral("10")},
                {QStringLiteral("CUSTOMERNAME"), QStringLiteral("Customer")},
                {QStringLiteral("DESTINAION"), QStringLiteral("PAR")}};
    // Tickets take SLNO 1 to 500 and the hotels below go on from 501 to 600, so the two tables
    // share one run of numbers without overlap.
    for (int i = 1; i <= 500; ++i)
        r.table(FolderTable::AirTicketDetails)
            .push_back({{QStringLiteral("PASSNAME"), QStringLiteral("Pax %1").arg(i)},
                        {QStringLiteral("TICKETNO"), QString::number(1250000000 + i)},
                        {QStringLiteral("PAYABLE"), QStringLiteral("90.00")},
                        {QStringLiteral("TICKDATE"), QStringLiteral("01/May/2026")},
                        {QStringLiteral("SLNO"), QString::number(i)}});
    // The remainder keeps the day between 1 and 28, valid in any month: hotel 1 gets 2 May, hotel
    // 27 gets 28 May and hotel 28 gets 1 May.
    for (int i = 1; i <= 100; ++i)
        r.table(FolderTable::HotelDetails)
            .push_back({{QStringLiteral("SUPPNAME"), QStringLiteral("Hotel")},
                        {QStringLiteral("SUPPRTYCODE"), QStringLiteral("20")},
                        {QStringLiteral("DATEIN"), QStringLiteral("%1/May/2026").arg(1 + i % 28)},
                        {QStringLiteral("PAYABLE"), QStringLiteral("500.00")},
                        {QStringLiteral("SLNO"), QString::number(500 + i)}});
    // MAPROW is the hotel's position from 1 and ITEMNO the night within it. Ten nights go to each
    // hotel: i = 0 gives hotel 1 night 1, i = 9 hotel 1 night 10, i = 10 hotel 2 night 1, and i =
    // 999 hotel 100 night 10.
    for (int i = 0; i < 1000; ++i)
        r.table(FolderTable::HOTELTRANS)
            .push_back({{QStringLiteral("MAPROW"), QString::number(1 + i / 10)},
                        {QStringLiteral("ITEMNO"), QString::number(1 + i % 10)},
                        {QStringLiteral("ROOMDATE"), QStringLiteral("02/May/2026")},
                        {QStringLiteral("ROOMS"), QStringLiteral("1")},
                        {QStringLiteral("TOTPAY"), QStringLiteral("50.00")}});
    // The first 500 lines are of type Ticket with PMCODE 1, and their SLNO equals that of the
    // ticket they price. The other 1,000 are of type Hotel with PMCODE 2.
    for (int i = 1; i <= 1500; ++i)
        r.table(FolderTable::FolderPriceDetails)
            .push_back(
                {{QStringLiteral("TYPE"),
                  i <= 500 ? QStringLiteral("Ticket") : QStringLiteral("Hotel")},
                 {QStringLiteral("PMCODE"), i <= 500 ? QStringLiteral("1") : QStringLiteral("2")},
                 {QStringLiteral("BUYAMT"), QStringLiteral("90.00")},
                 {QStringLiteral("SELLAMT"), QStringLiteral("100.00")},
                 {QStringLiteral("VAT"), QStringLiteral("17.50")},
                 {QStringLiteral("SLNO"), QString::number(i <= 500 ? i : 500 + i % 100)}});
    return r;
}

// A company with `folders` other folders and the big folder saved once.
std::unique_ptr<Company> makeCompany(qint64 folders) {
    // The name carries the folder count, so companies of different sizes in one process have
    // different names.
    auto c = bench::emptyCompany<Company>(year.yearId, QStringLiteral("folder%1").arg(folders));
    const platform::Db &db = c->db;
    {
        // One transaction spans the whole fill, since SQLite would otherwise commit after every
        // statement. The enclosing block ends it before the big folder is saved, so that save runs
        // outside it.
        platform::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
                {year.yearId, year.start, year.end});
        // Each statement reads x from n and has one placeholder, the divisor that turns x into a
        // folder number. Integer division puts neighbouring rows in one folder: with a divisor of
        // 2, x = 6 and x = 7 both give F3.
        const auto fill = [&](const QString &insert, int perFolder) {
            bench::addFolderRows(db, folders, insert, perFolder);
        };
        fill(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME) "
                            "SELECT 'F' || (x / ?), 1, 10, 'Customer' FROM n"),
             1);
        fill(QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) SELECT "
                            "'F' || (x / ?), 'Last', 'First' FROM n"),
             2);
        fill(QStringLiteral("INSERT INTO AirTicketDetails (FOLDERNO, PASSNAME, TICKETNO, PAYABLE, "
                            "SLNO) SELECT 'F' || (x / ?), 'Pax', x, 90, x FROM n"),
             2);
        fill(QStringLiteral(
                 "INSERT INTO HotelDetails (FOLDERNO, SUPPRTYCODE, PAYABLE, DATEIN, SLNO) "
                 "SELECT 'F' || (x / ?), 20, 500, '2026-05-02', 3 FROM n"),
             1);
        // The remainder uses the same 5 as the divisor, so each folder gets items 1 to 5: x = 10
        // to 14 are items 1 to 5 of F2. If one of the two numbers changes, the other must follow.
        fill(QStringLiteral("INSERT INTO HOTELTRANS (MAPROW, FOLDERNO, ITEMNO, ROOMDATE, ROOMS) "
                            "SELECT 1, 'F' || (x / ?), x % 5 + 1, '2026-05-02', 1 FROM n"),
             5);
        fill(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, TYPE, PMCODE, ITEMNO, "
                            "SELLAMT, SLNO) SELECT 'F' || (x / ?), 'Ticket', 1, x % 3 + 1, 100, "
                            "x % 3 + 1 FROM n"),
             3);
        tx.commit();
    }
    // Called after the commit, when the tables are full, and before the big folder's rows exist.
    bench::analyse(db);
    c->bigFolder = saveFolder(db, bigRecord(), saveContext(db), SaveKind::Full);
    return c;
}

// The cache is a local static, so it is created at the first call and outlives each benchmark. The
// benchmarks call this before their timed loop, which keeps the fill out of the figures. One that
// gets the same company again finds what earlier ones saved there.
Company &company(qint64 folders) {
    static bench::CompanyCache<Company> made;
    return made.get(folders, makeCompany);
}

// Times saving over a folder that already exists. The record is built once, outside the loop, so
// only the save is measured.
void Save(benchmark::State &state) {
    Company &c = company(state.range(0));
    FolderRecord record = bigRecord();
    // These three fields turn the fresh record into the stored folder. Without them it would equal
    // the new record that makeCompany saves.
    record.folderNo = c.bigFolder;
    record.stored = true;
    record.status = 1;
    const FolderSaveContext context = saveContext(c.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(saveFolder(c.db, record, context, SaveKind::Full));
}

void Load(benchmark::State &state) {
    Company &c = company(state.range(0));
    for (auto _ : state) {
        // The record is local to the loop body, so freeing its rows is timed along with reading
        // them.
        auto record = loadFolder(c.db, c.bigFolder);
        benchmark::DoNotOptimize(record);
    }
}

// The load into the window: the store's load, then every grid, the history and the totals.
void WindowLoad(benchmark::State &state) {
    Company &c = company(state.range(0));
    // The history's user names come from the system database; a stand-in table here.
    c.db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS USERS (UID BIGINT, UNAME VARCHAR(25))"));
    FolderWindowContext context;
    context.company = c.db;
    context.system = c.db;
    context.year = year;
    context.workingDate = QDate(2026, 5, 1);
    // One window serves all iterations, so building it is not timed.
    FolderWindow window(context);
    for (auto _ : state) {
        // Empties what the previous iteration loaded, so each load starts from a cleared window.
        // The clearing is part of the measured time.
        window.ClearGrid();
        window.ClassFol.clear();
        window.fnSelectFolderDetails(c.bigFolder);
    }
}

// The pricing rebuild of a 100-line folder (40 tickets, 30 hotels, 30 cars): cold reads the
// invoiced lines, taxes, commissions, cities and messages again; warm reuses them.
void Rebuild(benchmark::State &state) {
    // The size is fixed here because the benchmark's argument is the cold switch, not a folder
    // count.
    Company &c = company(1000);
    FolderWindowContext context;
    context.company = c.db;
    context.system = c.db;
    context.year = year;
    context.workingDate = QDate(2026, 5, 1);
    FolderWindow window(context);
    // Only the folder number is set. The big folder itself is not loaded, and the lines to price
    // are the ones typed into the grids below.
    window.setBox(QStringLiteral("txtFolder"), c.bigFolder);
    // Data starts at row 1, hence count + 1 rows with row 0 left alone. Payables differ from row
    // to row: 40 tickets get 51 to 90.
    const auto fillRows = [](core::STDGRID &grid, int count, int supplierCol, int payableCol) {
        grid.cells().setRows(count + 1);
        for (int r = 1; r <= count; ++r) {
            grid.setGrd(r, 0, QStringLiteral("Supplier %1").arg(r));
            grid.setGrd(r, supplierCol, QStringLiteral("20"));
            grid.setGrd(r, payableCol, QString::number(50 + r));
        }
    };
    // The supplier and payable columns sit at different places in each grid, so they are passed
    // in. A change in a grid's column order must be repeated here.
    fillRows(window.GrdAirTickets, 40, 10, 6);
    fillRows(window.GrdHotel, 30, 10, 8);
    fillRows(window.GrdCar, 30, 12, 10);
    const bool cold = state.range(0) == 1;
    // An untimed rebuild first, so that the warm case finds its references already read in its
    // first timed iteration. The cold case drops them again each time, and that drop is timed too.
    window.rebuildNow();
    for (auto _ : state) {
        if (cold)
            window.dropPricingReferences();
        window.rebuildNow();
    }
}

} // namespace

// Argument 0 is the warm case and 1 the cold one, shown in the results as cold:0 and cold:1.
BENCHMARK(Rebuild)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Arg(bench::size(1000))->Arg(bench::size(100000))->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(bench::size(1000))->Arg(bench::size(100000))->Unit(benchmark::kMillisecond);
BENCHMARK(WindowLoad)
    ->Arg(bench::size(1000))
    ->Arg(bench::size(100000))
    ->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
