/*
 * Runs the stock master tables against the fixture's company database: product groups, brand and
 * area codes, ingredients and batches. Rows are written through the store functions, with plain
 * SQL planting what a test needs beforehand, and are read back through the loaders or counted in
 * the tables. Groups form a tree, so those tests build parents before children and pass the
 * returned codes along. A refusal shows up in two ways: the check functions return it as an
 * optional, while the saves throw StockRefused.
 */
#include "core/posting/NumberSeries.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/RefusedSeries.h"
#include "trading/stock/BatchStore.h"
#include "trading/stock/CodeTables.h"
#include "trading/stock/ProductGroupStore.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using platform::Quantity;

class GroupsAndCodesTest : public test::PostingTest {
protected:
    // Parent 0 makes a primary group, any other value a group under that code. The parent title
    // only has to be non-empty: "parent" is no stored group's title and the save still goes
    // through, whereas checkGroup refuses an empty one.
    qint64 group(const char *title, qint64 parent = 0) {
        ProductGroup g;
        g.title = QString::fromLatin1(title);
        g.primary = parent == 0;
        g.parentCode = parent;
        g.parentTitle = parent ? QStringLiteral("parent") : QString();
        return saveGroup(company(), year, g, 7, QDate(2026, 6, 1));
    }
    // A code without a primary gives -1, so a comparison fails plainly instead of reading an empty
    // optional.
    qint64 primaryOf(qint64 code) { return primaryCodeOf(company(), code).value_or(-1); }
};

TEST_F(GroupsAndCodesTest, NewPrimaryGroupTakesTheCounterAndNamesItself) {
    // The number must be peeked before the save, because the save takes it.
    const qint64 expected = core::PeekNextNumber(company(), year, "PMGRNO");
    const qint64 code = group("Books");
    EXPECT_EQ(code, expected);
    const auto r = company().row("SELECT * FROM QEL0016 WHERE PGRCODE = ?", {code});
    ASSERT_TRUE(r);
    // A primary group is its own parent and its own primary: both columns repeat PGRCODE. The
    // child saved below must answer with its parent's code, not its own.
    EXPECT_EQ(r->integer("SUBGRPCODE"), code);
    EXPECT_EQ(r->integer("PRIMEGRPCODE"), code);
    EXPECT_EQ(r->integer("PRIMEGRP"), 1);
    const qint64 child = group("Maps", code);
    EXPECT_EQ(primaryOf(child), code);
}

TEST_F(GroupsAndCodesTest, RefusalsWriteNothing) {
    const qint64 books = group("Books");
    const qint64 maps = group("Maps", books);
    // Starting from the stored row leaves the subtitle as the one difference, so the refusal comes
    // from the group having Maps under it and not from a bad field.
    ProductGroup g = *loadGroup(company(), books);
    g.subTitle = QStringLiteral("changed");
    try {
        saveGroup(company(), year, g, 7, QDate(2026, 6, 1));
        FAIL() << "a primary group with groups under it was changed";
    } catch (const StockRefused &e) {
        EXPECT_EQ(e.refusal().message, "Permission denied, related sub group found");
    }
    EXPECT_EQ(count("QEL0016", "SUBTITLE = 'changed'"), 0);

    // Each case breaks one rule. Code 0 stands for a new group. The last two show that titles are
    // unique across the whole tree: a new primary group may not be called "Maps" although that is
    // a subgroup, and Maps may not be renamed to its parent's title.
    struct Case {
        ProductGroup group;
        const char *message;
    } cases[] = {
        {{0, "", true}, "Group Title should not be empty..."},
        {{0, "Atlases", false, "", 0}, "Sub Group should not be empty..."},
        {{0, "Atlases", false, "Books", 0}, "Invalid sub group, Please check ..."},
        {{0, "Maps", true}, "Group with same name already exists"},
        {{maps, "Books", true}, "Group with same name already exists"},
    };
    for (const Case &c : cases) {
        const auto refusal = checkGroup(company(), c.group);
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(count("QEL0016"), 2);
    test::expectBooksAgree(company(), year);
}

// Another clerk storing a group of the same name meanwhile refuses the new group under its
// transaction; its code goes back.
TEST_F(GroupsAndCodesTest, AGroupRefusedInItsTransactionLeavesItsSeriesWhereItWas) {
    TARVIK_REQUIRE_DATABASE();
    // Builds the rival clerk's step: true stores a "Books" group under code 900, false deletes it
    // again.
    const auto sameName = [](bool stored) {
        return [stored](const platform::Db &on) {
            on.exec(stored ? "INSERT INTO QEL0016 (PGRCODE, PGRROUP, SUBGRPCODE, PRIMEGRPCODE, "
                             "PRIMEGRP) VALUES (900, 'Books', 900, 900, 1)"
                           : "DELETE FROM QEL0016 WHERE PGRCODE = 900");
        };
    };
    test::expectRefusedSavesLeaveTheirSeries(db(), year,
                                             {{"product group",
                                               {"PMGRNO"},
                                               [&](const platform::Db &on) {
                                                   // The save runs on the connection handed in, not on
                                                   // company(), so that it works on the same books as
                                                   // the rival row.
                                                   ProductGroup g;
                                                   g.title = QStringLiteral("Books");
                                                   g.primary = true;
                                                   return saveGroup(on, year, g, 7,
                                                                    QDate(2026, 6, 1));
                                               },
                                               sameName(true),
                                               sameName(false)}});
}

// The tree is Books > Maps > City maps > Street maps, with Travel as a second primary group.
TEST_F(GroupsAndCodesTest, AMovedGroupCarriesItsSubtreeAndTheParentPickLeavesItOut) {
    const qint64 books = group("Books");
    const qint64 travel = group("Travel");
    const qint64 maps = group("Maps", books);
    const qint64 cityMaps = group("City maps", maps);
    const qint64 streetMaps = group("Street maps", cityMaps);

    QList<qint64> offered;
    // The moved group is bound twice and the code is read from the second column. Of five groups,
    // Maps and the two below it drop out, leaving Books and Travel.
    for (const auto &r : company().rows(parentPickSql(), {maps, maps}))
        offered << platform::toInteger(r.at(1));
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (QList<qint64>{books, travel}));
    // Under its own subtree: refused.
    ProductGroup g = *loadGroup(company(), maps);
    // Street maps lies two levels below Maps, so accepting it as the parent would close a loop.
    g.parentCode = streetMaps;
    g.parentTitle = QStringLiteral("Street maps");
    EXPECT_TRUE(checkGroup(company(), g));

    g.parentCode = travel;
    g.parentTitle = QStringLiteral("Travel");
    saveGroup(company(), year, g, 7, QDate(2026, 6, 1));
    // Only Maps was saved, yet the two groups beneath it must also answer with Travel as their
    // primary.
    for (qint64 code : {maps, cityMaps, streetMaps})
        EXPECT_EQ(primaryOf(code), travel) << code;
    EXPECT_EQ(primaryOf(books), books);
    test::expectBooksAgree(company(), year);
}

TEST_F(GroupsAndCodesTest, BrandsAndAreasTakeTheHighestCodePlusOne) {
    for (const CodeTable *t : {&brandTable(), &areaTable()}) {
        EXPECT_EQ(nextCode(company(), *t), 1);
        const auto refusal = checkCodeName(*t, QStringLiteral("  "));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, t->emptyName);
        EXPECT_THROW(saveCode(company(), *t, std::nullopt, QStringLiteral(" ")), StockRefused);
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the table's description. Code 40 leaves 1 to 39 free, which tells "highest plus one"
        // (41) from "first free" (1).
        company().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (40, 'Old')")
                           .arg(t->table, t->codeColumn, t->nameColumn));
        // A code typed that does not exist: the save inserts under the highest + 1.
        EXPECT_FALSE(codeName(company(), *t, 77));
        // No code means a new entry. The outer spaces are trimmed and the apostrophe is stored as
        // typed.
        EXPECT_EQ(saveCode(company(), *t, std::nullopt, QStringLiteral(" O'Brien ")), 41);
        EXPECT_EQ(codeName(company(), *t, 41), QStringLiteral("O'Brien"));
        saveCode(company(), *t, 40, QStringLiteral("Renamed"));
        EXPECT_EQ(codeName(company(), *t, 40), QStringLiteral("Renamed"));
    }
    test::expectBooksAgree(company(), year);
}

TEST_F(GroupsAndCodesTest, IngredientsTakeTheirCodeFromTheDatabase) {
    // An empty name stores nothing and returns no code, where the brand and area save throws.
    EXPECT_FALSE(saveIngredient(company(), false, {0, "", "nothing"}));
    const auto code = saveIngredient(company(), false, {0, "Menthol ", "cool"});
    ASSERT_TRUE(code);
    // The trailing space stays: ingredient names are not trimmed as brand names are.
    EXPECT_EQ(ingredientName(company(), *code), "Menthol ");
    saveIngredient(company(), true, {*code, "Camphor", "warm"});
    EXPECT_EQ(loadIngredient(company(), *code)->description, "warm");
    EXPECT_EQ(count("QEL0004CHEMICAL"), 1);
}

TEST_F(GroupsAndCodesTest, BatchesFirstEntryAndLoaded) {
    company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                   "(5, 'P5', 'Syrup', 'NOS')");
    const QDate exp(2027, 1, 31);
    // The key is the number the row carried when it was loaded; a row without one counts as new.
    const auto row = [&](const char *batch, const char *qty, const QString &key = {}) {
        BatchRow r;
        r.batch = QString::fromLatin1(batch);
        r.expires = exp;
        r.quantity = Quantity::parse(QString::fromLatin1(qty));
        r.loadedBatch = key;
        return r;
    };
    // First entry: the second row of one new number is passed over, so are rows without a
    // quantity or an expiry date.
    BatchRow noExpiry = row("B3", "1");
    noExpiry.expires = QDate();
    saveBatches(company(), 5, {row("B1", "5"), row("B1", "6"), row("B2", "0"), noExpiry}, false);
    EXPECT_EQ(count("QEL0004BATCH"), 1);
    ProductBatches loaded = loadBatches(company(), 5);
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.name, "Syrup");
    // The first B1 row wins: the quantity is 5, neither the later 6 nor the sum 11.
    EXPECT_EQ(loaded.rows[0].quantity, Quantity::fromWhole(5));

    // Loaded: a new row of a number on file is a further row; renaming to a free number renames.
    saveBatches(company(), 5, {row("B9", "5", "B1"), row("B9", "2")}, true);
    EXPECT_EQ(count("QEL0004BATCH", "PMBATCH = 'B9'"), 2);
    EXPECT_EQ(count("QEL0004BATCH", "PMBATCH = 'B1'"), 0);
    saveBatches(company(), 5, {row("B7", "3")}, true);
    // Renaming to a number another batch holds updates the old batch under its old number.
    saveBatches(company(), 5, {row("B7", "8", "B9")}, true);
    // The update goes by the old number, and two rows share B9, so both change, from 5 and 2 to 8.
    // B7 keeps its 3.
    EXPECT_EQ(count("QEL0004BATCH", "PMBATCH = 'B9' AND OPTBAL = 8"), 2);
    EXPECT_EQ(count("QEL0004BATCH", "PMBATCH = 'B7' AND OPTBAL = 3"), 1);
    test::expectBooksAgree(company(), year);
}
