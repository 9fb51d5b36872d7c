/*
 * Tests the checks, numbering and storage of representatives. New rows take their id from a
 * counter kept in the year's row of QEL0001, and the tests set that counter, save, then compare
 * the id, the stored row and the counter. Changes must keep the id and leave the counter alone,
 * and without a year row nothing may be stored.
 */
#include "accounts/masters/Representatives.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;

namespace {

class RepresentativesTest : public test::PostingTest {
protected:
    void setCounter(qint64 value) {
        company().exec("UPDATE QEL0001 SET REPRESENTCODE = ? WHERE YEARID = ?",
                       {value, year.yearId});
    }
    qint64 counter() {
        return company()
            .scalar("SELECT REPRESENTCODE FROM QEL0001 WHERE YEARID = ?", {year.yearId})
            .toLongLong();
    }
    // The targets are chosen for how they read back: a quantity of 0 comes back empty and 1500.5
    // comes back as 1500.50.
    static Representative entry(const char *code, const char *name) {
        Representative r;
        r.code = code;
        r.name = name;
        r.alias = name;
        r.targetQty = "0";
        r.targetAmt = "1500.5";
        return r;
    }
};

TEST_F(RepresentativesTest, TheChecksComeInOrder) {
    struct Case {
        Representative r;
        const char *idBox;
        const char *message;
        const char *box;
    };
    Representative full = entry("R1", "Anna");
    Representative noName = full, noCode = full, noAlias = full;
    noName.name = "  ";
    noCode.code = " ";
    noAlias.alias = "";
    // Blank fields count as missing even when they hold spaces. The last entry is complete and
    // fails only because its id box is blank.
    const Case cases[] = {
        {noName, "", "Please specify the Representative Name", "txtName"},
        {noCode, "", "Please specify the Representative code", "TxtCode"},
        {noAlias, "", "Please specify the Representative alias name", "txtAlias"},
        {full, " ", "Invalid Entry, Please Verify", "txtName"},
    };
    for (const Case &c : cases) {
        const auto refusal = checkRepresentative(c.r, c.idBox);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.box);
    }
    EXPECT_FALSE(checkRepresentative(full, "7"));
}

TEST_F(RepresentativesTest, ANewIdIsTheCounterPlusOneWhateverThePreviewShowed) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        qint64 counter;
        qint64 id;
    };
    // A counter at 0 still stores: the form never clears without storing.
    for (const Case c : {Case{7, 8}, Case{0, 1}}) {
        // Clears the row of the previous round, so each counter value is tried on an empty table.
        company().exec("DELETE FROM QEL0002_REP");
        setCounter(c.counter);
        // The preview shows the counter itself, one below the id that the save then gives: 7 is
        // shown and 8 is stored.
        EXPECT_EQ(representativePreview(company(), year), c.counter);
        EXPECT_EQ(saveRepresentative(company(), year, entry("Rep/7", "Anna"), false), c.id);
        EXPECT_EQ(counter(), c.id);
        const auto stored = readRepresentative(company(), c.id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->name, "Anna");
        EXPECT_EQ(stored->targetQty, "");
        EXPECT_EQ(stored->targetAmt, "1500.50");
        // The save wrote its id back to the counter, so the preview now shows the id just used.
        EXPECT_EQ(representativePreview(company(), year), c.id);
    }
}

TEST_F(RepresentativesTest, AChangeReplacesTheRowUnderItsIdAndCodesAreComparedAsTyped) {
    TARVIK_REQUIRE_DATABASE();
    setCounter(3);
    const qint64 a = saveRepresentative(company(), year, entry("O'Neil", "Anna"), false);
    const qint64 b = saveRepresentative(company(), year, entry("B", "Ben"), false);
    // The holder's name is returned unless the holder is the id passed in, so a representative may
    // keep its own code. Case matters: "o'neil" is free.
    EXPECT_EQ(sameCodeHolder(company(), "O'Neil", b), "Anna");
    EXPECT_FALSE(sameCodeHolder(company(), "O'Neil", a));
    EXPECT_FALSE(sameCodeHolder(company(), "o'neil", b));

    Representative changed = *readRepresentative(company(), a);
    changed.name = "Anna Maria";
    changed.alias = "Anna Maria";
    EXPECT_EQ(saveRepresentative(company(), year, changed, true), a);
    EXPECT_EQ(readRepresentative(company(), a)->name, "Anna Maria");
    // From 3 the two saves gave 4 and 5. The change reuses 4 and the counter stays at 5, or the
    // next new id would skip a number.
    EXPECT_EQ(counter(), b);
    EXPECT_EQ(count("QEL0002_REP"), 2);
}

TEST_F(RepresentativesTest, AYearWithoutItsRowStoresNothing) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("DELETE FROM QEL0001");
    EXPECT_FALSE(representativePreview(company(), year));
    // The id has no counter to come from, so the save must throw before it inserts a row.
    EXPECT_THROW(saveRepresentative(company(), year, entry("R", "Anna"), false),
                 platform::UserError);
    EXPECT_EQ(count("QEL0002_REP"), 0);
}

} // namespace
