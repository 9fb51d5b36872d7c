#include "core/posting/AtolTotals.h"

#include "core/posting/PostingSql.h"

namespace tarvik::core::inline posting {

using platform::Db;

namespace {

const QString AtolColumns = QStringLiteral("INSERT INTO AtolFolderInvoices (FOLDERMONTH, "
                                           "INVOICENO, FOLDERNO, TYPEOFINV, FOLDERDATE, STATUS, "
                                           "INVDATE, BUYUNITS, SELLUNITS, LINES) ");

} // namespace

QString atolFolderRows(const QString &where) {
    return QStringLiteral("SELECT SUBSTR(CAST(M.FOLDERDATE AS VARCHAR(10)), 1, 7) AS FOLDERMONTH, "
                          "I.INVOICENO, M.FOLDERNO, I.TYPEOFINV, M.FOLDERDATE, M.STATUS, "
                          "MIN(I.INVDATE) AS INVDATE, %1 AS BUYUNITS, %2 AS SELLUNITS, COUNT(*) "
                          "AS LINES FROM FolderMaster M INNER JOIN InvoiceDetails I ON "
                          "I.FOLDERNO = M.FOLDERNO WHERE M.FOLDERDATE IS NOT NULL%3 GROUP BY "
                          "M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, M.FOLDERDATE, M.STATUS")
        .arg(unitsSum(QStringLiteral("I.BUYAMT")), unitsSum(QStringLiteral("I.SELLAMT")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

void replaceAtolRows(const Db &db, const std::set<QString> &folderNos) {
    for (const QString &folderNo : folderNos) {
        db.exec(QStringLiteral("DELETE FROM AtolFolderInvoices WHERE FOLDERNO = ?"), {folderNo});
        db.exec(AtolColumns + atolFolderRows(QStringLiteral("M.FOLDERNO = ?")), {folderNo});
    }
}

void rebuildAtolTotals(const Db &db) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM AtolFolderInvoices"));
    db.exec(AtolColumns + atolFolderRows(QString()));
    tx.commit();
}

} // namespace tarvik::core::inline posting
