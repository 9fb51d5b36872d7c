#include "core/posting/Balances.h"
#include "core/posting/OpenItems.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SummaryTables.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;

// Cash (1), debtors (2), creditors (3), sales (40); customers 1001 and 1002 on account 2, supplier
// 2001 on account 3.
class BalancesTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(1, 20, "CASH", "Cash");
        addAccount(2, 5, "DEBT", "Debtors");
        addAccount(3, 6, "CRED", "Creditors");
        addAccount(11, 9, "OPEN", "Opening balances");
        addAccount(40, 30, "SALES", "Sales");
        addParty(1001, "C1", "Alba", 0, 2);
        addParty(1002, "C2", "Brio", 0, 2);
        addParty(2001, "S1", "Sky Air", 1, 3);
        addNominalRow(1, year.start, "100", "0");
        addPartyRow(1001, year.start, "50", "0");
        addPartyRow(1002, year.start, "0", "20");
        addPartyRow(2001, year.start, "70", "0");
    }

    void voucher(qint64 vrno, const QDate &date, std::vector<VoucherLine> lines,
                 const QString &pcid = {}) {
        PostingSession s(company(), year,
                         {.vrdate = date, .vrno = vrno, .vrtype = 5, .pcid = pcid});
        for (const VoucherLine &l : lines)
            s.addLine(l);
        s.post();
    }
    void item(qint64 party, const QDate &date, const char *amount, const QString &pcid = {}) {
        InsertReceivableItem(company(), {.vrdate = date,
                                         .vrno = 1,
                                         .vrtype = 10,
                                         .prtycode = party,
                                         .amount = m(amount),
                                         .balance = m(amount),
                                         .yearid = "2026",
                                         .pcid = pcid});
    }
};

TEST_F(BalancesTest, TotalsOfNominalAccountsAndParties) {
    voucher(1, QDate(2026, 5, 1),
            {{.naccode = 1, .debit = m("30")}, {.naccode = 40, .credit = m("30")}}, "PC1");
    voucher(2, QDate(2026, 9, 1),
            {{.naccode = 40, .debit = m("4")}, {.naccode = 1, .credit = m("4")}}, "PC2");
    item(1001, QDate(2026, 5, 2), "80");
    item(1001, QDate(2026, 6, 2), "-25.50"); // a receipt counts as a positive credit
    item(1001, QDate(2026, 10, 2), "10");
    InsertPayableItem(company(), {.vrdate = QDate(2026, 5, 3),
                                  .vrno = 2,
                                  .vrtype = 12,
                                  .prtycode = 1001,
                                  .amount = m("-1"),
                                  .yearid = "2026"});
    InsertReceivableItem(company(), {.vrdate = QDate(2026, 5, 2),
                                     .vrno = 9,
                                     .vrtype = 10,
                                     .prtycode = 1001,
                                     .amount = m("999"),
                                     .yearid = "2025"});

    EXPECT_EQ(TotalDebit(company(), year, 1, NominalLedger), m("130"));
    EXPECT_EQ(TotalCredit(company(), year, 1, NominalLedger), m("4"));
    EXPECT_EQ(TotalDebit(company(), year, 1001, PartyLedger), m("140"));
    EXPECT_EQ(TotalCredit(company(), year, 1001, PartyLedger), m("26.50"));
    // Nothing at all: 0.
    EXPECT_EQ(TotalDebit(company(), year, 77, NominalLedger), Money());
    EXPECT_EQ(TotalCredit(company(), year, 77, PartyLedger), Money());

    // The report period leaves out later lines.
    YearContext toJune = year;
    toJune.reportTo = QDate(2026, 6, 30);
    EXPECT_EQ(TotalCredit(company(), toJune, 1, NominalLedger), Money());
    EXPECT_EQ(TotalDebit(company(), toJune, 1001, PartyLedger), m("130"));

    // Ranges: no year-start row; an empty profit centre counts every line.
    const QDate from(2026, 4, 1), to(2026, 8, 31);
    EXPECT_EQ(TotalDebitInRange(company(), year, 1, NominalLedger, from, to, ""), m("30"));
    EXPECT_EQ(TotalCreditInRange(company(), year, 40, NominalLedger, from, year.end, ""), m("30"));
    EXPECT_EQ(TotalCreditInRange(company(), year, 40, NominalLedger, from, year.end, "PC2"),
              Money());
    EXPECT_EQ(TotalDebitInRange(company(), year, 40, NominalLedger, from, year.end, "PC2"), m("4"));
    EXPECT_EQ(TotalDebitInRange(company(), year, 1001, PartyLedger, from, to, ""), m("80"));

    EXPECT_THROW(TotalDebit(company(), year, 1, "0012"), platform::UserError);
}

TEST_F(BalancesTest, BalanceAsAtSetsTheSideAndKeepsItOnZero) {
    voucher(1, QDate(2026, 5, 1),
            {{.naccode = 1, .debit = m("30")}, {.prtycode = 1002, .credit = m("30")}});
    voucher(2, QDate(2026, 6, 1),
            {{.prtycode = 1002, .debit = m("30")}, {.naccode = 1, .credit = m("30")}});
    QString side = "XX";
    EXPECT_EQ(PartyBalanceAsAt(company(), year, 1002, QDate(2026, 5, 15), "<=", false, side),
              m("30"));
    EXPECT_EQ(side, "CR");
    EXPECT_EQ(PartyBalanceAsAt(company(), year, 1002, QDate(2026, 6, 1), "<", true, side), m("50"));
    EXPECT_EQ(side, "CR");
    side = "DR";
    EXPECT_EQ(PartyBalanceAsAt(company(), year, 1002, QDate(2026, 6, 1), "<=", false, side),
              Money());
    EXPECT_EQ(side, "DR");
    EXPECT_EQ(NominalBalanceAsAt(company(), year, 1, QDate(2026, 5, 1), "<=", true, side),
              m("130"));
    EXPECT_EQ(side, "DR");
    EXPECT_EQ(NominalBalanceAsAt(company(), year, 1, QDate(2026, 5, 1), "<", false, side), Money());
    EXPECT_THROW(
        NominalBalanceAsAt(company(), year, 1, QDate(2026, 5, 1), "<= '' OR 1=1 --", false, side),
        platform::UserError);
}

TEST_F(BalancesTest, ControlAccountsAreBuiltFromTheirOwnParties) {
    company().exec("UPDATE QEL0022 SET CRAMT = 5 WHERE PRTYCODE = 1001");
    voucher(1, QDate(2026, 5, 1),
            {{.prtycode = 1001, .debit = m("12")}, {.naccode = 40, .credit = m("12")}});
    voucher(2, QDate(2026, 5, 2),
            {{.naccode = 1, .debit = m("3")}, {.prtycode = 1002, .credit = m("3")}});
    voucher(3, QDate(2026, 5, 3),
            {{.naccode = 1, .debit = m("8")}, {.prtycode = 2001, .credit = m("8")}});
    EXPECT_EQ(ControlAccountOpeningDebit(company(), year, 2), m("50"));
    EXPECT_EQ(ControlAccountOpeningCredit(company(), year, 2), m("25"));
    EXPECT_EQ(ControlAccountDebit(company(), year, 2), m("62"));
    EXPECT_EQ(ControlAccountCredit(company(), year, 2), m("28"));
    EXPECT_EQ(ControlAccountDebit(company(), year, 3), m("70"));
    EXPECT_EQ(ControlAccountCredit(company(), year, 3), m("8"));
}

TEST_F(BalancesTest, RebuildRewritesEveryRunningRow) {
    voucher(1, QDate(2026, 5, 1),
            {{.naccode = 1, .debit = m("30")}, {.naccode = 40, .credit = m("30")}});
    item(1001, QDate(2026, 5, 2), "80");
    company().exec("UPDATE QEL0014 SET DRAMT = 999 WHERE BDATE = ?", {year.end});
    QStringList progress;
    rebuildSummaries(company(), year,
                     {false, [&](const QString &t, int n) { progress << t + QString::number(n); }});
    EXPECT_EQ(progress.first(), "Updating Nominal Accounts 1");
    EXPECT_TRUE(progress.contains("Updating Nominal Accounts 5"));
    EXPECT_EQ(progress.last(), "Updating Party Accounts 3");
    // One running row per account, the delivered accounts included.
    EXPECT_EQ(platform::toInteger(
                  company().scalar("SELECT COUNT(*) FROM QEL0014 WHERE BDATE = ?", {year.end})),
              platform::toInteger(company().scalar("SELECT COUNT(*) FROM QEL0011")));
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  "SELECT DRAMT FROM QEL0014 WHERE NACCODE = 1 AND BDATE = ?", {year.end})),
              m("130"));
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  "SELECT DRAMT FROM QEL0022 WHERE PRTYCODE = 1001 AND BDATE = ?", {year.end})),
              m("130"));
}

// The rebuild of many codes writes the rows each code's own rewrite writes: an account's lines
// before the year in their own month and none after its end, a missing running row made, a party's
// items of the year only, a code listed twice written once and counted twice.
TEST_F(BalancesTest, RebuildOfManyCodesWritesWhatEachCodesRewriteWrites) {
    voucher(1, QDate(2026, 4, 1),
            {{.naccode = 1, .debit = m("30.10")}, {.naccode = 40, .credit = m("30.10")}});
    voucher(2, QDate(2026, 9, 30),
            {{.naccode = 40, .debit = m("4.0001")}, {.naccode = 3, .credit = m("4.0001")}});
    voucher(3, QDate(2027, 3, 31),
            {{.naccode = 3, .debit = m("0.1")}, {.naccode = 40, .credit = m("0.1")}});
    for (const auto &[date, account, debit] :
         {std::tuple{"2026-03-20", 40, 6}, std::tuple{"2027-04-02", 1, 9}})
        company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                       "CRAMT) VALUES (?, 1, 90, 5, ?, ?, 0)",
                       {QString::fromLatin1(date), account, debit});
    item(1001, QDate(2026, 5, 2), "80");
    item(1002, QDate(2026, 6, 2), "-12.5");
    item(2001, QDate(2027, 4, 2), "9"); // after the year's end
    company().exec("UPDATE TACR SET YEARID = '2025' WHERE PRTYCODE = 2001");
    item(2001, QDate(2026, 7, 1), "3");

    const std::vector<qint64> accounts = {40, 1, 2, 3, 11, 40, 99};
    const std::vector<qint64> parties = {1002, 1001, 2001, 1001};
    const auto garble = [&] {
        company().exec("UPDATE QEL0014 SET DRAMT = 999 WHERE BDATE = ?", {year.end});
        company().exec("DELETE FROM QEL0014 WHERE NACCODE = 3 AND BDATE = ?", {year.end});
        company().exec("UPDATE QEL0014M SET CRAMT = 5");
        company().exec("UPDATE QEL0022 SET CRAMT = 999 WHERE BDATE = ?", {year.end});
        company().exec("DELETE FROM QEL0022 WHERE PRTYCODE = 1002 AND BDATE = ?", {year.end});
    };
    const auto rows = [&] {
        QStringList all;
        for (const char *sql :
             {"SELECT BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2 FROM QEL0014 "
              "ORDER BY NACCODE, BDATE",
              "SELECT NACCODE, YEARID, YEARMONTH, DRAMT, CRAMT FROM QEL0014M ORDER BY NACCODE, "
              "YEARMONTH",
              "SELECT BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT FROM QEL0022 ORDER BY PRTYCODE, "
              "BDATE"})
            for (const platform::Row &r : company().rows(QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < r.size(); ++i)
                    values << platform::toText(r.at(i));
                all << values.join(u' ');
            }
        return all;
    };

    garble();
    int done = 0;
    rewriteRunningRows(company(), year, NominalLedger, accounts, [&](int n) { done = n; });
    EXPECT_EQ(done, int(accounts.size()));
    rewriteRunningRows(company(), year, PartyLedger, parties, [&](int n) { done = n; });
    EXPECT_EQ(done, int(parties.size()));
    const QStringList together = rows();
    garble();
    for (const qint64 code : accounts)
        RewriteRunningRow(company(), year, NominalLedger, code);
    for (const qint64 code : parties)
        RewriteRunningRow(company(), year, PartyLedger, code);
    EXPECT_EQ(together, rows());
    const auto amount = [&](const char *sql) {
        return Money::fromVariant(company().scalar(QString::fromLatin1(sql), {year.end}));
    };
    EXPECT_EQ(amount("SELECT DRAMT FROM QEL0014 WHERE NACCODE = 40 AND BDATE = ?"), m("10.0001"));
    EXPECT_EQ(amount("SELECT CRAMT FROM QEL0014 WHERE NACCODE = 40 AND BDATE = ?"), m("30.2"));
    EXPECT_EQ(amount("SELECT DRAMT FROM QEL0014 WHERE NACCODE = 1 AND BDATE = ?"), m("130.1"));
    EXPECT_EQ(amount("SELECT CRAMT FROM QEL0014 WHERE NACCODE = 3 AND BDATE = ?"), m("4.0001"));
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  "SELECT DRAMT FROM QEL0014M WHERE NACCODE = 40 AND YEARMONTH = 202603")),
              m("6"));
    EXPECT_EQ(amount("SELECT DRAMT FROM QEL0022 WHERE PRTYCODE = 2001 AND BDATE = ?"), m("73"));
    EXPECT_EQ(amount("SELECT CRAMT FROM QEL0022 WHERE PRTYCODE = 1002 AND BDATE = ?"), m("32.5"));
}

TEST_F(BalancesTest, OpeningBalanceVoucher) {
    EXPECT_EQ(PostOpeningBalanceVoucher(company(), year, 40, 30, "Dr", m("75")), 1);
    EXPECT_EQ(PostOpeningBalanceVoucher(company(), year, 3, 6, "Cr", m("20")), 2);
    EXPECT_EQ(PostOpeningBalanceVoucher(company(), year, 3, 6, "dr", m("20")), 3); // number only
    const auto lines = company().rows("SELECT * FROM QEL0013_2026 ORDER BY VRNO, SLNO");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].integer("NACCODE"), 40);
    EXPECT_EQ(lines[0].money("DRAMT"), m("75"));
    EXPECT_EQ(lines[1].integer("NACCODE"), 11);
    EXPECT_EQ(lines[1].integer("ACGRPCODE"), 9);
    EXPECT_EQ(lines[1].money("CRAMT"), m("75"));
    EXPECT_EQ(lines[2].money("CRAMT"), m("20"));
    EXPECT_EQ(lines[3].money("DRAMT"), m("20"));
    for (const auto &l : lines) {
        EXPECT_EQ(l.integer("VRTYPE"), 20);
        EXPECT_EQ(l.text("VRREF"), "Op");
        EXPECT_EQ(l.date("VRDATE"), year.start);
        EXPECT_EQ(l.text("NARR"), "Opening Balance");
        EXPECT_EQ(l.integer("CRNCYCODE"), 1);
    }
}

// The set-based totals give, account by account, what the per-account functions give.
TEST_F(BalancesTest, AllAccountsAtOnceAgreeWithEachAccount) {
    addNominalRow(11, year.start, "0", "5"); // an opening row and no line: no running row
    voucher(1, QDate(2026, 4, 1),
            {{.naccode = 1, .debit = m("30.10")}, {.naccode = 40, .credit = m("30.10")}}, "PC1");
    voucher(2, QDate(2026, 9, 1),
            {{.naccode = 40, .debit = m("4.0001")}, {.naccode = 1, .credit = m("4.0001")}}, "PC2");
    voucher(3, QDate(2027, 3, 31),
            {{.naccode = 3, .debit = m("0.1")}, {.naccode = 40, .credit = m("0.1")}});
    voucher(4, QDate(2026, 12, 15),
            {{.naccode = 40, .debit = m("7")}, {.naccode = 1, .credit = m("7")}}, "PC1");

    const qint64 codes[] = {1, 2, 3, 11, 40, 77};
    // Start, early (year-start rows plus lines), late (running rows less lines), year end.
    for (const QDate to :
         {year.start, QDate(2026, 6, 1), QDate(2026, 12, 15), QDate(2027, 2, 1), year.end}) {
        core::YearContext y = year;
        y.reportTo = to;
        const AccountTotalsMap all = AllNominalTotals(company(), y);
        for (qint64 code : codes) {
            const auto it = all.find(code);
            const AccountTotals t = it == all.end() ? AccountTotals{} : it->second;
            EXPECT_EQ(t.debit, TotalDebit(company(), y, code, NominalLedger))
                << code << " " << to.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(t.credit, TotalCredit(company(), y, code, NominalLedger))
                << code << " " << to.toString(Qt::ISODate).toStdString();
        }
    }
    for (const QString &pc : {QString(), QStringLiteral("PC1"), QStringLiteral("PC9")}) {
        const QDate from(2026, 4, 1), to(2026, 12, 15);
        const AccountTotalsMap all = AllNominalTotalsInRange(company(), year, from, to, pc);
        for (qint64 code : codes) {
            const auto it = all.find(code);
            const AccountTotals t = it == all.end() ? AccountTotals{} : it->second;
            EXPECT_EQ(t.debit,
                      TotalDebitInRange(company(), year, code, NominalLedger, from, to, pc))
                << code << " " << pc.toStdString();
            EXPECT_EQ(t.credit,
                      TotalCreditInRange(company(), year, code, NominalLedger, from, to, pc))
                << code << " " << pc.toStdString();
        }
    }
    EXPECT_TRUE(AllNominalTotalsInRange(company(), year, QDate(), year.end, {}).empty());
}
