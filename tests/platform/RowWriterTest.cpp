#include "platform/RowWriter.h"
#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik::platform;
using tarvik::test::DatabaseTest;

class RowWriterTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("CREATE TABLE WPROBE_ (ID BIGINT NOT NULL, PART INTEGER NOT NULL, NAME "
                       "VARCHAR(40), D DATE, AMT NUMERIC(19,4), PRIMARY KEY (ID, PART))");
        dialect::createYearTable(company(), "WPROBE_", db().yearId());
    }
    qint64 count(const QString &where = "1 = 1") {
        return toInteger(company().scalar("SELECT COUNT(*) FROM WPROBE_2026 WHERE " + where));
    }
};

TEST_F(RowWriterTest, WritesByNameBindsEveryValueAndNulls) {
    const Db &co = company();
    const QString table = dialect::yearTable("WPROBE_", db().yearId());
    // Columns in another order than the table's; a value that would break quoted SQL.
    EXPECT_EQ(insertRow(co, table,
                        {{"NAME", "O'Neil; DROP TABLE WPROBE_"},
                         {"AMT", Money::parse("12.34").toVariant()},
                         {"PART", 1},
                         {"ID", 7},
                         {"D", QDate(2026, 4, 5)}}),
              1);
    insertRow(co, table, {{"ID", 7}, {"PART", 2}, {"NAME", QVariant()}, {"D", QDate()}});

    auto row = co.row("SELECT * FROM WPROBE_2026 WHERE ID = 7 AND PART = 1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("NAME"), "O'Neil; DROP TABLE WPROBE_");
    EXPECT_EQ(row->money("AMT"), Money::parse("12.34"));
    EXPECT_EQ(row->date("D"), QDate(2026, 4, 5));
    EXPECT_EQ(count("NAME IS NULL AND D IS NULL AND AMT IS NULL AND PART = 2"), 1);

    // Update by keys: only the keyed row changes; a value can be set back to NULL.
    EXPECT_EQ(updateRow(co, table, {{"NAME", "Kept"}, {"D", QDate()}}, {{"ID", 7}, {"PART", 1}}),
              1);
    EXPECT_EQ(count("NAME = 'Kept' AND D IS NULL"), 1);
    EXPECT_EQ(count("NAME IS NULL AND PART = 2"), 1);

    // Upsert: a second write of the same keys changes the row instead of adding one.
    RowValues amount{{"ID", 8}, {"PART", 1}, {"AMT", Money::parse("1").toVariant()}};
    upsertRow(co, table, {"ID", "PART"}, amount);
    upsertRow(co, table, {"ID", "PART"}, amount.set("amt", Money::parse("2").toVariant()));
    EXPECT_EQ(amount.columns().size(), 3);
    EXPECT_EQ(toInteger(co.scalar("SELECT COUNT(*) FROM WPROBE_2026 WHERE ID = 8")), 1);
    EXPECT_EQ(Money::fromVariant(co.scalar("SELECT AMT FROM WPROBE_2026 WHERE ID = 8")),
              Money::parse("2"));
}

TEST_F(RowWriterTest, RefusesWhatWouldNotBeAPlainRowBeforeWriting) {
    const Db &co = company();
    const QString table = QStringLiteral("WPROBE_2026");
    const RowValues good{{"ID", 1}, {"PART", 1}};
    struct Case {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"table with a statement",
         [&] { insertRow(co, "WPROBE_2026; DELETE FROM QEL0001", good); }},
        {"quoted table", [&] { insertRow(co, "\"WPROBE_2026\"", good); }},
        {"empty table", [&] { insertRow(co, "", good); }},
        {"column with an expression",
         [&] {
             insertRow(co, table, {{"ID", 1}, {"PART) VALUES (1, 1); --", 1}});
         }},
        {"column starting with a digit",
         [&] {
             insertRow(co, table, {{"1ID", 1}});
         }},
        {"no column", [&] { insertRow(co, table, RowValues()); }},
        {"column named twice",
         [&] {
             insertRow(co, table, {{"ID", 1}, {"id", 2}});
         }},
        {"update of a bad column",
         [&] {
             updateRow(co, table, {{"NAME = 'x', ID", 1}}, good);
         }},
        {"update keyed by a bad column",
         [&] {
             updateRow(co, table, {{"NAME", "x"}}, {{"ID = ID OR 1", 1}});
         }},
        {"upsert without its key's value",
         [&] {
             upsertRow(co, table, {"ID", "PART"}, {{"ID", 1}, {"NAME", "x"}});
         }},
    };
    for (const Case &c : cases)
        EXPECT_THROW(c.write(), UserError) << c.what;
    EXPECT_EQ(count(), 0);
}

// A text longer than its column is refused alike on both back ends, naming the field, before
// anything is written; a text of exactly the length (counted in characters) is kept.
TEST_F(RowWriterTest, RefusesATextLongerThanItsColumn) {
    const Db &co = company();
    const QString table = dialect::yearTable("WPROBE_", db().yearId());
    const QString fits = QString(39, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    insertRow(co, table, {{"ID", 1}, {"PART", 1}, {"NAME", fits}});
    EXPECT_EQ(co.scalar("SELECT NAME FROM WPROBE_2026 WHERE ID = 1").toString(), fits);

    const QString tooLong(10000, QLatin1Char('x'));
    for (int kind = 0; kind < 3; ++kind) {
        try {
            if (kind == 0)
                insertRow(co, table, {{"ID", 2}, {"PART", 1}, {"NAME", tooLong}});
            else if (kind == 1)
                updateRow(co, table, {{"NAME", tooLong}}, {{"ID", 1}, {"PART", 1}});
            else
                upsertRow(co, table, {"ID", "PART"}, {{"ID", 1}, {"PART", 1}, {"NAME", tooLong}});
            ADD_FAILURE() << "kind " << kind << " was written";
        } catch (const DbError &e) {
            ADD_FAILURE() << "the server refused it: " << e.message().toStdString();
        } catch (const UserError &e) {
            EXPECT_EQ(e.message(), "NAME is too long: 10000 characters where at most 40 are kept. "
                                   "Nothing was saved.");
        }
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(co.scalar("SELECT NAME FROM WPROBE_2026 WHERE ID = 1").toString(), fits);

    // The field's own name where the caller gives one; a column altered later is read again.
    co.exec("CREATE TABLE WPROBE2 (NAME VARCHAR(5))");
    try {
        checkTextLengths(co, "WPROBE2", {{"NAME", "abcdef"}},
                         [](const QString &) { return QStringLiteral("Customer Name"); });
        ADD_FAILURE() << "a six-character name fitted in five";
    } catch (const UserError &e) {
        EXPECT_TRUE(e.message().startsWith("Customer Name is too long: 6 characters where at "
                                           "most 5"))
            << e.message().toStdString();
    }
    co.exec("DROP TABLE WPROBE2");
    co.exec("CREATE TABLE WPROBE2 (NAME VARCHAR(8))");
    EXPECT_NO_THROW(insertRow(co, "WPROBE2", {{"NAME", "abcdef"}}));
}

// A column named in any letter case is held to its declared length, and the statement written
// for it places one mark for each value.
TEST_F(RowWriterTest, AColumnInAnyCaseIsHeldToItsLength) {
    const Db &co = company();
    const QString table = dialect::yearTable("WPROBE_", db().yearId());
    EXPECT_THROW(insertRow(co, table, {{"id", 1}, {"Part", 1}, {"name", QString(41, 'x')}}),
                 UserError);
    EXPECT_EQ(count(), 0);
    insertRow(co, table, {{"id", 1}, {"Part", 1}, {"name", QString(40, 'x')}});
    EXPECT_EQ(count("LENGTH(NAME) = 40"), 1);

    const struct {
        qsizetype count;
        const char *marks;
    } lists[] = {{0, ""}, {1, "?"}, {2, "?, ?"}, {5, "?, ?, ?, ?, ?"}};
    for (const auto &l : lists)
        EXPECT_EQ(placeholders(l.count), QLatin1String(l.marks)) << l.count;
}

// An insert made once (a save keeps one) runs into the table each run names and checks each run
// as a fresh one: a bad table name, a row of another length or a text too long for the table
// named, in any letter case, is refused before anything is written.
TEST_F(RowWriterTest, AKeptInsertChecksEveryRun) {
    const Db &co = company();
    static const RowInsert insert({"ID", "PART", "NAME"});
    EXPECT_THROW(insert.run(co, "WPROBE_2026; DELETE FROM QEL0001", {{1, 1, "a"}}), UserError);
    EXPECT_THROW(insert.run(co, "WPROBE_2026", {{1, 1, "a"}, {2, 1}}), UserError);
    EXPECT_THROW(insert.run(co, "wprobe_2026", {{1, 1, "a"}, {2, 1, QString(41, 'x')}}), UserError);
    EXPECT_THROW(RowInsert({"ID", "PART) VALUES (1, 1); --"}), UserError);
    EXPECT_EQ(count(), 0);

    EXPECT_EQ(insert.run(co, "WPROBE_2026", {}), 0);
    EXPECT_EQ(insert.run(co, "WPROBE_2026", {{1, 1, "a"}, {2, 1, QString(40, 'x')}}), 2);
    EXPECT_EQ(insert.run(co, "wprobe_2026", {{3, 1, "c"}}), 1);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("LENGTH(NAME) = 40"), 1);
}
