#pragma once

#include "accounts/cashbank/PettyCashBoxes.h"

namespace tarvik::accounts::cashbank {

// Petty cash vouchers (type 60, counter PETTYPAYVRNO): money paid out of one box.
//
//     PettyCashVoucher v = ...;                       // the window's boxes and grid rows
//     const PettyCashTotals t = fnCalculate(v.lines, v.opening);  // writes each Gross
//     v.vat = CalculateVAT(db, v.lines);
//     if (auto refusal = checkPettyCashVoucher(v, t)) { show it; stop; }
//     qint64 no = fnSavePettyash(db, year, v, uid, today);
//
// The save writes the header (QPCAS200_), the lines (QPCAS201_), a debit per line and per VAT
// account, one credit (SLNO 2) on the box's cash account, a VAT register row per line with a tax
// code above 1, and copies the new balance of the box's account into the box, all in one
// transaction. The credit is the sum
// of the debits written, so the voucher always balances. A recalled voucher first gives its
// stored total back to the box it was paid from, and its rows go before they are written anew.

// One grid row as its cells hold it.
struct PettyCashLine {
    QString code;    // 0: NACCUSRCODE
    QString name;    // 1: NANAME
    QString narr;    // 2
    QString net;     // 3
    QString tax;     // 4: TAXNO
    QString gross;   // 5: written by fnCalculate
    QString group;   // last - 2: ACGRPCODE
    QString rate;    // last - 1: the line's VAT rate in percent
    QString naccode; // last: NACCODE
    // Code and name filled and a Net other than 0.
    bool complete() const;
    bool hasAccount() const;
};

struct PettyCashTotals {
    platform::Money net;   // TxtGrossTotal's Tag
    platform::Money tax;   // txtNetTax
    platform::Money total; // TxtGrossTotal
    platform::Money closing;
};

// One row of the VAT account grid.
struct PettyCashVat {
    qint64 naccode = 0; // TAXACCCODE_PUR
    QString name;       // TAXACNAME_PUR
    platform::Money debit;
    qint64 taxno = 0;
};

// Gross of a Net at a rate: Net + Net x rate / 100, to two places.
platform::Money pettyCashGross(platform::Money net, const QString &rate);
// Writes each complete line's Gross and returns the totals; Closing = opening - Total.
PettyCashTotals fnCalculate(std::vector<PettyCashLine> &lines, platform::Money opening);
// The VAT rows: per tax code with a rate above 0, its rate times the Nets of the complete lines
// on that code, to two places, on the code's purchase VAT account; in TAXNO order.
std::vector<PettyCashVat> CalculateVAT(const platform::Db &db,
                                       const std::vector<PettyCashLine> &lines);

struct PettyCashVoucher {
    QString docNo;         // txtDocNo: the recalled voucher's number
    QString pid;           // txtPID's Tag
    qint64 boxAccount = 0; // the box's cash account
    QDate date;
    platform::Money opening;
    platform::Money limit;
    bool recalled = false;
    std::vector<PettyCashLine> lines;
    std::vector<PettyCashVat> vat;
};

// The debits a save writes: the complete lines' Nets and the VAT rows. Its sum is the credit.
platform::Money pettyCashPosted(const PettyCashVoucher &v);

// The checks after the rights check, in order: box, cash balance, each row's amount and limit,
// an account at all. A grid row (1-based) and column 3 say where the cursor goes.
std::optional<Refusal> checkPettyCashVoucher(const PettyCashVoucher &v,
                                             const PettyCashTotals &totals);

// Saves the voucher and returns its number (a new one from PETTYPAYVRNO, drawn before the
// transaction). Throws UserError with nothing written when anything fails.
qint64 fnSavePettyash(const platform::Db &db, const core::YearContext &year,
                      const PettyCashVoucher &v, qint64 uid, const QDate &today);
// Removes a saved voucher: its rows, voucher lines and VAT register rows, the stored total back
// into the box it was paid from, the running rows recomputed; one transaction. False when the
// year has no such voucher.
bool deletePettyCashVoucher(const platform::Db &db, const core::YearContext &year, qint64 docNo);

struct RecalledPettyCash {
    qint64 docNo = 0;
    QString pid;
    QString boxName;
    qint64 boxAccount = 0;
    QDate date;
    platform::Money opening;
    platform::Money limit;
    platform::Money total; // the stored credit
    std::vector<PettyCashLine> lines;
};
std::optional<RecalledPettyCash>
recallPettyCashVoucher(const platform::Db &db, const core::YearContext &year, qint64 docNo);

} // namespace tarvik::accounts::cashbank
