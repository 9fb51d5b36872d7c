#pragma once

#include "posting/YearGenerator.h"

namespace tarvik::bench {

// bench/posting's year of `lines` lines with the debtors account 2 a fixed control account, and
// new parties numbered on from `lastPartyCode`.
inline std::unique_ptr<Company> makePartyYear(qint64 lines, qint64 lastPartyCode) {
    auto c = makeCompany(lines);
    c->db.exec("UPDATE QEL0011 SET CTRLACC = 'T', HARDCODE = 'T' WHERE NACCODE = 2");
    c->db.exec(QStringLiteral("UPDATE QEL0001 SET PRTYCODENO = %1").arg(lastPartyCode));
    return c;
}

} // namespace tarvik::bench
