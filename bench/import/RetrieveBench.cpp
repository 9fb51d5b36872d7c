// A day's import: 1,000 Galileo bookings (1 to 4 passengers, 2 to 4 segments), or 1,000 Sabre
// bookings (1 to 4 passengers and tickets, 2 to 4 segments, two hotel lines and a rail line),
// staged through the reader, the pending list read once, then each booking retrieved into a
// fresh folder window, saved by the folder's save (which clears its staged rows). On SQLite
// companies holding 0 or 100,000 folders. The counters give the time per booking of each stage.
// LoaderDayOfImport does the same for 1,000 Amadeus and Worldspan bookings as the outside loader
// stages them, 100 of them staged three times (one retrieve takes all three uploads).
//
//   bench_import_retrieve

#include "platform/Messages.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/GalileoBookings.h"
#include "support/LoaderBookings.h"
#include "support/SabreBookings.h"
#include "travel/folder/FolderWindow.h"
#include "travel/import/retrieve/PendingUploads.h"
#include "travel/import/retrieve/RetrieveStep.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace tarvik;
using travel::import::retrieve::ChosenUpload;
using travel::import::retrieve::PendingUpload;

namespace {

// Ten in a smoke run.
const int kBookings = bench::smokeOr(1000, 10);
using bench::year;

// The company database comes from the base. Users and messages live in a second database here,
// because the folder window takes the two separately.
struct Company : bench::BenchCompany {
    platform::Db system; // users, the message catalogue
};

// Fills the company with the parties and codes the staged bookings need and, when asked for, with
// folders already saved. A count of 0 gives a company with the master data only.
std::unique_ptr<Company> makeCompany(qint64 folders) {
    auto c = bench::emptyCompany<Company>(year.yearId, QStringLiteral("retrieve%1").arg(folders));
    // The file lies in the company's own directory, and the connection name carries the folder
    // count so that two companies open at once do not share a name.
    c->system = platform::Db::openSqlite(c->dir.filePath(QStringLiteral("system.db")),
                                         QStringLiteral("retrieveSystem%1").arg(folders));
    platform::schema::createSystemDatabase(c->system);
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
            {year.yearId, year.start, year.end});
    // Party 12 is the customer set in each window before its save, and the one the existing
    // folders carry. Party 40 is the supplier used by the next two statements.
    db.exec(QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                           "NACCODE) VALUES (12, 'ACME', 'Acme Travel', 0, 2), "
                           "(40, 'BSP', 'BSP UK', 1, 3)"));
    db.exec(QStringLiteral("INSERT INTO QEL0002SUPP (PRTYCODE, SELFBILLING) VALUES (40, 'Yes')"));
    // There is no WHERE clause, so every File row gets party 40. The rows must already be there,
    // since an UPDATE adds none.
    db.exec(QStringLiteral("UPDATE File SET PRTYCODE = 40, PRTYNAME = 'BSP UK'"));
    // The codes the Sabre bookings carry, so their code check finds them.
    db.exec(QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (125, "
                           "'BA', 'British Airways')"));
    db.exec(QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (1, 'LHR', "
                           "'London Heathrow'), (2, 'JFK', 'New York JFK'), (3, 'LON', 'London')"));
    if (folders > 0) {
        // With a divisor of 1 each x is a folder of its own. The X prefix of UPLOADRCL keeps these
        // folders apart from the staged bookings, whose locators begin with R, S or L.
        bench::addFolderRows(db, folders,
                             QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, "
                                            "PRTYCODE, CUSTOMERNAME, UPLOADRCL, UPLOADDTE) SELECT "
                                            "'F' || (x / ?), 1, 12, 'Acme Travel', 'X' || x, "
                                            "'2026-05-01' FROM n"),
                             1);
        // Three invoiced lines per folder: x = 6, 7 and 8 become items 1, 2 and 3 of F2.
        bench::addFolderRows(db, folders,
                             QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, TYPE, "
                                            "PMCODE, ITEMNO, INVOICED, SELLAMT) SELECT 'F' || (x "
                                            "/ ?), 'Ticket', 1, x % 3 + 1, 'Y', 100 FROM n"),
                             3);
    }
    tx.commit();
    bench::analyse(db);
    return c;
}

// The static cache outlives each benchmark. A day of import leaves its saved folders behind, so
// one that gets the same company again starts with more folders than its argument says.
Company &company(qint64 folders) {
    static bench::CompanyCache<Company> made;
    return made.get(folders, makeCompany);
}

// Booking i depends on i alone, so every run stages the same day. For i = 5 that is locator
// R00005, two passengers with tickets 1250000020 and 1250000021, and four segments. Multiplying i
// by 4, the largest number of passengers, keeps ticket numbers unique across bookings.
test::galileo::Booking booking(int i) {
    test::galileo::Booking b;
    b.locator = QByteArray("R") + QByteArray::number(i).rightJustified(5, '0');
    b.passengers.clear();
    for (int p = 0; p < 1 + i % 4; ++p)
        b.passengers.push_back({"SMITH/PAX" + QByteArray::number(p) + " MR*ADT",
                                QByteArray::number(1250000000 + i * 4 + p), "01"});
    b.segments.assign(size_t(2 + i % 3), test::galileo::Segment{});
    b.vendorRemarks = {"ABCDEFGHIJKLMNOPQRSVLC123"};
    return b;
}

// Follows the same counting as the Galileo booking, with locators that begin with S. Each
// passenger needs three entries that agree: the ticket line refers to the passenger by the
// two-digit number and to the ticket by its number. The lists are cleared first so that only the
// entries made here remain.
test::sabre::Booking sabreBooking(int i) {
    test::sabre::Booking b;
    b.locator = QByteArray("S") + QByteArray::number(i).rightJustified(5, '0');
    b.passengers.clear();
    b.tickets.clear();
    b.ticketLines.clear();
    for (int p = 0; p < 1 + i % 4; ++p) {
        const QByteArray number = QByteArray::number(p + 1).rightJustified(2, '0');
        const QByteArray ticket = QByteArray::number(1250000000 + i * 4 + p);
        b.passengers.push_back({number, "SMITH/PAX" + QByteArray::number(p) + " MR"});
        test::sabre::Ticket t;
        t.number = ticket;
        b.tickets.push_back(t);
        test::sabre::TicketLine line;
        line.passenger = number;
        line.number = ticket;
        b.ticketLines.push_back(line);
    }
    b.segments.assign(size_t(2 + i % 3), test::sabre::Segment{});
    // The second of the two hotel lines. The first is the helper's default, as are the rail line
    // and the segments.
    test::sabre::Hotel total;
    total.kind = "HHT";
    total.details = "LON/OUT19JUN/PARK HOTEL/DBL/250.5USD/X/SEA VIEW/CF-ABC123";
    b.hotels = {test::sabre::Hotel{}, total};
    b.others = {test::sabre::OtherLine{}};
    return b;
}

// Stages the day's bookings, reads the pending list once, and retrieves each booking (its first
// list row; `bookingOf` tells the rows of one booking) into a fresh folder window with the whole
// list, then saves it.
void runDayOfImport(benchmark::State &state, const std::function<void(const platform::Db &)> &stage,
                    const std::function<QString(const ChosenUpload &)> &bookingOf) {
    // Fetched before the loop, so building the company is in none of the figures.
    Company &c = company(state.range(0));
    const platform::Db &db = c.db;
    platform::ScriptedResponder boxes;
    // Any question asked during a retrieve or save is answered Yes, so the run never waits for a
    // user.
    boxes.setDefault(platform::Answer::Yes);
    // Sums in nanoseconds over all iterations. The benchmark's own time covers the whole loop
    // body, including the building of windows, so the four stages do not add up to it.
    double staging = 0, listing = 0, retrieving = 0, saving = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        stage(db);
        staging += double(t.nsecsElapsed());
        t.restart();
        // Copying the rows into the form the retrieve takes counts as part of the listing.
        std::vector<ChosenUpload> list;
        for (const PendingUpload &u : travel::import::retrieve::pendingUploads(db, "2026"))
            list.push_back(
                {u.source, u.staff, u.booking, QString::number(u.uploadNo), u.date, u.code});
        listing += double(t.nsecsElapsed());
        // Handed to each step and taken back after its retrieve, so what one booking looked up
        // serves the next. It starts empty in each iteration.
        travel::import::retrieve::RetrieveLookups lookups;
        QString previous;
        for (const ChosenUpload &chosen : list) {
            // Compares with the previous row only, so the rows of one booking must be neighbours
            // in the list, or the booking would be retrieved again. The key must not be empty
            // either: it would equal the initial null string and the first row would be passed
            // over.
            if (bookingOf(chosen) == previous)
                continue; // one retrieve per booking, not per passenger
            previous = bookingOf(chosen);
            travel::folder::FolderWindowContext context;
            context.company = db;
            context.system = c.system;
            context.year = year;
            context.userId = 1;
            context.workingDate = QDate(2026, 5, 10);
            // One day after the working date, so the two dates stay distinguishable in what is
            // saved.
            context.today = [] { return QDate(2026, 5, 11); };
            context.checkRight = [](const QString &) { return true; };
            // A new window per booking, so nothing carries over from the last folder. Building it,
            // and handing over the lookups and the list, happens before the timer restarts and is
            // left out of the retrieve figure.
            travel::folder::FolderWindow window(context);
            travel::import::retrieve::RetrieveStep step(window);
            step.lookups = lookups;
            step.listRows = list;
            t.restart();
            step.cmdUpload_Click(chosen, true);
            retrieving += double(t.nsecsElapsed());
            lookups = step.lookups;
            // Set after the retrieve, so these values replace whatever it put in the two boxes.
            // The lines fall between the two timers and count for neither stage.
            window.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
            window.setBox(QStringLiteral("txtDestination"), QStringLiteral("NYC"));
            t.restart();
            // A refused save marks the benchmark as failed but does not leave this loop; the
            // remaining bookings are still worked through.
            if (!window.fnSaveFolderDetails())
                state.SkipWithError("a folder was not saved");
            saving += double(t.nsecsElapsed());
        }
    }
    // Dividing by this gives microseconds per booking: with one iteration of 1,000 bookings it is
    // 1e6, so 2 seconds of staging (2e9 ns) show as 2,000. The list is read once per iteration, so
    // it is given in milliseconds per read instead.
    const double perBooking = double(state.iterations()) * kBookings * 1e3; // ns -> us
    state.counters["stage_us"] = staging / perBooking;
    state.counters["list_ms"] = listing / double(state.iterations()) / 1e6;
    state.counters["retrieve_us"] = retrieving / perBooking;
    state.counters["save_us"] = saving / perBooking;
}

// Upload numbers are counted in memory, which keeps the cost of a number series out of the staging
// figure. Rows with the same upload number are one booking.
void DayOfImport(benchmark::State &state) {
    qint64 upload = 0;
    runDayOfImport(
        state,
        [&](const platform::Db &db) {
            for (int i = 0; i < kBookings; ++i)
                test::galileo::stage(db, booking(i), [&] { return ++upload; });
        },
        [](const ChosenUpload &row) { return row.uploadNo; });
}

// Booking i: Amadeus when even, Worldspan when odd; 1 to 3 passengers and segments.
qint64 stageLoaderBooking(const platform::Db &db, int i) {
    // Booking 7 is L00007, a Worldspan one with two passengers, two segments and tickets
    // 1250000000028 and 1250000000029.
    const QString locator = QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0'));
    const int people = 1 + i % 3;
    if (i % 2 == 0) {
        test::amadeus::Booking b;
        b.locator = locator;
        b.passengers.clear();
        b.tickets.clear();
        for (int p = 0; p < people; ++p) {
            b.passengers.push_back({"SMITH", "PAX" + QString::number(p), "MR", "ADT"});
            b.tickets.push_back({QString::number(1250000000000 + i * 4 + p), "ET", "01JUN"});
        }
        b.segments.assign(size_t(people), test::amadeus::Segment{});
        return test::amadeus::stage(db, year, b);
    }
    // Worldspan carries the ticket number on the passenger, where Amadeus has a separate ticket
    // list.
    test::worldspan::Booking b;
    b.locator = locator;
    b.passengers.clear();
    for (int p = 0; p < people; ++p) {
        test::worldspan::Passenger passenger;
        passenger.first = "PAX" + QString::number(p);
        passenger.ticket = QString::number(1250000000000 + i * 4 + p);
        b.passengers.push_back(passenger);
    }
    b.segments.assign(size_t(people), test::worldspan::Segment{});
    return test::worldspan::stage(db, year, b);
}

void LoaderDayOfImport(benchmark::State &state) {
    runDayOfImport(
        state,
        [](const platform::Db &db) {
            // The first tenth is staged three times, so 1,000 bookings make 1,200 uploads, while
            // the staging time is still divided by 1,000. Copies of a booking share its locator
            // but are separate uploads, which is why the locator and not the upload number marks
            // one booking here.
            for (int i = 0; i < kBookings; ++i)
                for (int copy = 0; copy < (i < kBookings / 10 ? 3 : 1); ++copy)
                    stageLoaderBooking(db, i);
        },
        [](const ChosenUpload &row) { return row.locator; });
}

// Works like DayOfImport, with its own count of upload numbers from 1.
void SabreDayOfImport(benchmark::State &state) {
    qint64 upload = 0;
    runDayOfImport(
        state,
        [&](const platform::Db &db) {
            for (int i = 0; i < kBookings; ++i)
                test::sabre::stage(db, sabreBooking(i), [&] { return ++upload; });
        },
        [](const ChosenUpload &row) { return row.uploadNo; });
}

} // namespace

// Fixed at one iteration, because each one adds another day of folders to the company and would
// move its size away from the argument.
BENCHMARK(LoaderDayOfImport)
    ->Arg(0)
    ->Arg(bench::size(100000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DayOfImport)
    ->Arg(0)
    ->Arg(bench::size(100000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SabreDayOfImport)
    ->Arg(0)
    ->Arg(bench::size(100000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
