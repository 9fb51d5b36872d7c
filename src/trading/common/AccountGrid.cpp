/*
 * Turns a stock document's item lines into the account lines that post it, and holds such lines to
 * the amount rule. DocumentReferences supplies VAT codes and account names from the database and
 * keeps them until reset. buildAccountGrid makes one pass over the items for product accounts and
 * one per VAT code, then appends the charges and totals everything. The rules argument picks the
 * side and the accounts, so sales, purchases and returns share the same steps.
 */
#include "trading/common/AccountGrid.h"

#include "core/session/AmountField.h"
#include "platform/Rounding.h"
#include "trading/common/DocumentMoney.h"

namespace tarvik::trading::common {

using platform::Money;

const std::vector<TaxCode> &DocumentReferences::taxCodes() const {
    // An engaged optional means the codes were read, so an empty table is not queried again. The
    // returned reference points into this cache and must not be used after reset().
    if (!codes_) {
        codes_.emplace();
        for (const auto &r : db_.rows(QStringLiteral(
                 "SELECT TAXNO, TAXRATE, SALEACCCODE, SALEACNAME, SALESRACCCODE, SALESRACNAME, "
                 "TAXACCCODE, TAXACNAME, PURchACCCODE, PURchNAME, PURchRetACCCODE, PURchRetNAME, "
                 "TAXACCCODE_PUR, TAXACNAME_PUR FROM QEL0012 ORDER BY TAXNO"))) {
            TaxCode c;
            c.taxNo = r.integer(QStringLiteral("TAXNO"));
            c.rate = r.money(QStringLiteral("TAXRATE"));
            const auto ref = [&r](const char *code, const char *name) {
                return AccountRef{r.integer(QLatin1String(code)), r.text(QLatin1String(name))};
            };
            c.sales = ref("SALEACCCODE", "SALEACNAME");
            c.salesReturns = ref("SALESRACCCODE", "SALESRACNAME");
            c.tax = ref("TAXACCCODE", "TAXACNAME");
            c.purchase = ref("PURchACCCODE", "PURchNAME");
            c.purchaseReturns = ref("PURchRetACCCODE", "PURchRetNAME");
            c.purchaseTax = ref("TAXACCCODE_PUR", "TAXACNAME_PUR");
            codes_->push_back(std::move(c));
        }
    }
    return *codes_;
}

// The pointer leads into the cached vector and is valid until reset(); null means that no code has
// this number.
const TaxCode *DocumentReferences::taxCode(qint64 taxNo) const {
    for (const TaxCode &c : taxCodes())
        if (c.taxNo == taxNo)
            return &c;
    return nullptr;
}

QString DocumentReferences::accountName(qint64 code) const {
    auto it = names_.find(code);
    if (it == names_.end()) {
        const auto r =
            db_.row(QStringLiteral("SELECT NANAME FROM QEL0011 WHERE NACCODE = ?"), {code});
        // A missing account is cached as an empty name, so it too costs one query at most.
        it = names_.emplace(code, r ? r->text(QStringLiteral("NANAME")) : QString()).first;
    }
    return it->second;
}

void DocumentReferences::reset() {
    codes_.reset();
    names_.clear();
}

namespace {

// An empty side counts as zero and becomes filled by the first amount, while the opposite side
// stays empty: 10.00 and then 5.00 on an empty credit give 15.00.
void addToSide(AccountLine &line, PostingSide side, Money amount) {
    auto &cell = side == PostingSide::Credit ? line.credit : line.debit;
    cell = cell.value_or(Money()) + amount;
}

AccountLine computedLine(const AccountRef &account, PostingSide side, Money amount) {
    AccountLine line{account.code, account.name, {}, {}, {}};
    addToSide(line, side, amount);
    return line;
}

} // namespace

AccountGrid buildAccountGrid(const std::vector<ItemAmount> &items, const DocumentReferences &refs,
                             const AccountGridRules &rules,
                             const std::vector<AccountLine> &additional) {
    AccountGrid grid;
    // Product accounts, in the order they first occur among the items.
    for (const ItemAmount &item : items) {
        // Items without a product account are left for the VAT code loop, which gathers them on
        // the code's own account.
        if (item.account == 0)
            continue;
        // Only product lines are in the grid at this point, so an item can't be merged into a VAT
        // or charge line. Items on accounts 400, 410, 400 with 10, 5 and 7 give two lines: 400
        // with 17 and 410 with 5.
        auto found = std::find_if(grid.lines.begin(), grid.lines.end(),
                                  [&](const AccountLine &l) { return l.code == item.account; });
        if (found != grid.lines.end())
            addToSide(*found, rules.side, item.amount);
        else
            grid.lines.push_back(computedLine({item.account, refs.accountName(item.account)},
                                              rules.side, item.amount));
    }
    // Per VAT code: the items without a product account, then the VAT on all of the code's items.
    for (const TaxCode &code : refs.taxCodes()) {
        // The VAT base covers all items of the code; withoutAccount is the part that no product
        // line has taken yet.
        Money withoutAccount, all;
        platform::PercentSum exactVat;
        for (const ItemAmount &item : items) {
            if (item.product == 0 || item.taxNo != code.taxNo)
                continue;
            all += item.amount;
            // Uses the item's own rate, not code.rate, and leaves rounding to the end. Two items
            // of 0.16 at 10% make 0.032 and so 0.03; rounding each to 0.02 first would give 0.04.
            exactVat.add(item.amount, item.rate);
            if (item.account == 0)
                withoutAccount += item.amount;
        }
        // The pointer to member picks the account pair, such as sales or purchase. A sum of zero
        // or less adds no line.
        if (withoutAccount > Money())
            grid.lines.push_back(computedLine(code.*rules.codeAccount, rules.side, withoutAccount));
        if (all > Money() && exactVat.isPositive()) {
            const Money vat = exactVat.rounded(platform::Round::Cent);
            grid.lines.push_back(computedLine(code.*rules.vatAccount, rules.side, vat));
            grid.netTax = grid.netTax.value_or(Money()) + vat;
        }
    }
    // Rows without an account code are dropped and so don't count in the total either.
    for (const AccountLine &charge : additional)
        if (charge.code != 0)
            grid.lines.push_back(charge);
    Money debit, credit;
    for (const AccountLine &l : grid.lines) {
        debit += l.debit.value_or(Money());
        credit += l.credit.value_or(Money());
    }
    // The absolute value keeps the total positive for returns, whose lines stand on the debit
    // side. Credits of 100 and 20 with a debit charge of 10 give 110.
    grid.grandTotal = (credit - debit).abs();
    return grid;
}

QString gridSideField(const char *grid, int row, const char *side) {
    return QStringLiteral("%1 row %2, %3")
        .arg(QLatin1String(grid))
        .arg(row)
        .arg(QLatin1String(side));
}

// The row number is shown as passed, counted from 1. Debit is checked first, so it is the one
// named when both sides break the rule.
void checkGridRowSides(const char *grid, std::size_t row, Money debit, Money credit,
                       core::AmountRule rule) {
    core::checkAmount(gridSideField(grid, int(row), "Debit"), debit, rule);
    core::checkAmount(gridSideField(grid, int(row), "Credit"), credit, rule);
}

} // namespace tarvik::trading::common
