// Eight clerks on eight connections receiving from one customer for one folder at once: cash and
// bank receipts allocated to the folder's invoices, and every tenth step a Delete Transaction of
// an earlier receipt. Counts what reaches the clerks and checks the books afterwards.
//
//   concurrent_bench                                   SQLite, 10 seconds
//   TARVIK_TEST_PG="host=... port=... user=... dbname=..." concurrent_bench    PostgreSQL too
//   CONCURRENT_BENCH_SECONDS=60 concurrent_bench       longer runs
//
// Counters: saves/s; deadlocks (raw "deadlock detected" text reaching a clerk: goal 0); retry
// (the plain "try again" message); refused (an invoice already paid by another clerk); errors
// (anything else: goal 0); unbalanced, runningRows, openItems (faults found in the books
// afterwards: goal 0).

#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/BankAgeingPosting.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "core/posting/Balances.h"
#include "core/posting/SaveLocks.h"
#include "platform/Db.h"
#include "platform/Messages.h"
#include "platform/Schema.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/SharedCompany.h"

#include <QCoreApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Money;

namespace {

using bench::year;
constexpr qint64 customer = 1001;
constexpr int clerks = 8;
constexpr int invoices = 400;
const QString folder = QStringLiteral("F1");

using Company = bench::SharedCompany;

std::unique_ptr<Company> makeCompany(bool postgres) {
    auto c = bench::sharedCompany(postgres, year.yearId);
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
            {year.yearId, year.start, year.end});
    // The bank account the bank receipts pay into.
    db.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, NATYPE) "
                           "VALUES (5, '5', 'Bank', 20, 'B')"));
    db.exec(QStringLiteral("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                           "PRTYCUSTORSUPP, NACCODE) VALUES (?, 'C1', 'Alba', 0, 2)"),
            {customer});
    db.exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID, PRTYCODE, Receipt) "
                           "VALUES (?, 0, ?, 'Not Paid')"),
            {folder, customer});
    for (int i = 1; i <= invoices; ++i) {
        const qint64 no = 5000 + i;
        db.exec(QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                               "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) VALUES (?, 1, ?, "
                               "10, ?, 2, 100, ?, 100, ?, '2026', ?)"),
                {year.start.addDays(i % 300), no, customer, no, folder, folder});
        db.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, NETAMT, "
                               "SRECURING, YEARID) VALUES (?, 10, ?, ?, 100, 100, '2026')"),
                {no, QString::number(no), customer});
        db.exec(QStringLiteral("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, BALANCE, INVOICENO, "
                               "YEARID) VALUES (?, 100, 100, ?, '2026')"),
                {folder, QString::number(no)});
    }
    // The customer's invoices as opening debits of the party, so its running row starts right.
    core::RewriteRunningRow(db, year, core::PartyLedger, customer);
    tx.commit();
    return c;
}

struct Tally : bench::ClerkTally {
    std::atomic<qint64> refused{0};
};

// A receipt of 1 to 3 of the folder's first open invoices, 10.00 each, so that the clerks meet on
// the same invoices.
AgeingVoucher receipt(const platform::Db &db, bool bank, std::mt19937 &random) {
    AgeingVoucher v;
    v.method = bank ? PayMethod::Bank : PayMethod::Cash;
    v.vrtype = typeOf(AgeingSide::Receipt, v.method);
    v.kind = PartyKind::Customer;
    v.date = QDate(2026, 6, 1);
    v.ref = folder;
    v.folderNo = folder;
    v.name = QStringLiteral("Alba");
    v.prtycode = QString::number(customer);
    v.rows = openItems(db, AgeingSide::Receipt, PartyKind::Customer, customer, folder);
    const size_t paid = std::min<size_t>(v.rows.size(), 1 + random() % 3);
    for (size_t i = 0; i < paid; ++i)
        v.rows[i].alloc = QStringLiteral("10.00");
    v.billsTotal = allocatedTotal(v.rows).toString(2);
    v.amount = (allocatedTotal(v.rows) + Money::fromWhole(5)).toString(2);
    if (bank) {
        v.bankDetails.bank = QStringLiteral("Bank");
        v.bankDetails.ctrlId = QStringLiteral("0");
        v.bankDetails.grpId = QStringLiteral("20");
        v.bankDetails.naccode = QStringLiteral("5");
        v.bankDetails.method = 1;
        v.bankDetails.ncRef = QStringLiteral("BACS");
        v.bankDetails.ncDate = QStringLiteral("01/Jun/2026");
    }
    return v;
}

void clerk(const Company &company, int n, std::chrono::steady_clock::time_point until,
           Tally &tally) {
    platform::Db db = company.open(QStringLiteral("clerk%1").arg(n));
    std::mt19937 random(unsigned(n) * 7919u);
    std::vector<std::pair<int, qint64>> mine;
    auto count = [&](const QString &message) {
        if (message.contains(QStringLiteral("deadlock detected")))
            ++tally.deadlocks;
        else if (message == core::ConcurrentSaveError().message())
            ++tally.retry;
        else if (message.contains(QStringLiteral("open; nothing was saved")))
            ++tally.refused;
        else
            tally.error(message);
    };
    while (std::chrono::steady_clock::now() < until) {
        if (random() % 10 == 0 && !mine.empty()) {
            const auto [vrtype, vrno] = mine.back();
            mine.pop_back();
            const DeletionOutcome out = TransactionDeletion::run(
                db, {vrtype, vrno, QStringLiteral("2026"), QString::number(vrno)}, n,
                QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
            if (out.deleted)
                ++tally.deletions;
            else
                count(out.message);
            continue;
        }
        try {
            const AgeingVoucher v = receipt(db, random() % 2, random);
            const AgeingSaveResult r = saveAgeingVoucher(db, year, v, {qint64(n)});
            if (r.posted) {
                ++tally.saves;
                mine.emplace_back(v.vrtype, r.vrno);
            }
        } catch (const platform::UserError &e) {
            count(e.message());
        }
    }
    db.close();
}

// Faults left in the books: vouchers whose lines do not balance, running rows that differ from
// their lines, invoices whose open item, Invoice.BALANCE and SRECURING disagree or go below 0.
void checkBooks(benchmark::State &state, const platform::Db &db) {
    state.counters["unbalanced"] = double(platform::toInteger(db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT VRTYPE, VRNO FROM QEL0013_2026 GROUP BY VRTYPE, VRNO "
        "HAVING ROUND(SUM(DRAMT) - SUM(CRAMT), 2) <> 0) X"))));
    int running = 0;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT NACCODE, DRAMT, CRAMT FROM QEL0014 WHERE BDATE = ?"),
                 {year.end}))
        running += r.money(QStringLiteral("DRAMT")) !=
                       core::TotalDebit(db, year, r.integer(QStringLiteral("NACCODE")),
                                        core::NominalLedger) ||
                   r.money(QStringLiteral("CRAMT")) !=
                       core::TotalCredit(db, year, r.integer(QStringLiteral("NACCODE")),
                                         core::NominalLedger);
    const auto party =
        db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND BDATE = ?"),
               {customer, year.end});
    running += !party ||
               party->money(QStringLiteral("DRAMT")) !=
                   core::TotalDebit(db, year, customer, core::PartyLedger) ||
               party->money(QStringLiteral("CRAMT")) !=
                   core::TotalCredit(db, year, customer, core::PartyLedger);
    state.counters["runningRows"] = running;
    state.counters["openItems"] = double(platform::toInteger(db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM TACR T INNER JOIN Invoice I ON I.INVOICENO = T.VRNO "
        "INNER JOIN BillDetails B ON B.TRANID = T.VRNO WHERE "
        "T.VRTYPE = 10 AND (T.BALANCE < 0 OR T.BALANCE <> I.BALANCE OR T.BALANCE <> B.SRECURING "
        "OR T.BALANCE <> T.AMOUNT - COALESCE((SELECT SUM(Q.AGEAMT) FROM QEL0024 Q WHERE "
        "Q.TRANID = T.VRNO), 0))"))));
}

void EightClerks(benchmark::State &state, bool postgres) {
    if (!bench::serverAvailable(state, postgres))
        return;
    const int seconds = bench::clerkSeconds();
    platform::ScriptedResponder responder; // a concurrent-update message box answers itself
    installBankAgeingPosting({});
    const auto company = makeCompany(postgres);
    Tally tally;
    bench::runClerks(state, clerks, seconds, [&](int n, auto until) {
        clerk(*company, n, until, tally);
    });
    tally.report(state, seconds);
    state.counters["refused"] = double(tally.refused);
    checkBooks(state, company->db);
}

} // namespace

TARVIK_CLERKS_BENCH(EightClerks);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
