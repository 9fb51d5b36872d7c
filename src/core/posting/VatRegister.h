#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <compare>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::core::inline posting {

// One VAT register line (TAXTAB_ of the year). A document's lines are named by its voucher type
// (0 to 255) and its number compared as text.
struct TaxEntry {
    QDate tdate;
    int vrtype = 0;
    QString vrno;
    qint64 slno = 0;
    qint64 naccode1 = 0; // the sales invoice writes the debtors control account 2
    qint64 naccode2 = 0; // the line's income or expense account
    qint64 partycode = 0;
    platform::Money amount; // net amount of the line
    platform::Money tax;
    qint64 taxtype = 0;
    bool input = false; // input VAT on a sales voucher (VATSIDE 'I'): an agent commission's
};

// The register's running rows by day (VatRegisterDays): per TDATE, voucher type and side, how many
// lines, their amounts and VAT, and how many are not of whole cents. They move with the lines in
// the same transaction:
//
//     VatDayMoves moves = removeTaxEntries(db, year, 10, u"120"_s);  // lines gone, moves negated
//     moves.add(entry);                                               // a new line to come
//     addToVatDayRows(db, year, moves);  // one statement, keys in order, before running rows
struct VatDayKey {
    qint64 day = 0; // TDATE's Julian day
    int vrtype = 0;
    bool input = false;
    auto operator<=>(const VatDayKey &) const = default;
};
struct VatDayMove {
    qint64 lines = 0;
    platform::Money amount, tax;
    qint64 oddCents = 0; // lines whose amount or VAT is not of whole cents
    bool isZero() const;
};
struct VatDayMoves {
    std::map<VatDayKey, VatDayMove> rows;
    void add(const TaxEntry &entry);
    void add(const VatDayMoves &other);
};

// Inserts the line only: its day row is the caller's (PostingSession adds its entries').
void InsertTaxEntry(const platform::Db &db, const YearContext &year, const TaxEntry &entry);
// Removes a document's lines (all of the type and number, or only the party's) and gives what
// they held, negated, for the caller to add with its other running rows.
VatDayMoves removeTaxEntries(const platform::Db &db, const YearContext &year, int vrtype,
                             const QString &vrno, std::optional<qint64> partycode = {});
void addToVatDayRows(const platform::Db &db, const YearContext &year, const VatDayMoves &moves);
// Sets the year's day rows to its register lines (lines written by other means than the saves).
void RebuildVatDayRows(const platform::Db &db, const YearContext &year);

// removeTaxEntries and the day rows moved at once.
void DeleteTaxEntries(const platform::Db &db, const YearContext &year, int vrtype,
                      const QString &vrno);
// Only the party's lines: a supplier's bill number is no key of its own across suppliers.
void DeleteTaxEntries(const platform::Db &db, const YearContext &year, int vrtype,
                      const QString &vrno, qint64 partycode);

// Where a register row counts in the VAT return, the one reading of the register that the return,
// its breakdown, the printed statement and the UK report share:
//
//     for (const VatRegisterDocument &d : vatRegisterDocuments(db, year, from, to)) ...
//     const VatRegisterTotals t = vatRegisterTotals(db, year, from, to);
//
// The voucher type names the box and the side: sales 10 (also travel and package invoices), 16
// service invoices and 64 commission claims in the sales box; 54 manual sales and 3 bank receipts
// in the manual sales box; 12 purchases and supplier bills; 56 manual purchases, 58 BSP bills and
// 4 bank payments; the returns 11 (also credit notes and cancellations), 55, 13 and 57 in their
// return boxes, taken off their side; 60 petty cash. A row marked input on a sales type (10, 11)
// counts as a purchase (or a purchase return) instead. Other types count nowhere. Output VAT less
// input VAT is what the VAT accounts moved by, credit less debit.
enum class VatReturnBox {
    Sales,
    ManualSales,
    Purchases,
    ManualPurchases,
    SalesReturns,
    ManualSalesReturns,
    PurchaseReturns,
    ManualPurchaseReturns,
    PettyCash
};
struct VatRowKind {
    VatReturnBox box;
    bool output; // output VAT (sales side), else input
    bool minus;  // a return: taken off its side
};
std::optional<VatRowKind> vatRowKind(int vrtype, bool input);

// One document's register rows in the period, with its kind; date order, then type and number.
struct VatRegisterDocument {
    QDate tdate;
    int vrtype = 0;
    QString vrno;
    qint64 partycode = 0;
    qint64 naccode2 = 0; // the lowest line account of its rows
    VatRowKind kind;
    platform::Money amount; // as registered (a return's positive)
    platform::Money tax;
};
std::vector<VatRegisterDocument> vatRegisterDocuments(const platform::Db &db,
                                                      const YearContext &year, const QDate &from,
                                                      const QDate &to);

// The same documents of one box read a block at a time, each block by its own statement from the
// box's own date index (its rows alone) with no sort, so the first block costs the same whatever
// the period's length and however few of its rows are the box's:
//
//     VatDocumentBlock b = vatRegisterDocumentBlock(db, year, from, to, box, {}, 250);
//     b = vatRegisterDocumentBlock(db, year, from, to, box, b.next, 250);  // while b.next
//
// A block holds about `documents` documents and ends between two numbers (date, type and number
// as stored), never between a number's parties or sides.
struct VatDocumentKey {
    QVariant tdate;
    int vrtype = 0;
    QVariant vrno;
};
struct VatDocumentBlock {
    std::vector<VatRegisterDocument> documents;
    std::optional<VatDocumentKey> next; // none: the box's last document is in this block
};
VatDocumentBlock vatRegisterDocumentBlock(const platform::Db &db, const YearContext &year,
                                          const QDate &from, const QDate &to, VatReturnBox box,
                                          const std::optional<VatDocumentKey> &after,
                                          int documents);

// Each box's period totals as registered, and the sum of its documents each rounded to the cent
// (what the box's caption shows when no document is negative). Every document of whole cents comes
// from the day rows; only those holding a part-cent line are read from the lines, through the
// register's index of odd lines (a whole day's documents where a line of it is negative or marked
// on a side other than input). Nothing when a document of such a day is negative or marked on a
// side other than input, or ends in half a cent while a line of a whole-cent day is negative: the
// caption then needs the documents in date order (vatRegisterDocuments).
struct VatBoxTotals {
    bool any = false;
    platform::Money amount, tax;           // as registered (returns positive)
    platform::Money shownAmount, shownTax; // the documents rounded to the cent, added
};
// The signed sums of the period (from..to, both inclusive).
struct VatRegisterTotals {
    platform::Money outputVat, outputNet, inputVat, inputNet;
    platform::Money net() const { return outputVat - inputVat; }
    // Register rows of `kind` on its side, a return's taken off.
    void add(const VatRowKind &kind, platform::Money amount, platform::Money tax);
};
VatRegisterTotals vatRegisterTotals(const platform::Db &db, const YearContext &year,
                                    const QDate &from, const QDate &to);

struct VatRegisterBoxes {
    std::array<VatBoxTotals, 9> boxes; // by VatReturnBox
    VatRegisterTotals totals;
};
std::optional<VatRegisterBoxes> vatRegisterBoxTotals(const platform::Db &db,
                                                     const YearContext &year, const QDate &from,
                                                     const QDate &to);

} // namespace tarvik::core::inline posting
