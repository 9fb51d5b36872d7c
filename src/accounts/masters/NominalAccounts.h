#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// Nominal accounts (QEL0011) with their opening balance in the balance rows (QEL0014): the one
// writer that the nominal record, the bank save, the wizard and the multiple master share.
//
//   NominalEntry e = ...;                                 // gathered by the window
//   if (auto refusal = checkNominalAccount(db, e)) ...    // the first refusal, as data
//   qint64 code = addNominalAccount(db, year, e, uid, today);   // or updateNominalAccount
//
// A new account takes its key from "NACCODENO" before the transaction opens; the account row,
// its year-start and year-end rows and the advance of its automatic-code counter are written in
// one transaction. A change updates the row in place (columns the window does not show are kept)
// and rewrites the opening and running rows in one transaction. The system's accounts are never
// changed here: a hard-coded, bank or control account is refused, except that the cash account
// (NACCODE 1) takes a new opening balance while its row stays as stored.

inline constexpr qint64 CashAccount = 1;

struct NominalAccount {
    qint64 code = 0; // NACCODE
    QString userCode;
    QString name;
    qint64 group = 0;
    QString groupName;
    bool hardCode = false;
    bool control = false;
    QString type; // NATYPE
    bool balanceSheet = false;
    bool blocked = false;
    QString currency;
    QDate lastUpdate;
    qint64 uid = 0;
    // The opening balance as the window shows it: the year-start row, or for a control account
    // its parties' opening sums netted to one side (the other box empty).
    QString debitText;
    QString creditText;

    // Finish may save it: an ordinary account, or the cash account's opening balance.
    bool savable() const { return code == CashAccount || (!hardCode && !control && type != "B"); }
};

std::optional<NominalAccount> readNominalAccount(const platform::Db &db,
                                                 const core::YearContext &year, qint64 code);

// The stored rows the nominal record shows (the account and its opening row), read before
// readNominalAccount: a change is saved only while they are unchanged (StoredCopy).
platform::StoredCopy nominalAccountCopy(const platform::Db &db, const core::YearContext &year,
                                        qint64 code);

// What the nominal record holds when Finish is pressed.
struct NominalEntry {
    qint64 recordCode = 0; // the account shown (vnRecordCode) when editing
    bool editing = false;
    QString name;              // txtName
    QString code;              // TxtCode, digits
    QString groupCode;         // txtAccountCode
    bool balanceSheet = false; // "B/S" chosen; else profit and loss
    bool blocked = false;      // "Yes" chosen
    QString currency;
    QString debit; // opening debit and credit as typed ("" = 0)
    QString credit;
    // What a new account is: the nominal record adds ordinary accounts; the wizard and the bank
    // details add control and bank accounts through the same writer.
    bool hardCode = false;
    bool control = false;
    QString type = QStringLiteral("N");
    QString autoCounter = QStringLiteral("AUTONOMINAL"); // advanced by an add; "" for none
    // False for a writer whose window does not show BALPAL, BLOCKED and CRNCYCODE (the bank
    // details): an add leaves them to their defaults and a change keeps them.
    bool kindColumns = true;
};

// The first refusal of a record form's Finish, as data: the message, the box title ("" for the
// program title) and the control that takes the focus ("" for none). emailKind "B", "P" or "O"
// brings that mail box forward instead (fuEmails).
struct RecordRefusal {
    QString message;
    QString title;
    QString focus;
    QString emailKind;
};
using NominalRefusal = RecordRefusal;

// The checks of Finish after the rights, in order: name, code, group, amounts, duplicate code.
std::optional<NominalRefusal> checkNominalAccount(const platform::Db &db, const NominalEntry &e);

// Adds a checked entry and gives its NACCODE. Throws UserError when no number can be drawn.
qint64 addNominalAccount(const platform::Db &db, const core::YearContext &year,
                         const NominalEntry &e, qint64 uid, const QDate &today);
// The writing half of an add, for writers that draw their numbers themselves and write more rows
// in the same transaction (the bank details): the account row under `code` and its year-start
// and year-end rows holding the opening, in one transaction (a savepoint inside the caller's).
// No counter moves.
void insertNominalAccount(const platform::Db &db, const core::YearContext &year, qint64 code,
                          const NominalEntry &e, qint64 uid, const QDate &today);
// Rewrites the account row e.recordCode in place with the entry's columns and kind (HARDCODE,
// CTRLACC, NATYPE), keeping what the entry does not carry; no check of what the account is.
void rewriteNominalAccountRow(const platform::Db &db, const NominalEntry &e, qint64 uid,
                              const QDate &today);
// Sets an account's year-start row (created when missing) to the entry's opening amounts.
// Throws UserError when they are not amounts.
void writeNominalOpening(const platform::Db &db, const core::YearContext &year, qint64 code,
                         const NominalEntry &e);

// Stores a checked change of the account e.recordCode. Throws UserError for an account that is
// gone or that the nominal record may not change.
void updateNominalAccount(const platform::Db &db, const core::YearContext &year,
                          const NominalEntry &e, qint64 uid, const QDate &today);

// The code proposed for the next account under automatic codes: the "AUTONOMINAL" counter + 1.
qint64 proposedNominalCode(const platform::Db &db, const core::YearContext &year);

// The user name of `uid` in the system database's USERS ("" when unknown).
QString userName(const platform::Db &system, qint64 uid);

} // namespace tarvik::accounts::masters
