#pragma once

#include "core/posting/PostingSession.h"
#include "platform/Money.h"
#include "trading/purchase/PurchaseDocumentStore.h"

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

} // namespace tarvik::trading::purchase
