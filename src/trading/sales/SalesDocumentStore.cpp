#include "trading/sales/SalesDocumentStore.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/TravelSalesDocuments.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/AmountField.h"
#include "platform/RowWriter.h"
#include "trading/common/AccountGrid.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/ReturnLimits.h"
#include "trading/sales/SalesDocuments.h"
#include "trading/sales/SalesLedger.h"

#include <map>

namespace tarvik::trading::sales {

using namespace Qt::StringLiterals;

using platform::Db;
using platform::Money;
using platform::Quantity;
using Then = SalesRefusal::Then;
using common::numberValue;
using common::productGroup;

namespace {

constexpr int InvoiceType = 10;
constexpr int ReturnType = 11;
constexpr int OrderType = 14;

const QString DeletionRefused =
    QStringLiteral("Deletion is not possible, Related transaction found!");
const QString AlreadyPosted = QStringLiteral("Already Posted ");
// A travel invoice or credit note keeps the folder's lines, purchase orders and payment mode in
// step with it: only the travel invoice window changes it.
const QString TravelEdit = QStringLiteral("You Cannot Edit Travel Sales Invoice From Here!");
const QString TravelDelete = QStringLiteral("You Cannot Delete Travel Sales Invoice From Here!");

bool travelDocument(const Db &db, const core::YearContext &year, int vrType, qint64 tranId) {
    return (vrType == InvoiceType || vrType == ReturnType) && tranId != 0 &&
           core::travelSalesDocumentByTranId(db, year, vrType, tranId).has_value();
}

// Open items standing against an invoice other than its own: a receipt or allocation (AVRTYPE 10)
// or a return naming it, of this year. `ownSettling` leaves out the cash sale's own receipt.
bool itemsStandAgainst(const Db &db, const core::YearContext &year, qint64 number,
                       bool ownSettling) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM TACR WHERE AGAINST = ? AND YEARID = ? AND "
                                 "VRTYPE <> ? AND (AVRTYPE = ? OR VRTYPE = ?)");
    if (!ownSettling)
        sql += QStringLiteral(" AND NOT (VRNO = ? AND VRTYPE = ? AND AVRTYPE = ?)");
    QVariantList params{number, year.yearId, InvoiceType, InvoiceType, ReturnType};
    if (!ownSettling)
        params << number << ledger::CashReceiptType << InvoiceType;
    return platform::toInteger(db.scalar(sql, params)) > 0;
}

bool orderPosted(const Db &db, const core::YearContext &year, qint64 tranId) {
    return db
        .row(QStringLiteral("SELECT POSTED FROM %1 WHERE TRANID = ? AND POSTED = 1")
                 .arg(common::yearTable(year, "QEL0008QT_")),
             {tranId})
        .has_value();
}

const QString OrderTaken =
    QStringLiteral("Order No %1 has already been made into another invoice; nothing was saved.");

// Takes the order an invoice is made from: only an order still open. An order of that number that
// another invoice took refuses the save; a number that names no order takes nothing.
void takeOrder(const Db &db, const core::YearContext &year, const QString &orderNo) {
    if (numberValue(orderNo) <= 0)
        return;
    const QString orders = common::yearTable(year, "QEL0008QT_");
    if (db.exec(QStringLiteral("UPDATE %1 SET POSTED = 1 WHERE BNO = ? AND (POSTED IS NULL OR "
                               "POSTED <> 1)")
                    .arg(orders),
                {orderNo.trimmed()}) > 0)
        return;
    if (db.row(QStringLiteral("SELECT BNO FROM %1 WHERE BNO = ?").arg(orders), {orderNo.trimmed()}))
        throw SalesRefused(
            SalesRefusal{OrderTaken.arg(orderNo.trimmed()), QStringLiteral("txtSalesBillNo")});
}

// Frees the order the stored invoice `tranId` was made from, unless another invoice names it too.
void freeOrder(const Db &db, const core::YearContext &year, const QString &orderNo, qint64 tranId) {
    if (numberValue(orderNo) <= 0)
        return;
    db.exec(
        QStringLiteral("UPDATE %1 SET POSTED = 0 WHERE BNO = ? AND NOT EXISTS (SELECT 1 FROM %2 "
                       "WHERE ORDNO = ? AND TRANID <> ?)")
            .arg(common::yearTable(year, "QEL0008QT_"), common::yearTable(year, "QEL0008SA_")),
        {orderNo.trimmed(), orderNo.trimmed(), tranId});
}

// What an invoice or return posted, for UnpostDocument.
core::PostedDocument postedSale(int vrType, qint64 vrno, qint64 tranId) {
    core::PostedDocument doc;
    doc.vrtype = vrType;
    doc.vrno = vrno;
    doc.tranId = tranId;
    if (vrType == ReturnType) {
        doc.settlingTypes = {ledger::CashPaymentType};
        doc.stock = {{QStringLiteral("QEL0009SR_"), 0, -1}};
    } else {
        doc.settlingTypes = {ledger::CashReceiptType};
        doc.stock = {{QStringLiteral("QEL0009SA_"), 0, +1}};
    }
    return doc;
}

bool posts(const SalesAccountRow &a) {
    return a.code != 0 && (a.debit > Money() || a.credit > Money());
}

// The debits and credits of the account grid's posted rows.
std::pair<Money, Money> gridSides(const SalesRecord &r) {
    std::pair<Money, Money> sides;
    for (const SalesAccountRow &a : r.accounts)
        if (posts(a)) {
            sides.first += a.debit;
            sides.second += a.credit;
        }
    return sides;
}

// A new document's TRANID and number from the series `counter`, kept in `drawn`; a loaded one
// keeps its own.
std::pair<qint64, QString> documentNumbers(const Db &db, const core::YearContext &year,
                                           const SalesRecord &r, const char *counter,
                                           core::DrawnNumbers &drawn) {
    if (r.editing)
        return {r.tranId, r.loadedNo.trimmed()};
    const qint64 tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
    return {tranId, QString::number(drawn.draw(db, year, QString::fromLatin1(counter)))};
}

QString itemProfitCentre(const SalesRecord &r, int row) {
    for (const SalesItemRow &i : r.items)
        if (i.row == row)
            return i.profitCentre.trimmed();
    return {};
}

// The voucher of an invoice or return: its number, date, reference and first line's profit centre.
core::VoucherHeader salesVoucher(const SalesRecord &r, int vrType, qint64 vrno, qint64 tranId) {
    return {.vrdate = r.date,
            .vrno = vrno,
            .vrtype = vrType,
            .vrref = r.reference.trimmed(),
            .tranid = tranId,
            .pcid = itemProfitCentre(r, 1)};
}

// The header columns the invoice and the order share.
platform::RowValues headerRow(const SalesRecord &r, qint64 tranId, const QString &number,
                              const SalesSaver &saver, int vrType, const QString &orderNo) {
    return {{"TRANID", tranId},
            {"VRTYPE", vrType},
            {"VRREF", common::textValue(r.reference.trimmed())},
            {"BNO", number},
            {"BDATE", r.date},
            {"ORDNO", common::textValue(orderNo)},
            {"ORDDATE", saver.programDate},
            {"PRTYCODE", r.customer},
            {"PRTYNAME", common::textValue(r.customerName.trimmed())},
            {"PRTYADD1", common::textValue(r.address1.trimmed())},
            {"PRTYADD2", common::textValue(r.address2.trimmed())},
            {"PRTYADD3", common::textValue(r.address3.trimmed())},
            {"MODE", QString::number(r.mode)},
            {"NETAMT", Money().toVariant()},
            {"DISCOUNT", 0},
            {"ROUNDOFF", 0},
            {"CANCELLED", 0},
            {"BATCHNO", 0},
            {"LUPDATE", saver.programDate},
            {"UID", saver.uid}};
}

// An item line of an invoice or order, the columns both write.
platform::RowValues itemLine(const Db &db, const SalesRecord &r, const SalesItemRow &i,
                             qint64 tranId, int vrType, const QString &number, qint64 repId,
                             const QString &description, const Quantity &base) {
    return {{"TRANID", tranId},
            {"VRTYPE", vrType},
            {"PMCODE", i.product},
            {"PMUNIT", common::textValue(i.unit.trimmed())},
            {"FREE", 0},
            {"QTY", i.qty.toVariant()},
            {"RATE", i.rate.toVariant()},
            {"DISPER", i.discount.toVariant()},
            {"TAXPER", i.vatPercent.toVariant()},
            {"AMT", i.amount.toVariant()},
            {"STREATE", 0},
            {"TAXNO", i.taxNo},
            {"PF", 0},
            {"QNTY", 0},
            {"SLNO", i.row},
            {"REPID", repId},
            {"DESCRIPTION", common::textValue(description)},
            {"PGRCODE", productGroup(db, i.product)},
            {"BNO", number},
            {"BDATE", r.date},
            {"PRTYCODE", r.customer},
            {"MODE", QString::number(r.mode)},
            {"QTY_CONVERT", base.toVariant()},
            {"PCID", common::textValue(i.profitCentre.trimmed())}};
}

void writeCategories(const Db &db, const core::YearContext &year, const SalesRecord &r,
                     qint64 tranId, const SalesSaver &saver) {
    std::vector<SalesCategoryRow> rows = r.categories;
    // A sale saved without categories gets the first caption over all the grid's rows.
    if (!rows.empty() && !rows[0].inUse && rows[0].rowFrom.trimmed().isEmpty()) {
        rows[0].inUse = true;
        rows[0].rowFrom = QStringLiteral("1");
        rows[0].rowTo = int(rows.size());
    }
    const QString cats = common::yearTable(year, "QELCATSA_");
    for (const SalesCategoryRow &c : rows) {
        const int from = int(numberValue(c.rowFrom));
        if (!c.inUse || c.caption.trimmed().isEmpty() || from <= 0 || c.rowTo <= from ||
            tranId <= 0)
            continue;
        platform::insertRow(db, cats,
                            {{"TRANID", tranId},
                             {"SACATAGORY", common::textValue(c.caption.trimmed())},
                             {"ROWFROM", from},
                             {"ROWTO", c.rowTo},
                             {"LUPDATE", saver.now.date()},
                             {"UID", saver.uid},
                             {"LUTIME", saver.now.time().toString(QStringLiteral("hh:mm:ss"))}});
    }
}

// An item line that writes a VAT register line.
bool registered(const SalesItemRow &i) {
    return i.product != 0 && i.vatPercent > Money();
}

// The register's tax of each registered item line in order, adding up per code (the hidden code
// the account grid sums its VAT lines by) to the VAT line posted for it.
std::vector<Money> itemRegisterTaxes(const SalesRecord &r) {
    std::vector<common::RegisterLine> taxed;
    for (const SalesItemRow &i : r.items)
        if (registered(i))
            taxed.push_back({i.amount, i.vatPercent, i.taxNo});
    return common::registerTaxes(taxed);
}

// The item lines of an invoice or return, each with its stock move and VAT register line.
void writeItems(core::DocumentWork &w, const SalesRecord &r, qint64 tranId, int vrType,
                const QString &number) {
    const bool isReturn = vrType == ReturnType;
    const QString lines = common::yearTable(w.year, isReturn ? "QEL0009SR_" : "QEL0009SA_");
    const std::vector<Money> taxes = itemRegisterTaxes(r);
    size_t taxIndex = 0;
    for (const SalesItemRow &i : r.items) {
        if (i.product == 0)
            continue;
        const Quantity base = core::ToBaseUnitQty(w.db, i.product, i.unit.trimmed(), i.qty);
        platform::RowValues line = itemLine(w.db, r, i, tranId, vrType, number, r.repId,
                                            isReturn ? i.lineText : i.lineText.trimmed(), base);
        if (isReturn)
            line.set(QStringLiteral("STREATE"), i.vatPercent.toVariant());
        line.set(QStringLiteral("CATAG"), common::textValue(i.category.trimmed()));
        platform::insertRow(w.db, lines, line);
        w.session->addStock(i.product, Quantity(), isReturn ? Quantity() - base : base);
        if (registered(i))
            w.session->addTaxEntry({.tdate = r.date,
                                    .vrtype = vrType,
                                    .vrno = number,
                                    .slno = i.row,
                                    .naccode1 = ledger::Debtors,
                                    .naccode2 = i.salesAccount,
                                    .partycode = r.customer,
                                    .amount = i.amount,
                                    .tax = taxes[taxIndex++],
                                    .taxtype = i.vatCode});
    }
}

// The charge rows of the account grid an invoice or return keeps.
void writeCharges(const Db &db, const core::YearContext &year, const SalesRecord &r,
                  qint64 tranId) {
    const QString charges = common::yearTable(year, "QEL0089SA_");
    for (const SalesAccountRow &a : r.charges)
        if (posts(a))
            platform::insertRow(db, charges,
                                {{"NACCODE", a.code},
                                 {"NANAME", common::textValue(a.name.trimmed())},
                                 {"DRAMT", a.debit.toVariant()},
                                 {"CRAMT", a.credit.toVariant()},
                                 {"TRANID", tranId}});
}

// Everything of one invoice inside the save's transaction; the stored version, when changed, is
// already taken back into `session`.
void writeInvoice(core::DocumentWork &w, const SalesRecord &r, qint64 tranId, const QString &number,
                  qint64 vrno, Money total, const SalesSaver &saver) {
    const Db &db = w.db;
    const core::YearContext &year = w.year;
    core::PostingSession &session = *w.session;
    const bool credit = r.mode == 1;
    const QString orderNo = r.referenceNo.trimmed();
    if (credit)
        platform::insertRow(db, QStringLiteral("BillDetails"),
                            {{"TRANID", tranId},
                             {"VRTYPE", InvoiceType},
                             {"VRREF", common::textValue(r.reference.trimmed())},
                             {"BNO", number},
                             {"BDATE", r.date},
                             {"ORDNO", common::textValue(orderNo)},
                             {"PRTYCODE", r.customer},
                             {"NETAMT", total.toVariant()},
                             {"SRECURING", total.toVariant()},
                             {"YEARID", year.yearId}});
    platform::RowValues header = headerRow(r, tranId, number, saver, InvoiceType, orderNo);
    header.set(QStringLiteral("NETAMT"), total.toVariant())
        .set(QStringLiteral("LT"), r.netTax.toVariant())
        .set(QStringLiteral("SRECURING"), (credit ? total : Money()).toVariant())
        .set(QStringLiteral("DISC"), r.remark())
        .set(QStringLiteral("REPID"), r.repId);
    core::writeHeader(w, header);
    takeOrder(db, year, orderNo);

    writeItems(w, r, tranId, InvoiceType, number);

    // The grand total on the debtors (with the customer's party line) or the cash account.
    core::VoucherLine totalLine{.naccode = credit ? ledger::Debtors : ledger::Cash,
                                .prtycode = credit ? r.customer : 0,
                                .debit = total,
                                .acgrpcode = credit ? ledger::DebtorsGroup : ledger::CashGroup,
                                .crncycode = 1,
                                .crncyamt = Money(),
                                .slno = 0};
    session.addLine(totalLine);
    const QString pc1 = itemProfitCentre(r, 1);
    core::ReceivableItem item{.vrdate = r.date,
                              .slno = 0,
                              .vrno = vrno,
                              .vrtype = InvoiceType,
                              .prtycode = r.customer,
                              .amount = total,
                              .against = vrno,
                              .balance = credit ? total : Money(),
                              .crncycode = QStringLiteral("0"),
                              .ordno = r.referenceNo,
                              .vrref = r.reference,
                              .yearid = year.yearId,
                              .avrtype = InvoiceType,
                              .ayearid = year.yearId,
                              .pcid = pc1};
    // An anonymous cash sale has no ledger to show its items in.
    if (credit || r.customer != 0) {
        session.addReceivableItem(item);
        if (!credit) {
            // Paid at once: the receipt settles the invoice's item.
            core::ReceivableItem receipt = item;
            receipt.vrtype = ledger::CashReceiptType;
            receipt.amount = -total;
            receipt.balance = Money();
            receipt.settling = true;
            session.addReceivableItem(receipt);
        }
    }
    for (const SalesAccountRow &a : r.accounts)
        if (posts(a))
            session.addLine({.naccode = a.code,
                             .debit = a.debit,
                             .credit = a.credit,
                             .narr = a.narration,
                             .crncycode = 1,
                             .crncyamt = Money(),
                             .slno = a.row,
                             .pcid = itemProfitCentre(r, a.row)});
    writeCharges(db, year, r, tranId);
    writeCategories(db, year, r, tranId, saver);
}

// ---- Returns ----

const common::ReturnTables SalesReturns{"QEL0008SA_", "QEL0009SA_",   "QEL0008SR_",
                                        "QEL0009SR_", "TRANIDRETURN", "NETAMT"};

// The invoice a return names: its TRANID, number and folder.
struct ReturnedInvoice {
    qint64 tranId = 0;
    qint64 number = 0;
    QString folderNo;
    QString bno; // the number as stored
};

// The first invoice of that number; none when there is no such invoice.
std::optional<ReturnedInvoice> invoiceNumbered(const Db &db, const core::YearContext &year,
                                               const QString &number) {
    const auto row = db.row(QStringLiteral("SELECT TRANID, BNO, FOLDERNO FROM %1 WHERE BNO = ? "
                                           "ORDER BY TRANID")
                                .arg(common::yearTable(year, "QEL0008SA_")),
                            {number.trimmed()});
    if (!row)
        return std::nullopt;
    return ReturnedInvoice{
        row->integer(QStringLiteral("TRANID")), numberValue(row->text(QStringLiteral("BNO"))),
        row->text(QStringLiteral("FOLDERNO")).trimmed(), row->text(QStringLiteral("BNO"))};
}

// The invoice of that TRANID under its header's lock, so two returns of one invoice count their
// sum one after the other.
std::optional<ReturnedInvoice> lockedInvoice(const Db &db, const core::YearContext &year,
                                             qint64 tranId) {
    if (tranId <= 0)
        return std::nullopt;
    const auto row = common::lockedReturnedInvoice(db, year, SalesReturns, tranId);
    if (!row)
        return std::nullopt;
    return ReturnedInvoice{tranId, numberValue(row->text(QStringLiteral("BNO"))),
                           row->text(QStringLiteral("FOLDERNO")).trimmed(),
                           row->text(QStringLiteral("BNO"))};
}

// The invoice's open item changed by `delta` (a credit return lowers it by its own amount).
void moveInvoiceBalance(const Db &db, const core::YearContext &year, qint64 invoiceNo,
                        Money delta) {
    db.exec(QStringLiteral("UPDATE TACR SET BALANCE = BALANCE + ? WHERE VRNO = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {delta.toVariant(), invoiceNo, InvoiceType, year.yearId});
}

// The sum of the invoice's returns onto its bill record and the travel invoice of that number.
// `leaving`: a return whose header is still stored but is being taken back.
void recountReturns(const Db &db, const core::YearContext &year, const ReturnedInvoice &invoice,
                    qint64 leaving = 0) {
    const Money sum = Money::fromVariant(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(NETAMT), 0) FROM %1 WHERE TRANIDRETURN = ? "
                                 "AND TRANID <> ?")
                      .arg(common::yearTable(year, "QEL0008SR_")),
                  {invoice.tranId, leaving}));
    // The bill record by its indexed number, and by the invoice's TRANID among those.
    db.exec(QStringLiteral("UPDATE BillDetails SET RETURNAMT = ? WHERE BNO = ? AND VRTYPE = ? "
                           "AND YEARID = ? AND TRANID = ?"),
            {sum.toVariant(), invoice.bno, InvoiceType, year.yearId, invoice.tranId});
    db.exec(QStringLiteral("UPDATE Invoice SET RETURNAMT = ? WHERE INVOICENO = ? AND YEARID = ? "
                           "AND VRTYPE = ?"),
            {sum.toVariant(), invoice.number, year.yearId, InvoiceType});
}

// Gives back what a stored return took from its invoice: a credit return's amount onto the
// invoice's open item. The returned invoice (locked) is the caller's to recount once the return's
// rows are gone or written again.
std::optional<ReturnedInvoice> giveBackReturn(const Db &db, const core::YearContext &year,
                                              const platform::Row &stored) {
    const auto invoice = lockedInvoice(db, year, stored.integer(QStringLiteral("TRANIDRETURN")));
    if (invoice && stored.text(QStringLiteral("MODE")).trimmed() == u"1")
        moveInvoiceBalance(db, year, invoice->number, stored.money(QStringLiteral("NETAMT")));
    return invoice;
}

// A return of a folder's bill marks the folder, its purchase orders, priced items and invoice lines
// refunded or cancelled.
void markReturnedFolder(const Db &db, const core::YearContext &year, const QString &folderNo,
                        const QString &selection) {
    const bool refund = selection.trimmed() == u"Refund";
    const int status = refund ? 3 : 4;
    const int posted = refund ? 2 : 3;
    const QString letter = refund ? QStringLiteral("R") : QStringLiteral("C");
    db.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = ? WHERE FOLDERNO = ?"),
            {status, folderNo});
    db.exec(QStringLiteral("UPDATE %1 SET POSTED = ? WHERE FOLDERNO = ?")
                .arg(common::yearTable(year, "QEL0008PO_")),
            {posted, folderNo});
    db.exec(QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = ? WHERE FOLDERNO = ?"),
            {letter, folderNo});
    db.exec(QStringLiteral("UPDATE InvoiceDetails SET STATUS = ? WHERE FOLDERNO = ?"),
            {letter, folderNo});
}

// A return takes back no more than its invoice still holds: its amount within what the invoice's
// other returns left of it (and, on credit, within its open item), each product's base quantity
// within what the invoice sold less its other returns. Read under the invoice's locks.
void checkReturnFits(const Db &db, const core::YearContext &year, const SalesRecord &r,
                     const ReturnedInvoice &invoice, Money total, qint64 tranId) {
    Money left = common::amountLeftToReturn(db, year, SalesReturns, invoice.tranId, tranId);
    if (r.mode == 1)
        if (const auto open =
                core::lockedOpenBalance(db, true, {invoice.number, InvoiceType, year.yearId}))
            left = std::min(left, *open);
    if (total > left)
        throw SalesRefused(returnAboveInvoice(total, invoice.bno, left));

    std::vector<const SalesItemRow *> items;
    std::vector<common::ReturnedQuantity> quantities;
    for (const SalesItemRow &i : r.items)
        if (i.product != 0) {
            items.push_back(&i);
            quantities.push_back(
                {i.product, core::ToBaseUnitQty(db, i.product, i.unit.trimmed(), i.qty)});
        }
    if (const auto beyond = common::firstLineBeyondInvoice(db, year, SalesReturns, invoice.tranId,
                                                           tranId, quantities)) {
        const SalesItemRow &i = *items[*beyond];
        throw SalesRefused(
            SalesRefusal{common::quantityAboveInvoiceText(i.name, invoice.bno, "sold"),
                         {},
                         true,
                         false,
                         Then::Nothing,
                         i.row});
    }
}

// Everything of one return inside the save's transaction; the stored version, when changed, is
// already taken back into `session`.
void writeReturn(core::DocumentWork &w, const SalesRecord &r, qint64 tranId, const QString &number,
                 qint64 vrno, Money total, const std::optional<ReturnedInvoice> &invoice,
                 const SalesSaver &saver) {
    const Db &db = w.db;
    const core::YearContext &year = w.year;
    core::PostingSession &session = *w.session;
    const bool credit = r.mode == 1;
    const QString billNo = r.referenceNo.trimmed();
    platform::RowValues header = headerRow(r, tranId, number, saver, ReturnType, billNo);
    header.set(QStringLiteral("TRANIDRETURN"), invoice ? invoice->tranId : 0)
        .set(QStringLiteral("NETAMT"), total.toVariant())
        .set(QStringLiteral("DISC"), r.remark())
        .set(QStringLiteral("REPID"), r.repId);
    core::writeHeader(w, header);

    writeItems(w, r, tranId, ReturnType, number);

    // The grand total off the debtors (with the customer's party line) or paid out in cash.
    session.addLine({.naccode = credit ? ledger::Debtors : ledger::Cash,
                     .prtycode = credit ? r.customer : 0,
                     .credit = total,
                     .acgrpcode = credit ? ledger::DebtorsGroup : ledger::CashGroup,
                     .crncycode = 1,
                     .crncyamt = Money(),
                     .slno = 0});
    const qint64 against = invoice ? invoice->number : numberValue(billNo);
    core::ReceivableItem item{.vrdate = r.date,
                              .slno = 0,
                              .vrno = vrno,
                              .vrtype = ReturnType,
                              .prtycode = r.customer,
                              .amount = -total,
                              .against = against,
                              .balance = Money(),
                              .crncycode = QStringLiteral("0"),
                              .yearid = year.yearId,
                              .avrtype = credit ? InvoiceType : ReturnType,
                              .ayearid = year.yearId,
                              .pcid = itemProfitCentre(r, 1)};
    if (credit || r.customer != 0) {
        session.addReceivableItem(item);
        if (!credit) {
            // Paid out at once: the refund stands against the return's own item.
            core::ReceivableItem refund = item;
            refund.vrtype = ledger::CashPaymentType;
            refund.amount = total;
            refund.settling = true;
            session.addReceivableItem(refund);
        }
    }
    if (credit && invoice)
        moveInvoiceBalance(db, year, invoice->number, -total);

    for (const SalesAccountRow &a : r.accounts)
        if (posts(a))
            session.addLine({.naccode = a.code,
                             .debit = a.debit,
                             .credit = a.credit,
                             .narr = a.narration,
                             .crncycode = 1,
                             .crncyamt = Money(),
                             .slno = 0,
                             .pcid = itemProfitCentre(r, a.row)});
    writeCharges(db, year, r, tranId);
}

// The lifecycle of a sales document: its rows, and what its stored version locks, posted and did.
core::DocumentSave salesSave(const core::YearContext &year, SalesKind kind, qint64 tranId) {
    core::DocumentSave s;
    const auto table = [&year](const char *base) { return common::yearTable(year, base); };
    s.document = {year.table(headerTable(kind)), {{"TRANID", tranId}}, {}};
    if (kind == SalesKind::Order) {
        s.document.lines = {table("QEL0009QT_")};
        return s;
    }
    const bool invoice = kind == SalesKind::Invoice;
    s.document.lines =
        invoice ? QStringList{table("QEL0009SA_"), table("QEL0089SA_"), table("QELCATSA_")}
                : QStringList{table("QEL0009SR_"), table("QEL0089SA_")};
    // An invoice's header and lines move its customer's month rows and the sales summaries.
    if (invoice) {
        s.writes.salesInvoice = tranId;
        s.storedWrites = [w = s.writes](const platform::Row &) { return w; };
    }
    // Its customer and the invoice's item: an invoice's own, the one a return named (ORDNO).
    s.storedLocks = [year, invoice](const platform::Row &h) {
        core::SaveLocks l;
        if (const qint64 party = h.integer(QStringLiteral("PRTYCODE")); party != 0)
            l.parties.insert(party);
        if (const qint64 no = numberValue(h.text(invoice ? u"BNO"_s : u"ORDNO"_s)); no > 0)
            l.receivables.insert({no, InvoiceType, year.yearId});
        return l;
    };
    s.posted = [tranId, kind](const platform::Row &h) -> std::optional<core::PostedDocument> {
        return postedSale(int(kind), numberValue(h.text(QStringLiteral("BNO"))), tranId);
    };
    // The order an invoice was made from is open again unless named anew; a return gives back
    // what it took from its invoice.
    s.takeBack = [tranId, invoice](core::DocumentWork &w) {
        if (invoice)
            freeOrder(w.db, w.year, w.stored->text(QStringLiteral("ORDNO")), tranId);
        else if (const auto earlier = giveBackReturn(w.db, w.year, *w.stored))
            recountReturns(w.db, w.year, *earlier, tranId);
    };
    return s;
}

} // namespace

SalesRefusal returnAboveInvoice(Money amount, const QString &invoiceNo, Money left) {
    return {common::returnAboveInvoiceText(amount, invoiceNo, left),
            QStringLiteral("txtSalesBillNo")};
}

QString SalesRecord::remark() const {
    return remark1.trimmed() + u' ' + remark2.trimmed() + u' ' + remark3.trimmed();
}

std::optional<SalesRefusal> checkSalesHeaderStart(const SalesDocumentHeader &h, int invoiceType) {
    if (h.vrType == invoiceType && h.invType == 1)
        return SalesRefusal{TravelEdit};
    if (h.number.trimmed().isEmpty())
        return SalesRefusal{QStringLiteral("Please Specify the Invoice Number"),
                            QStringLiteral("txtInvNo"), true, true};
    if (h.mode == 1 && h.customer == 0)
        return SalesRefusal{QStringLiteral("Please Specify the Customer Name"),
                            QStringLiteral("BtnHCust"), true, true};
    return std::nullopt;
}

std::optional<SalesRefusal> checkSalesHeader(const SalesRecord &r) {
    if (auto refusal = checkSalesHeaderStart(r, InvoiceType))
        return refusal;
    if (r.netQty.isZero())
        return SalesRefusal{QStringLiteral("Invalid entry , there is no item to save"),
                            {},
                            true,
                            false,
                            Then::ItemCellEntry};
    if (r.vrType == ReturnType && r.referenceNo.trimmed().isEmpty())
        return SalesRefusal{QStringLiteral("Please specify the Sales Bill No"),
                            QStringLiteral("txtSalesBillNo"), true, true};
    return std::nullopt;
}

std::optional<SalesRefusal> checkSalesLines(const Db &db, const SalesRecord &r) {
    for (const SalesItemRow &i : r.items)
        if (i.product != 0 && i.unit.trimmed().isEmpty())
            return SalesRefusal{QStringLiteral("Please Specify the Unit"),
                                {},
                                false,
                                false,
                                Then::UnitCellEntry,
                                i.row};
    const bool anyProduct =
        std::any_of(r.items.begin(), r.items.end(), [](const auto &i) { return i.product != 0; });
    if (!anyProduct)
        return SalesRefusal{QStringLiteral("Please Specify the Product Name"), {}, true, true};
    for (const SalesItemRow &i : r.items)
        if (!i.code.isEmpty() && !core::GetProductSalesAccount(db, i.product))
            return SalesRefusal{QStringLiteral("Set Sales A/c for ") + i.name,
                                {},
                                false,
                                false,
                                Then::FirstTab,
                                i.row};
    // The grand total goes on the debit side: credits of the grid must exceed its debits.
    const auto [debits, credits] = gridSides(r);
    if (r.vrType == InvoiceType && (debits > credits || (debits == credits && !debits.isZero())))
        return SalesRefusal{QStringLiteral("The debits of the account grid reach its credits: the "
                                           "sale's total cannot be posted. Please correct the "
                                           "additional accounts."),
                            {},
                            true,
                            false,
                            Then::Nothing};
    return std::nullopt;
}

std::optional<SalesRefusal> checkStoredSales(const Db &db, const core::YearContext &year,
                                             const SalesRecord &r) {
    if (r.editing && travelDocument(db, year, r.vrType, r.tranId))
        return SalesRefusal{TravelEdit};
    if (r.vrType == InvoiceType && r.editing &&
        itemsStandAgainst(db, year, numberValue(r.loadedNo), true))
        return SalesRefusal{common::invoiceStoodAgainstText()};
    if (r.vrType == OrderType && orderPosted(db, year, r.tranId))
        return SalesRefusal{AlreadyPosted, {}, false};
    return std::nullopt;
}

namespace {

// The document's amounts, before a number is drawn: no item or grid amount below zero, none
// finer than the penny (a rate to four places), none beyond what the books keep exactly.
void checkSalesAmounts(const SalesRecord &r) {
    r.cells.refuseUnread();
    for (const SalesItemRow &i : r.items) {
        const QString row = QStringLiteral("Row %1, ").arg(i.row);
        core::checkAmount(row + QStringLiteral("Rate"), i.rate, {.decimals = 4});
        core::checkAmount(row + QStringLiteral("Discount"), i.discount);
        core::checkAmount(row + QStringLiteral("Amount"), i.amount);
    }
    common::checkGridSides(r.accounts, r.charges, [](const SalesAccountRow &a) {
        return std::pair{a.debit, a.credit};
    });
    core::checkAmount(QStringLiteral("Total VAT"), r.netTax);
}

// The header, line and voucher texts of a document of `vrType`, before a number is drawn.
void checkSalesTexts(const Db &db, const core::YearContext &year, const SalesRecord &r,
                     const SalesSaver &saver, int vrType, const char *header, const char *lines) {
    const QString referenceNo = vrType == OrderType ? QString() : r.referenceNo.trimmed();
    platform::RowValues head = headerRow(r, 0, QString(), saver, vrType, referenceNo);
    head.set(QStringLiteral("DISC"), r.remark());
    std::vector<common::LineTexts> texts;
    for (const SalesItemRow &i : r.items)
        if (i.product != 0)
            texts.push_back({i.row,
                             {{"PMUNIT", i.unit.trimmed()},
                              {"DESCRIPTION", i.lineText.trimmed()},
                              {"CATAG", i.category.trimmed()}}});
    std::optional<core::VoucherHeader> voucher;
    if (vrType != OrderType)
        voucher = salesVoucher(r, vrType, 0, 0);
    QHash<QString, QString> fields = common::documentFields();
    fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Customer"));
    fields.insert(QStringLiteral("ORDNO"), vrType == ReturnType ? QStringLiteral("Sales Bill No")
                                                                : QStringLiteral("Order No"));
    fields.insert(QStringLiteral("DISC"), QStringLiteral("Remark"));
    common::checkDocumentTexts(db, year, header, head, lines, texts, voucher, fields);
}

} // namespace

SavedSales saveSalesInvoice(const Db &db, const core::YearContext &year, const SalesRecord &r,
                            const SalesSaver &saver) {
    checkSalesAmounts(r);
    if (r.vrType != InvoiceType)
        throw platform::UserError(QStringLiteral("Only a sales invoice is saved here."));
    checkSalesTexts(db, year, r, saver, InvoiceType, "QEL0008SA_", "QEL0009SA_");
    const auto [debits, credits] = gridSides(r);
    const Money total = credits - debits;
    if (total < Money() || (total.isZero() && !debits.isZero()))
        throw platform::UserError(QStringLiteral("The debits of the account grid reach its "
                                                 "credits: the sale's total cannot be posted."));
    core::DrawnNumbers drawn;
    const auto numbers = documentNumbers(db, year, r, "SALESVRNO", drawn);
    const qint64 tranId = numbers.first;
    const QString number = numbers.second;
    const qint64 vrno = numberValue(number);
    core::DocumentSave s = salesSave(year, SalesKind::Invoice, tranId);
    s.change = r.editing;
    s.drawn = drawn;
    if (r.customer != 0)
        s.locks.parties.insert(r.customer);
    s.voucher = salesVoucher(r, InvoiceType, vrno, tranId);
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkStoredSales(w.db, w.year, r))
            throw SalesRefused(*refusal);
    };
    s.write = [&](core::DocumentWork &w) {
        writeInvoice(w, r, tranId, number, vrno, total, saver);
    };
    core::saveDocument(db, year, s);
    return SavedSales{tranId, number};
}

SavedSales saveSalesOrder(const Db &db, const core::YearContext &year, const SalesRecord &r,
                          const SalesSaver &saver) {
    checkSalesAmounts(r);
    if (r.vrType != OrderType)
        throw platform::UserError(QStringLiteral("Only a sales order is saved here."));
    checkSalesTexts(db, year, r, saver, OrderType, "QEL0008QT_", "QEL0009QT_");
    core::DrawnNumbers drawn;
    const auto numbers = documentNumbers(db, year, r, "QUOTATIONNO", drawn);
    const qint64 tranId = numbers.first;
    const QString number = numbers.second;
    Money total;
    for (const SalesAccountRow &a : r.accounts)
        if (posts(a))
            total += a.credit - a.debit;
    core::DocumentSave s = salesSave(year, SalesKind::Order, tranId);
    s.change = r.editing;
    s.drawn = drawn;
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkStoredSales(w.db, w.year, r))
            throw SalesRefused(*refusal);
    };
    s.write = [&](core::DocumentWork &w) {
        platform::RowValues header = headerRow(r, tranId, number, saver, OrderType, QString());
        header.set(QStringLiteral("NETAMT"), total.abs().toVariant())
            .set(QStringLiteral("DISC"), r.remark())
            .set(QStringLiteral("REPID"), r.repId);
        core::writeHeader(w, header);
        // Without a representative's name the lines carry none; a line without text names him.
        const qint64 lineRep = r.repName.trimmed().isEmpty() ? 0 : r.repId;
        const QString lines = common::yearTable(year, "QEL0009QT_");
        for (const SalesItemRow &i : r.items) {
            if (i.product == 0)
                continue;
            QString text = i.lineText.trimmed();
            if (text.isEmpty() && lineRep > 0)
                text = QString::number(lineRep);
            platform::insertRow(
                db, lines,
                itemLine(db, r, i, tranId, OrderType, number, lineRep, text,
                         core::ToBaseUnitQty(db, i.product, i.unit.trimmed(), i.qty)));
        }
    };
    core::saveDocument(db, year, s);
    return SavedSales{tranId, number};
}

SavedSales saveSalesReturn(const Db &db, const core::YearContext &year, const SalesRecord &r,
                           const SalesSaver &saver) {
    checkSalesAmounts(r);
    if (r.vrType != ReturnType)
        throw platform::UserError(QStringLiteral("Only a sales return is saved here."));
    checkSalesTexts(db, year, r, saver, ReturnType, "QEL0008SR_", "QEL0009SR_");
    const auto [debits, credits] = gridSides(r);
    const Money total = debits - credits;
    if (total < Money() || (total.isZero() && !credits.isZero()))
        throw platform::UserError(QStringLiteral("The credits of the account grid reach its "
                                                 "debits: the return's total cannot be posted."));
    core::DrawnNumbers drawn;
    const auto numbers = documentNumbers(db, year, r, "SALESREVRNO", drawn);
    const qint64 tranId = numbers.first;
    const QString number = numbers.second;
    const qint64 vrno = numberValue(number);
    const auto named = invoiceNumbered(db, year, r.referenceNo);
    core::DocumentSave s = salesSave(year, SalesKind::Return, tranId);
    s.change = r.editing;
    s.drawn = drawn;
    if (r.customer != 0)
        s.locks.parties.insert(r.customer);
    if (named) {
        s.locks.receivables.insert({named->number, InvoiceType, year.yearId});
        // The returned invoice's folder is marked refunded or cancelled (its FOLDERNO never
        // changes once written).
        s.writes.addFolder(named->folderNo);
    }
    s.voucher = salesVoucher(r, ReturnType, vrno, tranId);
    QString folderNo;
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkStoredSales(w.db, w.year, r))
            throw SalesRefused(*refusal);
    };
    s.write = [&](core::DocumentWork &w) {
        const auto invoice = named ? lockedInvoice(db, year, named->tranId) : std::nullopt;
        if (invoice)
            checkReturnFits(db, year, r, *invoice, total, tranId);
        writeReturn(w, r, tranId, number, vrno, total, invoice, saver);
        if (invoice)
            recountReturns(db, year, *invoice);
        folderNo.clear();
        if (invoice && !invoice->folderNo.isEmpty()) {
            folderNo = invoice->folderNo;
            markReturnedFolder(db, year, folderNo, r.selection);
        }
    };
    core::saveDocument(db, year, s);
    return SavedSales{tranId, number, folderNo};
}

std::optional<SalesRefusal> checkSalesDelete(const Db &db, const core::YearContext &year,
                                             int vrType, qint64 tranId, const QString &number) {
    if (travelDocument(db, year, vrType, tranId))
        return SalesRefusal{TravelDelete};
    if (vrType == InvoiceType) {
        const bool allocated = platform::toInteger(db.scalar(
                                   QStringLiteral("SELECT COUNT(*) FROM QEL0024 WHERE "
                                                  "TRANID = ? AND VRTYPE = ? AND YEARID = ?"),
                                   {tranId, InvoiceType, year.yearId})) > 0;
        // An item standing against the invoice (a return, a receipt) would be left without it,
        // and so would a return without an item of its own (a cash return without a customer).
        if (allocated || itemsStandAgainst(db, year, numberValue(number), false) ||
            common::returnStandsAgainst(db, year, SalesReturns, tranId))
            return SalesRefusal{DeletionRefused};
    }
    if (vrType == OrderType && orderPosted(db, year, tranId))
        return SalesRefusal{AlreadyPosted, QStringLiteral("txtInvNo")};
    return std::nullopt;
}

void deleteSalesDocument(const Db &db, const core::YearContext &year, int vrType, qint64 tranId,
                         const QString &number) {
    const auto kind = salesKind(vrType);
    if (!kind || tranId == 0)
        return;
    core::DocumentSave s = salesSave(year, *kind, tranId);
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkSalesDelete(w.db, w.year, vrType, tranId, number))
            throw SalesRefused(*refusal);
    };
    core::deleteDocument(db, year, s);
}

} // namespace tarvik::trading::sales
