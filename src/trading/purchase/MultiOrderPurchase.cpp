/*
 * Ties one purchase invoice to the lines of several purchase orders and builds its account rows.
 * Open orders are read with their lines; on a save, markLineOrders writes the invoice's TRANID
 * into TRANID_PORDER of each order used. That column is the link the later steps follow:
 * invoiceOrderTies, orderFolders and removeOrderFolderPriceDifferences find the orders through it,
 * so they return or remove nothing for an invoice that has not been marked. multiOrderAccountGrid
 * stands apart from the orders and works from item amounts alone.
 */
#include "trading/purchase/MultiOrderPurchase.h"

#include "core/posting/DocumentLifecycle.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/purchase/PurchaseVoucher.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <set>

namespace tarvik::trading::purchase {

using common::numberValue;
using platform::Db;
using platform::Money;

namespace {

// The open orders of the selection, as a condition on the order header h.
const char *const kOpenOrderFilter =
    "h.PRTYCODE = ? AND h.BDATE BETWEEN ? AND ? AND (h.POSTED <> 1 OR h.POSTED IS NULL) AND "
    "(h.STATUS IS NULL OR h.STATUS <> 'D')";

// The lines of the orders the condition on their header h selects, order by order, by SLNO.
std::vector<OrderLine> readOrderLines(const Db &db, const core::YearContext &year,
                                      const QString &where, const QVariantList &params) {
    std::vector<OrderLine> lines;
    // Holds the amount of a product's first line on each order, which all its lines on that order
    // then carry.
    QHash<qint64, QHash<qint64, Money>> firstAmounts; // per order, per product
    // The inner joins drop an order without lines and a line whose product QEL0004 does not hold.
    // The sort by SLNO decides which line of a product comes first.
    db.forEach(
        QStringLiteral("SELECT h.TRANID, h.BNO, h.VRREF, h.FOLDERNO, h.INVTYPE, h.PRTYCODE, "
                       "h.PRTYNAME, h.PRTYADD1, h.PRTYADD2, h.PRTYADD3, h.INVAMTPUR, h.FRIGHTPUR, "
                       "l.PMCODE, l.PMUNIT, l.QTY, l.RATE, l.AMT, l.DESCRIPTION, l.TAXNO, "
                       "l.TAXPER, l.PCID, p.PMUSERCODE, p.PMNAME, p.PMPURAC FROM %1 h INNER JOIN "
                       "%2 l ON l.TRANID = h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE "
                       "WHERE %3 ORDER BY h.TRANID, l.SLNO")
            .arg(year.table(QStringLiteral("QEL0008PO_")), year.table(QStringLiteral("QEL0009PO_")),
                 where),
        params, [&](const platform::Row &r) {
            OrderLine l;
            l.orderTranId = r.integer(QStringLiteral("TRANID"));
            l.orderNumber = r.text(QStringLiteral("BNO"));
            l.reference = r.text(QStringLiteral("VRREF"));
            l.folderNo = r.text(QStringLiteral("FOLDERNO"));
            l.invType = int(r.integer(QStringLiteral("INVTYPE")));
            l.supplier = r.integer(QStringLiteral("PRTYCODE"));
            l.supplierName = r.text(QStringLiteral("PRTYNAME"));
            l.address1 = r.text(QStringLiteral("PRTYADD1"));
            l.address2 = r.text(QStringLiteral("PRTYADD2"));
            l.address3 = r.text(QStringLiteral("PRTYADD3"));
            l.invoiceAmount = r.money(QStringLiteral("INVAMTPUR"));
            l.freight = r.money(QStringLiteral("FRIGHTPUR"));
            l.line = readPurchaseLine(r);
            // Only the first line of a product sets the amount. If an order has product 7 at 40.00
            // and again at 60.00, both lines get an orderAmount of 40.00, while line.amount stays
            // 40.00 and 60.00.
            QHash<qint64, Money> &first = firstAmounts[l.orderTranId];
            if (!first.contains(l.line.product))
                first.insert(l.line.product, l.line.amount);
            l.line.orderAmount = first.value(l.line.product);
            lines.push_back(std::move(l));
            return true;
        });
    return lines;
}

} // namespace

OrderSelection selectOpenOrders(const Db &db, const core::YearContext &year, qint64 supplier,
                                const QDate &from, const QDate &to) {
    // Without a supplier or with an invalid date nothing is read and the selection is empty.
    OrderSelection s;
    if (supplier <= 0 || !from.isValid() || !to.isValid())
        return s;
    // The three values stand in the order of the question marks in kOpenOrderFilter. Both queries
    // below use the same condition and values.
    const QVariantList range{supplier, platform::dates::toVariant(from),
                             platform::dates::toVariant(to)};
    // This reads the headers alone, so an order without lines is listed in orders but has no entry
    // in lines.
    for (const platform::Row &r : db.rows(
             QStringLiteral("SELECT h.TRANID, h.BNO FROM %1 h WHERE %2 ORDER BY h.TRANID")
                 .arg(year.table(QStringLiteral("QEL0008PO_")), QLatin1String(kOpenOrderFilter)),
             range))
        s.orders.push_back({r.integer(QStringLiteral("TRANID")), r.text(QStringLiteral("BNO"))});
    if (s.orders.empty())
        return s;
    s.lines = readOrderLines(db, year, QLatin1String(kOpenOrderFilter), range);
    return s;
}

std::vector<OrderLine> openOrderLines(const Db &db, const core::YearContext &year,
                                      qint64 orderTranId) {
    // One order is named directly, so neither supplier nor dates are asked for; the condition
    // tests VRTYPE and POSTED instead.
    return readOrderLines(db, year,
                          QStringLiteral("h.TRANID = ? AND h.VRTYPE = 15 AND (h.POSTED <> 1 OR "
                                         "h.POSTED IS NULL)"),
                          {orderTranId});
}

std::vector<OrderTie> invoiceOrderTies(const Db &db, const core::YearContext &year,
                                       qint64 invoiceTranId, const std::vector<qint64> &products) {
    // The result has one entry for each product passed in, at the same index. A product that none
    // of the invoice's orders holds keeps an empty tie.
    std::vector<OrderTie> ties(products.size());
    if (invoiceTranId <= 0)
        return ties;
    struct Taken {
        OrderTie tie;
        bool used = false;
    };
    std::map<qint64, std::vector<Taken>> byProduct; // the order lines of each product, in order
    std::set<std::pair<qint64, qint64>> seen;       // (order, product): its first line only
    // The sort fixes which order line is handed out first, so the same invoice gives the same ties
    // at each call.
    for (const platform::Row &r : db.rows(
             QStringLiteral("SELECT h.TRANID, h.FOLDERNO, l.PMCODE, l.AMT FROM %1 h INNER JOIN %2 "
                            "l ON l.TRANID = h.TRANID WHERE h.TRANID_PORDER = ? ORDER BY "
                            "h.TRANID, l.SLNO")
                 .arg(year.table(QStringLiteral("QEL0008PO_")),
                      year.table(QStringLiteral("QEL0009PO_"))),
             {invoiceTranId})) {
        const qint64 order = r.integer(QStringLiteral("TRANID"));
        const qint64 product = r.integer(QStringLiteral("PMCODE"));
        Taken t{{order, r.text(QStringLiteral("FOLDERNO")), r.money(QStringLiteral("AMT"))}};
        // A second line of the same product on one order still ties a line, at the first's amount.
        if (!seen.insert({order, product}).second)
            for (const Taken &earlier : byProduct[product])
                if (earlier.tie.orderTranId == order) {
                    // The first match is the order's first line of the product, so the search can
                    // stop there.
                    t.tie.orderAmount = earlier.tie.orderAmount;
                    break;
                }
        byProduct[product].push_back(std::move(t));
    }
    for (size_t i = 0; i < products.size(); ++i) {
        auto it = byProduct.find(products[i]);
        if (it == byProduct.end() || it->second.empty())
            continue;
        // Each order line is handed out once, in order. If orders 3 and 5 have one line of product
        // 7 each and the invoice has three, the ties are 3, 5 and, as none is free any more, 3
        // again.
        auto free = std::find_if(it->second.begin(), it->second.end(),
                                 [](const Taken &t) { return !t.used; });
        if (free == it->second.end()) {
            ties[i] = it->second.front().tie;
            continue;
        }
        free->used = true;
        ties[i] = free->tie;
    }
    return ties;
}

// Returns the grid rows whose total differs from the order's amount; equal amounts are not listed.
// A line needs a code and a folder number above zero. On a new invoice it also needs an order,
// while on a loaded one it is compared without that.
std::vector<int> multiOrderPriceDifferences(const PurchaseRecord &r) {
    std::vector<int> rows;
    if (r.vrType != InvoiceType)
        return rows;
    for (const PurchaseLine &l : r.lines)
        if (numberValue(l.code) > 0 && numberValue(l.folderNo) > 0 &&
            (r.loaded || l.orderTranId > 0) && l.total != l.orderAmount)
            rows.push_back(l.row);
    return rows;
}

void markLineOrders(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                    qint64 invoiceTranId) {
    std::set<qint64> orders; // in key order, so two saves lock them alike
    for (const PurchaseLine &l : r.lines)
        if (l.counts() && l.orderTranId > 0)
            orders.insert(l.orderTranId);
    // Several lines may come from one order; the set leaves one update for each.
    const QString table = year.table(QStringLiteral("QEL0008PO_"));
    for (qint64 order : orders) {
        // The test of POSTED is in the statement: a save that took the order first wins.
        const int marked =
            db.exec(QStringLiteral("UPDATE %1 SET POSTED = 1, TRANID_PORDER = ? WHERE TRANID = ? "
                                   "AND PRTYCODE = ? AND (POSTED <> 1 OR POSTED IS NULL OR "
                                   "TRANID_PORDER = ?)")
                        .arg(table),
                    {invoiceTranId, order, r.supplier, invoiceTranId});
        // No row changed has two causes. If the order exists for this supplier, another invoice
        // holds it and the save is refused; if there is no such order, the line passes. An order
        // already tied to this same invoice matches the last part of the update, so saving the
        // invoice again is not refused.
        if (marked == 0 &&
            db.row(QStringLiteral("SELECT TRANID FROM %1 WHERE TRANID = ? AND PRTYCODE = ?")
                       .arg(table),
                   {order, r.supplier}))
            throw PurchaseRefused({QStringLiteral("Already Posted!"), QString(), false});
    }
}

std::set<QString> orderFolders(const Db &db, const core::YearContext &year, qint64 invoiceTranId) {
    // The folders go through addFolder, so WrittenRows decides what is kept, as for other written
    // rows.
    core::WrittenRows written;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT DISTINCT FOLDERNO FROM %1 WHERE TRANID_PORDER = ?")
                     .arg(year.table(QStringLiteral("QEL0008PO_"))),
                 {invoiceTranId}))
        written.addFolder(r.text(QStringLiteral("FOLDERNO")));
    return written.folders;
}

void removeOrderFolderPriceDifferences(const Db &db, const core::YearContext &year,
                                       qint64 invoiceTranId, qint64 voucherNo) {
    // The pattern ends with the voucher number and has no wildcard after it: for year id 24 and
    // voucher 12 it is "% POD24-12", which matches neither POD24-123 nor POD24-112. The orders
    // must still carry the invoice's TRANID when this runs.
    db.exec(
        QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO IN (SELECT FOLDERNO FROM %1 "
                       "WHERE TRANID_PORDER = ?) AND DESCRIPTION LIKE ?")
            .arg(year.table(QStringLiteral("QEL0008PO_"))),
        {invoiceTranId, QStringLiteral("% POD") + year.yearId + u'-' + QString::number(voucherNo)});
}

common::AccountGrid multiOrderAccountGrid(const std::vector<common::ItemAmount> &items,
                                          const common::DocumentReferences &refs,
                                          const std::vector<common::AccountLine> &extras) {
    // Debits one row for each product and one for each VAT code, then adds the extras. The map
    // sorts products by number, so their rows do not follow the order of the items.
    common::AccountGrid grid;
    std::map<qint64, std::pair<qint64, Money>> products; // product: its account and sum
    // VAT code: its sum and its lines' exact VAT at their own rates
    std::map<qint64, std::pair<Money, platform::PercentSum>> codes;
    for (const common::ItemAmount &item : items) {
        if (item.product == 0)
            continue;
        auto &p = products[item.product];
        // The first account that is not 0 stands for the whole product, even if later items name
        // another.
        if (p.first == 0)
            p.first = item.account;
        p.second += item.amount;
        codes[item.taxNo].first += item.amount;
        codes[item.taxNo].second.add(item.amount, item.rate);
    }
    const auto debitRow = [&grid](qint64 code, const QString &name, const Money &amount) {
        grid.lines.push_back({code, name, {}, amount, std::nullopt});
    };
    for (const auto &[product, account] : products) {
        // A product whose amounts cancel out or go below zero gets no row.
        if (account.second <= Money())
            continue;
        QString name = refs.accountName(account.first);
        if (!name.isEmpty()) {
            debitRow(account.first, name, account.second);
            continue;
        }
        // The account has no name in refs, so the purchase account of the VAT code on the
        // product's first item is used. The search ends at that item, and a code refs does not
        // hold leaves the product without a row.
        for (const common::ItemAmount &item : items)
            if (item.product == product) {
                if (const common::TaxCode *code = refs.taxCode(item.taxNo))
                    debitRow(code->purchase.code, code->purchase.name, account.second);
                break;
            }
    }
    for (const common::TaxCode &code : refs.taxCodes()) {
        const auto sum = codes.find(code.taxNo);
        // A code needs a positive sum and positive VAT, so a rate of zero gives no row. If no code
        // passes, netTax stays without a value, which differs from a tax of 0.00.
        if (sum == codes.end() || sum->second.first <= Money() || !sum->second.second.isPositive())
            continue;
        // Rounded once for each code, not for each line: two lines of 10.10 at 5 percent give
        // 0.505 each and 1.01 together, where rounding each up first would give 1.02.
        const Money vat = sum->second.second.rounded(platform::Round::Cent);
        debitRow(code.purchaseTax.code, code.purchaseTax.name, vat);
        grid.netTax = grid.netTax.value_or(Money()) + vat;
    }
    // Extras keep the side they came with; one with account 0 is left out and so does not reach
    // the total either.
    for (const common::AccountLine &extra : extras)
        if (extra.code != 0)
            grid.lines.push_back(extra);
    Money debit, credit;
    for (const common::AccountLine &l : grid.lines) {
        debit += l.debit.value_or(Money());
        credit += l.credit.value_or(Money());
    }
    // The total is the gap between the sides, without its sign: debits of 100.00 and 5.00 against
    // an extra credit of 3.00 give 102.00.
    grid.grandTotal = (credit - debit).abs();
    return grid;
}

} // namespace tarvik::trading::purchase
