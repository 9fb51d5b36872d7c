/*
 * Builds the cost voucher in two passes over the invoice lines: the first collects the products of
 * the lines that post, so that their accounts come from one query, and the second adds the voucher
 * lines to a posting session. kindOf classifies a line in both passes, so the accounts read are
 * those the second pass looks up. A commission line balances by itself, while cost lines post one
 * side each and a single GRNI line closes their sum. The session is posted only after every line
 * has found its account.
 */
#include "travel/invoicing/CostVoucher.h"

#include "core/posting/PostingSession.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "travel/invoicing/InvoiceLine.h"

#include <map>
#include <set>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

namespace {

constexpr int CostVoucherType = 63;

// Code 0 stands for an account that was not found; PO13 also uses -1 for a side that is to be left
// out.
struct Account {
    qint64 code = 0;
    qint64 group = 0;
};

struct ProductAccounts {
    Account purchase;
    Account commission;
};

enum class LineKind { None, Cost, Commission };

// The order of the tests matters: commission is tested before COMONLY "D", so a "D" line the
// customer pays to the supplier is still a commission line. The invoiced mark is ignored on a
// refund, because there the line was invoiced before.
LineKind kindOf(const CostLine &l, bool refund) {
    if (!l.ticked || (!refund && l.invoiced.trimmed() == u"Y"))
        return LineKind::None;
    if (l.comonly == u"C" || isCustomerPaid(l.paymode))
        return LineKind::Commission;
    if (l.comonly == u"D")
        return LineKind::None;
    return LineKind::Cost;
}

// The purchase and commission accounts of the products, with their groups, in one read; the
// first row of a code counts.
std::map<qint64, ProductAccounts> productAccounts(const platform::Db &db,
                                                  const std::set<qint64> &codes) {
    std::map<qint64, ProductAccounts> out;
    // Without this the query would end in an empty IN list, which is not valid SQL.
    if (codes.empty())
        return out;
    QStringList marks;
    QVariantList params;
    for (qint64 code : codes) {
        marks << u"?"_s;
        params << code;
    }
    // The left joins keep a product whose account has no row in QEL0011, so its account code is
    // still read.
    const auto rows = db.rows(
        u"SELECT P.PMCODE, P.PMPURAC, A.ACGRPCODE AS PURGROUP, P.PMCOMMAC, C.ACGRPCODE AS "
        "COMMGROUP FROM QEL0004 P LEFT JOIN QEL0011 A ON A.NACCODE = P.PMPURAC LEFT JOIN QEL0011 "
        "C ON C.NACCODE = P.PMCOMMAC WHERE P.PMCODE IN ("_s +
            marks.join(u", "_s) + u")"_s,
        params);
    for (const platform::Row &r : rows)
        out.emplace(r.integer(u"PMCODE"_s),
                    ProductAccounts{{r.integer(u"PMPURAC"_s), r.integer(u"PURGROUP"_s)},
                                    {r.integer(u"PMCOMMAC"_s), r.integer(u"COMMGROUP"_s)}});
    return out;
}

} // namespace

bool CostVoucher::BSPUndo(const std::vector<TicketRow> &tickets) {
    for (const TicketRow &t : tickets)
        if (t.bspFlag == 1)
            return true;
    return false;
}

bool CostVoucher::isBspTicket(const CostLine &line, int position,
                              const std::vector<TicketRow> &tickets) {
    if (line.type != u"Ticket")
        return false;
    if (line.slno != 0) {
        for (const TicketRow &t : tickets)
            if (t.slno == line.slno)
                return t.bspFlag == 1;
        // A line with an SLNO never falls back to its position: rows may have moved, and the flag
        // of another ticket would decide its accounts.
        return false;
    }
    return position >= 1 && position <= int(tickets.size()) &&
           tickets[size_t(position - 1)].bspFlag == 1;
}

// A buy of 120.00 at 20 per cent gives 120.00 x 100 / 120 = 100.00.
Money CostVoucher::netCost(const CostLine &line) {
    if (line.buyTaxNo <= 1)
        return line.buy;
    const Money hundred = Money::fromWhole(100);
    // A rate of -100 or below would divide by zero or turn the sign, so the buy amount is kept
    // whole.
    if (hundred + line.buyTaxRate <= Money())
        return line.buy;
    // buy x 100 / (100 + rate), straight to whole pence.
    return platform::shareOf(line.buy, hundred, hundred + line.buyTaxRate, platform::Round::Cent);
}

bool CostVoucher::PO13(const platform::Db &db, const core::YearContext &year,
                       const CostVoucherInput &in) {
    // Only lines that post count here, so an unticked line with an incomplete product cannot stop
    // the save.
    std::set<qint64> products;
    for (const CostLine &l : in.lines)
        if (kindOf(l, in.refund) != LineKind::None)
            products.insert(l.pmcode);
    const std::map<qint64, ProductAccounts> accounts = productAccounts(db, products);

    core::PostingSession s(db, year,
                           {.vrdate = in.invoiceDate,
                            .vrno = in.grniVoucherNo,
                            .vrtype = CostVoucherType,
                            .vrref = in.folderNo,
                            .tranid = in.costTranId,
                            .brid = in.brid.trimmed(),
                            .pcid = in.pcid.trimmed(),
                            .baid = in.baid.trimmed()});
    // `first` takes the debit and `second` the credit, the other way round on a refund; an
    // account of code -1 is a side the closing line carries.
    auto post = [&](Account first, Account second, Money amount, int slno) {
        auto add = [&](Account account, bool debit) {
            if (account.code == -1)
                return;
            // Debit is used when exactly one of `debit` and `refund` is true: the first account is
            // debited on an invoice and credited on a refund.
            core::VoucherLine l{.naccode = account.code,
                                .narr = u" "_s,
                                .acgrpcode = account.group,
                                .crncycode = 1,
                                .crncyamt = Money(),
                                .slno = slno};
            (debit != in.refund ? l.debit : l.credit) = amount;
            s.addLine(l);
        };
        add(first, true);
        add(second, false);
    };
    const Account none{-1, 0};
    const Account grni{in.grniAccount, in.grniGroup};
    auto productAccount = [&](const CostLine &l, int position, bool commission) {
        const auto it = accounts.find(l.pmcode);
        const Account a = it == accounts.end()
                              ? Account{}
                              : (commission ? it->second.commission : it->second.purchase);
        // Covers a product that was not read, left at code 0, and a stored account that is not
        // above zero. A stored -1 must not get through, since post would take it for a side to
        // leave out and the voucher would not balance.
        if (a.code <= 0)
            throw platform::UserError(
                u"Product %1 of line %2 has no %3 account; nothing was saved."_s.arg(l.pmcode)
                    .arg(position)
                    .arg(commission ? u"commission"_s : u"purchase"_s));
        return a;
    };

    Money costs;
    bool any = false;
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const CostLine &l = in.lines[i];
        // Skipped lines are counted too, so SLNO follows the place in the list and may have gaps.
        const int position = int(i) + 1;
        const LineKind kind = kindOf(l, in.refund);
        if (kind == LineKind::None)
            continue;
        const bool bsp = isBspTicket(l, position, in.tickets);
        any = true;
        if (kind == LineKind::Cost) {
            const Account a = bsp ? Account{in.bspExpenseAccount, in.bspExpenseGroup}
                                  : productAccount(l, position, false);
            // Each net is rounded before it is summed, so the closing line equals the posted cost
            // lines to the penny.
            const Money net = netCost(l);
            costs += net;
            post(a, none, net, position + 1);
        } else {
            const Account a = bsp ? Account{in.bspIncomeAccount, in.bspIncomeGroup}
                                  : productAccount(l, position, true);
            post(grni, a, l.commission, position);
        }
    }
    // `costs` cannot answer this, because a voucher of commission lines alone has a cost sum of
    // zero and still has to be posted.
    if (!any)
        return false;
    // With three lines in the list, two of them costs of 100.00 and 50.00, GRNI is credited 150.00
    // at SLNO 4.
    if (!costs.isZero())
        post(none, grni, costs, int(in.lines.size()) + 1);
    s.post();
    return true;
}

} // namespace tarvik::travel::invoicing
