#pragma once

#include "platform/Money.h"

#include <QString>

namespace tarvik::trading::common {

// The sums of a document line and of its account grid, exact in fixed point; every amount shown
// with two decimals is rounded half away from zero.

// Qty x Rate less the discount: a percentage of Qty x Rate when discountByRate, else an amount
// taken off the line; to the cent.
platform::Money lineAmount(platform::Money qty, platform::Money rate, platform::Money discount,
                           bool discountByRate);

// The VAT register's tax of a line: amount x (percent / 100 to four places), to four places.
platform::Money registerTax(platform::Money amount, platform::Money percent);

// The line's Total: amount + its VAT, to the cent.
platform::Money withVat(platform::Money amount, platform::Money vatPercent);

// What brings a grand total to the nearest whole amount, both roundings taking a half to the even
// neighbour: R = G - round(G, 0), to two places. R above 0 goes to the debit side, otherwise |R|
// to the credit side (a whole total gives a credit of 0).
struct RoundOff {
    bool debit = false;
    platform::Money amount;
};
RoundOff roundOffToWhole(platform::Money grandTotal);

} // namespace tarvik::trading::common
