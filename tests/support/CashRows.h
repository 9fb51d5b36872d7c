#pragma once

#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::test {

// Rows of the cash voucher's grid as its lists fill them: a row posting to `naccode`, its own
// code `own` and kind ("0002" party, "0011" account).
inline accounts::cashbank::CashRow cashRow(qint64 naccode, qint64 own, const char *kind,
                                           const char *amount, const char *narr) {
    return {.narr = QString::fromLatin1(narr),
            .amount = QString::fromLatin1(amount),
            .naccode = QString::number(naccode),
            .own = QString::number(own),
            .kind = QString::fromLatin1(kind)};
}
// A party's row on its control account.
inline accounts::cashbank::CashRow partyCashRow(qint64 code, qint64 control, const char *amount,
                                                const char *narr = "") {
    return cashRow(control, code, "0002", amount, narr);
}
// A nominal account's row.
inline accounts::cashbank::CashRow accountCashRow(qint64 code, const char *amount,
                                                  const char *narr = "") {
    return cashRow(code, code, "0011", amount, narr);
}

} // namespace tarvik::test
