/*
 * Exercises a parser for "key=value;" text. setQuery keeps the text and splits it into pairs, Item
 * looks a pair up, and Add extends the text alone until Init parses it again. The table of cases
 * covers single lookups, and the two tests after it cover duplicates and building a query piece by
 * piece.
 */
#include "core/session/QueryString.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using tarvik::core::QueryString;

namespace {
struct ItemCase {
    const char *query;
    const char *key;
    const char *expected;
};

class QueryStringItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(QueryStringItem, GivesTheParsedValue) {
    const ItemCase &c = GetParam();
    QueryString q;
    q.setQuery(QString::fromUtf8(c.query));
    // Qt compares a null and an empty QString as equal, so an expected "" does not tell a missing
    // key from a key with an empty value.
    EXPECT_EQ(q.Item(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
        << c.query << " / " << c.key;
}

// Keys match in any case, but blanks are kept: in "Open=Folder; FolderNo=7" the second key is "
// FolderNo" with its blank. A part with two equals signs, such as "A=B=C", yields no value for A,
// while the part after it is still read.
INSTANTIATE_TEST_SUITE_P(
    Parsing, QueryStringItem,
    ::testing::Values(ItemCase{"Open=Folder;FolderNo=10025", "Open", "Folder"},
                      ItemCase{"Open=Folder;FolderNo=10025", "FolderNo", "10025"},
                      ItemCase{"Open=Folder;FolderNo=10025;", "FolderNo", "10025"},
                      ItemCase{"Start", "Start", ""}, ItemCase{"A=B=C;D=E", "A", ""},
                      ItemCase{"A=B=C;D=E", "D", "E"},
                      ItemCase{"Password=;User.ID=x", "Password", ""},
                      ItemCase{"Open=Folder;FolderNo=10025", "folderno", "10025"},
                      ItemCase{"Open=Folder; FolderNo=7", "FolderNo", ""},
                      ItemCase{"Open=Folder; FolderNo=7", " FolderNo", "7"},
                      ItemCase{"Open= Folder ;", "Open", " Folder "},
                      ItemCase{"=x;Open=Folder", "", ""},
                      ItemCase{"=x;Open=Folder", "Open", "Folder"}, ItemCase{"", "Open", ""},
                      ItemCase{"Open=Folder", "Missing", ""}));

// Parsing stops at "server=B": Open and Server=A are already stored, Database is never reached,
// and Query still returns the whole text.
TEST(QueryString, DuplicateKeyInAnyCaseIsAnErrorAndKeepsTheEarlierPairs) {
    QueryString q;
    EXPECT_THROW(q.setQuery(QStringLiteral("Open=x;Server=A;server=B;Database=D")),
                 tarvik::platform::UserError);
    EXPECT_EQ(q.Query(), QStringLiteral("Open=x;Server=A;server=B;Database=D"));
    EXPECT_EQ(q.Item(QStringLiteral("Open")), QStringLiteral("x"));
    EXPECT_EQ(q.Item(QStringLiteral("SERVER")), QStringLiteral("A"));
    EXPECT_EQ(q.Item(QStringLiteral("Database")), QString());
}

TEST(QueryString, AddAppendsWithoutParsingAgain) {
    QueryString q;
    q.setQuery(QStringLiteral("Open=Folder;"));
    q.Add(QStringLiteral("FolderNo"), QStringLiteral("10025"));
    EXPECT_EQ(q.Query(), QStringLiteral("Open=Folder;FolderNo=10025;"));
    EXPECT_EQ(q.Item(QStringLiteral("FolderNo")), QString());
    // Init reads the whole text afresh. Open was already parsed by setQuery, yet meeting it again
    // does not count as a duplicate.
    q.Init();
    EXPECT_EQ(q.Item(QStringLiteral("FolderNo")), QStringLiteral("10025"));

    QueryString built;
    built.Add(QStringLiteral("Open"), QStringLiteral("Alert"));
    built.Add(QStringLiteral("Server"), QString());
    EXPECT_EQ(built.Query(), QStringLiteral("Open=Alert;Server=;"));
}
} // namespace
