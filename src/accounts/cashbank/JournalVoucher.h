#pragma once

#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::accounts::cashbank {

// Journals (type 5) of the voucher window, on plain values:
//
//     JournalEntry e{.number = "4", .date = d, .rows = {...}};
//     if (auto refusal = JournalValidation(e)) { show it; stop; }
//     qint64 no = e.recalled ? UpdateJournalTransaction(db, year, e)
//                            : SaveJournalTransaction(db, year, e);
//
// Each grid row with a kind is one line, numbered 1, 2, ... in grid order; a party row posts to
// the party's control account and writes its party line with the same SLNO and its open item (TACR
// for a customer, TACP for a supplier; debit minus credit, open, against the journal's number).
// Everything goes through one PostingSession: all or nothing, and the running rows of every
// account and party touched are brought up to date once.

inline constexpr int Journal = 5;

// One row of the journal grid as its cells hold it (columns 0 to 11).
struct JournalRow {
    QString code;    // 0: user code
    QString name;    // 1
    QString narr;    // 2
    QString taxCode; // 3
    QString debit;   // 4
    QString credit;  // 5
    QString cost1;   // 6
    QString cost2;   // 7
    QString group;   // 8: ACGRPCODE
    QString naccode; // 9: the account posted to (a party's control account)
    QString own;     // 10: PRTYCODE of a party, NACCODE again of an account
    QString kind;    // 11: "0002" party, "0011" account, "" no line
    bool isLine() const { return !kind.isEmpty(); }
    bool isParty() const;
};

struct JournalEntry {
    QString number;   // txtRecVouNo
    QDate date;       // dtpTransDate
    QString ref;      // txtRefNo
    QString currency; // txtCurrency: copied into CRNCYAMT
    QString caption = QStringLiteral("Journal");
    bool recalled = false;
    std::vector<JournalRow> rows; // the data rows, from grid row 1
};

// The debit and credit totals over all rows, as the totals show them ("0.00").
struct JournalTotals {
    platform::Money debit;
    platform::Money credit;
};
JournalTotals journalTotals(const std::vector<JournalRow> &rows);
// The credit a row gets when its account, tax or cost-centre cell is left: what the other rows'
// debits exceed their credits by; nothing when they do not.
std::optional<platform::Money> balancingCredit(const std::vector<JournalRow> &rows, size_t current);

// The checks before a save, in order: number, totals, duplicate accounts, each row, balance.
std::optional<Refusal> JournalValidation(const JournalEntry &entry);

// Posts a new journal (number from NJRNLNO) and returns its number. Throws UserError (nothing
// written) when the database or the posting refuses.
qint64 SaveJournalTransaction(const platform::Db &db, const core::YearContext &year,
                              const JournalEntry &entry);
// Replaces a recalled journal under its own number in one transaction: its lines, party lines
// and open items of the year go, then the grid is posted again.
qint64 UpdateJournalTransaction(const platform::Db &db, const core::YearContext &year,
                                const JournalEntry &entry);

struct RecalledJournal {
    qint64 vrno = 0;
    QDate date;
    QString ref;
    std::vector<JournalRow> rows;
    JournalTotals totals;
};
// Reads a journal back into grid rows; nothing when it has no line besides the cash account's.
std::optional<RecalledJournal> DisplayJournalDetails(const platform::Db &db,
                                                     const core::YearContext &year, qint64 vrno,
                                                     int vrtype, bool extCustomer);

} // namespace tarvik::accounts::cashbank
