/*
 * Runs the checks and saves behind the company preferences against a prepared test database, then
 * reads the tables back with plain SQL. The fixture gives the system database two companies, one
 * of them the default, and the company database two year rows. That lets a test tell a change
 * meant for one year from one meant for every year. Refusals are compared by message and by the
 * name of the field they point to.
 */
#include "company/CompanyPreferences.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "support/TestDatabase.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

using namespace tarvik::company;
using tarvik::platform::toInteger;
using tarvik::platform::toText;

class CompanyPreferencesTest : public tarvik::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base set-up ends only that function, so the test must be left here,
        // before the inserts need a database.
        if (IsSkipped())
            return;
        system().exec("INSERT INTO QEL0000 (COCODE, CHEAD, CDEFAULT) VALUES ('001', 'ONE', 'T'), "
                      "('002', 'TWO', 'F')");
        // The two receipt numbers differ from each other and from the 42 saved later, so a write
        // to the wrong year's row would show.
        company().exec("INSERT INTO QEL0001 (YEARID, NRECTNO) VALUES ('2025', 70), ('2026', 5)");
    }
    SequenceNumbers numbers() {
        SequenceNumbers n;
        // Seven numbers start at 10. Only receipt 10 is already used below, so unchanged numbers
        // are refused for the receipt alone.
        n.receipt = n.bankReceipt = n.payment = n.bankPayment = n.sales = n.salesReturn =
            n.purchaseOrder = 10;
        return n;
    }
};

TEST_F(CompanyPreferencesTest, ParameterChecksInOrder) {
    const QString lines = tarvik::platform::dialect::yearTable("QEL0013_", "2026");
    // Receipt 10 is used by a cash receipt; 11 only by a bank receipt.
    company().exec(QString("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT) VALUES "
                           "(?, 1, 10, 1, 1, 5), (?, 1, 11, 3, 1, 5)")
                       .arg(lines),
                   {QDate(2026, 5, 1), QDate(2026, 5, 1)});
    // Bill 12 is stored as text, while the sales number checked against it is an integer.
    company().exec(QString("INSERT INTO %1 (TRANID, BNO) VALUES (1, '12')")
                       .arg(tarvik::platform::dialect::yearTable("QEL0008SA_", "2026")));

    struct Case {
        std::function<void(SequenceNumbers &)> change;
        QString message; // "" = accepted
        QString field;
    } cases[] = {
        {[](SequenceNumbers &n) { n.receipt = 0; }, "Please specify Receipt voucher No",
         "txtReceiptNo"},
        {[](SequenceNumbers &n) { n.purchaseOrder = 0; },
         "Please specify Purchase Order voucher No", "txtPurchaseOrderNo"},
        {[](SequenceNumbers &n) {
             // With both numbers at 0 the receipt message is expected, which pins the receipt
             // check ahead of the payment check.
             n.receipt = 0;
             n.payment = 0;
         },
         "Please specify Receipt voucher No", "txtReceiptNo"},
        {[](SequenceNumbers &) {}, "Please specify Another Receipt voucher No", "txtReceiptNo"},
        {[](SequenceNumbers &n) { n.receipt = 11; }, "", ""},
        {[](SequenceNumbers &n) {
             // Voucher 11 exists only with VRTYPE 3, so 11 is free as a receipt number but taken
             // as a bank receipt number.
             n.receipt = 11;
             n.bankReceipt = 11;
         },
         "Please specify Another Bank Receipt voucher No", "txtBankReceiptNo"},
        {[](SequenceNumbers &n) {
             // The receipt has to move off 10 first, or its refusal would hide the sales clash
             // with bill 12.
             n.receipt = 11;
             n.sales = 12;
         },
         "Please specify Another Sales voucher No", "txtSalesNo"},
        {[](SequenceNumbers &n) {
             // A sales order number of 0 is accepted, unlike the purchase order number, which must
             // be given.
             n.receipt = 11;
             n.salesOrder = 0;
         },
         "", ""},
    };
    for (const Case &c : cases) {
        SequenceNumbers n = numbers();
        c.change(n);
        const auto failed = checkSequenceNumbers(company(), "2026", n);
        if (c.message.isEmpty()) {
            // The streamed message is evaluated only when the expectation fails, so an empty
            // result is not dereferenced.
            EXPECT_FALSE(failed) << failed->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failed) << c.message.toStdString();
        EXPECT_EQ(failed->message, c.message);
        EXPECT_EQ(failed->field, c.field);
        EXPECT_EQ(failed->title, "Morvane");
    }
}

TEST_F(CompanyPreferencesTest, SavingParametersChangesOnlyTheOpenYear) {
    SequenceNumbers n = numbers();
    n.receipt = 42;
    saveSequenceNumbers(company(), "2026", n);
    EXPECT_EQ(toInteger(company().scalar("SELECT NRECTNO FROM QEL0001 WHERE YEARID = '2026'")), 42);
    EXPECT_EQ(toInteger(company().scalar("SELECT NRECTNO FROM QEL0001 WHERE YEARID = '2025'")), 70);
    n.receipt = 0;
    // The save applies the checks itself: a receipt of 0 throws, and the 42 stored before must
    // still be there.
    EXPECT_THROW(saveSequenceNumbers(company(), "2026", n), tarvik::platform::UserError);
    EXPECT_EQ(loadSequenceNumbers(company(), "2026")->receipt, 42);
}

TEST_F(CompanyPreferencesTest, DetailsGoToTheCompanyRowAndEveryYearRow) {
    CompanyDetails d;
    CompanyFlags f;
    // Loading first fills the details with what is stored, so the save changes just the three
    // fields set below.
    ASSERT_TRUE(loadCompany(system(), "002", d, f));
    d.name = "TWO O'NEILL";
    d.country = "Ireland";
    d.isDefault = true;
    PreferencesCopy loaded; // nothing loaded: nothing checked
    saveCompanyDetails(company(), system(), "002", d, loaded);
    EXPECT_EQ(toText(system().scalar("SELECT CHEAD FROM QEL0000 WHERE COCODE = '002'")),
              "TWO O'NEILL");
    // The default mark moves: no other company keeps it.
    EXPECT_EQ(toText(system().scalar("SELECT CDEFAULT FROM QEL0000 WHERE COCODE = '002'")), "T");
    EXPECT_EQ(toText(system().scalar("SELECT CDEFAULT FROM QEL0000 WHERE COCODE = '001'")), "F");
    // Both the 2025 and the 2026 row must carry the new name and country, hence 2. The doubled
    // quote is SQL's way of writing one apostrophe.
    EXPECT_EQ(toInteger(company().scalar(
                  "SELECT COUNT(*) FROM QEL0001 WHERE CHEAD = 'TWO O''NEILL' AND CCOUNTRY = "
                  "'Ireland'")),
              2);

    d.country = "";
    const auto failed = checkCompanyDetails(d);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message, "Please Specify the txtCountry");
}

TEST_F(CompanyPreferencesTest, PicturesGoIntoEveryYearRowAndOthersStay) {
    // Both year rows get an old symbol; the save below names only a logo, so this value must
    // survive.
    company().exec("UPDATE QEL0001 SET InvSym1 = ?", {QByteArray("old")});
    QTemporaryFile logo;
    ASSERT_TRUE(logo.open());
    logo.write(QByteArray(20000, 'x'));
    // The picture is handed over by file name, so the buffered bytes must reach the file before it
    // is read.
    logo.flush();
    CompanyPictures p;
    p.logo = logo.fileName();
    savePictures(company(), p);
    for (const auto &r : company().rows("SELECT Logo, InvSym1 FROM QEL0001")) {
        EXPECT_EQ(r.value("Logo").toByteArray().size(), 20000);
        EXPECT_EQ(r.value("InvSym1").toByteArray(), QByteArray("old"));
    }
}

} // namespace
