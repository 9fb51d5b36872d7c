#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// Cash receipts (type 1) and cash payments (type 2) of the voucher window, on plain values:
//
//     CashVoucherEntry e{.vrtype = CashReceipt, .number = "12", .date = d, ...};
//     if (auto refusal = ReceiptValidation(e)) { show it; stop; }
//     qint64 no = e.recalled ? UpdateTransaction(db, year, e) : SaveReceiptTransaction(db, year,
//     e);
//
// A voucher is one cash line on account 1 (SLNO 1) carrying the total, and one line per grid row
// numbered 1, 2, ... (the first shares SLNO 1 with the cash line); a party row also writes its
// party line and its open item. Everything goes through one PostingSession: all or nothing.
// A new voucher takes its number before the transaction opens; a recalled one keeps its number
// and is deleted and posted again in one transaction, its counter untouched.

inline constexpr int CashReceipt = 1;
inline constexpr int CashPayment = 2;
inline constexpr qint64 CashAccount = 1;
inline constexpr qint64 CashAccountGroup = 19;

// One row of the account grid as its cells hold it (columns 0 to 9 and 11).
struct CashRow {
    QString code;    // 0: user code
    QString name;    // 1
    QString narr;    // 2
    QString taxCode; // 3
    QString amount;  // 4: as typed or "0.00"
    QString cost1;   // 5
    QString cost2;   // 6
    QString group;   // 7: ACGRPCODE
    QString naccode; // 8: the account posted to (a party's control account)
    QString own;     // 9: PRTYCODE of a party, NACCODE again of an account
    QString kind;    // 11: "0002" party, "0011" account, "" no line
    bool isLine() const { return !kind.isEmpty(); }
    bool isParty() const;
};

struct CashVoucherEntry {
    int vrtype = CashReceipt;
    QString number;      // txtRecVouNo
    QDate date;          // dtpTransDate
    QString ref;         // txtRefNo
    QString currency;    // txtCurrency: copied into CRNCYAMT
    QString caption;     // lblName: "Cash Receipt" / "Cash Payment"
    QString accountKind; // status-bar panel 4: "Customer", "Supplier", "Nominal"
    bool recalled = false;
    std::vector<CashRow> rows;
};

// The first reason a voucher may not be saved: the message, its box title and where the cursor
// goes (a control, or a grid row (1-based) and column).
struct Refusal {
    QString message;
    QString title;
    QString control;
    int row = -1;
    int col = -1;
};

// The leading number of a text as the grid reads it ("250.5x" -> 250.50, "" -> 0).
platform::Money cellAmount(const QString &text);
// The whole number a cell begins with ("12.7" -> 13, "" -> 0).
qint64 cellNumber(const QString &text);
// The whole part of a cell's leading number, cut, not rounded ("12.7" -> 12, "" -> 0).
qint64 cellWhole(const QString &text);
// A line's amount as typed ("1,000.50" -> 1000.50); 0 for text that is no amount, which the save
// refuses naming the row.
platform::Money lineAmount(const QString &text);
// The Amount column's sum over all rows.
platform::Money cashTotal(const std::vector<CashRow> &rows);

// The checks before a save, in order: number, each typed amount, total, then each row (account,
// amount).
std::optional<Refusal> ReceiptValidation(const CashVoucherEntry &entry);

// The right a save needs in a mode of panel 4: customers "02.07.02", suppliers "03.06.02",
// nominal "04.05.02"; "" for any other mode.
QString cashSaveRight(const QString &accountKind);

// Posts a new voucher (number from NRECTNO / NPYMTNO) and returns its number. Throws UserError
// (nothing written) when the database refuses.
qint64 SaveReceiptTransaction(const platform::Db &db, const core::YearContext &year,
                              const CashVoucherEntry &entry);
qint64 SavePaymentTransaction(const platform::Db &db, const core::YearContext &year,
                              const CashVoucherEntry &entry);
// Replaces a recalled voucher under its own number: its lines, party lines and open items of the
// year go, then it is posted again, in one transaction. Refuses a voucher that the receipts and
// payments window wrote (allocationWindowMessage()).
qint64 UpdateTransaction(const platform::Db &db, const core::YearContext &year,
                         const CashVoucherEntry &entry);

// True when the voucher was written by the receipts and payments window (lines marked
// AGEINGTRAN 'T' or allocation rows in QEL0024): this window shows it but never saves it.
bool ownedByAllocationWindow(const platform::Db &db, const core::YearContext &year, int vrtype,
                             qint64 vrno);
QString allocationWindowMessage();

// Whether a party is a customer (its open items in TACR) rather than a supplier (TACP), by its
// row in QEL0002 or, for a customer kept by the companion program, in CQEL0002.
bool isCustomerParty(const platform::Db &db, qint64 prtycode);

// A cash voucher read back into grid rows, in SLNO order, the cash line left out.
struct RecalledCashVoucher {
    qint64 vrno = 0;
    QDate date;
    QString ref;
    std::vector<CashRow> rows;
    platform::Money total;
    bool readOnly = false; // ownedByAllocationWindow
};

// One line of a stored voucher as a grid row shows it (kind "" when its account or party is gone),
// with both of its amounts.
struct RecalledLine {
    CashRow row;
    platform::Money debit;
    platform::Money credit;
    QDate date;
    QString ref;
    qint64 vrno = 0;
};

// The lines of one voucher other than those on the cash account, in SLNO order, with one
// statement. A party line is a line with a QEL0023_ row of its type, number and SLNO; customers
// come from CQEL0002 while extCustomer is set.
std::vector<RecalledLine> recallVoucherLines(const platform::Db &db, const core::YearContext &year,
                                             qint64 vrno, int vrtype, bool extCustomer);

// Reads a voucher with one statement; nothing when it has no line of that type besides the cash
// line. A party line is a line with a QEL0023_ row of its type, number and SLNO; customers come
// from CQEL0002 while extCustomer is set.
std::optional<RecalledCashVoucher> DisplayDetails(const platform::Db &db,
                                                  const core::YearContext &year, qint64 vrno,
                                                  int vrtype, bool extCustomer);

} // namespace tarvik::accounts::cashbank
