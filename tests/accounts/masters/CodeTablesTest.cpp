/*
 * Checks the rules for code tables directly against the database, without windows. A check
 * function returns nothing when an entry may be saved, or else a message and the box to focus; for
 * id-and-name codes, currencies and countries the save function refuses the same faults by
 * throwing CodeRefused. Those functions also take the id that was loaded, where an empty one means
 * a new row, and this decides whether a stored id is a clash or the row being replaced. Payment
 * terms differ: they are numbered, and the number says which row is meant.
 */
#include "accounts/masters/CodeTables.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

class CodeTablesTest : public test::PostingTest {
protected:
    const platform::Db &dbOf(const CodeTable &t) { return t.systemTable ? system() : company(); }
    // A fixed day, so that the stored date of the last change can be compared exactly.
    const QDate today{2026, 6, 15};
};

TEST_F(CodeTablesTest, EveryIdAndNameMasterAddsReplacesAndRefusesAClash) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        // Each table is paired with the box that a missing name should focus; only profit centres
        // have a different one.
        const CodeTable *table;
        const char *nameBox;
    };
    const Case cases[] = {{&branchCodes(), "txtBrname"},
                          {&profitCentreCodes(), "txtPcname"},
                          {&marketingCodes(), "txtBrname"},
                          {&businessAreaCodes(), "txtBrname"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table->table.toStdString());
        const CodeTable &t = *c.table;
        const platform::Db &db = dbOf(t);
        // A blank counts as empty, for the id here and for the name below.
        EXPECT_EQ(checkCode(db, t, {" ", "x", ""}, "")->message, t.emptyId);
        const auto noName = checkCode(db, t, {"A1", " ", ""}, "");
        EXPECT_EQ(noName->message, t.emptyName);
        EXPECT_EQ(noName->focus, c.nameBox);

        // The spaces around the id and the name are dropped before storing, and the apostrophe has
        // to reach the table unharmed.
        EXPECT_FALSE(checkCode(db, t, {" A1 ", "O'Brien ", "P1"}, ""));
        saveCode(db, t, {" A1 ", "O'Brien ", "P1"}, "", 7, today);
        const auto stored = loadCode(db, t, "A1");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->name, "O'Brien");
        // The profit centre is kept only by a table that has one; elsewhere the given "P1" is
        // dropped and comes back empty.
        EXPECT_EQ(stored->pcid, t.profitCentre ? "P1" : "");
        // No condition is needed, as A1 is the only row at this point.
        const auto who = db.row(QString("SELECT UID, LUPDATE FROM %1").arg(t.table));
        EXPECT_EQ(who->integer("UID"), 7);
        EXPECT_EQ(who->date("LUPDATE"), today);

        // A new row under a stored id, and a loaded row whose id was changed to another's.
        saveCode(db, t, {"B2", "Second", ""}, "", 7, today);
        for (const QString &loaded : {QString(), QString("A1")}) {
            const auto clash = checkCode(db, t, {"B2", "Clash", ""}, loaded);
            ASSERT_TRUE(clash);
            EXPECT_EQ(clash->message, "ID is Already Exists!");
            EXPECT_EQ(clash->focus, "txtID");
            // Saving refuses by itself, so a caller that leaves out the check still cannot
            // overwrite B2.
            EXPECT_THROW(saveCode(db, t, {"B2", "Clash", ""}, loaded, 7, today), CodeRefused);
        }
        EXPECT_EQ(loadCode(db, t, "B2")->name, "Second");
        EXPECT_EQ(loadCode(db, t, "A1")->name, "O'Brien");

        // Replacing a loaded row keeps its id and takes the new name.
        EXPECT_FALSE(checkCode(db, t, {"A1", "Renamed", ""}, "A1"));
        saveCode(db, t, {"A1", "Renamed", ""}, "A1", 7, today);
        EXPECT_EQ(loadCode(db, t, "A1")->name, "Renamed");
        EXPECT_EQ(test::rows::count(db, t.table), 2);

        // Deleting trims the id as well. In the pick list's SQL the name comes first, then the id
        // three times, in the order of the names.
        deleteCode(db, t, " A1");
        EXPECT_FALSE(loadCode(db, t, "A1"));
        EXPECT_EQ(codePickSql(t), QString("SELECT %1,%2,%2,%2 FROM %3 ORDER BY %1;")
                                      .arg(t.nameColumn, t.idColumn, t.table));
    }
}

TEST_F(CodeTablesTest, CurrencyRatesAreRequiredAndKeepFourDecimals) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    struct Refused {
        Currency c;
        const char *message;
        const char *box;
    };
    // Stored first, so that the last refused case has a USD to clash with. The id is given in
    // small letters and found as USD below.
    saveCurrency(db, {"usd", "US Dollar", "1.2345"}, "", 7, today);
    // A rate has to be a number above zero: empty, 0, -1 and "abc" get the same answer. The loaded
    // id is empty for all of these cases, so USD counts as a second currency.
    const Refused refused[] = {
        {{" ", "x", "1"}, "Please Specify the Currency ID", "txtCID"},
        {{"EUR", "Euro", ""}, "Please Specify Exchange Rate", "txtExRate"},
        {{"EUR", "Euro", "0"}, "Please Specify Exchange Rate", "txtExRate"},
        {{"EUR", "Euro", "-1"}, "Please Specify Exchange Rate", "txtExRate"},
        {{"EUR", "Euro", "abc"}, "Please Specify Exchange Rate", "txtExRate"},
        {{"USD", "Again", "2"}, "Code is Already Exists!", "txtCID"},
    };
    for (const Refused &r : refused) {
        const auto refusal = checkCurrency(db, r.c, "");
        ASSERT_TRUE(refusal) << r.message;
        EXPECT_EQ(refusal->message, r.message);
        EXPECT_EQ(refusal->focus, r.box);
    }
    const auto stored = loadCurrency(db, "USD");
    ASSERT_TRUE(stored);
    // The rate is shown with all four decimals because that text is what gets saved again; a
    // shorter one would change the stored value.
    EXPECT_EQ(shownRate(stored->rate), "1.2345");
    // Loaded and saved again: the rate survives to the fourth decimal.
    EXPECT_FALSE(checkCurrency(db, {"USD", "US Dollar", shownRate(stored->rate)}, "USD"));
    saveCurrency(db, {"USD", "US Dollar", shownRate(stored->rate)}, "USD", 7, today);
    EXPECT_EQ(loadCurrency(db, "USD")->rate, m("1.2345"));
    EXPECT_EQ(test::rows::count(db, "CURN100"), 1);
    EXPECT_THROW(saveCurrency(db, {"EUR", "Euro", "0"}, "", 7, today), CodeRefused);
    // Ids up to twenty characters.
    saveCurrency(db, {"ABCDEFGHIJKLMNOPQRST", "Long", "2"}, "", 7, today);
    EXPECT_TRUE(loadCurrency(db, "ABCDEFGHIJKLMNOPQRST"));
}

TEST_F(CodeTablesTest, CountryNamesAreUniqueWithoutRegardToCaseForNewCountries) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    saveCountry(db, {"gb", "United Kingdom"}, "", 7, today);
    EXPECT_EQ(loadCountry(db, "GB")->name, "United Kingdom");
    struct Case {
        Country c;
        const char *loaded;
        const char *message; // "" when it passes
        const char *box;
    };
    // The last two cases pass. A country may have an empty name, and GB may keep its own name in
    // other letters, because a loaded row is not compared with itself.
    const Case cases[] = {
        {{"", "France"}, "", "Please Specify the Country ID", "txtCID"},
        {{"GB", "Britain"}, "", "Code is Already Exists!", "txtCID"},
        {{"UK", "united KINGDOM"}, "", "Country name is Already Exists!", "txtDesc"},
        {{"FR", ""}, "", nullptr, nullptr},
        {{"GB", "UNITED KINGDOM"}, "GB", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const auto refusal = checkCountry(db, c.c, c.loaded);
        // A null message marks an entry that must pass.
        if (!c.message) {
            EXPECT_FALSE(refusal) << c.c.id.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.box);
    }
    EXPECT_THROW(saveCountry(db, {"UK", "united kingdom"}, "", 7, today), CodeRefused);
    saveCountry(db, {"GB", "Great Britain"}, "GB", 7, today);
    EXPECT_EQ(loadCountry(db, "GB")->name, "Great Britain");
    // Only GB is stored: FR was checked but not saved, and UK was refused.
    EXPECT_EQ(test::rows::count(db, "CNTRY100"), 1);
}

TEST_F(CodeTablesTest, PaymentTermsNumberFromOneAndAChangedCodeKeepsItsRow) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &db = company();
    PaymentTerm p;
    p.terms = "30D";
    p.description = "";
    EXPECT_EQ(checkPaymentTerm(p)->message, "Please Specify the Decription");
    p.description = "Thirty days";
    p.discount[0] = "2.5";
    p.discount[1] = "x";
    // The boxes are numbered from one and the array from zero, so the bad discount[1] focuses
    // txtDiscount2.
    EXPECT_EQ(checkPaymentTerm(p)->focus, "txtDiscount2");
    // A discount may be left empty; it is stored as zero and reads back as "0.00", while 2.5 reads
    // back as "2.50".
    p.discount[1] = "";
    p.discountPeriod[0] = "10";
    EXPECT_FALSE(checkPaymentTerm(p));
    EXPECT_EQ(savePaymentTerm(db, p), 1);
    // p carries no payment id after the first save, so this becomes a second row. The loaded term
    // further down carries 1, and saving it changes that row.
    p.terms = "60D";
    EXPECT_EQ(savePaymentTerm(db, p), 2);

    auto loaded = loadPaymentTerm(db, "30D");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->paymentId, 1);
    EXPECT_EQ(loaded->discount[0], "2.50");
    EXPECT_EQ(loaded->discount[1], "0.00");
    EXPECT_EQ(loaded->discountPeriod[0], "10");
    loaded->terms = "45D";
    EXPECT_EQ(savePaymentTerm(db, *loaded), 1);
    EXPECT_FALSE(loadPaymentTerm(db, "30D"));
    EXPECT_EQ(loadPaymentTerm(db, "45D")->paymentId, 1);
    EXPECT_EQ(test::rows::count(db, "PaymentTerms"), 2);
}

} // namespace
