/*
 * Builds the sales and purchase registers as filled grids and offers both as statement kinds. The
 * selection's heading picks the document tables, the filter narrows them, and one grouped query
 * per register feeds a callback that writes a row and adds the net amount to the total. The two
 * builders share the tax heading and the pay mode text. The column numbers in the callbacks, the
 * headings and the widths in registerKinds describe the same layout, so they have to change
 * together.
 */
#include "reports/trading/DocumentRegisters.h"

#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "reports/trading/StatementKinds.h"

namespace tarvik::reports::trading {

using platform::Money;

namespace {

QString taxHeading(bool vatMode) {
    return vatMode ? QStringLiteral("VAT Amount") : QStringLiteral("Tax Amount");
}

// A travel document's own payment mode; "Credit" or "Cash" for a stock one.
QString payMode(const platform::Row &r) {
    // MODE alone does not settle the text: a TRAVEL value of 1 has it read as a travel document's
    // mode, any other value as a stock document's.
    return core::salePaymentText(core::salePayment(r.value(QStringLiteral("MODE")),
                                                   r.integer(QStringLiteral("TRAVEL")) == 1));
}

} // namespace

// Fills the grid in one pass over the query, adding up the total from the same NETAMT values that
// column 7 shows, so no second query is needed for it.
Statement SalesRegister(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool vatMode,
                        const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    Statement s;
    s.grid = statementGrid(9,
                           {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                            QStringLiteral("Customer"), QStringLiteral("Pay.Mode"),
                            taxHeading(vatMode), QStringLiteral("Other Charges"),
                            QStringLiteral("Item Total"), QStringLiteral("Net Amount")},
                           {4, 5, 6, 7});
    const DocumentFilter f = documentFilter(db, t, selection, true, DocumentOrder::TranId);
    // Without a tax total the query selects NULL under the same alias, so the callback can read LT
    // in either case and leaves the tax cell blank.
    const QString tax = t.hasTaxTotal ? QStringLiteral("h.LT") : QStringLiteral("NULL");
    // A travel invoice is known by its INVTYPE; a return names no kind of its own, so its mode
    // reads as a stock return's.
    const QString travel =
        t.hasTaxTotal ? core::travelDocumentMark(QStringLiteral("h."), false) : QStringLiteral("0");
    // The account lines are summed per TRANID before they are joined. Joined directly, a document
    // with 2 item lines and 3 account lines would give 6 rows and triple its item total. The left
    // join keeps documents that have no account lines. The mark %9 adds h.LT to the grouping only
    // where that column is selected, and the second arg call fills %10, the one mark still open
    // after the first nine.
    const QString sql =
        QStringLiteral(
            "SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.NETAMT, %1 AS LT, h.MODE, %2 AS "
            "ITEMGT, "
            "x.OTHERCHARGES, MAX(%10) AS TRAVEL FROM %3 h INNER JOIN %4 l ON l.TRANID = h.TRANID "
            "LEFT "
            "JOIN (SELECT TRANID, %5 - %6 AS OTHERCHARGES FROM %7 GROUP BY TRANID) x ON x.TRANID = "
            "h.TRANID WHERE %8 GROUP BY h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.NETAMT, %9h.MODE, "
            "x.OTHERCHARGES ORDER BY h.TRANID, h.BDATE")
            .arg(tax, core::unitsSum(QStringLiteral("l.AMT")), year.table(t.header),
                 year.table(t.lines), core::unitsSum(QStringLiteral("DRAMT")),
                 core::unitsSum(QStringLiteral("CRAMT")), year.table(QStringLiteral("QEL0089SA_")),
                 f.sql, t.hasTaxTotal ? QStringLiteral("h.LT, ") : QString())
            .arg(travel);
    Money total;
    int row = 0;
    db.forEach(sql, f.values, [&](const platform::Row &r) {
        stepOn(progress);
        // Counted up before the cells are written, so the first document lands in row 1 and the
        // final value is both the last row used and the number of documents.
        ++row;
        engine::ReportGrid &g = s.grid;
        g.setText(row, 0, r.text(QStringLiteral("BNO")));
        g.setText(row, 1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
        g.setText(row, 2, r.text(QStringLiteral("PRTYNAME")));
        g.setText(row, 3, payMode(r));
        if (!r.isNull(QStringLiteral("LT")))
            g.setText(row, 4, amountText(r.money(QStringLiteral("LT")), 1));
        // NULL means the document has no account lines, and the cell stays blank. Otherwise the
        // sign is dropped: debits of 10.00 against credits of 25.00 give -15.00 and show as 15.00.
        if (!r.isNull(QStringLiteral("OTHERCHARGES")))
            g.setText(
                row, 5,
                amountText(Money::fromUnitsVariant(r.value(QStringLiteral("OTHERCHARGES"))).abs(),
                           1));
        g.setText(row, 6,
                  amountText(Money::fromUnitsVariant(r.value(QStringLiteral("ITEMGT"))), 1));
        const Money net = r.money(QStringLiteral("NETAMT"));
        g.setText(row, 7, amountText(net, 2));
        g.setText(row, 8, QString::number(r.integer(QStringLiteral("TRANID"))));
        total += net;
        return true;
    });
    if (row > 0) {
        keepSpareRow(s.grid, row);
        s.found = true;
    }
    s.total = s.found ? amountText(total, 2) : QStringLiteral("0");
    return s;
}

// Works like SalesRegister, but tax and freight come straight from the document header, so no
// account lines are joined.
Statement PurchRegister(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool vatMode,
                        const Progress &progress) {
    const DocumentTables t = documentTables(purchaseKindOf(selection.heading));
    Statement s;
    s.grid = statementGrid(10,
                           {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                            QStringLiteral("Supplier"), QStringLiteral("Pay.Mode"),
                            taxHeading(vatMode), QStringLiteral("Freight"),
                            QStringLiteral("Item Total"), QStringLiteral("Net Amount")},
                           {4, 5, 6, 7});
    const DocumentFilter f = documentFilter(db, t, selection, true);
    // Header amounts are grouped, not summed, because the join repeats them on each item line: a
    // bill with three lines and a freight of 50.00 would otherwise sum to 150.00.
    const QString sql =
        QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, h.MODE, h.FRIGHTPUR, "
                       "h.NETAMT, h.NETTAXPUR, %1 AS GTITEM FROM %2 h INNER JOIN %3 l ON "
                       "l.TRANID = h.TRANID WHERE %4 GROUP BY h.TRANID, h.BNO, h.BDATE, "
                       "h.PRTYNAME, h.MODE, h.FRIGHTPUR, h.NETAMT, h.NETTAXPUR ORDER BY h.BDATE, "
                       "h.TRANID")
            .arg(core::unitsSum(QStringLiteral("l.AMT")), year.table(t.header), year.table(t.lines),
                 f.sql);
    Money total;
    int row = 0;
    // Leaves the cell blank for zero and negative amounts, whereas the sales register blanks its
    // tax only when it is NULL.
    const auto positive = [](Money m) { return m > Money() ? amountText(m, 1) : QString(); };
    db.forEach(sql, f.values, [&](const platform::Row &r) {
        stepOn(progress);
        ++row;
        engine::ReportGrid &g = s.grid;
        g.setText(row, 0, r.text(QStringLiteral("BNO")));
        g.setText(row, 1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
        g.setText(row, 2, r.text(QStringLiteral("PRTYNAME")));
        g.setText(row, 3, payMode(r));
        g.setText(row, 4, positive(r.money(QStringLiteral("NETTAXPUR"))));
        g.setText(row, 5, positive(r.money(QStringLiteral("FRIGHTPUR"))));
        g.setText(row, 6,
                  amountText(Money::fromUnitsVariant(r.value(QStringLiteral("GTITEM"))), 1));
        const Money net = r.money(QStringLiteral("NETAMT"));
        g.setText(row, 7, amountText(net, 2));
        // The grid has ten columns but eight headings; column 8 stays empty and the TRANID goes to
        // column 9, not 8 as in the sales register.
        g.setText(row, 9, QString::number(r.integer(QStringLiteral("TRANID"))));
        total += net;
        return true;
    });
    if (row > 0) {
        keepSpareRow(s.grid, row);
        s.found = true;
        s.total = amountText(total, 2);
    }
    return s;
}

// The builders take a VAT flag that StatementBuilder has no place for, so each is wrapped in a
// lambda.
std::vector<StatementKind> registerKinds() {
    const StatementBuilder sales = [](const platform::Db &db, const core::YearContext &year,
                                      const InventorySelection &sel, const Progress &progress) {
        // The mode is read when the register is built, not when the kinds are listed, so a later
        // change of it shows in the next register.
        return SalesRegister(db, year, sel, core::rt().vbVATMode, progress);
    };
    const StatementBuilder purchases = [](const platform::Db &db, const core::YearContext &year,
                                          const InventorySelection &sel, const Progress &progress) {
        return PurchRegister(db, year, sel, core::rt().vbVATMode, progress);
    };
    // Each width list has one entry per grid column, ten for purchases and nine for sales, with 0
    // for the columns that have no heading.
    return documentFamily({QStringLiteral("Purchase Register"), QStringLiteral("P.Return Register"),
                           QStringLiteral("Sales Register"), QStringLiteral("S.Return Register")},
                          purchases, {6, 9, 29, 6.7, 9, 10, 14, 12.7, 0, 0}, sales,
                          {6, 9, 28, 6.8, 8.5, 10, 14, 14, 0});
}

} // namespace tarvik::reports::trading
