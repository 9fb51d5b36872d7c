#include "reports/trading/DayBooks.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "reports/trading/StatementKinds.h"

namespace tarvik::reports::trading {

using platform::Money;

namespace {

QStringList dayBookHeadings(const DocumentTables &t) {
    return {QStringLiteral("Inv.No"),
            QStringLiteral("Inv.Date"),
            t.sales ? QStringLiteral("Customer") : QStringLiteral("Supplier"),
            QStringLiteral("Product"),
            QStringLiteral("Unit"),
            QStringLiteral("Qty"),
            QStringLiteral("Rate"),
            QStringLiteral("Amount")};
}

// The sales day book's rows, a block of documents at a time: number, date and customer on the
// document's first row, which its first line shares; the TRANID on its last row.
class SalDayBookRows : public DocumentBlockRows {
public:
    using DocumentBlockRows::DocumentBlockRows;

private:
    void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows,
                        QString &) override {
        qint64 tranId = 0;
        int lines = 0;
        bool open = false;
        engine::ReportRow *row = nullptr;
        const auto finish = [&] {
            // A document without lines keeps its row, so the next one does not overwrite it.
            if (lines == 0)
                row = nullptr;
            rows.back().set(8, QString::number(tranId));
        };
        forEachLine(
            range,
            QStringLiteral("h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, p.PMCODE, p.PMNAME, l.PMUNIT, "
                           "l.QTY, l.RATE, l.AMT"),
            Join::Left, Join::Left, QStringLiteral("l.SLNO"), [&](const platform::Row &r) {
                const qint64 id = r.integer(QStringLiteral("TRANID"));
                if (!open || id != tranId) {
                    if (open)
                        finish();
                    open = true;
                    tranId = id;
                    lines = 0;
                    stepOn(progress_);
                    row = &rows.emplace_back();
                    writeDocumentCells(*row, r);
                }
                if (r.isNull(QStringLiteral("PMCODE")))
                    return true;
                stepOn(progress_);
                if (!row)
                    row = &rows.emplace_back();
                row->set(3, r.text(QStringLiteral("PMNAME")));
                row->set(4, r.isNull(QStringLiteral("PMUNIT")) ? QStringLiteral("Nos")
                                                               : r.text(QStringLiteral("PMUNIT")));
                row->set(5, quantityText(r.quantity(QStringLiteral("QTY")), 0));
                row->set(6, amountText(r.money(QStringLiteral("RATE")), 0));
                row->set(7, amountText(r.money(QStringLiteral("AMT")), 0));
                ++lines;
                row = nullptr;
                return true;
            });
        if (open)
            finish();
    }

};

// The purchase day book's rows, a block of bills at a time: every line row carries its TRANID;
// number and date show on a bill's first line, the supplier when it changes.
class PurchDayBookRows : public DocumentBlockRows {
public:
    using DocumentBlockRows::DocumentBlockRows;

private:
    void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows,
                        QString &lastName) override {
        qint64 lastTranId = 0;
        forEachLine(
            range,
            QStringLiteral("h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, p.PMNAME, l.PMUNIT, l.QTY, "
                           "l.RATE, l.AMT"),
            Join::Inner, Join::Inner, QStringLiteral("l.PMCODE"), [&](const platform::Row &r) {
                stepOn(progress_);
                engine::ReportRow &row = rows.emplace_back();
                const qint64 id = r.integer(QStringLiteral("TRANID"));
                row.set(9, QString::number(id));
                if (id != lastTranId) {
                    lastTranId = id;
                    row.set(0, r.text(QStringLiteral("BNO")));
                    row.set(1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
                }
                const QString name = r.text(QStringLiteral("PRTYNAME"));
                if (!r.isNull(QStringLiteral("PRTYNAME")) && name != lastName) {
                    row.set(2, name);
                    row.mark(2);
                    lastName = name;
                }
                row.set(3, r.text(QStringLiteral("PMNAME")));
                row.set(4, r.text(QStringLiteral("PMUNIT")));
                row.set(5, quantityText(r.quantity(QStringLiteral("QTY")), 1));
                row.set(6, amountText(r.money(QStringLiteral("RATE")), 1));
                row.set(7, amountText(r.money(QStringLiteral("AMT")), 1));
                return true;
            });
    }

};

// The sum of the period's shown line amounts (those whose product is still there), from one
// aggregate over the documents' date index and the lines' TRANID index.
Money dayBookSum(const platform::Db &db, const core::YearContext &year, const DocumentTables &t,
                 const DocumentFilter &f) {
    const std::optional<platform::Row> sum = db.row(
        QStringLiteral("SELECT %1 AS AMT FROM %2 h INNER JOIN %3 l ON l.TRANID = h.TRANID INNER "
                       "JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE %4")
            .arg(core::unitsSum(QStringLiteral("l.AMT")), year.table(t.header), year.table(t.lines),
                 f.sql),
        f.values);
    return sum ? core::unitsToMoney(sum->value(QStringLiteral("AMT"))) : Money();
}

// The day book's total, read apart from its rows.
std::function<std::optional<QString>()> dayBookTotal(const platform::Db &db,
                                                     const core::YearContext &year,
                                                     const DocumentTables &t,
                                                     const DocumentFilter &f) {
    return [db, year, t, f]() -> std::optional<QString> {
        return amountText(dayBookSum(db, year, t, f), 0);
    };
}

} // namespace

PagedStatement SalDayBookScreen(const platform::Db &db, const core::YearContext &year,
                                const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    PagedStatement p;
    p.layout = statementLayout(11, dayBookHeadings(t), {5, 6, 7});
    // A document without lines is found too; the first one found is enough.
    const DocumentFilter f = documentFilter(t, selection, false);
    p.found = db.row(QStringLiteral("SELECT h.TRANID FROM %1 h WHERE %2 LIMIT 1")
                         .arg(year.table(t.header), f.sql),
                     f.values)
                  .has_value();
    if (p.found)
        p.totals = dayBookTotal(db, year, t, f);
    else
        p.total = QStringLiteral("0");
    p.rows = std::make_shared<SalDayBookRows>(db, year, t, selection, false,
                                              DocumentBlockRows::SpareRow::Always, progress);
    return p;
}

PagedStatement PurchDayBookScreen(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(purchaseKindOf(selection.heading));
    PagedStatement p;
    p.layout = statementLayout(10, dayBookHeadings(t), {5, 6, 7});
    // Found when one line shows (its product is still there); the first one is enough.
    const DocumentFilter f = documentFilter(t, selection, false);
    p.found = db.row(QStringLiteral("SELECT h.TRANID FROM %1 h INNER JOIN %2 l ON l.TRANID = "
                                    "h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE "
                                    "%3 LIMIT 1")
                         .arg(year.table(t.header), year.table(t.lines), f.sql),
                     f.values)
                  .has_value();
    if (p.found)
        p.totals = dayBookTotal(db, year, t, f);
    p.rows = std::make_shared<PurchDayBookRows>(db, year, t, selection, false,
                                                DocumentBlockRows::SpareRow::Always, progress);
    return p;
}

Statement SalDayBook(const platform::Db &db, const core::YearContext &year,
                     const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(SalDayBookScreen(db, year, selection, progress));
}

Statement PurchDayBook(const platform::Db &db, const core::YearContext &year,
                       const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(PurchDayBookScreen(db, year, selection, progress));
}

std::vector<StatementKind> dayBookKinds() {
    std::vector<StatementKind> kinds =
        documentFamily({QStringLiteral("Purchase Day Book"), QStringLiteral("P.Return Day Book"),
                        QStringLiteral("Sales Day Book"), QStringLiteral("S.Return Day Book")},
                       PurchDayBook, {6, 9, 25, 18, 6, 10, 10, 12, 0, 0}, SalDayBook,
                       {6, 7, 27, 18, 6, 10, 10, 12, 0, 0, 0});
    // The day books read as their grid shows; their totals sum a year of lines and follow the
    // first screen.
    pageFamily(kinds, {PurchDayBookScreen}, {SalDayBookScreen});
    return kinds;
}

} // namespace tarvik::reports::trading
