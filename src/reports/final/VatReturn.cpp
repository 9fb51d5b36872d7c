/*
 * Works out the VAT return and the printed VAT statement of a period from the year's VAT register
 * and the balance of the net-VAT account. computeVatReturn takes the opening first, then fills the
 * boxes from database totals or document by document, and last derives the net and the formula
 * text. vatStatementPrint uses the same account and opening but takes its sums from vatViewTotals
 * and passes them on as report parameters. An unset account only raises a flag in the return,
 * which goes on with a zero opening, while the print refuses. Balances are debit less credit, so a
 * positive opening is receivable and lowers the net payable.
 */
#include "reports/final/VatReturn.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/VatRegister.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "reports/engine/FormulaText.h"

#include <array>
#include <optional>
#include <utility>

namespace tarvik::reports::final {

using platform::Db;
using platform::Money;

namespace {

// Register boxes are used as indexes into r.boxes and formulaTerms, so both enums must run in
// step. Only the last members are compared here; the order of those before them has to be kept by
// hand.
static_assert(int(VatBox::F) == int(core::VatReturnBox::PettyCash),
              "the return's boxes are the register's, in the same order");

// The formula terms of boxes b) to e2); petty cash has none.
constexpr const char *formulaTerms[VatBoxCount] = {" +(b)",  " +(b2)", " -(c)",  " -(c2)", " -(d)",
                                                   " -(d2)", " +(e)",  " +(e2)", nullptr};

// A box caption's running figure: each row is added to the figure as the caption shows it,
// rounded to the cent, so the sum is kept as a number and written out once.
class CaptionTotal {
public:
    explicit CaptionTotal(const QString &caption) : shown_(Money::parse(caption)) {}
    // Rounding after each addition can give another figure than rounding the sum: 0.004 added
    // three times stays 0.00, where 0.012 rounded once would be 0.01.
    void add(Money value) { shown_ = (shown_ + value).rounded(2); }
    QString text() const { return shown_.toString(2); }

private:
    Money shown_;
};

// An empty caption means the box had no documents. A zero or negative figure counts the same way
// here, so its term stays out of the formula.
bool captionAboveZero(const QString &caption) {
    return !caption.isEmpty() && Money::parse(caption) > Money();
}

// The sign is dropped because the label beside the figure already says receivable or payable.
QString sizeText(Money m) {
    return m.abs().toString(2);
}

} // namespace

// Callers must tell three results apart: no settings row, a row without a usable account, and a
// set account. Only the second is reported as not set.
NetVatAccount readNetVatAccount(const Db &db) {
    NetVatAccount a;
    const auto row = db.row(QStringLiteral("SELECT NetvatNACCODE, NetvatNANAME FROM File"));
    if (!row)
        return a;
    a.rowFound = true;
    a.code = row->integer(QStringLiteral("NetvatNACCODE"));
    a.set = a.code != 0 && !row->text(QStringLiteral("NetvatNANAME")).trimmed().isEmpty();
    // Zeroed so that netVatOpening's test for 0 also covers a row that has a code but a blank
    // name.
    if (!a.set)
        a.code = 0;
    return a;
}

Money netVatOpening(const Db &db, const core::YearContext &year, qint64 code, const QDate &from) {
    if (code == 0)
        return {};
    // The period's own postings never fall into its opening, whatever the report end date.
    core::YearContext before = year;
    // For a period from 1 April the balance runs to 31 March. The change is made on a copy, so the
    // caller's report end date stays as it was.
    before.reportTo = from.addDays(-1);
    return core::TotalDebit(db, before, code, core::NominalLedger) -
           core::TotalCredit(db, before, code, core::NominalLedger);
}

VatReturn computeVatReturn(const Db &db, const core::YearContext &year, const QDate &from,
                           const QDate &to, const std::function<void()> &step) {
    VatReturn r;
    const auto tick = [&step] {
        if (step)
            step();
    };

    // If reading the account or its balance fails, the opening stays zero and row a) drops out of
    // both the net and the formula.
    try {
        const NetVatAccount account = readNetVatAccount(db);
        r.netVatNotSet = account.rowFound && !account.set;
        r.openingBalance = netVatOpening(db, year, account.code, from);
    } catch (const platform::UserError &e) {
        // Said by the window; the boxes are still worked out.
        r.openingError = e.message();
    }
    // The term's sign is its effect on the net payable, hence minus for a receivable. A zero
    // opening takes neither branch and leaves label, caption and formula empty.
    if (r.openingBalance > Money()) {
        r.openingLabel = QStringLiteral("   Opening VAT amount receivable ");
        r.openingCaption = sizeText(r.openingBalance);
        r.formula = QStringLiteral("-(a)");
    } else if (r.openingBalance < Money()) {
        r.openingLabel = QStringLiteral("   Opening VAT amount payable ");
        r.openingCaption = sizeText(r.openingBalance);
        r.formula = QStringLiteral("+(a)");
    }

    tick();
    // The boxes are totalled in the database; the documents are read one by one only where a
    // negative one makes a caption depend on their order.
    core::VatRegisterTotals totals;
    if (const auto boxes = core::vatRegisterBoxTotals(db, year, from, to)) {
        tick();
        for (size_t box = 0; box < boxes->boxes.size(); ++box) {
            const core::VatBoxTotals &b = boxes->boxes[box];
            // A box without documents keeps its empty captions, which is not the same as a box
            // whose documents cancel out to zero.
            if (!b.any)
                continue;
            r.boxes[box].amount = b.shownAmount.toString(2);
            r.boxes[box].vat = b.shownTax.toString(2);
        }
        totals = boxes->totals;
    } else {
        // One row per registered document, in date order: each is added to its box's captions as
        // they show it, and with its sign to its side's totals.
        std::array<std::optional<std::pair<CaptionTotal, CaptionTotal>>, VatBoxCount> shown;
        for (const core::VatRegisterDocument &d : core::vatRegisterDocuments(db, year, from, to)) {
            tick();
            const size_t box = size_t(d.kind.box);
            // The pair is made on a box's first document, so an untouched box ends with empty
            // captions, as in the branch above.
            if (!shown[box])
                shown[box].emplace(QString(), QString());
            shown[box]->first.add(d.amount);
            shown[box]->second.add(d.tax);
            // The side totals take the amounts as posted, not the captions' rounded sums, so the
            // net can differ slightly from what the shown boxes add up to.
            totals.add(d.kind, d.amount, d.tax);
        }
        for (size_t box = 0; box < shown.size(); ++box)
            if (shown[box]) {
                r.boxes[box].amount = shown[box]->first.text();
                r.boxes[box].vat = shown[box]->second.text();
            }
    }
    r.outputNet = totals.outputNet;
    r.outputVat = totals.outputVat;
    r.inputNet = totals.inputNet;
    r.inputVat = totals.inputVat;

    // The opening enters as shown: payable adds, receivable takes off.
    const Money shownOpening = Money::parse(r.openingCaption);
    // With output VAT 500 and input VAT 300, a receivable opening of 50 gives 500 - 300 - 50 =
    // 150, and a payable opening of 50 gives 250.
    r.net = r.outputVat - r.inputVat + (r.openingBalance < Money() ? shownOpening : -shownOpening);
    if (r.net < Money()) {
        r.netLabel = QStringLiteral("   Net VAT amount receivable ");
        r.netCaption = sizeText(r.net);
    } else if (r.net > Money()) {
        r.netLabel = QStringLiteral("   Net VAT amount payable ");
        r.netCaption = sizeText(r.net);
    }
    // The null term of petty cash must be tested first. A receivable opening with VAT in B and D
    // gives "-(a) +(b) -(d)".
    for (int b = 0; b < VatBoxCount; ++b)
        if (formulaTerms[b] && captionAboveZero(r.boxes[size_t(b)].vat))
            r.formula += QLatin1String(formulaTerms[b]);
    return r;
}

namespace {

// Both values go in with one arg call, so a percent sign inside the value is not taken for a
// placeholder.
QString parameter(const char *name, const QString &value) {
    return QStringLiteral(" %1; %2 ;true").arg(QLatin1String(name), value);
}

// A receivable opening with a positive net gives "D) Net Vat Payable A-(B-C):"; without an opening
// the letter A is left out.
QString netVatText(Money balance, Money net) {
    const char *a = balance > Money() ? "A-" : balance < Money() ? "A+" : "";
    const QString formula = QStringLiteral("%1(B-C)").arg(QLatin1String(a));
    if (net > Money())
        return QStringLiteral("D) Net Vat Payable %1:").arg(formula);
    if (net < Money())
        // Without an opening the statement's own text has no colon.
        return balance.isZero() ? QStringLiteral("D) Net Vat Receivable (B-C)")
                                : QStringLiteral("D) Net Vat Receivable %1:").arg(formula);
    return QStringLiteral("D) Net Vat %1:").arg(formula);
}

} // namespace

VatViewTotals vatViewTotals(const Db &db, const core::YearContext &year, const QDate &from,
                            const QDate &to) {
    const core::VatRegisterTotals t = core::vatRegisterTotals(db, year, from, to);
    // The order is positional and the four values share one type, so a swap would still compile:
    // VAT comes before net on each side.
    return {t.outputVat, t.outputNet, t.inputVat, t.inputNet};
}

VatStatementPrint vatStatementPrint(const Db &db, const core::YearContext &year, const QDate &from,
                                    const QDate &to) {
    VatStatementPrint p;
    const NetVatAccount account = readNetVatAccount(db);
    // A missing settings row is not refused: its code is 0, so the statement prints with a zero
    // opening.
    if (account.rowFound && !account.set) {
        p.refusal = VatStatementPrint::Refusal::NetVatNotSet;
        return p;
    }
    // Unlike in computeVatReturn, an error raised while reading the opening is not caught here and
    // reaches the caller.
    const Money balance = netVatOpening(db, year, account.code, from);

    const VatViewTotals totals = vatViewTotals(db, year, from, to);
    const Money &outputVat = totals.outputVat, &outputNet = totals.outputNet,
                &inputVat = totals.inputVat, &inputNet = totals.inputNet;
    const QString view = year.table(QStringLiteral("Vat_"));
    using engine::FormulaText;
    // Selects the rows dated within the period, plus those whose MODE is 'H' whatever their date.
    p.request.selectionFormula =
        FormulaText()
            .dateRange(FormulaText::field(view, QStringLiteral("BDATE")), from, to)
            .text() +
        QStringLiteral(" or ") + FormulaText::field(view, QStringLiteral("MODE")) +
        QStringLiteral("='H'");
    // Subtracting the signed balance serves both directions: 500 - 300 - 50 = 150 for a receivable
    // opening, 500 - 300 + 50 = 250 for a payable one.
    const Money net = outputVat - inputVat - balance;
    const QString openingText = balance > Money()   ? QStringLiteral("A) Vat Receivable (Opening)")
                                : balance < Money() ? QStringLiteral("A) Vat Payable (Opening)")
                                                    : QStringLiteral("A) Vat (Opening)");
    // The opening and net amounts go out without a sign, since their texts name the direction; the
    // output and input sums keep theirs.
    auto &f = p.request.parameterFields;
    f[0] = parameter("Header", QStringLiteral("VAT REPORT"));
    f[1] = parameter("DFrom", platform::dates::toDisplay(from));
    f[2] = parameter("DTo", platform::dates::toDisplay(to));
    f[3] = parameter("OpeingText", openingText);
    f[4] = parameter("OpeingAmt", sizeText(balance));
    f[5] = parameter("NetvatText", netVatText(balance, net));
    f[6] = parameter("NetvatAmt", sizeText(net));
    f[7] = parameter("OutputAmt", outputVat.toString(2));
    f[8] = parameter("InputAmt", inputVat.toString(2));
    f[9] = parameter("OutputAmtINV", outputNet.toString(2));
    f[10] = parameter("InputAmtINV", inputNet.toString(2));
    p.request.fileName = QStringLiteral("VATStmt_%1.rpt").arg(year.yearId);
    return p;
}

} // namespace tarvik::reports::final
