#pragma once

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/PostingSession.h"
#include "platform/Money.h"
#include "trading/common/ReturnLimits.h"
#include "trading/purchase/PurchaseDocumentStore.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::trading::purchase {

// The voucher of a saved purchase invoice or return, from the saved document and never from the
// window: every account-grid row on its own side, numbered 1, 2, ...; the grid's balance on the
// creditors account 3 (credit, beside the supplier's line numbered 1) or the cash account 1 (cash),
// numbered 2; and the supplier's open items. An invoice is credited to the supplier, a return
// debited.

inline constexpr int InvoiceType = 12;
inline constexpr int ReturnType = 13;
inline constexpr int OrderType = 15;
inline constexpr int CashReceiptType = 1; // settles a cash return
inline constexpr int CashPaymentType = 2; // settles a cash invoice
inline constexpr qint64 CashAccount = 1;
inline constexpr qint64 CreditorsAccount = 3;

// What the supplier is owed by an invoice (debits less credits of the grid's posted rows) or gives
// back by a return (credits less debits); none when that is not above 0.
std::optional<platform::Money> purchaseVoucherAmount(const PurchaseRecord &record);

struct PurchaseVoucherNumbers {
    qint64 voucherNo = 0;         // an invoice's BSLNO, a return's number
    QString supplierBillNo;       // SUPINVNO of the items
    platform::Money amount;       // purchaseVoucherAmount
    platform::Money settled;      // what a loaded credit invoice's item had been settled by
    qint64 returnedInvoiceNo = 0; // the voucher number of the invoice a return gives back
    QString yearId;
    bool cashInvoiceItems = true;
};

// Adds the voucher's lines and open items to the session (the caller posts it).
void PostPurchaseVoucher(core::PostingSession &session, const PurchaseRecord &record,
                         const PurchaseVoucherNumbers &numbers);

// What a stored invoice of that type had settled and had returned against it, read from its open
// item and bill record before the lifecycle takes them back, so a change keeps both; nothing for a
// cash invoice's settlement.
struct StoredSettlement {
    platform::Money settled;  // its item's balance less its amount (a credit invoice)
    platform::Money returned; // RETURNAMT of its bill record
};
StoredSettlement storedSettlement(const platform::Db &db, const core::YearContext &year, int vrType,
                                  qint64 voucherNo, qint64 tranId, bool credit);

// What an invoice or return of either purchase store (the purchase window's and the manual one's)
// tells the document lifecycle beyond its tables.
struct PurchaseVoucherKeys {
    bool loaded = false; // a stored document is changed
    qint64 supplier = 0;
    QDate date;
    int vrType = 0;
    int invoiceType = 0; // the store's invoice type: 12, or 56 for a manual purchase
    QString reference;
    QString profitCentre;
    qint64 tranId = 0;
    qint64 voucherNo = 0;         // an invoice's BSLNO, a return's number
    qint64 returnedInvoiceNo = 0; // the voucher number of the invoice a return gives back
};

// The keys of either store's record (PurchaseRecord, ManualPurchaseRecord).
template <typename Record>
PurchaseVoucherKeys purchaseVoucherKeys(const Record &r, int invoiceType, qint64 tranId,
                                        qint64 voucherNo, qint64 returnedInvoiceNo) {
    return {.loaded = r.loaded,
            .supplier = r.supplier,
            .date = *r.date,
            .vrType = r.vrType,
            .invoiceType = invoiceType,
            .reference = r.reference,
            .profitCentre = r.profitCentre(),
            .tranId = tranId,
            .voucherNo = voucherNo,
            .returnedInvoiceNo = returnedInvoiceNo};
}

// Whether a return (stored under `returns`, cash or credit) or a payment allocated to it stands
// against the invoice of that type, TRANID and voucher number: an item of the supplier's ledger
// against it that is neither its own nor the settling payment of a cash invoice.
bool returnOrPaymentStandsAgainst(const platform::Db &db, const core::YearContext &year,
                                  const common::ReturnTables &returns, int invoiceType,
                                  qint64 tranId, qint64 voucherNo);

// Sets up `s` for the document: the supplier and the invoice a return gives back locked, the
// voucher header; for an invoice, refused under the locks (PurchaseRefused) when another document
// of its kind holds its voucher number or, for a stored one, when a return (under `returns`) or an
// allocated payment stands against it; what the stored version had settled and had returned
// against it read into `before` before the lifecycle takes it back. `before` must outlive the save.
void setUpPurchaseVoucher(core::DocumentSave &s, const core::YearContext &year,
                          const PurchaseVoucherKeys &keys, const common::ReturnTables &returns,
                          StoredSettlement &before);

} // namespace tarvik::trading::purchase
