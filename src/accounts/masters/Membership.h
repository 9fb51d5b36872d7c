#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// Membership of a customer in an outside member organisation: the member row (QEL0222), its
// creditor lines (QEL0223), the customer's PRTYMEMORNOT and the set-up fee voucher.
//
//     if (auto refusal = checkMembership(entry, year)) ...   // customer, creditors, dates
//     saveMembership(db, year, entry);
//
// The save is one transaction: an earlier membership of the customer goes first (its rows, its
// fee voucher through DeleteVoucher and the voucher's open item), then PRTYMEMORNOT, the fee
// voucher of type 9 through PostingSession (a party line debiting the customer's control account
// "setUpFee" and a credit to the membership account 6 "MemberShipA/c", with a receivable item, so
// the balances and the customer's open items include the fee), the member row and its lines. The
// voucher keeps the member's earlier number, else draws one from "SALESVRNO" before the
// transaction opens; no fee, no voucher (VOUCHERNO 0).

// The customer as the membership form shows it.
struct MemberCustomer {
    qint64 prtycode = 0;
    QString userCode;
    QString name;
    qint64 naccode = 0;
    QString address1;
    qint64 acgrpcode = 0;
};
// From CQEL0002 when `companionCustomers`; nothing when the customer or its account is missing.
std::optional<MemberCustomer> readMemberCustomer(const platform::Db &db, qint64 prtycode,
                                                 bool companionCustomers);

struct CreditorLine {
    QString slno;       // column 0
    QString bank;       // column 1, the bank account's name
    QString number;     // column 2, the account number shown
    QString type;       // column 3, "OD" or "CARD"
    QString date;       // column 4, "dd/MMM/yyyy"
    QString amount;     // column 5
    qint64 naccode = 0; // column 6, the bank account; 0: the row is not stored
};

// What the form shows and saves: dates as "dd/MMM/yyyy", amounts as typed.
struct Membership {
    qint64 prtycode = 0;
    QString joiningDate;
    QString setupDate;
    QString setupFee;
    QString status = QStringLiteral("ACTIVE"); // "ACTIVE", "INACTIVE" or "CANCEL"
    QString cancelDate;
    QString refund = QStringLiteral("NO"); // "YES" or "NO"
    QString refundDate;
    QString refundAmount;
    QString due;
    qint64 voucherNo = 0;
    std::vector<CreditorLine> lines;
};

// The stored membership with its lines (bank name and user code in columns 1 and 2), in line
// order; nothing when the customer is no member.
std::optional<Membership> readMembership(const platform::Db &db, qint64 prtycode);
// The customer's membership rows (none for a customer not yet a member), read before them: a save
// writes only while they are unchanged (StoredCopy).
platform::StoredCopy membershipCopy(const platform::Db &db, qint64 prtycode);

// The refusals of a save, in order: "Please select the Cutsomer Name" (cmdCustomerName), "Please
// Enter the Creditor Details" (grdCreditor), then a date that is not one ("Invalid Date ", its
// box), a set-up date outside the year when a fee is booked ("Date should be within the Financial
// Year.") and an amount that is not a number ("Invalid Entry, Please Verify").
std::optional<RecordRefusal> checkMembership(const Membership &m, const core::YearContext &year);

// PRTYMEMORNOT of a status: 1 "ACTIVE", 0 "INACTIVE", 2 otherwise.
int memberFlag(const QString &status);

// Stores a checked membership; gives the fee voucher's number (0 without a fee).
qint64 saveMembership(const platform::Db &db, const core::YearContext &year, const Membership &m);

} // namespace tarvik::accounts::masters
