#pragma once

#include "travel/invoicing/InvoiceLine.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::invoicing {

// The save of the package invoice window, without widgets:
//
//     PackageInvoiceInput in = ...;               // the window's values and its folder's
//     if (auto refusal = save.check(in)) ...      // first refusal, nothing written
//     PackageInvoiceResult r = save.save(in);     // numbers first, then one transaction
//
// The folder's selected lines (ticked, not invoiced yet) are sold as one line of the package
// product (code 5) at the package sell P with the package VAT X, while each line keeps its own
// invoice line, purchase order or BSP register row and commission receivable. The invoice total
// is T = P + X + card surcharge - agent total: the debtor, the open item and the documents carry
// it, so the voucher balances. A refund, partial refund or cancellation (the folder window's
// refund mode) writes a credit document numbered from SALESVRNO too, with every side reversed,
// and marks both folders.

struct PackageInvoiceInput : InvoiceWindowValues {
    QString txtDescription, txtSellAmt, txtTaxRate, txtTaxNo, txtTaxAmount, txtAgentCom;
    QString cmbType; // the ATOL category's text
};

using PackageInvoiceResult = TravelInvoiceResult;

// The package product's row: its group, sales account and VAT code.
struct PackageProduct {
    qint64 group = 0;
    qint64 salesAccount = 0; // PMNACCODE; 0: the sales account of its VAT code
    qint64 taxNo = 0;
};

class PackageInvoiceSave {
public:
    explicit PackageInvoiceSave(TravelInvoiceContext context) : ctx_(std::move(context)) {}

    // The checks in their order; the first refusal, or none. Nothing is written.
    std::optional<SaveRefusal> check(const PackageInvoiceInput &in) const;

    // Checks again, draws the numbers, then writes the payment, the documents, the registers and
    // the postings in one transaction, in which the folder and its lines are checked again after
    // the folder's lock. A refusal or a failure throws UserError, nothing written.
    PackageInvoiceResult save(const PackageInvoiceInput &in) const;

    const InvoiceAccounts &accounts() const { return accounts_; }

    // Ticked and not invoiced ("Y") yet: gets its invoice line and supplier rows.
    static bool isSelected(const InvoiceLine &line);
    // Selected and neither commission-only ("C") nor paid by the customer to the supplier.
    static bool isCounted(const InvoiceLine &line);
    // P + X + card surcharge - agent total.
    static platform::Money invoiceTotal(const PackageInvoiceInput &in);

private:
    TravelInvoiceContext ctx_;
    mutable InvoiceAccounts accounts_;
};

// The package product (PMCODE 5); none when the company has no such product.
std::optional<PackageProduct> readPackageProduct(const platform::Db &db);

} // namespace tarvik::travel::invoicing
