#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <vector>

namespace tarvik::travel::invoicing {

// The two invoice windows share one model; the package window's list carries two more working
// columns (the sell and commission as loaded) and differs in the rules the model names.
enum class InvoiceWindowKind { Travel, Package };

// Column numbers of the line list lstFolder. The first nine are the same in both windows.
struct InvoiceColumns {
    static constexpr int Type = 0, Description = 1, Buy = 2, Commission = 3, Sell = 4, LineVat = 5,
                         Payable = 6, ItemNo = 7, State = 8, Product = 9, TaxNo = 10,
                         SalesAccount = 11, SalesVatRate = 12, Supplier = 13;
    int sellAsLoaded = -1; // package window only
    int commissionAsLoaded = -1;
    int comonly = 14;
    int paymode = 15;
    int buyTaxNo = 16;
    int buyTaxRate = 17;
    int pid = 18;
    int pname = 19;
    int ptype = 20;
    int airid = 21;
    int arrivalPoint = 22;
    int agentCommission = 23;
    int count = 24;
};
const InvoiceColumns &invoiceColumns(InvoiceWindowKind kind);

// One line of lstFolder: a priced line of the folder with its tick and the working columns the
// amounts, prints and saves read. Amount columns hold the texts the list shows.
struct InvoiceLine {
    bool ticked = false;
    bool selected = false; // highlighted by the line click

    QString type;         // main text
    QString description;  // 1
    QString buy;          // 2, "0.00"
    QString commission;   // 3
    QString sell;         // 4
    QString lineVat;      // 5
    QString payable;      // 6: "0.00" when above 0 at load, else ""; the line click rewrites it
    QString itemNo;       // 7
    QString state;        // 8: the PriceLineState as stored, or a blank in the refund modes
    QString product;      // 9
    QString taxNo;        // 10
    QString salesAccount; // 11: "" when the product is unknown
    QString salesVatRate; // 12
    QString supplier;     // 13
    QString sellAsLoaded; // package: 14
    QString commissionAsLoaded; // package: 15
    QString comonly;
    QString paymode;
    QString buyTaxNo;
    QString buyTaxRate; // "" when the code does not exist
    QString pid, pname, ptype, airid, arrivalPoint;
    QString agentCommission = QStringLiteral("0");

    // What the load read besides the columns.
    QString storedState; // INVOICED, trimmed
    QString packageDescription;
    qint64 slno = 0; // SLNO: the serial of the folder grid row the line was priced from

    // A column by its number in the window's list; "" for a number it does not have.
    QString column(int n, InvoiceWindowKind kind) const;

    // Leading numeric values of the amount columns.
    platform::Money buyAmount() const;
    platform::Money commissionAmount() const;
    platform::Money sellAmount() const;
    platform::Money vatAmount() const;
    platform::Money payableAmount() const;
    qint64 productCode() const;

    // Neither commission-only ("C", and in the travel window "D") nor paid by the customer to the
    // supplier: such a line stays out of every sum, ticked or not.
    bool isChargeable(InvoiceWindowKind kind) const;
    // Ticked and chargeable: it enters the amounts.
    bool counts(InvoiceWindowKind kind) const { return ticked && isChargeable(kind); }
};

// "Customer Paid" and "Customer Pay Locally": the customer pays the supplier, the agency earns a
// commission.
bool isCustomerPaid(const QString &paymode);

// The leading whole number of a list cell (a code, an item number); 0 for none.
qint64 codeOf(const QString &text);

// The folder's priced lines in ITEMNO order, read in one statement with their product's sales
// account and rate and both VAT codes' rates. Ticks, states and agent commission are the
// window's to set.
std::vector<InvoiceLine> loadInvoiceLines(const platform::Db &db, const QString &folderNo);

// "0.00" text of an amount.
inline QString amountText(const platform::Money &m) {
    return m.toString(2);
}

} // namespace tarvik::travel::invoicing
