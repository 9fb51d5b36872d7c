#pragma once

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <optional>

namespace tarvik::core::inline session {

// Amounts checked at the edge of a save, before any number is drawn or anything written:
//
//     const Money sell = checkedAmount(QStringLiteral("Sell"), box.text());  // typed text
//     checkAmount(QStringLiteral("Total"), total, {.sign = AmountSign::Any}); // a worked-out sum
//
// A refusal is a UserError naming the field: text that is no amount (readTypedAmount), a
// negative amount where the field takes none, more decimals than the field keeps, or an amount
// beyond the largest both back ends keep exactly (platform/ExactAmount.h). Empty text is zero.

enum class AmountSign { Any, NotNegative };

struct AmountRule {
    int decimals = 2; // what the field keeps (0 to 4)
    AmountSign sign = AmountSign::NotNegative;
};
// Whatever the column keeps: four decimals, either sign (a save that checks sign and pence with
// its own messages, or a refund's line).
inline constexpr AmountRule anyColumnAmount{.decimals = 4, .sign = AmountSign::Any};

// A typed box read whole by the strict reader and held to the exact limit: zero for blanks, none
// for text that is no such amount (for a save that refuses with a message of its own).
std::optional<platform::Money> typedBoxAmount(const QString &text, int decimals);

// The typed amount of a field, or UserError naming it.
platform::Money checkedAmount(const QString &field, const QString &text, AmountRule rule = {});
// An amount already read or worked out, held to the same rule.
void checkAmount(const QString &field, platform::Money amount, AmountRule rule = {});

// The typed quantity of a box (a unit factor, an opening, a reorder level) read whole by the
// strict reader to the quantity's six places, or UserError naming the field: text that is no
// quantity, more than six decimals, a number beyond Quantity's range, or below zero where `sign`
// takes none. Empty text is zero.
platform::Quantity checkedQuantity(const QString &field, const QString &text,
                                   AmountSign sign = AmountSign::NotNegative);

// The name of a grid row's cell in a refusal: "Row 2, Qty".
QString rowField(int row, const char *column);

// Grid cells a window gathers for a save, read by the leading-number rule (readLeadingAmount): an
// empty cell is zero; a cell that begins with no number reads zero too, but is kept as a refusal
// naming its field, which the save throws before it draws a number (typed boxes the same way, by
// the strict reader):
//
//     i.rate = r.cells.amount(2, "Rate", g.Grd(2, col::Rate)); // window: "Row 2, Rate"
//     r.cells.refuseUnread();                                  // the save's first step
class GatheredCells {
public:
    platform::Money amount(const QString &field, const QString &text);
    // A grid row's cell, named "Row <row>, <column>" (rowField).
    platform::Money amount(int row, const char *column, const QString &text);
    // A money or rate cell that shows `decimals` places: more typed than it shows is kept as a
    // refusal too ("Row 1, Rate: the amount 12.005 has more than 2 decimals.").
    platform::Money amount(const QString &field, const QString &text, int decimals);
    platform::Money amount(int row, const char *column, const QString &text, int decimals);
    platform::Quantity quantity(const QString &field, const QString &text);
    platform::Quantity quantity(int row, const char *column, const QString &text);
    // A quantity cell that shows `decimals` places, by the same rule: more typed than it shows is
    // kept as a refusal ("Row 1, Qty: the quantity 4.125 has more than 2 decimals.").
    platform::Quantity quantity(const QString &field, const QString &text, int decimals);
    platform::Quantity quantity(int row, const char *column, const QString &text, int decimals);
    // A typed amount box, read and held to `rule` as checkedAmount does; zero when refused.
    platform::Money typed(const QString &field, const QString &text, AmountRule rule = {});
    // A typed quantity box, read as checkedQuantity does; zero when refused.
    platform::Quantity typedQuantity(const QString &field, const QString &text,
                                     AmountSign sign = AmountSign::NotNegative);
    // UserError naming the first cell that held no number; nothing when every cell read.
    void refuseUnread() const;
    // The same refusal as data, for a check that returns its refusal; empty when every cell read.
    const QString &refusal() const { return refusal_; }

private:
    template <class Read> auto kept(Read &&read) -> decltype(read());
    void unread(const QString &field, const QString &text);
    QString refusal_;
};

} // namespace tarvik::core::inline session
