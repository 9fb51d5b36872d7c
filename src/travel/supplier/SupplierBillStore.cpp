/*
 * Checks, stores, changes, loads and deletes supplier bills and returns. gatherRows reads the
 * grids into a record, the checks judge that record, and saveSupplierBill draws the numbers and
 * hands the writing steps to core::saveDocument. Saving and deleting share billSave, which says
 * how a stored version is locked and taken back. loadSupplierBill goes the other way, from the
 * tables to a record, and loadStoredBill refills the model from it. A bill and its purchase orders
 * are tied through TRANID_PORDER on the orders, whose tables are kept per year.
 */
#include "travel/supplier/SupplierBillStore.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "trading/common/AccountGrid.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/SupplierInvoiceLog.h"
#include "travel/supplier/BillAmounts.h"
#include "travel/supplier/SupplierBillPosting.h"

#include <map>
#include <set>

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;
using platform::Quantity;
using platform::Row;
using trading::common::numberValue;
using trading::common::textValue;
using Then = SupplierBillRefusal::Then;

namespace {

const QString AllocatedMessage =
    QStringLiteral("You can't Edit this invoice. Invoice already Allocated.");
const QString PaidMessage = QStringLiteral("Can not Delete. Invoice already paid.");

bool hasText(const QString &text) {
    return !text.trimmed().isEmpty();
}

// A table name cannot be bound as a value, so the year id becomes part of the SQL text. It
// therefore passes checkYearId before it is joined on.
QString orderTable(const QString &base, const QString &yearId) {
    platform::dialect::checkYearId(yearId);
    return base + yearId;
}

// The document's own price-difference rows end with this tag.
QString priceDifferenceTag(const core::YearContext &year, qint64 voucherNo) {
    // For a year id of 2024 and voucher 57 the tag is " POD2024-57". removePriceDifferences
    // matches it at the end of the description with no wildcard behind it, so voucher 5 does not
    // take the rows of voucher 57. Rows already stored under this form would no longer be found if
    // it changed.
    return QStringLiteral(" POD%1-%2").arg(year.yearId).arg(voucherNo);
}

// A payment allocated against the document: an item of its number and kind that is neither its
// own open item nor the cash item that settled it at once (a cash payment of the same number is a
// payment).
bool allocatedAgainst(const Db &db, const core::YearContext &year, int vrType, qint64 voucherNo) {
    // The two kinds draw their numbers from separate series, so a bill and a return can share a
    // number; AVRTYPE and AYEARID keep them and other years apart. The number is bound twice:
    // first as what the item is against, then as the document's own item to leave out.
    return db
        .row(QStringLiteral("SELECT VRNO FROM TACP WHERE AGAINST = ? AND AVRTYPE = ? AND "
                            "AYEARID = ? AND NOT (VRNO = ? AND VRTYPE = ?) AND NOT %1")
                 .arg(core::settlesItsDocument(QStringLiteral("TACP"))),
             {voucherNo, vrType, year.yearId, voucherNo, vrType})
        .has_value();
}

// What the save or the deletion takes back of a stored document: its voucher, its open items and
// the cash item that settled it, its VAT lines (its supplier's under its bill number), its bill
// record and the stock of its stored lines (counted in, as the stock recount counts them).
core::PostedDocument postedBill(int vrType, qint64 voucherNo, qint64 tranId, const Row &header) {
    core::PostedDocument doc;
    doc.vrtype = vrType;
    doc.vrno = voucherNo;
    doc.tranId = tranId;
    doc.payable = true;
    // WriteDocumentRows files the VAT entries under the trimmed bill number with the supplier as
    // party, so the same trimmed text and party are needed to find them again.
    doc.vatNumber = header.text(QStringLiteral("BNO")).trimmed();
    doc.vatParty = header.integer(QStringLiteral("PRTYCODE"));
    doc.settlingTypes = {SupplierCashPaymentType};
    doc.stock = {{QStringLiteral("QEL0009PU_"), +1, 0}};
    return doc;
}

// The folders of the orders a document took, in every year.
std::set<QString> billedFolders(const Db &db, qint64 tranId) {
    std::set<QString> folders;
    const YearsQuery q = acrossYears(
        orderYears(db),
        QStringLiteral("SELECT FOLDERNO FROM QEL0008PO_{Y} WHERE TRANID_PORDER = ?"), {tranId});
    if (q.sql.isEmpty())
        return folders;
    for (const Row &r : db.rows(q.sql, q.values))
        if (hasText(r.text(QStringLiteral("FOLDERNO"))))
            folders.insert(r.text(QStringLiteral("FOLDERNO")).trimmed());
    return folders;
}

// The folders whose invoice lines a stored document's price-difference rows are: each folder it
// billed, and its reference's.
core::WrittenRows billWrites(const Db &db, qint64 tranId, const QString &reference) {
    core::WrittenRows written{billedFolders(db, tranId)};
    written.addFolder(reference);
    return written;
}

// The price-difference rows of the document in each folder it billed (and its reference's).
void removePriceDifferences(const Db &db, const core::YearContext &year, qint64 tranId,
                            qint64 voucherNo, const QString &reference) {
    for (const QString &folder : billWrites(db, tranId, reference).folders)
        db.exec(
            QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO = ? AND DESCRIPTION LIKE ?"),
            {folder, QStringLiteral("%") + priceDifferenceTag(year, voucherNo)});
}

// The orders the document took, back to open in every year.
void releaseOrders(const Db &db, qint64 tranId) {
    for (const QString &y : orderYears(db))
        db.exec(QStringLiteral("UPDATE %1 SET POSTED = 0, TRANID_PORDER = 0, STATUS = 'GR' WHERE "
                               "TRANID_PORDER = ?")
                    .arg(orderTable(QStringLiteral("QEL0008PO_"), y)),
                {tranId});
}

// Each order a row bills, taken in its own year; one another bill took meanwhile refuses.
void takeOrders(const Db &db, const SupplierBillRecord &r, qint64 tranId) {
    // Several rows can bill one order, and the set keeps one entry per year and order. Three rows
    // of order 40 give one update; a second update would find POSTED already 1, change no row and
    // refuse the bill against itself.
    std::set<std::pair<QString, qint64>> orders;
    for (const SupplierBillLine &l : r.lines)
        if (l.link.fromOrder() && !l.link.yearId.isEmpty())
            orders.insert({l.link.yearId, l.link.orderTranId});
    for (const auto &[yearId, order] : orders) {
        const QString table = orderTable(QStringLiteral("QEL0008PO_"), yearId);
        // The test for an open order and the taking are one statement, so two bills cannot both
        // see the order open and take it. A changed bill can take its own orders again only after
        // releaseOrders has set them back to open.
        const int taken = db.exec(QStringLiteral("UPDATE %1 SET POSTED = 1, TRANID_PORDER = ?, "
                                                 "STATUS = 'IR' WHERE TRANID = ? AND (POSTED IS "
                                                 "NULL OR POSTED <> 1)")
                                      .arg(table),
                                  {tranId, order});
        // An update that changed no row has two causes. An order that still exists was already
        // taken and refuses the save; one that is no longer in its table is passed over.
        if (taken == 0 &&
            db.row(QStringLiteral("SELECT TRANID FROM %1 WHERE TRANID = ?").arg(table), {order}))
            throw SupplierBillRefused(
                {QStringLiteral("Another supplier bill has taken a purchase order of this bill; "
                                "nothing was saved.")});
    }
}

// Above an order of a positive amount the bill's excess (BUYAMT), below one of a negative amount
// what the order exceeds the bill by (COMMAMT); a return's excess whatever the order; none for an
// order of 0.
struct Difference {
    bool buy = true;
    Money amount;
};
// An order of 100 billed at 120 gives 20 for BUYAMT; an order of -100 billed at -120 gives -100 -
// (-120) = 20 for COMMAMT. Equal prices give a difference of 0, not an empty result, and that row
// is still written where the folder's invoice line is found. A row typed by hand has an order
// total of 0, so on a bill it gives none.
std::optional<Difference> priceDifference(const SupplierBillRecord &r, const SupplierBillLine &l) {
    const Money ordered = l.link.orderTotal;
    if (r.kind != BillKind::Invoice)
        return Difference{true, l.total - ordered};
    if (ordered > Money())
        return Difference{true, l.total - ordered};
    if (ordered < Money())
        return Difference{false, ordered - l.total};
    return std::nullopt;
}

// The folders' invoice lines a price-difference row repeats, read once per save.
using InvoiceLineKey = std::tuple<QString, qint64, qint64>; // folder, item, product
std::map<InvoiceLineKey, Row> invoiceLines(const Db &db, const SupplierBillRecord &r) {
    std::map<InvoiceLineKey, Row> out;
    std::set<QString> folders;
    for (const SupplierBillLine &l : r.lines)
        if (l.written() && hasText(l.link.folderNo))
            folders.insert(l.link.folderNo.trimmed());
    for (const QString &folder : folders)
        for (const Row &row : db.rows(
                 QStringLiteral("SELECT INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, PMCODE, "
                                "TYPEOFINV, MODE, STATUS, PONO, YEARID, BOOKEDBY, BRID, CCNO FROM "
                                "InvoiceDetails WHERE FOLDERNO = ? ORDER BY INVOICENO, ITEMNO"),
                 {folder})) {
            const InvoiceLineKey key{folder, row.integer(QStringLiteral("ITEMNO")),
                                     row.integer(QStringLiteral("PMCODE"))};
            // try_emplace keeps the first row of a key. With the query's order that is the one
            // with the lowest INVOICENO when several invoices hold the same item and product.
            out.try_emplace(key, row);
        }
    return out;
}

void writePriceDifference(const Db &db, const core::YearContext &year, const SupplierBillLine &l,
                          const Difference &d, const Row &invoice, qint64 voucherNo) {
    // One of BUYAMT and COMMAMT is named and the other column is left out of the insert. The tag
    // has to stay at the very end of the description, where removePriceDifferences looks for it.
    platform::insertRow(
        db, QStringLiteral("InvoiceDetails"),
        {{"INVOICENO", invoice.value(QStringLiteral("INVOICENO"))},
         {"FOLDERNO", l.link.folderNo.trimmed()},
         {"INVDATE", invoice.value(QStringLiteral("INVDATE"))},
         {"PRTYCODE", invoice.value(QStringLiteral("PRTYCODE"))},
         {"ITEMNO", invoice.value(QStringLiteral("ITEMNO"))},
         {"PMCODE", invoice.value(QStringLiteral("PMCODE"))},
         {"DESCRIPTION", QStringLiteral("Price difference: ") + l.description.trimmed() +
                             priceDifferenceTag(year, voucherNo)},
         {d.buy ? "BUYAMT" : "COMMAMT", d.amount.toVariant()},
         {"TYPEOFINV", invoice.value(QStringLiteral("TYPEOFINV"))},
         {"MODE", invoice.value(QStringLiteral("MODE"))},
         {"STATUS", textValue(invoice.text(QStringLiteral("STATUS")))},
         {"PONO", textValue(invoice.text(QStringLiteral("PONO")))},
         {"YEARID", invoice.value(QStringLiteral("YEARID"))},
         {"BOOKEDBY", textValue(invoice.text(QStringLiteral("BOOKEDBY")))},
         {"BRID", textValue(invoice.text(QStringLiteral("BRID")))},
         {"CCNO", textValue(invoice.text(QStringLiteral("CCNO")))}});
}

// The product's cost slot: on its first unit row the first of LC1 to LC5 that holds 0 (LC1 when
// none does), set on every unit row to the rate of the bill's row.
void writeCostSlot(const Db &db, qint64 product, const Money &rate) {
    const auto first = db.row(QStringLiteral("SELECT LC1, LC2, LC3, LC4, LC5 FROM QEL0004UNIT "
                                             "WHERE PMCODE = ? ORDER BY PMUNITVALUE, PMUNIT"),
                              {product});
    if (!first)
        return;
    QString slot = QStringLiteral("LC1");
    // With LC1 = 12 and LC2 = 0 the rate goes to LC2. The slots are read afresh on each call, so
    // two rows of one product in a bill, at rates other than 0, fill two slots one after the other
    // when two are free. The name joined into the UPDATE comes from this fixed list.
    for (const char *s : {"LC1", "LC2", "LC3", "LC4", "LC5"})
        if (first->money(QString::fromLatin1(s)).isZero()) {
            slot = QString::fromLatin1(s);
            break;
        }
    db.exec(QStringLiteral("UPDATE QEL0004UNIT SET %1 = ? WHERE PMCODE = ?").arg(slot),
            {rate.toVariant(), product});
}

struct Written {
    qint64 tranId = 0;
    qint64 voucherNo = 0;
};

// Date, bill date and invoice amount are read without a test, so they must be filled: checkEntry
// sees to it before a save, and checkSupplierBillTexts returns early without them. BDATE takes the
// posting date here and ORDDATE the supplier's bill date, while the line rows keep the bill date
// in BDATE; loadSupplierBill reads the header back the same way.
platform::RowValues headerRow(const SupplierBillRecord &r, const Written &w,
                              const SupplierBillSaver &saver) {
    // PRECURING carries the invoice amount for a credit document and 0 for cash. The
    // three-argument arg fills DISC in one pass, so a percent sign typed in one box is not taken
    // for a placeholder.
    return {{"TRANID", w.tranId},
            {"VRTYPE", r.vrType()},
            {"VRREF", textValue(r.reference)},
            {"BNO", textValue(r.billNo.trimmed())},
            {"BDATE", *r.date},
            {"BSLNO", w.voucherNo},
            {"PRTYCODE", r.supplier},
            {"PRTYNAME", textValue(r.supplierName)},
            {"PRTYADD1", textValue(r.address1)},
            {"PRTYADD2", textValue(r.address2)},
            {"PRTYADD3", textValue(r.address3)},
            {"MODE", QString::number(std::max(r.mode, 0))},
            {"NETAMT", r.accountTotal.toVariant()},
            {"BATCHNO", 0},
            {"FRIGHTPUR", r.freight.toVariant()},
            {"INVAMTPUR", r.invoiceAmount->toVariant()},
            {"ORDDATE", *r.billDate},
            {"LUPDATE", saver.now.date()},
            {"UID", saver.uid},
            {"NETTAXPUR", r.netVat.toVariant()},
            {"PRECURING", (r.mode == 1 ? *r.invoiceAmount : Money()).toVariant()},
            {"DISC", textValue(QStringLiteral("%1 %2 %3")
                                   .arg(r.desc1.trimmed(), r.desc2.trimmed(), r.desc3.trimmed()))},
            {"PID", textValue(r.projectId.trimmed())},
            {"PName", textValue(r.projectName.trimmed())},
            {"Type", billKindText(r.kind)},
            {"InvAmtA", r.typedNet.toVariant()},
            {"TaxAmt", r.typedTax.toVariant()},
            {"BalAmt", r.balance.toVariant()},
            {"DISCH", textValue(r.descH.trimmed())},
            {"SearchBy", textValue(r.searchBy.trimmed())},
            {"POrderId", textValue(r.orderId.trimmed())},
            {"COMONLY", QStringLiteral("N")}};
}

// The lines with their stock, VAT lines, cost slots, price differences and folder log.
void WriteDocumentRows(const Db &db, const core::YearContext &year, const SupplierBillRecord &r,
                       const Written &w, const SupplierBillSaver &saver,
                       core::PostingSession &session) {
    const QString lines = year.table(QStringLiteral("QEL0009PU_"));
    trading::common::DocumentReferences refs(db);
    const auto invoices =
        r.postPriceDifferences ? invoiceLines(db, r) : std::map<InvoiceLineKey, Row>{};
    const bool logFolder = numberValue(r.reference) > 0;
    // A return's lines are negative; its register rows stand positive, as every return's do: its
    // type takes them off the input VAT.
    const auto registered = [&](const SupplierBillLine &l) {
        return r.kind == BillKind::Invoice ? l.amount : -l.amount;
    };
    // Null when the row is not written, carries no VAT or the lookup gives no code. The loop that
    // gathers taxed and the one that writes the entries both ask this, and they must agree,
    // because taxes is read by position.
    const auto taxCode = [&](const SupplierBillLine &l) {
        return l.written() && l.vatPercent > Money() ? refs.taxCode(l.vatCode) : nullptr;
    };
    std::vector<trading::common::RegisterLine> taxed;
    for (const SupplierBillLine &l : r.lines)
        if (taxCode(l))
            taxed.push_back({registered(l), l.vatPercent, l.vatCode});
    // The taxes are worked out for the whole document before a line is written, one per gathered
    // row and in the same order. If rows 1 and 3 carry VAT, taxes[0] belongs to row 1 and taxes[1]
    // to row 3.
    const std::vector<Money> taxes = trading::common::registerTaxes(taxed);
    size_t taxIndex = 0;
    int slno = 0;
    for (const SupplierBillLine &l : r.lines) {
        if (!l.written())
            continue;
        // The numbers count written rows, not grid rows: with rows 1, 2 and 4 written they get 1,
        // 2 and 3. The same number goes on the line and on its VAT entry.
        ++slno;
        const Quantity base = core::ToBaseUnitQty(db, l.product, l.unit.trimmed(), l.qty);
        std::optional<Difference> difference;
        if (r.postPriceDifferences)
            difference = priceDifference(r, l);
        if (difference) {
            // The lookup pairs the order line's SLNO with the invoice's ITEMNO in the same folder.
            // A row typed by hand has an empty folder, which invoiceLines does not load, so it
            // finds nothing.
            const auto invoice =
                invoices.find({l.link.folderNo.trimmed(), l.link.orderLine, l.product});
            // Without the folder's invoice line the row has nothing to stand beside.
            if (invoice != invoices.end())
                writePriceDifference(db, year, l, *difference, invoice->second, w.voucherNo);
        }
        // The last value tells two cases apart: none when price differences are not posted, 0 when
        // they are posted but this row has none.
        if (logFolder)
            trading::common::logSupplierInvoiceLine(
                db,
                {r.reference, saver.uid, saver.now, w.voucherNo, r.billNo, l.total,
                 r.postPriceDifferences ? std::optional((difference ? difference->amount : Money()))
                                        : std::nullopt});
        platform::insertRow(db, lines,
                            {{"TRANID", w.tranId},
                             {"VRTYPE", r.vrType()},
                             {"PMCODE", l.product},
                             {"PMUNIT", textValue(l.unit)},
                             {"QTY", l.qty.toVariant()},
                             {"FREE", 0},
                             {"RATE", l.rate.toVariant()},
                             {"AMT", l.amount.toVariant()},
                             {"SLNO", slno},
                             {"DESCRIPTION", textValue(l.lineText.trimmed())},
                             {"TAXNO", l.taxNo},
                             {"TAXPER", l.taxPercent.toVariant()},
                             {"BNO", textValue(r.billNo.trimmed())},
                             {"BDATE", *r.billDate},
                             {"PRTYCODE", r.supplier},
                             {"MODE", QString::number(std::max(r.mode, 0))},
                             {"QTY_CONVERT", base.toVariant()},
                             {"PGRCODE", trading::common::productGroup(db, l.product)},
                             {"PCID", textValue(l.profitCentre.trimmed())}});
        // Both kinds count in, as the stock recount counts every line of these tables.
        session.addStock(l.product, base, Quantity());
        // taxIndex moves on only when an entry is written, which keeps it in step with taxed. The
        // kind picks the account: the code's purchase tax account for a bill, its purchase returns
        // account for a return.
        if (const trading::common::TaxCode *code = taxCode(l))
            session.addTaxEntry({.tdate = *r.billDate,
                                 .vrtype = r.vrType(),
                                 .vrno = r.billNo.trimmed(),
                                 .slno = slno,
                                 .naccode1 = 3,
                                 .naccode2 = r.kind == BillKind::Invoice
                                                 ? code->purchaseTax.code
                                                 : code->purchaseReturns.code,
                                 .partycode = r.supplier,
                                 .amount = registered(l),
                                 .tax = taxes[taxIndex++],
                                 .taxtype = l.vatCode});
        writeCostSlot(db, l.product, l.rate);
    }
}

// The lifecycle of a supplier bill of that kind: the stored version locks its supplier and own
// item; taking it back removes its price-difference rows and frees the orders it took.
core::DocumentSave billSave(const Db &db, const core::YearContext &year, qint64 tranId,
                            int vrType) {
    // saveSupplierBill and deleteSupplierBill both start from this. The lambdas hold their values
    // by copy because they run later, when this function has returned.
    core::DocumentSave s;
    s.document = {
        year.table(QStringLiteral("QEL0008PU_")),
        {{"TRANID", tranId}, {"VRTYPE", vrType}},
        {year.table(QStringLiteral("QEL0009PU_")), year.table(QStringLiteral("QEL0089PU_"))},
        {{"TRANID", tranId}}};
    // These locks come from the stored header, whose supplier may differ from the one now entered;
    // saveSupplierBill adds the new supplier's lock itself. A cash document stored without a
    // supplier locks no party.
    s.storedLocks = [year, vrType](const Row &h) {
        core::SaveLocks l;
        if (const qint64 supplier = h.integer(QStringLiteral("PRTYCODE")); supplier != 0)
            l.parties.insert(supplier);
        l.payables.insert({h.integer(QStringLiteral("BSLNO")), vrType, year.yearId});
        return l;
    };
    s.posted = [vrType, tranId](const Row &h) -> std::optional<core::PostedDocument> {
        return postedBill(vrType, h.integer(QStringLiteral("BSLNO")), tranId, h);
    };
    s.storedWrites = [db, tranId](const Row &h) {
        return billWrites(db, tranId, h.text(QStringLiteral("VRREF")));
    };
    // The order matters: removePriceDifferences finds the folders through the orders'
    // TRANID_PORDER, and releaseOrders sets that to 0. The other way round, only the reference's
    // folder would be searched. Number and reference come from the stored row, since the new entry
    // may carry another reference.
    s.takeBack = [tranId](core::DocumentWork &w) {
        removePriceDifferences(w.db, w.year, tranId, w.stored->integer(QStringLiteral("BSLNO")),
                               w.stored->text(QStringLiteral("VRREF")));
        releaseOrders(w.db, tranId);
    };
    return s;
}

// Returns the first refusal it meets, so the order of the tests decides which message and box the
// user gets. It writes nothing, and is asked by checkSupplierBill and again by saveSupplierBill.
std::optional<SupplierBillRefusal> checkEntry(const Db &db, const core::YearContext &year,
                                              const SupplierBillRecord &r) {
    if (!r.loaded && r.orderId.trimmed().isEmpty())
        return SupplierBillRefusal{}; // nothing was picked
    if (r.loaded && allocatedAgainst(db, year, r.vrType(), r.voucherNo))
        return SupplierBillRefusal{AllocatedMessage};
    if (r.billNo.trimmed().isEmpty())
        return SupplierBillRefusal{QStringLiteral("Invoice No should not be empty!"),
                                   QStringLiteral("TxtINVNO")};
    const QString noDate = QStringLiteral("Invoice date should not be empty!");
    if (!r.date)
        return SupplierBillRefusal{noDate, QStringLiteral("DtpDate")};
    if (!r.billDate)
        return SupplierBillRefusal{noDate, QStringLiteral("DtpBDate")};
    const QString invalidDate = QStringLiteral("Invalid Date.           ");
    if (!r.date->isValid())
        return SupplierBillRefusal{invalidDate, QStringLiteral("DtpDate")};
    // Both ends of the financial year count as inside. Only the posting date is held to it; the
    // bill date may lie in another year.
    if (*r.date < year.start || *r.date > year.end)
        return SupplierBillRefusal{QStringLiteral("Date should be within the Financial Year."),
                                   QStringLiteral("DtpDate")};
    // A bill date that is no date would be stored as none.
    if (!r.billDate->isValid())
        return SupplierBillRefusal{invalidDate, QStringLiteral("DtpBDate")};
    if (!r.invoiceAmount)
        return SupplierBillRefusal{QStringLiteral("Invoice amount should not be empty!"),
                                   QStringLiteral("txtInvAmt")};
    // The comparison is exact. Net 100.00 and tax 20.00 pass against a grand total of 120.00; a
    // tax of 19.99 is refused.
    if (r.typedNet + r.typedTax != r.grandTotal)
        return SupplierBillRefusal{
            QStringLiteral("Invoice amount should be equal to total amount!"),
            QStringLiteral("txtInvAmtA")};
    // Credit needs a named supplier with a code, because the contra line and the open item are
    // booked to it. Cash may go without one, and PostSupplierBill then adds no payable item.
    if (r.mode == 1 && r.supplierName.trimmed().isEmpty())
        return SupplierBillRefusal{QStringLiteral("Supplier should not be empty!"),
                                   QStringLiteral("txtSuppUCode")};
    if (r.mode == 1 && r.supplier == 0)
        return SupplierBillRefusal{QStringLiteral("Invalid Supplier!"),
                                   QStringLiteral("txtSuppUCode")};
    if (!r.hasQuantity)
        return SupplierBillRefusal{QStringLiteral("Invalid entry!, Please select the item!"),
                                   QStringLiteral("txtFright"), true, Then::ItemEntry};
    // Without a unit written() is false and the row would be left out of the save, so an otherwise
    // filled row is refused instead. A row without quantity or rate is not refused here and is
    // left out.
    for (const SupplierBillLine &l : r.lines)
        if (hasText(l.code) && hasText(l.description) && l.qtyGiven && l.rateGiven &&
            !hasText(l.unit))
            return SupplierBillRefusal{
                QStringLiteral("Please Specify the Unit"), {}, false, Then::UnitCell, l.row};
    for (const SupplierBillLine &l : r.lines)
        if (hasText(l.code) && !core::GetProductPurchaseAccount(db, l.product))
            return SupplierBillRefusal{QStringLiteral("Set Purchase A/c for ") + l.description,
                                       {},
                                       false,
                                       Then::FirstTab,
                                       l.row};
    // Asked for a new document only: a stored one would find its own number. The answer can be out
    // of date by the time the save has its locks, so saveSupplierBill asks once more under them.
    if (!r.loaded) {
        const BillSettings settings = BillSettings::read(db);
        if (!settings.grniMessage.isEmpty())
            return SupplierBillRefusal{settings.grniMessage, {}, false};
        if (!sameNumberBills(db, year, r.supplier, r.billNo, {r.vrType()}).empty())
            return SupplierBillRefusal{r.kind == BillKind::Invoice
                                           ? QStringLiteral("Purchase bill already exists!")
                                           : QStringLiteral("Purchase Return bill already exists!"),
                                       QStringLiteral("TxtINVNO"), false};
    }
    if (r.mode != 0 && r.mode != 1)
        return SupplierBillRefusal{QStringLiteral("Please select the payment mode."),
                                   QStringLiteral("cmMode")};
    return std::nullopt;
}

} // namespace

// Decides whether a row reaches the line table, the stock and the VAT entries. The given flags
// look at the cell's text, so a rate of 0.00 counts as given and an empty cell does not.
bool SupplierBillLine::written() const {
    return hasText(code) && hasText(description) && hasText(unit) && qtyGiven && rateGiven &&
           amountGiven && product != 0;
}

// Trimming works on the ends only: A, an empty box and C give A and C with two spaces between.
QString SupplierBillRecord::narration() const {
    return (desc1 + u' ' + desc2 + u' ' + desc3).trimmed();
}

// The first gathered row speaks for the whole document, even when that row is not written.
QString SupplierBillRecord::profitCentre() const {
    return lines.empty() ? QString() : lines.front().profitCentre.trimmed();
}

void gatherRows(const SupplierBillModel &model, SupplierBillRecord &record) {
    const core::STDGRID &g = model.GrdTrans;
    record.lines.clear();
    for (int r = 1; r < g.Rows(); ++r) {
        SupplierBillLine l;
        l.row = r;
        l.code = g.Grd(r, ItemCol::Code);
        l.description = g.Grd(r, ItemCol::Description);
        l.unit = g.Grd(r, ItemCol::Unit);
        l.qtyGiven = hasText(g.Grd(r, ItemCol::Qty));
        l.rateGiven = hasText(g.Grd(r, ItemCol::Rate));
        l.amountGiven = hasText(g.Grd(r, ItemCol::Amount));
        // Quantities and amounts are read through the record's cells together with their row and
        // name, so that checkSupplierBillAmounts can later refuse what did not read as a number.
        core::GatheredCells &cells = record.cells;
        l.qty = cells.quantity(r, "Qty", g.Grd(r, ItemCol::Qty));
        l.rate = cells.amount(r, "Rate", g.Grd(r, ItemCol::Rate));
        l.amount = cells.amount(r, "Amount", g.Grd(r, ItemCol::Amount));
        l.total = cells.amount(r, "Total", g.Grd(r, ItemCol::Total));
        l.vatPercent = cells.amount(r, "VAT", g.Grd(r, ItemCol::Vat));
        l.taxPercent = core::leadingAmount(QString(g.Grd(r, ItemCol::VatRate)).remove(u'%'));
        l.vatCode = core::leadingWhole(g.Grd(r, ItemCol::VatCode));
        l.taxNo = core::leadingWhole(g.Grd(r, ItemCol::TaxNo));
        l.lineText = g.Grd(r, ItemCol::LineText);
        l.profitCentre = g.Grd(r, ItemCol::ProfitCentre);
        l.product = core::leadingWhole(g.Grd(r, ItemCol::Product));
        l.link = model.link(r);
        // Blank rows are dropped but each line keeps its grid position: with rows 1 and 3 filled,
        // the second line has row 3, and a refusal points at the right cell.
        if (hasText(l.code) || hasText(l.description) || l.product != 0)
            record.lines.push_back(std::move(l));
    }
    // An empty side stays without a value instead of becoming 0. PostSupplierBill relies on that
    // to skip rows with neither side and to choose between the two.
    const auto accountRows = [&record](const core::STDGRID &grid, const char *name) {
        std::vector<BillAccountRow> out;
        for (int r = 1; r < grid.Rows(); ++r) {
            BillAccountRow a;
            a.code = core::leadingWhole(grid.Grd(r, AccountCol::Code));
            a.name = grid.Grd(r, AccountCol::Name);
            a.narration = grid.Grd(r, AccountCol::Narration);
            if (hasText(grid.Grd(r, AccountCol::Debit)))
                a.debit = record.cells.amount(trading::common::gridSideField(name, r, "Debit"),
                                              grid.Grd(r, AccountCol::Debit));
            if (hasText(grid.Grd(r, AccountCol::Credit)))
                a.credit = record.cells.amount(trading::common::gridSideField(name, r, "Credit"),
                                               grid.Grd(r, AccountCol::Credit));
            if (a.code != 0 || hasText(a.name))
                out.push_back(std::move(a));
        }
        return out;
    };
    // The two lists have different ends: accounts is what PostSupplierBill books, while extras is
    // what is stored in QEL0089PU_ and comes back on loading.
    record.accounts = accountRows(model.GrdAdd, "Accounts");
    record.extras = accountRows(model.GrdAdditional, "Additional charges");
}

std::optional<QString> rightsRefusal(const core::RightHolder &user, const QString &moduleId) {
    const core::RightsDecision rights = core::evaluateUserRights(user.system, user.uid, moduleId);
    // "No Edit" may look at a bill but not change it.
    if (!rights.allowed || rights.noEdit)
        return QStringLiteral("Permission Denied!");
    return std::nullopt;
}

std::optional<SupplierBillRefusal> checkSupplierBill(const Db &db, const core::YearContext &year,
                                                     const SupplierBillRecord &r,
                                                     const core::RightHolder &user) {
    // A change and a new document are separate rights, asked before the entry is looked at.
    // saveSupplierBill repeats checkEntry but takes no user, so a caller runs this function first.
    if (auto refused =
            rightsRefusal(user, r.loaded ? QStringLiteral("08.03.03") : QStringLiteral("08.03.02")))
        return SupplierBillRefusal{*refused};
    return checkEntry(db, year, r);
}

bool priceDifferenceFound(const SupplierBillRecord &r) {
    for (const SupplierBillLine &l : r.lines) {
        if (l.product <= 0 || numberValue(l.link.folderNo) <= 0)
            continue;
        // On a new document a row must come from an order. On a loaded one that is not asked, and
        // a product and folder number are enough.
        if (!r.loaded && !l.link.fromOrder())
            continue;
        if (l.total != l.link.orderTotal)
            return true;
    }
    return false;
}

namespace {

// The bill's amounts, before a number is drawn: none finer than the penny (a rate to four
// places), none beyond what the books keep exactly; a return carries its amounts negated.
void checkSupplierBillAmounts(const SupplierBillRecord &r) {
    r.cells.refuseUnread();
    constexpr core::AmountRule any{.sign = core::AmountSign::Any};
    for (const SupplierBillLine &l : r.lines) {
        const QString row = QStringLiteral("Row %1, ").arg(l.row);
        core::checkAmount(row + QStringLiteral("Rate"), l.rate, core::anyColumnAmount);
        core::checkAmount(row + QStringLiteral("Amount"), l.amount, any);
        core::checkAmount(row + QStringLiteral("Total"), l.total, any);
    }
    if (r.invoiceAmount)
        core::checkAmount(QStringLiteral("Invoice amount"), *r.invoiceAmount, any);
    core::checkAmount(QStringLiteral("Net amount"), r.typedNet, any);
    core::checkAmount(QStringLiteral("Tax amount"), r.typedTax, any);
    core::checkAmount(QStringLiteral("Freight"), r.freight, any);
    core::checkAmount(QStringLiteral("Grand total"), r.grandTotal, any);
    core::checkAmount(QStringLiteral("Balance"), r.balance, any);
    trading::common::checkGridSides(
        r.accounts, r.extras,
        [](const BillAccountRow &a) {
            return std::pair{a.debit.value_or(Money()), a.credit.value_or(Money())};
        },
        any);
}

// The header, line and voucher texts, before a number is drawn.
void checkSupplierBillTexts(const Db &db, const core::YearContext &year,
                            const SupplierBillRecord &r, const SupplierBillSaver &saver) {
    if (!r.date || !r.billDate || !r.invoiceAmount)
        return; // the entry's own checks refuse first
    std::vector<trading::common::LineTexts> texts;
    for (const SupplierBillLine &l : r.lines)
        texts.push_back(trading::common::itemLineTexts(l.row, l.unit, l.lineText, l.profitCentre));
    QHash<QString, QString> fields = trading::common::documentFields();
    fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Supplier"));
    fields.insert(QStringLiteral("BNO"), QStringLiteral("Bill No"));
    trading::common::checkDocumentTexts(
        db, year, "QEL0008PU_", headerRow(r, {}, saver), "QEL0009PU_", texts,
        core::VoucherHeader{.vrref = r.reference.trimmed(), .pcid = r.profitCentre()}, fields);
}

} // namespace

SavedSupplierBill saveSupplierBill(const Db &db, const core::YearContext &year,
                                   const SupplierBillRecord &r, const SupplierBillSaver &saver) {
    // These checks run before a number is drawn, so a bill refused here leaves the number series
    // untouched.
    checkSupplierBillAmounts(r);
    if (auto refusal = checkEntry(db, year, r))
        throw SupplierBillRefused(*refusal);
    checkSupplierBillTexts(db, year, r, saver);
    Written drawn{r.tranId, r.voucherNo};
    core::DrawnNumbers numbers;
    if (!r.loaded) {
        drawn.tranId = numbers.draw(db, year, QStringLiteral("TRANID"));
        numbers.next(db, year, QStringLiteral("BATCHNOINV")); // drawn, never stored
        drawn.voucherNo =
            numbers.draw(db, year,
                         r.kind == BillKind::Invoice ? QStringLiteral("PURCHASEVRNO")
                                                     : QStringLiteral("PURCHASERENO"));
    } else if (const auto stored = db.row(QStringLiteral("SELECT BSLNO FROM %1 WHERE TRANID = ?")
                                              .arg(year.table(QStringLiteral("QEL0008PU_"))),
                                          {r.tranId})) {
        // A stored document keeps its number (the lifecycle refuses one deleted meanwhile).
        drawn.voucherNo = stored->integer(QStringLiteral("BSLNO"));
    }
    core::DocumentSave s = billSave(db, year, drawn.tranId, r.vrType());
    s.change = r.loaded;
    s.drawn = numbers;
    if (r.supplier != 0)
        s.locks.parties.insert(r.supplier);
    // Names the folders that may get new rows, by the same tests WriteDocumentRows uses. Whether a
    // folder holds a fitting invoice line is not looked at here, so a folder can be named and get
    // no row.
    if (r.postPriceDifferences)
        for (const SupplierBillLine &l : r.lines)
            if (l.written() && priceDifference(r, l))
                s.writes.addFolder(l.link.folderNo);
    s.voucher = core::VoucherHeader{.vrdate = *r.date,
                                    .vrno = drawn.voucherNo,
                                    .vrtype = r.vrType(),
                                    .vrref = r.reference.trimmed(),
                                    .tranid = drawn.tranId,
                                    .pcid = r.profitCentre()};
    // Repeats two questions checkEntry has already asked, because a payment or another bill can
    // have been committed in between. w.stored tells a change from a new document, and each
    // question concerns one of the two.
    s.refuse = [&](core::DocumentWork &w) {
        if (w.stored && allocatedAgainst(w.db, w.year, r.vrType(), drawn.voucherNo))
            throw SupplierBillRefused({AllocatedMessage});
        // The supplier is locked: no other bill of this supplier and number can come between.
        if (!w.stored && !sameNumberBills(w.db, w.year, r.supplier, r.billNo, {r.vrType()}).empty())
            throw SupplierBillRefused({r.kind == BillKind::Invoice
                                           ? QStringLiteral("Purchase bill already exists!")
                                           : QStringLiteral("Purchase Return bill already exists!"),
                                       QStringLiteral("TxtINVNO"), false});
    };
    // Taking the orders comes first, so a bill that loses an order to another refuses before its
    // own rows are written. The lambda uses the function's locals by reference, which holds
    // because saveDocument is called while they still exist.
    s.write = [&](core::DocumentWork &w) {
        takeOrders(db, r, drawn.tranId);
        core::writeHeader(w, headerRow(r, drawn, saver));
        WriteDocumentRows(db, year, r, drawn, saver, *w.session);
        trading::common::writeAccountRows(db, year.table(QStringLiteral("QEL0089PU_")), r.extras,
                                          drawn.tranId);
        PostSupplierBill(*w.session, r, drawn.voucherNo, year.yearId);
        platform::insertRow(db, QStringLiteral("BillDetails"),
                            {{"TRANID", drawn.tranId},
                             {"VRTYPE", r.vrType()},
                             {"VRREF", textValue(r.reference)},
                             {"BNO", textValue(r.billNo.trimmed())},
                             {"BDATE", *r.date},
                             {"PRTYCODE", r.supplier},
                             {"NETAMT", r.accountTotal.toVariant()},
                             {"SRECURING", r.accountTotal.toVariant()},
                             {"YEARID", year.yearId}});
    };
    // A unique violation becomes the same refusal as an ordinary duplicate, while other database
    // errors go on to the caller. The drawn numbers are given back only when the bill number is
    // now found in the table, since otherwise the clash may lie in one of the drawn numbers.
    try {
        core::saveDocument(db, year, s);
    } catch (const platform::DbError &error) {
        // Another clerk's bill of the same supplier and number committed first.
        if (!platform::dialect::isUniqueViolation(error))
            throw;
        // The bill number, not a drawn one, is what is held: the drawn ones are free again.
        if (!r.loaded && !sameNumberBills(db, year, r.supplier, r.billNo, {r.vrType()}).empty())
            core::giveBackNumbers(db, year, numbers);
        throw SupplierBillRefused({r.kind == BillKind::Invoice
                                       ? QStringLiteral("Purchase bill already exists!")
                                       : QStringLiteral("Purchase Return bill already exists!"),
                                   QStringLiteral("TxtINVNO"), false});
    }
    return SavedSupplierBill{drawn.tranId, drawn.voucherNo};
}

// Gives none for an id of 0 or below, an id of the other kind and a document without lines. The
// result carries the record and, beside it, the items that loadStoredBill feeds into the grid.
std::optional<StoredSupplierBill> loadSupplierBill(const Db &db, const core::YearContext &year,
                                                   qint64 tranId, BillKind kind) {
    if (tranId <= 0)
        return std::nullopt;
    const auto header = db.row(QStringLiteral("SELECT * FROM %1 WHERE TRANID = ? AND VRTYPE = ?")
                                   .arg(year.table(QStringLiteral("QEL0008PU_"))),
                               {tranId, int(kind)});
    if (!header)
        return std::nullopt;
    // The inner join leaves out a line whose product is no longer in QEL0004. If that leaves no
    // line at all, the document counts as not found.
    const auto lines = db.rows(
        QStringLiteral("SELECT L.PMCODE, P.PMUSERCODE, P.PMNAME, L.PMUNIT, L.QTY, L.RATE, L.AMT, "
                       "L.TAXNO, L.DESCRIPTION, L.TAXPER, L.PCID, L.SLNO FROM %1 L INNER JOIN "
                       "QEL0004 P ON P.PMCODE = L.PMCODE WHERE L.TRANID = ? ORDER BY L.SLNO")
            .arg(year.table(QStringLiteral("QEL0009PU_"))),
        {tranId});
    if (lines.empty())
        return std::nullopt;

    StoredSupplierBill b;
    SupplierBillRecord &r = b.record;
    const Row &h = *header;
    r.kind = kind;
    r.loaded = true;
    r.tranId = tranId;
    r.voucherNo = h.integer(QStringLiteral("BSLNO"));
    r.billNo = h.text(QStringLiteral("BNO"));
    r.date = h.date(QStringLiteral("BDATE"));
    r.billDate = h.date(QStringLiteral("ORDDATE"));
    r.invoiceAmount = h.money(QStringLiteral("INVAMTPUR"));
    r.typedNet = h.money(QStringLiteral("InvAmtA"));
    r.typedTax = h.money(QStringLiteral("TaxAmt"));
    r.balance = h.money(QStringLiteral("BalAmt"));
    r.accountTotal = h.money(QStringLiteral("NETAMT"));
    r.netVat = h.money(QStringLiteral("NETTAXPUR"));
    // Whatever is not 0 counts as credit, an empty column included.
    r.mode = h.text(QStringLiteral("MODE")).trimmed() == u"0" ? 0 : 1;
    r.supplier = h.integer(QStringLiteral("PRTYCODE"));
    r.supplierName = h.text(QStringLiteral("PRTYNAME"));
    r.address1 = h.text(QStringLiteral("PRTYADD1"));
    r.address2 = h.text(QStringLiteral("PRTYADD2"));
    r.address3 = h.text(QStringLiteral("PRTYADD3"));
    r.reference = h.text(QStringLiteral("VRREF"));
    r.freight = h.money(QStringLiteral("FRIGHTPUR"));
    r.descH = h.text(QStringLiteral("DISCH"));
    r.projectId = h.text(QStringLiteral("PID"));
    r.projectName = h.text(QStringLiteral("PName"));
    r.orderId = h.text(QStringLiteral("POrderId"));
    b.type = h.text(QStringLiteral("Type")).trimmed();
    if (b.type.isEmpty())
        b.type = billKindText(BillKind::Invoice);
    b.searchBy = h.text(QStringLiteral("SearchBy")).trimmed();
    if (b.searchBy.isEmpty())
        b.searchBy = QStringLiteral("PO");
    r.searchBy = b.searchBy;
    // The description over three boxes by position: 1-30, 31-90 and 61-160.
    const QString disc = h.text(QStringLiteral("DISC"));
    b.desc1 = disc.mid(0, 30);
    b.desc2 = disc.mid(30, 60);
    b.desc3 = disc.mid(60, 100);
    b.lastUpdate = h.date(QStringLiteral("LUPDATE"));
    b.uid = h.integer(QStringLiteral("UID"));

    // FindLineOrder: the lines of the orders the document took, in every year, each paired with
    // the first saved line of its product that has none yet.
    struct OrderLineRow {
        qint64 tranId = 0, product = 0;
        QString yearId, folderNo;
        Money amount, taxPercent;
        int slno = 0;
        bool used = false;
    };
    std::vector<OrderLineRow> orderLines;
    // {Y} stands for the year id, in the table names and as a text column. The column lets each
    // link carry its order's own year, which takeOrders needs to find the table on the next save.
    const YearsQuery q = acrossYears(
        orderYears(db),
        QStringLiteral("SELECT H.TRANID, H.FOLDERNO, L.PMCODE, L.AMT, L.TAXPER, L.SLNO, "
                       "'{Y}' AS YEARID FROM QEL0008PO_{Y} H INNER JOIN QEL0009PO_{Y} L ON "
                       "L.TRANID = H.TRANID WHERE H.TRANID_PORDER = ?"),
        {tranId});
    // The outer ORDER BY fixes the order across years. The pairing below takes the first free
    // match, so without it the same document could be paired differently from one load to the
    // next.
    if (!q.sql.isEmpty())
        for (const Row &o : db.rows(
                 QStringLiteral("SELECT * FROM (%1) O ORDER BY YEARID, TRANID, SLNO").arg(q.sql),
                 q.values))
            orderLines.push_back(
                {o.integer(QStringLiteral("TRANID")), o.integer(QStringLiteral("PMCODE")),
                 o.text(QStringLiteral("YEARID")), o.text(QStringLiteral("FOLDERNO")),
                 o.money(QStringLiteral("AMT")), o.money(QStringLiteral("TAXPER")),
                 int(o.integer(QStringLiteral("SLNO")))});

    int row = 0;
    for (const Row &l : lines) {
        OrderLine item;
        item.slno = int(l.integer(QStringLiteral("SLNO")));
        item.productCode = l.integer(QStringLiteral("PMCODE"));
        item.productUserCode = l.text(QStringLiteral("PMUSERCODE"));
        item.productName = l.text(QStringLiteral("PMNAME"));
        item.unit = l.text(QStringLiteral("PMUNIT"));
        item.qty = l.quantity(QStringLiteral("QTY"));
        item.rate = l.money(QStringLiteral("RATE"));
        item.amount = l.money(QStringLiteral("AMT"));
        item.taxNo = l.integer(QStringLiteral("TAXNO"));
        item.taxPercent = l.money(QStringLiteral("TAXPER"));
        item.description = l.text(QStringLiteral("DESCRIPTION"));
        item.profitCentre = l.text(QStringLiteral("PCID"));
        b.items.push_back(item);

        // The record's line gets just its row, product and link here; the figures travel in
        // b.items. loadStoredBill reads both lists by the same index, so every row must add one
        // entry to each.
        SupplierBillLine line;
        line.row = ++row;
        line.product = item.productCode;
        for (OrderLineRow &o : orderLines)
            if (!o.used && o.product == item.productCode) {
                o.used = true;
                OrderLine ordered;
                ordered.amount = o.amount;
                ordered.taxPercent = o.taxPercent;
                line.link = {o.tranId, o.yearId, o.folderNo, ordered.amountWithVat(),
                             o.amount, o.slno};
                break;
            }
        r.lines.push_back(std::move(line));
    }

    for (const Row &e :
         db.rows(QStringLiteral("SELECT NACCODE, NANAME, NARRATION, DRAMT, CRAMT FROM %1 WHERE "
                                "TRANID = ?")
                     .arg(year.table(QStringLiteral("QEL0089PU_"))),
                 {tranId})) {
        // A side stored as 0 was left empty.
        const Money debit = e.money(QStringLiteral("DRAMT")),
                    credit = e.money(QStringLiteral("CRAMT"));
        BillAccountRow a{e.integer(QStringLiteral("NACCODE")), e.text(QStringLiteral("NANAME")),
                         e.text(QStringLiteral("NARRATION")), std::nullopt, std::nullopt};
        // A stored pair of 0 and 5 gives an empty debit and a credit of 5. A pair of 0 and 0 gives
        // a debit of 0, so the row keeps one filled side.
        if (!debit.isZero() || credit.isZero())
            a.debit = debit;
        if (!credit.isZero())
            a.credit = credit;
        r.extras.push_back(std::move(a));
    }

    // The purchase account is not read from the header but from the voucher: the account of group
    // 10 on the lowest-numbered line. A voucher without such an account leaves it unset.
    if (const auto purchase =
            db.row(QStringLiteral("SELECT A.NACCODE, A.NANAME FROM %1 V INNER JOIN QEL0011 A ON "
                                  "A.NACCODE = V.NACCODE WHERE V.TRANID = ? AND V.VRTYPE = ? AND "
                                  "A.ACGRPCODE = 10 ORDER BY V.SLNO")
                       .arg(year.table(QStringLiteral("QEL0013_"))),
                   {tranId, int(kind)}))
        b.purchaseAccount = NominalAccount{purchase->integer(QStringLiteral("NACCODE")),
                                           purchase->text(QStringLiteral("NANAME")), 10};
    return b;
}

// Refills the model through its own calls instead of writing the item cells directly. Clearing
// comes first, then the items, the extra accounts and last the totals, because the totals run
// builds GrdAdd from what the other two grids hold.
void loadStoredBill(SupplierBillModel &model, const Db &db, const StoredSupplierBill &bill) {
    model.ClearPurchaseForm();
    model.kind = bill.record.kind;
    model.mFormEmpty = false;
    std::vector<qint64> products;
    for (const OrderLine &l : bill.items)
        products.push_back(l.productCode);
    model.settings.learnProducts(db, products);
    // Each line as a one-line order appended to the grid, then linked to its own order line.
    for (size_t i = 0; i < bill.items.size(); ++i) {
        const OrderLink &link = bill.record.lines[i].link;
        OpenOrder line;
        line.tranId = link.orderTranId;
        line.yearId = link.yearId;
        line.folderNo = link.folderNo;
        line.lines = {bill.items[i]};
        model.appendOrder(db, line);
        // appendOrder has moved mNextOrderRow past the row it filled, so minus 1 is that row. It
        // was given the bill's own line, not the order's; setLink puts in the order line's total,
        // net and number, which the price comparison needs.
        model.setLink(model.mNextOrderRow - 1, link);
    }
    const auto amountText = [](const std::optional<Money> &m) {
        return m ? twoPlaces(*m) : QString();
    };
    int e = 0;
    for (const BillAccountRow &a : bill.record.extras) {
        ++e;
        // Row 0 is the heading, so a grid of 2 rows has room for one extra account. The loop adds
        // rows until index e exists.
        while (e >= model.GrdAdditional.Rows())
            model.GrdAdditional.cells().appendRow();
        model.GrdAdditional.setGrd(e, AccountCol::Code, QString::number(a.code));
        model.GrdAdditional.setGrd(e, AccountCol::Name, a.name);
        model.GrdAdditional.setGrd(e, AccountCol::Narration, a.narration);
        model.GrdAdditional.setGrd(e, AccountCol::Debit, amountText(a.debit));
        model.GrdAdditional.setGrd(e, AccountCol::Credit, amountText(a.credit));
    }
    model.mNextExtraRow = e + 1;
    model.CalCulateTotalPurchase();
}

// The two texts are filled independently. Either stays empty when its value is not set, and the
// user's also when USERS has no such id.
LastModified ShowLastModified(const Db &system, const StoredSupplierBill &bill) {
    LastModified m;
    if (bill.lastUpdate.isValid())
        m.date = QStringLiteral("Last Modified : ") + platform::dates::toDisplay(bill.lastUpdate);
    if (bill.uid > 0)
        if (const auto user =
                system.row(QStringLiteral("SELECT UName FROM USERS WHERE UID = ?"), {bill.uid}))
            m.user = QStringLiteral("User Name     : ") + user->text(QStringLiteral("UName"));
    return m;
}

std::vector<SameNumberBill> sameNumberBills(const Db &db, const core::YearContext &year,
                                            qint64 supplier, const QString &billNo,
                                            std::vector<int> kinds) {
    std::vector<SameNumberBill> out;
    // An empty kind list would give IN (), which is not valid SQL, so the answer is no bills.
    if (kinds.empty())
        return out;
    QStringList marks;
    // The values must follow the order of the marks: number, supplier, then one per kind. The
    // number is trimmed because it was stored trimmed.
    QVariantList params{billNo.trimmed(), supplier};
    for (int k : kinds) {
        marks << QStringLiteral("?");
        params << k;
    }
    for (const Row &r :
         db.rows(QStringLiteral("SELECT TRANID, VRTYPE, BNO, BDATE, INVAMTPUR FROM %1 WHERE BNO "
                                "= ? AND PRTYCODE = ? AND VRTYPE IN (%2) ORDER BY TRANID")
                     .arg(year.table(QStringLiteral("QEL0008PU_")), marks.join(u',')),
                 params))
        out.push_back({r.integer(QStringLiteral("TRANID")),
                       int(r.integer(QStringLiteral("VRTYPE"))), r.text(QStringLiteral("BNO")),
                       r.date(QStringLiteral("BDATE")), r.money(QStringLiteral("INVAMTPUR"))});
    return out;
}

BillNumberCheck checkBillNumber(const Db &db, const core::YearContext &year, BillKind kind,
                                qint64 supplier, const QString &billNo) {
    BillNumberCheck c;
    qint64 remembered = 0;
    // A return is looked for first in QEL0008PR_, a different table from the one saveSupplierBill
    // writes. A hit there answers at once and the other lookups are not made.
    if (kind == BillKind::PurchaseReturn) {
        if (const auto r = db.row(QStringLiteral("SELECT TRANID FROM %1 WHERE VRTYPE = 13 AND BNO "
                                                 "= ? AND PRTYCODE = ? ORDER BY TRANID")
                                      .arg(year.table(QStringLiteral("QEL0008PR_"))),
                                  {billNo.trimmed(), supplier})) {
            c.message = QStringLiteral("Purchase return bill already exists!");
            c.clearFirst = true;
            c.load = r->integer(QStringLiteral("TRANID"));
            return c;
        }
    } else {
        // For a bill both kinds count, 12 being the bill and 13 the return, and the lowest TRANID
        // decides the message. Without a hit the check comes back empty.
        const auto first = sameNumberBills(db, year, supplier, billNo, {12, 13});
        if (first.empty())
            return c;
        c.message = first.front().vrType == 12
                        ? QStringLiteral("Purchase bill already exists!")
                        : QStringLiteral("Purchase Return bill already exists!");
        remembered = first.front().tranId;
    }
    // From here just the kind in hand counts. Two or more documents go into pick instead of load,
    // as one id could not stand for them.
    auto same = sameNumberBills(db, year, supplier, billNo, {int(kind)});
    if (same.size() == 1)
        c.load = remembered;
    else if (same.size() > 1)
        c.pick = std::move(same);
    return c;
}

// Answers before the deletion starts, without taking a lock. deleteSupplierBill asks the same
// question again, so a payment allocated in between still stops it.
std::optional<QString> deleteRefusal(const Db &db, const core::YearContext &year, BillKind kind,
                                     qint64 voucherNo) {
    if (allocatedAgainst(db, year, int(kind), voucherNo))
        return PaidMessage;
    return std::nullopt;
}

// Uses the lifecycle of a save without a writing step. Taking the stored version back removes its
// price-difference rows and opens its orders for another bill.
void deleteSupplierBill(const Db &db, const core::YearContext &year, qint64 tranId, BillKind kind) {
    core::DocumentSave s = billSave(db, year, tranId, int(kind));
    s.refuse = [&](core::DocumentWork &w) {
        if (allocatedAgainst(w.db, w.year, int(kind), w.stored->integer(QStringLiteral("BSLNO"))))
            throw SupplierBillRefused({PaidMessage});
    };
    core::deleteDocument(db, year, s);
}

} // namespace tarvik::travel::supplier
