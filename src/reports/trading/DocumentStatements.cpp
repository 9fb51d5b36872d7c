/*
 * Builds the sales and purchase statements, returns included, as a layout, a found flag, a total
 * worked out later and a source of rows. The screen builders pick the tables from the heading,
 * probe for a first document and create a row source that works on one TRANID range at a time.
 * Both sources take a change of TRANID as the end of a document, so their rows must come in that
 * order. Sales rows are written while reading, but a purchase bill is held back until its whole
 * quantity is known. The whole-statement functions go through the same screen builders.
 */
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

// One tax or extra-charge row before it is laid out: the name goes to the product column, the
// amount to the amount column.
struct NamedAmount {
    QString name;
    Money amount;
};

// The debit when above 0, else the credit: how a tax or extra line shows its amount.
Money shownAmount(const platform::Row &r) {
    // A line with debit 0 and credit 125 shows 125. A negative debit is not above 0 either, so it
    // gives way to the credit.
    const Money debit = r.money(QStringLiteral("DRAMT"));
    return debit > Money() ? debit : r.money(QStringLiteral("CRAMT"));
}

// Per document of the range, the first line of each tax account (tax codes in TAXNO order).
std::map<qint64, std::vector<NamedAmount>> taxRows(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const QString &header, const DocumentFilter &f,
                                                   const TranRange &range) {
    // A document without tax lines gets no entry here, so its lookup has to allow for a miss.
    std::map<qint64, std::vector<NamedAmount>> taxes;
    qint64 lastTran = 0, lastTax = 0;
    // Needed because lastTran and lastTax start at 0: without it, a first row whose keys are both
    // 0 would pass for a repeat and be dropped.
    bool any = false;
    db.forEach(QStringLiteral("SELECT n.TRANID, t.TAXNO, t.TAXACNAME, n.DRAMT, n.CRAMT FROM %1 n "
                              "INNER JOIN QEL0012 t ON n.NACCODE = t.TAXACCCODE INNER JOIN %2 h "
                              "ON h.TRANID = n.TRANID WHERE %3%4 ORDER BY n.TRANID, t.TAXNO")
                   .arg(year.table(QStringLiteral("QEL0013_")), header, f.sql, range.sql()),
               range.values(f), [&](const platform::Row &r) {
                   const qint64 tran = r.integer(QStringLiteral("TRANID"));
                   const qint64 tax = r.integer(QStringLiteral("TAXNO"));
                   // Several postings to one tax account in a document give rows with equal TRANID
                   // and TAXNO. The sort puts them side by side, so comparing with the row before
                   // is enough. The later ones are dropped, not added: TAXNO 1, 1, 2 gives two
                   // entries.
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
                   // Nothing is dropped here, unlike the tax lines: two extra lines on one account
                   // become two entries, in NACCODE order.
                   extras[r.integer(QStringLiteral("TRANID"))].push_back(
                       {r.text(QStringLiteral("NANAME")), shownAmount(r)});
                   return true;
               });
    return extras;
}

// The sales statement's rows, a block of documents at a time by TRANID: each block reads its
// documents' lines, tax lines and extra lines with three statements over that TRANID range.
class SalesStatementRows : public DocumentBlockRows {
public:
    using DocumentBlockRows::DocumentBlockRows;

private:
    // The unnamed argument is the party name that the purchase statement carries from row to row.
    // A sales document shows its own customer on its first row, so nothing has to be carried.
    void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows,
                        QString &) override {
        const auto taxes = taxRows(db_, year_, header_, filter_, range);
        const auto extras = extraRows(db_, year_, header_, filter_, range);
        // What must outlive the reading of a document's rows so that finish can close it: its id,
        // its net amount and the number of product rows written.
        struct Open {
            qint64 tranId = 0;
            Money net;
            int lines = 0;
        };
        std::optional<Open> doc;
        // The row being written: a document's first row takes its number, date and customer.
        engine::ReportRow *row = nullptr;
        // Growing the vector can move its rows, so the pointer is set again at each new row and
        // only the newest row is ever written through it.
        const auto nextRow = [&] { row = &rows.emplace_back(); };
        // Closes the open document below its product rows. On entry the current row is blank,
        // unless no product row was written; on exit it is the net-amount row. Two products, one
        // tax and two extra lines give 2 + 1 + 1 + 2 + 1 = 7 rows, counting the charges caption.
        const auto finish = [&] {
            // Without product rows, the current row still holds the document's number, date and
            // customer. Moving on keeps the tax or net amount from landing on it.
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
            // The step before has already left a blank row for these cells, so none is added here.
            // The caller opens the next document's row itself.
            row->set(7, amountText(doc->net, 1));
            row->set(8, QString::number(doc->tranId));
        };
        // The callback writes through the row pointer at once, so a row must exist before the
        // first line is read.
        nextRow();
        forEachLine(
            range,
            QStringLiteral("h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.NETAMT, p.PMCODE, p.PMNAME, "
                           "l.QTY, l.RATE, l.AMT"),
            Join::Left, Join::Left, QStringLiteral("l.SLNO"), [&](const platform::Row &r) {
                const qint64 tranId = r.integer(QStringLiteral("TRANID"));
                // NETAMT and the other header cells repeat on each joined row, so they are taken
                // only from the first row of a document.
                if (!doc || doc->tranId != tranId) {
                    if (doc) {
                        finish();
                        nextRow();
                    }
                    doc = Open{tranId, r.money(QStringLiteral("NETAMT")), 0};
                    stepOn(progress_);
                    writeDocumentCells(*row, r);
                }
                // PMCODE comes from the joined product and is null when no product matched. The
                // row has then served only to open its document, and lines stays as it was.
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
        // No further TRANID comes to close the last document, so it is closed here. When the range
        // held no document, the row opened in advance is taken off again.
        if (doc)
            finish();
        else
            rows.pop_back();
    }

};

// The purchase statement's rows, a block of bills at a time by TRANID. A bill's lines are held
// until its total quantity is known; lines whose product is gone count in the quantity but are
// not shown. The supplier's name shows when it changes, from one block to the next too.
class PurchStatementRows : public DocumentBlockRows {
public:
    using DocumentBlockRows::DocumentBlockRows;

private:
    // A purchase line kept in memory until its bill is complete. When shown is false it gets no
    // row, but its quantity has already been added to the bill.
    struct Line {
        bool shown = false;
        QString product;
        Quantity qty;
        Money rate, amount;
    };
    struct Bill {
        qint64 tranId = 0;
        QString number, name;
        // Keeps a null party name apart from an empty one, as the text alone would not tell them
        // apart.
        bool named = false;
        QDate date;
        Money freight, net;
        Quantity quantity;
        std::vector<Line> lines;
    };

    // Writes one row for each shown line of a finished bill. A bill with no shown line writes
    // nothing and leaves lastName as it was, so the next bill's name is compared with the last
    // name really displayed.
    void write(const Bill &bill, std::vector<engine::ReportRow> &rows, QString &lastName) {
        bool first = true;
        for (const Line &line : bill.lines) {
            if (!line.shown)
                continue;
            stepOn(progress_);
            engine::ReportRow &row = rows.emplace_back();
            row.set(10, QString::number(bill.tranId));
            // The flag drops only after a shown line, so the bill's number and date are not lost
            // when its first lines are hidden ones.
            if (first) {
                row.set(0, bill.number);
                row.set(1, platform::dates::toDisplay(bill.date));
            }
            // Bills of A, A and B show A, a blank and B. Storing the name at once also keeps it
            // off the bill's remaining rows, and a null name leaves both the cell and lastName
            // alone.
            if (bill.named && bill.name != lastName) {
                row.set(2, bill.name);
                row.mark(2);
                lastName = bill.name;
            }
            row.set(3, line.product);
            row.set(4, quantityText(line.qty, 1));
            row.set(5, amountText(line.rate, 1));
            // Uses the quantity of the whole bill, hidden lines included, so the freight share per
            // unit is the same on each row of the bill.
            row.set(6, amountText(landedCost(line.rate, bill.freight, bill.quantity), 1));
            row.set(7, amountText(line.amount, 1));
            if (first) {
                if (bill.freight > Money())
                    row.set(8, amountText(bill.freight, 1));
                row.set(9, amountText(bill.net, 1));
            }
            first = false;
        }
    }

    void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows,
                        QString &lastName) override {
        std::optional<Bill> bill;
        forEachLine(
            range,
            QStringLiteral("h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.FRIGHTPUR, h.NETAMT, p.PMCODE, "
                           "p.PMNAME, l.QTY, l.RATE, l.AMT"),
            Join::Inner, Join::Left, QStringLiteral("l.PMCODE"), [&](const platform::Row &r) {
                const qint64 tranId = r.integer(QStringLiteral("TRANID"));
                if (!bill || bill->tranId != tranId) {
                    // The bill before is complete only now, and must be written before its lines
                    // are replaced.
                    if (bill)
                        write(*bill, rows, lastName);
                    // The values follow the order in which Bill declares its fields, so a field
                    // added or moved there must be matched here. The quantity and the lines start
                    // empty.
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
                // Added before the product is looked at: lines of 6 and 4, the second without its
                // product, make a total of 10 although one row is shown.
                bill->quantity = bill->quantity + qty;
                bill->lines.push_back(
                    {!r.isNull(QStringLiteral("PMCODE")), r.text(QStringLiteral("PMNAME")), qty,
                     r.money(QStringLiteral("RATE")), r.money(QStringLiteral("AMT"))});
                return true;
            });
        // The last bill has no following bill to trigger its writing.
        if (bill)
            write(*bill, rows, lastName);
    }

};

} // namespace

Money landedCost(Money rate, Money freight, Quantity totalQuantity) {
    // Freight of zero or less adds nothing, and a zero quantity would mean dividing by zero.
    if (freight <= Money() || totalQuantity.isZero())
        return rate;
    // freight / quantity in ten-thousandths, rounded half away from zero.
    return rate + Money::fromWideUnits(platform::roundedQuotient(
                      __int128(freight.units()) * Quantity::Scale, totalQuantity.units()));
}

PagedStatement SalesStatementScreen(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    PagedStatement p;
    // The headings end at column 7. Column 8 takes the TRANID without a heading, and its width is
    // 0 in the list of kinds.
    p.layout = statementLayout(11,
                               {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                                QStringLiteral("Customer"), QStringLiteral("Product"),
                                QStringLiteral("Qty"), QStringLiteral("Rate"),
                                QStringLiteral("Amount"), QStringLiteral("Net Amount")},
                               {4, 5, 6, 7});
    // "Found" from the first document; the total of the whole period from one aggregate, apart.
    const DocumentFilter f = documentFilter(t, selection, true);
    p.found = db.row(QStringLiteral("SELECT h.TRANID FROM %1 h WHERE %2 LIMIT 1")
                         .arg(year.table(t.header), f.sql),
                     f.values)
                  .has_value();
    // The closure runs after this function has returned, so it holds copies of what it needs. It
    // sums the headers alone, which fits the rows: a document without lines is listed too.
    if (p.found)
        p.totals = [db, year, t, f]() -> std::optional<QString> {
            const std::optional<platform::Row> sum =
                db.row(QStringLiteral("SELECT %1 AS NET FROM %2 h WHERE %3")
                           .arg(core::unitsSum(QStringLiteral("h.NETAMT")), year.table(t.header),
                                f.sql),
                       f.values);
            return amountText(sum ? core::unitsToMoney(sum->value(QStringLiteral("NET"))) : Money(),
                              3);
        };
    else
        p.total = QStringLiteral("0");
    p.rows = std::make_shared<SalesStatementRows>(db, year, t, selection, true,
                                                  DocumentBlockRows::SpareRow::Always, progress);
    return p;
}

Statement SalesStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(SalesStatementScreen(db, year, selection, progress));
}

PagedStatement PurchStatementScreen(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(purchaseKindOf(selection.heading));
    PagedStatement p;
    p.layout = statementLayout(11,
                               {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                                QStringLiteral("Supplier"), QStringLiteral("Product"),
                                QStringLiteral("Qty"), QStringLiteral("Rate"),
                                QStringLiteral("L.C"), QStringLiteral("Amount"),
                                QStringLiteral("Freight"), QStringLiteral("Net Amount")},
                               {4, 5, 6, 7, 8, 9});
    // The bills that show a line (one whose product is still there): the first one found tells
    // whether any is, one aggregate totals them apart.
    const DocumentFilter f = documentFilter(t, selection, true);
    // One text serves both the probe and the total, so they agree on which bills count. EXISTS
    // keeps a bill to a single row: a net amount of 500 with three lines adds 500, where a join
    // would add 1500.
    const QString shown =
        QStringLiteral("FROM %1 h WHERE %2 AND EXISTS (SELECT 1 FROM %3 l INNER JOIN QEL0004 p ON "
                       "p.PMCODE = l.PMCODE WHERE l.TRANID = h.TRANID)")
            .arg(year.table(t.header), f.sql, year.table(t.lines));
    p.found = db.row(QStringLiteral("SELECT h.TRANID ") + shown + QStringLiteral(" LIMIT 1"),
                     f.values)
                  .has_value();
    if (p.found)
        p.totals = [db, f, shown]() -> std::optional<QString> {
            const std::optional<platform::Row> sum = db.row(
                QStringLiteral("SELECT %1 AS NET ").arg(core::unitsSum(QStringLiteral("h.NETAMT"))) +
                    shown,
                f.values);
            return amountText(sum ? core::unitsToMoney(sum->value(QStringLiteral("NET"))) : Money(),
                              0);
        };
    p.rows = std::make_shared<PurchStatementRows>(
        db, year, t, selection, true, DocumentBlockRows::SpareRow::WhenNothingFound, progress);
    return p;
}

Statement PurchStatement(const platform::Db &db, const core::YearContext &year,
                         const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(PurchStatementScreen(db, year, selection, progress));
}

std::vector<StatementKind> partyStatementKinds() {
    // The headings also choose the tables when a statement is built, so they must stay equal to
    // the report names that the selection carries. Each width list has one entry for each of the
    // 11 columns, with 0 for the column that holds the TRANID.
    std::vector<StatementKind> kinds =
        documentFamily({QStringLiteral("Purchase Statement"), QStringLiteral("P.Return Statement"),
                        QStringLiteral("Sales Statement"), QStringLiteral("S.Return Statement")},
                       PurchStatement, {7, 9, 16, 14, 9, 8, 7, 9, 7, 10, 0}, SalesStatement,
                       {6, 9, 22.5, 18.5, 10, 10, 10, 10, 0, 0, 0});
    // The statements read as their grid shows; the year's totals follow the first screen.
    pageFamily(kinds, {PurchStatementScreen}, {SalesStatementScreen});
    return kinds;
}

} // namespace tarvik::reports::trading
