/*
 * Builds the text of a range error, naming the refused amount when one was given and the allowed
 * range.
 */
#include "platform/Money.h"

namespace tarvik::platform {

MoneyRangeError::MoneyRangeError(const QString &amount)
    : UserError((amount.isEmpty() ? QStringLiteral("An amount")
                                  : QStringLiteral("The amount %1").arg(amount)) +
                QStringLiteral(" is outside the range of amounts, %1.").arg(Money::rangeText())) {}

} // namespace tarvik::platform
