#include "core/posting/StockQuantities.h"

namespace tarvik::core::inline posting {

using platform::Db;

namespace {

double number(const QVariant &v) {
    return v.isNull() ? 0.0 : v.toString().toDouble();
}

// Every line of the product in one per-year line table, each converted by its own unit.
double lineQuantities(const Db &db, const YearContext &year, const QString &base, qint64 product) {
    const QString lines = year.table(base);
    return number(db.scalar(
        QStringLiteral("SELECT SUM(L.QTY * U.PMUNITVALUE) FROM %1 L "
                       "INNER JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
                       "INNER JOIN QEL0004UNIT U ON U.PMCODE = L.PMCODE AND U.PMUNIT = L.PMUNIT "
                       "WHERE L.PMCODE = ?")
            .arg(lines),
        {product}));
}

double transfers(const Db &db, const YearContext &year, qint64 product, int fromType, int toType) {
    return number(db.scalar(QStringLiteral("SELECT SUM(T.QTY_CONVERT) FROM %1 T "
                                           "INNER JOIN QEL0004 P ON T.PMCODE = P.PMCODE "
                                           "WHERE T.PMCODE = ? AND T.VRTYPE BETWEEN ? AND ?")
                                .arg(year.table(QStringLiteral("QEL0009TR_INOUT_"))),
                            {product, fromType, toType}));
}

} // namespace

double ToBaseUnitQty(const Db &db, qint64 product, const QString &unit, double quantity) {
    const QVariant factor =
        db.scalar(QStringLiteral("SELECT U.PMUNITVALUE FROM QEL0004 P INNER JOIN QEL0004UNIT U "
                                 "ON P.PMCODE = U.PMCODE WHERE P.PMCODE = ? AND U.PMUNIT = ?"),
                  {product, unit});
    return factor.isValid() ? quantity * number(factor) : 0.0;
}

double GetOpeningStock(const Db &db, qint64 product) {
    return number(db.scalar(
        QStringLiteral("SELECT SUM(CASE WHEN U.PMUNIT = P.PMUNIT THEN COALESCE(U.OPTBAL, 0) "
                       "ELSE COALESCE(U.OPTBAL, 0) * COALESCE(U.PMUNITVALUE, 0) END) "
                       "FROM QEL0004 P INNER JOIN QEL0004UNIT U ON P.PMCODE = U.PMCODE "
                       "WHERE P.PMCODE = ?"),
        {product}));
}

double StockInQty(const Db &db, const YearContext &year, qint64 product) {
    return GetOpeningStock(db, product) +
           lineQuantities(db, year, QStringLiteral("QEL0009PU_"), product) -
           lineQuantities(db, year, QStringLiteral("QEL0009PR_"), product) +
           transfers(db, year, product, 31, 36);
}

double StockOutQty(const Db &db, const YearContext &year, qint64 product) {
    return lineQuantities(db, year, QStringLiteral("QEL0009SA_"), product) -
           lineQuantities(db, year, QStringLiteral("QEL0009SR_"), product) +
           transfers(db, year, product, 41, 46);
}

void RewriteStockRow(const Db &db, const YearContext &year, qint64 product) {
    const double in = StockInQty(db, year, product);
    const double out = StockOutQty(db, year, product);
    db.exec(QStringLiteral(
                "UPDATE QEL0015 SET PMSTOCKIN = ?, PMSTOCKOUT = ? WHERE PMCODE = ? AND BDATE = ?"),
            {in, out, product, year.end});
}

} // namespace tarvik::core::inline posting
