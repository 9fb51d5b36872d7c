#pragma once

#include "accounts/cashbank/AgeingVoucher.h" // BankReceipt, BankPayment
#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::accounts::cashbank {

// Nominal bank receipts (type 3, counter NBNKRECTNO) and payments (type 4, NBNKPYMTNO) with a VAT
// rate per line, entered as a list of lines of the bank window; each complete line is a voucher.
//
//     std::vector<BankLine> lines = ...;                // the grid's rows as typed
//     Money total = calculateBankLines(lines, rate);    // writes the computed columns
//     if (auto refusal = checkBankDocument(doc, year)) { show it; stop; }
//     std::vector<qint64> numbers = SaveBankLines(db, year, doc);
//
// A receipt line posts bank Dr Total HC, VAT account Cr Vat HC (when the rate is above 0) and the
// line's account Cr Net HC; a payment the mirror image; a line with VAT also writes its VAT
// register row (net, VAT, tax code). Total HC is Net HC + Vat HC, each rounded
// on its own, so every voucher balances. The numbers are drawn first, one per line, then every
// voucher is posted in one transaction: the document is saved whole or not at all.

// One grid row as its cells hold it (columns 0 to 10, then the five key columns).
struct BankLine {
    QString date;       // 0: "dd/MMM/yyyy"
    QString code;       // 1: NACCUSRCODE of the line's account
    QString name;       // 2: its NANAME, "" when the code matches nothing
    QString net;        // 3
    QString vatRate;    // 4: percent
    QString vat;        // 5: computed
    QString total;      // 6: computed
    QString pcid;       // 7: profit centre
    QString netHC;      // 8: computed
    QString vatHC;      // 9: computed
    QString totalHC;    // 10: computed
    QString vatGroup;   // last - 4: ACGRPCODE of the VAT account
    QString vatAccount; // last - 3: the tax code's VAT account
    QString taxno;      // last - 2: the tax code picked (kept, not posted)
    QString group;      // last - 1: ACGRPCODE of the line's account
    QString naccode;    // last: NACCODE of the line's account

    // Date, code and name filled and a Net above zero: only such lines count.
    bool complete() const;
};

// Computes a complete line's Vat Amt, Total and the home-currency columns at `rate`.
void computeBankLine(BankLine &line, const platform::Money &rate);
// Computes every complete line and returns the sum of their Total HC ("Total in HC").
platform::Money calculateBankLines(std::vector<BankLine> &lines, const platform::Money &rate);
// Current Balance: Last Balance + Total in HC on a receipt, - on a payment.
platform::Money bankCurrentBalance(int docType, const platform::Money &last,
                                   const platform::Money &totalHC);
// Last Balance of a bank account: its debit less its credit total of the year.
platform::Money bankLastBalance(const platform::Db &db, const core::YearContext &year,
                                qint64 bankAccount);

struct BankDocument {
    int docType = BankReceipt; // any value other than 4 is a receipt
    qint64 bank = 0;           // the bank-code box's Tag
    qint64 bankGroup = 0;      // the bank-name label's Tag
    std::vector<BankLine> lines;
};

// The first reason the document may not be saved: no bank, then per complete line a date outside
// the year, a VAT rate without a tax code picked (no VAT account), or a line that would be
// posted as 0.00 (a currency without a rate).
std::optional<Refusal> checkBankDocument(const BankDocument &doc, const core::YearContext &year);
// Posts every complete line as its own voucher, in grid order, in one transaction, and returns
// their numbers (empty when no line is complete; nothing is then written). The lines are
// computed as they stand (the window has done so). Throws UserError with nothing written.
std::vector<qint64> SaveBankLines(const platform::Db &db, const core::YearContext &year,
                                  const BankDocument &doc);

} // namespace tarvik::accounts::cashbank
