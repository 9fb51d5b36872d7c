#include "core/posting/StockQuantities.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

#include <optional>
#include <set>

namespace tarvik::reports::trading {

using platform::Quantity;
using platform::Row;

namespace {

const Quantity zero;

// Sum of the kinds present; unset when none is (the cell then stays empty).
std::optional<Quantity> present(std::initializer_list<const std::optional<Quantity> *> kinds) {
    std::optional<Quantity> sum;
    for (const std::optional<Quantity> *k : kinds)
        if (*k)
            sum = sum.value_or(zero) + **k;
    return sum;
}

// The product line of the consolidated stock and the products never sold: opening, inwards
// (twice), outwards and the closing of the displayed figures.
void movementLine(engine::ReportGrid &g, int row, const Row &product, Quantity opening,
                  const std::optional<Quantity> &in, const std::optional<Quantity> &out) {
    g.setText(row, 0, product.text(QStringLiteral("PMNAME")) + QStringLiteral("       "));
    if (!opening.isZero())
        g.setText(row, 1, qtyCell(opening));
    if (in) {
        g.setText(row, 2, qtyCell(*in));
        if (!in->isZero())
            g.setText(row, 3, in->toString(2));
    }
    if (out)
        g.setText(row, 4, qtyCell(*out));
    const Quantity closing =
        opening.rounded(2) + in.value_or(zero).rounded(2) - out.value_or(zero).rounded(2);
    if (!closing.rounded(2).isZero())
        g.setText(row, 5, closing.toString(2) + QStringLiteral("   "));
    g.setText(row, 9, product.text(QStringLiteral("PMCODE")));
}

Quantity openingOf(const std::map<qint64, Quantity> &openings, qint64 product) {
    const auto it = openings.find(product);
    return it == openings.end() ? zero : it->second;
}

const core::StockMovements &movesOf(const std::map<qint64, core::StockMovements> &moves,
                                    qint64 product) {
    static const core::StockMovements none;
    const auto it = moves.find(product);
    return it == moves.end() ? none : it->second;
}

} // namespace

engine::ReportGrid stockPosition(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection, const ProgressStep &step) {
    engine::ReportGrid g =
        stockGrid(QStringLiteral("<Description|>Re.Qty|>Re.Level|>Balance Qty|>Price|>Value"));
    const std::map<qint64, Quantity> openings = core::openingStocks(db);
    const std::map<qint64, core::StockMovements> moves = core::stockMovements(db, year);
    int row = 1;
    std::optional<qint64> group;
    db.forEach(
        QStringLiteral("SELECT P.PGRCODE, G.PGRROUP, P.PMCODE, P.PMUSERCODE, P.PMNAME, "
                       "P.PMREORDER, P.PMREORDERQty, U.SRATE FROM (QEL0004 P INNER JOIN QEL0016 G "
                       "ON P.PGRCODE = G.PGRCODE) INNER JOIN QEL0004UNIT U ON P.PMUNIT = U.PMUNIT "
                       "AND P.PMCODE = U.PMCODE ORDER BY P.PGRCODE, P.PMCODE"),
        {}, [&](const Row &r) {
            if (step)
                step();
            const qint64 product = r.integer(QStringLiteral("PMCODE"));
            const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
            if (selection.groupWise && group != pgr) {
                groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
                group = pgr;
            }
            g.setText(row, 0,
                      QStringLiteral("          ") + r.text(QStringLiteral("PMNAME")) +
                          QStringLiteral("  [") + r.text(QStringLiteral("PMUSERCODE")) +
                          QLatin1Char(']'));
            const auto positive = [&](int col, const QString &column) {
                const Quantity q = r.quantity(column);
                if (q > zero)
                    g.setText(row, col, qtyCell(q));
            };
            positive(1, QStringLiteral("PMREORDERQty"));
            positive(2, QStringLiteral("PMREORDER"));
            const core::StockMovements &m = movesOf(moves, product);
            const Quantity balance = m.in(openingOf(openings, product)) - m.out();
            if (!balance.isZero())
                g.setText(row, 3, qtyCell(balance));
            const Quantity rate = r.quantity(QStringLiteral("SRATE"));
            if (rate > zero)
                g.setText(row, 4, qtyCell(rate));
            // The value is what the two cells show multiplied, as a reader would check it.
            const Quantity value = balance.rounded(2) * (rate > zero ? rate.rounded(2) : zero);
            g.setText(row, 5, qtyCell(value));
            g.setText(row, 9, QString::number(product));
            ++row;
            return true;
        });
    g.setRows(row);
    return g;
}

engine::ReportGrid consolidatedStock(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step) {
    engine::ReportGrid g =
        stockGrid(QStringLiteral("<Description|>Op.Balance|>Inwards|>In.Total|>Outwards|>Closing"));
    const std::map<qint64, Quantity> openings = core::openingStocks(db);
    const std::map<qint64, core::StockMovements> moves = core::stockMovements(db, year);
    const qint64 code = selection.recordCode;
    QString sql;
    if (selection.groupWise)
        sql = QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMNAME, P.PMCODE FROM QEL0016 G "
                             "INNER JOIN QEL0004 P ON G.PGRCODE = P.PGRCODE %1 "
                             "ORDER BY G.PGRCODE, P.PMCODE")
                  .arg(code != 0 ? QStringLiteral("WHERE G.PGRCODE = ?") : QString());
    else
        sql = QStringLiteral("SELECT P.PGRCODE, P.PMCODE, P.PMNAME FROM QEL0004 P %1 "
                             "ORDER BY P.PGRCODE, P.PMCODE")
                  .arg(code != 0 ? QStringLiteral("WHERE P.PMCODE = ?") : QString());
    QVariantList params;
    if (code != 0)
        params << code;
    int row = 1;
    std::optional<qint64> group;
    db.forEach(sql, params, [&](const Row &r) {
        if (step)
            step();
        const qint64 product = r.integer(QStringLiteral("PMCODE"));
        if (selection.groupWise && group != r.integer(QStringLiteral("PGRCODE"))) {
            group = r.integer(QStringLiteral("PGRCODE"));
            groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
        }
        const core::StockMovements &m = movesOf(moves, product);
        // Sales returns count in and purchase returns out, neither netted.
        movementLine(g, row++, r, openingOf(openings, product),
                     present({&m.purchases, &m.salesReturns, &m.transfersIn}),
                     present({&m.sales, &m.purchaseReturns, &m.transfersOut}));
        return true;
    });
    g.setRows(row);
    return g;
}

engine::ReportGrid productsNeverSold(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step) {
    engine::ReportGrid g = stockGrid(
        QStringLiteral("<Description|>Opp.Balance|>Inwards|>In.Total|>Outwards|>Closing"));
    const std::map<qint64, Quantity> openings = core::openingStocks(db);
    const std::map<qint64, core::StockMovements> moves = core::stockMovements(db, year);
    std::set<qint64> sold;
    db.forEach(QStringLiteral("SELECT DISTINCT L.PMCODE FROM %1 H INNER JOIN %2 L ON H.TRANID = "
                              "L.TRANID WHERE H.BDATE BETWEEN ? AND ?")
                   .arg(year.table(QStringLiteral("QEL0008SA_")),
                        year.table(QStringLiteral("QEL0009SA_"))),
               {selection.from, selection.to}, [&](const Row &r) {
                   sold.insert(platform::toInteger(r.at(0)));
                   return true;
               });
    int row = 1;
    std::optional<qint64> group;
    int groupRow = -1;
    db.forEach(QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMNAME, P.PMCODE FROM QEL0016 G "
                              "INNER JOIN QEL0004 P ON G.PGRCODE = P.PGRCODE "
                              "ORDER BY G.PGRCODE, P.PMCODE"),
               {}, [&](const Row &r) {
                   if (step)
                       step();
                   const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
                   if (selection.groupWise && group != pgr) {
                       // A group none of whose products was listed loses its line.
                       if (groupRow == row - 1)
                           --row;
                       group = pgr;
                       groupRow = row;
                       for (int c = 0; c < g.cols(); ++c)
                           g.setText(row, c, {});
                       groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
                   }
                   const qint64 product = r.integer(QStringLiteral("PMCODE"));
                   if (sold.count(product))
                       return true;
                   const core::StockMovements &m = movesOf(moves, product);
                   // Purchases and sales returns in, purchase returns out, in base units as in
                   // the consolidated stock; sales and transfers are not counted here.
                   movementLine(g, row++, r, openingOf(openings, product),
                                present({&m.purchases, &m.salesReturns}),
                                present({&m.purchaseReturns}));
                   return true;
               });
    g.setRows(row);
    return g;
}

} // namespace tarvik::reports::trading
