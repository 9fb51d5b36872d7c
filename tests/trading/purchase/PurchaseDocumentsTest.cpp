/*
 * Saves purchase orders, invoices and returns through windows of their kind, then reopens them,
 * looks them up by number, copies orders into invoices and deletes them. The fixture seeds the
 * next numbers, so the first document a test saves is TRANID 502 and the next ones follow by one;
 * the ids written into the expectations hold only while the order of saves is kept. Results are
 * read back through a second window or by SQL. Deletes are judged by comparing row counts, the
 * order's link and stock with their earlier values, and the tests that delete also call
 * expectBooksAgree.
 */
#include "trading/purchase/PurchaseDocuments.h"
#include "PurchaseFixture.h"

using namespace tarvik;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

// Saved documents brought back, looked up by number, deleted; orders taken into invoices.
class PurchaseDocumentsTest : public test::PurchaseFixture {
protected:
    // Supplier 30's order 70 (TRANID 502) of 18/May: 10 NOS of 7 at 6.00.
    void order() {
        // Must be the first save of a test, since orderState and the expectations look for the
        // order at TRANID 502.
        auto o = window(15);
        o->setText("DtpDate", "18/May/2026");
        o->setText("DtpBDate", "18/May/2026");
        o->setText("txtSupp", "Paper Mill");
        o->setText("txtSuppId", "30");
        line(*o, 1, 7, "NOS", "10.00", "6.00");
        // Totals are worked out after the lines are typed and before the save: 10 x 6.00 is 60.00,
        // and 17.5 % VAT of 10.50 makes 70.50.
        o->CalCulateTotalPurchase();
        // ASSERT_TRUE needs a void function. On failure it leaves this helper, not the calling
        // test, and prints the messages the window gave.
        ASSERT_TRUE(o->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    }
    void SetUp() override {
        PurchaseFixture::SetUp();
        // A skip raised in the base set-up returns from that function alone, so it has to be asked
        // about here before anything is written.
        if (!IsSkipped())
            addAccount(62, 12, "C62", "Packing");
    }
    // An invoice of bill number 'INV-1' taking order 502, with a line of 8 the order lacks and
    // two extra rows, carriage 61 and packing 62 of 1.00 each.
    void invoiceFromOrder() {
        // Needs order() to have run. The supplier goes in before the order number because an order
        // is found by both, and two suppliers may use the same number.
        auto w = window(12);
        w->setText("txtSuppId", "30");
        w->setText("txtPOrderId", "70");
        w->txtPOrderId_Chosen();
        w->setText("TxtINVNO", "INV-1");
        w->setText("DtpBDate", "19/May/2026");
        // Row 2, because choosing the order has already copied its one line into row 1.
        line(*w, 2, 8, "Packet", "1.00", "150.00");
        // Each click moves the three boxes into the next row of GrdAdditional, so 61 lands in row
        // 1 and 62 in row 2.
        for (const char *code : {"61", "62"}) {
            w->setText("txtAccCode", code);
            w->setText("txtAccountName", "Extra");
            w->setText("txtDebit", "1.00");
            w->cmdAdd_Click();
        }
        w->CalCulateTotalPurchase();
        ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    }
    // Gives "1/503" while invoice 503 holds the order and "0/0" when it is free. COALESCE makes a
    // POSTED that was never set read as 0.
    QString orderState() {
        return value(QStringLiteral("SELECT COALESCE(POSTED, 0), TRANID_PORDER FROM %1 WHERE "
                                    "TRANID = 502")
                         .arg(table("QEL0008PO_")));
    }
    // Rows of every table a saved invoice or return writes.
    QString footprint() {
        // Counts rows and not contents: a row changed in place does not show here, so stock,
        // running rows and the order's link are checked apart.
        QStringList n;
        for (const char *t : {"QEL0008PU_", "QEL0009PU_", "QEL0089PU_", "QEL0008PR_", "QEL0009PR_",
                              "QEL0089PR_", "QEL0013_", "QEL0023_", "TAXTAB_"})
            n << QString::number(rowsOf(t));
        // These two tables carry no year in their name, so they are counted directly and not
        // through rowsOf.
        n << QString::number(count(QStringLiteral("TACP")))
          << QString::number(count(QStringLiteral("BillDetails")));
        return n.join(u'/');
    }
};

// Follows one chain of three documents, order 502, invoice 503 and return 504, and checks that
// each later window rebuilds its links from what was stored.
TEST_F(PurchaseDocumentsTest, OpeningAnInvoiceThatTookAnOrderAndItsReturnShowsTheirLinks) {
    TARVIK_REQUIRE_DATABASE();
    // Moves the purchases account from the fixture's group 13 to group 10 before the first save,
    // so the txtPurchId expected below is read under that group.
    company().exec("UPDATE QEL0011 SET ACGRPCODE = 10 WHERE NACCODE = 51");
    order();
    invoiceFromOrder();
    {
        auto w = window(12);
        // Writing the key is what loads the document; the mode was set when the window was made,
        // and TranFind turns to T once the document is found.
        w->setText("TranID", "503");
        EXPECT_EQ(w->text("TranFind"), QStringLiteral("T"));
        EXPECT_FALSE(w->IsNewEntry);
        EXPECT_EQ(w->text("TxtINVNO"), QStringLiteral("INV-1"));
        EXPECT_EQ(w->text("txtSlNo"), QStringLiteral("55"));
        // The invoice never had DtpDate typed in. 18/May came over from the order, while the bill
        // date of 19/May is its own.
        EXPECT_EQ(w->text("DtpDate"), QStringLiteral("18/May/2026"));
        EXPECT_EQ(w->text("DtpBDate"), QStringLiteral("19/May/2026"));
        EXPECT_EQ(w->text("txtSuppUCode"), QStringLiteral("S30"));
        EXPECT_EQ(w->TakenOrderTranId, 502);
        EXPECT_EQ(w->LineOrderAmount.value(1).toString(2), QStringLiteral("60.00"));
        EXPECT_EQ(w->LineOrderAmount.value(2).toString(2), QStringLiteral("0.00"));
        EXPECT_EQ(w->GrdTrans.Grd(2, col::Unit), QStringLiteral("Packet"));
        // 150.00 plus 17.5 % VAT of 26.25.
        EXPECT_EQ(w->GrdTrans.Grd(2, col::Total), QStringLiteral("176.25"));
        EXPECT_EQ(w->NextLineRow, 3);
        EXPECT_EQ(w->text("txtPurchId"), QStringLiteral("51"));
        EXPECT_EQ(w->text("labLastM"), QStringLiteral("Last Modified : 20/May/2026"));
        EXPECT_EQ(w->GrdAdditional.text(2, 0), QStringLiteral("62"));
        // Two extra rows were stored, so row 3 is empty and is the next one to fill.
        EXPECT_EQ(w->GrdAdditional.text(3, 0), QString());
        EXPECT_EQ(w->NextExtraRow, 3);
    }

    // A return of one Packet against it.
    auto r = window(13);
    r->setText("txtSuppId", "30");
    r->setText("txtSupp", "Paper Mill");
    r->setText("txtRetBillNo", "INV-1");
    // Even a single matching invoice opens the list here. The link to it is made when GrdRet_Take
    // takes the row: TRANID 503 goes into the box and its number 55 into the tag.
    ASSERT_TRUE(r->txtRetBillNo_Validate());
    EXPECT_TRUE(r->returnBillListVisible);
    r->GrdRet_Take();
    EXPECT_FALSE(r->returnBillListVisible);
    EXPECT_EQ(r->text("txtPBillNo_Return"), QStringLiteral("503"));
    EXPECT_EQ(r->txtPBillNoReturnTag, QStringLiteral("55"));
    r->setText("DtpBDate", "25/May/2026");
    line(*r, 1, 8, "Packet", "1.00", "150.00");
    r->CalCulateTotalPurchase();
    ASSERT_TRUE(r->CmdSave_Click()) << responder.texts().join(u'|').toStdString();

    auto shown = window(13);
    shown->cmMode = 0; // a return keeps what the box showed
    shown->setText("TranID", "504");
    EXPECT_EQ(shown->text("txtRetBillNo"), QStringLiteral("INV-1"));
    EXPECT_EQ(shown->text("txtPBillNo_Return"), QStringLiteral("503"));
    EXPECT_EQ(shown->cmMode, 0);
    // The return was saved with no extra rows and no order behind it, so the first extra row is
    // free and the order amount is zero.
    EXPECT_EQ(shown->NextExtraRow, 1);
    EXPECT_EQ(shown->LineOrderAmount.value(1).toString(2), QStringLiteral("0.00"));

    // An unknown TRANID leaves the window as it was.
    auto none = window(12);
    none->setText("TranID", "999");
    EXPECT_EQ(none->text("TranFind"), QStringLiteral("F"));
    test::expectBooksAgree(company(), year);
}

// Two suppliers each have an order 70, so a look-up by number alone could bring in the wrong one.
TEST_F(PurchaseDocumentsTest, ChoosingAnOrderCopiesItOnceAndOnlyForItsOwnSupplier) {
    TARVIK_REQUIRE_DATABASE();
    order();
    // Supplier 31's travel order of the same number, from folder 725.
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, PRTYCODE, "
                                  "PRTYNAME, MODE, INVAMTPUR, FRIGHTPUR, INVTYPE, FOLDERNO) VALUES "
                                  "(600, 15, ' ', '70', '2026-05-03', 31, 'Ink Works', '0', 300, "
                                  "0, 1, '725')")
                       .arg(table("QEL0008PO_")));
    company().exec(QStringLiteral("INSERT INTO %1 (TRANID, SLNO, PMCODE, PMUNIT, QTY, RATE, AMT, "
                                  "TAXNO, TAXPER) VALUES (600, 1, 8, 'NOS', 2, 150, 300, 2, 17.5)")
                       .arg(table("QEL0009PO_")));
    auto w = window(12);
    // Box and stored order both say 0, so the 1 expected below is set by choosing the order and
    // not copied from it.
    w->cmMode = 0;
    w->setText("txtSuppId", "31");
    EXPECT_EQ(w->orderNumbers, QStringList({"70"}));
    w->setText("txtPOrderId", "70");
    w->txtPOrderId_Chosen();
    EXPECT_EQ(w->text("txtPOrderTranId"), QStringLiteral("600"));
    EXPECT_EQ(w->text("txtRef"), QStringLiteral("725"));
    EXPECT_EQ(w->text("DtpDate"), QStringLiteral("03/May/2026"));
    EXPECT_EQ(w->cmMode, 1);
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), QStringLiteral("8"));
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), QStringLiteral("300.00"));
    EXPECT_EQ(w->LineOrderAmount.value(1).toString(2), QStringLiteral("300.00"));
    // A copied order leaves IsNewEntry false while TranFind is still F. TranFind is the one that
    // tells whether a saved document is shown.
    EXPECT_FALSE(w->IsNewEntry);
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F"));
    // Chosen again: one copy; emptied: the link stays.
    w->txtPOrderId_Chosen();
    w->setText("txtPOrderId", "");
    w->txtPOrderId_Chosen();
    // A second copy would have put product 8 into row 2 as well.
    EXPECT_EQ(w->GrdTrans.Grd(2, col::Product), QString());
    EXPECT_EQ(w->text("txtPOrderTranId"), QStringLiteral("600"));

    // Supplier 30 choosing number 70 gets its own order.
    w->setText("txtSuppId", "30");
    w->setText("txtPOrderId", "70");
    w->txtPOrderId_Chosen();
    EXPECT_EQ(w->text("txtPOrderTranId"), QStringLiteral("502"));
    // The new order's line replaces the old one in row 1, and txtRef is emptied because order 502
    // has no folder.
    EXPECT_EQ(w->GrdTrans.Grd(1, col::Product), QStringLiteral("7"));
    EXPECT_EQ(w->text("txtRef"), QString());

    // An order loaded shows Credit; the tab buttons stop at the ends.
    auto o = window(15);
    o->cmMode = 0;
    o->setText("TranID", "600");
    EXPECT_EQ(o->cmMode, 1);
    EXPECT_EQ(o->OrderInvType, 1);
    EXPECT_EQ(o->text("txtRef"), QStringLiteral("725"));
    o->CmdBack_Click();
    EXPECT_EQ(o->tab, 0);
    o->tab = 2;
    o->CmdNext_Click();
    EXPECT_EQ(o->tab, 2);
}

// The outcome depends on the number of matches: none passes silently, two open the list, and one
// is loaded at once.
TEST_F(PurchaseDocumentsTest, NumberLookUpLoadsOneDocumentOrListsSeveral) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click());
    ASSERT_TRUE(bill()->CmdSave_Click());     // the same bill number again: TRANID 503
    ASSERT_TRUE(giveBack()->CmdSave_Click()); // return 9, TRANID 504

    // Messages pile up over the whole test, so the checks count from here and leave out what the
    // saves said.
    const qsizetype before = responder.texts().size();
    auto w = window(12);
    w->setText("TxtINVNO", "INV-9981"); // no supplier chosen: supplier 0 has none
    w->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().size(), before);

    w->setText("txtSuppId", "30");
    w->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().mid(before), QStringList({"Purchase bill already exists!"}));
    ASSERT_TRUE(w->returnBillListVisible);
    EXPECT_EQ(w->GrdRet.text(1, 3), QStringLiteral("502"));
    EXPECT_EQ(w->GrdRet.text(2, 3), QStringLiteral("503"));
    // Column 3 holds the TRANID and column 2 the bill total: 60.00 + 300.00 is 360.00, and 63.00
    // VAT makes 423.00.
    EXPECT_EQ(w->GrdRet.text(2, 2), QStringLiteral("423.00"));
    // Picks the second bill, so loading 503 with voucher number 56 proves that the chosen row is
    // used and not simply the first.
    w->GrdRetRow = 2;
    w->GrdRet_Take();
    EXPECT_FALSE(w->returnBillListVisible);
    EXPECT_EQ(w->text("TranID"), QStringLiteral("503"));
    EXPECT_EQ(w->text("txtSlNo"), QStringLiteral("56"));
    // A shown document looks nothing up.
    w->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().size(), before + 1);

    auto r = window(13);
    r->setText("txtSuppId", "30");
    // In a return window this box holds the return's own number, here the first of the
    // PURCHASERENO series.
    r->setText("TxtINVNO", "9");
    r->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Purchase return bill already exists!"));
    EXPECT_EQ(r->text("TranID"), QStringLiteral("504"));
    EXPECT_EQ(r->text("TranFind"), QStringLiteral("T"));

    // A return's bill number that no invoice carries keeps the focus.
    r->setText("txtRetBillNo", "NOPE");
    EXPECT_FALSE(r->txtRetBillNo_Validate());
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Purchase bill not found!"));
    EXPECT_EQ(r->takeFocus(), QStringLiteral("txtRetBillNo"));
}

TEST_F(PurchaseDocumentsTest, DeleteRefusalsChangeNothing) {
    TARVIK_REQUIRE_DATABASE();
    order();
    invoiceFromOrder(); // TRANID 503
    const QString before = footprint();
    struct Case {
        const char *name;
        int mode;
        qint64 tranId;
        std::function<void()> arrange;
        // Also decides whether an answer is queued at all, so a case without one expects the
        // refusal to come before any question.
        std::optional<platform::Answer> answer; // none: refused before the question
        const char *message;
    };
    // The cases share one database and run in this order. The second clears the reference set by
    // the first, which would otherwise refuse every later delete of the invoice, and the row added
    // by the third stays to the end.
    const std::vector<Case> cases = {
        {"folder reference", 12, 503,
         [&] {
             company().exec(QStringLiteral("UPDATE %1 SET VRREF = '725'").arg(table("QEL0008PU_")));
         },
         std::nullopt, "You can't delete this invoice!"},
        {"declined", 12, 503,
         [&] {
             company().exec(QStringLiteral("UPDATE %1 SET VRREF = ''").arg(table("QEL0008PU_")));
         },
         platform::Answer::No, "Are you sure to Delete ?"},
        {"allocated", 12, 503,
         [&] {
             company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID) VALUES (503, 12, ?)",
                            {year.yearId});
         },
         platform::Answer::Yes, "!Related transaction found"},
        {"order taken", 15, 502, [] {}, platform::Answer::Yes, "!Related transaction found"},
    };
    for (const Case &c : cases) {
        c.arrange();
        auto w = window(c.mode);
        w->setText("TranID", QString::number(c.tranId));
        if (c.answer)
            responder.queue(*c.answer);
        EXPECT_FALSE(w->CmdDelete_Click()) << c.name;
        // For the declined case the last message is the question itself, since answering No adds
        // nothing after it.
        EXPECT_EQ(responder.texts().last(), QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(w->text("TranFind"), QStringLiteral("T")) << c.name;
        EXPECT_EQ(footprint(), before) << c.name;
        EXPECT_EQ(orderState(), QStringLiteral("1/503")) << c.name;
    }
    // The list gathers the ids asked by all windows opened in this test, hence contains and not an
    // exact comparison.
    EXPECT_TRUE(asked.contains(QStringLiteral("08.04.01")));
    EXPECT_TRUE(asked.contains(QStringLiteral("10.01.01")));
    // The store refuses inside its own transaction too.
    EXPECT_THROW(deletePurchaseDocument(company(), year, 12, 503), PurchaseRefused);
    EXPECT_EQ(footprint(), before);
    test::expectBooksAgree(company(), year);
}

TEST_F(PurchaseDocumentsTest, DeletingAnInvoiceTakesBackEverythingItsSaveWroteAndFreesItsOrder) {
    TARVIK_REQUIRE_DATABASE();
    // Taken before the order is saved. Equality after the delete, with the order still stored,
    // also shows that an order adds no rows to these tables.
    const QString empty = footprint();
    order();
    const QString stock7 = stockIn(7), stock8 = stockIn(8);
    invoiceFromOrder(); // TRANID 503, voucher 55
    // Its price-difference row in folder F725, and another invoice's that stays.
    company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, PMCODE, DESCRIPTION, "
                   "YEARID) VALUES (900, 'F725', 3, 7, 'Price difference: Item 7 POD2026-55', "
                   "'2026'), (900, 'F725', 4, 7, 'Price difference: Item 7 POD2026-155', '2026')");
    // A reference of 'F725' lets the delete go through, unlike the plain '725' that is refused in
    // the test before.
    company().exec(QStringLiteral("UPDATE %1 SET VRREF = 'F725'").arg(table("QEL0008PU_")));
    auto w = window(12);
    w->setText("TranID", "503");
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(w->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(footprint(), empty);
    EXPECT_EQ(orderState(), QStringLiteral("0/0"));
    // The order can be found again by number and supplier, so another invoice could take it.
    EXPECT_EQ(openOrderTranId(company(), year, QStringLiteral("70"), 30), 502);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetails")), 1);
    EXPECT_EQ(stockIn(7), stock7);
    EXPECT_EQ(stockIn(8), stock8);
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/0"));
    EXPECT_EQ(running("QEL0014", "NACCODE", 26), QStringLiteral("0/0"));
    // The window is ready for a new invoice.
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F"));
    EXPECT_EQ(w->text("TxtINVNO"), QString());
    test::expectBooksAgree(company(), year);

    // The order, no longer taken, is deleted with its lines alone.
    auto o = window(15);
    // The same delete is refused while an invoice holds the order; it passes here because the link
    // went back to 0/0.
    o->setText("TranID", "502");
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(o->CmdDelete_Click());
    EXPECT_EQ(rowsOf("QEL0008PO_") + rowsOf("QEL0009PO_"), 0);
}

// Calls the store directly, so no question is asked and no answer needs queuing. The returns go
// one at a time to show that the invoice's returned amount follows the returns still left.
TEST_F(PurchaseDocumentsTest, DeletingACreditReturnGivesBackItsRaiseAndRecountsItsInvoice) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click());
    const QStringList billItems = items();
    ASSERT_TRUE(giveBack()->CmdSave_Click()); // TRANID 503, return 9
    ASSERT_TRUE(giveBack()->CmdSave_Click()); // TRANID 504, return 10
    // Two returns of 176.25 each; value() prints amounts without closing zeros, so 352.50 reads
    // 352.5.
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("352.5"));
    deletePurchaseDocument(company(), year, 13, 503);
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("176.25"));
    deletePurchaseDocument(company(), year, 13, 504);
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"), QStringLiteral("0"));
    EXPECT_EQ(items(), billItems);
    // 100 at the start plus the bill's 2 Packets of 12.
    EXPECT_EQ(stockIn(8), QStringLiteral("124"));
    EXPECT_EQ(rowsOf("QEL0008PR_") + rowsOf("QEL0009PR_"), 0);
    // Already gone: nothing to do.
    deletePurchaseDocument(company(), year, 13, 504);
    test::expectBooksAgree(company(), year);
}

} // namespace
