#include "reports/trading/DocumentStatements.h"

#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "reports/trading/StatementKinds.h"

#include <map>
#include <vector>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Quantity;

namespace {

struct NamedAmount {
    QString name;
    Money amount;
};

// The debit when above 0, else the credit: how a tax or extra line shows its amount.
Money shownAmount(const platform::Row &r) {
    const Money debit = r.money(QStringLiteral("DRAMT"));
    return debit > Money() ? debit : r.money(QStringLiteral("CRAMT"));
}

// Per document, the first line of each tax account (tax codes in TAXNO order).
std::map<qint64, std::vector<NamedAmount>> taxRows(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const QString &header, const DocumentFilter &f) {
    std::map<qint64, std::vector<NamedAmount>> taxes;
    qint64 lastTran = 0, lastTax = 0;
    bool any = false;
    // Driven by the documents in TRANID order, each reading its lines by the TRANID index.
    db.forEach(QStringLiteral("SELECT h.TRANID, t.TAXNO, t.TAXACNAME, n.DRAMT, n.CRAMT FROM %2 h "
                              "INNER JOIN %1 n ON n.TRANID = h.TRANID INNER JOIN QEL0012 t ON "
                              "n.NACCODE = t.TAXACCCODE WHERE %3 ORDER BY h.TRANID, t.TAXNO")
                   .arg(year.table(QStringLiteral("QEL0013_")), header, f.sql),
               f.values, [&](const platform::Row &r) {
                   const qint64 tran = r.integer(QStringLiteral("TRANID"));
                   const qint64 tax = r.integer(QStringLiteral("TAXNO"));
                   if (any && tran == lastTran && tax == lastTax)
                       return true;
                   any = true;
                   lastTran = tran;
                   lastTax = tax;
                   taxes[tran].push_back({r.text(QStringLiteral("TAXACNAME")), shownAmount(r)});
                   return true;
               });
    return taxes;
}

// Per document, its extra account lines (kept in QEL0089SA_ for sales and returns alike).
std::map<qint64, std::vector<NamedAmount>> extraRows(const platform::Db &db,
                                                     const core::YearContext &year,
                                                     const QString &header,
                                                     const DocumentFilter &f) {
    std::map<qint64, std::vector<NamedAmount>> extras;
    db.forEach(QStringLiteral("SELECT e.TRANID, e.NANAME, e.DRAMT, e.CRAMT FROM %1 e INNER JOIN "
                              "%2 h ON h.TRANID = e.TRANID WHERE %3 ORDER BY e.TRANID, e.NACCODE")
                   .arg(year.table(QStringLiteral("QEL0089SA_")), header, f.sql),
               f.values, [&](const platform::Row &r) {
                   extras[r.integer(QStringLiteral("TRANID"))].push_back(
                       {r.text(QStringLiteral("NANAME")), shownAmount(r)});
                   return true;
               });
    return extras;
}

} // namespace

Money landedCost(Money rate, Money freight, Quantity totalQuantity) {
    if (freight <= Money() || totalQuantity.isZero())
        return rate;
    // freight / quantity in ten-thousandths, rounded half away from zero.
    return rate + Money::fromWideUnits(platform::roundedQuotient(
                      __int128(freight.units()) * Quantity::Scale, totalQuantity.units()));
}

Statement SalesStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    Statement s;
    s.grid = statementGrid(11,
                           {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                            QStringLiteral("Customer"), QStringLiteral("Product"),
                            QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Amount"),
                            QStringLiteral("Net Amount")},
                           {4, 5, 6, 7});
    s.total = QStringLiteral("0");
    const QString header = year.table(t.header);
    const DocumentFilter f = documentFilter(db, t, selection, true, DocumentOrder::TranId);
    const auto taxes = taxRows(db, year, header, f);
    const auto extras = extraRows(db, year, header, f);

    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 1; // the next free row
    struct Open {
        qint64 tranId = 0;
        Money net;
        int lines = 0;
    };
    std::optional<Open> doc;
    const auto finish = [&] {
        if (doc->lines == 0)
            ++row; // the document's own row
        if (auto it = taxes.find(doc->tranId); it != taxes.end())
            for (const NamedAmount &tax : it->second) {
                g.setText(row, 3, tax.name);
                g.setText(row, 6, amountText(tax.amount, 1));
                ++row;
            }
        if (auto it = extras.find(doc->tranId); it != extras.end()) {
            g.setText(row, 3, QStringLiteral("ADDITIONAL CHARGES"));
            markParty(g, row, 3);
            ++row;
            for (const NamedAmount &extra : it->second) {
                g.setText(row, 3, extra.name);
                g.setText(row, 6, amountText(extra.amount, 1));
                ++row;
            }
        }
        g.setText(row, 7, amountText(doc->net, 1));
        g.setText(row, 8, QString::number(doc->tranId));
        total += doc->net;
        ++row;
    };
    db.forEach(
        QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.NETAMT, p.PMCODE, "
                       "p.PMNAME, l.QTY, l.RATE, l.AMT FROM %1 h LEFT JOIN %2 l ON l.TRANID = "
                       "h.TRANID LEFT JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE %3 "
                       "ORDER BY h.TRANID, l.SLNO")
            .arg(header, year.table(t.lines), f.sql),
        f.values, [&](const platform::Row &r) {
            const qint64 tranId = r.integer(QStringLiteral("TRANID"));
            if (!doc || doc->tranId != tranId) {
                if (doc)
                    finish();
                doc = Open{tranId, r.money(QStringLiteral("NETAMT")), 0};
                stepOn(progress);
                g.setText(row, 0, r.text(QStringLiteral("BNO")));
                g.setText(row, 1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
                g.setText(row, 2, r.text(QStringLiteral("PRTYNAME")));
                markParty(g, row, 2);
            }
            if (r.isNull(QStringLiteral("PMCODE")))
                return true;
            stepOn(progress);
            g.setText(row, 3, r.text(QStringLiteral("PMNAME")));
            g.setText(row, 4, quantityText(r.quantity(QStringLiteral("QTY")), 1));
            g.setText(row, 5, amountText(r.money(QStringLiteral("RATE")), 1));
            g.setText(row, 6, amountText(r.money(QStringLiteral("AMT")), 1));
            ++doc->lines;
            ++row;
            return true;
        });
    if (!doc)
        return s;
    finish();
    keepSpareRow(g, row - 1);
    s.found = true;
    s.total = amountText(total, 3);
    return s;
}

Statement PurchStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(purchaseKindOf(selection.heading));
    Statement s;
    s.grid =
        statementGrid(11,
                      {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                       QStringLiteral("Supplier"), QStringLiteral("Product"), QStringLiteral("Qty"),
                       QStringLiteral("Rate"), QStringLiteral("L.C"), QStringLiteral("Amount"),
                       QStringLiteral("Freight"), QStringLiteral("Net Amount")},
                      {4, 5, 6, 7, 8, 9});
    const DocumentFilter f = documentFilter(db, t, selection, true, DocumentOrder::TranId);

    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 1;
    QString lastName;
    // One bill's lines are held until its total quantity is known; lines whose product is gone
    // count in the quantity but are not shown.
    struct Line {
        bool shown = false;
        QString product;
        Quantity qty;
        Money rate, amount;
    };
    struct Bill {
        qint64 tranId = 0;
        QString number, name;
        bool named = false;
        QDate date;
        Money freight, net;
        Quantity quantity;
        std::vector<Line> lines;
    };
    std::optional<Bill> bill;
    const auto write = [&] {
        bool first = true;
        for (const Line &line : bill->lines) {
            if (!line.shown)
                continue;
            stepOn(progress);
            g.setText(row, 10, QString::number(bill->tranId));
            if (first) {
                g.setText(row, 0, bill->number);
                g.setText(row, 1, platform::dates::toDisplay(bill->date));
            }
            if (bill->named && bill->name != lastName) {
                g.setText(row, 2, bill->name);
                markParty(g, row, 2);
                lastName = bill->name;
            }
            g.setText(row, 3, line.product);
            g.setText(row, 4, quantityText(line.qty, 1));
            g.setText(row, 5, amountText(line.rate, 1));
            g.setText(row, 6, amountText(landedCost(line.rate, bill->freight, bill->quantity), 1));
            g.setText(row, 7, amountText(line.amount, 1));
            if (first) {
                if (bill->freight > Money())
                    g.setText(row, 8, amountText(bill->freight, 1));
                g.setText(row, 9, amountText(bill->net, 1));
                total += bill->net;
                s.found = true;
            }
            first = false;
            ++row;
        }
    };
    db.forEach(QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.FRIGHTPUR, "
                              "h.NETAMT, p.PMCODE, p.PMNAME, l.QTY, l.RATE, l.AMT FROM %1 h INNER "
                              "JOIN %2 l ON l.TRANID = h.TRANID LEFT JOIN QEL0004 p ON p.PMCODE = "
                              "l.PMCODE WHERE %3 ORDER BY h.TRANID, l.PMCODE")
                   .arg(year.table(t.header), year.table(t.lines), f.sql),
               f.values, [&](const platform::Row &r) {
                   const qint64 tranId = r.integer(QStringLiteral("TRANID"));
                   if (!bill || bill->tranId != tranId) {
                       if (bill)
                           write();
                       bill = Bill{tranId,
                                   r.text(QStringLiteral("BNO")),
                                   r.text(QStringLiteral("PRTYNAME")),
                                   !r.isNull(QStringLiteral("PRTYNAME")),
                                   r.date(QStringLiteral("BDATE")),
                                   r.money(QStringLiteral("FRIGHTPUR")),
                                   r.money(QStringLiteral("NETAMT")),
                                   {},
                                   {}};
                   }
                   const Quantity qty = r.quantity(QStringLiteral("QTY"));
                   bill->quantity = bill->quantity + qty;
                   bill->lines.push_back(
                       {!r.isNull(QStringLiteral("PMCODE")), r.text(QStringLiteral("PMNAME")), qty,
                        r.money(QStringLiteral("RATE")), r.money(QStringLiteral("AMT"))});
                   return true;
               });
    if (bill)
        write();
    if (s.found)
        s.total = amountText(total, 0);
    return s;
}

std::vector<StatementKind> partyStatementKinds() {
    return documentFamily({QStringLiteral("Purchase Statement"),
                           QStringLiteral("P.Return Statement"), QStringLiteral("Sales Statement"),
                           QStringLiteral("S.Return Statement")},
                          PurchStatement, {7, 9, 16, 14, 9, 8, 7, 9, 7, 10, 0}, SalesStatement,
                          {6, 9, 22.5, 18.5, 10, 10, 10, 10, 0, 0, 0});
}

} // namespace tarvik::reports::trading
