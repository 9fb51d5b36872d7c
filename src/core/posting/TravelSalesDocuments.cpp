/*
 * Looks up a sales header by bill number or TRANID and decides whether travel invoicing wrote it.
 * Both lookups share one function that picks the table and the travel test by type, then fills in
 * the folder and the package flag. Those results choose the right and the window, so the two
 * choosers read no tables and rely on the document passed to them.
 */
#include "core/posting/TravelSalesDocuments.h"

namespace tarvik::core::inline posting {

namespace {

constexpr int SalesInvoice = 10;
constexpr int SalesReturn = 11;

// `keyColumn` is one of two fixed names, never a caller's text.
std::optional<TravelSalesDocument> travelDocument(const platform::Db &db, const YearContext &year,
                                                  int vrType, const char *keyColumn,
                                                  const QVariant &key) {
    QString sql;
    // The key is bound first because it is the first placeholder in both statements; whatever a
    // branch adds must follow in the order of its SQL.
    QVariantList values{key};
    if (vrType == SalesInvoice) {
        sql = QStringLiteral("SELECT h.BNO, h.FOLDERNO FROM %1 h WHERE h.%2 = ? AND h.INVTYPE = 1 "
                             "ORDER BY h.TRANID")
                  .arg(year.table(QStringLiteral("QEL0008SA_")), QLatin1String(keyColumn));
    } else if (vrType == SalesReturn) {
        // The bill record is sought under type 10, not 11. NULL AS FOLDERNO gives both statements
        // the same columns, so the code below reads either one and a return goes on to the Invoice
        // lookup.
        sql = QStringLiteral("SELECT h.BNO, NULL AS FOLDERNO FROM %1 h WHERE h.%2 = ? AND "
                             "EXISTS (SELECT 1 FROM BillDetails b WHERE b.TRANID = h.TRANID AND "
                             "b.VRTYPE = ? AND b.YEARID = ?) ORDER BY h.TRANID")
                  .arg(year.table(QStringLiteral("QEL0008SR_")), QLatin1String(keyColumn));
        // For bill 45 in year 2026 the bound values are 45, 10, 2026.
        values << SalesInvoice << year.yearId;
    } else {
        return std::nullopt;
    }
    const auto header = db.row(sql, values);
    if (!header)
        return std::nullopt;
    TravelSalesDocument out;
    // A BNO that is not a number becomes 0, and the lookups below then run with 0.
    out.invoiceNo = header->text(QStringLiteral("BNO")).trimmed().toLongLong();
    out.folderNo = header->text(QStringLiteral("FOLDERNO")).trimmed();
    if (out.folderNo.isEmpty()) {
        // A credit note names its (refund) folder only in its invoice row.
        const QVariant folder = db.scalar(
            QStringLiteral("SELECT FOLDERNO FROM Invoice WHERE INVOICENO = ? AND YEARID = ?"),
            {out.invoiceNo, year.yearId});
        // No invoice row and a null folder both end as an empty string; the document is still
        // returned.
        out.folderNo = folder.isNull() ? QString() : folder.toString().trimmed();
    }
    // One PRP 'Y' line is enough. Lines are matched on folder and item together, since the mark
    // sits on the folder's price line and not on the invoice line.
    out.package = db.row(QStringLiteral("SELECT 1 FROM InvoiceDetails d INNER JOIN "
                                        "FolderPriceDetails p ON p.FOLDERNO = d.FOLDERNO AND "
                                        "p.ITEMNO = d.ITEMNO WHERE d.INVOICENO = ? AND "
                                        "d.FOLDERNO = ? AND p.PRP = 'Y' LIMIT 1"),
                         {out.invoiceNo, out.folderNo})
                      .has_value();
    return out;
}

} // namespace

std::optional<TravelSalesDocument> travelSalesDocumentByBill(const platform::Db &db,
                                                             const YearContext &year, int vrType,
                                                             const QString &billNo) {
    return travelDocument(db, year, vrType, "BNO", billNo.trimmed());
}

std::optional<TravelSalesDocument> travelSalesDocumentByTranId(const platform::Db &db,
                                                               const YearContext &year, int vrType,
                                                               qint64 tranId) {
    return travelDocument(db, year, vrType, "TRANID", tranId);
}

QString travelSalesDocumentRight(const TravelSalesDocument &document, int vrType) {
    if (document.package)
        return QStringLiteral("01.12.01.03");
    return vrType == SalesReturn ? QStringLiteral("01.12.01.06") : QStringLiteral("01.12.01.09");
}

QString travelSalesDocumentWindow(const TravelSalesDocument &document) {
    return document.package ? QStringLiteral("FInvPackage") : QStringLiteral("FInvoice");
}

} // namespace tarvik::core::inline posting
