#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/invoicing/InvoiceLine.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace tarvik::travel::invoicing {

// The supplier side of a travel invoice's handled line, inside the save's transaction:
//
//     InvoiceSupplierRows rows(db, year, values, lines); // products and suppliers read once
//     for each handled line: rows.raise(line, position, bspTicket, orderTranId, orderNo);
//
// Which rows a line gets (a refund writes the amounts negative; a cancellation writes none):
//   BSP ticket line                        nothing here (the BSP register has it)
//   COMONLY neither "C" nor "D", not paid  purchase order header and order line
//     by the customer to the supplier
//   COMONLY "D", not customer-paid         order header and commission receivable
//   COMONLY "C" or customer-paid           commission receivable
// Every handled line is then marked invoiced ("Y") in the folder's priced lines.
//
// The package variant (`raisePackageLine`) sorts each selected line that is no BSP ticket into
// a kind (C: COMONLY "C" or customer-paid; D: COMONLY "D"; else N) and writes an order header
// of that kind: N for the net cost (with the order line on a sale), D and C for the commission
// taken back (with the commission receivable on a sale). A credit writes the header only, with
// the amounts of the refund. The priced line takes the list's amounts and the package mark.

struct SupplierRowValues {
    QDate invoiceDate;
    QDate today;
    QString folderNo;
    QString invoiceNo;
    QString mode; // the payment-mode index as text
    QString brid, pcid;
    qint64 userId = 0;
    bool refund = false;
    bool cancellation = false;
    bool package = false;
    qint64 packageGroup = 0; // the package product's group: the order lines of a package
};

enum class PackageLineKind { Ordinary, CommissionOnly, Direct }; // N, D, C

// The amounts of one purchase order header.
struct PurchaseOrderAmounts {
    platform::Money net;           // NETAMT
    platform::Money invoiceAmount; // INVAMTPUR
    QString comonly = QStringLiteral("N");
    bool withAddress = true;
};

struct SupplierRowKinds {
    bool orderHeader = false;
    bool orderLine = false;
    bool receivable = false;
};

class InvoiceSupplierRows {
public:
    InvoiceSupplierRows(platform::Db db, core::YearContext year, SupplierRowValues values,
                        const std::vector<InvoiceLine> &lines);

    static SupplierRowKinds kindsOf(const InvoiceLine &line, bool bspTicket, bool cancellation);
    // The cost net of its purchase VAT, and that VAT (0 for a tax code of 1 or less).
    static platform::Money netCost(const InvoiceLine &line);
    static platform::Money purchaseVat(const InvoiceLine &line);
    // Commission as a per cent of the cost with VAT; 0 when that cost is 0.
    static platform::Money commissionPercent(const platform::Money &commission,
                                             const platform::Money &costWithVat);

    // The product group of a product (0 when it has none).
    qint64 productGroup(qint64 pmcode) const;

    // Writes the line's supplier rows and its invoiced mark; returns whether an order was raised.
    bool raise(const InvoiceLine &line, int position, bool bspTicket, qint64 orderTranId,
               qint64 orderNo) const;

    static PackageLineKind packageKind(const InvoiceLine &line, bool bspTicket);
    static PurchaseOrderAmounts packageOrderAmounts(const InvoiceLine &line, PackageLineKind kind,
                                                    bool refund);
    // A package line that is no BSP ticket: its order header and, on a sale, its order line or
    // commission receivable; then its priced line.
    void raisePackageLine(const InvoiceLine &line, int position, bool bspTicket, qint64 orderTranId,
                          qint64 orderNo) const;

    void RaiseFolderPurchaseOrder(const InvoiceLine &line, int position, qint64 orderTranId,
                                  qint64 orderNo, bool withLine) const;
    void insertPurchaseOrder(const InvoiceLine &line, int position, qint64 orderTranId,
                             qint64 orderNo, const PurchaseOrderAmounts &amounts,
                             bool withLine) const;
    void RaiseCommissionReceivable(const InvoiceLine &line) const;
    void MarkPriceLineInvoiced(const InvoiceLine &line) const;

private:
    struct Supplier {
        QString name, add1, add2, add3;
    };
    platform::Db db_;
    core::YearContext year_;
    SupplierRowValues v_;
    std::map<qint64, qint64> groups_;
    std::map<qint64, Supplier> suppliers_;
};

} // namespace tarvik::travel::invoicing
