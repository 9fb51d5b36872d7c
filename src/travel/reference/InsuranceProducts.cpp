/*
 * Reads and replaces the insurance product that a supplier has under one type, and formats its
 * figures for display. Supplier code and type together are the key in the copy, the load and the
 * save. The copy is meant to be taken before the load, so that a change made between the two reads
 * does not go unnoticed.
 */
#include "travel/reference/InsuranceProducts.h"

#include "platform/RowWriter.h"

namespace tarvik::travel::reference {

using platform::Money;

platform::StoredCopy insuranceProductCopy(const platform::Db &db, const QString &type,
                                          qint64 suppCode) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("Insurance"), {{"SuppCode", suppCode}, {"Type", type}}}});
}

std::optional<LoadedInsuranceProduct> loadInsuranceProduct(const platform::Db &db,
                                                           const QString &type, qint64 suppCode) {
    // Desc is quoted because DESC is an SQL keyword; the result column is still read by its bare
    // name.
    const auto r = db.row(
        QStringLiteral("SELECT Insurance.SuppCode, Insurance.Type, Insurance.\"Desc\", "
                       "Insurance.VAT, Insurance.Comm, Insurance.Cond, QEL0002.PRTYNAME AS Nam "
                       "FROM Insurance INNER JOIN QEL0002 ON Insurance.SuppCode = QEL0002.PRTYCODE "
                       "WHERE Insurance.SuppCode = ? AND Insurance.Type = ?"),
        {suppCode, type});
    if (!r)
        return std::nullopt;
    LoadedInsuranceProduct out;
    InsuranceProduct &p = out.product;
    p.suppCode = r->integer(QStringLiteral("SuppCode"));
    p.type = r->text(QStringLiteral("Type"));
    p.description = r->text(QStringLiteral("Desc"));
    p.vat = Money::fromVariant(r->value(QStringLiteral("VAT")));
    p.comm = Money::fromVariant(r->value(QStringLiteral("Comm")));
    p.conditions = r->text(QStringLiteral("Cond"));
    out.supplierName = r->text(QStringLiteral("Nam"));
    return out;
}

// For a new product the delete finds nothing, so new and changed products take the same path. The
// key comes from the product itself: after a change of type or supplier, the row under the former
// key stays.
void saveInsuranceProduct(const platform::Db &db, const InsuranceProduct &product) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM Insurance WHERE SuppCode = ? AND Type = ?"),
            {product.suppCode, product.type});
    platform::insertRow(db, QStringLiteral("Insurance"),
                        {{"SuppCode", product.suppCode},
                         {"Type", product.type},
                         {"\"Desc\"", product.description},
                         {"VAT", product.vat.toVariant()},
                         {"Comm", product.comm.toVariant()},
                         {"Cond", product.conditions}});
    tx.commit();
}

// 17.5000 becomes "17.5". For 100.0000 the trimming stops at the point, which is then dropped,
// leaving "100"; without the point, the loop would eat into the whole number. A figure trimmed
// down to "-0" shows as "0".
QString figureText(Money figure) {
    QString text = figure.toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The joins are inner, so a party whose nominal account lacks its row in QEL0011, or whose account
// group is not in QEL0010, does not appear.
QString supplierPickSql() {
    return QStringLiteral(
        "SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, QEL0002.NACCODE, "
        "QEL0002.PRTYCODE FROM QEL0010 INNER JOIN (QEL0002 INNER JOIN QEL0011 ON "
        "QEL0002.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE = QEL0011.ACGRPCODE WHERE "
        "PRTYCUSTORSUPP=1 ORDER BY PRTYNAME");
}

} // namespace tarvik::travel::reference
