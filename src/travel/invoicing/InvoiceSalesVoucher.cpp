/*
 * Adds the lines of a travel invoice's sales voucher to a PostingSession that the caller supplies.
 * One function posts the amounts of the whole document, the other turns its lines into sales and
 * output VAT postings. The runs come from one pass over neighbouring lines, so the order of
 * v.lines decides how many postings result. A refund swaps debit and credit and leaves the amounts
 * unsigned by it. The VAT register rows take date, type and number from the session's header, so
 * that must be filled before the runs are added.
 */
#include "travel/invoicing/InvoiceSalesVoucher.h"

#include "core/lookups/CodeLookups.h"
#include "platform/RowWriter.h"

#include <map>
#include <set>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

namespace {

constexpr qint64 DebtorsAccount = 2;
constexpr qint64 DebtorsGroup = 21;
constexpr qint64 CardChargeControl = 11;

struct TaxAccounts {
    qint64 sales = 0;
    qint64 tax = 0;
};

} // namespace

void addInvoiceDebtorsAndCharges(const platform::Db &db, const core::YearContext &year,
                                 core::PostingSession &voucher, const SalesVoucherValues &v) {
    // Picks the side by comparing two flags: a debit on an invoice stays a debit, a debit on a
    // refund becomes a credit, and the reverse for credits. Callers name the side as it stands on
    // an invoice.
    auto side = [&](core::VoucherLine &l, bool debit, const Money &amount) {
        (debit != v.refund ? l.debit : l.credit) = amount;
    };
    core::VoucherLine debtors{.naccode = DebtorsAccount,
                              .prtycode = v.party,
                              .acgrpcode = DebtorsGroup,
                              .crncycode = 1,
                              .crncyamt = Money(),
                              .slno = 0};
    side(debtors, true, v.invoiceTotal);
    voucher.addLine(debtors);

    // The copy lets the agent lines follow the voucher's own refund flag, whatever v.agent
    // carries.
    AgentCommissionPosting agent = v.agent;
    agent.refund = v.refund;
    SaveAgentInput13(voucher, agent);

    // Looked up also without a charge, as a missing control row should show on every save alike.
    const qint64 card = core::GetControlAccountNominal(db, CardChargeControl);
    const qint64 cardGroup = core::GetAccountGroup(db, card);
    if (v.cardCharge <= Money())
        return;
    core::VoucherLine charge{
        .naccode = card, .acgrpcode = cardGroup, .crncycode = 1, .crncyamt = Money(), .slno = 0};
    side(charge, false, v.cardCharge);
    voucher.addLine(charge);
    // Without a QEL0011 row for the account only this extra row is left out; the voucher line
    // above is already added.
    if (const auto name = db.row(u"SELECT NANAME FROM QEL0011 WHERE NACCODE = ?"_s, {card}))
        platform::insertRow(db, year.table(u"QEL0089SA_"_s),
                            {{u"NACCODE"_s, card},
                             {u"NANAME"_s, name->text(u"NANAME"_s)},
                             {u"DRAMT"_s, 0},
                             {u"CRAMT"_s, v.cardCharge.toVariant()},
                             {u"TRANID"_s, v.salesTranId}});
}

void addInvoiceSalesRuns(const platform::Db &db, core::PostingSession &voucher,
                         const SalesVoucherValues &v) {
    std::set<qint64> taxCodes;
    for (const SalesVoucherLine &l : v.lines)
        if (l.handled)
            taxCodes.insert(l.taxNo);
    // Stopping here keeps the IN list below from being empty and the final closeRun from posting a
    // run that was never opened.
    if (taxCodes.empty())
        return;
    std::map<qint64, TaxAccounts> taxes;
    {
        QStringList marks;
        QVariantList params;
        for (qint64 t : taxCodes) {
            marks << u"?"_s;
            params << t;
        }
        for (const platform::Row &r : db.rows(
                 u"SELECT TAXNO, SALEACCCODE, TAXACCCODE FROM QEL0012 WHERE TAXNO IN (%1)"_s.arg(
                     marks.join(u", "_s)),
                 params))
            taxes.emplace(r.integer(u"TAXNO"_s),
                          TaxAccounts{r.integer(u"SALEACCCODE"_s), r.integer(u"TAXACCCODE"_s)});
    }
    auto taxOf = [&](qint64 taxNo) {
        const auto it = taxes.find(taxNo);
        return it == taxes.end() ? TaxAccounts{} : it->second;
    };
    auto post = [&](qint64 account, const Money &amount, int slno) {
        core::VoucherLine l{
            .naccode = account, .narr = u" "_s, .crncycode = 1, .crncyamt = Money(), .slno = slno};
        (v.refund ? l.debit : l.credit) = amount;
        voucher.addLine(l);
    };

    bool open = false;
    // An account of 0 means the tax code's own sales account and is resolved only on posting. A
    // line with 0 and a neighbour naming that same account therefore still give two postings.
    qint64 taxNo = 0, account = 0;
    Money sales, vat, runNet; // runNet: the whole run's sell, over its sales accounts
    auto closeSales = [&](int slno) {
        post(account != 0 ? account : taxOf(taxNo).sales, sales, slno);
    };
    // Ends a tax code's run: its last sales account, then the VAT of the whole run. The register
    // row carries the sell of all the run's accounts but names only the last one.
    auto closeRun = [&](int slno) {
        closeSales(slno);
        if (vat <= Money())
            return;
        post(taxOf(taxNo).tax, vat, slno);
        // The output VAT's register row; a credit note's type (11) takes it off the output VAT.
        const core::VoucherHeader &h = voucher.header();
        voucher.addTaxEntry({.tdate = h.vrdate,
                             .vrtype = h.vrtype,
                             .vrno = QString::number(h.vrno),
                             .slno = slno,
                             .naccode1 = DebtorsAccount,
                             .naccode2 = account != 0 ? account : taxOf(taxNo).sales,
                             .partycode = v.party,
                             .amount = runNet,
                             .tax = vat,
                             .taxtype = taxNo});
    };
    // Example: row 1 (tax 1, account 500, sell 100, VAT 20), row 2 (tax 1, account 600, 50, 10),
    // row 3 (tax 2, account 600, 30, 0). Row 2 posts 100 to 500 with SLNO 2; row 3 posts 50 to 600
    // and VAT 30 with SLNO 3, registered on 150; the end posts 30 to 600 with SLNO 4.
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const SalesVoucherLine &l = v.lines[i];
        if (!l.handled)
            continue;
        const int row = int(i) + 1;
        // A handled line that is not payable adds nothing, yet its tax code and account still open
        // or close runs.
        const Money sell = l.payable ? l.sell : Money();
        const Money lineVat = l.payable ? l.vat : Money();
        if (!open) {
            open = true;
            taxNo = l.taxNo;
            account = l.salesAccount;
            sales = sell;
            vat = lineVat;
            runNet = sell;
            continue;
        }
        if (l.taxNo == taxNo) {
            vat += lineVat;
            runNet += sell;
            // Only the sales sum restarts at a new account; VAT and runNet go on to the end of the
            // tax code. The old account must be posted before it is overwritten below.
            if (l.salesAccount != account) {
                closeSales(row);
                sales = sell;
            } else {
                sales += sell;
            }
            account = l.salesAccount;
            continue;
        }
        closeRun(row);
        taxNo = l.taxNo;
        account = l.salesAccount;
        sales = sell;
        vat = lineVat;
        runNet = sell;
    }
    closeRun(v.lastRunSlno > 0 ? v.lastRunSlno : int(v.lines.size()) + 1);
}

} // namespace tarvik::travel::invoicing
