#pragma once

#include "core/posting/Balances.h"
#include "core/posting/CustomerMonths.h"
#include "core/posting/OpenItems.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/VatRegister.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tarvik::core::inline posting {

// Writing a voucher. Draw the voucher number (GetNextNumber) first, then:
//
//   PostingSession s(db, year, {.vrdate = d, .vrno = n, .vrtype = 1, .vrref = "..."});
//   s.addLine({.naccode = cash, .debit = amt, .narr = "..."});
//   s.addLine({.prtycode = customer, .credit = amt, .narr = "..."}); // on its control account
//   s.addReceivableItem({...});                                       // open item, optional
//   s.post();
//
// post() refuses a voucher whose debits and credits differ (UnbalancedVoucherError), one in a
// closed year (ClosedYearError; a year end under way is waited for, see YearLock.h), one with a
// line on an account code that has no nominal account (UserError naming the code) or one that is
// otherwise unsound (UserError) before it writes anything. Then, in one transaction (a savepoint
// inside the caller's own), it writes the nominal lines of QEL0013_ numbered from SLNO 1, each
// with its other side (CONTRACODE, see ContraAccounts.h), a
// QEL0023_ row with the same SLNO beside every party line, the open items, VAT lines, and finally
// brings the running balance row of every account and party touched up to date once (and the
// stock row of every product moved or touched). Nothing is committed if any step fails.

struct VoucherHeader {
    QDate vrdate;
    qint64 vrno = 0;
    int vrtype = 0;
    QString vrref;
    std::optional<qint64> tranid; // the document that posts the voucher
    QString ageingtran;           // "T" from the receipts-and-payments-with-allocation form
    QString brid;                 // branch, profit centre and business area of the document
    QString pcid;
    QString baid;
};

struct VoucherLine {
    qint64 naccode = 0;  // nominal account; for a party line 0 = the party's control account
    qint64 prtycode = 0; // customer or supplier: the line gets a party line beside it
    platform::Money debit;
    platform::Money credit;
    QString narr;
    std::optional<qint64> acgrpcode; // default: the account's group in QEL0011
    std::optional<qint64> crncycode;
    std::optional<platform::Money> crncyamt;
    std::optional<qint64> taxcode;
    QString costcentre1;
    QString costcentre2;
    std::optional<qint64> assign; // paying-in slip number
    // A writer with its own numbering (a cash voucher's first account line shares SLNO 1 with
    // the cash line); unset: the line's place in the voucher, 1..n. Its party line takes the same.
    std::optional<int> slno;
    std::optional<QString> pcid; // a profit centre of the line's own; unset: the header's
    // The party line's own SLNO (a purchase voucher numbers its supplier line 1 beside creditors
    // line 2); unset: the line's.
    std::optional<int> partySlno;
};

// Running-row movements moved at post() with the voucher's own: what an unposting of the stored
// version of the same document removed (see UnpostDocument.h), or a save's own moves beyond its
// lines (a sales invoice header's month rows).
struct RunningMoves {
    AccountMonthMoves accounts; // nominal lines, by month, as they had been added: taken off
    std::map<qint64, std::pair<platform::Money, platform::Money>> parties; // the same
    StockMoves stock;                  // added as it stands (a take-back's already negated)
    VatDayMoves vat;                   // the VAT register's day rows, the same
    CustomerMonthMoves customerMonths; // the parties' month rows, the same
    void merge(const RunningMoves &other);
};

// A voucher whose debits and credits differ; nothing of it was written.
class UnbalancedVoucherError : public platform::UserError {
public:
    UnbalancedVoucherError(platform::Money debits, platform::Money credits);
    platform::Money debits() const { return debits_; }
    platform::Money credits() const { return credits_; }

private:
    platform::Money debits_;
    platform::Money credits_;
};

// A nominal line of `account` in the home currency on the side of its amount's sign: above zero
// a debit, else a credit of the amount's size.
VoucherLine sidedLine(qint64 account, const platform::Money &amount, int slno);

// The texts a voucher will write (reference, narrations, cost centres...) held to their columns'
// lengths, so a save calls it before it draws its number and a refusal uses none up: UserError
// naming the field ("Reference", "Line 2, Narration") of the first text too long. post() checks
// again.
void checkVoucherTexts(const platform::Db &db, const YearContext &year, const VoucherHeader &header,
                       const std::vector<VoucherLine> &lines);

class PostingSession {
public:
    PostingSession(const platform::Db &db, YearContext year, VoucherHeader header);

    // Adds a line and returns its SLNO (its own, else 1, 2, ... by place).
    int addLine(const VoucherLine &line);
    // Open items; an empty YEARID becomes the year's id.
    void addReceivableItem(const ReceivableItem &item);
    void addPayableItem(const PayableItem &item);
    void addTaxEntry(const TaxEntry &entry);
    // Recompute these too (rows the caller wrote itself inside the same transaction).
    void touchAccount(qint64 naccode) {
        accounts_.insert(naccode);
        touchedAccounts_.insert(naccode);
    }
    // Adds the document's own base-unit movements to the product's running stock row at post()
    // (signs: StockQuantities.h); no recount.
    void addStock(qint64 pmcode, platform::Quantity in, platform::Quantity out) {
        stock_.in(pmcode, in);
        stock_.out(pmcode, out);
    }

    // Takes back a stored version's movements, or adds a save's own, at post(), in the one pass
    // with the voucher's own, so a changed document locks each running row once and in code order.
    void takeBackOrAdd(const RunningMoves &moves) { addedMoves_.merge(moves); }
    platform::Money totalDebit() const;
    platform::Money totalCredit() const;
    const VoucherHeader &header() const { return header_; }

    // Checks, writes and recomputes; once only.
    void post();

private:
    void check();
    bool resolveLines();

    platform::Db db_;
    YearContext year_;
    VoucherHeader header_;
    std::vector<VoucherLine> lines_;
    std::vector<ReceivableItem> receivables_;
    std::vector<PayableItem> payables_;
    std::vector<TaxEntry> taxes_;
    std::set<qint64> accounts_;
    std::set<qint64> parties_;
    StockMoves stock_;
    RunningMoves addedMoves_;
    std::set<qint64> touchedAccounts_;
    bool posted_ = false;
};

// Empties the year's document, voucher and line tables and the year's allocations (QEL0024 rows
// of its YEARID), in one transaction; open items and the VAT register stay, and the summaries of
// what was emptied (running rows, month rows, stock rows) follow what is left. Per-year tables
// that the company does not have are skipped.
void DeleteYearTransactions(const platform::Db &db, const YearContext &year);

} // namespace tarvik::core::inline posting
