/*
 * Keeps a register of summary tables, pairing each with the tables it is counted from, a function
 * that rebuilds it and a check that recounts it in SQL. Every check hands a stored query and a
 * counted query over the same key to compareSummaryRows, which appends one line of text to the
 * fault list for each key whose sums differ. Amounts travel as whole units and quantities as
 * millionths, so the two sides are compared as integers. Rebuilding runs either over the whole
 * register in one transaction, or over just those entries that read or hold a table the caller has
 * emptied.
 */
#include "core/posting/SummaryTables.h"

#include "core/posting/AgentTotals.h"
#include "core/posting/AirTicketTotals.h"
#include "core/posting/AtolTotals.h"
#include "core/posting/Balances.h"
#include "core/posting/CustomerMonths.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "core/posting/SalesMonths.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/VatRegister.h"
#include "platform/Dialect.h"
#include "platform/Quantity.h"

#include <set>

namespace tarvik::core::inline posting {

using platform::Db;

namespace {

// A quantity taken exactly in millionths.
QString millionths(const QString &expression) {
    // Rounding comes before the cast so that the conversion to an integer has no fraction left to
    // drop: 1.5 becomes 1500000, and 0.0000007 becomes 1 rather than 0.
    return QStringLiteral("CAST(ROUND((%1) * 1000000) AS BIGINT)").arg(expression);
}

// Month key of the folder tables, taken as the first seven characters of the date's text, so
// 2024-03-15 gives 2024-03. The ledger checks use monthOf instead; the two forms must not be mixed
// within one comparison.
QString folderMonth(const QString &date) {
    return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 7)").arg(date);
}

// The running rows of a ledger (the year-start row where a code has none) against its year-start
// rows plus `moves` (the key, DR and CR in units, one row a movement).
void runningRows(const Db &db, const YearContext &year, const QString &what, const QString &table,
                 const QString &key, const QString &moves, const QVariantList &moveParams,
                 QStringList &faults) {
    // Ends right after the table name, so that a WHERE can follow directly or an alias can be put
    // in between, as the O below.
    const QString row = QStringLiteral("SELECT %1, %2 AS DR, %3 AS CR FROM %4")
                            .arg(key, unitsOf(QStringLiteral("COALESCE(DRAMT, 0)")),
                                 unitsOf(QStringLiteral("COALESCE(CRAMT, 0)")), table);
    // With a year-start row of DR 100 and CR 0 and moves of DR 30 and CR 50, the year-end row must
    // hold DR 130 and CR 50. A code without a year-end row is judged by its year-start row, so it
    // agrees only while its moves add up to nothing. The parameters follow the question marks in
    // the text: two dates and the NOT EXISTS date for the stored side, then the start date and
    // those of the moves.
    compareSummaryRows(db,
                       {what, key, QStringLiteral("DR:4, CR:4"),
                        QStringLiteral("%1 WHERE BDATE = ? UNION ALL %1 O WHERE BDATE = ? AND NOT "
                                       "EXISTS (SELECT 1 FROM %2 R WHERE R.%3 = O.%3 AND R.BDATE "
                                       "= ?)")
                            .arg(row, table, key),
                        QStringLiteral("%1 WHERE BDATE = ? UNION ALL %2").arg(row, moves),
                        QVariantList{year.end, year.start, year.end, year.start} + moveParams},
                       faults);
}

// Checks both tables that are derived from the year's ledger lines: the running rows and the month
// rows.
void accountRows(const Db &db, const YearContext &year, QStringList &faults) {
    // Serves both comparisons below. It carries no question marks, so neither parameter list has
    // an entry for it.
    const QString lines =
        QStringLiteral("SELECT NACCODE, %1 AS YEARMONTH, %2 AS DR, %3 AS CR FROM %4")
            .arg(monthOf(QStringLiteral("VRDATE")), unitsOf(QStringLiteral("COALESCE(DRAMT, 0)")),
                 unitsOf(QStringLiteral("COALESCE(CRAMT, 0)")),
                 year.table(QStringLiteral("QEL0013_")));
    // The outer SELECT drops YEARMONTH, because the moves are joined by UNION ALL to year-start
    // rows of exactly three columns.
    runningRows(db, year, QStringLiteral("account running row"), QStringLiteral("QEL0014"),
                QStringLiteral("NACCODE"),
                QStringLiteral("SELECT NACCODE, DR, CR FROM (%1) L").arg(lines), {}, faults);
    // Year-start balances take no part here: a month row holds the movement of its month alone.
    compareSummaryRows(
        db,
        {QStringLiteral("account month row"),
         QStringLiteral("NACCODE, YEARMONTH"),
         QStringLiteral("DR:4, CR:4"),
         QStringLiteral("SELECT NACCODE, YEARMONTH, %1 AS DR, %2 AS CR FROM "
                        "QEL0014M WHERE YEARID = ?")
             .arg(unitsOf(QStringLiteral("DRAMT")), unitsOf(QStringLiteral("CRAMT"))),
         lines,
         {year.yearId}},
        faults);
}

// An item of 40 counts as DR 40 and CR 0, one of -25 as DR 0 and CR 25, so both columns stay at or
// above zero. The first arg call fills in the amount and leaves the table's placeholder open,
// which lets the same text serve TACR and TACP.
void partyRows(const Db &db, const YearContext &year, QStringList &faults) {
    // A party moves by its open items of the year: debits above zero, credits below.
    const QString item =
        QStringLiteral("SELECT PRTYCODE, CASE WHEN AMOUNT > 0 THEN %1 ELSE 0 END, CASE WHEN "
                       "AMOUNT < 0 THEN -%1 ELSE 0 END FROM %2 WHERE YEARID = ? AND VRDATE <= ?")
            .arg(unitsOf(QStringLiteral("AMOUNT")));
    // The computed columns of the items need no names, since a UNION ALL takes its column names
    // from the first SELECT, here the year-start rows. The year and its end date are given twice,
    // once for each item table.
    runningRows(db, year, QStringLiteral("party running row"), QStringLiteral("QEL0022"),
                QStringLiteral("PRTYCODE"),
                item.arg(QStringLiteral("TACR")) + QStringLiteral(" UNION ALL ") +
                    item.arg(QStringLiteral("TACP")),
                {year.yearId, year.end, year.yearId, year.end}, faults);
}

// Recounts the sales rows from the year's invoice lines, each line adding 1 to LINES. Lines whose
// header has no BDATE belong to no month and are left out.
void salesMonthRows(const Db &db, const YearContext &year, QStringList &faults) {
    const QString key = QStringLiteral("YEARMONTH, PMCODE, PMUNIT, PGRCODE, REPID, MODE");
    compareSummaryRows(
        db,
        {QStringLiteral("sales month row"),
         key,
         QStringLiteral("LINES, QTYUNITS:6, AMTUNITS:4"),
         QStringLiteral("SELECT %1, LINES, QTYUNITS, AMTUNITS FROM SalesMonths WHERE YEARID = ?")
             .arg(key),
         QStringLiteral("SELECT %1 AS YEARMONTH, COALESCE(L.PMCODE, -1) AS PMCODE, "
                        "COALESCE(L.PMUNIT, '') AS PMUNIT, COALESCE(L.PGRCODE, -1) AS PGRCODE, "
                        "COALESCE(L.REPID, -1) AS REPID, COALESCE(H.MODE, '') AS MODE, 1 AS "
                        "LINES, %2 AS QTYUNITS, %3 AS AMTUNITS FROM %4 L INNER JOIN %5 H ON "
                        "H.TRANID = L.TRANID WHERE H.BDATE IS NOT NULL")
             .arg(monthOf(QStringLiteral("H.BDATE")),
                  millionths(QStringLiteral("COALESCE(L.QTY, 0)")),
                  unitsOf(QStringLiteral("COALESCE(L.AMT, 0)")),
                  year.table(QStringLiteral("QEL0009SA_")),
                  year.table(QStringLiteral("QEL0008SA_"))),
         {year.yearId}},
        faults);
}

// Each party's month columns against its sources, month by month: credit sales invoices, party
// lines (and the credits of cash and bank receipts), open items of the year. What is dated before
// the year counts in its first month; nothing after its end counts, nor anything of a year of more
// months than a row holds.
void customerMonthRows(const Db &db, const YearContext &year, QStringList &faults) {
    // One month key for each month of the year, in column order: position n names the month held
    // in slot n of a stored row.
    const std::vector<int> keys = customerMonthKeys(year);
    // Must stay in the order of CustomerMonthSum, because the loop below names column i of a slot
    // with entry i.
    const QStringList sums = {QStringLiteral("CREDITSALES"), QStringLiteral("CREDITUNITS"),
                              QStringLiteral("LINEUNITS"), QStringLiteral("RECEIPTUNITS"),
                              QStringLiteral("ITEMUNITS")};
    // The stored table is wide, with a set of sum columns for each month slot. One SELECT per slot
    // turns it into one row per party and month, the shape in which the sources are counted.
    QStringList stored;
    QVariantList params;
    for (int slot = 0; slot < CustomerMonthSlots; ++slot) {
        QStringList columns;
        for (int i = 0; i < CustomerMonthSumCount; ++i)
            columns << customerMonthColumn(CustomerMonthSum(i), slot) + QStringLiteral(" AS ") +
                           sums[i];
        // A slot past the year's last month gets a NULL month. The sources never give that key, as
        // their date tests drop missing dates, so a sum other than zero left in an unused slot
        // comes out as a fault.
        stored << QStringLiteral("SELECT PRTYCODE, %1 AS YEARMONTH, %2 FROM CustomerMonths WHERE "
                                 "YEARID = ?")
                      .arg(slot < int(keys.size()) ? QString::number(keys[size_t(slot)])
                                                   : QStringLiteral("NULL"),
                           columns.join(QStringLiteral(", ")));
        // One year id for each SELECT just added. These must come before the parameters of the
        // counted side, because the stored query stands first in the final statement.
        params << year.yearId;
    }
    // Moves earlier dates into the year's first month: in a year starting 1 April, an item of 20
    // March counts in April. Each use brings one question mark, to be bound to the year's start,
    // and it stands in the select list, ahead of those in the WHERE clause.
    const auto month = [&](const char *date) {
        return QStringLiteral("CASE WHEN %1 < ? THEN %2 ELSE %3 END")
            .arg(QLatin1String(date), QString::number(keys.front()), monthOf(QLatin1String(date)));
    };
    const auto units = [](const char *column) {
        return unitsOf(QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(column)));
    };
    // The zeros hold the places of the invoice and line sums, as the parts of the union are
    // matched by position. The table name stays open, to be filled once for TACR and once for
    // TACP.
    const QString item = QStringLiteral("SELECT PRTYCODE, %1, 0, 0, 0, 0, %2 FROM %3 WHERE YEARID "
                                        "= ? AND VRDATE <= ?")
                             .arg(month("VRDATE"), units("AMOUNT"));
    // Each source fills its own sums and gives zero for the others, so grouping by party and month
    // brings them into one row. A ledger line adds its debit less its credit to LINEUNITS and, for
    // VRTYPE 1 or 3, its credit to RECEIPTUNITS as well: a receipt of 50 gives -50 and 50. The
    // call to arg takes nine texts at once, so the tenth placeholder is filled by a second call.
    const QString counted =
        QStringLiteral("SELECT * FROM (SELECT PRTYCODE, %1 AS YEARMONTH, 1 AS CREDITSALES, %2 AS "
                       "CREDITUNITS, 0 AS LINEUNITS, 0 AS RECEIPTUNITS, 0 AS ITEMUNITS FROM %3 "
                       "WHERE PRTYCODE IS NOT NULL AND %4 AND BDATE <= ? UNION ALL SELECT "
                       "PRTYCODE, %5, 0, 0, %6 - %7, CASE WHEN VRTYPE IN (1, 3) THEN %7 ELSE 0 "
                       "END, 0 FROM %8 WHERE VRDATE <= ? UNION ALL %9 UNION ALL %10) C WHERE ? = 1")
            .arg(month("BDATE"), units("NETAMT"), year.table(QStringLiteral("QEL0008SA_")),
                 creditSaleTest(), month("VRDATE"), units("DRAMT"), units("CRAMT"),
                 year.table(QStringLiteral("QEL0023_")), item.arg(QStringLiteral("TACR")))
            .arg(item.arg(QStringLiteral("TACP")));
    // A year with too many months binds 0 to the closing test, which empties the whole counted
    // side. The stored columns must then all be zero to pass.
    const bool kept = keys.size() <= size_t(CustomerMonthSlots);
    // Start then end, first for the invoices and then for the ledger lines: the start belongs to
    // the month expression, the end to the date limit.
    params << year.start << year.end << year.start << year.end;
    // The item queries test the year id between the two dates, so their order is start, year id,
    // end.
    for (int items = 0; items < 2; ++items)
        params << year.start << year.yearId << year.end;
    params << (kept ? 1 : 0);
    compareSummaryRows(db,
                       {QStringLiteral("customer month row"), QStringLiteral("PRTYCODE, YEARMONTH"),
                        QStringLiteral("CREDITSALES, CREDITUNITS:4, LINEUNITS:4, RECEIPTUNITS:4, "
                                       "ITEMUNITS:4"),
                        stored.join(QStringLiteral(" UNION ALL ")), counted, params},
                       faults);
}

// Recounts the register's lines by day, voucher type and side. A VATSIDE other than I, a missing
// one included, counts with INPUTSIDE 0.
void vatDayRows(const Db &db, const YearContext &year, QStringList &faults) {
    const QString amount = unitsOf(QStringLiteral("COALESCE(AMOUNT, 0)"));
    const QString tax = unitsOf(QStringLiteral("COALESCE(TAX, 0)"));
    const QString key = QStringLiteral("TDATE, VRTYPE, INPUTSIDE");
    // ODDCENTS counts the lines whose amount or tax is not a whole number of cents: with four
    // decimal places 12.34 is 123400 units and leaves no remainder by 100, while 12.345 is 123450
    // and leaves 50. The space after the percent sign matters, since without it arg would read the
    // digits as a placeholder.
    compareSummaryRows(
        db,
        {QStringLiteral("VAT register day row"),
         key,
         QStringLiteral("LINES, AMOUNTUNITS:4, TAXUNITS:4, ODDCENTS"),
         QStringLiteral("SELECT %1, LINES, AMOUNTUNITS, TAXUNITS, ODDCENTS FROM VatRegisterDays "
                        "WHERE YEARID = ?")
             .arg(key),
         QStringLiteral("SELECT TDATE, VRTYPE, CASE WHEN VATSIDE = 'I' THEN 1 ELSE 0 END AS "
                        "INPUTSIDE, 1 AS LINES, %1 AS AMOUNTUNITS, %2 AS TAXUNITS, CASE WHEN %1 "
                        "% 100 = 0 AND %2 % 100 = 0 THEN 0 ELSE 1 END AS ODDCENTS FROM %3")
             .arg(amount, tax, year.table(QStringLiteral("TAXTAB_"))),
         {year.yearId}},
        faults);
}

// Each product's running row against its year-start row plus the year's lines in base units.
void stockRows(const Db &db, const YearContext &year, QStringList &faults) {
    // Two of a unit worth 12 count as 24000000 millionths. Multiplying before rounding keeps a
    // fractional unit value from being rounded on its own.
    const QString qty = millionths(QStringLiteral("L.QTY * U.PMUNITVALUE"));
    QStringList moves;
    // Returns are taken off the side they came from instead of being added to the other: 10 bought
    // and 2 sent back give 8 in and 0 out. A line whose product and unit have no row in
    // QEL0004UNIT drops out of the inner join.
    for (const auto &[base, columns] :
         {std::pair{"QEL0009PU_", "%1, 0"}, std::pair{"QEL0009PR_", "-%1, 0"},
          std::pair{"QEL0009SA_", "0, %1"}, std::pair{"QEL0009SR_", "0, -%1"}})
        moves << QStringLiteral("SELECT L.PMCODE, %1 FROM %2 L INNER JOIN QEL0004UNIT U ON "
                                "U.PMCODE = L.PMCODE AND U.PMUNIT = L.PMUNIT")
                     .arg(QString::fromLatin1(columns).arg(qty),
                          year.table(QString::fromLatin1(base)));
    // These lines already carry a converted quantity, so they need no join to the units. A VRTYPE
    // outside both ranges moves nothing.
    moves << QStringLiteral("SELECT PMCODE, CASE WHEN VRTYPE BETWEEN 31 AND 36 THEN %1 ELSE 0 END, "
                            "CASE WHEN VRTYPE BETWEEN 41 AND 46 THEN %1 ELSE 0 END FROM %2")
                 .arg(millionths(QStringLiteral("COALESCE(QTY_CONVERT, 0)")),
                      year.table(QStringLiteral("QEL0009TR_INOUT_")));
    // PMSTOCKIN and PMSTOCKOUT are read as they stand, without millionths(), because the table
    // holds them in millionths already.
    const QString row =
        QStringLiteral("SELECT PMCODE, %1 AS QIN, %2 AS QOUT FROM QEL0015 WHERE BDATE = ?")
            .arg(QStringLiteral("COALESCE(PMSTOCKIN, 0)"),
                 QStringLiteral("COALESCE(PMSTOCKOUT, 0)"));
    // Only products with a year-end row are counted, so one that has just a year-start row or just
    // movements raises no fault. The parameters are the end date for the stored rows, the start
    // date for the opening rows and the end date again for the product filter.
    compareSummaryRows(db,
                       {QStringLiteral("stock row of product"),
                        QStringLiteral("PMCODE"),
                        QStringLiteral("QIN:6, QOUT:6"),
                        row,
                        QStringLiteral("SELECT PMCODE, QIN, QOUT FROM (%1 UNION ALL %2) S WHERE "
                                       "PMCODE IN (SELECT PMCODE FROM QEL0015 WHERE BDATE = ?)")
                            .arg(row, moves.join(QStringLiteral(" UNION ALL "))),
                        {year.end, year.start, year.end}},
                       faults);
}

// One comparison per summary table of a folder family: what it is named, the table, its key, and
// the key as the counted rows give it.
struct FolderTable {
    // These are plain pointers that own nothing, so a text built at run time must outlive the
    // comparison that uses it.
    const char *what, *table, *key, *counted;
};

// In stored, placeholder 1 takes the key and 2 the table; in counted, placeholder 1 takes the key
// expressions. Both queries must give the key columns under the names listed in key, as they are
// picked by name afterwards. No parameters are passed, so neither text may hold a question mark.
void compareFolderTables(const Db &db, std::initializer_list<FolderTable> tables,
                         const QString &sums, const QString &stored, const QString &counted,
                         QStringList &faults) {
    for (const FolderTable &t : tables)
        compareSummaryRows(db,
                           {QString::fromLatin1(t.what),
                            QString::fromLatin1(t.key),
                            sums,
                            stored.arg(QLatin1String(t.key), QLatin1String(t.table)),
                            counted.arg(QLatin1String(t.counted)),
                            {}},
                           faults);
}

// A key over a name that may be missing: KEYNULL 1 and '' for none.
QString nullable(const char *column, const char *as) {
    // Keeps a missing name apart from an empty one: NULL gives 1 and an empty string, while a name
    // that is itself empty gives 0 and an empty string.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END AS KEYNULL, COALESCE(%1, '') "
                          "AS %2")
        .arg(QLatin1String(column), QLatin1String(as));
}

// Checks the shares per folder and the totals built over the same lines. The year is ignored,
// since these tables cover all folders.
void airTicketRows(const Db &db, const YearContext &, QStringList &faults) {
    // The invoiced air lines of folders not cancelled, one row a line on each invoice billing it.
    const QString lines =
        QStringLiteral(
            "SELECT P.FOLDERNO, %1 AS INVMONTH, P.SUPPNAME, M.DESTINAION, M.CUSTOMERNAME, 1 AS "
            "TICKETS, %2 AS BUYAMT, %3 AS COMMAMT, %4 AS SELLAMT FROM FolderPriceDetails P INNER "
            "JOIN "
            "FolderMaster M ON P.FOLDERNO = M.FOLDERNO INNER JOIN Invoice I ON I.FOLDERNO = "
            "P.FOLDERNO WHERE P.PMCODE = 1 AND M.STATUS <> 4 AND I.INVDATE IS NOT NULL AND EXISTS "
            "(SELECT 1 FROM InvoiceDetails D WHERE D.FOLDERNO = P.FOLDERNO AND D.ITEMNO = P.ITEMNO "
            "AND D.INVOICENO = I.INVOICENO)")
            .arg(folderMonth(QStringLiteral("I.INVDATE")), unitsOf(QStringLiteral("P.BUYAMT")),
                 unitsOf(QStringLiteral("P.COMMAMT")), unitsOf(QStringLiteral("P.SELLAMT")));
    // Passing the placeholder texts as arguments puts them back into the result, because arg with
    // several texts fills all of them in one pass. They stay open for compareFolderTables to fill
    // with the key and the table.
    const QString stored = QStringLiteral("SELECT %1, TICKETS, %2 AS BUYAMT, %3 AS COMMAMT, %4 AS "
                                          "SELLAMT FROM %5")
                               .arg(QStringLiteral("%1"), unitsOf(QStringLiteral("BUYAMT")),
                                    unitsOf(QStringLiteral("COMMAMT")),
                                    unitsOf(QStringLiteral("SELLAMT")), QStringLiteral("%2"));
    // Every line is counted four times, once under each kind: its supplier, destination, customer
    // and folder. Sums of AirTicketMonths therefore make sense only within one KIND.
    QStringList kinds;
    for (const auto &[kind, column] : {std::pair{"S", "SUPPNAME"}, std::pair{"D", "DESTINAION"},
                                       std::pair{"C", "CUSTOMERNAME"}, std::pair{"F", "FOLDERNO"}})
        kinds << QStringLiteral("SELECT '%1' AS KIND, %2, INVMONTH, TICKETS, BUYAMT, COMMAMT, "
                                "SELLAMT FROM (%3) L")
                     .arg(QLatin1String(kind), nullable(column, "KEYNAME"), lines);
    // The counted lines already carry the key columns by name, so the entry's counted text is
    // empty. The placeholder added at the end gives arg something to replace and then vanishes.
    compareFolderTables(db,
                        {{"air ticket share", "AirTicketFolderMonths",
                          "FOLDERNO, INVMONTH, SUPPNAME, DESTINAION, CUSTOMERNAME", ""}},
                        QStringLiteral("TICKETS, BUYAMT:4, COMMAMT:4, SELLAMT:4"), stored,
                        lines + QStringLiteral("%1"), faults);
    compareFolderTables(
        db, {{"air ticket running row", "AirTicketMonths", "KIND, KEYNULL, KEYNAME, INVMONTH", ""}},
        QStringLiteral("TICKETS, BUYAMT:4, COMMAMT:4, SELLAMT:4"), stored,
        kinds.join(QStringLiteral(" UNION ALL ")) + QStringLiteral("%1"), faults);
}

// Checks three groupings of the same invoice lines: by folder and day, by booker and month, and by
// booker and day.
void agentRows(const Db &db, const YearContext &, QStringList &faults) {
    // PROFIT includes the credit amount and PROFITWOCC leaves it out: a sale of 500 with a credit
    // of 20 and a cost of 450 gives 70 and 50.
    const QString lines =
        QStringLiteral("SELECT I.FOLDERNO, I.INVDATE, %1 AS INVMONTH, M.BOOKEDBY, 1 AS LINES, %2 "
                       "AS SELLAMT, %3 AS PROFIT, %4 AS PROFITWOCC FROM FolderMaster M INNER JOIN "
                       "InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO WHERE I.INVDATE IS NOT NULL")
            .arg(folderMonth(QStringLiteral("I.INVDATE")), unitsOf(QStringLiteral("I.SELLAMT")),
                 unitsOf(QStringLiteral("I.SELLAMT + I.CREDITAMT - I.BUYAMT")),
                 unitsOf(QStringLiteral("I.SELLAMT - I.BUYAMT")));
    // The share table keeps a missing booker as NULL, while the month and day tables split it into
    // KEYNULL and a text, so only those two use this expression.
    const QString booker = nullable("BOOKEDBY", "BOOKEDBY");
    // Held in named variables because the table entries below keep only pointers into them. Taking
    // constData() of a temporary would leave those pointers dangling before the queries are built.
    const QByteArray month = (booker + QStringLiteral(", INVMONTH")).toLatin1();
    const QByteArray day = (QStringLiteral("INVDATE, ") + booker).toLatin1();
    compareFolderTables(
        db,
        {{"agent share", "AgentFolderDays", "FOLDERNO, INVDATE, BOOKEDBY",
          "FOLDERNO, INVDATE, BOOKEDBY"},
         {"agent running row", "AgentMonths", "KEYNULL, BOOKEDBY, INVMONTH", month.constData()},
         {"agent day row", "AgentDays", "INVDATE, KEYNULL, BOOKEDBY", day.constData()}},
        QStringLiteral("LINES, SELLAMT:4, PROFIT:4, PROFITWOCC:4"),
        QStringLiteral("SELECT %1, LINES, %2 AS SELLAMT, %3 AS PROFIT, %4 AS PROFITWOCC FROM %5")
            .arg(QStringLiteral("%1"), unitsOf(QStringLiteral("SELLAMT")),
                 unitsOf(QStringLiteral("PROFIT")), unitsOf(QStringLiteral("PROFITWOCC")),
                 QStringLiteral("%2")),
        QStringLiteral("SELECT %1, LINES, SELLAMT, PROFIT, PROFITWOCC FROM (") + lines +
            QStringLiteral(") L"),
        faults);
}

// Checks the invoice rows, the range rows and then the shares with their month totals. The year is
// ignored, as it is in the other folder checks.
void atolRows(const Db &db, const YearContext &, QStringList &faults) {
    const QString joined = QStringLiteral("FROM FolderMaster M INNER JOIN InvoiceDetails I ON "
                                          "I.FOLDERNO = M.FOLDERNO");
    // Each folder's invoice lines by invoice and category, and by invoice alone.
    const QString invoices =
        QStringLiteral("SELECT %1 FROM (SELECT %2 AS FOLDERMONTH, I.INVOICENO, M.FOLDERNO, "
                       "I.TYPEOFINV, M.FOLDERDATE, M.STATUS, I.INVDATE, %3 AS BUYUNITS, %4 AS "
                       "SELLUNITS %5 WHERE M.FOLDERDATE IS NOT NULL) L GROUP BY FOLDERNO, "
                       "INVOICENO, FOLDERMONTH, FOLDERDATE, STATUS%6")
            .arg(QStringLiteral("%1"), folderMonth(QStringLiteral("M.FOLDERDATE")),
                 unitsOf(QStringLiteral("I.BUYAMT")), unitsOf(QStringLiteral("I.SELLAMT")), joined,
                 QStringLiteral("%2"));
    // The aliases are the names under which the sums are compared, and they match the columns of
    // both stored tables.
    const QString sums = QStringLiteral("SUM(BUYUNITS) AS BUYUNITS, SUM(SELLUNITS) AS SELLUNITS, "
                                        "COUNT(*) AS LINES");
    // The same query serves both tables: the first pass adds TYPEOFINV to the key and the
    // grouping, the second leaves it out, so an invoice with lines in two categories gives two
    // rows and then one.
    for (const bool category : {true, false}) {
        const QString key = category ? QStringLiteral("FOLDERMONTH, INVOICENO, FOLDERNO, "
                                                      "TYPEOFINV, FOLDERDATE, STATUS")
                                     : QStringLiteral("FOLDERMONTH, INVOICENO, FOLDERNO, "
                                                      "FOLDERDATE, STATUS");
        // The earliest INVDATE is part of the compared key and not a sum. A stored row with the
        // wrong date thus shows as two faults, one stored with nothing counted and one counted
        // with nothing stored.
        compareSummaryRows(db,
                           {category ? QStringLiteral("ATOL row") : QStringLiteral("ATOL invoice"),
                            key + QStringLiteral(", INVDATE"),
                            QStringLiteral("BUYUNITS:4, SELLUNITS:4, LINES"),
                            QStringLiteral("SELECT %1, INVDATE, BUYUNITS, SELLUNITS, LINES FROM %2")
                                .arg(key, category ? QStringLiteral("AtolFolderInvoices")
                                                   : QStringLiteral("AtolInvoiceTotals")),
                            invoices.arg(key + QStringLiteral(", MIN(INVDATE) AS INVDATE, ") + sums,
                                         category ? QStringLiteral(", TYPEOFINV") : QString()),
                            {}},
                           faults);
    }
    // The range report's rows under each folder's first flight date (its own date without one).
    const QString rangeKey =
        QStringLiteral("AIRDATE, FOLDERNO, INVOICENO, TYPEOFINV, SUPPNAME, NOOFPASS");
    // The left joins keep an invoice line that has no matching price line, with a NULL supplier,
    // and a folder without flight segments. FIRSTFLIGHT is reduced to one row a folder before it
    // is joined, since joining the segments directly would repeat each invoice line once per
    // segment.
    compareSummaryRows(
        db,
        {QStringLiteral("ATOL range row"),
         rangeKey,
         QStringLiteral("PAYABLEUNITS:4, LINES"),
         QStringLiteral("SELECT %1, PAYABLEUNITS, LINES FROM AtolRangeInvoices").arg(rangeKey),
         QStringLiteral("SELECT COALESCE(F.FIRSTFLIGHT, M.FOLDERDATE) AS AIRDATE, M.FOLDERNO, "
                        "I.INVOICENO, I.TYPEOFINV, P.SUPPNAME, M.NOOFPASS, %1 AS PAYABLEUNITS, 1 "
                        "AS LINES %2 LEFT JOIN FolderPriceDetails P ON P.FOLDERNO = I.FOLDERNO "
                        "AND P.ITEMNO = I.ITEMNO LEFT JOIN (SELECT FOLDERNO, MIN(AIRDATE) AS "
                        "FIRSTFLIGHT FROM AirSegDetails GROUP BY FOLDERNO) F ON F.FOLDERNO = "
                        "M.FOLDERNO WHERE I.TYPEOFINV IN (1, 2, 3, 6) AND M.STATUS <> 4 AND "
                        "COALESCE(F.FIRSTFLIGHT, M.FOLDERDATE) IS NOT NULL")
             .arg(unitsOf(QStringLiteral("I.PAYABLE")), joined),
         {}},
        faults);
    // The return's shares per folder and category, and its month rows; a folder's passengers
    // once, a refund or cancellation copy's (AGAINST names its source) not at all.
    const QString shares =
        QStringLiteral("SELECT M.FOLDERNO, I.TYPEOFINV, %1 AS FOLDERMONTH, COUNT(*) AS LINES, "
                       "SUM(%2) AS SELLUNITS, MAX(CASE WHEN TRIM(COALESCE(M.AGAINST, '')) = '' "
                       "THEN COALESCE(M.NOOFPASS, 0) ELSE 0 END) AS PASSENGERS %3 WHERE "
                       "M.FOLDERDATE IS NOT NULL AND I.TYPEOFINV IS NOT NULL GROUP BY M.FOLDERNO, "
                       "I.TYPEOFINV, M.FOLDERDATE")
            .arg(folderMonth(QStringLiteral("M.FOLDERDATE")), unitsOf(QStringLiteral("I.SELLAMT")),
                 joined);
    // Passengers come from MAX within a folder and category, so three lines of a folder with 4
    // passengers give 4 and not 12. The month rows then add up the shares, and a folder with lines
    // in two categories counts its passengers once in each.
    compareFolderTables(
        db,
        {{"ATOL share", "AtolFolderCategories", "FOLDERNO, TYPEOFINV, FOLDERMONTH",
          "FOLDERNO, TYPEOFINV, FOLDERMONTH"},
         {"ATOL month row", "AtolMonths", "FOLDERMONTH, TYPEOFINV", "FOLDERMONTH, TYPEOFINV"}},
        QStringLiteral("LINES, SELLUNITS:4, PASSENGERS"),
        QStringLiteral("SELECT %1, LINES, SELLUNITS, PASSENGERS FROM %2"),
        QStringLiteral("SELECT %1, LINES, SELLUNITS, PASSENGERS FROM (") + shares +
            QStringLiteral(") S"),
        faults);
}

// The accounts' and the parties' running rows, code by code, counted as they go; the parties are
// the companion's customers and the suppliers with it.
void rewriteCodes(const Db &db, const YearContext &year, const SummaryRebuild &how,
                  const QString &ledger, const std::vector<qint64> &codes, const QString &text) {
    // The progress callback is optional and is tested before each call, because rebuildSummariesOf
    // passes a SummaryRebuild without one.
    rewriteRunningRows(db, year, ledger, codes, [&](int n) {
        if (how.done)
            how.done(text, n);
    });
}

void accountRunningRows(const Db &db, const YearContext &year, const SummaryRebuild &how) {
    rewriteCodes(db, year, how, NominalLedger,
                 codeList(db, QStringLiteral("SELECT NACCODE FROM QEL0011 ORDER BY NACCODE")),
                 QStringLiteral("Updating Nominal Accounts "));
}

void partyRunningRows(const Db &db, const YearContext &year, const SummaryRebuild &how) {
    // Column S puts the companion's customers ahead of the local suppliers, each group in code
    // order. The ledger being rewritten is the same in both cases; only the list of codes changes.
    const QString parties = how.companionCustomers
                                ? QStringLiteral("SELECT PRTYCODE FROM (SELECT PRTYCODE, 0 AS S "
                                                 "FROM CQEL0002 WHERE PRTYCUSTORSUPP = 0 UNION "
                                                 "ALL SELECT PRTYCODE, 1 FROM QEL0002 WHERE "
                                                 "PRTYCUSTORSUPP = 1) P ORDER BY S, PRTYCODE")
                                : QStringLiteral("SELECT PRTYCODE FROM QEL0002 ORDER BY PRTYCODE");
    rewriteCodes(db, year, how, PartyLedger, codeList(db, parties),
                 QStringLiteral("Updating Party Accounts "));
}

// The years whose tables exist, as QEL0001 dates them.
std::vector<YearContext> companyYears(const Db &db) {
    // The ledger line table stands for all of a year's tables: where it does not exist the year is
    // skipped, so that no rebuild is sent to tables that are not there.
    std::vector<YearContext> years;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT YEARID, SDATE, EDATE FROM QEL0001 ORDER BY YEARID"))) {
        const YearContext year{r.text(QStringLiteral("YEARID")), r.date(QStringLiteral("SDATE")),
                               r.date(QStringLiteral("EDATE")), QDate()};
        if (platform::dialect::tableExists(db, year.table(QStringLiteral("QEL0013_"))))
            years.push_back(year);
    }
    return years;
}

} // namespace

// The register that all rebuilding and checking walks through, built on the first call and shared
// from then on. A new summary table needs an entry here with its full list of sources, or
// rebuildSummariesOf will not notice when one of them is emptied. Entry names are also what
// summaryFaults matches its filter against.
const std::vector<SummaryTable> &summaryTables() {
    using Rebuild = std::function<void(const Db &, const YearContext &, const SummaryRebuild &)>;
    // Adapts a rebuild that reports no progress to the common signature by dropping the last
    // argument; whole, below, drops the year as well.
    const auto of = [](void (*rebuild)(const Db &, const YearContext &)) -> Rebuild {
        return [rebuild](const Db &db, const YearContext &year, const SummaryRebuild &) {
            rebuild(db, year);
        };
    };
    const auto whole = [](void (*rebuild)(const Db &)) -> Rebuild {
        return
            [rebuild](const Db &db, const YearContext &, const SummaryRebuild &) { rebuild(db); };
    };
    // Tables and sources are lists separated by single spaces. A name ending in an underscore
    // stands for a family with one table per year, the year id being appended. With perYear false,
    // the entry is rebuilt once for the whole company.
    const auto entry = [](const char *name, const char *tables, const char *sources,
                          const Rebuild &rebuild, auto check, bool perYear = true) {
        const auto words = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
        return SummaryTable{
            QString::fromLatin1(name), words(tables), words(sources), perYear, rebuild, check};
    };
    const char *folders = "FolderMaster AirSegDetails FolderPriceDetails Invoice InvoiceDetails";
    static const std::vector<SummaryTable> tables{
        entry("account running rows", "QEL0014 QEL0014M", "QEL0013_", accountRunningRows,
              accountRows),
        entry("party running rows", "QEL0022", "TACR TACP", partyRunningRows, partyRows),
        entry("customer month rows", "CustomerMonths", "TACR TACP QEL0023_ QEL0008SA_",
              of(rebuildCustomerMonths), customerMonthRows),
        entry("sales month rows", "SalesMonths", "QEL0008SA_ QEL0009SA_", of(rebuildSalesMonths),
              salesMonthRows),
        entry("VAT register day rows", "VatRegisterDays", "TAXTAB_", of(RebuildVatDayRows),
              vatDayRows),
        entry("stock rows", "QEL0015",
              "QEL0004UNIT QEL0009PU_ QEL0009PR_ QEL0009SA_ QEL0009SR_ QEL0009TR_INOUT_",
              of(rebuildStockRows), stockRows),
        entry("air ticket summaries", "AirTicketFolderMonths AirTicketMonths", folders,
              whole(rebuildAirTicketTotals), airTicketRows, false),
        entry("agent summaries", "AgentFolderDays AgentMonths AgentDays", folders,
              whole(rebuildAgentTotals), agentRows, false),
        entry("ATOL summaries",
              "AtolFolderInvoices AtolInvoiceTotals AtolRangeInvoices AtolFolderCategories "
              "AtolMonths",
              folders, whole(rebuildAtolTotals), atolRows, false),
    };
    return tables;
}

// Rebuilds every entry, the folder summaries included, for one year. The year id is checked before
// the transaction opens, and the commit comes after the last rebuild, so the new rows are
// committed together.
void rebuildSummaries(const Db &db, const YearContext &year, const SummaryRebuild &how) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    for (const SummaryTable &t : summaryTables())
        t.rebuild(db, year.wholeYear(), how);
    tx.commit();
}

// Rebuilds just the entries touched by the emptied tables, whether a table is a source or the
// summary itself. It opens no transaction of its own and reports no progress.
void rebuildSummariesOf(const Db &db, const QStringList &emptied) {
    const std::vector<YearContext> years = companyYears(db);
    for (const SummaryTable &t : summaryTables()) {
        // Set when a table shared by all years was emptied; yearIds collects the years of emptied
        // yearly tables. Both start afresh for each entry.
        bool everyYear = false;
        std::set<QString> yearIds;
        for (const QString &name : emptied)
            for (const QString &table : t.sources + t.tables) {
                // An exact name, in either case, touches every year. Otherwise a yearly table must
                // be the listed name plus exactly four characters: QEL0013_2024 matches QEL0013_
                // and gives the year 2024.
                if (name.compare(table, Qt::CaseInsensitive) == 0)
                    everyYear = true;
                else if (table.endsWith(QLatin1Char('_')) && name.size() == table.size() + 4 &&
                         name.startsWith(table, Qt::CaseInsensitive))
                    yearIds.insert(name.right(4));
            }
        // A company-wide entry runs once however many names matched. Its rebuild ignores the year,
        // so an empty context will do when the company has no years. A per-year entry runs only
        // for years that companyYears found, so an emptied table of any other year has no effect
        // here.
        if (!t.perYear && (everyYear || !yearIds.empty()))
            t.rebuild(db, years.empty() ? YearContext{} : years.front(), {});
        else if (t.perYear)
            for (const YearContext &year : years)
                if (everyYear || yearIds.count(year.yearId))
                    t.rebuild(db, year, {});
    }
}

// Runs the checks in register order and returns their faults as text, an empty list meaning that
// no difference was found. An empty filter selects every entry; a name in it that matches no entry
// is passed over without a message.
QStringList summaryFaults(const Db &db, const YearContext &year, const QStringList &only) {
    QStringList faults;
    for (const SummaryTable &t : summaryTables())
        if (only.isEmpty() || only.contains(t.name))
            t.check(db, year, faults);
    return faults;
}

// Stacks stored and counted rows in one union, groups them by key and keeps the groups whose
// totals differ. A row missing on one side reads as zero there, and NULL keys fall into one group,
// which a join on equality would not match. A row whose sums are all zero therefore equals an
// absent one.
void compareSummaryRows(const Db &db, const SummaryRows &rows, QStringList &faults) {
    // The separator is a comma and one space, here and in the sums, so both lists must be written
    // exactly that way.
    const QStringList keys = rows.key.split(QStringLiteral(", "));
    std::vector<std::pair<QString, int>> sums;
    QStringList stored, counted, totals, differs;
    // Each sum gets a pair of columns, S for stored and C for counted. For LINES as the first sum
    // the stored side selects LINES as S0 and 0 as C0, and the counted side 0 and then LINES. The
    // number after the colon only sets how the value is shown; without one it is a plain integer.
    for (const QString &sum : rows.sums.split(QStringLiteral(", "))) {
        const QStringList named = sum.split(u':');
        const QString i = QString::number(sums.size());
        sums.emplace_back(named.first(), named.size() > 1 ? named.last().toInt() : 0);
        stored << named.first() + QStringLiteral(" AS S") + i << QStringLiteral("0 AS C") + i;
        counted << QStringLiteral("0") << named.first();
        totals << QStringLiteral("SUM(S%1) AS S%1, SUM(C%1) AS C%1").arg(i);
        differs << QStringLiteral("SUM(S%1) <> SUM(C%1)").arg(i);
    }
    // All texts go in with a single arg call, so percent signs inside the stored and counted
    // queries are not read as placeholders. Stored comes before counted in the statement, which
    // fixes the order of rows.params.
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM (SELECT %1, %3 FROM (%4) A UNION ALL SELECT %1, %5 FROM "
                       "(%6) B) T GROUP BY %1 HAVING %7 ORDER BY %1")
            .arg(rows.key, totals.join(QStringLiteral(", ")), stored.join(QStringLiteral(", ")),
                 rows.stored, counted.join(QStringLiteral(", ")), rows.counted,
                 differs.join(QStringLiteral(" OR ")));
    // The difference is found on the raw integers; this only turns them into readable figures.
    // Places other than 4 and 6 are shown as whole numbers.
    const auto shown = [](const QVariant &v, int places) {
        return places == 6   ? platform::Quantity::fromUnitsVariant(v).toString(6)
               : places == 4 ? platform::Money::fromUnitsVariant(v).toString(4)
                             : QString::number(platform::toInteger(v));
    };
    for (const platform::Row &r : db.rows(sql, rows.params)) {
        QStringList named, was, is;
        for (int k = 0; k < keys.size(); ++k) {
            // Result columns are read by position, the keys coming first in the order of rows.key.
            // A NULL key is written out as (none), so that it can be told from an empty text.
            const QVariant v = r.at(k);
            named << keys[k] + QLatin1Char(' ') +
                         (v.isNull()                              ? QStringLiteral("(none)")
                          : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                  : v.toString());
        }
        for (size_t i = 0; i < sums.size(); ++i) {
            // Each sum takes two columns after the keys: with 2 keys, the second sum has its
            // stored total at position 4 and its counted total at 5.
            const int at = int(keys.size() + 2 * i);
            was << sums[i].first + QLatin1Char(' ') + shown(r.at(at), sums[i].second);
            is << sums[i].first + QLatin1Char(' ') + shown(r.at(at + 1), sums[i].second);
        }
        // All sums of the key are listed, those that agree as well, so the text shows which of
        // them differ.
        faults << QStringLiteral("%1 %2: stored %3; counted from its sources %4")
                      .arg(rows.what, named.join(QStringLiteral(", ")),
                           was.join(QStringLiteral(", ")), is.join(QStringLiteral(", ")));
    }
}

} // namespace tarvik::core::inline posting
