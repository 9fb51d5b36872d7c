#include "reports/trading/DayBooks.h"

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

} // namespace

Statement SalDayBook(const platform::Db &db, const core::YearContext &year,
                     const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(salesKindOf(selection.heading));
    Statement s;
    s.grid = statementGrid(11, dayBookHeadings(t), {5, 6, 7});
    s.total = QStringLiteral("0");
    const DocumentFilter f = documentFilter(db, t, selection, false, DocumentOrder::TranId);
    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 1;
    qint64 tranId = 0;
    int docRow = 0, lines = 0;
    const auto finish = [&] {
        // A document without lines keeps its row, so the next one does not overwrite it.
        if (lines == 0)
            ++row;
        g.setText(row - 1, 8, QString::number(tranId));
    };
    db.forEach(
        QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, p.PMCODE, p.PMNAME, "
                       "l.PMUNIT, l.QTY, l.RATE, l.AMT FROM %1 h LEFT JOIN %2 l ON l.TRANID = "
                       "h.TRANID LEFT JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE %3 "
                       "ORDER BY h.TRANID, l.SLNO")
            .arg(year.table(t.header), year.table(t.lines), f.sql),
        f.values, [&](const platform::Row &r) {
            const qint64 id = r.integer(QStringLiteral("TRANID"));
            if (docRow == 0 || id != tranId) {
                if (docRow != 0)
                    finish();
                tranId = id;
                docRow = row;
                lines = 0;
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
            g.setText(row, 4,
                      r.isNull(QStringLiteral("PMUNIT")) ? QStringLiteral("Nos")
                                                         : r.text(QStringLiteral("PMUNIT")));
            g.setText(row, 5, quantityText(r.quantity(QStringLiteral("QTY")), 0));
            g.setText(row, 6, amountText(r.money(QStringLiteral("RATE")), 0));
            const Money amount = r.money(QStringLiteral("AMT"));
            g.setText(row, 7, amountText(amount, 0));
            total += amount;
            ++lines;
            ++row;
            return true;
        });
    if (docRow == 0)
        return s;
    finish();
    keepSpareRow(g, row - 1);
    s.found = true;
    s.total = amountText(total, 0);
    return s;
}

Statement PurchDayBook(const platform::Db &db, const core::YearContext &year,
                       const InventorySelection &selection, const Progress &progress) {
    const DocumentTables t = documentTables(purchaseKindOf(selection.heading));
    Statement s;
    s.grid = statementGrid(10, dayBookHeadings(t), {5, 6, 7});
    const DocumentFilter f = documentFilter(db, t, selection, false, DocumentOrder::TranId);
    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 1;
    qint64 lastTranId = 0;
    QString lastName;
    db.forEach(QStringLiteral("SELECT h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, p.PMNAME, l.PMUNIT, "
                              "l.QTY, l.RATE, l.AMT FROM %1 h INNER JOIN %2 l ON l.TRANID = "
                              "h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE %3 "
                              "ORDER BY h.TRANID, l.PMCODE")
                   .arg(year.table(t.header), year.table(t.lines), f.sql),
               f.values, [&](const platform::Row &r) {
                   stepOn(progress);
                   const qint64 id = r.integer(QStringLiteral("TRANID"));
                   g.setText(row, 9, QString::number(id));
                   if (id != lastTranId) {
                       lastTranId = id;
                       g.setText(row, 0, r.text(QStringLiteral("BNO")));
                       g.setText(row, 1,
                                 platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
                   }
                   const QString name = r.text(QStringLiteral("PRTYNAME"));
                   if (!r.isNull(QStringLiteral("PRTYNAME")) && name != lastName) {
                       g.setText(row, 2, name);
                       markParty(g, row, 2);
                       lastName = name;
                   }
                   g.setText(row, 3, r.text(QStringLiteral("PMNAME")));
                   g.setText(row, 4, r.text(QStringLiteral("PMUNIT")));
                   g.setText(row, 5, quantityText(r.quantity(QStringLiteral("QTY")), 1));
                   g.setText(row, 6, amountText(r.money(QStringLiteral("RATE")), 1));
                   const Money amount = r.money(QStringLiteral("AMT"));
                   g.setText(row, 7, amountText(amount, 1));
                   total += amount;
                   ++row;
                   return true;
               });
    if (row == 1)
        return s;
    keepSpareRow(g, row - 1);
    s.found = true;
    s.total = amountText(total, 0);
    return s;
}

std::vector<StatementKind> dayBookKinds() {
    return documentFamily({QStringLiteral("Purchase Day Book"), QStringLiteral("P.Return Day Book"),
                           QStringLiteral("Sales Day Book"), QStringLiteral("S.Return Day Book")},
                          PurchDayBook, {6, 9, 25, 18, 6, 10, 10, 12, 0, 0}, SalDayBook,
                          {6, 7, 27, 18, 6, 10, 10, 12, 0, 0, 0});
}

} // namespace tarvik::reports::trading
