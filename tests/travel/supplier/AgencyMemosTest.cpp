/*
 * Checks what saving and deleting an agency memo does to the books. One memo stands in four
 * places: a row in AirTicketDetails, a line in InvoiceDetails, a register line in QBSP200 and a
 * two-line voucher in QEL0013_2026, tied together by document number and GRNI number. A save also
 * rewrites the folder's other memos from the grid it is given, so the tests carry the returned
 * lines into the next call. They then read the tables back and compare the books with
 * expectBooksAgree, while the last test hands create, change and delete callbacks to shared checks
 * that also run two clerks at once.
 */
#include "BspBillFixture.h"

#include "core/posting/NumberSeries.h"
#include "support/PercentCases.h"
#include "support/Refusal.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"
#include "travel/supplier/AgencyMemos.h"

#include <atomic>
#include <map>
#include <mutex>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Money;

namespace {

// An invoiced folder F1 (invoice 77, customer 2001) with the BSP settings in full.
class AgencyMemosTest : public test::BspBillTest {
protected:
    void SetUp() override {
        BspBillTest::SetUp();
        // A skip in the base SetUp only ends that function, so this one has to stop by itself
        // before it uses a company that may not be there.
        if (IsSkipped())
            return;
        // A save is refused while NANAME is blank, so the names are filled in before the tests
        // start.
        company().exec("UPDATE File SET NANAME = 'BSP Expense', BSPINANAME = 'BSP Income'");
        folder("F1", 2);
        // The memo's invoice line goes onto this invoice, number 77 of customer 2001; the tests
        // look for both numbers.
        company().exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE) VALUES (77, "
                       "'F1', '2026-05-01', 2001)");
    }

    // The last value is editable; set to false, it makes a save answer "Permission Denied!".
    static MemoFolder f1() { return {"F1", 2001, "ann", "B1", "P1", true}; }

    // With the default amounts the commission is 10% of 100 = 10.00 and the payable is 100 + 20 -
    // 10 = 110.00, the figures that most expected values below go back to.
    static MemoEntry entry(const QString &type, const QString &doc, const char *fare = "100",
                           const char *tax = "20", const char *rate = "10") {
        MemoEntry e;
        e.type = type;
        e.docNo = doc;
        e.issued = d(10);
        e.fare = m(fare);
        e.tax = m(tax);
        e.rate = m(rate);
        e.commission = memoCommission(*e.fare, *e.rate);
        // Uses the commission set one line above, so the order counts. A test that changes an
        // amount later has to work out the payable again.
        e.payable = memoPayable(*e.fare, *e.tax, *e.commission);
        e.remarks = QStringLiteral("late fare");
        return e;
    }

    // Saves the entry into the grid line `row`, beside the memo lines of `grid`; the grid after.
    std::vector<TicketGridLine> save(const MemoEntry &e, int row,
                                     std::vector<TicketGridLine> grid = {}) {
        const MemoOutcome o = AgencyMemos::Save(company(), year, f1(), e, grid, row);
        EXPECT_TRUE(o.done) << (o.messages.empty() ? std::string()
                                                   : o.messages.front().text.toStdString());
        // The outcome brings back lines with the values the save gave them, such as the GRNI
        // number. A line replaces the one with the same row number or is added at the end; without
        // this the next save would start from outdated lines.
        for (const TicketGridLine &l : o.lines) {
            auto at = std::find_if(grid.begin(), grid.end(),
                                   [&](const TicketGridLine &g) { return g.row == l.row; });
            if (at == grid.end())
                grid.push_back(l);
            else
                *at = l;
        }
        return grid;
    }

    // Gives the memo's voucher as texts of the form "line account debit/credit narration". Sorting
    // by the debit amount puts the debit side first, whichever account it is on.
    QStringList voucher(qint64 vrno) {
        QStringList out;
        for (const auto &r : company().rows("SELECT SLNO, NACCODE, DRAMT, CRAMT, NARR, TRANID FROM "
                                            "QEL0013_2026 WHERE VRTYPE = 63 AND VRNO = ? ORDER BY "
                                            "DRAMT DESC",
                                            {vrno}))
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2),
                            r.text("NARR"));
        return out;
    }
    // Finds the line by document number alone, so it suits tests where no two memos share a
    // number. Without a line it returns an empty text, which fails the comparison instead of
    // stopping the test.
    QString registerLine(const QString &doc) {
        const auto r = company().row("SELECT FARE, TAX, COMM, PO, PAYB, Status, TTYPE, MODE, "
                                     "Remarks, INVNO, SELC FROM QBSP200 WHERE TKTNO = ?",
                                     {doc});
        if (!r)
            return {};
        // The nine texts go into one call to arg, which fills the places in a single pass; a
        // percent sign inside the remarks is therefore not taken for another place.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(r->money("FARE").toString(2), r->money("TAX").toString(2),
                 r->money("COMM").toString(2), r->money("PO").toString(2),
                 r->money("PAYB").toString(2), r->text("Status"), r->text("TTYPE"), r->text("MODE"),
                 r->text("Remarks"));
    }
};

TEST(AgencyMemoSums, CommissionComesFromTheRateAndPayableFromTheBoxes) {
    EXPECT_EQ(memoCommission(Money::parse("100"), Money::parse("10")).toString(2), "10.00");
    // 7.5% of 123.45 is 9.25875, which is rounded to the cent as 9.26.
    EXPECT_EQ(memoCommission(Money::parse("123.45"), Money::parse("7.5")).toString(2), "9.26");
    // The shared table gives an amount, a rate and the cent expected, so memos round as the other
    // users of that table do.
    for (const auto &c : test::percentCases)
        EXPECT_EQ(memoCommission(Money::parse(c.amount), Money::parse(c.rate)),
                  Money::parse(c.cent))
            << c.amount << " at " << c.rate;
    EXPECT_EQ(memoPayable(Money::parse("100"), Money::parse("20"), Money::parse("10")).toString(2),
              "110.00");
    // 50 + 0 - 50 leaves nothing to pay; the sum is allowed here, but a save refuses such an
    // entry.
    EXPECT_TRUE(memoPayable(Money::parse("50"), Money(), Money::parse("50")).isZero());
}

// The same amounts as a debit and as a credit memo: the credit memo's register line, invoice line
// and voucher carry the other sign and direction.
TEST_F(AgencyMemosTest, AMemoWritesTicketInvoiceRegisterAndCostVoucher) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *type, *doc;
        const char *registerText, *buyAmount;
        qint64 debit, credit;
    };
    // The register's first figure is the fare less commission, 100 - 10 = 90, then come tax 20,
    // commission 10 and twice the payable 110. The ACM turns the signs of all five and swaps the
    // two accounts of the voucher.
    const Case cases[] = {{"ADM", "501", "90.00 20.00 10.00 110.00 110.00 GR ADM Cash late fare",
                           "110.00", Expense, Grni},
                          {"ACM", "502",
                           "-90.00 -20.00 -10.00 -110.00 -110.00 GR ACM Cash late fare", "-110.00",
                           Grni, Expense}};
    // The grid lives on between the cases, so the second save also rewrites the first memo.
    std::vector<TicketGridLine> grid;
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        grid = save(entry(c.type, c.doc), row, grid);
        // One line more per save: the rewritten memo must not come back as a further line.
        ASSERT_EQ(grid.size(), size_t(row));
        const TicketGridLine &line = grid.back();
        // A cell without a number would read as 0, so the check below proves that a GRNI number
        // was really given.
        const qint64 grni = line.cell(memoCol::Grni).toLongLong();
        EXPECT_GT(grni, 0);
        // The grid shows the amounts without a sign for both types; the type alone tells a debit
        // from a credit there.
        EXPECT_EQ(line.cell(memoCol::Payable), "110.00");
        EXPECT_EQ(line.cell(memoCol::Buy), "90.00");
        EXPECT_EQ(line.cell(memoCol::BuyTotal), "110.00");
        EXPECT_EQ(line.cell(memoCol::SupplierCode), QString::number(Bsp));
        EXPECT_EQ(line.cell(memoCol::Issued), "10/Jun/2026");
        EXPECT_EQ(registerLine(c.doc), c.registerText);
        // The type and the document number, as in "ADM-501", make the text by which the invoice
        // line and the voucher lines are found again.
        const QString narr = QString::fromLatin1(c.type) + "-" + c.doc;
        const auto inv = company().row("SELECT INVOICENO, BUYAMT, ITEMNO, PMCODE, PRTYCODE FROM "
                                       "InvoiceDetails WHERE DESCRIPTION = ?",
                                       {narr});
        ASSERT_TRUE(inv);
        EXPECT_EQ(inv->integer("INVOICENO"), 77);
        EXPECT_EQ(inv->money("BUYAMT").toString(2), c.buyAmount);
        EXPECT_EQ(inv->integer("PMCODE"), 1);
        EXPECT_EQ(inv->integer("ITEMNO"), 0);
        EXPECT_EQ(inv->integer("PRTYCODE"), 2001);
        // Both sides of the voucher carry the memo's grid row as their line number, so the second
        // memo's lines say 2.
        EXPECT_EQ(
            voucher(grni),
            QStringList({QStringLiteral("%1 %2 110.00/0.00 %3").arg(row).arg(c.debit).arg(narr),
                         QStringLiteral("%1 %2 0.00/110.00 %3").arg(row).arg(c.credit).arg(narr)}));
        // The ticket row keeps the GRNI number too, which is the link from the ticket to its
        // voucher.
        const auto ticket = company().row("SELECT ATYPE, AMODE, GRNINO, BSP FROM AirTicketDetails "
                                          "WHERE TICKETNO = ?",
                                          {QString::fromLatin1(c.doc)});
        ASSERT_TRUE(ticket);
        EXPECT_EQ(ticket->text("ATYPE"), c.type);
        EXPECT_EQ(ticket->text("AMODE"), "Cash");
        EXPECT_EQ(ticket->integer("GRNINO"), grni);
        EXPECT_EQ(ticket->integer("BSP"), 1);
        ++row;
    }
    test::expectBooksAgree(company(), year);
}

// Saving a new memo rewrites the folder's others from the grid: each keeps its GRNI number and
// issue date and gets a new transaction; one whose register line a bill holds keeps that line.
TEST_F(AgencyMemosTest, ANewMemoRewritesTheOthersAndSparesABilledRegisterLine) {
    TARVIK_REQUIRE_DATABASE();
    auto grid = save(entry("ADM", "601"), 1);
    // Fare 50 without tax or commission, and an issue date two days later than the first memo's,
    // so that mixed-up amounts or dates would be noticed.
    MemoEntry second = entry("ACM", "602", "50", "0", "0");
    second.issued = d(12);
    grid = save(second, 2, grid);
    const qint64 grni601 = grid[0].cell(memoCol::Grni).toLongLong();
    // Remembered before the rewrite: afterwards the voucher must have the same number but a higher
    // transaction.
    const qint64 tran601 = company()
                               .scalar("SELECT MAX(TRANID) FROM QEL0013_2026 WHERE VRNO = ? AND "
                                       "VRTYPE = 63",
                                       {grni601})
                               .toLongLong();
    // A bill holds the ADM's register line with its own billed amount.
    company().exec("UPDATE QBSP200 SET INVNO = 9, SELC = '', PAYB = 105, Status = 'IR' WHERE "
                   "TKTNO = '601'");

    // Passes the first two memos along in the grid, which is what makes the save rewrite them.
    grid = save(entry("ADM", "603", "40", "0", "0"), 3, grid);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].cell(memoCol::Grni).toLongLong(), grni601);
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM AirTicketDetails WHERE ATYPE IN ('ADM', "
                          "'ACM')")
                  .toInt(),
              3);
    // The underscore stands for any one character, so the pattern finds both "ADM-" and "ACM-"
    // lines. Three of them mean that the old lines were replaced and not joined by new ones.
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM InvoiceDetails WHERE DESCRIPTION LIKE "
                          "'A_M-%'")
                  .toInt(),
              3);
    // Three memos, three voucher numbers: the rewrite used the old numbers again and left no
    // voucher behind under another one.
    EXPECT_EQ(
        company().scalar("SELECT COUNT(DISTINCT VRNO) FROM QEL0013_2026 WHERE VRTYPE = 63").toInt(),
        3);
    const auto again = company().row("SELECT MAX(TRANID) AS T, MIN(VRDATE) AS D FROM QEL0013_2026 "
                                     "WHERE VRNO = ? AND VRTYPE = 63",
                                     {grni601});
    // The voucher was posted anew, yet its date is still the memo's issue date and not the day of
    // the later save.
    EXPECT_GT(again->integer("T"), tran601);
    EXPECT_EQ(again->date("D"), d(10));
    EXPECT_EQ(company().scalar("SELECT VRDATE FROM QEL0013_2026 WHERE NARR = 'ACM-602'").toDate(),
              d(12));
    const auto billed =
        company().rows("SELECT INVNO, PAYB, Status FROM QBSP200 WHERE TKTNO = '601'");
    // The billed amount of 105 differs from the memo's own payable of 110, so a rewritten line
    // would show at once.
    ASSERT_EQ(billed.size(), 1u);
    EXPECT_EQ(billed[0].integer("INVNO"), 9);
    EXPECT_EQ(billed[0].money("PAYB").toString(2), "105.00");
    EXPECT_EQ(billed[0].text("Status"), "IR");
    // The register holds the spared line of 601, the line of 602 and the new one of 603, and no
    // second line for 601.
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM QBSP200").toInt(), 3);
    test::expectBooksAgree(company(), year);
}

TEST_F(AgencyMemosTest, SaveRefusesBadEntriesMissingSettingsAndALockedFolder) {
    TARVIK_REQUIRE_DATABASE();
    MemoEntry noDoc = entry("ADM", " ");
    MemoEntry zero = entry("ADM", "701", "50", "0", "0");
    // Raises the commission to the whole fare, so that the payable worked out below is 50 + 0 - 50
    // = 0; the entry is refused for that, not for a missing document number.
    zero.commission = m("50");
    zero.payable = memoPayable(*zero.fare, *zero.tax, *zero.commission);
    struct Case {
        const char *settings; // run before the save; null for none
        MemoEntry entry;
        bool editable;
        const char *message;
    };
    // The cases cover the entry, then the supplier, the two BSP accounts and the GRNI account, and
    // last the right to edit. A setting counts as missing whether it is 0, NULL, blank or its row
    // is gone.
    const Case cases[] = {
        {nullptr, noDoc, true, "Invalid Entry"},
        {nullptr, zero, true, "Invalid Entry"},
        {"UPDATE File SET PRTYCODE = 0", entry("ADM", "701"), true, "BSP Supplier not set"},
        {"UPDATE File SET PRTYNAME = NULL", entry("ADM", "701"), true, "BSP Supplier not set"},
        {"DELETE FROM File", entry("ADM", "701"), true, "BSP Supplier not set"},
        {"UPDATE File SET NANAME = ''", entry("ADM", "701"), true, "Please set BSP Expence A/C"},
        {"UPDATE File SET BSPINACCODE = 0", entry("ADM", "701"), true, "Please set BSP Income A/C"},
        {"UPDATE File SET GrniNACCODE = NULL", entry("ADM", "701"), true, "GRNI A/c not set"},
        {nullptr, entry("ADM", "701"), false, "Permission Denied!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The transaction is not committed, so the changed settings are undone at the end of each
        // pass and the next case starts from the full set, even after the one that empties File.
        platform::Transaction tx(company());
        if (c.settings)
            company().exec(QString::fromLatin1(c.settings));
        MemoFolder f = f1();
        f.editable = c.editable;
        const MemoOutcome o = AgencyMemos::Save(company(), year, f, c.entry, {}, 1);
        EXPECT_FALSE(o.done);
        // One refusal gives one message; the assertion also keeps the next line from reaching into
        // an empty list.
        ASSERT_EQ(o.messages.size(), 1u);
        EXPECT_EQ(o.messages[0].text, c.message);
        // Counted while the case's transaction is still open, so these zeros come from the refusal
        // and not from the undoing afterwards.
        EXPECT_EQ(count("AirTicketDetails"), 0);
        EXPECT_EQ(count("QBSP200"), 0);
        EXPECT_EQ(count("QEL0013_2026"), 0);
    }
    test::expectBooksAgree(company(), year);
}

// A document number or remark longer than a column the memo writes is refused naming its field
// before a number is drawn.
TEST_F(AgencyMemosTest, TextsTooLongForTheirColumnsAreRefusedBeforeANumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    // Looks at the next number without drawing it, to be compared after the refusals.
    const qint64 tranId = core::PeekNextNumber(company(), year, "TRANID");
    const qint64 grni = core::PeekNextNumber(company(), year, "GRNI");
    // One character over the 20 that are kept, so the limit itself is tested and not just some
    // very long text.
    MemoEntry longDoc = entry("ADM", QString(21, QLatin1Char('7')));
    MemoEntry longRemark = entry("ACM", "702");
    longRemark.remarks = QString(300, QLatin1Char('r'));
    const std::pair<MemoEntry, const char *> cases[] = {
        {longDoc, "Row 1, Document Number is too long: 21 characters where at most 20 are kept. "
                  "Nothing was saved."},
        {longRemark, "Row 1, Remarks is too long: 300 characters where at most 255 are kept. "
                     "Nothing was saved."},
    };
    // Unlike a wrong entry or a missing setting, which comes back as a message in the outcome, a
    // text that is too long is thrown as a refusal; refusalOf catches it and gives its text.
    for (const auto &c : cases)
        EXPECT_EQ(
            test::refusalOf([&] { AgencyMemos::Save(company(), year, f1(), c.first, {}, 1); }),
            c.second);
    // A number drawn and then not used would leave a gap in the series, so both must still stand
    // where they were.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "TRANID"), tranId);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "GRNI"), grni);
    EXPECT_EQ(count("AirTicketDetails"), 0);
    EXPECT_EQ(count("QBSP200"), 0);
    test::expectBooksAgree(company(), year);
}

// A memo whose register line stands on a held or reconciled bill is neither saved again nor
// deleted.
TEST_F(AgencyMemosTest, AMemoOnAHeldOrReconciledBillIsNeitherEditedNorDeleted) {
    TARVIK_REQUIRE_DATABASE();
    const auto grid = save(entry("ACM", "801"), 1);
    struct Case {
        const char *selc;
        const char *edit, *remove;
    };
    const Case cases[] = {{"R", "Can not Edit this Entry. BSP already reconciled",
                           "Can not Delete this Entry. BSP already reconciled"},
                          {"H", "Can not Edit this Entry. BSP already held for reconciliation",
                           "Can not Delete this Entry. BSP already held for reconciliation"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selc);
        // Undone after each pass, which lets both cases put in the bill number 9 and start from a
        // register line on no bill.
        platform::Transaction tx(company());
        company().exec("INSERT INTO QBSP100 (INVNO, SELC) VALUES (9, ?)", {c.selc});
        // Puts the memo's register line on the bill; from here on the SELC of that bill, R or H,
        // decides which message is given.
        company().exec("UPDATE QBSP200 SET INVNO = 9 WHERE TKTNO = '801'");
        // Same document, same row and the current grid: a change to the existing memo, not a new
        // one.
        const MemoOutcome edit =
            AgencyMemos::Save(company(), year, f1(), entry("ACM", "801"), grid, 1);
        ASSERT_EQ(edit.messages.size(), 1u);
        EXPECT_EQ(edit.messages[0].text, c.edit);
        const MemoOutcome remove = AgencyMemos::Delete(company(), year, f1(), grid[0]);
        ASSERT_EQ(remove.messages.size(), 1u);
        EXPECT_EQ(remove.messages[0].text, c.remove);
        EXPECT_FALSE(edit.done || remove.done);
        EXPECT_EQ(count("AirTicketDetails"), 1);
        // The two voucher lines of the first save are still there, neither taken out nor posted a
        // second time.
        EXPECT_EQ(count("QEL0013_2026"), 2);
    }
    test::expectBooksAgree(company(), year);
}

// Delete takes out exactly its own memo: "ADM-12" leaves "ADM-112" and "ACM-12" alone, and the
// running rows of the BSP expense and GRNI accounts follow.
TEST_F(AgencyMemosTest, DeleteRemovesExactlyItsOwnMemo) {
    TARVIK_REQUIRE_DATABASE();
    // The numbers are chosen to be mistaken for each other: 12 is the end of 112, and the ADM and
    // the ACM share the number 12. Only type and number together name one memo.
    auto grid = save(entry("ADM", "112"), 1);
    grid = save(entry("ADM", "12"), 2, grid);
    grid = save(entry("ACM", "12"), 3, grid);
    // Index 1 is the second memo saved, ADM-12.
    const MemoOutcome o = AgencyMemos::Delete(company(), year, f1(), grid[1]);
    EXPECT_TRUE(o.done);
    // Each table is checked twice: the memo's own rows are gone, and the count shows that the
    // other two memos kept theirs. In the voucher table two memos make four lines.
    EXPECT_EQ(count("AirTicketDetails", "TICKETNO = '12' AND ATYPE = 'ADM'"), 0);
    EXPECT_EQ(count("AirTicketDetails"), 2);
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION = 'ADM-12'"), 0);
    EXPECT_EQ(count("InvoiceDetails"), 2);
    EXPECT_EQ(count("QBSP200", "TKTNO = '12' AND TTYPE = 'ADM'"), 0);
    EXPECT_EQ(count("QBSP200"), 2);
    EXPECT_EQ(count("QEL0013_2026", "NARR = 'ADM-12'"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 4);
    // Expense: ADM-112 debit 110, ACM-12 credit 110.
    const auto running =
        company().row("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND BDATE = ?",
                      {Expense, platform::dates::toVariant(year.end)});
    // The deleted ADM-12 had put another 110 on the debit side, so an account that had not
    // followed the deletion would still read 220.00 here.
    ASSERT_TRUE(running);
    EXPECT_EQ(running->money("DRAMT").toString(2), "110.00");
    EXPECT_EQ(running->money("CRAMT").toString(2), "110.00");
    test::expectBooksAgree(company(), year);
}

// A memo changed or deleted leaves the books and the folder's memo rows as a fresh save of the new
// version (or none) would, alone and with two clerks changing it at once; two clerks saving memos
// of their folders at once each draw numbers of their own.
TEST_F(AgencyMemosTest, ChangesAndDeletionsLeaveTheBooksOfAFreshSave) {
    TARVIK_REQUIRE_DATABASE();
    // Counts the memos made so far; atomic because two clerks may each be making one at the same
    // moment.
    std::atomic<int> memos{0};
    // Guards written, which the callbacks below share between clerks.
    std::mutex held;
    // Each memo's folder and the lines its saves wrote, by its GRNI number.
    std::map<qint64, std::pair<MemoFolder, std::vector<TicketGridLine>>> written;
    // Turns an outcome that was not done into an exception, so a refused save cannot pass for a
    // good one, and returns the GRNI number by which the callbacks know the memo from then on.
    const auto saved = [&](const MemoFolder &folder, const MemoOutcome &o) {
        if (!o.done)
            throw platform::UserError(o.messages.empty() ? QString() : o.messages.front().text);
        const TicketGridLine &line = o.lines.at(0);
        const qint64 grni = line.cell(memoCol::Grni).toLongLong();
        const std::lock_guard lock(held);
        // The first save of a memo creates its entry; each later one adds its line behind the
        // earlier versions, which the deletion needs.
        auto &[kept, lines] = written[grni];
        kept = folder;
        lines.push_back(line);
        return grni;
    };
    // The amount is the fare; tax and rate stay at their defaults, so a fare of 100 pays 110 and
    // every other fare has a payable of its own.
    const auto memoEntry = [](const QString &doc, const char *amount) {
        return entry(QStringLiteral("ADM"), doc, amount);
    };
    // A name and four callbacks: make a memo, change it, delete it, and read the rows it left.
    const test::TakeBackKind memoKind{
        "agency memo",
        [&](const platform::Db &on, const char *amount) {
            // Taken once and used for the folder, the invoice and the document: memo 1 gets M1,
            // 701 and 501. With a folder to itself, a memo is not rewritten by the save of
            // another.
            const int memo = ++memos;
            const MemoFolder folder{QStringLiteral("M%1").arg(memo), 2001, "ann", "B1", "P1", true};
            on.exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, 2)", {folder.folderNo});
            on.exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE) VALUES (?, ?, "
                    "'2026-05-01', 2001)",
                    {700 + memo, folder.folderNo});
            return saved(folder,
                         AgencyMemos::Save(on, year, folder,
                                           memoEntry(QString::number(500 + memo), amount), {}, 1));
        },
        [&](const platform::Db &on, qint64 grni, const char *amount) {
            std::pair<MemoFolder, std::vector<TicketGridLine>> memo;
            {
                // The lock is held only for the copy. The save below ends in saved(), which takes
                // the same lock, and a std::mutex must not be locked twice by one thread.
                const std::lock_guard lock(held);
                memo = written.at(grni);
            }
            // Any version of the line will do here, since a change alters the amount but leaves
            // the document number and the row as they were.
            const TicketGridLine &line = memo.second.front();
            saved(memo.first, AgencyMemos::Save(on, year, memo.first,
                                                memoEntry(line.cell(memoCol::DocNo), amount),
                                                {line}, line.row));
        },
        [&](const platform::Db &on, qint64 grni) {
            // The line as the grid shows it now: the version whose payable is stored.
            const platform::Money payable = platform::Money::fromVariant(
                on.scalar("SELECT PAYABLE FROM AirTicketDetails WHERE GRNINO = ?", {grni}));
            // Can be held to the end, as a deletion does not go through saved().
            const std::lock_guard lock(held);
            const auto &[folder, lines] = written.at(grni);
            // After two clerks changed the memo at once, the line added last need not be the
            // version that is stored. The payable read from the ticket row picks the right one.
            for (const TicketGridLine &line : lines)
                if (Money::parse(line.cell(memoCol::Payable)) == payable) {
                    const MemoOutcome o = AgencyMemos::Delete(on, year, folder, line);
                    EXPECT_TRUE(o.done);
                    return;
                }
            // Without a matching line nothing was deleted, and that has to count as a failure
            // instead of passing quietly.
            ADD_FAILURE() << "no line of memo " << grni << " pays "
                          << payable.toString(2).toStdString();
        },
        // The memos' ticket rows, invoice lines and register lines.
        [&](const platform::Db &on) {
            // Only the kind and the amount are compared. Numbers such as GRNI or document differ
            // between a changed memo and a fresh one and would make equal books look different.
            QStringList out;
            for (const auto &r :
                 on.rows("SELECT 'ticket' AS K, PAYABLE AS A FROM AirTicketDetails WHERE ATYPE IN "
                         "('ADM', 'ACM') UNION ALL SELECT 'invoice', BUYAMT FROM InvoiceDetails "
                         "WHERE DESCRIPTION LIKE 'ADM-%' UNION ALL SELECT 'register', PAYB FROM "
                         "QBSP200 WHERE TTYPE IN ('ADM', 'ACM')"))
                out << r.text("K") + u' ' + r.money("A").toString(2);
            // The query sets no order, so the texts are sorted before two states are compared.
            out.sort();
            return out;
        }};
    // Runs the make, change and delete callbacks against fresh saves; the check after it uses the
    // same memo kind and names the two series, GRNI and TRANID, that a save draws from.
    test::expectTakeBacksAsFreshSaves(db(), year, {memoKind});
    // A new one refused under its lock leaves its series where they were.
    test::expectRefusedSavesLeaveTheirSeries(db(), year,
                                             {test::refusedSaveOf(memoKind, {"GRNI", "TRANID"})});
}

} // namespace
