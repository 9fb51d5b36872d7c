#pragma once

#include "core/session/AmountField.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::trading::common {

// The posting of a stock document as its account grid shows it: one line per product account with
// the sum of its item amounts, then per VAT code (in TAXNO order) a line on the code's own account
// for the items whose product has none and one VAT line, the exact sum of the code's items at their
// own rates rounded once to the cent, then the additional charges as entered. The purchase window
// builds its grid with the same builder and its own rules (which side, which of the code's
// accounts):
//
//     DocumentReferences refs(db);                       // codes and names read once
//     AccountGridRules rules{PostingSide::Credit, &TaxCode::sales};
//     AccountGrid grid = buildAccountGrid(items, refs, rules, charges);

struct AccountRef {
    qint64 code = 0;
    QString name;
};

// A QEL0012 row: rate and the account pairs by document kind.
struct TaxCode {
    qint64 taxNo = 0;
    platform::Money rate;
    AccountRef sales, salesReturns, tax;
    AccountRef purchase, purchaseReturns, purchaseTax;
};

// The VAT codes and the nominal account names a document needs, read once per document: the codes
// in one statement when first asked, each account name at most once.
class DocumentReferences {
public:
    explicit DocumentReferences(platform::Db db) : db_(std::move(db)) {}
    // Ordered by TAXNO.
    const std::vector<TaxCode> &taxCodes() const;
    const TaxCode *taxCode(qint64 taxNo) const;
    // NANAME of QEL0011; "" for an account that does not exist.
    QString accountName(qint64 code) const;
    // Forget what was read (a new document).
    void reset();

private:
    platform::Db db_;
    mutable std::optional<std::vector<TaxCode>> codes_;
    mutable std::map<qint64, QString> names_;
};

enum class PostingSide { Credit, Debit };

struct AccountGridRules {
    // Where the computed lines go: Credit for a sale or an order, Debit for a return.
    PostingSide side = PostingSide::Credit;
    // The code's own account for items whose product has no account of its own.
    AccountRef TaxCode::*codeAccount = &TaxCode::sales;
    // The code's VAT account.
    AccountRef TaxCode::*vatAccount = &TaxCode::tax;
};

// One item line as the grid reads it: the product (0 on an empty row), the product's account (0
// when it has none), the VAT code, the line amount before VAT and the line's own VAT percent (the
// rate the line shows and the register keeps, which may differ from its code's present rate).
struct ItemAmount {
    qint64 product = 0;
    qint64 account = 0;
    qint64 taxNo = 0;
    platform::Money amount;
    platform::Money rate;
};

// A line of the account grid; an empty side stays empty text.
struct AccountLine {
    qint64 code = 0;
    QString name;
    QString narration;
    std::optional<platform::Money> debit, credit;
};

struct AccountGrid {
    std::vector<AccountLine> lines;
    // Sum of the VAT lines; none when there is no VAT line.
    std::optional<platform::Money> netTax;
    // |credits - debits|.
    platform::Money grandTotal;
};

AccountGrid buildAccountGrid(const std::vector<ItemAmount> &items, const DocumentReferences &refs,
                             const AccountGridRules &rules,
                             const std::vector<AccountLine> &additional);

// A side of an account grid's row as a refusal names it: "Accounts row 2, Debit".
QString gridSideField(const char *grid, int row, const char *side);

// A document's account grid and additional charges held to the amount rule before a number is
// drawn: each row's debit and credit ("Accounts row 2, Debit") by `rule` (by default neither
// negative, finer than the penny nor beyond what the books keep exactly); UserError naming the
// first that breaks it. `sides` gives a row's (debit, credit), an empty side as zero:
//
//     checkGridSides(r.accounts, r.extras, [](const AccountLine &a) { return std::pair{...}; });
void checkGridRowSides(const char *grid, std::size_t row, platform::Money debit,
                       platform::Money credit, core::AmountRule rule);
template <class Row, class Sides>
void checkGridSides(const std::vector<Row> &accounts, const std::vector<Row> &charges, Sides sides,
                    core::AmountRule rule = {}) {
    const std::pair<const char *, const std::vector<Row> *> grids[] = {
        {"Accounts", &accounts}, {"Additional charges", &charges}};
    for (const auto &[grid, rows] : grids)
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto [debit, credit] = sides((*rows)[i]);
            checkGridRowSides(grid, i + 1, debit, credit, rule);
        }
}

} // namespace tarvik::trading::common
