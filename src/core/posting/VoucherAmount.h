#pragma once

#include "platform/Money.h"

namespace tarvik::core::inline posting {

// The amount a receipt, payment or allocation takes: above zero and in whole pence. Throws
// UserError naming the amount (and the grid row, from 1, when given) otherwise; every voucher save
// calls it before it draws a number, so a refused amount uses up nothing.
void checkVoucherAmount(const platform::Money &amount, int row = 0);

} // namespace tarvik::core::inline posting
