#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// Bank accounts: a nominal account of kind 'B' (QEL0011, written through NominalAccounts.h with
// HARDCODE 'T', CTRLACC 'F', NATYPE 'B') with its two balance rows (QEL0014) and one row of bank
// details (QEL0020). The party record's bank mode, the wizard and the multiple master write banks
// only through here.
//
//   BankEntry e = ...;                                   // gathered by the window
//   if (auto refusal = checkBankAccount(db, e)) ...      // the first refusal, as data
//   qint64 code = addBankAccount(db, year, e, uid, today);   // or updateBankAccount
//
// An add draws NACCODENO and AUTOBANK in their own short steps, then writes the account row, its
// balance rows (the opening, 0/0 from the record form) and its details in one transaction. A
// change updates the account row in place (BALPAL, BLOCKED and CRNCYCODE kept), writes the
// opening row, rewrites the running row from the lines and updates the details row, or adds a
// complete one when the account had none, all in one transaction.

struct BankEntry {
    qint64 recordCode = 0; // the account shown (NACCODE) when editing
    bool editing = false;
    QString code; // NACCUSRCODE, digits
    QString name;
    QString groupCode;
    QString address1, address2, address3, address4, area, phone, email, fax, postal, country;
    QString emailPersonal, emailOther; // kept hidden in bank mode, checked all the same
    QString sortCode, accountNo, minBalance;
    QString receivedName, receivedAccount; // " Chq. Received": name and NACCODE
    QString paidName, paidAccount;         // " Chq. Paid": name and NACCODE
    QString bankName, accountName, iban, swift;
    QString debit, credit; // the opening row as loaded ("" = 0)
};

struct BankAccount {
    qint64 code = 0;
    BankEntry entry;
    QString groupName;
    bool hasDetails = false; // a QEL0020 row exists
    QDate lastUpdate;
    qint64 uid = 0;
};

// The bank account `code` with its details (empty when it has no QEL0020 row), the names of its
// cheque accounts and its opening row ("0.00" text, "" when not above 0).
std::optional<BankAccount> readBankAccount(const platform::Db &db, const core::YearContext &year,
                                           qint64 code);

// The stored rows the bank record shows (the account, its details, its opening row), read before
// readBankAccount: a change is saved only while they are unchanged (StoredCopy).
platform::StoredCopy bankAccountCopy(const platform::Db &db, const core::YearContext &year,
                                     qint64 code);

// The checks of Finish after the rights, in order: name, code, group, the cheques-received and
// cheques-paid accounts, the three mail boxes, the account number (blanks count as text), the user
// code (shared by every nominal account), then the amounts.
std::optional<RecordRefusal> checkBankAccount(const platform::Db &db, const BankEntry &e);

// Adds a checked bank account and gives its NACCODE. Throws UserError.
qint64 addBankAccount(const platform::Db &db, const core::YearContext &year, const BankEntry &e,
                      qint64 uid, const QDate &today);
// Stores a checked change of the bank account e.recordCode. Throws UserError for an account that
// is gone or is no bank account.
void updateBankAccount(const platform::Db &db, const core::YearContext &year, const BankEntry &e,
                       qint64 uid, const QDate &today);

// The code proposed for the next bank under automatic codes: the "AUTOBANK" counter + 1.
qint64 proposedBankCode(const platform::Db &db, const core::YearContext &year);

// The cheque-account pick: accounts of group 20 that are no control accounts, without the cash
// account and the bank `self`; name, user code, group, NACCODE. Bind `self` as its one value.
inline const QString ChequeAccountPickSql = QStringLiteral(
    "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE FROM QEL0011 "
    "INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE WHERE QEL0011.NACCODE <> 1 AND "
    "QEL0011.NACCODE <> ? AND QEL0011.CTRLACC = 'F' AND QEL0010.ACGRPCODE = 20");
inline const QString ChequeAccountPickHeading =
    QStringLiteral("<Nominal A/c                                                            |<Code "
                   "                         |");

} // namespace tarvik::accounts::masters
