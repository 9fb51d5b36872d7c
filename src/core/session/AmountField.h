#pragma once

#include "platform/Money.h"

#include <QString>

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

// The typed amount of a field, or UserError naming it.
platform::Money checkedAmount(const QString &field, const QString &text, AmountRule rule = {});
// An amount already read or worked out, held to the same rule.
void checkAmount(const QString &field, platform::Money amount, AmountRule rule = {});

} // namespace tarvik::core::inline session
