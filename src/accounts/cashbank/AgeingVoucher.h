#pragma once

#include "accounts/cashbank/CashVoucher.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// A customer's or supplier's receipt or payment of the receipts and payments window, as plain
// values: the side, the payment method, the party, the amount and the open items it settles.
//
//     AgeingVoucher v = ...;                       // gathered from the window
//     if (auto r = checkAllocationLimit(v)) ...;  // then checkBankDetails, checkVoucherBoxes
//     AgeingSaveResult s = saveAgeingVoucher(db, year, v, ctx);
//
// saveAgeingVoucher posts the method's voucher and allocates it in one transaction: a recalled
// voucher is first taken back whole (VoucherReversal), so nothing is allocated twice.

enum class AgeingSide { Receipt, Payment };
enum class PayMethod { None, Cash, Bank, Card };
enum class PartyKind { Other, Customer, Supplier };

inline constexpr int BankReceipt = 3;
inline constexpr int BankPayment = 4;
inline constexpr int CardReceipt = 50;
inline constexpr int CardPayment = 51;
// The control accounts of customers and suppliers with their groups.
inline constexpr qint64 CustomerControl = 2;
inline constexpr qint64 CustomerControlGroup = 21;
inline constexpr qint64 SupplierControl = 3;
inline constexpr qint64 SupplierControlGroup = 16;

PartyKind partyKindOf(const QString &accountKindPanel);
// Receipt side for 1, 3 and 50, payment side for 2, 4 and 51; nothing for other types.
std::optional<AgeingSide> sideOfType(int vrtype);
// The type of a method on a side (Cash 1/2, Bank 3/4, Card 50/51; None 0).
int typeOf(AgeingSide side, PayMethod method);
// NRECTNO, NBNKRECTNO, CREDITCARDNO; NPYMTNO, NBNKPYMTNO, CREDITPAYNO; "" for other types.
QString counterOfType(int vrtype);
// "Cash Receipts", "Bank Payments", ... ; "" for None.
QString tabCaption(AgeingSide side, PayMethod method);
// "Current Balance : 300.00 [Dr] " from a party's debit and credit totals.
QString balanceLabel(platform::Money debit, platform::Money credit);

// One row of an open-item grid, columns 0 to 9 as the window holds them.
struct AgeingGridRow {
    QString invNo;   // 0
    QString invDate; // 1, "dd/MMM/yyyy"
    QString ordNo;   // 2
    QString ref;     // 3
    QString net;     // 4
    QString balance; // 5
    QString alloc;   // 6: the amount allocated, "" when none
    QString yearId;  // 7
    QString vrType;  // 8
    QString tranId;  // 9: receipt grid the document's TRANID, payment grid the item's AGAINST
};

// The open items a side offers a party, in the order the grid shows them. A folder number
// restricts the customer's items to those assigned to the folder.
std::vector<AgeingGridRow> openItems(const platform::Db &db, AgeingSide side, PartyKind kind,
                                     qint64 prtycode, const QString &folderNo = {});

// The bank details of the window (bank postings read them; the save checks them).
struct BankDetails {
    QString bank;       // txtBank
    QString ctrlId;     // BnkBankCtrlId: the bank's clearing account
    QString grpId;      // BnkBankGrpId
    QString naccode;    // txtBankNaCCode
    int method = 0;     // cmbPAYMTH index: 0 Cheque, 1 Bacs, 2 Bank Transfer, 3 Others
    QString chequeNo;   // txtChqNo
    QString chequeDate; // dtpChkDate
    QString drawnBank;  // txtDrnBank
    QString ncRef;      // txtNCRef
    QString ncDate;     // dtpNCDate
};

struct AgeingVoucher {
    int vrtype = 0; // txtVrType
    PayMethod method = PayMethod::None;
    PartyKind kind = PartyKind::Other;
    bool recalled = false; // txtFind "T"
    QString number;        // txtVouNo / txtVNoPay
    QDate date;
    QString ref;
    QString currency;
    QString accountCode; // txtAcCode / txtAcCodePay
    QString name;        // TxtName / txtNamePay
    QString prtycode;    // txtCustID / txtCustIDPay
    QString amount;      // txtAmount / txtAmountPay
    QString billsTotal;  // txtBillsTotal / txtGtPay
    QString folderNo;    // the folder the window works for ("" none)
    QString cardDate;    // the card dialog's date, for the folder history of a card
    BankDetails bankDetails;
    std::vector<AgeingGridRow> rows;

    AgeingSide side() const { return sideOfType(vrtype).value_or(AgeingSide::Receipt); }
    // The type the allocation rows and own items carry: from the method, not txtVrType.
    int allocationType() const { return typeOf(side(), method); }
};

// The sum of column 6 over the rows.
platform::Money allocatedTotal(const std::vector<AgeingGridRow> &rows);

// The save's checks; each returns the first refusal (message, the control that takes the
// focus) or nothing.
// Allocated more than the amount: "You cannot allocate more than receipt" / "... payment".
std::optional<Refusal> checkAllocationLimit(const AgeingVoucher &v);
// True when the save must ask "Do you want to save unallocated receipts?" / "... payments?".
bool leavesUnallocated(const AgeingVoucher &v);
QString unallocatedQuestion(AgeingSide side);
// The bank details, in order (only for the bank method).
std::optional<Refusal> checkBankDetails(const AgeingVoucher &v);
// Number, name, party and amount of the side, by the type's rules.
struct BoxRefusal {
    Refusal refusal;
    QString counter; // shown in the empty number box before the focus goes there
};
std::optional<BoxRefusal> checkVoucherBoxes(const AgeingVoucher &v);

// What the save did.
struct AgeingSaveResult {
    bool posted = false; // false: the method's posting wrote nothing (and nothing else was written)
    qint64 vrno = 0;
};

// The card store and the bank posting plug in here; the save calls the one of the voucher's
// method inside its transaction, after the reversal of a recalled voucher, and before the
// allocation. A poster returns false when it writes nothing.
struct AgeingPosters {
    std::function<bool(const platform::Db &, const core::YearContext &, AgeingVoucher &,
                       qint64 &paydoc)>
        bank;
    std::function<bool(const platform::Db &, const core::YearContext &, AgeingVoucher &)> card;
    static AgeingPosters &instance();
};

// The run-time values the save writes besides the voucher.
struct AgeingContext {
    qint64 userId = 0; // the folder history's user
};

// Posts and allocates in one transaction: a new cash voucher takes its number from NRECTNO or
// NPYMTNO before the transaction; a recalled one is reversed and posted again under its number.
// Throws UserError (nothing written) when the database refuses.
AgeingSaveResult saveAgeingVoucher(const platform::Db &db, const core::YearContext &year,
                                   AgeingVoucher v, const AgeingContext &ctx);

// VRNAME of a voucher type in QEL1000 ("" when none).
QString voucherTypeName(const platform::Db &db, int vrtype);

} // namespace tarvik::accounts::cashbank
