#pragma once

#include "core/posting/SummaryTables.h"
#include "core/posting/VatRegister.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

// Whether the books of one year agree with themselves, for the end of every save test:
//
//   expectBooksAgree(company(), year);
//
// Checks, each over the whole year: every voucher's debits equal its credits; every party line
// stands beside its nominal line with the same amounts (same SLNO, or of the same document on the
// party's control account); every control account equals the sum of its parties; each voucher's
// open items of a party add up to its party lines; every party's ledger (year-start row and party
// lines) comes to its running row; every voucher moving the VAT accounts has VAT register rows,
// and the accounts' movement equals the register's output less input VAT as the VAT return counts
// it (the return's net); every line's account exists; every line keeps its voucher's other side
// (CONTRACODE); the trial balance balances; and every summary table (running rows, month rows, VAT
// day rows, stock rows, the folders' summaries: core SummaryTables.h) equals a count of its
// sources.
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

// Every party's ledger as the ledgers' openings and the schedules read it, its year-start row and
// its party lines of the year, against its running row (the year-start row where it has none),
// which the saves keep from its open items: a document whose control line has no party line
// beside it leaves the party's ledger short of what its control account holds.
inline void partyLedgersAgainstRunningRows(const platform::Db &db, const core::YearContext &year,
                                           QStringList &faults) {
    const QString net =
        units(QStringLiteral("DRAMT")) + QStringLiteral(" - ") + units(QStringLiteral("CRAMT"));
    const QString row =
        QStringLiteral("(SELECT %1 FROM QEL0022 R WHERE R.PRTYCODE = K.PRTYCODE AND R.BDATE = ?)")
            .arg(net);
    const QString sql =
        QStringLiteral("SELECT K.PRTYCODE, COALESCE(%1, 0) + COALESCE((SELECT SUM(%2) FROM %3 L "
                       "WHERE L.PRTYCODE = K.PRTYCODE AND L.VRDATE <= ?), 0) AS LEDGER, "
                       "COALESCE(%1, %1, 0) AS RUNNING FROM (SELECT PRTYCODE FROM QEL0022 WHERE "
                       "BDATE = ? OR BDATE = ? UNION SELECT PRTYCODE FROM %3) K ORDER BY "
                       "K.PRTYCODE")
            .arg(row, net, yearTable(year, QStringLiteral("QEL0023_")));
    for (const platform::Row &r :
         db.rows(sql, {year.start, year.end, year.end, year.start, year.start, year.end})) {
        const qint64 ledger = r.integer(QStringLiteral("LEDGER"));
        const qint64 running = r.integer(QStringLiteral("RUNNING"));
        if (ledger != running)
            faults << QStringLiteral("party %1: its ledger (year-start row and party lines) "
                                     "comes to %2, its running row to %3")
                          .arg(r.integer(QStringLiteral("PRTYCODE")))
                          .arg(amount(ledger), amount(running));
    }
}

// Each voucher's open items of a party against its party lines: what the items add up to is
// what the lines moved the party by.
inline void openItemsAgainstPartyLines(const platform::Db &db, const core::YearContext &year,
                                       QStringList &faults) {
    const QString controlAccounts =
        QStringLiteral("SELECT NACCODE FROM QEL0002 WHERE NACCODE IS NOT NULL UNION SELECT "
                       "NACCODE FROM QEL0011 WHERE CTRLACC = 'T'");
    // A cash document settles its own item at once with a receipt or payment item of its own
    // number, marked SETTLING and AVRTYPE naming the document: counted with it, whatever cash
    // voucher of the number there is. Another document's item against a bill (a return's) with no
    // lines of its own on the parties' side is counted with the bill; an item whose own voucher
    // moves a control account (an allocation's, against an advance that may share its number)
    // stays with that voucher.
    const QString items =
        QStringLiteral("SELECT CASE WHEN O.SETTLING = 1 THEN AVRTYPE WHEN O.VRTYPE IN (1, 2) THEN "
                       "VRTYPE WHEN (VRNO = AGAINST OR EXISTS (SELECT 1 FROM %2 S WHERE "
                       "S.VRTYPE = O.AVRTYPE AND S.VRNO = O.VRNO AND S.AGAINST = O.AGAINST AND "
                       "S.YEARID = O.YEARID)) AND AVRTYPE > 0 AND AVRTYPE <> VRTYPE "
                       "AND NOT EXISTS (SELECT 1 FROM %3 P WHERE P.VRTYPE = O.VRTYPE AND "
                       "P.VRNO = O.VRNO AND P.PRTYCODE = O.PRTYCODE) AND NOT EXISTS (SELECT 1 "
                       "FROM %4 N WHERE N.VRTYPE = O.VRTYPE AND N.VRNO = O.VRNO AND N.NACCODE "
                       "IN (%5)) THEN AVRTYPE ELSE VRTYPE END AS VRTYPE, VRNO, PRTYCODE, %1 AS "
                       "I, 0 AS L FROM %2 O WHERE YEARID = ? AND VRDATE <= ?");
    const QString partyLines = yearTable(year, QStringLiteral("QEL0023_"));
    const QString nominalLines = yearTable(year, QStringLiteral("QEL0013_"));
    const QString sql =
        QStringLiteral("SELECT VRTYPE, VRNO, PRTYCODE, SUM(I) AS ITEMS, SUM(L) AS LINES FROM (%1 "
                       "UNION ALL %2 UNION ALL SELECT VRTYPE, VRNO, PRTYCODE, 0, %3 - %4 FROM %5) "
                       "T GROUP BY VRTYPE, VRNO, PRTYCODE HAVING SUM(I) <> SUM(L) AND EXISTS "
                       "(SELECT 1 FROM %5 P WHERE P.VRTYPE = T.VRTYPE AND P.VRNO = T.VRNO) "
                       "ORDER BY VRTYPE, VRNO, PRTYCODE")
            .arg(items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACR"), partyLines,
                           nominalLines, controlAccounts),
                 items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACP"), partyLines,
                           nominalLines, controlAccounts),
                 units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")), partyLines);
    for (const platform::Row &r : db.rows(sql, {year.yearId, year.end, year.yearId, year.end}))
        faults << QStringLiteral("voucher type %1 no %2: party %3's open items add up to %4, its "
                                 "party lines to %5")
                      .arg(r.integer(QStringLiteral("VRTYPE")))
                      .arg(r.integer(QStringLiteral("VRNO")))
                      .arg(r.integer(QStringLiteral("PRTYCODE")))
                      .arg(amount(r.value(QStringLiteral("ITEMS"))),
                           amount(r.value(QStringLiteral("LINES"))));
    // A voucher without party lines (a cash document settled at once): its items add up to what
    // its lines moved the control accounts by.
    const QString counted =
        QStringLiteral("SELECT VRTYPE, VRNO, SUM(I) AS ITEMS, SUM(L) AS LINES FROM (SELECT "
                       "VRTYPE, VRNO, I, L, 1 AS N FROM (%1) A UNION ALL SELECT VRTYPE, VRNO, I, "
                       "L, 1 FROM (%2) B UNION ALL SELECT VRTYPE, VRNO, 0, %3 - %4, 0 FROM %5 "
                       "WHERE NACCODE IN (%6)) T GROUP BY VRTYPE, VRNO HAVING SUM(N) > 0 AND "
                       "SUM(I) <> SUM(L) AND NOT EXISTS (SELECT 1 FROM %7 P WHERE P.VRTYPE = "
                       "T.VRTYPE AND P.VRNO = T.VRNO) ORDER BY VRTYPE, VRNO")
            .arg(items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACR"), partyLines,
                           nominalLines, controlAccounts),
                 items.arg(units(QStringLiteral("AMOUNT")), QStringLiteral("TACP"), partyLines,
                           nominalLines, controlAccounts),
                 units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")), nominalLines,
                 controlAccounts, partyLines);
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

// The summaries' checks (core SummaryTables.h), one family at a time.
inline void customerMonthRows(const platform::Db &db, const core::YearContext &year,
                              QStringList &faults) {
    faults << core::summaryFaults(db, year, {QStringLiteral("customer month rows")});
}
inline void airTicketRunningRows(const platform::Db &db, QStringList &faults) {
    faults << core::summaryFaults(db, {}, {QStringLiteral("air ticket summaries")});
}
inline void agentRunningRows(const platform::Db &db, QStringList &faults) {
    faults << core::summaryFaults(db, {}, {QStringLiteral("agent summaries")});
}
inline void atolRunningRows(const platform::Db &db, QStringList &faults) {
    faults << core::summaryFaults(db, {}, {QStringLiteral("ATOL summaries")});
}

} // namespace books

// Every disagreement found in the year's books, one line each; empty when they agree.
inline QStringList booksDisagreements(const platform::Db &db, const core::YearContext &year) {
    QStringList faults;
    books::unbalancedVouchers(db, year, faults);
    books::partyLinesBesideNominalLines(db, year, faults);
    books::controlAccounts(db, year, faults);
    books::openItemsAgainstPartyLines(db, year, faults);
    books::partyLedgersAgainstRunningRows(db, year, faults);
    books::vatLinesWithoutRegisterRows(db, year, faults);
    books::vatAgainstRegister(db, year, faults);
    books::linesOnMissingAccounts(db, year, faults);
    books::contraAccounts(db, year, faults);
    books::trialBalance(db, year, faults);
    // Every summary table against a count of its sources.
    faults << core::summaryFaults(db, year);
    return faults;
}

inline void expectBooksAgree(const platform::Db &db, const core::YearContext &year) {
    const QStringList faults = booksDisagreements(db, year);
    EXPECT_TRUE(faults.isEmpty()) << "The books of " << year.yearId.toStdString()
                                  << " disagree:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace tarvik::test
