/*
 * Writes the supplier side of an invoiced line: purchase order rows, a commission receivable and
 * the invoiced mark on the folder's price line. The constructor loads the product groups and
 * suppliers of the given lines in advance, so the later calls for single lines find them in
 * memory. raise and raisePackageLine are the two entry points, one for ordinary lines and one for
 * package lines; each classifies the line, then hands it to the shared inserts. Order ids come
 * from the caller, and the document's own values, the refund flag among them, from v_.
 */
#include "travel/invoicing/InvoiceSupplierRows.h"

#include "core/session/TextFormat.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"
#include "travel/invoicing/CostVoucher.h"

#include <algorithm>
#include <set>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;

namespace {

// "?, ?, ?" for a set of codes, with the codes as parameters.
QString marksFor(const std::set<qint64> &codes, QVariantList &params) {
    QStringList marks;
    // Marks and parameters grow together, so each question mark binds its own code: the set {4, 9}
    // gives "?, ?" with 4, then 9. An empty set would give an empty list, which the constructor
    // rules out before calling.
    for (qint64 c : codes) {
        marks << u"?"_s;
        params << c;
    }
    return marks.join(u", "_s);
}

} // namespace

// The lines are read for their codes and not kept. A line raised later with a product or supplier
// that was not among them finds no group and no name.
InvoiceSupplierRows::InvoiceSupplierRows(platform::Db db, core::YearContext year,
                                         SupplierRowValues values,
                                         const std::vector<InvoiceLine> &lines)
    : db_(std::move(db)), year_(std::move(year)), v_(std::move(values)) {
    // Sets drop repeats, so ten lines of one supplier ask for a single row.
    std::set<qint64> products, suppliers;
    for (const InvoiceLine &l : lines) {
        products.insert(l.productCode());
        suppliers.insert(codeOf(l.supplier));
    }
    // An empty IN () is not valid in standard SQL, so without codes the query is skipped.
    if (!products.empty()) {
        QVariantList params;
        const QString in = marksFor(products, params);
        for (const platform::Row &r : db_.rows(
                 u"SELECT PMCODE, PGRCODE FROM QEL0004 WHERE PMCODE IN (%1)"_s.arg(in), params))
            groups_.emplace(r.integer(u"PMCODE"_s), r.integer(u"PGRCODE"_s));
    }
    if (!suppliers.empty()) {
        QVariantList params;
        const QString in = marksFor(suppliers, params);
        for (const platform::Row &r :
             db_.rows(u"SELECT PRTYCODE, PRTYNAME, PRTYADD1, PRTYADD2, "
                      u"PRTYADD3 FROM QEL0002 WHERE PRTYCODE IN (%1)"_s.arg(in),
                      params))
            suppliers_.emplace(r.integer(u"PRTYCODE"_s),
                               Supplier{r.text(u"PRTYNAME"_s).trimmed(), r.text(u"PRTYADD1"_s),
                                        r.text(u"PRTYADD2"_s), r.text(u"PRTYADD3"_s)});
    }
}

// The first matching test wins, so their order matters: a line marked D that the customer paid
// gives a receivable alone, because the pay mode is tested before D.
SupplierRowKinds InvoiceSupplierRows::kindsOf(const InvoiceLine &line, bool bspTicket,
                                              bool cancellation) {
    // Neither an order nor a receivable comes from such a line; raise still marks its price line.
    if (cancellation || bspTicket)
        return {};
    if (line.comonly == u"C" || isCustomerPaid(line.paymode))
        return {.receivable = true};
    if (line.comonly == u"D")
        return {.orderHeader = true, .receivable = true};
    return {.orderHeader = true, .orderLine = true};
}

// Uses the cost voucher's own calculation, so that orders and receivables rest on the same net
// figure as the voucher for the same buy amount, tax code and rate.
Money InvoiceSupplierRows::netCost(const InvoiceLine &line) {
    CostLine c;
    c.buy = line.buyAmount();
    c.buyTaxNo = codeOf(line.buyTaxNo);
    c.buyTaxRate = core::leadingAmount(line.buyTaxRate);
    return CostVoucher::netCost(c);
}

// Above tax code 1 the VAT is what the net leaves of the buy amount, not a percentage rounded on
// its own, so the two add back exactly: 105.00 with a net of 100.00 leaves 5.00.
Money InvoiceSupplierRows::purchaseVat(const InvoiceLine &line) {
    if (codeOf(line.buyTaxNo) <= 1)
        return {};
    return line.buyAmount() - netCost(line);
}

// A commission of 10 on a cost of 300 gives 3.3333. Without a cost there is nothing to divide by,
// and the result is zero.
Money InvoiceSupplierRows::commissionPercent(const Money &commission, const Money &costWithVat) {
    if (costWithVat.isZero())
        return {};
    // commission x 100 / cost, to the column's four places.
    return platform::shareOf(commission, Money::fromWhole(100), costWithVat,
                             platform::Round::FourPlaces);
}

// A product whose row was not found gets group 0, and the order line is still written.
qint64 InvoiceSupplierRows::productGroup(qint64 pmcode) const {
    const auto it = groups_.find(pmcode);
    return it == groups_.end() ? 0 : it->second;
}

// The result tells whether an order header was written, and so whether orderTranId and orderNo
// were used. The price line is marked whatever the kind, even when the line writes nothing else.
bool InvoiceSupplierRows::raise(const InvoiceLine &line, int position, bool bspTicket,
                                qint64 orderTranId, qint64 orderNo) const {
    const SupplierRowKinds k = kindsOf(line, bspTicket, v_.cancellation);
    if (k.orderHeader)
        RaiseFolderPurchaseOrder(line, position, orderTranId, orderNo, k.orderLine);
    if (k.receivable)
        RaiseCommissionReceivable(line);
    MarkPriceLineInvoiced(line);
    return k.orderHeader;
}

// Unlike in kindsOf, a BSP ticket is still classified here: marked C it is Direct, and just the
// customer-paid test is passed over for it.
PackageLineKind InvoiceSupplierRows::packageKind(const InvoiceLine &line, bool bspTicket) {
    if (line.comonly == u"C" || (!bspTicket && isCustomerPaid(line.paymode)))
        return PackageLineKind::Direct;
    if (line.comonly == u"D")
        return PackageLineKind::CommissionOnly;
    return PackageLineKind::Ordinary;
}

// The net turns with a refund, the invoice amount does not. With a net cost of 100 and a buy of
// 105, an ordinary sale gives 100 and 105, a refund -100 and 105. The other kinds book the
// commission as a negative order: on a sale, a commission of 20 gives -20 and 0 for
// CommissionOnly, -20 and -20 for Direct. The last value asks for the supplier's address, which
// refunds and CommissionOnly orders go without.
PurchaseOrderAmounts InvoiceSupplierRows::packageOrderAmounts(const InvoiceLine &line,
                                                              PackageLineKind kind, bool refund) {
    const Money commission = line.commissionAmount();
    const int sign = refund ? -1 : 1;
    switch (kind) {
    case PackageLineKind::Ordinary:
        return {netCost(line) * sign, line.buyAmount(), u"N"_s, !refund};
    case PackageLineKind::CommissionOnly:
        return {-commission * sign, Money(), u"D"_s, false};
    // Direct leaves the switch for the return below it, so the function ends in a return.
    case PackageLineKind::Direct:
        break;
    }
    return {-commission * sign, -commission, u"C"_s, !refund};
}

// A BSP ticket is only marked. Any other line gets an order header whatever its kind, on refunds
// too, where raise would write none for a customer-paid line.
void InvoiceSupplierRows::raisePackageLine(const InvoiceLine &line, int position, bool bspTicket,
                                           qint64 orderTranId, qint64 orderNo) const {
    if (!bspTicket) {
        const PackageLineKind kind = packageKind(line, false);
        const bool sale = !v_.refund;
        // Only an ordinary sale gets an order line as well; refunds and the commission kinds stop
        // at the header.
        insertPurchaseOrder(line, position, orderTranId, orderNo,
                            packageOrderAmounts(line, kind, v_.refund),
                            sale && kind == PackageLineKind::Ordinary);
        // A refund writes no receivable; its order header alone carries the commission, with the
        // sign turned.
        if (sale && kind != PackageLineKind::Ordinary)
            RaiseCommissionReceivable(line);
    }
    MarkPriceLineInvoiced(line);
}

// The fields not given here keep the defaults of PurchaseOrderAmounts.
void InvoiceSupplierRows::RaiseFolderPurchaseOrder(const InvoiceLine &line, int position,
                                                   qint64 orderTranId, qint64 orderNo,
                                                   bool withLine) const {
    insertPurchaseOrder(line, position, orderTranId, orderNo,
                        {netCost(line) * (v_.refund ? -1 : 1), line.buyAmount()}, withLine);
}

// The header is written in every case, the line only with withLine; both carry orderTranId, which
// links them.
void InvoiceSupplierRows::insertPurchaseOrder(const InvoiceLine &line, int position,
                                              qint64 orderTranId, qint64 orderNo,
                                              const PurchaseOrderAmounts &amounts,
                                              bool withLine) const {
    const qint64 supplier = codeOf(line.supplier);
    const auto s = suppliers_.find(supplier);
    // A copy, because the address may be cleared below while the map still serves later lines. An
    // unknown supplier leaves name and address empty and does not stop the order.
    Supplier party = s == suppliers_.end() ? Supplier{} : s->second;
    if (!amounts.withAddress)
        party.add1 = party.add2 = party.add3 = QString();
    platform::insertRow(db_, year_.table(u"QEL0008PO_"_s),
                        {{u"TRANID"_s, orderTranId},
                         {u"VRTYPE"_s, 15},
                         {u"VRREF"_s, u" "_s},
                         {u"BNO"_s, QString::number(orderNo)},
                         {u"BDATE"_s, v_.invoiceDate},
                         {u"PRTYCODE"_s, supplier},
                         {u"PRTYNAME"_s, party.name},
                         {u"PRTYADD1"_s, party.add1},
                         {u"PRTYADD2"_s, party.add2},
                         {u"PRTYADD3"_s, party.add3},
                         {u"MODE"_s, v_.mode},
                         {u"NETAMT"_s, amounts.net.toVariant()},
                         {u"BATCHNO"_s, 0},
                         {u"FRIGHTPUR"_s, 0},
                         {u"INVAMTPUR"_s, amounts.invoiceAmount.toVariant()},
                         {u"ORDDATE"_s, v_.invoiceDate},
                         {u"LUPDATE"_s, v_.today},
                         {u"UID"_s, v_.userId},
                         {u"NETTAXPUR"_s, line.vatAmount().toVariant()},
                         {u"DISC"_s, u" "_s},
                         {u"INVTYPE"_s, 1},
                         {u"FOLDERNO"_s, v_.folderNo},
                         {u"PID"_s, line.pid.trimmed()},
                         {u"PName"_s, line.pname.trimmed()},
                         {u"STATUS"_s, u"GR"_s},
                         {u"COMONLY"_s, amounts.comonly}});
    if (!withLine)
        return;
    const Money net = amounts.net;
    // A package files its lines under the package's group instead of each product's own.
    const qint64 group = v_.package ? v_.packageGroup : productGroup(line.productCode());
    // The quantity is fixed at 1, so rate and amount are the same net. BNO holds the invoice
    // number here, but the order number in the header.
    platform::insertRow(db_, year_.table(u"QEL0009PO_"_s),
                        {{u"TRANID"_s, orderTranId},
                         {u"VRTYPE"_s, 15},
                         {u"PMCODE"_s, line.productCode()},
                         {u"PMUNIT"_s, u"NOS"_s},
                         {u"QTY"_s, 1},
                         {u"RATE"_s, net.toVariant()},
                         {u"AMT"_s, net.toVariant()},
                         {u"SLNO"_s, position},
                         {u"DESCRIPTION"_s, line.description.trimmed()},
                         {u"TAXNO"_s, codeOf(line.buyTaxNo)},
                         {u"TAXPER"_s, core::leadingAmount(line.buyTaxRate).toVariant()},
                         {u"BNO"_s, v_.invoiceNo},
                         {u"BDATE"_s, v_.invoiceDate},
                         {u"PRTYCODE"_s, supplier},
                         {u"MODE"_s, v_.mode},
                         {u"PGRCODE"_s, group},
                         {u"BRID"_s, v_.brid},
                         {u"PCID"_s, v_.pcid}});
}

// For a refund with net 100, VAT 5 and commission 10.50, the row stores -100, -5, a total of -105
// and a commission of -10.50, with a percentage of 10.
void InvoiceSupplierRows::RaiseCommissionReceivable(const InvoiceLine &line) const {
    const Money net = netCost(line);
    const Money vat = purchaseVat(line);
    const Money commission = line.commissionAmount();
    // Worked out before the refund sign is applied and then made absolute, so a refund shows the
    // same percentage as its sale.
    const Money percent = commissionPercent(commission, net + vat).abs();
    const int sign = v_.refund ? -1 : 1;
    // The table name does not come from year_, as the order tables' names do, so the row itself
    // carries YEARID.
    platform::insertRow(db_, u"QTRCOM200"_s,
                        {{u"DOCNO"_s, 0},
                         {u"FIDATE"_s, v_.invoiceDate},
                         {u"FOLDERNO"_s, v_.folderNo},
                         {u"INVOICENO"_s, v_.invoiceNo.toLongLong()},
                         {u"PASSNAME"_s, QString()},
                         {u"DESCRIPTION"_s, line.description.trimmed()},
                         {u"ITEMNO"_s, codeOf(line.itemNo)},
                         {u"PMCODE"_s, line.productCode()},
                         {u"UNIT"_s, u"NOS"_s},
                         {u"QTY"_s, 1},
                         {u"RATE"_s, (net * sign).toVariant()},
                         {u"AMT"_s, (net * sign).toVariant()},
                         {u"VAT"_s, (vat * sign).toVariant()},
                         {u"TOTAMT"_s, ((net + vat) * sign).toVariant()},
                         {u"COMMPER"_s, percent.toVariant()},
                         {u"COMMAMT"_s, (commission * sign).toVariant()},
                         {u"COMMREC"_s, (commission * sign).toVariant()},
                         {u"SUPPPRTYCODE"_s, codeOf(line.supplier)},
                         {u"PID"_s, line.pid},
                         {u"REF"_s, QString()},
                         {u"Status"_s, u"GR"_s},
                         {u"BRID"_s, v_.brid},
                         {u"PCID"_s, v_.pcid},
                         {u"SELC"_s, QString()},
                         {u"YEARID"_s, year_.yearId}});
}

// The row is found by folder and item number together. Amounts go in without a refund sign, unlike
// those of the order and the receivable.
void InvoiceSupplierRows::MarkPriceLineInvoiced(const InvoiceLine &line) const {
    if (v_.package) {
        // A package line keeps the amounts the package price spread onto it.
        db_.exec(u"UPDATE FolderPriceDetails SET PRP = 'Y', INVOICED = 'Y', SELLAMT = ?, "
                 u"COMMAMT = ?, VAT = ?, PAYABLEAMT = ? WHERE FOLDERNO = ? AND ITEMNO = ?"_s,
                 {line.sellAmount().toVariant(), line.commissionAmount().toVariant(),
                  line.vatAmount().toVariant(), line.payableAmount().toVariant(), v_.folderNo,
                  codeOf(line.itemNo)});
        return;
    }
    // The list shows a payable of 0 or less blank, so such a line is marked with 0.
    db_.exec(
        u"UPDATE FolderPriceDetails SET INVOICED = 'Y', PAYABLEAMT = ? WHERE FOLDERNO = ? "
        u"AND ITEMNO = ?"_s,
        {std::max(Money(), line.payableAmount()).toVariant(), v_.folderNo, codeOf(line.itemNo)});
}

} // namespace tarvik::travel::invoicing
