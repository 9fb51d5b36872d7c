/*
 * Supplies names for the books in two ways: voucher type names are read from the database into a
 * map, while party names are only composed as SQL text that the caller puts into its own
 * statement. The CASE text holds the sub-select twice, once for each control account.
 */
#include "reports/books/VoucherNames.h"

namespace tarvik::reports::books {

std::map<int, QString> voucherTypeNames(const platform::Db &db) {
    std::map<int, QString> names;
    db.forEach(
        QStringLiteral("SELECT VRTYPE, VRNAME FROM QEL1000"), {}, [&](const platform::Row &row) {
            names[int(row.integer(QStringLiteral("VRTYPE")))] = row.text(QStringLiteral("VRNAME"));
            return true;
        });
    return names;
}

QString voucherPartyNameSql(const core::YearContext &year, const QString &line, bool extCustomer) {
    // The alias fills %3 in both conditions and must be one the outer statement defines. PRTYCODE
    // settles equal SLNO values, so LIMIT 1 picks the same party each time.
    return QStringLiteral("(SELECT P.PRTYNAME FROM %1 Q INNER JOIN %2 P ON P.PRTYCODE = "
                          "Q.PRTYCODE WHERE Q.VRNO = %3.VRNO AND Q.VRTYPE = %3.VRTYPE "
                          "ORDER BY Q.SLNO, Q.PRTYCODE LIMIT 1)")
        .arg(year.table(QStringLiteral("QEL0023_")),
             extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"), line);
}

QString controlLinePartySql(const core::YearContext &year, const QString &line, bool extCustomer) {
    // Suppliers are never held by the customer companion.
    return QStringLiteral("CASE WHEN %1.NACCODE = 2 THEN %2 WHEN %1.NACCODE = 3 THEN %3 END")
        .arg(line, voucherPartyNameSql(year, line, extCustomer),
             voucherPartyNameSql(year, line, false));
}

} // namespace tarvik::reports::books
