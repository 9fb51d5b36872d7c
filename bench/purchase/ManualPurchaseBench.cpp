// Cost of a 5-line manual purchase invoice's save, of its save again once recalled and of its
// delete, in a SQLite company whose year holds n nominal lines (bench/posting's year), n / 10
// manual purchase lines in n / 50 invoices and their suppliers' open items: no step may grow
// with the year.
//
//   manual_purchase_bench                              both sizes, every step
//   manual_purchase_bench --benchmark_filter='^ManualSave/1000000(/|$)'

#include "posting/YearGenerator.h"
#include "trading/purchase/ManualPurchaseStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <map>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

constexpr qint64 supplier = 50001;

// The companies built so far; emptied before the application ends, whose connections they use.
std::map<qint64, std::unique_ptr<Company>> &companies() {
    static std::map<qint64, std::unique_ptr<Company>> built;
    return built;
}

Company &manualYear(qint64 lines) {
    auto &c = companies()[lines];
    if (c)
        return *c;
    c = makeCompany(lines);
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, CTRLACC) VALUES (3, "
            "'CRED', 'Creditors', 16, 'T')");
    db.exec("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2) "
            "VALUES ('2026-04-01', 3, 0, 0, 0, 0, 0, 0), ('2027-03-31', 3, 0, 0, 0, 0, 0, 0)");
    db.exec(sequence(200) + QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                                           "PRTYCUSTORSUPP, NACCODE) SELECT 50000 + n, 'S' || n, "
                                           "'Supplier ' || n, 1, 3 FROM seq"));
    for (const char *date : {"2026-04-01", "2027-03-31"})
        db.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) "
                               "SELECT '%1', PRTYCODE, 1, 0, 0, 0 FROM QEL0002 WHERE PRTYCODE > "
                               "50000")
                    .arg(QLatin1String(date)));
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR) VALUES (2, "
            "'Standard', 17.5, 101)");
    const qint64 manualLines = lines / 10;
    db.exec(sequence(manualLines / 5) +
            QStringLiteral("INSERT INTO QMANPUH_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                           "PRTYCODE, MODE, NETAMT, INVAMTPUR) SELECT 100000000 + n, 56, 'B' || "
                           "n, '2026-05-01', 100000000 + n, 50001 + n % 200, '1', 50, 58.75 FROM "
                           "seq"));
    db.exec(sequence(manualLines) +
            QStringLiteral("INSERT INTO QMANPUD_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, AMT, TAXNO, "
                           "TAXPER, SLNO) SELECT 100000000 + 1 + n / 5, 56, 100 + (n * 7919) % "
                           "2000, ' ', 10, 2, 17.5, 1 + n % 5 FROM seq"));
    db.exec(sequence(manualLines / 5) +
            QStringLiteral("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, BALANCE, CRNCYAMT, AGAINST, AVRTYPE, YEARID) SELECT "
                           "'2026-05-01', 1, 100000000 + n, 56, 50001 + n % 200, 3, -58.75, "
                           "-58.75, 0, 100000000 + n, 56, '2026' FROM seq"));
    db.exec("UPDATE QEL0001 SET TRANID = 1, MANPURCHVRNO = 1");
    tx.commit();
    db.exec("ANALYZE");
    return *c;
}

ManualPurchaseRecord fiveLines(qint64 amount) {
    ManualPurchaseRecord r;
    r.vrType = ManualInvoiceType;
    r.number = QStringLiteral("BILL-1");
    r.date = QDate(2026, 6, 1);
    r.billDate = QDate(2026, 6, 1);
    r.amountShown = true;
    r.mode = 1;
    r.supplier = supplier;
    r.supplierName = QStringLiteral("Supplier 1");
    for (int row = 1; row <= 5; ++row)
        r.lines.push_back({row, QStringLiteral("A%1").arg(row), QStringLiteral("Account"),
                           QStringLiteral("Ref"), Money::fromWhole(amount), 2, QString(), QString(),
                           100 + row * 7});
    return r;
}

const PurchaseSaver saver{1, QDate(2026, 6, 1), {}, true};

void label(benchmark::State &state) {
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

void ManualSave(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveManualPurchase(c.db, year, fiveLines(10), saver));
    label(state);
}

// The recalled invoice saved again: its old version taken back, the new one written and posted.
void ManualResave(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    const SavedPurchase s = saveManualPurchase(c.db, year, fiveLines(10), saver);
    qint64 amount = 10;
    for (auto _ : state) {
        ManualPurchaseRecord r = fiveLines(10 + (++amount % 3));
        r.loaded = true;
        r.tranId = s.tranId;
        saveManualPurchase(c.db, year, r, saver);
    }
    label(state);
}

void ManualDelete(benchmark::State &state) {
    Company &c = manualYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const SavedPurchase s = saveManualPurchase(c.db, year, fiveLines(10), saver);
        state.ResumeTiming();
        deleteManualPurchase(c.db, year, ManualInvoiceType, s.tranId);
    }
    label(state);
}

} // namespace

BENCHMARK(ManualSave)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManualResave)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManualDelete)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    companies().clear();
    return 0;
}
