// Cost of the travel reports over a SQLite company of n invoice lines: four lines to a folder,
// one folder a day spread over the year, 5,000 customers and 200 air suppliers; each folder has
// its priced items (half of them air), its invoice and one open item; the lines spread over the
// eight ATOL categories; every folder has a passenger and the booker a commission scheme. Every
// report case is the template's one statement, fetched and laid out
// into pages; the ATOL actuals and the range fill are one statement each. The preview's cases lay
// out as far as its first page (what a clerk waits for) or move on to the last page. The folder
// summary is also written to a PDF, laid out and written a page at a time (pages per second, peak
// memory), and, for comparison, laid out whole before it is written. The year's ATOL summary by
// invoice is also written to a PDF a page at a time and moved in the preview to its last page, as
// its window does. The ATOL summary by invoice runs as the window chooses (invoices walked for the
// year, the period sorted for a month) and each period the other way too. The folders are
// numbered round the year's days, so a month's invoices are spread over the whole walk here; in a
// company numbered in date order the walk would pass over every earlier invoice before a month's
// first. The air ticket summaries' running rows are built from the lines, as the saves would have
// kept them; the year's summaries in their four layouts read them.
//
//   travel_reports_bench                                 every case at both sizes
//   travel_reports_bench --benchmark_filter='/1000000(/|$)'

#include "core/posting/AirTicketTotals.h"
#include "core/posting/FolderTotals.h"
#include "platform/SqliteConfig.h"
#include "reports/engine/PreviewPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "reports/travel/AgentCommissionReports.h"
#include "reports/travel/AirTicketReport.h"
#include "reports/travel/AtolReports.h"
#include "reports/travel/AtolReturn.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/PartyStatements.h"
#include "reports/travel/TicketRegisterReports.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/TemplatePreview.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports;
using namespace tarvik::reports::travel;

namespace {

void addYearRows(const platform::Db &db, qint64 lines) {
    const qint64 folders = lines / 4;
    const QString day = dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"));
    const QString folderNo = zeroPadded(QStringLiteral("n"), 8);
    const QString folderOfLine = zeroPadded(QStringLiteral("(n + 3) / 4"), 8);
    db.exec(sequence(5200) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                           "NACCODE) SELECT n, 'P' || n, CASE WHEN n <= 5000 THEN 'Customer ' "
                           "ELSE 'Supplier ' END || n, CASE WHEN n <= 5000 THEN 0 ELSE 1 END, "
                           "CASE WHEN n <= 5000 THEN 2 ELSE 3 END FROM seq"));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, "
                           "FOLDERDATE, STATUS, DESTINAION, BOOKEDBY, BRID, NOOFPASS) SELECT "
                           "%2, 'Customer ' || (1 + n % 5000), 1 + n % 5000, %1, "
                           "CASE WHEN n % 50 = 0 THEN 4 ELSE 2 END, 'City ' || (n % 300), "
                           "'admin', 'B1', 1 + n % 4 FROM seq")
                .arg(day, folderNo));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, DESCRIPTION, "
                           "SUPPPRTYCODE, SUPPNAME, BUYAMT, COMMAMT, SELLAMT, INVOICED) SELECT "
                           "%1, n, 1 + n % 2, 'Item ' || n, "
                           "5001 + n % 200, 'Supplier ' || (5001 + n % 200), 90, 10, 100, "
                           "CASE WHEN n % 10 = 0 THEN '' ELSE 'Y' END FROM seq")
                .arg(folderOfLine));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, ITEMNO, "
                           "PMCODE, Description, BUYAMT, COMMAMT, SELLAMT, PAYABLE, TYPEOFINV) "
                           "SELECT (n + 3) / 4, %1, %2, n, "
                           "1 + n % 2, 'Item ' || n, 90, 10, 100, 90, n % 8 FROM seq")
                .arg(folderOfLine, dayAfter(QStringLiteral("'2026-04-01'"),
                                            QStringLiteral("((n + 3) / 4) % 360"))));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO Invoice (FOLDERNO, INVDATE, INVOICENO, PRTYCODE, "
                           "NETAMOUNT, YEARID) SELECT %2, %1, n, 1 + n % 5000, "
                           "400 + n % 97, '2026' FROM seq")
                .arg(day, folderNo));
    db.exec(sequence(folders) + QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, "
                                               "FIRSTNAME) SELECT %1, 'Last' || "
                                               "(n % 900), 'First' FROM seq")
                                    .arg(folderNo));
    db.exec("INSERT INTO COMM100 (ACID, \"User\", Commission) VALUES (1, 'admin', 5)");
    db.exec(sequence(300) + QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYNAME, COUNTRY) "
                                           "SELECT n, 'City ' || (n - 1), 'Country ' || (n % 20) "
                                           "FROM seq"));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                           "BALANCE, YEARID, ASSIGN) SELECT %1, n, 10, 1 + n % 5000, 2, 400, "
                           "CASE WHEN n % 3 = 0 THEN 0 ELSE 400 END, '2026', %2 "
                           "FROM seq")
                .arg(day, folderNo));
    // The running rows of the air ticket and agent summaries, as the saves would have left them.
    // PostgreSQL's planner is told the new tables' sizes first: unanalysed, it joins the year's
    // lines to the folders row by row.
    if (onPostgres())
        bench::analyse(db);
    core::rebuildFolderTotals(db);
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("travel", lines);
}

engine::ReportInput inputOf(const engine::TemplatePrint &p) {
    return templateInput(p);
}

void run(benchmark::State &state, const engine::TemplatePrint &p) {
    const platform::Db &db = companyOf(state.range(0));
    const engine::ReportInput input = inputOf(p);
    size_t rows = 0, pages = 0;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        const engine::RenderedReport r = engine::ReportRunner::render(
            db, QStringLiteral(TARVIK_REPORT_TEMPLATES), p.fileName, input);
        rows = r.rowCount;
        pages = r.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.SetLabel(QStringLiteral("%1 lines, %2 rows, %3 pages")
                       .arg(state.range(0))
                       .arg(rows)
                       .arg(pages)
                       .toStdString());
}

// The preview's first page: the report laid out as far as the preview goes before it shows;
// or on to its last page, every page laid out and only the last few kept. `build` makes the
// print from the company, as the window does when the print is asked for.
void preview(benchmark::State &state,
             const std::function<engine::TemplatePrint(const platform::Db &)> &build,
             bool toTheEnd = false) {
    previewCase(state, companyOf(state.range(0)), build, toTheEnd);
}

void preview(benchmark::State &state, const engine::TemplatePrint &p, bool toTheEnd = false) {
    preview(
        state, [&p](const platform::Db &) { return p; }, toTheEnd);
}

DateBoxes period(const QDate &from, const QDate &to) {
    return {from.toString("dd/MMM/yyyy"), to.toString("dd/MMM/yyyy"), from, to};
}

const DateBoxes WholeYear = period(year.start, year.end);
const DateBoxes June = period(QDate(2026, 6, 1), QDate(2026, 6, 30));

engine::TemplatePrint folderSummaryOfTheYear() {
    FolderChoice c;
    c.nodeKey = QStringLiteral("FInvDate");
    c.kind = FolderReportKind::Summary;
    c.dates = WholeYear;
    return *folderReportPrint(c);
}

void FolderSummaryYear(benchmark::State &state) {
    run(state, folderSummaryOfTheYear());
}

void FolderSummaryYearFirstPage(benchmark::State &state) {
    preview(state, folderSummaryOfTheYear());
}

// The preview moved to the last of the year's 28,000 pages.
void FolderSummaryYearLastPage(benchmark::State &state) {
    preview(state, folderSummaryOfTheYear(), true);
}

// A print written to a PDF: page by page (streamed) or laid out whole first.
void printToPdf(benchmark::State &state, bool streamed, const engine::TemplatePrint &p) {
    const platform::Db &db = companyOf(state.range(0));
    const engine::ReportInput input = inputOf(p);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    const QString templates = QStringLiteral(TARVIK_REPORT_TEMPLATES);
    size_t pages = 0;
    resetPeakMemory();
    const double before = peakMemoryMB(); // what the process holds as the print starts
    // SQLite's own high-water mark over the print: its page cache, capped by the connection's
    // cache size, fills with the pages of the file the statement reads, whatever is printed.
    sqlite3_int64 sqliteNow = 0, sqliteHigh = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteNow, &sqliteHigh, 1);
    for (auto _ : state) {
        if (streamed) {
            engine::ReportStream run(db, templates, p.fileName, input);
            engine::ReportRenderer::writePdf(run, pdf);
            pages = run.knownPageCount().value_or(0);
        } else {
            const engine::RenderedReport r =
                engine::ReportRunner::render(db, templates, p.fileName, input);
            engine::ReportRenderer::writePdf(r, pdf);
            pages = r.pages.size();
        }
    }
    state.SetLabel(QStringLiteral("%1 lines, %2 pages, %3 MB of PDF")
                       .arg(state.range(0))
                       .arg(pages)
                       .arg(double(QFileInfo(pdf).size()) / 1048576.0, 0, 'f', 1)
                       .toStdString());
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    // The print's own peak, what it added to the process, and the process's with the set-up.
    state.counters["print_peak_MB"] = peakMemoryMB();
    state.counters["print_added_MB"] = peakMemoryMB() - before;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteNow, &sqliteHigh, 0);
    state.counters["sqlite_peak_MB"] = double(sqliteHigh) / 1048576.0;
    state.counters["peak_MB"] = peakMemoryMB();
}

// The folder summary of `dates`, written to a PDF.
void folderSummaryPdf(benchmark::State &state, bool streamed, const DateBoxes &dates) {
    FolderChoice c;
    c.nodeKey = QStringLiteral("FInvDate");
    c.kind = FolderReportKind::Summary;
    c.dates = dates;
    printToPdf(state, streamed, *folderReportPrint(c));
}

void FolderSummaryYearPdf(benchmark::State &state) {
    folderSummaryPdf(state, true, WholeYear);
}

void FolderSummaryYearPdfWhole(benchmark::State &state) {
    folderSummaryPdf(state, false, WholeYear);
}

// About 100 pages of the same company as the year's 28,000.
void FolderSummaryTwoDaysPdf(benchmark::State &state) {
    folderSummaryPdf(state, true, period(QDate(2026, 6, 1), QDate(2026, 6, 2)));
}

void FolderDetailMonth(benchmark::State &state) {
    FolderChoice c;
    c.nodeKey = QStringLiteral("Folder");
    c.dates = June;
    run(state, *folderReportPrint(c));
}

// The air ticket summary of `dates` in one of its four layouts: per folder ("Air Travel"),
// destination, supplier or customer.
AirTicketChoice airTicketSummary(const char *heading, const DateBoxes &dates) {
    AirTicketChoice c;
    c.heading = QLatin1String(heading);
    c.summary = true;
    c.dates = dates;
    return c;
}

void airTicketSummaryYear(benchmark::State &state, const char *heading) {
    run(state, airTicketSummaryPrint(airTicketSummary(heading, WholeYear)));
}

void AirTicketSummaryYear(benchmark::State &state) {
    airTicketSummaryYear(state, "Air Travel(Supplier Wise)");
}

void AirTicketFolderSummaryYear(benchmark::State &state) {
    airTicketSummaryYear(state, "Air Travel");
}

// The folder-wise summary prints a group a folder (18,000 pages at 1,000,000 lines): the
// preview's first page, of the year, of June, and of a year starting and ending mid-month (its
// first and last months' days read from the lines).
void airTicketFolderFirstPage(benchmark::State &state, const DateBoxes &dates) {
    preview(state, airTicketSummaryPrint(airTicketSummary("Air Travel", dates)));
}

void AirTicketFolderSummaryYearFirstPage(benchmark::State &state) {
    airTicketFolderFirstPage(state, WholeYear);
}

void AirTicketFolderSummaryMonthFirstPage(benchmark::State &state) {
    airTicketFolderFirstPage(state, June);
}

void AirTicketFolderSummaryMidMonthsFirstPage(benchmark::State &state) {
    airTicketFolderFirstPage(state, period(QDate(2026, 4, 15), QDate(2027, 3, 14)));
}

void AirTicketFolderSummaryMonth(benchmark::State &state) {
    run(state, airTicketSummaryPrint(airTicketSummary("Air Travel", June)));
}

// What the window does with the whole summary: the preview moved to its last page, and the print
// or export written page by page.
void AirTicketFolderSummaryYearLastPage(benchmark::State &state) {
    preview(state, airTicketSummaryPrint(airTicketSummary("Air Travel", WholeYear)), true);
}

void AirTicketFolderSummaryMonthLastPage(benchmark::State &state) {
    preview(state, airTicketSummaryPrint(airTicketSummary("Air Travel", June)), true);
}

void AirTicketFolderSummaryYearPdf(benchmark::State &state) {
    printToPdf(state, true, airTicketSummaryPrint(airTicketSummary("Air Travel", WholeYear)));
}

void AirTicketDestinationSummaryYear(benchmark::State &state) {
    airTicketSummaryYear(state, "Air Travel(Destination Wise)");
}

void AirTicketCustomerSummaryYear(benchmark::State &state) {
    airTicketSummaryYear(state, "Air Travel(Customer Wise)");
}

// What a save adds for the summaries: one folder's line changes price (`reprice`, given the new
// price and the folder) and `refresh` brings the folder's rows after it, in one transaction.
void refreshOneFolder(benchmark::State &state, const QString &reprice,
                      void (*refresh)(const platform::Db &, const QString &)) {
    const platform::Db &db = companyOf(state.range(0));
    const QString folder = QStringLiteral("00000123");
    int round = 0;
    for (auto _ : state) {
        platform::Transaction tx(db);
        db.exec(reprice, {100 + (++round % 2), folder});
        refresh(db, folder);
        tx.commit();
    }
    labelLines(state);
}

// The air ticket summaries' share and running rows alone, after an invoiced air line.
void AirTicketRefreshOneFolder(benchmark::State &state) {
    refreshOneFolder(state,
                     QStringLiteral("UPDATE FolderPriceDetails SET SELLAMT = ? WHERE FOLDERNO = ? "
                                    "AND PMCODE = 1"),
                     [](const platform::Db &db, const QString &folder) {
                         core::moveAirTicketRows(db, {folder});
                     });
}

// Every summary a folder's lines feed (air ticket, agent and ATOL rows), after an invoice line.
void FolderRefreshOneFolder(benchmark::State &state) {
    refreshOneFolder(state,
                     QStringLiteral("UPDATE InvoiceDetails SET SELLAMT = ? WHERE FOLDERNO = ?"),
                     core::refreshFolderTotals);
}

// The plain detail of June for fifty airlines, as the window prints it.
engine::TemplatePrint airTicketDetailOfJune() {
    AirTicketChoice c;
    c.heading = QStringLiteral("Air Travel");
    c.dates = June;
    c.supplierFrom = {QStringLiteral("Supplier 5001"), 5001};
    c.supplierTo = {QStringLiteral("Supplier 5050"), 5050};
    return airTicketDetailPrint(c);
}

void AirTicketDetailMonth(benchmark::State &state) {
    run(state, airTicketDetailOfJune());
}

void AirTicketDetailMonthFirstPage(benchmark::State &state) {
    preview(state, airTicketDetailOfJune());
}

void CustomerStatementSummaryYear(benchmark::State &state) {
    StatementChoice c;
    c.heading = QStringLiteral("Customer Statement");
    c.summary = true;
    c.dates = WholeYear;
    c.agedText = QStringLiteral("31/Mar/2027");
    run(state, customerStatementPrint(c).print);
}

void CustomerStatementMonth(benchmark::State &state) {
    StatementChoice c;
    c.heading = QStringLiteral("Customer Statement");
    c.dates = June;
    c.agedText = QStringLiteral("30/Jun/2026");
    run(state, customerStatementPrint(c).print);
}

void AtolActualsYear(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(atolQuarterActuals(db, 2026));
    labelLines(state);
}

// The ATOL summary by invoice: the invoices walked in number order or the period's folders
// sorted, as the window chooses from the period's share of the folders (the count is in the
// time), or either one forced, to compare the two on a long and a short period.
enum class InvoiceOrder { Chosen, Sorted, Walked };

engine::TemplatePrint atolSummary(const platform::Db &db, const DateBoxes &dates,
                                  InvoiceOrder order) {
    AtolChoice c;
    c.detailed = false;
    c.dates = dates;
    c.walkInvoices = order == InvoiceOrder::Chosen
                         ? !atolSummaryReadsRunningRows(c) && atolWalksInvoices(db, dates)
                         : order == InvoiceOrder::Walked;
    return atolReportPrint(db, c);
}

void atolSummaryFirstPage(benchmark::State &state, const DateBoxes &dates, InvoiceOrder order) {
    preview(state, [&](const platform::Db &db) { return atolSummary(db, dates, order); });
}

void AtolSummaryYear(benchmark::State &state) {
    run(state, atolSummary(companyOf(state.range(0)), WholeYear, InvoiceOrder::Chosen));
}

void AtolSummaryYearFirstPage(benchmark::State &state) {
    atolSummaryFirstPage(state, WholeYear, InvoiceOrder::Chosen);
}

void AtolSummaryYearSortedFirstPage(benchmark::State &state) {
    atolSummaryFirstPage(state, WholeYear, InvoiceOrder::Sorted);
}

// What the window does with the whole year besides its first page: the preview moved to the last
// page, and the print written page by page.
void AtolSummaryYearLastPage(benchmark::State &state) {
    preview(
        state,
        [](const platform::Db &db) { return atolSummary(db, WholeYear, InvoiceOrder::Chosen); },
        true);
}

void AtolSummaryYearPdf(benchmark::State &state) {
    printToPdf(state, true,
               atolSummary(companyOf(state.range(0)), WholeYear, InvoiceOrder::Chosen));
}

void AtolSummaryMonthFirstPage(benchmark::State &state) {
    atolSummaryFirstPage(state, June, InvoiceOrder::Chosen);
}

void AtolSummaryMonthWalkedFirstPage(benchmark::State &state) {
    atolSummaryFirstPage(state, June, InvoiceOrder::Walked);
}

void AtolSummaryMonth(benchmark::State &state) {
    run(state, atolSummary(companyOf(state.range(0)), June, InvoiceOrder::Chosen));
}

// The month's summary as the window gives it: the preview moved to its last page.
void AtolSummaryMonthLastPage(benchmark::State &state) {
    preview(
        state, [](const platform::Db &db) { return atolSummary(db, June, InvoiceOrder::Chosen); },
        true);
}

void AtolSummaryMonthWalked(benchmark::State &state) {
    run(state, atolSummary(companyOf(state.range(0)), June, InvoiceOrder::Walked));
}

// The summary by folder walks the folders in number order whatever the period.
void atolFolderSummaryFirstPage(benchmark::State &state, const DateBoxes &dates) {
    AtolChoice c;
    c.heading = QStringLiteral("ATOL Summary Report-2");
    c.detailed = false;
    c.dates = dates;
    preview(state, [&c](const platform::Db &db) { return atolReportPrint(db, c); });
}

void AtolFolderSummaryYearFirstPage(benchmark::State &state) {
    atolFolderSummaryFirstPage(state, WholeYear);
}

void AtolFolderSummaryMonthFirstPage(benchmark::State &state) {
    atolFolderSummaryFirstPage(state, June);
}

void AtolRangeFillQuarter(benchmark::State &state) {
    const platform::Db &db = companyOf(state.range(0));
    AtolRangeTotals totals;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        totals = fillAtolRange(db, 7, QDate(2026, 4, 1), QDate(2026, 6, 30));
    state.SetLabel(QStringLiteral("%1 lines, own %2, other %3")
                       .arg(state.range(0))
                       .arg(totals.own.toString(), totals.other.toString())
                       .toStdString());
}

engine::TemplatePrint folderQueryOfJune() {
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    c.dates = June;
    return *folderReportPrint(c);
}

void FolderQueryMonth(benchmark::State &state) {
    run(state, folderQueryOfJune());
}

void FolderQueryMonthFirstPage(benchmark::State &state) {
    preview(state, folderQueryOfJune());
}

// The whole month as the window gives it: the preview moved to its last page, and the print or
// export written page by page.
void FolderQueryMonthLastPage(benchmark::State &state) {
    preview(state, folderQueryOfJune(), true);
}

void FolderQueryMonthPdf(benchmark::State &state) {
    printToPdf(state, true, folderQueryOfJune());
}

void agentProfitSummary(benchmark::State &state, const DateBoxes &d) {
    AgentChoice c;
    c.nodeTag = QStringLiteral("Profit");
    c.ccShown = c.summaryShown = true;
    c.dates = {d.fromText, d.toText, d.from, d.to};
    run(state, *agentSummaryPrint(c));
}

void AgentProfitSummaryYear(benchmark::State &state) {
    agentProfitSummary(state, WholeYear);
}

// The year to a day in mid-December: the half month after the whole ones is read from the day
// rows.
void AgentProfitSummaryYearToDate(benchmark::State &state) {
    agentProfitSummary(state, period(year.start, QDate(2026, 12, 15)));
}

// Mid-May to mid-June, a period holding no whole month: every day of it from the day rows.
void AgentProfitSummaryMidMonths(benchmark::State &state) {
    agentProfitSummary(state, period(QDate(2026, 5, 16), QDate(2026, 6, 15)));
}

void TopCustomersYear(benchmark::State &state) {
    TopPartiesChoice c;
    c.dates = {WholeYear.fromText, WholeYear.toText, WholeYear.from, WholeYear.to};
    c.records = QStringLiteral("10");
    c.typeText = QStringLiteral("Customer");
    run(state, topPartiesPrint(c));
}

} // namespace

BENCHMARK(FolderQueryMonth)->Apply(bench::atBothSizes);
BENCHMARK(FolderQueryMonthFirstPage)->Apply(bench::atBothSizes);
BENCHMARK(FolderQueryMonthLastPage)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(FolderQueryMonthPdf)->Apply(atBothSizes)->UseRealTime()->Iterations(1);
BENCHMARK(AtolSummaryYearFirstPage)->Apply(bench::atBothSizes);
BENCHMARK(AtolSummaryYearSortedFirstPage)->Apply(atBothSizes);
BENCHMARK(AtolSummaryYearLastPage)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(AtolSummaryYearPdf)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(AtolSummaryMonthFirstPage)->Apply(atBothSizes);
BENCHMARK(AtolSummaryMonthWalkedFirstPage)->Apply(atBothSizes);
BENCHMARK(AtolFolderSummaryYearFirstPage)->Apply(atBothSizes);
BENCHMARK(AtolFolderSummaryMonthFirstPage)->Apply(atBothSizes);
BENCHMARK(FolderSummaryYearFirstPage)->Apply(bench::atBothSizes);
BENCHMARK(FolderSummaryYearLastPage)->Apply(bench::atBothSizes)->Iterations(1);
BENCHMARK(AgentProfitSummaryYear)->Apply(bench::atBothSizes);
BENCHMARK(AgentProfitSummaryYearToDate)->Apply(atBothSizes);
BENCHMARK(AgentProfitSummaryMidMonths)->Apply(atBothSizes);
BENCHMARK(TopCustomersYear)->Apply(bench::atBothSizes);
BENCHMARK(AtolActualsYear)->Apply(bench::atBothSizes);
BENCHMARK(AtolSummaryYear)->Apply(bench::atBothSizes);
BENCHMARK(AtolSummaryMonth)->Apply(atBothSizes);
BENCHMARK(AtolSummaryMonthLastPage)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(AtolSummaryMonthWalked)->Apply(atBothSizes);
BENCHMARK(AtolRangeFillQuarter)->Apply(bench::atBothSizes);
BENCHMARK(FolderSummaryYear)->Apply(bench::atBothSizes);
// About 100 pages at 3,600 lines, 7,000 at 250,000 and 28,000 at 1,000,000; run one size per
// process for its peak.
BENCHMARK(FolderSummaryYearPdf)
    ->Arg(bench::size(3600))
    ->Arg(bench::size(250000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(FolderSummaryTwoDaysPdf)
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(FolderSummaryYearPdfWhole)
    ->Arg(bench::size(3600))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(FolderDetailMonth)->Apply(bench::atBothSizes);
BENCHMARK(AirTicketSummaryYear)->Apply(bench::atBothSizes);
BENCHMARK(AirTicketFolderSummaryYear)->Apply(atBothSizes);
BENCHMARK(AirTicketFolderSummaryYearFirstPage)->Apply(atBothSizes);
BENCHMARK(AirTicketFolderSummaryMonthFirstPage)->Apply(atBothSizes);
BENCHMARK(AirTicketFolderSummaryMidMonthsFirstPage)->Apply(atBothSizes);
BENCHMARK(AirTicketFolderSummaryMonth)->Apply(atBothSizes);
BENCHMARK(AirTicketFolderSummaryYearLastPage)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(AirTicketFolderSummaryMonthLastPage)->Apply(atBothSizes)->Iterations(1);
BENCHMARK(AirTicketFolderSummaryYearPdf)->Apply(atBothSizes)->UseRealTime()->Iterations(1);
BENCHMARK(AirTicketDestinationSummaryYear)->Apply(atBothSizes);
BENCHMARK(AirTicketCustomerSummaryYear)->Apply(atBothSizes);
BENCHMARK(AirTicketRefreshOneFolder)->Apply(atBothSizes);
BENCHMARK(FolderRefreshOneFolder)->Apply(atBothSizes);
BENCHMARK(AirTicketDetailMonth)->Apply(bench::atBothSizes);
BENCHMARK(AirTicketDetailMonthFirstPage)->Apply(atBothSizes);
BENCHMARK(CustomerStatementSummaryYear)->Apply(bench::atBothSizes);
BENCHMARK(CustomerStatementMonth)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    platform::sqliteconfig::countMemory(); // the prints' sqlite_peak_MB
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
