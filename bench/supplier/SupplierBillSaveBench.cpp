// Cost of saving and of deleting a 20-line supplier bill, and of the order search, in a SQLite
// company whose year holds n nominal lines (bench/posting's year), n purchase lines of saved
// bills, and n folder order lines over three years: none of it may grow with the year.
//
//   supplier_bill_save_bench                               every case
//   supplier_bill_save_bench --benchmark_filter='^Delete/1000000(/|$)'

#include "platform/Dialect.h"
#include "posting/YearGenerator.h"
#include "support/BenchRun.h"
#include "travel/supplier/SupplierBillStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::bench;
using namespace tarvik::travel::supplier;

namespace {

// The first of the 200 suppliers addBillRows lays down: code 50000 + n at n = 1, whose name
// "Supplier 1" pickedBill repeats.
constexpr qint64 supplier = 50001;
// Sets the number of seeded bills and the lines of each order openOrder makes. The SQL below
// repeats it as a literal in n / 20, n % 20 and the amounts 200 and 235, so they change together.
// It must also stay within the 50 products laid down, as openOrder uses n as the product code.
constexpr qint64 billLines = 20;
const QStringList orderYearIds{QStringLiteral("2024"), QStringLiteral("2025"),
                               QStringLiteral("2026")};

// Adds the purchase side to a company that already has its nominal year. Accounts 100, 101 and 150
// are used here but not inserted, so they have to be in the chart beforehand. The key ranges fit
// one another: 50001 + n % 200 stays within the 200 suppliers and 1 + n % 50 within the 50
// products.
void addBillRows(const platform::Db &db, qint64 lines) {
    db.exec("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, CTRLACC) VALUES (3, "
            "'CRED', 'Creditors', 16, 'T')");
    db.exec(sequence(200) + QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                                           "PRTYCUSTORSUPP, NACCODE) SELECT 50000 + n, 'S' || n, "
                                           "'Supplier ' || n, 1, 3 FROM seq"));
    db.exec("UPDATE File SET GrniNACCODE = 150, GrniNANAME = 'Goods Received'");
    // An UPDATE, since account 150 comes with the nominal year; it makes the user code match the
    // number the GRNI setting above points to.
    db.exec("UPDATE QEL0011 SET NACCUSRCODE = '150' WHERE NACCODE = 150");
    db.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, TAXACCCODE_PUR, "
            "TAXACNAME_PUR) VALUES (2, 'Standard', 17.5, 100, 101, 'Input VAT')");
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, "
                                          "PMUNIT, PMPURAC, TAXNO, TAXRATE, PGRCODE) SELECT n, "
                                          "'P' || n, 'Product ' || n, 'NOS', 100, 2, 17.5, 1 "
                                          "FROM seq"));
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) "
                                          "SELECT n, 'NOS', 1 FROM seq"));
    db.exec(sequence(50) + QStringLiteral("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, "
                                          "PMSTOCKOUT) SELECT '2027-03-31', n, 0, 0 FROM seq"));
    // Saved bills of the year: n lines in bills of 20, their open items.
    db.exec(sequence(lines / billLines) +
            QStringLiteral("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, BSLNO, "
                           "PRTYCODE, MODE, NETAMT) SELECT 100000000 + n, 12, 'B' || n, "
                           "'2026-05-01', 100000000 + n, 50001 + n % 200, '1', 50 FROM seq"));
    // Integer division groups the lines under their bills: n = 20 to 39 all give TRANID 100000002,
    // with SLNO running from 1 to 20.
    db.exec(sequence(lines) +
            QStringLiteral("INSERT INTO QEL0009PU_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, TAXNO, SLNO, QTY_CONVERT) SELECT 100000001 + n / 20, 12, "
                           "1 + n % 50, 'NOS', 1, 10, 10, 2, 1 + n % 20, 1 FROM seq"));
    // Each bill's item stands on creditors account 3 with its whole amount still in BALANCE, and
    // names its own bill in AGAINST.
    db.exec(sequence(lines / billLines) +
            QStringLiteral("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, BALANCE, CRNCYAMT, AGAINST, AVRTYPE, YEARID, AYEARID) SELECT "
                           "'2026-05-01', 1, 100000000 + n, 12, 50001 + n % 200, 3, -50, -50, 0, "
                           "100000000 + n, 12, '2026', '2026' FROM seq"));
    // n folder order lines over three years, taken by earlier bills, one line an order.
    const qint64 perYear = lines / orderYearIds.size();
    for (const QString &y : orderYearIds) {
        // The current year's row and order tables exist already; only 2024 and 2025 need theirs,
        // before the inserts below can run.
        if (y != year.yearId) {
            db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
                    {y, QDate(y.toInt(), 4, 1), QDate(y.toInt() + 1, 3, 31)});
            for (const char *base : {"QEL0008PO_", "QEL0009PO_"})
                platform::dialect::createYearTable(db, QString::fromLatin1(base), y);
        }
        // The year times 10,000,000 keeps the years' ids apart: 2024 starts at 20240000001 and
        // 2025 at 20250000001. That is beyond 32 bits, hence the cast to qint64 before the
        // multiplication. At 10,000 lines each year gets 3,333 orders, the remainder being
        // dropped. TRANID_PORDER ties every order to a seeded bill, n = 20 to 39 to bill
        // 100000002.
        db.exec(sequence(perYear) +
                QStringLiteral("INSERT INTO QEL0008PO_%1 (TRANID, VRTYPE, VRREF, BNO, PRTYCODE, "
                               "NETAMT, INVAMTPUR, FOLDERNO, STATUS, COMONLY, POSTED, "
                               "TRANID_PORDER) SELECT %2 + n, 15, ' ', 'PO' || n, 50001 + n % "
                               "200, 10, 11.75, 'F' || n, 'IR', 'N', 1, 100000001 + n / 20 FROM "
                               "seq")
                    .arg(y)
                    .arg(qint64(y.toInt()) * 10000000));
        db.exec(sequence(perYear) +
                QStringLiteral("INSERT INTO QEL0009PO_%1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                               "RATE, AMT, SLNO, TAXNO, TAXPER) SELECT %2 + n, 15, 1 + n % 50, "
                               "'NOS', 1, 10, 10, 1, 2, 17.5 FROM seq")
                    .arg(y)
                    .arg(qint64(y.toInt()) * 10000000));
    }
    // With no WHERE this also reaches the year rows the loop inserted, so it has to come after the
    // loop.
    db.exec("UPDATE QEL0001 SET TRANID = 1, PURCHASEVRNO = 1, BATCHNOINV = 1");
}

// The company is built on the first call for a size and then shared by Save, Delete and
// FindOrders, so what one case leaves behind is there for the next. The cases call this before
// their timed loop, which keeps the build out of the figures.
Company &billYear(qint64 lines) {
    static CompanyCache<Company> companies;
    return companies.get(lines, [](qint64 n) { return makeCompanyWith(n, addBillRows); });
}

// One open folder order of 20 lines for the supplier, as the next bill picks it.
qint64 nextOrder = 900000000;
// Returns the folder, which is the new order's id as text. The counter runs on across cases and
// sizes, so no folder repeats, and a name such as 900000001 cannot meet the seeded 'F1', 'F2' and
// so on. The ids lie between the seeded bills' and the seeded orders'. The header's amounts follow
// from the lines: 20 at 10 make 200, and 17.5% tax makes 235.
QString openOrder(const platform::Db &db) {
    const qint64 tranId = ++nextOrder;
    const QString folder = QString::number(tranId);
    db.exec("INSERT INTO QEL0008PO_2026 (TRANID, VRTYPE, VRREF, BNO, PRTYCODE, NETAMT, "
            "INVAMTPUR, FOLDERNO, STATUS, COMONLY) VALUES (?, 15, ' ', 'PO', ?, 200, 235, ?, 'GR', "
            "'N')",
            {tranId, supplier, folder});
    db.exec(sequence(billLines) +
            QStringLiteral("INSERT INTO QEL0009PO_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                           "RATE, AMT, SLNO, TAXNO, TAXPER) SELECT %1, 15, n, 'NOS', 1, 10, 10, "
                           "n, 2, 17.5 FROM seq")
                .arg(tranId));
    return folder;
}

// Builds the record to be saved by way of the bill model: the folder's order is picked and loaded,
// and the model's totals are copied into both the typed and the computed amounts, so the two
// agree. The bill number takes in the folder and so differs from one order to the next.
SupplierBillRecord pickedBill(const platform::Db &db, const QString &folder) {
    SupplierBillModel bill(BillSettings::read(db));
    bill.loadOrders(db, pickOpenOrders(db, year.yearId, supplier, BillKind::Invoice,
                                       OrderSearch::Folder, {folder, year.yearId}));
    SupplierBillRecord r;
    r.billNo = QStringLiteral("SUP-") + folder;
    r.date = r.billDate = QDate(2026, 6, 1);
    const BillTotals &t = bill.totals();
    r.invoiceAmount = t.grand;
    r.typedNet = t.amount;
    r.typedTax = t.vat;
    r.grandTotal = r.accountTotal = t.grand;
    r.hasQuantity = true;
    r.supplier = supplier;
    r.supplierName = QStringLiteral("Supplier 1");
    r.reference = bill.header.reference;
    r.orderId = folder;
    // Takes the rows from the loaded model, so it has to follow loadOrders.
    gatherRows(bill, r);
    return r;
}

// A fixed time instead of the clock, so that every save gets the same input.
const SupplierBillSaver saver{1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))};

// Each iteration saves a bill for an order of its own, opened and picked while the clock is
// stopped. The saved bills are not removed, so the year grows by one bill an iteration.
void Save(benchmark::State &state) {
    Company &c = billYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const SupplierBillRecord r = pickedBill(c.db, openOrder(c.db));
        state.ResumeTiming();
        benchmark::DoNotOptimize(saveSupplierBill(c.db, year, r, saver));
    }
    labelLines(state);
}

// Every iteration needs a bill to delete, so one is opened, picked and saved off the clock; the
// TRANID that save returns is what the timed call deletes.
void Delete(benchmark::State &state) {
    Company &c = billYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const SavedSupplierBill s =
            saveSupplierBill(c.db, year, pickedBill(c.db, openOrder(c.db)), saver);
        state.ResumeTiming();
        deleteSupplierBill(c.db, year, s.tranId, BillKind::Invoice);
    }
    labelLines(state);
}

// The supplier's open folders over the three years, and one folder's orders picked.
void FindOrders(benchmark::State &state) {
    // One order is enough for all iterations, since the loop only searches. The time reported
    // covers both calls together, the list over the supplier's folders and the pick of this one.
    Company &c = billYear(state.range(0));
    const QString folder = openOrder(c.db);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            listOpenOrders(c.db, year.yearId, supplier, BillKind::Invoice, OrderSearch::Folder));
        benchmark::DoNotOptimize(pickOpenOrders(c.db, year.yearId, supplier, BillKind::Invoice,
                                                OrderSearch::Folder, {folder, year.yearId}));
    }
    labelLines(state);
}

} // namespace

// Registration order is run order by default, so FindOrders searches companies that Save and
// Delete have already worked on.
BENCHMARK(Save)->Apply(bench::atBothSizes);
BENCHMARK(Delete)->Apply(bench::atBothSizes);
BENCHMARK(FindOrders)->Apply(bench::atBothSizes);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
