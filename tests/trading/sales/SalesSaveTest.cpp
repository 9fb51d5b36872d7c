/*
 * Saves sales invoices, orders, returns and manual sales in a small seeded company, then reads the
 * tables back and compares them with figures worked out by hand. Saves go either straight to the
 * store functions or through the sales and folder windows, which end in the same tables.
 * SalesSaveTest seeds the company, builds the records and turns rows into short texts; the other
 * two fixtures derive from it and save further documents in their SetUp. Since the number series
 * start at set values, tests name ids and numbers as literals, so an extra save early in a test
 * shifts the later ones. Many steps end with test::expectBooksAgree, which checks the books as a
 * whole beside the single figures. The later tests run two clerks at once, put tables back into an
 * earlier shape for an upgrade, and feed in amounts the store must refuse.
 */
#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/SalesMonths.h"
#include "core/posting/StockQuantities.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/FolderWindowContext.h"
#include "support/LockOrder.h"
#include "support/PercentCases.h"
#include "support/TwoClerks.h"
#include "trading/TradingFixture.h"
#include "trading/common/DocumentMoney.h"
#include "trading/sales/ManualSalesStore.h"
#include "trading/sales/SalesDocumentStore.h"
#include "trading/sales/SalesWindow.h"
#include "travel/folder/FolderStatus.h"
#include "travel/folder/FolderWindow.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;
using platform::Quantity;

namespace {

// Cash 1 and debtors 2, sales 41, VAT 25 (code 2 at 17.5 %), customers 12 and 15 on account 2;
// product 7 in NOS (opening 50), product 8 in NOS and Packet of 12 (opening 24); TRANID next
// 501, SALESVRNO 120, QUOTATIONNO 7.
class SalesSaveTest : public test::TradingTest {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        // GTEST_SKIP in the base SetUp leaves just that function, so control comes back here even
        // for a skipped test. Without this check the seeding below would run on without the set-up
        // it builds on. The derived fixtures repeat the check after calling this SetUp for the
        // same reason.
        if (IsSkipped())
            return;
        addDebtors();
        addAccount(41, 13, "S41", "Sales");
        addAccount(25, 15, "V25", "Output VAT");
        addCustomers();
        // Ties the accounts together: code 2 names 25 as its VAT account and 41 as its sales
        // account, the two accounts the sample records post to. A test that changes TAXRATE here
        // changes the code's rate and not the 17.5 already stored with each product.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME, "
                       "SALEACCCODE, SALEACNAME) VALUES (2, 'Standard', 17.5, 25, 'Output VAT', "
                       "41, 'Sales')");
        product(7, "50", {{"NOS", "1", "50"}});
        product(8, "24", {{"NOS", "1", "24"}, {"Packet", "12", "0"}});
        // Set numbers make the results predictable: the first invoice saved gets TRANID 501 and
        // number 120, a first order gets number 7. TRANID is shared by the document types, so an
        // order saved first takes 501 and the sale after it 502.
        core::SetNextNumbers(company(), year,
                             {{"TRANID", 501}, {"SALESVRNO", 120}, {"QUOTATIONNO", 7}});
    }
    // Invoice 120 (document 501) is refused its delete, before and inside the transaction, and
    // stays.
    void expectInvoiceDeleteRefused() {
        // checkSalesDelete hands back the refusal as a value, while deleteSalesDocument throws it,
        // so both ways are tried. ASSERT_TRUE guards the dereference below, but it leaves only
        // this helper: the calling test goes on after a failure here.
        const auto refusal = checkSalesDelete(company(), year, 10, 501, QStringLiteral("120"));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message,
                  QStringLiteral("Deletion is not possible, Related transaction found!"));
        EXPECT_THROW(deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120")),
                     SalesRefused);
        EXPECT_EQ(rowsOf("QEL0008SA_"), 1);
    }
    // One row of QEL0004UNIT for a product. The factor says how many base units one of this unit
    // holds, 12 for the Packet, and the opening is counted in the unit itself. Both are texts and
    // go to the statement as they stand.
    struct Unit {
        const char *name, *factor, *opening;
    };
    // Writes the product, a row for each of its units and its two stock rows. The caller has to
    // keep stock equal to the openings times their factors: product 8 has 24 x 1 + 0 x 12 = 24.
    // The 17.5 is stored with the product itself, apart from the rate of tax code 2.
    void product(qint64 code, const char *stock, std::initializer_list<Unit> units) {
        company().exec(
            "INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, TAXNO, "
            "TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', 41, 2, 17.5, 3)",
            {code, QStringLiteral("P%1").arg(code), QStringLiteral("Item %1").arg(code)});
        for (const Unit &u : units)
            company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE, OPTBAL) "
                           "VALUES (?, ?, ?, 10, ?)",
                           {code, u.name, u.factor, u.opening});
        // Two stock rows start out alike. The year-end one is the running row that stock() reads
        // and that sales move; the year-start one keeps the opening, which the stock upgrade test
        // expects to be 50 still after two sales.
        for (const QDate &date : {year.start, year.end})
            company().exec(
                "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, ?, "
                "?, 0)",
                {platform::dates::toVariant(date), code,
                 platform::Quantity::parse(QString::fromLatin1(stock)).toUnitsVariant()});
    }

    static SalesItemRow item(int row, qint64 product, const char *unit, const char *qty,
                             const char *rate, const char *amount) {
        // Each line gets 17.5 %, tax code 2 and sales account 41. A test that needs another rate
        // overwrites vatPercent on the result, as salesReturn does with 25.
        return test::salesItem({row, product, unit, qty, rate, amount, "17.5", 2, 41});
    }
    // The credit sale of 15/May: 3 NOS of 7 at 10, 1 Packet of 8 at 200.
    SalesRecord creditSale() const {
        SalesRecord r = creditHeader<SalesRecord>(10);
        // Adds up the quantities as entered, 3 NOS + 1 Packet = 4, without turning the packet into
        // its 12 pieces. Zero here is refused as a document with no item to save.
        r.netQty = m("4");
        r.netTax = m("40.25");
        // The third row is blank, like the empty last row of a grid. The save must pass over it:
        // two item lines are expected in QEL0009SA_, not three.
        r.items = {item(1, 7, "NOS", "3", "10", "30"), item(2, 8, "Packet", "1", "200", "200"),
                   SalesItemRow{.row = 3}};
        // Here too the third row is empty and leaves no voucher line.
        // SaveChecksRefuseInOrderAndWriteNothing uses that slot for a debit line.
        r.accounts = {{1, 41, "Sales", "", Money(), m("230")},
                      {2, 25, "Output VAT", "", Money(), m("40.25")},
                      {3}};
        // Five captions, none of them chosen. The save then writes a single category row, with the
        // first caption standing for rows 1 to 5.
        for (int c = 1; c <= 5; ++c)
            r.categories.push_back({false, QStringLiteral("CT/.%1").arg(c), QString(), 0});
        return r;
    }
    // The credit sale as saved first: TRANID 501, number 120.
    static SalesRecord loaded(SalesRecord r, qint64 party) {
        // The party is the customer the document is stored under now, which may differ from the
        // record's customer when the test moves the invoice. Id and number fit the first sale of a
        // test; for another document the caller overwrites tranId and loadedNo afterwards.
        return TradingTest::loaded(std::move(r), 501, "120", party);
    }
    SalesSaver saver() const { return {3, QDate(2026, 5, 20), QDateTime::currentDateTime()}; }

    // "in/out" of the product's running stock row, checked against the recounts.
    QString stock(qint64 product) {
        // Reads the year-end row, which is the one that sales move. Each call also compares both
        // quantities with a fresh count from the documents, so an assertion on the returned text
        // checks the stored row and the recount together. For product 8 one packet sold gives
        // "24/12".
        const auto r = company().row(
            QStringLiteral("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND "
                           "BDATE = ?"),
            {product, platform::dates::toVariant(year.end)});
        const Quantity in = Quantity::fromUnitsVariant(r->value(QStringLiteral("PMSTOCKIN")));
        const Quantity out = Quantity::fromUnitsVariant(r->value(QStringLiteral("PMSTOCKOUT")));
        EXPECT_EQ(in, core::StockInQty(company(), year, product)) << product;
        EXPECT_EQ(out, core::StockOutQty(company(), year, product)) << product;
        return in.toString(0) + u'/' + out.toString(0);
    }
    // The stock rows as kept before whole millionths: NUMERIC quantities (a double on SQLite).
    void keepStockRowsTheOldWay() {
        // SQL differs in how far a column's type can be altered, so the rows go into a new table
        // that then takes over the name. The copy has to come before the drop, as the old table is
        // the one place the quantities are held.
        company().exec("CREATE TABLE QEL0015OLD (BDATE DATE NOT NULL, PMCODE BIGINT NOT NULL, "
                       "PMSTOCKIN NUMERIC(19,6) DEFAULT 0, PMSTOCKOUT NUMERIC(19,6) DEFAULT 0, "
                       "PRIMARY KEY (PMCODE, BDATE))");
        // The divisor is written 1000000.0 because dividing two integers cuts off the fraction:
        // 1123456 / 1000000 would give 1, not 1.123456.
        company().exec("INSERT INTO QEL0015OLD SELECT BDATE, PMCODE, PMSTOCKIN / 1000000.0, "
                       "PMSTOCKOUT / 1000000.0 FROM QEL0015");
        platform::dialect::dropTable(company(), QStringLiteral("QEL0015"));
        company().exec("ALTER TABLE QEL0015OLD RENAME TO QEL0015");
    }
    QStringList voucherLines() {
        QStringList lines;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT FROM %1 WHERE "
                                "VRTYPE = 10 AND VRNO = 120 ORDER BY SLNO")
                     .arg(year.table(QStringLiteral("QEL0013_")))))
            lines << QStringLiteral("%1:%2:%3:%4/%5")
                         .arg(r.integer(QStringLiteral("SLNO")))
                         .arg(r.integer(QStringLiteral("NACCODE")))
                         .arg(r.integer(QStringLiteral("ACGRPCODE")))
                         .arg(r.money(QStringLiteral("DRAMT")).toPlainText(),
                              r.money(QStringLiteral("CRAMT")).toPlainText());
        return lines;
    }
    // Gives each open item as "type:customer:amount:balance:against:against type".
    // "11:12:-50:0:120:10" is a return of customer 12 for 50, with nothing left open, set against
    // invoice 120 of type 10. The query orders by type alone, so a test with two items of one type
    // has to compare through sorted().
    QStringList openItems() {
        QStringList items;
        for (const auto &r : company().rows(QStringLiteral(
                 "SELECT VRTYPE, PRTYCODE, AMOUNT, BALANCE, AGAINST, AVRTYPE FROM TACR "
                 "ORDER BY VRTYPE")))
            items << QStringLiteral("%1:%2:%3:%4:%5:%6")
                         .arg(r.integer(QStringLiteral("VRTYPE")))
                         .arg(r.integer(QStringLiteral("PRTYCODE")))
                         .arg(r.money(QStringLiteral("AMOUNT")).toPlainText(),
                              r.money(QStringLiteral("BALANCE")).toPlainText())
                         .arg(r.integer(QStringLiteral("AGAINST")))
                         .arg(r.integer(QStringLiteral("AVRTYPE")));
        return items;
    }
    // For the tables kept by year: the base name ends in an underscore and the year follows, as in
    // QEL0008SA_2026. TACR and BillDetails have no year in their names and are counted directly.
    qint64 rowsOf(const char *base, const QString &where = {}, const QVariantList &params = {}) {
        return count(year.table(QString::fromLatin1(base)), where, params);
    }
    // Every row a sale writes, by table.
    QStringList documentRows() {
        // Holds counts of rows and no amounts, so an equal result shows that nothing was added or
        // removed, not that the rows are unchanged. Tests that care about the figures read them as
        // well.
        QStringList counts;
        for (const char *base : {"QEL0008SA_", "QEL0009SA_", "QEL0013_", "QEL0023_", "TAXTAB_",
                                 "QELCATSA_", "QEL0089SA_"})
            counts << QStringLiteral("%1=%2").arg(QString::fromLatin1(base)).arg(rowsOf(base));
        counts << QStringLiteral("TACR=%1").arg(count(QStringLiteral("TACR")));
        counts << QStringLiteral("BillDetails=%1").arg(count(QStringLiteral("BillDetails")));
        return counts;
    }
    // What documentRows() gives for an empty company. The two lists are compared entry by entry,
    // so a table added to one must be added to the other at the same place.
    QStringList noRows() {
        return {"QEL0008SA_=0", "QEL0009SA_=0", "QEL0013_=0", "QEL0023_=0",   "TAXTAB_=0",
                "QELCATSA_=0",  "QEL0089SA_=0", "TACR=0",     "BillDetails=0"};
    }

    // A cash receipt of 1/Jun from the customer for `amount`, `allocated` of it against its one
    // open item.
    accounts::cashbank::AgeingVoucher cashReceipt(qint64 party, const char *name,
                                                  const char *amount, const char *allocated) {
        using namespace accounts::cashbank;
        // Builds the receipt without saving it. The bills come from the customer's open items at
        // this moment, so the invoice to be paid must be saved first. An amount above the
        // allocated part is allowed: 80 with 50 allocated leaves 30 that the save books as an item
        // of its own.
        AgeingVoucher r;
        r.vrtype = CashReceipt;
        r.method = PayMethod::Cash;
        r.kind = PartyKind::Customer;
        r.date = QDate(2026, 6, 1);
        r.name = QString::fromLatin1(name);
        r.prtycode = QString::number(party);
        r.amount = QString::fromLatin1(amount);
        // The full name is needed because inside the class a plain openItems means the fixture's
        // own method, which takes no arguments and returns texts.
        r.rows = accounts::cashbank::openItems(company(), AgeingSide::Receipt, PartyKind::Customer,
                                               party);
        // An ASSERT cannot be used in a function that returns a value, so the size is only
        // expected here and the first row is touched after a check for empty. Callers that need
        // the row assert it themselves.
        EXPECT_EQ(r.rows.size(), 1u);
        if (!r.rows.empty())
            r.rows[0].alloc = QString::fromLatin1(allocated);
        r.billsTotal = QString::fromLatin1(allocated);
        return r;
    }
    // The open items as one text in a fixed order, whatever the ledger's row order within a type.
    static std::string sorted(QStringList rows) {
        rows.sort();
        return rows.join(u' ').toStdString();
    }

    // Collects the messages the windows show. When a window's save returns false, the tests print
    // the last text as the reason, and the refusal tests compare it with the expected wording.
    platform::ScriptedResponder responder;
};

// Follows one save through the tables it writes. The same 270.25 has to turn up in the bill
// record, the header, the voucher, the customer's ledger and the open item, and the VAT of the
// register has to add up to the 40.25 of the voucher.
TEST_F(SalesSaveTest, CreditSaleWritesTheDocumentItsVoucherOpenItemVatAndStock) {
    const SavedSales saved = saveSalesInvoice(company(), year, creditSale(), saver());
    EXPECT_EQ(saved.tranId, 501);
    EXPECT_EQ(saved.number, QStringLiteral("120"));

    const auto bill = company().row("SELECT TRANID, VRTYPE, BNO, NETAMT, SRECURING, YEARID, "
                                    "VRREF FROM BillDetails");
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->integer(QStringLiteral("TRANID")), 501);
    EXPECT_EQ(bill->integer(QStringLiteral("VRTYPE")), 10);
    EXPECT_EQ(bill->text(QStringLiteral("BNO")), QStringLiteral("120"));
    EXPECT_EQ(bill->money(QStringLiteral("NETAMT")), m("270.25"));
    // On a credit sale SRECURING starts at the full total. The cash sale test expects 0 here, as
    // such a sale is settled when it is saved.
    EXPECT_EQ(bill->money(QStringLiteral("SRECURING")), m("270.25"));
    EXPECT_EQ(bill->text(QStringLiteral("YEARID")), QStringLiteral("2026"));

    const auto header = company().row(
        QStringLiteral("SELECT MODE, LT, NETAMT, SRECURING, BNO, VRREF, UID FROM %1 WHERE "
                       "TRANID = 501")
            .arg(year.table(QStringLiteral("QEL0008SA_"))));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(QStringLiteral("MODE")), QStringLiteral("1"));
    EXPECT_EQ(header->money(QStringLiteral("LT")), m("40.25"));
    EXPECT_EQ(header->money(QStringLiteral("SRECURING")), m("270.25"));
    EXPECT_EQ(header->text(QStringLiteral("VRREF")), QStringLiteral("REF1"));

    QStringList lines;
    for (const auto &r : company().rows(
             QStringLiteral("SELECT SLNO, QTY_CONVERT, PGRCODE, CATAG FROM %1 ORDER BY SLNO")
                 .arg(year.table(QStringLiteral("QEL0009SA_")))))
        lines << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.integer(QStringLiteral("SLNO")))
                     .arg(r.quantity(QStringLiteral("QTY_CONVERT")).toString(0))
                     .arg(r.integer(QStringLiteral("PGRCODE")))
                     .arg(r.text(QStringLiteral("CATAG")));
    // QTY_CONVERT is the quantity in base units: 3 NOS stay 3, 1 Packet x 12 gives 12. Group 3 is
    // the one product() wrote for the product.
    EXPECT_EQ(lines, QStringList({"1:3:3:BOOKS", "2:12:3:BOOKS"}));

    EXPECT_EQ(voucherLines(), QStringList({"0:2:21:270.25/0", "1:41:13:0/230", "2:25:15:0/40.25"}));
    EXPECT_EQ(rowsOf("QEL0023_", "SLNO = 0 AND PRTYCODE = 12 AND DRAMT = 270.25"), 1);
    EXPECT_EQ(openItems(), QStringList({"10:12:270.25:270.25:120:10"}));

    QStringList vat;
    for (const auto &r : company().rows(
             QStringLiteral("SELECT VRNO, SLNO, AMOUNT, TAX, NACCODE1, NACCODE2 FROM %1 ORDER BY "
                            "SLNO")
                 .arg(year.table(QStringLiteral("TAXTAB_")))))
        vat << QStringLiteral("%1:%2:%3/%4")
                   .arg(r.text(QStringLiteral("VRNO")))
                   .arg(r.integer(QStringLiteral("SLNO")))
                   .arg(r.money(QStringLiteral("AMOUNT")).toPlainText(),
                        r.money(QStringLiteral("TAX")).toPlainText());
    // The register takes one row for each item line: 30 at 17.5 % is 5.25 and 200 at 17.5 % is 35,
    // together the 40.25 posted to account 25.
    EXPECT_EQ(vat, QStringList({"120:1:30/5.25", "120:2:200/35"}));

    // Sales raise the quantity out and leave the quantity in at the opening. Product 8 goes out in
    // pieces, so its one packet counts as 12.
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    EXPECT_EQ(stock(8), QStringLiteral("24/12"));
    EXPECT_EQ(account(2), QStringLiteral("270.25/0"));
    EXPECT_EQ(account(41), QStringLiteral("0/230"));
    EXPECT_EQ(party(12), QStringLiteral("270.25/0"));
    // A sale without categories: the first caption over rows 1 to 5.
    EXPECT_EQ(rowsOf("QELCATSA_", "TRANID = 501 AND SACATAGORY = 'CT/.1' AND ROWFROM = 1 AND "
                                  "ROWTO = 5"),
              1);
    // Each series has moved by exactly one, so the save drew a single id and a single number.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 502);
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("SALESVRNO")), 121);
    test::expectBooksAgree(company(), year);
}

// Product 7 was made at 17.5 % under code 2, whose rate is then raised to 20 %: the sale and its
// return through the window take the line's own 17.5 % on the screen, in the voucher and in the
// register.
TEST_F(SalesSaveTest, ALinesOwnRateStandsAfterItsTaxCodesRateChanges) {
    company().exec("UPDATE QEL0012 SET TAXRATE = 20 WHERE TAXNO = 2");
    // The return saved later in this test draws from its own series, which the base SetUp does not
    // seed.
    core::SetNextNumbers(company(), year, {{"SALESREVRNO", 30}});
    SalesWindowPorts ports;
    ports.checkRight = [](const QString &) { return true; };
    SalesWindow w(SalesContext{company(), system(), year, QDate(2026, 5, 18)}, ports);
    w.setText(QStringLiteral("txtVrType"), QStringLiteral("10"));
    w.setText(QStringLiteral("DtpBDate"), QStringLiteral("15/May/2026"));
    w.cmMode = 1;
    w.setText(QStringLiteral("txtCust"), QStringLiteral("Alpha Travel"));
    w.setText(QStringLiteral("txtCustId"), QStringLiteral("12"));
    w.GrdTrans.StartEdit(1, col::Description);
    ASSERT_TRUE(w.pickProduct(7)) << responder.lastText().toStdString();
    w.GrdTrans.StartEdit(1, col::Qty);
    // Goes the way a user's typing does: the editor's text changes first, then the cell is left,
    // and after that the totals are read. Writing the cell's value directly would pass over the
    // calculation under test.
    w.GrdTrans.editorTextChanged(QStringLiteral("10"));
    w.GrdTrans.leaveCell();
    // 10 at the unit's rate of 10 is 100, plus 17.5 % is 117.50. Had the window taken the code's
    // new rate of 20 %, this would read 120.00.
    EXPECT_EQ(w.GrdTrans.Grd(1, col::Total), QStringLiteral("117.50"));
    EXPECT_EQ(w.text(QStringLiteral("lblGnetvat")), QStringLiteral("17.50"));
    EXPECT_EQ(w.text(QStringLiteral("lblGGrandTotal")), QStringLiteral("117.50"));
    ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();

    // The same window now becomes a return. Enter (key 13) in the bill number takes over the lines
    // of invoice 120, so the 17.50 below comes from the stored sale and not from the product or
    // the tax code.
    w.setText(QStringLiteral("txtVrType"), QStringLiteral("11"));
    w.setText(QStringLiteral("txtSalesBillNo"), QStringLiteral("120"));
    w.txtSalesBillNo_KeyDown(13, 0);
    w.setText(QStringLiteral("txtSelection"), QStringLiteral("Cancel"));
    w.setText(QStringLiteral("DtpBDate"), QStringLiteral("18/May/2026"));
    EXPECT_EQ(w.text(QStringLiteral("lblGnetvat")), QStringLiteral("17.50"));
    ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();

    for (const int type : {10, 11}) {
        // Credits less debits of one account for one document type. A sale gives a positive figure
        // on the sales and VAT accounts and a negative one on the debtors.
        const auto moved = [&](qint64 account) {
            return Money::fromVariant(company().scalar(
                QStringLiteral("SELECT COALESCE(SUM(CRAMT - DRAMT), 0) FROM %1 WHERE VRTYPE = ? "
                               "AND NACCODE = ?")
                    .arg(year.table(QStringLiteral("QEL0013_"))),
                {type, account}));
        };
        // The return must post the exact mirror of the sale, so one set of figures serves both
        // types with the sign turned. The register is checked without it, as TAX is stored
        // positive for a return too.
        const int sign = type == 10 ? 1 : -1;
        EXPECT_EQ(moved(25), m("17.50") * sign) << type;
        EXPECT_EQ(moved(41), m("100") * sign) << type;
        EXPECT_EQ(moved(2), m("-117.50") * sign) << type;
        EXPECT_EQ(Money::fromVariant(
                      company().scalar(QStringLiteral("SELECT SUM(TAX) FROM %1 WHERE VRTYPE = ?")
                                           .arg(year.table(QStringLiteral("TAXTAB_"))),
                                       {type})),
                  m("17.50"))
            << type;
    }
    test::expectBooksAgree(company(), year);
}

// At each rate, a sale, its return and a manual sale of three lines of half a unit at twice each
// amount (the lines' Amount its cent figure): every document registers the VAT it posts, its
// code's last line taking what the four-place figures leave, so the VAT return equals the books
// (three lines of 0.99 at 0.5 % register 0.01, as posted, not 0.015).
TEST_F(SalesSaveTest, EachDocumentRegistersTheVatItPostsAtEveryRate) {
    TARVIK_REQUIRE_DATABASE();
    using trading::common::AccountGridRules;
    using trading::common::PostingSide;
    // Fills in the account grid by calculation instead of by hand, since the right VAT differs for
    // each rate and amount. The rules choose the side and which account of the tax code is used.
    // The record is taken by value, so the caller's copy keeps its empty grid.
    const auto withGrid = [&](SalesRecord r, const AccountGridRules &rules) {
        std::vector<trading::common::ItemAmount> amounts;
        for (const SalesItemRow &i : r.items)
            amounts.push_back({i.product, i.salesAccount, i.taxNo, i.amount, i.vatPercent});
        const trading::common::AccountGrid grid = trading::common::buildAccountGrid(
            amounts, trading::common::DocumentReferences(company()), rules, {});
        int row = 0;
        // The grid leaves the unused side of a line unset, while the record wants a figure there,
        // so it becomes zero. Rows count from 1, as in the hand-made records.
        for (const trading::common::AccountLine &l : grid.lines)
            r.accounts.push_back({++row, l.code, l.name, l.narration, l.debit.value_or(Money()),
                                  l.credit.value_or(Money())});
        r.netTax = grid.netTax.value_or(Money());
        return r;
    };
    // The VAT account's movement and the register's VAT of one document, each on its own side.
    const auto vat = [&](int type, const QString &number) {
        // The voucher table takes the number as an integer and the register takes it as text,
        // hence the two ways of binding the same number in this lambda.
        const Money posted = Money::fromVariant(company().scalar(
            QStringLiteral("SELECT COALESCE(SUM(CRAMT - DRAMT), 0) FROM %1 WHERE VRTYPE = ? AND "
                           "VRNO = ? AND NACCODE = 25")
                .arg(year.table(QStringLiteral("QEL0013_"))),
            {type, number.toLongLong()}));
        const Money registered = Money::fromVariant(company().scalar(
            QStringLiteral("SELECT COALESCE(SUM(TAX), 0) FROM %1 WHERE VRTYPE = ? AND VRNO = ?")
                .arg(year.table(QStringLiteral("TAXTAB_"))),
            {type, number}));
        // Types 10 and 54 post their VAT on the credit side and the return on the debit side.
        // Turning the sign for the return makes the posted amount comparable with the register,
        // which is positive for each of them.
        return std::pair{type == 10 || type == 54 ? posted : -posted, registered};
    };
    for (const char *rate : test::vatPartingRates) {
        company().exec("UPDATE QEL0012 SET TAXRATE = ? WHERE TAXNO = 2", {m(rate).toVariant()});
        for (const char *amount : test::vatPartingAmounts) {
            // Half a unit at twice the amount gives the amount again, by way of a multiplication:
            // 0.5 x 1.98 = 0.99. The lines thus get the figure the program itself rounds to, not
            // one typed in.
            const Money cent =
                trading::common::lineAmount(m("0.5"), m(amount) + m(amount), Money(), true);
            SalesRecord sale = creditHeader<SalesRecord>(10);
            for (int row = 1; row <= 3; ++row) {
                // The zeros are placeholders: rate, amount and VAT are set as Money just below,
                // because they are computed here while item() takes texts.
                SalesItemRow i = item(row, 7, "NOS", "0.5", "0", "0");
                i.rate = m(amount) + m(amount);
                i.amount = cent;
                i.vatPercent = m(rate);
                sale.items.push_back(i);
            }
            // Copied before the sale gets its account grid. The return needs a grid of its own, on
            // the debit side and with the code's account for returns; a copy taken later would
            // carry the sale's credits as well.
            SalesRecord giveBack = sale;
            giveBack.vrType = 11;
            const SavedSales sold = saveSalesInvoice(
                company(), year,
                withGrid(sale, {PostingSide::Credit, &trading::common::TaxCode::sales}), saver());
            // Ties the return to the sale just saved. It gives back 3 x 0.5 units and the same
            // amounts, so it stays within what that invoice sold.
            giveBack.referenceNo = sold.number;
            const SavedSales returned = saveSalesReturn(
                company(), year,
                withGrid(giveBack, {PostingSide::Debit, &trading::common::TaxCode::salesReturns}),
                saver());
            // A manual sale has no product and no quantity: each line names account 41, the amount
            // and the tax code. Its VAT therefore rests on the code's rate, which is why the loop
            // updates QEL0012 for each rate.
            auto manual =
                creditHeader<trading::sales::ManualSalesRecord>(trading::sales::ManualInvoiceType);
            for (int row = 1; row <= 3; ++row) {
                trading::sales::ManualSalesLine l;
                l.row = row;
                l.account = 41;
                l.code = QStringLiteral("S41");
                l.name = QStringLiteral("Sales");
                l.amount = cent;
                l.amountText = cent.toPlainText();
                l.taxNo = 2;
                manual.lines.push_back(l);
            }
            const auto manualSaved =
                saveManualSales(company(), year, manual, {3, QDate(2026, 5, 20)});
            // Number and type belong together here, since the three documents draw from different
            // series and may carry the same number. The type in the query keeps their sums apart.
            const std::pair<int, QString> documents[] = {
                {10, sold.number}, {11, returned.number}, {54, manualSaved.number}};
            for (const auto &[type, number] : documents) {
                const auto [posted, registered] = vat(type, number);
                EXPECT_EQ(registered, posted)
                    << type << " of " << amount << " at " << rate << " %: posted "
                    << posted.toPlainText().toStdString();
            }
        }
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, CashSaleIsSettledAtOnceWithoutBillOrPartyLine) {
    SalesRecord r = creditSale();
    // Mode 0 is a cash sale. The total is then debited to cash account 1 in place of the debtors,
    // and neither a bill record nor a row in the customer's ledger table is written.
    r.mode = 0;
    saveSalesInvoice(company(), year, r, saver());
    EXPECT_EQ(count(QStringLiteral("BillDetails")), 0);
    EXPECT_EQ(rowsOf("QEL0023_"), 0);
    EXPECT_EQ(voucherLines(), QStringList({"0:1:19:270.25/0", "1:41:13:0/230", "2:25:15:0/40.25"}));
    // The sale is settled by a receipt item written with it: type 1 with -270.25, against invoice
    // 120 of type 10, both at balance 0. The customer's total still shows the sale and the
    // payment, 270.25 on each side.
    EXPECT_EQ(openItems(), QStringList({"1:12:-270.25:0:120:10", "10:12:270.25:0:120:10"}));
    EXPECT_EQ(party(12), QStringLiteral("270.25/270.25"));
    EXPECT_EQ(rowsOf("QEL0008SA_", "SRECURING = 0 AND MODE = '0'"), 1);
    test::expectBooksAgree(company(), year);

    // Its own receipt stands against it: it cannot be changed.
    const SalesRecord again = loaded(r, 12);
    // The check a window can make beforehand and the save itself must agree: one returns the
    // refusal, the other throws it. The two open items afterwards show that the refused save left
    // the receipt in place.
    const auto refusal = checkStoredSales(company(), year, again);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              QStringLiteral("You Cann't Edit this Invoice,Related transaction Found!"));
    EXPECT_THROW(saveSalesInvoice(company(), year, again, saver()), SalesRefused);
    EXPECT_EQ(openItems().size(), 2);
    // It can be deleted, receipt and all.
    deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120"));
    EXPECT_EQ(documentRows(), noRows());
    EXPECT_EQ(party(12), QStringLiteral("0/0"));
    EXPECT_EQ(account(1), QStringLiteral("0/0"));
    test::expectBooksAgree(company(), year);
}

// The cash sale's receipt item is keyed as cash receipt 120 of customer 15 would be: saving,
// changing or deleting either document takes back that document's own rows alone.
TEST_F(SalesSaveTest, ACashReceiptNumberedAsACashSaleTakesBackOnlyItsOwnRows) {
    using namespace accounts::cashbank;
    // The first save takes invoice number 120 for customer 12, and with it goes a receipt item of
    // type 1 and number 120. The credit sale that follows becomes 121, so that the real receipt,
    // also numbered 120, has an invoice of its own to pay.
    SalesRecord sale = creditSale();
    sale.mode = 0;
    saveSalesInvoice(company(), year, sale, saver());
    SalesRecord credit = creditSale();
    credit.customer = 15;
    ASSERT_EQ(saveSalesInvoice(company(), year, credit, saver()).number, QStringLiteral("121"));
    // Receipt 120 of customer 15 pays 50 of invoice 121.
    core::SetNextNumbers(company(), year, {{"NRECTNO", 120}});
    AgeingVoucher receipt = cashReceipt(15, "Beta Tours", "50", "50");
    ASSERT_EQ(receipt.rows.size(), 1u);
    auto items = [&] { return sorted(openItems()); };
    ASSERT_EQ(saveAgeingVoucher(company(), year, receipt, {}).vrno, 120);
    // The real receipt takes 50 off invoice 121, 270.25 - 50 = 220.25. Its item differs from the
    // cash sale's in the customer and in the invoice it stands against, though both are type 1.
    EXPECT_EQ(items(),
              sorted(QStringList({"1:12:-270.25:0:120:10", "1:15:-50:0:121:10",
                                  "10:12:270.25:0:120:10", "10:15:270.25:220.25:121:10"})));
    test::expectBooksAgree(company(), year);

    // The receipt saved again for 80, 30 of it unallocated.
    receipt.recalled = true;
    // With recalled set and its number given, the receipt is saved over the stored one and draws
    // no new number. The bill rows still allocate 50, so raising the amount to 80 leaves 30
    // without a bill.
    receipt.number = QStringLiteral("120");
    receipt.amount = QStringLiteral("80");
    saveAgeingVoucher(company(), year, receipt, {});
    // The first item is the unallocated 30, fully open and with type 0 in its last place as it
    // pays no bill. The second is the 50 paid on invoice 121, whose balance therefore stays at
    // 220.25.
    const QStringList receiptItems{"1:15:-30:-30:120:0", "1:15:-50:0:121:10"};
    EXPECT_EQ(items(),
              sorted(QStringList({"1:12:-270.25:0:120:10", receiptItems[0], receiptItems[1],
                                  "10:12:270.25:0:120:10", "10:15:270.25:220.25:121:10"})));
    EXPECT_EQ(party(12), QStringLiteral("270.25/270.25"));
    test::expectBooksAgree(company(), year);

    // The cash sale deleted: the receipt keeps its items.
    deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120"));
    EXPECT_EQ(items(), sorted(QStringList(
                           {receiptItems[0], receiptItems[1], "10:15:270.25:220.25:121:10"})));
    EXPECT_EQ(party(12), QStringLiteral("0/0"));
    test::expectBooksAgree(company(), year);

    // The receipt deleted through Delete Transaction: the invoice is open in full again.
    const DeletionOutcome deleted = TransactionDeletion::run(
        company(), {CashReceipt, 120, QStringLiteral("2026"), QStringLiteral("120")}, 5,
        QDateTime(QDate(2026, 7, 1), QTime(9, 30)), {});
    EXPECT_TRUE(deleted.deleted) << deleted.message.toStdString();
    // Both items of the receipt are gone and its 50 is back on the invoice: 220.25 + 50 = 270.25.
    EXPECT_EQ(items(), sorted(QStringList({"10:15:270.25:270.25:121:10"})));
    EXPECT_EQ(party(15), QStringLiteral("270.25/0"));
    test::expectBooksAgree(company(), year);
}

// Cash sale 120 and cash receipt 120 of the same customer 12, the receipt paying the credit
// invoice 121: the sale's receipt item is keyed as the receipt's own, and its mark alone tells
// them apart. Each way of taking back one of them leaves the other's rows.
class SameCustomerCashSaleAndReceipt : public SalesSaveTest {
protected:
    void SetUp() override {
        SalesSaveTest::SetUp();
        if (IsSkipped())
            return;
        // The order of the saves gives the numbers: the cash sale is 501 and 120, the credit sale
        // 121. The cash sale's item is settled already, so when the receipt is built the customer
        // has just one open item, invoice 121, as cashReceipt expects.
        SalesRecord sale = creditSale();
        sale.mode = 0;
        saveSalesInvoice(company(), year, sale, saver());
        // A failed ASSERT in SetUp keeps googletest from running the test body, so the tests can
        // rely on the invoice being number 121 and the receipt number 120.
        ASSERT_EQ(saveSalesInvoice(company(), year, creditSale(), saver()).number,
                  QStringLiteral("121"));
        core::SetNextNumbers(company(), year, {{"NRECTNO", 120}});
        ASSERT_EQ(saveReceipt(receipt("50", "50")), 120);
        EXPECT_EQ(items(),
                  sorted({settlingItem, "1:12:-50:0:121:10", saleItem, invoiceItem("220.25")}));
        test::expectBooksAgree(company(), year);
    }
    // Cash receipt 120 of customer 12 for `amount`, `allocated` of it against invoice 121.
    accounts::cashbank::AgeingVoucher receipt(const char *amount, const char *allocated) {
        return cashReceipt(12, "Alpha Travel", amount, allocated);
    }
    qint64 saveReceipt(const accounts::cashbank::AgeingVoucher &r) {
        return accounts::cashbank::saveAgeingVoucher(company(), year, r, {}).vrno;
    }
    accounts::cashbank::DeletionOutcome deleteTransaction(qint64 vrno) {
        return accounts::cashbank::TransactionDeletion::run(
            company(),
            {accounts::cashbank::CashReceipt, vrno, QStringLiteral("2026"), QString::number(vrno)},
            5, QDateTime(QDate(2026, 7, 1), QTime(9, 30)), {});
    }
    // The class holds two items of type 1 and two of type 10 from the start, and openItems()
    // leaves the order within a type open, so this fixture compares sorted texts throughout.
    std::string items() { return sorted(SalesSaveTest::openItems()); }
    // Invoice 121's item with `open` of it still open.
    static QString invoiceItem(const char *open) {
        return QStringLiteral("10:12:270.25:%1:121:10").arg(QLatin1String(open));
    }
    // The two rows of the cash sale, its receipt item and its own item. They have to stay exactly
    // like this while receipts are changed or deleted, and to vanish together when the sale is
    // deleted.
    static inline const QString settlingItem = QStringLiteral("1:12:-270.25:0:120:10");
    static inline const QString saleItem = QStringLiteral("10:12:270.25:0:120:10");
};

TEST_F(SameCustomerCashSaleAndReceipt, TheReceiptSavedAgainThenTheSaleDeletedTakeBackTheirOwnRows) {
    // Builds the receipt afresh, so its bill row comes from invoice 121 as it stands with 220.25
    // open. The 50 allocated again must replace the earlier 50 and not add to it, so the invoice
    // stays at 220.25.
    accounts::cashbank::AgeingVoucher again = receipt("80", "50");
    again.recalled = true;
    again.number = QStringLiteral("120");
    saveReceipt(again);
    const QStringList receiptItems{"1:12:-30:-30:120:0", "1:12:-50:0:121:10"};
    EXPECT_EQ(items(),
              sorted(QStringList{settlingItem, saleItem, invoiceItem("220.25")} + receiptItems));
    test::expectBooksAgree(company(), year);

    deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120"));
    // Both rows of the cash sale are gone. The receipt's rows carry the same type, number and
    // customer as the sale's receipt item, and must still be there.
    EXPECT_EQ(items(), sorted(QStringList{invoiceItem("220.25")} + receiptItems));
    test::expectBooksAgree(company(), year);
}

// Deletes receipt 120 twice. The first run takes the receipt's rows; the second meets only the
// sale's receipt item, which has the same type and number, and must report that nothing was found
// and leave it alone. That item goes when the sale itself is deleted.
TEST_F(SameCustomerCashSaleAndReceipt,
       DeleteTransactionOfTheReceiptLeavesTheSaleWhichItCannotDelete) {
    const auto deleted = deleteTransaction(120);
    EXPECT_TRUE(deleted.deleted) << deleted.message.toStdString();
    const std::string saleLeft = sorted({settlingItem, saleItem, invoiceItem("270.25")});
    EXPECT_EQ(items(), saleLeft);
    test::expectBooksAgree(company(), year);

    // What is left under receipt 120's key is the sale's.
    const auto again = deleteTransaction(120);
    EXPECT_FALSE(again.deleted);
    EXPECT_EQ(again.message, QStringLiteral("Record Not Found!"));
    EXPECT_EQ(items(), saleLeft);

    deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120"));
    EXPECT_EQ(items(), sorted({invoiceItem("270.25")}));
    test::expectBooksAgree(company(), year);
}

// A company saved before the mark: the upgrade marks the sale's receipt item, and not the item of
// receipt 121 that pays invoice 121 of its own number and customer.
TEST_F(SameCustomerCashSaleAndReceipt, TheUpgradeMarksTheSaleItemAndNotAReceiptPayingItsNumber) {
    // Receipt 121 pays invoice 121, so its number equals the number it stands against and the
    // customer is the same too, just as with the cash sale's receipt item. An upgrade that went by
    // those three alone would mark it wrongly.
    ASSERT_EQ(saveReceipt(receipt("30", "30")), 121);
    // Gives each item of type 1 as "number:against:mark". "120:120:1" is the cash sale's receipt
    // item, "120:121:0" is receipt 120 paying invoice 121.
    const auto marks = [&] {
        QStringList out;
        for (const auto &r : company().rows("SELECT VRNO, AGAINST, SETTLING FROM TACR WHERE "
                                            "VRTYPE = 1"))
            out << QStringLiteral("%1:%2:%3")
                       .arg(r.integer("VRNO"))
                       .arg(r.integer("AGAINST"))
                       .arg(r.integer("SETTLING"));
        return sorted(out);
    };
    ASSERT_EQ(marks(), sorted({"120:120:1", "120:121:0", "121:121:0"}));

    // Takes the marks away, so the rows look as they did before there was a mark. The upgrade has
    // to find the right one again from the other columns and tables.
    company().exec("UPDATE TACR SET SETTLING = 0");
    // The upgrade is found by the end of its file name and its version is read from the first four
    // characters, so the test holds when the file is numbered anew. More or fewer than one match
    // stops the test before front() is used.
    const QStringList files =
        QDir(platform::schema::upgradeFolder(platform::schema::Family::Company))
            .entryList({QStringLiteral("*-settling-item-mark.sql")});
    ASSERT_EQ(files.size(), 1);
    // Stamps the company one version below that file, which makes the upgrade that follows run it
    // again. Stamped with the file's own number, the company would count as having it already.
    platform::schema::stamp(company(), platform::schema::Family::Company,
                            files.front().left(4).toInt() - 1);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    EXPECT_EQ(marks(), sorted({"120:120:1", "120:121:0", "121:121:0"}));
    test::expectBooksAgree(company(), year);

    // Both receipts deleted: the cash sale keeps its items.
    for (qint64 vrno : {121, 120}) {
        const auto deleted = deleteTransaction(vrno);
        EXPECT_TRUE(deleted.deleted) << deleted.message.toStdString();
    }
    // Deleting the receipts gives 30 and 50 back to invoice 121, from 190.25 to 270.25. The rows
    // of the cash sale survive both deletions, although one receipt shares their number.
    EXPECT_EQ(items(), sorted({settlingItem, saleItem, invoiceItem("270.25")}));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, ChangedSaleKeepsItsNumbersAndMovesOldAndNewAccountsPartiesAndStock) {
    saveSalesInvoice(company(), year, creditSale(), saver());
    // The record carries what the save needs to replace the stored document instead of adding one:
    // id 501, number 120 and customer 12.
    SalesRecord r = loaded(creditSale(), 12);
    // The line and the grid change together: 4 x 10 = 40, so sales are 40 + 200 = 240 and VAT is 7
    // + 35 = 42. The 282 expected below is the sum of those two credits.
    r.items[0] = item(1, 7, "NOS", "4", "10", "40");
    r.accounts[0].credit = m("240");
    r.accounts[1].credit = m("42");
    const SavedSales saved = saveSalesInvoice(company(), year, r, saver());
    EXPECT_EQ(saved.tranId, 501);
    EXPECT_EQ(saved.number, QStringLiteral("120"));
    EXPECT_EQ(rowsOf("QEL0008SA_"), 1);
    EXPECT_EQ(rowsOf("QEL0009SA_"), 2);
    EXPECT_EQ(count(QStringLiteral("BillDetails"), "NETAMT = 282 AND SRECURING = 282"), 1);
    EXPECT_EQ(rowsOf("QEL0008SA_", "NETAMT = 282 AND SRECURING = 282"), 1);
    EXPECT_EQ(openItems(), QStringList({"10:12:282:282:120:10"}));
    // The quantity out is 4, not 3 + 4 = 7: the stored lines are taken back before the new ones
    // count.
    EXPECT_EQ(stock(7), QStringLiteral("50/4"));
    EXPECT_EQ(stock(8), QStringLiteral("24/12"));
    EXPECT_EQ(account(41), QStringLiteral("0/240"));
    EXPECT_EQ(party(12), QStringLiteral("282/0"));
    EXPECT_EQ(rowsOf("TAXTAB_"), 2);
    EXPECT_EQ(rowsOf("QELCATSA_"), 1);
    // Still 502, as after the first save: changing an invoice draws no new id.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 502);
    test::expectBooksAgree(company(), year);

    // Moved to customer 15: both customers' rows follow.
    r.customer = 15;
    saveSalesInvoice(company(), year, r, saver());
    // Customer 12 falls back to zero although the record now names 15. The save has to undo the
    // amount for the customer it was stored under and book it for the new one.
    EXPECT_EQ(party(12), QStringLiteral("0/0"));
    EXPECT_EQ(party(15), QStringLiteral("282/0"));
    EXPECT_EQ(count(QStringLiteral("BillDetails"), "PRTYCODE = 15"), 1);
    test::expectBooksAgree(company(), year);

    // And into a cash sale: the debtors account lets go, the bill record goes.
    SalesRecord cash = loaded(r, 15);
    // The invoice now stands under customer 15, so that is the party passed to loaded(). With mode
    // 0 the 282 moves from debtors account 2 to cash account 1, and the bill record must go.
    cash.mode = 0;
    saveSalesInvoice(company(), year, cash, saver());
    EXPECT_EQ(account(2), QStringLiteral("0/0"));
    EXPECT_EQ(account(1), QStringLiteral("282/0"));
    EXPECT_EQ(count(QStringLiteral("BillDetails")), 0);
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, AFailureMidSaveLeavesTheStoredSaleAsItWas) {
    saveSalesInvoice(company(), year, creditSale(), saver());
    const QStringList before = documentRows();
    // The category rows come last: without their table the save fails after everything else.
    company().exec(QStringLiteral("DROP TABLE %1").arg(year.table(QStringLiteral("QELCATSA_"))));
    SalesRecord r = loaded(creditSale(), 12);
    r.items[0] = item(1, 7, "NOS", "4", "10", "40");
    r.accounts[0].credit = m("240");
    r.accounts[1].credit = m("42");
    r.customer = 15;
    // Two saves fail at the same point, one that changes the stored invoice and one that would add
    // a new one. Each has written to the other tables by then, so both depend on the transaction
    // being rolled back.
    EXPECT_THROW(saveSalesInvoice(company(), year, r, saver()), platform::DbError);
    EXPECT_THROW(saveSalesInvoice(company(), year, creditSale(), saver()), platform::DbError);
    // The tables are checked one by one from here, since documentRows() also counts the category
    // table that was dropped. The figures are those of the first save, with nothing of the 4 NOS
    // or of customer 15 in them.
    EXPECT_EQ(rowsOf("QEL0008SA_"), 1);
    EXPECT_EQ(voucherLines(), QStringList({"0:2:21:270.25/0", "1:41:13:0/230", "2:25:15:0/40.25"}));
    EXPECT_EQ(openItems(), QStringList({"10:12:270.25:270.25:120:10"}));
    EXPECT_EQ(count(QStringLiteral("BillDetails"), "NETAMT = 270.25 AND PRTYCODE = 12"), 1);
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    EXPECT_EQ(party(12), QStringLiteral("270.25/0"));
    EXPECT_EQ(party(15), QStringLiteral("none"));
    EXPECT_EQ(rowsOf("TAXTAB_"), 2);
    (void)before;
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, DeletingTheSaleLeavesNoneOfItsRowsAndFreesItsOrder) {
    SalesRecord order = creditSale();
    order.vrType = 14;
    order.repId = 4;
    // The order is the first document of this test and takes TRANID 501, number 7 from its own
    // series. Orders are kept in the QT tables, and POSTED 0 says that no invoice has been made of
    // it.
    const SavedSales o = saveSalesOrder(company(), year, order, saver());
    EXPECT_EQ(o.number, QStringLiteral("7"));
    EXPECT_EQ(rowsOf("QEL0008QT_", "VRTYPE = 14 AND ORDNO = '' AND BNO = '7' AND POSTED = 0"), 1);
    QStringList slnos;
    for (const auto &r : company().rows(QStringLiteral("SELECT SLNO, REPID FROM %1 ORDER BY SLNO")
                                            .arg(year.table(QStringLiteral("QEL0009QT_")))))
        slnos << QString::number(r.integer(QStringLiteral("SLNO"))) + u':' +
                     QString::number(r.integer(QStringLiteral("REPID")));
    // Without the representative's name shown, the lines carry none.
    EXPECT_EQ(slnos, QStringList({"1:0", "2:0"}));
    // An order moves no books: no voucher, no VAT, no open item, and the stock stays untouched.
    // The sum of three counts is zero only if each of them is.
    EXPECT_EQ(rowsOf("QEL0013_") + rowsOf("TAXTAB_") + count(QStringLiteral("TACR")), 0);
    EXPECT_EQ(stock(7), QStringLiteral("50/0"));

    SalesRecord sale = creditSale();
    // Naming the order's number makes this sale the invoice of it. The save then sets the order to
    // POSTED 1 and keeps the 7 in ORDNO, the link by which deleting the sale later finds the
    // order.
    sale.referenceNo = QStringLiteral("7");
    saveSalesInvoice(company(), year, sale, saver());
    EXPECT_EQ(rowsOf("QEL0008QT_", "POSTED = 1"), 1);
    EXPECT_EQ(rowsOf("QEL0008SA_", "ORDNO = '7'"), 1);
    SalesRecord orderAgain = loaded(order, 12);
    // loaded() fills in 501 and 120, the values of a first invoice. The order has number 7, so
    // both fields are set from what its save returned.
    orderAgain.tranId = o.tranId;
    orderAgain.loadedNo = o.number;
    ASSERT_TRUE(checkStoredSales(company(), year, orderAgain));
    // An order that has become an invoice can be neither changed nor deleted. The invoice has to
    // go first, which the steps below do in that order.
    EXPECT_EQ(checkStoredSales(company(), year, orderAgain)->message,
              QStringLiteral("Already Posted "));
    EXPECT_EQ(checkSalesDelete(company(), year, 14, o.tranId, o.number)->message,
              QStringLiteral("Already Posted "));

    deleteSalesDocument(company(), year, 10, 502, QStringLiteral("120"));
    EXPECT_EQ(documentRows(), noRows());
    for (qint64 code : {2, 41, 25})
        EXPECT_EQ(account(code), QStringLiteral("0/0")) << code;
    EXPECT_EQ(party(12), QStringLiteral("0/0"));
    EXPECT_EQ(stock(7), QStringLiteral("50/0"));
    EXPECT_EQ(stock(8), QStringLiteral("24/0"));
    // Deleting the sale sets its order free again. Without that the order's own deletion below
    // would still be refused as posted.
    EXPECT_EQ(rowsOf("QEL0008QT_", "POSTED = 0"), 1);
    test::expectBooksAgree(company(), year);

    deleteSalesDocument(company(), year, 14, o.tranId, o.number);
    EXPECT_EQ(rowsOf("QEL0008QT_") + rowsOf("QEL0009QT_"), 0);
}

TEST_F(SalesSaveTest, DeleteIsRefusedWhileAnythingStandsAgainstTheInvoice) {
    saveSalesInvoice(company(), year, creditSale(), saver());
    // The control: nothing stands against the invoice yet and the delete is open. The refusal that
    // follows is thus due to the one row added next, tied to the invoice by TRANID, type and year.
    EXPECT_FALSE(checkSalesDelete(company(), year, 10, 501, QStringLiteral("120")));
    company().exec("INSERT INTO QEL0024 (TRANID, VRTYPE, YEARID, AGEAMT) VALUES (501, 10, '2026', "
                   "100)");
    expectInvoiceDeleteRefused();
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, SaveChecksRefuseInOrderAndWriteNothing) {
    struct Case {
        const char *message;
        std::function<void(SalesRecord &)> change;
    };
    // Each case breaks one thing in an otherwise good sale, so the message can come from that
    // change alone. They are listed in the order of the checks, those on the header before those
    // on the lines.
    const Case cases[] = {
        {"You Cannot Edit Travel Sales Invoice From Here!", [](SalesRecord &r) { r.invType = 1; }},
        {"Please Specify the Invoice Number",
         [](SalesRecord &r) { r.number = QStringLiteral(" "); }},
        {"Please Specify the Customer Name", [](SalesRecord &r) { r.customer = 0; }},
        {"Invalid entry , there is no item to save", [](SalesRecord &r) { r.netQty = Money(); }},
        {"Please Specify the Unit", [](SalesRecord &r) { r.items[1].unit = QStringLiteral(" "); }},
        {"Please Specify the Product Name",
         [](SalesRecord &r) {
             // All rows have to lose their product for this message. In the next case row 1 alone
             // loses it while row 2 keeps product 8, and the refusal is then about the sales
             // account of that row.
             for (auto &i : r.items)
                 i.product = 0;
         }},
        {"Set Sales A/c for Item 7", [](SalesRecord &r) { r.items[0].product = 0; }},
    };
    for (const Case &c : cases) {
        SalesRecord r = creditSale();
        c.change(r);
        // Runs the two checks one after the other, and the lines are looked at only if the header
        // passes. A case meant for the lines thus also shows that its header is accepted.
        auto refusal = checkSalesHeader(r);
        if (!refusal)
            refusal = checkSalesLines(company(), r);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
    }
    // A cash sale needs no customer; a grid whose debits reach its credits is refused.
    SalesRecord cash = creditSale();
    cash.mode = 0;
    cash.customer = 0;
    EXPECT_FALSE(checkSalesHeader(cash));
    SalesRecord upsideDown = creditSale();
    // The debit of 270.25 equals the credits 230 + 40.25, so nothing would be left for the
    // customer to owe. The check reports it and the save throws, without a row written.
    upsideDown.accounts[2] = {3, 9, "Round off", "", m("270.25"), Money()};
    EXPECT_TRUE(checkSalesLines(company(), upsideDown));
    EXPECT_THROW(saveSalesInvoice(company(), year, upsideDown, saver()), platform::UserError);
    EXPECT_EQ(documentRows(), noRows());
}

// The window: a refused Save shows its message and writes nothing; the Delete of a travel invoice
// is refused even with the right.
TEST_F(SalesSaveTest, WindowShowsRefusalsAndSavesThroughTheStore) {
    SalesContext context{company(), system(), year, QDate(2026, 5, 15)};
    SalesWindowPorts ports;
    QStringList rights;
    // Grants each right and notes its id, so the test can tell which right a button asked for:
    // 08.01.03 for Save and 08.01.02 for Delete.
    ports.checkRight = [&rights](const QString &id) {
        rights << id;
        return true;
    };
    SalesWindow w(context, ports);
    w.setText(QStringLiteral("txtInvNo"), QString());
    EXPECT_FALSE(w.BtnSave_Click());
    ASSERT_FALSE(responder.records().empty());
    EXPECT_EQ(responder.records().back().text, QStringLiteral("Please Specify the Invoice Number"));
    EXPECT_EQ(w.takeFocus(), QStringLiteral("txtInvNo"));
    // The right was asked once, though the save was refused for its empty number. The window also
    // put the focus on the field at fault, which takeFocus() hands over.
    EXPECT_EQ(rights, QStringList({"08.01.03"}));

    // Sets the window's own fields as if a travel invoice were on the screen. Nothing is stored
    // under 501 in this test, so the refusal has to come from what the window holds.
    w.mInvType = 1;
    w.mTranId = 501;
    w.BtnDelete_Click();
    EXPECT_EQ(responder.records().back().text,
              QStringLiteral("You Cannot Delete Travel Sales Invoice From Here!"));
    EXPECT_EQ(rights.last(), QStringLiteral("08.01.02"));
    EXPECT_EQ(documentRows(), noRows());
}

} // namespace

namespace {

// ---- Returns ----

// Returns against the credit sale 120 (270.25): one line of 1 NOS of product 7, VAT at 25 %.
class SalesReturnTest : public SalesSaveTest {
protected:
    void SetUp() override {
        SalesSaveTest::SetUp();
        if (IsSkipped())
            return;
        // With this seed and the one invoice saved next, the first return of a test gets TRANID
        // 502 and number 30. storedReturn() and several deletes rely on these numbers.
        core::SetNextNumbers(company(), year, {{"SALESREVRNO", 30}});
        saveSalesInvoice(company(), year, creditSale(), saver());
    }
    // amount + 25 % VAT on the sales and VAT accounts' debit side.
    static SalesRecord salesReturn(int mode, const char *amount, const char *vat) {
        // The total is amount + VAT, and the caller passes a matching pair: 40 and 10 give a
        // return of 50, 32 and 8 one of 40. The credit side is added by the save, to the debtors
        // for mode 1 and to cash for mode 0.
        SalesRecord r;
        r.vrType = 11;
        r.number = QStringLiteral("30");
        r.date = QDate(2026, 5, 18);
        r.mode = mode;
        r.customer = 12;
        r.customerName = QStringLiteral("Alpha Travel");
        // The blanks around the number are on purpose: the bill must still be found and ORDNO is
        // expected as plain "120".
        r.referenceNo = QStringLiteral(" 120 ");
        r.netQty = m("1");
        SalesItemRow line = item(1, 7, "NOS", "1", amount, amount);
        line.vatPercent = m("25");
        r.items = {line, SalesItemRow{.row = 2}};
        r.accounts = {{1, 41, "Sales", "", m(amount), Money()},
                      {2, 25, "Output VAT", "", m(vat), Money()},
                      {3}};
        return r;
    }
    // Turns a return into the one already stored, so that saving it replaces the row. The numbers
    // are those of the first return in a test and do not fit a second one.
    static SalesRecord storedReturn(SalesRecord r) {
        r.editing = true;
        r.tranId = 502;
        r.loadedNo = QStringLiteral("30");
        r.loadedParty = 12;
        return r;
    }
    // BALANCE of the invoice's own open item, RETURNAMT of its bill record.
    QString invoiceItem() {
        return company()
            .row("SELECT BALANCE FROM TACR WHERE VRTYPE = 10 AND VRNO = 120")
            ->money(QStringLiteral("BALANCE"))
            .toPlainText();
    }
    QString returned() {
        return company()
            .row("SELECT RETURNAMT FROM BillDetails WHERE TRANID = 501")
            ->money(QStringLiteral("RETURNAMT"))
            .toPlainText();
    }
    // Gives the voucher lines of the returns as "line:account:debit/credit". They are ordered by
    // account because the lines of a return all carry line number 0 and would otherwise have no
    // settled order.
    QStringList returnLines() {
        QStringList lines;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT SLNO, NACCODE, DRAMT, CRAMT FROM %1 WHERE VRTYPE = 11 "
                                "ORDER BY NACCODE")
                     .arg(year.table(QStringLiteral("QEL0013_")))))
            lines << QStringLiteral("%1:%2:%3/%4")
                         .arg(r.integer(QStringLiteral("SLNO")))
                         .arg(r.integer(QStringLiteral("NACCODE")))
                         .arg(r.money(QStringLiteral("DRAMT")).toPlainText(),
                              r.money(QStringLiteral("CRAMT")).toPlainText());
        return lines;
    }
};

TEST_F(SalesReturnTest, CreditReturnLinksTheInvoiceLowersItsItemAndPostsOffTheDebtors) {
    // A row in the Invoice table under the same number, so the test can see that the return also
    // raises RETURNAMT there and not just in BillDetails.
    company().exec("INSERT INTO Invoice (INVOICENO, YEARID, VRTYPE, NETAMOUNT) VALUES (120, ?, 10, "
                   "270.25)",
                   {year.yearId});
    const SavedSales saved = saveSalesReturn(company(), year, salesReturn(1, "40", "10"), saver());
    EXPECT_EQ(saved.tranId, 502);
    EXPECT_EQ(saved.number, QStringLiteral("30"));
    EXPECT_TRUE(saved.folderNo.isEmpty());

    const auto header = company().row(
        QStringLiteral("SELECT TRANIDRETURN, ORDNO, BNO, VRTYPE, NETAMT, MODE FROM %1")
            .arg(year.table(QStringLiteral("QEL0008SR_"))));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->integer(QStringLiteral("TRANIDRETURN")), 501);
    EXPECT_EQ(header->text(QStringLiteral("ORDNO")), QStringLiteral("120"));
    EXPECT_EQ(header->text(QStringLiteral("BNO")), QStringLiteral("30"));
    EXPECT_EQ(header->money(QStringLiteral("NETAMT")), m("50"));
    const auto line = company().row(QStringLiteral("SELECT STREATE, TAXPER, VRTYPE, BNO FROM %1")
                                        .arg(year.table(QStringLiteral("QEL0009SR_"))));
    EXPECT_EQ(line->money(QStringLiteral("STREATE")), m("25"));
    EXPECT_EQ(line->integer(QStringLiteral("VRTYPE")), 11);

    EXPECT_EQ(returned(), QStringLiteral("50"));
    EXPECT_EQ(company()
                  .row("SELECT RETURNAMT FROM Invoice WHERE INVOICENO = 120")
                  ->money(QStringLiteral("RETURNAMT")),
              m("50"));
    // 270.25 - 50 = 220.25. The return's own item of -50 is at balance 0, because all of it has
    // been used on the invoice.
    EXPECT_EQ(invoiceItem(), QStringLiteral("220.25"));
    EXPECT_EQ(returnLines(), (QStringList{"0:2:0/50", "0:25:10/0", "0:41:40/0"}));
    EXPECT_EQ(company()
                  .row(QStringLiteral("SELECT PRTYCODE, CRAMT FROM %1 WHERE VRTYPE = 11")
                           .arg(year.table(QStringLiteral("QEL0023_"))))
                  ->money(QStringLiteral("CRAMT")),
              m("50"));
    EXPECT_EQ(openItems(), (QStringList{"10:12:270.25:220.25:120:10", "11:12:-50:0:120:10"}));
    // The returned piece is taken off the quantity out, 3 - 1 = 2, and is not added to the
    // quantity in, which stays at the opening 50.
    EXPECT_EQ(stock(7), QStringLiteral("50/2"));
    EXPECT_EQ(party(12), QStringLiteral("270.25/50"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, CashReturnPaysOutAndLeavesTheInvoiceItemAlone) {
    saveSalesReturn(company(), year, salesReturn(0, "40", "10"), saver());
    // Cash account 1 is credited in place of the debtors. The return's item of -50 is met by a
    // payment item of type 2 for 50, so they settle each other and the invoice keeps its full
    // 270.25 open.
    EXPECT_EQ(returnLines(), (QStringList{"0:1:0/50", "0:25:10/0", "0:41:40/0"}));
    EXPECT_EQ(rowsOf("QEL0023_", QStringLiteral("VRTYPE = 11")), 0);
    EXPECT_EQ(openItems(), (QStringList{"2:12:50:0:120:11", "10:12:270.25:270.25:120:10",
                                        "11:12:-50:0:120:11"}));
    // RETURNAMT goes up for a cash return as well. It records what came back from the invoice,
    // whether or not its balance was lowered.
    EXPECT_EQ(returned(), QStringLiteral("50"));
    EXPECT_EQ(account(1), QStringLiteral("0/50"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, SavedAgainGivesBackWhatItTookAndDeletingGivesBackTheRest) {
    saveSalesReturn(company(), year, salesReturn(1, "40", "10"), saver());
    saveSalesReturn(company(), year, storedReturn(salesReturn(1, "32", "8")), saver());
    // The first return's 50 is given back before the new 40 is taken: 220.25 + 50 - 40 = 230.25.
    // Without giving it back the balance would be 180.25, as for two separate returns.
    EXPECT_EQ(invoiceItem(), QStringLiteral("230.25"));
    EXPECT_EQ(returned(), QStringLiteral("40"));
    EXPECT_EQ(returnLines(), (QStringList{"0:2:0/40", "0:25:8/0", "0:41:32/0"}));
    EXPECT_EQ(rowsOf("TAXTAB_", QStringLiteral("VRTYPE = 11")), 1);
    EXPECT_EQ(rowsOf("QEL0008SR_"), 1);
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 11")), 1);
    EXPECT_EQ(stock(7), QStringLiteral("50/2"));
    test::expectBooksAgree(company(), year);

    // Changed to cash: the credit's amount goes back to the invoice and none is taken again.
    saveSalesReturn(company(), year, storedReturn(salesReturn(0, "32", "8")), saver());
    EXPECT_EQ(invoiceItem(), QStringLiteral("270.25"));
    test::expectBooksAgree(company(), year);

    // Back to credit once more, so the invoice again has 40 less open when the return is deleted.
    // Deleting must restore the balance, RETURNAMT and the stock, which goes back to 3 out.
    saveSalesReturn(company(), year, storedReturn(salesReturn(1, "32", "8")), saver());
    deleteSalesDocument(company(), year, 11, 502, QStringLiteral("30"));
    EXPECT_EQ(invoiceItem(), QStringLiteral("270.25"));
    EXPECT_EQ(returned(), QStringLiteral("0"));
    EXPECT_EQ(rowsOf("QEL0008SR_") + rowsOf("QEL0009SR_") + rowsOf("QEL0023_", "VRTYPE = 11"), 0);
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    test::expectBooksAgree(company(), year);
}

// A travel invoice and a travel credit note sit in the sales tables. Whatever the window's copy
// says, the store reads the stored header under its lock: neither is changed nor deleted here.
TEST_F(SalesReturnTest, ATravelInvoiceOrCreditNoteIsNeitherChangedNorDeletedHere) {
    saveSalesReturn(company(), year, salesReturn(1, "40", "10"), saver());
    // Stored as travel invoicing stores them: the invoice marked INVTYPE 1 with its credit mode
    // "0", the credit note with the bill record of type 10 that no stock return has.
    company().exec("UPDATE QEL0008SA_2026 SET INVTYPE = 1, MODE = '0' WHERE TRANID = 501");
    core::rebuildSalesMonths(company(), year); // they count the invoice under its mode
    company().exec("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, NETAMT, "
                   "SRECURING, YEARID) VALUES (502, 10, '30', '2026-05-18', 12, 50, 50, '2026')");
    // Takes the figures and not just the counts, so a refused act that altered an amount and kept
    // the number of rows would show. It is compared after each case with the state before the
    // first.
    const auto stored = [this] {
        return QStringList{invoiceItem(), returned()} + returnLines() + voucherLines();
    };
    const QStringList before = stored();
    const QString edit = QStringLiteral("You Cannot Edit Travel Sales Invoice From Here!");
    const QString remove = QStringLiteral("You Cannot Delete Travel Sales Invoice From Here!");
    struct Case {
        const char *name;
        std::function<void()> act;
        QString message;
    };
    const Case cases[] = {
        {"invoice saved again",
         [&] { saveSalesInvoice(company(), year, loaded(creditSale(), 12), saver()); }, edit},
        {"invoice deleted",
         [&] { deleteSalesDocument(company(), year, 10, 501, QStringLiteral("120")); }, remove},
        {"credit note saved again",
         [&] {
             saveSalesReturn(company(), year, storedReturn(salesReturn(1, "32", "8")), saver());
         },
         edit},
        {"credit note deleted",
         [&] { deleteSalesDocument(company(), year, 11, 502, QStringLiteral("30")); }, remove},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Catches only SalesRefused. An act that goes through is reported by ADD_FAILURE, and an
        // exception of another kind leaves the test and fails it.
        try {
            c.act();
            ADD_FAILURE() << "not refused";
        } catch (const SalesRefused &e) {
            EXPECT_EQ(e.refusal().message, c.message);
        }
        EXPECT_EQ(stored(), before);
    }
    EXPECT_EQ(rowsOf("QEL0008SA_") + rowsOf("QEL0008SR_"), 2);
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, TwoReturnsOfOneInvoiceEachTakeTheirOwnAmount) {
    saveSalesReturn(company(), year, salesReturn(1, "40", "10"), saver());
    // This record is a new return and not the stored one changed, so both stand: 270.25 - 50 - 40
    // = 180.25 open and 90 returned.
    saveSalesReturn(company(), year, salesReturn(1, "32", "8"), saver());
    EXPECT_EQ(invoiceItem(), QStringLiteral("180.25"));
    EXPECT_EQ(returned(), QStringLiteral("90"));
    test::expectBooksAgree(company(), year);
}

// A return refused under the invoice's lock as more than it has left gives its numbers back: the
// next return is 30, as the refused one would have been.
TEST_F(SalesReturnTest, AReturnRefusedUnderTheLockLeavesItsNumberSeriesWhereTheyWere) {
    TARVIK_REQUIRE_DATABASE();
    // Reads the next numbers without drawing them. Both series are watched, since a return takes
    // one number from each.
    const auto next = [&] {
        return std::pair{core::PeekNextNumber(company(), year, QStringLiteral("TRANID")),
                         core::PeekNextNumber(company(), year, QStringLiteral("SALESREVRNO"))};
    };
    const auto before = next();
    try {
        // 250 + 62.50 = 312.50 is more than the 270.25 of invoice 120. The return itself is
        // complete, so it is the comparison with the invoice that stops it, and the numbers must
        // go back with the rest of the transaction.
        saveSalesReturn(company(), year, salesReturn(1, "250", "62.5"), saver());
        ADD_FAILURE() << "a return above its invoice was saved";
    } catch (const SalesRefused &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("more than invoice 120")))
            << e.message().toStdString();
    }
    EXPECT_EQ(next(), before);
    EXPECT_EQ(saveSalesReturn(company(), year, salesReturn(1, "40", "10"), saver()).number,
              QStringLiteral("30"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, UnknownBillIsReturnedWithoutLinkOrTotals) {
    // No invoice has number 999. The return is still saved, with 0 as its link, and must not touch
    // the balance or the returned total of invoice 120.
    SalesRecord r = salesReturn(1, "40", "10");
    r.referenceNo = QStringLiteral("999");
    saveSalesReturn(company(), year, r, saver());
    EXPECT_EQ(company()
                  .scalar(QStringLiteral("SELECT TRANIDRETURN FROM %1")
                              .arg(year.table(QStringLiteral("QEL0008SR_"))))
                  .toLongLong(),
              0);
    EXPECT_EQ(invoiceItem(), QStringLiteral("270.25"));
    EXPECT_EQ(returned(), QStringLiteral("0"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, ReturnOfAFoldersBillMarksTheFolderRefundedOrCancelled) {
    // What a return is expected to leave behind for each choice: the folder's STATUS, the POSTED
    // value of its order, and the letter put on its priced items and invoice lines. The folder
    // starts at 2 and the order at 1 in both passes.
    struct Case {
        const char *selection;
        int status, posted;
        const char *letter;
    };
    for (const Case c : {Case{"Refund", 3, 2, "R"}, Case{"Cancel", 4, 3, "C"}}) {
        SCOPED_TRACE(c.selection);
        const QString folder = QStringLiteral("4000000001");
        company().exec(QStringLiteral("UPDATE %1 SET FOLDERNO = ? WHERE TRANID = 501")
                           .arg(year.table(QStringLiteral("QEL0008SA_"))),
                       {folder});
        company().exec("DELETE FROM FolderMaster");
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, 2)", {folder});
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, FOLDERNO, POSTED) VALUES (900, ?, 1)")
                .arg(year.table(QStringLiteral("QEL0008PO_"))),
            {folder});
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, INVOICED) VALUES (?, 'Y')",
                       {folder});
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, STATUS) VALUES (120, ?, "
                       "'')",
                       {folder});
        SalesRecord r = salesReturn(1, "40", "10");
        r.selection = QString::fromLatin1(c.selection);
        const SavedSales saved = saveSalesReturn(company(), year, r, saver());
        EXPECT_EQ(saved.folderNo, folder);
        EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster").toInt(), c.status);
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT MIN(POSTED) FROM %1")
                                  .arg(year.table(QStringLiteral("QEL0008PO_"))))
                      .toInt(),
                  c.posted);
        EXPECT_EQ(company().scalar("SELECT MIN(INVOICED) FROM FolderPriceDetails").toString(),
                  QString::fromLatin1(c.letter));
        EXPECT_EQ(company().scalar("SELECT MIN(STATUS) FROM InvoiceDetails").toString(),
                  QString::fromLatin1(c.letter));
        test::expectBooksAgree(company(), year);
        // Both passes share one company. The return has to go so that the next one finds the
        // invoice whole again, and its id is taken from the save because the second return no
        // longer has the first one's numbers.
        deleteSalesDocument(company(), year, 11, saved.tranId, saved.number);
        for (const char *t : {"FolderPriceDetails", "InvoiceDetails"})
            company().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        company().exec(QStringLiteral("DELETE FROM %1").arg(year.table("QEL0008PO_")));
    }
}

TEST_F(SalesReturnTest, WindowTakesTheInvoiceOverSavesItsReturnAndShowsTheFolder) {
    company().exec(QStringLiteral("UPDATE %1 SET FOLDERNO = '77' WHERE TRANID = 501")
                       .arg(year.table(QStringLiteral("QEL0008SA_"))));
    company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES ('77', 2)");
    SalesWindowPorts ports;
    ports.checkRight = [](const QString &) { return true; };
    QStringList shown;
    ports.showFolder = [&shown](const QString &folderNo) { shown << folderNo; };
    SalesWindow w(SalesContext{company(), system(), year, QDate(2026, 5, 18)}, ports);
    w.setText(QStringLiteral("txtVrType"), QStringLiteral("11"));
    w.setText(QStringLiteral("txtSalesBillNo"), QStringLiteral("120"));
    w.txtSalesBillNo_KeyDown(13, 0);
    w.setText(QStringLiteral("txtSelection"), QStringLiteral("Cancel"));
    w.setText(QStringLiteral("DtpBDate"), QStringLiteral("18/May/2026"));
    // The save runs inside the lambda handed to lockOrder, so its result is carried out in this
    // variable. It is asserted afterwards, for the order of the locks says little if the save was
    // refused.
    bool saved = false;
    // The invoice's folder is locked first, its summaries moved after the running rows.
    EXPECT_EQ(
        test::lockOrder(company(), [&] { saved = w.BtnSave_Click(); }),
        test::rowLocks(company(), {"folder", "party", "item"}, {"running row", "folder summary"}));
    ASSERT_TRUE(saved) << responder.lastText().toStdString();

    const auto header = company().row(QStringLiteral("SELECT TRANIDRETURN, ORDNO, NETAMT FROM %1")
                                          .arg(year.table(QStringLiteral("QEL0008SR_"))));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->integer(QStringLiteral("TRANIDRETURN")), 501);
    // No line was edited after Enter took the invoice over, so the return is for the whole 270.25.
    // The balance falls to 0 and the packet's 12 pieces come back as well.
    EXPECT_EQ(header->money(QStringLiteral("NETAMT")), m("270.25"));
    EXPECT_EQ(invoiceItem(), QStringLiteral("0"));
    EXPECT_EQ(returned(), QStringLiteral("270.25"));
    EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster").toInt(), 4);
    EXPECT_EQ(shown, QStringList{"77"});
    EXPECT_EQ(stock(8), QStringLiteral("24/0"));
    test::expectBooksAgree(company(), year);
}

// Folder 77 invoiced by the stock sale 120 (no travel invoice): Refund and Cancel in the folder
// window open the sales window as a return of the bill, taken over, and its save marks the
// folder, its order, priced items and invoice lines. A folder with no such bill left (its bill
// returned) goes the travel way.
TEST_F(SalesReturnTest, AFolderInvoicedByAStockSaleReturnsThroughTheSalesWindow) {
    company().exec(QStringLiteral("UPDATE %1 SET FOLDERNO = '77' WHERE TRANID = 501")
                       .arg(year.table(QStringLiteral("QEL0008SA_"))));
    // The button is the index passed to cmdPaRe_Click: 1 for Refund and 2 for Cancel. The rest is
    // the state the return must leave, with the same values as for a return saved straight through
    // the store.
    struct Case {
        int button;
        const char *selection;
        int status, posted;
        const char *letter;
    };
    for (const Case c : {Case{1, "Refund", 3, 2, "R"}, Case{2, "Cancel", 4, 3, "C"}}) {
        SCOPED_TRACE(c.selection);
        company().exec("DELETE FROM FolderMaster");
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME) "
                       "VALUES ('77', 2, 12, 'Alpha Travel')");
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, FOLDERNO, POSTED) VALUES (900, "
                                      "'77', 1)")
                           .arg(year.table(QStringLiteral("QEL0008PO_"))));
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, INVOICED) VALUES "
                       "('77', 1, 'Y')");

        travel::folder::FolderWindow folder(
            test::folderWindowContext(company(), system(), year, 7, QDate(2026, 5, 18)));
        folder.SetFolderForm();
        folder.fnSelectFolderDetails(QStringLiteral("77"));
        SalesWindowPorts ports;
        ports.checkRight = [](const QString &) { return true; };
        SalesWindow sales(SalesContext{company(), system(), year, QDate(2026, 5, 18)}, ports);
        QStringList asked;
        // The travel way only leaves a note here. If the folder window took it for this bill,
        // "travel invoice" would show up in the list compared below.
        folder.documentWindows.invoice = [&](const QString &) {
            asked << QStringLiteral("travel invoice");
            return false;
        };
        // Stands in for the program's link between the two windows: it puts what the folder window
        // passes into the sales window's controls. The type comes first and the bill number last,
        // and then Enter takes over the bill, which needs type and number in place.
        folder.documentWindows.salesReturn = [&](const QString &selection, const QString &customer,
                                                 const QString &partyCode, const QString &bill) {
            asked << QStringList{selection, customer, partyCode, bill}.join(u'|');
            for (const auto &[control, text] :
                 {std::pair{"txtVrType", QStringLiteral("11")},
                  std::pair{"txtSelection", selection}, std::pair{"txtCust", customer},
                  std::pair{"txtCust1", customer}, std::pair{"txtCustId", partyCode},
                  std::pair{"txtSalesBillNo", bill}})
                sales.setText(QString::fromLatin1(control), text);
            sales.txtSalesBillNo_KeyDown(13, 0);
        };
        folder.cmdDocuments_Click(6);
        ASSERT_TRUE(folder.FrmReCanVisible) << responder.lastText().toStdString();
        folder.cmdPaRe_Click(c.button);
        // Exactly one request, with choice, customer, code and bill number 120. The folder window
        // worked out the bill number from the sale that carries folder 77.
        EXPECT_EQ(asked, QStringList{QStringLiteral("%1|Alpha Travel|12|120").arg(c.selection)});
        EXPECT_FALSE(folder.FrmReCanVisible);
        EXPECT_EQ(sales.text(QStringLiteral("txtSelection")), QString::fromLatin1(c.selection));

        sales.setText(QStringLiteral("DtpBDate"), QStringLiteral("18/May/2026"));
        ASSERT_TRUE(sales.BtnSave_Click()) << responder.lastText().toStdString();
        EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster").toInt(), c.status);
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT POSTED FROM %1")
                                  .arg(year.table(QStringLiteral("QEL0008PO_"))))
                      .toInt(),
                  c.posted);
        EXPECT_EQ(company().scalar("SELECT INVOICED FROM FolderPriceDetails").toString(),
                  QString::fromLatin1(c.letter));
        EXPECT_EQ(invoiceItem(), QStringLiteral("0"));
        test::expectBooksAgree(company(), year);

        // The bill is returned now: the folder has no stock sale left to return.
        EXPECT_FALSE(travel::folder::unreturnedStockSaleBill(company(), year, 12, "77"));
        const auto stored = company().row(QStringLiteral("SELECT TRANID, BNO FROM %1")
                                              .arg(year.table(QStringLiteral("QEL0008SR_"))));
        ASSERT_TRUE(stored);
        // Deletes the return so that the sale counts as unreturned for the second pass. Id and
        // number are read from the table, since they differ between the passes.
        deleteSalesDocument(company(), year, 11, stored->integer(QStringLiteral("TRANID")),
                            stored->text(QStringLiteral("BNO")));
        company().exec("DELETE FROM FolderPriceDetails");
        company().exec(QStringLiteral("DELETE FROM %1").arg(year.table("QEL0008PO_")));
    }
}

// The sales window returns a folder's stock sale whole (Refund) or cancels it: a Partial Refund of
// such a folder has no path there and no travel invoice to credit, so it is refused with message
// 20 and starts no copy.
TEST_F(SalesReturnTest, AStockSaleFolderRefusesAPartialRefundWithoutACopy) {
    company().exec(QStringLiteral("UPDATE %1 SET FOLDERNO = '77' WHERE TRANID = 501")
                       .arg(year.table(QStringLiteral("QEL0008SA_"))));
    company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME) VALUES "
                   "('77', 2, 12, 'Alpha Travel')");
    travel::folder::FolderWindow folder(
        test::folderWindowContext(company(), system(), year, 7, QDate(2026, 5, 18)));
    folder.SetFolderForm();
    folder.fnSelectFolderDetails(QStringLiteral("77"));
    QStringList asked;
    // The port notes the choice and does nothing more, so no return is saved in this test and the
    // folder keeps its status.
    folder.documentWindows.salesReturn = [&](const QString &selection, const QString &,
                                             const QString &,
                                             const QString &) { asked << selection; };
    folder.cmdDocuments_Click(6);
    ASSERT_TRUE(folder.FrmReCanVisible) << responder.lastText().toStdString();
    const QStringList before = documentRows();

    // Button 0 is the Partial Refund. The checks that follow show that the window still holds
    // folder 77, that no copy was begun, that no other window was asked for, and that the rows and
    // the folder's status are as before.
    folder.cmdPaRe_Click(0);
    EXPECT_EQ(responder.lastText(), core::messageText(system(), 20, QStringLiteral("EN")));
    EXPECT_TRUE(folder.txtReCan.isEmpty());
    EXPECT_TRUE(folder.temp.isEmpty());
    EXPECT_EQ(folder.box(QStringLiteral("txtFolder")), QStringLiteral("77"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(documentRows(), before);
    EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster").toInt(), 2);

    // Refund still goes through the sales window.
    folder.cmdPaRe_Click(1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Refund")});
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

bool refusedWith(const test::ClerkTally &t, const char *words) {
    // True when the refusal was seen exactly once, which for two clerks with one try each means
    // that one of them was turned away. The first message containing the words decides.
    for (const auto &[message, times] : t.refused)
        if (message.find(words) != std::string::npos)
            return times == 1;
    return false;
}

TEST_F(SalesSaveTest, TwoClerksChangingAndDeletingOneInvoiceAtOnceLeaveItWholeOrGone) {
    saveSalesInvoice(company(), year, creditSale(), saver());
    // One clerk keeps customer 12, the other moves the invoice to customer 15, again and again.
    SalesRecord toBeta = loaded(creditSale(), 12);
    toBeta.customer = 15;
    toBeta.customerName = QStringLiteral("Beta Tours");
    // Clerk 0 uses the first record and clerk 1 the second. Both say the invoice is stored under
    // customer 12, which is out of date as soon as the other clerk has moved it, so the save has
    // to go by the stored row and not by the record.
    const SalesRecord changes[] = {loaded(creditSale(), 12), toBeta};
    const test::ClerkTally changed =
        test::twoClerks(db(), 12, [&](const platform::Db &on, int clerk, int) {
            saveSalesInvoice(on, year, changes[clerk], saver());
        });
    // 2 clerks x 12 rounds. The saves go through the connection passed in as `on`; using company()
    // there would put both clerks on one connection and leave nothing to compete for.
    EXPECT_EQ(changed.saved, 24);
    // googletest evaluates the streamed part only when the check fails, and then the list has an
    // entry, so front() is not called on an empty one.
    EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
    EXPECT_EQ(rowsOf("QEL0008SA_"), 1);
    EXPECT_EQ(count(QStringLiteral("TACR")), 1);
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    test::expectBooksAgree(company(), year);

    // One deletes while the other changes: the change comes first, or finds it gone.
    const test::ClerkTally raced =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            if (clerk == 0)
                deleteSalesDocument(on, year, 10, 501, QStringLiteral("120"));
            else
                saveSalesInvoice(on, year, toBeta, saver());
        });
    EXPECT_TRUE(raced.faults.empty());
    // Two outcomes are right. Either the change came first and the delete followed, and both count
    // as saved, or the delete won and the change was refused. In both the invoice is gone, so the
    // checks below do not depend on who was first.
    EXPECT_TRUE(raced.saved == 2 || refusedWith(raced, "no longer stored"));
    EXPECT_EQ(documentRows(), noRows());
    EXPECT_EQ(stock(7), QStringLiteral("50/0"));
    EXPECT_EQ(party(12), QStringLiteral("0/0"));
    EXPECT_EQ(party(15), QStringLiteral("0/0"));
    test::expectBooksAgree(company(), year);
}

// A sale of 100,000,000,000 units and one of 1.123456 in the same month: the month row holds their
// sum to the millionth on both back ends, as the lines hold each, and its amount to the penny; so
// does a company whose month rows kept NUMERIC columns, once upgraded.
TEST_F(SalesSaveTest, AMonthRowHoldsAQuantityPastFifteenDigitsExactly) {
    TARVIK_REQUIRE_DATABASE();
    // The sum has 18 digits. A double near 100,000,000,000 moves in steps of about 0.000015, so
    // the .123456 would not survive in one. The amounts follow from the rate of 0.01:
    // 1,000,000,000 and, rounded to the penny, 0.01.
    const std::pair<const char *, const char *> sales[] = {{"100000000000", "1000000000"},
                                                           {"1.123456", "0.01"}};
    for (const auto &[qty, amount] : sales) {
        SalesRecord r = creditHeader<SalesRecord>(10);
        SalesItemRow i = item(1, 7, "NOS", qty, "0.01", amount);
        // Without VAT one account line for the sales is enough, and the grid needs no VAT credit
        // to match.
        i.vatPercent = Money();
        r.items = {i};
        r.accounts = {{1, 41, "Sales", "", Money(), m(amount)}};
        saveSalesInvoice(company(), year, r, saver());
    }
    const auto row = company().row(
        "SELECT LINES, QTYUNITS, AMTUNITS FROM SalesMonths WHERE YEARID = ? AND PMCODE = 7",
        {year.yearId});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer("LINES"), 2);
    EXPECT_EQ(Quantity::fromUnitsVariant(row->value("QTYUNITS")),
              Quantity::parse("100000000001.123456"));
    EXPECT_EQ(Money::fromUnitsVariant(row->value("AMTUNITS")), m("1000000000.01"));
    test::expectBooksAgree(company(), year);

    // As the rows were kept before, with the sums in NUMERIC columns.
    namespace schema = platform::schema;
    platform::dialect::dropTable(company(), QStringLiteral("SalesMonths"));
    company().exec("CREATE TABLE SalesMonths (YEARID VARCHAR(4) NOT NULL, YEARMONTH INTEGER NOT "
                   "NULL, PMCODE BIGINT NOT NULL, PMUNIT VARCHAR(20) NOT NULL, PGRCODE BIGINT NOT "
                   "NULL, REPID BIGINT NOT NULL, MODE VARCHAR(2) NOT NULL, LINES BIGINT DEFAULT 0, "
                   "QTY NUMERIC(19,6) DEFAULT 0, AMT NUMERIC(19,4) DEFAULT 0, PRIMARY KEY (YEARID, "
                   "YEARMONTH, PMCODE, PMUNIT, PGRCODE, REPID, MODE))");
    // The values go in by position and must follow the columns above: May 2026, product 7, unit
    // NOS, group 3, no representative, mode 1, two lines, then the two sums.
    company().exec("INSERT INTO SalesMonths VALUES (?, 202605, 7, 'NOS', 3, 0, '1', 2, "
                   "100000000001.123456, 1000000000.01)",
                   {year.yearId});
    // The stock rows go back to their NUMERIC form along with the month rows, so the company as a
    // whole has the shape of a version before both kinds of units.
    keepStockRowsTheOldWay();
    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-sales-month-units.sql")});
    ASSERT_EQ(files.size(), 1);
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);
    const auto upgraded = company().row(
        "SELECT LINES, QTYUNITS, AMTUNITS FROM SalesMonths WHERE YEARID = ? AND PMCODE = 7",
        {year.yearId});
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(Quantity::fromUnitsVariant(upgraded->value("QTYUNITS")),
              Quantity::parse("100000000001.123456"));
    test::expectBooksAgree(company(), year);
}

// The stock running row keeps the same two sales exactly on both back ends (whole millionths), and
// an upgrade converts a row kept the old way (a NUMERIC SQLite held as a drifting double) and
// counts it again from its year-start row and the lines.
TEST_F(SalesSaveTest, AStockRowHoldsAQuantityPastFifteenDigitsExactly) {
    TARVIK_REQUIRE_DATABASE();
    for (const char *qty : {"100000000000", "1.123456"}) {
        SalesRecord r = creditHeader<SalesRecord>(10);
        // The sale is far above the 50 in stock and is saved all the same, so the quantity out may
        // grow past the quantity in. The amount of 1 is kept small because this test is about the
        // quantity.
        SalesItemRow i = item(1, 7, "NOS", qty, "0.01", "1");
        i.vatPercent = Money();
        r.items = {i};
        r.accounts = {{1, 41, "Sales", "", Money(), m("1")}};
        saveSalesInvoice(company(), year, r, saver());
    }
    const auto running = [&] {
        return Quantity::fromUnitsVariant(
            company().scalar("SELECT PMSTOCKOUT FROM QEL0015 WHERE PMCODE = 7 AND BDATE = ?",
                             {platform::dates::toVariant(year.end)}));
    };
    // Read from the running row as whole millionths, 100000000001123456, which a 64-bit integer
    // holds exactly.
    EXPECT_EQ(running(), Quantity::parse("100000000001.123456"));
    test::expectBooksAgree(company(), year);

    namespace schema = platform::schema;
    keepStockRowsTheOldWay();
    const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                  .entryList({QStringLiteral("*-stock-row-units.sql")});
    ASSERT_EQ(files.size(), 1);
    schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
    schema::upgrade(company(), schema::Family::Company);
    EXPECT_EQ(running(), Quantity::parse("100000000001.123456"));
    // The year-start row is converted too. It must still say 50, because the running row is
    // counted again from it.
    EXPECT_EQ(Quantity::fromUnitsVariant(
                  company().scalar("SELECT PMSTOCKIN FROM QEL0015 WHERE PMCODE = 7 AND BDATE = ?",
                                   {platform::dates::toVariant(year.start)})),
              Quantity::fromWhole(50));
    test::expectBooksAgree(company(), year);
}

// Both clerks save new invoices of the same products in the same month: every save adds its lines
// to the same running rows by month, and none is lost.
TEST_F(SalesSaveTest, TwoClerksSavingInvoicesAtOnceKeepTheSalesMonthRows) {
    const test::ClerkTally t = test::twoClerks(db(), 8, [&](const platform::Db &on, int, int) {
        saveSalesInvoice(on, year, creditSale(), saver());
    });
    EXPECT_EQ(t.saved, 16);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    const auto row = company().row(
        "SELECT SUM(LINES) AS L, SUM(QTYUNITS) AS Q FROM SalesMonths WHERE YEARID = ? AND PMCODE "
        "= 7",
        {year.yearId});
    // 2 clerks x 8 saves give 16 invoices, each with one line of 3 NOS of product 7, so 16 lines
    // and 48 pieces. A clerk who wrote back a sum read before the other's save would leave less.
    EXPECT_EQ(row->integer("L"), 16);
    EXPECT_EQ(Quantity::fromUnitsVariant(row->value("Q")), Quantity::parse("48"));
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesSaveTest, TwoClerksTakingOneOrderAtOnceMakeOneInvoiceOfIt) {
    SalesRecord order = creditSale();
    order.vrType = 14;
    saveSalesOrder(company(), year, order, saver());
    SalesRecord sale = creditSale();
    sale.referenceNo = QStringLiteral("7");
    // Both clerks send the same record, which names order 7. One save marks the order as taken,
    // and the other must see that mark even though it began at the same time, so one is saved and
    // one refused.
    const test::ClerkTally t = test::twoClerks(db(), 1, [&](const platform::Db &on, int, int) {
        saveSalesInvoice(on, year, sale, saver());
    });
    EXPECT_EQ(t.saved, 1);
    EXPECT_TRUE(t.faults.empty());
    EXPECT_TRUE(refusedWith(t, "Order No 7 has already been made into another invoice"));
    EXPECT_EQ(rowsOf("QEL0008SA_"), 1);
    EXPECT_EQ(stock(7), QStringLiteral("50/3"));
    test::expectBooksAgree(company(), year);

    // A screen opened before: the order is taken, so the save is refused and writes nothing.
    const QStringList before = documentRows();
    EXPECT_THROW(saveSalesInvoice(company(), year, sale, saver()), SalesRefused);
    EXPECT_EQ(documentRows(), before);

    // An invoice of earlier days that names the same order keeps it taken while it stands.
    saveSalesInvoice(company(), year, creditSale(), saver());
    const qint64 first = company()
                             .scalar(QStringLiteral("SELECT TRANID FROM %1 WHERE ORDNO = '7'")
                                         .arg(year.table(QStringLiteral("QEL0008SA_"))))
                             .toLongLong();
    // The sale just saved names no order, so an empty ORDNO picks it out from the invoice made of
    // order 7.
    const auto other = company().row(QStringLiteral("SELECT TRANID, BNO FROM %1 WHERE ORDNO = ''")
                                         .arg(year.table(QStringLiteral("QEL0008SA_"))));
    company().exec(QStringLiteral("UPDATE %1 SET ORDNO = '7' WHERE TRANID = ?")
                       .arg(year.table(QStringLiteral("QEL0008SA_"))),
                   {other->integer(QStringLiteral("TRANID"))});
    // Which clerk's save stood is not known, so the invoice's own number is read back before
    // deleting instead of being assumed.
    const QString firstNo = company()
                                .scalar(QStringLiteral("SELECT BNO FROM %1 WHERE TRANID = ?")
                                            .arg(year.table(QStringLiteral("QEL0008SA_"))),
                                        {first})
                                .toString();
    deleteSalesDocument(company(), year, 10, first, firstNo);
    // The order stays taken after the first deletion, since the other invoice still names it. It
    // is set free only when that one is deleted as well, as the last check on it shows.
    EXPECT_EQ(rowsOf("QEL0008QT_", "POSTED = 1"), 1);
    deleteSalesDocument(company(), year, 10, other->integer(QStringLiteral("TRANID")),
                        other->text(QStringLiteral("BNO")));
    EXPECT_EQ(rowsOf("QEL0008QT_", "POSTED = 0"), 1);
    test::expectBooksAgree(company(), year);
}

// A cash return without a customer leaves no open item against its invoice; it still names the
// invoice, which is not deleted from under it.
TEST_F(SalesReturnTest, AnInvoiceACashReturnWithoutACustomerGivesBackIsNotDeleted) {
    TARVIK_REQUIRE_DATABASE();
    SalesRecord r = salesReturn(0, "100", "25");
    // Without a customer there is nobody to keep an open item for, so the cash return leaves none
    // in TACR. The invoice's delete can then be stopped only by the link the return itself holds.
    r.customer = 0;
    r.customerName.clear();
    saveSalesReturn(company(), year, r, saver());
    EXPECT_EQ(count("TACR", "VRTYPE = 11"), 0);
    expectInvoiceDeleteRefused();
    EXPECT_EQ(rowsOf("QEL0008SR_"), 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(SalesReturnTest, TwoClerksReturningOneInvoiceAtOnceTakeBackNoMoreThanItHolds) {
    // Both return 225 of the 270.25 open: one stands, the other is refused on the amount.
    const SalesRecord large = salesReturn(1, "180", "45");
    const test::ClerkTally byAmount =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int, int) {
            saveSalesReturn(on, year, large, saver());
        });
    EXPECT_EQ(byAmount.saved, 1);
    EXPECT_TRUE(byAmount.faults.empty());
    EXPECT_TRUE(refusedWith(byAmount, "The return of 225.00 is more than invoice 120 has left"));
    // One return of 180 + 45 = 225 has been taken from 270.25. Had both gone through, 450 would
    // have come back from an invoice of 270.25.
    EXPECT_EQ(invoiceItem(), QStringLiteral("45.25"));

    // Both return 2 of the 3 NOS sold, one already returned: one stands, one is refused on the
    // quantity.
    SalesRecord two = salesReturn(1, "8", "2");
    // Two pieces for 8 + 2 = 10 in all, well within the 45.25 still open, so the amount cannot be
    // the reason for the refusal. Of the 3 sold one is back already, which leaves 2, enough for
    // one clerk.
    two.items[0].qty = Quantity::parse(QStringLiteral("2"));
    const test::ClerkTally byQuantity =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int, int) {
            saveSalesReturn(on, year, two, saver());
        });
    EXPECT_EQ(byQuantity.saved, 1);
    EXPECT_TRUE(byQuantity.faults.empty());
    EXPECT_TRUE(refusedWith(byQuantity, "the quantity returned is more than invoice 120 sold"));

    // 45.25 - 10 = 35.25 open and 225 + 10 = 235 returned. The stock agrees: 3 out, less 1, less
    // 2, leaves 0.
    EXPECT_EQ(invoiceItem(), QStringLiteral("35.25"));
    EXPECT_EQ(returned(), QStringLiteral("235"));
    EXPECT_EQ(rowsOf("QEL0008SR_"), 2);
    EXPECT_EQ(stock(7), QStringLiteral("50/0"));
    test::expectBooksAgree(company(), year);
}

// An item or grid amount below zero, finer than the penny, beyond what the books keep exactly or
// read from a cell with no number, and a text longer than its column, are refused naming the
// field before a number is drawn.
TEST_F(SalesSaveTest, AmountsAndTextsAreCheckedBeforeANumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    // Each case spoils one field of a good sale, and the message must name the row and the field.
    // In the case of a cell with no number the record itself remembers the text that could not be
    // read, and the save reports it, not the value put in its place.
    const struct {
        const char *name;
        std::function<void(SalesRecord &)> change;
        const char *message;
    } cases[] = {
        {"negative line", [](SalesRecord &r) { r.items[0].amount = m("-10.00"); },
         "Row 1, Amount: the amount -10 may not be negative. Nothing was saved."},
        {"a tenth of a penny", [](SalesRecord &r) { r.items[1].amount = m("0.001"); },
         "Row 2, Amount: the amount 0.001 has more than 2 decimals. Nothing was saved."},
        {"beyond the limit", [](SalesRecord &r) { r.accounts[0].credit = m("123456789012345.67"); },
         "Accounts row 1, Credit: the amount 123456789012345.67 is larger than 99,999,999,999.99, "
         "the largest amount the books keep exactly. Nothing was saved."},
        {"a cell with no number",
         [](SalesRecord &r) { r.items[0].rate = r.cells.amount("Row 1, Rate", "abc"); },
         "Row 1, Rate: \"abc\" is not an amount. Nothing was saved."},
        {"a customer name too long",
         [](SalesRecord &r) { r.customerName = QString(10000, QLatin1Char('n')); },
         "Customer is too long: 10000 characters where at most 100 are kept."},
        {"a line text too long",
         [](SalesRecord &r) { r.items[1].lineText = QString(300, QLatin1Char('t')); },
         "Row 2, Description is too long: 300 characters"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SalesRecord r = creditSale();
        c.change(r);
        try {
            saveSalesInvoice(company(), year, r, saver());
            ADD_FAILURE() << "saved";
        } catch (const platform::UserError &e) {
            // Compares only the beginning, because some of the expected texts stop before the end
            // of the message.
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.message)))
                << e.message().toStdString();
        }
    }
    // TRANID is still at its seed after all the refusals, so the checks run before a number is
    // drawn and leave no gap in the series.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("TRANID")), 501);
    EXPECT_EQ(documentRows(), noRows());
    test::expectBooksAgree(company(), year);
}

} // namespace
