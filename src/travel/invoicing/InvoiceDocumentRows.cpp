/*
 * Turns the structures of an invoice save into rows of the invoice, bill, sales document, detail
 * and BSP register tables. For the invoice, sales and detail rows a private builder makes the
 * column values and a public function inserts them. checkInvoiceTexts passes the same builders'
 * output to the length check, so the texts checked are built exactly as those written. The refund
 * flag selects both the sales table and its column list, and has to be the same for the check, the
 * header and the lines of one document.
 */
#include "travel/invoicing/InvoiceDocumentRows.h"

#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/RowWriter.h"
#include "travel/invoicing/InvoiceLine.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QHash>

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;
using platform::Money;
using platform::RowValues;

// The table name can be put into the text because it is one of two literals; the party code goes
// in as a parameter. A party without a row gives the default address and no error.
CustomerAddress readCustomerAddress(const platform::Db &db, bool extCustomer, qint64 party) {
    const QString parties = extCustomer ? u"CQEL0002"_s : u"QEL0002"_s;
    CustomerAddress a;
    if (const auto p =
            db.row(u"SELECT PRTYADD1, PRTYADD2, PRTYADD3 FROM %1 WHERE PRTYCODE = ?"_s.arg(parties),
                   {party})) {
        a.add1 = p->text(u"PRTYADD1"_s);
        a.add2 = p->text(u"PRTYADD2"_s);
        a.add3 = p->text(u"PRTYADD3"_s);
    }
    return a;
}

// The profit centre goes into CCNO of the folder and of all its price rows, so the two agree after
// the save.
void markFolderInvoiced(const platform::Db &db, const QString &folderNo, const QString &pono,
                        const QString &pcid) {
    db.exec(u"UPDATE FolderMaster SET STATUS = 2, PONO = ?, CCNO = ? WHERE FOLDERNO = ?"_s,
            {pono, pcid, folderNo});
    db.exec(u"UPDATE FolderPriceDetails SET CCNO = ? WHERE FOLDERNO = ?"_s, {pcid, folderNo});
}

namespace {

// The common start of the Invoice and InvoiceDetails rows; a column added here reaches both tables
// and the text check.
RowValues stampValues(const InvoiceStamp &s) {
    return RowValues()
        .set(u"INVOICENO"_s, s.invoiceNo)
        .set(u"FOLDERNO"_s, s.folderNo)
        .set(u"INVDATE"_s, s.invoiceDate)
        .set(u"PRTYCODE"_s, s.party)
        .set(u"YEARID"_s, s.yearId)
        .set(u"BRID"_s, s.brid)
        .set(u"BAID"_s, s.baid)
        .set(u"MCID"_s, s.mcid);
}

// The common start of the bill and sales rows. The type is a separate argument because a bill row
// brings its own, while a sales row takes it from the refund flag.
RowValues stampValues(const DocumentStamp &s, int vrtype) {
    return {{u"TRANID"_s, s.tranId},
            {u"VRTYPE"_s, vrtype},
            {u"BNO"_s, s.bno},
            {u"BDATE"_s, s.date},
            {u"PRTYCODE"_s, s.party}};
}

// BALANCE starts at the net amount, so any money set against the invoice has to be taken off it
// separately.
RowValues invoiceValues(const InvoiceRow &r) {
    return stampValues(r.stamp)
        .set(u"NETAMOUNT"_s, r.netAmount.toVariant())
        .set(u"BALANCE"_s, r.netAmount.toVariant())
        .set(u"CREDITAMT"_s, r.creditAmount.toVariant())
        .set(u"PONO"_s, r.pono)
        .set(u"CCNO"_s, r.ccno)
        .set(u"AGTCOMSUM"_s, r.agentCommission.toVariant())
        .set(u"AGTCOMVAT"_s, r.agentVat.toVariant())
        .set(u"VRTYPE"_s, r.vrtype);
}

// The sales invoice's type, or the sales return's for a credit.
int salesType(bool refund) {
    return refund ? CreditNoteType : TravelInvoiceType;
}

// The year context completes the prefix. The header and its lines must be written with the same
// year and flag, or they end up in tables that do not belong together.
QString salesHeaderTable(const core::YearContext &year, bool refund) {
    return year.table(refund ? u"QEL0008SR_"_s : u"QEL0008SA_"_s);
}

QString salesLineTable(const core::YearContext &year, bool refund) {
    return year.table(refund ? u"QEL0009SR_"_s : u"QEL0009SA_"_s);
}

// Columns both header tables have are set first; the two branches below add what only one of them
// gets.
RowValues salesHeaderValues(bool refund, const SalesDocumentRow &r) {
    RowValues row = stampValues(r.stamp, salesType(refund));
    row.set(u"PRTYNAME"_s, r.customerName)
        .set(u"PRTYADD1"_s, r.address.add1)
        .set(u"PRTYADD2"_s, r.address.add2)
        .set(u"PRTYADD3"_s, r.address.add3)
        .set(u"MODE"_s, r.mode)
        .set(u"NETAMT"_s, r.netAmount.toVariant())
        .set(u"CANCELLED"_s, 0)
        .set(u"LUPDATE"_s, r.lupdate)
        .set(u"UID"_s, r.userId);
    // SRECURING starts equal to NETAMT, as it does in the bill row.
    if (!refund)
        return row.set(u"LT"_s, r.lineVat.toVariant())
            .set(u"SRECURING"_s, r.netAmount.toVariant())
            .set(u"INVTYPE"_s, 1)
            .set(u"FOLDERNO"_s, r.folderNo);
    // A return fills these columns with zeros and empty texts, except ORDDATE, which repeats the
    // document's own date.
    return row.set(u"VRREF"_s, QString())
        .set(u"TRANIDRETURN"_s, 0)
        .set(u"ORDNO"_s, QString())
        .set(u"ORDDATE"_s, r.stamp.date)
        .set(u"DISCOUNT"_s, 0)
        .set(u"ROUNDOFF"_s, 0)
        .set(u"BATCHNO"_s, 0)
        .set(u"DISC"_s, QString())
        .set(u"REPID"_s, 0);
}

RowValues salesLineValues(bool refund, const SalesDocumentLineRow &r) {
    RowValues row = stampValues(r.stamp, salesType(refund));
    row.set(u"PMCODE"_s, r.pmcode);
    // The quantity is always 1, so AMT repeats RATE: a rate of 250.00 gives an amount of 250.00.
    // On a line that is not priced these six columns are not set at all, which differs from
    // setting them to zero.
    if (r.priced)
        row.set(u"PMUNIT"_s, u"NOS"_s)
            .set(u"QTY"_s, 1)
            .set(u"RATE"_s, r.rate.toVariant())
            .set(u"TAXPER"_s, r.taxPer.toVariant())
            .set(u"AMT"_s, r.rate.toVariant())
            .set(u"TAXNO"_s, r.taxNo);
    row.set(u"SLNO"_s, r.slno)
        .set(u"DESCRIPTION"_s, r.description)
        .set(u"PGRCODE"_s, r.pgrcode)
        .set(u"MODE"_s, r.mode)
        .set(u"BRID"_s, r.brid)
        .set(u"PCID"_s, r.pcid);
    // Columns set only for the return's line table; adding them to a sales line would name columns
    // that its own list does not use.
    if (refund)
        row.set(u"FREE"_s, 0)
            .set(u"DISPER"_s, 0)
            .set(u"STREATE"_s, 0)
            .set(u"PF"_s, 0)
            .set(u"QNTY"_s, 0)
            .set(u"REPID"_s, 0)
            .set(u"CATAG"_s, QString())
            .set(u"QTY_CONVERT"_s, 0);
    return row;
}

RowValues detailValues(const InvoiceDetailRow &r) {
    RowValues row = stampValues(r.stamp);
    row.set(u"ITEMNO"_s, r.itemNo)
        .set(u"PMCODE"_s, r.pmcode)
        .set(u"DESCRIPTION"_s, r.description)
        .set(u"BUYAMT"_s, r.buy.toVariant())
        .set(u"COMMAMT"_s, r.commission.toVariant())
        .set(u"SELLAMT"_s, r.sell.toVariant())
        .set(u"VATAMT"_s, r.vat.toVariant())
        .set(u"PAYABLE"_s, r.payable.toVariant())
        .set(u"PAIDAMT"_s, r.paid.toVariant())
        .set(u"TYPEOFINV"_s, r.typeOfInvoice)
        .set(u"MODE"_s, r.mode)
        .set(u"PAYM"_s, r.paymentTerms)
        .set(u"PACKDES"_s, r.packageDescription)
        .set(u"CREDITPER"_s, r.creditPercent.toVariant())
        .set(u"CREDITAMT"_s, r.creditAmount.toVariant())
        .set(u"BOOKEDBY"_s, r.bookedBy)
        .set(u"CCNO"_s, r.ccno)
        .set(u"COMONLY"_s, r.comonly);
    // VATCODE and PONO are optional values: without one the column is left out of the row, while a
    // PONO that is present but empty is still set.
    if (r.vatCode)
        row.set(u"VATCODE"_s, *r.vatCode);
    if (r.pono)
        row.set(u"PONO"_s, *r.pono);
    return row;
}

} // namespace

void insertInvoiceRow(const platform::Db &db, const InvoiceRow &r) {
    platform::insertRow(db, u"Invoice"_s, invoiceValues(r));
}

// The open amount SRECURING starts at the full net amount, so a bill of 500.00 has 500.00 in both
// columns.
void insertBillDetails(const platform::Db &db, const BillRow &r) {
    platform::insertRow(db, u"BillDetails"_s,
                        stampValues(r.stamp, r.vrtype)
                            .set(u"NETAMT"_s, r.netAmount.toVariant())
                            .set(u"SRECURING"_s, r.netAmount.toVariant())
                            .set(u"YEARID"_s, r.yearId));
}

void insertSalesDocumentHeader(const platform::Db &db, const core::YearContext &year, bool refund,
                               const SalesDocumentRow &r) {
    // Table and values take the same flag, because the column lists of the two tables differ.
    platform::insertRow(db, salesHeaderTable(year, refund), salesHeaderValues(refund, r));
}

void insertSalesDocumentLine(const platform::Db &db, const core::YearContext &year, bool refund,
                             const SalesDocumentLineRow &r) {
    platform::insertRow(db, salesLineTable(year, refund), salesLineValues(refund, r));
}

void insertInvoiceDetail(const platform::Db &db, const InvoiceDetailRow &r) {
    platform::insertRow(db, u"InvoiceDetails"_s, detailValues(r));
}

// Inserts nothing. It is of use only before the first insert and with the same values the save
// will write, as a text changed afterwards has not been measured.
void checkInvoiceTexts(const platform::Db &db, const core::YearContext &year, bool refund,
                       const InvoiceTexts &t) {
    // Column names differ between the tables, so two of them can share a caption: PCID on a sales
    // line and CCNO on the invoice both read "Profit centre". The table is built once, on the
    // first call.
    static const QHash<QString, QString> captions = {{u"FOLDERNO"_s, u"Folder"_s},
                                                     {u"PONO"_s, u"Purchase order"_s},
                                                     {u"BRID"_s, u"Branch"_s},
                                                     {u"BAID"_s, u"Business area"_s},
                                                     {u"PRTYNAME"_s, u"Customer name"_s},
                                                     {u"PRTYADD1"_s, u"Address 1"_s},
                                                     {u"PRTYADD2"_s, u"Address 2"_s},
                                                     {u"PRTYADD3"_s, u"Address 3"_s},
                                                     {u"DESCRIPTION"_s, u"Description"_s},
                                                     {u"PCID"_s, u"Profit centre"_s},
                                                     {u"CCNO"_s, u"Profit centre"_s},
                                                     {u"PAYM"_s, u"Payment terms"_s},
                                                     {u"PACKDES"_s, u"Package description"_s},
                                                     {u"BOOKEDBY"_s, u"Booked by"_s}};
    const auto field = [](int line) {
        return platform::captionedFields(captions, line > 0 ? u"Line %1, "_s.arg(line) : QString());
    };
    platform::checkTextLengths(db, u"Invoice"_s, invoiceValues(t.invoice), field(0));
    platform::checkTextLengths(db, salesHeaderTable(year, refund),
                               salesHeaderValues(refund, t.salesHeader), field(0));
    const QString lines = salesLineTable(year, refund);
    for (const SalesDocumentLineRow &l : t.salesLines)
        platform::checkTextLengths(db, lines, salesLineValues(refund, l), field(l.slno));
    // The number shown is the one paired with the detail, not the ITEMNO inside the row.
    for (const auto &[line, detail] : t.details)
        platform::checkTextLengths(db, u"InvoiceDetails"_s, detailValues(detail), field(line));
}

// Works out the register's amounts from the texts of the ticket grid. With fare 200.00, total
// 260.00 and commission 10.00, a plain sale stores FARE 200.00, TAX 60.00, COMM 10.00 and PO
// 260.00; a refund stores the same figures negated.
void insertBspRegisterRow(const platform::Db &db, const TicketGridRow &ticket,
                          const BspRegisterValues &v) {
    const Money fare = core::leadingAmount(ticket.fare);
    const Money total = core::leadingAmount(ticket.totalCost);
    Money comm = core::leadingAmount(ticket.commission);
    // What is expected to be paid for the ticket: the total as a rule, nothing for COMONLY "D",
    // and minus the commission for "C", so -10.00 in the example above.
    Money expected = total;
    if (v.comonly == u"D")
        expected = Money();
    else if (v.comonly == u"C")
        expected = -comm;
    // The sign is applied once to each stored amount, so the figures before it are worked out as
    // for a sale.
    const int sign = v.refund ? -1 : 1;
    QVariant fareValue = (fare * sign).toVariant();
    QVariant taxValue = ((total - fare) * sign).toVariant();
    // On such a sale FARE and TAX are stored as null, not zero, and a commission of 10.00 becomes
    // -10.00. `expected` is already fixed at zero by then, so PO and PAYB stay 0. A refund never
    // comes here and keeps its fare and tax.
    if (!v.refund && !v.fareOnCommissionSale && v.comonly == u"D") {
        fareValue = QVariant();
        taxValue = QVariant();
        comm = -comm;
    }
    // PO and PAYB start out equal. The ticket date is trimmed and parsed from its text, and
    // supplier and validating airline are reduced to their codes. TTYPE tells a refund row from a
    // sale, and INVNO is 0 in both.
    platform::insertRow(db, u"QBSP200"_s,
                        {{u"FOLDER"_s, v.folderNo},
                         {u"PASSNAME"_s, ticket.passenger},
                         {u"TKTDTE"_s, core::parseDateText(ticket.ticketDate.trimmed())},
                         {u"TKTNO"_s, ticket.ticketNo},
                         {u"FARE"_s, fareValue},
                         {u"TAX"_s, taxValue},
                         {u"COMM"_s, (comm * sign).toVariant()},
                         {u"PO"_s, (expected * sign).toVariant()},
                         {u"PAYB"_s, (expected * sign).toVariant()},
                         {u"TYPE"_s, ticket.type},
                         {u"IATANO"_s, ticket.iataNo},
                         {u"PRTYCODE"_s, codeOf(ticket.supplier)},
                         {u"VairlineAIRWAYSCODE"_s, codeOf(ticket.validating)},
                         {u"Status"_s, u"GR"_s},
                         {u"BRID"_s, v.brid},
                         {u"PCID"_s, v.pcid},
                         {u"TTYPE"_s, v.refund ? u"RFN"_s : u"TKT"_s},
                         {u"INVNO"_s, 0},
                         {u"SELC"_s, QString()}});
}

} // namespace tarvik::travel::invoicing
