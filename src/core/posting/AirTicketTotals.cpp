/*
 * Keeps counts and amounts of invoiced air tickets per month, first as each folder's share and
 * then as running rows for four kinds of name. A save passes its folders to moveFolderShares with
 * a function that turns one share into the running rows it touches. A rebuild refills the shares
 * from the lines and then sums them once per kind. The keys made by the two routes must stay
 * equal, or a later save would not find the rebuilt rows.
 */
#include "core/posting/AirTicketTotals.h"

#include "core/posting/FolderTotals.h"

namespace tarvik::core::inline posting {

using platform::Db;

// Both arguments are table aliases placed in the text, not values, so the enclosing query must
// define them.
QString airItemBilledOn(const QString &item, const QString &invoice) {
    return QStringLiteral("EXISTS (SELECT 1 FROM InvoiceDetails D WHERE D.FOLDERNO = %1.FOLDERNO "
                          "AND D.ITEMNO = %1.ITEMNO AND D.INVOICENO = %2.INVOICENO)")
        .arg(item, invoice);
}

// The join pairs each price line with every invoice of its folder, and the EXISTS condition keeps
// the invoices that bill it. An item bought at 300 and billed on two invoices of one month gives
// TICKETS 2 and BUYAMT 600, however many lines repeat it on either invoice.
QString airTicketFolderShares(const QString &where) {
    // Every join runs through the folder number, so a folder's share is the join of its own rows.
    return QStringLiteral(
               "SELECT P.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7) AS INVMONTH, "
               "P.SUPPNAME, M.DESTINAION, M.CUSTOMERNAME, COUNT(*) AS TICKETS, SUM(P.BUYAMT) AS "
               "BUYAMT, SUM(P.COMMAMT) AS COMMAMT, SUM(P.SELLAMT) AS SELLAMT "
               "FROM FolderPriceDetails P "
               "INNER JOIN FolderMaster M ON P.FOLDERNO = M.FOLDERNO "
               "INNER JOIN Invoice I ON I.FOLDERNO = P.FOLDERNO "
               "WHERE P.PMCODE = 1 AND M.STATUS <> 4 AND I.INVDATE IS NOT NULL AND %1%2 "
               "GROUP BY P.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7), P.SUPPNAME, "
               "M.DESTINAION, M.CUSTOMERNAME")
        .arg(airItemBilledOn(QStringLiteral("P"), QStringLiteral("I")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

void moveAirTicketRows(const Db &db, const std::set<QString> &folderNos) {
    using Kind = FolderShareFamily::Kind;
    // Built once, at the first call. The order of the key columns fixes the positions the function
    // below reads: month 0, supplier 1, destination 2, customer 3.
    static const FolderShareFamily family{
        QStringLiteral("AirTicketFolderMonths"),
        {{QStringLiteral("INVMONTH"), Kind::Text},
         {QStringLiteral("SUPPNAME"), Kind::Text},
         {QStringLiteral("DESTINAION"), Kind::Text},
         {QStringLiteral("CUSTOMERNAME"), Kind::Text}},
        {{"TICKETS"}, {"BUYAMT", 4}, {"COMMAMT", 4}, {"SELLAMT", 4}},
        airTicketFolderShares(QStringLiteral("P.FOLDERNO = ?")),
        {{QStringLiteral("AirTicketMonths"),
          {QStringLiteral("KIND"), QStringLiteral("KEYNULL"), QStringLiteral("KEYNAME"),
           QStringLiteral("INVMONTH")},
          // A share moves the rows of its supplier, destination, customer and folder.
          [](const QString &folderNo, const QVariantList &share) {
              // Each share gives four keys, one per KIND, with the month last as in the column
              // list. The same ticket is thus counted under every kind, so a total must be taken
              // over one KIND only.
              std::vector<QVariantList> keys;
              for (const auto &[kind, name] :
                   {std::pair{"S", share[1]}, std::pair{"D", share[2]}, std::pair{"C", share[3]},
                    std::pair{"F", QVariant(folderNo)}})
                  keys.push_back(QVariantList{QString::fromLatin1(kind)} + nullableName(name) +
                                 QVariantList{share[0]});
              return keys;
          }}}};
    moveFolderShares(db, family, folderNos);
}

void rebuildAirTicketTotals(const Db &db) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM AirTicketFolderMonths"));
    db.exec(QStringLiteral("DELETE FROM AirTicketMonths"));
    // Must come before the running rows, which are summed from this table.
    db.exec(QStringLiteral("INSERT INTO AirTicketFolderMonths (FOLDERNO, INVMONTH, SUPPNAME, "
                           "DESTINAION, CUSTOMERNAME, TICKETS, BUYAMT, COMMAMT, SELLAMT) ") +
            airTicketFolderShares(QString()));
    // %1 is the kind letter and %2 the share column that supplies the name. Grouping on the raw
    // column keeps missing names (flag 1) apart from blank ones (flag 0), though both store a
    // blank KEYNAME.
    const QString kind = QStringLiteral(
        "INSERT INTO AirTicketMonths (KIND, KEYNULL, KEYNAME, INVMONTH, TICKETS, BUYAMT, COMMAMT, "
        "SELLAMT) SELECT '%1', CASE WHEN %2 IS NULL THEN 1 ELSE 0 END, COALESCE(%2, ''), "
        "INVMONTH, SUM(TICKETS), SUM(BUYAMT), SUM(COMMAMT), SUM(SELLAMT) FROM "
        "AirTicketFolderMonths GROUP BY %2, INVMONTH");
    for (const auto &[k, column] : {std::pair{"S", "SUPPNAME"}, std::pair{"D", "DESTINAION"},
                                    std::pair{"C", "CUSTOMERNAME"}, std::pair{"F", "FOLDERNO"}})
        db.exec(kind.arg(QLatin1String(k), QLatin1String(column)));
    tx.commit();
}

} // namespace tarvik::core::inline posting
