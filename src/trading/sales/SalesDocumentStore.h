#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::sales {

// Saving and deleting the stock sales documents: the invoice (10) posts, the order (14) only
// stores its rows. The window gathers its boxes and grids into a SalesRecord:
//
//   if (auto r = checkSalesHeader(record)) ...    // the Save checks, first refusal as data
//   if (auto r = checkSalesLines(record)) ...
//   SavedSales s = saveSalesInvoice(db, year, record, saver);   // numbers drawn, one transaction
//
// A changed invoice is taken back whole (core's UnpostDocument: voucher, open items, VAT lines,
// bill record, stock) and written again under its TRANID and number; a failure leaves nothing.

// The first check that fails, as data: the message exactly as shown, the control that takes the
// focus, whether it carries the information icon, the title "Morvane" rather than the program
// title, and what the window does with its grids afterwards.
struct SalesRefusal {
    enum class Then { Nothing, ItemCellEntry, UnitCellEntry, FirstTab };
    QString message;
    QString focus;
    bool information = true;
    bool morvaneTitle = false;
    Then then = Then::Nothing;
    int row = 0; // the item row of a line refusal
};

// A refusal found inside a save's or delete's transaction: nothing was written.
class SalesRefused : public platform::UserError {
public:
    explicit SalesRefused(SalesRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const SalesRefusal &refusal() const { return refusal_; }

private:
    SalesRefusal refusal_;
};

// The refusal of a return of `amount` when invoice `invoiceNo` has only `left` to return.
SalesRefusal returnAboveInvoice(platform::Money amount, const QString &invoiceNo,
                                platform::Money left);

// An item grid row; `row` is its grid row (the stored SLNO).
struct SalesItemRow {
    int row = 0;
    QString code; // column 0
    QString name; // column 1
    QString unit; // column 2
    platform::Quantity qty;
    platform::Money rate, discount, amount, vatPercent;
    qint64 vatCode = 0; // column 7, the register's tax type
    QString lineText;   // column 10
    QString profitCentre;
    QString category; // hidden 16
    qint64 salesAccount = 0;
    qint64 taxNo = 0;
    qint64 product = 0;
};

// A row of the account grid (GrdAdd) or the additional charges (GrdAdditional).
struct SalesAccountRow {
    int row = 0;
    qint64 code = 0;
    QString name;
    QString narration;
    platform::Money debit, credit;
};

// A row of the category grid: its flag "T", caption, first and last item row.
struct SalesCategoryRow {
    bool inUse = false;
    QString caption;
    QString rowFrom; // as shown: an empty cell differs from 0
    int rowTo = 0;
};

// What every sales window gathers above its lines.
struct SalesDocumentHeader {
    int vrType = 0;
    // The loaded document, while one is open.
    bool editing = false;
    qint64 tranId = 0;
    QString loadedNo;
    qint64 loadedParty = 0;
    int invType = 0;

    QString number; // the number box; a new document draws its own
    QDate date;
    int mode = 1; // 0 cash, 1 credit
    qint64 customer = 0;
    QString customerName, address1, address2, address3;
    QString reference;
};

// The Save checks every sales header starts with, in order: a travel invoice (of the type
// `invoiceType`), the number, a credit document's customer.
std::optional<SalesRefusal> checkSalesHeaderStart(const SalesDocumentHeader &header,
                                                  int invoiceType);

struct SalesRecord : SalesDocumentHeader {
    QString referenceNo; // txtSalesBillNo: the order a sale was made from
    qint64 repId = 0;
    QString repName; // txtRepNameM
    QString remark1, remark2, remark3;
    QString selection;      // txtSelection: "Refund" or "Cancel" when the folder started a return
    platform::Money netQty; // lblNetQty
    platform::Money netTax; // lblNetTaxAmt

    std::vector<SalesItemRow> items;          // every item row, 1 .. Rows - 1
    std::vector<SalesAccountRow> accounts;    // GrdAdd rows
    std::vector<SalesAccountRow> charges;     // GrdAdditional rows
    std::vector<SalesCategoryRow> categories; // GrdCatagory rows 1 .. Rows - 1
    core::GatheredCells cells;                // what the window could not read, refused first

    // The remark: the three boxes trimmed, a blank between.
    QString remark() const;
};

// Who saves: the user, the working date, and the moment written into the category rows.
struct SalesSaver {
    qint64 uid = 0;
    QDate programDate;
    QDateTime now;
};

// The Save checks before the date, in order: travel invoice, number, customer, quantity, a
// return's bill number.
std::optional<SalesRefusal> checkSalesHeader(const SalesRecord &record);
// The Save checks after the date: a unit on every product row, a product, a sales account.
std::optional<SalesRefusal> checkSalesLines(const platform::Db &db, const SalesRecord &record);
// The checks on other users' rows, run again inside the save: a travel invoice or credit note
// (changed only from its folder), an invoice being changed with items standing against it, an
// order already made into a sale.
std::optional<SalesRefusal> checkStoredSales(const platform::Db &db, const core::YearContext &year,
                                             const SalesRecord &record);

struct SavedSales {
    qint64 tranId = 0;
    QString number;
    QString folderNo; // a return of a folder's bill: the folder it marked
};

// A new invoice draws TRANID and SALESVRNO first; then one transaction writes it (or, changed,
// takes back the stored version and writes it again). Refusals inside: SalesRefused.
SavedSales saveSalesInvoice(const platform::Db &db, const core::YearContext &year,
                            const SalesRecord &record, const SalesSaver &saver);
// An order's header and lines (TRANID and QUOTATIONNO for a new one), one transaction.
SavedSales saveSalesOrder(const platform::Db &db, const core::YearContext &year,
                          const SalesRecord &record, const SalesSaver &saver);

// A return (TRANID and SALESREVRNO for a new one), one transaction: header linked to the returned
// invoice (found by its number, then by its TRANID), lines, VAT lines and stock, the credit or cash
// posting, the account lines and charges; the invoice's bill records get the sum of its returns,
// and a credit return lowers the invoice's open item by its own amount. A changed return first
// gives back what its stored version took. A folder's bill marks the folder refunded or cancelled.
SavedSales saveSalesReturn(const platform::Db &db, const core::YearContext &year,
                           const SalesRecord &record, const SalesSaver &saver);

// The Delete refusals that read the database: a travel invoice or credit note, an invoice with an
// allocation or an item standing against it, an order made into a sale.
std::optional<SalesRefusal> checkSalesDelete(const platform::Db &db, const core::YearContext &year,
                                             int vrType, qint64 tranId, const QString &number);
// Deletes the loaded document (by its TRANID and the loaded number) with everything its save
// wrote, in one transaction; an invoice frees the order it was made from.
void deleteSalesDocument(const platform::Db &db, const core::YearContext &year, int vrType,
                         qint64 tranId, const QString &number);

} // namespace tarvik::trading::sales
