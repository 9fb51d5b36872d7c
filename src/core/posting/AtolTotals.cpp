/*
 * Maintains the stored rows behind the ATOL summaries, the range report and the monthly return.
 * Rows per invoice are simply deleted and written again for each changed folder, while the monthly
 * rows, shared by many folders, are moved by the difference in a folder's share through
 * moveFolderShares. The select builders serve both the refresh of a few folders and the full
 * rebuild, the condition passed in being the only difference. Two of the tables are derived from
 * others here, so the order of the writes matters.
 */
#include "core/posting/AtolTotals.h"

#include "core/posting/FolderTotals.h"
#include "core/posting/PostingSql.h"

namespace tarvik::core::inline posting {

using platform::Db;

namespace {

// INSERT with SELECT pairs columns by position, so this list must keep the order of the columns in
// atolFolderRows; the two lists below are tied to their selects in the same way.
const QString AtolColumns = QStringLiteral("INSERT INTO AtolFolderInvoices (FOLDERMONTH, "
                                           "INVOICENO, FOLDERNO, TYPEOFINV, FOLDERDATE, STATUS, "
                                           "INVDATE, BUYUNITS, SELLUNITS, LINES) ");
const QString InvoiceTotalsColumns =
    QStringLiteral("INSERT INTO AtolInvoiceTotals (FOLDERMONTH, INVOICENO, FOLDERNO, FOLDERDATE, "
                   "STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES) ");
const QString RangeColumns = QStringLiteral("INSERT INTO AtolRangeInvoices (AIRDATE, FOLDERNO, "
                                            "INVOICENO, TYPEOFINV, SUPPNAME, NOOFPASS, "
                                            "PAYABLEUNITS, LINES) ");

} // namespace

namespace {

// Each folder's invoices whole from its rows in AtolFolderInvoices, every folder when `where` is
// empty, else those it names ("FOLDERNO = ?").
QString atolInvoiceTotals(const QString &where) {
    return QStringLiteral("SELECT FOLDERMONTH, INVOICENO, FOLDERNO, FOLDERDATE, STATUS, "
                          "MIN(INVDATE) AS INVDATE, SUM(BUYUNITS) AS BUYUNITS, SUM(SELLUNITS) AS "
                          "SELLUNITS, SUM(LINES) AS LINES FROM AtolFolderInvoices%1 GROUP BY "
                          "FOLDERNO, INVOICENO, FOLDERMONTH, FOLDERDATE, STATUS")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

} // namespace

QString atolRangeRows(const QString &where) {
    // The first flight is looked up per folder, so a folder's refresh reads its own segments only.
    const QString airDate = QStringLiteral("COALESCE((SELECT MIN(S.AIRDATE) FROM AirSegDetails S "
                                           "WHERE S.FOLDERNO = M.FOLDERNO), M.FOLDERDATE)");
    // The LEFT JOIN keeps invoice lines whose item has no price line, under a Null supplier.
    // FOLDERDATE is grouped because the date expression uses it, and HAVING drops folders with
    // neither a flight date nor a folder date.
    return QStringLiteral("SELECT %1 AS AIRDATE, M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, "
                          "P.SUPPNAME, M.NOOFPASS, %2 AS PAYABLEUNITS, COUNT(*) AS LINES FROM "
                          "FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO "
                          "LEFT JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO AND P.ITEMNO "
                          "= I.ITEMNO WHERE I.TYPEOFINV IN (1, 2, 3, 6) AND M.STATUS <> 4%3 GROUP "
                          "BY M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS, "
                          "M.FOLDERDATE HAVING %1 IS NOT NULL")
        .arg(airDate, unitsSum(QStringLiteral("I.PAYABLE")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

QString atolFolderRows(const QString &where) {
    // The month is the folder's, not the invoice's: a folder dated in January and invoiced in
    // March stays under January. Cancelled folders are included, with STATUS in the row for a
    // reader to filter on. Amounts are in ten-thousandths, so 12.50 is stored as 125000.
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
    // The set yields each folder once, in ascending order. No transaction is opened here, and a
    // folder has no rows between a DELETE and its INSERT, so the caller's transaction must cover
    // the whole loop.
    for (const QString &folderNo : folderNos) {
        // Deleting by folder also removes rows of invoices, categories or months the folder no
        // longer has.
        db.exec(QStringLiteral("DELETE FROM AtolFolderInvoices WHERE FOLDERNO = ?"), {folderNo});
        db.exec(AtolColumns + atolFolderRows(QStringLiteral("M.FOLDERNO = ?")), {folderNo});
        db.exec(QStringLiteral("DELETE FROM AtolInvoiceTotals WHERE FOLDERNO = ?"), {folderNo});
        // Has to follow the insert into AtolFolderInvoices, which it reads; run earlier, it would
        // sum the folder's old rows.
        db.exec(InvoiceTotalsColumns + atolInvoiceTotals(QStringLiteral("FOLDERNO = ?")),
                {folderNo});
        db.exec(QStringLiteral("DELETE FROM AtolRangeInvoices WHERE FOLDERNO = ?"), {folderNo});
        db.exec(RangeColumns + atolRangeRows(QStringLiteral("M.FOLDERNO = ?")), {folderNo});
    }
}

QString atolFolderCategories(const QString &where) {
    // The join repeats the folder's NOOFPASS on every line, so MAX takes it once: 4 passengers and
    // 3 lines of a category give 4, not 12. A folder with lines in two categories counts its
    // passengers in both. A folder with AGAINST filled in gives 0 passengers, but its lines and
    // sell still count. Lines without a category are left out, as they have no month row to go to.
    return QStringLiteral(
               "SELECT M.FOLDERNO, I.TYPEOFINV, SUBSTR(CAST(M.FOLDERDATE AS VARCHAR(10)), 1, 7) AS "
               "FOLDERMONTH, COUNT(*) AS LINES, COALESCE(%1, 0) AS SELLUNITS, MAX(CASE WHEN "
               "TRIM(COALESCE(M.AGAINST, '')) = '' THEN COALESCE(M.NOOFPASS, 0) ELSE 0 END) AS "
               "PASSENGERS FROM FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = "
               "M.FOLDERNO WHERE M.FOLDERDATE IS NOT NULL AND I.TYPEOFINV IS NOT NULL%2 GROUP BY "
               "M.FOLDERNO, I.TYPEOFINV, M.FOLDERDATE")
        .arg(unitsSum(QStringLiteral("I.SELLAMT")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

void moveAtolMonthRows(const Db &db, const std::set<QString> &folderNos) {
    using Kind = FolderShareFamily::Kind;
    static const FolderShareFamily family{
        QStringLiteral("AtolFolderCategories"),
        {{QStringLiteral("FOLDERMONTH"), Kind::Text}, {QStringLiteral("TYPEOFINV"), Kind::Integer}},
        {{"LINES"}, {"SELLUNITS"}, {"PASSENGERS"}},
        atolFolderCategories(QStringLiteral("M.FOLDERNO = ?")),
        {{QStringLiteral("AtolMonths"),
          {QStringLiteral("FOLDERMONTH"), QStringLiteral("TYPEOFINV")},
          [](const QString &, const QVariantList &share) {
              // The share's key columns are the key of AtolMonths, in the same order, so the share
              // itself serves as the key. If either list changes, the key must be built here.
              return std::vector<QVariantList>{share};
          }}}};
    moveFolderShares(db, family, folderNos);
}

void rebuildAtolTotals(const Db &db) {
    platform::Transaction tx(db);
    for (const char *table : {"AtolFolderInvoices", "AtolInvoiceTotals", "AtolFolderCategories",
                              "AtolMonths", "AtolRangeInvoices"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    db.exec(AtolColumns + atolFolderRows(QString()));
    // Reads the rows inserted just above, so these two statements cannot change places.
    db.exec(InvoiceTotalsColumns + atolInvoiceTotals(QString()));
    db.exec(RangeColumns + atolRangeRows(QString()));
    db.exec(QStringLiteral("INSERT INTO AtolFolderCategories (FOLDERNO, TYPEOFINV, FOLDERMONTH, "
                           "LINES, SELLUNITS, PASSENGERS) ") +
            atolFolderCategories(QString()));
    // Sums the shares just written. Adding PASSENGERS is right here because each folder has one
    // share per category and month.
    db.exec(QStringLiteral("INSERT INTO AtolMonths (FOLDERMONTH, TYPEOFINV, LINES, SELLUNITS, "
                           "PASSENGERS) SELECT FOLDERMONTH, TYPEOFINV, SUM(LINES), SUM(SELLUNITS), "
                           "SUM(PASSENGERS) FROM AtolFolderCategories GROUP BY FOLDERMONTH, "
                           "TYPEOFINV"));
    tx.commit();
}

} // namespace tarvik::core::inline posting
