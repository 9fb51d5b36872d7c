#include "trading/purchase/PurchaseDocumentStore.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/AmountField.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/TextFormat.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/ReturnLimits.h"
#include "trading/common/SupplierInvoiceLog.h"
#include "trading/purchase/MultiOrderPurchase.h"
#include "trading/purchase/PurchaseDocuments.h"
#include "trading/purchase/PurchaseTotals.h"
#include "trading/purchase/PurchaseVoucher.h"

namespace tarvik::trading::purchase {

using common::numberValue;
using common::textValue;
using platform::Db;
using platform::Money;
using platform::Quantity;
using Then = PurchaseRefusal::Then;

namespace {

const QString AlreadyPosted = QStringLiteral("Already Posted!");

struct Tables {
    const char *header, *lines, *extras;
};

Tables tablesOf(int vrType) {
    switch (vrType) {
    case InvoiceType:
        return {"QEL0008PU_", "QEL0009PU_", "QEL0089PU_"};
    case ReturnType:
        return {"QEL0008PR_", "QEL0009PR_", "QEL0089PR_"};
    default:
        return {"QEL0008PO_", "QEL0009PO_", nullptr};
    }
}

bool orderTaken(const Db &db, const core::YearContext &year, qint64 tranId) {
    return db
        .row(QStringLiteral("SELECT TRANID FROM %1 WHERE TRANID = ? AND POSTED = 1")
                 .arg(common::yearTable(year, "QEL0008PO_")),
             {tranId})
        .has_value();
}

// What an invoice or return posted, for UnpostDocument: its items by its own number, the cash
// settling item, its VAT lines, its bill record and the stock of its stored lines.
core::PostedDocument postedPurchase(int vrType, qint64 vrno, qint64 tranId) {
    core::PostedDocument doc;
    doc.vrtype = vrType;
    doc.vrno = vrno;
    doc.tranId = tranId;
    doc.payable = true;
    if (vrType == ReturnType) {
        doc.settlingTypes = {CashReceiptType};
        doc.stock = {{QStringLiteral("QEL0009PR_"), -1, 0}};
    } else {
        doc.settlingTypes = {CashPaymentType};
        doc.stock = {{QStringLiteral("QEL0009PU_"), +1, 0}};
    }
    return doc;
}

// The price-difference rows of a folder carry this tag at the end of their description.
QString priceDifferenceTag(const core::YearContext &year, qint64 voucherNo) {
    return QStringLiteral(" POD%1-%2").arg(year.yearId).arg(voucherNo);
}

void removePriceDifferences(const Db &db, const core::YearContext &year, const QString &folder,
                            qint64 voucherNo) {
    if (folder.trimmed().isEmpty())
        return;
    db.exec(QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO = ? AND DESCRIPTION LIKE ?"),
            {folder.trimmed(), QStringLiteral("%") + priceDifferenceTag(year, voucherNo)});
}

// Above an order line of a positive amount the bill's excess; below one of a negative amount what
// the order exceeds the bill by; none without an order line.
Money priceDifference(const PurchaseLine &l) {
    if (l.orderAmount > Money())
        return l.total - l.orderAmount;
    if (l.orderAmount < Money())
        return l.orderAmount - l.total;
    return Money();
}

// The folder whose invoice lines take the line's price-difference row; "" when none does.
QString priceDifferenceFolder(const PurchaseRecord &r, const PurchaseLine &l) {
    if (!r.postPriceDifferences || l.orderAmount.isZero())
        return {};
    const QString folder = r.multipleOrders ? l.folderNo.trimmed() : r.reference.trimmed();
    if (r.multipleOrders && (numberValue(folder) <= 0 || priceDifference(l).isZero()))
        return {};
    return folder;
}

// The folder's travel invoice line of the product, whose keys the price-difference row repeats.
void writePriceDifference(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                          const PurchaseLine &l, qint64 voucherNo) {
    const QString folder = priceDifferenceFolder(r, l);
    if (folder.isEmpty())
        return;
    const auto travel = db.row(QStringLiteral("SELECT INVOICENO, INVDATE, PRTYCODE, ITEMNO, "
                                              "PMCODE, TYPEOFINV, MODE, STATUS, PONO, YEARID, "
                                              "BOOKEDBY FROM InvoiceDetails WHERE FOLDERNO = ? "
                                              "AND PMCODE = ? ORDER BY INVOICENO, ITEMNO"),
                               {folder, l.product});
    // Without a travel invoice line of the product the row has nothing to stand beside.
    if (!travel)
        return;
    const bool dearer = l.orderAmount > Money();
    const Money difference = priceDifference(l);
    platform::insertRow(
        db, QStringLiteral("InvoiceDetails"),
        {{"INVOICENO", travel->value(QStringLiteral("INVOICENO"))},
         {"FOLDERNO", folder},
         {"INVDATE", travel->value(QStringLiteral("INVDATE"))},
         {"PRTYCODE", travel->value(QStringLiteral("PRTYCODE"))},
         {"ITEMNO", travel->value(QStringLiteral("ITEMNO"))},
         {"PMCODE", travel->value(QStringLiteral("PMCODE"))},
         {"DESCRIPTION", QStringLiteral("Price difference: ") + l.description.trimmed() +
                             priceDifferenceTag(year, voucherNo)},
         {dearer ? "BUYAMT" : "COMMAMT", difference.toVariant()},
         {"TYPEOFINV", travel->value(QStringLiteral("TYPEOFINV"))},
         {"MODE", travel->value(QStringLiteral("MODE"))},
         {"STATUS", textValue(travel->text(QStringLiteral("STATUS")))},
         {"PONO", travel->value(QStringLiteral("PONO"))},
         {"YEARID", travel->value(QStringLiteral("YEARID"))},
         {"BOOKEDBY", textValue(travel->text(QStringLiteral("BOOKEDBY")))}});
}

// rate / lineFactor x rowFactor to four places, half away from zero, without a double.
Money rateInUnit(const Money &rate, const Quantity &lineFactor, const Quantity &rowFactor) {
    return Money::fromWideUnits(
        platform::roundedQuotient(__int128(rate.units()) * rowFactor.units(), lineFactor.units()));
}

// The cost slot of a product: on its first unit row the first of LC1 to LC5 that holds 0 (LC1
// when none does); every unit row gets the line's rate brought to its own unit. A stored bill
// saved again (`loaded`) records no cost the product holds as its latest already: an unchanged
// line is no second purchase.
void writeCostSlot(const Db &db, const PurchaseLine &l, bool loaded) {
    const auto units = db.rows(QStringLiteral("SELECT PMUNIT, PMUNITVALUE, LC1, LC2, LC3, LC4, "
                                              "LC5 FROM QEL0004UNIT WHERE PMCODE = ? ORDER BY "
                                              "PMUNITVALUE, PMUNIT"),
                               {l.product});
    if (units.empty())
        return;
    static const char *const costSlots[] = {"LC1", "LC2", "LC3", "LC4", "LC5"};
    QString slot = QStringLiteral("LC1");
    QString latest;
    for (const char *s : costSlots) {
        if (units.front().money(QString::fromLatin1(s)).isZero()) {
            slot = QString::fromLatin1(s);
            break;
        }
        latest = QString::fromLatin1(s);
    }
    Quantity lineFactor;
    for (const platform::Row &u : units)
        if (u.text(QStringLiteral("PMUNIT")).trimmed() == l.unit.trimmed())
            lineFactor = u.quantity(QStringLiteral("PMUNITVALUE"));
    if (lineFactor <= Quantity())
        return; // a unit the product lacks has no rate per base unit
    if (loaded && !latest.isEmpty() &&
        units.front().money(latest) ==
            rateInUnit(l.rate, lineFactor, units.front().quantity(QStringLiteral("PMUNITVALUE"))))
        return;
    for (const platform::Row &u : units)
        db.exec(
            QStringLiteral("UPDATE QEL0004UNIT SET %1 = ? WHERE PMCODE = ? AND PMUNIT = ?")
                .arg(slot),
            {rateInUnit(l.rate, lineFactor, u.quantity(QStringLiteral("PMUNITVALUE"))).toVariant(),
             l.product, u.text(QStringLiteral("PMUNIT"))});
}

// The line's account as the account grid books it: the product's, else the VAT code's purchase
// (return) account.
qint64 lineAccount(const common::DocumentReferences &refs, const PurchaseLine &l, int vrType) {
    if (l.purchaseAccount != 0 && !refs.accountName(l.purchaseAccount).isEmpty())
        return l.purchaseAccount;
    if (const common::TaxCode *code = refs.taxCode(l.vatCode))
        return vrType == ReturnType ? code->purchaseReturns.code : code->purchase.code;
    return 0;
}

struct Written {
    qint64 tranId = 0;
    qint64 voucherNo = 0; // BSLNO of an invoice, the number of a return or order
    QString number;       // BNO
};

// The header columns the three kinds share.
platform::RowValues headerRow(const PurchaseRecord &r, const Written &w, const Money &amount,
                              const PurchaseSaver &saver) {
    return {{"TRANID", w.tranId},
            {"VRTYPE", r.vrType},
            {"VRREF", textValue(r.reference)},
            {"BNO", textValue(w.number)},
            {"BDATE", *r.date},
            {"PRTYCODE", r.supplier},
            {"PRTYNAME", textValue(r.supplierName)},
            {"PRTYADD1", textValue(r.address1)},
            {"PRTYADD2", textValue(r.address2)},
            {"PRTYADD3", textValue(r.address3)},
            {"MODE", QString::number(r.mode)},
            {"NETAMT", amount.toVariant()},
            {"BATCHNO", 0},
            {"FRIGHTPUR", r.freight.toVariant()},
            {"INVAMTPUR", amount.toVariant()},
            {"ORDDATE", *r.billDate},
            {"LUPDATE", saver.programDate},
            {"UID", saver.uid},
            {"NETTAXPUR", r.netVat.toVariant()},
            {"DISC", textValue(r.narration())},
            {"PID", textValue(r.projectId)},
            {"PName", textValue(r.projectName)}};
}

// The product lines, their stock, VAT lines, cost slots, price differences and folder log.
void writeLines(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                const Written &w, const PurchaseSaver &saver, core::PostingSession *session) {
    const QString lines = common::yearTable(year, tablesOf(r.vrType).lines);
    common::DocumentReferences refs(db);
    const qint64 folder = numberValue(r.reference);
    const auto registered = [&](const PurchaseLine &l) {
        return r.vrType != OrderType && l.counts() && l.vatPercent > Money() &&
               refs.taxCode(l.vatCode);
    };
    std::vector<common::RegisterLine> taxed;
    for (const PurchaseLine &l : r.lines)
        if (registered(l))
            taxed.push_back({l.amount, l.vatPercent, l.vatCode});
    const std::vector<Money> taxes = common::registerTaxes(taxed);
    size_t taxIndex = 0;
    int slno = 0;
    for (const PurchaseLine &l : r.lines) {
        if (!l.counts())
            continue;
        ++slno;
        const Quantity base = core::ToBaseUnitQty(db, l.product, l.unit.trimmed(), l.qty);
        platform::insertRow(db, lines,
                            {{"TRANID", w.tranId},
                             {"VRTYPE", r.vrType},
                             {"PMCODE", l.product},
                             {"PMUNIT", textValue(l.unit)},
                             {"QTY", l.qty.toVariant()},
                             {"FREE", 0},
                             {"RATE", l.rate.toVariant()},
                             {"AMT", l.amount.toVariant()},
                             {"SLNO", slno},
                             {"DESCRIPTION", textValue(l.lineText.trimmed())},
                             {"TAXNO", l.vatCode},
                             {"TAXPER", l.vatPercent.toVariant()},
                             {"BNO", textValue(w.number)},
                             {"BDATE", *r.billDate},
                             {"PRTYCODE", r.supplier},
                             {"MODE", QString::number(r.mode)},
                             {"QTY_CONVERT", base.toVariant()},
                             {"PGRCODE", common::productGroup(db, l.product)},
                             {"PCID", textValue(l.profitCentre.trimmed())}});
        if (r.vrType == OrderType)
            continue;
        session->addStock(l.product, r.vrType == ReturnType ? -base : base, Quantity());
        if (registered(l))
            session->addTaxEntry({.tdate = *r.billDate,
                                  .vrtype = r.vrType,
                                  .vrno = QString::number(w.voucherNo),
                                  .slno = slno,
                                  .naccode1 = CreditorsAccount,
                                  .naccode2 = lineAccount(refs, l, r.vrType),
                                  .partycode = r.supplier,
                                  .amount = l.amount,
                                  .tax = taxes[taxIndex++],
                                  .taxtype = l.vatCode});
        if (r.vrType != InvoiceType)
            continue;
        writeCostSlot(db, l, r.loaded);
        writePriceDifference(db, year, r, l, w.voucherNo);
        if (folder > 0)
            common::logSupplierInvoiceLine(
                db, {r.reference, saver.uid, saver.now, w.voucherNo, r.number, l.total,
                     r.postPriceDifferences ? std::optional(priceDifference(l)) : std::nullopt});
    }
}

// Takes the order an invoice names, by its TRANID and supplier, in one guarded statement: an order
// another invoice took first refuses the save; an order that is not stored takes nothing.
void markOrder(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
               qint64 tranId) {
    if (r.orderTranId <= 0)
        return;
    const QString orders = common::yearTable(year, "QEL0008PO_");
    if (db.exec(QStringLiteral("UPDATE %1 SET POSTED = 1, TRANID_PORDER = ? WHERE TRANID = ? AND "
                               "PRTYCODE = ? AND (POSTED IS NULL OR POSTED <> 1 OR "
                               "TRANID_PORDER = ?)")
                    .arg(orders),
                {tranId, r.orderTranId, r.supplier, tranId}) > 0)
        return;
    if (db.row(
            QStringLiteral("SELECT TRANID FROM %1 WHERE TRANID = ? AND PRTYCODE = ?").arg(orders),
            {r.orderTranId, r.supplier}))
        throw PurchaseRefused({AlreadyPosted, QStringLiteral("txtPOrderId"), false});
}

// The invoice a return gives back: its voucher number (BSLNO), none without one.
std::optional<qint64> returnedInvoiceNo(const Db &db, const core::YearContext &year,
                                        qint64 invoiceTranId) {
    if (invoiceTranId <= 0)
        return std::nullopt;
    const auto row = db.row(QStringLiteral("SELECT BSLNO FROM %1 WHERE TRANID = ?")
                                .arg(common::yearTable(year, "QEL0008PU_")),
                            {invoiceTranId});
    if (!row)
        return std::nullopt;
    return row->integer(QStringLiteral("BSLNO"));
}

// The returned invoice's open item goes up (or back down) by a credit return's amount.
void raiseReturnedItem(const Db &db, const core::YearContext &year, qint64 invoiceNo,
                       const Money &by) {
    db.exec(QStringLiteral("UPDATE TACP SET BALANCE = BALANCE + ? WHERE VRNO = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {by.toVariant(), invoiceNo, InvoiceType, year.yearId});
}

// The returned invoice's bill record holds the sum of all its returns.
// `leaving`: a return whose header is still stored but is being taken back.
void updateReturnedAmount(const Db &db, const core::YearContext &year, qint64 invoiceTranId,
                          qint64 leaving = 0) {
    if (invoiceTranId <= 0)
        return;
    const Money returned = Money::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(NETAMT), 0) FROM %1 WHERE TRANID_RETURN = ? "
                                 "AND TRANID <> ?")
                      .arg(common::yearTable(year, "QEL0008PR_")),
                  {invoiceTranId, leaving}));
    db.exec(QStringLiteral("UPDATE BillDetails SET RETURNAMT = ? WHERE TRANID = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {returned.toVariant(), invoiceTranId, InvoiceType, year.yearId});
}

const common::ReturnTables PurchaseReturns{"QEL0008PU_", "QEL0009PU_",    "QEL0008PR_",
                                           "QEL0009PR_", "TRANID_RETURN", "NETAMT"};

// A return gives back no more than its invoice still holds: its amount within the invoice's less
// its other returns', each product's base quantity within what the invoice bought less its other
// returns. Read under the invoice header's lock, so two returns of one invoice count in turn.
void checkReturnFits(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                     const Money &amount, qint64 tranId) {
    const auto invoice = common::lockedReturnedInvoice(db, year, PurchaseReturns, r.returnedTranId);
    if (!invoice) {
        if (r.returnedTranId > 0) // deleted by another clerk since the window took it
            throw PurchaseRefused(
                {common::returnedInvoiceGoneText(), QStringLiteral("txtRetBillNo")});
        return;
    }
    const QString invoiceNo = invoice->text(QStringLiteral("BNO"));
    const Money left =
        common::amountLeftToReturn(db, year, PurchaseReturns, r.returnedTranId, tranId);
    if (amount > left)
        throw PurchaseRefused({common::returnAboveInvoiceText(amount, invoiceNo, left),
                               QStringLiteral("txtRetBillNo")});
    std::vector<const PurchaseLine *> lines;
    std::vector<common::ReturnedQuantity> quantities;
    for (const PurchaseLine &l : r.lines)
        if (l.counts()) {
            lines.push_back(&l);
            quantities.push_back(
                {l.product, core::ToBaseUnitQty(db, l.product, l.unit.trimmed(), l.qty)});
        }
    if (const auto beyond = common::firstLineBeyondInvoice(db, year, PurchaseReturns,
                                                           r.returnedTranId, tranId, quantities)) {
        const PurchaseLine &l = *lines[*beyond];
        throw PurchaseRefused({common::quantityAboveInvoiceText(l.description, invoiceNo, "bought"),
                               {},
                               true,
                               Then::Nothing,
                               l.row});
    }
}

// The invoice a stored credit return raised: its BSLNO, none for a cash return or none found.
std::optional<qint64> raisedInvoice(const Db &db, const core::YearContext &year,
                                    const platform::Row &storedReturn) {
    if (storedReturn.text(QStringLiteral("MODE")).trimmed() != u"1")
        return std::nullopt;
    return returnedInvoiceNo(db, year, storedReturn.integer(QStringLiteral("TRANID_RETURN")));
}

// The stored document's own number: an invoice's BSLNO, a return's or order's BNO.
qint64 storedVoucherNo(int vrType, const platform::Row &stored) {
    return vrType == InvoiceType ? stored.integer(QStringLiteral("BSLNO"))
                                 : numberValue(stored.text(QStringLiteral("BNO")));
}

// The lifecycle of a purchase document. The stored version locks its supplier, its own item and
// the invoice a credit return raised; taking it back frees an invoice's orders (unless
// `keepOrders`, a multiple-order invoice changed) and removes its price-difference rows, or
// lowers again the raise a credit return made, and recounts the returned invoice's returns.
core::DocumentSave purchaseSave(const Db &db, const core::YearContext &year, int vrType,
                                qint64 tranId, bool keepOrders) {
    const Tables t = tablesOf(vrType);
    core::DocumentSave s;
    s.document = {common::yearTable(year, t.header),
                  {{"TRANID", tranId}},
                  {common::yearTable(year, t.lines)}};
    if (vrType == OrderType)
        return s;
    s.document.lines << common::yearTable(year, t.extras);
    s.storedLocks = [db, year, vrType](const platform::Row &h) {
        core::SaveLocks l;
        if (const qint64 supplier = h.integer(QStringLiteral("PRTYCODE")); supplier != 0)
            l.parties.insert(supplier);
        l.payables.insert({storedVoucherNo(vrType, h), vrType, year.yearId});
        if (vrType == ReturnType)
            if (const auto raised = raisedInvoice(db, year, h))
                l.payables.insert({*raised, InvoiceType, year.yearId});
        return l;
    };
    s.posted = [vrType, tranId](const platform::Row &h) -> std::optional<core::PostedDocument> {
        return postedPurchase(vrType, storedVoucherNo(vrType, h), tranId);
    };
    // An invoice's price-difference rows are invoice lines of its reference's folder and of its
    // orders' folders.
    if (vrType == InvoiceType)
        s.storedWrites = [db, year, tranId](const platform::Row &h) {
            core::WrittenRows written{orderFolders(db, year, tranId)};
            written.addFolder(h.text(QStringLiteral("VRREF")));
            return written;
        };
    s.takeBack = [vrType, tranId, keepOrders](core::DocumentWork &w) {
        const platform::Row &stored = *w.stored;
        const qint64 voucherNo = storedVoucherNo(vrType, stored);
        if (vrType == InvoiceType) {
            removeOrderFolderPriceDifferences(w.db, w.year, tranId, voucherNo);
            if (!keepOrders)
                w.db.exec(QStringLiteral("UPDATE %1 SET POSTED = 0, TRANID_PORDER = 0 WHERE "
                                         "TRANID_PORDER = ?")
                              .arg(common::yearTable(w.year, "QEL0008PO_")),
                          {tranId});
            removePriceDifferences(w.db, w.year, stored.text(QStringLiteral("VRREF")), voucherNo);
            return;
        }
        if (const auto raised = raisedInvoice(w.db, w.year, stored))
            raiseReturnedItem(w.db, w.year, *raised, -stored.money(QStringLiteral("NETAMT")));
        updateReturnedAmount(w.db, w.year, stored.integer(QStringLiteral("TRANID_RETURN")), tranId);
    };
    return s;
}

SavedPurchase saveOrder(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                        const PurchaseSaver &saver) {
    Written w{r.tranId, 0, r.number.trimmed()};
    core::DrawnNumbers drawn;
    if (!r.loaded) {
        w.tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
        drawn.next(db, year, QStringLiteral("BATCHNOINV")); // drawn, never stored
        w.number = QString::number(drawn.draw(db, year, QStringLiteral("PURCHASEORDERNO")));
    }
    w.voucherNo = numberValue(w.number);
    Money amount;
    for (const common::AccountLine &a : r.accounts)
        if (a.code != 0)
            amount += a.debit.value_or(Money()) - a.credit.value_or(Money());
    core::DocumentSave s = purchaseSave(db, year, OrderType, w.tranId, false);
    s.change = r.loaded;
    s.drawn = drawn;
    s.refuse = [&](core::DocumentWork &work) {
        if (r.loaded && orderTaken(work.db, work.year, w.tranId))
            throw PurchaseRefused({AlreadyPosted, {}, false});
    };
    s.write = [&](core::DocumentWork &work) {
        core::writeHeader(work, headerRow(r, w, amount.abs(), saver));
        writeLines(work.db, work.year, r, w, saver, nullptr);
    };
    core::saveDocument(db, year, s);
    return SavedPurchase{w.tranId, w.number, amount.abs()};
}

SavedPurchase savePosted(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                         const PurchaseSaver &saver) {
    const bool invoice = r.vrType == InvoiceType;
    const Money amount = *purchaseVoucherAmount(r);
    Written written{r.tranId, 0, r.number.trimmed()};
    core::DrawnNumbers drawn;
    if (!r.loaded) {
        written.tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
        drawn.next(db, year, QStringLiteral("BATCHNOINV")); // drawn, never stored
        const qint64 number = drawn.draw(
            db, year, invoice ? QStringLiteral("PURCHASEVRNO") : QStringLiteral("PURCHASERENO"));
        if (invoice)
            written.voucherNo = number;
        else
            written.number = QString::number(number);
    } else if (const auto stored =
                   db.row(QStringLiteral("SELECT * FROM %1 WHERE TRANID = ?")
                              .arg(common::yearTable(year, tablesOf(r.vrType).header)),
                          {r.tranId})) {
        // A stored document keeps its numbers (the lifecycle refuses one deleted meanwhile).
        if (invoice)
            written.voucherNo = storedVoucherNo(InvoiceType, *stored);
        else
            written.number = stored->text(QStringLiteral("BNO")).trimmed();
    }
    if (!invoice)
        written.voucherNo = numberValue(written.number);
    const qint64 invoiceNo =
        invoice ? 0 : returnedInvoiceNo(db, year, r.returnedTranId).value_or(0);

    // A multiple-order invoice changed keeps the orders its first save took.
    core::DocumentSave s = purchaseSave(db, year, r.vrType, written.tranId, r.multipleOrders);
    s.drawn = drawn;
    if (invoice)
        for (const PurchaseLine &l : r.lines)
            if (l.counts())
                s.writes.addFolder(priceDifferenceFolder(r, l));
    // What was already settled of a loaded credit invoice stays settled, and its returns stay
    // counted.
    StoredSettlement before;
    setUpPurchaseVoucher(
        s, year, purchaseVoucherKeys(r, InvoiceType, written.tranId, written.voucherNo, invoiceNo),
        PurchaseReturns, before);
    if (!invoice)
        s.refuse = [&r, amount, tranId = written.tranId](core::DocumentWork &w) {
            checkReturnFits(w.db, w.year, r, amount, tranId);
        };
    s.write = [&](core::DocumentWork &w) {
        const bool stored = w.stored.has_value();
        platform::RowValues header = headerRow(r, written, amount, saver);
        const Money open = r.mode == 1 ? amount : Money();
        if (invoice)
            header.set(QStringLiteral("BSLNO"), written.voucherNo)
                .set(QStringLiteral("PRECURING"), open.toVariant());
        else
            header.set(QStringLiteral("TRANID_RETURN"), r.returnedTranId);
        // The supplier's own figure is kept beside the computed total that is posted.
        if (invoice && r.multipleOrders && r.invoiceAmount)
            header.set(QStringLiteral("INVAMTPUR"), r.invoiceAmount->toVariant());
        core::writeHeader(w, header);
        if (invoice) {
            // What allocations paid of a changed credit invoice stays paid.
            if (stored && r.mode == 1)
                core::UpdateInvoiceOpenAmount(db, year, written.tranId, InvoiceType);
            if (!r.multipleOrders)
                markOrder(db, year, r, written.tranId);
            else if (!stored)
                markLineOrders(db, year, r, written.tranId);
        }
        writeLines(db, year, r, written, saver, w.session);
        common::writeAccountRows(db, common::yearTable(year, tablesOf(r.vrType).extras), r.extras,
                                 written.tranId);

        PostPurchaseVoucher(*w.session, r,
                            {.voucherNo = written.voucherNo,
                             .supplierBillNo = invoice ? r.number.trimmed() : written.number,
                             .amount = amount,
                             .settled = before.settled,
                             .returnedInvoiceNo = invoiceNo,
                             .yearId = year.yearId,
                             .cashInvoiceItems = saver.cashInvoiceItems});
        if (invoice) {
            platform::insertRow(db, QStringLiteral("BillDetails"),
                                {{"TRANID", written.tranId},
                                 {"VRTYPE", InvoiceType},
                                 {"VRREF", textValue(r.reference)},
                                 {"BNO", textValue(r.number)},
                                 {"BDATE", *r.date},
                                 {"PRTYCODE", r.supplier},
                                 {"NETAMT", amount.toVariant()},
                                 {"SRECURING", open.toVariant()},
                                 {"YEARID", year.yearId},
                                 {"RETURNAMT", before.returned.toVariant()}});
        } else {
            if (r.mode == 1 && invoiceNo > 0)
                raiseReturnedItem(db, year, invoiceNo, amount);
            updateReturnedAmount(db, year, r.returnedTranId);
        }
    };
    core::saveDocument(db, year, s);
    return SavedPurchase{written.tranId,
                         invoice ? QString::number(written.voucherNo) : written.number, amount};
}

} // namespace

bool PurchaseLine::counts() const {
    return !code.isEmpty() && !description.isEmpty() && !unit.isEmpty() && qtyGiven && rateGiven &&
           amountGiven && product != 0;
}

QString PurchaseRecord::narration() const {
    return (desc1 + u' ' + desc2 + u' ' + desc3).trimmed();
}

QString PurchaseRecord::profitCentre() const {
    return lines.empty() ? QString() : lines.front().profitCentre.trimmed();
}

std::optional<PurchaseRefusal> checkPurchaseHeader(const PurchaseRecord &r) {
    if (r.vrType == OrderType && r.orderInvType == 1)
        return PurchaseRefusal{
            QStringLiteral("You Cannot Edit this Travel Purchase Order From Here!")};
    if (r.number.trimmed().isEmpty())
        return PurchaseRefusal{QStringLiteral("Invoice No should not be empty!"),
                               QStringLiteral("TxtINVNO")};
    if (!r.date)
        return PurchaseRefusal{QStringLiteral("Invoice date should not be empty!"),
                               QStringLiteral("DtpDate")};
    if (!r.billDate)
        return PurchaseRefusal{QStringLiteral("Invoice date should not be empty!"),
                               QStringLiteral("DtpBDate")};
    return std::nullopt;
}

std::optional<PurchaseRefusal> checkPurchaseEntry(const Db &db, const PurchaseRecord &r) {
    // A bill date that is no date would be stored as none.
    if (r.billDate && !r.billDate->isValid())
        return PurchaseRefusal{QStringLiteral("Invalid Date."), QStringLiteral("DtpBDate")};
    if (!r.invoiceAmount)
        return PurchaseRefusal{QStringLiteral("Invoice amount should not be empty!"),
                               QStringLiteral("txtInvAmt")};
    if (r.mode == 1 && r.supplierName.trimmed().isEmpty())
        return PurchaseRefusal{QStringLiteral("Supplier should not be empty!"),
                               QStringLiteral("txtSuppUCode")};
    if (r.mode == 1 && r.supplier == 0)
        return PurchaseRefusal{QStringLiteral("Invalid Supplier!"), QStringLiteral("txtSuppUCode")};
    if (r.totalQty <= Money())
        return PurchaseRefusal{QStringLiteral("Invalid entry!, Please select the item!")};
    for (const PurchaseLine &l : r.lines)
        if (!l.code.isEmpty() && !l.description.isEmpty() && l.unit.isEmpty() && l.qtyGiven &&
            l.rateGiven)
            return PurchaseRefusal{
                QStringLiteral("Please Specify the Unit"), {}, false, Then::UnitCell, l.row};
    for (const PurchaseLine &l : r.lines)
        if (!l.code.isEmpty() && !core::GetProductPurchaseAccount(db, l.product))
            return PurchaseRefusal{QStringLiteral("Set Purchase A/c for ") + l.description,
                                   {},
                                   false,
                                   Then::FirstTab,
                                   l.row};
    if (r.vrType != OrderType && !purchaseVoucherAmount(r))
        return PurchaseRefusal{QStringLiteral("The account grid leaves nothing owed to the "
                                              "supplier: the document cannot be posted. Please "
                                              "correct the additional accounts.")};
    return std::nullopt;
}

std::optional<PurchaseRefusal> checkPurchase(const Db &db, const PurchaseRecord &r) {
    if (auto refusal = checkPurchaseHeader(r))
        return refusal;
    if (!r.date->isValid())
        return PurchaseRefusal{QStringLiteral("Invalid Date."), QStringLiteral("DtpDate")};
    return checkPurchaseEntry(db, r);
}

std::vector<int> priceDifferences(const PurchaseRecord &r) {
    if (r.multipleOrders)
        return multiOrderPriceDifferences(r);
    std::vector<int> rows;
    if (r.vrType != InvoiceType || numberValue(r.reference) <= 0)
        return rows;
    // A new invoice asks only when it took an order.
    if (!r.loaded && numberValue(r.orderNo) <= 0)
        return rows;
    for (const PurchaseLine &l : r.lines)
        if (numberValue(l.code) > 0 && l.total != l.orderAmount)
            rows.push_back(l.row);
    return rows;
}

namespace {

// The document's amounts, before a number is drawn: no line, box or grid amount below zero, none
// finer than the penny (a rate to four places), none beyond what the books keep exactly.
void checkPurchaseAmounts(const PurchaseRecord &r) {
    r.cells.refuseUnread();
    for (const PurchaseLine &l : r.lines) {
        const QString row = QStringLiteral("Row %1, ").arg(l.row);
        core::checkAmount(row + QStringLiteral("Rate"), l.rate, {.decimals = 4});
        core::checkAmount(row + QStringLiteral("Amount"), l.amount);
        core::checkAmount(row + QStringLiteral("Total"), l.total);
    }
    if (r.invoiceAmount)
        core::checkAmount(QStringLiteral("Invoice amount"), *r.invoiceAmount);
    core::checkAmount(QStringLiteral("Freight"), r.freight);
    core::checkAmount(QStringLiteral("Total VAT"), r.netVat);
    common::checkGridSides(r.accounts, r.extras, [](const common::AccountLine &a) {
        return std::pair{a.debit.value_or(platform::Money()), a.credit.value_or(platform::Money())};
    });
}

// Every text the save writes, before a number is drawn, each refusal naming its field: the
// header with an invoice's bill number (which its lines, bill record and open item repeat), the
// lines, the additional account rows, the order number the open item keeps, the voucher's.
void checkPurchaseTexts(const Db &db, const core::YearContext &year, const PurchaseRecord &r,
                        const PurchaseSaver &saver) {
    if (!r.date || !r.billDate)
        return; // the dates' own checks refuse first
    QHash<QString, QString> fields = common::documentFields();
    fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Supplier"));
    fields.insert(QStringLiteral("BNO"), QStringLiteral("Bill No"));
    fields.insert(QStringLiteral("ORDNO"), QStringLiteral("P.Order No"));
    std::vector<common::LineTexts> texts;
    for (const PurchaseLine &l : r.lines)
        if (l.counts())
            texts.push_back(common::itemLineTexts(l.row, l.unit, l.lineText, l.profitCentre));
    std::optional<core::VoucherHeader> voucher;
    if (r.vrType != OrderType)
        voucher = core::VoucherHeader{.vrref = r.reference.trimmed(), .pcid = r.profitCentre()};
    const Tables tables = tablesOf(r.vrType);
    // A return's and an order's own number is drawn: only an invoice's is typed.
    const Written typed{0, 0, r.vrType == InvoiceType ? r.number.trimmed() : QString()};
    common::checkDocumentTexts(db, year, tables.header, headerRow(r, typed, Money(), saver),
                               tables.lines, texts, voucher, fields);
    if (tables.extras)
        for (size_t i = 0; i < r.extras.size(); ++i)
            platform::checkTextLengths(
                db, common::yearTable(year, tables.extras),
                {{"NANAME", r.extras[i].name.trimmed()},
                 {"NARRATION", r.extras[i].narration.trimmed()}},
                platform::captionedFields(fields,
                                          QStringLiteral("Additional row %1, ").arg(i + 1)));
    if (r.vrType != OrderType)
        platform::checkTextLengths(db, QStringLiteral("TACP"), {{"ORDNO", r.orderNo}},
                                   platform::captionedFields(fields));
}

} // namespace

SavedPurchase savePurchaseDocument(const Db &db, const core::YearContext &year,
                                   const PurchaseRecord &r, const PurchaseSaver &saver) {
    checkPurchaseAmounts(r);
    if (!purchaseKind(r.vrType))
        throw platform::UserError(QStringLiteral("Only a purchase invoice, return or order is "
                                                 "saved here."));
    if (auto refusal = checkPurchase(db, r))
        throw PurchaseRefused(*refusal);
    checkPurchaseTexts(db, year, r, saver);
    if (r.vrType == OrderType) {
        if (r.loaded && orderTaken(db, year, r.tranId))
            throw PurchaseRefused({AlreadyPosted, {}, false});
        return saveOrder(db, year, r, saver);
    }
    return savePosted(db, year, r, saver);
}

} // namespace tarvik::trading::purchase

namespace tarvik::trading::purchase {

namespace {

// The refusals of a delete on the stored header, in the order the window shows them.
std::optional<PurchaseRefusal> deleteRefusal(const Db &db, const core::YearContext &year,
                                             int vrType, const platform::Row &stored,
                                             bool multipleOrders) {
    const qint64 tranId = stored.integer(QStringLiteral("TRANID"));
    if (vrType == InvoiceType && !multipleOrders &&
        core::leadingNumber(stored.text(QStringLiteral("VRREF"))) > 0)
        return PurchaseRefusal{QStringLiteral("You can't delete this invoice!"), {}, false};
    const PurchaseRefusal related{QStringLiteral("!Related transaction found")};
    // A payment allocated against the invoice, or a return that gives it back, would be left
    // without it.
    if (vrType == InvoiceType &&
        (db.row(QStringLiteral("SELECT TRANID FROM QEL0024 WHERE TRANID = ? AND VRTYPE = ? AND "
                               "YEARID = ?"),
                {tranId, InvoiceType, year.yearId}) ||
         common::returnStandsAgainst(db, year, PurchaseReturns, tranId)))
        return related;
    if (vrType == OrderType && orderTaken(db, year, tranId))
        return related;
    return std::nullopt;
}

} // namespace

std::optional<PurchaseRefusal> checkPurchaseDelete(const Db &db, const core::YearContext &year,
                                                   int vrType, qint64 tranId, bool multipleOrders) {
    if (!purchaseKind(vrType) || tranId <= 0)
        return std::nullopt;
    const auto stored = db.row(QStringLiteral("SELECT * FROM %1 WHERE TRANID = ?")
                                   .arg(common::yearTable(year, tablesOf(vrType).header)),
                               {tranId});
    if (!stored)
        return std::nullopt;
    return deleteRefusal(db, year, vrType, *stored, multipleOrders);
}

void deletePurchaseDocument(const Db &db, const core::YearContext &year, int vrType, qint64 tranId,
                            bool multipleOrders) {
    if (!purchaseKind(vrType) || tranId <= 0)
        return;
    core::DocumentSave s = purchaseSave(db, year, vrType, tranId, false);
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = deleteRefusal(w.db, w.year, vrType, *w.stored, multipleOrders))
            throw PurchaseRefused(*refusal);
    };
    core::deleteDocument(db, year, s);
}

} // namespace tarvik::trading::purchase
