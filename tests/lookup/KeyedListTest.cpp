#include "lookup/KeyedList.h"
#include "core/session/RunTimeState.h"
#include "lookup/FInvSubList.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"
#include "support/StatementPlans.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using lookup::FInvSubList;

namespace {

// ---- The statement's order, read from its text ----

struct OrderCase {
    const char *sql;
    std::vector<int> order; // empty: not read by its keys
};

TEST(StatementOrderTest, OrderTermsAreFieldsByNameAliasOrPlace) {
    const OrderCase cases[] = {
        {"SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=0 "
         "ORDER BY PRTYNAME",
         {0}},
        {"SELECT p.PRTYNAME, p.PRTYUSRCODE, p.PRTYCODE FROM QEL0002 p ORDER BY PRTYNAME, "
         "p.PRTYCODE;",
         {0, 2}},
        {"SELECT MODU, MID, MID, MID FROM MODULES ORDER BY MID", {1}},
        {"SELECT NAME, (A - B) AS GtBal, ID FROM T ORDER BY gtbal ASC, 3", {1, 2}},
        {"SELECT NAME, COUNT(*) FROM T GROUP BY NAME ORDER BY NAME", {0}},
        {"SELECT NAME, ID FROM T WHERE NAME IN (SELECT X FROM Y ORDER BY Z)", {}},
        {"SELECT NAME, ID FROM T ORDER BY NAME DESC", {}},
        {"SELECT NAME, ID FROM T ORDER BY UPPER(NAME)", {}},
        {"SELECT * FROM T ORDER BY NAME", {}},
        {"SELECT NAME, ID FROM T ORDER BY NAME LIMIT 5", {}},
        {"SELECT NAME FROM T UNION SELECT NAME FROM U ORDER BY 1", {}},
        {"SELECT 'a, b ORDER BY x' AS NAME, ID FROM T ORDER BY ID", {1}},
    };
    for (const OrderCase &c : cases) {
        const auto order = lookup::statementOrder(QString::fromLatin1(c.sql));
        EXPECT_EQ(order ? order->order : std::vector<int>{}, c.order) << c.sql;
    }
    const auto party = lookup::statementOrder(
        QStringLiteral("SELECT NANAME, NACCODE AS PRTYCODE FROM QEL0011 ORDER BY NANAME"));
    ASSERT_TRUE(party);
    EXPECT_EQ(lookup::lastFieldName(*party), QStringLiteral("PRTYCODE"));
    EXPECT_EQ(party->body, QStringLiteral("SELECT NANAME, NACCODE AS PRTYCODE FROM QEL0011"));
}

// The next place a row can start with a case form of the typed text, in code-point order
// ("A" < "Z" < "a"), from a row that does not.
TEST(StatementOrderTest, TheNextCaseFormAboveARowSkipsWhatCannotMatch) {
    struct Case {
        const char *row;
        const char *prefix;
        const char *next; // nullptr: none
    } cases[] = {
        {"Customer 000001", "customer 5", "Customer 5"},
        {"CUSTOMER 9", "customer 5", "CUSTOMEr 5"},
        {"Cust", "customer", "CustOMER"},
        {"Dx", "cu", "cU"},
        {"cz", "cu", nullptr},
        {"B", "a", "a"},
        {"b", "a", nullptr},
    };
    for (const Case &c : cases) {
        const auto next =
            lookup::nextCaseFormAbove(QString::fromLatin1(c.row), QString::fromLatin1(c.prefix));
        EXPECT_EQ(next.value_or(QStringLiteral("<none>")),
                  c.next ? QString::fromLatin1(c.next) : QStringLiteral("<none>"))
            << c.row << " " << c.prefix;
    }
    EXPECT_EQ(lookup::leastCaseForm(QStringLiteral("ab 1")), QStringLiteral("AB 1"));
}

// ---- The pick list on a long list ----

constexpr int Guests = 3000;

class KeyedPickListTest : public test::DatabaseTest {
protected:
    platform::ScriptedResponder responder;
    FInvSubList dialog;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        core::resetRunTimeState();
        core::rt().voConData = company();
        core::rt().voConSystem = system();
        // Guests in name order ("Guest 100001".. by id), a name held twice, and names in other
        // cases, which sort before ("GUEST") and after ("guest") all the others by code point.
        company().exec(QStringLiteral(
            "CREATE TABLE LKGUEST (NAME VARCHAR(40), CODE VARCHAR(10), ID INTEGER)"));
        company().exec(
            QStringLiteral(
                "INSERT INTO LKGUEST (NAME, CODE, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < %1) SELECT 'Guest ' || (100000 + i), 'K' || i, i "
                "FROM n")
                .arg(Guests));
        company().exec(
            QStringLiteral("INSERT INTO LKGUEST VALUES ('Guest 102500', 'X1', 9001), "
                           "('GUEST 200001', 'X2', 9002), ('guest 200002', 'X3', 9003)"));
        company().exec(QStringLiteral("CREATE INDEX LKGUEST_NAME ON LKGUEST (NAME)"));
        company().exec(QStringLiteral("CREATE INDEX LKGUEST_CODE ON LKGUEST (CODE)"));
        company().exec(QStringLiteral("ANALYZE LKGUEST"));
        dialog.Fill_InvList(QStringLiteral("SELECT NAME, CODE, ID, ID FROM LKGUEST ORDER BY NAME"),
                            QStringLiteral("<Guest            |<Code     |"), 3255, 5625, 1000,
                            1000, QStringLiteral("FLookupCaller"), QStringLiteral("SelectGuest"));
        dialog.show();
        dialog.GridSubList->setFocus();
    }
    void TearDown() override {
        dialog.hide();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    QString current(int column = 0) const { return dialog.textMatrix(dialog.currentRow(), column); }
    void typeAfresh(const QString &text) {
        while (!dialog.TxtGrid1->text().isEmpty())
            QTest::keyClick(dialog.GridSubList, Qt::Key_Backspace);
        QTest::keyClicks(dialog.GridSubList, text);
    }
    QString currentLine() const { return current() + u'|' + current(4); }
    // Every line as "name|key", in the list's order.
    static QStringList allLines() {
        QStringList out{QStringLiteral("GUEST 200001|9002")};
        for (int i = 1; i <= Guests; ++i) {
            out << QStringLiteral("Guest %1|%2").arg(100000 + i).arg(i);
            if (i == 2500)
                out << QStringLiteral("Guest 102500|9001"); // the name held twice, by its key
        }
        out << QStringLiteral("guest 200002|9003");
        return out;
    }
};

TEST_F(KeyedPickListTest, ATypedNameBecomesCurrentWithItsTrueNeighboursEitherWay) {
    TARVIK_REQUIRE_DATABASE();
    ASSERT_EQ(dialog.gridRows(), Guests + 4);
    ASSERT_TRUE(dialog.model().isKeyed());

    QTest::keyClicks(dialog.GridSubList, QStringLiteral("guest 102600"));
    EXPECT_EQ(current(), QStringLiteral("Guest 102600"));
    EXPECT_EQ(current(4), QStringLiteral("2600"));
    EXPECT_LE(dialog.model().lineCount(), 2 * lookup::SubListModel::FirstBlock + 1);
    EXPECT_TRUE(dialog.model().canFetchBefore()); // not read from the list's start

    // Up past the lines held: they come in above, in order, the name held twice both times.
    const QStringList all = allLines();
    const int at = int(all.indexOf(QStringLiteral("Guest 102600|2600")));
    QStringList seen;
    QStringList expected;
    for (int i = 1; i <= 400; ++i) {
        QTest::keyClick(dialog.GridSubList, Qt::Key_Up);
        seen << currentLine();
        expected << all.at(at - i);
    }
    EXPECT_EQ(seen, expected);

    // Down again from a line typed afresh, past the block read after it.
    typeAfresh(QStringLiteral("Guest 102400"));
    const int from = int(all.indexOf(QStringLiteral("Guest 102400|2400")));
    seen.clear();
    expected.clear();
    for (int i = 1; i <= 400; ++i) {
        QTest::keyClick(dialog.GridSubList, Qt::Key_Down);
        seen << currentLine();
        expected << all.at(from + i);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(KeyedPickListTest, ANameTypedTwiceFindsTheSameLineByEitherColumnAndAnyCase) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *typed;
        const char *name;
        const char *key;
    } cases[] = {
        {"guest 1025", "Guest 102500", "2500"}, // the first of the name held twice
        {"GUEST 2", "GUEST 200001", "9002"},    // the upper-case name sorts first
        {"guest 20000", "GUEST 200001", "9002"}, {"guest 200002", "guest 200002", "9003"},
        {"k2999", "Guest 102999", "2999"}, // by the code column's own index
        {"x3", "guest 200002", "9003"},
    };
    for (const Case &c : cases) {
        for (int twice = 0; twice < 2; ++twice) {
            typeAfresh(QString::fromLatin1(c.typed));
            EXPECT_EQ(current(), QString::fromLatin1(c.name)) << c.typed;
            EXPECT_EQ(current(4), QString::fromLatin1(c.key)) << c.typed;
        }
    }
}

// A text that matches nothing moves nothing and reads no line of the list.
TEST_F(KeyedPickListTest, ATextThatMatchesNothingReadsNoLine) {
    TARVIK_REQUIRE_DATABASE();
    typeAfresh(QStringLiteral("guest 1029"));
    const QString before = current();
    const int held = dialog.model().lineCount();
    const auto ran = test::statementsRun(company(), QStringLiteral("LKGUEST"), [&] {
        QTest::keyClicks(dialog.GridSubList, QStringLiteral("zz"));
    });
    EXPECT_EQ(current(), before);
    EXPECT_EQ(dialog.model().lineCount(), held);
    EXPECT_EQ(dialog.lblChr->text(), QStringLiteral("{ Guest like guest 1029zz }"));
    // Each probe asks for one line: none reads the list.
    for (const auto &[sql, params] : ran)
        EXPECT_TRUE(sql.contains(QLatin1String("LIMIT"))) << sql.toStdString();
}

TEST_F(KeyedPickListTest, CtrlEndAndCtrlHomeReachTheListsEnds) {
    TARVIK_REQUIRE_DATABASE();
    QTest::keyClick(dialog.GridSubList, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current(), QStringLiteral("guest 200002"));
    QTest::keyClick(dialog.GridSubList, Qt::Key_Up);
    EXPECT_EQ(current(), QStringLiteral("Guest 103000"));
    QTest::keyClick(dialog.GridSubList, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(current(), QStringLiteral("GUEST 200001"));
    QTest::keyClick(dialog.GridSubList, Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("Guest 100001"));
    // A heading sort holds the whole list, as before.
    dialog.headingClicked(0);
    EXPECT_FALSE(dialog.model().hasMoreRows());
    EXPECT_EQ(dialog.model().lineCount(), Guests + 3);
}

} // namespace

namespace {

// Lines without a name stand first on SQLite and last on PostgreSQL: walking the list down from
// its start and up from its end crosses the edge of their part, and loses no line and lists none
// twice either way.
TEST_F(KeyedPickListTest, LinesWithoutANameAreWalkedThroughEitherWay) {
    TARVIK_REQUIRE_DATABASE();
    const int each = 400;
    company().exec(QStringLiteral("CREATE TABLE LKNULL (NAME VARCHAR(40), ID INTEGER)"));
    company().exec(
        QStringLiteral(
            "INSERT INTO LKNULL (NAME, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < %1) SELECT CASE WHEN i % 2 = 0 THEN 'N' || (10000 + i) END, i FROM "
            "n")
            .arg(2 * each));
    company().exec(QStringLiteral("CREATE INDEX LKNULL_NAME ON LKNULL (NAME)"));
    dialog.Fill_InvList(QStringLiteral("SELECT NAME, ID, ID, ID FROM LKNULL ORDER BY NAME"),
                        QStringLiteral("<Name            |<Id     |"), 3255, 5625, 1000, 1000,
                        QStringLiteral("FLookupCaller"), QStringLiteral("SelectNull"));
    ASSERT_TRUE(dialog.model().isKeyed());
    for (const Qt::Key end : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(dialog.GridSubList, end, Qt::ControlModifier);
        QStringList keys{current(4)};
        for (int i = 1; i < 2 * each; ++i) {
            QTest::keyClick(dialog.GridSubList, end == Qt::Key_Home ? Qt::Key_Down : Qt::Key_Up);
            keys << current(4);
        }
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 2 * each) << int(end);
        // Within the lines without a name, by their key.
        const bool nullsFirst = company().backend() == platform::Backend::Sqlite;
        const QString firstWithout = end == Qt::Key_Home ? (nullsFirst ? keys.first() : QString())
                                                         : (nullsFirst ? QString() : keys.first());
        if (!firstWithout.isEmpty())
            EXPECT_EQ(firstWithout,
                      end == Qt::Key_Home ? QStringLiteral("1") : QString::number(2 * each - 1));
    }
}

// Reading on far holds a window: the first lines go as the last come, and come back, in order,
// when the list is read back towards its start.
TEST_F(KeyedPickListTest, ReadingOnFarLetsTheFirstLinesGoAndReadsThemAgainGoingBack) {
    TARVIK_REQUIRE_DATABASE();
    const int lines = lookup::SubListModel::WindowRows + 3000;
    company().exec(QStringLiteral("CREATE TABLE LKFAR (NAME VARCHAR(40), ID INTEGER)"));
    company().exec(
        QStringLiteral(
            "INSERT INTO LKFAR (NAME, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < %1) SELECT 'F' || (100000 + i), i FROM n")
            .arg(lines));
    dialog.Fill_InvList(QStringLiteral("SELECT NAME, ID FROM LKFAR ORDER BY NAME"),
                        QStringLiteral("<Name            |"), 3255, 5625, 1000, 1000,
                        QStringLiteral("FLookupCaller"), QStringLiteral("SelectFar"));
    lookup::SubListModel &model = dialog.model();
    const auto inOrder = [&] {
        for (int r = 1; r < model.lineCount(); ++r)
            if (model.cell(r, 4).toInt() != model.cell(r - 1, 4).toInt() + 1)
                return false;
        return true;
    };
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_LE(model.lineCount(), lookup::SubListModel::WindowRows);
    EXPECT_TRUE(model.canFetchBefore());
    EXPECT_EQ(model.cell(model.lineCount() - 1, 4), QString::number(lines));
    EXPECT_TRUE(inOrder());
    while (model.canFetchBefore())
        model.fetchBefore();
    EXPECT_LE(model.lineCount(), lookup::SubListModel::WindowRows);
    EXPECT_EQ(model.cell(0, 4), QStringLiteral("1"));
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_TRUE(inOrder());
    EXPECT_EQ(dialog.gridRows(), lines + 1);
}

} // namespace
