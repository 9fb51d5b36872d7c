#include "support/ui/LookupCallerForm.h"

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "lookup/FInvSubList.h"
#include "lookup/LookupReturns.h"
#include "platform/Messages.h"
#include "support/StatementPlans.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace tarvik;
using lookup::FInvSubList;
using test::LookupCallerForm;
namespace step = core::step;
namespace to = core::to;
namespace src = core::src;

namespace {

// Titles are parted by '|' and start with '<', which the grid drops. The padding stays in a plain
// heading, while the heading with the marker is trimmed to "Tax Name ^".
const QString TaxHeading = QStringLiteral("<Tax Name                 |<Rate        |");

class FInvSubListTest : public test::DatabaseTest {
protected:
    // Declared before the dialog, so it is constructed first and destroyed last and the dialog
    // never outlives it. Its texts add up over the fills of one test.
    platform::ScriptedResponder responder;
    FInvSubList dialog;

    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp ends that function alone, so without this check the lines below
        // would go on to use the connections of a skipped test.
        if (IsSkipped())
            return;
        app::registerSubsystemReturnRows();
        // The reset comes before the two assignments, so that the state starts clean and then
        // names this test's connections. A fill picks one of the two by its key.
        core::resetRunTimeState();
        core::rt().voConData = company();
        core::rt().voConSystem = system();
        company().exec(QStringLiteral("CREATE TABLE LKTAX (TAXNO INTEGER, TAXNAME VARCHAR(40), "
                                      "TAXRATE NUMERIC(19,4), NOTE VARCHAR(20))"));
        // With TAXNO order, line n holds tax n. The rows carry the edge cases: names in mixed
        // case, two equal rates of 0, a null note, and rates that sort differently as text and as
        // numbers.
        const QVariantList rows[] = {{1, "Standard", "17.5", "a"},
                                     {2, "Zero", "0", QVariant()},
                                     {3, "vat reduced", "5", "c"},
                                     {4, "Exempt", "0", "d"},
                                     {5, "VAT import", "20", "e"}};
        for (const QVariantList &r : rows)
            company().exec(QStringLiteral("INSERT INTO LKTAX VALUES (?, ?, ?, ?)"), r);
    }
    void TearDown() override {
        // The state is shared beyond this fixture and still names this test's connections, so it
        // is cleared while the base fixture is still up.
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }
    // Form and key together select the return rows and the new-record rule, and the key also
    // decides the connection. The sizes and place stay the same for each fill, so tests differ in
    // the query and this pair.
    void fill(const lookup::LookupQuery &q, const QString &form = QStringLiteral("FLookupCaller"),
              const QString &key = QStringLiteral("SelectTax")) {
        dialog.Fill_InvList(q, TaxHeading, 3255, 5625, 1000, 1000, form, key);
    }
    // Takes a grid row, so 1 is the first line. The width is asked for at each call because it
    // follows the query: two fields give five columns, five fields give six. Reading a line that
    // is not loaded yet makes the model read on.
    QStringList line(int row) const {
        QStringList out;
        for (int c = 0; c < dialog.gridCols(); ++c)
            out << dialog.textMatrix(row, c);
        return out;
    }
    // Keys go to the grid, not to the text box, and add to the search text already typed since the
    // fill.
    void type(const QString &text) { QTest::keyClicks(dialog.GridSubList, text); }
};

// Columns 0 to 3 take the first four fields, blank where the query has fewer, and the last column
// repeats the last field as the key. Two fields give "Standard", "1", two blanks and then the key
// "1".
TEST_F(FInvSubListTest, FillPutsTheFirstFourFieldsAndTheKeyLast) {
    TARVIK_REQUIRE_DATABASE();
    fill(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX WHERE TAXNO = 1"));
    EXPECT_EQ(line(1), (QStringList{"Standard", "1", "", "", "1"}));

    // Five fields make six columns. NOTE is the fifth, so it has no place among the first four:
    // column 4 stays empty and "a" shows up in the key column alone.
    fill(QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO, NOTE FROM LKTAX WHERE TAXNO = 1"));
    EXPECT_EQ(line(1), (QStringList{"Standard", "17.5", "1", "1", "", "a"}));

    fill(QStringLiteral("SELECT TAXNAME, TAXRATE, NOTE, TAXNO FROM LKTAX ORDER BY TAXNO"));
    // Five lines and the heading.
    EXPECT_EQ(dialog.gridRows(), 6);
    EXPECT_EQ(line(2),
              (QStringList{"Zero", "0", "", "2", "2"})); // Null field 2: empty, still listed
    // A fill leaves the cursor on the first line and the marker on column 0, whatever order the
    // query itself asked for.
    EXPECT_EQ(dialog.currentRow(), 1);
    EXPECT_EQ(dialog.textMatrix(0, 0), QStringLiteral("Tax Name ^"));

    fill(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX WHERE TAXNO > 99"));
    EXPECT_EQ(dialog.gridRows(), 1); // the caller shows nothing, and the user is told why
    EXPECT_EQ(responder.texts(), QStringList{"No Records Found."});

    // A user's text is bound, never pasted into the statement.
    fill(lookup::LookupQuery(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX WHERE TAXNAME = ?"),
                             {QStringLiteral("x' OR '1'='1")}));
    // Pasted in, the quote would close the literal and '1'='1' would match the five lines, giving
    // 6 rows. Bound, the whole text is compared with the names and none equals it.
    EXPECT_EQ(dialog.gridRows(), 1);
    // The responder keeps the message of the fill before, hence two texts.
    EXPECT_EQ(responder.texts(), (QStringList{"No Records Found.", "No Records Found."}));
}

TEST_F(FInvSubListTest, AStatementThatFailsLeavesNoLineAndSaysWhy) {
    TARVIK_REQUIRE_DATABASE();
    fill(QStringLiteral("SELECT NOSUCHCOLUMN FROM LKTAX"));
    EXPECT_EQ(dialog.gridRows(), 1);
    // Exactly one message: a failed statement must not also be reported as an empty list.
    ASSERT_EQ(responder.records().size(), 1u);
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("Tarvik"));
}

TEST_F(FInvSubListTest, TypeAheadSearchesTheFirstTwoColumnsWithoutCase) {
    TARVIK_REQUIRE_DATABASE();
    fill(QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO FROM LKTAX ORDER BY TAXNO"));
    dialog.show();
    type(QStringLiteral("v"));
    EXPECT_EQ(dialog.currentRow(), 3);
    type(QStringLiteral("a"));
    EXPECT_EQ(dialog.currentRow(), 3);
    EXPECT_EQ(dialog.textMatrix(3, 0), QStringLiteral("vat reduced"));
    EXPECT_EQ(dialog.lblChr->text(), QStringLiteral("{ Tax Name like va }"));
    // The model counts from 0 without the heading, so grid row 3 is highlight row 2.
    EXPECT_EQ(dialog.model().highlightRow(), 2);
    type(QStringLiteral("t i"));
    EXPECT_EQ(dialog.textMatrix(dialog.currentRow(), 0), QStringLiteral("VAT import"));
    type(QStringLiteral("x")); // no match: nothing moves
    EXPECT_EQ(dialog.textMatrix(dialog.currentRow(), 0), QStringLiteral("VAT import"));
    // Six presses cover the five characters of "vat i" and the "x" that found nothing. Once the
    // text is empty the cursor is back on the first line.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(dialog.GridSubList, Qt::Key_Backspace);
    EXPECT_EQ(dialog.currentRow(), 1);
    EXPECT_EQ(dialog.TxtGrid1->text(), QString());
    type(QStringLiteral("2")); // column 1 holds the rate
    EXPECT_EQ(dialog.textMatrix(dialog.currentRow(), 0), QStringLiteral("VAT import"));
}

// The first click on a heading sorts upwards and a further click on the same one turns the order
// round, so three clicks end where the first did.
TEST_F(FInvSubListTest, HeadingClicksSortAndMoveTheMarker) {
    TARVIK_REQUIRE_DATABASE();
    fill(QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO FROM LKTAX ORDER BY TAXNO"));
    // The order ignores case: "vat reduced" stands before "Zero", while a comparison by character
    // code would put the small v after the capital Z.
    const QStringList ascending{"Exempt", "Standard", "VAT import", "vat reduced", "Zero"};
    auto names = [this] {
        QStringList out;
        for (int r = 1; r < dialog.gridRows(); ++r)
            out << dialog.textMatrix(r, 0);
        return out;
    };
    dialog.headingClicked(0);
    EXPECT_EQ(names(), ascending);
    dialog.headingClicked(0);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(names(), descending);
    dialog.headingClicked(0);
    EXPECT_EQ(names(), ascending);
    // A sort puts the cursor on the first line again; it does not follow the line it was on.
    EXPECT_EQ(dialog.currentRow(), 1);

    dialog.headingClicked(1); // rates sort as numbers: 0, 0, 5, 17.5, 20
    EXPECT_EQ(dialog.textMatrix(3, 1), QStringLiteral("5"));
    EXPECT_EQ(dialog.textMatrix(5, 1), QStringLiteral("20"));
    EXPECT_EQ(dialog.searchColumn(), 1);
    // Column 2 lies outside the two searched columns, so a click there changes neither the search
    // column nor the place of the marker.
    dialog.headingClicked(2);
    EXPECT_EQ(dialog.searchColumn(), 1);
    EXPECT_EQ(dialog.textMatrix(0, 1), QStringLiteral("Rate ^"));
    // Column 0 has lost the marker and shows its title with the padding again, as cut from the
    // heading text without the '<'.
    EXPECT_EQ(dialog.textMatrix(0, 0), TaxHeading.section(u'|', 0, 0).mid(1));
}

// One key with its outcome: whether the caller's box gets the name, and whether the window is
// still open after Return.
struct SelectCase {
    const char *key;
    bool writes;
    bool staysOpen;
};

// An empty key does nothing and keeps the window open. A key without a row closes it and writes
// nothing, and "selecttax" counts as such a key because the match is by exact case.
TEST_F(FInvSubListTest, SelectStepFollowsTheReturnTable) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FLookupCaller"),
                            {QStringLiteral("txtTaxName"), QStringLiteral("txtTaxNo")});
    caller.show();
    // The return table is not part of the fixture, so the tests that add rows use form names of
    // their own. Here the name comes from column 0, the key from the last column and the rate from
    // column 1, which goes to column 4 of the caller's grid.
    lookup::firstReturnTable().add(
        QStringLiteral("FLookupCaller"), {QStringLiteral("SelectTax")},
        {step::write(to::text(QStringLiteral("txtTaxName")), src::cell(0)),
         step::write(to::text(QStringLiteral("txtTaxNo")), src::key()),
         step::write(to::cell(QStringLiteral("GrdTrans"), 4), src::cell(1)), step::close(),
         step::focus(QStringLiteral("txtTaxNo"))});
    // The writing case stands last because the key box and the grid cell are checked once, after
    // the loop, and are not cleared between cases.
    const SelectCase cases[] = {{"", false, true},
                                {"NoSuchKey", false, false},
                                {"selecttax", false, false},
                                {"SelectTax", true, false}};
    for (const SelectCase &c : cases) {
        caller.box(QStringLiteral("txtTaxName"))->clear();
        fill(QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO FROM LKTAX ORDER BY TAXNO"),
             QStringLiteral("FLookupCaller"), QString::fromLatin1(c.key));
        dialog.show();
        dialog.setCurrentLine(3);
        QTest::keyClick(dialog.GridSubList, Qt::Key_Return);
        EXPECT_EQ(caller.box(QStringLiteral("txtTaxName"))->text(),
                  c.writes ? QStringLiteral("vat reduced") : QString())
            << c.key;
        EXPECT_EQ(dialog.isVisible(), c.staysOpen) << c.key;
    }
    EXPECT_EQ(caller.box(QStringLiteral("txtTaxNo"))->text(), QStringLiteral("3"));
    EXPECT_EQ(caller.cell(1, 4), QStringLiteral("5"));
    EXPECT_TRUE(dialog.txtReturnText->text().isEmpty()); // unloaded
}

// The pair is added to the second table alone, and the pick goes through the finish button instead
// of Return. The row has no close step, yet the window closes.
TEST_F(FInvSubListTest, SecondTableActsOnlyOnPairsTheFirstLacks) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FLookupCaller2"), {QStringLiteral("txtNotesPrint")});
    caller.show();
    lookup::secondReturnTable().add(QStringLiteral("FLookupCaller2"),
                                    {QStringLiteral("SelectCanMes")},
                                    {step::write(to::appendText(QStringLiteral("txtNotesPrint")),
                                                 [](const core::ReturnContext &c) {
                                                     return c.cell(2) + QStringLiteral("|");
                                                 })});
    for (int pick = 1; pick <= 2; ++pick) {
        fill(QStringLiteral("SELECT TAXNAME, TAXRATE, NOTE, TAXNO FROM LKTAX ORDER BY TAXNO"),
             QStringLiteral("FLookupCaller2"), QStringLiteral("SelectCanMes"));
        dialog.show();
        dialog.setCurrentLine(pick == 1 ? 1 : 3);
        dialog.BtnFinish->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(caller.box(QStringLiteral("txtNotesPrint"))->text(), QStringLiteral("a|c|"));
}

// The last field is the key even when it is text. Here it is NOTE with the value "c", so the
// number in txtGrpId falls to 0, while the return step still passes "c" on to the caller.
TEST_F(FInvSubListTest, KeyColumnWithoutANumberGivesZeroAndStillChooses) {
    TARVIK_REQUIRE_DATABASE();
    LookupCallerForm caller(QStringLiteral("FLookupCity"), {QStringLiteral("txtCity")});
    caller.show();
    lookup::firstReturnTable().add(QStringLiteral("FLookupCity"), {QStringLiteral("SelectCity")},
                                   {step::write(to::text(QStringLiteral("txtCity")), src::key())});
    fill(QStringLiteral("SELECT TAXNAME, NOTE FROM LKTAX WHERE TAXNO = 3"),
         QStringLiteral("FLookupCity"), QStringLiteral("SelectCity"));
    dialog.show();
    QTest::keyClick(dialog.GridSubList, Qt::Key_Down);
    EXPECT_EQ(dialog.txtGrpId->text(), QStringLiteral("0"));
    QTest::keyClick(dialog.GridSubList, Qt::Key_Return);
    EXPECT_EQ(caller.box(QStringLiteral("txtCity"))->text(), QStringLiteral("c"));
}

TEST_F(FInvSubListTest, KeysOfTheSystemListsReadTheSystemConnection) {
    TARVIK_REQUIRE_DATABASE();
    system().exec(QStringLiteral("CREATE TABLE LKWHERE (NAME VARCHAR(10), ID INTEGER)"));
    system().exec(QStringLiteral("INSERT INTO LKWHERE VALUES ('system', 1)"));
    company().exec(QStringLiteral("CREATE TABLE LKWHERE (NAME VARCHAR(10), ID INTEGER)"));
    company().exec(QStringLiteral("INSERT INTO LKWHERE VALUES ('company', 1)"));
    // The first pair fixes the element type, which lets the others be plain braces. "roles" reads
    // the company connection because the system keys are matched by exact case.
    for (const auto &[key, expected] : {std::pair{"Roles", "system"},
                                        {"SelectProCentre", "system"},
                                        {"SelectCust", "company"},
                                        {"roles", "company"}}) {
        fill(QStringLiteral("SELECT NAME, ID FROM LKWHERE"), QStringLiteral("FAny"),
             QString::fromLatin1(key));
        EXPECT_EQ(dialog.textMatrix(1, 0), QString::fromLatin1(expected)) << key;
    }
}

// Speed is measured in bench/lookup; here every one of a large list's lines must arrive.
TEST_F(FInvSubListTest, AHundredThousandLinesAreAllListedAndFound) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(
        QStringLiteral("CREATE TABLE LKBIG (NAME VARCHAR(40), UCODE VARCHAR(10), ID INTEGER)"));
    company().exec(QStringLiteral(
        "INSERT INTO LKBIG (NAME, UCODE, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 100000) SELECT 'Party ' || i, 'P' || i, i FROM n"));
    fill(QStringLiteral("SELECT NAME, UCODE, ID, ID FROM LKBIG ORDER BY ID"));
    EXPECT_EQ(dialog.gridRows(), 100001);
    dialog.show();
    // The list goes by ID, so as the text grows the hits are Party 9, 99, 999 and 9999. Party
    // 99990 to 99999 fit the full text too, but come later.
    type(QStringLiteral("party 9999"));
    EXPECT_EQ(dialog.textMatrix(dialog.currentRow(), 0), QStringLiteral("Party 9999"));
}

// A long list reads as it shows: the fill reads a first block and counts the rest, the view's
// scrolling reads the next from the last line's key, so a line added meanwhile is neither lost
// nor listed twice; one added above the lines read comes in when the list is read from its start.
TEST_F(FInvSubListTest, ALongListReadsAsItShowsAndLosesNoLineThatCameMeanwhile) {
    TARVIK_REQUIRE_DATABASE();
    // Adding 10000 gives the numbers equal length, so the order by name is also the order by ID
    // and line n is "Name " followed by 10000 + n.
    company().exec(QStringLiteral("CREATE TABLE LKLONG (NAME VARCHAR(40), ID INTEGER)"));
    company().exec(QStringLiteral(
        "INSERT INTO LKLONG (NAME, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 1000) SELECT 'Name ' || (10000 + i), i FROM n"));
    fill(QStringLiteral("SELECT NAME, ID FROM LKLONG ORDER BY NAME"));
    lookup::SubListModel &model = dialog.model();
    const int block = lookup::SubListModel::FirstBlock;
    // The row count covers the 1000 lines and the heading, although the model holds just the first
    // block.
    EXPECT_EQ(dialog.gridRows(), 1001);
    EXPECT_EQ(model.lineCount(), block);
    ASSERT_TRUE(model.canFetchMore({}));

    // A line that sorts first: the next block goes on from the last line read.
    company().exec(QStringLiteral("INSERT INTO LKLONG (NAME, ID) VALUES ('Name 0', 0)"));
    // Counting lines from the start would go wrong here: the new line shifts the rest down by one,
    // and the last line of the first block would be read a second time.
    model.fetchMore({});
    EXPECT_EQ(model.lineCount(), 2 * block);
    // Grid row block + 1 is the first line of the second block.
    EXPECT_EQ(line(block + 1).first(), QStringLiteral("Name %1").arg(10001 + block));
    EXPECT_EQ(model.showStart(), 0);
    EXPECT_EQ(line(1).first(), QStringLiteral("Name 0"));
    EXPECT_EQ(line(2).first(), QStringLiteral("Name 10001"));

    // The rest, when a line far down is asked for.
    EXPECT_EQ(line(1001).first(), QStringLiteral("Name 11000"));
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(dialog.gridRows(), 1002);
    // The set drops duplicates, so 1001 different names mean that no line was lost or listed
    // twice.
    QSet<QString> names;
    for (int r = 0; r < model.lineCount(); ++r)
        names.insert(model.cell(r, 0));
    EXPECT_EQ(names.size(), 1001);
}

// The fill asks the database for the first block alone, read through the index of the list's
// order: the first screen of a list of any length waits for its own lines only (on PostgreSQL the
// server would otherwise send the whole list before the first line could be shown).
TEST_F(FInvSubListTest, TheFirstBlockIsAskedForAloneAndReadByTheOrdersIndex) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("CREATE TABLE LKPLAN (NAME VARCHAR(40), CODE VARCHAR(10), "
                                  "ID INTEGER)"));
    company().exec(QStringLiteral(
        "INSERT INTO LKPLAN (NAME, CODE, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 20000) SELECT 'Party ' || (100000 + i), 'P' || i, i "
        "FROM n"));
    company().exec(QStringLiteral("CREATE INDEX LKPLAN_NAME ON LKPLAN (NAME)"));
    // The planner chooses by its statistics; they are gathered after the rows and the index are in
    // place, so that the plans checked below rest on the real size of the table.
    company().exec(QStringLiteral("ANALYZE LKPLAN"));
    const bool sqlite = company().backend() == platform::Backend::Sqlite;

    const auto ran = test::statementsRun(company(), QStringLiteral("LKPLAN"), [&] {
        // The statement ends in a semicolon on purpose: the fill still has to extend it with the
        // key order and the limit.
        fill(QStringLiteral("SELECT NAME, CODE, ID FROM LKPLAN ORDER BY NAME;"));
    });
    // One statement for the whole fill; a count or a second read sent at this point would make it
    // two.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(dialog.model().lineCount(), lookup::SubListModel::FirstBlock);
    EXPECT_EQ(line(1), (QStringList{"Party 100001", "P1", "1", "", "1"}));

    const auto &[sql, params] = ran.front();
    const QStringList steps = test::planSteps(company(), sql, params);
    const QString plan = steps.join(u'\n');
    // The block and the one line that tells whether the list goes on, in the name's order with
    // the key after it: the index gives the names in order, only the lines of one name are put
    // in the key's order.
    EXPECT_EQ(params.last(), QVariant(qint64(lookup::SubListModel::FirstBlock) + 1));
    if (sqlite) {
        // SQLite names a full sort "TEMP B-TREE FOR ORDER BY". Sorting just the later terms is
        // worded differently, so the key order within one name does not trip the second check.
        EXPECT_TRUE(plan.contains(QLatin1String("SCAN LKPLAN USING INDEX LKPLAN_NAME")))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")))
            << plan.toStdString();
    } else {
        EXPECT_TRUE(steps.value(0).startsWith(QLatin1String("Limit"))) << plan.toStdString();
        // PostgreSQL folds unquoted names to lower case, hence lkplan_name.
        EXPECT_TRUE(plan.contains(QLatin1String("Index Scan using lkplan_name")))
            << plan.toStdString();
        // An incremental sort of each name's lines, never a sort of the whole list.
        for (QString step : steps) {
            // Child steps are indented and start with an arrow, so both are cut off first. "Sort
            // (" at the start then means a full sort; "Incremental Sort" and the "Sort Key" lines
            // do not match.
            step = step.trimmed();
            if (step.startsWith(QLatin1String("->")))
                step = step.mid(2).trimmed();
            EXPECT_FALSE(step.startsWith(QLatin1String("Sort  ("))) << plan.toStdString();
        }
    }
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
}

// The list is read straight into the model: type-ahead still reaches every line, and a sort
// moves whole lines (each key stays with its name).
TEST_F(FInvSubListTest, TypeAheadReachesTheLastOfManyLinesAndSortsMoveWholeLines) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("CREATE TABLE LKMANY (NAME VARCHAR(40), AMOUNT NUMERIC(19,4), "
                                  "ID INTEGER)"));
    company().exec(QStringLiteral(
        "INSERT INTO LKMANY (NAME, AMOUNT, ID) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 20000) SELECT 'Guest ' || (100000 + i), i * 0.5, i "
        "FROM n"));
    fill(QStringLiteral("SELECT NAME, AMOUNT, ID FROM LKMANY ORDER BY ID"));
    ASSERT_EQ(dialog.gridRows(), 20001);
    EXPECT_EQ(line(2), (QStringList{"Guest 100002", "1", "2", "", "2"}));
    EXPECT_EQ(line(3), (QStringList{"Guest 100003", "1.5", "3", "", "3"}));
    dialog.show();
    type(QStringLiteral("guest 120000"));
    EXPECT_EQ(line(dialog.currentRow()),
              (QStringList{"Guest 120000", "10000", "20000", "", "20000"}));

    dialog.headingClicked(1); // amounts as numbers: 0.5, 1, 1.5 ... 10000
    EXPECT_EQ(line(1), (QStringList{"Guest 100001", "0.5", "1", "", "1"}));
    // As text 9999.5 would come last; as numbers it is 10000. The whole line is compared, so a key
    // left behind by the sort would show.
    EXPECT_EQ(line(20000), (QStringList{"Guest 120000", "10000", "20000", "", "20000"}));
    dialog.headingClicked(1);
    EXPECT_EQ(line(1), (QStringList{"Guest 120000", "10000", "20000", "", "20000"}));
    EXPECT_EQ(dialog.gridRows(), 20001);
}

// The list opens just under the field that asked for it, above it where there is no room below,
// and always whole on the screen, whatever place the caller designed.
TEST_F(FInvSubListTest, TheListOpensBesideItsField) {
    TARVIK_REQUIRE_DATABASE();
    QWidget window;
    auto *field = new QLineEdit(&window);
    const QRect screen = window.screen()->availableGeometry();
    // The window stands in the screen's lower left corner.
    window.setGeometry(screen.left(), screen.bottom() - 519, 400, 520);
    field->setGeometry(50, 40, 120, 24);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The application has a focus widget only while one of its windows is active, and the list is
    // placed by the focused field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    const auto fieldRect = [&] { return QRect(field->mapToGlobal(QPoint(0, 0)), field->size()); };

    fill(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX"));
    // bottomLeft() is still inside the field, so one pixel further down is the first free row. The
    // fill itself sets the place; the dialog is not shown here.
    EXPECT_EQ(dialog.pos(), fieldRect().bottomLeft() + QPoint(0, 1));
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));

    // The field now covers rows 490 to 513 of a window that ends at 519 on the screen's edge,
    // which leaves six rows below it.
    field->move(270, 490); // at the screen's foot
    fill(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX"));
    EXPECT_LT(dialog.frameGeometry().bottom(), fieldRect().top());
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
}

// The button and the rule are separate matters: a pair can have a rule and a hidden button, or a
// visible button and no rule.
TEST_F(FInvSubListTest, NewRecordButtonAndRuleFollowTheCallersSubsystem) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *form;
        const char *key;
        bool shown;
        bool hasRule;
    } cases[] = {
        {"FInventoryRpt", "SelectSupp", false, true}, // hidden whatever the key
        {"FSales", "txtRepNameM", true, true},        // shown by the fill
        {"FHMaster", "FHMRoomType", false, true},     // hidden on show, yet it has a rule
        {"FInvWizard", "BrandName", true, true},      // hidden by the fill, shown again on show
        {"FFolder", "SuppHotel", false, false},
        {"FPurch", "SelectSupp", true, true}, // the rule for any form
        {"FFolder", "SelCurr", true, true},
        {"FCompany", "NoSuchKey", true, false},
    };
    for (const Case &c : cases) {
        // show() does nothing on a window that is already visible, and part of the button's state
        // is settled on showing, so the window is hidden before each fill.
        dialog.hide();
        fill(QStringLiteral("SELECT TAXNAME, TAXNO FROM LKTAX"), QString::fromLatin1(c.form),
             QString::fromLatin1(c.key));
        dialog.show();
        EXPECT_EQ(dialog.Command3->isVisible(), c.shown) << c.form << " " << c.key;
        EXPECT_EQ(lookup::findNewRecordRule(QString::fromLatin1(c.form),
                                            QString::fromLatin1(c.key)) != nullptr,
                  c.hasRule)
            << c.form << " " << c.key;
    }
}

// The message gives the first amount less the second, without its sign; the sign picks [Dr.] or
// [Cr.].
TEST(BalanceMessageTest, DebitOrCreditSideAndNothingWhenEven) {
    using platform::Money;
    const auto m = [](const char *t) { return Money::parse(QString::fromLatin1(t)); };
    EXPECT_EQ(lookup::balanceMessageText(m("150.00"), m("100.00")),
              QStringLiteral("Current balance : 50.00 [Dr.]"));
    EXPECT_EQ(lookup::balanceMessageText(m("100.00"), m("150.00")),
              QStringLiteral("Current balance : 50.00 [Cr.]"));
    EXPECT_EQ(lookup::balanceMessageText(m("100.00"), m("100.00")), QString());
    // Evenness is judged before rounding: 0.004 is not zero, so a message appears although the
    // amount prints as 0.00.
    EXPECT_EQ(lookup::balanceMessageText(m("0.004"), m("0")),
              QStringLiteral("Current balance : 0.00 [Dr.]"));
}

} // namespace
