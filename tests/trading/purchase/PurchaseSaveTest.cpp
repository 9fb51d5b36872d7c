/*
 * Drives purchase bills, returns and orders through their window against a real database, then
 * reads the tables back to prove what each save wrote or left alone. A typical test takes a window
 * from the fixture, changes boxes or grid cells, re-totals with CalCulateTotalPurchase and presses
 * CmdSave_Click, while the messages shown collect in responder. The rollback test and the
 * two-clerk test call savePurchaseDocument directly instead. Many figures rest on the fixture's
 * bill: 10 NOS of product 7 at 6.00 and 2 Packets of product 8 at 150.00, so 360 net, 63 VAT at
 * 17.5 % and 423 in all. Every test first requires the database and ends with expectBooksAgree.
 */
#include "PurchaseFixture.h"
#include "support/LockOrder.h"
#include "support/PercentCases.h"
#include "support/TwoClerks.h"

using namespace tarvik;
using namespace tarvik::trading::purchase;
using platform::Money;
using platform::Quantity;

namespace {

// Adds nothing to the fixture. It gives the tests their suite name and serves as the base of the
// parameterised class further down. The second unnamed namespace at the end of the file is the
// same namespace as this one, so its TEST_F joins this same suite.
class PurchaseSaveTest : public test::PurchaseFixture {};

// Follows one credit bill into each table it touches. The expected values are tied together: the
// two lines give 60 + 300 = 360, their VAT 10.50 + 52.50 = 63, and the 423 total must come back in
// the header, the voucher, the party line, the open item and the bill record.
TEST_F(PurchaseSaveTest, CreditInvoiceWritesTheBillItsVoucherVatStockAndNumbers) {
    TARVIK_REQUIRE_DATABASE();
    auto w = bill();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // A first save is asked for under 08.04.02, whereas the edit test below expects 08.04.03 for a
    // bill saved again, so this also proves that the bill was treated as new.
    EXPECT_EQ(asked.first(), QStringLiteral("08.04.02"));

    // The columns come back joined by slashes in the order selected. MODE is 1 for this credit
    // bill and PRECURING holds the whole 423, as nothing is paid yet; the cash test expects 0 for
    // both.
    EXPECT_EQ(value(QStringLiteral("SELECT TRANID, BNO, BSLNO, MODE, NETAMT, INVAMTPUR, PRECURING, "
                                   "NETTAXPUR FROM %1")
                        .arg(table("QEL0008PU_"))),
              QStringLiteral("502/INV-9981/55/1/423/423/423/63"));
    // The header and its lines both have a column called BDATE but keep different dates in it: 20
    // May here, 18 May in the line rows below. The edit test sets these two dates in DtpDate and
    // DtpBDate. Swapping them would still look plausible, hence the separate check.
    EXPECT_EQ(company()
                  .row(QStringLiteral("SELECT BDATE FROM %1").arg(table("QEL0008PU_")))
                  ->date(QStringLiteral("BDATE")),
              QDate(2026, 5, 20));
    QStringList lines;
    for (const auto &r : company().rows(
             QStringLiteral(
                 "SELECT SLNO, PMCODE, QTY_CONVERT, BDATE, PGRCODE FROM %1 ORDER BY SLNO")
                 .arg(table("QEL0009PU_"))))
        lines << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(r.integer(QStringLiteral("SLNO")))
                     .arg(r.integer(QStringLiteral("PMCODE")))
                     .arg(r.quantity(QStringLiteral("QTY_CONVERT")).toString(0))
                     .arg(r.date(QStringLiteral("BDATE")).toString(Qt::ISODate))
                     .arg(r.integer(QStringLiteral("PGRCODE")));
    // QTY_CONVERT is the quantity in the product's small unit, not the unit billed: 10 NOS stay
    // 10, while 2 Packets of 12 become 24. The stock checks further down rest on the same
    // conversion.
    EXPECT_EQ(lines, QStringList({"1:7:10:2026-05-18:4", "2:8:24:2026-05-18:4"}));

    // Each entry ends in debit/credit, with the account as its second number. The purchase account
    // 51 takes 360 and VAT account 26 takes 63 on the debit side, against 423 credited to account
    // 3, so the voucher balances. The last two rows share serial 2, which means the serial alone
    // does not identify a row.
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:360/0", "2:3:16:0/423", "2:26:15:63/0"}));
    EXPECT_EQ(partyLines(), QStringList({"1:12:30:0/423"}));
    // The supplier's open item carries the amount and then what is still open. Both are negative
    // because the company owes the money, and they are equal because nothing has been settled
    // against the bill.
    EXPECT_EQ(items(), QStringList({"12:55:-423:-423:55:12:INV-9981"}));
    QStringList vat;
    for (const auto &r : company().rows(
             QStringLiteral("SELECT VRNO, NACCODE1, NACCODE2, AMOUNT, TAX FROM %1 ORDER BY SLNO")
                 .arg(table("TAXTAB_"))))
        vat << QStringLiteral("%1:%2:%3:%4/%5")
                   .arg(r.text(QStringLiteral("VRNO")))
                   .arg(r.integer(QStringLiteral("NACCODE1")))
                   .arg(r.integer(QStringLiteral("NACCODE2")))
                   .arg(r.money(QStringLiteral("AMOUNT")).toPlainText(),
                        r.money(QStringLiteral("TAX")).toPlainText());
    // The VAT register gets one row for each bill line, even though both lines have the same rate
    // and accounts. The taxes 10.5 and 52.5 add up to the 63 posted to account 26.
    EXPECT_EQ(vat, QStringList({"55:3:51:60/10.5", "55:3:51:300/52.5"}));
    // Both products start at 100. Product 7 gains 10, and product 8 gains 24 because its 2 Packets
    // are counted in single units.
    EXPECT_EQ(stockIn(7), QStringLiteral("110"));
    EXPECT_EQ(stockIn(8), QStringLiteral("124"));
    EXPECT_EQ(value("SELECT VRTYPE, BNO, NETAMT, SRECURING FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("12/INV-9981/423/423"));
    // Peeking reads the next number without drawing it. The bill used TRANID 502 and voucher
    // number 55, so each series must have moved on by exactly one.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 503);
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("PURCHASEVRNO")), 56);
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/423"));
    // The window is ready for the next invoice.
    EXPECT_EQ(w->text("TxtINVNO"), QString());
    EXPECT_EQ(w->text("TranFind"), QStringLiteral("F"));
    test::expectBooksAgree(company(), year);
}

// Half a unit at twice an amount ending in half a cent, at each rate: the line's Amount is rounded
// once, its VAT once from that Amount, and the register keeps the VAT the voucher posts, so the
// VAT account and the register agree (0.5 % of 0.99 is 0.00 in both).
TEST_F(PurchaseSaveTest, HalfCentLinesPostVatRoundedOnceAndTheRegisterAgrees) {
    TARVIK_REQUIRE_DATABASE();
    int n = 0;
    for (const test::HalfCentCase &c : test::halfCentCases) {
        // The tax code gets the same rate as the line about to be entered, so the code and the
        // line agree in each round. The next test covers the case where they differ.
        company().exec("UPDATE QEL0012 SET TAXRATE = ? WHERE TAXNO = 2", {m(c.rate).toVariant()});
        // Twice the amount is the unit rate, so that a quantity of 0.50 lands exactly on the half
        // cent. The text is kept in a named array because constData() only points into it and must
        // stay valid until purchaseLine has used it.
        const QByteArray rate = (m(c.amount) + m(c.amount)).toPlainText().toLatin1();
        auto w = bill();
        w->setText("TxtINVNO", QStringLiteral("HC-%1").arg(++n));
        // Row 2 of the fixture's bill is emptied so that the half-cent line alone makes up the
        // totals. The loop variable does not hide the namespace in col::Count, because a name
        // before :: is looked up among namespaces and types only.
        for (int col = 0; col < col::Count; ++col)
            w->GrdTrans.setGrd(2, col, QString());
        test::purchaseLine(*w, {1, 7, "NOS", "0.50", rate.constData(), c.rate, 2, 51});
        w->CalCulateTotalPurchase();
        const std::string what = QStringLiteral("%1 at %2 %").arg(c.amount, c.rate).toStdString();
        EXPECT_EQ(w->GrdTrans.Grd(1, col::Amount), c.cent) << what;
        EXPECT_EQ(w->text("lblNetVat"), c.vatOfCent) << what;
        // The first bill saved takes voucher number 55 and each round saves one bill, so round n
        // posts under 54 + n.
        const qint64 voucherNo = 54 + n;
        ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
        // Nets debits against credits for one account of this round's voucher. COALESCE turns the
        // null that SUM gives for no rows into 0, so a missing posting fails as a wrong amount.
        // The result is positive for the purchase and VAT accounts and negative for account 3,
        // which is credited.
        const auto moved = [&](qint64 account) {
            return Money::fromVariant(
                company().scalar(QStringLiteral("SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM %1 "
                                                "WHERE VRTYPE = 12 AND VRNO = ? AND NACCODE = ?")
                                     .arg(table("QEL0013_")),
                                 {voucherNo, account}));
        };
        EXPECT_EQ(moved(51), m(c.cent)) << what;
        EXPECT_EQ(moved(26), m(c.vatOfCent)) << what;
        EXPECT_EQ(moved(3), -(m(c.cent) + m(c.vatOfCent))) << what;
        // The register is summed by voucher number alone, as the bill has a single line. The
        // number is passed as text here, unlike in the voucher query above.
        EXPECT_EQ(Money::fromVariant(company().scalar(
                      QStringLiteral("SELECT SUM(TAX) FROM %1 WHERE VRTYPE = 12 AND VRNO = ?")
                          .arg(table("TAXTAB_")),
                      {QString::number(voucherNo)})),
                  m(c.vatOfCent))
            << what;
    }
    test::expectBooksAgree(company(), year);
}

// Product 7 was made at 17.5 % under code 2, whose rate is then raised to 20 %: a purchase of
// 100.00 picked into the window and its return show, post and register the line's own 17.5 %.
TEST_F(PurchaseSaveTest, ALinesOwnRateStandsAfterItsTaxCodesRateChanges) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("UPDATE QEL0012 SET TAXRATE = 20 WHERE TAXNO = 2");
    // Enters a value as a clerk would: open the cell, change the editor's text, leave the cell.
    // Writing with setGrd would only place the text, whereas this test needs the window's own
    // calculation to run from the edit.
    const auto typeIn = [](PurchaseWindow &w, int col, const char *text) {
        w.GrdTrans.StartEdit(1, col);
        w.GrdTrans.editorTextChanged(QString::fromLatin1(text));
        w.GrdTrans.leaveCell();
    };
    // The fixture's documents with their lines taken off and product 7 picked in their place.
    const auto picked = [&](PurchaseWindow &w) {
        // Both fixture rows are cleared, so that nothing but the picked product counts towards the
        // totals checked below.
        for (int row : {1, 2})
            for (int c = 0; c < col::Count; ++c)
                w.GrdTrans.setGrd(row, c, QString());
        w.GrdTrans.StartEdit(1, col::Description);
        // The description cell is opened before the pick, so the product goes into row 1. The
        // fatal assertions in this lambda are the reason it returns nothing: ASSERT_TRUE leaves
        // the enclosing function with a plain return.
        ASSERT_TRUE(w.pickProduct(7)) << responder.lastText().toStdString();
        w.GrdTrans.setGrd(1, col::Unit, QStringLiteral("NOS"));
        typeIn(w, col::Qty, "10");
        typeIn(w, col::Rate, "10");
        // 10 at 10.00 is 100.00, and the line's own 17.5 % gives 17.50 and a total of 117.50. Had
        // the rate been taken from the tax code, now at 20 %, these would read 20.00 and 120.00.
        EXPECT_EQ(w.GrdTrans.Grd(1, col::Vat), QStringLiteral("17.50"));
        EXPECT_EQ(w.GrdTrans.Grd(1, col::Total), QStringLiteral("117.50"));
        EXPECT_EQ(w.text("lblNetVat"), QStringLiteral("17.50"));
        EXPECT_EQ(w.text("txtInvAmt"), QStringLiteral("117.50"));
        ASSERT_TRUE(w.CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    };
    // The bill is saved before the return because the return gives back what the bill brought in.
    // Each window is a temporary that lives until the end of its statement, which is long enough
    // for the whole of picked.
    picked(*bill());
    picked(*giveBack());

    for (const int type : {12, 13}) {
        const auto moved = [&](qint64 account) {
            return Money::fromVariant(company().scalar(
                QStringLiteral("SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM %1 WHERE VRTYPE = ? "
                               "AND NACCODE = ?")
                    .arg(table("QEL0013_")),
                {type, account}));
        };
        // Type 12 is the purchase and 13 its return. The return posts the same accounts on the
        // opposite sides, so one sign turns the expected voucher amounts around.
        const int sign = type == 12 ? 1 : -1;
        EXPECT_EQ(moved(26), m("17.50") * sign) << type;
        EXPECT_EQ(moved(51), m("100") * sign) << type;
        EXPECT_EQ(moved(3), m("-117.50") * sign) << type;
        // No sign is applied here: the register holds the tax as a positive 17.50 for the return
        // as well, and only the voucher type tells the two apart.
        EXPECT_EQ(
            Money::fromVariant(company().scalar(
                QStringLiteral("SELECT SUM(TAX) FROM %1 WHERE VRTYPE = ?").arg(table("TAXTAB_")),
                {type})),
            m("17.50"))
            << type;
    }
    test::expectBooksAgree(company(), year);
}

// A cash bill credits account 1 where the credit bill credits account 3, and it leaves nothing
// owing, so MODE and PRECURING are both 0.
TEST_F(PurchaseSaveTest, CashInvoiceIsPaidAtOnceAndCarriesNoPartyLine) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill(0)->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT MODE, PRECURING FROM %1").arg(table("QEL0008PU_"))),
              QStringLiteral("0/0"));
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:360/0", "2:1:19:0/423", "2:26:15:63/0"}));
    EXPECT_EQ(partyLines(), QStringList());
    // The supplier still gets two items under number 55: the bill of -423 and a payment of 423 set
    // against it, both with nothing left open. That is why the supplier's running row shows 423 on
    // both sides although no party line was written.
    EXPECT_EQ(items(), QStringList({"2:55:423:0:55:12:INV-9981", "12:55:-423:0:55:12:INV-9981"}));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("423/423"));
    EXPECT_EQ(value("SELECT NETAMT, SRECURING FROM BillDetails"), QStringLiteral("423/0"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PurchaseSaveTest, ExtraDebitRowPostsOnItsOwnSideAndRaisesWhatIsOwed) {
    TARVIK_REQUIRE_DATABASE();
    auto w = bill();
    w->setText("txtAccCode", "61");
    w->setText("txtAccountName", "Carriage");
    w->setText("txtNarration", "Delivery");
    w->setText("txtDebit", "10.00");
    w->cmdAdd_Click();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(voucher(12, 55),
              QStringList({"1:51:13:360/0", "2:3:16:0/433", "2:26:15:63/0", "3:61:12:10/0"}));
    EXPECT_EQ(items(), QStringList({"12:55:-433:-433:55:12:INV-9981"}));
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT NETAMT, INVAMTPUR, PRECURING FROM %1").arg(table("QEL0008PU_"))),
        QStringLiteral("433/433/433"));
    // The row is also kept in a table of its own with its narration, apart from the voucher line
    // that posts it.
    EXPECT_EQ(
        value(QStringLiteral("SELECT NACCODE, DRAMT, NARRATION FROM %1").arg(table("QEL0089PU_"))),
        QStringLiteral("61/10/Delivery"));
    EXPECT_EQ(value("SELECT NETAMT, SRECURING FROM BillDetails"), QStringLiteral("433/433"));
    test::expectBooksAgree(company(), year);
}

// The fixture's return gives back 1 of the 2 Packets: 150 plus 26.25 VAT is 176.25. That leaves
// 423 - 176.25 = 246.75 open on the bill, and the stock of product 8 falls by 12, from 124 to 112.
TEST_F(PurchaseSaveTest, CreditReturnSettlesAgainstItsBillAndItsResaveTakesTheOldRaiseBack) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click());
    auto r = giveBack();
    ASSERT_TRUE(r->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.06.03.02")));
    EXPECT_EQ(value(QStringLiteral("SELECT TRANID, BNO, TRANID_RETURN, NETAMT FROM %1")
                        .arg(table("QEL0008PR_"))),
              QStringLiteral("503/9/502/176.25"));
    EXPECT_EQ(voucher(13, 9), QStringList({"1:51:13:0/150", "2:3:16:176.25/0", "2:26:15:0/26.25"}));
    // The return's item is fully used up at once, since its whole amount goes against bill 55 of
    // type 12. The bill keeps its original -423 and only its open part shrinks.
    EXPECT_EQ(items(), QStringList({"12:55:-423:-246.75:55:12:INV-9981", "13:9:176.25:0:55:12:"}));
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("176.25"));
    EXPECT_EQ(stockIn(8), QStringLiteral("112"));
    test::expectBooksAgree(company(), year);

    // Saved again as loaded, unchanged: the bill is raised once, not twice.
    auto again = giveBack();
    // Marks the window as holding the stored return 503, so the save replaces it rather than
    // adding another. The old 176.25 has to be taken back before the new one is applied; otherwise
    // the bill's open amount would drop to 70.50 and RETURNAMT would rise to 352.50.
    loaded(*again, 503, QStringLiteral("9"));
    ASSERT_TRUE(again->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.06.03.03")));
    EXPECT_EQ(items(), QStringList({"12:55:-423:-246.75:55:12:INV-9981", "13:9:176.25:0:55:12:"}));
    EXPECT_EQ(value("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("176.25"));
    EXPECT_EQ(stockIn(8), QStringLiteral("112"));
    EXPECT_EQ(rowsOf("QEL0008PR_"), 1);
    // The saved return keeps its number 9, so the second save must not draw another and the series
    // still stands at 10.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("PURCHASERENO")), 10);
    test::expectBooksAgree(company(), year);
}

// A changed bill has to be undone for what it was and posted for what it is now. The new content
// is 5 at 6.00, so 30 plus 5.25 VAT makes 35.25, all of it owed to supplier 31.
TEST_F(PurchaseSaveTest, EditedInvoiceMovesOldAndNewSupplierAndProduct) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click());
    // The bill now belongs to supplier 31 and holds 5 NOS of 7 only.
    auto w = window(12);
    loaded(*w, 502, QStringLiteral("INV-9981"));
    w->setText("txtSlNo", "55");
    w->setText("DtpDate", "20/May/2026");
    w->setText("DtpBDate", "18/May/2026");
    w->setText("txtSupp", "Ink Works");
    w->setText("txtSuppId", "31");
    line(*w, 1, 7, "NOS", "5.00", "6.00");
    w->CalCulateTotalPurchase();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("08.04.03")));
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:30/0", "2:3:16:0/35.25", "2:26:15:5.25/0"}));
    EXPECT_EQ(items(), QStringList({"12:55:-35.25:-35.25:55:12:INV-9981"}));
    EXPECT_EQ(value("SELECT PRTYCODE, NETAMT, SRECURING, RETURNAMT FROM BillDetails WHERE "
                    "TRANID = 502"),
              QStringLiteral("31/35.25/35.25/0"));
    // The former supplier must fall back to zero on both sides, and product 8, no longer on the
    // bill, must return to its opening 100. An edit that handled only the new supplier and lines
    // would leave both of these behind.
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 30), QStringLiteral("0/0"));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 31), QStringLiteral("0/35.25"));
    EXPECT_EQ(stockIn(7), QStringLiteral("105"));
    EXPECT_EQ(stockIn(8), QStringLiteral("100"));
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("PURCHASEVRNO")), 56);
    test::expectBooksAgree(company(), year);
}

// What stands against the saved bill: the return that gives it back whole, or a payment of 100
// allocated to it; with the supplier's items and the stock of product 7 it leaves.
struct StandingAgainst {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between the cases.
    const char *name;
    bool returned;
    const char *items, *stockOf7;
};

class PurchaseStoodAgainstTest : public PurchaseSaveTest,
                                 public testing::WithParamInterface<StandingAgainst> {};

// The bill loaded and saved again with its 10 NOS cut to 1 is refused under its lock with the
// sales side's message: the items, party lines, stock, bill records and voucher lines stay.
TEST_P(PurchaseStoodAgainstTest, TheInvoiceIsNotSavedAgain) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    if (GetParam().returned) {
        // The fixture's return covers a single Packet, so its lines are overwritten with
        // everything the bill brought in. This closes the bill completely and takes product 7 back
        // to 100.
        auto r = giveBack();
        line(*r, 1, 7, "NOS", "10.00", "6.00");
        line(*r, 2, 8, "Packet", "2.00", "150.00");
        r->CalCulateTotalPurchase();
        ASSERT_TRUE(r->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    } else {
        payAllocated("100");
    }
    EXPECT_EQ(items().join(u' '), QString::fromLatin1(GetParam().items));
    // The snapshot is taken after the return or payment and before the refused save, so any
    // difference found later can only come from that save.
    const QStringList before = moved();

    auto w = window(12);
    loaded(*w, 502, QStringLiteral("INV-9981"));
    w->setText("txtSlNo", "55");
    w->setText("DtpDate", "20/May/2026");
    w->setText("DtpBDate", "18/May/2026");
    w->setText("txtSupp", "Paper Mill");
    w->setText("txtSuppId", "30");
    // Only the quantity of product 7 differs from the stored bill. The edit is otherwise complete
    // and valid, so the refusal comes from what stands against the bill and not from a form check.
    line(*w, 1, 7, "NOS", "1.00", "6.00");
    line(*w, 2, 8, "Packet", "2.00", "150.00");
    w->CalCulateTotalPurchase();
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(responder.texts().last(),
              QStringLiteral("You Cann't Edit this Invoice,Related transaction Found!"));
    EXPECT_EQ(moved(), before);
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:360/0", "2:3:16:0/423", "2:26:15:63/0"}));
    EXPECT_EQ(stockIn(7), QString::fromLatin1(GetParam().stockOf7));
    test::expectBooksAgree(company(), year);
}

// Returned whole, the bill has 0 open and product 7 is back at 100. Paid in part, 423 - 100 leaves
// 323 open and the stock stays at 110. Even a part settlement therefore blocks the edit.
INSTANTIATE_TEST_SUITE_P(
    Standing, PurchaseStoodAgainstTest,
    testing::Values(StandingAgainst{"ReturnedWhole", true,
                                    "12:55:-423:0:55:12:INV-9981 13:9:423:0:55:12:", "100"},
                    StandingAgainst{"PaidInPart", false,
                                    "2:9:100:0:55:12: 12:55:-423:-323:55:12:INV-9981", "110"}),
    [](const testing::TestParamInfo<StandingAgainst> &info) { return info.param.name; });

TEST_F(PurchaseSaveTest, RefusedEntryWritesNothingAndDrawsNoNumber) {
    TARVIK_REQUIRE_DATABASE();
    // Each case spoils one thing on a bill that would otherwise save, so the message expected
    // belongs to that fault alone.
    struct Case {
        const char *message;
        std::function<void(PurchaseWindow &)> spoil;
    };
    // The length cases for bill number, reference, description and narration go just one character
    // over the limit: 31 for 30, 51 for 50 and 256 for 255. The supplier case uses 10000 against
    // 100. The freight text 1e5 shows that a number in exponent form does not count as an amount.
    const Case cases[] = {
        {"Invoice No should not be empty!", [](PurchaseWindow &w) { w.setText("TxtINVNO", ""); }},
        {"Invoice date should not be empty!", [](PurchaseWindow &w) { w.setText("DtpDate", ""); }},
        {"Invoice date should not be empty!", [](PurchaseWindow &w) { w.setText("DtpBDate", ""); }},
        {"Invoice amount should not be empty!",
         [](PurchaseWindow &w) { w.setText("txtInvAmt", ""); }},
        {"Supplier should not be empty!", [](PurchaseWindow &w) { w.setText("txtSupp", ""); }},
        {"Invalid Supplier!", [](PurchaseWindow &w) { w.setText("txtSuppId", ""); }},
        {"Invalid entry!, Please select the item!",
         [](PurchaseWindow &w) { w.setText("lblGtQty", ""); }},
        {"Please Specify the Unit", [](PurchaseWindow &w) { w.GrdTrans.setGrd(2, col::Unit, ""); }},
        {"Set Purchase A/c for Item 8",
         [this](PurchaseWindow &) {
             // Unlike the other cases, this one changes the database and not the window, so its
             // effect outlasts the window. The loop below sets the accounts back before each case
             // for this reason.
             company().exec("UPDATE QEL0004 SET PMPURAC = 0 WHERE PMCODE = 8");
         }},
        // A box or cell that holds no amount, and a text longer than its column, name the field.
        {"Freight: \"1e5\" is not an amount. Nothing was saved.",
         [](PurchaseWindow &w) { w.setText("txtFright", "1e5"); }},
        {"Row 1, Rate: \"abc\" is not an amount. Nothing was saved.",
         [](PurchaseWindow &w) { w.GrdTrans.setGrd(1, col::Rate, "abc"); }},
        {"Supplier is too long: 10000 characters where at most 100 are kept. Nothing was saved.",
         [](PurchaseWindow &w) { w.setText("txtSupp", QString(10000, QLatin1Char('s'))); }},
        {"Bill No is too long: 31 characters where at most 30 are kept. Nothing was saved.",
         [](PurchaseWindow &w) { w.setText("TxtINVNO", QString(31, QLatin1Char('b'))); }},
        {"Reference is too long: 51 characters where at most 50 are kept. Nothing was saved.",
         [](PurchaseWindow &w) { w.setText("txtRef", QString(51, QLatin1Char('r'))); }},
        {"Row 2, Description is too long: 256 characters where at most 255 are kept. Nothing was "
         "saved.",
         [](PurchaseWindow &w) { w.GrdTrans.setGrd(2, col::LineText, QString(256, u'd')); }},
        {"Additional row 1, Narration is too long: 256 characters where at most 255 are kept. "
         "Nothing was saved.",
         [](PurchaseWindow &w) {
             w.setText("txtAccCode", "61");
             w.setText("txtAccountName", "Carriage");
             w.setText("txtNarration", QString(256, u'n'));
             w.setText("txtDebit", "10.00");
             w.cmdAdd_Click();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        company().exec("UPDATE QEL0004 SET PMPURAC = 51");
        // Messages of the previous case are dropped, so the last text checked below was shown by
        // this save.
        responder.clear();
        auto w = bill();
        c.spoil(*w);
        EXPECT_FALSE(w->CmdSave_Click());
        ASSERT_FALSE(responder.texts().isEmpty());
        EXPECT_EQ(responder.texts().last(), QString::fromLatin1(c.message));
        // Row counts cannot be negative, so a sum of 0 proves that each of these tables is empty.
        EXPECT_EQ(rowsOf("QEL0008PU_") + rowsOf("QEL0009PU_") + rowsOf("QEL0013_") +
                      count(QStringLiteral("TACP")) + count(QStringLiteral("BillDetails")),
                  0);
        // Both series must still offer their first number, 502 and 55, after every refusal. A
        // number drawn before the check failed would leave a gap.
        EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 502);
        EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("PURCHASEVRNO")), 55);
    }
    // A cash bill needs no supplier.
    company().exec("UPDATE QEL0004 SET PMPURAC = 51");
    auto w = bill(0);
    w->setText("txtSupp", "");
    w->setText("txtSuppId", "");
    EXPECT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // With no supplier there is nobody to hold an item, so even the settled pair that a cash bill
    // normally writes is absent.
    EXPECT_EQ(items(), QStringList());
    test::expectBooksAgree(company(), year);
}

// A return refused under the invoice's lock as more than the invoice has left gives back the
// numbers it drew (TRANID, the batch number and its own), so the next return of the bill is 10
// after 9.
TEST_F(PurchaseSaveTest, AReturnRefusedUnderTheLockLeavesItsNumberSeriesWhereTheyWere) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_TRUE(bill()->CmdSave_Click());
    ASSERT_TRUE(giveBack()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // Reads the three counters without moving them, so it can be called before and after the
    // refused save and the two lists compared.
    const auto series = [&] {
        QStringList next;
        for (const char *counter : {"TRANID", "BATCHNOINV", "PURCHASERENO"})
            next << QString::number(core::PeekNextNumber(company(), year, counter));
        return next;
    };
    const QStringList before = series();
    auto tooMuch = giveBack();
    // The bill had 2 Packets and the first return took 1, so asking for 2 is one more than is
    // left.
    line(*tooMuch, 1, 8, "Packet", "2.00", "150.00");
    tooMuch->CalCulateTotalPurchase();
    EXPECT_FALSE(tooMuch->CmdSave_Click());
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("more than invoice")))
        << responder.lastText().toStdString();
    EXPECT_EQ(series(), before);
    EXPECT_EQ(rowsOf("QEL0008PR_"), 1);
    ASSERT_TRUE(giveBack()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    QStringList numbers;
    for (const auto &row : company().rows(
             QStringLiteral("SELECT BNO FROM %1 ORDER BY TRANID").arg(table("QEL0008PR_"))))
        numbers << row.text(QStringLiteral("BNO")).trimmed();
    // The return that follows gets 10, which proves that the refused one did not use that number
    // up. The numbers are read in the order of saving.
    EXPECT_EQ(numbers, QStringList({"9", "10"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(PurchaseSaveTest, FailureInsideTheSaveRollsEverythingBack) {
    TARVIK_REQUIRE_DATABASE();
    // A date past the year passes the form's checks when saved directly but not the posting.
    PurchaseRecord r = bill()->gatherRecord();
    // The date is changed on the gathered record, after the window has done its part, so the save
    // starts and fails only while posting. That leaves it to the rollback to clear what was
    // written before the failure.
    r.date = QDate(2027, 5, 1);
    EXPECT_THROW(savePurchaseDocument(company(), year, r, {4, QDate(2026, 5, 20), {}}),
                 platform::UserError);
    EXPECT_EQ(rowsOf("QEL0008PU_") + rowsOf("QEL0009PU_") + rowsOf("QEL0013_") + rowsOf("TAXTAB_") +
                  count(QStringLiteral("TACP")) + count(QStringLiteral("BillDetails")),
              0);
    // Stock is a running figure and not a row count, so it is checked separately: the 24 units of
    // product 8 must not remain added to the opening 100.
    EXPECT_EQ(stockIn(8), QStringLiteral("100"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PurchaseSaveTest, OrdersAreStoredUnpostedAndAnInvoiceTakesThemByTranIdAndSupplier) {
    TARVIK_REQUIRE_DATABASE();
    auto o = window(15);
    o->setText("DtpBDate", "18/May/2026");
    o->setText("txtSupp", "Paper Mill");
    o->setText("txtSuppId", "30");
    line(*o, 1, 7, "NOS", "10.00", "6.00");
    o->CalCulateTotalPurchase();
    ASSERT_TRUE(o->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT TRANID, BNO, NETAMT, PRTYCODE FROM %1")
                        .arg(table("QEL0008PO_"))),
              QStringLiteral("502/70/70.5/30"));
    EXPECT_EQ(rowsOf("QEL0009PO_"), 1);
    // An order writes its own header and line but no voucher, supplier item or VAT row, and the
    // stock stays at 100. Only an invoice posts.
    EXPECT_EQ(rowsOf("QEL0013_") + count(QStringLiteral("TACP")) + rowsOf("TAXTAB_"), 0);
    EXPECT_EQ(stockIn(7), QStringLiteral("100"));

    // Another supplier's invoice naming the order does not take it.
    // (The order is copied in first; the supplier is changed afterwards.)
    auto other = bill();
    other->setText("txtPOrderId", "70");
    other->setText("txtPOrderTranId", "502");
    other->setText("txtSupp", "Ink Works");
    other->setText("txtSuppId", "31");
    // The save itself succeeds and uses TRANID 503; it simply leaves the order open, because the
    // order belongs to supplier 30 and this invoice to 31.
    ASSERT_TRUE(other->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(POSTED, 0) FROM %1").arg(table("QEL0008PO_"))),
              QStringLiteral("0"));
    auto taking = bill();
    taking->setText("txtPOrderId", "70");
    taking->setText("txtPOrderTranId", "502");
    ASSERT_TRUE(taking->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // The order is marked as posted and remembers the invoice that took it. That invoice is 504,
    // after 502 for the order and 503 for the other supplier's bill.
    EXPECT_EQ(
        value(QStringLiteral("SELECT POSTED, TRANID_PORDER FROM %1").arg(table("QEL0008PO_"))),
        QStringLiteral("1/504"));

    // Taken, the order refuses its save; a travel order is never saved here.
    auto again = window(15);
    loaded(*again, 502, QStringLiteral("70"));
    again->setText("DtpBDate", "18/May/2026");
    again->setText("txtSupp", "Paper Mill");
    again->setText("txtSuppId", "30");
    line(*again, 1, 7, "NOS", "12.00", "6.00");
    again->CalCulateTotalPurchase();
    EXPECT_FALSE(again->CmdSave_Click());
    EXPECT_EQ(responder.texts().last(), QStringLiteral("Already Posted!"));
    // The order is still taken at this point, yet the last message is now the one about travel
    // orders, so this refusal does not depend on the order being open.
    again->OrderInvType = 1;
    EXPECT_FALSE(again->CmdSave_Click());
    EXPECT_EQ(responder.texts().last(),
              QStringLiteral("You Cannot Edit this Travel Purchase Order From Here!"));
    // The refused saves tried to raise the quantity from 10 to 12. The stored 10 shows that
    // neither of them reached the lines.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(QTY) FROM %1").arg(table("QEL0009PO_"))),
              QStringLiteral("10"));

    // The invoice saved again without the order frees it.
    auto freed = bill();
    // The window is loaded as invoice 504 but its order boxes are left unset, so the save has to
    // let go of the order it held before. The order's link returns to 0 along with its mark.
    loaded(*freed, 504, QStringLiteral("INV-9981"));
    ASSERT_TRUE(freed->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT POSTED, TRANID_PORDER FROM %1").arg(table("QEL0008PO_"))),
        QStringLiteral("0/0"));
    test::expectBooksAgree(company(), year);
}

TEST_F(PurchaseSaveTest, FolderInvoiceLogsEachLineAndPostsPriceDifferencesOnceAnswered) {
    TARVIK_REQUIRE_DATABASE();
    // The price differences need a sale to attach to: invoice 900 in folder 1234, with products 7
    // and 8 and order number 70. The window names the same folder in txtRef and the same order in
    // txtPOrderId.
    company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
                   "PMCODE, DESCRIPTION, SELLAMT, TYPEOFINV, MODE, PONO, YEARID, BOOKEDBY) VALUES "
                   "(900, '1234', '2026-05-02', 12, 1, 7, 'Tour', 100, 0, 1, '70', '2026', "
                   "'ANN'), (900, '1234', '2026-05-02', 12, 2, 8, 'Maps', 400, 0, 1, '70', "
                   "'2026', 'ANN')");
    const auto folderBill = [&] {
        auto w = bill();
        w->setText("txtRef", "1234");
        w->setText("txtPOrderId", "70");
        w->LineOrderAmount[1] = m("70.50");   // as the bill: no difference
        w->LineOrderAmount[2] = m("-300.00"); // an order line below the bill
        return w;
    };
    // Declining the question writes nothing.
    responder.queue(platform::Answer::No);
    EXPECT_FALSE(folderBill()->CmdSave_Click());
    EXPECT_EQ(rowsOf("QEL0008PU_"), 0);

    responder.queue(platform::Answer::Yes);
    auto answered = folderBill();
    bool saved = false;
    // The folder of the price differences is locked first, its summaries moved after the
    // running rows.
    EXPECT_EQ(test::lockOrder(company(), [&] { saved = answered->CmdSave_Click(); }),
              test::rowLocks(company(), {"folder", "party"}, {"running row", "folder summary"}));
    ASSERT_TRUE(saved) << responder.texts().join(u'|').toStdString();
    QStringList rows;
    for (const auto &r : company().rows("SELECT PMCODE, DESCRIPTION, BUYAMT, COMMAMT FROM "
                                        "InvoiceDetails WHERE INVOICENO = 900 AND ITEMNO > 0 "
                                        "AND DESCRIPTION LIKE 'Price%' ORDER BY PMCODE"))
        rows << QStringLiteral("%1:%2:%3/%4")
                    .arg(r.integer(QStringLiteral("PMCODE")))
                    .arg(r.text(QStringLiteral("DESCRIPTION")),
                         r.money(QStringLiteral("BUYAMT")).toPlainText(),
                         r.money(QStringLiteral("COMMAMT")).toPlainText());
    // The difference is the order amount less the line's total with VAT: 70.50 - 70.50 = 0 for
    // product 7, and -300.00 - 352.50 = -652.50 for product 8. A line without a difference still
    // gets its row. The 55 in the text is the voucher number, which the declined save did not use
    // up.
    EXPECT_EQ(rows, QStringList({"7:Price difference: Item 7 POD2026-55:0/0",
                                 "8:Price difference: Item 8 POD2026-55:0/-652.5"}));
    QStringList log;
    for (const auto &r :
         company().rows("SELECT FOLDERNO, ACTIONID, DETAILS, STATUS FROM Message ORDER BY DETAILS"))
        log << QStringLiteral("%1:%2:%3:%4")
                   .arg(r.text(QStringLiteral("FOLDERNO")))
                   .arg(r.integer(QStringLiteral("ACTIONID")))
                   .arg(r.text(QStringLiteral("DETAILS")), r.text(QStringLiteral("STATUS")));
    // DETAILS is sorted as text, so the 352.50 line comes before the 70.50 one, since 3 sorts
    // before 7.
    EXPECT_EQ(log, QStringList({"1234:8:Sl No:55 Supplier invoice:INV-9981, Amount:352.50, "
                                "PD:-652.50:System",
                                "1234:8:Sl No:55 Supplier invoice:INV-9981, Amount:70.50, "
                                "PD:0.00:System"}));

    // Saved again and declined-free: the rows of this invoice are replaced, not added to.
    auto again = folderBill();
    loaded(*again, 502, QStringLiteral("INV-9981"));
    again->PriceDifferenceAnswer = 7;
    responder.queue(platform::Answer::Yes);
    ASSERT_TRUE(again->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // Two lines give two rows. If the second save added its rows without removing the first ones,
    // the count would be 4.
    EXPECT_EQ(count(QStringLiteral("InvoiceDetails"), QStringLiteral("DESCRIPTION LIKE ?"),
                    {QStringLiteral("Price%")}),
              2);
    test::expectBooksAgree(company(), year);
}

// Product 8 already has 5 in LC1 for both of its units, so the new cost goes to LC2: 150 for a
// Packet and 150 / 12 = 12.5 for a single NOS. Product 7 has LC1 free and takes 6 there. The costs
// are the rates before VAT.
TEST_F(PurchaseSaveTest, CostSlotTakesTheRatePerUnitRowInTheFirstEmptySlot) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("UPDATE QEL0004UNIT SET LC1 = 5 WHERE PMCODE = 8");
    ASSERT_TRUE(bill()->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    QStringList costs;
    for (const auto &r : company().rows("SELECT PMCODE, PMUNIT, LC1, LC2 FROM QEL0004UNIT ORDER "
                                        "BY PMCODE, PMUNIT"))
        costs << QStringLiteral("%1:%2:%3/%4")
                     .arg(r.integer(QStringLiteral("PMCODE")))
                     .arg(r.text(QStringLiteral("PMUNIT")),
                          r.money(QStringLiteral("LC1")).toPlainText(),
                          r.money(QStringLiteral("LC2")).toPlainText());
    EXPECT_EQ(costs, QStringList({"7:NOS:6/0", "8:NOS:5/12.5", "8:Packet:5/150"}));
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

// A table of the posted kinds: two clerks change one stored document again and again at once,
// then one deletes it while the other changes it.
TEST_F(PurchaseSaveTest, TwoClerksChangingAndDeletingOneDocumentAtOnceLeaveItWholeOrGone) {
    TARVIK_REQUIRE_DATABASE();
    const PurchaseSaver saver{3, QDate(2026, 5, 20), QDateTime(QDate(2026, 5, 20), QTime(9, 0))};
    ASSERT_TRUE(bill()->CmdSave_Click());
    for (const int type : {12, 13}) {
        auto w = type == 12 ? bill() : giveBack();
        PurchaseRecord first = w->gatherRecord();
        // The bill was already saved above as 502 with number 55, so its identity is written out
        // here, whereas the return is stored now and reports its own. The record is then marked as
        // loaded, which makes every later save a change to that one document.
        const SavedPurchase s = type == 12 ? SavedPurchase{502, "55", {}}
                                           : savePurchaseDocument(company(), year, first, saver);
        first.loaded = true;
        first.tranId = s.tranId;
        PurchaseRecord cash = first;
        cash.mode = 0;
        // Indexed by clerk: one keeps saving the document as credit and the other as cash. Every
        // save therefore has to undo what the other clerk last posted, not what its own record
        // says.
        const PurchaseRecord changes[] = {first, cash};
        const test::ClerkTally changed =
            test::twoClerks(db(), 8, [&](const platform::Db &on, int clerk, int) {
                // Works on the connection passed in, which belongs to the clerk's own thread;
                // company() is left to the checks made after both clerks have finished.
                savePurchaseDocument(on, year, changes[clerk], saver);
            });
        // Two clerks with 8 rounds each make 16 saves. None may be refused, since changing the
        // document is allowed in either form and the clerks merely wait for each other.
        EXPECT_EQ(changed.saved, 16) << type;
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
        // However often the bill was saved, its 10 NOS count once: 100 + 10. The fixture's return
        // holds only product 8, so the figure is the same in the second pass.
        EXPECT_EQ(stockIn(7), QStringLiteral("110"));
        test::expectBooksAgree(company(), year);
        if (type == 12)
            continue; // a bill with a return standing against it is deleted after the return

        const test::ClerkTally raced =
            test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
                if (clerk == 0)
                    deletePurchaseDocument(on, year, 13, s.tranId, false);
                else
                    savePurchaseDocument(on, year, first, saver);
            });
        EXPECT_TRUE(raced.faults.empty());
        // Both orders are valid. If the change comes first, both clerks succeed; if the deletion
        // comes first, the change finds its document gone and is refused. In either case no header
        // or line of the return may remain.
        EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1);
        EXPECT_EQ(rowsOf("QEL0008PR_") + rowsOf("QEL0009PR_"), 0);
        test::expectBooksAgree(company(), year);
    }
}

} // namespace
