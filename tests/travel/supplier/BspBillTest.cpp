/*
 * Checks what holding, reconciling and deleting a BSP bill leave in the register, the bill tables,
 * the vouchers and the purchase tables. A test usually registers lines, marks some of the listed
 * period, calls `BspBill` and compares the stored rows, often ending with `expectBooksAgree`.
 * Refusals come in two forms: an outcome that is not done and carries messages, or a thrown
 * `UserError` for amounts and texts that do not fit. Several refusal tests also look at the number
 * series, because a refused bill must not use up a number. The race tests repeat the work on
 * separate connections, where the stored bill and not the window's copy has to decide.
 */
#include "BspBillFixture.h"

#include "core/posting/NumberSeries.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/LockOrder.h"
#include "support/Refusal.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"
#include "support/TwoClerks.h"

#include <atomic>

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

class BspBillLogicTest : public test::BspBillTest {
protected:
    // Each row reads `slno account debit/credit`, in the order of the rows, so one comparison
    // covers the accounts, the sides and the amounts of a voucher.
    QStringList voucher(int type, qint64 no) {
        QStringList out;
        for (const auto &r : company().rows(
                 "SELECT SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 WHERE VRTYPE = ? AND VRNO "
                 "= ? ORDER BY SLNO",
                 {type, no}))
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2));
        return out;
    }
    // Lines of a period, the tickets named marked with the payables given.
    std::vector<BspLine> marked(std::map<QString, const char *> marks) {
        auto lines = period();
        for (BspLine &l : lines)
            if (auto it = marks.find(l.ticket); it != marks.end()) {
                l.mark = QStringLiteral("H");
                if (it->second)
                    l.payable = m(it->second);
            }
        return lines;
    }
    // A typed ("Other") line of folder F7, ticket 555, marked, costing 40.
    static BspLine typedLine() {
        BspLine typed;
        typed.mark = QStringLiteral("H");
        typed.folder = QStringLiteral("F7");
        typed.ticket = QStringLiteral("555");
        typed.po = typed.payable = m("40");
        typed.type = QStringLiteral("Other");
        return typed;
    }
};

TEST_F(BspBillLogicTest, ThePeriodListsOpenLinesOutsideCancelledFoldersByTicket) {
    TARVIK_REQUIRE_DATABASE();
    // Status 4 is the cancelled folder here. F9 gets no FolderMaster row at all, and its ticket
    // must still be listed, so the listing may not depend on the folder being found.
    folder("F1", 2);
    folder("F4", 4);
    reg({.folder = "F1", .ticket = "300", .date = d(5), .iata = "111"});
    reg({.folder = "F9", .ticket = "100", .date = d(6), .iata = "222"}); // folder missing
    reg({.folder = "F4", .ticket = "200", .date = d(7)});                // cancelled
    reg({.folder = "F1", .ticket = "150", .date = d(8), .invno = 7, .selc = "H"});
    reg({.folder = "F1", .ticket = "050", .date = d(1, 7)}); // after the period
    const BspListing l = SelectCardReconciliation(company(), d(1), d(30));
    QStringList tickets;
    for (const BspLine &line : l.lines)
        tickets << line.ticket + QLatin1Char('/') + line.mark;
    // Ticket 150 is out because it is on bill 7, 200 because of its folder and 050 because of its
    // date in July. The order is by ticket although 300 has the earlier date.
    EXPECT_EQ(tickets, QStringList({"100/", "300/"}));
    // The number comes from ticket 300, dated 5 June, and not from ticket 100, which heads the
    // list. A period without lines gives no number at all, as the August listing shows.
    EXPECT_EQ(l.iata, QStringLiteral("111"));
    EXPECT_FALSE(SelectCardReconciliation(company(), d(1, 8), d(30, 8)).iata.has_value());
}

TEST_F(BspBillLogicTest, HoldRefusesANumberThatIsNoneOrUsedAndStoresTheListedLines) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    reg({.folder = "F2", .ticket = "900", .date = d(6), .invno = 8, .selc = "H"});
    auto lines = marked({{"101", "95"}});
    for (const char *bad : {"0", "", "12a", "-3"})
        EXPECT_EQ(texts(BspBill::Hold(company(), year, input(bad, lines))),
                  QStringList{"Please enter the Invoice no!"})
            << bad;
    // Number 8 is used only by a register line, ticket 900; no QBSP100 row was written for it. The
    // check therefore has to look at the register as well as at the bill headers.
    EXPECT_EQ(texts(BspBill::Hold(company(), year, input("8", lines))),
              QStringList{"Invoice no is Already Exists!"});

    const BspOutcome held = BspBill::Hold(company(), year, input("12", lines));
    EXPECT_TRUE(held.done);
    EXPECT_EQ(texts(held), QStringList{"Holded Successfully"});
    EXPECT_EQ(registerRows(),
              QStringList({"101 12 H 95.00 GR", "102 12  100.00 GR", "900 8 H 100.00 GR"}));
    EXPECT_EQ(company().scalar("SELECT SELC FROM QBSP100 WHERE INVNO = 12").toString(), "H");

    // Loaded again: its own lines with their marks, never another bill's.
    const auto stored = loadBspBill(company(), 12);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->lines.size(), 2u);
    EXPECT_EQ(stored->lines[0].mark, "H");
    EXPECT_EQ(stored->lines[0].payable, m("95"));
    // A second Hold of the loaded bill replaces it.
    auto again = input("12", stored->lines);
    // Without this flag the input counts as a new bill, and number 12 would be refused as already
    // used. The stamp tells Hold which state of the bill the window had loaded.
    again.billLoaded = true;
    again.stamp = stored->stamp;
    again.lines[1].mark = QStringLiteral("H");
    EXPECT_TRUE(BspBill::Hold(company(), year, again).done);
    EXPECT_EQ(registerRows()[1], "102 12 H 100.00 GR");
}

TEST_F(BspBillLogicTest, SaveRefusesBeforeAnyNumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    struct Case {
        const char *name;
        const char *settings; // an UPDATE of File, or "" for none
        const char *difference;
        const char *billDate;
        QStringList messages;
    } cases[] = {
        {"difference", "", "0.01", "30/Jun/2026", {"There is some difference in Reconcilation!"}},
        {"no supplier",
         "UPDATE File SET PRTYCODE = NULL",
         "0",
         "30/Jun/2026",
         {"BSP Supplier not set"}},
        {"no expense", "UPDATE File SET NACCODE = 0", "0", "30/Jun/2026", {"BSP Expense not set"}},
        {"no income",
         "UPDATE File SET BSPINACCODE = NULL",
         "0",
         "30/Jun/2026",
         {"BSP Income not set"}},
        {"no GRNI", "UPDATE File SET GrniNACCODE = 0", "0", "30/Jun/2026", {"GRNI A/c not set"}},
        {"no settings row", "DELETE FROM File", "0", "30/Jun/2026", {"BSP Supplier not set"}},
        {"outside the year", "", "0", "30/Jun/2025", {"Date should be within the Financial Year."}},
    };
    for (const Case &c : cases) {
        // Each case changes or deletes the File row, and the rollback restores it for the next
        // one. The checks run before the rollback, since afterwards a number drawn or a header
        // written by mistake would be gone and the test could not see it.
        platform::Transaction tx(company());
        if (*c.settings)
            company().exec(QString::fromLatin1(c.settings));
        auto in = input("12", marked({{"101", nullptr}}));
        // The difference is taken from the input as it stands and is not worked out by the
        // fixture, so a cent is enough for the refusal although the lines themselves add up.
        in.difference = m(c.difference);
        in.billDate = QString::fromLatin1(c.billDate);
        const BspOutcome o = BspBill::Save(company(), year, in, 1);
        EXPECT_FALSE(o.done) << c.name;
        EXPECT_EQ(texts(o), c.messages) << c.name;
        EXPECT_EQ(core::PeekNextNumber(company(), year, "BSPVRNO"), 1) << c.name;
        EXPECT_EQ(count("QBSP100"), 0) << c.name;
        tx.rollback();
    }
}

// A bill beyond the largest amount the books keep exactly is refused, naming the field, before
// a number is drawn; a bill at that limit is posted and the books agree.
TEST_F(BspBillLogicTest, AmountsAreHeldToTheExactLimit) {
    TARVIK_REQUIRE_DATABASE();
    // The highest amount of two decimals below the limit of 99,999,999,999.9999. The second
    // refused payable, 100000000000, is only 0.0001 above that limit.
    reg({.folder = "F1", .ticket = "101", .date = d(5), .po = "99999999999.99"});
    const struct {
        const char *payable;
        const char *message;
    } refused[] = {
        {"123456789012345.67",
         "Line 1, Payable: the amount 123456789012345.67 is larger than 99,999,999,999.9999, the "
         "largest amount the books keep exactly. Nothing was saved."},
        {"100000000000",
         "Line 1, Payable: the amount 100000000000 is larger than 99,999,999,999.9999, the "
         "largest amount the books keep exactly. Nothing was saved."},
    };
    for (const auto &c : refused) {
        auto in = input("12", marked({{"101", c.payable}}));
        // Both ways of storing a bill must refuse, and by throwing instead of returning an outcome
        // that is not done. ADD_FAILURE is reached only when nothing was thrown.
        for (const bool hold : {false, true}) {
            try {
                if (hold)
                    BspBill::Hold(company(), year, in);
                else
                    BspBill::Save(company(), year, in, 1);
                ADD_FAILURE() << c.payable << " was taken";
            } catch (const platform::UserError &e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
        }
    }
    EXPECT_EQ(core::PeekNextNumber(company(), year, "BSPVRNO"), 1);
    EXPECT_EQ(count("QBSP100"), 0);

    const BspOutcome o =
        BspBill::Save(company(), year, input("12", marked({{"101", "99999999999.99"}})), 1);
    EXPECT_TRUE(o.done);
    // PO and payable are equal here, so the voucher has no price difference row: goods received is
    // debited and the supplier credited with the full amount.
    EXPECT_EQ(voucher(58, 12),
              QStringList({"1 401 99999999999.99/0.00", "2 3 0.00/99999999999.99"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(BspBillLogicTest, SavePostsTheBillWithItsPriceDifferenceAndFreesTheUnmarkedLines) {
    TARVIK_REQUIRE_DATABASE();
    folder("F1", 2);
    invoiceLine("F1", 77);
    reg({.folder = "F1", .ticket = "101", .date = d(5), .passenger = "Ann O'Hara"});
    // This line is on the held bill 12 but unmarked, and its payable of 90 differs from its PO of
    // 100. Saving has to take it off the bill and put the payable back to 100.
    reg({.folder = "F1", .ticket = "102", .date = d(6), .invno = 12, .selc = "", .payable = "90"});
    company().exec("INSERT INTO QBSP100 (INVNO, DATEFROM, DATETO, SELC) VALUES (12, '2026-06-01', "
                   "'2026-06-30', 'H')");

    // The held bill loaded: its own line 102 and the open line 101, marked and billed at 110.
    auto lines = loaded(12).lines;
    ASSERT_EQ(lines.size(), 2u);
    lines[0].mark = QStringLiteral("H");
    lines[0].payable = m("110");
    auto in = input("12", lines);
    in.billLoaded = true;
    in.stamp = 0; // as the header above was written
    BspOutcome o;
    // The folder of the price difference is locked first, its summaries moved after the running
    // rows.
    EXPECT_EQ(test::lockOrder(company(), [&] { o = BspBill::Save(company(), year, in, 1); }),
              test::rowLocks(company(), {"folder", "party"}, {"running row", "folder summary"}));
    EXPECT_EQ(texts(o), QStringList{"Reconciled Successfully"});
    // The line was expected at 100 and is billed at 110. Goods received is debited with 100, the
    // extra 10 goes to the expense account and the supplier is credited with 110.
    EXPECT_EQ(voucher(58, 12),
              QStringList({"1 401 100.00/0.00", "2 701 10.00/0.00", "3 3 0.00/110.00"}));
    EXPECT_EQ(company()
                  .scalar("SELECT AMOUNT FROM TACP WHERE VRNO = 12 AND VRTYPE = 58")
                  .toString()
                  .toDouble(),
              -110.0);
    const auto diff =
        company().row("SELECT INVOICENO, BUYAMT, CCNO FROM InvoiceDetails WHERE "
                      "DESCRIPTION = 'Price difference: Passenger Ann O''Hara BSPR12'");
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->money("BUYAMT"), m("10"));
    // The price difference goes on the invoice that the folder already has, 77, written by
    // `invoiceLine` above.
    EXPECT_EQ(diff->integer("INVOICENO"), 77);
    EXPECT_EQ(registerRows(), QStringList({"101 12 R 110.00 IR", "102 0  100.00 GR"}));
    const auto header = company().row("SELECT SELC, DIFFERENCE FROM QBSP100 WHERE INVNO = 12");
    EXPECT_EQ(header->text("SELC"), "R");
    EXPECT_EQ(company()
                  .scalar("SELECT NETAMT FROM QMANPUH_2026 WHERE BNO = '12' AND VRTYPE = 58")
                  .toString()
                  .toDouble(),
              110.0);
    // The purchase detail carries the GRNI account in PMCODE, in one row for the bill.
    EXPECT_EQ(count("QMANPUD_2026", "PMCODE = ?", {Grni}), 1);
    test::expectBooksAgree(company(), year);

    // A reconciled bill is neither held nor saved again.
    in.statusTag = QStringLiteral("R");
    EXPECT_FALSE(BspBill::Save(company(), year, in, 1).done);
    EXPECT_FALSE(BspBill::Hold(company(), year, in).done);
}

// The sides follow the signs, so every mix of expected and billed sums balances.
TEST_F(BspBillLogicTest, VouchersBalanceWhateverTheSigns) {
    TARVIK_REQUIRE_DATABASE();
    // The billed sum picks the voucher type: 58 when it is positive, 59 when it is negative. The
    // third case has a negative PO and a positive payable and still gets 58. Payable minus PO goes
    // to account 701: 90 - 100 = -10 is a credit of 10, and 20 - (-50) = 70 is a debit of 70,
    // which covers the credits of 50 and 20.
    struct Case {
        const char *po, *payable;
        int type;
        QStringList lines;
    } cases[] = {
        {"100", "90", 58, {"1 401 100.00/0.00", "2 701 0.00/10.00", "3 3 0.00/90.00"}},
        {"-90", "-100", 59, {"1 401 0.00/90.00", "2 701 0.00/10.00", "3 3 100.00/0.00"}},
        {"-50", "20", 58, {"1 401 0.00/50.00", "2 701 70.00/0.00", "3 3 0.00/20.00"}},
    };
    qint64 bill = 20;
    for (const Case &c : cases) {
        ++bill;
        // A ticket of its own for each bill, 210 for bill 21, lets the loop find the new line in
        // the period.
        const QString ticket = QString::number(bill * 10);
        reg({.folder = "F1", .ticket = ticket, .date = d(5), .po = c.po});
        auto lines = period();
        for (BspLine &l : lines)
            if (l.ticket == ticket) {
                l.mark = QStringLiteral("H");
                l.payable = m(c.payable);
            } else {
                l.mark.clear();
            }
        const BspOutcome o = BspBill::Save(company(), year, input(QString::number(bill), lines), 1);
        EXPECT_TRUE(o.done) << c.po;
        EXPECT_EQ(voucher(c.type, bill), c.lines) << c.po;
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(BspBillLogicTest, ExtraLinesAndTypedLinesAreStoredAndPosted) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    auto lines = marked({{"101", nullptr}});
    BspLine typed = typedLine();
    typed.cc = QStringLiteral("VISA");
    lines.push_back(typed);
    auto in = input("14", lines);
    // The numbers 1 and 3 leave a gap on purpose: the stored extras must keep them, while the
    // voucher rows are numbered without one. The first line is a debit of 15, the second a credit
    // of 5.
    in.extras = {{1, Memo, "703", "Agency Memos", "ADM 1", m("15"), {}, 10},
                 {3, Memo, "703", "Agency Memos", "ACM 2", {}, m("5"), 10}};
    // `input` summed the marked lines only, 100 + 40 = 140. The extras add 15 and take off 5, so
    // the bill comes to 150 and both amounts are set again by hand.
    in.assigned = m("150");
    in.reportBalance = m("150");
    ASSERT_TRUE(BspBill::Save(company(), year, in, 1).done);
    // Goods received takes the 140 of the ticket and the typed line together. Each extra has a row
    // of its own on its side, and the supplier is credited with 150.
    EXPECT_EQ(voucher(58, 14), QStringList({"1 401 140.00/0.00", "2 703 15.00/0.00",
                                            "3 703 0.00/5.00", "4 3 0.00/150.00"}));
    EXPECT_EQ(count("QBSP201", "INVNO = 14 AND SLNO IN (1, 3)"), 2);
    // The typed line had no register row before; saving inserts one and marks it reconciled with
    // the rest. CC keeps its text.
    EXPECT_EQ(count("QBSP200", "INVNO = 14 AND TYPE = 'Other' AND SELC = 'R' AND CC = 'VISA'"), 1);
    const auto stored = loadBspBill(company(), 14);
    ASSERT_TRUE(stored && stored->reconciled());
    EXPECT_EQ(stored->lines.size(), 2u);
    ASSERT_EQ(stored->extras.size(), 2u);
    EXPECT_EQ(stored->extras[1].slno, 3);
    test::expectBooksAgree(company(), year);
}

// A typed line's or an ADM/ACM line's text longer than its column is refused naming its field,
// by Hold and by Save, before anything is written or a number drawn.
TEST_F(BspBillLogicTest, TextsTooLongForTheirColumnsAreRefusedBeforeANumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    // Remembered instead of assumed to be 1, so the test does not depend on what the setup has
    // drawn from this series. It is compared again after the refusals.
    const qint64 tranId = core::PeekNextNumber(company(), year, "TRANID");
    const struct {
        // Damages one field of a fresh input in each round, so that no case is refused because of
        // the one before it. Three of the texts are a single character over the limit, such as 31
        // where 30 are kept.
        std::function<void(BspBillInput &)> spoil;
        const char *message;
    } cases[] = {
        {[](BspBillInput &in) { in.lines[1].passenger = QString(10000, QLatin1Char('p')); },
         "Line 2, Passenger is too long: 10000 characters where at most 100 are kept. Nothing "
         "was saved."},
        {[](BspBillInput &in) { in.lines[1].cc = QString(31, QLatin1Char('c')); },
         "Line 2, CC is too long: 31 characters where at most 30 are kept. Nothing was saved."},
        {[](BspBillInput &in) { in.extras[0].narration = QString(256, QLatin1Char('n')); },
         "ADM/ACM line 1, Narration is too long: 256 characters where at most 255 are kept. "
         "Nothing was saved."},
        {[](BspBillInput &in) { in.iata = QString(21, QLatin1Char('9')); },
         "IATA No is too long: 21 characters where at most 20 are kept. Nothing was saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        auto lines = marked({{"101", nullptr}});
        lines.push_back(typedLine());
        auto in = input("14", lines);
        in.extras = {{1, Memo, "703", "Agency Memos", "ADM 1", m("15"), {}, 10}};
        c.spoil(in);
        EXPECT_EQ(test::refusalOf([&] { BspBill::Hold(company(), year, in); }), c.message);
        EXPECT_EQ(test::refusalOf([&] { BspBill::Save(company(), year, in, 1); }), c.message);
    }
    EXPECT_EQ(core::PeekNextNumber(company(), year, "BSPVRNO"), 1);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "TRANID"), tranId);
    EXPECT_EQ(count("QBSP100"), 0);
    // Only the registered ticket is there. A second row would mean that the typed line was
    // inserted before the text was refused.
    EXPECT_EQ(count("QBSP200"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(BspBillLogicTest, DeleteOfAHeldBillReleasesTheMarkedLinesAndTheBillWithTheLast) {
    TARVIK_REQUIRE_DATABASE();
    for (const char *t : {"101", "102", "103"})
        reg({.folder = "F1", .ticket = t, .date = d(5)});
    auto in = input("12", marked({{"101", "95"}, {"102", nullptr}}));
    ASSERT_TRUE(BspBill::Hold(company(), year, in).done);

    // Delete right after a period selection does nothing.
    EXPECT_FALSE(BspBill::Delete(company(), year, in).done);
    EXPECT_EQ(count("QBSP200", "INVNO = 12"), 3);

    // The loaded bill has 101 and 102 marked and 103 unmarked. The marked ones are released, 101
    // with its payable back from 95 to 100, while 103 keeps the number and so the header stays.
    ASSERT_TRUE(BspBill::Delete(company(), year, loaded(12)).done);
    EXPECT_EQ(registerRows(),
              QStringList({"101 0  100.00 GR", "102 0  100.00 GR", "103 12  100.00 GR"}));
    EXPECT_EQ(count("QBSP100"), 1);

    // Loaded again because the first delete changed the bill. Besides 103 the window can now list
    // the freed lines as open ones, so all are marked; once the last line has left the bill, its
    // header goes too.
    auto rest = loaded(12);
    for (BspLine &l : rest.lines)
        l.mark = QStringLiteral("H");
    ASSERT_TRUE(BspBill::Delete(company(), year, rest).done);
    EXPECT_EQ(count("QBSP100"), 0);
    EXPECT_EQ(count("QBSP200", "INVNO <> 0"), 0);
}

TEST_F(BspBillLogicTest, DeleteOfAReconciledBillTakesBackEverythingUnlessItIsPaid) {
    TARVIK_REQUIRE_DATABASE();
    folder("F1", 2);
    invoiceLine("F1", 77);
    reg({.folder = "F1", .ticket = "101", .date = d(5), .passenger = "Ann O'Hara"});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    // Another bill's price difference of the same passenger stays.
    company().exec("INSERT INTO InvoiceDetails (FOLDERNO, PMCODE, DESCRIPTION) VALUES ('F1', 1, "
                   "'Price difference: Passenger Ann O''Hara BSPR120')");
    auto in = input("12", marked({{"101", "110"}}));
    ASSERT_TRUE(BspBill::Save(company(), year, in, 1).done);
    const auto shown = loaded(12);
    ASSERT_EQ(shown.statusTag, "R");

    // A payment of 110 set against voucher 12 of type 58 in the same year, which is how the bill
    // counts as paid. Only this row is written, with no voucher behind it, so it is removed again
    // before the books are compared.
    company().exec("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                   "AGAINST, BALANCE, YEARID, AVRTYPE, AYEARID) VALUES ('2026-07-01', 1, 5, 2, "
                   "?, 3, 110, 12, 0, '2026', 58, '2026')",
                   {Bsp});
    EXPECT_EQ(texts(BspBill::Delete(company(), year, shown)),
              QStringList{"Can not Delete. Invoice already paid."});
    company().exec("DELETE FROM TACP WHERE VRNO = 5 AND VRTYPE = 2");

    // The window from before the refused delete is still good, since the refusal changed nothing.
    ASSERT_TRUE(BspBill::Delete(company(), year, shown).done);
    EXPECT_EQ(registerRows(), QStringList({"101 0  100.00 GR", "102 0  100.00 GR"}));
    EXPECT_EQ(count("QBSP100"), 0);
    EXPECT_EQ(count("QEL0013_2026", "VRNO = 12"), 0);
    EXPECT_EQ(count("QEL0023_2026", "VRNO = 12"), 0);
    EXPECT_EQ(count("TACP"), 0);
    EXPECT_EQ(count("QMANPUH_2026"), 0);
    EXPECT_EQ(count("QMANPUD_2026"), 0);
    // The row left is the one of BSPR120; the price difference written by the save is gone.
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION LIKE 'Price difference:%'"), 1);
    test::expectBooksAgree(company(), year);
}

// A reconciled bill deleted leaves the books and the register as they were before its save, alone
// and with two clerks deleting it at once; two clerks reconciling bills at once post each once.
TEST_F(BspBillLogicTest, DeletionsLeaveTheBooksOfNoSave) {
    TARVIK_REQUIRE_DATABASE();
    // Two clerks can make bills at the same moment, each on a thread of its own, so the counter is
    // atomic and no two bills get the same number or ticket.
    std::atomic<qint64> bills{20};
    // Turns an outcome that is not done into an exception, so that a refusal cannot pass for a
    // finished save or delete.
    const auto refused = [](const BspOutcome &o) {
        if (!o.done)
            throw platform::UserError(texts(o).join(u'\n'));
    };
    const test::TakeBackKind billKind{
        "BSP bill",
        [&](const platform::Db &on, const char *amount) {
            const qint64 bill = ++bills;
            const QString ticket = QString::number(bill * 10);
            reg(on, {.folder = "F1", .ticket = ticket, .date = d(5), .po = amount});
            std::vector<BspLine> lines;
            // Takes only the line just registered and leaves out the other open ones. `marked`
            // would pass those as unmarked lines, and the bills of two clerks would then share
            // them.
            for (BspLine &l : SelectCardReconciliation(on, d(1), d(30)).lines)
                if (l.ticket == ticket) {
                    l.mark = QStringLiteral("H");
                    lines.push_back(l);
                }
            refused(BspBill::Save(on, year, input(QString::number(bill), lines), 1));
            return bill;
        },
        {},
        [&](const platform::Db &on, qint64 bill) {
            // No lines are given: the delete has to find what belongs to a reconciled bill in the
            // stored data, from its number.
            BspBillInput in;
            in.billNo = QString::number(bill);
            in.billLoaded = true;
            in.statusTag = QStringLiteral("R");
            refused(BspBill::Delete(on, year, in));
        },
        // The register lines on a bill, the bills and their purchase headers.
        [&](const platform::Db &on) {
            QStringList out;
            for (const auto &r :
                 on.rows("SELECT COALESCE(SELC, '') AS S, Status, PAYB FROM QBSP200 WHERE INVNO "
                         "<> 0 OR COALESCE(SELC, '') <> '' OR Status <> 'GR'"))
                out << QStringLiteral("line %1 %2 %3")
                           .arg(r.text("S"), r.text("Status"), r.money("PAYB").toString(2));
            // The query has no ORDER BY, so the rows are sorted to make two states comparable.
            out.sort();
            out << QStringLiteral("bills %1, headers %2")
                       .arg(count("QBSP100"))
                       .arg(count("QMANPUH_2026"));
            return out;
        }};
    test::expectTakeBacksAsFreshSaves(db(), year, {billKind});
    // A new one refused under its lock leaves its series where they were.
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year, {test::refusedSaveOf(billKind, {"BSPVRNO", "TRANID"}, false)});
}

TEST_F(BspBillLogicTest, AFolderWithoutAnInvoiceLineGetsNoPriceDifference) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    // The bill has a price difference of 10 as in the tests above, but no invoice line of F1 to
    // hang it on. The save must still go through, and InvoiceDetails stays empty.
    ASSERT_TRUE(BspBill::Save(company(), year, input("12", marked({{"101", "110"}})), 1).done);
    EXPECT_EQ(count("InvoiceDetails"), 0);
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// A company of version 44: the bill tables as the explorer made them, the register's CC a number
// with its zeros, no listing indexes. The upgrade keeps the rows and takes a typed CC.
TEST_F(BspBillLogicTest, AnOlderCompanyGetsTheBillTablesAndATextCC) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // The views go first, since a view that reads one of these tables can keep it from being
    // dropped.
    for (const char *view : {"BSPTrial", "QAgentBillingAnalysis", "BSPStmt"})
        co.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QLatin1String(view)));
    for (const char *t : {"QBSP100", "QBSP200", "QBSP201"})
        platform::dialect::dropTable(co, t);
    // Only this table is built again by hand. The other two stay dropped, so the counts at the end
    // can succeed only if the upgrade created them.
    co.exec("CREATE TABLE QBSP200 (FOLDER VARCHAR(20), PASSNAME VARCHAR(100), TKTNO VARCHAR(20), "
            "TKTDTE DATE, FARE NUMERIC(19,4), TAX NUMERIC(19,4), COMM NUMERIC(19,4), CC "
            "NUMERIC(19,4) DEFAULT 0, PO NUMERIC(19,4), PAYB NUMERIC(19,4), TYPE VARCHAR(20), "
            "IATANO VARCHAR(20), VairlineAIRWAYSCODE BIGINT, TTYPE VARCHAR(3), INVNO BIGINT "
            "DEFAULT 0, SELC VARCHAR(1), Status VARCHAR(2))");
    // CC is not named, so the row gets the default of 0. After the upgrade it must be null and not
    // the text of a zero.
    co.exec("INSERT INTO QBSP200 (FOLDER, TKTNO) VALUES ('F1', '101')");
    platform::schema::stamp(co, platform::schema::Family::Company, 46);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    EXPECT_TRUE(co.scalar("SELECT CC FROM QBSP200 WHERE TKTNO = '101'").isNull());
    // A numeric column would refuse this text, so the update itself shows that the type has
    // changed.
    co.exec("UPDATE QBSP200 SET CC = 'VISA'");
    EXPECT_EQ(co.scalar("SELECT CC FROM QBSP200").toString(), "VISA");
    EXPECT_EQ(count("QBSP100"), 0);
    EXPECT_EQ(count("QBSP201"), 0);
}

// ---- Two clerks at once, each on a connection of its own ----

class BspBillRaceTest : public BspBillLogicTest {
protected:
    // Clerk 0 saves bill `numbers[0]` marking ticket `tickets[0]`, clerk 1 the other, both from
    // the period as listed before either saved.
    test::TwoClerksOutcome race(std::array<const char *, 2> numbers,
                                std::array<const char *, 2> tickets) {
        // Both inputs are ready before the clerks start, so neither can see what the other saved.
        // Each lists the other's ticket as an unmarked line when the tickets differ.
        std::array<BspBillInput, 2> bills;
        for (std::size_t c = 0; c < 2; ++c)
            bills[c] = input(QString::fromLatin1(numbers[c]), marked({{tickets[c], nullptr}}));
        return test::twoClerks(db(), [&](const platform::Db &clerk, int who) {
            const BspOutcome o = BspBill::Save(clerk, year, bills[std::size_t(who)], 1);
            if (!o.done)
                throw platform::UserError(texts(o).join(u'\n'));
        });
    }
    qint64 vouchers() {
        // A voucher has several rows, so each pair of type and number is counted once. A bill
        // posted twice under two numbers would give 2.
        return platform::toInteger(company().scalar(
            "SELECT COUNT(*) FROM (SELECT DISTINCT VRTYPE, VRNO FROM QEL0013_2026) V"));
    }
    // Bill `bill` held with two new tickets of the period, both marked: "<bill>1" and "<bill>2".
    std::pair<QString, QString> heldWithTwoTickets(qint64 bill) {
        // The bill number is the beginning of the ticket, 121 and 122 for bill 12, so the tests
        // can tell from a ticket which bill it was made for.
        const QString first = QString::number(bill * 10 + 1),
                      second = QString::number(bill * 10 + 2);
        reg({.folder = "F1", .ticket = first, .date = d(5)});
        reg({.folder = "F1", .ticket = second, .date = d(6)});
        EXPECT_TRUE(BspBill::Hold(
                        company(), year,
                        input(QString::number(bill), marked({{first, nullptr}, {second, nullptr}})))
                        .done);
        return {first, second};
    }
};

TEST_F(BspBillRaceTest, OneLineReconciledOnTwoBillsAtOnceStandsOnOne) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    const auto outcome = race({"12", "13"}, {"101", "101"});
    test::expectOneStood(outcome, "Some of the marked tickets are on another bill now; nothing "
                                  "was saved. Please load the bill again.");
    const qint64 winner = outcome.clerks[0].saved ? 12 : 13;
    EXPECT_EQ(registerRows(),
              QStringList({QStringLiteral("101 %1 R 100.00 IR").arg(winner), "102 0  100.00 GR"}));
    EXPECT_EQ(count("QBSP100"), 1);
    EXPECT_EQ(vouchers(), 1); // the BSP supplier and GRNI posted once
    EXPECT_EQ(count("TACP"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(BspBillRaceTest, OneBillNumberSavedByTwoClerksAtOnceHoldsOneBill) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    reg({.folder = "F1", .ticket = "102", .date = d(6)});
    const auto outcome = race({"12", "12"}, {"101", "102"});
    test::expectOneStood(outcome, "Invoice no is Already Exists!");
    // Only the winner's line is on the bill; the loser released nothing of it.
    EXPECT_EQ(registerRows(), outcome.clerks[0].saved
                                  ? QStringList({"101 12 R 100.00 IR", "102 0  100.00 GR"})
                                  : QStringList({"101 0  100.00 GR", "102 12 R 100.00 IR"}));
    EXPECT_EQ(voucher(58, 12), QStringList({"1 401 100.00/0.00", "2 3 0.00/100.00"}));
    EXPECT_EQ(count("TACP"), 1);
    test::expectBooksAgree(company(), year);
}

// Bill 12 held with its two tickets marked and loaded in a window, while another clerk, on a
// connection of its own, reconciles it, deletes it or holds it again with one ticket less. The
// window's Delete and Hold are refused naming what happened, and nothing changes: the tickets of
// a reconciled bill are never freed, so a bill of the same period cannot bill them twice.
TEST_F(BspBillRaceTest, AWindowThatLoadedAHeldBillNeitherDeletesNorHoldsItOnceAnotherClerkDid) {
    TARVIK_REQUIRE_DATABASE();
    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    const struct {
        const char *what;
        // The other clerk's action, on the bill as it loads it.
        std::function<BspOutcome(BspBillInput)> meanwhile;
    } cases[] = {
        // Bills 12, 13 and 14 in turn; the last one's tickets go back to the open register.
        {"changed",
         [&](BspBillInput b) {
             b.lines.back().mark.clear();
             return BspBill::Hold(other, year, b);
         }},
        {"reconciled", [&](BspBillInput b) { return BspBill::Save(other, year, b, 1); }},
        {"deleted", [&](BspBillInput b) { return BspBill::Delete(other, year, b); }},
    };
    qint64 bill = 11;
    std::optional<BspBillInput> reconciledWindow;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        heldWithTwoTickets(++bill);
        // Loaded before the other clerk acts, and not refreshed: this is the outdated copy that is
        // refused below. The other clerk loads the bill separately on its own connection.
        const BspBillInput window = loaded(bill);
        ASSERT_EQ(window.lines.size(), 2u);
        ASSERT_TRUE(c.meanwhile(loaded(bill, &other)).done);
        if (QString::fromLatin1(c.what) == u"reconciled")
            reconciledWindow = window;

        const auto state = [&] {
            QStringList out = registerRows() + test::takeBackBooks(company(), year);
            // The stamp is part of the state, so a refused action that only touched the header
            // would still be noticed.
            for (const auto &r :
                 company().rows("SELECT INVNO, SELC, STAMP FROM QBSP100 ORDER BY INVNO"))
                out << QStringLiteral("bill %1 %2 %3")
                           .arg(r.integer("INVNO"))
                           .arg(r.text("SELC"))
                           .arg(r.integer("STAMP"));
            out << QStringLiteral("vouchers %1, headers %2")
                       .arg(vouchers())
                       .arg(count("QMANPUH_2026"));
            return out;
        };
        const QStringList before = state();
        // The first two `arg` calls fill the bill and what happened to it. `%3` and `%4` stay open
        // until the Delete and the Hold below fill in their own word, "deleted" or "saved", and
        // the optional advice to load again.
        const QString refusal =
            QStringLiteral("Bill %1 was %2 by another user after it was loaded; "
                           "nothing was %3.%4")
                .arg(bill)
                .arg(QString::fromLatin1(c.what));
        const QString again = QString::fromLatin1(c.what) == u"changed"
                                  ? QStringLiteral(" Please load the bill again.")
                                  : QString();
        const BspOutcome deleted = BspBill::Delete(company(), year, window);
        EXPECT_FALSE(deleted.done);
        EXPECT_EQ(texts(deleted), QStringList{refusal.arg(QStringLiteral("deleted"), again)});
        EXPECT_EQ(state(), before);
        const BspOutcome held = BspBill::Hold(company(), year, window);
        EXPECT_FALSE(held.done);
        EXPECT_EQ(texts(held), QStringList{refusal.arg(QStringLiteral("saved"), again)});
        EXPECT_EQ(state(), before);
        test::expectBooksAgree(company(), year);
    }
    // The reconciled bill's tickets stand on it alone: the period lists neither, and another bill
    // saved from the window that still lists them is refused.
    for (const BspLine &l : period())
        EXPECT_NE(l.ticket.left(2), "13") << l.ticket.toStdString();
    // Number 99 is unused and the input is not a loaded bill, so the number check lets it pass.
    // The refusal has to come from the marked tickets 131 and 132, which are on bill 13.
    ASSERT_TRUE(reconciledWindow);
    const BspBillInput twice = input(QStringLiteral("99"), reconciledWindow->lines);
    EXPECT_EQ(texts(BspBill::Save(company(), year, twice, 1)),
              QStringList{"Some of the marked tickets are on another bill now; nothing was saved. "
                          "Please load the bill again."});
    // Of the three bills only 13 was reconciled, so one voucher is all there may be.
    EXPECT_EQ(vouchers(), 1);
    test::expectBooksAgree(company(), year);
    other.close();
}

// Two clerks whose windows loaded one held bill, one deleting it while the other reconciles it,
// round after round: one stands, the other is refused under the lock on the bill's header. Never
// a voucher with its tickets freed, nor freed tickets with a bill left behind.
TEST_F(BspBillRaceTest, ADeleteAndAReconciliationOfOneHeldBillNeverBothStand) {
    TARVIK_REQUIRE_DATABASE();
    int reconciled = 0;
    // Six rounds with a new bill each, as one race could be won by the same clerk by chance. The
    // checks follow whichever clerk stood in that round.
    for (qint64 bill = 20; bill < 26; ++bill) {
        const std::pair<QString, QString> tickets = heldWithTwoTickets(bill);
        const QString &first = tickets.first, &second = tickets.second;
        // The window as the clerks see it, the tickets earlier rounds freed left out.
        BspBillInput window = loaded(bill);
        std::erase_if(window.lines,
                      [&](const BspLine &l) { return l.ticket != first && l.ticket != second; });
        const test::TwoClerksOutcome raced =
            test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
                const BspOutcome o = clerk == 0 ? BspBill::Delete(on, year, window)
                                                : BspBill::Save(on, year, window, 1);
                if (!o.done)
                    throw platform::UserError(texts(o).join(u'\n'));
            });
        EXPECT_EQ(raced.saved(), 1) << bill << raced.refusal().toStdString();
        const bool saved = raced.clerks[1].saved;
        reconciled += saved ? 1 : 0;
        // The message names the winner's action and then what the loser did not get done: if the
        // save stood, the bill "was reconciled" and nothing was deleted; if the delete stood, it
        // "was deleted" and nothing was saved.
        EXPECT_EQ(
            raced.refusal(),
            QStringLiteral("Bill %1 was %2 by another user after it was loaded; nothing was %3.")
                .arg(bill)
                .arg(saved ? QStringLiteral("reconciled") : QStringLiteral("deleted"),
                     saved ? QStringLiteral("deleted") : QStringLiteral("saved")))
            << bill;
        // The checks from here on are two sides of one rule. Either both tickets are reconciled on
        // the bill with its header and voucher, or both are open again with neither; any mixture
        // fails.
        EXPECT_EQ(count("QBSP200", "INVNO = ? AND SELC = 'R' AND Status = 'IR'", {bill}),
                  saved ? 2 : 0)
            << bill;
        EXPECT_EQ(
            count("QBSP200", "TKTNO IN (?, ?) AND INVNO = 0 AND Status = 'GR'", {first, second}),
            saved ? 0 : 2)
            << bill;
        EXPECT_EQ(count("QBSP100", "INVNO = ?", {bill}), saved ? 1 : 0) << bill;
        EXPECT_EQ(count("QEL0013_2026", "VRNO = ? AND VRTYPE = 58", {bill}) > 0, saved) << bill;
        test::expectBooksAgree(company(), year);
    }
    // Counted over all rounds, this also catches a voucher left under some other number, which the
    // check by bill number would miss.
    EXPECT_EQ(vouchers(), reconciled);
}

TEST_F(BspBillRaceTest, AHeldBillReconciledByAnotherClerkIsNotSavedAgain) {
    TARVIK_REQUIRE_DATABASE();
    reg({.folder = "F1", .ticket = "101", .date = d(5)});
    ASSERT_TRUE(BspBill::Hold(company(), year, input("12", marked({{"101", nullptr}}))).done);
    const auto held = loaded(12);
    ASSERT_TRUE(BspBill::Save(company(), year, held, 1).done);
    // A second window still showing the held bill.
    const BspOutcome again = BspBill::Save(company(), year, held, 1);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(texts(again), QStringList{"Bill 12 was reconciled by another user after it was "
                                        "loaded; nothing was saved."});
    EXPECT_EQ(vouchers(), 1);
    test::expectBooksAgree(company(), year);
}

} // namespace
