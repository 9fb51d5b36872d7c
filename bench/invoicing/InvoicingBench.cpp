// Cost of what an invoice save posts besides the sale, on SQLite companies of n voucher lines (a
// tenth of them also open invoices of 20,000 customers):
//  - InvoiceCash: a cash payment taken at invoicing (numbers, voucher, open item, folder, log);
//  - InvoiceBank: the same by Bacs, with its cheque register row;
//  - InvoiceCostVoucher: the cost voucher of a 20-line invoice (cost, commission and BSP lines).
// Each runs in its own transaction, as inside the invoice save.
//
//   invoicing_bench
//   invoicing_bench --benchmark_filter='InvoiceCash/1000000(/|$)'

#include "cashbank/ReceiptYear.h"
#include "travel/invoicing/CostVoucher.h"
#include "travel/invoicing/InvoicePayment.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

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
        drawReceiptNumbers(db, year, PaymentMode::Cash, r);
        platform::Transaction t(db);
        InvoicePayment::SaveCashDetails(db, year, r);
        t.commit();
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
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
        drawReceiptNumbers(db, year, PaymentMode::Bank, r);
        platform::Transaction t(db);
        InvoicePayment::SaveBankDetails(db, year, r, bank);
        t.commit();
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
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
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(InvoiceCash)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(InvoiceBank)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(InvoiceCostVoucher)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
