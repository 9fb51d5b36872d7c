/*
 * Reads purchase documents back from the tables of one year, with SELECT statements only. The
 * document type picks the tables through tablesFor, and a type it does not know ends in an empty
 * result instead of a statement. loadPurchaseDocument builds a whole document in steps: header and
 * lines from one join, then the links its type has, then the order amounts, which need the order
 * link found before them, then extras and purchase account. The remaining functions are look-ups
 * by number or TRANID that return short lists, an id or a stamp.
 */
#include "trading/purchase/PurchaseDocuments.h"

#include "trading/purchase/PurchaseVoucher.h"

#include <QHash>

namespace tarvik::trading::purchase {

using platform::Db;
using platform::Money;

namespace {

// An empty extras name means the type keeps no extra rows; loadPurchaseDocument tests it before
// reading them.
struct DocumentTables {
    QString header, lines, extras;
};

// Table names cannot be bound as statement values, so they are resolved here and put into the SQL
// text, while numbers and ids are bound. None for any type but the three, which each caller has to
// test before using the names.
std::optional<DocumentTables> tablesFor(const core::YearContext &year, int vrType) {
    const auto t = [&year](const char *base) { return year.table(QString::fromLatin1(base)); };
    switch (vrType) {
    case InvoiceType:
        return DocumentTables{t("QEL0008PU_"), t("QEL0009PU_"), t("QEL0089PU_")};
    case ReturnType:
        return DocumentTables{t("QEL0008PR_"), t("QEL0009PR_"), t("QEL0089PR_")};
    case OrderType:
        return DocumentTables{t("QEL0008PO_"), t("QEL0009PO_"), {}};
    default:
        return std::nullopt;
    }
}

// The first line amount of each product on an order, read in one statement.
QHash<qint64, Money> orderLineAmounts(const Db &db, const core::YearContext &year,
                                      qint64 orderTranId) {
    // Keyed by product, so a product ordered twice keeps one amount. With lines of 100 and then
    // 250 for the same product, SLNO order brings 100 first and the contains test drops the 250.
    QHash<qint64, Money> amounts;
    // Returns and orders leave the taken order at 0, as does an invoice that took none; no
    // statement is run for them.
    if (orderTranId <= 0)
        return amounts;
    for (const auto &r : db.rows(QStringLiteral("SELECT PMCODE, AMT FROM %1 WHERE TRANID = ? "
                                                "ORDER BY SLNO")
                                     .arg(year.table(QStringLiteral("QEL0009PO_"))),
                                 {orderTranId})) {
        const qint64 product = r.integer(QStringLiteral("PMCODE"));
        if (!amounts.contains(product))
            amounts.insert(product, r.money(QStringLiteral("AMT")));
    }
    return amounts;
}

// The link is stored on the order, not on the invoice: TRANID_PORDER of the order row holds the
// TRANID of the invoice that took it. When several orders carry the same invoice, ordering by
// TRANID favours the lowest, and just that one is returned. 0 when no order points here.
qint64 invoicedOrder(const Db &db, const core::YearContext &year, qint64 invoiceTranId) {
    const auto r = db.row(QStringLiteral("SELECT TRANID FROM %1 WHERE TRANID_PORDER = ? ORDER BY "
                                         "TRANID")
                              .arg(year.table(QStringLiteral("QEL0008PO_"))),
                          {invoiceTranId});
    return r ? r->integer(QStringLiteral("TRANID")) : 0;
}

// The statement must select BNO, BDATE, INVAMTPUR and TRANID under those names, and BSLNO as well
// when withVoucherNo is set. Without the flag the column is not read and the voucher number is 0.
std::vector<PurchaseBill> bills(const Db &db, const QString &sql, const QVariantList &values,
                                bool withVoucherNo) {
    std::vector<PurchaseBill> list;
    for (const auto &r : db.rows(sql, values))
        list.push_back({r.text(QStringLiteral("BNO")), r.date(QStringLiteral("BDATE")),
                        r.money(QStringLiteral("INVAMTPUR")), r.integer(QStringLiteral("TRANID")),
                        withVoucherNo ? r.integer(QStringLiteral("BSLNO")) : 0});
    return list;
}

} // namespace

// Columns are read by name, so the row may hold others beside them, as the joined rows of
// loadPurchaseDocument do. orderAmount keeps its default here; the load fills it afterwards.
StoredPurchaseLine readPurchaseLine(const platform::Row &r) {
    StoredPurchaseLine l;
    l.product = r.integer(QStringLiteral("PMCODE"));
    l.userCode = r.text(QStringLiteral("PMUSERCODE"));
    l.name = r.text(QStringLiteral("PMNAME"));
    l.unit = r.text(QStringLiteral("PMUNIT"));
    l.description = r.text(QStringLiteral("DESCRIPTION"));
    l.profitCentre = r.text(QStringLiteral("PCID"));
    l.qty = r.quantity(QStringLiteral("QTY"));
    l.rate = r.money(QStringLiteral("RATE"));
    l.amount = r.money(QStringLiteral("AMT"));
    l.vatPercent = r.money(QStringLiteral("TAXPER"));
    l.vatCode = r.integer(QStringLiteral("TAXNO"));
    l.purchaseAccount = r.integer(QStringLiteral("PMPURAC"));
    return l;
}

std::optional<StoredPurchase> loadPurchaseDocument(const Db &db, const core::YearContext &year,
                                                   int vrType, qint64 tranId) {
    const auto t = tablesFor(year, vrType);
    if (!t || tranId <= 0)
        return std::nullopt;
    // The header columns that are read for one type alone. The last branch can only be an order,
    // since tablesFor has already turned away every other type.
    QString own;
    if (vrType == InvoiceType)
        own = QStringLiteral(", h.BSLNO");
    else if (vrType == ReturnType)
        own = QStringLiteral(", h.TRANID_RETURN");
    else
        own = QStringLiteral(", h.INVTYPE, h.FOLDERNO");
    // A line whose product was removed still shows, with its product fields empty.
    const auto rows = db.rows(
        QStringLiteral(
            "SELECT h.TRANID, h.VRTYPE, h.VRREF, h.BNO, h.BDATE, h.PRTYCODE, "
            "h.PRTYNAME, h.PRTYADD1, h.PRTYADD2, h.PRTYADD3, h.MODE, h.INVAMTPUR, "
            "h.FRIGHTPUR, h.DISC, h.PID, h.PName, h.ORDDATE%1, l.PMCODE, l.PMUNIT, l.QTY, l.RATE, "
            "l.AMT, l.TAXNO, l.DESCRIPTION, l.TAXPER, l.PCID, p.PMUSERCODE, p.PMNAME, "
            "p.PMPURAC FROM %2 h INNER JOIN %3 l ON l.TRANID = h.TRANID LEFT JOIN "
            "QEL0004 p ON p.PMCODE = l.PMCODE WHERE h.TRANID = ? AND h.VRTYPE = ? "
            "ORDER BY l.SLNO")
            .arg(own, t->header, t->lines),
        {tranId, vrType});
    // The inner join on the lines gives no row for a header without lines, so such a document
    // counts as not found.
    if (rows.empty())
        return std::nullopt;
    // Each joined row repeats the header columns, so the first row serves for all of them. This is
    // a reference into rows, which has to stay alive and unchanged while h is used.
    const platform::Row &h = rows.front();
    StoredPurchase d;
    d.tranId = h.integer(QStringLiteral("TRANID"));
    d.vrType = int(h.integer(QStringLiteral("VRTYPE")));
    d.reference = h.text(QStringLiteral("VRREF"));
    d.number = h.text(QStringLiteral("BNO"));
    d.date = h.date(QStringLiteral("BDATE"));
    d.supplier = h.integer(QStringLiteral("PRTYCODE"));
    d.supplierName = h.text(QStringLiteral("PRTYNAME"));
    d.address1 = h.text(QStringLiteral("PRTYADD1"));
    d.address2 = h.text(QStringLiteral("PRTYADD2"));
    d.address3 = h.text(QStringLiteral("PRTYADD3"));
    // Only a stored 0, with blanks around it ignored, reads as cash; an empty or different text
    // becomes 1, credit.
    d.mode = h.text(QStringLiteral("MODE")).trimmed() == u"0" ? 0 : 1;
    d.invoiceAmount = h.money(QStringLiteral("INVAMTPUR"));
    d.freight = h.money(QStringLiteral("FRIGHTPUR"));
    d.description = h.text(QStringLiteral("DISC"));
    d.projectId = h.text(QStringLiteral("PID"));
    d.projectName = h.text(QStringLiteral("PName"));
    // The document's own date, which every kind's save writes back from the same box.
    d.billDate = h.date(QStringLiteral("ORDDATE"));
    if (vrType == InvoiceType) {
        d.voucherNo = h.integer(QStringLiteral("BSLNO"));
        // Must be set before orderLineAmounts is called below, which takes its order from this
        // field.
        d.takenOrderTranId = invoicedOrder(db, year, tranId);
    } else if (vrType == ReturnType) {
        d.returnedTranId = h.integer(QStringLiteral("TRANID_RETURN"));
        // If the invoice row is gone, returnedTranId still holds the stored id and returnedBillNo
        // stays empty.
        if (const auto invoice = db.row(QStringLiteral("SELECT BNO FROM %1 WHERE TRANID = ?")
                                            .arg(year.table(QStringLiteral("QEL0008PU_"))),
                                        {d.returnedTranId}))
            d.returnedBillNo = invoice->text(QStringLiteral("BNO"));
    } else {
        d.invType = int(h.integer(QStringLiteral("INVTYPE")));
        // An order raised by travel invoicing keeps its folder number apart from a blank reference.
        if (d.reference == u" ")
            d.reference = h.text(QStringLiteral("FOLDERNO"));
    }
    // One read for the whole document, then a look-up per line. A product that is not on the order
    // gets a default Money, and two lines of the same product both get that product's first order
    // amount.
    const QHash<qint64, Money> ordered = orderLineAmounts(db, year, d.takenOrderTranId);
    for (const platform::Row &r : rows) {
        StoredPurchaseLine l = readPurchaseLine(r);
        l.orderAmount = ordered.value(l.product);
        d.lines.push_back(std::move(l));
    }
    // Orders skip this whole block, so their extras stay empty and their purchase account stays 0.
    if (!t->extras.isEmpty()) {
        for (const auto &r :
             db.rows(QStringLiteral("SELECT NACCODE, NANAME, NARRATION, DRAMT, CRAMT FROM %1 "
                                    "WHERE TRANID = ?")
                         .arg(t->extras),
                     {tranId}))
            d.extras.push_back(
                {r.integer(QStringLiteral("NACCODE")), r.text(QStringLiteral("NANAME")),
                 r.text(QStringLiteral("NARRATION")), r.money(QStringLiteral("DRAMT")),
                 r.money(QStringLiteral("CRAMT"))});
        // The purchase account its voucher posted: the voucher's line in the purchases group.
        if (const auto account = db.row(
                QStringLiteral("SELECT n.NACCODE, n.NANAME FROM %1 v INNER JOIN QEL0011 n ON "
                               "n.NACCODE = v.NACCODE WHERE v.TRANID = ? AND v.VRTYPE = ? AND "
                               "n.ACGRPCODE = 10 ORDER BY v.SLNO")
                    .arg(year.table(QStringLiteral("QEL0013_"))),
                {tranId, vrType})) {
            // A voucher can have several lines in group 10; ordering by SLNO decides which account
            // is shown.
            d.purchaseAccount = account->integer(QStringLiteral("NACCODE"));
            d.purchaseAccountName = account->text(QStringLiteral("NANAME"));
        }
    }
    return d;
}

std::vector<PurchaseBill> purchaseBills(const Db &db, const core::YearContext &year, int vrType,
                                        const QString &number, qint64 supplier) {
    const auto t = tablesFor(year, vrType);
    if (!t)
        return {};
    // One flag drives both the extra column in the SELECT and its reading in bills, so the two
    // cannot disagree.
    const bool invoice = vrType == InvoiceType;
    return bills(db,
                 QStringLiteral("SELECT BNO, BDATE, INVAMTPUR, TRANID%1 FROM %2 WHERE VRTYPE = ? "
                                "AND BNO = ? AND PRTYCODE = ? ORDER BY TRANID")
                     .arg(invoice ? QStringLiteral(", BSLNO") : QString(), t->header),
                 {vrType, number, supplier}, invoice);
}

// With no supplier in the condition, two suppliers who used the same bill number both appear, and
// the caller has to choose between them.
std::vector<PurchaseBill> returnableInvoices(const Db &db, const core::YearContext &year,
                                             const QString &number) {
    return bills(db,
                 QStringLiteral("SELECT BNO, BDATE, INVAMTPUR, TRANID, BSLNO FROM %1 WHERE VRTYPE "
                                "= ? AND BNO = ? ORDER BY TRANID")
                     .arg(year.table(QStringLiteral("QEL0008PU_"))),
                 {InvoiceType, number}, true);
}

// Null has to be tested apart: in SQL, POSTED <> 1 is not true for a Null, so an order whose
// POSTED was never set would otherwise not be found. Among several matches, the order by TRANID
// favours the oldest id.
qint64 openOrderTranId(const Db &db, const core::YearContext &year, const QString &number,
                       qint64 supplier) {
    const auto r = db.row(QStringLiteral("SELECT TRANID FROM %1 WHERE BNO = ? AND PRTYCODE = ? AND "
                                         "(POSTED <> 1 OR POSTED IS NULL) ORDER BY TRANID")
                              .arg(year.table(QStringLiteral("QEL0008PO_"))),
                          {number, supplier});
    return r ? r->integer(QStringLiteral("TRANID")) : 0;
}

// An unknown type and a missing header row both give none, so the caller cannot tell them apart.
std::optional<PurchaseStamp> purchaseStamp(const Db &db, const core::YearContext &year, int vrType,
                                           qint64 tranId) {
    const auto t = tablesFor(year, vrType);
    if (!t)
        return std::nullopt;
    const auto r = db.row(
        QStringLiteral("SELECT LUPDATE, UID FROM %1 WHERE TRANID = ?").arg(t->header), {tranId});
    if (!r)
        return std::nullopt;
    return PurchaseStamp{r->date(QStringLiteral("LUPDATE")), r->integer(QStringLiteral("UID"))};
}

} // namespace tarvik::trading::purchase
