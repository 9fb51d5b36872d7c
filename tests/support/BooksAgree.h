#pragma once

#include "core/posting/AtolTotals.h"
#include "core/posting/CustomerMonths.h"
#include "core/posting/SalesMonths.h"
#include "core/posting/VatRegister.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>

// Whether the books of one year agree with themselves, for the end of every save test:
//
//   expectBooksAgree(company(), year);
//
// Checks, each over the whole year: every voucher's debits equal its credits; every running row
// (BDATE = year end) equals its year-start row plus the year's movements (nominal lines for
// accounts, open items for parties); every account's month rows equal its lines of each month,
// and the VAT register's day rows its lines of each day; every party line stands beside its
// nominal line with the same amounts (same SLNO, or of the same document on the party's control
// account); every control account equals the sum of its parties; each voucher's open items of a
// party add up to its party lines; every voucher moving the VAT accounts has VAT register rows,
// and the accounts' movement equals the register's output less input VAT as the VAT return counts
// it (the return's net); every line's account exists; every line keeps its voucher's other side
// (CONTRACODE); the trial balance balances; the air ticket summaries' running rows and each
// folder's share of them equal the invoiced air lines they count; and the sales summaries' month
// rows equal the sales invoice lines they count.
namespace tarvik::test {

namespace books {

// An amount column as exact ten-thousandths, row by row (SQLite keeps NUMERIC as a double).
inline QString units(const QString &column) {
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(column);
}

inline QString amount(const QVariant &units) {
    return platform::Money::fromUnitsVariant(units).toString(2);
}

inline QString yearTable(const core::YearContext &year, const QString &base) {
    platform::dialect::checkYearId(year.yearId);
    return base + year.yearId;
}

inline void unbalancedVouchers(const platform::Db &db, const core::YearContext &year,
                               QStringList &faults) {
    const QString sql =
        QStringLiteral("SELECT VRTYPE, VRNO, SUM(%1) AS D, SUM(%2) AS C FROM %3 "
                       "GROUP BY VRTYPE, VRNO HAVING SUM(%1) <> SUM(%2) ORDER BY VRTYPE, VRNO")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 yearTable(year, QStringLiteral("QEL0013_")));
    for (const platform::Row &r : db.rows(sql))
        faults << QStringLiteral("voucher type %1 no %2: debits %3, credits %4")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(amount(r.at(2)), amount(r.at(3)));
}

// Running rows against year-start rows plus movements. `moves` yields (code, debit units, credit
// units) rows of the year; an account without a running row must have no movements.
inline void runningRows(const platform::Db &db, const core::YearContext &year, const QString &what,
                        const QString &balances, const QString &key, const QString &moves,
                        const QVariantList &moveParams, QStringList &faults) {
    const QString sql =
        QStringLiteral(
            "SELECT CODE, SUM(OD) AS OD, SUM(OC) AS OC, SUM(MD) AS MD, SUM(MC) AS MC, "
            "SUM(RD) AS RD, SUM(RC) AS RC, SUM(HASRUN) AS HASRUN FROM ("
            "SELECT %2 AS CODE, %3 AS OD, %4 AS OC, 0 AS MD, 0 AS MC, 0 AS RD, 0 AS RC, "
            "0 AS HASRUN FROM %1 WHERE BDATE = ? UNION ALL "
            "SELECT %2, 0, 0, 0, 0, %3, %4, 1 FROM %1 WHERE BDATE = ? UNION ALL "
            "SELECT CODE, 0, 0, D, C, 0, 0, 0 FROM (%5) M) T GROUP BY CODE ORDER BY CODE")
            .arg(balances, key, units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 moves);
    for (const platform::Row &r : db.rows(sql, QVariantList{year.start, year.end} + moveParams)) {
        const qint64 od = r.integer(QStringLiteral("OD")), oc = r.integer(QStringLiteral("OC"));
        const qint64 md = r.integer(QStringLiteral("MD")), mc = r.integer(QStringLiteral("MC"));
        const bool hasRunning = r.integer(QStringLiteral("HASRUN")) > 0;
        const qint64 rd = hasRunning ? r.integer(QStringLiteral("RD")) : od;
        const qint64 rc = hasRunning ? r.integer(QStringLiteral("RC")) : oc;
        if (rd != od + md || rc != oc + mc)
            faults << QStringLiteral("%1 %2: running row %3 Dr %4 Cr, but opening plus the "
                                     "year's movements make %5 Dr %6 Cr")
                          .arg(what)
                          .arg(r.integer(QStringLiteral("CODE")))
                          .arg(amount(rd), amount(rc), amount(od + md), amount(oc + mc));
    }
}

inline void nominalRunningRows(const platform::Db &db, const core::YearContext &year,
                               QStringList &faults) {
    const QString moves =
        QStringLiteral("SELECT NACCODE AS CODE, SUM(%1) AS D, SUM(%2) AS C FROM %3 GROUP BY "
                       "NACCODE")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 yearTable(year, QStringLiteral("QEL0013_")));
    runningRows(db, year, QStringLiteral("account"), QStringLiteral("QEL0014"),
                QStringLiteral("NACCODE"), moves, {}, faults);
}

// Each account's month rows of the year against its lines of that month (a month without lines
// may keep a row of zeros).
inline void monthRows(const platform::Db &db, const core::YearContext &year, QStringList &faults) {
    const QString month = QStringLiteral("CAST(SUBSTR(CAST(VRDATE AS TEXT), 1, 4) || "
                                         "SUBSTR(CAST(VRDATE AS TEXT), 6, 2) AS INTEGER)");
    const QString sql =
        QStringLiteral("SELECT NACCODE, M, SUM(RD) AS RD, SUM(RC) AS RC, SUM(LD) AS LD, SUM(LC) AS "
                       "LC FROM (SELECT NACCODE, YEARMONTH AS M, %1 AS RD, %2 AS RC, 0 AS LD, 0 "
                       "AS LC FROM QEL0014M WHERE YEARID = ? UNION ALL SELECT NACCODE, %3, 0, 0, "
                       "%1, %2 FROM %4) T GROUP BY NACCODE, M HAVING SUM(RD) <> SUM(LD) OR "
                       "SUM(RC) <> SUM(LC) ORDER BY NACCODE, M")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")), month,
                 yearTable(year, QStringLiteral("QEL0013_")));
    for (const platform::Row &r : db.rows(sql, {year.yearId}))
        faults << QStringLiteral("account %1 month %2: month row %3 Dr %4 Cr, but its lines "
                                 "add up to %5 Dr %6 Cr")
                      .arg(r.integer(QStringLiteral("NACCODE")))
                      .arg(r.integer(QStringLiteral("M")))
                      .arg(amount(r.at(2)), amount(r.at(3)), amount(r.at(4)), amount(r.at(5)));
}

// The VAT register's day rows against its lines of each day, type and side (a day without lines
// may keep a row of zeros).
inline void vatDayRows(const platform::Db &db, const core::YearContext &year, QStringList &faults) {
    const QString line = QStringLiteral("CAST(ROUND(%1 * 10000) AS BIGINT)");
    const QString a = line.arg(QStringLiteral("AMOUNT")), t = line.arg(QStringLiteral("TAX"));
    const QString sql =
        QStringLiteral(
            "SELECT TDATE, VRTYPE, S, SUM(RN), SUM(RA), SUM(RT), SUM(RO), SUM(LN), SUM(LA), "
            "SUM(LT), SUM(LO) FROM (SELECT TDATE, VRTYPE, INPUTSIDE AS S, LINES AS RN, AMOUNTUNITS "
            "AS RA, TAXUNITS AS RT, ODDCENTS AS RO, 0 AS LN, 0 AS LA, 0 AS LT, 0 AS LO FROM "
            "VatRegisterDays WHERE YEARID = ? UNION ALL SELECT TDATE, VRTYPE, CASE WHEN VATSIDE = "
            "'I' THEN 1 ELSE 0 END, 0, 0, 0, 0, 1, COALESCE(%1, 0), COALESCE(%2, 0), CASE WHEN %1 "
            "% 100 = 0 AND %2 % 100 = 0 THEN 0 ELSE 1 END FROM %3) T GROUP BY TDATE, VRTYPE, S "
            "HAVING SUM(RN) <> SUM(LN) OR SUM(RA) <> SUM(LA) OR SUM(RT) <> SUM(LT) OR SUM(RO) <> "
            "SUM(LO) ORDER BY TDATE, VRTYPE, S")
            .arg(a, t, yearTable(year, QStringLiteral("TAXTAB_")));
    for (const platform::Row &r : db.rows(sql, {year.yearId}))
        faults << QStringLiteral("VAT register %1 type %2 side %3: day row %4 lines %5 net %6 VAT "
                                 "(%7 of odd cents), but its lines are %8, %9 net %10 VAT (%11 of "
                                 "odd cents)")
                      .arg(r.text(QStringLiteral("TDATE")))
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("S")))
                      .arg(platform::toInteger(r.at(3)))
                      .arg(amount(r.at(4)), amount(r.at(5)))
                      .arg(platform::toInteger(r.at(6)))
                      .arg(platform::toInteger(r.at(7)))
                      .arg(amount(r.at(8)), amount(r.at(9)))
                      .arg(platform::toInteger(r.at(10)));
}

// A party's movements are its open items of the year, debits above zero, credits below.
inline QString partyItemMoves() {
    const QString item =
        QStringLiteral("SELECT PRTYCODE, AMOUNT FROM %1 WHERE YEARID = ? AND VRDATE <= ?");
    return QStringLiteral("SELECT PRTYCODE AS CODE, SUM(CASE WHEN AMOUNT > 0 THEN %1 ELSE 0 END) "
                          "AS D, SUM(CASE WHEN AMOUNT < 0 THEN -%1 ELSE 0 END) AS C FROM (%2 "
                          "UNION ALL %3) I GROUP BY PRTYCODE")
        .arg(units(QStringLiteral("AMOUNT")), item.arg(QStringLiteral("TACR")),
             item.arg(QStringLiteral("TACP")));
}

inline void partyRunningRows(const platform::Db &db, const core::YearContext &year,
                             QStringList &faults) {
    runningRows(db, year, QStringLiteral("party"), QStringLiteral("QEL0022"),
                QStringLiteral("PRTYCODE"), partyItemMoves(),
                {year.yearId, year.end, year.yearId, year.end}, faults);
}

inline void partyLinesBesideNominalLines(const platform::Db &db, const core::YearContext &year,
                                         QStringList &faults) {
    const QString sql =
        QStringLiteral("SELECT P.VRTYPE, P.VRNO, P.SLNO, P.PRTYCODE FROM %1 P WHERE NOT EXISTS "
                       "(SELECT 1 FROM %2 L WHERE L.VRTYPE = P.VRTYPE AND L.VRNO = P.VRNO AND "
                       "(L.SLNO = P.SLNO OR (L.TRANID = P.TRANID AND L.NACCODE = (SELECT "
                       "C.NACCODE FROM QEL0002 C WHERE C.PRTYCODE = P.PRTYCODE))) AND %3 = %4 "
                       "AND %5 = %6) ORDER BY P.VRTYPE, P.VRNO, P.SLNO")
            .arg(yearTable(year, QStringLiteral("QEL0023_")),
                 yearTable(year, QStringLiteral("QEL0013_")), units(QStringLiteral("L.DRAMT")),
                 units(QStringLiteral("P.DRAMT")), units(QStringLiteral("L.CRAMT")),
                 units(QStringLiteral("P.CRAMT")));
    for (const platform::Row &r : db.rows(sql))
        faults << QStringLiteral("voucher type %1 no %2 line %3: party %4's line has no nominal "
                                 "line of the same amount")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("SLNO")))
                      .arg(r.integer(QStringLiteral("PRTYCODE")));
}

// Every control account against the sum of its parties, both taken from their running rows (the
// year-start row where a code has none).
inline void controlAccounts(const platform::Db &db, const core::YearContext &year,
                            QStringList &faults) {
    const QString balance = QStringLiteral(
        "COALESCE((SELECT %1 FROM %2 R WHERE R.%3 = %4 AND R.BDATE = ?), (SELECT %1 FROM %2 O "
        "WHERE O.%3 = %4 AND O.BDATE = ?), 0)");
    const QString net =
        units(QStringLiteral("DRAMT")) + QStringLiteral(" - ") + units(QStringLiteral("CRAMT"));
    const QString sql =
        QStringLiteral("SELECT C.NACCODE, %1 AS ACCOUNT, (SELECT SUM(%2) FROM QEL0002 P WHERE "
                       "P.NACCODE = C.NACCODE) AS PARTIES FROM (SELECT NACCODE FROM QEL0002 "
                       "WHERE NACCODE IS NOT NULL UNION SELECT NACCODE FROM QEL0011 WHERE "
                       "CTRLACC = 'T') C ORDER BY C.NACCODE")
            .arg(balance.arg(net, QStringLiteral("QEL0014"), QStringLiteral("NACCODE"),
                             QStringLiteral("C.NACCODE")),
                 balance.arg(net, QStringLiteral("QEL0022"), QStringLiteral("PRTYCODE"),
                             QStringLiteral("P.PRTYCODE")));
    for (const platform::Row &r : db.rows(sql, {year.end, year.start, year.end, year.start})) {
        const qint64 account = r.integer(QStringLiteral("ACCOUNT"));
        const qint64 parties = r.integer(QStringLiteral("PARTIES"));
        if (account != parties)
            faults << QStringLiteral("control account %1: balance %2, its parties' balances add "
                                     "up to %3")
                          .arg(r.integer(QStringLiteral("NACCODE")))
                          .arg(amount(account), amount(parties));
    }
}

// Each voucher's open items of a party against its party lines: what the items add up to is
// what the lines moved the party by.
inline void openItemsAgainstPartyLines(const platform::Db &db, const core::YearContext &year,
                                       QStringList &faults) {
    // A cash document settles its own item at once with a receipt or payment item of its own
    // number and no party lines of its own (AVRTYPE names the document): counted with it. The
    // settling item stands against the document itself, or against the bill its own item names
    // (a cash return's refund).
    const QString items =
        QStringLiteral("SELECT CASE WHEN (VRNO = AGAINST OR EXISTS (SELECT 1 FROM %2 S WHERE "
                       "S.VRTYPE = O.AVRTYPE AND S.VRNO = O.VRNO AND S.AGAINST = O.AGAINST AND "
                       "S.YEARID = O.YEARID)) AND AVRTYPE > 0 AND AVRTYPE <> VRTYPE "
                       "AND NOT EXISTS (SELECT 1 FROM %3 P WHERE P.VRTYPE = O.VRTYPE AND "
                       "P.VRNO = O.VRNO) THEN AVRTYPE ELSE VRTYPE END AS VRTYPE, VRNO, PRTYCODE, "
                       "%1 AS I, 0 AS L FROM %2 O WHERE YEARID = ? AND VRDATE <= ?");
    const QString sql =
        QStringLiteral("SELECT VRTYPE, VRNO, PRTYCODE, SUM(I) AS ITEMS, SUM(L) AS LINES FROM (%1 "
                       "UNION ALL %2 UNION ALL SELECT VRTYPE, VRNO, PRTYCODE, 0, %3 - %4 FROM %5) "
                       "T GROUP BY VRTYPE, VRNO, PRTYCODE HAVING SUM(I) <> SUM(L) AND EXISTS "
                       "(SELECT 1 FROM %5 P WHERE P.VRTYPE = T.VRTYPE AND P.VRNO = T.VRNO) "
                       "ORDER BY VRTYPE, VRNO, PRTYCODE")
            .arg(items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACR"),
                           yearTable(year, QStringLiteral("QEL0023_"))),
                 items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACP"),
                           yearTable(year, QStringLiteral("QEL0023_"))),
                 units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 yearTable(year, QStringLiteral("QEL0023_")));
    for (const platform::Row &r : db.rows(sql, {year.yearId, year.end, year.yearId, year.end}))
        faults << QStringLiteral("voucher type %1 no %2: party %3's open items add up to %4, its "
                                 "party lines to %5")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("PRTYCODE")))
                      .arg(amount(r.value(QStringLiteral("ITEMS"))),
                           amount(r.value(QStringLiteral("LINES"))));
    // A document that keeps its customer's side in open items alone (manual sales) has no party
    // lines: its items add up to what its lines moved the control accounts by.
    const QString controlAccounts =
        QStringLiteral("SELECT NACCODE FROM QEL0002 WHERE NACCODE IS NOT NULL UNION SELECT "
                       "NACCODE FROM QEL0011 WHERE CTRLACC = 'T'");
    const QString counted =
        QStringLiteral("SELECT VRTYPE, VRNO, SUM(I) AS ITEMS, SUM(L) AS LINES FROM (SELECT "
                       "VRTYPE, VRNO, I, L, 1 AS N FROM (%1) A UNION ALL SELECT VRTYPE, VRNO, I, "
                       "L, 1 FROM (%2) B UNION ALL SELECT VRTYPE, VRNO, 0, %3 - %4, 0 FROM %5 "
                       "WHERE NACCODE IN (%6)) T GROUP BY VRTYPE, VRNO HAVING SUM(N) > 0 AND "
                       "SUM(I) <> SUM(L) AND NOT EXISTS (SELECT 1 FROM %7 P WHERE P.VRTYPE = "
                       "T.VRTYPE AND P.VRNO = T.VRNO) ORDER BY VRTYPE, VRNO")
            .arg(items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACR"),
                           yearTable(year, QStringLiteral("QEL0023_"))),
                 items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACP"),
                           yearTable(year, QStringLiteral("QEL0023_"))),
                 units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 yearTable(year, QStringLiteral("QEL0013_")), controlAccounts,
                 yearTable(year, QStringLiteral("QEL0023_")));
    for (const platform::Row &r : db.rows(counted, {year.yearId, year.end, year.yearId, year.end}))
        faults << QStringLiteral("voucher type %1 no %2 (no party lines): its open items add up "
                                 "to %3, its lines on control accounts to %4")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(amount(r.value(QStringLiteral("ITEMS"))),
                           amount(r.value(QStringLiteral("LINES"))));
}

// The VAT accounts: the tax codes' sales and purchase VAT accounts and the net-VAT account.
inline QString vatAccounts() {
    return QStringLiteral("SELECT TAXACCCODE FROM QEL0012 WHERE TAXACCCODE <> 0 UNION SELECT "
                          "TAXACCCODE_PUR FROM QEL0012 WHERE TAXACCCODE_PUR <> 0 UNION SELECT "
                          "NetvatNACCODE FROM File WHERE NetvatNACCODE <> 0");
}

// Every voucher that moves the VAT accounts has its VAT register rows: each of its VAT lines is
// named when it has none. A register row belongs to its voucher by type and number, or (a
// supplier's bill, registered under the supplier's own bill number) through its purchase header.
inline void vatLinesWithoutRegisterRows(const platform::Db &db, const core::YearContext &year,
                                        QStringList &faults) {
    const QString lines = yearTable(year, QStringLiteral("QEL0013_"));
    const QString sql =
        QStringLiteral(
            "SELECT L.VRTYPE, L.VRNO, L.SLNO, L.NACCODE, %1 AS DR, %2 AS CR FROM %3 L WHERE "
            "L.NACCODE IN (%4) AND NOT EXISTS (SELECT 1 FROM %5 R WHERE R.VRTYPE = L.VRTYPE AND "
            "(R.VRNO = CAST(L.VRNO AS VARCHAR(30)) OR EXISTS (SELECT 1 FROM %6 H WHERE H.VRTYPE "
            "= L.VRTYPE AND H.BSLNO = L.VRNO AND H.BNO = R.VRNO AND H.PRTYCODE = R.PARTYCODE))) "
            "AND (SELECT SUM(%7 - %8) FROM %3 V WHERE V.VRTYPE = L.VRTYPE AND V.VRNO = L.VRNO AND "
            "V.NACCODE IN (%4)) <> 0 ORDER BY L.VRTYPE, L.VRNO, L.SLNO")
            .arg(units(QStringLiteral("L.DRAMT")), units(QStringLiteral("L.CRAMT")), lines,
                 vatAccounts(), yearTable(year, QStringLiteral("TAXTAB_")),
                 yearTable(year, QStringLiteral("QEL0008PU_")), units(QStringLiteral("V.CRAMT")),
                 units(QStringLiteral("V.DRAMT")));
    for (const platform::Row &r : db.rows(sql))
        faults << QStringLiteral("voucher type %1 no %2 line %3: VAT account %4 Dr %5 Cr %6 "
                                 "without a VAT register row")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("SLNO")))
                      .arg(r.integer(QStringLiteral("NACCODE")))
                      .arg(amount(r.value(QStringLiteral("DR"))),
                           amount(r.value(QStringLiteral("CR"))));
}

// The VAT accounts' movement over the year against the VAT register as the VAT return reads it:
// output VAT less input VAT equals the accounts' credits less their debits. The register keeps
// each line's VAT to four places (petty cash), postings to the penny: counted to the penny.
inline void vatAgainstRegister(const platform::Db &db, const core::YearContext &year,
                               QStringList &faults) {
    const qint64 movement = platform::toInteger(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(%1 - %2), 0) FROM %3 WHERE NACCODE IN (%4)")
                      .arg(units(QStringLiteral("CRAMT")), units(QStringLiteral("DRAMT")),
                           yearTable(year, QStringLiteral("QEL0013_")), vatAccounts())));
    const core::VatRegisterTotals t = core::vatRegisterTotals(db, year, year.start, year.end);
    if (movement != t.net().rounded(2).units())
        faults << QStringLiteral("VAT: the VAT accounts moved by %1 (credit less debit), the VAT "
                                 "register's output VAT %2 less input VAT %3 is %4")
                      .arg(amount(movement), t.outputVat.toString(4), t.inputVat.toString(4),
                           t.net().toString(4));
}

// Every voucher line stands on an account that exists.
inline void linesOnMissingAccounts(const platform::Db &db, const core::YearContext &year,
                                   QStringList &faults) {
    const QString sql =
        QStringLiteral("SELECT VRTYPE, VRNO, SLNO, NACCODE FROM %1 L WHERE NOT EXISTS (SELECT 1 "
                       "FROM QEL0011 N WHERE N.NACCODE = L.NACCODE) ORDER BY VRTYPE, VRNO, SLNO")
            .arg(yearTable(year, QStringLiteral("QEL0013_")));
    for (const platform::Row &r : db.rows(sql))
        faults << QStringLiteral("voucher type %1 no %2 line %3: account %4 does not exist")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("SLNO")))
                      .arg(r.integer(QStringLiteral("NACCODE")));
}

// Every line keeps its voucher's other side as the ledgers name it: a debit line the account of
// the voucher's first credit line, a credit line that of its first debit line (SLNO, then
// account order); none on a line with neither side or with nothing on the other side.
inline void contraAccounts(const platform::Db &db, const core::YearContext &year,
                           QStringList &faults) {
    const QString lines = yearTable(year, QStringLiteral("QEL0013_"));
    const QString sql =
        QStringLiteral("SELECT VRTYPE, VRNO, SLNO, NACCODE, CONTRACODE, OTHERSIDE FROM (SELECT "
                       "L.VRTYPE, L.VRNO, L.SLNO, L.NACCODE, L.CONTRACODE, (SELECT C.NACCODE FROM "
                       "%1 C WHERE C.VRTYPE = L.VRTYPE AND C.VRNO = L.VRNO AND ((L.DRAMT > 0 AND "
                       "C.CRAMT > 0) OR (NOT L.DRAMT > 0 AND L.CRAMT > 0 AND C.DRAMT > 0)) ORDER "
                       "BY C.SLNO, C.NACCODE LIMIT 1) AS OTHERSIDE FROM %1 L) X WHERE "
                       "COALESCE(CONTRACODE, -1) <> COALESCE(OTHERSIDE, -1) ORDER BY VRTYPE, "
                       "VRNO, SLNO, NACCODE")
            .arg(lines);
    auto code = [](const QVariant &v) {
        return v.isNull() ? QStringLiteral("none") : QString::number(platform::toInteger(v));
    };
    for (const platform::Row &r : db.rows(sql))
        faults << QStringLiteral("voucher type %1 no %2 line %3 on %4: other side %5, but its "
                                 "voucher's first line on the other side is on %6")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("SLNO")))
                      .arg(r.integer(QStringLiteral("NACCODE")))
                      .arg(code(r.value(QStringLiteral("CONTRACODE"))),
                           code(r.value(QStringLiteral("OTHERSIDE"))));
}

// The year's trial balance over the accounts that exist: each account's movement of the year (its
// running row less its year-start row), debits against credits. A line on an account that does
// not exist, or a running row that drifted, leaves it out of balance. (A test's own year-start
// rows need not balance: they are its opening, not the year's doing.)
inline void trialBalance(const platform::Db &db, const core::YearContext &year,
                         QStringList &faults) {
    const QString net =
        units(QStringLiteral("DRAMT")) + QStringLiteral(" - ") + units(QStringLiteral("CRAMT"));
    const QString sql =
        QStringLiteral("SELECT COALESCE((SELECT %1 FROM QEL0014 R WHERE R.NACCODE = N.NACCODE AND "
                       "R.BDATE = ?), (SELECT %1 FROM QEL0014 O WHERE O.NACCODE = N.NACCODE AND "
                       "O.BDATE = ?), 0) - COALESCE((SELECT %1 FROM QEL0014 O WHERE O.NACCODE = "
                       "N.NACCODE AND O.BDATE = ?), 0) AS MOVED FROM QEL0011 N")
            .arg(net);
    qint64 debits = 0, credits = 0;
    for (const platform::Row &r : db.rows(sql, {year.end, year.start, year.start})) {
        const qint64 moved = r.integer(QStringLiteral("MOVED"));
        if (moved > 0)
            debits += moved;
        else
            credits -= moved;
    }
    if (debits != credits)
        faults << QStringLiteral("trial balance: the accounts' movements of the year add up to "
                                 "%1 Dr against %2 Cr")
                      .arg(amount(debits), amount(credits));
}

// The invoiced air lines of folders not cancelled, one row each with its month, names and amounts
// as units, `sign` 1 or -1; a line is counted once on each invoice holding an invoice line of it.
inline QString airTicketLines(int sign) {
    return QStringLiteral(
               "SELECT P.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7) AS INVMONTH, "
               "P.SUPPNAME, M.DESTINAION, M.CUSTOMERNAME, %1 AS T, %1 * %2 AS B, %1 * %3 AS C, "
               "%1 * %4 AS S FROM FolderPriceDetails P INNER JOIN FolderMaster M ON P.FOLDERNO = "
               "M.FOLDERNO INNER JOIN Invoice I ON I.FOLDERNO = P.FOLDERNO WHERE P.PMCODE = 1 AND "
               "M.STATUS <> 4 AND I.INVDATE IS NOT NULL AND EXISTS (SELECT 1 FROM InvoiceDetails "
               "D WHERE D.FOLDERNO = P.FOLDERNO AND D.ITEMNO = P.ITEMNO AND D.INVOICENO = "
               "I.INVOICENO)")
        .arg(sign)
        .arg(units(QStringLiteral("P.BUYAMT")), units(QStringLiteral("P.COMMAMT")),
             units(QStringLiteral("P.SELLAMT")));
}

// Each folder's share and each running row of the air ticket summaries against the lines: what
// differs is named with the difference (stored less counted).
inline void airTicketRunningRows(const platform::Db &db, QStringList &faults) {
    const QString differs =
        QStringLiteral(" HAVING SUM(T) <> 0 OR SUM(B) <> 0 OR SUM(C) <> 0 OR SUM(S) <> 0");
    const QString shares =
        QStringLiteral("SELECT FOLDERNO, INVMONTH, SUPPNAME, DESTINAION, CUSTOMERNAME, SUM(T) AS "
                       "T, SUM(B) AS B, SUM(C) AS C, SUM(S) AS S FROM (SELECT FOLDERNO, INVMONTH, "
                       "SUPPNAME, DESTINAION, CUSTOMERNAME, TICKETS AS T, %1 AS B, %2 AS C, %3 AS "
                       "S FROM AirTicketFolderMonths UNION ALL %4) X GROUP BY FOLDERNO, INVMONTH, "
                       "SUPPNAME, DESTINAION, CUSTOMERNAME%5")
            .arg(units(QStringLiteral("BUYAMT")), units(QStringLiteral("COMMAMT")),
                 units(QStringLiteral("SELLAMT")), airTicketLines(-1), differs);
    for (const platform::Row &r : db.rows(shares))
        faults << QStringLiteral("air tickets of folder %1 in %2 (%3, %4, %5): share off by %6 "
                                 "tickets, buy %7, commission %8, sell %9")
                      .arg(r.text(QStringLiteral("FOLDERNO")), r.text(QStringLiteral("INVMONTH")),
                           r.text(QStringLiteral("SUPPNAME")), r.text(QStringLiteral("DESTINAION")),
                           r.text(QStringLiteral("CUSTOMERNAME")))
                      .arg(r.integer(QStringLiteral("T")))
                      .arg(amount(r.value(QStringLiteral("B"))),
                           amount(r.value(QStringLiteral("C"))),
                           amount(r.value(QStringLiteral("S"))));
    QStringList kinds;
    for (const auto &[kind, column] : {std::pair{"S", "SUPPNAME"}, std::pair{"D", "DESTINAION"},
                                       std::pair{"C", "CUSTOMERNAME"}, std::pair{"F", "FOLDERNO"}})
        kinds << QStringLiteral("SELECT '%1' AS KIND, CASE WHEN %2 IS NULL THEN 1 ELSE 0 END AS "
                                "KEYNULL, COALESCE(%2, '') AS KEYNAME, INVMONTH, T, B, C, S FROM "
                                "(%3) L")
                     .arg(QLatin1String(kind), QLatin1String(column), airTicketLines(-1));
    const QString running =
        QStringLiteral("SELECT KIND, KEYNULL, KEYNAME, INVMONTH, SUM(T) AS T, SUM(B) AS B, SUM(C) "
                       "AS C, SUM(S) AS S FROM (SELECT KIND, KEYNULL, KEYNAME, INVMONTH, TICKETS "
                       "AS T, %1 AS B, %2 AS C, %3 AS S FROM AirTicketMonths UNION ALL %4) X "
                       "GROUP BY KIND, KEYNULL, KEYNAME, INVMONTH%5")
            .arg(units(QStringLiteral("BUYAMT")), units(QStringLiteral("COMMAMT")),
                 units(QStringLiteral("SELLAMT")), kinds.join(QStringLiteral(" UNION ALL ")),
                 differs);
    for (const platform::Row &r : db.rows(running))
        faults << QStringLiteral("air ticket running row %1 %2%3 in %4: off by %5 tickets, buy "
                                 "%6, commission %7, sell %8")
                      .arg(r.text(QStringLiteral("KIND")), r.text(QStringLiteral("KEYNAME")),
                           r.integer(QStringLiteral("KEYNULL")) ? QStringLiteral("(none)")
                                                                : QString(),
                           r.text(QStringLiteral("INVMONTH")))
                      .arg(r.integer(QStringLiteral("T")))
                      .arg(amount(r.value(QStringLiteral("B"))),
                           amount(r.value(QStringLiteral("C"))),
                           amount(r.value(QStringLiteral("S"))));
}

// Each folder's share and each running row (by month and by day) of the agent profit summaries
// against the invoice lines: what differs is named with the difference (stored less counted).
inline void agentRunningRows(const platform::Db &db, QStringList &faults) {
    const QString lines =
        QStringLiteral("SELECT I.FOLDERNO, I.INVDATE, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7) "
                       "AS INVMONTH, M.BOOKEDBY, -1 AS L, -%1 AS S, -%2 AS P, -%3 AS W FROM "
                       "FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO "
                       "WHERE I.INVDATE IS NOT NULL")
            .arg(units(QStringLiteral("I.SELLAMT")),
                 units(QStringLiteral("I.SELLAMT + I.CREDITAMT - I.BUYAMT")),
                 units(QStringLiteral("I.SELLAMT - I.BUYAMT")));
    const QString stored =
        QStringLiteral("LINES AS L, %1 AS S, %2 AS P, %3 AS W")
            .arg(units(QStringLiteral("SELLAMT")), units(QStringLiteral("PROFIT")),
                 units(QStringLiteral("PROFITWOCC")));
    const QString sums = QStringLiteral("SUM(L) AS L, SUM(S) AS S, SUM(P) AS P, SUM(W) AS W");
    const QString differs =
        QStringLiteral(" HAVING SUM(L) <> 0 OR SUM(S) <> 0 OR SUM(P) <> 0 OR SUM(W) <> 0");
    const QString bookerKey = QStringLiteral("CASE WHEN BOOKEDBY IS NULL THEN 1 ELSE 0 END AS "
                                             "KEYNULL, COALESCE(BOOKEDBY, '') AS BOOKEDBY");
    const auto report = [&](const QString &what, const QString &when, const platform::Row &r) {
        faults << QStringLiteral("%1 %2: off by %3 lines, sell %4, profit %5, without card "
                                 "charges %6")
                      .arg(what, when)
                      .arg(r.integer(QStringLiteral("L")))
                      .arg(amount(r.value(QStringLiteral("S"))),
                           amount(r.value(QStringLiteral("P"))),
                           amount(r.value(QStringLiteral("W"))));
    };
    const auto booker = [](const platform::Row &r) {
        return r.text(QStringLiteral("BOOKEDBY")) +
               (r.integer(QStringLiteral("KEYNULL")) ? QStringLiteral("(none)") : QString());
    };
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT FOLDERNO, INVDATE, BOOKEDBY, %1 FROM (SELECT FOLDERNO, "
                                "INVDATE, BOOKEDBY, %2 FROM AgentFolderDays UNION ALL SELECT "
                                "FOLDERNO, INVDATE, BOOKEDBY, L, S, P, W FROM (%3) Y) X GROUP BY "
                                "FOLDERNO, INVDATE, BOOKEDBY%4")
                     .arg(sums, stored, lines, differs)))
        report(QStringLiteral("agent share of folder %1 (%2)")
                   .arg(r.text(QStringLiteral("FOLDERNO")), r.text(QStringLiteral("BOOKEDBY"))),
               QStringLiteral("on ") + r.date(QStringLiteral("INVDATE")).toString(Qt::ISODate), r);
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT KEYNULL, BOOKEDBY, INVMONTH, %1 FROM (SELECT KEYNULL, "
                                "BOOKEDBY, INVMONTH, %2 FROM AgentMonths UNION ALL SELECT %3, "
                                "INVMONTH, L, S, P, W FROM (%4) Y) X GROUP BY KEYNULL, BOOKEDBY, "
                                "INVMONTH%5")
                     .arg(sums, stored, bookerKey, lines, differs)))
        report(QStringLiteral("agent running row ") + booker(r),
               QStringLiteral("in ") + r.text(QStringLiteral("INVMONTH")), r);
    for (const platform::Row &r : db.rows(
             QStringLiteral("SELECT INVDATE, KEYNULL, BOOKEDBY, %1 FROM (SELECT INVDATE, KEYNULL, "
                            "BOOKEDBY, %2 FROM AgentDays UNION ALL SELECT INVDATE, %3, L, S, P, W "
                            "FROM (%4) Y) X GROUP BY INVDATE, KEYNULL, BOOKEDBY%5")
                 .arg(sums, stored, bookerKey, lines, differs)))
        report(QStringLiteral("agent day row ") + booker(r),
               QStringLiteral("on ") + r.date(QStringLiteral("INVDATE")).toString(Qt::ISODate), r);
}

// The ATOL summaries' running rows against the invoice lines of the dated folders: a row stored
// that the lines do not give, or one the lines give that is not stored, is named; so is a
// repeated row.
inline void atolRunningRows(const platform::Db &db, QStringList &faults) {
    const QString columns = QStringLiteral("FOLDERMONTH, INVOICENO, FOLDERNO, TYPEOFINV, "
                                           "FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, "
                                           "LINES");
    const QString stored =
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM AtolFolderInvoices");
    const QString counted =
        QStringLiteral("SELECT SUBSTR(CAST(M.FOLDERDATE AS VARCHAR(10)), 1, 7) AS FOLDERMONTH, "
                       "I.INVOICENO, M.FOLDERNO, I.TYPEOFINV, M.FOLDERDATE, M.STATUS, "
                       "MIN(I.INVDATE) AS INVDATE, SUM(CAST(ROUND(I.BUYAMT * 10000) AS BIGINT)) "
                       "AS BUYUNITS, SUM(CAST(ROUND(I.SELLAMT * 10000) AS BIGINT)) AS SELLUNITS, "
                       "COUNT(*) AS LINES FROM FolderMaster M INNER JOIN "
                       "InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO WHERE M.FOLDERDATE IS NOT "
                       "NULL GROUP BY M.FOLDERNO, I.INVOICENO, I.TYPEOFINV, M.FOLDERDATE, "
                       "M.STATUS");
    for (const auto &[what, sql] : {std::pair{"stored, not in the lines",
                                              QStringLiteral("%1 EXCEPT %2").arg(stored, counted)},
                                    std::pair{"in the lines, not stored",
                                              QStringLiteral("%2 EXCEPT %1").arg(stored, counted)}})
        for (const platform::Row &r : db.rows(sql))
            faults << QStringLiteral("ATOL row of folder %1, invoice %2, category %3 (%4 lines, "
                                     "buy %5, sell %6): %7")
                          .arg(r.text(QStringLiteral("FOLDERNO")),
                               r.text(QStringLiteral("INVOICENO")),
                               r.text(QStringLiteral("TYPEOFINV")))
                          .arg(r.integer(QStringLiteral("LINES")))
                          .arg(amount(r.value(QStringLiteral("BUYUNITS"))),
                               amount(r.value(QStringLiteral("SELLUNITS"))), QLatin1String(what));
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT FOLDERNO, INVOICENO, TYPEOFINV FROM AtolFolderInvoices "
                                "GROUP BY FOLDERNO, INVOICENO, TYPEOFINV HAVING COUNT(*) > 1")))
        faults << QStringLiteral("ATOL row of folder %1, invoice %2, category %3: stored twice")
                      .arg(r.text(QStringLiteral("FOLDERNO")), r.text(QStringLiteral("INVOICENO")),
                           r.text(QStringLiteral("TYPEOFINV")));
    // The return's shares and month rows: stored less counted from the lines, per folder and
    // category and per month and category.
    const QString lines =
        QStringLiteral("SELECT M.FOLDERNO, I.TYPEOFINV, SUBSTR(CAST(M.FOLDERDATE AS "
                       "VARCHAR(10)), 1, 7) AS FOLDERMONTH, -COUNT(*) AS L, -COALESCE(SUM(CAST("
                       "ROUND(I.SELLAMT * 10000) AS BIGINT)), 0) AS S, -MAX(CASE WHEN "
                       "TRIM(COALESCE(M.AGAINST, '')) = '' THEN COALESCE(M.NOOFPASS, 0) ELSE 0 "
                       "END) AS P FROM FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = "
                       "M.FOLDERNO WHERE M.FOLDERDATE IS NOT NULL AND I.TYPEOFINV IS NOT NULL "
                       "GROUP BY M.FOLDERNO, I.TYPEOFINV, M.FOLDERDATE");
    const QString sums = QStringLiteral("SUM(L) AS L, SUM(S) AS S, SUM(P) AS P");
    const QString differs = QStringLiteral(" HAVING SUM(L) <> 0 OR SUM(S) <> 0 OR SUM(P) <> 0");
    const struct {
        QString sql;
        std::function<QString(const platform::Row &)> what;
    } checks[] = {
        {QStringLiteral("SELECT FOLDERNO, TYPEOFINV, FOLDERMONTH, %1 FROM (SELECT FOLDERNO, "
                        "TYPEOFINV, FOLDERMONTH, LINES AS L, SELLUNITS AS S, PASSENGERS AS P FROM "
                        "AtolFolderCategories UNION ALL %2) X GROUP BY FOLDERNO, TYPEOFINV, "
                        "FOLDERMONTH%3")
             .arg(sums, lines, differs),
         [](const platform::Row &r) {
             return QStringLiteral("ATOL share of folder %1, category %2 in %3")
                 .arg(r.text(QStringLiteral("FOLDERNO")), r.text(QStringLiteral("TYPEOFINV")),
                      r.text(QStringLiteral("FOLDERMONTH")));
         }},
        {QStringLiteral("SELECT FOLDERMONTH, TYPEOFINV, %1 FROM (SELECT FOLDERMONTH, TYPEOFINV, "
                        "LINES AS L, SELLUNITS AS S, PASSENGERS AS P FROM AtolMonths UNION ALL "
                        "SELECT FOLDERMONTH, TYPEOFINV, L, S, P FROM (%2) Y) X GROUP BY "
                        "FOLDERMONTH, TYPEOFINV%3")
             .arg(sums, lines, differs),
         [](const platform::Row &r) {
             return QStringLiteral("ATOL month row of category %1 in %2")
                 .arg(r.text(QStringLiteral("TYPEOFINV")), r.text(QStringLiteral("FOLDERMONTH")));
         }},
    };
    for (const auto &check : checks)
        for (const platform::Row &r : db.rows(check.sql))
            faults << QStringLiteral("%1: off by %2 lines, sell %3, %4 passengers")
                          .arg(check.what(r))
                          .arg(r.integer(QStringLiteral("L")))
                          .arg(amount(r.value(QStringLiteral("S"))))
                          .arg(r.integer(QStringLiteral("P")));
    // Each folder's invoices whole, against its lines.
    const QString whole =
        QStringLiteral("SELECT FOLDERMONTH, INVOICENO, FOLDERNO, FOLDERDATE, STATUS, INVDATE, "
                       "BUYUNITS, SELLUNITS, LINES FROM AtolInvoiceTotals");
    const QString summed =
        QStringLiteral("SELECT FOLDERMONTH, INVOICENO, FOLDERNO, FOLDERDATE, STATUS, MIN(INVDATE) "
                       "AS INVDATE, SUM(BUYUNITS) AS BUYUNITS, SUM(SELLUNITS) AS SELLUNITS, "
                       "SUM(LINES) AS LINES FROM (%1) C GROUP BY FOLDERNO, INVOICENO, "
                       "FOLDERMONTH, FOLDERDATE, STATUS")
            .arg(counted);
    for (const auto &[what, sql] :
         {std::pair{"stored, not in the lines", QStringLiteral("%1 EXCEPT %2").arg(whole, summed)},
          std::pair{"in the lines, not stored", QStringLiteral("%2 EXCEPT %1").arg(whole, summed)}})
        for (const platform::Row &r : db.rows(sql))
            faults << QStringLiteral("ATOL invoice %1 of folder %2 (%3 lines, buy %4, sell %5): %6")
                          .arg(r.text(QStringLiteral("INVOICENO")),
                               r.text(QStringLiteral("FOLDERNO")))
                          .arg(r.integer(QStringLiteral("LINES")))
                          .arg(amount(r.value(QStringLiteral("BUYUNITS"))),
                               amount(r.value(QStringLiteral("SELLUNITS"))), QLatin1String(what));
    // The range report's rows under the folders' first flight dates.
    const QString range =
        QStringLiteral("SELECT AIRDATE, FOLDERNO, INVOICENO, TYPEOFINV, SUPPNAME, "
                       "NOOFPASS, PAYABLEUNITS, LINES FROM AtolRangeInvoices");
    const QString rangeLines = core::atolRangeRows(QString());
    for (const auto &[what, sql] :
         {std::pair{"stored, not in the lines",
                    QStringLiteral("%1 EXCEPT %2").arg(range, rangeLines)},
          std::pair{"in the lines, not stored",
                    QStringLiteral("%2 EXCEPT %1").arg(range, rangeLines)}})
        for (const platform::Row &r : db.rows(sql))
            faults << QStringLiteral("ATOL range row of folder %1, invoice %2, category %3, "
                                     "supplier %4 under %5 (%6 lines, payable %7): %8")
                          .arg(r.text(QStringLiteral("FOLDERNO")),
                               r.text(QStringLiteral("INVOICENO")),
                               r.text(QStringLiteral("TYPEOFINV")),
                               r.text(QStringLiteral("SUPPNAME")),
                               r.date(QStringLiteral("AIRDATE")).toString(Qt::ISODate))
                          .arg(r.integer(QStringLiteral("LINES")))
                          .arg(amount(r.value(QStringLiteral("PAYABLEUNITS"))),
                               QLatin1String(what));
    for (const platform::Row &r : db.rows(QStringLiteral(
             "SELECT FOLDERNO, INVOICENO, TYPEOFINV FROM AtolRangeInvoices GROUP BY AIRDATE, "
             "FOLDERNO, INVOICENO, TYPEOFINV, SUPPNAME, NOOFPASS HAVING COUNT(*) > 1")))
        faults << QStringLiteral(
                      "ATOL range row of folder %1, invoice %2, category %3: stored twice")
                      .arg(r.text(QStringLiteral("FOLDERNO")), r.text(QStringLiteral("INVOICENO")),
                           r.text(QStringLiteral("TYPEOFINV")));
}

// The sales summaries' month rows of the year against its sales invoice lines: what differs is
// named with the difference (stored less counted).
inline void salesMonthRows(const platform::Db &db, const core::YearContext &year,
                           QStringList &faults) {
    const QString key = QStringLiteral("YEARMONTH, PMCODE, PMUNIT, PGRCODE, REPID, MODE");
    const QString sql =
        QStringLiteral("SELECT %1, SUM(L) AS L, SUM(Q) AS Q, SUM(A) AS A FROM (SELECT %1, LINES "
                       "AS L, QTYUNITS AS Q, AMTUNITS AS A FROM SalesMonths WHERE YEARID = ? "
                       "UNION ALL SELECT %1, -LINES, -QTYUNITS, -AMTUNITS FROM (%2) C) X GROUP BY "
                       "%1 HAVING SUM(L) <> 0 OR SUM(Q) <> 0 OR SUM(A) <> 0 ORDER BY %1")
            .arg(key, core::salesMonthLines(year, QString()));
    for (const platform::Row &r : db.rows(sql, {year.yearId}))
        faults << QStringLiteral("sales month row %1 product %2 unit %3 group %4 representative "
                                 "%5 mode %6: off by %7 lines, quantity %8, amount %9")
                      .arg(r.integer(QStringLiteral("YEARMONTH")))
                      .arg(r.integer(QStringLiteral("PMCODE")))
                      .arg(r.text(QStringLiteral("PMUNIT")))
                      .arg(r.integer(QStringLiteral("PGRCODE")))
                      .arg(r.integer(QStringLiteral("REPID")))
                      .arg(r.text(QStringLiteral("MODE")))
                      .arg(r.integer(QStringLiteral("L")))
                      .arg(platform::Quantity::fromUnitsVariant(r.value(QStringLiteral("Q")))
                               .toString(6),
                           amount(r.value(QStringLiteral("A"))));
}

// Each party's month rows of the year against its sources, every month of the year once the
// party has anything in it, each the sum of what is dated up to the month's end.
inline void customerMonthRows(const platform::Db &db, const core::YearContext &year,
                              QStringList &faults) {
    using Sums = std::array<qint64, 5>;
    std::map<std::pair<qint64, int>, Sums> stored, counted;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT PRTYCODE, YEARMONTH, CREDITSALES, CREDITUNITS, "
                                "LINEUNITS, RECEIPTUNITS, ITEMUNITS FROM CustomerMonths WHERE "
                                "YEARID = ?"),
                 {year.yearId})) {
        Sums &s = stored[{r.integer(QStringLiteral("PRTYCODE")),
                          int(r.integer(QStringLiteral("YEARMONTH")))}];
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = platform::toInteger(r.at(int(i) + 2));
    }
    std::map<qint64, std::map<int, Sums>> own;
    for (const platform::Row &r :
         db.rows(core::customerMonthSums(year, false), core::customerMonthValues(year))) {
        Sums &s = own[platform::toInteger(r.at(0))][int(platform::toInteger(r.at(1)))];
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += platform::toInteger(r.at(int(i) + 2));
    }
    for (const auto &[party, months] : own) {
        Sums running{};
        for (const int key : core::customerMonthKeys(year)) {
            if (const auto m = months.find(key); m != months.end())
                for (size_t i = 0; i < running.size(); ++i)
                    running[i] += m->second[i];
            counted[{party, key}] = running;
        }
    }
    const auto text = [](const Sums &s) {
        return QStringLiteral("%1 credit sales %2, lines %3, receipts %4, items %5")
            .arg(s[0])
            .arg(amount(s[1]), amount(s[2]), amount(s[3]), amount(s[4]));
    };
    // A row of nothing stands for no row.
    const auto zero = [](const auto &entry) { return entry.second == Sums{}; };
    std::erase_if(counted, zero);
    std::erase_if(stored, zero);
    for (const auto &[key, s] : counted)
        if (const auto it = stored.find(key); it == stored.end() || it->second != s)
            faults << QStringLiteral(
                          "customer month row of party %1 month %2: counted %3, stored %4")
                          .arg(key.first)
                          .arg(key.second)
                          .arg(text(s),
                               it == stored.end() ? QStringLiteral("none") : text(it->second));
    for (const auto &[key, s] : stored)
        if (!counted.count(key))
            faults << QStringLiteral("customer month row of party %1 month %2: stored %3, nothing "
                                     "counted")
                          .arg(key.first)
                          .arg(key.second)
                          .arg(text(s));
}

} // namespace books

// Every disagreement found in the year's books, one line each; empty when they agree.
inline QStringList booksDisagreements(const platform::Db &db, const core::YearContext &year) {
    QStringList faults;
    books::unbalancedVouchers(db, year, faults);
    books::nominalRunningRows(db, year, faults);
    books::monthRows(db, year, faults);
    books::vatDayRows(db, year, faults);
    books::partyRunningRows(db, year, faults);
    books::partyLinesBesideNominalLines(db, year, faults);
    books::controlAccounts(db, year, faults);
    books::openItemsAgainstPartyLines(db, year, faults);
    books::vatLinesWithoutRegisterRows(db, year, faults);
    books::vatAgainstRegister(db, year, faults);
    books::linesOnMissingAccounts(db, year, faults);
    books::contraAccounts(db, year, faults);
    books::trialBalance(db, year, faults);
    books::airTicketRunningRows(db, faults);
    books::agentRunningRows(db, faults);
    books::atolRunningRows(db, faults);
    books::salesMonthRows(db, year, faults);
    books::customerMonthRows(db, year, faults);
    return faults;
}

inline void expectBooksAgree(const platform::Db &db, const core::YearContext &year) {
    const QStringList faults = booksDisagreements(db, year);
    EXPECT_TRUE(faults.isEmpty()) << "The books of " << year.yearId.toStdString()
                                  << " disagree:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace tarvik::test
