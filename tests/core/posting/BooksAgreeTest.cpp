#include "support/BooksAgree.h"
#include "core/posting/PostingSession.h"
#include "support/PostingFixture.h"

#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// A company with a customer receipt and a supplier payment posted, each with its open item.
class BooksAgreeTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(1, 20, "CASH", "Cash in hand");
        addAccount(2, 5, "DEBTORS", "Debtors control");
        addAccount(3, 6, "CREDITORS", "Creditors control");
        addParty(1001, "C1", "Alba Tours", 0, 2);
        addParty(2001, "S1", "Bora Air", 1, 3);
        addNominalRow(1, year.start, "500", "0");
        addNominalRow(2, year.start, "300", "0");
        addPartyRow(1001, year.start, "300", "0");
        post(7, 1, 1001, m("120.00"));
        post(8, 2, 2001, m("-45.50"));
    }

    // Cash against a party: a receipt (amount above zero) or a payment (below).
    void post(qint64 vrno, int vrtype, qint64 party, const platform::Money &amount) {
        const QDate date(2026, 5, 10);
        const bool receipt = amount > platform::Money();
        PostingSession s(company(), year, {.vrdate = date, .vrno = vrno, .vrtype = vrtype});
        s.addLine({.naccode = 1,
                   .debit = receipt ? amount : platform::Money(),
                   .credit = receipt ? platform::Money() : amount.abs()});
        s.addLine({.prtycode = party,
                   .debit = receipt ? platform::Money() : amount.abs(),
                   .credit = receipt ? amount : platform::Money()});
        if (receipt)
            s.addReceivableItem({.vrdate = date,
                                 .slno = 2,
                                 .vrno = vrno,
                                 .vrtype = vrtype,
                                 .prtycode = party,
                                 .amount = -amount,
                                 .balance = -amount});
        else
            s.addPayableItem({.vrdate = date,
                              .slno = 2,
                              .vrno = vrno,
                              .vrtype = vrtype,
                              .prtycode = party,
                              .amount = amount.abs(),
                              .balance = amount.abs()});
        s.post();
    }
};

TEST_F(BooksAgreeTest, PostedVouchersAgree) {
    EXPECT_TRUE(test::booksDisagreements(company(), year).isEmpty())
        << test::booksDisagreements(company(), year).join("\n").toStdString();
    test::expectBooksAgree(company(), year);
}

TEST_F(BooksAgreeTest, EachKindOfDisagreementIsNamed) {
    struct Case {
        const char *change;
        const char *fault;
    };
    const Case cases[] = {
        {"INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) VALUES "
         "('2026-05-10', 3, 7, 1, 1, 0.01, 0)",
         "voucher type 1 no 7: debits 120.01, credits 120.00"},
        {"UPDATE QEL0014 SET DRAMT = 600 WHERE NACCODE = 1 AND BDATE = '2027-03-31'",
         "account running row NACCODE 1: stored DR 600.0000, CR 45.5000; counted from its sources "
         "DR 620.0000, CR 45.5000"},
        {"DELETE FROM QEL0014 WHERE NACCODE = 2 AND BDATE = '2027-03-31'",
         "account running row NACCODE 2: stored DR 300.0000, CR 0.0000; counted from its sources "
         "DR 300.0000, CR 120.0000"},
        {"DELETE FROM TACP WHERE PRTYCODE = 2001",
         "party running row PRTYCODE 2001: stored DR 45.5000"},
        {"UPDATE QEL0023_2026 SET CRAMT = 100 WHERE PRTYCODE = 1001",
         "voucher type 1 no 7 line 2: party 1001's line has no nominal line"},
        // A party line without its open item, the party's running row kept from its items: the
        // control account moves, the party does not.
        {"DELETE FROM TACR WHERE PRTYCODE = 1001; UPDATE QEL0022 SET CRAMT = 0 WHERE PRTYCODE = "
         "1001 AND BDATE = '2027-03-31'",
         "control account 2: balance 180.00, its parties' balances add up to 300.00"},
        // An open item of another amount than its party line, its running row following it.
        {"UPDATE TACP SET AMOUNT = 40 WHERE PRTYCODE = 2001; UPDATE QEL0022 SET DRAMT = 40 WHERE "
         "PRTYCODE = 2001 AND BDATE = '2027-03-31'",
         "voucher type 2 no 8: party 2001's open items add up to 40.00, its party lines to 45.50"},
        // A document without party lines: its items against its lines on control accounts.
        {"INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, AGAINST, BALANCE, "
         "YEARID, AVRTYPE) VALUES ('2026-05-12', 0, 99, 54, 1001, 10, 99, 10, '2026', 54)",
         "voucher type 54 no 99 (no party lines): its open items add up to 10.00, its lines on "
         "control accounts to 0.00"},
        // A month row that lost part of its month's lines.
        {"UPDATE QEL0014M SET DRAMT = 100 WHERE NACCODE = 1 AND YEARID = '2026'",
         "account month row NACCODE 1, YEARMONTH 202605: stored DR 100.0000, CR 45.5000; counted "
         "from its sources DR 120.0000, CR 45.5000"},
        // A sales month row that no invoice line counts.
        {"INSERT INTO SalesMonths (YEARID, YEARMONTH, PMCODE, PMUNIT, PGRCODE, REPID, MODE, LINES, "
         "QTYUNITS, AMTUNITS) VALUES ('2026', 202605, 1, 'Nos', 10, 3, '1', 2, 5500000, 400000)",
         "sales month row YEARMONTH 202605, PMCODE 1, PMUNIT Nos, PGRCODE 10, REPID 3, MODE 1: "
         "stored LINES 2, QTYUNITS 5.500000, AMTUNITS 40.0000; counted from its sources LINES 0"},
        // A line whose other side was not written with it, and one that names the wrong side.
        {"UPDATE QEL0013_2026 SET CONTRACODE = NULL WHERE VRNO = 7 AND SLNO = 1",
         "voucher type 1 no 7 line 1 on 1: other side none, but its voucher's first line on the "
         "other side is on 2"},
        {"UPDATE QEL0013_2026 SET CONTRACODE = 1 WHERE VRNO = 8 AND SLNO = 1",
         "voucher type 2 no 8 line 1 on 1: other side 1, but its voucher's first line on the "
         "other side is on 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        platform::Transaction tx(company());
        for (const QString &statement : QString::fromLatin1(c.change).split(u';'))
            company().exec(statement);
        const QStringList faults = test::booksDisagreements(company(), year);
        // The change's own fault is among those named (a stray line also moves its account
        // beyond its running row, a party's item its control account).
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const QString &f) {
            return f.startsWith(QString::fromLatin1(c.fault));
        })) << faults.join("\n").toStdString();
    } // each change rolls back
}

TEST_F(BooksAgreeTest, VatAccountsAgreeWithTheRegisterAndEveryVatLineHasItsRow) {
    addAccount(4, 16, "VAT", "VAT account");
    addAccount(5, 13, "PURCH", "Purchases");
    company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACCCODE_PUR) "
                   "VALUES (1, 'Standard', 17.5, 4, 4)");
    // A purchase of 100.00 + 17.50 VAT paid in cash, with its register row.
    PostingSession s(company(), year, {.vrdate = QDate(2026, 6, 1), .vrno = 9, .vrtype = 4});
    s.addLine({.naccode = 1, .credit = m("117.50")});
    s.addLine({.naccode = 4, .debit = m("17.50")});
    s.addLine({.naccode = 5, .debit = m("100")});
    s.addTaxEntry({.tdate = QDate(2026, 6, 1),
                   .vrtype = 4,
                   .vrno = "9",
                   .slno = 2,
                   .amount = m("100"),
                   .tax = m("17.50")});
    s.post();
    EXPECT_TRUE(test::booksDisagreements(company(), year).isEmpty())
        << test::booksDisagreements(company(), year).join("\n").toStdString();

    // The register's fractions of a penny are not a fault: the return counts it to the penny.
    company().exec("UPDATE TAXTAB_2026 SET TAX = 17.495");
    RebuildVatDayRows(company(), year);
    EXPECT_TRUE(test::booksDisagreements(company(), year).isEmpty());
    company().exec("UPDATE TAXTAB_2026 SET TAX = 17.49");
    RebuildVatDayRows(company(), year);
    EXPECT_EQ(test::booksDisagreements(company(), year),
              QStringList{"VAT: the VAT accounts moved by -17.50 (credit less debit), the VAT "
                          "register's output VAT 0.0000 less input VAT 17.4900 is -17.4900"});

    // A voucher moving the VAT account without register rows: its VAT line is named and the
    // accounts no longer agree with the register, however many vouchers have rows.
    PostingSession sale(company(), year, {.vrdate = QDate(2026, 6, 2), .vrno = 10, .vrtype = 3});
    sale.addLine({.naccode = 1, .debit = m("23.50")});
    sale.addLine({.naccode = 4, .credit = m("3.50")});
    sale.addLine({.naccode = 5, .credit = m("20")});
    sale.post();
    company().exec("UPDATE TAXTAB_2026 SET TAX = 17.50");
    RebuildVatDayRows(company(), year);
    EXPECT_EQ(test::booksDisagreements(company(), year),
              (QStringList{"voucher type 3 no 10 line 2: VAT account 4 Dr 0.00 Cr 3.50 without a "
                           "VAT register row",
                           "VAT: the VAT accounts moved by -14.00 (credit less debit), the VAT "
                           "register's output VAT 0.0000 less input VAT 17.5000 is -17.5000"}));
    // The helper itself fails on such a company.
    EXPECT_NONFATAL_FAILURE(test::expectBooksAgree(company(), year), "without a VAT register row");
}

TEST_F(BooksAgreeTest, LinesOnMissingAccountsUnbalanceTheTrialBalance) {
    // Written past the posting session, which refuses such a line.
    company().exec(
        "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) "
        "VALUES ('2026-05-11', 1, 30, 5, 1, 20, 0), ('2026-05-11', 2, 30, 5, 10, 0, 20)");
    company().exec("UPDATE QEL0014 SET DRAMT = DRAMT + 20 WHERE NACCODE = 1 AND BDATE = "
                   "'2027-03-31'");
    const QStringList faults = test::booksDisagreements(company(), year);
    EXPECT_TRUE(faults.contains("voucher type 5 no 30 line 2: account 10 does not exist"))
        << faults.join("\n").toStdString();
    EXPECT_TRUE(faults.contains("trial balance: the accounts' movements of the year add up to "
                                "140.00 Dr against 120.00 Cr"))
        << faults.join("\n").toStdString();
}

} // namespace
