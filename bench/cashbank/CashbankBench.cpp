// Cost of the voucher window's reads on SQLite companies:
//  - CandidateKey: one key typed in the code column (the in-form candidate list) among 100,000
//    parties (half customers, codes "1".."100000") and 2,000 nominal accounts;
//  - Recall: reading one cash receipt back (DisplayDetails) from a year of n lines;
//  - PostJournal: posting a journal of 20 lines (one of them on a customer) into a year of n lines;
//  - PostPettyCash: posting a petty cash voucher of 10 lines with VAT into a year of n lines.
//
//   cashbank_bench
//   cashbank_bench --benchmark_filter='^Recall/1000000(/|$)'

#include "accounts/cashbank/AccountCandidates.h"
#include "accounts/cashbank/CashVoucher.h"
#include "accounts/cashbank/JournalVoucher.h"
#include "accounts/cashbank/PettyCashVoucher.h"
#include "platform/Db.h"
#include "platform/Schema.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

using bench::year;

using Company = bench::BenchCompany;

std::unique_ptr<Company> makeCompany(const QString &name) {
    return bench::emptyCompany(year.yearId, name);
}

// 100,000 parties on the control accounts 2 and 3, 2,000 nominal accounts.
std::unique_ptr<Company> makeParties() {
    // Party n has code 1000 + n and the typed code n as text. Even n are customers on account 2,
    // as in makeYear, and odd n are the other kind on account 3.
    auto c = makeCompany(QStringLiteral("parties"));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(bench::sequence(100000) +
            "INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) "
            "SELECT 1000 + n, '' || n, 'Party ' || n, n % 2, 2 + n % 2 FROM seq");
    // Multiplying by 37 spreads the typed codes over 37 to 74000, inside the range of the party
    // codes. The keys typed in CandidateKey therefore fit accounts as well: 407, 444 and 481 all
    // begin with 4.
    db.exec(bench::sequence(2000) +
            "INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, "
            "NATYPE, CTRLACC) SELECT 99 + n, '' || (n * 37), 'Account ' || n, "
            "13, 'N', 'F' FROM seq");
    tx.commit();
    bench::analyse(c->db);
    return c;
}

// The four texts imitate a user typing 4567 one key at a time. The rounds cycle through them, so
// the reported time is an average over short texts with many possible matches and long ones with
// few.
void CandidateKey(benchmark::State &state) {
    auto company = makeParties();
    const QString typed[] = {QStringLiteral("4"), QStringLiteral("45"), QStringLiteral("456"),
                             QStringLiteral("4567")};
    size_t i = 0, found = 0;
    for (auto _ : state) {
        found += AccountCandidates::find(company->db, QStringLiteral("Customer"), typed[i++ % 4],
                                         false, true)
                     .size();
    }
    // Consumes the sum of the result sizes, so that the compiler cannot drop the lookups as
    // unused.
    benchmark::DoNotOptimize(found);
    state.SetLabel("100000 parties");
}

// n lines in cash receipts of two account lines each (the cash line counted among them), a third
// of them on customers with their party line.
std::unique_ptr<Company> makeYear(qint64 lines) {
    auto c = makeCompany(QStringLiteral("year%1").arg(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    // Customers get codes 1001 to 21000, the exact range that the party lines below draw from.
    db.exec(bench::sequence(20000) +
            "INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE) "
            "SELECT 1000 + n, 'C' || n, 'Customer ' || n, 0, 2 FROM seq");
    // Accounts get codes 100 to 2099, which covers 100 + n % 2000 in the voucher lines and the
    // codes the posting benchmarks use.
    db.exec(bench::sequence(2000) +
            "INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, "
            "NATYPE) SELECT 99 + n, 'A' || n, 'Account ' || n, 13, 'N' FROM seq");
    // Line n: voucher (n + 2) / 3; place 0 the cash line, 1 a customer, 2 an account.
    db.exec(bench::sequence(lines) +
            QStringLiteral(
                "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, "
                "DRAMT, CRAMT, NARR) SELECT %1, CASE n % 3 WHEN 2 THEN 2 ELSE 1 END, "
                "(n + 2) / 3, 1, 'B', CASE n % 3 WHEN 1 THEN 1 WHEN 2 THEN 2 ELSE 100 + n % 2000 "
                "END, 13, CASE n % 3 WHEN 1 THEN 21 ELSE 0 END, CASE n % 3 WHEN 1 THEN 0 ELSE "
                "10.5 END, 'bench' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    // Copies each customer line (account 2) to the party ledger, so it must follow the insert
    // above. Voucher number, type and SLNO are kept, which ties the two lines together. Voucher 1,
    // for example, debits cash 21 and credits customer and account 10.5 each; its party line
    // credits 10.5 to party 1002.
    db.exec("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
            "SELECT VRDATE, SLNO, VRNO, VRTYPE, 1001 + VRNO % 20000, 0, CRAMT FROM QEL0013_2026 "
            "WHERE NACCODE = 2");
    tx.commit();
    bench::analyse(c->db);
    return c;
}

void Recall(benchmark::State &state) {
    const qint64 lines = state.range(0);
    auto company = makeYear(lines);
    const qint64 vouchers = lines / 3;
    qint64 i = 0;
    for (auto _ : state) {
        // The stride of 7919 scatters the reads over the year instead of walking neighbouring
        // vouchers. With 3,333 vouchers the first three are 1, 1254 and 2507. Adding 1 after the
        // remainder keeps the number between 1 and vouchers. Two rows are expected although three
        // lines were stored, since the cash line is not one of the rows.
        auto v = DisplayDetails(company->db, year, 1 + (i++ * 7919) % vouchers, CashReceipt, false);
        if (!v || v->rows.size() != 2)
            state.SkipWithError("voucher not read whole");
    }
    state.SetLabel(QStringLiteral("%1 lines").arg(lines).toStdString());
}

// The year of n lines, with its number series, a box of ample cash and a VAT code.
std::unique_ptr<Company> makePostingYear(qint64 lines) {
    // Builds on makeYear and adds what posting needs. These few rows come after that function's
    // commit and analysis.
    auto c = makeYear(lines);
    const platform::Db &db = c->db;
    // The year row is inserted only when the query finds none, so an existing row is neither
    // doubled nor changed.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM QEL0001 WHERE YEARID = ?"), {year.yearId})
             .isValid())
        db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
                {year.yearId, year.start, year.end});
    // The box uses account 1, the cash account of the seeded receipts. Its balance equals the
    // opening amount that PostPettyCash enters, so the two must be changed together.
    db.exec(QStringLiteral("INSERT INTO QPCAS100 (PID, Pettycash, Type, NACCODE, PLimit, Balance) "
                           "VALUES ('PC1', 'Box', 60, 1, 0, 1000000000)"));
    // Account 150 is the one makeYear names 'Account 51' (99 + 51), so code and name must stay in
    // step.
    db.exec(QStringLiteral("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, "
                           "TAXACCCODE_PUR, TAXACNAME_PUR) VALUES (2, 'S', 'Standard', 17.5, 150, "
                           "'Account 51')"));
    return c;
}

// The entry is built once and posted in each round. It has to balance: ten debits of 12.50 make
// 125.00, and nine credits of 12.50 plus the customer's 12.50 make 125.00 as well.
void PostJournal(benchmark::State &state) {
    const qint64 lines = state.range(0);
    auto company = makePostingYear(lines);
    JournalEntry e;
    e.number = QStringLiteral("1");
    e.date = QDate(2026, 9, 1);
    for (int i = 0; i < 19; ++i) {
        // Steps of 53 give nineteen different accounts from 100 to 1054, all present in the seeded
        // chart.
        const QString code = QString::number(100 + i * 53);
        JournalRow r;
        r.code = r.naccode = r.own = code;
        r.narr = QStringLiteral("bench");
        (i < 10 ? r.debit : r.credit) = QStringLiteral("12.50");
        r.kind = QStringLiteral("0011");
        e.rows.push_back(r);
    }
    // A customer row carries two codes: naccode is the control account 2, and own is the party
    // itself, 1007 for the typed code C7. In the account rows above, both hold the same code.
    JournalRow customer;
    customer.code = QStringLiteral("C7");
    customer.credit = QStringLiteral("12.50");
    customer.naccode = QStringLiteral("2");
    customer.own = QStringLiteral("1007");
    customer.kind = QStringLiteral("0002");
    e.rows.push_back(customer);
    for (auto _ : state)
        SaveJournalTransaction(company->db, year, e);
    state.SetLabel(QStringLiteral("%1 lines").arg(lines).toStdString());
}

void PostPettyCash(benchmark::State &state) {
    const qint64 lines = state.range(0);
    auto company = makePostingYear(lines);
    PettyCashVoucher v;
    v.pid = QStringLiteral("PC1");
    v.boxAccount = 1;
    v.date = QDate(2026, 9, 1);
    v.opening = platform::Money::fromWhole(1000000000);
    // The ten accounts run from 200 to 479 in steps of 31. Odd places use tax code 2 at 17.5, the
    // rate stored by makePostingYear, and even places use code 1 at 0, so half of the lines carry
    // VAT.
    for (int i = 0; i < 10; ++i) {
        const QString code = QString::number(200 + i * 31);
        v.lines.push_back({code,
                           QStringLiteral("Account"),
                           QStringLiteral("bench"),
                           QStringLiteral("10.00"),
                           i % 2 ? QStringLiteral("2") : QStringLiteral("1"),
                           {},
                           QStringLiteral("13"),
                           i % 2 ? QStringLiteral("17.5") : QStringLiteral("0"),
                           code});
    }
    // Needs the finished lines, and stays outside the loop so that the timing covers the save
    // alone.
    v.vat = CalculateVAT(company->db, v.lines);
    for (auto _ : state)
        fnSavePettyash(company->db, year, v, 1, QDate(2026, 9, 1));
    state.SetLabel(QStringLiteral("%1 lines").arg(lines).toStdString());
}

} // namespace

BENCHMARK(PostJournal)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(PostPettyCash)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
// Takes no size argument because makeParties has a fixed size; CandidateKey must therefore not
// read state.range.
BENCHMARK(CandidateKey)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));
// Sizes are given one by one here so that this read is reported in microseconds.
BENCHMARK(Recall)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
