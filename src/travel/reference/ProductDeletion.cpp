/*
 * Guards and carries out the removal of a product. The check looks at opening quantities and then
 * at the year's document lines, and its verdict selects the message; the delete runs no check
 * itself, so a caller must have got Allowed first.
 */
#include "travel/reference/ProductDeletion.h"

#include "platform/Dialect.h"
#include "platform/Money.h"

namespace tarvik::travel::reference {

QString productDeletionMessage(ProductDeletion check) {
    switch (check) {
    case ProductDeletion::OpeningBalance:
        return QStringLiteral("Deletion is not possible, Opening balance found");
    case ProductDeletion::UsedThisYear:
        return QStringLiteral("Deletion is not possible");
    case ProductDeletion::Allowed:
        break;
    }
    return {};
}

ProductDeletion productDeletionCheck(const platform::Db &db, const QString &yearId,
                                     qint64 productCode) {
    // Quantities are summed over the product's unit rows, so units holding 3 and 2 give 5 and
    // refuse; a total of exactly zero goes on to the year's tables.
    const platform::Money opening = platform::Money::fromVariant(db.scalar(
        QStringLiteral("SELECT SUM(OPTBAL) FROM QEL0004UNIT WHERE PMCODE = ?"), {productCode}));
    if (opening > platform::Money())
        return ProductDeletion::OpeningBalance;
    for (const char *base :
         {"QEL0009QT_", "QEL0009PO_", "QEL0009SA_", "QEL0009PU_", "QEL0009SR_", "QEL0009PR_"}) {
        // The table name is built from yearId, so lines of another year do not block the deletion.
        const QString table = platform::dialect::yearTable(QString::fromLatin1(base), yearId);
        if (db.row(QStringLiteral("SELECT PMCODE FROM %1 WHERE PMCODE = ?").arg(table),
                   {productCode}))
            return ProductDeletion::UsedThisYear;
    }
    return ProductDeletion::Allowed;
}

void deleteProduct(const platform::Db &db, qint64 productCode) {
    platform::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM QEL0004 WHERE PMCODE = ?"), {productCode});
    db.exec(QStringLiteral("DELETE FROM QEL0004UNIT WHERE PMCODE = ?"), {productCode});
    t.commit();
}

} // namespace tarvik::travel::reference
