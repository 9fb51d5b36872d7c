#include "core/posting/StockQuantities.h"

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Quantity;

namespace {

// SUM of a quantity expression taken exactly in millionths, each term rounded to six places
// (SQLite keeps NUMERIC as a double).
QString millionthsSum(const QString &expression) {
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000) AS BIGINT))").arg(expression);
}

// Every line of the product in one per-year line table, each converted by its own unit.
Quantity lineQuantities(const Db &db, const YearContext &year, const QString &base,
                        qint64 product) {
    return Quantity::fromUnitsVariant(db.scalar(
        QStringLiteral("SELECT %1 FROM %2 L "
                       "INNER JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
                       "INNER JOIN QEL0004UNIT U ON U.PMCODE = L.PMCODE "
                       "AND U.PMUNIT = L.PMUNIT WHERE L.PMCODE = ?")
            .arg(millionthsSum(QStringLiteral("L.QTY * U.PMUNITVALUE")), year.table(base)),
        {product}));
}

Quantity transfers(const Db &db, const YearContext &year, qint64 product, int fromType,
                   int toType) {
    return Quantity::fromUnitsVariant(
        db.scalar(QStringLiteral("SELECT %1 FROM %2 T INNER JOIN QEL0004 P ON T.PMCODE = P.PMCODE "
                                 "WHERE T.PMCODE = ? AND T.VRTYPE BETWEEN ? AND ?")
                      .arg(millionthsSum(QStringLiteral("T.QTY_CONVERT")),
                           year.table(QStringLiteral("QEL0009TR_INOUT_"))),
                  {product, fromType, toType}));
}

// Takes the running row's lock and returns its latest committed quantities; none without a row.
std::optional<platform::Row> lockRunningRow(const Db &db, const YearContext &year, qint64 product) {
    return db.row(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = PMSTOCKIN WHERE PMCODE = ? AND "
                                 "BDATE = ? RETURNING PMSTOCKIN, PMSTOCKOUT"),
                  {product, year.end});
}

void writeRunningRow(const Db &db, const YearContext &year, qint64 product, Quantity in,
                     Quantity out) {
    db.exec(QStringLiteral(
                "UPDATE QEL0015 SET PMSTOCKIN = ?, PMSTOCKOUT = ? WHERE PMCODE = ? AND BDATE = ?"),
            {in.toVariant(), out.toVariant(), product, year.end});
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
    const auto row = db.row(
        QStringLiteral("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?"),
        {product, year.end});
    if (!row)
        return std::nullopt;
    return row->quantity(QStringLiteral("PMSTOCKIN")) - row->quantity(QStringLiteral("PMSTOCKOUT"));
}

void AddToStockRow(const Db &db, const YearContext &year, qint64 product, Quantity in,
                   Quantity out) {
    const auto current = lockRunningRow(db, year, product);
    if (!current)
        return;
    writeRunningRow(db, year, product, current->quantity(QStringLiteral("PMSTOCKIN")) + in,
                    current->quantity(QStringLiteral("PMSTOCKOUT")) + out);
}

std::pair<Quantity, Quantity> StockMoves::of(qint64 product) const {
    const auto it = moves_.find(product);
    return it == moves_.end() ? std::pair<Quantity, Quantity>{} : it->second;
}

void StockMoves::apply(const Db &db, const YearContext &year) const {
    for (const auto &[product, moves] : moves_)
        if (!moves.first.isZero() || !moves.second.isZero())
            AddToStockRow(db, year, product, moves.first, moves.second);
}

Quantity GetOpeningStock(const Db &db, qint64 product) {
    return Quantity::fromUnitsVariant(db.scalar(
        QStringLiteral("SELECT %1 FROM QEL0004 P INNER JOIN QEL0004UNIT U ON P.PMCODE = U.PMCODE "
                       "WHERE P.PMCODE = ?")
            .arg(millionthsSum(
                QStringLiteral("CASE WHEN U.PMUNIT = P.PMUNIT THEN COALESCE(U.OPTBAL, 0) "
                               "ELSE COALESCE(U.OPTBAL, 0) * COALESCE(U.PMUNITVALUE, 0) END"))),
        {product}));
}

Quantity StockInQty(const Db &db, const YearContext &year, qint64 product) {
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

void RewriteStockRow(const Db &db, const YearContext &year, qint64 product) {
    if (!lockRunningRow(db, year, product))
        return;
    writeRunningRow(db, year, product, StockInQty(db, year, product),
                    StockOutQty(db, year, product));
}

} // namespace tarvik::core::inline posting
