// Cost of the bank vouchers of the receipts and payments window on SQLite companies of n voucher
// lines (a tenth of them also open invoices of 20,000 customers, with their bills) and a cheque
// register of 100,000 rows:
//  - BankRecall: a bank receipt allocated over 10 invoices read back with its allocations and
//    its register row, as the window's recall does;
//  - BankDelete: the same receipt taken back whole (allocations, own items, lines, register row,
//    running rows) in one transaction; the receipt is posted again outside the timing.
//
//   bank_bench
//   bank_bench --benchmark_filter='^BankDelete/1000000(/|$)'

#include "accounts/cashbank/AgeingRecall.h"
#include "accounts/cashbank/BankAgeingPosting.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "cashbank/ReceiptYear.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

const core::YearContext &year = bench::receiptYear;
constexpr qint64 BenchCustomer = bench::receiptCustomer;
constexpr qint64 BenchBank = 150;
constexpr qint64 ChequesIn = 151;
const qint64 RegisterRows = bench::smokeOr<qint64>(100000, 1000);

std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines) {
    auto c = bench::makeReceiptYear(lines, QStringLiteral("bank"), 10, [](const platform::Db &db) {
        db.exec(QStringLiteral("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE, "
                               "BNKREPAIDCCODE) VALUES (?, ?, 0)"),
                {BenchBank, ChequesIn});
        // The register: received cheques of earlier receipts, numbered apart from the counter's.
        db.exec(bench::sequence(RegisterRows) +
                    QStringLiteral("INSERT INTO QEL0019 (CHQRIDATE, NBNKVRNO, VRTYPE, CHQNO, "
                                   "PRTYCODE, NACCODE, CHQAMT, PARTYTablType, BNKCODE, "
                                   "BNKCTRLCODE, PAYMTH, BDOCNO, YEARID, STATUS) SELECT "
                                   "%1, 500000 + n, "
                                   "3, 'C' || n, 1002 + n % 19999, ?, 10, '0002', ?, ?, 1, "
                                   "500000 + n, '2026', 'R' FROM seq")
                        .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"),
                                             QStringLiteral("n % 360"))),
                {ChequesIn, BenchBank, ChequesIn});
    });
    installBankAgeingPosting([] { return qint64(1); });
    return c;
}

// A customer's cheque of 0.10 allocated 0.01 to each of the customer's 10 invoices.
qint64 postReceipt(const platform::Db &db) {
    AgeingVoucher v;
    v.vrtype = BankReceipt;
    v.method = PayMethod::Bank;
    v.kind = PartyKind::Customer;
    v.date = QDate(2026, 6, 1);
    v.ref = QStringLiteral("R");
    v.prtycode = QString::number(BenchCustomer);
    v.amount = QStringLiteral("0.10");
    v.rows = openItems(db, AgeingSide::Receipt, PartyKind::Customer, BenchCustomer);
    for (AgeingGridRow &r : v.rows)
        r.alloc = QStringLiteral("0.01");
    v.billsTotal = QStringLiteral("0.10");
    v.bankDetails = {QStringLiteral("Bank"),
                     QString::number(ChequesIn),
                     QStringLiteral("13"),
                     QString::number(BenchBank),
                     0,
                     QStringLiteral("1"),
                     QStringLiteral("01/Jun/2026"),
                     QStringLiteral("Drawn"),
                     {},
                     {}};
    return saveAgeingVoucher(db, year, v, {1}).vrno;
}

void BankRecall(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    const qint64 no = postReceipt(company->db);
    size_t rows = 0;
    for (auto _ : state) {
        const auto v = recallAgeing(company->db, year, AgeingSide::Receipt, BankReceipt, no);
        const auto cheque = ChequeRegister::find(company->db, BankReceipt, no, year.yearId);
        if (!v || v->rows.size() != 10 || !cheque)
            state.SkipWithError("receipt not recalled whole");
        rows += v ? v->rows.size() : 0;
    }
    benchmark::DoNotOptimize(rows);
    bench::labelLines(state);
}

void BankDelete(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 no = postReceipt(company->db);
        state.ResumeTiming();
        VoucherReversal::reverse(company->db, year, BankReceipt, no);
    }
    bench::labelLines(state);
}

} // namespace

BENCHMARK(BankRecall)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(BankDelete)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
