#pragma once

#include "core/session/AmountField.h"
#include "core/session/Rights.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/common/AccountGrid.h"
#include "travel/supplier/OpenOrders.h"
#include "travel/supplier/SupplierBillModel.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// Saving, loading and deleting a supplier bill (12) or return (13) of the folder purchase orders.
// The window gathers its boxes and grids into a SupplierBillRecord:
//
//   if (auto r = checkSupplierBill(db, year, record, user)) ...   // first refusal, as data
//   if (priceDifferenceFound(record)) ... ask, set postPriceDifferences
//   SavedSupplierBill s = saveSupplierBill(db, year, record, saver);  // one transaction
//
// A new document draws TRANID, BATCHNOINV and its voucher number before the transaction and
// stores the number it drew. A stored one is taken back whole (voucher, open items, VAT lines,
// bill record, stock, price-difference rows, the orders it took in every year) and written again
// under its TRANID and number. The orders it bills are marked 'IR' in their own year; an order
// another bill took meanwhile refuses the save. A failure leaves nothing.

inline constexpr int SupplierBillType = 12;
inline constexpr int SupplierReturnType = 13;
inline constexpr int SupplierCashPaymentType = 2; // settles a cash bill or return at once

struct SupplierBillRefusal {
    enum class Then { Nothing, UnitCell, FirstTab, ItemEntry };
    QString message; // empty: the save ends silently (nothing picked)
    QString focus;   // the control that takes the focus
    bool information = true;
    Then then = Then::Nothing;
    int row = 0; // the item row of a row refusal
};

class SupplierBillRefused : public platform::UserError {
public:
    explicit SupplierBillRefused(SupplierBillRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const SupplierBillRefusal &refusal() const { return refusal_; }

private:
    SupplierBillRefusal refusal_;
};

// An item row of GrdTrans, its cells parsed once; `link` is the order line it bills.
struct SupplierBillLine {
    int row = 0;
    QString code, description, unit;
    bool qtyGiven = false, rateGiven = false, amountGiven = false;
    platform::Quantity qty;
    platform::Money rate, amount, total, vatPercent, taxPercent;
    qint64 vatCode = 0, taxNo = 0;
    QString lineText, profitCentre;
    qint64 product = 0;
    OrderLink link;
    // Written when the code, description, unit, quantity, rate, amount and product are filled.
    bool written() const;
};

// A row of GrdAdd or GrdAdditional: an empty cell stays none.
using BillAccountRow = trading::common::AccountLine;

struct SupplierBillRecord {
    BillKind kind = BillKind::Invoice;
    bool loaded = false; // TranFind "T"
    qint64 tranId = 0;   // a stored document's
    qint64 voucherNo = 0;

    QString billNo;                               // TxtINVNO
    std::optional<QDate> date, billDate;          // none: the box was empty; invalid: no date
    std::optional<platform::Money> invoiceAmount; // txtInvAmt; none when empty
    platform::Money typedNet, typedTax;           // txtInvAmtA, txtTaxAmt
    platform::Money grandTotal;                   // lblGGrandTotal
    platform::Money accountTotal;                 // lblGtTotal
    platform::Money netVat;                       // lblNetVat
    platform::Money balance;                      // txtBalAmt
    bool hasQuantity = false;                     // lblGtQty not empty
    int mode = 1;                                 // 0 cash, 1 credit, -1 none chosen
    qint64 supplier = 0;
    QString supplierName, address1, address2, address3;
    QString reference;
    platform::Money freight;
    QString desc1, desc2, desc3, descH;
    QString projectId, projectName;
    QString searchBy, orderId; // cmbSearchBy, txtPOrderId
    bool postPriceDifferences = false;

    std::vector<SupplierBillLine> lines;
    std::vector<BillAccountRow> accounts; // GrdAdd
    std::vector<BillAccountRow> extras;   // GrdAdditional
    core::GatheredCells cells;            // what could not be read, refused first

    int vrType() const { return int(kind); }
    // The narration of the creditor or cash line: the three boxes, a blank between, trimmed.
    QString narration() const;
    // The profit centre of the first item row, which the whole voucher carries.
    QString profitCentre() const;
};

// The item, account and extra rows of the model as a record's rows.
void gatherRows(const SupplierBillModel &model, SupplierBillRecord &record);

// The Save checks in order: rights ("08.03.02" new, "08.03.03" stored; "No Edit" refuses), the
// pick, the allocation of a stored document, a to k, the GRNI account of a new document and an
// earlier document of the same supplier, kind and number. Nothing is written.
std::optional<SupplierBillRefusal> checkSupplierBill(const platform::Db &db,
                                                     const core::YearContext &year,
                                                     const SupplierBillRecord &record,
                                                     const core::RightHolder &user);

// Whether a row's billed total differs from its order line's: the save then asks
// "Price difference between PO and Supplier invoice - Do you want to post".
bool priceDifferenceFound(const SupplierBillRecord &record);

struct SupplierBillSaver {
    qint64 uid = 0;
    QDateTime now;
};

struct SavedSupplierBill {
    qint64 tranId = 0;
    qint64 voucherNo = 0;
};

// Checks the document (without rights: the window asked them), then writes it in one transaction.
SavedSupplierBill saveSupplierBill(const platform::Db &db, const core::YearContext &year,
                                   const SupplierBillRecord &record,
                                   const SupplierBillSaver &saver);

// A stored document as the window shows it again.
struct StoredSupplierBill {
    SupplierBillRecord record; // header values and rows (lines linked to their order lines)
    QString type;              // cmbType: Type, "Invoice" when empty
    QString searchBy;          // "PO" when empty
    QString desc1, desc2, desc3;
    std::vector<OrderLine> items; // as the grid shows them, in SLNO order
    std::optional<NominalAccount> purchaseAccount;
    QDate lastUpdate;
    qint64 uid = 0;
};

// The document of that TRANID and kind in the year; none when it is not stored or has no line
// whose product exists. Each line is paired with a distinct order line of the same product among
// the orders it took (every year), read in one statement.
std::optional<StoredSupplierBill> loadSupplierBill(const platform::Db &db,
                                                   const core::YearContext &year, qint64 tranId,
                                                   BillKind kind);

// The stored document into the window's grids: the item rows with their order links, the extra
// account rows, then the totals and the account grid.
void loadStoredBill(SupplierBillModel &model, const platform::Db &db,
                    const StoredSupplierBill &bill);

// "Permission Denied!" when the user lacks the right or holds it as "No Edit"; none otherwise.
std::optional<QString> rightsRefusal(const core::RightHolder &user, const QString &moduleId);

// "Last Modified : dd/MMM/yyyy" and "User Name     : " + the user's name (empty when unknown).
struct LastModified {
    QString date, user;
};
LastModified ShowLastModified(const platform::Db &system, const StoredSupplierBill &bill);

// The documents of the year with this supplier bill number from this supplier, of these kinds.
struct SameNumberBill {
    qint64 tranId = 0;
    int vrType = 0;
    QString billNo;
    QDate date;
    platform::Money amount;
};
std::vector<SameNumberBill> sameNumberBills(const platform::Db &db, const core::YearContext &year,
                                            qint64 supplier, const QString &billNo,
                                            std::vector<int> kinds);

// What the bill-number box does after it lost the focus on a new document: the message to show
// (empty: none), then load `load` when above 0, or list `pick` in the same-number picker when it
// holds two or more.
struct BillNumberCheck {
    QString message;
    qint64 load = 0;
    std::vector<SameNumberBill> pick;
    bool clearFirst = false; // a return found: the form is cleared before the load
};
BillNumberCheck checkBillNumber(const platform::Db &db, const core::YearContext &year,
                                BillKind kind, qint64 supplier, const QString &billNo);

// Refuses the delete of a document a payment was allocated against ("Can not Delete. Invoice
// already paid."); the document's own settling item does not count.
std::optional<QString> deleteRefusal(const platform::Db &db, const core::YearContext &year,
                                     BillKind kind, qint64 voucherNo);

// Deletes the stored document of that TRANID and kind in one transaction: header, lines, extra
// rows, bill record, voucher, open items, VAT lines of its supplier, stock; its orders back to
// 'GR' in every year; its price-difference rows gone from every folder it billed. A payment
// allocated against it refuses (SupplierBillRefused); a document no longer stored does nothing.
void deleteSupplierBill(const platform::Db &db, const core::YearContext &year, qint64 tranId,
                        BillKind kind);

} // namespace tarvik::travel::supplier
