/*
 * Keeps agent sums at two levels: shares per folder, invoice day and booker, and month and day
 * rows that add those shares up. A save hands the changed folders and a description of the tables
 * to moveFolderShares, while a rebuild empties the tables and fills them again. Both take the
 * shares from the same select, so the two routes must also build identical keys for the month and
 * day rows.
 */
#include "core/posting/AgentTotals.h"

#include "core/posting/FolderTotals.h"

namespace tarvik::core::inline posting {

using platform::Db;

// The condition goes into the text as it stands, and the caller binds its placeholders. A line
// selling at 500 with a card charge of 10 and a cost of 420 adds 90 to PROFIT and 80 to
// PROFITWOCC.
QString agentFolderShares(const QString &where) {
    return QStringLiteral(
               "SELECT I.FOLDERNO, I.INVDATE, M.BOOKEDBY, COUNT(*) AS LINES, "
               "ROUND(COALESCE(SUM(I.SELLAMT), 0), 4) AS SELLAMT, "
               "ROUND(COALESCE(SUM(I.SELLAMT + I.CREDITAMT - I.BUYAMT), 0), 4) AS PROFIT, "
               "ROUND(COALESCE(SUM(I.SELLAMT - I.BUYAMT), 0), 4) AS PROFITWOCC "
               "FROM FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO "
               "WHERE I.INVDATE IS NOT NULL%1 GROUP BY I.FOLDERNO, I.INVDATE, M.BOOKEDBY")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

void moveAgentRows(const Db &db, const std::set<QString> &folderNos) {
    using Kind = FolderShareFamily::Kind;
    // The months, then the days.
    static const FolderShareFamily family{
        QStringLiteral("AgentFolderDays"),
        {{QStringLiteral("INVDATE"), Kind::Date}, {QStringLiteral("BOOKEDBY"), Kind::Text}},
        {{"LINES"}, {"SELLAMT", 4}, {"PROFIT", 4}, {"PROFITWOCC", 4}},
        agentFolderShares(QStringLiteral("M.FOLDERNO = ?")),
        {{QStringLiteral("AgentMonths"),
          {QStringLiteral("KEYNULL"), QStringLiteral("BOOKEDBY"), QStringLiteral("INVMONTH")},
          [](const QString &, const QVariantList &share) {
              // The share holds the key columns in the order declared above: date, then booker. A
              // share of 2024-03-15 for ANN moves the row (0, ANN, 2024-03).
              return std::vector<QVariantList>{
                  nullableName(share[1]) +
                  QVariantList{share[0].toDate().toString(QStringLiteral("yyyy-MM"))}};
          }},
         {QStringLiteral("AgentDays"),
          {QStringLiteral("INVDATE"), QStringLiteral("KEYNULL"), QStringLiteral("BOOKEDBY")},
          [](const QString &, const QVariantList &share) {
              // The values must follow the order of the column list above, so here the date leads.
              return std::vector<QVariantList>{QVariantList{share[0]} + nullableName(share[1])};
          }}}};
    moveFolderShares(db, family, folderNos);
}

void rebuildAgentTotals(const Db &db) {
    platform::Transaction tx(db);
    for (const char *table : {"AgentFolderDays", "AgentMonths", "AgentDays"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // The shares go in first, because both inserts below sum them and not the invoice lines.
    db.exec(QStringLiteral("INSERT INTO AgentFolderDays (FOLDERNO, INVDATE, BOOKEDBY, LINES, "
                           "SELLAMT, PROFIT, PROFITWOCC) ") +
            agentFolderShares(QString()));
    const QString sums = QStringLiteral("SUM(LINES), SUM(SELLAMT), SUM(PROFIT), SUM(PROFITWOCC) "
                                        "FROM AgentFolderDays");
    // Splits a missing booker into flag 1 and a blank name, as the keys in moveAgentRows do; a
    // booker stored as blank keeps flag 0 and its own row.
    const QString booker =
        QStringLiteral("CASE WHEN BOOKEDBY IS NULL THEN 1 ELSE 0 END, COALESCE(BOOKEDBY, '')");
    // The first seven characters of the date, 2024-03 for 2024-03-15, matching the yyyy-MM format
    // used when a share is moved.
    const QString month = QStringLiteral("SUBSTR(CAST(INVDATE AS VARCHAR(10)), 1, 7)");
    // The sums text brings its own FROM clause, so it has to stand last, just before GROUP BY.
    db.exec(QStringLiteral("INSERT INTO AgentMonths (KEYNULL, BOOKEDBY, INVMONTH, LINES, SELLAMT, "
                           "PROFIT, PROFITWOCC) SELECT %1, %2, %3 GROUP BY BOOKEDBY, %2")
                .arg(booker, month, sums));
    db.exec(QStringLiteral("INSERT INTO AgentDays (INVDATE, KEYNULL, BOOKEDBY, LINES, SELLAMT, "
                           "PROFIT, PROFITWOCC) SELECT INVDATE, %1, %2 GROUP BY INVDATE, BOOKEDBY")
                .arg(booker, sums));
    tx.commit();
}

} // namespace tarvik::core::inline posting
