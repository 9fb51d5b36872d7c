/*
 * Lets an amount through when it is above zero and unchanged by rounding to two decimals, and
 * throws a UserError for any other.
 */
#include "core/posting/VoucherAmount.h"

#include "platform/Errors.h"

namespace tarvik::core::inline posting {

void checkVoucherAmount(const platform::Money &amount, int row) {
    if (amount > platform::Money() && amount == amount.rounded(2))
        return;
    // Shown with every decimal it has, so "0.001" does not read as "0.00".
    QString shown = amount.toString(4);
    // Trailing zeros go but two decimals stay: 12.3000 becomes 12.30, while 0.0010 stops at 0.001.
    while (shown.endsWith(u'0') && shown.indexOf(u'.') < shown.size() - 3)
        shown.chop(1);
    const QString where = row > 0 ? QStringLiteral("Row %1: ").arg(row) : QString();
    throw platform::UserError(where +
                              QStringLiteral("the amount %1 is not valid: an amount must be "
                                             "more than 0.00 with no more than two "
                                             "decimals. Nothing was saved.")
                                  .arg(shown));
}

} // namespace tarvik::core::inline posting
