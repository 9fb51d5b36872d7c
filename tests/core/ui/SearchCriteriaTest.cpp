/*
 * Checks how a list's search choices are stored, shown again and turned into a database filter.
 * toStore builds the row from the dialog's choices, write and read move it to and from the
 * Criteria table, choiceOf turns it back into choices, and savedFilter makes a condition with
 * bound values. The first tests work on strings alone; SavedFilterTest runs the filter against
 * real parties. A stored row that does not fit the list gives an empty filter, so that all its
 * parties are shown.
 */
#include "core/ui/SearchCriteria.h"
#include "support/Rows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik;
using core::SearchCriteria;
using core::StoredCriteria;

namespace {

// One dialog entry and the row expected from it: field and condition are the positions chosen in
// the dialog, -1 meaning nothing was chosen, and typed is the raw input.
struct StoreCase {
    const char *list;
    bool ext;
    int field;
    int condition;
    const char *typed;
    StoredCriteria stored;
};

TEST(SearchCriteriaTest, TheDialogsChoicesAreStoredInTheRowsOwnFormat) {
    // Quoting belongs to the list: Customer stores 'SMI%' after trimming the blanks, while
    // CityCodes stores LON% bare and Nominal's code keeps just the number, 12 from "12x". With ext
    // set, Customer's field moves to CQEL0002. No choice at all, -1 and -1, stores the same field
    // and operator as 1 and 1.
    const StoreCase cases[] = {
        {"Customer", false, 0, 0, " SMI ", {"QEL0002.PRTYNAME", "Like", "'SMI%'"}},
        {"Customer", true, 1, 1, "C7", {"CQEL0002.PRTYUSRCODE", "=", "'C7'"}},
        {"Supplier", false, -1, -1, "O'Brien", {"QEL0002.PRTYUSRCODE", "=", "'O'Brien'"}},
        {"Supplier", false, 0, 0, "O'Brien", {"QEL0002.PRTYNAME", "Like", "'O'Brien%'"}},
        {"Nominal", false, 1, 1, "12x", {"qel0011.NACCUSRCODE", "=", "12"}},
        {"Bank", false, 0, 1, "Barclays", {"qel0011.NANAME", "=", "'Barclays'"}},
        {"CityCodes", false, 0, 0, "LON", {"CityCodes.CITYNAME", "Like", "LON%"}},
        {"CityCodes", false, 1, 1, "PAR", {"CityCodes.CITYID", "=", "PAR"}},
        {"Product", false, 1, 0, "P1", {"QEL0004.PMUSERCODE", "Like", "'P1%'"}},
        {"SOP", false, 1, 1, "55", {"BNO", "=", "'55'"}},
    };
    for (const StoreCase &c : cases) {
        const SearchCriteria criteria(c.list, c.ext);
        const StoredCriteria s = criteria.toStore(c.field, c.condition, c.typed);
        EXPECT_EQ(s.field, c.stored.field) << c.list << " " << c.typed;
        EXPECT_EQ(s.condition, c.stored.condition) << c.list << " " << c.typed;
        EXPECT_EQ(s.value, c.stored.value) << c.list << " " << c.typed;
    }
    EXPECT_EQ(SearchCriteria("Customer", true).moduleId(), "CustomerDOTNET");
    // Only Customer changes its module name with ext; Supplier keeps one name for both.
    EXPECT_EQ(SearchCriteria("Supplier", true).moduleId(), "Supplier");
    // Opened from a pop-up before any explorer named its list: nothing to offer or store.
    EXPECT_FALSE(SearchCriteria("", false).isKnown());
    EXPECT_TRUE(SearchCriteria("", false).toStore(0, 0, "x").field.isEmpty());
}

TEST(SearchCriteriaTest, AStoredRowShowsItsFieldConditionAndBareValue) {
    // The reverse of toStore: the field and the operator go back to their positions in the dialog,
    // and quotes and the trailing % are removed from the value.
    auto shown = [](const char *field, const char *condition, const char *value) {
        return SearchCriteria::choiceOf({field, condition, value});
    };
    EXPECT_EQ(shown("QEL0002.PRTYNAME", "Like", "'SMI%'").field, 0);
    EXPECT_EQ(shown("QEL0002.PRTYNAME", "Like", "'SMI%'").condition, 0);
    EXPECT_EQ(shown("QEL0002.PRTYNAME", "Like", "'SMI%'").value, "SMI");
    EXPECT_EQ(shown("QEL0002.PRTYUSRCODE", "=", "'C7'").field, 1);
    EXPECT_EQ(shown("QEL0002.PRTYUSRCODE", "=", "'C7'").condition, 1);
    EXPECT_EQ(shown("qel0011.NACCUSRCODE", "=", "12").value, "12");
}

class SavedFilterTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The names differ in letter case and one has an apostrophe, so the filters below can tell
        // C1 and C2 from C3 and C4.
        test::rows::addParty(company(), 1, "C1", "Smith & Co", 0, 2);
        test::rows::addParty(company(), 2, "C2", "smithers", 0, 2);
        test::rows::addParty(company(), 3, "C3", "O'Brien Travel", 0, 2);
        test::rows::addParty(company(), 4, "C4", "Jones", 0, 2);
    }
    // Writes a row straight into the table, past toStore, to plant contents the dialog would not
    // produce. It is an UPDATE, so the list's row must already exist.
    void store(const char *list, const StoredCriteria &row) {
        company().exec("UPDATE Criteria SET cField = ?, cCondition = ?, cValue = ? "
                       "WHERE cmoduleId = ?",
                       {row.field, row.condition, row.value, QString::fromLatin1(list)});
    }
    // The parties the saved Customer filter lets through, by code.
    QStringList customers() {
        // The condition holds placeholders, and f.values has to go along with it in the same
        // order. An empty filter adds nothing and lets all customers through.
        const auto f = SearchCriteria("Customer", false).savedFilter(company());
        QString sql = "SELECT PRTYUSRCODE FROM QEL0002 WHERE PRTYCUSTORSUPP = 0";
        if (!f.isEmpty())
            sql += " AND " + f.condition;
        QStringList out;
        for (const auto &r : company().rows(sql + " ORDER BY PRTYUSRCODE", f.values))
            out << r.text("PRTYUSRCODE");
        return out;
    }
};

TEST_F(SavedFilterTest, AStoredRowBecomesABoundConditionAndLikeIgnoresLetterCase) {
    TARVIK_REQUIRE_DATABASE();
    const QStringList all{"C1", "C2", "C3", "C4"};
    EXPECT_EQ(customers(), all); // the seeded row is empty

    const SearchCriteria criteria("Customer", false);
    ASSERT_TRUE(criteria.write(company(), criteria.toStore(0, 0, "SMI")));
    const auto stored = criteria.read(company());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value, "'SMI%'");
    // SMI finds both "Smith & Co" and "smithers", so LIKE has to ignore case on whichever database
    // runs the test.
    EXPECT_EQ(customers(), (QStringList{"C1", "C2"}));

    // A name with an apostrophe is stored with it single and still finds its party.
    criteria.write(company(), criteria.toStore(0, 0, "o'brien"));
    EXPECT_EQ(criteria.read(company())->value, "'o'brien%'");
    EXPECT_EQ(customers(), (QStringList{"C3"}));

    criteria.write(company(), criteria.toStore(1, 1, "C4"));
    EXPECT_EQ(customers(), (QStringList{"C4"}));
    // The operator <> is not among the dialog rows above, but a stored row that has it is still
    // honoured.
    store("Customer", {"QEL0002.PRTYUSRCODE", "<>", "'C4'"});
    EXPECT_EQ(customers(), (QStringList{"C1", "C2", "C3"}));
}

TEST_F(SavedFilterTest, ARowOutsideTheWhitelistOrIncompleteIsIgnored) {
    TARVIK_REQUIRE_DATABASE();
    const QStringList all{"C1", "C2", "C3", "C4"};
    const StoredCriteria ignored[] = {
        {"QEL0002.PRTYNAME OR 1=1 --", "Like", "'x%'"}, // not one of the list's fields
        {"QEL0002.PRTYADD1", "=", "'x'"},               // a column the list does not offer
        {"CQEL0002.PRTYNAME", "Like", "'S%'"},          // the companion's field
        {"QEL0002.PRTYNAME", "= 'a' OR", "'a'"},        // not an operator
        {"QEL0002.PRTYNAME", ">", "'A'"},
        {"QEL0002.PRTYNAME", "Like", ""}, // incomplete
        {"", "Like", "'S%'"},
    };
    for (const StoredCriteria &row : ignored) {
        // Each row overwrites the one before, and all four parties must come back every time.
        store("Customer", row);
        EXPECT_EQ(customers(), all)
            << row.field.toStdString() << " " << row.condition.toStdString();
    }
    // A value is only ever a value.
    store("Customer", {"QEL0002.PRTYNAME", "=", "'x' OR 1=1"});
    // The whole text is compared with the name and matches nobody; read as SQL, the OR would have
    // returned all four.
    EXPECT_TRUE(customers().isEmpty());
    store("Customer", {"qel0002.prtyname", "like", "'jo%'"}); // spelt in other letter case
    EXPECT_EQ(customers(), (QStringList{"C4"}));
}

} // namespace
