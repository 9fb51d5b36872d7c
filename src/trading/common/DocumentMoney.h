#pragma once

#include "platform/Money.h"

#include <QString>
#include <vector>

namespace tarvik::trading::common {

// The sums of a document line and of its account grid, exact in fixed point; every amount shown
// with two decimals is rounded half away from zero.

// Qty x Rate less the discount: a percentage of Qty x Rate when discountByRate, else an amount
// taken off the line; to the cent.
platform::Money lineAmount(platform::Money qty, platform::Money rate, platform::Money discount,
                           bool discountByRate);

// One line as the VAT register takes it: its net amount, its own VAT percent and its tax code.
struct RegisterLine {
    platform::Money amount, percent;
    qint64 taxNo = 0;
};
// The VAT register's tax of a document's lines, one per line in order: each line's VAT rounded
// once to four places, save that the lines of one tax code add up to what the voucher posts for
// that code (their exact sum rounded once to the cent), the code's last line taking what the
// four-place figures leave. So the register and the VAT account never part by a rounding. Every
// document that posts one VAT line per code on its lines takes its register tax from here.
std::vector<platform::Money> registerTaxes(const std::vector<RegisterLine> &lines);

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
