/*
 * Saves, loads, checks and deletes agents' commission schemes and reads the tables back to see
 * what was written. A scheme is a row in COMM100 with its rules in COMM200, tied together by ACID.
 * A save without a stored number draws the next one from ACOMMNO in QEL0001, while a save that
 * passes a number rewrites that scheme. The entry() and save() helpers supply the fixed parts, so
 * each test states just its rules.
 */
#include "travel/reference/CommissionSchemes.h"
#include "ReferenceFixture.h"
#include "support/Rows.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Money;

namespace {

// A company with its 2026 year, the next scheme number 41, one product and one customer.
class CommissionSchemesTest : public test::ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        if (IsSkipped())
            return;
        // The company gets the same year that save() later passes, so the two cannot disagree.
        test::rows::addYear(company(), year.yearId, year.start, year.end);
        company().exec("UPDATE QEL0001 SET ACOMMNO = 41");
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (5, 'P5', 'Air')");
        test::rows::addParty(company(), 7, "C7", "Acme Travel", 0, 2);
    }
    // The agent's name has a blank on either side on purpose: tests load it as "anna", which works
    // only if saving trims it.
    CommissionSchemeEntry entry(std::vector<CommissionRuleRow> rules = {}) {
        return {" anna ", 3, "2.5", "WEEKLY", std::move(rules)};
    }
    // Leaving out stored means a new scheme; passing an earlier result means a rewrite of that
    // one.
    qint64 save(const CommissionSchemeEntry &e, std::optional<qint64> stored = std::nullopt) {
        return saveCommissionScheme(company(), year, e, stored, 1, QDate(2026, 6, 1));
    }

    core::YearContext year{QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), {}};
};

TEST_F(CommissionSchemesTest, TheFirstSaveDrawsTheNumberAndARewriteKeepsIt) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 acid = save(entry());
    EXPECT_EQ(acid, 41);
    // The rewrite must return the same number and leave one row, not add a second scheme for the
    // agent.
    EXPECT_EQ(save(entry(), acid), 41);
    EXPECT_EQ(test::rows::count(company(), "COMM100"), 1);
    // Two saves moved the counter by one step, from 41 to 42. A rewrite that drew a number would
    // leave 43.
    EXPECT_EQ(platform::toInteger(company().scalar("SELECT ACOMMNO FROM QEL0001")), 42);
    const auto s = loadCommissionScheme(company(), "anna", false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->acid, 41);
    EXPECT_EQ(s->agent, "anna");
    EXPECT_EQ(s->agentUid, 3);
    EXPECT_EQ(s->commission, Money::parse("2.5"));
    EXPECT_EQ(s->payment, "WEEKLY");
    EXPECT_EQ(company().scalar("SELECT \"User\" FROM COMM100 WHERE ACID = 41").toString(), "anna");
}

// Rows 2 and 4 lack a date: not stored, while the rules after them keep their grid row.
TEST_F(CommissionSchemesTest, OnlyRulesWithBothDatesAreStoredUnderTheirGridRow) {
    TARVIK_REQUIRE_DATABASE();
    // The last two values of a rule are the customer code and then the product code, so 7 is Acme
    // Travel and 5 is Air.
    const qint64 acid =
        save(entry({{1, "Air", "Acme Travel", "01/Apr/2026", "30/Apr/2026", "3.00", 7, 5},
                    {2, "Air", "Acme Travel", "01/May/2026", "", "4.00", 7, 5},
                    {3, "", "", "01/Jun/2026", "30/Jun/2026", "1.5", 0, 0},
                    {4, "", "", "", "31/Jul/2026", "9", 0, 0},
                    {5, "Typed", "", "01/Aug/2026", "31/Aug/2026", "", 0, 99}}));
    const auto s = loadCommissionScheme(company(), "anna", false);
    ASSERT_TRUE(s);
    // Five rules go in and three come back, since rows 2 and 4 are dropped.
    ASSERT_EQ(s->rules.size(), 3u);
    EXPECT_EQ(s->rules[0].slno, 1);
    EXPECT_EQ(s->rules[0].product, "Air");
    EXPECT_EQ(s->rules[0].customer, "Acme Travel");
    EXPECT_EQ(s->rules[0].dateFrom, QDate(2026, 4, 1));
    EXPECT_EQ(s->rules[0].dateTo, QDate(2026, 4, 30));
    EXPECT_EQ(s->rules[0].percent, Money::parse("3"));
    // The second stored rule keeps number 3; closing the gap would move it to another grid row on
    // loading.
    EXPECT_EQ(s->rules[1].slno, 3);
    EXPECT_EQ(s->rules[1].product, ""); // code 0: no product, no customer
    EXPECT_EQ(s->rules[1].customer, "");
    EXPECT_EQ(s->rules[1].productCode, 0);
    EXPECT_EQ(s->rules[1].customerCode, 0);
    EXPECT_EQ(s->rules[2].slno, 5);
    EXPECT_EQ(s->rules[2].productCode, 99); // a typed name keeps the row's earlier pick
    // An empty percent is accepted and loads as a default Money value.
    EXPECT_EQ(s->rules[2].percent, Money());
    EXPECT_EQ(company()
                  .scalar("SELECT \"USer\" FROM COMM200 WHERE ACID = ? AND SLNO = 3", {acid})
                  .toString(),
              "anna");
}

TEST_F(CommissionSchemesTest, RefusalsWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    // The first agent is blanks alone, so it counts as missing. The second case has one rule with
    // grid row 2, and the message names that row, not the rule's place in the list.
    const struct {
        CommissionSchemeEntry entry;
        QString message;
        QString control;
    } cases[] = {
        {{"  ", 3, "1", "DAILY", {}}, "Please Specify the Agent", "txtUser"},
        {{"anna", 3, "1", "DAILY", {{2, "", "", "31/Feb/2026", "01/Mar/2026", "1", 0, 0}}},
         "Invalid Date \"31/Feb/2026\" in row 2.",
         "GrdTrans"},
    };
    for (const auto &c : cases) {
        const auto refusal = checkCommissionScheme(c.entry);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->control, c.control);
        // The check is called by itself first and then through save(), which has to refuse the
        // same entry by throwing.
        EXPECT_THROW(save(c.entry), core::RecordRefused);
    }
    EXPECT_EQ(test::rows::count(company(), "COMM100"), 0);
    // A refusal must come before the number is drawn, otherwise the counter would already stand at
    // 42.
    EXPECT_EQ(platform::toInteger(company().scalar("SELECT ACOMMNO FROM QEL0001")), 41);
}

TEST_F(CommissionSchemesTest, DeleteRemovesTheSchemeAndItsRules) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 acid = save(entry({{1, "", "", "01/Apr/2026", "30/Apr/2026", "1", 0, 0}}));
    // A second agent with a rule of the same content shows that the delete is limited to the
    // number it is given.
    CommissionSchemeEntry other = entry({{1, "", "", "01/Apr/2026", "30/Apr/2026", "1", 0, 0}});
    other.agent = "bob";
    save(other);
    deleteCommissionScheme(company(), acid);
    EXPECT_FALSE(loadCommissionScheme(company(), "anna", false));
    EXPECT_TRUE(loadCommissionScheme(company(), "bob", false));
    // The one rule left belongs to bob.
    EXPECT_EQ(test::rows::count(company(), "COMM200"), 1);
}

TEST_F(CommissionSchemesTest, CustomerNamesComeFromTheCompanionTableWhenItIsOn) {
    TARVIK_REQUIRE_DATABASE();
    // Code 7 now has a different name in each of the two tables, so the loaded name tells which
    // one was read.
    test::rows::addParty(company(), 7, "C7", "Companion Name", 0, 2, "CQEL0002");
    // The customer's name is empty and just code 7 is given, so the names expected below must be
    // looked up when the scheme is loaded.
    save(entry({{1, "", "", "01/Apr/2026", "30/Apr/2026", "1", 7, 0}}));
    EXPECT_EQ(loadCommissionScheme(company(), "anna", false)->rules[0].customer, "Acme Travel");
    EXPECT_EQ(loadCommissionScheme(company(), "anna", true)->rules[0].customer, "Companion Name");
}

} // namespace
