#include "reports/trading/DocumentStatements.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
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

// A block's documents: TRANID within (after, last], as a condition over the header `h`.
struct TranRange {
    std::optional<qint64> after;
    qint64 last = 0;

    QString sql() const {
        return after ? QStringLiteral(" AND h.TRANID > ? AND h.TRANID <= ?")
                     : QStringLiteral(" AND h.TRANID <= ?");
    }
    QVariantList values(const DocumentFilter &f) const {
        QVariantList v = f.values;
        if (after)
            v << *after;
        v << last;
        return v;
    }
};

// Per document of the range, the first line of each tax account (tax codes in TAXNO order).
std::map<qint64, std::vector<NamedAmount>> taxRows(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const QString &header, const DocumentFilter &f,
                                                   const TranRange &range) {
    std::map<qint64, std::vector<NamedAmount>> taxes;
    qint64 lastTran = 0, lastTax = 0;
    bool any = false;
    db.forEach(QStringLiteral("SELECT n.TRANID, t.TAXNO, t.TAXACNAME, n.DRAMT, n.CRAMT FROM %1 n "
                              "INNER JOIN QEL0012 t ON n.NACCODE = t.TAXACCCODE INNER JOIN %2 h "
                              "ON h.TRANID = n.TRANID WHERE %3%4 ORDER BY n.TRANID, t.TAXNO")
                   .arg(year.table(QStringLiteral("QEL0013_")), header, f.sql, range.sql()),
               range.values(f), [&](const platform::Row &r) {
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

// Per document of the range, its extra account lines (kept in QEL0089SA_ for sales and returns
// alike).
std::map<qint64, std::vector<NamedAmount>> extraRows(const platform::Db &db,
                                                     const core::YearContext &year,
                                                     const QString &header, const DocumentFilter &f,
                                                     const TranRange &range) {
    std::map<qint64, std::vector<NamedAmount>> extras;
    db.forEach(QStringLiteral("SELECT e.TRANID, e.NANAME, e.DRAMT, e.CRAMT FROM %1 e INNER JOIN "
                              "%2 h ON h.TRANID = e.TRANID WHERE %3%4 ORDER BY e.TRANID, "
                              "e.NACCODE")
                   .arg(year.table(QStringLiteral("QEL0089SA_")), header, f.sql, range.sql()),
               range.values(f), [&](const platform::Row &r) {
                   extras[r.integer(QStringLiteral("TRANID"))].push_back(
                       {r.text(QStringLiteral("NANAME")), shownAmount(r)});
                   return true;
               });
    return extras;
}

// The sales statement's rows, a block of documents at a time by TRANID: each block reads its
// documents' lines, tax lines and extra lines with three statements over that TRANID range, so
// the first screen costs the same whatever the length of the period.
class SalesStatementRows : public engine::ReportRowSource {
public:
    static constexpr int DocumentsPerBlock = 250;

    SalesStatementRows(const platform::Db &db, const core::YearContext &year,
                       const InventorySelection &selection, Progress progress)
        : db_(db), year_(year), tables_(documentTables(salesKindOf(selection.heading))),
          header_(year.table(tables_.header)),
          // The block's TRANID range drives every statement, whatever the length of the period.
          filter_(documentFilter(tables_, selection, true,
                                 platform::dialect::unindexed(db, QStringLiteral("h.BDATE")))),
          progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        TranRange range;
        if (from.isValid())
            range.after = from.toLongLong();
        // The block's last document, and whether any follows it.
        std::vector<qint64> ids;
        QVariantList values = filter_.values;
        if (range.after)
            values << *range.after;
        values << DocumentsPerBlock + 1;
        db_.forEach(QStringLiteral("SELECT h.TRANID FROM %1 h WHERE %2%3 ORDER BY h.TRANID LIMIT ?")
                        .arg(header_, filter_.sql,
                             range.after ? QStringLiteral(" AND h.TRANID > ?") : QString()),
                    values, [&](const platform::Row &r) {
                        ids.push_back(r.integer(QStringLiteral("TRANID")));
                        return true;
                    });
        Block block;
        const bool more = ids.size() > size_t(DocumentsPerBlock);
        if (!ids.empty()) {
            range.last = ids[std::min(ids.size(), size_t(DocumentsPerBlock)) - 1];
            writeDocuments(range, block.rows);
        }
        if (more)
            block.next = range.last;
        else
            block.rows.emplace_back(); // the grid keeps one empty row below the last
        return block;
    }

private:
    void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows) {
        const auto taxes = taxRows(db_, year_, header_, filter_, range);
        const auto extras = extraRows(db_, year_, header_, filter_, range);
        struct Open {
            qint64 tranId = 0;
            Money net;
            int lines = 0;
        };
        std::optional<Open> doc;
        // The row being written: a document's first row takes its number, date and customer.
        engine::ReportRow *row = nullptr;
        const auto nextRow = [&] { row = &rows.emplace_back(); };
        const auto finish = [&] {
            if (doc->lines == 0)
                nextRow(); // the document's own row
            if (auto it = taxes.find(doc->tranId); it != taxes.end())
                for (const NamedAmount &tax : it->second) {
                    row->set(3, tax.name);
                    row->set(6, amountText(tax.amount, 1));
                    nextRow();
                }
            if (auto it = extras.find(doc->tranId); it != extras.end()) {
                row->set(3, QStringLiteral("ADDITIONAL CHARGES"));
                row->mark(3);
                nextRow();
                for (const NamedAmount &extra : it->second) {
                    row->set(3, extra.name);
                    row->set(6, amountText(extra.amount, 1));
                    nextRow();
                }
            }
            row->set(7, amountText(doc->net, 1));
            row->set(8, QString::number(doc->tranId));
        };
        nextRow();
        db_.forEach(
            QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.NETAMT, p.PMCODE, "
                           "p.PMNAME, l.QTY, l.RATE, l.AMT FROM %1 h LEFT JOIN %2 l ON l.TRANID = "
                           "h.TRANID LEFT JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE %3%4 "
                           "ORDER BY h.TRANID, l.SLNO")
                .arg(header_, year_.table(tables_.lines), filter_.sql, range.sql()),
            range.values(filter_), [&](const platform::Row &r) {
                const qint64 tranId = r.integer(QStringLiteral("TRANID"));
                if (!doc || doc->tranId != tranId) {
                    if (doc) {
                        finish();
                        nextRow();
                    }
                    doc = Open{tranId, r.money(QStringLiteral("NETAMT")), 0};
                    stepOn(progress_);
                    row->set(0, r.text(QStringLiteral("BNO")));
                    row->set(1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
                    row->set(2, r.text(QStringLiteral("PRTYNAME")));
                    row->mark(2);
                }
                if (r.isNull(QStringLiteral("PMCODE")))
                    return true;
                stepOn(progress_);
                row->set(3, r.text(QStringLiteral("PMNAME")));
                row->set(4, quantityText(r.quantity(QStringLiteral("QTY")), 1));
                row->set(5, amountText(r.money(QStringLiteral("RATE")), 1));
                row->set(6, amountText(r.money(QStringLiteral("AMT")), 1));
                ++doc->lines;
                nextRow();
                return true;
            });
        if (doc)
            finish();
        else
            rows.pop_back();
    }

    platform::Db db_;
    core::YearContext year_;
    DocumentTables tables_;
    QString header_;
    DocumentFilter filter_;
    Progress progress_;
};

} // namespace

Money landedCost(Money rate, Money freight, Quantity totalQuantity) {
    if (freight <= Money() || totalQuantity.isZero())
        return rate;
    // freight / quantity in ten-thousandths, rounded half away from zero.
    return rate + Money::fromWideUnits(platform::roundedQuotient(
                      __int128(freight.units()) * Quantity::Scale, totalQuantity.units()));
}

PagedStatement SalesStatementPages(const platform::Db &db, const core::YearContext &year,
                                   const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    PagedStatement p;
    p.layout = statementLayout(11,
                               {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                                QStringLiteral("Customer"), QStringLiteral("Product"),
                                QStringLiteral("Qty"), QStringLiteral("Rate"),
                                QStringLiteral("Amount"), QStringLiteral("Net Amount")},
                               {4, 5, 6, 7});
    // The total of the whole period from one aggregate, not from the rows shown.
    const DocumentFilter f = documentFilter(t, selection, true);
    const std::optional<platform::Row> sum =
        db.row(QStringLiteral("SELECT COUNT(*) AS DOCS, %1 AS NET FROM %2 h WHERE %3")
                   .arg(core::unitsSum(QStringLiteral("h.NETAMT")), year.table(t.header), f.sql),
               f.values);
    p.found = sum && sum->integer(QStringLiteral("DOCS")) > 0;
    p.total = p.found ? amountText(core::unitsToMoney(sum->value(QStringLiteral("NET"))), 3)
                      : QStringLiteral("0");
    p.rows = std::make_shared<SalesStatementRows>(db, year, selection, progress);
    return p;
}

Statement SalesStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(SalesStatementPages(db, year, selection, progress));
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
    std::vector<StatementKind> kinds =
        documentFamily({QStringLiteral("Purchase Statement"), QStringLiteral("P.Return Statement"),
                        QStringLiteral("Sales Statement"), QStringLiteral("S.Return Statement")},
                       PurchStatement, {7, 9, 16, 14, 9, 8, 7, 9, 7, 10, 0}, SalesStatement,
                       {6, 9, 22.5, 18.5, 10, 10, 10, 10, 0, 0, 0});
    // The sales and sales return statements read as their grid shows.
    kinds[2].pages = SalesStatementPages;
    kinds[3].pages = SalesStatementPages;
    return kinds;
}

} // namespace tarvik::reports::trading
