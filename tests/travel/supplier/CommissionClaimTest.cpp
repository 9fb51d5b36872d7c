/*
 * Checks commission claims end to end on a database: register lines are listed, taken onto a claim
 * by Hold or Save, loaded again and released by Delete. The fixture writes lines into QTRCOM200,
 * `listing` reads them back as the product code does, and `input` or `loaded` turns them into the
 * window contents that the claim calls receive. `voucher`, `registerRows` and `nextClaimNumber`
 * then read the effects as short texts that a test compares whole. The claim series starts at 12,
 * so expected document numbers depend on how many claims a test has stored before. Later tests run
 * a second connection against the same claim, and the last one checks the tax arithmetic without
 * the fixture.
 */
#include "travel/supplier/CommissionClaim.h"
#include "core/posting/NumberSeries.h"
#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "support/LockOrder.h"
#include "support/PercentCases.h"
#include "support/PostingFixture.h"
#include "support/Refusal.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"
#include "support/TwoClerks.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <map>

using namespace tarvik;
using namespace tarvik::travel::supplier;

namespace {

// A company with the year 2026 open, a customer, two products with their commission accounts, a
// tax code of 17.5% and the GRNI account set.
class CommissionClaimTest : public test::PostingTest {
protected:
    // Products B and C share account 712, while A posts to 711, so a voucher line shows which
    // product's difference it carries.
    static constexpr qint64 Customer = 2001, Grni = 401, CommA = 711, CommB = 712, TaxAc = 801;
    // The codes ascend, which the range cases rely on: 12 to 13 takes in B and C but not A.
    static constexpr qint64 ProductA = 11, ProductB = 12, ProductC = 13;

    // The base set-up has to run first, and if it skipped the test the inserts below must not run,
    // hence the early return.
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Grni, 15, QStringLiteral("401"), QStringLiteral("Goods Received"));
        addAccount(CommA, 9, QStringLiteral("711"), QStringLiteral("Commission A"));
        addAccount(CommB, 9, QStringLiteral("712"), QStringLiteral("Commission B"));
        addAccount(TaxAc, 16, QStringLiteral("801"), QStringLiteral("Output Tax"));
        addParty(Customer, QStringLiteral("C1"), QStringLiteral("Sun Tours"), 0, 2);
        // PMCOMMAC ties each product to the account its price differences post to; the voucher
        // expectations of 711 and 712 come from here.
        for (auto [code, name, account] :
             {std::tuple{ProductA, "Hotels", CommA}, std::tuple{ProductB, "Cars", CommB},
              std::tuple{ProductC, "Cruises", CommB}})
            company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMCOMMAC) VALUES (?, "
                           "?, ?, ?)",
                           {code, QString::number(code), QString::fromLatin1(name), account});
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE) VALUES (5, "
                       "'Standard', 17.5, ?)",
                       {TaxAc});
        // Save posts the claim's net to this account and refuses with "GRNI A/c not set" when it
        // is 0.
        company().exec("UPDATE File SET GrniNACCODE = ?", {Grni});
        // Fixes the next claim number, so the first claim a test holds or saves is document 12,
        // and a number still at 12 proves that none was drawn.
        core::SetNextNumbers(company(), year, {{"TRCOMMVRNO", 12}});
    }

    // The month comes second and defaults to June, so d(5) is 5 June and d(1, 7) is 1 July, one
    // day past the period that `listing` asks for.
    static QDate d(int day, int month = 6) { return QDate(2026, month, day); }

    // The defaults make an open line: no claim number, no mark, current year. Tests name just the
    // fields that matter to them, and designated initialisers must keep the order in which the
    // fields are declared here.
    struct Line {
        QString folder;
        qint64 item = 1;
        qint64 product = ProductA;
        QDate date = d(5);
        // Decimal text parsed by `m`; it may be negative, as for the refund line of -100.
        const char *comm = "50";
        qint64 docno = 0;
        QString selc;
        QString year = QStringLiteral("2026");
        QString description = QStringLiteral("Hotel Roma");
    };
    void line(const Line &l) { line(company(), l); }
    // Takes the connection as a parameter so that a concurrent clerk can insert through its own.
    // COMMAMT and COMMREC both start at `comm`, so a price difference exists only once a claim
    // marks the line with another receivable.
    static void line(const platform::Db &db, const Line &l) {
        db.exec("INSERT INTO QTRCOM200 (DOCNO, FIDATE, FOLDERNO, INVOICENO, PASSNAME, "
                "DESCRIPTION, ITEMNO, PMCODE, COMMPER, COMMAMT, COMMREC, Status, BRID, "
                "PCID, SELC, YEARID) VALUES (?, ?, ?, 77, '', ?, ?, ?, 10, ?, ?, 'GR', "
                "'B1', 'P1', ?, ?)",
                {l.docno, platform::dates::toVariant(l.date), l.folder, l.description, l.item,
                 l.product, m(l.comm).toVariant(), m(l.comm).toVariant(), l.selc, l.year});
    }
    // Status 4 hides a folder's lines from the listing, while 2 keeps them. A line whose folder
    // has no row here is still listed, so tests that don't care about folders leave this out.
    void folder(const QString &no, int status) {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, ?)", {no, status});
    }
    // Invoice 77 is the number `line` writes too, so the register line and this invoice line match
    // when folder, item and product do. Product comes before item in the parameters, but the
    // statement binds the item first.
    void invoiceLine(const QString &folderNo, qint64 product, qint64 item) {
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, "
                       "ITEMNO, PMCODE, DESCRIPTION, TYPEOFINV, MODE, STATUS, PONO, YEARID, "
                       "BOOKEDBY, BRID, CCNO) VALUES (77, ?, '2026-05-01', ?, ?, ?, 'Hotel', 1, "
                       "0, '', '', '2026', 'ann', 'B1', 'CC1')",
                       {folderNo, Customer, item, product});
    }

    // The period is fixed at 1 to 30 June. A product bound of 0 leaves that end unset, and
    // document number 0 asks for a new selection rather than an existing claim's lines.
    std::vector<CommissionLine> listing(qint64 from = 0, qint64 to = 0, qint64 docNo = 0) {
        return listCommissionLines(company(), year.yearId, {d(1), d(30), from, to}, docNo);
    }
    // Gives folder, item and mark in listing order: "F1/1H" is a marked line of a held claim,
    // "F2/1" an unmarked one.
    static QStringList keys(const std::vector<CommissionLine> &lines) {
        QStringList out;
        for (const CommissionLine &l : lines)
            out << QStringLiteral("%1/%2%3").arg(l.folder).arg(l.itemNo).arg(l.mark);
        return out;
    }
    // A claim's window: the lines given, those named ("F1/1") marked with the receivables given.
    CommissionClaimInput input(const QString &invNo, std::vector<CommissionLine> lines,
                               std::map<QString, const char *> marks, const char *net) {
        // A line named in `marks` is marked; a null amount keeps the receivable it came with,
        // while a text such as "65" replaces it and so creates a difference. Tests that expect a
        // save pass a `net` equal to the marked receivables, because Save refuses a balance other
        // than zero.
        CommissionClaimInput in;
        in.invNo = invNo;
        in.claimDate = QStringLiteral("30/Jun/2026");
        in.dateFrom = QStringLiteral("01/Jun/2026");
        in.dateTo = QStringLiteral("30/Jun/2026");
        in.net = m(net);
        in.taxNo = 5;
        in.taxPer = m("17.5");
        in.customer = Customer;
        in.customerName = QStringLiteral("Sun Tours");
        for (CommissionLine &l : lines) {
            const auto it = marks.find(QStringLiteral("%1/%2").arg(l.folder).arg(l.itemNo));
            // Lines absent from `marks` have their mark cleared, since lines reloaded from a
            // stored claim arrive with the marks they were stored with.
            l.mark = it == marks.end() ? QString() : QStringLiteral("H");
            if (it != marks.end() && it->second)
                l.receivable = m(it->second);
        }
        in.lines = std::move(lines);
        // Must follow the assignment of `in.lines`, because `lines` has been moved from and the
        // sums are taken from the window's own copy. With 65 and 35 marked against a net of 100,
        // the balance comes to 0.
        in.assigned = claimSums(in.lines).receivable;
        in.reportBalance = in.net;
        in.balance = in.reportBalance - in.assigned;
        return in;
    }
    // Each row reads "serial account debit/credit", in serial order. Type 64 is the voucher type a
    // claim posts under, so vouchers of other types with the same number stay out.
    QStringList voucher(qint64 no) {
        QStringList out;
        for (const auto &r : company().rows(
                 "SELECT SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 WHERE VRTYPE = 64 AND VRNO "
                 "= ? ORDER BY SLNO",
                 {no}))
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2));
        return out;
    }
    // Each row reads "folder/item claim mark receivable status". An empty mark leaves two spaces
    // in a row, as in "F3/1 0  25.00 GR", and expectations must keep them.
    QStringList registerRows(const QString &yearId = QStringLiteral("2026")) {
        QStringList out;
        for (const auto &r : company().rows("SELECT FOLDERNO, ITEMNO, DOCNO, SELC, COMMREC, Status "
                                            "FROM QTRCOM200 WHERE YEARID = ? ORDER BY FOLDERNO, "
                                            "ITEMNO",
                                            {yearId}))
            out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                       .arg(r.text("FOLDERNO"))
                       .arg(r.integer("ITEMNO"))
                       .arg(r.integer("DOCNO"))
                       .arg(r.text("SELC"), r.money("COMMREC").toString(2), r.text("Status"));
        return out;
    }
    // Peeks rather than draws, so asking for the number does not change what a later claim gets.
    qint64 nextClaimNumber() {
        return core::PeekNextNumber(company(), year, QStringLiteral("TRCOMMVRNO"));
    }
    static QStringList texts(const ClaimOutcome &o) {
        QStringList out;
        for (const auto &msg : o.messages)
            out << msg.text;
        return out;
    }
    // Claim `invNo` held with two new lines of folder `folderNo`, both marked at 50.00.
    void heldWithTwoLines(qint64 invNo, const QString &folderNo) {
        // Each line is worth the default 50, and the null marks below keep that, which makes up
        // the net of 100.
        line({.folder = folderNo, .item = 1});
        line({.folder = folderNo, .item = 2});
        std::vector<CommissionLine> lines = listing();
        // The listing offers every open line of June, including those freed by claims deleted in
        // earlier rounds; without this filter the claim would take them on as well.
        std::erase_if(lines, [&](const CommissionLine &l) { return l.folder != folderNo; });
        // The assertion returns from this helper alone, not from the test that called it, so the
        // caller carries on after a failure here.
        ASSERT_TRUE(CommissionClaim::Hold(
                        company(), year,
                        input(QString::number(invNo), lines,
                              {{folderNo + "/1", nullptr}, {folderNo + "/2", nullptr}}, "100"),
                        1)
                        .done);
    }
    // The window that loaded claim `invNo`, as it shows it.
    CommissionClaimInput loaded(qint64 invNo, const platform::Db *on = nullptr) {
        // Reading through `on` lets a second clerk's window come from that clerk's own connection.
        const auto c = loadCommissionClaim(on ? *on : company(), year, invNo);
        EXPECT_TRUE(c) << invNo;
        CommissionClaimInput in = input(QString::number(invNo), {}, {}, "0");
        // The expectation above doesn't stop the function, so this return keeps the empty result
        // from being dereferenced.
        if (!c)
            return in;
        in.claimLoaded = true;
        in.docNo = c->docNo;
        // The stamp has to be the one read together with the lines. The tests with two clerks rely
        // on a window keeping its old stamp after the stored claim has moved on.
        in.stamp = c->stamp;
        in.statusTag = c->selc;
        // Replaces the empty list passed to `input`, so the stored marks and receivables stay as
        // loaded instead of being cleared and set again.
        in.lines = c->lines;
        in.net = in.reportBalance = c->net;
        in.assigned = claimSums(in.lines).receivable;
        in.balance = in.reportBalance - in.assigned;
        return in;
    }
    qint64 vouchers() {
        // A voucher has several rows, so distinct pairs of type and number are counted, not rows.
        return platform::toInteger(company().scalar(
            "SELECT COUNT(*) FROM (SELECT DISTINCT VRTYPE, VRNO FROM QEL0013_2026) V"));
    }
};

TEST_F(CommissionClaimTest, ANewSelectionListsTheYearsOpenLinesOfThePeriodAndRangeByDate) {
    TARVIK_REQUIRE_DATABASE();
    folder("F1", 2);
    folder("F4", 4);
    line({.folder = "F1", .item = 1, .product = ProductB, .date = d(9)});
    line({.folder = "F1", .item = 2, .product = ProductA, .date = d(3)});
    line({.folder = "F1", .item = 3, .product = ProductC, .date = d(6)});
    line({.folder = "F9", .item = 1, .product = ProductA, .date = d(4)}); // folder missing
    line({.folder = "F4", .item = 1, .date = d(5)});                      // cancelled folder
    // Already on claim 3, so it is not open for a new selection, although its date and folder
    // would admit it.
    line({.folder = "F1", .item = 4, .date = d(5), .docno = 3, .selc = "H"});
    line({.folder = "F1", .item = 5, .date = d(5), .year = "2025"});
    line({.folder = "F1", .item = 6, .date = d(1, 7)}); // after the period

    // Date order is 3, 4, 6 and 9 June, which differs from both the insertion order and the item
    // order. F4/1, F1/4, F1/5 and F1/6 drop out by folder status, claim, year and date
    // respectively.
    const QStringList all{"F1/2", "F9/1", "F1/3", "F1/1"};
    struct Case {
        qint64 from, to;
        QStringList lines;
    } cases[] = {
        {0, 0, all},
        {ProductA, 0, {"F1/2", "F9/1"}}, // only a from-product: that product
        {0, ProductB, all},              // only a to-product: every product
        {ProductB, ProductC, {"F1/3", "F1/1"}},
    };
    // The range 12 to 13 yields F1/3 (product 13, 6 June) before F1/1 (product 12, 9 June), which
    // shows that lines sort by date and not by product.
    for (const Case &c : cases)
        EXPECT_EQ(keys(listing(c.from, c.to)), c.lines) << c.from << "-" << c.to;
    // The front line is F1/2 of 3 June, whose product A carries the name "Hotels".
    const auto lines = listing();
    EXPECT_EQ(lines.front().productName, QStringLiteral("Hotels"));
    EXPECT_EQ(lines.front().commAmt, m("50"));
}

TEST_F(CommissionClaimTest, SavePostsTheClaimWithDifferencesAndTax) {
    TARVIK_REQUIRE_DATABASE();
    // The apostrophe in the description must come through unchanged into the price-difference text
    // checked further down.
    line({.folder = "F1",
          .item = 1,
          .product = ProductA,
          .comm = "60",
          .description = "Ann O'Hara"});
    line({.folder = "F2", .item = 2, .product = ProductB, .comm = "40", .description = "Bo"});
    line({.folder = "F3", .item = 1, .comm = "25"}); // listed, not marked
    invoiceLine("F1", ProductA, 1);
    invoiceLine("F2", ProductB, 2);
    // F1/1 is claimed 5 above its 60 and F2/2 5 below its 40. The two differences cancel out, so
    // the marked receivables still come to the net of 100.
    const auto in = input("501", listing(), {{"F1/1", "65"}, {"F2/2", "35"}}, "100");

    ClaimOutcome o;
    // The folders of the price differences are locked first, their summaries moved after the
    // running rows.
    EXPECT_EQ(
        test::lockOrder(company(), [&] { o = CommissionClaim::Save(company(), year, in, 1); }),
        test::rowLocks(company(), {"folder", "party"}, {"running row", "folder summary"}));
    EXPECT_EQ(texts(o), QStringList{"Reconciled Successfully"});
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.docNo, 12);
    // The customer owes 100 plus 17.5% tax, 117.50. The gain of 5 credits product A's account and
    // the shortfall of 5 debits product B's, so each side adds up to 122.50.
    EXPECT_EQ(voucher(12), QStringList({"1 2 117.50/0.00", "2 401 0.00/100.00", "3 711 0.00/5.00",
                                        "4 712 5.00/0.00", "5 801 0.00/17.50"}));
    // The customer's open item carries the total with tax and names the claim's own invoice
    // number, 501, as its order number, not document number 12.
    const auto item = company().row("SELECT PRTYCODE, AMOUNT, BALANCE, ORDNO FROM TACR WHERE VRNO "
                                    "= 12 AND VRTYPE = 64");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->integer("PRTYCODE"), Customer);
    EXPECT_EQ(item->money("AMOUNT"), m("117.5"));
    EXPECT_EQ(item->text("ORDNO"), "501");
    // A price difference is stored as an invoice line with item number 0, its amount signed as
    // receivable less commission: 65 - 60 = 5 here and 35 - 40 = -5 below.
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION = ? AND COMMAMT = 5 AND ITEMNO = 0",
                    {"Price difference: Passenger Ann O'Hara TCPR12"}),
              1);
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION = ? AND COMMAMT = -5",
                    {"Price difference: Passenger Bo TCPR12"}),
              1);
    // Saved lines take the claim number, mark R, the receivable claimed and status IR. The listed
    // but unmarked F3/1 remains open with its 25.00.
    EXPECT_EQ(registerRows(),
              QStringList({"F1/1 12 R 65.00 IR", "F2/2 12 R 35.00 IR", "F3/1 0  25.00 GR"}));
    const auto header =
        company().row("SELECT INVNO, SELC, BALANCE, Total, TaxAmt FROM QTRCOM100 WHERE DOCNO = 12");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text("SELC"), "R");
    EXPECT_EQ(header->money("Total"), m("117.5"));
    test::expectBooksAgree(company(), year);

    // A reconciled claim is neither held nor saved again.
    CommissionClaimInput again = in;
    again.statusTag = QStringLiteral("R");
    EXPECT_FALSE(CommissionClaim::Save(company(), year, again, 1).done);
    EXPECT_FALSE(CommissionClaim::Hold(company(), year, again, 1).done);
}

// Without differences there are only the debtors and GRNI lines and the tax; a negative tax (a
// claim over refund lines) posts on the debit side, so the voucher balances.
TEST_F(CommissionClaimTest, TaxPostsOnTheSideOfItsSign) {
    TARVIK_REQUIRE_DATABASE();
    line({.folder = "F1", .item = 1, .comm = "100"});
    // The null amount keeps the line's own 100, so no commission account appears in the voucher.
    CommissionClaimInput in = input("501", listing(), {{"F1/1", nullptr}}, "100");
    ASSERT_TRUE(CommissionClaim::Save(company(), year, in, 1).done);
    EXPECT_EQ(voucher(12),
              QStringList({"1 2 117.50/0.00", "2 401 0.00/100.00", "3 801 0.00/17.50"}));

    // The first line is reconciled by now, so the listing offers just this refund. The total is
    // -117.50: the customer is credited, and GRNI with 100 and tax with 17.50 are debited.
    line({.folder = "F2", .item = 1, .comm = "-100"});
    in = input("502", listing(), {{"F2/1", nullptr}}, "-100");
    ASSERT_TRUE(CommissionClaim::Save(company(), year, in, 1).done);
    EXPECT_EQ(voucher(13),
              QStringList({"1 2 0.00/117.50", "2 401 100.00/0.00", "3 801 17.50/0.00"}));

    line({.folder = "F3", .item = 1, .comm = "80"});
    in = input("503", listing(), {{"F3/1", nullptr}}, "80");
    // At a zero rate the voucher has no tax line at all, rather than one of 0.00.
    in.taxPer = platform::Money();
    ASSERT_TRUE(CommissionClaim::Save(company(), year, in, 1).done);
    EXPECT_EQ(voucher(14), QStringList({"1 2 80.00/0.00", "2 401 0.00/80.00"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(CommissionClaimTest, RefusalsWriteNothingAndDrawNoNumber) {
    TARVIK_REQUIRE_DATABASE();
    line({.folder = "F1", .item = 1, .comm = "100"});
    // The number 777 is used in 2025, yet a claim of 2026 may not take it: the check for a used
    // number spans years.
    company().exec("INSERT INTO QTRCOM100 (DOCNO, INVNO, SELC, YEARID) VALUES (1, 777, 'H', "
                   "'2025')");
    // `change` spoils one field of an otherwise acceptable window, `focus` is the control the
    // outcome points to, and `holdAccepts` says whether Hold stores the claim in spite of that
    // fault.
    struct Case {
        const char *name;
        std::function<void(CommissionClaimInput &)> change;
        QString message, focus;
        bool holdAccepts;
    } cases[] = {
        {"no number", [](auto &in) { in.invNo = QStringLiteral("0"); },
         "Please enter the Invoice no!", "TxtINVNO", false},
        {"report balance", [](auto &in) { in.reportBalance = m("90"); },
         "Report balance should be equal to net amount!", "TxtREPBAL", true},
        {"customer", [](auto &in) { in.customerName = QStringLiteral(" "); },
         "Please select the customer !", "txtCUSTPRTYUCODE", true},
        {"used number", [](auto &in) { in.invNo = QStringLiteral("777"); },
         "Invoice no is Already Exists!", "TxtINVNO", false},
        {"claim date", [](auto &in) { in.claimDate = QStringLiteral("31/Mar/2026"); },
         "Date should be within the Financial Year.", "txtIDATE", true},
        {"balance", [](auto &in) { in.balance = m("0.01"); },
         "There is some difference in Reconcilation!", "", true},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh window, so faults don't add up and the single message
        // expected belongs to the field just changed.
        CommissionClaimInput in = input("501", listing(), {{"F1/1", nullptr}}, "100");
        c.change(in);
        const ClaimOutcome o = CommissionClaim::Save(company(), year, in, 1);
        EXPECT_FALSE(o.done) << c.name;
        EXPECT_EQ(texts(o), QStringList{c.message}) << c.name;
        EXPECT_EQ(o.focus, c.focus) << c.name;
        // A number still at 12 shows that the refusal comes before the series is touched, so
        // refused saves leave no gap in the claim numbers.
        EXPECT_EQ(nextClaimNumber(), 12) << c.name;
        EXPECT_EQ(count("QEL0013_2026"), 0) << c.name;
        if (c.holdAccepts) {
            // Hold tests none of these: it stores the claim, which the next case takes back.
            EXPECT_TRUE(CommissionClaim::Hold(company(), year, in, 1).done) << c.name;
            // Without these resets the next case would fail for the wrong reason: number 501 would
            // be in use, F1/1 would be on claim 12 and so not listed, and the series would stand
            // at 13. The 2025 header stays, because the used-number case needs it.
            company().exec("DELETE FROM QTRCOM100 WHERE YEARID = '2026'");
            company().exec("UPDATE QTRCOM200 SET DOCNO = 0, SELC = ''");
            core::SetNextNumbers(company(), year, {{"TRCOMMVRNO", 12}});
        }
    }
    // Comes after the loop because the change to the company's settings lasts for the rest of the
    // test.
    company().exec("UPDATE File SET GrniNACCODE = 0");
    const ClaimOutcome o = CommissionClaim::Save(
        company(), year, input("501", listing(), {{"F1/1", nullptr}}, "100"), 1);
    EXPECT_EQ(texts(o), QStringList{"GRNI A/c not set"});
    test::expectBooksAgree(company(), year);
}

// A differing line whose price-difference text would not fit its column is refused naming the
// line before the claim's number is drawn; one that fits to the last character is saved.
TEST_F(CommissionClaimTest, APriceDifferenceTextTooLongIsRefusedBeforeTheNumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    // "Price difference: Passenger " + description + " TCPR12": 255 characters at 220.
    line({.folder = "F1", .item = 1, .comm = "100", .description = QString(221, QLatin1Char('d'))});
    line({.folder = "F2",
          .item = 1,
          .date = d(6),
          .comm = "50",
          .description = QString(220, QLatin1Char('e'))});
    invoiceLine("F1", ProductA, 1);
    invoiceLine("F2", ProductA, 1);
    // Both lines differ from their commission, 90 against 100 and 45 against 50, so each needs a
    // price-difference text; a line claimed at its full amount would need none.
    CommissionClaimInput in = input("501", listing(), {{"F1/1", "90"}, {"F2/1", "45"}}, "135");
    // This refusal arrives as a thrown error and not as a message in the outcome. The fixed words
    // take 28 characters before the description and 7 after it, so 221 makes 256.
    EXPECT_EQ(test::refusalOf([&] { CommissionClaim::Save(company(), year, in, 1); }),
              "Line 1, Price difference is too long: 256 characters where at most 255 are kept. "
              "Nothing was saved.");
    EXPECT_EQ(nextClaimNumber(), 12);
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(count("QTRCOM100"), 0);

    in = input("501", listing(), {{"F2/1", "45"}}, "45");
    ASSERT_TRUE(CommissionClaim::Save(company(), year, in, 1).done);
    // The refused save drew no number, so this claim is still 12 and its text is 28 + 220 + 7 =
    // 255 characters.
    EXPECT_EQ(count("InvoiceDetails", "LENGTH(DESCRIPTION) = 255"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(CommissionClaimTest, HoldTakesTheListedLinesAndSaveGivesBackTheUnmarked) {
    TARVIK_REQUIRE_DATABASE();
    line({.folder = "F1", .item = 1, .comm = "60"});
    line({.folder = "F2", .item = 1, .comm = "40"});
    // Being on claim 9 already, this line isn't in the listing, so the test has to add it to the
    // window by hand below.
    line({.folder = "F3", .item = 1, .comm = "30", .docno = 9, .selc = "H"}); // another claim's
    CommissionClaimInput in = input("501", listing(), {{"F1/1", "70"}}, "70");
    // A line of another claim slipped into the window is left alone.
    CommissionLine other;
    other.folder = QStringLiteral("F3");
    other.itemNo = 1;
    other.mark = QStringLiteral("H");
    // Added after `input` has worked out the sums, so the foreign line changes neither the
    // assigned amount nor the balance.
    in.lines.push_back(other);
    const ClaimOutcome held = CommissionClaim::Hold(company(), year, in, 1);
    EXPECT_EQ(texts(held), QStringList{"Holded Successfully"});
    EXPECT_EQ(held.docNo, 12);
    // Hold puts claim number 12 on every line the listing gave, but the H on the marked one alone.
    // The receivable of 70 is stored already, while the status stays GR until the claim is
    // reconciled.
    EXPECT_EQ(registerRows(),
              QStringList({"F1/1 12 H 70.00 GR", "F2/1 12  40.00 GR", "F3/1 9 H 30.00 GR"}));
    // The unmarked F2/1 is reserved as well, because its claim number is no longer 0.
    EXPECT_TRUE(listing().empty());
    // Held once, the claim is new to the window still: its number is refused.
    EXPECT_EQ(texts(CommissionClaim::Hold(company(), year, in, 1)),
              QStringList{"Invoice no is Already Exists!"});

    // A claim is looked up by its invoice number, 501, not by document number 12; an unknown
    // number gives an empty result.
    const auto stored = loadCommissionClaim(company(), year, 501);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->docNo, 12);
    EXPECT_EQ(stored->selc, "H");
    EXPECT_EQ(keys(stored->lines), QStringList({"F1/1H", "F2/1"}));
    EXPECT_FALSE(loadCommissionClaim(company(), year, 502));

    // Reopened, it may keep its number; renumbered, its old header goes.
    in = input("505", stored->lines, {{"F1/1", "70"}}, "70");
    // These fields tell Save that it continues claim 12, so it neither draws a number nor treats
    // the claim as new.
    in.claimLoaded = true;
    in.docNo = stored->docNo;
    in.stamp = stored->stamp;
    const ClaimOutcome saved = CommissionClaim::Save(company(), year, in, 1);
    EXPECT_EQ(texts(saved), QStringList{"Reconciled Successfully"});
    EXPECT_EQ(saved.docNo, 12);
    // Hold drew 12 and Save drew nothing more.
    EXPECT_EQ(nextClaimNumber(), 13);
    // Saving releases F2/1, which Hold had reserved without a mark, back to claim 0 where a new
    // selection can find it.
    EXPECT_EQ(registerRows(),
              QStringList({"F1/1 12 R 70.00 IR", "F2/1 0  40.00 GR", "F3/1 9 H 30.00 GR"}));
    EXPECT_EQ(count("QTRCOM100", "YEARID = '2026'"), 1);
    const auto reconciled = loadCommissionClaim(company(), year, 505);
    ASSERT_TRUE(reconciled);
    EXPECT_EQ(keys(reconciled->lines), QStringList({"F1/1R"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(CommissionClaimTest, DeletingAHeldClaimReleasesTheMarkedLines) {
    TARVIK_REQUIRE_DATABASE();
    for (qint64 item : {1, 2, 3})
        line({.folder = "F1", .item = item});
    // Item 3 is listed but not marked, so Hold reserves it without an H.
    CommissionClaimInput in =
        input("501", listing(), {{"F1/1", nullptr}, {"F1/2", nullptr}}, "100");
    ASSERT_TRUE(CommissionClaim::Hold(company(), year, in, 1).done);
    in.claimLoaded = true;
    in.docNo = 12;
    // The window was built before Hold stored the claim, so the stamp has to be read back from the
    // stored header.
    in.stamp = loaded(501).stamp;
    in.statusTag = QStringLiteral("H");
    EXPECT_FALSE(CommissionClaim::Delete(company(), year, {}).done); // nothing loaded

    ASSERT_TRUE(CommissionClaim::Delete(company(), year, in).done);
    // Delete frees the lines marked in the window. Item 3 stays on claim 12, and because the claim
    // still has a line its header stays too.
    EXPECT_EQ(registerRows(),
              QStringList({"F1/1 0  50.00 GR", "F1/2 0  50.00 GR", "F1/3 12  50.00 GR"}));
    EXPECT_EQ(count("QTRCOM100"), 1);

    const auto stored = loadCommissionClaim(company(), year, 501);
    ASSERT_TRUE(stored);
    in = input("501", stored->lines, {{"F1/1", nullptr}, {"F1/2", nullptr}, {"F1/3", nullptr}},
               "150");
    in.claimLoaded = true;
    in.docNo = 12;
    in.stamp = stored->stamp;
    in.statusTag = QStringLiteral("H");
    // This time the window marks item 3 as well, though Hold stored it unmarked. No line is left
    // on claim 12 afterwards, so the header goes with it.
    ASSERT_TRUE(CommissionClaim::Delete(company(), year, in).done);
    EXPECT_EQ(count("QTRCOM100"), 0);
    EXPECT_EQ(count("QTRCOM200", "DOCNO <> 0"), 0);
}

// A reconciled claim deleted leaves the books and the register as they were before its save, alone
// and with two clerks deleting it at once; two clerks reconciling claims at once each draw a number
// of their own.
TEST_F(CommissionClaimTest, DeletionsLeaveTheBooksOfNoSave) {
    TARVIK_REQUIRE_DATABASE();
    // Saves may run from two clerks at once; the atomic count gives each its own folder and
    // invoice number, so they can't collide on either.
    std::atomic<int> claims{0};
    // A refused claim comes back as an ordinary outcome, so it is turned into an exception here;
    // otherwise a refusal would look like a completed save or deletion.
    const auto refused = [](const ClaimOutcome &o) {
        if (!o.done)
            throw platform::UserError(texts(o).join(u'\n'));
    };
    const test::TakeBackKind claimKind{
        "commission claim",
        [&](const platform::Db &on, const char *amount) {
            const int claim = ++claims;
            const QString folderNo = QStringLiteral("T%1").arg(claim);
            line(on, {.folder = folderNo, .comm = amount});
            std::vector<CommissionLine> lines;
            // The list also holds open lines that other runs left or another clerk has just added,
            // so the claim takes those of its own folder alone.
            for (const CommissionLine &l :
                 listCommissionLines(on, year.yearId, {d(1), d(30), 0, 0}, 0))
                if (l.folder == folderNo)
                    lines.push_back(l);
            // The line is marked at its own amount, so these claims carry no price difference.
            // Invoice numbers start at 601.
            const ClaimOutcome o = CommissionClaim::Save(
                on, year,
                input(QString::number(600 + claim), lines, {{folderNo + "/1", amount}}, amount), 1);
            refused(o);
            return o.docNo;
        },
        {},
        [&](const platform::Db &on, qint64 docNo) {
            // No save uses invoice number 600, and the window has no lines: deleting a reconciled
            // claim goes by the document number and finds its lines in the register.
            CommissionClaimInput in;
            in.invNo = QStringLiteral("600");
            in.claimLoaded = true;
            in.docNo = docNo;
            in.statusTag = QStringLiteral("R");
            refused(CommissionClaim::Delete(on, year, in));
        },
        // The register lines on a claim, the claims and their price differences.
        [&](const platform::Db &on) {
            QStringList out;
            // A line counts when its claim number, mark or status is off its open value, so a
            // half-finished release shows up. Fully released lines drop out, which makes the state
            // comparable with one where nothing was saved. COALESCE treats a null mark like an
            // empty one.
            for (const auto &r :
                 on.rows("SELECT COALESCE(SELC, '') AS S, Status, COMMREC FROM QTRCOM200 WHERE "
                         "DOCNO <> 0 OR COALESCE(SELC, '') <> '' OR Status <> 'GR'"))
                out << QStringLiteral("line %1 %2 %3")
                           .arg(r.text("S"), r.text("Status"), r.money("COMMREC").toString(2));
            // Sorted because the query sets no order, and folder names are left out because each
            // run makes new ones.
            out.sort();
            out << QStringLiteral("claims %1, differences %2")
                       .arg(count("QTRCOM100"))
                       .arg(count("InvoiceDetails", "DESCRIPTION LIKE 'Price difference:%'"));
            return out;
        }};
    test::expectTakeBacksAsFreshSaves(db(), year, {claimKind});
    // A new one refused under its lock leaves its series where they were.
    test::expectRefusedSavesLeaveTheirSeries(db(), year,
                                             {test::refusedSaveOf(claimKind, {"TRCOMMVRNO"})});
}

TEST_F(CommissionClaimTest, DeletingAReconciledClaimTakesBackOnlyItsOwnYear) {
    TARVIK_REQUIRE_DATABASE();
    // Last year's claim 12 and claim 1 with their lines and price differences.
    line({.folder = "F1", .item = 5, .docno = 12, .selc = "R", .year = "2025"});
    company().exec("INSERT INTO QTRCOM100 (DOCNO, INVNO, SELC, YEARID) VALUES (12, 400, 'R', "
                   "'2025')");
    // Two near misses for the text match: the same folder with a number that merely ends in 12,
    // and the same number on another folder.
    company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, DESCRIPTION) VALUES "
                   "(1, 'F1', 0, 'Price difference: Passenger Hotel Roma TCPR112'), (1, 'F9', 0, "
                   "'Price difference: Passenger Hotel Roma TCPR12')");
    line({.folder = "F1", .item = 1, .comm = "60"});
    invoiceLine("F1", ProductA, 1);
    // Claimed at 65 against 60, so the save writes a price-difference line of its own on folder
    // F1, ending in TCPR12.
    const auto in = input("501", listing(), {{"F1/1", "65"}}, "65");
    ASSERT_TRUE(CommissionClaim::Save(company(), year, in, 1).done);

    // A receipt allocated against the claim's open item stops the deletion.
    company().exec("INSERT INTO TACR (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, AMOUNT, "
                   "AGAINST, BALANCE, YEARID, AVRTYPE, AYEARID) VALUES ('2026-07-01', 1, 3, 1, "
                   "?, 2, -10, 12, 0, '2026', 64, '2026')",
                   {Customer});
    CommissionClaimInput loaded = in;
    loaded.claimLoaded = true;
    loaded.docNo = 12;
    loaded.statusTag = QStringLiteral("R");
    EXPECT_EQ(texts(CommissionClaim::Delete(company(), year, loaded)),
              QStringList{"Payment already received. Delete the receipt first"});
    // Removes the receipt alone; the claim's own open item has type 64 and must still be there for
    // the deletion to take back.
    company().exec("DELETE FROM TACR WHERE VRTYPE = 1");

    ASSERT_TRUE(CommissionClaim::Delete(company(), year, loaded).done);
    // The receivable returns from 65.00 to the original 60.00, so the line can be claimed anew as
    // if it had never been on a claim.
    EXPECT_EQ(registerRows(), QStringList({"F1/1 0  60.00 GR"}));
    EXPECT_EQ(registerRows("2025"), QStringList({"F1/5 12 R 50.00 GR"}));
    EXPECT_EQ(count("QTRCOM100", "YEARID = '2025' AND DOCNO = 12"), 1);
    EXPECT_EQ(count("QTRCOM100", "YEARID = '2026'"), 0);
    EXPECT_EQ(count("QEL0013_2026", "VRTYPE = 64"), 0);
    EXPECT_EQ(count("TACR", "VRTYPE = 64"), 0);
    // Only this claim's own price-difference line goes: not TCPR112, not another folder's TCPR12.
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION LIKE 'Price difference:%'"), 2);
    test::expectBooksAgree(company(), year);
}

// Claim 501 held with its two lines marked and loaded in a window, while another clerk, on a
// connection of its own, holds it again with one mark less, reconciles it or deletes it. The
// window's Delete, Hold and Save are refused naming what happened, and nothing changes: the lines
// of a reconciled claim are never freed, nor its voucher taken back.
TEST_F(CommissionClaimTest, AWindowThatLoadedAHeldClaimStoresNothingOnceAnotherClerkDid) {
    TARVIK_REQUIRE_DATABASE();
    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    // Each case receives a window loaded through the other clerk's connection, so that clerk acts
    // on the current claim and must succeed.
    const struct {
        const char *what;
        // The other clerk's action, on the claim as it loads it.
        std::function<ClaimOutcome(CommissionClaimInput)> meanwhile;
    } cases[] = {
        {"changed",
         [&](CommissionClaimInput c) {
             // Dropping one mark leaves the claim held under the same number, so nothing but the
             // newer stored state tells the first window that it is out of date.
             c.lines.back().mark.clear();
             return CommissionClaim::Hold(other, year, c, 1);
         }},
        {"reconciled",
         [&](CommissionClaimInput c) { return CommissionClaim::Save(other, year, c, 1); }},
        {"deleted",
         [&](CommissionClaimInput c) { return CommissionClaim::Delete(other, year, c); }},
    };
    qint64 invNo = 500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new claim and folder for each case keep what the previous one left behind out of the
        // way.
        ++invNo;
        heldWithTwoLines(invNo, QStringLiteral("F%1").arg(invNo));
        // Has to be loaded before the other clerk acts; loaded afterwards, it would carry the new
        // state and not be refused.
        const CommissionClaimInput window = loaded(invNo);
        ASSERT_TRUE(c.meanwhile(loaded(invNo, &other)).done);

        // Covers register lines, books, claim headers with their stamps and the number of
        // vouchers, so even a refusal that merely renewed the stamp would show.
        const auto state = [&] {
            QStringList out = registerRows() + test::takeBackBooks(company(), year);
            for (const auto &r :
                 company().rows("SELECT INVNO, SELC, STAMP FROM QTRCOM100 ORDER BY INVNO"))
                out << QStringLiteral("claim %1 %2 %3")
                           .arg(r.integer("INVNO"))
                           .arg(r.text("SELC"))
                           .arg(r.integer("STAMP"));
            out << QStringLiteral("vouchers %1").arg(vouchers());
            return out;
        };
        const QStringList before = state();
        // Only a changed claim can still be worked on, so only that message asks to load it again;
        // a reconciled or deleted one gets no such advice.
        const QString again = QString::fromLatin1(c.what) == u"changed"
                                  ? QStringLiteral(" Please load the claim again.")
                                  : QString();
        const auto refusal = [&](const char *nothing) {
            return QStringList{
                QStringLiteral("Claim %1 was %2 by another user after it was loaded; nothing was "
                               "%3.%4")
                    .arg(invNo)
                    .arg(QString::fromLatin1(c.what), QString::fromLatin1(nothing), again)};
        };
        // The same outdated window goes through all three calls, so a refusal must not bring it up
        // to date for the next one.
        EXPECT_EQ(texts(CommissionClaim::Delete(company(), year, window)), refusal("deleted"));
        EXPECT_EQ(texts(CommissionClaim::Hold(company(), year, window, 1)), refusal("saved"));
        EXPECT_EQ(texts(CommissionClaim::Save(company(), year, window, 1)), refusal("saved"));
        EXPECT_EQ(state(), before);
        test::expectBooksAgree(company(), year);
    }
    other.close();
}

// Two clerks whose windows loaded one held claim, one deleting it while the other reconciles it,
// round after round: one stands, the other is refused under the lock on the claim's header. Never
// a voucher with its lines freed, nor freed lines with a claim left behind.
TEST_F(CommissionClaimTest, ADeleteAndAReconciliationOfOneHeldClaimNeverBothStand) {
    TARVIK_REQUIRE_DATABASE();
    int reconciled = 0;
    for (qint64 invNo = 520; invNo < 526; ++invNo) {
        const QString folderNo = QStringLiteral("F%1").arg(invNo);
        // Every round races on a fresh claim in a folder of its own, so the counts by folder below
        // can't pick up another round's lines.
        heldWithTwoLines(invNo, folderNo);
        // The window as the clerks see it, the lines earlier rounds freed left out.
        CommissionClaimInput window = loaded(invNo);
        std::erase_if(window.lines, [&](const CommissionLine &l) { return l.folder != folderNo; });
        const test::TwoClerksOutcome raced =
            test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
                // Clerk 0 deletes and clerk 1 reconciles, both from the one window loaded before
                // the race, so either may come first.
                const ClaimOutcome o = clerk == 0 ? CommissionClaim::Delete(on, year, window)
                                                  : CommissionClaim::Save(on, year, window, 1);
                if (!o.done)
                    throw platform::UserError(texts(o).join(u'\n'));
            });
        EXPECT_EQ(raced.saved(), 1) << invNo << raced.refusal().toStdString();
        // Clerk 1 is the one reconciling, so its success decides the expected text: the message
        // names what the winner did and then what the loser failed to do.
        const bool saved = raced.clerks[1].saved;
        reconciled += saved ? 1 : 0;
        EXPECT_EQ(
            raced.refusal(),
            QStringLiteral("Claim %1 was %2 by another user after it was loaded; nothing was %3.")
                .arg(invNo)
                .arg(saved ? QStringLiteral("reconciled") : QStringLiteral("deleted"),
                     saved ? QStringLiteral("deleted") : QStringLiteral("saved")))
            << invNo;
        // Both lines are reconciled or neither is; a count of 1 would mean that the two actions
        // had been mixed.
        EXPECT_EQ(count("QTRCOM200", "FOLDERNO = ? AND SELC = 'R' AND Status = 'IR'", {folderNo}),
                  saved ? 2 : 0)
            << invNo;
        EXPECT_EQ(count("QTRCOM200", "FOLDERNO = ? AND DOCNO = 0 AND Status = 'GR'", {folderNo}),
                  saved ? 0 : 2)
            << invNo;
        EXPECT_EQ(count("QTRCOM100", "INVNO = ?", {invNo}), saved ? 1 : 0) << invNo;
        test::expectBooksAgree(company(), year);
    }
    // Holding a claim or deleting a held one posts nothing, so the vouchers must equal the rounds
    // that the reconciling clerk won.
    EXPECT_EQ(vouchers(), reconciled);
}

TEST(CommissionClaimAmounts, TaxAndTotalAreRoundedToCents) {
    // This test doesn't derive from the fixture, so it needs its own short parser for amounts.
    const auto m = [](const char *t) { return platform::Money::parse(QString::fromLatin1(t)); };
    struct Case {
        const char *net, *rate, *tax, *total;
    } cases[] = {{"100", "17.5", "17.50", "117.50"},
                 {"33.33", "17.5", "5.83", "39.16"},
                 {"-100", "17.5", "-17.50", "-117.50"},
                 {"90", "0", "0.00", "90.00"}};
    // 17.5% of 33.33 is 5.83275, which rounds to 5.83, and the total is 33.33 + 5.83 = 39.16. A
    // negative net gives a negative tax of the same size.
    for (const Case &c : cases) {
        const ClaimAmounts a = claimAmounts(m(c.net), m(c.rate));
        EXPECT_EQ(a.tax.toString(2), c.tax) << c.net;
        EXPECT_EQ(a.total.toString(2), c.total) << c.net;
    }
    // Runs the shared table of amounts and rates through the same function, comparing the tax
    // alone with the expected cents.
    for (const auto &c : test::percentCases)
        EXPECT_EQ(claimAmounts(m(c.amount), m(c.rate)).tax, m(c.cent))
            << c.amount << " at " << c.rate;
}

} // namespace
