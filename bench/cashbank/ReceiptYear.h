#pragma once

// The year the receipts and payments benchmarks run over: a company of n voucher lines,
// a tenth of them also open invoices of 20,000 customers, and the benchmark's customer with its
// own open invoices, every invoice with its bill.

#include "support/BenchCompany.h"

#include <QDate>
#include <functional>
#include <memory>

namespace tarvik::bench {

inline const core::YearContext &receiptYear = year;
inline constexpr qint64 receiptCustomer = 1001;

// `count` open sales invoices of 100.00 over the year, invoice n of customer 1002 + n % 19999,
// each its own item.
inline void addOpenInvoices(const platform::Db &db, qint64 count) {
    db.exec(sequence(count) +
            QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                           "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) SELECT %1, 1, n, 10, "
                           "1002 + n % 19999, 2, 100, n, 100, 'F' || n, '2026', 'F' || n FROM seq")
                .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
}

// Writes the year inside `extra`'s transaction, so a benchmark can add its own rows to it.
inline std::unique_ptr<BenchCompany>
makeReceiptYear(qint64 lines, const QString &name, int customerInvoices,
                const std::function<void(const platform::Db &)> &extra = {}) {
    auto c = openBenchCompany(receiptYear, name + QString::number(lines));
    const platform::Db &db = c->db;
    platform::Transaction tx(db);
    addBenchChart(db, QStringLiteral("13"), QStringLiteral("Debtors"));
    db.exec(
        sequence(lines) +
        QStringLiteral(
            "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, "
            "DRAMT, CRAMT, NARR) SELECT %1, "
            "1 + n % 2, (n + 1) / 2, 10, 'B', CASE n % 2 WHEN 0 THEN 2 ELSE 100 + n % 2000 END, "
            "13, CASE n % 2 WHEN 0 THEN 10.5 ELSE 0 END, CASE n % 2 WHEN 1 THEN 10.5 ELSE 0 "
            "END, 'bench' FROM seq")
            .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n % 360"))));
    addOpenInvoices(db, lines / 10);
    db.exec(sequence(customerInvoices) +
                QStringLiteral("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                               "AMOUNT, AGAINST, BALANCE, VRREF, YEARID, ASSIGN) SELECT "
                               "%1, 1, 900000000 + n, 10, "
                               "?, 2, 100, 900000000 + n, 100, 'FB', '2026', 'FB' FROM seq")
                    .arg(dayAfter(QStringLiteral("'2026-04-01'"), QStringLiteral("n"))),
            {receiptCustomer});
    db.exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, NETAMT, "
                           "SRECURING, YEARID) SELECT VRNO, 10, '' || VRNO, PRTYCODE, 100, 100, "
                           "'2026' FROM TACR"));
    if (extra)
        extra(db);
    tx.commit();
    bench::analyse(db);
    return c;
}

} // namespace tarvik::bench
