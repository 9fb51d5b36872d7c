#pragma once

#include "platform/Db.h"
#include "support/BenchCompany.h"

namespace tarvik::bench {

// The books benchmarks' chart: 40 account groups (30 .. 69) over the 2,000 accounts, the cash
// (20) and debtors (21) groups, cash, "Sundry Debtors" and 20,000 customers.
inline void addBooksChart(const platform::Db &db) {
    db.exec("DELETE FROM QEL0010");
    db.exec(sequence(40) + "INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) SELECT 29 + n, "
                           "'Group ' || n FROM seq");
    db.exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) VALUES (20, 'Cash'), (21, 'Debtors')");
    addBenchChart(db, QStringLiteral("30 + (99 + n) % 40"), QStringLiteral("Sundry Debtors"));
}

} // namespace tarvik::bench
