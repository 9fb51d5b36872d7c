#include "reports/trading/SalesCategoryReport.h"

#include "core/session/TextFormat.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "reports/trading/StockReportCells.h"

#include <algorithm>

namespace tarvik::reports::trading {

using platform::Row;

namespace {

constexpr int gridCols = 14;

QString amountCell(platform::Money amount) {
    return amount.toString(2) + QStringLiteral("   ");
}

// The invoices' condition on header alias `h`, with its values.
QString invoiceCondition(const SalesCategoryCriteria &c, const QString &h) {
    QString where = QStringLiteral("%1.BDATE BETWEEN ? AND ?").arg(h);
    if (c.customer > 0)
        where += QStringLiteral(" AND %1.PRTYCODE = ?").arg(h);
    if (c.billTranId > 0)
        where += QStringLiteral(" AND %1.TRANID = ?").arg(h);
    return where;
}

QVariantList invoiceValues(const SalesCategoryCriteria &c) {
    QVariantList values{c.from, c.to};
    if (c.customer > 0)
        values << c.customer;
    if (c.billTranId > 0)
        values << c.billTranId;
    return values;
}

// The statement: every invoice of the criteria, left-joined to its headings (numbered per
// invoice in the order of their texts, so two headings with the same text stay two blocks) and
// each heading to the lines of its range. An invoice without headings comes once with nulls; a
// heading without lines once with a null line. The lines and products are joined one by one
// (not as a nested join) so that each invoice reads its lines by index. The headings are numbered
// for the chosen invoices only, so one bill does not number the whole year's.
QString statementFor(const platform::Db &db, const core::YearContext &year,
                     const SalesCategoryCriteria &c) {
    // Heading texts in code-point order on both back ends, whatever the server's locale.
    const QString byText = db.backend() == platform::Backend::Postgres
                               ? QStringLiteral("UPPER(K.SACATAGORY) COLLATE \"C\", K.SACATAGORY "
                                                "COLLATE \"C\"")
                               : QStringLiteral("UPPER(K.SACATAGORY), K.SACATAGORY");
    const QString invoices = year.table(QStringLiteral("QEL0008SA_"));
    return QStringLiteral(
               "SELECT H.TRANID, H.BNO, H.BDATE, H.PRTYNAME, H.MODE, C.HEADING, C.SACATAGORY, "
               "L.SLNO, L.PMUNIT, L.QTY, L.RATE, L.AMT, P.PMCODE, P.PMNAME, P.PMUSERCODE FROM %1 H "
               "LEFT JOIN (SELECT K.TRANID, K.SACATAGORY, K.ROWFROM, K.ROWTO, ROW_NUMBER() OVER "
               "(PARTITION BY K.TRANID ORDER BY %4, K.ROWFROM, K.ROWTO) AS HEADING FROM %2 K "
               "INNER JOIN %1 I ON I.TRANID = K.TRANID WHERE %6) C ON C.TRANID = H.TRANID "
               "LEFT JOIN %3 L ON L.TRANID = C.TRANID AND L.SLNO BETWEEN C.ROWFROM AND C.ROWTO "
               "LEFT JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
               "WHERE %5 ORDER BY H.TRANID, H.BDATE, C.HEADING, L.SLNO")
        .arg(invoices, year.table(QStringLiteral("QELCATSA_")),
             year.table(QStringLiteral("QEL0009SA_")), byText,
             invoiceCondition(c, QStringLiteral("H")), invoiceCondition(c, QStringLiteral("I")));
}

// Writes the report row by row as the joined rows arrive.
class CategoryListing {
public:
    explicit CategoryListing(engine::ReportGrid &grid) : g_(grid) {}

    void invoice(const Row &r) {
        closeInvoice();
        g_.setText(row_, 0, r.text(QStringLiteral("BNO")));
        g_.setText(row_, 1, r.date(QStringLiteral("BDATE")).toString(QStringLiteral("dd/MM/yy")));
        g_.setText(row_, 2, r.text(QStringLiteral("PRTYNAME")));
        g_.setText(row_, 3,
                   core::leadingNumber(r.text(QStringLiteral("MODE"))) == 0
                       ? QStringLiteral("Cash")
                       : QStringLiteral("Credit"));
        open_ = true;
    }

    void heading(const QString &text) {
        closeHeading();
        ++row_;
        g_.setText(row_, 4, text);
    }

    void line(const Row &r) {
        ++row_;
        g_.setText(
            row_, 4,
            QStringLiteral("    %1 [ %2 ]")
                .arg(r.text(QStringLiteral("PMNAME")), r.text(QStringLiteral("PMUSERCODE"))));
        g_.setText(row_, 5, r.text(QStringLiteral("PMUNIT")));
        const platform::Quantity qty = r.quantity(QStringLiteral("QTY"));
        const platform::Money amount = r.money(QStringLiteral("AMT"));
        g_.setText(row_, 6, qtyCell(qty));
        g_.setText(row_, 7, r.money(QStringLiteral("RATE")).toString(2) + QLatin1Char(' '));
        g_.setText(row_, 8, amountCell(amount));
        qty_ += qty;
        amount_ += amount;
        ++lines_;
    }

    // The last invoice's closing rows and a spare row below them.
    void finish() {
        closeInvoice();
        g_.setRows(std::max(g_.rows(), row_ + 1));
    }

private:
    void closeHeading() {
        if (lines_ > 0) {
            ++row_;
            g_.setText(row_, 4, core::CenterText(QStringLiteral("Category Total -------> "), 31));
            g_.setText(row_, 5, QStringLiteral(" "));
            g_.setText(row_, 6, qty_.toString(2));
            g_.setText(row_, 7, QStringLiteral(" "));
            g_.setText(row_, 8, amountCell(amount_));
            g_.setRowBack(row_, 4, 8, stockColour::ProductTotal);
        }
        qty_ = {};
        amount_ = {};
        lines_ = 0;
    }
    // One empty row after an invoice; the next invoice row goes below it.
    void closeInvoice() {
        if (!open_)
            return;
        closeHeading();
        row_ += 2;
        open_ = false;
    }

    engine::ReportGrid &g_;
    int row_ = 1;
    bool open_ = false;
    platform::Quantity qty_;
    platform::Money amount_;
    int lines_ = 0;
};

} // namespace

engine::ReportGrid SalesCatagoryReport(const platform::Db &db, const core::YearContext &year,
                                       const SalesCategoryCriteria &criteria,
                                       const std::function<void()> &step) {
    engine::ReportGrid g(gridCols, 50);
    g.setHeadings({QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"), QStringLiteral("Customer"),
                   QStringLiteral("P.Mode"), QStringLiteral("Description"), QStringLiteral("Unit"),
                   QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Amount")});
    for (int col : {6, 7, 8})
        g.setAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    g.styleHeadingRow();
    g.setWidthPercents(salesCategoryWidths());

    CategoryListing listing(g);
    qint64 tranId = 0, heading = 0;
    bool first = true;
    db.forEach(statementFor(db, year, criteria), invoiceValues(criteria) + invoiceValues(criteria),
               [&](const Row &r) {
                   const qint64 t = r.integer(QStringLiteral("TRANID"));
                   if (first || t != tranId) {
                       if (step)
                           step();
                       listing.invoice(r);
                       tranId = t;
                       heading = 0;
                       first = false;
                   }
                   const qint64 h = r.integer(QStringLiteral("HEADING"));
                   if (h == 0)
                       return true;
                   if (h != heading) {
                       listing.heading(r.text(QStringLiteral("SACATAGORY")));
                       heading = h;
                   }
                   // A line whose product is not on file is not listed, as a line outside every
                   // range.
                   if (!r.isNull(QStringLiteral("PMCODE"))) {
                       if (step)
                           step();
                       listing.line(r);
                   }
                   return true;
               });
    listing.finish();
    return g;
}

QList<double> salesCategoryWidths() {
    return {4.5, 7.5, 17, 5.7, 25.6, 5.5, 9, 10, 12, 0, 0, 0, 0, 0};
}

QString salesCategoryInvoiceAt(const engine::ReportGrid &grid, int row) {
    if (row < 1)
        return {};
    const QString number = grid.text(row, 0);
    return core::leadingNumber(number) > 0 ? number : QString();
}

} // namespace tarvik::reports::trading
