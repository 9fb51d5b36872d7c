/*
 * Sums what came in and went out of one product in a year, reading the line tables in whole
 * millionths of a base unit. Sales, purchases and their returns go through documentFamilies, with
 * one pair of header and line tables per type; the transfer types share one table and are told
 * apart by VRTYPE. readProductActivity gives a row per type, activityTotals joins its sums with an
 * opening stock, and readProductVouchers splits one type into its documents. readMonthlySales
 * stands apart: it spreads the sales lines over calendar months for the year and the one before.
 */
#include "trading/stock/ProductActivity.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "trading/stock/TransferStore.h"

namespace tarvik::trading::stock {

using platform::Db;
using platform::Quantity;
using platform::Row;

namespace {

// Each line is rounded to an integer before the sum, so adding many lines brings no fractional
// drift: three lines of 0.1 give 3 x 100000 = 300000. Quantity::fromUnitsVariant takes the result
// in these units.
QString millionthsSum(const QString &expression) {
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000) AS BIGINT))").arg(expression);
}

// The header and lines fields are table name prefixes that YearContext::table completes for the
// year. The inwards flag decides which side a quantity is booked on.
struct DocumentFamily {
    int type;
    const char *kind;
    const char *header;
    const char *lines;
    bool inwards;
    bool reportPeriod;
};

// A return runs against its document: sales go out but their returns come in, purchases come in
// but their returns go out. The direction is stated again in readProductVouchers, and the two must
// agree.
constexpr DocumentFamily documentFamilies[] = {
    {10, "Sales", "QEL0008SA_", "QEL0009SA_", false, true},
    {11, "Sales Return", "QEL0008SR_", "QEL0009SR_", true, false},
    {12, "Purchase", "QEL0008PU_", "QEL0009PU_", true, false},
    {13, "Purchase Return", "QEL0008PR_", "QEL0009PR_", false, false},
};

// A null result is an ordinary answer: readProductVouchers then tries the type as a transfer.
const DocumentFamily *familyOf(int type) {
    for (const DocumentFamily &f : documentFamilies)
        if (f.type == type)
            return &f;
    return nullptr;
}

// Lines of a document family converted to base units by their unit, with the header's date and
// number: "FROM <lines> L LEFT JOIN <header> H ... INNER JOIN QEL0004UNIT U ...".
QString documentLines(const core::YearContext &year, const DocumentFamily &f) {
    // The LEFT JOIN keeps lines that have no header, with a null date and number, while the INNER
    // JOIN drops lines whose unit is not defined for the product. The text ends in its WHERE, so a
    // caller can append GROUP BY, and it needs one value, the product.
    return QStringLiteral("FROM %1 L LEFT JOIN %2 H ON H.TRANID = L.TRANID "
                          "INNER JOIN QEL0004UNIT U ON U.PMCODE = L.PMCODE AND U.PMUNIT = L.PMUNIT "
                          "WHERE L.PMCODE = ?")
        .arg(year.table(QString::fromLatin1(f.lines)), year.table(QString::fromLatin1(f.header)));
}

} // namespace

ProductActivity readProductActivity(const Db &db, const core::YearContext &year, qint64 product) {
    ProductActivity a;
    for (const DocumentFamily &f : documentFamilies) {
        const auto r = db.row(QStringLiteral("SELECT MIN(H.BDATE) AS FIRSTDATE, MAX(H.BDATE) AS "
                                             "LASTDATE, COUNT(*) AS N, %1 AS Q ")
                                      .arg(millionthsSum(QStringLiteral("L.QTY * U.PMUNITVALUE"))) +
                                  documentLines(year, f),
                              {product});
        // An aggregate without GROUP BY returns a row even when no line matches, so the count is
        // what tells that a type is absent. It counts lines, not documents.
        if (!r || r->integer(QStringLiteral("N")) == 0)
            continue;
        ProductActivityRow row;
        row.kind = QString::fromLatin1(f.kind);
        row.reportPeriod = f.reportPeriod;
        row.first = platform::dates::fromVariant(r->value(QStringLiteral("FIRSTDATE")));
        row.last = platform::dates::fromVariant(r->value(QStringLiteral("LASTDATE")));
        row.count = r->integer(QStringLiteral("N"));
        // Only one side of the row is set; the other stays without a value, which differs from a
        // zero. The same quantity goes into the matching total.
        const Quantity q = Quantity::fromUnitsVariant(r->value(QStringLiteral("Q")));
        (f.inwards ? row.in : row.out) = q;
        (f.inwards ? a.movementsIn : a.movementsOut) += q;
        row.type = f.type;
        a.rows.push_back(row);
    }
    // QTY_CONVERT is summed without a unit factor, so no unit table is joined. Types without lines
    // form no group and need no count test, and a type missing from QEL1000 is left out by the
    // INNER JOIN.
    const QString transfers =
        QStringLiteral(
            "SELECT T.VRTYPE, V.VRNAME, MIN(T.BDATE) AS FIRSTDATE, MAX(T.BDATE) AS LASTDATE, "
            "COUNT(*) AS N, %1 AS Q FROM %2 T INNER JOIN QEL1000 V ON V.VRTYPE = T.VRTYPE "
            "WHERE T.PMCODE = ? GROUP BY V.VRNAME, T.PMCODE, T.VRTYPE ORDER BY T.VRTYPE")
            .arg(millionthsSum(QStringLiteral("T.QTY_CONVERT")),
                 year.table(QStringLiteral("QEL0009TR_INOUT_")));
    for (const Row &r : db.rows(transfers, {product})) {
        ProductActivityRow row;
        row.type = int(r.integer(QStringLiteral("VRTYPE")));
        row.kind = r.text(QStringLiteral("VRNAME"));
        row.reportPeriod = true;
        row.first = platform::dates::fromVariant(r.value(QStringLiteral("FIRSTDATE")));
        row.last = platform::dates::fromVariant(r.value(QStringLiteral("LASTDATE")));
        row.count = r.integer(QStringLiteral("N"));
        const Quantity q = Quantity::fromUnitsVariant(r.value(QStringLiteral("Q")));
        // A type that is neither inwards nor outwards is still listed, but with no quantity and no
        // effect on the totals.
        if (isInwards(row.type)) {
            row.in = q;
            a.movementsIn += q;
        } else if (isOutwards(row.type)) {
            row.out = q;
            a.movementsOut += q;
        }
        a.rows.push_back(row);
    }
    return a;
}

// The opening counts as stock received: with 30 in, 12 out and an opening of 5, totalIn is 35 and
// the balance 23. Without an opening it is taken as 0.
ActivityTotals activityTotals(const ProductActivity &activity,
                              const std::optional<Quantity> &opening) {
    ActivityTotals t;
    t.opening = opening.value_or(Quantity());
    t.totalIn = activity.movementsIn + t.opening;
    t.totalOut = activity.movementsOut;
    t.balance = t.totalIn - t.totalOut;
    return t;
}

std::vector<ProductVoucher> readProductVouchers(const Db &db, const core::YearContext &year,
                                                qint64 product, int type) {
    QString sql;
    QVariantList params{product};
    if (const DocumentFamily *f = familyOf(type)) {
        sql =
            QStringLiteral("SELECT L.TRANID, H.BNO, H.BDATE, %1 AS Q ")
                .arg(millionthsSum(QStringLiteral("L.QTY * U.PMUNITVALUE"))) +
            documentLines(year, *f) +
            QStringLiteral(" GROUP BY L.TRANID, H.BNO, H.BDATE ORDER BY H.BDATE, H.BNO, L.TRANID");
    } else if (type >= 31 && type <= 46) {
        sql = QStringLiteral("SELECT TRANID, BNO, BDATE, %1 AS Q FROM %2 WHERE PMCODE = ? AND "
                             "VRTYPE = ? GROUP BY TRANID, BNO, BDATE ORDER BY BDATE, BNO, TRANID")
                  .arg(millionthsSum(QStringLiteral("QTY_CONVERT")),
                       year.table(QStringLiteral("QEL0009TR_INOUT_")));
        // Second value, for the VRTYPE placeholder after the product; the family query above has
        // no such placeholder.
        params << type;
    } else {
        return {};
    }
    // Types 11, 12 and 31 to 39 come in; 10, 13 and 40 to 46 go out. readProductActivity takes the
    // side from documentFamilies and isInwards, so a change of direction belongs in both places.
    const bool inwards = type == 11 || type == 12 || (type >= 31 && type <= 39);
    std::vector<ProductVoucher> out;
    for (const Row &r : db.rows(sql, params)) {
        ProductVoucher v;
        v.number = r.text(QStringLiteral("BNO")).trimmed();
        v.date = platform::dates::fromVariant(r.value(QStringLiteral("BDATE")));
        const Quantity q = Quantity::fromUnitsVariant(r.value(QStringLiteral("Q")));
        (inwards ? v.in : v.out) = q;
        v.type = type;
        v.tranId = r.integer(QStringLiteral("TRANID"));
        out.push_back(v);
    }
    return out;
}

namespace {

// Adds one year's sales into the months and leaves them untouched if either table of that year
// does not exist. The any pointer may be null when the caller does not need to know whether a sale
// was found.
void salesByMonth(const Db &db, const QString &yearId, qint64 product,
                  std::array<std::optional<Quantity>, 12> &months, bool *any) {
    const QString lines = platform::dialect::yearTable(QStringLiteral("QEL0009SA_"), yearId);
    const QString header = platform::dialect::yearTable(QStringLiteral("QEL0008SA_"), yearId);
    if (!platform::dialect::tableExists(db, lines) || !platform::dialect::tableExists(db, header))
        return;
    // The lines are grouped by date in SQL and by month in the callback. The header join is an
    // INNER one here, since a line without a date belongs to no month.
    db.forEach(QStringLiteral("SELECT H.BDATE, %1 AS Q FROM %2 L INNER JOIN %3 H ON H.TRANID = "
                              "L.TRANID INNER JOIN QEL0004UNIT U ON U.PMCODE = L.PMCODE AND "
                              "U.PMUNIT = L.PMUNIT WHERE L.PMCODE = ? GROUP BY H.BDATE")
                   .arg(millionthsSum(QStringLiteral("L.QTY * U.PMUNITVALUE")), lines, header),
               {product}, [&](const Row &r) {
                   const QDate d = platform::dates::fromVariant(r.at(0));
                   if (!d.isValid())
                       return true;
                   // Months 1 to 12 map to indexes 0 to 11, so March adds to index 2. A month
                   // without sales keeps no value, which is not the same as sales that sum to 0.
                   auto &m = months[size_t(d.month() - 1)];
                   m = m.value_or(Quantity()) + Quantity::fromUnitsVariant(r.at(1));
                   if (any)
                       *any = true;
                   return true;
               });
}

} // namespace

ProductMonthlySales readMonthlySales(const Db &db, const core::YearContext &year, qint64 product) {
    ProductMonthlySales m;
    if (product <= 0)
        return m;
    salesByMonth(db, year.yearId, product, m.current, nullptr);
    // The year id is read as a number, so "2024" gives "2023".
    const QString previous = QString::number(year.yearId.toInt() - 1);
    // previousYearId is set once the year is registered, even if its tables are missing or empty;
    // previousHasSales tells those cases apart.
    if (db.row(QStringLiteral("SELECT YEARID FROM QEL0001 WHERE YEARID = ?"), {previous})) {
        m.previousYearId = previous;
        salesByMonth(db, previous, product, m.previous, &m.previousHasSales);
    }
    return m;
}

} // namespace tarvik::trading::stock
