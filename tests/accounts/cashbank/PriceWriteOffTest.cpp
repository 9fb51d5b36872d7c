/*
 * Runs the customer and supplier write-off windows against a test company and checks what reaches
 * the database, the messages and the report preview. A fixture seeds open items, a test fills a
 * window and clicks Update or Simulate, and the effects are then read back from the TACR and
 * QEL0013_2026 tables, the number counter, the responder's texts and the report control. Simulate
 * and Update are run over the same seeded items, so the preview's selection can be compared with
 * what gets posted. The amount formatter is tested alone, with no database.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/PriceWriteOff.h"
#include "accounts/cashbank/forms/WriteOffWindow.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRunner.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::WriteOffWindow;
using platform::Money;

namespace {

// The customer's invoice 101 open at 3 and 102 at 8, the unallocated rest of receipt 20 at -4
// (it names its own voucher), and cash receipt 15 at -2 with no reference; a second customer
// (110) with invoice 111 open at 1. Discounts is account 60.
class PriceWriteOffTest : public test::CashbankTest {
protected:
    static constexpr qint64 Discounts = 60;

    void SetUp() override {
        CashbankTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the seeding below would still run.
        if (IsSkipped())
            return;
        // Group 13 is expected again as ACGRPCODE on the Discounts line of each voucher.
        addAccount(Discounts, 13, QStringLiteral("6001"), QStringLiteral("Discounts"));
        addParty(110, QStringLiteral("110"), QStringLiteral("Beta Travel"), 0, 2);
        item(101, 10, Customer, "3", 101);
        item(102, 10, Customer, "8", 102);
        item(20, 1, Customer, "-4", 20);
        item(15, 1, Customer, "-2", 0);
        item(111, 10, 110, "1", 111);
        // The counter holds the next free number: two write-offs take 30 and 31 and leave it at
        // 32.
        setCounter("PRDVRNO", 30);
    }
    // A positive balance is a debit and a negative one a credit. An `against` of 0 means the item
    // names no voucher, which keeps it out of the write-off even when its balance is in range.
    void item(qint64 vrno, int vrtype, qint64 party, const char *balance, qint64 against) {
        postItem(party, vrno, vrtype, balance, QDate(2026, 5, 1), against);
    }
    // The window with customers 100 to 100 and the balance range, dated and on Discounts.
    void fill(WriteOffWindow &w, const char *from, const char *to) {
        // The two party codes go through their change handlers because those look up the name and
        // its tag; the other fields are assigned directly.
        w.txtUcodeFrom_Change(QStringLiteral("100"));
        w.txtUCodeTo_Change(QStringLiteral("100"));
        w.txtAmount = QString::fromLatin1(from);
        w.txtAmountTo = QString::fromLatin1(to);
        w.txtDate = QStringLiteral("30/Jun/2026");
        w.txtGLCode = QStringLiteral("Discounts");
        // The tag carries the account code to post to, while txtGLCode holds only the displayed
        // name.
        w.txtGLCodeTag = QString::number(Discounts);
    }
    Money balance(qint64 vrno, int vrtype) {
        return Money::fromVariant(company().scalar(
            QStringLiteral("SELECT BALANCE FROM TACR WHERE VRNO = ? AND VRTYPE = ?"),
            {vrno, vrtype}));
    }
};

TEST_F(PriceWriteOffTest, EachSmallBalanceBecomesItsOwnWriteOffVoucher) {
    TARVIK_REQUIRE_DATABASE();
    WriteOffWindow w(WriteOffWindow::Customers);
    EXPECT_EQ(w.txtNameFromTag, "");
    fill(w, "-5", "5");
    EXPECT_EQ(w.txtNameFrom, "Alba Tours");
    EXPECT_EQ(w.txtNameFromTag, "100");
    int steps = 0;
    // Counts callbacks made during the update; the later checks expect at least one, and the
    // progress display hidden again at the end.
    w.progress = [&] { ++steps; };
    w.cmdUpdate_Click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    EXPECT_GT(steps, 0);
    EXPECT_FALSE(w.progressVisible);
    EXPECT_TRUE(w.cmdUpdateEnabled);
    EXPECT_EQ(w.Label6, "Updating record 2 of 2");

    // Invoice 101 (a debit) and the receipt's rest (a credit) are written off; the rest stays.
    EXPECT_EQ(balance(101, 10), m("0"));
    // Four items belong to customer 100, but 102 fails on its balance of 8 and 15 on its missing
    // reference. Item 111 is within the amounts but belongs to customer 110.
    EXPECT_EQ(balance(20, 1), m("0"));
    EXPECT_EQ(balance(102, 10), m("8"));
    EXPECT_EQ(balance(15, 1), m("-2"));
    EXPECT_EQ(balance(111, 10), m("1"));
    struct Voucher {
        qint64 against;
        const char *amount;
        qint64 avrtype;
        const char *accountDr, *accountCr, *narr;
    };
    // The item posted in TACR is the negated balance: invoice 101 at 3 gives -3 and debits
    // Discounts with 3, while receipt 20 at -4 gives 4 and credits Discounts with 4. Only the
    // credit case carries a narration.
    for (const Voucher &v :
         {Voucher{101, "-3", 10, "3", "0", ""}, Voucher{20, "4", 1, "0", "4", "Write Off"}}) {
        SCOPED_TRACE(v.against);
        const auto item = company().row(
            QStringLiteral("SELECT VRNO, SLNO, AMOUNT, BALANCE, AVRTYPE, AYEARID, PRTYCODE, "
                           "VRDATE FROM TACR WHERE VRTYPE = 62 AND AGAINST = ?"),
            {v.against});
        // Fatal on purpose, since the row is dereferenced right after.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->integer("SLNO"), 1);
        EXPECT_EQ(item->money("AMOUNT"), m(v.amount));
        EXPECT_EQ(item->money("BALANCE"), m("0"));
        EXPECT_EQ(item->integer("AVRTYPE"), v.avrtype);
        EXPECT_EQ(item->text("AYEARID"), "2026");
        EXPECT_EQ(item->integer("PRTYCODE"), Customer);
        const qint64 vrno = item->integer("VRNO");
        // Either number is accepted, so the test does not depend on which item is written off
        // first.
        EXPECT_TRUE(vrno == 30 || vrno == 31);
        // Both ledger lines have SLNO 1, so only the account code can order them: descending puts
        // Discounts (60) before account 2.
        const auto lines = company().rows(
            QStringLiteral("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT, NARR FROM QEL0013_2026 "
                           "WHERE VRTYPE = 62 AND VRNO = ? ORDER BY NACCODE DESC"),
            {vrno});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].integer("NACCODE"), Discounts);
        EXPECT_EQ(lines[0].integer("ACGRPCODE"), 13);
        EXPECT_EQ(lines[0].money("DRAMT"), m(v.accountDr));
        EXPECT_EQ(lines[0].money("CRAMT"), m(v.accountCr));
        EXPECT_EQ(lines[1].integer("NACCODE"), 2);
        EXPECT_EQ(lines[1].integer("ACGRPCODE"), 21);
        // The second line mirrors the first with debit and credit swapped, which keeps the voucher
        // balanced.
        EXPECT_EQ(lines[1].money("DRAMT"), m(v.accountCr));
        EXPECT_EQ(lines[1].money("CRAMT"), m(v.accountDr));
        for (const auto &l : lines) {
            EXPECT_EQ(l.integer("SLNO"), 1);
            EXPECT_EQ(l.text("NARR"), v.narr);
        }
    }
    EXPECT_EQ(counter("PRDVRNO"), 32);
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, Discounts);
    expectRunningRow(core::NominalLedger, 2);

    // A second update with the same inputs finds nothing left.
    responder.clear();
    w.cmdUpdate_Click();
    EXPECT_EQ(responder.lastText(), "No Records Found.");
    // An update that finds nothing must not use up a voucher number.
    EXPECT_EQ(counter("PRDVRNO"), 32);
    test::expectBooksAgree(company(), year);
}

// A refused update returns the name of the field to focus, and an empty string when no field is to
// blame. Blank amounts pass the input checks and end in an empty selection instead.
TEST_F(PriceWriteOffTest, UpdateRefusesMissingInputsAndFindsNothingWithoutAmounts) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *date, *gl, *from, *to;
        const char *message, *focus;
    };
    const Case cases[] = {
        {"", "Discounts", "-5", "5", "Enter posting date", "txtDate"},
        {"30/Jun/2026", "", "-5", "5", "Enter GL code date", "txtGLCode"},
        {"30/Jun/2026", "Discounts", "", "", "No Records Found.", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        WriteOffWindow w(WriteOffWindow::Customers);
        fill(w, c.from, c.to);
        w.txtDate = QString::fromLatin1(c.date);
        // Only the visible text is blanked; the tag set by fill still holds 60, so the refusal
        // must come from the text.
        w.txtGLCode = QString::fromLatin1(c.gl);
        responder.clear();
        EXPECT_EQ(w.cmdUpdate_Click(), QString::fromLatin1(c.focus));
        EXPECT_EQ(responder.lastText(), c.message);
        EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 62")), 0);
        EXPECT_EQ(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE = 62")), 0);
    }
}

TEST_F(PriceWriteOffTest, SimulateBuildsItsSelectionFromNumbersOnly) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        bool customers, amounts;
        const char *from, *to;
        const char *criteria;
    };
    // Amounts are rewritten as plain numbers, so "05.00" becomes 5 and "-05.50" becomes -5.5. A
    // missing pair drops its whole clause, and the expected spaces are part of the exact string.
    const Case cases[] = {
        {true, true, "-5", "05.00", "{TACR.PRTYCODE} in 100 to 110 And {TACR.BALANCE} in  -5 to 5"},
        {true, false, "", "", "{TACR.PRTYCODE} in 100 to 110"},
        {false, true, "-05.50", "2.25", " {TACR.BALANCE} in  -5.5 to 2.25"},
        // Whatever is typed after the number never reaches the formula.
        {false, true, "1 or {TACR.BALANCE} > 0", "2", " {TACR.BALANCE} in  1 to 2"},
        {false, false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.criteria);
        WriteOffRange r;
        if (c.customers)
            r = {QStringLiteral("Alba Tours"), QStringLiteral("Beta Travel"), QStringLiteral("100"),
                 QStringLiteral("110")};
        if (c.amounts) {
            r.amountFrom = QString::fromLatin1(c.from);
            r.amountTo = QString::fromLatin1(c.to);
        }
        EXPECT_EQ(PriceWriteOff::simulationCriteria(r), c.criteria);
    }

    // The window hands the preview its six fields, the formula and the template, which lies
    // where the report control looks for it.
    qputenv("MORVANE_HOME", db().folder().toUtf8());
    const QDir templates(QDir(db().folder()).filePath("Reports/SQL"));
    // QFile::copy creates no directories, so the folder has to exist first.
    QDir().mkpath(templates.path());
    QFile::copy(QDir(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)))
                    .filePath("WriteOffCustomer.rpt"),
                templates.filePath("WriteOffCustomer.rpt"));
    reports::engine::reportControl().reset();
    WriteOffWindow w(WriteOffWindow::Customers);
    w.cmdSimulate_Click();
    EXPECT_EQ(responder.lastText(), "Please select the criteria");
    fill(w, "-5", "05.00");
    // Widens the range fill set to 100 alone, bringing in item 111.
    w.txtUCodeTo_Change(QStringLiteral("110"));
    responder.clear();
    EXPECT_TRUE(w.cmdSimulate_Click());
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    const auto &crpt = reports::engine::reportControl();
    EXPECT_EQ(crpt.reportFileName(), "WriteOffCustomer.rpt");
    // The fixed conditions in front leave out settled items and those without a reference, such as
    // receipt 15.
    EXPECT_EQ(crpt.input().selectionFormula,
              "{TACR.BALANCE} <>0 AND {TACR.AGAINST} <>0 AND {TACR.PRTYCODE} in 100 to 110 And "
              "{TACR.BALANCE} in  -5 to 5");
    // The fields show amounts as typed, "05.00", whereas the formula carries the number 5.
    const QString fields[] = {"CustF;Alba Tours;true", "CustT;Beta Travel;true",
                              "Amt;-5;true",           "PDate;30/Jun/2026;true",
                              "GLCode;Discounts;true", "AmtT;05.00;true"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(crpt.input().parameterFields.at(i), fields[i]);
    // The preview lists exactly the items an update would write off.
    const auto t = reports::engine::TemplateLoader::load(
        reports::engine::ReportRunner::reportsFolder(), QStringLiteral("WriteOffCustomer.rpt"));
    const auto rows = reports::engine::ReportData::fetch(company(), t, crpt.input());
    std::vector<qint64> shown;
    for (size_t i = 0; i < rows.rows.size(); ++i)
        shown.push_back(rows.value(i, QStringLiteral("tacr.vrno")).toLongLong());
    // Sorted because only the set of items matters here, not the report's row order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<qint64>{20, 101, 111}));
    delete reports::engine::reportControl().lastPreview();
}

TEST(WriteOffAmountTest, AmountsShowTwoDigitsBeforeThePoint) {
    // The sign does not count towards the two digits, longer numbers are kept whole, and text
    // after the number is dropped. A value that rounds to zero loses its sign: "-0.004" gives
    // "00.00".
    const std::pair<const char *, const char *> cases[] = {
        {"-5", "-05.00"},      {"5", "05.00"},      {"0.5", "00.50"}, {"", "00.00"},
        {"123.456", "123.46"}, {"-0.004", "00.00"}, {"7abc", "07.00"}};
    for (const auto &[typed, shown] : cases)
        EXPECT_EQ(WriteOffWindow::amountLeft(QString::fromLatin1(typed)), shown) << typed;
}

TEST_F(PriceWriteOffTest, TheSupplierWindowCopiesNamesAndWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    WriteOffWindow w(WriteOffWindow::Suppliers);
    EXPECT_EQ(w.caption(), "Write off Supplier Price Difference");
    w.txtUcodeFrom_Change(QStringLiteral("200"));
    EXPECT_EQ(w.txtNameFrom, "Sky Lines");
    EXPECT_EQ(w.lblSuppNameFrom, "Sky Lines");
    w.txtUCodeTo_Change(QStringLiteral("100")); // a customer is no supplier
    EXPECT_EQ(w.txtNameTo, "");
    EXPECT_EQ(w.txtNameToTag, "");
    // Neither button shows a message here, although date, account and amounts are all blank,
    // unlike the customer window, which names what is missing.
    EXPECT_FALSE(w.cmdSimulate_Click());
    w.cmdUpdate_Click();
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 62")), 0);
}

} // namespace
