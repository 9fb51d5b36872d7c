/*
 * Works out product stock in base units in two ways: by moving a stored running row, and by
 * recounting the year's lines. Saves go through the first way, which locks the row, adds the
 * differences and writes the new totals back. The recounts build their SQL from three shared
 * statement builders, used for one product or grouped over many, so both forms count a line alike.
 * Both ways must agree on unit conversion and signs, or a rebuilt row would differ from the one
 * the saves kept.
 */
#include "core/posting/StockQuantities.h"

#include "platform/RowWriter.h"

#include <functional>
#include <tuple>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Quantity;

namespace {

// SUM of a quantity expression taken exactly in millionths, each term rounded to six places
// (SQLite keeps NUMERIC as a double).
QString millionthsSum(const QString &expression) {
    // SQLite's cast cuts the fraction off, so without ROUND a product held as a hair under 30
    // would lose a millionth. Summing integers then adds no error of its own.
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000) AS BIGINT))").arg(expression);
}

// The lines of one per-year line table, each converted by its own unit; `where` picks them.
QString lineQuantitiesSql(const YearContext &year, const QString &base, const QString &select,
                          const QString &where) {
    // The select text is either empty or a column with its trailing comma, which puts the sum in
    // the first or second column. A line of 3 in a unit of factor 12 adds 36000000. The inner join
    // drops a line whose unit the product lacks, which matches the 0 that ToBaseUnitQty gives for
    // it.
    return QStringLiteral("SELECT %1%2 FROM %3 L "
                          "INNER JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
                          "INNER JOIN QEL0004UNIT U ON U.PMCODE = L.PMCODE "
                          "AND U.PMUNIT = L.PMUNIT %4")
        .arg(select, millionthsSum(QStringLiteral("L.QTY * U.PMUNITVALUE")), year.table(base),
             where);
}

// QTY_CONVERT is summed as stored, with no unit join, so a later change of a unit's factor alters
// the recount of invoice lines but not of transfers.
QString transfersSql(const YearContext &year, const QString &select, const QString &where) {
    return QStringLiteral("SELECT %1%2 FROM %3 T INNER JOIN QEL0004 P ON T.PMCODE = P.PMCODE %4")
        .arg(select, millionthsSum(QStringLiteral("T.QTY_CONVERT")),
             year.table(QStringLiteral("QEL0009TR_INOUT_")), where);
}

// With 10 in the base unit and 2 in a unit of factor 12 the opening is 10 + 24 = 34. No year
// enters the statement: the figure comes from the product's unit rows alone.
QString openingSql(const QString &select, const QString &where) {
    return QStringLiteral("SELECT %1%2 FROM QEL0004 P INNER JOIN QEL0004UNIT U ON P.PMCODE = "
                          "U.PMCODE %3")
        .arg(select,
             millionthsSum(
                 QStringLiteral("CASE WHEN U.PMUNIT = P.PMUNIT THEN COALESCE(U.OPTBAL, 0) "
                                "ELSE COALESCE(U.OPTBAL, 0) * COALESCE(U.PMUNITVALUE, 0) END")),
             where);
}

Quantity lineQuantities(const Db &db, const YearContext &year, const QString &base,
                        qint64 product) {
    return Quantity::fromUnitsVariant(db.scalar(
        lineQuantitiesSql(year, base, {}, QStringLiteral("WHERE L.PMCODE = ?")), {product}));
}

Quantity transfers(const Db &db, const YearContext &year, qint64 product, int fromType,
                   int toType) {
    return Quantity::fromUnitsVariant(db.scalar(
        transfersSql(year, {}, QStringLiteral("WHERE T.PMCODE = ? AND T.VRTYPE BETWEEN ? AND ?")),
        {product, fromType, toType}));
}

// Calls `onSum` with each product's sum of a grouped statement whose columns are PMCODE, sum.
void perProduct(const Db &db, const QString &sql, const QVariantList &params,
                const std::function<void(qint64, Quantity)> &onSum) {
    // Columns are read by position, so the grouped statement must give the product code first and
    // the sum second.
    db.forEach(sql, params, [&](const platform::Row &r) {
        onSum(platform::toInteger(r.at(0)), Quantity::fromUnitsVariant(r.at(1)));
        return true;
    });
}

// A stock row's quantity column: whole millionths.
Quantity stockUnits(const platform::Row &row, const char *column) {
    return Quantity::fromUnitsVariant(row.value(QString::fromLatin1(column)));
}

// Takes the running row's lock and returns its latest committed quantities; none without a row.
std::optional<platform::Row> lockRunningRow(const Db &db, const YearContext &year, qint64 product) {
    // Setting a column to itself changes nothing but makes the row wait for another save's commit
    // and then return its result. With a plain read, two saves could both see 10, add 5 and 3, and
    // leave 13 or 15 instead of 18.
    return db.row(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = PMSTOCKIN WHERE PMCODE = ? AND "
                                 "BDATE = ? RETURNING PMSTOCKIN, PMSTOCKOUT"),
                  {product, year.end});
}

// Overwrites both totals rather than adding to them, so figures worked out from a stale read would
// erase another save's move.
void writeRunningRow(const Db &db, const YearContext &year, qint64 product, Quantity in,
                     Quantity out) {
    db.exec(QStringLiteral(
                "UPDATE QEL0015 SET PMSTOCKIN = ?, PMSTOCKOUT = ? WHERE PMCODE = ? AND BDATE = ?"),
            {in.toUnitsVariant(), out.toUnitsVariant(), product, year.end});
}

} // namespace

Quantity ToBaseUnitQty(const Db &db, qint64 product, const QString &unit, Quantity qty) {
    const QVariant factor =
        db.scalar(QStringLiteral("SELECT U.PMUNITVALUE FROM QEL0004 P INNER JOIN QEL0004UNIT U "
                                 "ON P.PMCODE = U.PMCODE WHERE P.PMCODE = ? AND U.PMUNIT = ?"),
                  {product, unit});
    return factor.isValid() ? qty * Quantity::fromVariant(factor) : Quantity();
}

std::optional<Quantity> StockInHand(const Db &db, const YearContext &year, qint64 product) {
    // Read without a lock, so a save may change the figure right afterwards; AddToStockRow reads
    // the row again for itself.
    const auto row = db.row(
        QStringLiteral("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?"),
        {product, year.end});
    if (!row)
        return std::nullopt;
    return stockUnits(*row, "PMSTOCKIN") - stockUnits(*row, "PMSTOCKOUT");
}

void AddToStockRow(const Db &db, const YearContext &year, qint64 product, Quantity in,
                   Quantity out) {
    // The lock has to last until the new totals are written, hence the need for an open
    // transaction. A row at 100 in and 40 out that gets a sale of 36 becomes 100 and 76, and
    // taking the sale back passes -36 as out.
    const auto current = lockRunningRow(db, year, product);
    if (!current)
        return;
    writeRunningRow(db, year, product, stockUnits(*current, "PMSTOCKIN") + in,
                    stockUnits(*current, "PMSTOCKOUT") + out);
}

void StockMoves::apply(const Db &db, const YearContext &year) const {
    // An edit that leaves a product's quantity as it was nets to zero (-36 + 36) and does not lock
    // its row. The moves are kept afterwards, so a second call would add them again.
    for (const auto &[product, moves] : moves_)
        if (!moves.first.isZero() || !moves.second.isZero())
            AddToStockRow(db, year, product, moves.first, moves.second);
}

Quantity GetOpeningStock(const Db &db, qint64 product) {
    return Quantity::fromUnitsVariant(
        db.scalar(openingSql({}, QStringLiteral("WHERE P.PMCODE = ?")), {product}));
}

Quantity StockInQty(const Db &db, const YearContext &year, qint64 product) {
    // Purchase returns lower the incoming side instead of raising the outgoing one, as the saves
    // do. Opening 10, purchases 50, returns 5 and transfers in 8 give 63.
    return GetOpeningStock(db, product) +
           lineQuantities(db, year, QStringLiteral("QEL0009PU_"), product) -
           lineQuantities(db, year, QStringLiteral("QEL0009PR_"), product) +
           transfers(db, year, product, 31, 36);
}

Quantity StockOutQty(const Db &db, const YearContext &year, qint64 product) {
    return lineQuantities(db, year, QStringLiteral("QEL0009SA_"), product) -
           lineQuantities(db, year, QStringLiteral("QEL0009SR_"), product) +
           transfers(db, year, product, 41, 46);
}

UnitFactors UnitFactors::load(const Db &db) {
    UnitFactors f;
    db.forEach(QStringLiteral("SELECT U.PMCODE, U.PMUNIT, U.PMUNITVALUE FROM QEL0004 P INNER JOIN "
                              "QEL0004UNIT U ON P.PMCODE = U.PMCODE"),
               {}, [&](const platform::Row &r) {
                   // The factors are a copy taken at load time; a unit changed later is not seen
                   // by toBase until load is called again.
                   f.factors_[{platform::toInteger(r.at(0)), platform::toText(r.at(1))}] =
                       Quantity::fromVariant(r.at(2));
                   return true;
               });
    return f;
}

Quantity UnitFactors::toBase(qint64 product, const QString &unit, Quantity qty) const {
    const auto it = factors_.find({product, unit});
    return it == factors_.end() ? Quantity() : qty * it->second;
}

namespace {

// "[WHERE condition [AND] <column> IN (?, ...)] GROUP BY <column>": the products named, or every
// product when none is.
QString perProductOf(const QString &column, const QVariantList &products,
                     const QString &condition = {}) {
    QStringList tests;
    // The condition goes first, so its parameters must come before the product codes, as
    // movementsOf passes them. With two products the transfer filter reads WHERE T.VRTYPE BETWEEN
    // ? AND ? AND T.PMCODE IN (?, ?) GROUP BY T.PMCODE.
    if (!condition.isEmpty())
        tests << condition;
    if (!products.isEmpty())
        tests << QStringLiteral("%1 IN (%2)").arg(column, platform::placeholders(products.size()));
    return (tests.isEmpty() ? QString()
                            : QStringLiteral("WHERE ") + tests.join(QStringLiteral(" AND ")) +
                                  QLatin1Char(' ')) +
           QStringLiteral("GROUP BY ") + column;
}

std::map<qint64, Quantity> openingsOf(const Db &db, const QVariantList &products) {
    std::map<qint64, Quantity> out;
    perProduct(db,
               openingSql(QStringLiteral("P.PMCODE, "),
                          perProductOf(QStringLiteral("P.PMCODE"), products)),
               products, [&](qint64 product, Quantity q) { out[product] = q; });
    return out;
}

std::map<qint64, StockMovements> movementsOf(const Db &db, const YearContext &year,
                                             const QVariantList &products) {
    std::map<qint64, StockMovements> out;
    using Kind = std::optional<Quantity> StockMovements::*;
    // Each table is paired with the member its sums go to. The first sum found for a product
    // creates its entry, and kinds without a sum stay unset.
    const std::pair<const char *, Kind> tables[] = {
        {"QEL0009PU_", &StockMovements::purchases},
        {"QEL0009PR_", &StockMovements::purchaseReturns},
        {"QEL0009SA_", &StockMovements::sales},
        {"QEL0009SR_", &StockMovements::salesReturns},
    };
    for (const auto &[table, kind] : tables)
        perProduct(db,
                   lineQuantitiesSql(year, QString::fromLatin1(table), QStringLiteral("L.PMCODE, "),
                                     perProductOf(QStringLiteral("L.PMCODE"), products)),
                   products,
                   [&, member = kind](qint64 product, Quantity q) { out[product].*member = q; });
    const std::tuple<int, int, Kind> ranges[] = {{31, 36, &StockMovements::transfersIn},
                                                 {41, 46, &StockMovements::transfersOut}};
    for (const auto &[from, to, kind] : ranges)
        perProduct(db,
                   transfersSql(year, QStringLiteral("T.PMCODE, "),
                                perProductOf(QStringLiteral("T.PMCODE"), products,
                                             QStringLiteral("T.VRTYPE BETWEEN ? AND ?"))),
                   QVariantList{from, to} + products,
                   [&, member = kind](qint64 product, Quantity q) { out[product].*member = q; });
    return out;
}

} // namespace

std::map<qint64, Quantity> openingStocks(const Db &db) {
    return openingsOf(db, {});
}

std::map<qint64, Quantity> openingStocks(const Db &db, const QVariantList &products) {
    // An empty list must stop here, because openingsOf takes it to mean every product.
    return products.isEmpty() ? std::map<qint64, Quantity>() : openingsOf(db, products);
}

// Unset kinds count as zero. The opening is passed in because callers take it from different
// places: the unit rows or the year-start row.
Quantity StockMovements::in(Quantity opening) const {
    return opening + purchases.value_or(Quantity()) - purchaseReturns.value_or(Quantity()) +
           transfersIn.value_or(Quantity());
}

Quantity StockMovements::out() const {
    return sales.value_or(Quantity()) - salesReturns.value_or(Quantity()) +
           transfersOut.value_or(Quantity());
}

std::map<qint64, StockMovements> stockMovements(const Db &db, const YearContext &year) {
    return movementsOf(db, year, {});
}

std::map<qint64, StockMovements> stockMovements(const Db &db, const YearContext &year,
                                                const QVariantList &products) {
    // As with the openings, an empty list asks for nothing, while movementsOf would read the whole
    // year for it.
    return products.isEmpty() ? std::map<qint64, StockMovements>()
                              : movementsOf(db, year, products);
}

void RewriteStockRow(const Db &db, const YearContext &year, qint64 product) {
    // The lock comes before the sums. A save of the same product has then either committed, with
    // its lines counted, or waits and adds its moves to the new totals.
    if (!lockRunningRow(db, year, product))
        return;
    writeRunningRow(db, year, product, StockInQty(db, year, product),
                    StockOutQty(db, year, product));
}

void rebuildStockRows(const Db &db, const YearContext &year) {
    const std::map<qint64, StockMovements> moves = stockMovements(db, year);
    // R is the running row and O the year-start row of the same product; the left join keeps a
    // running row that has no year-start row. The join's date stands first in the statement, so
    // year.start is the first parameter.
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT R.PMCODE, O.PMSTOCKIN, O.PMSTOCKOUT FROM QEL0015 R LEFT "
                                "JOIN QEL0015 O ON O.PMCODE = R.PMCODE AND O.BDATE = ? WHERE "
                                "R.BDATE = ? ORDER BY R.PMCODE"),
                 {year.start, year.end})) {
        const qint64 product = platform::toInteger(r.at(0));
        const auto m = moves.find(product);
        // Stands in for a product without lines, whose running row then just carries its
        // year-start figures over.
        const StockMovements none;
        const StockMovements &moved = m == moves.end() ? none : m->second;
        // Unlike RewriteStockRow, which starts from the unit openings, this builds on both columns
        // of the year-start row. A start of 100 in and 30 out with purchases of 50 and sales of 15
        // gives 150 and 45.
        writeRunningRow(db, year, product, moved.in(Quantity::fromUnitsVariant(r.at(1))),
                        Quantity::fromUnitsVariant(r.at(2)) + moved.out());
    }
}

} // namespace tarvik::core::inline posting
