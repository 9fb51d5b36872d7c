/*
 * Checks what saving, loading and deleting a supplier bill does to the stored books. A test seeds
 * an order and its invoice lines with folderOrder, picks the folder into a record and saves it,
 * then compares the header, voucher, payable items, tax lines or order state, often finishing with
 * expectBooksAgree. To change a stored bill, a record is saved again with loaded, tranId and
 * voucherNo filled in from the first save. The two-clerk tests gather their records beforehand and
 * then save or delete at the same time over separate connections.
 */
#include "BspBillFixture.h"
#include "SupplierBillFixture.h"

#include "core/posting/NumberSeries.h"
#include "core/posting/SaveLocks.h"
#include "core/session/TextFormat.h"
#include "support/AdministratorRight.h"
#include "support/BooksAgree.h"
#include "support/PercentCases.h"
#include "support/RefusedSeries.h"
#include "support/TwoClerks.h"
#include "travel/supplier/BillAmounts.h"
#include "travel/supplier/SupplierBillStore.h"

#include <functional>

using namespace tarvik;
using namespace tarvik::travel::supplier;
using platform::Money;

namespace {

class SupplierBillStoreTest : public test::SupplierBillTest {
protected:
    static constexpr qint64 Customer = 7001;

    void SetUp() override {
        SupplierBillTest::SetUp();
        if (IsSkipped())
            return;
        // Account 1 takes the settlement of a cash bill (mode 0) and account 3 the supplier's side
        // of a credit bill, as the expected vouchers show.
        addAccount(1, 19, QStringLiteral("1"), QStringLiteral("Cash"));
        addAccount(3, 16, QStringLiteral("3"), QStringLiteral("Creditors"));
        user = test::administrator(system());
    }

    // An open order of the folder with its travel invoice lines (one per order line).
    void folderOrder(qint64 tranId, const QString &folder, std::vector<Line> lines,
                     const QString &yearId = QStringLiteral("2026"), const char *net = "100") {
        Order o;
        o.year = yearId;
        o.tranId = tranId;
        o.orderNo = QStringLiteral("PO%1").arg(tranId);
        o.folderNo = folder;
        o.netAmount = net;
        o.lines = std::move(lines);
        o.reference = folder;
        addOrder(o);
        // Invoice items are numbered from 1 like the order lines, so item n and order line n
        // describe the same sale. Price differences are later expected under these numbers.
        for (int i = 0; i < int(o.lines.size()); ++i)
            company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, "
                           "ITEMNO, PMCODE, DESCRIPTION, BUYAMT, YEARID) VALUES (?, ?, ?, ?, ?, "
                           "?, 'Sold', ?, ?)",
                           {tranId, folder, QDate(2026, 5, 2), Customer, i + 1,
                            o.lines[size_t(i)].product, m(o.lines[size_t(i)].amount).toVariant(),
                            yearId});
    }

    // The folder's open orders picked into a bill, typed as the window gathers it.
    SupplierBillRecord pick(const QString &folder, BillKind kind = BillKind::Invoice,
                            const std::function<void(SupplierBillModel &)> &edit = {}) {
        // The model is kept in the fixture so a test can change it afterwards and gather a second
        // record. A new pick replaces it, while records already returned are separate values.
        bill = std::make_unique<SupplierBillModel>(BillSettings::read(company()));
        bill->kind = kind;
        bill->loadOrders(company(), pickOpenOrders(company(), "2026", Supplier, kind,
                                                   OrderSearch::Folder, {folder, "2026"}));
        if (edit) {
            edit(*bill);
            // An edit writes cells directly, so the totals have to be recalculated before they are
            // gathered.
            bill->CalCulateTotalPurchase();
        }
        return record(*bill, folder);
    }

    static SupplierBillRecord record(const SupplierBillModel &b, const QString &entry) {
        return test::supplierBillRecord(b, entry, Supplier, QStringLiteral("Sun Hotels"));
    }

    SavedSupplierBill save(const SupplierBillRecord &r) {
        return saveSupplierBill(company(), year, r, {1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))});
    }

    // Gives posted/bill/status: 0/0/GR is an open order, and 1/7/IR one taken by the bill with
    // TRANID 7. The order must exist, because the row is used without a test.
    QString orderState(const QString &yearId, qint64 tranId) {
        const auto r = company().row(
            QStringLiteral("SELECT POSTED, TRANID_PORDER, STATUS FROM QEL0008PO_%1 WHERE TRANID "
                           "= ?")
                .arg(yearId),
            {tranId});
        return QStringLiteral("%1/%2/%3")
            .arg(r->integer("POSTED"))
            .arg(r->integer("TRANID_PORDER"))
            .arg(r->text("STATUS"));
    }

    // Each line reads serial:account debit/credit. The account is a second sort key because lines
    // can share a serial, as 2:3 and 2:401 do in a credit bill.
    QStringList voucher(qint64 tranId) {
        QStringList out;
        for (const auto &r : company().rows("SELECT SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 "
                                            "WHERE TRANID = ? ORDER BY SLNO, NACCODE",
                                            {tranId}))
            out << QStringLiteral("%1:%2 %3/%4")
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("NACCODE"))
                       .arg(r.money("DRAMT").toString(2), r.money("CRAMT").toString(2));
        return out;
    }

    // Each item reads type amount/balance. A balance of 0.00 means settled in full;
    // -157.50/-157.50 is an invoice still owed.
    QStringList payables() {
        QStringList out;
        for (const auto &r : company().rows("SELECT VRTYPE, AMOUNT, BALANCE FROM TACP ORDER BY "
                                            "VRTYPE, BALANCE"))
            out << QStringLiteral("%1 %2/%3")
                       .arg(r.integer("VRTYPE"))
                       .arg(r.money("AMOUNT").toString(2), r.money("BALANCE").toString(2));
        return out;
    }

    // A supplier payment of `amount` allocated against voucher `voucherNo` of the kind.
    // Payment `paymentNo` of type `paymentType` (a bank payment 900 by default) allocated against
    // the bill.
    void allocatePayment(qint64 voucherNo, int kind = 12, qint64 paymentNo = 900,
                         int paymentType = 4) {
        // The item names the bill through AGAINST and AVRTYPE and has no balance of its own left.
        company().exec("INSERT INTO TACP (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, AGAINST, "
                       "BALANCE, YEARID, AVRTYPE, AYEARID) VALUES (?, 1, ?, ?, ?, 10, ?, 0, "
                       "'2026', ?, '2026')",
                       {QDate(2026, 6, 5), paymentNo, paymentType, Supplier, voucherNo, kind});
    }

    std::unique_ptr<SupplierBillModel> bill;
    core::RightHolder user;
    platform::ScriptedResponder messages;
};

TEST_F(SupplierBillStoreTest, EveryCheckRefusesInOrderAndWritesNothing) {
    folderOrder(101, "1001", {{Flight, "100"}});
    const SupplierBillRecord valid = pick("1001");
    ASSERT_EQ(valid.grandTotal, m("117.50"));
    // Net 100.00 and tax 17.50 against a grand total of 117.50 passes.
    EXPECT_FALSE(checkSupplierBill(company(), year, valid, user));

    // `change` breaks one or more rules in a copy of the valid bill; `focus` is the field named by
    // the refusal, empty when there is none.
    struct Case {
        const char *name;
        std::function<void(SupplierBillRecord &)> change;
        QString message;
        QString focus;
    };
    const std::vector<Case> cases = {
        {"nothing picked", [](auto &r) { r.orderId = " "; }, "", ""},
        {"bill number", [](auto &r) { r.billNo = "  "; }, "Invoice No should not be empty!",
         "TxtINVNO"},
        {"posting date", [](auto &r) { r.date.reset(); }, "Invoice date should not be empty!",
         "DtpDate"},
        {"bill date", [](auto &r) { r.billDate.reset(); }, "Invoice date should not be empty!",
         "DtpBDate"},
        {"outside the year", [](auto &r) { r.date = QDate(2027, 4, 1); },
         "Date should be within the Financial Year.", "DtpDate"},
        {"invoice amount", [](auto &r) { r.invoiceAmount.reset(); },
         "Invoice amount should not be empty!", "txtInvAmt"},
        {"typed total a cent short", [](auto &r) { r.typedTax = Money::parse("17.49"); },
         "Invoice amount should be equal to total amount!", "txtInvAmtA"},
        {"supplier name", [](auto &r) { r.supplierName.clear(); }, "Supplier should not be empty!",
         "txtSuppUCode"},
        {"supplier code", [](auto &r) { r.supplier = 0; }, "Invalid Supplier!", "txtSuppUCode"},
        {"no quantity", [](auto &r) { r.hasQuantity = false; },
         "Invalid entry!, Please select the item!", "txtFright"},
        {"unit", [](auto &r) { r.lines[0].unit.clear(); }, "Please Specify the Unit", ""},
        {"a later check waits for an earlier one",
         [](auto &r) {
             // Two broken rules at once show the order: the bill number is checked before the
             // supplier, so its message wins.
             r.billNo.clear();
             r.supplier = 0;
         },
         "Invoice No should not be empty!", "TxtINVNO"},
    };
    for (const Case &c : cases) {
        SupplierBillRecord r = valid;
        c.change(r);
        const auto refusal = checkSupplierBill(company(), year, r, user);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, c.message) << c.name;
        EXPECT_EQ(refusal->focus, c.focus) << c.name;
        // The save runs the checks itself, so a caller that skips checkSupplierBill still cannot
        // store one of these bills.
        EXPECT_THROW(save(r), SupplierBillRefused) << c.name;
    }

    // These checks read the company's current tables, not the record, so the same valid bill is
    // refused once the product loses its account. Each setting is put back before the next check,
    // or its refusal could hide the one being tested.
    company().exec("UPDATE QEL0004 SET PMPURAC = NULL WHERE PMCODE = ?", {Flight});
    const auto account = checkSupplierBill(company(), year, valid, user);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->message, QStringLiteral("Set Purchase A/c for Flight"));
    company().exec("UPDATE QEL0004 SET PMPURAC = ? WHERE PMCODE = ?", {Purchases, Flight});

    company().exec("UPDATE File SET GrniNANAME = ''");
    EXPECT_EQ(checkSupplierBill(company(), year, valid, user)->message,
              QStringLiteral("Please set GRNI A/C"));
    company().exec("UPDATE File SET GrniNANAME = 'Goods Received'");

    // A user without the bill's rights.
    EXPECT_EQ(checkSupplierBill(company(), year, valid, {system(), 99})->message,
              QStringLiteral("Permission Denied!"));

    EXPECT_EQ(count("QEL0008PU_2026"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("0/0/GR"));
    // The next TRANID is still 1: the refused saves used up no number, which would have left a
    // gap.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "TRANID"), 1);
}

TEST_F(SupplierBillStoreTest, ANewCreditBillTakesItsOrdersInTheirOwnYearsAndPostsAgainstGrni) {
    folderOrder(101, "1001", {{Flight, "100"}});
    folderOrder(55, "1001", {{Hotel, "40", "0"}}, "2025", "40");
    // Moves the series off its starting value, so that the bill is seen to take its number, 7,
    // from here.
    company().exec("UPDATE QEL0001 SET PURCHASEVRNO = 7 WHERE YEARID = '2026'");
    // The first unit row has LC1 filled and LC2 empty, which makes LC2 the slot to fill on both
    // rows, even though LC1 is still 0 on the BOX row.
    company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, LC1, LC2) VALUES (?, "
                   "'NOS', 1, 12, 0), (?, 'BOX', 10, 0, 0)",
                   {Flight, Flight});
    const SupplierBillRecord r = pick("1001");
    ASSERT_EQ(r.grandTotal, m("157.50"));
    EXPECT_FALSE(priceDifferenceFound(r));

    const SavedSupplierBill s = save(r);
    EXPECT_EQ(s.voucherNo, 7);
    const auto header = company().row("SELECT * FROM QEL0008PU_2026 WHERE TRANID = ?", {s.tranId});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->integer("VRTYPE"), 12);
    EXPECT_EQ(header->integer("BSLNO"), 7);
    EXPECT_EQ(header->text("Type"), QStringLiteral("Invoice"));
    EXPECT_EQ(count("QEL0009PU_2026", "TRANID = ?", {s.tranId}), 2);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("1/%1/IR").arg(s.tranId));
    EXPECT_EQ(orderState("2025", 55), QStringLiteral("1/%1/IR").arg(s.tranId));
    // Each order clears its own GRNI line: 40.00 + 100.00 + 17.50 tax equals the 157.50 credited
    // to the creditor account.
    EXPECT_EQ(voucher(s.tranId), (QStringList{"1:401 40.00/0.00", "2:3 0.00/157.50",
                                              "2:401 100.00/0.00", "3:601 17.50/0.00"}));
    EXPECT_EQ(payables(), QStringList{"12 -157.50/-157.50"});
    EXPECT_EQ(count("BillDetails", "TRANID = ? AND NETAMT = 157.5", {s.tranId}), 1);
    EXPECT_EQ(count("TAXTAB_2026", "VRNO = 'SUP-1' AND PARTYCODE = ?", {Supplier}), 1);
    EXPECT_EQ(count("Message", "FOLDERNO = '1001' AND ACTIONID = 8"), 2);
    // The first unit row's first empty cost slot takes the rate, on every unit row.
    EXPECT_EQ(count("QEL0004UNIT", "PMCODE = ? AND LC1 IN (0, 12) AND LC2 = 100", {Flight}), 2);
    test::expectBooksAgree(company(), year);

    // The same number from the same supplier again is refused before anything is drawn.
    folderOrder(102, "1002", {{Flight, "30"}});
    const auto again = checkSupplierBill(company(), year, pick("1002"), user);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message, QStringLiteral("Purchase bill already exists!"));
}

TEST_F(SupplierBillStoreTest, ACashBillSettlesAtOnceAndCanStillBeDeleted) {
    folderOrder(101, "1001", {{Flight, "100"}});
    SupplierBillRecord r = pick("1001");
    // Mode 0 pays on the spot: the credit goes to cash account 1 in place of creditors.
    r.mode = 0;
    const SavedSupplierBill s = save(r);
    EXPECT_EQ(voucher(s.tranId),
              (QStringList{"1:401 100.00/0.00", "2:1 0.00/117.50", "2:601 17.50/0.00"}));
    // Two items cancel out: the type 12 bill for -117.50 and a type 2 payment for 117.50, both
    // with nothing left open.
    EXPECT_EQ(payables(), (QStringList{"2 117.50/0.00", "12 -117.50/0.00"}));
    test::expectBooksAgree(company(), year);

    // Its own payment item is no allocation: it can be saved again, then deleted.
    SupplierBillRecord again = r;
    // Together with the two numbers from the first save, this marks the record as a change of the
    // stored bill, whose own bill number then does not count as a duplicate.
    again.loaded = true;
    again.tranId = s.tranId;
    again.voucherNo = s.voucherNo;
    EXPECT_FALSE(checkSupplierBill(company(), year, again, user));
    save(again);
    EXPECT_EQ(payables(), (QStringList{"2 117.50/0.00", "12 -117.50/0.00"}));
    EXPECT_FALSE(deleteRefusal(company(), year, BillKind::Invoice, s.voucherNo));
    deleteSupplierBill(company(), year, s.tranId, BillKind::Invoice);
    EXPECT_EQ(count("TACP"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 0);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("0/0/GR"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SupplierBillStoreTest, AReturnPostsTheMirrorImageInBothModes) {
    // The credit return is saved first and the cash return second, on orders 201 and 200 in
    // folders 2001 and 2000, so neither touches the other's order.
    for (int mode : {1, 0}) {
        const qint64 order = 200 + mode;
        const QString folder = QStringLiteral("200%1").arg(mode);
        folderOrder(order, folder, {{Flight, "-100"}}, "2026", "-100");
        SupplierBillRecord r = pick(folder, BillKind::PurchaseReturn);
        ASSERT_EQ(r.grandTotal, m("-117.50"));
        r.mode = mode;
        // The bill number must differ between the two, since a number already used by the same
        // supplier is refused.
        r.billNo = QStringLiteral("CN-%1").arg(mode);
        const SavedSupplierBill s = save(r);
        EXPECT_EQ(count("QEL0008PU_2026",
                        "TRANID = ? AND VRTYPE = 13 AND Type = 'Purchase "
                        "Return'",
                        {s.tranId}),
                  1);
        // The ordered net is credited to GRNI and the tax to input VAT, against a debit of 117.50
        // on creditors (3) or cash (1): the record's negative amounts become positive ones on the
        // opposite side.
        EXPECT_EQ(
            voucher(s.tranId),
            (QStringList{"1:401 0.00/100.00", QStringLiteral("2:%1 117.50/0.00").arg(mode ? 3 : 1),
                         "2:601 0.00/17.50"}));
        EXPECT_EQ(orderState("2026", order), QStringLiteral("1/%1/IR").arg(s.tranId));
    }
    // The items are sorted by type and then balance: the cash return's payment and its settled
    // item come before the credit return, which stays open at 117.50.
    EXPECT_EQ(payables(), (QStringList{"2 -117.50/0.00", "13 117.50/0.00", "13 117.50/117.50"}));
    test::expectBooksAgree(company(), year);
}

// An order line whose amount ends in half a cent, billed as ordered, at each rate, as a bill and as
// a return: its net, its VAT and the register's VAT are each rounded once, no price difference
// appears, and the voucher balances.
TEST_F(SupplierBillStoreTest, HalfCentOrderLinesAreBilledWithoutADifferenceAndBalance) {
    // Counts through both loops, so each combination gets its own order, folder and bill number.
    int n = 0;
    for (const test::HalfCentCase &c : test::halfCentCases)
        for (const BillKind kind : {BillKind::Invoice, BillKind::PurchaseReturn}) {
            const bool invoice = kind == BillKind::Invoice;
            const int sign = invoice ? 1 : -1;
            const auto signedText = [&](const char *amount) {
                return (invoice ? QString() : QStringLiteral("-")) + QLatin1String(amount);
            };
            // The bytes need a name of their own: the order lines hold plain pointers into them,
            // which must stay valid until folderOrder returns.
            const QByteArray amount = signedText(c.amount).toLatin1();
            const qint64 order = 300 + ++n;
            const QString folder = QString::number(order);
            folderOrder(order, folder, {{Flight, amount.constData(), c.rate}}, "2026",
                        amount.constData());
            SupplierBillRecord r = pick(folder, kind);
            r.billNo = QStringLiteral("HC-%1").arg(n);
            const std::string what =
                QStringLiteral("%1 at %2 %").arg(signedText(c.amount), c.rate).toStdString();
            // The total is the rounded net plus the rounded VAT, each with the kind's sign, and
            // not a rounding of their unrounded sum.
            EXPECT_EQ(r.grandTotal, (m(c.cent) + m(c.vatOfCent)) * sign) << what;
            EXPECT_FALSE(priceDifferenceFound(r)) << what;
            const SavedSupplierBill s = save(r);
            // Debits less credits of one account, with 0 when the voucher has no line for it,
            // because SUM over no rows is NULL.
            const auto moved = [&](qint64 account) {
                return Money::fromVariant(company().scalar(
                    "SELECT COALESCE(SUM(DRAMT - CRAMT), 0) FROM QEL0013_2026 WHERE TRANID = ? "
                    "AND NACCODE = ?",
                    {s.tranId, account}));
            };
            EXPECT_EQ(moved(Grni), m(c.cent) * sign) << what;
            EXPECT_EQ(moved(InputVat), m(c.vatOfCent) * sign) << what;
            // A cent lost between order and bill would land on the purchase account, so it must
            // stay at zero.
            EXPECT_EQ(moved(Purchases), Money()) << what;
            // The register's VAT is expected without a sign, for returns as well as bills.
            EXPECT_EQ(Money::fromVariant(company().scalar(
                          "SELECT SUM(TAX) FROM TAXTAB_2026 WHERE VRNO = ?", {r.billNo})),
                      m(c.vatOfCent))
                << what;
        }
    test::expectBooksAgree(company(), year);
}

TEST_F(SupplierBillStoreTest, PriceDifferencesFollowTheBillThroughResaveAndDelete) {
    folderOrder(101, "1001", {{Flight, "100"}, {Hotel, "50", "0"}});
    folderOrder(102, "1002", {{Flight, "20"}});
    // Folder 1002 is left without an invoice line, so its order has nothing to attach a price
    // difference to.
    company().exec("DELETE FROM InvoiceDetails WHERE FOLDERNO = '1002'");
    company().exec("INSERT INTO FolderMaster (FOLDERNO) VALUES ('1001')");
    // 104.00 plus 17.5 per cent is 122.20, against 117.50 for the ordered 100.00: a difference of
    // 4.70 with tax.
    auto dearer = [](SupplierBillModel &b) { b.GrdTrans.setGrd(1, ItemCol::Rate, "104.00"); };
    SupplierBillRecord r = pick("1001", BillKind::Invoice, dearer);
    const auto f2 = pickOpenOrders(company(), "2026", Supplier, BillKind::Invoice,
                                   OrderSearch::Folder, {"1002", "2026"});
    // The second folder's order is appended to the model left by pick, so the record has to be
    // gathered again to hold both.
    bill->appendOrder(company(), f2.front());
    r = record(*bill, "1001");
    // The check wants typed net plus typed tax to equal the grand total, so the tax is set to the
    // remainder.
    r.typedTax = r.grandTotal - r.typedNet;
    ASSERT_TRUE(priceDifferenceFound(r));
    r.postPriceDifferences = true;
    const SavedSupplierBill s = save(r);
    // The difference rows carry the year and voucher number at the end of their description, which
    // is how they are found here.
    const QString tag = QStringLiteral("%POD2026-%1").arg(s.voucherNo);
    // 122.20 billed against 117.50 ordered; the agreeing line gets its 0.00 row; 1002 has no
    // invoice line, so no row.
    QStringList rows;
    for (const auto &d : company().rows("SELECT FOLDERNO, ITEMNO, BUYAMT FROM InvoiceDetails "
                                        "WHERE DESCRIPTION LIKE ? ORDER BY FOLDERNO, ITEMNO",
                                        {tag}))
        rows << QStringLiteral("%1/%2 %3")
                    .arg(d.text("FOLDERNO"))
                    .arg(d.integer("ITEMNO"))
                    .arg(d.money("BUYAMT").toString(2));
    EXPECT_EQ(rows, (QStringList{"1001/1 4.70", "1001/2 0.00"}));
    test::expectBooksAgree(company(), year);

    // Saved again: the rows are replaced, not repeated; its orders end 'IR' again.
    auto stored = loadSupplierBill(company(), year, s.tranId, BillKind::Invoice);
    ASSERT_TRUE(stored);
    SupplierBillRecord again = r;
    again.loaded = true;
    again.tranId = s.tranId;
    again.voucherNo = s.voucherNo;
    save(again);
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION LIKE ?", {tag}), 2);
    EXPECT_EQ(count("BillDetails", "TRANID = ?", {s.tranId}), 1);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("1/%1/IR").arg(s.tranId));
    EXPECT_EQ(orderState("2026", 102), QStringLiteral("1/%1/IR").arg(s.tranId));
    test::expectBooksAgree(company(), year);

    deleteSupplierBill(company(), year, s.tranId, BillKind::Invoice);
    EXPECT_EQ(count("InvoiceDetails", "DESCRIPTION LIKE ?", {tag}), 0);
    // What remains are the two invoice lines seeded for folder 1001; the one for 1002 was removed
    // at the start.
    EXPECT_EQ(count("InvoiceDetails"), 2);
    test::expectBooksAgree(company(), year);
}

// A purchase bill and a BSP bill reconciled on one folder at the same moment, each writing a
// price difference among its invoice lines: both stand, one after the other on the folder's lock
// (or one is refused with the lifecycle's message), and the folder's summaries agree with its
// lines.
TEST_F(SupplierBillStoreTest, APurchaseBillAndABspBillOnOneFolderAtOnceBothStand) {
    TARVIK_REQUIRE_DATABASE();
    folderOrder(101, "1001", {{Flight, "100"}});
    company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES ('1001', 2)");
    // The BSP bill's settings, the folder's ticket invoice line and its BSP ticket.
    addAccount(701, 10, QStringLiteral("701"), QStringLiteral("BSP Expense"));
    addAccount(702, 9, QStringLiteral("702"), QStringLiteral("BSP Income"));
    company().exec("UPDATE File SET PRTYCODE = ?, PRTYNAME = 'Sun Hotels', NACCODE = 701, "
                   "BSPINACCODE = 702",
                   {Supplier});
    company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
                   "PMCODE, DESCRIPTION, YEARID) VALUES (77, '1001', '2026-05-01', ?, 9, 1, "
                   "'Ticket', '2026')",
                   {Customer});
    company().exec("INSERT INTO QBSP200 (FOLDER, PASSNAME, TKTDTE, TKTNO, PO, PAYB, TYPE, IATANO, "
                   "PRTYCODE, Status, TTYPE) VALUES ('1001', 'Ann Lee', '2026-06-05', '101', 100, "
                   "100, 'TKT', '9123', ?, 'GR', 'TKT')",
                   {Supplier});
    SupplierBillRecord purchase = pick("1001", BillKind::Invoice, [](SupplierBillModel &b) {
        b.GrdTrans.setGrd(1, ItemCol::Rate, "104.00");
    });
    purchase.typedTax = purchase.grandTotal - purchase.typedNet;
    purchase.postPriceDifferences = true;
    const QDate from(2026, 6, 1), to(2026, 6, 30);
    auto lines = SelectCardReconciliation(company(), from, to).lines;
    ASSERT_EQ(lines.size(), 1u);
    lines[0].mark = QStringLiteral("H");
    // The ticket carries 100 and is billed at 110, so the BSP bill has a price difference of its
    // own to write to the folder.
    lines[0].payable = m("110");
    const BspBillInput bsp = test::bspBillInput(QStringLiteral("12"), lines, from, to);

    // All saving goes through `on`, the clerk's own connection. The inputs were gathered
    // beforehand, so the two saves are what runs at the same time.
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        if (clerk == 0) {
            saveSupplierBill(on, year, purchase, {1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))});
            return;
        }
        // BspBill::Save reports a refusal in its result, while saveSupplierBill throws. Turning
        // the result into a UserError lets twoClerks count both kinds alike.
        const BspOutcome o = BspBill::Save(on, year, bsp, 1);
        if (!o.done)
            throw platform::UserError(o.messages.empty() ? QString() : o.messages.front().text);
    });
    if (outcome.saved() < 2)
        EXPECT_EQ(outcome.refusal(), core::ConcurrentSaveError().message());
    // Each stored bill leaves one difference row, so the row count must equal the number of saves
    // that went through.
    EXPECT_EQ(count("InvoiceDetails", "FOLDERNO = '1001' AND DESCRIPTION LIKE 'Price difference%'"),
              outcome.saved());
    test::expectBooksAgree(company(), year);
}

// By a bank payment, or by a cash payment numbered as the bill, whose item is keyed as a cash
// bill's own settling payment would be.
class AllocatedSupplierBillTest : public SupplierBillStoreTest,
                                  public testing::WithParamInterface<int> {};

TEST_P(AllocatedSupplierBillTest, AnAllocatedBillCanNeitherBeSavedAgainNorDeleted) {
    folderOrder(101, "1001", {{Flight, "100"}});
    const SupplierBillRecord r = pick("1001");
    const SavedSupplierBill s = save(r);
    const int paymentType = GetParam();
    // With type 2 the payment takes the bill's own voucher number. The bill was saved on credit,
    // so that item is a real allocation and must block the change, unlike the payment a cash bill
    // writes for itself.
    allocatePayment(s.voucherNo, 12, paymentType == 4 ? 900 : s.voucherNo, paymentType);
    SupplierBillRecord again = r;
    again.loaded = true;
    again.tranId = s.tranId;
    again.voucherNo = s.voucherNo;
    EXPECT_EQ(checkSupplierBill(company(), year, again, user)->message,
              QStringLiteral("You can't Edit this invoice. Invoice already Allocated."));
    EXPECT_EQ(deleteRefusal(company(), year, BillKind::Invoice, s.voucherNo),
              QStringLiteral("Can not Delete. Invoice already paid."));
    EXPECT_THROW(deleteSupplierBill(company(), year, s.tranId, BillKind::Invoice),
                 SupplierBillRefused);
    EXPECT_EQ(count("QEL0008PU_2026"), 1);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("1/%1/IR").arg(s.tranId));
    // The payment was written to TACP without a voucher, so it has to go before the books are
    // compared.
    company().exec("DELETE FROM TACP WHERE VRTYPE = ?", {paymentType});
    test::expectBooksAgree(company(), year);
}

INSTANTIATE_TEST_SUITE_P(BankOrCash, AllocatedSupplierBillTest, testing::Values(4, 2));

TEST_F(SupplierBillStoreTest, DeleteGivesEveryYearsOrdersBackAndKeepsOtherSuppliersVat) {
    folderOrder(101, "1001", {{Flight, "100"}});
    folderOrder(55, "1001", {{Hotel, "40", "0"}}, "2025", "40");
    const SavedSupplierBill s = save(pick("1001"));
    // Another supplier's bill of the same number keeps its VAT lines.
    company().exec("INSERT INTO TAXTAB_2026 (TDATE, VRTYPE, VRNO, SLNO, PARTYCODE, AMOUNT, TAX) "
                   "VALUES (?, 12, 'SUP-1', 1, ?, 10, 1.75)",
                   {QDate(2026, 6, 2), OtherSupplier});
    deleteSupplierBill(company(), year, s.tranId, BillKind::Invoice);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("0/0/GR"));
    EXPECT_EQ(orderState("2025", 55), QStringLiteral("0/0/GR"));
    for (const char *t : {"QEL0008PU_2026", "QEL0009PU_2026", "QEL0089PU_2026", "QEL0013_2026",
                          "QEL0023_2026", "TACP", "BillDetails"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(count("TAXTAB_2026"), 1);
    // The VAT line was put in by hand without a bill behind it, so it goes before the books are
    // compared.
    company().exec("DELETE FROM TAXTAB_2026");
    test::expectBooksAgree(company(), year);
}

TEST_F(SupplierBillStoreTest, AFailureAfterTheLinesLeavesNothingOfTheSaveNorItsNumbers) {
    folderOrder(101, "1001", {{Flight, "100"}});
    const SupplierBillRecord r = pick("1001");
    // Dropping the table makes the save fail at its BillDetails step and not in a check
    // beforehand. Rows, order state and number series must then all be back where they were, which
    // needs the whole save to be one transaction.
    company().exec("DROP TABLE BillDetails");
    EXPECT_ANY_THROW(save(r));
    for (const char *t : {"QEL0008PU_2026", "QEL0009PU_2026", "QEL0013_2026", "QEL0023_2026",
                          "TACP", "TAXTAB_2026", "Message"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("0/0/GR"));
    EXPECT_EQ(core::PeekNextNumber(company(), year, "TRANID"), 1);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "PURCHASEVRNO"), 1);
}

TEST_F(SupplierBillStoreTest, ABillRefusedUnderItsLockLeavesItsSeriesWhereTheyWere) {
    folderOrder(101, "1001", {{Flight, "100"}});
    folderOrder(102, "1002", {{Flight, "-100"}}, "2026", "-100");
    // Each entry names the series that a save draws from and the save to run. Bills and returns
    // number their vouchers from different series but share TRANID and BATCHNOINV.
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year,
        {{"supplier bill",
          {"PURCHASEVRNO", "TRANID", "BATCHNOINV"},
          [&](const platform::Db &on) {
              return saveSupplierBill(on, year, pick("1001"),
                                      {1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))})
                  .voucherNo;
          }},
         {"supplier return", {"PURCHASERENO", "TRANID", "BATCHNOINV"}, [&](const platform::Db &on) {
              return saveSupplierBill(on, year, pick("1002", BillKind::PurchaseReturn),
                                      {1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))})
                  .voucherNo;
          }}});
}

TEST_F(SupplierBillStoreTest, ALoadPairsEachLineWithItsOwnOrderLineAndSpreadsTheDescription) {
    // Both lines have the same product, so a load that paired by product alone could give both the
    // first order line. The amounts 100 and 60 tell them apart.
    folderOrder(101, "1001", {{Flight, "100"}, {Flight, "60"}});
    SupplierBillRecord r = pick("1001");
    // 30 letters, a blank, 43 letters and a blank make the 75 characters that come back; the load
    // cuts them at fixed positions, with the third part overlapping the second.
    r.desc1 = QString(30, u'a');
    r.desc2 = QString(43, u'b');
    const SavedSupplierBill s = save(r);

    EXPECT_FALSE(loadSupplierBill(company(), year, s.tranId, BillKind::PurchaseReturn));
    const auto stored = loadSupplierBill(company(), year, s.tranId, BillKind::Invoice);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->record.lines.size(), 2u);
    EXPECT_EQ(stored->record.lines[0].link.orderLine, 1);
    EXPECT_EQ(stored->record.lines[1].link.orderLine, 2);
    EXPECT_EQ(stored->record.lines[1].link.orderNet, m("60"));
    EXPECT_EQ(stored->record.lines[1].link.folderNo, QStringLiteral("1001"));
    // 75 characters: 1-30, 31-75 and 61-75.
    EXPECT_EQ(stored->desc1, QString(30, u'a'));
    EXPECT_EQ(stored->desc2, u' ' + QString(43, u'b') + u' ');
    EXPECT_EQ(stored->desc3, QString(14, u'b') + u' ');
    EXPECT_EQ(stored->purchaseAccount.has_value(), false);

    // Into the window's model again, the bill rebuilds the same account grid.
    SupplierBillModel again(BillSettings::read(company()));
    // This model is new and has no picked orders, so its link to order 101 can come only from the
    // stored lines.
    loadStoredBill(again, company(), *stored);
    EXPECT_EQ(again.totals().grand, r.grandTotal);
    EXPECT_EQ(again.link(2).orderTranId, 101);
}

} // namespace

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

TEST_F(SupplierBillStoreTest, TwoClerksSavingOneSuppliersBillNumberAtOnceStoreItOnce) {
    folderOrder(101, "1001", {{Flight, "100"}});
    folderOrder(102, "1002", {{Flight, "30"}});
    // Both records carry the number SUP-1 and are gathered before either save, so each would pass
    // its check alone.
    const SupplierBillRecord bills[] = {pick("1001"), pick("1002")};
    const SupplierBillSaver saver{1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))};
    const test::ClerkTally t =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            saveSupplierBill(on, year, bills[clerk], saver);
        });
    EXPECT_EQ(t.saved, 1);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    // Refusals are counted by message. The clerk who comes second must get the ordinary duplicate
    // message and not end up among the faults.
    EXPECT_EQ(t.refused.count("Purchase bill already exists!"), 1u);
    EXPECT_EQ(count("QEL0008PU_2026", "BNO = 'SUP-1'"), 1);
    EXPECT_EQ(count("BillDetails"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(SupplierBillStoreTest, TwoClerksChangingAndDeletingOneBillAtOnceLeaveItWholeOrGone) {
    folderOrder(101, "1001", {{Flight, "100"}});
    SupplierBillRecord r = pick("1001");
    const SavedSupplierBill s = save(r);
    r.loaded = true;
    r.tranId = s.tranId;
    r.voucherNo = s.voucherNo;
    SupplierBillRecord cash = r;
    cash.mode = 0;
    // One clerk keeps the bill on credit and the other turns it into a cash bill, so a save may
    // have to undo the other's settlement.
    const SupplierBillRecord changes[] = {r, cash};
    const SupplierBillSaver saver{1, QDateTime(QDate(2026, 6, 1), QTime(9, 0))};
    const test::ClerkTally changed =
        test::twoClerks(db(), 10, [&](const platform::Db &on, int clerk, int) {
            saveSupplierBill(on, year, changes[clerk], saver);
        });
    // Ten rounds for two clerks make 20 saves. All must succeed: a change made by the other clerk
    // in the meantime is no reason to refuse this one.
    EXPECT_EQ(changed.saved, 20);
    EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
    EXPECT_EQ(count("QEL0008PU_2026"), 1);
    EXPECT_EQ(count("BillDetails"), 1);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("1/%1/IR").arg(s.tranId));
    test::expectBooksAgree(company(), year);

    const test::ClerkTally raced =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            if (clerk == 0)
                deleteSupplierBill(on, year, s.tranId, BillKind::Invoice);
            else
                saveSupplierBill(on, year, r, saver);
        });
    EXPECT_TRUE(raced.faults.empty());
    // If the save comes first, both succeed and the delete removes the result; if the delete comes
    // first, the save finds no bill to change and is refused.
    EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1);
    // Either way the bill is gone. The counts are added up, so a single row left in any of these
    // tables fails the check.
    EXPECT_EQ(count("QEL0008PU_2026") + count("QEL0009PU_2026") + count("TACP") +
                  count("BillDetails") + count("QEL0013_2026"),
              0);
    EXPECT_EQ(orderState("2026", 101), QStringLiteral("0/0/GR"));
    test::expectBooksAgree(company(), year);
}

} // namespace
