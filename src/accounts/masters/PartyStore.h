#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// Customers and suppliers: the party row (QEL0002) with its terms (QEL0002CUST or QEL0002SUPP),
// a supplier's commission rows (QEL0002TYPE), its two balance rows (QEL0022) and its control
// account's rows (ControlAccount.h). The party record, the wizard and the multiple master write
// parties only through here.
//
//   PartyEntry e = ...;                                        // gathered by the window
//   if (auto refusal = checkParty(db, e, {})) ...              // the first refusal, as data
//   qint64 code = addParty(db, year, e, uid, today);           // or updateParty(db, year, code,
//   ...)
//
// The control account of the party's group is found first: a group without one refuses the save
// (UserError NoControlAccountMessage) before anything is written, counters included. An add then
// draws PRTYCODENO and AUTOCUST / AUTOSUPP in their own short steps and writes every row in one
// transaction. A change updates the party and its rows in place in one transaction (its
// membership state is kept), removes its opening voucher (type 20) with the core's DeleteVoucher,
// and rewrites its running row; the control account's rows move by the change of the opening.

enum class PartyKind { Customer = 0, Supplier = 1 };

// One address set of the record form (business, or postal).
struct AddressSet {
    QString line1, line2, line3, city; // line 3 is stored as typed, the others trimmed
    QString area;
    QString postal;
    QString country;
};

// A customer's terms as the boxes hold them; mode is the payment-terms index, -1 for none.
struct CustomerTerms {
    int mode = -1;
    QString ccOnly, days, creditLimit, currentDebt, directDebit, stopIfExceeded;
    QString walkIn, ibankHandoff, atol, discount, statements, purchaseOrder, costCentre;
    QString startYear, charge1, charge2, charge3, rebate, consolidated;
};

// A supplier's terms as the boxes hold them; paymentTerm is the list index, -1 for none.
struct SupplierTerms {
    QString atolNo, agentAtol, agencyNo, iataCode, commUbTax, commYqTax, dinersCode;
    QString preferred, acDocument, selfBilling = QStringLiteral("No");
    int paymentTerm = -1;
    QString fullFare, payGross, depositPercent, deposit, balanceDueTo, balanceDueFrom;
    QString defaultNominal, daysCredit;
};

// One row of the commission grid: the product type's name, the percent, what it is taken on
// ("", "Purchase", "Gross", "Sales") and the product code. A row without a type is not stored.
struct CommissionRow {
    QString type;
    QString commission;
    QString on;
    QString productCode;
    bool operator==(const CommissionRow &) const = default;
};

// What the record form holds for a party.
struct PartyEntry {
    PartyKind kind = PartyKind::Customer;
    QString code; // PRTYUSRCODE
    QString name, alias;
    QString groupCode; // txtAccountCode: the group whose control account the party is tied to
    AddressSet business, postal;
    QString areaCode;
    QString activeAddress = QStringLiteral("Business Address");
    QString phone, phoneHome, phoneMobile, phonePersonal;
    QString email, emailPersonal, emailOther;
    QString fax, licence1, licence2, itNo, vatNo, memo;
    QString debit, credit; // the opening balance as typed ("" = 0)
    CustomerTerms customer;
    SupplierTerms supplier;
    std::vector<CommissionRow> commissions;
};

// A stored party as the record form shows it.
struct Party {
    qint64 code = 0; // PRTYCODE
    PartyEntry entry;
    qint64 control = 0;
    QString groupName;
    int memberState = 0; // PRTYMEMORNOT
    QDate lastUpdate;
    qint64 uid = 0;
    qint64 openingVoucher = 0; // VRNO of its opening voucher (type 20) found at the year start
};

// The party `code` with its terms, commission rows and year-start amounts ("0.00" text, "" when
// not above 0); none when there is no such party.
std::optional<Party> readParty(const platform::Db &db, const core::YearContext &year, qint64 code);

// The stored rows the party record shows (the party, its terms and commission rows, its opening
// row), read before readParty: a change is saved only while they are unchanged (StoredCopy).
platform::StoredCopy partyCopy(const platform::Db &db, const core::YearContext &year, qint64 code);

// The opening voucher (type 20 at the year start) that holds this party's line; 0 for none.
qint64 openingVoucherOf(const platform::Db &db, const core::YearContext &year, qint64 party);

// The checks of Finish after the rights, in order: name, code, group, the three mail boxes, the
// user code (shared by customers and suppliers; the companion's table for customers while
// companionCustomers is set), then the opening amounts. `self` is the party being changed.
std::optional<RecordRefusal> checkParty(const platform::Db &db, const PartyEntry &e,
                                        std::optional<qint64> self,
                                        bool companionCustomers = false);

// Adds a checked party and gives its PRTYCODE. Throws UserError. The wizard adds a party
// without the terms rows (withTerms false): it has none until the record form edits it.
qint64 addParty(const platform::Db &db, const core::YearContext &year, const PartyEntry &e,
                qint64 uid, const QDate &today, bool withTerms = true);

// The multiple master's party: the core columns only (the name again as alias), tied to the
// given control account, with its two balance rows and the control account's rows rewritten.
// Runs inside the caller's transaction under a PRTYCODE the caller drew.
struct QuickParty {
    PartyKind kind = PartyKind::Customer;
    QString code;
    QString name;
    platform::Money debit, credit;
    qint64 control = 0;
};
void insertQuickParty(const platform::Db &db, const core::YearContext &year, qint64 prtyCode,
                      const QuickParty &p, qint64 uid, const QDate &updated);

// Stores a checked change of the party `code`. Throws UserError for a party that is gone.
void updateParty(const platform::Db &db, const core::YearContext &year, qint64 code,
                 const PartyEntry &e, qint64 uid, const QDate &today);

// The code proposed for the next party under automatic codes: AUTOCUST or AUTOSUPP + 1.
qint64 proposedPartyCode(const platform::Db &db, const core::YearContext &year, PartyKind kind);

// The folder's address box from the party's boxes: the active set's first line as typed, then
// each further non-blank line, city, postal code, phone, mail and fax, joined by CR LF.
QString folderAddress(const PartyEntry &e);

// The fixed group of each kind: 21 customers, 16 suppliers.
qint64 partyGroup(PartyKind kind);

} // namespace tarvik::accounts::masters
