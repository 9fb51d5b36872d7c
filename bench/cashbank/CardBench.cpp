// Cost of card payments on SQLite companies of n voucher lines, with n / 10 saved card payments
// (TCUSTCARD) and as many open items of 20,000 customers:
//  - CardReceiptSave: a card receipt saved by the card store (its TCUSTCARD row, the card voucher
//    with clearing and commission lines, the customer's open item) in one transaction;
//  - CardDisplay: the saved card payment of one travel invoice read into the card dialog.
//
//   card_bench
//   card_bench --benchmark_filter='^CardReceiptSave/1000000(/|$)'

#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/ClassCredit.h"
#include "cashbank/ReceiptYear.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

using bench::year;
// The seeded card payments go to parties 1002 to 21000 (1002 + n % 19999), so this customer starts
// with no saved card payment.
constexpr qint64 BenchCustomer = 1001;

// Stands in for the card window with a map from control name to text. An unset control reads as an
// empty string, and showModal returns at once, so a benchmark never waits for input.
class BenchDialog : public CardEntryDialog {
public:
    QString fieldText(const QString &control) const override { return fields.value(control); }
    void setFieldText(const QString &control, const QString &text) override {
        fields[control] = text;
    }
    void showModal() override {}
    QMap<QString, QString> fields;
};

std::unique_ptr<bench::BenchCompany> makeYear(qint64 lines) {
    auto c = bench::openBenchCompany(year, QStringLiteral("card%1").arg(lines));
    const platform::Db &db = c->db;
    // One transaction covers the bulk rows, because SQLite would otherwise commit each statement
    // by itself. It is committed before the card type and processor are saved through their own
    // functions.
    platform::Transaction tx(db);
    bench::addBenchChart(db, QStringLiteral("13"), QStringLiteral("Debtors"));
    db.exec(bench::sequence(lines) +
            QStringLiteral(
                "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, "
                "DRAMT, CRAMT, NARR) SELECT %1, "
                "0, (n + 1) / 2, 50, 'B', CASE n % 2 WHEN 0 THEN 2 ELSE 100 + n % 2000 END, "
                "13, CASE n % 2 WHEN 0 THEN 0 ELSE 10.5 END, CASE n % 2 WHEN 0 THEN 10.5 ELSE 0 "
                "END, '' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    // INVOICENO runs from 1 to lines / 10 without repeats, with VRTYPE 10; CardDisplay relies on
    // both to find its payment. Each total is the amount plus commission: 100 + 2.5 = 102.5.
    db.exec(bench::sequence(lines / 10) +
            QStringLiteral(
                "INSERT INTO TCUSTCARD (CARDNO, CARDNAME, CARDDATE, PRTYCODE, CARDID, AMOUNT, "
                "COMMISSION, TOTAL, INVOICENO, VRTYPE, CREDITNO, CREDITVRTYPE, RECONCILED, "
                "YEARID) SELECT 1 + n % 5, 'PDQ', %1, 1002 + n % 19999, 1, 100, 2.5, 102.5, "
                "n, 10, n, 50, 'N', '2026' FROM seq")
                .arg(bench::dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    bench::addOpenInvoices(db, lines / 10);
    // Card voucher numbers run on after the saved ones.
    db.exec(QStringLiteral("UPDATE QEL0001 SET CREDITCARDNO = ?"), {lines});
    tx.commit();
    saveCardType(db, {0, QStringLiteral("Visa")});
    CardProcessor p;
    p.pdId = QStringLiteral("PDQ1");
    p.naccodeAc = QStringLiteral("100");
    p.naccodeCom = QStringLiteral("101");
    p.cards.push_back(
        {1, QStringLiteral("Visa"), {}, {}, QStringLiteral("2.5"), {}, QStringLiteral("Y")});
    saveCardProcessor(db, p);
    // Runs last so that the analysis also covers the card type and processor rows.
    bench::analyse(db);
    return c;
}

// The dialog and the receipt context are filled once, outside the timing; each round then saves
// the same receipt again. Nothing is taken back between rounds, so the company grows while the
// benchmark runs.
void CardReceiptSave(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    BenchDialog dialog;
    // The amounts must agree with each other: 2.5 per cent of 1.00 is 0.025, entered as 0.03,
    // which gives the total of 1.03.
    dialog.fields = {{"txtCardName", "PDQ1"},
                     {"txtCardNo", "1"},
                     {"txtDate", "01/Jun/2026"},
                     {"txtPRTYCODE", QString::number(BenchCustomer)},
                     {"txtCustomer", "Customer 1"},
                     {"txtCardType", "Visa"},
                     {"txtCardId", "1"},
                     {"txtCardNumber", "4111111111111234"},
                     {"txtAmount", "1.00"},
                     {"txtCommission", "0.03"},
                     {"txtTotal", "1.03"},
                     {"txtInvoiceType", "50"},
                     {"txtPosting", "Y"}};
    ClassCredit &cards = ClassCredit::instance();
    cards.bindDialog(&dialog);
    cards.addEntry(0);
    CardSaveContext ctx;
    ctx.accountKindPanel = QStringLiteral("Customer");
    // The single grid row takes the whole 1.00 of txtAmount, so no part of the receipt is left
    // unallocated.
    AgeingGridRow row;
    row.invNo = QStringLiteral("5");
    row.invDate = QStringLiteral("06/Apr/2026");
    row.alloc = QStringLiteral("1.00");
    row.vrType = QStringLiteral("10");
    ctx.receiptRows = {row};
    for (auto _ : state) {
        if (cards
                .fnSaveCustomerCardDetails(company->db, year, {}, {}, platform::Money(), {},
                                           ctx.accountKindPanel, ctx)
                .empty())
            state.SkipWithError("not saved");
    }
    // ClassCredit is a shared instance that outlives this function, while the dialog is a local,
    // so the binding is dropped before the dialog goes. SkipWithError ends the loop without
    // leaving the function, so this line is reached after a failure too.
    cards.bindDialog(nullptr);
    bench::labelLines(state);
}

void CardDisplay(benchmark::State &state) {
    auto company = makeYear(state.range(0));
    BenchDialog dialog;
    ClassCredit &cards = ClassCredit::instance();
    cards.bindDialog(&dialog);
    // Picks the middle of the seeded payments: 1,000,000 lines give invoices 1 to 100,000, and
    // this reads 50,000. The 10 passed below matches their VRTYPE.
    const qint64 invoice = state.range(0) / 20;
    for (auto _ : state) {
        if (!cards.fnFillCollection(company->db, invoice, 10))
            state.SkipWithError("not found");
    }
    cards.bindDialog(nullptr);
    bench::labelLines(state);
}

} // namespace

// To reach the minimum time the library may call a benchmark function several times with growing
// round counts. Each call builds a fresh company before its timed loop, so set-up lengthens the
// run but not the result.
BENCHMARK(CardReceiptSave)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));
BENCHMARK(CardDisplay)->Apply(bench::atBothSizes)->MinTime(bench::minTime(2.0));

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks(argc, argv);
}
