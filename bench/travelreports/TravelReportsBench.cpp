// Cost of the travel reports over a SQLite company of n invoice lines: four lines to a folder,
// one folder a day spread over the year, 5,000 customers and 200 air suppliers; each folder has
// its priced items (half of them air), its invoice and one open item; the lines spread over the
// eight ATOL categories; every folder has a passenger and the booker a commission scheme. Every
// report case is the template's one statement, fetched and laid out
// into pages; the ATOL actuals and the range fill are one statement each.
//
//   travel_reports_bench                                 every case at both sizes
//   travel_reports_bench --benchmark_filter='/1000000(/|$)'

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

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::reports;
using namespace tarvik::reports::travel;

namespace {

void addYearRows(const platform::Db &db, qint64 lines) {
    const qint64 folders = lines / 4;
    const QString day = QStringLiteral("date('2026-04-01', '+' || (n % 360) || ' days')");
    db.exec(sequence(5200) +
            QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                           "NACCODE) SELECT n, 'P' || n, CASE WHEN n <= 5000 THEN 'Customer ' "
                           "ELSE 'Supplier ' END || n, CASE WHEN n <= 5000 THEN 0 ELSE 1 END, "
                           "CASE WHEN n <= 5000 THEN 2 ELSE 3 END FROM seq"));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, "
                           "FOLDERDATE, STATUS, DESTINAION, BOOKEDBY, BRID, NOOFPASS) SELECT "
                           "printf('%08d', n), 'Customer ' || (1 + n % 5000), 1 + n % 5000, %1, "
                           "CASE WHEN n % 50 = 0 THEN 4 ELSE 2 END, 'City ' || (n % 300), "
                           "'admin', 'B1', 1 + n % 4 FROM seq")
                .arg(day));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, DESCRIPTION, "
                           "SUPPPRTYCODE, SUPPNAME, BUYAMT, COMMAMT, SELLAMT, INVOICED) SELECT "
                           "printf('%08d', (n + 3) / 4), n, 1 + n % 2, 'Item ' || n, "
                           "5001 + n % 200, 'Supplier ' || (5001 + n % 200), 90, 10, 100, "
                           "CASE WHEN n % 10 = 0 THEN '' ELSE 'Y' END FROM seq"));
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, ITEMNO, "
                           "PMCODE, Description, BUYAMT, COMMAMT, SELLAMT, PAYABLE, TYPEOFINV) "
                           "SELECT (n + 3) / 4, printf('%08d', (n + 3) / 4), "
                           "date('2026-04-01', '+' || (((n + 3) / 4) % 360) || ' days'), n, "
                           "1 + n % 2, 'Item ' || n, 90, 10, 100, 90, n % 8 FROM seq"));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO Invoice (FOLDERNO, INVDATE, INVOICENO, PRTYCODE, "
                           "NETAMOUNT, YEARID) SELECT printf('%08d', n), %1, n, 1 + n % 5000, "
                           "400 + n % 97, '2026' FROM seq")
                .arg(day));
    db.exec(sequence(folders) + QStringLiteral("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, "
                                               "FIRSTNAME) SELECT printf('%08d', n), 'Last' || "
                                               "(n % 900), 'First' FROM seq"));
    db.exec("INSERT INTO COMM100 (ACID, \"User\", Commission) VALUES (1, 'admin', 5)");
    db.exec(sequence(300) + QStringLiteral("INSERT INTO CityCodes (CITYCODE, CITYNAME, COUNTRY) "
                                           "SELECT n, 'City ' || (n - 1), 'Country ' || (n % 20) "
                                           "FROM seq"));
    db.exec(sequence(folders) +
            QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                           "BALANCE, YEARID, ASSIGN) SELECT %1, n, 10, 1 + n % 5000, 2, 400, "
                           "CASE WHEN n % 3 = 0 THEN 0 ELSE 400 END, '2026', printf('%08d', n) "
                           "FROM seq")
                .arg(day));
}

const platform::Db &companyOf(qint64 lines) {
    return analysedCompany<addYearRows>("travel", lines);
}

void run(benchmark::State &state, const engine::TemplatePrint &p) {
    const platform::Db &db = companyOf(state.range(0));
    engine::ReportInput input;
    input.parameterFields = p.parameterFields;
    input.selectionFormula = p.selectionFormula;
    input.sqlQuery = p.statement;
    input.yearId = year.yearId;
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

DateBoxes period(const QDate &from, const QDate &to) {
    return {from.toString("dd/MMM/yyyy"), to.toString("dd/MMM/yyyy"), from, to};
}

const DateBoxes WholeYear = period(year.start, year.end);
const DateBoxes June = period(QDate(2026, 6, 1), QDate(2026, 6, 30));

void FolderSummaryYear(benchmark::State &state) {
    FolderChoice c;
    c.nodeKey = QStringLiteral("FInvDate");
    c.kind = FolderReportKind::Summary;
    c.dates = WholeYear;
    run(state, *folderReportPrint(c));
}

void FolderDetailMonth(benchmark::State &state) {
    FolderChoice c;
    c.nodeKey = QStringLiteral("Folder");
    c.dates = June;
    run(state, *folderReportPrint(c));
}

void AirTicketSummaryYear(benchmark::State &state) {
    AirTicketChoice c;
    c.heading = QStringLiteral("Air Travel(Supplier Wise)");
    c.summary = true;
    c.dates = WholeYear;
    run(state, airTicketPrint(c));
}

void AirTicketDetailMonth(benchmark::State &state) {
    AirTicketChoice c;
    c.heading = QStringLiteral("Air Travel");
    c.dates = June;
    c.supplierFrom = {QStringLiteral("Supplier 5001"), 5001};
    c.supplierTo = {QStringLiteral("Supplier 5050"), 5050};
    run(state, airTicketPrint(c));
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

void AtolSummaryYear(benchmark::State &state) {
    AtolChoice c;
    c.detailed = false;
    c.dates = WholeYear;
    run(state, atolReportPrint(c));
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

void FolderQueryMonth(benchmark::State &state) {
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    c.dates = June;
    run(state, *folderReportPrint(c));
}

void AgentProfitSummaryYear(benchmark::State &state) {
    AgentChoice c;
    c.nodeTag = QStringLiteral("Profit");
    c.ccShown = c.summaryShown = true;
    c.dates = {WholeYear.fromText, WholeYear.toText, WholeYear.from, WholeYear.to};
    run(state, *agentCommissionPrint(c));
}

void TopCustomersYear(benchmark::State &state) {
    TopPartiesChoice c;
    c.dates = {WholeYear.fromText, WholeYear.toText, WholeYear.from, WholeYear.to};
    c.records = QStringLiteral("10");
    c.typeText = QStringLiteral("Customer");
    run(state, topPartiesPrint(c));
}

} // namespace

BENCHMARK(FolderQueryMonth)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AgentProfitSummaryYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TopCustomersYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AtolActualsYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AtolSummaryYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AtolRangeFillQuarter)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderSummaryYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderDetailMonth)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AirTicketSummaryYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AirTicketDetailMonth)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerStatementSummaryYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerStatementMonth)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
