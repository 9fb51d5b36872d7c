/*
 * Builds three product tables, each returned as a finished grid: prices by unit, quantities sold
 * in a period, and the year's sales lines listed by group and product. Each function fills the
 * grid while its query runs, moving a row cursor that starts at 1 because row 0 holds the
 * headings. Group and product headings come from comparing a row's code with the previous one, so
 * the ORDER BY of each query is part of the logic: with another order, headings would repeat and
 * subtotals would split. The cursor ends on the next free row and so also serves as the final row
 * count.
 */
#include "core/posting/StockQuantities.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

#include <optional>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Quantity;
using platform::Row;

// Lists one row for each unit of a product, so a product with the units PCS and BOX takes two
// rows. A recordCode of 0 lists all products; another value narrows the query to that one product
// and adds the single bound value that the extra condition needs.
engine::ReportGrid priceList(const platform::Db &db, const InventorySelection &selection,
                             const ProgressStep &step) {
    engine::ReportGrid g =
        stockGrid(QStringLiteral("<Description|<Unit|>Sales Rate|>Special Rate|>Purchase Rate"));
    const qint64 only = selection.recordCode;
    // A product without a group, a unit or a brand row is not listed.
    const QString sql =
        QStringLiteral(
            "SELECT G.PGRCODE, G.PGRROUP, P.PMCODE, P.PMNAME, P.PMUSERCODE, U.PMUNIT, U.SRATE, "
            "U.SSRATE, U.PRATE FROM ((QEL0016 G INNER JOIN QEL0004 P ON G.PGRCODE = P.PGRCODE) "
            "INNER JOIN QEL0004UNIT U ON P.PMCODE = U.PMCODE) INNER JOIN QEL0004BRAND B ON "
            "P.PMBCODE = B.PMBCODE %1 ORDER BY G.PGRROUP, G.PGRCODE, P.PMCODE, U.PMUNITVALUE, "
            "U.PMUNIT")
            .arg(only != 0 ? QStringLiteral("WHERE P.PMCODE = ?") : QString());
    int row = 1;
    std::optional<qint64> group, product;
    db.forEach(sql, only != 0 ? QVariantList{only} : QVariantList{}, [&](const Row &r) {
        if (step)
            step();
        const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
        // An empty optional differs from any code, so the first row read opens a group even if its
        // code is 0.
        if (group != pgr) {
            groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
            group = pgr;
        }
        const qint64 code = r.integer(QStringLiteral("PMCODE"));
        // The name and user code stand only on the product's first unit row; the rows of its other
        // units leave column 0 blank.
        if (product != code)
            g.setText(row, 0,
                      QStringLiteral("          ") + r.text(QStringLiteral("PMNAME")) +
                          QStringLiteral("  [") + r.text(QStringLiteral("PMUSERCODE")) +
                          QLatin1Char(']'));
        product = code;
        g.setText(row, 1, r.text(QStringLiteral("PMUNIT")));
        g.setText(row, 2, r.quantity(QStringLiteral("SRATE")).toString(2));
        g.setText(row, 3, r.quantity(QStringLiteral("SSRATE")).toString(2));
        g.setText(row, 4, r.quantity(QStringLiteral("PRATE")).toString(2));
        // Column 10 lies past the five titled columns and carries the product code on every unit
        // row, including those that show no name.
        g.setText(row, 10, QString::number(code));
        ++row;
        return true;
    });
    g.setRows(row);
    return g;
}

// Works in two passes: the first adds up the period's sales by product, the second walks the
// product list and picks each total from that map. The sales lines therefore need no order of
// their own; the rows follow group code and then product code.
engine::ReportGrid productBoom(const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &selection) {
    engine::ReportGrid g =
        stockGrid(QStringLiteral("<Group/Product Name|<Product Code|<Base Unit|>Total Qty"));
    const core::UnitFactors units = core::UnitFactors::load(db);
    // Every sales line of the period counts, each converted by its own unit.
    std::map<qint64, Quantity> sold;
    db.forEach(QStringLiteral("SELECT L.PMCODE, L.PMUNIT, L.QTY FROM %1 L INNER JOIN %2 H ON "
                              "L.TRANID = H.TRANID WHERE H.BDATE BETWEEN ? AND ?")
                   .arg(year.table(QStringLiteral("QEL0009SA_")),
                        year.table(QStringLiteral("QEL0008SA_"))),
               {selection.from, selection.to}, [&](const Row &r) {
                   const qint64 product = platform::toInteger(r.at(0));
                   // The map entry starts at zero on a product's first line. A product with lines
                   // of 5 and -5 keeps its entry and is still listed, whereas one with no line in
                   // the period has no entry.
                   sold[product] += units.toBase(product, platform::toText(r.at(1)),
                                                 Quantity::fromVariant(r.at(2)));
                   return true;
               });
    int row = 1;
    std::optional<qint64> group;
    db.forEach(QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMNAME, P.PMCODE, P.PMUSERCODE, "
                              "P.PMUNIT FROM QEL0016 G INNER JOIN QEL0004 P ON G.PGRCODE = "
                              "P.PGRCODE ORDER BY G.PGRCODE, P.PMCODE"),
               {}, [&](const Row &r) {
                   const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
                   // The group line is written before the product is looked up, so with groupWise
                   // set a group shows its line even when none of its products sold.
                   if (selection.groupWise && group != pgr) {
                       groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
                       group = pgr;
                   }
                   const auto it = sold.find(r.integer(QStringLiteral("PMCODE")));
                   // Returning true goes on to the next product; the cursor has not moved, so no
                   // empty row is left behind.
                   if (it == sold.end())
                       return true;
                   g.setText(row, 0, r.text(QStringLiteral("PMNAME")) + QStringLiteral("       "));
                   g.setText(row, 1, r.text(QStringLiteral("PMUSERCODE")));
                   g.setText(row, 2, r.text(QStringLiteral("PMUNIT")));
                   g.setText(row, 3, qtyCell(it->second));
                   ++row;
                   return true;
               });
    g.setRows(row);
    return g;
}

namespace {

const QString twoBlanks = QStringLiteral("  ");
const QString eightBlanks = QStringLiteral("        ");

struct ProductSums {
    Quantity qty, free;
    Money amount;
};

// Writes the sums into the given row without moving the cursor. Both callers then add 2, which
// leaves one empty row under the total.
void totalLine(engine::ReportGrid &g, int row, const ProductSums &s) {
    g.setText(row, 2, core::CenterText(QStringLiteral("Total --------> "), 35));
    g.setText(row, 3, s.qty.toString(2) + twoBlanks);
    g.setText(row, 4, s.free.toString(2) + twoBlanks);
    g.setText(row, 5, s.amount.toString(2) + eightBlanks);
    g.setRowBack(row, 2, 5, stockColour::ProductTotal);
}

} // namespace

// Prints the lines product by product with a total after each. For a first product with two lines,
// the group goes to row 1, the product to row 2, the lines to rows 3 and 4 and the total to row 5;
// row 6 stays empty and the next heading starts at row 7.
engine::ReportGrid groupWiseSales(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, const ProgressStep &step) {
    engine::ReportGrid g =
        stockGrid(QStringLiteral("<Inv.No|<Inv.Date|<Description |>Qty|>Free.Qty|>Amount"), 15);
    g.setText(0, 2, QStringLiteral("Description "));
    // Only products with a unit row; every line of the year once, whatever its date.
    const QString sql =
        QStringLiteral(
            "SELECT P.PGRCODE, P.PMCODE, P.PMNAME, L.TRANID, L.QTY, L.FREE, L.AMT, H.BNO, "
            "H.BDATE, H.PRTYNAME, G.PGRROUP FROM ((QEL0004 P INNER JOIN %1 L ON P.PMCODE = "
            "L.PMCODE) INNER JOIN %2 H ON L.TRANID = H.TRANID) INNER JOIN QEL0016 G ON "
            "P.PGRCODE = G.PGRCODE WHERE P.PGRCODE BETWEEN ? AND ? AND EXISTS (SELECT 1 FROM "
            "QEL0004UNIT U WHERE U.PMCODE = P.PMCODE) ORDER BY P.PGRCODE, P.PMCODE, H.BDATE, "
            "L.TRANID, L.SLNO")
            .arg(year.table(QStringLiteral("QEL0009SA_")),
                 year.table(QStringLiteral("QEL0008SA_")));
    int row = 1;
    std::optional<qint64> group, product;
    ProductSums sums;
    db.forEach(sql, {selection.rangeFrom, selection.rangeTo}, [&](const Row &r) {
        if (step)
            step();
        const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
        const qint64 code = r.integer(QStringLiteral("PMCODE"));
        // The finished product's total must come before the group and product headings below, and
        // before the new line is added to the sums. On the first row there is no product yet, so
        // no total is written.
        if (product && *product != code) {
            totalLine(g, row, sums);
            sums = {};
            row += 2;
        }
        if (group != pgr) {
            g.setText(row, 2, r.text(QStringLiteral("PGRROUP")).toUpper());
            g.setBack(row++, 2, stockColour::GroupLine);
            group = pgr;
        }
        if (product != code) {
            g.setText(row, 2, r.text(QStringLiteral("PMNAME")) + QStringLiteral(" [+]  "));
            g.setBack(row++, 2, stockColour::ProductLine);
            product = code;
        }
        const Quantity qty = r.quantity(QStringLiteral("QTY"));
        const Quantity free = r.quantity(QStringLiteral("FREE"));
        const Money amount = r.money(QStringLiteral("AMT"));
        g.setText(row, 0, r.text(QStringLiteral("BNO")) + twoBlanks);
        g.setText(row, 1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
        const QString party = r.text(QStringLiteral("PRTYNAME"));
        if (!party.isEmpty())
            g.setText(row, 2, party + QStringLiteral("          "));
        g.setText(row, 3, qty.toString(2) + twoBlanks);
        g.setText(row, 4, free.toString(2) + twoBlanks);
        g.setText(row, 5, amount.toString(2) + eightBlanks);
        g.setText(row, 10, r.text(QStringLiteral("TRANID")) + twoBlanks);
        sums.qty += qty;
        sums.free += free;
        sums.amount += amount;
        ++row;
        return true;
    });
    // No later row closes the last product, so its total is written here. When the query returned
    // nothing this is skipped and the grid keeps its heading row only.
    if (product) {
        totalLine(g, row, sums);
        row += 2;
    }
    g.setRows(row);
    return g;
}

} // namespace tarvik::reports::trading
