/*
 * Looks up single values for the travel side by reading the database, without writing to it. Where
 * several rows could apply, queries run one after another in a fixed order and the first row found
 * ends the search. When nothing matches, the two functions that have a fallback value return the
 * one their caller passed in.
 */
#include "core/lookups/TravelLookups.h"

#include "core/lookups/CodeLookups.h"
#include "platform/Rounding.h"

namespace tarvik::core::inline lookups {

using platform::Db;
using platform::Money;

QString GetInvoiceTemplate(const Db &db, const QString &branch, const QString &businessArea,
                           qint64 customer, const QString &defaultTemplate) {
    // Equality with SQL NULL is never true, so null strings are bound as this one instead.
    const QString empty = QStringLiteral("");
    // (branch, area, customer) in the order they are tried.
    const struct {
        QString brid;
        QString baid;
        qint64 prtycode;
    } tries[] = {
        {branch, businessArea, customer}, {branch, businessArea, 0}, {branch, empty, 0},
        {empty, businessArea, customer},  {empty, empty, customer},  {branch, empty, customer},
        {empty, businessArea, 0}};
    // The order decides between overlapping rows: for branch B, area A and customer 7, the row of
    // branch B alone (third) wins over the row of customer 7 alone (fifth).
    for (const auto &t : tries) {
        const auto found = db.row(
            QStringLiteral("SELECT InvoiceRPT FROM INVPRNCON WHERE BRID = ? "
                           "AND BAID = ? AND PRTYCODE = ?"),
            {t.brid.isNull() ? empty : t.brid, t.baid.isNull() ? empty : t.baid, t.prtycode});
        if (found)
            return found->text(QStringLiteral("InvoiceRPT"));
    }
    return defaultTemplate;
}

Money GetAgentCommission(const Db &db, qint64 customer, qint64 product, const QString &productType,
                         const QString &airline, const QString &destination, const Money &base) {
    const QString empty = QStringLiteral("");
    const QString a = airline.isNull() ? empty : airline;
    const QString d = destination.isNull() ? empty : destination;
    // Shared start of the four queries; its placeholder is the customer, so the customer comes
    // first in each parameter list.
    const QString select = QStringLiteral("SELECT PER, AMOUNT FROM AGTCOMD WHERE PRTYCODE = ? ");
    // The narrowest query; the product type is compared in upper case on both sides, so its case
    // does not matter.
    std::optional<platform::Row> rate =
        db.row(select + QStringLiteral("AND PMCODE = ? AND UPPER(PType) = ? AND AIRLINE = ? AND "
                                       "DEST = ?"),
               {customer, product, productType.toUpper(), a, d});
    if (!rate)
        rate = db.row(select + QStringLiteral("AND AIRLINE = ? AND DEST = ?"), {customer, a, d});
    // A rate for any airline is a row stored with a blank AIRLINE, so these last steps look for
    // the blank itself.
    if (!rate)
        rate = db.row(select + QStringLiteral("AND AIRLINE = '' AND DEST = ?"), {customer, d});
    if (!rate)
        rate = db.row(select + QStringLiteral("AND AIRLINE = '' AND DEST = ''"), {customer});
    if (!rate)
        return {};
    const Money per = rate->money(QStringLiteral("PER"));
    // With a zero percentage the base plays no part. Otherwise a base of 250 and a PER of 2.5 give
    // 6.25.
    if (per.isZero())
        return rate->money(QStringLiteral("AMOUNT"));
    return platform::percentOf(base, per, platform::Round::FourPlaces);
}

bool GetAgentCommissionVat(const Db &db) {
    // Read without a condition, so the setting does not depend on the agent or customer.
    const QVariant vat = db.scalar(QStringLiteral("SELECT VAT FROM AGTCOMH"));
    return platform::toInteger(vat) != 0;
}

QString GetGdsUser(const Db &db, const QString &gds, const QString &agentSign) {
    // The key is the pair, so one sign can map to different users in different reservation
    // systems.
    const auto found =
        db.row(QStringLiteral("SELECT QELUSER FROM QGUS100 WHERE GDS = ? AND GDSUSER = ?"),
               {gds, agentSign});
    return found ? found->text(QStringLiteral("QELUSER")) : agentSign;
}

QString GetCityField(const Db &db, const QString &city, const QString &field) {
    // A column name cannot be a bound parameter, so it is resolved here and then placed in the
    // statement's text.
    const QString column = tableColumn(db, QStringLiteral("CityCodes"), field);
    return platform::toText(
        db.scalar(QStringLiteral("SELECT %1 FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE "
                                 "LIMIT 1")
                      .arg(column),
                  {city}));
}

} // namespace tarvik::core::inline lookups
