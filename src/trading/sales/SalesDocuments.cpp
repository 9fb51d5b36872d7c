/*
 * Reads stored invoices, returns and orders from tables whose names depend on the document kind
 * and the year. Callers turn a voucher type into a kind with salesKind; headerTable and lineTable
 * then give the base names that YearContext completes. loadSalesDocument builds a whole document
 * from one joined query and, on request, further smaller ones, while lastChange and
 * referenceNumbers run single queries of their own. Nothing is written to the database here, and
 * no state is kept between calls.
 */
#include "trading/sales/SalesDocuments.h"

#include "platform/Dates.h"

namespace tarvik::trading::sales {

using platform::Money;

// Any other type gives no value, so callers must test the result before they use it as a kind.
std::optional<SalesKind> salesKind(int vrType) {
    switch (vrType) {
    case 10:
        return SalesKind::Invoice;
    case 11:
        return SalesKind::Return;
    case 14:
        return SalesKind::Order;
    default:
        return std::nullopt;
    }
}

QString headerTable(SalesKind kind) {
    switch (kind) {
    case SalesKind::Return:
        return QStringLiteral("QEL0008SR_");
    case SalesKind::Order:
        return QStringLiteral("QEL0008QT_");
    case SalesKind::Invoice:
        break;
    }
    return QStringLiteral("QEL0008SA_");
}

QString lineTable(SalesKind kind) {
    switch (kind) {
    case SalesKind::Return:
        return QStringLiteral("QEL0009SR_");
    case SalesKind::Order:
        return QStringLiteral("QEL0009QT_");
    case SalesKind::Invoice:
        break;
    }
    return QStringLiteral("QEL0009SA_");
}

// The join repeats the header on each line's row, so the first row fills the header and later rows
// of the same TRANID add only their lines. The result is empty only when the query returns no row;
// a document without lines still comes back.
std::optional<SalesDocument> loadSalesDocument(const platform::Db &db,
                                               const core::YearContext &year, SalesKind kind,
                                               const QString &number, int vrType,
                                               bool withPostingLines) {
    // The invoice type is read for invoices alone; for the other kinds a constant 0 stands under
    // the same alias, so the row reader below needs no case for the kind.
    const QString invType =
        kind == SalesKind::Invoice ? QStringLiteral("h.INVTYPE") : QStringLiteral("0");
    // Orders get an empty text here for the same reason: H_ORDNO exists in the result whatever the
    // kind.
    const QString orderNo =
        kind == SalesKind::Order ? QStringLiteral("''") : QStringLiteral("h.ORDNO");
    // A LEFT JOIN to the products keeps a line whose product was deleted: a save after the load
    // writes it back instead of losing it.
    const QString sql =
        QStringLiteral(
            "SELECT h.TRANID AS H_TRANID, h.VRREF AS H_VRREF, h.BNO AS H_BNO, h.BDATE AS H_BDATE, "
            "%1 AS H_ORDNO, %2 AS H_INVTYPE, h.PRTYCODE AS H_PRTYCODE, h.PRTYNAME AS H_PRTYNAME, "
            "h.PRTYADD1 AS H_ADD1, h.PRTYADD2 AS H_ADD2, h.PRTYADD3 AS H_ADD3, h.MODE AS H_MODE, "
            "h.NETAMT AS H_NETAMT, h.DISC AS H_DISC, h.REPID AS H_REPID, "
            "l.TRANID AS L_TRANID, l.PMCODE AS L_PMCODE, l.QTY AS L_QTY, l.RATE AS L_RATE, "
            "l.PMUNIT AS L_PMUNIT, l.FREE AS L_FREE, l.DISPER AS L_DISPER, l.TAXPER AS L_TAXPER, "
            "l.AMT AS L_AMT, l.TAXNO AS L_TAXNO, l.DESCRIPTION AS L_DESCRIPTION, "
            "l.REPID AS L_REPID, l.PCID AS L_PCID, p.PMUSERCODE AS P_PMUSERCODE, "
            "p.PMNACCODE AS P_PMNACCODE, p.PMNAME AS P_PMNAME "
            "FROM %3 h LEFT JOIN %4 l ON l.TRANID = h.TRANID "
            "LEFT JOIN QEL0004 p ON p.PMCODE = l.PMCODE "
            "WHERE h.BNO = ? AND h.VRTYPE = ? ORDER BY h.TRANID, l.SLNO")
            .arg(orderNo, invType, year.table(headerTable(kind)), year.table(lineTable(kind)));
    std::optional<SalesDocument> doc;
    for (const auto &r : db.rows(sql, {number.trimmed(), vrType})) {
        const qint64 tranId = r.integer(QStringLiteral("H_TRANID"));
        // Rows come sorted by h.TRANID, so with two headers of one number the lowest TRANID
        // becomes the document. With ids 40 and 52, the rows of 40 are read and the first row of
        // 52 ends the loop.
        if (!doc) {
            doc.emplace();
            SalesHeader &h = doc->header;
            h.tranId = tranId;
            h.reference = r.text(QStringLiteral("H_VRREF"));
            h.number = r.text(QStringLiteral("H_BNO")).trimmed();
            h.date = r.date(QStringLiteral("H_BDATE"));
            h.orderNo = r.text(QStringLiteral("H_ORDNO")).trimmed();
            h.invType = int(r.integer(QStringLiteral("H_INVTYPE")));
            h.party = r.integer(QStringLiteral("H_PRTYCODE"));
            h.partyName = r.text(QStringLiteral("H_PRTYNAME"));
            h.address1 = r.text(QStringLiteral("H_ADD1"));
            h.address2 = r.text(QStringLiteral("H_ADD2"));
            h.address3 = r.text(QStringLiteral("H_ADD3"));
            h.mode = r.text(QStringLiteral("H_MODE")).trimmed();
            h.netAmount = r.money(QStringLiteral("H_NETAMT"));
            h.remark = r.text(QStringLiteral("H_DISC"));
            h.representative = r.integer(QStringLiteral("H_REPID"));
        } else if (tranId != doc->header.tranId) {
            break; // a second header of the same number: the first one is the document
        }
        // A header without lines still yields one joined row, with null line columns. Its header
        // has been taken above, and skipping here keeps an empty line out of the document.
        if (r.isNull(QStringLiteral("L_TRANID")))
            continue;
        SalesLine l;
        l.product = r.integer(QStringLiteral("L_PMCODE"));
        l.userCode = r.text(QStringLiteral("P_PMUSERCODE"));
        l.name = r.text(QStringLiteral("P_PMNAME"));
        l.salesAccount = r.integer(QStringLiteral("P_PMNACCODE"));
        l.qty = r.money(QStringLiteral("L_QTY"));
        l.rate = r.money(QStringLiteral("L_RATE"));
        l.unit = r.text(QStringLiteral("L_PMUNIT"));
        l.free = r.money(QStringLiteral("L_FREE"));
        l.discount = r.money(QStringLiteral("L_DISPER"));
        l.taxPercent = r.money(QStringLiteral("L_TAXPER"));
        l.amount = r.money(QStringLiteral("L_AMT"));
        l.taxNo = r.integer(QStringLiteral("L_TAXNO"));
        l.description = r.text(QStringLiteral("L_DESCRIPTION"));
        l.representative = r.integer(QStringLiteral("L_REPID"));
        l.profitCentre = r.text(QStringLiteral("L_PCID"));
        doc->lines.push_back(std::move(l));
    }
    if (!doc)
        return doc;
    const qint64 tranId = doc->header.tranId;
    if (withPostingLines) {
        // The LEFT JOIN keeps a posting line whose account has no row in QEL0011, so its amounts
        // still reach the caller, only without a name.
        for (const auto &r : db.rows(
                 QStringLiteral("SELECT v.NACCODE, v.NARR, v.DRAMT, v.CRAMT, n.NANAME FROM %1 v "
                                "LEFT JOIN QEL0011 n ON n.NACCODE = v.NACCODE "
                                "WHERE v.TRANID = ? AND v.NACCODE NOT IN (1, 2) ORDER BY v.SLNO")
                     .arg(year.table(QStringLiteral("QEL0013_"))),
                 {tranId}))
            doc->extraAccounts.push_back(
                {r.integer(QStringLiteral("NACCODE")), r.text(QStringLiteral("NANAME")),
                 r.text(QStringLiteral("NARR")), r.money(QStringLiteral("DRAMT")),
                 r.money(QStringLiteral("CRAMT"))});
        // Only invoices have category rows read; a return asked for posting lines comes back with
        // an empty category list.
        if (kind == SalesKind::Invoice)
            for (const auto &r : db.rows(QStringLiteral("SELECT ROWFROM, ROWTO FROM %1 WHERE "
                                                        "TRANID = ? ORDER BY SACATAGORY")
                                             .arg(year.table(QStringLiteral("QELCATSA_"))),
                                         {tranId}))
                doc->categories.push_back({int(r.integer(QStringLiteral("ROWFROM"))),
                                           int(r.integer(QStringLiteral("ROWTO")))});
    }
    return doc;
}

std::optional<LastChange> lastChange(const platform::Db &db, const core::YearContext &year,
                                     SalesKind kind, qint64 tranId) {
    const auto r = db.row(QStringLiteral("SELECT LUPDATE, UID FROM %1 WHERE TRANID = ?")
                              .arg(year.table(headerTable(kind))),
                          {tranId});
    if (!r)
        return std::nullopt;
    return LastChange{r->date(QStringLiteral("LUPDATE")), r->integer(QStringLiteral("UID"))};
}

QStringList referenceNumbers(const platform::Db &db, const core::YearContext &year, SalesKind kind,
                             qint64 customer) {
    QString sql;
    // An order stays on offer for a sale whether or not it was invoiced, since no test here
    // excludes it. An invoice drops out once a return names it: with a return whose ORDNO is 57,
    // invoice 57 is no longer listed. That test looks at all rows of the returns table, not just
    // this customer's.
    if (kind == SalesKind::Invoice)
        sql = QStringLiteral("SELECT BNO FROM %1 WHERE PRTYCODE = ? ORDER BY TRANID")
                  .arg(year.table(QStringLiteral("QEL0008QT_")));
    else if (kind == SalesKind::Return)
        sql = QStringLiteral("SELECT s.BNO FROM %1 s WHERE s.PRTYCODE = ? AND NOT EXISTS "
                             "(SELECT 1 FROM %2 r WHERE r.ORDNO = s.BNO) ORDER BY s.TRANID")
                  .arg(year.table(QStringLiteral("QEL0008SA_")),
                       year.table(QStringLiteral("QEL0008SR_")));
    else
        return {};
    QStringList numbers;
    for (const auto &r : db.rows(sql, {customer}))
        numbers << r.text(QStringLiteral("BNO")).trimmed();
    return numbers;
}

} // namespace tarvik::trading::sales
