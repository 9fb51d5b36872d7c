#include "company/ClearData.h"

#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"

namespace tarvik::company {

QStringList companyDataTables(const platform::Db &db) {
    QStringList tables;
    // The schema version row is not data: without it the next opening would upgrade again.
    const QString versionTable = platform::schema::versionTable(platform::schema::Family::Company);
    for (const QString &t : platform::dialect::listTables(db))
        if (!t.startsWith(QLatin1String("sys")) &&
            t.compare(versionTable, Qt::CaseInsensitive) != 0)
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
