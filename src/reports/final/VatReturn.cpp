#include "reports/final/VatReturn.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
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

// Where a box's figures come from and how they enter the net VAT.
struct BoxSource {
    const char *lines;
    const char *header;
    const char *amount;
    const char *rate;
    const char *key;  // joins the lines to their header
    const char *date; // the header's date
    bool document;    // lines carry their VRTYPE (not petty cash)
    bool skipBspBills;
    bool output;
    bool minus;
};

constexpr BoxSource boxSources[VatBoxCount] = {
    {"QEL0009SA_", "QEL0008SA_", "AMT", "TAXPER", "TRANID", "BDATE", true, false, true, false},
    {"QMANSAD_", "QMANSAH_", "RATE", "TAXPER", "TRANID", "BDATE", true, false, true, false},
    {"QEL0009PU_", "QEL0008PU_", "AMT", "TAXPER", "TRANID", "BDATE", true, false, false, false},
    {"QMANPUD_", "QMANPUH_", "AMT", "TAXPER", "TRANID", "BDATE", true, true, false, false},
    {"QEL0009SR_", "QEL0008SR_", "AMT", "TAXPER", "TRANID", "BDATE", true, false, true, true},
    {"QMANSRD_", "QMANSRH_", "RATE", "TAXPER", "TRANID", "BDATE", true, false, true, true},
    {"QEL0009PR_", "QEL0008PR_", "AMT", "TAXPER", "TRANID", "BDATE", true, false, false, true},
    {"QMANPRD_", "QMANPRH_", "AMT", "TAXPER", "TRANID", "BDATE", true, false, false, true},
    {"QPCAS201_", "QPCAS200_", "Net", "TaxRate", "DocNo", "PDate", false, false, false, false},
};

// Service invoices are sales of box b) too, after the stock sales.
constexpr BoxSource serviceInvoices = {"QEL0009SINV_", "QEL0008SINV_", "AMT", "TAXPER", "TRANID",
                                       "VRDATE",       true,           false, true,     false};

// The formula terms of boxes b) to e2); petty cash has none.
constexpr const char *formulaTerms[VatBoxCount] = {" +(b)",  " +(b2)", " -(c)",  " -(c2)", " -(d)",
                                                   " -(d2)", " +(e)",  " +(e2)", nullptr};

QString boxStatement(const core::YearContext &year, const BoxSource &s) {
    const QString L = QStringLiteral("L"), H = QStringLiteral("H");
    const QString key = QString::fromLatin1(s.key), rate = QString::fromLatin1(s.rate),
                  date = QString::fromLatin1(s.date);
    QStringList groups{L + u'.' + key};
    if (s.document)
        groups << QStringLiteral("L.VRTYPE");
    groups << L + u'.' + rate << QStringLiteral("L.TAXNO") << H + u'.' + date;
    QString where;
    if (s.skipBspBills)
        where = QStringLiteral("L.VRTYPE <> 59 AND ");
    where += QStringLiteral("H.%1 >= ? AND H.%1 <= ?").arg(date);
    return QStringLiteral(
               "SELECT L.%1 AS DOCKEY, L.%2 AS LINERATE, %3 AS GtAmt "
               "FROM %4 L INNER JOIN QEL0012 T ON L.TAXNO = T.TAXNO AND L.%2 = T.TAXRATE "
               "INNER JOIN %5 H ON L.%1 = H.%1 WHERE %6 GROUP BY %7 ORDER BY %7")
        .arg(key, rate, core::unitsSum(QStringLiteral("L.") + QString::fromLatin1(s.amount)),
             year.table(QString::fromLatin1(s.lines)), year.table(QString::fromLatin1(s.header)),
             where, groups.join(QStringLiteral(", ")));
}

// A box caption's running figure: each row is added to the figure as the caption shows it,
// rounded to the cent, so the sum is kept as a number and written out once.
class CaptionTotal {
public:
    explicit CaptionTotal(const QString &caption) : shown_(Money::parse(caption)) {}
    void add(Money value) { shown_ = (shown_ + value).rounded(2); }
    QString text() const { return shown_.toString(2); }

private:
    Money shown_;
};

bool captionAboveZero(const QString &caption) {
    return !caption.isEmpty() && Money::parse(caption) > Money();
}

QString sizeText(Money m) {
    return m.abs().toString(2);
}

// Nominal bank receipts and payments carry their VAT in the register alone: a receipt counts
// with the manual sales of box b2), a payment with the manual purchases of c2), each at the VAT
// it posted.
void addBankVat(const Db &db, const core::YearContext &year, const QDate &from, const QDate &to,
                VatReturn &r, const std::function<void()> &tick) {
    std::array<std::optional<std::pair<CaptionTotal, CaptionTotal>>, VatBoxCount> totals;
    db.forEach(QStringLiteral("SELECT VRTYPE, AMOUNT, TAX FROM %1 WHERE VRTYPE IN (?, ?) AND "
                              "TDATE >= ? AND TDATE <= ? ORDER BY TDATE, VRTYPE, VRNO")
                   .arg(year.table(QStringLiteral("TAXTAB_"))),
               {BankReceiptType, BankPaymentType, platform::dates::toVariant(from),
                platform::dates::toVariant(to)},
               [&](const platform::Row &row) {
                   tick();
                   const bool receipt = row.integer(QStringLiteral("VRTYPE")) == BankReceiptType;
                   const size_t box = size_t(receipt ? VatBox::B2 : VatBox::C2);
                   if (!totals[box])
                       totals[box].emplace(r.boxes[box].amount, r.boxes[box].vat);
                   const Money amount = row.money(QStringLiteral("AMOUNT"));
                   const Money tax = row.money(QStringLiteral("TAX"));
                   (receipt ? r.outputNet : r.inputNet) += amount;
                   (receipt ? r.outputVat : r.inputVat) += tax;
                   totals[box]->first.add(amount);
                   totals[box]->second.add(tax);
                   return true;
               });
    for (size_t box = 0; box < totals.size(); ++box)
        if (totals[box]) {
            r.boxes[box].amount = totals[box]->first.text();
            r.boxes[box].vat = totals[box]->second.text();
        }
}

} // namespace

NetVatAccount readNetVatAccount(const Db &db) {
    NetVatAccount a;
    const auto row = db.row(QStringLiteral("SELECT NetvatNACCODE, NetvatNANAME FROM File"));
    if (!row)
        return a;
    a.rowFound = true;
    a.code = row->integer(QStringLiteral("NetvatNACCODE"));
    a.set = a.code != 0 && !row->text(QStringLiteral("NetvatNANAME")).trimmed().isEmpty();
    if (!a.set)
        a.code = 0;
    return a;
}

Money netVatOpening(const Db &db, const core::YearContext &year, qint64 code, const QDate &from) {
    if (code == 0)
        return {};
    // The period's own postings never fall into its opening, whatever the report end date.
    core::YearContext before = year;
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

    try {
        const NetVatAccount account = readNetVatAccount(db);
        r.netVatNotSet = account.rowFound && !account.set;
        r.openingBalance = netVatOpening(db, year, account.code, from);
    } catch (const platform::UserError &e) {
        // Said by the window; the boxes are still worked out.
        r.openingError = e.message();
    }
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
    const auto addBox = [&](VatBox box, const BoxSource &s) {
        VatBoxCaptions &c = r.boxes[size_t(box)];
        Money &netTotal = s.output ? r.outputNet : r.inputNet;
        Money &vatTotal = s.output ? r.outputVat : r.inputVat;
        bool any = false;
        CaptionTotal shownAmount(c.amount), shownVat(c.vat);
        db.forEach(boxStatement(year, s),
                   {platform::dates::toVariant(from), platform::dates::toVariant(to)},
                   [&](const platform::Row &row) {
                       tick();
                       any = true;
                       const Money amount = core::unitsToMoney(row.value(QStringLiteral("GtAmt")));
                       const Money tax =
                           platform::percentOf(amount, row.money(QStringLiteral("LINERATE")),
                                               platform::Round::FourPlaces);
                       netTotal += s.minus ? -amount : amount;
                       shownAmount.add(amount);
                       vatTotal += s.minus ? -tax : tax;
                       shownVat.add(tax);
                       return true;
                   });
        if (any) {
            c.amount = shownAmount.text();
            c.vat = shownVat.text();
        }
    };
    for (int b = 0; b < VatBoxCount; ++b)
        addBox(VatBox(b), boxSources[b]);
    addBox(VatBox::B, serviceInvoices);

    addBankVat(db, year, from, to, r, tick);

    // The opening enters as shown: payable adds, receivable takes off.
    const Money shownOpening = Money::parse(r.openingCaption);
    r.net = r.outputVat - r.inputVat + (r.openingBalance < Money() ? shownOpening : -shownOpening);
    if (r.net < Money()) {
        r.netLabel = QStringLiteral("   Net VAT amount receivable ");
        r.netCaption = sizeText(r.net);
    } else if (r.net > Money()) {
        r.netLabel = QStringLiteral("   Net VAT amount payable ");
        r.netCaption = sizeText(r.net);
    }
    for (int b = 0; b < VatBoxCount; ++b)
        if (formulaTerms[b] && captionAboveZero(r.boxes[size_t(b)].vat))
            r.formula += QLatin1String(formulaTerms[b]);
    return r;
}

namespace {

QString parameter(const char *name, const QString &value) {
    return QStringLiteral(" %1; %2 ;true").arg(QLatin1String(name), value);
}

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
    VatViewTotals t;
    static const QStringList outputs{"10", "16", "54", "3"}, outputReturns{"11", "55"},
        inputs{"12", "56", "58", "60", "4"}, inputReturns{"13", "57"};
    db.forEach(QStringLiteral("SELECT VRTYPE, %1 AS SGtTax, %2 AS SGTAmt FROM %3 "
                              "WHERE BDATE >= ? AND BDATE <= ? GROUP BY VRTYPE")
                   .arg(core::unitsSum(QStringLiteral("GtTax")),
                        core::unitsSum(QStringLiteral("GTAmt")),
                        year.table(QStringLiteral("Vat_"))),
               {platform::dates::toVariant(from), platform::dates::toVariant(to)},
               [&](const platform::Row &row) {
                   const QString type = row.text(QStringLiteral("VRTYPE")).trimmed();
                   const Money tax = core::unitsToMoney(row.value(QStringLiteral("SGtTax")));
                   const Money amt = core::unitsToMoney(row.value(QStringLiteral("SGTAmt")));
                   if (outputs.contains(type)) {
                       t.outputVat += tax;
                       t.outputNet += amt;
                   } else if (outputReturns.contains(type)) {
                       t.outputVat -= tax;
                       t.outputNet -= amt;
                   } else if (inputs.contains(type)) {
                       t.inputVat += tax;
                       t.inputNet += amt;
                   } else if (inputReturns.contains(type)) {
                       t.inputVat -= tax;
                       t.inputNet -= amt;
                   }
                   return true;
               });
    return t;
}

VatStatementPrint vatStatementPrint(const Db &db, const core::YearContext &year, const QDate &from,
                                    const QDate &to) {
    VatStatementPrint p;
    const NetVatAccount account = readNetVatAccount(db);
    if (account.rowFound && !account.set) {
        p.refusal = VatStatementPrint::Refusal::NetVatNotSet;
        return p;
    }
    const Money balance = netVatOpening(db, year, account.code, from);

    const VatViewTotals totals = vatViewTotals(db, year, from, to);
    const Money &outputVat = totals.outputVat, &outputNet = totals.outputNet,
                &inputVat = totals.inputVat, &inputNet = totals.inputNet;
    const QString view = year.table(QStringLiteral("Vat_"));
    using engine::FormulaText;
    p.request.selectionFormula =
        FormulaText()
            .dateRange(FormulaText::field(view, QStringLiteral("BDATE")), from, to)
            .text() +
        QStringLiteral(" or ") + FormulaText::field(view, QStringLiteral("MODE")) +
        QStringLiteral("='H'");
    const Money net = outputVat - inputVat - balance;
    const QString openingText = balance > Money()   ? QStringLiteral("A) Vat Receivable (Opening)")
                                : balance < Money() ? QStringLiteral("A) Vat Payable (Opening)")
                                                    : QStringLiteral("A) Vat (Opening)");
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
