/*
 * Checks how flight class names are looked up, replaced, deleted and validated per airline. The
 * database tests start from three airline rows beside the general rows, which have a null AIRID.
 * They change BA and then read the table back, expecting LH and the general rows to be as before.
 * The last test needs no database and hands its rows straight to the check that decides whether a
 * save is refused.
 */
#include "travel/reference/FlightClasses.h"
#include "platform/Errors.h"
#include "support/TestDatabase.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Backend;
using platform::Icon;

namespace {

class FlightClassesTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp ends just that function, so without this return the
        // inserts below would still run.
        if (IsSkipped())
            return;
        for (const auto &[air, cls, name] : {std::tuple{"BA", "Y", "World Traveller"},
                                             {"BA", "J", "Club World"},
                                             {"LH", "C", "Business"}})
            company().exec(
                QStringLiteral(
                    "INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (?, ?, ?)"),
                {QString::fromLatin1(air), QString::fromLatin1(cls), QString::fromLatin1(name)});
    }
    // Gives one "class=name" string per row in the order readFlightClasses returns them. The
    // expected lists are in class order, so a change to that order breaks the comparisons.
    QStringList stored(const char *airId) {
        QStringList out;
        for (const FlightClassRow &r : readFlightClasses(company(), QString::fromLatin1(airId)))
            out << r.classType + u'=' + r.name;
        return out;
    }
    // Compared before and after a change, so the tests need not know how many general rows there
    // are.
    qint64 generalRows() {
        return platform::toInteger(company().scalar(
            QStringLiteral("SELECT COUNT(*) FROM FLIGHTCLASS WHERE AIRID IS NULL")));
    }
};

TEST_F(FlightClassesTest, TheAirlinesOwnClassWinsOverTheGeneralOne) {
    TARVIK_REQUIRE_DATABASE();
    const struct {
        const char *cls, *air, *name;
    } cases[] = {
        {"Y", "BA", "World Traveller"}, // own row and general row: the own one
        {"Y", "LH", "Economy"},         // no own row: the general one of the seed
        {"F", "", "First"},
        {"Q", "BA", ""}, // neither
        {"y", "BA", ""}, // codes are compared as stored
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            flightClassName(company(), QString::fromLatin1(c.cls), QString::fromLatin1(c.air)),
            QString::fromLatin1(c.name))
            << c.cls << " " << c.air;
}

TEST_F(FlightClassesTest, SaveReplacesTheAirlinesRowsWithTheRowsThatHaveAClass) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 general = generalRows();
    replaceFlightClasses(company(), QStringLiteral("BA"),
                         {{1, QStringLiteral("m"), QStringLiteral("Economy Plus")},
                          {2, QString(), QStringLiteral("A name without a class")},
                          {3, QStringLiteral("F"), QStringLiteral("First")}});
    // BA started with J and Y, and both are gone. The typed "m" is stored as "M", the row without
    // a class is dropped, and F comes first although it was given last.
    EXPECT_EQ(stored("BA"), (QStringList{"F=First", "M=Economy Plus"}));
    EXPECT_EQ(stored("LH"), (QStringList{"C=Business"}));
    EXPECT_EQ(generalRows(), general);
}

TEST_F(FlightClassesTest, AFailedSaveKeepsTheOldClasses) {
    TARVIK_REQUIRE_DATABASE();
    // A row the database refuses, after the delete and a first insert ran.
    if (db().backend() == Backend::Sqlite) {
        // SQLite takes the refusing statement inside the trigger itself; the other branch has to
        // put it in a function first, and the trigger then names that function.
        company().exec(QStringLiteral("CREATE TRIGGER FC_REFUSE BEFORE INSERT ON FLIGHTCLASS "
                                      "WHEN NEW.CLASTYP = 'ZZ' BEGIN SELECT RAISE(ABORT, "
                                      "'refused'); END"));
    } else {
        company().exec(QStringLiteral(
            "CREATE FUNCTION FC_REFUSE() RETURNS trigger AS $$ BEGIN IF NEW.CLASTYP = 'ZZ' THEN "
            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        company().exec(QStringLiteral("CREATE TRIGGER FC_REFUSE BEFORE INSERT ON FLIGHTCLASS FOR "
                                      "EACH ROW EXECUTE FUNCTION FC_REFUSE()"));
    }
    // Row A is accepted and ZZ is refused, so the error arrives when BA's old rows are already
    // deleted and one new row is in. Both steps have to be undone together.
    EXPECT_THROW(replaceFlightClasses(company(), QStringLiteral("BA"),
                                      {{1, QStringLiteral("A"), QStringLiteral("First row")},
                                       {2, QStringLiteral("ZZ"), QStringLiteral("Refused")}}),
                 platform::DbError);
    EXPECT_EQ(stored("BA"), (QStringList{"J=Club World", "Y=World Traveller"}));
}

TEST_F(FlightClassesTest, WithoutAnAirlineNothingIsWrittenOrDeleted) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 general = generalRows();
    EXPECT_THROW(deleteFlightClasses(company(), QString()), platform::UserError);
    // A single blank counts as no airline, even though the row passed with it is complete.
    EXPECT_THROW(replaceFlightClasses(company(), QStringLiteral(" "),
                                      {{1, QStringLiteral("Y"), QStringLiteral("x")}}),
                 platform::UserError);
    // General rows are the ones without an airline, so a call with an empty id must not reach
    // them.
    EXPECT_EQ(generalRows(), general);
    deleteFlightClasses(company(), QStringLiteral("BA"));
    EXPECT_TRUE(stored("BA").isEmpty());
    EXPECT_EQ(stored("LH"), (QStringList{"C=Business"}));
}

// The first case breaks two rules at once, a repeated class and a missing airline, and the
// duplicate is reported. "Y" and "y" count as the same class here. A gridRow of -1 means no single
// row is to blame, while 3 is the number of the row whose name is blank. A name without a class is
// accepted, in line with the save, which drops such rows.
TEST(FlightClassCheckTest, RefusalsComeInTheirOrder) {
    using Rows = std::vector<FlightClassRow>;
    const struct {
        const char *airId;
        Rows rows;
        const char *message;
        Icon icon;
        int gridRow;
    } cases[] = {
        {"",
         {{1, "Y", "Economy"}, {2, "y", "Again"}},
         "Duplicate Value Detected",
         Icon::Critical,
         -1},
        {"", {{1, "Y", "Economy"}}, "Please Select Airways", Icon::Exclamation, -1},
        {"BA",
         {{1, "Y", "Economy"}, {2, "", ""}, {3, "C", " "}},
         "Please specify class name",
         Icon::Critical,
         3},
        {"BA", {{1, "", "A name alone"}, {2, "C", "Business"}}, "", Icon::None, -1},
    };
    for (const auto &c : cases) {
        const auto refusal = checkFlightClasses(QString::fromLatin1(c.airId), c.rows);
        // An empty message marks a case that must pass, so there is no refusal to look into.
        if (!*c.message) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        // Has to stop the test on failure, because the lines below dereference the optional.
        ASSERT_TRUE(refusal.has_value()) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->icon, c.icon);
        EXPECT_EQ(refusal->gridRow, c.gridRow);
    }
}

} // namespace
