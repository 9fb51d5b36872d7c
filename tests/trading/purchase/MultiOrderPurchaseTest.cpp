/*
 * Drives the window that turns a supplier's open purchase orders into one invoice, checking both
 * the window's fields and the rows left in the company database. A typical test writes orders with
 * order(), opens a window through chosen(), which puts their lines on the grid, then saves,
 * deletes or reloads and reads the outcome back with marks(), voucher() and similar helpers. Grid
 * rows and the window's per-line arrays share one index, and lines start at 1. The first invoice a
 * test saves gets transaction id 502 and number 55, on which later expectations rest. Prompts are
 * answered by responder, so an answer must be set before the click that asks.
 */
#include "PurchaseFixture.h"
#include "trading/purchase/MultiOrderPurchaseWindow.h"
#include "trading/purchase/PurchaseDocuments.h"

using namespace tarvik;
using namespace tarvik::trading::purchase;
using platform::Money;

namespace {

// The status bar as the rights messages read it.
struct PanelShell : core::MainWindowPort {
    void setMainCaption(const QString &) override {}
    void setToolbarEnabled(bool) override {}
    void setCompanyMenusEnabled(bool) override {}
    // Texts are kept by panel number, and QMap::value gives an empty string for a panel that was
    // not set.
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    QString panelText(int panel) const override { return panels.value(panel); }
    QWidget *widget() override { return nullptr; }
    QMap<int, QString> panels;
};

// One line for order(). Quantity and rate stay text so that they are bound into the SQL as
// written; they become numbers just to work out the line's amount.
struct OrderItem {
    qint64 product;
    const char *unit, *qty, *rate;
};

// Supplier 30's orders on the fixture's products; the working date is 20/May/2026. Product 9
// carries VAT code 1 at 0 %, so its lines' totals equal their order amounts.
class MultiOrderPurchaseTest : public test::PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        // A skip raised in the base SetUp ends that function alone, so the rest of this one has to
        // be left by hand; it would otherwise run statements on a company that was not set up.
        if (IsSkipped())
            return;
        // VAT code 1 books purchases on account 51 and its tax on account 26, the accounts the
        // voucher expectations name.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, PURchNAME, "
                       "TAXACCCODE_PUR, TAXACNAME_PUR) VALUES (1, 'Zero', 0, 51, 'Purchases', 26, "
                       "'Input VAT')");
        product(9, {{"NOS", "1"}});
        company().exec("UPDATE QEL0004 SET TAXNO = 1, TAXRATE = 0 WHERE PMCODE = 9");
        // Adding, editing and deleting are all allowed at the start; the rights test lowers single
        // flags from here.
        core::rt().vvADD_D = core::rt().vvEDIT_D = core::rt().vvDEL_D = 1;
        // The word in panel 4 ends up in the refusal text "Your Permission To Create New Supplier
        // Is Denied".
        shell.panels[4] = QStringLiteral("Supplier");
        core::rt().mainWindow = &shell;
    }

    // Writes an order header and its lines straight into the tables, bypassing the windows. The
    // defaults describe an order that the supplier choice accepts: supplier 30 and status GR. A
    // test passes another supplier, status, date or posted state to make an order that must be
    // left out.
    void order(qint64 tranId, const char *number, const QDate &date, const char *folder,
               const QVariant &posted, std::initializer_list<OrderItem> items, qint64 supplier = 30,
               const char *status = "GR") {
        // The freight is the last digit of the transaction id, so order 601 brings 1 and order 600
        // brings 0. The reference is the id as text, which lets a test see which order filled
        // txtRef.
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, PRTYCODE, "
                           "PRTYNAME, MODE, FRIGHTPUR, INVAMTPUR, INVTYPE, FOLDERNO, "
                           "POSTED, TRANID_PORDER, STATUS) VALUES (?, 15, ?, ?, ?, ?, "
                           "'Paper Mill', '1', ?, 0, 1, ?, ?, 0, ?)")
                .arg(table("QEL0008PO_")),
            {tranId, QString::number(tranId), number, platform::dates::toVariant(date), supplier,
             tranId % 10, folder, posted, status});
        int slno = 0;
        for (const OrderItem &i : items) {
            // The line's amount is quantity times rate before VAT: 2 at 150 gives 300. This is the
            // order amount that invoice lines are later compared with.
            const Money amount = Money::fromDouble(QString::fromLatin1(i.qty).toDouble() *
                                                   QString::fromLatin1(i.rate).toDouble());
            // Product 9 goes in with code 1 at 0 %, every other product with code 2 at 17.5 %.
            const qint64 taxNo = i.product == 9 ? 1 : 2;
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                          "RATE, AMT, SLNO, TAXNO, TAXPER) VALUES (?, 15, ?, ?, ?, "
                                          "?, ?, ?, ?, ?)")
                               .arg(table("QEL0009PO_")),
                           {tranId, i.product, i.unit, i.qty, i.rate, amount.toVariant(), ++slno,
                            taxNo, taxNo == 1 ? "0" : "17.5"});
        }
    }
    // The folder's travel invoice line of a product, beside which price differences are booked.
    void folderLine(const char *folder, qint64 product) {
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, "
                       "ITEMNO, PMCODE, DESCRIPTION, TYPEOFINV, MODE, YEARID) VALUES (900, ?, "
                       "'2026-05-02', 30, 1, ?, 'Hotel', 1, 1, '2026')",
                       {folder, product});
    }

    std::unique_ptr<MultiOrderPurchaseWindow> multi() {
        PurchaseContext c{company(), system(), year, QDate(2026, 5, 20)};
        PurchaseWindowPorts ports;
        // Each right asked for is recorded before it is answered, so a refused right can still be
        // checked through asked. The lambda holds the fixture's this pointer, which is good for as
        // long as the windows are locals of the test body.
        ports.checkRight = [this](const QString &id) {
            asked << id;
            return !denied.contains(id);
        };
        auto w = std::make_unique<MultiOrderPurchaseWindow>(c, ports);
        w->setText("txtmVrType", "12");
        return w;
    }
    // The window after the supplier is chosen over May.
    std::unique_ptr<MultiOrderPurchaseWindow> chosen(const char *bill = "MB-1") {
        // The bill number and date range go in before the supplier, so the range is in place when
        // the orders are fetched. Setting the fields is enough to fill the grid; no Enter handler
        // is called here.
        auto w = multi();
        w->setText("TxtINVNO", bill);
        w->setText("DateFrom", "01/May/2026");
        w->setText("DateTo", "20/May/2026");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        return w;
    }
    static QStringList codes(const PurchaseWindow &w) {
        QStringList list;
        // Stops at the first row without a product code, so the result also shows that the lines
        // stand together from row 1 without a gap.
        for (int row = 1; row < w.GrdTrans.Rows() && !w.GrdTrans.Grd(row, col::Code).isEmpty();
             ++row)
            list << w.GrdTrans.Grd(row, col::Code);
        return list;
    }
    // Gives each order as id:posted:invoice in id order. "600:1:502" is order 600 taken by invoice
    // 502, and "600:0:0" is an open one.
    QString marks() {
        QStringList list;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT TRANID, POSTED, TRANID_PORDER FROM %1 ORDER BY TRANID")
                     .arg(table("QEL0008PO_"))))
            list << QStringLiteral("%1:%2:%3")
                        .arg(r.integer(QStringLiteral("TRANID")))
                        .arg(r.integer(QStringLiteral("POSTED")))
                        .arg(r.integer(QStringLiteral("TRANID_PORDER")));
        return list.join(u' ');
    }
    // Filtering on the description keeps out the 'Hotel' lines that folderLine() writes. Each
    // entry reads folder:description:BUYAMT/COMMAMT.
    QStringList priceDifferenceRows() {
        QStringList list;
        for (const auto &r : company().rows(QStringLiteral(
                 "SELECT FOLDERNO, DESCRIPTION, BUYAMT, COMMAMT FROM InvoiceDetails WHERE "
                 "DESCRIPTION LIKE 'Price difference%' ORDER BY FOLDERNO, DESCRIPTION")))
            list << QStringLiteral("%1:%2:%3/%4")
                        .arg(r.text(QStringLiteral("FOLDERNO")),
                             r.text(QStringLiteral("DESCRIPTION")),
                             r.money(QStringLiteral("BUYAMT")).toPlainText(),
                             r.money(QStringLiteral("COMMAMT")).toPlainText());
        return list;
    }

    PanelShell shell;
    QStringList denied;
};

TEST_F(MultiOrderPurchaseTest, SupplierChoiceTakesTheOpenOrdersOfTheRangeLineByLine) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{7, "NOS", "10", "6"}});
    // This order sits exactly on DateTo and has a null POSTED; both must still count as inside the
    // range and open.
    order(601, "PO-2", QDate(2026, 5, 20), "F2", QVariant(),
          {{8, "Packet", "2", "150"}, {7, "NOS", "5", "6"}});
    order(602, "PO-3", QDate(2026, 5, 4), "F2", 1, {{7, "NOS", "1", "1"}});  // already invoiced
    order(603, "PO-4", QDate(2026, 5, 21), "F2", 0, {{7, "NOS", "1", "1"}}); // after DateTo
    order(604, "PO-5", QDate(2026, 5, 5), "F2", 0, {{7, "NOS", "1", "1"}}, 30, "D");
    order(605, "PO-6", QDate(2026, 5, 5), "F2", 0, {{7, "NOS", "1", "1"}}, 31);
    auto w = chosen();

    EXPECT_EQ(codes(*w), QStringList({"7", "8", "7"}));
    // The leading 0 fills index 0, so that index 1 belongs to grid row 1. Order 601 appears twice
    // because it has two lines, while orderNumbers names it once.
    EXPECT_EQ(*w->LineOrderTranId, (std::vector<qint64>{0, 600, 601, 601}));
    EXPECT_EQ(w->LineFolderNo->at(1), QStringLiteral("F1"));
    EXPECT_EQ(w->LineOrderAmount->at(2), Money::fromWhole(300));
    EXPECT_EQ(w->orderNumbers, QStringList({"PO-1", "PO-2"}));
    EXPECT_EQ(w->text("txtRef"), QStringLiteral("601"));
    // Orders 600 and 601 carry freight 0 and 1. The freight stays out of the invoice amount: 390
    // plus 68.25 of VAT is 458.25.
    EXPECT_EQ(w->text("txtFright"), QStringLiteral("1.00"));
    // 60 + 300 + 30 with 17.5 % VAT.
    EXPECT_EQ(w->text("txtInvAmt"), QStringLiteral("458.25"));
    // Three lines fill rows 1 to 3, so the next free row is 4.
    EXPECT_EQ(w->NextLineRow, 4);
    EXPECT_FALSE(w->IsNewEntry);

    // Enter in DateTo after widening the range takes the later order too, replacing the grid.
    w->setText("DateTo", "21/May/2026");
    w->DateTo_Enter();
    // The two earlier orders are fetched again along with PO-4. Four codes rather than seven show
    // that the old lines were replaced and not added to.
    EXPECT_EQ(w->orderNumbers, QStringList({"PO-1", "PO-2", "PO-4"}));
    EXPECT_EQ(codes(*w).size(), 4);

    // Clearing puts both dates back to the working date and empties the optional per-line array
    // altogether, so code that runs after it must test for a value before indexing.
    w->ClearPurchaseForm();
    EXPECT_EQ(w->text("DateFrom"), QStringLiteral("20/May/2026"));
    EXPECT_EQ(w->text("DateTo"), QStringLiteral("20/May/2026"));
    EXPECT_TRUE(codes(*w).isEmpty());
    EXPECT_TRUE(w->orderNumbers.isEmpty());
    EXPECT_FALSE(w->LineOrderTranId.has_value());
}

TEST_F(MultiOrderPurchaseTest, OrdersArePostedUnlessTakenWhateverElsePostedHolds) {
    TARVIK_REQUIRE_DATABASE();
    // The value 1 alone means taken. The null matters because in SQL a comparison with null is not
    // true: a plain "POSTED <> 1" would lose order P611.
    const QVariant states[] = {0, QVariant(), 2, 3, 1};
    qint64 tranId = 610;
    for (const QVariant &posted : states) {
        // The named QByteArray keeps the bytes alive for the constData() pointer handed to
        // order().
        const QByteArray number = QStringLiteral("P%1").arg(tranId).toLatin1();
        order(tranId++, number.constData(), QDate(2026, 5, 10), "F1", posted,
              {{9, "NOS", "1", "10"}});
    }
    auto w = chosen();
    EXPECT_EQ(w->orderNumbers, QStringList({"P610", "P611", "P612", "P613"}));
}

TEST_F(MultiOrderPurchaseTest, SavingMarksTheOrdersOfItsLinesAndDeletingFreesThem) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{9, "NOS", "1", "100"}});
    order(601, "PO-2", QDate(2026, 5, 4), "F2", 0, {{9, "NOS", "2", "50"}});
    order(602, "PO-3", QDate(2026, 5, 5), "F2", 0, {{9, "NOS", "1", "40"}});
    order(603, "PO-4", QDate(2026, 5, 6), "F2", 0, {{9, "NOS", "1", "1"}}, 31);
    auto w = chosen();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(asked.last(), QStringLiteral("08.04.02"));
    // Order 603 belongs to supplier 31 and stays open, which shows that marking follows the orders
    // behind the lines.
    EXPECT_EQ(marks(), QStringLiteral("600:1:502 601:1:502 602:1:502 603:0:0"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT NETAMT, INVAMTPUR, BSLNO FROM %1").arg(table("QEL0008PU_"))),
        QStringLiteral("240/240/55"));
    // The lines come to 100 + 2 * 50 + 40 = 240, booked on account 51 against account 3. There is
    // no VAT row, since product 9 is at 0 %.
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:240/0", "2:3:16:0/240"}));
    test::expectBooksAgree(company(), year);

    // Changed and saved again, the invoice keeps its orders.
    auto again = multi();
    // Setting the id loads the saved invoice. Its orders already have POSTED 1 at this point, so
    // the second save has to accept orders held by invoice 502 itself while still refusing those
    // held by another.
    again->setText("TranID", "502");
    EXPECT_EQ(again->text("TranFind"), QStringLiteral("T"));
    ASSERT_TRUE(again->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(marks(), QStringLiteral("600:1:502 601:1:502 602:1:502 603:0:0"));
    test::expectBooksAgree(company(), year);

    auto gone = multi();
    gone->setText("TranID", "502");
    // Answers Yes to whatever the delete asks.
    responder.setDefault(platform::Answer::Yes);
    ASSERT_TRUE(gone->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(asked.last(), QStringLiteral("08.04.01"));
    EXPECT_EQ(marks(), QStringLiteral("600:0:0 601:0:0 602:0:0 603:0:0"));
    EXPECT_EQ(rowsOf("QEL0008PU_"), 0);
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, RemovingALineLeavesItsOrderOpen) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{9, "NOS", "1", "100"}});
    order(601, "PO-2", QDate(2026, 5, 4), "F1", 0, {{9, "NOS", "1", "50"}});
    order(602, "PO-3", QDate(2026, 5, 5), "F1", 0, {{9, "NOS", "1", "40"}});
    auto w = chosen();
    w->GrdTrans.GoRow(2);
    // The answer is queued first because the key press below asks its question before it returns.
    responder.queue(platform::Answer::Yes); // "Do you want to Delete the Current Row"
    w->GrdTrans.gridKey(Qt::Key_Delete);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Do you want to Delete the Current Row"));
    // The per-line array moves up with the grid: row 2 held order 601 and now holds 602. If the
    // two went out of step, the save would mark 601 as invoiced and leave 602 open.
    EXPECT_EQ(w->LineOrderTranId->at(1), 600);
    EXPECT_EQ(w->LineOrderTranId->at(2), 602);
    EXPECT_EQ(w->orderNumbers, QStringList({"PO-1", "PO-3"}));
    EXPECT_EQ(w->text("lblGtTotal"), QStringLiteral("140.00"));
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(marks(), QStringLiteral("600:1:502 601:0:0 602:1:502"));
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, AnOrderTakenMeanwhileRefusesTheSave) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{9, "NOS", "1", "100"}});
    auto w = chosen();
    // The window still shows the order as open while the table now gives it to invoice 77. The
    // save must therefore look at the table again instead of relying on what was loaded.
    company().exec(
        QStringLiteral("UPDATE %1 SET POSTED = 1, TRANID_PORDER = 77").arg(table("QEL0008PO_")));
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(responder.lastText(), QStringLiteral("Already Posted!"));
    EXPECT_EQ(rowsOf("QEL0008PU_"), 0);
    // The refusal leaves the other invoice's mark as it was.
    EXPECT_EQ(marks(), QStringLiteral("600:1:77"));
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, RightsAndUserFlagsRefuseBeforeAnythingIsWritten) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{9, "NOS", "1", "100"}});
    core::rt().vvADD_D = 1;
    // With the user flag up, the refusal can come just from the right 08.04.02. Further down the
    // right is granted and the flag lowered, so each check is seen to refuse by itself.
    denied << QStringLiteral("08.04.02");
    auto w = chosen();
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(asked.last(), QStringLiteral("08.04.02"));

    denied.clear();
    core::rt().vvADD_D = 0;
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(responder.lastText(),
              QStringLiteral("Your Permission To Create New Supplier Is Denied"));
    EXPECT_EQ(rowsOf("QEL0008PU_"), 0);
    EXPECT_EQ(marks(), QStringLiteral("600:0:0"));

    core::rt().vvADD_D = 1;
    // The same window saves after two refusals, so a refused save must leave its lines and fields
    // intact.
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    auto shown = multi();
    shown->setText("TranID", "502");
    // The flag is lowered after the invoice is loaded, so the refusal comes from the delete and
    // not from the loading.
    core::rt().vvDEL_D = 0;
    EXPECT_FALSE(shown->CmdDelete_Click());
    EXPECT_EQ(responder.lastText(),
              QStringLiteral("Your Permission To Delete Particular Purchase Details Is Denied"));
    EXPECT_EQ(rowsOf("QEL0008PU_"), 1);
    test::expectBooksAgree(company(), year);
}

// Lines 1 and 2 of 100.00 of product 7 (17.5 %) and line 3 of 50.00 of product 9 (0 %), both
// bought on account 51: two rows of that account, then the VAT row.
TEST_F(MultiOrderPurchaseTest, TypedInvoiceAmountIsKeptWhileTheLinesTotalIsPosted) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "", 0,
          {{7, "NOS", "1", "100"}, {7, "NOS", "1", "100"}, {9, "NOS", "1", "50"}});
    auto w = chosen();
    QStringList grid;
    for (int row = 1; row <= 3; ++row)
        grid << w->GrdAdd.text(row, 0) + u':' + w->GrdAdd.text(row, 3);
    // Rows are grouped by account and VAT rate together: the two 17.5 % lines merge into 200.00,
    // while the 0 % line keeps its own row on the same account. The VAT is 17.5 % of 200.00, which
    // is 35.00, and the three rows add up to 285.00.
    EXPECT_EQ(grid, QStringList({"51:200.00", "51:50.00", "26:35.00"}));
    EXPECT_EQ(w->text("lblGtTotal"), QStringLiteral("285.00"));

    // Typed after the orders are on the grid, because choosing the supplier writes the computed
    // total into this field.
    w->setText("txtInvAmt", "999.00");
    w->cmMode = 1;
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(responder.texts().join(u'|').contains(QStringLiteral("999.00")));
    // The typed 999 is stored in INVAMTPUR alone; the net and open amounts follow the lines' 285.
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT NETAMT, INVAMTPUR, PRECURING FROM %1").arg(table("QEL0008PU_"))),
        QStringLiteral("285/999/285"));
    // Rows of account 51 and the VAT row number 1, 2 and 3 as in the grid, and account 3's row has
    // number 2 as well, so that number does not identify a voucher row. The first sides 200 + 50 +
    // 35 balance the 285.
    EXPECT_EQ(voucher(12, 55),
              QStringList({"1:51:13:200/0", "2:3:16:0/285", "2:51:13:50/0", "3:26:15:35/0"}));
    EXPECT_EQ(items(), QStringList({"12:55:-285:-285:55:12:MB-1"}));
    EXPECT_EQ(value("SELECT NETAMT, SRECURING FROM BillDetails WHERE TRANID = 502"),
              QStringLiteral("285/285"));
    // Three lines give two rows, as many as the invoice has VAT rates.
    EXPECT_EQ(rowsOf("TAXTAB_"), 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, PriceDifferencesGoIntoEachLinesOwnFolderAndLeaveWithTheInvoice) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "1001", 0, {{9, "NOS", "1", "100"}});
    order(601, "PO-2", QDate(2026, 5, 4), "1002", 0,
          {{9, "NOS", "1", "50"}, {8, "NOS", "1", "10"}});
    folderLine("1001", 9);
    folderLine("1002", 9);
    auto w = chosen();
    // The supplier bills 110.00 and 45.00; the third line stays at its order's amount with VAT.
    w->GrdTrans.setGrd(1, col::Rate, "110.00");
    w->GrdTrans.setGrd(2, col::Rate, "45.00");
    w->CalCulateTotalPurchase();

    // Yes to the first line and No to the second: one No calls off the whole save, including the
    // difference already agreed to.
    responder.queue(platform::Answer::Yes);
    responder.queue(platform::Answer::No);
    EXPECT_FALSE(w->CmdSave_Click());
    EXPECT_EQ(rowsOf("QEL0008PU_"), 0);

    responder.setDefault(platform::Answer::Yes);
    // The refused attempt asked the same question, so counting starts after its texts.
    const qsizetype before = responder.texts().size();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // One question per differing line; product 8's line has no folder line and books nothing.
    EXPECT_EQ(responder.texts().mid(before).count(
                  QStringLiteral("Price difference between PO and Supplier invoice - Do you want "
                                 "to post")),
              3);
    // Each difference lands in the folder of its own line's order, with its sign kept, under a
    // text that ends in the year and the invoice number 55.
    EXPECT_EQ(priceDifferenceRows(),
              QStringList({"1001:Price difference: Item 9 POD2026-55:10/0",
                           "1002:Price difference: Item 9 POD2026-55:-5/0"}));
    test::expectBooksAgree(company(), year);

    auto gone = multi();
    gone->setText("TranID", "502");
    ASSERT_TRUE(gone->CmdDelete_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_TRUE(priceDifferenceRows().isEmpty());
    // The two 'Hotel' lines remain, so the delete removes the booked differences and spares the
    // folder's own lines.
    EXPECT_EQ(count(QStringLiteral("InvoiceDetails")), 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, LoadingTiesEachLineToTheOrderOfItsProductAndTakesNoOrder) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "F1", 0, {{9, "NOS", "1", "100"}});
    order(601, "PO-2", QDate(2026, 5, 4), "F2", 0, {{7, "NOS", "1", "50"}, {9, "NOS", "2", "40"}});
    auto w = chosen();
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    // Added after the save so that invoice 502 does not take it. It has product 9 as well, which
    // makes it a tempting but wrong match when the invoice's lines are tied to orders.
    order(602, "PO-3", QDate(2026, 5, 20), "F3", 0, {{9, "NOS", "1", "1"}});

    auto shown = chosen("MB-2");
    EXPECT_EQ(shown->orderNumbers, QStringList({"PO-3"}));
    shown->setText("TranID", "502");
    EXPECT_EQ(codes(*shown), QStringList({"9", "7", "9"}));
    // Product 9 occurs in both orders, so the product alone does not settle the match: its first
    // line goes to order 600 and its second to 601, not to 600 again.
    EXPECT_EQ(*shown->LineOrderTranId, (std::vector<qint64>{0, 600, 601, 601}));
    EXPECT_EQ(shown->LineFolderNo->at(3), QStringLiteral("F2"));
    EXPECT_EQ(shown->LineOrderAmount->at(3), Money::fromWhole(80));
    // Loading the invoice leaves the list from the earlier supplier choice as it was; the orders
    // behind the shown lines are found in LineOrderTranId.
    EXPECT_EQ(shown->orderNumbers, QStringList({"PO-3"}));
    EXPECT_EQ(shown->text("txtSuppId"), QStringLiteral("30"));
    EXPECT_EQ(shown->cmMode, 1);

    // Its bill number typed into a new window brings it up, whoever the supplier.
    auto typed = multi();
    // No supplier is entered, so the bill number alone has to find the invoice, and leaving the
    // field then loads it.
    typed->setText("TxtINVNO", "MB-1");
    typed->TxtINVNO_LostFocus();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Purchase bill already exists!"));
    EXPECT_EQ(typed->text("TranFind"), QStringLiteral("T"));
    EXPECT_EQ(typed->text("TranID"), QStringLiteral("502"));
    test::expectBooksAgree(company(), year);
}

TEST_F(MultiOrderPurchaseTest, ACashInvoicePostsToCashAndWritesNoSupplierItem) {
    TARVIK_REQUIRE_DATABASE();
    order(600, "PO-1", QDate(2026, 5, 3), "", 0, {{9, "NOS", "2", "30"}});
    auto w = chosen();
    // Set after the supplier choice so that nothing done while fetching the orders can override
    // it. With 0 the 60 goes against account 1 instead of account 3.
    w->cmMode = 0;
    ASSERT_TRUE(w->CmdSave_Click()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(voucher(12, 55), QStringList({"1:51:13:60/0", "2:1:19:0/60"}));
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(partyLines().isEmpty());
    // Paying in cash changes the booking but still takes the order.
    EXPECT_EQ(marks(), QStringLiteral("600:1:502"));
    test::expectBooksAgree(company(), year);
}

TEST(ArrayRemoveItemTest, RemovesOneElementOrRaisesTheErrorsOfItsContract) {
    std::optional<std::vector<QString>> none;
    try {
        ArrayRemoveItem(none, 0);
        // FAIL() leaves the test at once, so a call that does not throw cannot pass unnoticed.
        FAIL();
    } catch (const ArrayRemoveError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_STREQ(e.what(), "Type Mismatch");
    }
    std::optional<std::vector<QString>> letters = std::vector<QString>{"a", "b", "c", "d"};
    try {
        // Index 5 lies outside the four elements. The final comparison also shows that this
        // refused call removed nothing.
        ArrayRemoveItem(letters, 5);
        FAIL();
    } catch (const ArrayRemoveError &e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_STREQ(e.what(), "Subscript out of Range");
    }
    // The index counts from 0, so 2 removes "c", and the elements after it close up in their old
    // order.
    ArrayRemoveItem(letters, 2);
    EXPECT_EQ(*letters, (std::vector<QString>{"a", "b", "d"}));
}

} // namespace
