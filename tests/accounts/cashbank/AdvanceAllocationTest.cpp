/*
 * Drives the allocation window as a clerk would and checks what its save leaves in the ledger, the
 * open items, the folders and the number counters. The fixture posts a customer's receipt with two
 * invoices and a supplier's payment with one bill. `open` loads a window for one side and party,
 * `allocate` types an amount into a grid row, and BtnSave_Click stores the voucher or names the
 * control to go back to. The tests then read the tables directly, and those that post a voucher
 * through the window end by checking that the books still agree.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/AdvanceAllocation.h"
#include "accounts/cashbank/forms/AllocationWindow.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::AllocationWindow;
using platform::Money;

namespace {

// Receipt 15 of the customer open at -100 (an unallocated cash receipt), invoice 101 (60) of
// folder F1 and invoice 102 (70) of folder F2; the supplier's payment 25 open at +50 and its
// bill 301 (-50).
class AdvanceAllocationTest : public test::CashbankTest {
protected:
    void SetUp() override {
        CashbankTest::SetUp();
        // A skip raised in the base SetUp just returns from that function, so without this check
        // the inserts below would run with no database.
        if (IsSkipped())
            return;
        // Both folders start with nothing paid, so a later ALREADYPAID comes from the allocation
        // alone.
        company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID, PRTYCODE, "
                                      "Receipt) VALUES ('F1', 0, ?, 'Not Paid'), ('F2', 0, ?, "
                                      "'Not Paid')"),
                       {Customer, Customer});
        company().exec(QStringLiteral("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, BALANCE, "
                                      "INVOICENO, YEARID) VALUES ('F1', 60, 60, 101, '2026'), "
                                      "('F2', 70, 70, 102, '2026')"));
        // The signs mirror each other by side: a customer's advance is negative and the invoices
        // positive, a supplier's advance is positive and the bill negative. The vouchers' types
        // are 1 and 10 for the customer, 2 and 12 for the supplier.
        item("TACR", 15, 1, Customer, "-100", 0, "", "2026-05-02");
        item("TACR", 101, 10, Customer, "60", 101, "F1", "2026-05-03");
        item("TACR", 102, 10, Customer, "70", 102, "F2", "2026-05-04");
        item("TACP", 25, 2, Supplier, "50", 0, "", "2026-05-02");
        item("TACP", 301, 12, Supplier, "-50", 301, "", "2026-05-03");
        // These counters hold the last number used: with 6 stored, the customer window offers 7,
        // and with 3 the supplier window offers 4.
        setCounter("CUSTALLOC", 6);
        setCounter("SUPPALLOC", 3);
    }

    // Each item posted with its voucher, so the books agree from the start.
    void item(const char *table, qint64 vrno, int vrtype, qint64 party, const char *amount,
              qint64 against, const char *folder, const char *date) {
        // postItem is given no table, so `table` serves just to catch a fixture line whose table
        // and party don't belong together: TACR goes with the customer, TACP with the supplier.
        EXPECT_EQ(QByteArray(table) == "TACR", party == Customer);
        postItem(party, vrno, vrtype, amount,
                 QDate::fromString(QString::fromLatin1(date), Qt::ISODate), against, {},
                 QString::fromLatin1(folder));
    }

    // The window on the side, with the party chosen by its user code.
    void open(AllocationWindow &w, const char *side, const char *userCode) {
        // The side has to be set before the user code, because the code is looked up as a customer
        // or a supplier according to it.
        w.Form_Load();
        w.Form_Activate(QString::fromLatin1(side));
        w.dtpDate = QStringLiteral("10/Jun/2026");
        w.txtAcCode_Change(QString::fromLatin1(userCode));
    }
    // Types into column 6 of a row as the editor would.
    static void allocate(core::STDGRID &g, int row, const char *text) {
        // The three calls follow the editor's life: open it on the cell, change its text, leave
        // the cell. The totals are read after the last of them.
        g.StartEdit(row, AllocationWindow::AllocCol);
        g.editorTextChanged(QString::fromLatin1(text));
        g.leaveCell();
    }
    // The table name is put into the text because SQL can't bind an identifier; the two numbers
    // are bound as parameters.
    Money balance(const char *table, qint64 vrno, int vrtype) {
        return Money::fromVariant(company().scalar(
            QStringLiteral("SELECT BALANCE FROM %1 WHERE VRNO = ? AND VRTYPE = ?")
                .arg(QString::fromLatin1(table)),
            {vrno, vrtype}));
    }
};

// The receipt of 100 pays invoice 101 in full with 60 and puts the other 40 towards the 70 of
// invoice 102.
TEST_F(AdvanceAllocationTest, TheReceiptSettlesTwoInvoicesAsOneCustomerAllocation) {
    TARVIK_REQUIRE_DATABASE();
    AllocationWindow w;
    open(w, "Customer", "100");
    EXPECT_EQ(w.caption, "Customer Allocation");
    EXPECT_EQ(w.txtTransNo, "7");
    EXPECT_EQ(w.txtName, "Alba Tours");
    // ASSERT here, since the amounts typed into row 1 below mean nothing if another item stands
    // there.
    ASSERT_EQ(w.flxadv.Grd(1, 1), "15");
    EXPECT_EQ(w.flxadv.Grd(1, 0), "Cash Receipt");
    // Stored as -100 but shown positive, so the clerk types plain amounts on both grids.
    EXPECT_EQ(w.flxadv.Grd(1, 5), "100.00");
    ASSERT_EQ(w.flxTran.Grd(1, 1), "101");
    EXPECT_EQ(w.flxTran.Grd(2, 1), "102");
    EXPECT_EQ(w.flxTran.Grd(2, 9), "F2");
    EXPECT_EQ(w.flxTran.Grd(2, 10), "2026");
    allocate(w.flxadv, 1, "100");
    // txtTotal is the advance less the bills: 100 after this entry, then 100 - 60 - 40 = 0, which
    // is what a save asks for.
    EXPECT_EQ(w.txtTotal, "100.00");
    allocate(w.flxTran, 1, "60");
    allocate(w.flxTran, 2, "40");
    // Column 7 shows what stays open on the invoice: 70 - 40 = 30.
    EXPECT_EQ(w.flxTran.Grd(2, 7), "30.00");
    EXPECT_EQ(w.txtTotal, "0.00");

    // The returned name is the control that gets the focus, and it is filled after a successful
    // save too.
    EXPECT_EQ(w.BtnSave_Click(), "txtRef");
    EXPECT_EQ(responder.texts(), QStringList{"Saved Successfully"});

    const auto lines = company().rows(
        QStringLiteral("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT FROM QEL0013_2026 WHERE "
                       "VRTYPE = 52 AND VRNO = 7 ORDER BY SLNO"));
    // SLNO, debit and credit of the expected lines. The three lines carry the same account, and
    // 100 credited against 60 + 40 debited leaves its balance where it was.
    const std::vector<std::tuple<qint64, const char *, const char *>> expected{
        {0, "0", "100"}, {1, "60", "0"}, {2, "40", "0"}};
    // The sizes must match before the loop, which indexes `expected` by the lines read.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].integer("SLNO"), std::get<0>(expected[i]));
        EXPECT_EQ(lines[i].integer("NACCODE"), 2);
        EXPECT_EQ(lines[i].integer("ACGRPCODE"), 21);
        EXPECT_EQ(lines[i].money("DRAMT"), m(std::get<1>(expected[i])));
        EXPECT_EQ(lines[i].money("CRAMT"), m(std::get<2>(expected[i])));
    }
    // The allocation just pairs items the customer already had, so it adds no line to the party
    // ledger.
    EXPECT_EQ(count(QStringLiteral("QEL0023_2026"), QStringLiteral("VRTYPE = 52")), 0);
    EXPECT_EQ(balance("TACR", 101, 10), m("0"));
    EXPECT_EQ(balance("TACR", 102, 10), m("30"));
    // The receipt's own item is used up: -100 + 60 + 40 = 0.
    EXPECT_EQ(balance("TACR", 15, 1), m("0"));

    // The open-item rows of the allocation, bill by bill.
    const auto items = company().rows(QStringLiteral(
        "SELECT SLNO, AMOUNT, AGAINST, BALANCE, AVRTYPE, AYEARID, ALLOCATION, ALLOCATIONNO, "
        "ALLOCATIONYEAR FROM TACR WHERE VRTYPE = 52 AND VRNO = 7 ORDER BY SLNO, AGAINST, AMOUNT"));
    struct Row {
        qint64 slno;
        const char *amount;
        qint64 against;
        const char *balance;
        qint64 avrtype;
    };
    // Taken bill by bill the rows cancel out: -60 + 100 - 40 = 0 for invoice 101 and -40 + 40 + 0
    // = 0 for invoice 102. SLNO 1 is the amount put on the bill, SLNO 2 what the receipt had
    // before it, SLNO 3 what was left after it. The query sorts by AGAINST and AMOUNT within SLNO,
    // so the comparison doesn't hang on the order of writing.
    const Row rows[] = {{1, "-60", 101, "0", 10}, {1, "-40", 102, "0", 10}, {2, "40", 15, "0", 1},
                        {2, "100", 15, "0", 1},   {3, "-40", 0, "0", 0},    {3, "0", 0, "0", 0}};
    ASSERT_EQ(items.size(), std::size(rows));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].integer("SLNO"), rows[i].slno);
        EXPECT_EQ(items[i].money("AMOUNT"), m(rows[i].amount));
        EXPECT_EQ(items[i].integer("AGAINST"), rows[i].against);
        EXPECT_EQ(items[i].money("BALANCE"), m(rows[i].balance));
        EXPECT_EQ(items[i].integer("AVRTYPE"), rows[i].avrtype);
        EXPECT_EQ(items[i].text("AYEARID"), "2026");
        EXPECT_EQ(items[i].integer("ALLOCATION"), 15);
        EXPECT_EQ(items[i].integer("ALLOCATIONNO"), 1);
        EXPECT_EQ(items[i].text("ALLOCATIONYEAR"), "2026");
    }
    // F2 has 40 of its 70 paid, while F1's single invoice of 60 is covered and the folder turns to
    // Fully Paid.
    EXPECT_EQ(Money::fromVariant(company().scalar(
                  QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F2'"))),
              m("40"));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Receipt FROM FolderMaster WHERE FOLDERNO "
                                              "= 'F1'"))
                  .toString(),
              "Fully Paid");
    // The save used 7, and the window has emptied itself and offers 8 for the next voucher.
    EXPECT_EQ(counter("CUSTALLOC"), 7);
    EXPECT_EQ(w.txtTransNo, "8");
    EXPECT_TRUE(w.txtAcCode.isEmpty());
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(AdvanceAllocationTest, TheSaveChecksStopBeforeAnythingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    // A second advance of the customer.
    item("TACR", 16, 1, Customer, "-20", 0, "", "2026-05-05");
    // The texts typed into the two advances and the two bills, the date, and then the message,
    // total and focus expected from the save.
    struct Case {
        const char *advance1, *advance2, *bill1, *bill2, *date;
        const char *message, *total, *focus;
    };
    // Each case breaks one rule and keeps the others. The first nets to 10 + 10 - 20 = 0 but uses
    // two advances; the second nets to 0 but takes 120 from a receipt of 100; the third leaves 100
    // - 60 - 30 = 10; the fourth balances but has no date.
    const Case cases[] = {
        {"10", "10", "20", "", "10/Jun/2026", "You can settle the advances one-at-a-time.", "0.00",
         ""},
        {"120", "", "60", "60", "10/Jun/2026", "Can not Allocate this much Amount.", "0.00", ""},
        {"100", "", "60", "30", "10/Jun/2026", "Total allocation should be zero", "10.00",
         "txtTotal"},
        {"60", "", "60", "", "", "Invalid date", "0.00", "dtpDate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A new window for each case, so no typed amount carries over from the one before.
        AllocationWindow w;
        open(w, "Customer", "100");
        w.dtpDate = QString::fromLatin1(c.date);
        // An empty text means the cell is never opened, as when the clerk leaves the row alone.
        for (const auto &[g, row, text] :
             {std::tuple{&w.flxadv, 1, c.advance1}, std::tuple{&w.flxadv, 2, c.advance2},
              std::tuple{&w.flxTran, 1, c.bill1}, std::tuple{&w.flxTran, 2, c.bill2}})
            if (*text)
                allocate(*g, row, text);
        // Cleared after the typing, so the message read below is the save's own.
        responder.clear();
        EXPECT_EQ(w.BtnSave_Click(), QString::fromLatin1(c.focus));
        EXPECT_EQ(responder.lastText(), c.message);
        EXPECT_EQ(w.txtTotal, c.total);
        // A refused save leaves no ledger line, no open item and no used number, which also lets
        // the next case start from the same books.
        EXPECT_EQ(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE IN (52, 53)")), 0);
        EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 52")), 0);
        EXPECT_EQ(counter("CUSTALLOC"), 6);
    }
}

// The supplier side with its signs turned round: 30 of the payment of 50 goes to a bill of -50.
TEST_F(AdvanceAllocationTest, ASupplierPaymentSettlesItsBillOnTheSuppliersControlAccount) {
    TARVIK_REQUIRE_DATABASE();
    AllocationWindow w;
    open(w, "Supplier", "200");
    EXPECT_EQ(w.caption, "Supplier Allocation");
    EXPECT_EQ(w.txtTransNo, "4");
    ASSERT_EQ(w.flxadv.Grd(1, 1), "25");
    ASSERT_EQ(w.flxTran.Grd(1, 1), "301");
    allocate(w.flxadv, 1, "30");
    allocate(w.flxTran, 1, "30");
    w.BtnSave_Click();
    // Two lines, one for the advance and one for the bill, both on account 3 of group 16.
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026"),
                    QStringLiteral("VRTYPE = 53 AND VRNO = 4 AND NACCODE = 3 AND ACGRPCODE = 16")),
              2);
    // The bill keeps -50 + 30 = -20 open. The payment is closed to 0 although 20 of it is unused,
    // because that 20 moves to an item of the new voucher.
    EXPECT_EQ(balance("TACP", 301, 12), m("-20"));
    EXPECT_EQ(balance("TACP", 25, 2), m("0"));
    // The rest of the payment is a new advance of the supplier, open in its favour.
    const auto rest = company().row(QStringLiteral(
        "SELECT AMOUNT, BALANCE, AYEARID FROM TACP WHERE VRTYPE = 53 AND VRNO = 4 AND SLNO = 3"));
    // Asserted because `rest` is dereferenced next.
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->money("AMOUNT"), m("20"));
    EXPECT_EQ(rest->money("BALANCE"), m("20"));
    EXPECT_EQ(counter("SUPPALLOC"), 4);
    expectRunningRow(core::PartyLedger, Supplier);
    // The rest shows as an advance of the next allocation, under its type's name.
    AllocationWindow next;
    open(next, "Supplier", "200");
    // The carried item is listed under the allocation's number 4, no longer under payment 25.
    ASSERT_EQ(next.flxadv.Grd(1, 1), "4");
    EXPECT_EQ(next.flxadv.Grd(1, 0), "Supplier Advance Allocation");
    EXPECT_EQ(next.flxadv.Grd(1, 5), "20.00");
    test::expectBooksAgree(company(), year);
}

// A save with no amounts still moves the counter from 6 to 7, so voucher numbers may have gaps.
TEST_F(AdvanceAllocationTest, NothingAllocatedUsesTheNumberAndWritesNoVoucher) {
    TARVIK_REQUIRE_DATABASE();
    AllocationWindow w;
    open(w, "Customer", "100");
    w.BtnSave_Click();
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026"), QStringLiteral("VRTYPE IN (52, 53)")), 0);
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 52")), 0);
    EXPECT_EQ(counter("CUSTALLOC"), 7);
    EXPECT_EQ(w.txtTransNo, "8");
    // Another text in the panel: nothing is picked or saved.
    AllocationWindow other;
    // A side that is neither Customer nor Supplier gives an empty pick-list query, and its save
    // leaves the customer counter alone.
    open(other, "Nominal", "100");
    EXPECT_TRUE(other.partyPickList().query.isEmpty());
    other.BtnSave_Click();
    EXPECT_EQ(counter("CUSTALLOC"), 7);
}

// The number is taken at the moment of saving and not from what a window showed. The same entry is
// saved twice to stand for two windows open at once.
TEST_F(AdvanceAllocationTest, TwoSavesNeverShareANumber) {
    TARVIK_REQUIRE_DATABASE();
    AllocationEntry e;
    e.date = QDate(2026, 6, 10);
    e.prtycode = Customer;
    // Both windows showed 7; the second save takes 8.
    EXPECT_EQ(AdvanceAllocation::save(company(), year, e), 7);
    EXPECT_EQ(AdvanceAllocation::save(company(), year, e), 8);
    // ReadCounterValue gives the next free number, so it reads 9 once 7 and 8 are taken.
    EXPECT_EQ(AdvanceAllocation::ReadCounterValue(company(), year, QStringLiteral("CUSTALLOC")), 9);
}

} // namespace
