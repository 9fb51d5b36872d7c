/*
 * Posts two identical supplier documents, takes the first back with UnpostDocument and checks that
 * the ledger, payables, tax, bill and stock figures are those of the second alone. The documents
 * go through PostingSession, while their bill records and stock lines are inserted by hand,
 * because the unposting works on those rows too. Since both documents have the same amounts, each
 * running total must drop to exactly half of what the two had added. The detail lines are deleted
 * last, just before the books are compared as a whole.
 */
#include "core/posting/UnpostDocument.h"
#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;
using platform::Quantity;

namespace {

class UnpostDocumentTest : public test::PostingTest {
protected:
    // Reads the totals of one account or party in the row dated at the year's end and joins them
    // as debit/credit, for example "60/0". A missing row gives "none", so it cannot be mistaken
    // for zero totals.
    QString running(const char *table, const char *key, qint64 code) {
        const auto r = company().row(QStringLiteral("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND "
                                                    "BDATE = ?")
                                         .arg(QString::fromLatin1(table), QString::fromLatin1(key)),
                                     {code, platform::dates::toVariant(year.end)});
        return r ? r->money(QStringLiteral("DRAMT")).toPlainText() + u'/' +
                       r->money(QStringLiteral("CRAMT")).toPlainText()
                 : QStringLiteral("none");
    }
};

// A supplier's cash document (type 12, no 40) with its settling payment, a VAT line, a bill record
// and lines that took stock back as a return does: everything goes, and only that.
TEST_F(UnpostDocumentTest, TakesBackOneDocumentOfAnyKindAndLeavesTheOthers) {
    addAccount(1, 19, "CASH", "Cash", "C");
    addAccount(3, 22, "CRED", "Creditors");
    addAccount(60, 30, "PUR", "Purchases");
    addAccount(26, 15, "VIN", "Input VAT");
    addParty(2001, "S1", "Gamma Supplies", 1, 3);
    // The rate fits the amounts posted below: 17.5 % of 60 is 10.5, and account 26 is the one the
    // VAT line debits.
    company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR) VALUES (1, "
                   "'Standard', 17.5, 26)");
    // Stock is held in millionths, so this seeds 100 in and 10 out. Both the first and the last
    // day of the year get a row, and the year-end one is read back at the end.
    for (const QDate &date : {year.start, year.end})
        company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, 5, "
                       "100000000, 10000000)",
                       {platform::dates::toVariant(date)});
    company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) VALUES (5, 'Nos', 1)");
    const QDate date(2026, 6, 1);
    // Each call writes a balanced document: 60 and 10.5 on the debit side against 70.5 on the
    // credit side.
    const auto post = [&](qint64 vrno, qint64 tranId) {
        PostingSession s(company(), year,
                         {.vrdate = date, .vrno = vrno, .vrtype = 12, .tranid = tranId});
        s.addLine({.naccode = 60, .debit = m("60")});
        s.addLine({.naccode = 26, .debit = m("10.5")});
        s.addLine({.naccode = 1, .credit = m("70.5")});
        const PayableItem item{.vrdate = date,
                               .vrno = vrno,
                               .vrtype = 12,
                               .prtycode = 2001,
                               .amount = -m("70.5"),
                               .against = vrno,
                               .avrtype = 12};
        s.addPayableItem(item);
        // The copy keeps vrno, against and avrtype, so the payment still points at the type 12
        // document although its own type is 2. That is why the unposting has to be told which
        // settling types to remove.
        PayableItem payment = item;
        payment.vrtype = 2;
        payment.amount = m("70.5");
        payment.settling = true;
        s.addPayableItem(payment);
        s.addTaxEntry({.tdate = date,
                       .vrtype = 12,
                       .vrno = QString::number(vrno),
                       .slno = 1,
                       .naccode2 = 60,
                       .partycode = 2001,
                       .amount = m("60"),
                       .tax = m("10.5")});
        // Nothing is added to the in side and the out side goes down by 2, so the two postings
        // bring 10 out to 6.
        s.addStock(5, Quantity(), -Quantity::fromWhole(2));
        s.post();
        company().exec("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, YEARID) VALUES (?, 12, ?, "
                       "'2026')",
                       {tranId, QString::number(vrno)});
        // The stock line has VRTYPE 11 under a type 12 document; TRANID is what ties the two
        // together.
        company().exec("INSERT INTO QEL0009SR_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                       "QTY_CONVERT) VALUES (?, 11, 5, 'Nos', 2, 2)",
                       {tranId});
    };
    post(40, 900);
    post(41, 901);

    // The 0 and -1 mirror the addStock call above: the line's quantity left the in side alone and
    // went to the out side with a minus sign. With other signs the stock would move the wrong way.
    UnpostDocument(company(), year,
                   {.vrtype = 12,
                    .vrno = 40,
                    .tranId = 900,
                    .payable = true,
                    .settlingTypes = {2},
                    .stock = {{QStringLiteral("QEL0009SR_"), 0, -1}}});

    EXPECT_EQ(count("QEL0013_2026", "VRNO = 40"), 0);
    // Three ledger lines remain, one for each addLine of document 41.
    EXPECT_EQ(count("QEL0013_2026", "VRNO = 41"), 3);
    EXPECT_EQ(count("TACP", "VRNO = 40"), 0);
    // The bill and its payment make two payable rows for each document, and both rows of document
    // 40 had to go.
    EXPECT_EQ(count("TACP", "VRNO = 41"), 2);
    EXPECT_EQ(count("TAXTAB_2026"), 1);
    EXPECT_EQ(count("BillDetails"), 1);
    EXPECT_EQ(running("QEL0014", "NACCODE", 60), QStringLiteral("60/0"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 1), QStringLiteral("0/70.5"));
    // The bill and its payment each move the party's totals, one on either side, so one remaining
    // document leaves 70.5 on both. A payment left behind would show 141 on one side.
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 2001), QStringLiteral("70.5/70.5"));
    // The document's own lines are the caller's to delete.
    company().exec("DELETE FROM QEL0009SR_2026 WHERE TRANID = 900");
    const auto stock = company().row(
        QStringLiteral("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE BDATE = ?"), {year.end});
    // Each document had taken 2 back off the 10 out; one of them gives it again.
    EXPECT_EQ(Quantity::fromUnitsVariant(stock->value(QStringLiteral("PMSTOCKOUT"))),
              Quantity::fromWhole(8));
    // Run after the delete above, so that the stock lines still in the table belong to document 41
    // alone, like the totals.
    test::expectBooksAgree(company(), year);
}

} // namespace
