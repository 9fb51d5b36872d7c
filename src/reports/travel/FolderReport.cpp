#include "reports/travel/FolderReport.h"

#include <QRegularExpression>

namespace tarvik::reports::travel {

qint64 leadingNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toLongLong() : 0;
}

QString legacyQuoted(const QString &text) {
    QString t = text;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString usDate(const QDate &d) {
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

BoundCondition folderCondition(const FolderChoice &c) {
    BoundCondition w;
    const bool query = c.kind == FolderReportKind::Query;
    const bool invoiced =
        c.kind == FolderReportKind::Detailed || c.kind == FolderReportKind::Summary;
    if ((query || c.nodeKey == QLatin1String("Folder") || c.nodeKey == QLatin1String("FInvDate")) &&
        c.dates.both()) {
        const bool invoiceDate = c.nodeKey == QLatin1String("FInvDate") && invoiced;
        const QString field = invoiceDate ? QStringLiteral("InvoiceDetails.INVDATE")
                                          : QStringLiteral("FolderMaster.FOLDERDATE");
        const QString legacyField = invoiceDate ? QStringLiteral("[InvoiceDetails].[INVDATE]")
                                                : QStringLiteral("[FolderMaster].[FOLDERDATE]");
        w.add(QStringLiteral("(%1 BETWEEN ? AND ?)").arg(field), {c.dates.from, c.dates.to},
              QStringLiteral("(%1 Between '%2' And '%3') ")
                  .arg(legacyField, usDate(c.dates.from), usDate(c.dates.to)));
    }
    const qint64 folderFrom = leadingNumber(c.folderFrom), folderTo = leadingNumber(c.folderTo);
    if (folderFrom != 0 && folderTo != 0)
        w.add(QStringLiteral("(FolderMaster.FOLDERNO BETWEEN ? AND ?)"), {c.folderFrom, c.folderTo},
              QStringLiteral("([FolderMaster].[FOLDERNO] Between '%1' And '%2') ")
                  .arg(legacyQuoted(c.folderFrom), legacyQuoted(c.folderTo)));
    else if (folderFrom != 0)
        w.add(
            QStringLiteral("(FolderMaster.FOLDERNO = ?)"), {c.folderFrom},
            QStringLiteral("([FolderMaster].[FOLDERNO] = '%1') ").arg(legacyQuoted(c.folderFrom)));

    const QString product = invoiced ? QStringLiteral("InvoiceDetails.PMCODE")
                                     : QStringLiteral("FolderPriceDetails.PMCODE");
    const QString legacyProduct = invoiced ? QStringLiteral("[InvoiceDetails].[PMCODE]")
                                           : QStringLiteral("[FolderPriceDetails].[PMCODE]");
    if (c.productFrom.named() && c.productTo.named() && c.productFrom.code && c.productTo.code)
        w.add(QStringLiteral("(%1 BETWEEN ? AND ?)").arg(product),
              {c.productFrom.code, c.productTo.code},
              QStringLiteral("(%1 Between %2  And %3) ")
                  .arg(legacyProduct)
                  .arg(c.productFrom.code)
                  .arg(c.productTo.code));
    else if (c.productFrom.named() && !c.productTo.named() && c.productFrom.code &&
             !c.productTo.code)
        w.add(QStringLiteral("(%1 = ?)").arg(product), {c.productFrom.code},
              QStringLiteral("(%1 = %2) ").arg(legacyProduct).arg(c.productFrom.code));

    if (c.customerFrom.named() && c.customerTo.named() && c.customerFrom.code && c.customerTo.code)
        w.add(QStringLiteral("(FolderMaster.PRTYCODE BETWEEN ? AND ?)"),
              {c.customerFrom.code, c.customerTo.code},
              QStringLiteral("([FolderMaster].[PRTYCODE] Between %1 And %2)")
                  .arg(c.customerFrom.code)
                  .arg(c.customerTo.code));
    else if (c.customerFrom.named() && !c.customerTo.named() && c.customerFrom.code &&
             !c.customerTo.code)
        w.add(QStringLiteral("(FolderMaster.PRTYCODE = ?)"), {c.customerFrom.code},
              QStringLiteral("([FolderMaster].[PRTYCODE] = %1)").arg(c.customerFrom.code));

    if (c.supplierFrom.named() && c.supplierTo.named() && c.supplierFrom.code && c.supplierTo.code)
        w.add(QStringLiteral("(FolderPriceDetails.SUPPPRTYCODE BETWEEN ? AND ?)"),
              {c.supplierFrom.code, c.supplierTo.code},
              QStringLiteral("([FolderPriceDetails].[SUPPPRTYCODE] Between %1 And %2)")
                  .arg(c.supplierFrom.code)
                  .arg(c.supplierTo.code));
    else if (c.supplierFrom.named() && !c.supplierTo.named() && c.supplierFrom.code &&
             !c.supplierTo.code)
        w.add(
            QStringLiteral("(FolderPriceDetails.SUPPPRTYCODE = ?)"), {c.supplierFrom.code},
            QStringLiteral("([FolderPriceDetails].[SUPPPRTYCODE] = %1)").arg(c.supplierFrom.code));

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
    if (c.status != 0)
        w.add(QStringLiteral("(FolderMaster.STATUS = ?)"), {c.status},
              QStringLiteral("([FolderMaster].[STATUS] = %1)").arg(c.status));
    // Asking for the cancelled folders by status brings them in whatever the tick says.
    if (!c.includeCancelled && c.status != 4)
        w.add(QStringLiteral("(FolderMaster.STATUS <> 4)"), {},
              QStringLiteral("([FolderMaster].[STATUS] <> 4)"));
    else if (!c.includeCancelled)
        w.legacyPieces << QStringLiteral("([FolderMaster].[STATUS] <> 4)");
    return w;
}

namespace {

struct FolderQuery {
    QString select, from, tail, file;
    // The bound statement's own FROM and the join test it adds to the WHERE, where it differs from
    // the pasted text: the invoiced reports by invoice date walk the folders in number order and
    // find each one's lines of the period from the folder's index (CROSS JOIN keeps SQLite to that
    // order), so a year is printed without sorting its lines. By folder date the folders' date
    // index already picks the period's folders.
    QString walkFrom, walkJoin;
};

// The lead passenger of each folder shown (as the PassengerKey view names it: the first by last
// name, then first name, blank names counting as empty): the first entry of the passenger index
// in that order, read from the index alone. Joining the view would group every folder's
// passengers before the period's folders are picked.
QString leadPassengerColumns() {
    const QString first = QStringLiteral(
        "(SELECT COALESCE(Q.%1, '') FROM PassengerMaster Q WHERE Q.FOLDERNO = "
        "FolderMaster.FOLDERNO ORDER BY COALESCE(Q.LASTNAME, ''), COALESCE(Q.FIRSTNAME, '') "
        "LIMIT 1) AS %1");
    return first.arg(QStringLiteral("LASTNAME")) + QStringLiteral(", ") +
           first.arg(QStringLiteral("FIRSTNAME")) + QLatin1Char(' ');
}

FolderQuery folderQuery(FolderReportKind kind) {
    const QString invoiceFrom =
        QStringLiteral("FROM FolderMaster INNER JOIN InvoiceDetails ON FolderMaster.FOLDERNO = "
                       "InvoiceDetails.FOLDERNO ");
    const QString amounts =
        QStringLiteral("InvoiceDetails.BUYAMT, InvoiceDetails.COMMAMT, InvoiceDetails.SellAmt, "
                       "InvoiceDetails.PAIDAMT, InvoiceDetails.Balance, InvoiceDetails.CREDITAMT ");
    const QString invoiceWalk = QStringLiteral("FROM FolderMaster CROSS JOIN InvoiceDetails ");
    const QString invoiceJoin = QStringLiteral("FolderMaster.FOLDERNO = InvoiceDetails.FOLDERNO");
    const QString head = QStringLiteral(
        "Select FolderMaster.FolderNo, FolderMaster.CUSTOMERNAME, FolderMaster.FOLDERDATE, ");
    switch (kind) {
    case FolderReportKind::Detailed:
        return {head + QStringLiteral("InvoiceDetails.Description, ") + amounts,
                invoiceFrom,
                QStringLiteral("ORDER BY FolderMaster.FOLDERNO"),
                QStringLiteral("crptfolderdate12.rpt"),
                invoiceWalk,
                invoiceJoin};
    case FolderReportKind::Summary:
        return {head + amounts,
                invoiceFrom,
                QStringLiteral("ORDER BY FolderMaster.FOLDERNO"),
                QStringLiteral("crptFolderDate12Summary.rpt"),
                invoiceWalk,
                invoiceJoin};
    case FolderReportKind::Query:
        // Every priced item with its invoice line, if any, and the folder's lead passenger; only
        // the columns the report prints, since a month's print reads tens of thousands of rows.
        return {QStringLiteral("SELECT FolderMaster.FOLDERNO, FolderMaster.FOLDERDATE, "
                               "FolderMaster.CUSTOMERNAME, FolderPriceDetails.DESCRIPTION, "
                               "FolderPriceDetails.SUPPNAME, FolderPriceDetails.BUYAMT, "
                               "FolderPriceDetails.SELLAMT, InvoiceDetails.INVOICENO, ") +
                    leadPassengerColumns(),
                QStringLiteral("FROM FolderMaster LEFT JOIN FolderPriceDetails ON "
                               "FolderPriceDetails.FOLDERNO = FolderMaster.FOLDERNO LEFT JOIN "
                               "InvoiceDetails ON InvoiceDetails.FOLDERNO = "
                               "FolderPriceDetails.FOLDERNO AND InvoiceDetails.ITEMNO = "
                               "FolderPriceDetails.ITEMNO "),
                QStringLiteral("ORDER BY FolderMaster.FOLDERNO"),
                QStringLiteral("crptFolderQuery.rpt")};
    case FolderReportKind::NotInvoiced:
        break;
    }
    return {QStringLiteral("Select FolderMaster.FolderNo, FolderMaster.CUSTOMERNAME, "
                           "FolderMaster.FOLDERDATE,FolderPriceDetails.BUYAMT,"
                           "FolderPriceDetails.COMMAMT, FolderPriceDetails.SELLAMT "),
            QStringLiteral("FROM FolderMaster INNER JOIN FolderPriceDetails ON "
                           "FolderMaster.FOLDERNO = FolderPriceDetails.FOLDERNO "),
            QStringLiteral(" and FolderPriceDetails.INVOICED<>'Y' ORDER BY FolderMaster.FOLDERNO"),
            QStringLiteral("crptFolderDate12NotInvoiced.rpt")};
}

QString folderStatement(const FolderQuery &q, const QString &condition) {
    return q.select + q.from + QStringLiteral("WHERE (") + condition + QStringLiteral(") ") +
           q.tail;
}

QString walkedStatement(const FolderQuery &q, const QString &condition) {
    if (q.walkFrom.isEmpty())
        return folderStatement(q, condition);
    return q.select + q.walkFrom + QStringLiteral("WHERE (") + q.walkJoin +
           QStringLiteral(") AND (") + condition + QStringLiteral(") ") + q.tail;
}

// A folder's lines by item, then by invoice (an item not invoiced first), as the folder's index
// holds them: the folder number alone leaves them in whatever order a back end reads them.
QString linesOfAFolder(FolderReportKind kind) {
    switch (kind) {
    case FolderReportKind::Detailed:
    case FolderReportKind::Summary:
        return QStringLiteral(", InvoiceDetails.ITEMNO NULLS FIRST, InvoiceDetails.INVOICENO NULLS "
                              "FIRST");
    case FolderReportKind::NotInvoiced:
        return QStringLiteral(", FolderPriceDetails.ITEMNO NULLS FIRST");
    case FolderReportKind::Query:
        break;
    }
    // The query reads a month's folders page by page from the folder index, sorting nothing.
    return {};
}

} // namespace

std::optional<engine::TemplatePrint> folderReportPrint(const FolderChoice &c) {
    const BoundCondition w = folderCondition(c);
    if (w.isEmpty())
        return std::nullopt;
    FolderQuery q = folderQuery(c.kind);
    // An item never invoiced has no INVOICED mark at all.
    q.tail.replace(QStringLiteral("FolderPriceDetails.INVOICED<>'Y'"),
                   QStringLiteral("COALESCE(FolderPriceDetails.INVOICED, '')<>'Y'"));
    q.tail += linesOfAFolder(c.kind);
    engine::TemplatePrint p;
    p.fileName = q.file;
    p.statement = engine::ReportStatement{c.nodeKey == QLatin1String("FInvDate")
                                              ? walkedStatement(q, w.sql())
                                              : folderStatement(q, w.sql()),
                                          w.values};
    // The query's rows are counted without their lead passengers, which do not add rows.
    if (c.kind == FolderReportKind::Query)
        p.statement->countSql = QStringLiteral("SELECT COUNT(*) ") + q.from +
                                QStringLiteral("WHERE (") + w.sql() + QStringLiteral(")");
    const std::pair<const char *, QString> fields[] = {
        {"dtFrom", c.dates.fromText},
        {"dtTo", c.dates.toText},
        {"fldFrom", c.folderFrom},
        {"fldTo", c.folderTo},
        {"proFrom", c.productFrom.text},
        {"proTo", c.productTo.text},
        {"custFrom", c.customerFrom.text},
        {"custTo", c.customerTo.text},
        {"UsrF", c.userFrom},
        {"UsrT", c.userTo},
        {"Status", c.statusText},
        {"BRID", c.branch.trimmed()},
        {"suppFrom", c.supplierFrom.text},
        {"suppTo", c.supplierTo.text},
    };
    int index = 1;
    const int count = c.kind == FolderReportKind::Query ? 14 : 12;
    for (const auto &[name, value] : fields)
        if (index <= count)
            p.parameterFields[index++] =
                QString::fromLatin1(name) + QStringLiteral("; ") + value + QStringLiteral(" ;true");
    return p;
}

QString folderLegacyQuery(const FolderChoice &c) {
    return folderStatement(folderQuery(c.kind), folderCondition(c).legacy());
}

} // namespace tarvik::reports::travel
