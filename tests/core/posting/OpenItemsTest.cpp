/*
 * Tests the functions that write open items and VAT entries and those that work out how much of an
 * invoice or folder is paid. Receivables go to TACR and payables to TACP, and the insert supplies
 * the control account. An invoice's open amount is worked out afresh from its net amount and its
 * allocations in QEL0024, so it can be run again after allocations change. The results are read
 * back with plain SQL from the company database of the fixture.
 */
#include "core/posting/OpenItems.h"
#include "core/posting/VatRegister.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;

class OpenItemsTest : public test::PostingTest {};

// The caller gives no control account: the insert stores 2 for a receivable and 3 for a payable.
// Spaces around the three place codes are removed on the way in.
TEST_F(OpenItemsTest, ItemsCarryTheirControlAccountAndTrimmedPlaces) {
    InsertReceivableItem(company(), {.vrdate = QDate(2026, 5, 1),
                                     .slno = 1,
                                     .vrno = 4,
                                     .vrtype = 10,
                                     .prtycode = 1001,
                                     .amount = m("10"),
                                     .against = 3,
                                     .balance = m("10"),
                                     .crncycode = "GBP",
                                     .vrref = "O'Brien",
                                     .yearid = "2026",
                                     .assign = "F12",
                                     .brid = " B1 ",
                                     .pcid = "  P1",
                                     .baid = "A1  "});
    InsertPayableItem(company(), {.vrdate = QDate(2026, 5, 1),
                                  .vrno = 4,
                                  .vrtype = 12,
                                  .prtycode = 2001,
                                  .amount = m("-10"),
                                  .balance = m("-10"),
                                  .crncycode = "USD",
                                  .yearid = "2026",
                                  .supinvno = "INV-9",
                                  .brid = "B2 ",
                                  .pcid = " P2",
                                  .baid = " A2 "});
    const auto r = company().row("SELECT * FROM TACR");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->integer("NACCODE"), 2);
    EXPECT_EQ(r->money("CRNCYAMT"), Money());
    // An apostrophe would end a quoted SQL text early, so its return unchanged shows that the
    // value did not break the statement.
    EXPECT_EQ(r->text("VRREF"), "O'Brien");
    EXPECT_EQ(r->integer("AGAINST"), 3);
    EXPECT_EQ(r->text("ASSIGN"), "F12");
    EXPECT_EQ(r->text("BRID") + "|" + r->text("PCID") + "|" + r->text("BAID"), "B1|P1|A1");
    const auto p = company().row("SELECT * FROM TACP");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->integer("NACCODE"), 3);
    EXPECT_EQ(p->money("CRNCYAMT"), Money());
    // The amount keeps the sign the caller gave it.
    EXPECT_EQ(p->money("AMOUNT"), m("-10"));
    EXPECT_EQ(p->text("SUPINVNO"), "INV-9");
    EXPECT_EQ(p->text("BRID") + "|" + p->text("PCID") + "|" + p->text("BAID"), "B2|P2|A2");
}

TEST_F(OpenItemsTest, InvoiceOpenAmountFollowsItsAllocations) {
    // Both invoices have TRANID 5, so the voucher type alone decides which table and which
    // allocations are used. The open amounts start at 0, which none of the expected results
    // equals.
    company().exec("INSERT INTO QEL0008SA_2026 (TRANID, NetAmt, SRECURING) VALUES (5, 100, 0)");
    company().exec("INSERT INTO QEL0008PU_2026 (TRANID, NetAmt, PRECURING) VALUES (5, 70, 0)");
    auto allocate = [&](const char *amount, int type) {
        company().exec(
            "INSERT INTO QEL0024 (TRANID, VRTYPE, AGEAMT, YEARID) VALUES (5, ?, ?, '2026')",
            {type, m(amount).toVariant()});
    };
    auto open = [&](const char *sql) { return Money::fromVariant(company().scalar(sql)); };
    allocate("30.00", 10);
    allocate("20.00", 10);
    allocate("7.00", 12);
    // Type 10 gives 100 - (30 + 20) = 50 on the SA table, and type 12 gives 70 - 7 = 63 on the PU
    // table.
    UpdateInvoiceOpenAmount(company(), year, 5, 10);
    UpdateInvoiceOpenAmount(company(), year, 5, 12);
    EXPECT_EQ(open("SELECT SRECURING FROM QEL0008SA_2026"), m("50.00"));
    EXPECT_EQ(open("SELECT PRECURING FROM QEL0008PU_2026"), m("63.00"));
    // A SUM over no rows is null in SQL. The open amount must still come back as the full 100.
    company().exec("DELETE FROM QEL0024 WHERE VRTYPE = 10");
    UpdateInvoiceOpenAmount(company(), year, 5, 10);
    EXPECT_EQ(open("SELECT SRECURING FROM QEL0008SA_2026"), m("100.00"));
    UpdateInvoiceOpenAmount(company(), year, 5, 11); // other types change nothing
    UpdateInvoiceOpenAmount(company(), year, 6, 10); // no such invoice
    EXPECT_EQ(open("SELECT SRECURING FROM QEL0008SA_2026"), m("100.00"));
}

TEST_F(OpenItemsTest, FolderPaymentStatus) {
    // F1 is due 300 + (200 - 100) = 400, since returns reduce what is owed. F9 is there to show
    // that another folder's invoices are not added in.
    company().exec("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, RETURNAMT) VALUES ('F1', 300, 0)");
    company().exec("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, RETURNAMT) VALUES ('F1', 200, 100)");
    company().exec(
        "INSERT INTO Invoice (FOLDERNO, NETAMOUNT, RETURNAMT) VALUES ('F9', 1000, NULL)");
    // The expected status follows from paid against due. For F1, 250 is below 400 and gives
    // Partial, while 450 is above it and gives Advance. 399.996 still counts as Fully Paid, so the
    // amounts need not agree to the last decimal. F2 has nothing due, so any payment, here 10, is
    // an Advance.
    const struct {
        const char *folder;
        const char *paid; // nullptr: no folder row
        const char *status;
    } cases[] = {{"F1", "0", "Not Paid"},         {"F1", "400.00", "Fully Paid"},
                 {"F1", "250", "Partial"},        {"F1", "450", "Advance"},
                 {"F1", "399.996", "Fully Paid"}, {"F2", "10", "Advance"}, // no invoices
                 {"F1", nullptr, "Not Paid"},     {"F1", "", "Not Paid"}}; // Null paid
    for (const auto &c : cases) {
        // Each case needs its own folder row or none at all, so the row of the previous case is
        // removed first.
        company().exec("DELETE FROM FolderMaster");
        if (c.paid)
            company().exec("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID) VALUES (?, ?)",
                           {c.folder, *c.paid ? m(c.paid).toVariant() : QVariant()});
        EXPECT_EQ(GetFolderPaymentStatus(company(), c.folder), c.status)
            << c.folder << " " << (c.paid ? c.paid : "none");
    }
}

TEST_F(OpenItemsTest, TaxEntriesOfADocumentAreNamedByTypeAndNumberText) {
    // The number is text, so "15" and "015" name two different documents.
    auto add = [&](int type, const char *number, int slno) {
        InsertTaxEntry(company(), year,
                       {.tdate = QDate(2026, 6, 1),
                        .vrtype = type,
                        .vrno = number,
                        .slno = slno,
                        .naccode1 = 2,
                        .naccode2 = 40,
                        .partycode = 1001,
                        .amount = m("100.1234"),
                        .tax = m("20.0247"),
                        .taxtype = 1});
    };
    add(10, "15", 1);
    add(10, "15", 2);
    add(12, "15", 1);
    add(10, "015", 1);
    // Type 12 has a single entry, so this query finds one row. Both amounts must keep all four
    // decimals.
    const auto row = company().row("SELECT * FROM TAXTAB_2026 WHERE VRTYPE = 12");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->money("AMOUNT"), m("100.1234"));
    EXPECT_EQ(row->money("TAX"), m("20.0247"));
    EXPECT_EQ(row->date("TDATE"), QDate(2026, 6, 1));
    // Removes both lines of type 10 number 15. Two of the four entries remain: the one with the
    // other type and the one with the other number text.
    DeleteTaxEntries(company(), year, 10, "15");
    EXPECT_EQ(count("TAXTAB_2026"), 2);
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 12 AND VRNO = '15'"), 1);
    EXPECT_EQ(count("TAXTAB_2026", "VRTYPE = 10 AND VRNO = '015'"), 1);
    // A type out of range raises an error; it is not treated as a document without entries.
    EXPECT_THROW(DeleteTaxEntries(company(), year, 256, "15"), platform::UserError);
}
