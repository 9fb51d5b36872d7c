#include "company/ClearData.h"

#include "platform/Dialect.h"

namespace tarvik::company {

QStringList companyDataTables(const platform::Db &db) {
    QStringList tables;
    for (const QString &t : platform::dialect::listTables(db))
        if (!t.startsWith(QLatin1String("sys")))
            tables << t;
    return tables;
}

void clearCompanyData(const platform::Db &db, const QStringList &tables) {
    platform::Transaction tx(db);
    for (const QString &t : tables) {
        if (!platform::dialect::isIdentifier(t))
            continue;
        db.exec(QStringLiteral("DELETE FROM ") + t);
    }
    tx.commit();
}

} // namespace tarvik::company
