/*
 * Checks service invoices, orders and proformas at three levels: the pure packing and totalling of
 * grid rows, the saving and deleting of documents in a company database, and the entry window on
 * top. A test builds a ServiceRecord, sends it through saveServiceDocument or the window, then
 * reads header, line, ledger, open item and VAT tables back and compares them with literal
 * amounts. The fixtures seed accounts, tax codes and number series, so expected numbers such as 4,
 * 7 and 9 depend on their SetUp. Database tests mostly close with expectBooksAgree, which looks at
 * the company's books as a whole.
 */
#include "trading/sales/ServiceDocuments.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/SchemaUpgrade.h"
#include "reports/books/Ledgers.h"
#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"
#include "support/BooksAgree.h"
#include "support/PercentCases.h"
#include "support/TwoClerks.h"
#include "trading/TradingFixture.h"
#include "trading/sales/ServiceWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

using Rows = std::vector<ServiceGridRow>;

// One loop runs the whole table, so the amount and rate are streamed into the message to tell
// which case failed.
TEST(ServiceLinesTest, LineVatIsThePercentageToTheCent) {
    for (const auto &c : test::percentCases)
        EXPECT_EQ(serviceLineVat(Money::parse(c.amount), Money::parse(c.rate)),
                  Money::parse(c.cent))
            << c.amount << " at " << c.rate;
}

// Text-only rows are held back and joined with "|" in front of the next row that has a price;
// unpacking splits at "|" again and puts the amounts on the last piece.
TEST(ServiceLinesTest, RowsPackIntoPricedLinesAndUnpackIntoRows) {
    // The field trimmed is handed to packServiceLines, while net and vat are what serviceTotals
    // must give for the same rows.
    struct Case {
        const char *what;
        Rows rows;
        bool trimmed;
        std::vector<ServiceLine> lines;
        const char *net, *vat;
    };
    // A ServiceLine lists the VAT before the price, whereas a grid row lists the price before the
    // VAT: the row "Guide", 100, 17.50 becomes the line "Guide", v, p100.
    const Money p100 = Money::parse("100"), v = Money::parse("17.5"), p40 = Money::parse("40");
    const Case cases[] = {
        {"text rows gather into the next priced row",
         {{"Visa fee", "", ""}, {" for two", "", ""}, {"Courier", "100.00", "17.50"}},
         false,
         {{"Visa fee| for two|Courier", v, p100}},
         "100",
         "17.5"},
        {"a price without Details counts in the totals only",
         {{"", "40", "7"}, {"Guide", "100", "17.50"}},
         false,
         {{"Guide", v, p100}},
         "140",
         "24.5"},
        {"text rows after the last priced row are not stored",
         {{"Guide", "100", "17.50"}, {"trailing", "", ""}, {"", "", ""}},
         false,
         {{"Guide", v, p100}},
         "100",
         "17.5"},
        {"orders and proformas store the narration trimmed",
         {{" Transfer ", "", ""}, {"airport ", "40", "0"}},
         true,
         {{"Transfer |airport", Money(), p40}},
         "40",
         "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(packServiceLines(c.rows, c.trimmed), c.lines) << c.what;
        // Totals are taken from the rows and not from the packed lines. In the second case 40 +
        // 100 gives 140 and 7 + 17.50 gives 24.5, although only the Guide row became a line.
        const ServiceTotals t = serviceTotals(c.rows);
        EXPECT_EQ(t.net, Money::parse(c.net)) << c.what;
        EXPECT_EQ(t.vat, Money::parse(c.vat)) << c.what;
    }
    // A narration of three pieces comes back as three rows, the last priced.
    EXPECT_EQ(
        unpackServiceLines({{"a|b|c", v, p100}, {"d", Money(), p40}}),
        (Rows{{"a", "", ""}, {"b", "", ""}, {"c", "100.00", "17.50"}, {"d", "40.00", "0.00"}}));
}

// Cash 1, debtors 2, VAT 10, service account 44 (group 15); customers 12 and 15; VAT code 3 of
// type 1 at 17.5 % after code 1 of type "C"; SERVICENO 4, SERVICEORDERNO 7, SERVICEPERNO 9.
class ServiceDocumentsTest : public test::TradingTest {
protected:
    // A skip raised in the base SetUp ends only that function, so this one has to ask IsSkipped()
    // itself before it touches the company.
    void SetUp() override {
        TradingTest::SetUp();
        if (IsSkipped())
            return;
        // The second argument is the account group, which posted lines repeat: debtors appear in
        // vouchers as 2:21. Account 1 is not added here because the base fixture brings it, in
        // group 19.
        addAccount(2, 21, "DEBT", "Debtors");
        addAccount(10, 15, "VAT", "VAT");
        addAccount(44, 15, "S44", "Consultancy");
        addCustomers();
        // Account 10 as the code's VAT account: the books check it against the register.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE) VALUES "
                       "(1, 'C', 'Central', 5, 0), (3, '1', 'Standard', 17.5, 10)");
        // The three series start at different numbers, so a document that drew from the wrong
        // series would show it in its number.
        core::SetNextNumbers(company(), year,
                             {{"SERVICENO", 4}, {"SERVICEORDERNO", 7}, {"SERVICEPERNO", 9}});
    }

    // The base record for most tests: net 100, VAT 17.5, gross 117.5. It is returned by value, so
    // each test can change its own copy.
    ServiceRecord creditInvoice() const {
        ServiceRecord r;
        r.kind = ServiceKind::Invoice;
        r.date = QDate(2026, 5, 15);
        // The blanks around the reference are deliberate test input; the stored header must read
        // "R1".
        r.reference = QStringLiteral(" R1 ");
        r.customer = 12;
        r.customerName = QStringLiteral("Alpha Travel");
        r.serviceAccount = 44;
        // Mode 1 debits the gross to debtors account 2 and opens an item for the customer; mode 0
        // debits cash account 1 and leaves no open item.
        r.mode = 1;
        // The first row has no price, so both rows end up in one stored line, "Visa handling|two
        // adults".
        r.rows = {{"Visa handling", "", ""}, {"two adults", "100.00", "17.50"}};
        return r;
    }
    // Turns a record into a change of a stored document. The party is the customer the document
    // was loaded with, and it must stay the old one when the caller then sets another customer.
    static ServiceRecord loaded(ServiceRecord r, const char *number, qint64 party) {
        r.editing = true;
        r.loadedNo = QString::fromLatin1(number);
        r.loadedParty = party;
        return r;
    }
    // The 3 is the tax code that ends up as TAXNO on the stored line. The result is the document
    // number as text, whether newly drawn or kept.
    QString save(const ServiceRecord &r) { return saveServiceDocument(company(), year, r, {3}); }

    // The voucher's lines "type:account:group:dr/cr" in account order.
    QStringList voucher(int vrtype, qint64 vrno) {
        // Sorting by account makes the result independent of the posting order. Each entry also
        // carries SLNO and TRANID, as in "2:21:117.5/0 slno0 tran4", and an empty list means that
        // no line exists for this type and number.
        QStringList out;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT VRTYPE, NACCODE, ACGRPCODE, DRAMT, CRAMT, SLNO, TRANID "
                                "FROM %1 WHERE VRNO = ? AND VRTYPE = ? ORDER BY NACCODE")
                     .arg(year.table("QEL0013_")),
                 {vrno, vrtype}))
            out << QStringLiteral("%1:%2:%3/%4 slno%5 tran%6")
                       .arg(r.integer("NACCODE"))
                       .arg(r.integer("ACGRPCODE"))
                       .arg(r.money("DRAMT").toPlainText(), r.money("CRAMT").toPlainText())
                       .arg(r.integer("SLNO"))
                       .arg(r.integer("TRANID"));
        return out;
    }
    // A stock sale's voucher whose TRANID is 4, as another document's.
    void stockSaleWithTranId4() {
        // The sale uses accounts 1 and 44, which service invoices post to as well, so removing too
        // many lines would show in those balances and not only in this voucher.
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 10),
                                .vrno = 120,
                                .vrtype = 10,
                                .vrref = QStringLiteral("S"),
                                .tranid = 4});
        s.addLine({.naccode = 1, .debit = m("50")});
        s.addLine({.naccode = 44, .credit = m("50")});
        s.post();
    }
};

// Follows one invoice through each table it reaches and then into the VAT reports, which must find
// it without further input.
TEST_F(ServiceDocumentsTest, CreditInvoicePostsItsVoucherOpenItemAndVatLineAndCountsInTheReturn) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(save(creditInvoice()), "4");

    // No WHERE is needed, as this invoice is the only one in the fixture's year.
    const auto h =
        company().row(QStringLiteral("SELECT * FROM %1").arg(year.table("QEL0008SINV_")));
    ASSERT_TRUE(h);
    // The number drawn from SERVICENO is stored twice: as the integer TRANID and as the text VRNO.
    EXPECT_EQ(h->integer("TRANID"), 4);
    EXPECT_EQ(h->text("VRNO"), "4");
    EXPECT_EQ(h->text("VRREF"), "R1");
    EXPECT_EQ(h->date("LUPDATE"), QDate(2026, 5, 15));
    EXPECT_EQ(h->money("NETAMT"), m("100"));
    EXPECT_EQ(h->money("NETVAT"), m("17.5"));
    const auto l =
        company().rows(QStringLiteral("SELECT * FROM %1").arg(year.table("QEL0009SINV_")));
    // Two grid rows make one line, because the text row has no price of its own.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].text("NARRATION"), "Visa handling|two adults");
    EXPECT_EQ(l[0].integer("SLNO"), 0);
    EXPECT_EQ(l[0].integer("TAXNO"), 3);
    EXPECT_EQ(l[0].money("TAXPER"), m("17.5"));

    // Type 16 marks service invoices. The debit of 117.5 on debtors equals the credits of 17.5 VAT
    // and 100 service income.
    EXPECT_EQ(voucher(16, 4), (QStringList{"2:21:117.5/0 slno0 tran4", "10:15:0/17.5 slno0 tran4",
                                           "44:15:0/100 slno0 tran4"}));
    const auto p = company().rows(QStringLiteral("SELECT PRTYCODE, DRAMT, SLNO FROM %1 WHERE "
                                                 "VRTYPE = 16")
                                      .arg(year.table("QEL0023_")));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].integer("PRTYCODE"), 12);
    EXPECT_EQ(p[0].money("DRAMT"), m("117.5"));
    // Nothing has been paid, so the open balance is the full gross amount, and AGAINST holds the
    // invoice number.
    const auto item = company().row("SELECT AMOUNT, BALANCE, AGAINST FROM TACR WHERE VRTYPE = 16");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("BALANCE"), m("117.5"));
    EXPECT_EQ(item->integer("AGAINST"), 4);
    const auto tax = company().rows(
        QStringLiteral("SELECT VRTYPE, AMOUNT, TAX FROM %1").arg(year.table("TAXTAB_")));
    ASSERT_EQ(tax.size(), 1u);
    EXPECT_EQ(tax[0].integer("VRTYPE"), 16);
    EXPECT_EQ(tax[0].money("AMOUNT"), m("100"));
    EXPECT_EQ(tax[0].money("TAX"), m("17.5"));
    EXPECT_EQ(count("BillDetails"), 0);
    EXPECT_EQ(account(2), "117.5/0");
    EXPECT_EQ(party(12), "117.5/0");

    // The same day serves as start and end, so both bounds of the period must be inclusive for the
    // invoice to count.
    const QDate day(2026, 5, 15);
    const auto vat = reports::final::computeVatReturn(company(), year, day, day);
    EXPECT_EQ(vat.boxes[size_t(reports::final::VatBox::B)].amount, "100.00");
    EXPECT_EQ(vat.boxes[size_t(reports::final::VatBox::B)].vat, "17.50");
    EXPECT_EQ(vat.netLabel, "   Net VAT amount payable ");
    // No other document lies in the period, so the net payable equals the VAT of this one invoice.
    EXPECT_EQ(vat.netCaption, "17.50");
    EXPECT_EQ(reports::final::vatViewTotals(company(), year, day, day).outputVat, m("17.5"));
    // The breakdown lists the invoice and opens it in the service form.
    const auto b = reports::final::buildVatBreakdown(company(), year, "STAX", day, day);
    EXPECT_EQ(b.grid.text(1, 0), "4");
    EXPECT_EQ(b.grid.text(1, 2), "Credit");
    EXPECT_EQ(b.grid.text(1, 4), "17.50");
    // The drill-down gets nothing but the displayed texts of the row, so the number and type 16
    // have to be worked out from these ten cells.
    QStringList cells;
    for (int c = 0; c < 10; ++c)
        cells << b.grid.text(1, c);
    const auto plan = reports::final::vatDrillDownPlan("STAX", cells);
    EXPECT_EQ(plan.form, "FService");
    ASSERT_EQ(plan.steps.size(), 1u);
    // This is the ServiceWindow method that loads a document, called with the same two arguments
    // as in the window tests below.
    EXPECT_EQ(plan.steps[0].name, "fnSelectServiceDetails");
    EXPECT_EQ(plan.steps[0].arguments, (QVariantList{QStringLiteral("4"), 16}));
    test::expectBooksAgree(company(), year);
}

// The invoice's removals key on type 16 and its number: a stock sale whose TRANID is also 4
// keeps its voucher through the edit and the delete.
TEST_F(ServiceDocumentsTest, CreditInvoiceEditedIntoCashThenDeletedLeavesOtherVouchersAlone) {
    TARVIK_REQUIRE_DATABASE();
    stockSaleWithTranId4();
    // Kept as a snapshot, so that the later comparisons also notice a changed amount and not just
    // a missing line.
    const QStringList sale = voucher(10, 120);
    ASSERT_EQ(sale.size(), 2);
    save(creditInvoice());

    // The customer stays 12 although the sale turns into cash, because the balance and open item
    // of the credit version still have to be taken back from that party.
    ServiceRecord cash = loaded(creditInvoice(), "4", 12);
    cash.mode = 0;
    EXPECT_EQ(save(cash), "4");
    // The number stays 4 and only the debit moves, from account 2 to account 1; the VAT and income
    // lines are the same as before.
    EXPECT_EQ(voucher(16, 4), (QStringList{"1:19:117.5/0 slno0 tran4", "10:15:0/17.5 slno0 tran4",
                                           "44:15:0/100 slno0 tran4"}));
    // Party line and open item belong to credit sales only, while the VAT line must survive the
    // change exactly once.
    EXPECT_EQ(count(year.table("QEL0023_"), "VRTYPE = 16"), 0);
    EXPECT_EQ(count("TACR", "VRTYPE = 16"), 0);
    EXPECT_EQ(count(year.table("TAXTAB_"), "VRTYPE = 16"), 1);
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 1);
    EXPECT_EQ(account(2), "0/0");
    // Cash holds 117.5 from the invoice and 50 from the stock sale.
    EXPECT_EQ(account(1), "167.5/0");
    EXPECT_EQ(party(12), "0/0");
    EXPECT_EQ(voucher(10, 120), sale);
    test::expectBooksAgree(company(), year);

    ASSERT_TRUE(deleteServiceDocument(company(), year, ServiceKind::Invoice, "4"));
    EXPECT_TRUE(voucher(16, 4).isEmpty());
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 0);
    EXPECT_EQ(count(year.table("QEL0009SINV_")), 0);
    EXPECT_EQ(count(year.table("TAXTAB_")), 0);
    // What is left on accounts 1 and 44 is the stock sale's 50 alone.
    EXPECT_EQ(account(1), "50/0");
    EXPECT_EQ(account(44), "0/50");
    EXPECT_EQ(voucher(10, 120), sale);
    // Deleting a number that no longer exists is reported by false, not by an exception.
    EXPECT_FALSE(deleteServiceDocument(company(), year, ServiceKind::Invoice, "4"));
    test::expectBooksAgree(company(), year);
}

// The old version put 117.5 on customer 12 and the new one puts 200 + 35 = 235 on customer 15, so
// the save has to undo one party and charge another.
TEST_F(ServiceDocumentsTest, ChangingTheCustomerMovesTheOpenItemAndBothBalances) {
    TARVIK_REQUIRE_DATABASE();
    save(creditInvoice());
    ServiceRecord other = loaded(creditInvoice(), "4", 12);
    other.customer = 15;
    other.rows = {{"Guide", "200", "35.00"}};
    save(other);
    EXPECT_EQ(party(12), "0/0");
    EXPECT_EQ(party(15), "235/0");
    EXPECT_EQ(count("TACR", "VRTYPE = 16 AND PRTYCODE = 15"), 1);
    // Counted again without the party, since an item left behind under customer 12 would escape
    // the count above.
    EXPECT_EQ(count("TACR", "VRTYPE = 16"), 1);
    test::expectBooksAgree(company(), year);
}

// A table of the kinds: two clerks change one stored document again and again at once, then one
// deletes it while the other changes it.
TEST_F(ServiceDocumentsTest, TwoClerksChangingAndDeletingOneDocumentAtOnceLeaveItWholeOrGone) {
    TARVIK_REQUIRE_DATABASE();
    // An invoice posts to the ledger and an order does not, so the same race runs with and without
    // postings to keep in step.
    for (const ServiceKind kind : {ServiceKind::Invoice, ServiceKind::Order}) {
        ServiceRecord first = creditInvoice();
        first.kind = kind;
        const QString no = save(first);
        // The number is filled in afterwards because loaded() takes a character pointer and the
        // saved number is a QString.
        ServiceRecord changes[] = {loaded(first, "", 12), loaded(first, "", 12)};
        for (ServiceRecord &c : changes)
            c.loadedNo = no;
        // The clerks write different customers, so the last save decides who owes the amount. Both
        // records keep 12 as loaded party even when the other clerk has already moved the document
        // to 15.
        changes[1].customer = 15;
        changes[1].rows = {{"Guide", "200", "35.00"}};
        const test::ClerkTally changed =
            test::twoClerks(db(), 10, [&](const platform::Db &on, int clerk, int) {
                // Each clerk works on the connection passed in, not on company(), so that the
                // saves really meet in the database.
                saveServiceDocument(on, year, changes[clerk], {3});
            });
        // Two clerks with ten rounds each make 20 saves, so none may be refused.
        EXPECT_EQ(changed.saved, 20) << int(kind);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(changed.faults.empty()) << changed.faults.front();
        EXPECT_TRUE(serviceDocumentExists(company(), year, kind, no));
        test::expectBooksAgree(company(), year);

        const test::ClerkTally raced =
            test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
                if (clerk == 0)
                    deleteServiceDocument(on, year, kind, no);
                else
                    saveServiceDocument(on, year, changes[1], {3});
            });
        EXPECT_TRUE(raced.faults.empty());
        // Two orders of events are valid. If the save comes first, both succeed and the delete
        // removes the result; if the delete comes first, the save is refused because its document
        // is gone.
        EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1) << int(kind);
        // In either order the document must not come back, since a late save may not create it
        // anew.
        EXPECT_FALSE(serviceDocumentExists(company(), year, kind, no));
        EXPECT_EQ(count("TACR") + count(year.table("QEL0013_")), 0);
        EXPECT_EQ(party(12), "0/0");
        EXPECT_EQ(party(15), "0/0");
        test::expectBooksAgree(company(), year);
    }
}

// Orders and proformas store their rows only; their edits keep the number.
TEST_F(ServiceDocumentsTest, OrdersAndProformasTouchNoLedgerAndKeepTheirNumberWhenChanged) {
    TARVIK_REQUIRE_DATABASE();
    for (ServiceKind kind : {ServiceKind::Order, ServiceKind::Proforma}) {
        ServiceRecord r = creditInvoice();
        r.kind = kind;
        // Without a service account the save still goes through, because these kinds have no
        // income line to post.
        r.serviceAccount = 0;
        r.orderNo.clear();
        const QString no = save(r);
        EXPECT_EQ(no, kind == ServiceKind::Order ? "7" : "9");
        // The temporary byte array lives until the end of the statement, and loaded() copies the
        // text into a QString before that.
        ServiceRecord changed = loaded(r, no.toLatin1().constData(), 12);
        changed.rows = {{"a", "", ""}, {"b", "", ""}, {"c", "60", "10.50"}};
        EXPECT_EQ(save(changed), no);
        const auto doc = loadServiceDocument(company(), year, kind, no);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->header.net, m("60"));
        // Rows a, b and c are stored as one line with the price of c, and unpacking gives the
        // three rows back.
        ASSERT_EQ(doc->lines.size(), 1u);
        EXPECT_EQ(unpackServiceLines(doc->lines).size(), 3u);
    }
    EXPECT_EQ(count(year.table("QEL0013_")), 0);
    EXPECT_EQ(count("TACR"), 0);
    EXPECT_EQ(count(year.table("TAXTAB_")), 0);
    test::expectBooksAgree(company(), year);
}

// Rebuilds the line tables as they were before TAXNO and TAXPER existed, then expects the upgrade
// to add them so that a new invoice can be saved.
TEST_F(ServiceDocumentsTest, AnOlderCompanyTakesTheLineTaxColumns) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *base : {"QEL0009SINV_", "QEL0009SQT_", "QEL0009SPER_"})
        for (const QString &y : {QString(), year.yearId}) {
            const QString t = QLatin1String(base) + y;
            platform::dialect::dropTable(co, t);
            co.exec(QStringLiteral("CREATE TABLE %1 (TRANID BIGINT NOT NULL, VRNO VARCHAR(30), "
                                   "VRTYPE INTEGER, NARRATION VARCHAR(2000), TAXAMT "
                                   "NUMERIC(19,4) DEFAULT 0, AMT NUMERIC(19,4) DEFAULT 0, SLNO "
                                   "INTEGER DEFAULT 0)")
                        .arg(t));
        }
    // A row stored before the upgrade shows what happens to existing data: it keeps its narration
    // and gets TAXNO 0.
    co.exec(QStringLiteral("INSERT INTO %1 (TRANID, VRNO, VRTYPE, NARRATION, AMT) VALUES (2, '2', "
                           "17, 'old', 10)")
                .arg(year.table("QEL0009SQT_")));
    // Marking the company as version 56 has to come before the upgrade, which takes this as its
    // starting point.
    platform::schema::stamp(co, platform::schema::Family::Company, 56);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(save(creditInvoice()), "4");
    EXPECT_EQ(count(year.table("QEL0009SINV_"), "TAXNO = 3"), 1);
    EXPECT_EQ(count(year.table("QEL0009SQT_"), "TAXNO = 0 AND NARRATION = 'old'"), 1);
    test::expectBooksAgree(company(), year);
}

// A new company: no account 10, the service tax code's VAT on account 25.
class ServiceVatAccountTest : public test::TradingTest {
protected:
    // Unlike the fixture above, VAT has an account of its own, 25, so a posting fixed to account
    // 10 would be noticed. Only the invoice series is set, as these tests save nothing else.
    void SetUp() override {
        TradingTest::SetUp();
        if (IsSkipped())
            return;
        addDebtors();
        addAccount(25, 15, "OVAT", "Output VAT");
        addAccount(44, 13, "S44", "Consultancy");
        addCustomers();
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE) VALUES "
                       "(3, '1', 'Standard', 20, 25)");
        core::SetNextNumbers(company(), year, {{"SERVICENO", 4}});
    }
    // One priced row at 20 %: 100 net and 20 VAT make 120 for customer 12.
    static ServiceRecord invoice() {
        ServiceRecord r;
        r.kind = ServiceKind::Invoice;
        r.date = QDate(2026, 5, 15);
        r.customer = 12;
        r.customerName = QStringLiteral("Alpha Travel");
        r.serviceAccount = 44;
        r.mode = 1;
        r.rows = {{"Visa handling", "100.00", "20.00"}};
        return r;
    }
};

TEST_F(ServiceVatAccountTest, TheVatGoesToTheTaxCodesAccountAndTheBooksBalance) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_EQ(saveServiceDocument(company(), year, invoice(), {3}), "4");
    EXPECT_EQ(account(25), "0/20");
    EXPECT_EQ(account(2), "120/0");
    EXPECT_EQ(account(44), "0/100");
    // The table name is written out with its year, so this query holds only for a fixture year of
    // 2026. The posted line must carry the group of account 25.
    EXPECT_EQ(company().scalar("SELECT ACGRPCODE FROM QEL0013_2026 WHERE NACCODE = 25").toInt(),
              15);
    // Restricted to customer 12 over the whole year, the ledger can hold only this invoice, so its
    // total is 120.
    reports::books::LedgerRequest ledger{.mode = QStringLiteral("CustLedger"),
                                         .fromParty = 12,
                                         .toParty = 12,
                                         .from = year.start,
                                         .to = year.end};
    const auto book = reports::books::buildLedger(company(), year, ledger);
    ASSERT_FALSE(book.rows.empty());
    const auto total = std::find_if(book.rows.begin(), book.rows.end(), [](const auto &r) {
        return r.kind == reports::books::BookRowKind::Total;
    });
    // Stops the test here if there is no total row, because the next line dereferences the
    // iterator.
    ASSERT_NE(total, book.rows.end());
    EXPECT_EQ(total->cells[4], "120.00");
    test::expectBooksAgree(company(), year);

    // A tax code without a VAT account: refused by name, nothing saved.
    company().exec("UPDATE QEL0012 SET TAXACCCODE = 0");
    // Only a UserError counts as a refusal; FAIL() reports a save that went through, and gtest
    // reports an exception of another type as a failure.
    try {
        saveServiceDocument(company(), year, invoice(), {3});
        FAIL() << "saved without a VAT account";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(e.message().startsWith("The service tax code has no VAT account"));
    }
    // The one header is that of the first save, so the refused one left none behind.
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 1);
    company().exec("UPDATE QEL0012 SET TAXACCCODE = 25");
    test::expectBooksAgree(company(), year);
}

TEST_F(ServiceVatAccountTest, AnUpgradeMovesStoredServiceVatOffAccountTen) {
    TARVIK_REQUIRE_DATABASE();
    // A service invoice saved when its VAT went to account 10, which this company lacks, beside
    // a stock sale's line on 10 that stays.
    saveServiceDocument(company(), year, invoice(), {3});
    // Lines in QEL0013 and balances in QEL0014 are both moved to account 10, to give the state
    // that the upgrade is meant to repair.
    company().exec("UPDATE QEL0013_2026 SET NACCODE = 10 WHERE NACCODE = 25");
    company().exec("UPDATE QEL0014 SET NACCODE = 10 WHERE NACCODE = 25");
    // These two lines get no matching change in QEL0014, yet account 10 must read 0/5 after the
    // upgrade, so moving the invoice's 20 away is not enough.
    company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT) "
                   "VALUES ('2026-05-16', 1, 9, 10, 10, 0, 5), ('2026-05-16', 2, 9, 10, 1, 5, 0)");
    platform::schema::stamp(company(), platform::schema::Family::Company, 59);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 10 AND VRTYPE = 16"), 0);
    // Account 25 belongs to group 15, and the moved line has to carry that group too.
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 25 AND VRTYPE = 16 AND ACGRPCODE = 15"), 1);
    EXPECT_EQ(account(25), "0/20");
    EXPECT_EQ(account(10), "0/5");
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 10 AND VRTYPE = 16"), 0);
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 10 AND VRTYPE = 10"), 1);
}

// Two invoices saved when their VAT went to account 10: one on service account 62, one on
// service account 10 itself, whose service line and VAT line both stood on 10.
TEST_F(ServiceVatAccountTest, AnUpgradeMovesTheVatOffTenAlsoWhereTheServiceAccountIsTen) {
    TARVIK_REQUIRE_DATABASE();
    // Here account 10 does exist, as an ordinary service account with income of its own.
    addAccount(10, 15, "S10", "Services");
    addAccount(62, 15, "S62", "Tours");
    ServiceRecord tours = invoice();
    tours.serviceAccount = 62;
    ServiceRecord services = invoice();
    services.serviceAccount = 10;
    services.rows = {{"Guide", "50.00", "10.00"}};
    ASSERT_EQ(saveServiceDocument(company(), year, tours, {3}), "4");
    ASSERT_EQ(saveServiceDocument(company(), year, services, {3}), "5");
    // Account 10 now holds the VAT of both invoices, 20 and 10, and the service income of 50,
    // which is why its balance is set to a credit of 80 next.
    company().exec("UPDATE QEL0013_2026 SET NACCODE = 10 WHERE NACCODE = 25");
    company().exec("UPDATE QEL0014 SET DRAMT = 0, CRAMT = 80 WHERE NACCODE = 10 AND BDATE = ?",
                   {year.end});
    company().exec("UPDATE QEL0014 SET CRAMT = 0 WHERE NACCODE = 25");
    // Invoice 5 has two credits on account 10, the income of 50 and the VAT of 10, and only the
    // second may move.
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 10 AND VRTYPE = 16 AND VRNO = 5"), 2);

    platform::schema::stamp(company(), platform::schema::Family::Company, 59);
    platform::schema::upgrade(company(), platform::schema::Family::Company);
    // Account 25 gets 20 + 10, account 10 keeps the income of 50, and debtors stay at 120 + 60 =
    // 180.
    EXPECT_EQ(account(25), "0/30");
    EXPECT_EQ(account(10), "0/50");
    EXPECT_EQ(account(62), "0/100");
    EXPECT_EQ(account(2), "180/0");
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 10 AND VRTYPE = 16 AND CRAMT = 50"), 1);
    EXPECT_EQ(count(year.table("QEL0013_"), "NACCODE = 25 AND VRTYPE = 16 AND ACGRPCODE = 15"), 2);
    test::expectBooksAgree(company(), year);
}

// The window over the store: captions by type, the VAT of a typed price, the refusals in order.
class ServiceWindowTest : public ServiceDocumentsTest {
protected:
    void SetUp() override {
        ServiceDocumentsTest::SetUp();
        if (IsSkipped())
            return;
        // The first callback records each right asked for and denies those listed in
        // refusedRights; the second counts requests to close. The window is made after the seeding
        // and stays null when the test is skipped.
        window = std::make_unique<ServiceWindow>(
            ServiceContext{company(), year, QDate(2026, 5, 15), 3},
            ServiceWindowPorts{[this](const QString &id) {
                                   rights << id;
                                   return !refusedRights.contains(id);
                               },
                               [this] { ++closed; }});
    }
    // The window is destroyed before the base fixture takes its turn. gtest also calls this after
    // a skipped SetUp, where resetting the null pointer does nothing.
    void TearDown() override {
        window.reset();
        ServiceDocumentsTest::TearDown();
    }
    // Types into the grid cell as a user would: enter, type, leave.
    void type(int row, int col, const QString &text) {
        // The steps must run in this order. The tests read a cell only after leaveCell(), when a
        // typed 100 stands there as 100.00.
        window->GrdTrans.StartEdit(row, col);
        window->GrdTrans.editorTextChanged(text);
        window->GrdTrans.leaveCell();
    }
    // Adds the headers of all three kinds and the ledger lines, so 0 means that no document and no
    // posting was written.
    int written() {
        return int(count(year.table("QEL0008SINV_")) + count(year.table("QEL0008SQT_")) +
                   count(year.table("QEL0008SPER_")) + count(year.table("QEL0013_")));
    }

    // Answers the window's messages in place of a user and keeps the last text and title for the
    // checks.
    platform::ScriptedResponder responder;
    std::unique_ptr<ServiceWindow> window;
    // The ids stand in the order they were asked, so rights.last() is the right checked by the
    // latest action.
    QStringList rights, refusedRights;
    int closed = 0;
};

TEST_F(ServiceWindowTest, EachTypeShowsItsHeadingLabelNumberAndOrderBox) {
    TARVIK_REQUIRE_DATABASE();
    // The numbers 4, 7 and 9 are the next ones of the three series set in SetUp, and only the
    // invoice offers a box for an order number.
    struct Case {
        int index;
        const char *heading, *label, *number;
        bool orderBox;
    } const cases[] = {{0, "Service Details", "  Inv.No", "4", true},
                       {1, "Service Order Details", "  Order No", "7", false},
                       {2, "Service Proforma Details", "  Inv.No", "9", false}};
    for (const Case &c : cases) {
        window->cmbType_Click(c.index);
        EXPECT_EQ(window->text("lblHeadName"), c.heading);
        EXPECT_EQ(window->text("lblInvNo"), c.label);
        EXPECT_EQ(window->text("txtInvNo"), c.number);
        EXPECT_EQ(window->orderBoxVisible, c.orderBox);
        EXPECT_EQ(window->text("lblGtTotal"), "0");
    }
    // Shown, never taken.
    EXPECT_EQ(core::PeekNextNumber(company(), year, "SERVICENO"), 4);
}

TEST_F(ServiceWindowTest, APriceTakesTheFirstTypeOneRateAndTheTotalsFollow) {
    TARVIK_REQUIRE_DATABASE();
    // Code 1 comes first in the tax table but is of type "C"; its 5 % would give 5.00, whereas
    // code 3 gives the expected 17.50.
    type(1, servicecol::Details, "Consultancy");
    type(1, servicecol::Price, "100");
    EXPECT_EQ(window->GrdTrans.Grd(1, servicecol::Price), "100.00");
    EXPECT_EQ(window->GrdTrans.Grd(1, servicecol::Vat), "17.50");
    EXPECT_EQ(window->text("lblNetAmt"), "100.00");
    EXPECT_EQ(window->text("lblNetVAT"), "17.50");
    EXPECT_EQ(window->text("lblGtTotal"), "117.50");
    // "|" never reaches a narration; VAT is not typed.
    window->GrdTrans.StartEdit(2, servicecol::Details);
    // A return of 0 drops the character. "|" separates the pieces of a stored narration, so a
    // typed one would split the row in two on the next load.
    EXPECT_EQ(window->GrdTrans.filterEditorChar('|'), 0);
    EXPECT_EQ(window->GrdTrans.filterEditorChar('a'), 'a');
}

// Each step mends only what the last message complained about, so the following refusal proves
// which check comes next.
TEST_F(ServiceWindowTest, SaveRefusesInOrderAndWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    window->cmMode = 1;
    type(1, servicecol::Details, "Text only");
    // Set directly and not through cmbType_Click, to get a window in which no type is chosen.
    window->cmbType = -1;
    // The responder is cleared first, so a message from an earlier attempt cannot pass for this
    // one; an empty result means that the refusal was silent.
    const auto saveSays = [&] {
        responder.clear();
        EXPECT_FALSE(window->BtnSave_Click());
        return responder.lastText();
    };
    EXPECT_EQ(saveSays(), "Please Select the Customer Name");
    EXPECT_EQ(window->takeFocus(), "BtnHCust");
    window->setText("txtCustId", "12");
    EXPECT_EQ(saveSays(), "Please Select the Service Type");
    window->cmbType = 0;
    EXPECT_EQ(saveSays(), "Please specify the Service Account Name");
    // The window turns to the page where the missing account is entered.
    EXPECT_EQ(window->page, 1);
    window->setText("txtServiceAcCode", "44");
    EXPECT_EQ(saveSays(), "Invaid Entry");
    EXPECT_EQ(responder.lastTitle(), "Morvane");
    // With the entry now complete, the denied right is the only obstacle left, and it stops the
    // save without a message from the window.
    refusedRights << "08.07.03";
    type(1, servicecol::Price, "100");
    EXPECT_EQ(saveSays(), QString());
    EXPECT_EQ(written(), 0);

    refusedRights.clear();
    EXPECT_TRUE(window->BtnSave_Click());
    EXPECT_EQ(responder.lastText(), "Added Successfully");
    EXPECT_EQ(window->text("txtInvNo"), "5"); // cleared, showing the next number
    EXPECT_EQ(window->text("txtCustId"), "");
    EXPECT_EQ(rights.last(), "08.07.03");
    test::expectBooksAgree(company(), year);
}

TEST_F(ServiceWindowTest, LoadEditDeleteActOnTheLoadedNumberWithTheirRights) {
    TARVIK_REQUIRE_DATABASE();
    // Yes answers any question the window asks, so a delete that does not happen has another cause
    // than the confirmation.
    responder.setDefault(platform::Answer::Yes);
    window->BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Record Not Found");

    save(creditInvoice());
    window->fnSelectServiceDetails("4", 16);
    EXPECT_TRUE(window->mEditing);
    EXPECT_FALSE(window->mFresh);
    EXPECT_EQ(window->text("txtServiceAc"), "Consultancy");
    EXPECT_EQ(window->cmMode, 1);
    EXPECT_EQ(window->text("lblGtTotal"), "117.50");
    // The one stored line is spread over two grid rows again, with the price on the last.
    EXPECT_EQ(window->GrdTrans.Grd(1, servicecol::Details), "Visa handling");
    EXPECT_EQ(window->GrdTrans.Grd(2, servicecol::Price), "100.00");

    // The number box typed over does not redirect the save or the delete.
    window->setText("txtInvNo", "99");
    EXPECT_TRUE(window->BtnSave_Click());
    // Changing a stored document asks for 08.07.04, while adding a new one asks for 08.07.03.
    EXPECT_EQ(rights.last(), "08.07.04");
    EXPECT_EQ(count(year.table("QEL0008SINV_"), "VRNO = '4'"), 1);
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 1);

    window->fnSelectServiceDetails("4", 16);
    refusedRights << "08.07.02";
    window->BtnDelete_Click();
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 1);
    refusedRights.clear();
    // The refused delete left the document loaded, so a second click is enough once the right is
    // given.
    window->BtnDelete_Click();
    EXPECT_EQ(rights.last(), "08.07.02");
    EXPECT_EQ(count(year.table("QEL0008SINV_")), 0);
    EXPECT_EQ(count(year.table("QEL0013_")), 0);
    test::expectBooksAgree(company(), year);
}

// The order is only a source: its contents are copied into a new invoice, which remembers it in
// ORDNO.
TEST_F(ServiceWindowTest, AnOrderCopiedIntoAnInvoiceStaysAndNamesTheInvoice) {
    TARVIK_REQUIRE_DATABASE();
    ServiceRecord order = creditInvoice();
    order.kind = ServiceKind::Order;
    save(order);
    window->setText("txtOrderNo", "7");
    window->txtOrderNo_Enter();
    // The window must not be in editing state, or the save would treat the copy as a change of a
    // stored document. Box 4 shows the next invoice number, not the order's 7.
    EXPECT_FALSE(window->mEditing);
    EXPECT_EQ(window->text("txtInvNo"), "4");
    EXPECT_EQ(window->text("txtOrderNo"), "7");
    window->setText("txtServiceAcCode", "44");
    EXPECT_TRUE(window->BtnSave_Click());
    const auto h =
        company().row(QStringLiteral("SELECT VRNO, ORDNO FROM %1").arg(year.table("QEL0008SINV_")));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text("VRNO"), "4");
    EXPECT_EQ(h->text("ORDNO"), "7");
    // Invoicing an order does not remove it from its own table.
    EXPECT_EQ(count(year.table("QEL0008SQT_")), 1);

    // No order has number 70, so leaving it in the box leads to a message.
    window->setText("txtOrderNo", "70");
    responder.clear();
    window->txtOrderNo_Enter();
    EXPECT_EQ(responder.lastText(), "Invalid Service Order Number");
    test::expectBooksAgree(company(), year);
}

} // namespace
