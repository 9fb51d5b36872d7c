#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::travel::invoicing {

struct TicketGridRow;

// The rows of an invoice document that the travel and the package saves both write, each table
// by one writer here: the travel header `Invoice`, the bill record, the sales invoice or return
// (header and line), the invoice lines and the BSP ticket register. They run inside the caller's
// transaction; every value is bound.

struct CustomerAddress {
    QString add1, add2, add3;
};
// The customer's address lines (CQEL0002 with the customer companion); empty when none.
CustomerAddress readCustomerAddress(const platform::Db &db, bool extCustomer, qint64 party);

// The folder takes the invoiced status (2), the customer's order number and the profit centre,
// and its priced lines the profit centre; once per save.
void markFolderInvoiced(const platform::Db &db, const QString &folderNo, const QString &pono,
                        const QString &pcid);

// What the travel header `Invoice` and each of its lines in InvoiceDetails both carry.
struct InvoiceStamp {
    qint64 invoiceNo = 0;
    QString folderNo;
    QDate invoiceDate;
    qint64 party = 0;
    QString yearId;
    QString brid, baid, mcid;
};

struct InvoiceRow {
    InvoiceStamp stamp;
    platform::Money netAmount; // also the opening BALANCE
    platform::Money creditAmount;
    QString pono;
    qint64 ccno = 0;
    platform::Money agentCommission, agentVat;
    int vrtype = 10;
};
void insertInvoiceRow(const platform::Db &db, const InvoiceRow &r);

// What the bill record and the sales document's header and lines each carry: the sales
// transaction, the bill number (the invoice's), its date and the customer.
struct DocumentStamp {
    qint64 tranId = 0;
    QString bno;
    QDate date;
    qint64 party = 0;
};

struct BillRow {
    DocumentStamp stamp;
    int vrtype = 10;
    platform::Money netAmount; // also SRECURING
    QString yearId;
};
void insertBillDetails(const platform::Db &db, const BillRow &r);

// The sales invoice header (QEL0008SA_, type 10) or, for a credit document, the sales return
// header (QEL0008SR_, type 11).
struct SalesDocumentRow {
    DocumentStamp stamp;
    QString customerName;
    CustomerAddress address;
    QString mode;
    platform::Money netAmount;
    QDate lupdate;
    qint64 userId = 0;
    platform::Money lineVat; // LT of an invoice
    QString folderNo;        // FOLDERNO of an invoice
};
void insertSalesDocumentHeader(const platform::Db &db, const core::YearContext &year, bool refund,
                               const SalesDocumentRow &r);

// One sales document line (QEL0009SA_ or QEL0009SR_). Without a price (`priced` false) the line
// keeps only its product and description: a commission sale of the travel invoice.
struct SalesDocumentLineRow {
    DocumentStamp stamp;
    qint64 pmcode = 0;
    bool priced = true;
    platform::Money rate; // also AMT: one unit
    platform::Money taxPer;
    qint64 taxNo = 0;
    int slno = 1;
    QString description;
    qint64 pgrcode = 0;
    QString mode;
    QString brid, pcid;
};
void insertSalesDocumentLine(const platform::Db &db, const core::YearContext &year, bool refund,
                             const SalesDocumentLineRow &r);

// One invoiced line in InvoiceDetails; amounts as they are stored (negated on a credit).
struct InvoiceDetailRow {
    InvoiceStamp stamp;
    qint64 itemNo = 0;
    qint64 pmcode = 0;
    QString description;
    platform::Money buy, commission, sell, vat, payable, paid;
    qint64 typeOfInvoice = 0;
    int mode = 0;
    QString paymentTerms;
    QString packageDescription;
    platform::Money creditPercent, creditAmount;
    std::optional<qint64> vatCode;
    std::optional<QString> pono;
    QString bookedBy;
    QString ccno;
    QString comonly;
};
void insertInvoiceDetail(const platform::Db &db, const InvoiceDetailRow &r);

// The rows of an invoice that carry typed texts, as the inserts above write them, before any
// number is drawn (numbers 0): a text longer than its column is refused (UserError naming the
// field, "Customer name", "Line 2, Description"), so a refusal uses no number up. `details`: each
// invoice line with its place in the window's grid.
struct InvoiceTexts {
    InvoiceRow invoice;
    SalesDocumentRow salesHeader;
    std::vector<SalesDocumentLineRow> salesLines;
    std::vector<std::pair<int, InvoiceDetailRow>> details;
};
void checkInvoiceTexts(const platform::Db &db, const core::YearContext &year, bool refund,
                       const InvoiceTexts &t);

// A BSP ticket's register row. Kind by the line's COMONLY: "D" the agency keeps only a
// commission (no cost expected), "C" a direct sale whose commission is claimed, else the ticket's
// whole cost is expected. Credits negate every amount. `fareOnCommissionSale` false leaves FARE
// and TAX empty on a "D" sale and books its commission negative (the package register).
struct BspRegisterValues {
    QString folderNo;
    QString comonly;
    bool refund = false;
    bool fareOnCommissionSale = true;
    QString brid, pcid;
};
void insertBspRegisterRow(const platform::Db &db, const TicketGridRow &ticket,
                          const BspRegisterValues &v);

} // namespace tarvik::travel::invoicing
