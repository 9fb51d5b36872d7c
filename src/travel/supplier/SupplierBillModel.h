#pragma once

#include "core/grid/STDGRID.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "travel/supplier/BillSettings.h"
#include "travel/supplier/OpenOrders.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// The supplier bill window without widgets: the document kind, the header values an order load
// sets, the item grid GrdTrans with one OrderLink per row, the extra account rows GrdAdditional
// and the account grid GrdAdd built from them. The window (forms/FPurchFolder) shows the grids and
// boxes; a test drives the same calls alone.
//
//     SupplierBillModel bill(BillSettings::read(db));
//     bill.ClearPurchaseForm();
//     bill.loadOrders(db, pickOpenOrders(db, year, supplier, kind, search, entry));
//     bill.GrdTrans.setGrd(1, ItemCol::Qty, "2.00");
//     bill.CalCulateTotalPurchase();          // amounts, totals and the account grid, no query

// Columns of the item grid.
namespace ItemCol {
enum : int {
    Code = 0,
    Description = 1,
    Unit = 2,
    Qty = 3,
    Rate = 4,
    Amount = 5,
    VatCode = 6,
    Total = 7,
    Vat = 8,
    LineText = 9,
    VatRate = 10, // hidden: the rate the VAT total takes
    TaxNo = 11,   // hidden: the tax code the VAT rows take
    ProfitCentre = 12,
    PurchaseAccount = 13,
    Product = 14, // the last column: PMCODE
    Count = 15,
};
}

// Columns of GrdAdditional and GrdAdd.
namespace AccountCol {
enum : int { Code = 0, Name = 1, Narration = 2, Debit = 3, Credit = 4 };
}

// Where an item row came from: the order line it bills, in its own year.
struct OrderLink {
    qint64 orderTranId = 0;
    QString yearId;
    QString folderNo;
    platform::Money orderTotal; // the order line's AMT + VAT, as the row showed it at load
    platform::Money orderNet;   // the order line's AMT: what the GRNI row clears
    int orderLine = 0;          // the order line's SLNO
    bool fromOrder() const { return orderTranId > 0; }
};

// The header values an order load writes (the window's boxes show them).
struct BillHeader {
    QString reference;             // txtRef
    QString postingDate;           // DtpDate, "dd/MMM/yyyy"
    qint64 supplier = 0;           // txtSuppId
    platform::Money invoiceAmount; // txtInvAmt as loaded (INVAMTPUR), before the totals run
    platform::Money freight;       // txtFright
};

// The footer texts of one totals run.
struct BillTotals {
    QString lblTotal, lblGtQty, lblGtVAT, lblGtTotal, lblGtCrr, lblNetVat, txtInvAmt;
    platform::Money amount, vat, grand;
    platform::Quantity qty;
};

// A product as the product list's pick writes it into a row.
struct ProductRow {
    qint64 code = 0;
    QString userCode, name;
    qint64 taxNo = 0;
    platform::Money taxRate, purchaseRate;
};

// The voucher the account grid gives, as the posting writes it: the grid's rows and the creditor
// (or cash) line of the grand total.
struct VoucherSides {
    platform::Money debits, credits;
};

class SupplierBillModel {
public:
    explicit SupplierBillModel(BillSettings settings = {});
    SupplierBillModel(const SupplierBillModel &) = delete;
    SupplierBillModel &operator=(const SupplierBillModel &) = delete;

    BillKind kind = BillKind::Invoice;
    BillSettings settings;
    BillHeader header;
    core::STDGRID GrdTrans;
    core::STDGRID GrdAdditional;
    core::STDGRID GrdAdd;
    int mNextOrderRow = 1;
    int mCurrentRow = 1;
    int mNextExtraRow = 1;
    bool mFormEmpty = true;

    // The link of an item row (none for a row typed by hand or out of range).
    OrderLink link(int row) const;
    void setLink(int row, const OrderLink &link);

    // The empty document: item grid of 15 columns and 12 rows, no links, no extra rows, no totals.
    void ClearPurchaseForm();
    // The item grid emptied for a new pick (rows typed by hand go too); the next order line goes
    // to row 1.
    void clearItems();
    // A pick: the grid cleared, then each order's lines appended.
    void loadOrders(const platform::Db &db, const std::vector<OpenOrder> &orders);
    // One order's lines appended from mNextOrderRow on; the header takes the order's values.
    void appendOrder(const platform::Db &db, const OpenOrder &order);
    // The product list's pick into row `row`.
    void FillProductRow(const platform::Db &db, int row, const ProductRow &product);

    // Line amounts, totals and, from memory, the account grid.
    void CalCulateTotalPurchase();
    const BillTotals &totals() const { return totals_; }
    // The rows of GrdAdd; see the layout in the .cpp.
    void BuildAccountGrid();
    // After "^" or a deleted extra row: the grand total and the invoice amount show the account
    // grid's |credits - debits| until the next totals run replaces them.
    void showAccountGridDifference();

    // "^": the extra row replaces the GrdAdditional row of the same code, or is added; the grids
    // and totals follow. Nothing is added for code 0, but the grids are built again.
    struct ExtraAccount {
        qint64 code = 0;
        QString name, narration, debit, credit;
    };
    void addExtraAccount(const ExtraAccount &row);
    // Delete on GrdAdd row `row`: an extra row goes from both grids (true); a GRNI, difference or
    // VAT row cannot go (false).
    bool removeExtraAccount(int addRow);
    // Whether Delete on GrdAdd row `row` has anything to ask about (its code is not 0).
    bool accountRowHasCode(int addRow) const;

    VoucherSides voucherSides() const;

private:
    void syncLinks();
    void appendAccountRow(const QString &code, const QString &name, platform::Money value);
    int docSign() const { return kind == BillKind::Invoice ? 1 : -1; }

    std::vector<OrderLink> links_; // by grid row; [0] belongs to the heading
    BillTotals totals_;
    // Of the last totals run: per item row the net amount it bills (0 when the row does not
    // count), and the VAT of each tax code.
    std::vector<platform::Money> billedNet_;
    std::map<qint64, platform::Money> vatByCode_; // per tax code, rounded once from its lines
    int nextAccountRow_ = 1;
};

// The item grid's heading.
QString itemGridFormat();
// The accounts an extra row may go to (groups 12 and 15), as the pick list shows them.
QString extraAccountListSql();
// "Doc. No.": the number the kind's series hands out next, without taking it; "" without a row.
QString nextDocumentNumber(const platform::Db &db, const core::YearContext &year, BillKind kind);
// The product list's pick: the product's codes, tax and its own unit's purchase rate, when it has
// a running stock row of the year; none otherwise.
std::optional<ProductRow> readProductRow(const platform::Db &db, const core::YearContext &year,
                                         qint64 productCode);

} // namespace tarvik::travel::supplier
