#include "platform/ExactAmount.h"

#include <algorithm>

namespace tarvik::platform {

QString exactAmountLimitText(int decimals) {
    decimals = std::clamp(decimals, 0, 4);
    // Cut, never rounded, to the decimals a field keeps: the text itself must be within the limit.
    const int64_t whole = kMaxExactAmountUnits / Money::Scale;
    QString text = QString::number(whole);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(kMaxExactAmountUnits % Money::Scale)
                                       .rightJustified(4, QLatin1Char('0'))
                                       .left(decimals);
    return text;
}

} // namespace tarvik::platform
