// Cost of what an invoice save posts besides the sale, on SQLite companies of n voucher lines (a
// tenth of them also open invoices of 20,000 customers):
//  - InvoiceCash: a cash payment taken at invoicing (numbers, voucher, open item, folder, log);
//  - InvoiceBank: the same by Bacs, with its cheque register row;
//  - InvoiceCostVoucher: the cost voucher of a 20-line invoice (cost, commission and BSP lines);
//  - TravelInvoiceSaveLines: the travel invoice save of a 20-line invoice (checks, numbers, a
//    cash payment, documents, 5 BSP register rows, a 7-night allotment hotel, 15 purchase orders,
//    the sales and cost vouchers, two earlier receipts of the folder set against it, the folder's
//    log line and payment word) on a company whose invoice lines, register rows, purchase orders,
//    commission receivables, open items and allotment nights also grow with n;
//  - PackageInvoiceSaveLines: the package invoice save of the same 20 lines (one package sale
//    line, invoice lines, BSP rows, orders and commission receivables) on the same years.
// Each runs in its own transaction, as inside the invoice save.
//
//   invoicing_bench
//   invoicing_bench --benchmark_filter='^InvoiceCash/1000000(/|$)'

#include "cashbank/ReceiptYear.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "travel/invoicing/CostVoucher.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/PackageInvoiceSave.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <functional>

using namespace tarvik;
using namespace tarvik::travel::invoicing;

namespace {

const core::YearContext &year = bench::receiptYear;
constexpr qint64 BenchCustomer = bench::receiptCustomer;
constexpr qint64 BenchBank = 150;
constexpr qint64 Purchases = 151;
constexpr qint64 Commission = 152;
constexpr qint64 Grni = 153;

std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines) {
    return bench::makeReceiptYear(lines, QStringLiteral("invoicing"), 10,
                                  [](const platform::Db &db) {
                                      db.exec(QStringLiteral("INSERT INTO QEL0020 (NACCODE, "
                                                             "BNKRECONSILACCODE) VALUES (?, 0)"),
                                              {BenchBank});
                                      db.exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, "
                                                             "PMNAME, PMPURAC, PMCOMMAC) VALUES "
                                                             "(1, 'Air', ?, ?), (2, 'Hotel', "
                                                             "?, ?)"),
                                              {Purchases, Commission, Purchases, Commission});
                                      db.exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, "
                                                             "ALREADYPAID, PRTYCODE) VALUES "
                                                             "('FB', 0, ?)"),
                                              {BenchCustomer});
                                  });
}

InvoiceReceipt receipt() {
    InvoiceReceipt r;
    r.invoiceNo = QStringLiteral("900000001");
    r.folderNo = QStringLiteral("FB");
    r.prtycode = BenchCustomer;
    r.invoiceDate = QDate(2026, 6, 1);
    r.modeAmount = QStringLiteral("0.10");
    r.userId = 1;
    return r;
}

void InvoiceCash(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const platform::Db &db = company->db;
    for (auto _ : state) {
        InvoiceReceipt r = receipt();
        core::DrawnNumbers drawn;
        drawReceiptNumbers(db, year, PaymentMode::Cash, r, drawn);
        platform::Transaction t(db);
        InvoicePayment::SaveCashDetails(db, year, r);
        t.commit();
    }
    bench::labelLines(state);
}

void InvoiceBank(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const platform::Db &db = company->db;
    BankFrameValues bank;
    bank.method = 1;
    bank.ncDate = QStringLiteral("01/Jun/2026");
    bank.ncRef = QStringLiteral("BACS");
    bank.bank = BenchBank;
    for (auto _ : state) {
        InvoiceReceipt r = receipt();
        core::DrawnNumbers drawn;
        drawReceiptNumbers(db, year, PaymentMode::Bank, r, drawn);
        platform::Transaction t(db);
        InvoicePayment::SaveBankDetails(db, year, r, bank);
        t.commit();
    }
    bench::labelLines(state);
}

void InvoiceCostVoucher(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const platform::Db &db = company->db;
    CostVoucherInput in;
    in.invoiceDate = QDate(2026, 6, 1);
    in.folderNo = QStringLiteral("FB");
    in.grniAccount = Grni;
    in.bspExpenseAccount = Purchases;
    in.bspIncomeAccount = Commission;
    for (int i = 0; i < 20; ++i) {
        CostLine l;
        l.ticked = true;
        l.type = i < 5 ? QStringLiteral("Ticket") : QStringLiteral("Hotel");
        l.pmcode = i < 5 ? 1 : 2;
        l.buy = platform::Money::fromWhole(100 + i);
        l.commission = platform::Money::fromWhole(5);
        l.comonly = i % 4 == 3 ? QStringLiteral("C") : QStringLiteral("N");
        l.buyTaxNo = i % 2 ? 3 : 1;
        l.buyTaxRate = platform::Money::fromWhole(20);
        l.slno = i + 1;
        in.lines.push_back(l);
        if (i < 5)
            in.tickets.push_back({i % 2, i + 1});
    }
    qint64 no = 0;
    for (auto _ : state) {
        in.grniVoucherNo = ++no;
        platform::Transaction t(db);
        CostVoucher::PO13(db, year, in);
        t.commit();
    }
    bench::labelLines(state);
}

// The invoicing accounts and a year whose invoice lines, register rows, purchase orders,
// commission receivables and allotment nights grow with n.
void seedInvoicingYear(const platform::Db &db, qint64 n) {
    {
        platform::Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NANAME, ACGRPCODE) VALUES "
                               "(9001, 'GRNI', 16), (9002, 'Agent', 12), (9003, 'VAT', 18), "
                               "(9004, 'BSP Exp', 11), (9005, 'BSP Inc', 13), "
                               "(9006, 'Card charges', 13)"));
        db.exec(QStringLiteral("INSERT INTO ControlAccount (CTRLCODE, CTRLNACCODE) VALUES "
                               "(11, 9006)"));
        db.exec(QStringLiteral("UPDATE File SET GrniNACCODE = 9001, AGTCOMNACODE = 9002, "
                               "NACCODE = 9004, BSPINACCODE = 9005"));
        db.exec(QStringLiteral("INSERT INTO QEL0012 (TAXNO, TAXRATE, TAXACCCODE_PUR, "
                               "TAXACNAME_PUR) VALUES (2, 20, 9003, 'VAT')"));
        db.exec(QStringLiteral("UPDATE QEL0004 SET PMNACCODE = 151"));
        // Past the documents the year already holds.
        db.exec(QStringLiteral("UPDATE QEL0001 SET TRANID = 5000000, SALESVRNO = 5000000, "
                               "GRNI = 5000000, PURCHASEORDERNO = 5000000, NRECTNO = 5000000"));
        db.exec(bench::sequence(n / 10) +
                QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, "
                               "SELLAMT, YEARID) SELECT n, 'F' || n, 1, 10, '2026' FROM seq"));
        db.exec(
            bench::sequence(n / 10) +
            QStringLiteral("INSERT INTO QBSP200 (FOLDER, TKTNO, TKTDTE, PO, PAYB, TTYPE, "
                           "INVNO, SELC) SELECT 'F' || n, '125' || n, %1, 10, 10, 'TKT', 0, '' "
                           "FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
        db.exec(bench::sequence(n / 10) +
                QStringLiteral("INSERT INTO QEL0008PO_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, "
                               "NETAMT, FOLDERNO, STATUS) SELECT n, 15, n, '2026-05-01', 77, 10, "
                               "'F' || n, 'GR' FROM seq"));
        db.exec(bench::sequence(n / 10) +
                QStringLiteral("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, ITEMNO, COMMAMT, "
                               "Status, YEARID) SELECT 0, '2026-05-01', 'F' || n, 1, 5, 'GR', "
                               "'2026' FROM seq"));
        db.exec(bench::sequence(n / 100) +
                QStringLiteral("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) SELECT n, "
                               "'H' || n, 77, 'P' FROM seq"));
        db.exec(bench::sequence(n / 10) +
                    QStringLiteral("INSERT INTO HOTE104 (RRID, SLNO, RBDate, Commitment, Booked, "
                                   "Balance, TYPE) SELECT 1 + n % (1 + ?), n, %1, 1000000, 0, "
                                   "1000000, 'Twin' FROM seq")
                        .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"),
                                             QStringLiteral("n % 360"))),
                {n / 100});
        t.commit();
    }
    bench::analyse(db);
}

// A year of n lines seeded for invoicing, its administrator, and the save context over both.
struct InvoicingYear {
    std::unique_ptr<bench::BenchCompany> company;
    core::RightHolder admin;
    TravelInvoiceContext context;
};

InvoicingYear invoicingYear(qint64 n) {
    InvoicingYear y{makeYear(n), {}, {}};
    y.admin = bench::benchAdministrator(*y.company);
    seedInvoicingYear(y.company->db, n);
    y.context.company = y.company->db;
    y.context.system = y.admin.system;
    y.context.year = year;
    y.context.userId = y.admin.uid;
    y.context.workingDate = QDate(2026, 6, 1);
    return y;
}

// Folder FB's 20 ticked lines, five tickets (each with its grid row) then hotels, for customer
// BenchCustomer on credit; `comonly` gives line i's commission-only flag.
template <typename Input>
void fillFolderInvoice(Input &in, const std::function<QString(int)> &comonly,
                       const QString &salesAccount) {
    in.folder.txtFolder = QStringLiteral("FB");
    in.folderNo = QStringLiteral("FB");
    in.openLines = 1;
    in.txtPartyCode = QString::number(BenchCustomer);
    in.DtpInvDate = QStringLiteral("01/Jun/2026");
    in.cmMode = 2;
    in.txtModeAmount = QStringLiteral("0.10");
    in.txtCreditAmount = QStringLiteral("3");
    for (int i = 0; i < 20; ++i) {
        InvoiceLine l;
        l.ticked = true;
        l.type = i < 5 ? QStringLiteral("Ticket") : QStringLiteral("Hotel");
        l.product = i < 5 ? QStringLiteral("1") : QStringLiteral("2");
        l.sell = QStringLiteral("100");
        l.buy = QStringLiteral("90");
        l.itemNo = QString::number(i + 1);
        l.slno = i + 1;
        l.comonly = comonly(i);
        l.salesAccount = salesAccount;
        l.supplier = QStringLiteral("77");
        in.lines.push_back(l);
        if (i < 5) {
            TicketGridRow t;
            t.bsp = QStringLiteral("1");
            t.ticketNo = QStringLiteral("999") + QString::number(i);
            t.ticketDate = QStringLiteral("01/Jun/2026");
            t.slno = i + 1;
            in.folder.tickets.push_back(t);
        }
    }
}

// Each iteration saves the invoice of folder FB again; untimed, the folder is set back to saved.
template <typename Save, typename Input>
void saveEachIteration(benchmark::State &state, const platform::Db &db, const Save &save,
                       const Input &in) {
    qint64 receiptNo = 8000000;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = 'FB'"));
        // Two receipts of the folder still open, for the invoice to take.
        db.exec(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                               "BALANCE, VRREF, YEARID) VALUES ('2026-05-01', ?, 1, ?, 2, -30, "
                               "-30, 'FB', '2026'), ('2026-05-02', ?, 1, ?, 2, -20, -20, 'FB', "
                               "'2026')"),
                {++receiptNo, BenchCustomer, ++receiptNo, BenchCustomer});
        state.ResumeTiming();
        save.save(in);
    }
    bench::labelLines(state);
}

void TravelInvoiceSaveLines(benchmark::State &state) {
    const InvoicingYear y = invoicingYear(state.range(0));
    const TravelInvoiceSave save(y.context);
    TravelInvoiceInput in;
    in.folder.statusText = QStringLiteral("Saved");
    in.cmbType = 0;
    fillFolderInvoice(
        in, [](int) { return QStringLiteral("N"); }, QStringLiteral("151"));
    in.folder.hotels.push_back({QStringLiteral("Twin"), QStringLiteral("77"), QStringLiteral("H1"),
                                QStringLiteral("Inventory"), QStringLiteral("P"), 6});
    for (int d = 0; d < 7; ++d)
        in.folder.nights.push_back({QStringLiteral("1"),
                                    QDate(2026, 6, 1).addDays(d).toString(u"dd/MMM/yyyy"),
                                    QStringLiteral("1")});
    saveEachIteration(state, y.company->db, save, in);
}

void PackageInvoiceSaveLines(benchmark::State &state) {
    const InvoicingYear y = invoicingYear(state.range(0));
    y.company->db.exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME, PMNACCODE, PGRCODE) "
                                      "VALUES (5, 'Package', 151, 5)"));
    const PackageInvoiceSave save(y.context);
    PackageInvoiceInput in;
    in.txtSellAmt = QStringLiteral("2000");
    in.txtDescription = QStringLiteral("Lakes week");
    fillFolderInvoice(
        in, [](int i) { return i % 4 == 3 ? QStringLiteral("D") : QStringLiteral("N"); },
        QString());
    saveEachIteration(state, y.company->db, save, in);
}

} // namespace

BENCHMARK(PackageInvoiceSaveLines)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(TravelInvoiceSaveLines)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(InvoiceCash)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(InvoiceBank)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(InvoiceCostVoucher)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
