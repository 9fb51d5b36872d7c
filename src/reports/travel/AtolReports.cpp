#include "reports/travel/AtolReports.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "reports/engine/WorkTable.h"

#include <initializer_list>

namespace tarvik::reports::travel {

using platform::Money;

namespace {

bool categoryChosen(int category) {
    return category >= 0 && category < AllCategories;
}

void addCategory(BoundCondition &w, int category) {
    if (categoryChosen(category))
        w.add(QStringLiteral("(InvoiceDetails.TYPEOFINV = ?)"), {category},
              QStringLiteral("([InvoiceDetails].[TYPEOFINV] = %1)").arg(category));
}

struct AtolQuery {
    QString select, from, condition, legacyWhere;
};

AtolQuery atolQuery(const AtolChoice &c) {
    const QString head =
        QStringLiteral("SELECT InvoiceDetails.INVOICENO, InvoiceDetails.INVDATE, "
                       "InvoiceDetails.FOLDERNO, FolderMaster.CUSTOMERNAME, "
                       "InvoiceDetails.DESCRIPTION, InvoiceDetails.BUYAMT, InvoiceDetails.SELLAMT");
    const QString folders =
        QStringLiteral(" FROM InvoiceDetails INNER JOIN FolderMaster ON InvoiceDetails.FOLDERNO = "
                       "FolderMaster.FOLDERNO ");
    if (c.detailed && c.landscape)
        return {head + QStringLiteral(", FolderPriceDetails.SUPPNAME "),
                QStringLiteral(" FROM (InvoiceDetails INNER JOIN FolderMaster ON "
                               "InvoiceDetails.FOLDERNO = FolderMaster.FOLDERNO) INNER JOIN "
                               "FolderPriceDetails ON (InvoiceDetails.PRTYCODE = "
                               "FolderPriceDetails.PRTYCODE) AND (InvoiceDetails.ITEMNO = "
                               "FolderPriceDetails.ITEMNO) AND (InvoiceDetails.FOLDERNO = "
                               "FolderPriceDetails.FOLDERNO) "),
                QStringLiteral("FolderMaster.STATUS <> 4"),
                QStringLiteral(" WHERE (((FolderMaster.STATUS) <> 4)")};
    return {
        head + QLatin1Char(' '), folders,
        QStringLiteral("FolderMaster.STATUS <> 3 AND FolderMaster.STATUS <> 4"),
        QStringLiteral(" WHERE (((FolderMaster.STATUS) <> 3) AND ((FolderMaster.STATUS) <> 4)")};
}

// The detailed statement's lines by invoice, then by folder item, supplier and every printed
// value, so that the lines of one invoice come out in one order on every back end and database.
QString detailedOrder(const platform::Db &db, bool landscape) {
    using platform::dialect::SortAs;
    const std::pair<const char *, SortAs> terms[] = {{"InvoiceDetails.INVOICENO", SortAs::Number},
                                                     {"InvoiceDetails.YEARID", SortAs::Text},
                                                     {"InvoiceDetails.INVDATE", SortAs::Number},
                                                     {"InvoiceDetails.FOLDERNO", SortAs::Text},
                                                     {"InvoiceDetails.ITEMNO", SortAs::Number},
                                                     {"InvoiceDetails.PRTYCODE", SortAs::Number},
                                                     {"InvoiceDetails.DESCRIPTION", SortAs::Text},
                                                     {"InvoiceDetails.BUYAMT", SortAs::Number},
                                                     {"InvoiceDetails.SELLAMT", SortAs::Number},
                                                     {"FolderPriceDetails.SUPPNAME", SortAs::Text}};
    QStringList order;
    for (const auto &[column, kind] : terms)
        if (landscape || !QLatin1String(column).startsWith(QLatin1String("FolderPrice")))
            order << platform::dialect::sortTerm(db, QString::fromLatin1(column), kind);
    return QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

bool summaryByFolder(const AtolChoice &c) {
    return c.heading == QLatin1String("ATOL Summary Report-2");
}

// An amount summed exactly in the database, given back as an amount.
QString amountSum(const QString &column) {
    return core::posting::unitsSum(column) + QStringLiteral(" / 10000.0 AS ") +
           column.section(QLatin1Char('.'), 1);
}

// A summary's columns: its group's key as it is, the others those of the group's lines, alike
// within it (the least one taken).
QStringList groupColumns(const QString &key, std::initializer_list<const char *> names) {
    QStringList columns;
    for (const char *column : names) {
        const QString name = QString::fromLatin1(column);
        const QString bare = name.section(QLatin1Char('.'), 1);
        columns << (bare == key.section(QLatin1Char('.'), 1)
                        ? key
                        : QStringLiteral("MIN(%1) AS %2").arg(name, bare));
    }
    return columns;
}

// The summaries print one row per invoice (or per folder, the second one), so the database
// totals the lines and hands over a row per group, not every line. The other columns are those
// of the group's lines, alike within it. A walked summary reads the table in print order first
// (CROSS JOIN keeps SQLite to that order) and finds the other one's rows from its index, so its
// groups come out in order with nothing sorted.
QString summaryStatement(const AtolChoice &c, const QString &condition) {
    const bool byFolder = summaryByFolder(c);
    const QString key = byFolder ? QStringLiteral("FolderMaster.FOLDERNO")
                                 : QStringLiteral("InvoiceDetails.INVOICENO");
    QStringList columns =
        groupColumns(key, {"InvoiceDetails.INVOICENO", "InvoiceDetails.INVDATE",
                           "InvoiceDetails.FOLDERNO", "FolderMaster.CUSTOMERNAME"});
    columns << amountSum(QStringLiteral("InvoiceDetails.BUYAMT"))
            << amountSum(QStringLiteral("InvoiceDetails.SELLAMT"));
    const QString join = QStringLiteral("InvoiceDetails.FOLDERNO = FolderMaster.FOLDERNO");
    QString from;
    if (byFolder)
        from = QStringLiteral(" FROM FolderMaster CROSS JOIN InvoiceDetails WHERE ") + condition +
               QStringLiteral(" AND ") + join;
    else if (c.walkInvoices)
        // The folder's test also names the line, so SQLite does not take it for the folders' own
        // filter and pass over every folder of the period to build a Bloom filter before the
        // first line is read.
        from = QStringLiteral(" FROM InvoiceDetails CROSS JOIN FolderMaster WHERE ") + join +
               QStringLiteral(" AND CASE WHEN ") + join + QStringLiteral(" THEN ") + condition +
               QStringLiteral(" END");
    else
        from = QStringLiteral(" FROM InvoiceDetails INNER JOIN FolderMaster ON ") + join +
               QStringLiteral(" WHERE ") + condition;
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + from +
           QStringLiteral(" GROUP BY ") + key + QStringLiteral(" ORDER BY ") + key;
}

bool withinOneMonth(const DateBoxes &dates) {
    return dates.both() && dates.from.year() == dates.to.year() &&
           dates.from.month() == dates.to.month();
}

// The summary by folder of a period inside one month, every category: the month's folders in
// number order from the invoices kept whole, instead of a walk over every folder.
bool folderSummaryReadsRows(const AtolChoice &c) {
    return !c.detailed && summaryByFolder(c) && withinOneMonth(c.dates) &&
           !categoryChosen(c.category);
}

// A summary from the running rows (core AtolTotals): the day, status and category are tested on
// them and the customer name is the folder's. Same columns and figures as the lines give. A
// period inside one month reads that month's rows from a month index in print order (by invoice
// or by folder); a walk by invoice reads every dated folder's rows from the invoice index,
// testing the date on its entries. Every category asked for reads the invoices kept whole, one
// row an invoice and folder instead of one a category. CROSS JOIN keeps SQLite reading the rows
// first, in index order.
engine::ReportStatement summaryFromRows(const AtolChoice &c) {
    const bool byFolder = summaryByFolder(c);
    const QString key = byFolder ? QStringLiteral("R.FOLDERNO") : QStringLiteral("R.INVOICENO");
    QStringList columns =
        groupColumns(key, {"R.INVOICENO", "R.INVDATE", "R.FOLDERNO", "M.CUSTOMERNAME"});
    columns << QStringLiteral("SUM(R.BUYUNITS) / 10000.0 AS BUYAMT")
            << QStringLiteral("SUM(R.SELLUNITS) / 10000.0 AS SELLAMT");
    QString where =
        QStringLiteral("R.FOLDERDATE BETWEEN ? AND ? AND R.STATUS <> 3 AND R.STATUS <> 4");
    QVariantList values{c.dates.from, c.dates.to};
    const bool ofMonth = withinOneMonth(c.dates);
    if (ofMonth) {
        where.prepend(QStringLiteral("R.FOLDERMONTH = ? AND "));
        values.prepend(c.dates.from.toString(QStringLiteral("yyyy-MM")));
    }
    if (categoryChosen(c.category)) {
        where += QStringLiteral(" AND R.TYPEOFINV = ?");
        values << c.category;
    }
    const QString rows = categoryChosen(c.category) ? QStringLiteral("AtolFolderInvoices")
                                                    : QStringLiteral("AtolInvoiceTotals");
    return {QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM ") + rows +
                QStringLiteral(" R CROSS JOIN FolderMaster M WHERE ") + where +
                QStringLiteral(" AND M.FOLDERNO = R.FOLDERNO GROUP BY ") + key +
                QStringLiteral(" ORDER BY ") + key,
            values, true};
}

// Whether a summary reads the running rows: by invoice a month's, or any period with both dates
// (the rows hold the dated folders only), walked even when a sort was chosen: the walk passes
// over index entries alone, never the lines, so no period's lines are sorted before the first
// page; by folder a month's of every category.
bool summaryReadsRows(const AtolChoice &c) {
    return atolSummaryReadsRunningRows(c) || folderSummaryReadsRows(c) ||
           (!c.detailed && !summaryByFolder(c) && c.dates.both());
}

} // namespace

BoundCondition atolCondition(const AtolChoice &c) {
    BoundCondition w;
    if (c.dates.both())
        w.add(QStringLiteral("(FolderMaster.FOLDERDATE BETWEEN ? AND ?)"),
              {c.dates.from, c.dates.to},
              QStringLiteral("([FolderMaster].[FOLDERDATE] Between ' %1 ' And ' %2 ' ) ")
                  .arg(usDate(c.dates.from), usDate(c.dates.to)));
    addCategory(w, c.category);
    return w;
}

bool atolWalksInvoices(const platform::Db &db, const DateBoxes &dates) {
    if (!dates.both()) // no date test: every folder
        return true;
    const auto counts = db.row(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM FolderMaster WHERE FOLDERDATE BETWEEN ? AND "
                       "?) AS INPERIOD, (SELECT COUNT(*) FROM FolderMaster) AS ALLFOLDERS"),
        {dates.from, dates.to});
    const qint64 inPeriod = counts->integer(QStringLiteral("INPERIOD"));
    return inPeriod > 0 && inPeriod * 4 >= counts->integer(QStringLiteral("ALLFOLDERS"));
}

bool atolSummaryReadsRunningRows(const AtolChoice &c) {
    return !c.detailed && !summaryByFolder(c) && withinOneMonth(c.dates);
}

QString atolReportFile(const AtolChoice &c) {
    if (c.detailed)
        return c.landscape ? QStringLiteral("crptATOLDetailsLand.rpt")
                           : QStringLiteral("crptATOLDetails.rpt");
    return summaryByFolder(c) ? QStringLiteral("crptATOLSummary2.rpt")
                              : QStringLiteral("crptATOLSummary.rpt");
}

engine::TemplatePrint atolReportPrint(const platform::Db &db, const AtolChoice &c) {
    const BoundCondition w = atolCondition(c);
    const AtolQuery q = atolQuery(c);
    engine::TemplatePrint p;
    p.fileName = atolReportFile(c);
    QString condition = q.condition;
    if (!w.isEmpty())
        condition += QStringLiteral(" AND (") + w.sql() + QLatin1Char(')');
    // A summary's rows come in the order of the template's one group, its key.
    p.statement =
        summaryReadsRows(c)
            ? summaryFromRows(c)
            : engine::ReportStatement{
                  c.detailed ? q.select + q.from + QStringLiteral(" WHERE ") + condition +
                                   detailedOrder(db, c.landscape)
                             : summaryStatement(c, QLatin1Char('(') + condition + QLatin1Char(')')),
                  w.values, !c.detailed};
    p.parameterFields[1] =
        QStringLiteral("dtpFrom; ") + c.dates.fromText + QStringLiteral("  ; true");
    p.parameterFields[2] = QStringLiteral("dtpTo; ") + c.dates.toText + QStringLiteral("  ; true");
    p.parameterFields[3] =
        QStringLiteral("InvType; ") + c.categoryText + QStringLiteral("  ; true");
    p.displaySwitches = {true, true, true, false};
    return p;
}

QString atolLegacyQuery(const AtolChoice &c) {
    const BoundCondition w = atolCondition(c);
    const AtolQuery q = atolQuery(c);
    const QString where =
        w.isEmpty() ? q.legacyWhere + QStringLiteral(") ")
                    : q.legacyWhere + QStringLiteral(" AND (") + w.legacy() + QStringLiteral(")) ");
    return q.select + q.from + where + QStringLiteral(" ORDER BY InvoiceDetails.INVOICENO;");
}

BoundCondition saleAnalysisCondition(const SaleAnalysisChoice &c) {
    BoundCondition w;
    if (c.dates.both())
        w.add(QStringLiteral("(InvoiceDetails.INVDATE BETWEEN ? AND ?)"),
              {c.dates.from, c.dates.to},
              QStringLiteral("([InvoiceDetails].[INVDATE] Between '%1' And '%2' ) ")
                  .arg(platform::dates::toDisplay(c.dates.from),
                       platform::dates::toDisplay(c.dates.to)));
    addCategory(w, c.category);
    if (!c.userFrom.isEmpty() && !c.userTo.isEmpty())
        w.add(QStringLiteral("(FolderMaster.BOOKEDBY BETWEEN ? AND ?)"), {c.userFrom, c.userTo},
              QStringLiteral("([FolderMaster].[BOOKEDBY] Between '%1' And '%2')")
                  .arg(legacyQuoted(c.userFrom), legacyQuoted(c.userTo)));
    else if (!c.userFrom.isEmpty())
        w.add(QStringLiteral("(FolderMaster.BOOKEDBY = ?)"), {c.userFrom},
              QStringLiteral("([FolderMaster].[BOOKEDBY] = '%1') ").arg(legacyQuoted(c.userFrom)));
    const QString branch = c.branch.trimmed();
    if (!branch.isEmpty())
        w.add(QStringLiteral("(FolderMaster.BRID = ?)"), {branch},
              QStringLiteral("([FolderMaster].[BRID] = '%1') ").arg(legacyQuoted(branch)));
    if (c.withoutCommission)
        w.add(QStringLiteral("(InvoiceDetails.COMONLY IS NULL OR InvoiceDetails.COMONLY = ?)"),
              {QStringLiteral("N")},
              QStringLiteral("([InvoiceDetails].[COMONLY] IS NULL or [InvoiceDetails].[COMONLY] "
                             "='N') "));
    return w;
}

engine::TemplatePrint saleAnalysisPrint(const SaleAnalysisChoice &c) {
    const BoundCondition w = saleAnalysisCondition(c);
    QString sql = QStringLiteral(
        "SELECT QEL0004.PMNAME, SUM(InvoiceDetails.BUYAMT) AS SumOfBUYAMT, "
        "SUM(InvoiceDetails.COMMAMT) AS SumOfCOMMAMT, SUM(InvoiceDetails.SELLAMT) AS SumOfSELLAMT "
        "FROM InvoiceDetails INNER JOIN FolderMaster ON InvoiceDetails.FOLDERNO = "
        "FolderMaster.FOLDERNO INNER JOIN QEL0004 ON InvoiceDetails.PMCODE = QEL0004.PMCODE");
    if (!w.isEmpty())
        sql += QStringLiteral(" WHERE ") + w.sql();
    sql += QStringLiteral(" GROUP BY QEL0004.PMNAME, InvoiceDetails.PMCODE ORDER BY "
                          "InvoiceDetails.PMCODE");
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("crptSaleAnalysisSummary.rpt");
    p.statement = engine::ReportStatement{sql, w.values};
    const std::pair<const char *, QString> fields[] = {
        {"DateF", c.dates.fromText}, {"DateT", c.dates.toText}, {"Inv. Type", c.categoryText},
        {"UsrF", c.userFrom},        {"UsrT", c.userTo},        {"BRID", c.branch.trimmed()},
        {"Head", c.heading},
    };
    int index = 1;
    for (const auto &[name, value] : fields)
        p.parameterFields[index++] =
            QString::fromLatin1(name) + QStringLiteral("; ") + value + QStringLiteral(" ;true");
    p.displaySwitches = {true, true, true, false};
    return p;
}

namespace {

const QStringList RangeColumns = {QStringLiteral("INVOICENO"), QStringLiteral("PAYABLE"),
                                  QStringLiteral("TYPEOFINV"), QStringLiteral("SUPPNAME"),
                                  QStringLiteral("NOOFPASS")};

// The rows one of the stored queries gives for the range (categories `categories`), read from the
// running rows under the first flight date (core AtolTotals) and grouped as the query groups its
// lines, so a range's rows are read together wherever its folders lie.
QString rangeSelect(const char *categories) {
    return QStringLiteral("SELECT INVOICENO, SUM(PAYABLEUNITS) / 10000.0, TYPEOFINV, SUPPNAME, "
                          "NOOFPASS FROM AtolRangeInvoices WHERE AIRDATE >= ? AND AIRDATE <= ? "
                          "AND TYPEOFINV IN (%1) GROUP BY AIRDATE, INVOICENO, TYPEOFINV, "
                          "SUPPNAME, NOOFPASS")
        .arg(QLatin1String(categories));
}

} // namespace

AtolRangeTotals fillAtolRange(const platform::Db &db, const QVariant &session, const QDate &from,
                              const QDate &to) {
    platform::Transaction tx(db);
    engine::WorkTable(QStringLiteral("AtolReport"), RangeColumns)
        .fill(db, session, rangeSelect("2, 6"), {from, to}); // Query8: other holders
    engine::WorkTable(QStringLiteral("AtolReportOwn"), RangeColumns)
        .fill(db, session, rangeSelect("1, 3"), {from, to}); // QryOwn: the own licence
    // The totals are those of the rows just written, so the printed rows and totals agree.
    const auto totals =
        db.row(QStringLiteral("SELECT (SELECT COALESCE(SUM(PAYABLE), 0) FROM AtolReportOwn WHERE "
                              "SESSIONID = ?) AS OWNTOTAL, (SELECT COALESCE(SUM(PAYABLE), 0) FROM "
                              "AtolReport WHERE SESSIONID = ?) AS OTHERTOTAL"),
               {session, session});
    const AtolRangeTotals out{totals->money(QStringLiteral("OWNTOTAL")),
                              totals->money(QStringLiteral("OTHERTOTAL"))};
    engine::WorkTable(QStringLiteral("Atol"),
                      {QStringLiteral("STARTDATE"), QStringLiteral("ENDDATE"),
                       QStringLiteral("OWNTOTAL"), QStringLiteral("OTHERTOTAL")})
        .replace(db, session, {{from, to, out.own.toVariant(), out.other.toVariant()}});
    tx.commit();
    return out;
}

engine::TemplatePrint atolRangePrint(const QVariant &session) {
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("CrptPackage.rpt");
    p.session = session;
    p.displaySwitches = {true, false, false, false};
    return p;
}

} // namespace tarvik::reports::travel
