#include "travel/supplier/BillAmounts.h"

#include "core/session/TextFormat.h"

namespace tarvik::travel::supplier {

using platform::Money;

Money cellAmount(const QString &text) {
    return core::leadingAmount(text);
}

QString twoPlaces(Money amount) {
    return amount.toString(2);
}

} // namespace tarvik::travel::supplier
