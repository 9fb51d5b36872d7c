#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/common/AccountGrid.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// Saving the stock purchase documents: the invoice (12) and the return (13) post, the order (15)
// only stores its rows. The window gathers its boxes and grids into a PurchaseRecord:
//
//   if (auto r = checkPurchase(db, year, record)) ...        // the Save checks, first refusal
//   for (int row : priceDifferences(record)) ...              // the question, line by line
//   SavedPurchase s = savePurchaseDocument(db, year, record, saver);   // numbers, one transaction
//
// The save runs the checks again before it draws a number, so a refusal uses up none. A loaded
// document is taken back whole (UnpostDocument: voucher, open items, VAT lines, bill record, stock;
// the order it took freed, its price-difference rows removed) and written again under its TRANID
// and numbers; a failure leaves nothing.

// The first check that fails, as data: the message exactly as shown, the control that takes the
// focus, whether it carries the information icon, and where the window goes afterwards.
struct PurchaseRefusal {
    enum class Then { Nothing, UnitCell, FirstTab };
    QString message;
    QString focus;
    bool information = true;
    Then then = Then::Nothing;
    int row = 0; // the line row of a line refusal
};

class PurchaseRefused : public platform::UserError {
public:
    explicit PurchaseRefused(PurchaseRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const PurchaseRefusal &refusal() const { return refusal_; }

private:
    PurchaseRefusal refusal_;
};

// A row of the line grid; `row` is its grid row. Texts as shown, amounts parsed once.
struct PurchaseLine {
    int row = 0;
    QString code, description, unit; // columns 0 to 2
    bool qtyGiven = false, rateGiven = false, amountGiven = false;
    platform::Quantity qty;
    platform::Money rate, amount, total; // columns 4, 5, 7
    platform::Money vatPercent;          // column 8
    qint64 vatCode = 0;                  // column 6
    QString lineText, profitCentre;      // columns 9, 12
    qint64 purchaseAccount = 0;          // the product's purchase account (hidden column)
    qint64 product = 0;                  // last column
    platform::Money orderAmount;         // the amount of the order line of the same product
    qint64 orderTranId = 0;              // a multiple-order invoice's line: the order it came from
    QString folderNo;                    // and that order's folder
    // Written when every cell the save reads is filled.
    bool counts() const;
};

struct PurchaseRecord {
    int vrType = 0;
    bool loaded = false; // TranFind "T"
    qint64 tranId = 0;   // a loaded document's

    QString number; // TxtINVNO: the supplier's bill number, or a return's or order's own number
    std::optional<QDate> date, billDate;          // none: the box was empty; invalid: no date
    std::optional<platform::Money> invoiceAmount; // none: txtInvAmt empty
    int mode = 1;                                 // 0 cash, 1 credit
    QString supplierName;
    qint64 supplier = 0;
    QString address1, address2, address3;
    QString reference; // the folder number when the document comes from a folder's order
    platform::Money freight;
    QString desc1, desc2, desc3;
    QString projectId, projectName;
    platform::Money totalQty;  // lblGtQty; 0 when empty
    platform::Money netVat;    // lblNetVat
    QString orderNo;           // txtPOrderId
    qint64 orderTranId = 0;    // txtPOrderTranId
    QString returnedBillNo;    // txtRetBillNo
    qint64 returnedTranId = 0; // txtPBillNo_Return: the invoice a return gives back
    int orderInvType = 0;      // 1: a travel purchase order
    bool postPriceDifferences = false;

    std::vector<PurchaseLine> lines;
    std::vector<common::AccountLine> accounts; // the account grid as built
    std::vector<common::AccountLine> extras;   // GrdAdditional
    core::GatheredCells cells;                 // what the window could not read, refused first
    // One invoice from several orders: each line's own order and folder; the typed invoice amount
    // kept in INVAMTPUR.
    bool multipleOrders = false;

    // The narration of the contra line: the three boxes, a blank between, trimmed.
    QString narration() const;
    // The profit centre of the first line, which the whole voucher carries.
    QString profitCentre() const;
};

// Who saves, and what differs between the windows that save through here.
struct PurchaseSaver {
    qint64 uid = 0;
    QDate programDate;
    QDateTime now;
    // A cash invoice writes its open item and payment item (FMultiPurch writes neither).
    bool cashInvoiceItems = true;
};

// The Save checks in order: those before the document date's own check (the window runs
// IsValidDate and IsDateInFinancialYear between them, which show their own messages), then the
// rest, which read the products' purchase accounts. checkPurchase runs both, and refuses a date
// that is no date.
std::optional<PurchaseRefusal> checkPurchaseHeader(const PurchaseRecord &record);
std::optional<PurchaseRefusal> checkPurchaseEntry(const platform::Db &db,
                                                  const PurchaseRecord &record);
std::optional<PurchaseRefusal> checkPurchase(const platform::Db &db, const PurchaseRecord &record);

// The rows of an invoice whose Total Amount differs from the order line's, in grid order: the save
// asks "Price difference between PO and Supplier invoice - Do you want to post" for each.
std::vector<int> priceDifferences(const PurchaseRecord &record);

struct SavedPurchase {
    qint64 tranId = 0;
    QString number;         // an invoice's voucher number (BSLNO), a return's or order's own number
    platform::Money amount; // what the supplier is owed (the account grid's balance)
};

// Checks, draws the numbers of a new document, then writes (and posts) it in one transaction.
// Refusals: PurchaseRefused, before anything is written.
SavedPurchase savePurchaseDocument(const platform::Db &db, const core::YearContext &year,
                                   const PurchaseRecord &record, const PurchaseSaver &saver);

} // namespace tarvik::trading::purchase
