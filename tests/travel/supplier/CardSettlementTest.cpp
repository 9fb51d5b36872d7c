/*
 * Checks card settlement against a real database: payments are inserted as rows, listed with
 * listCardPayments, turned into a SettlementInput and handed to settleCardPayments. Each test then
 * reads back the RECONCILED flags, the voucher rows in QEL0013_2026 or the number series, so a
 * save is judged by what it stored as well as by what it returned. The listing comes before the
 * save, and some tests change the table in between to make the listed lines stale. The fixture
 * starts the receipt series at 40, which is why 40 recurs as the expected number.
 */
#include "travel/supplier/CardSettlement.h"
#include "core/posting/NumberSeries.h"
#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/RefusedSeries.h"

#include <QStringList>
#include <functional>

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

// A terminal (card number 7) with its clearing account, a bank account and open card payments.
class CardSettlementTest : public test::PostingTest {
protected:
    static constexpr qint64 Bank = 301, Clearing = 302, Terminal = 7;

    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run in a test that was already skipped.
        if (IsSkipped())
            return;
        addAccount(Bank, 12, QStringLiteral("301"), QStringLiteral("High Street Bank"));
        addAccount(Clearing, 12, QStringLiteral("302"), QStringLiteral("Card Clearing"));
        company().exec("INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC) VALUES (?, 'PDQ7', ?)",
                       {Terminal, Clearing});
        // A fixed start makes the first receipt number predictable: a successful save takes 40,
        // and after a refusal the next number must still be 40.
        core::SetNextNumbers(company(), year, {{"NBNKRECTNO", 40}});
    }

    // The defaults describe a payment that open() lists: terminal 7, dated in June, credit type
    // 50, not reconciled. A test names only what differs. Designated initialisers must follow the
    // declaration order, so moving a field here can break the callers.
    struct Payment {
        qint64 creditNo;
        const char *amount;
        QDate date = QDate(2026, 6, 5);
        qint64 cardId = 1;
        const char *commission = "0";
        QString reconciled = QStringLiteral("N");
        int creditType = 50;
        qint64 terminal = Terminal;
    };
    // Values are bound by position in the order of the column list, not of the struct: creditNo is
    // the first field but the sixth value. Amounts go from text through m(), so 100.10 is never
    // written as a floating-point literal.
    void payment(const Payment &p) {
        company().exec("INSERT INTO TCUSTCARD (CARDNO, CARDDATE, PRTYCODE, PRTYNAME, CARDID, "
                       "AMOUNT, COMMISSION, AUTHORISATION, INVOICENO, VRTYPE, CREDITNO, "
                       "CREDITVRTYPE, RECONCILED, YEARID) VALUES (?, ?, 2001, 'Sun Tours', ?, ?, "
                       "?, 'A1', 5, 10, ?, ?, ?, '2026')",
                       {p.terminal, platform::dates::toVariant(p.date), p.cardId,
                        m(p.amount).toVariant(), m(p.commission).toVariant(), p.creditNo,
                        p.creditType, p.reconciled});
    }
    std::vector<CardPayment> open() {
        return listCardPayments(company(), Terminal, QDate(2026, 6, 1), QDate(2026, 6, 30));
    }
    // Ticks every line whose amount is not zero and pairs the lines with a total given as text.
    // The total is not worked out here, so the caller must pass the sum of the ticked lines for a
    // save that should succeed. A test can still untick lines afterwards.
    SettlementInput input(std::vector<CardPayment> lines, const char *amount) {
        for (CardPayment &p : lines)
            p.confirmed = !p.amount.isZero();
        return {Terminal,
                QStringLiteral("High Street Bank"),
                Bank,
                QStringLiteral("30/Jun/2026"),
                QString::fromLatin1(amount),
                std::move(lines)};
    }
    // Gives each payment as its credit number followed by its flag, such as 1Y or 3N, in number
    // order so that whole lists can be compared.
    QStringList states() {
        QStringList out;
        for (const auto &r :
             company().rows("SELECT CREDITNO, RECONCILED FROM TCUSTCARD ORDER BY CREDITNO"))
            out << QStringLiteral("%1%2").arg(r.integer("CREDITNO")).arg(r.text("RECONCILED"));
        return out;
    }
};

TEST_F(CardSettlementTest, TheListingHoldsTheTerminalsOpenCardReceiptsOfThePeriod) {
    TARVIK_REQUIRE_DATABASE();
    payment({.creditNo = 1, .amount = "100", .date = QDate(2026, 6, 9)});
    payment({.creditNo = 2, .amount = "200", .cardId = 5, .commission = "4"});
    // From here each payment misses the listing for one reason only: already reconciled, credit
    // type 51, terminal 8, or dated a day after the range ends. A filter that stopped working
    // would therefore add exactly one line.
    payment({.creditNo = 3, .amount = "10", .reconciled = "Y"});
    payment({.creditNo = 4, .amount = "10", .creditType = 51});
    payment({.creditNo = 5, .amount = "10", .terminal = 8});
    payment({.creditNo = 6, .amount = "10", .date = QDate(2026, 7, 1)});
    const auto lines = open();
    ASSERT_EQ(lines.size(), 2u);
    // Credit 2 is dated 5 June and credit 1 is dated 9 June, so the listing follows the date and
    // not the order of insertion.
    EXPECT_EQ(lines[0].creditNo, 2);
    EXPECT_EQ(lines[0].amount, m("196")); // card type 5: less the processor's commission
    EXPECT_EQ(lines[1].amount, m("100"));
    EXPECT_EQ(confirmedSum(input(lines, "0").lines), m("296"));
    // A range whose start lies after its end gives an empty list, not an error.
    EXPECT_TRUE(
        listCardPayments(company(), Terminal, QDate(2026, 6, 30), QDate(2026, 6, 1)).empty());
}

TEST_F(CardSettlementTest, SavePostsTheBankReceiptAndMarksTheConfirmedPayments) {
    TARVIK_REQUIRE_DATABASE();
    payment({.creditNo = 1, .amount = "100.10"});
    payment({.creditNo = 2, .amount = "50.05"});
    payment({.creditNo = 3, .amount = "70"});
    auto lines = open();
    // The total covers the first two payments, 100.10 + 50.05 = 150.15. The third, 70, is unticked
    // on the next line and has to stay open.
    SettlementInput in = input(lines, "150.15");
    in.lines[2].confirmed = false;
    const SettlementOutcome o = settleCardPayments(company(), year, in);
    ASSERT_TRUE(o.done) << o.message.toStdString();
    EXPECT_EQ(o.receiptNo, 40);
    QStringList voucher;
    for (const auto &r : company().rows("SELECT SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 "
                                        "WHERE VRTYPE = 3 AND VRNO = 40 ORDER BY NACCODE"))
        voucher << QStringLiteral("%1 %2 %3/%4")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2));
    // The bank is debited and the terminal's clearing account credited with the same sum, one row
    // each.
    EXPECT_EQ(voucher, QStringList({"1 301 150.15/0.00", "1 302 0.00/150.15"}));
    EXPECT_EQ(states(), QStringList({"1Y", "2Y", "3N"}));
    EXPECT_EQ(open().size(), 1u);
    test::expectBooksAgree(company(), year);

    // A payment settled meanwhile by another clerk stops the save whole.
    payment({.creditNo = 4, .amount = "30"});
    // The list now holds credit 3 with 70 and credit 4 with 30, so the total of 100 is right and
    // only the changed flag can stop the save.
    lines = open();
    company().exec("UPDATE TCUSTCARD SET RECONCILED = 'Y' WHERE CREDITNO = 4");
    EXPECT_THROW(settleCardPayments(company(), year, input(lines, "100")), platform::UserError);
    // Credit 3 was ticked and still open, yet it stays N: one stale line undoes the whole
    // settlement. The two voucher rows counted next are those of receipt 40.
    EXPECT_EQ(states(), QStringList({"1Y", "2Y", "3N", "4Y"}));
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 3"), 2);
    test::expectBooksAgree(company(), year);
}

// A payment another clerk settled after the window listed it refuses the save under its lock; its
// receipt number goes back.
TEST_F(CardSettlementTest, ASettlementRefusedUnderItsLockLeavesItsSeriesWhereItWas) {
    TARVIK_REQUIRE_DATABASE();
    payment({.creditNo = 4, .amount = "30"});
    // Listed once, while the payment is open. The save below reuses these lines, so they still
    // show it as open after the flag has been set to Y.
    const auto lines = open();
    // Builds the two steps handed to the helper: Y makes the save fail on its stale line, and N
    // opens the payment again so that the same save can succeed.
    const auto settled = [](const char *state) {
        return [state](const platform::Db &on) {
            on.exec("UPDATE TCUSTCARD SET RECONCILED = ? WHERE CREDITNO = 4",
                    {QString::fromLatin1(state)});
        };
    };
    test::expectRefusedSavesLeaveTheirSeries(db(), year,
                                             {{"card settlement",
                                               {"NBNKRECTNO"},
                                               [&](const platform::Db &on) {
                                                   const SettlementOutcome o = settleCardPayments(
                                                       on, year, input(lines, "30"));
                                                   EXPECT_TRUE(o.done) << o.message.toStdString();
                                                   return o.receiptNo;
                                               },
                                               settled("Y"),
                                               settled("N")}});
}

TEST_F(CardSettlementTest, RefusalsWriteNothingAndDrawNoNumber) {
    TARVIK_REQUIRE_DATABASE();
    payment({.creditNo = 1, .amount = "100.10"});
    payment({.creditNo = 2, .amount = "50.05"});
    // Each case spoils one thing in an input that would otherwise be accepted. The focus is the
    // name of the field the clerk is sent back to, and it is empty where the refusal names none.
    struct Case {
        const char *name;
        std::function<void(SettlementInput &)> change;
        QString message, focus;
    } cases[] = {
        {"amount", [](auto &in) { in.amount = QStringLiteral("150.1"); }, "Invalid Entry!", ""},
        {"nothing confirmed",
         [](auto &in) {
             // Zero equals the sum of no ticked lines, so the totals agree here and the refusal
             // comes from having nothing to settle.
             in.amount = QStringLiteral("0");
             for (auto &l : in.lines)
                 l.confirmed = false;
         },
         "Invalid Entry!", ""},
        {"not a number", [](auto &in) { in.amount = QStringLiteral("abc"); }, "Invalid Entry!", ""},
        {"no bank", [](auto &in) { in.bankName.clear(); }, "Please select the Bank", "txtBankName"},
        {"no terminal", [](auto &in) { in.cardNo = 99; }, "Invalid Entry!", ""},
        {"posting date", [](auto &in) { in.postingDate = QStringLiteral("31/Feb/2026"); },
         "Invalid Date.           ", "txtDate"},
        {"outside the year", [](auto &in) { in.postingDate = QStringLiteral("01/Apr/2027"); },
         "Date should be within the Financial Year.", "txtDate"},
    };
    for (const Case &c : cases) {
        // Built afresh for each case so that no change carries over into the next. Listing again
        // works because a refused save leaves both payments open.
        SettlementInput in = input(open(), "150.15");
        c.change(in);
        const SettlementOutcome o = settleCardPayments(company(), year, in);
        EXPECT_FALSE(o.done) << c.name;
        EXPECT_EQ(o.message, c.message) << c.name;
        EXPECT_EQ(o.focus, c.focus) << c.name;
    }
    // Checked once after all the cases: a single drawn number, changed flag or posted row from any
    // of them would show here.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("NBNKRECTNO")), 40);
    EXPECT_EQ(states(), QStringList({"1N", "2N"}));
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

} // namespace
