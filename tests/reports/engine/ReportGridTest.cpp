/*
 * Checks the grid side of the reports, from the in-memory grid and the window that shows it to the
 * work tables that hold a run's rows. A ReportGrid is filled and handed to a ReportGridModel, a
 * ReportGridWindow shows that model in a table view, and copying turns the selected cells into
 * tab-separated text. WorkTable replaces the stored rows of one session, and the database tests
 * read them back to see that a build is kept whole or leaves the earlier rows as they were. The
 * last test covers the session number that one run keeps.
 */
#include "reports/engine/ReportGrid.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/engine/WorkTable.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/RowWriter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

TEST(ReportGrid, HeadingsAlignmentsAndHiddenCodeColumns) {
    ReportGrid g;
    // Bars part the columns, and the leading ^, < or > sets centre, left or right alignment.
    // Blanks around a heading are dropped, and the bar at the end does not open a sixth column.
    g.setFormatString("^Sl.No  |<A/c Code|<Particulars   |>Debit|>Credit|");
    EXPECT_EQ(g.cols(), 5);
    // Widening the grid keeps the five headings already set. The two new columns get a width of
    // zero below, which hides them while their cells can still hold text, as column 5 does later.
    g.setCols(7);
    g.setWidthPercents({9, 12, 47, 15, 15, 0, 0});
    EXPECT_EQ(g.text(0, 0), "Sl.No");
    EXPECT_EQ(g.text(0, 2), "Particulars");
    EXPECT_EQ(g.alignment(0), Qt::AlignHCenter);
    EXPECT_EQ(g.alignment(1), Qt::AlignLeft);
    EXPECT_EQ(g.alignment(4), Qt::AlignRight);
    EXPECT_FALSE(g.isHidden(4));
    EXPECT_TRUE(g.isHidden(5));
    EXPECT_TRUE(g.isHidden(6));
    // Each width is its percentage of the total, so 47 percent of 1000 is 470. The percentages add
    // up to 98, and the missing two are not shared out among the columns.
    EXPECT_EQ(g.columnWidths(1000), (QList<int>{90, 120, 470, 150, 150, 0, 0}));

    // Writing past the last row adds rows; clear() keeps the size, drops texts and styles.
    g.setText(3, 5, "42");
    g.setBold(3, 1);
    g.setRowBack(3, 0, 4, colour::LightRow);
    // Row 0 holds the headings, so writing to row 3 makes four rows in all.
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cell(3, 4).back, colour::LightRow);
    // Reading outside the grid gives an empty text and does not enlarge it.
    EXPECT_EQ(g.text(99, 99), "");
    g.clear();
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(3, 5), "");
    EXPECT_FALSE(g.cell(3, 1).bold);
    EXPECT_FALSE(g.cell(3, 4).back.has_value());
    // Column 7 is one past the last of the seven. Rows grow when written to, columns do not.
    EXPECT_THROW(g.setText(1, 7, "x"), std::out_of_range);
}

TEST(ReportGrid, TabTextOfASelection) {
    ReportGrid g(3, 3);
    g.setHeadings({"A", "B", "C"});
    g.setText(1, 0, "1");
    g.setText(1, 1, "Cash");
    g.setText(2, 1, "Bank");
    g.setText(2, 2, "9.00");
    // The arguments are the top row, left column, bottom row and right column, with both ends
    // included. Empty cells keep their tabs, so the columns still line up when pasted, and no line
    // break follows the last row.
    EXPECT_EQ(g.tabText(1, 0, 2, 2), "1\tCash\t\r\n\tBank\t9.00");
    EXPECT_EQ(g.tabText(2, 2, 2, 2), "9.00");
    // Here the count limits the columns, so column C is left out, and so is the heading row.
    EXPECT_EQ(g.dump(2), (QStringList{"1|Cash", "|Bank"}));
}

// A minimal window to drive the base class with: one grid of two body rows, one hint label, and
// overrides that count how often the base class calls them.
class ShellWindow : public ReportGridWindow {
public:
    ShellWindow() {
        model = new ReportGridModel(this);
        ReportGrid g(2, 3);
        g.setHeadings({"Code", "Name"});
        g.setText(1, 0, "10");
        g.setText(1, 1, "Cash");
        g.setText(2, 0, "20");
        g.setText(2, 1, "Bank");
        model->setGrid(g);
        grid = addGrid("GridTrial", model);
        hint = core::namedChild<QLabel>(this, "lblHelp");
        // From here on the base class writes the label's text; the tests read it but do not set
        // it.
        setHintLabel(hint);
        // A twip is 1/1440 of an inch, which makes 15 to a pixel at 96 dots per inch. So 10725
        // twips are the 715 pixels the key test expects as the least width.
        setMinimumTwips(10725, 5000);
        // Lets the window act on keys that are sent to the grid or the label, which the key test
        // relies on.
        previewKeys();
    }
    void rebuild() override { ++rebuilds; }
    void escape() override { ++escapes; }

    ReportGridModel *model;
    QTableView *grid;
    QLabel *hint;
    int rebuilds = 0;
    int escapes = 0;
};

TEST(ReportGridWindow, KeysSeenBeforeTheControls) {
    ShellWindow w;
    w.show();
    // The hint names the mode the key would switch to, not the present one. The window starts
    // condensed and so offers the detailed view.
    EXPECT_EQ(w.hint->text(), "Detailed -> &F1");
    EXPECT_GE(w.minimumWidth(), 715);

    // The key goes to the grid, yet the window has to toggle its mode, renew the hint and call
    // rebuild() once.
    QTest::keyClick(w.grid, Qt::Key_F1, Qt::AltModifier);
    EXPECT_FALSE(w.condensed());
    EXPECT_EQ(w.hint->text(), "Condensed -> &F1");
    EXPECT_EQ(w.rebuilds, 1);
    QTest::keyClick(w.grid, Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(w.condensed());
    EXPECT_EQ(w.hint->text(), "Detailed -> &F1");

    // The model counts the heading row as row 0, so rows 1 and 2 are Cash and Bank.
    w.grid->selectionModel()->select(QItemSelection(w.model->index(1, 0), w.model->index(2, 1)),
                                     QItemSelectionModel::Select);
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "10\tCash\r\n20\tBank");

    // Escape is sent to the label this time, to show that the key works from a control other than
    // the grid.
    QTest::keyClick(w.hint, Qt::Key_Escape);
    EXPECT_EQ(w.escapes, 1);
}

// The columns of a label's picture that hold ink, as [first, last].
std::pair<int, int> inkColumns(QLabel *label) {
    const QImage image = label->grab().toImage();
    // The top left pixel is taken as the background, so this works for labels whose text does not
    // touch that corner.
    const QRgb back = image.pixel(0, 0);
    // The limits start crossed over, so a label without any ink yields its width and -1, a pair
    // that no drawn text can give.
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != back) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(ReportGridWindow, TheHintShowsItsAccessKeyWithoutTheAmpersand) {
    ShellWindow w;
    // Both labels need the same size and font, or their ink would begin and end in different
    // columns for reasons other than the ampersand.
    w.hint->setFixedSize(300, 20);
    w.show();
    QLabel plain("Detailed -> F1");
    plain.setFont(w.hint->font());
    plain.setFixedSize(300, 20);
    plain.show();
    // Same text width as the text without its mark: no "&" is drawn.
    EXPECT_EQ(inkColumns(w.hint), inkColumns(&plain));
    EXPECT_EQ(w.hint->text(), "Detailed -> &F1");
}

class WorkTableTest : public test::DatabaseTest {
protected:
    // Reading in SLNO order makes the comparison cover the numbering and the order of writing
    // along with the texts.
    std::vector<std::pair<QString, QString>> rows(qint64 session) {
        std::vector<std::pair<QString, QString>> out;
        for (const auto &r : company().rows("SELECT SLNO, FIELD1 FROM TRIAL WHERE SESSIONID = ? "
                                            "ORDER BY SLNO",
                                            {session}))
            out.emplace_back(r.text("SLNO"), r.text("FIELD1"));
        return out;
    }
};

TEST_F(WorkTableTest, ABuildReplacesOnlyItsOwnSessionsRows) {
    WorkTable trial("TRIAL", {"FIELD1"});
    trial.numbered("SLNO");
    trial.replace(company(), 7, {{"a"}, {"b"}});
    trial.replace(company(), 8, {{"other"}});
    // Session 7 is built a second time after session 8, with more rows than before. Its a and b
    // must vanish, its numbers start again at 1, and the row of session 8 stay untouched.
    trial.replace(company(), 7, {{"c"}, {"d"}, {"e's"}});
    using P = std::pair<QString, QString>;
    EXPECT_EQ(rows(7), (std::vector<P>{{"1", "c"}, {"2", "d"}, {"3", "e's"}}));
    EXPECT_EQ(rows(8), (std::vector<P>{{"1", "other"}}));

    // A failing build rolls back whole: the session keeps its earlier rows.
    EXPECT_THROW(trial.replace(company(), 7, {{"f"}, {"g", "too many"}}), platform::UserError);
    // The first row of the failed build fitted the single column and the second had a value too
    // many. Still finding three rows shows that neither the delete nor the first insert was kept.
    EXPECT_EQ(rows(7).size(), 3u);
    // Rows without a session would belong to no run, so a null session is refused.
    EXPECT_THROW(trial.replace(company(), QVariant(), {{"x"}}), platform::UserError);
    // A table name goes into the SQL as text and cannot be bound, so the constructor turns down
    // one that carries further SQL.
    EXPECT_THROW(WorkTable("TRIAL; DROP TABLE TRIAL", {"FIELD1"}), platform::UserError);
}

TEST_F(WorkTableTest, RowsFedOneAtATimeAreWrittenWholeOrNotAtAll) {
    WorkTable trial("TRIAL", {"FIELD1"});
    trial.numbered("SLNO");
    trial.replace(company(), 7, {{"old"}});
    // Each row is read from the same connection between two writes, as a print reads its blocks.
    const auto feed = [&](int stopAfter) {
        // The feeder's result decides the outcome: true keeps the rows, false drops them. The
        // value stopAfter is copied in because the outer call has ended by the time replace runs
        // this function; with 2 it writes two rows and then gives up.
        return [&, stopAfter](const WorkTable::RowWriter &write) {
            for (int i = 1; i <= 3; ++i) {
                if (i > stopAfter)
                    return false;
                write({company().scalar("SELECT 'row ' || CAST(? AS VARCHAR(4))", {i})});
            }
            return true;
        };
    };
    using P = std::pair<QString, QString>;
    EXPECT_FALSE(trial.replace(company(), 7, feed(2)));
    EXPECT_EQ(rows(7), (std::vector<P>{{"1", "old"}}));
    // An exception from the feeder comes out of replace unchanged, and the row written before it
    // is undone like those of a stopped build.
    EXPECT_THROW(trial.replace(company(), 7,
                               [](const WorkTable::RowWriter &write) -> bool {
                                   write({"new"});
                                   throw platform::UserError("stopped");
                               }),
                 platform::UserError);
    EXPECT_EQ(rows(7), (std::vector<P>{{"1", "old"}}));
    EXPECT_TRUE(trial.replace(company(), 7, feed(3)));
    EXPECT_EQ(rows(7), (std::vector<P>{{"1", "row 1"}, {"2", "row 2"}, {"3", "row 3"}}));
}

TEST_F(WorkTableTest, AScopeColumnKeepsTwoBuildsOfOneSessionApart) {
    // Every call makes a new WorkTable, so what keeps the two modes apart must be the BUILDMODE
    // stored with the rows, not state in the object.
    const auto build = [&](const QString &mode, const QString &name) {
        WorkTable("GEN_TRIAL", {"NANAME"})
            .scope("BUILDMODE", mode)
            .numbered("SLNO")
            .replace(company(), 5, {{name}});
    };
    build("P&L", "pl");
    build("", "plain");
    build("P&L", "pl again");
    const auto r = company().rows("SELECT BUILDMODE, NANAME FROM GEN_TRIAL WHERE SESSIONID = 5 "
                                  "ORDER BY BUILDMODE");
    // Two rows mean that the second P&L build replaced the first one and spared the plain build.
    // Stopping here on a mismatch also keeps r[1] from being read when it does not exist.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text("NANAME"), "plain");
    EXPECT_EQ(r[1].text("NANAME"), "pl again");
}

TEST_F(WorkTableTest, RowsCrossingBatchesAreWrittenOnceInOrderOrNotAtAll) {
    WorkTable build("GEN_TRIAL", {"NANAME"});
    build.scope("BUILDMODE", "P&L").numbered("SLNO");
    // A batch and a half, so the rows take one full statement and a smaller last one.
    const int count =
        int(platform::RowInsert({"NANAME", "SESSIONID", "BUILDMODE", "SLNO"}).batchRows() * 3 / 2);
    // A batch of 100 rows would give a count of 150. With a batch of a single row the sum comes to
    // 1 and nothing would cross a batch, so the test stops instead of passing without proof.
    ASSERT_GT(count, 2);
    const auto named = [](const QString &prefix, int n) {
        std::vector<QVariantList> out;
        for (int i = 1; i <= n; ++i)
            out.push_back({prefix + QString::number(i)});
        return out;
    };
    // Besides collecting the names, this checks that SLNO runs 1, 2, 3 without a gap, so a number
    // that started again or skipped at a batch boundary would fail.
    const auto written = [&](const QString &mode) {
        QStringList out;
        qint64 expected = 0;
        for (const auto &r :
             company().rows("SELECT SLNO, NANAME FROM GEN_TRIAL WHERE SESSIONID = 5 "
                            "AND BUILDMODE = ? ORDER BY SLNO",
                            {mode})) {
            EXPECT_EQ(r.value("SLNO").toLongLong(), ++expected);
            out << r.text("NANAME");
        }
        return out;
    };
    const auto texts = [](const std::vector<QVariantList> &rows) {
        QStringList out;
        for (const QVariantList &r : rows)
            out << r.front().toString();
        return out;
    };

    // A row of the same session under another mode, which must outlast every P&L build that
    // follows.
    WorkTable("GEN_TRIAL", {"NANAME"})
        .scope("BUILDMODE", "")
        .numbered("SLNO")
        .replace(company(), 5, {{"plain"}});
    const std::vector<QVariantList> old = named("old ", count);
    build.replace(company(), 5, old);
    EXPECT_EQ(written("P&L"), texts(old));

    // Stopped or failing after more than a batch went to the server: the old rows stay whole.
    const auto feedThen = [&](bool stop) {
        // The whole set is written before the feeder stops or throws, which takes the build past
        // its first full batch.
        return [&, stop](const WorkTable::RowWriter &write) -> bool {
            for (const QVariantList &row : named("new ", count))
                write(row);
            if (stop)
                return false;
            throw platform::UserError("stopped");
        };
    };
    EXPECT_FALSE(build.replace(company(), 5, feedThen(true)));
    EXPECT_EQ(written("P&L"), texts(old));
    EXPECT_THROW(build.replace(company(), 5, feedThen(false)), platform::UserError);
    EXPECT_EQ(written("P&L"), texts(old));

    // One row more than the old set, so a row left over from it or lost at the end changes the
    // list.
    const std::vector<QVariantList> fed = named("fed ", count + 1);
    EXPECT_TRUE(build.replace(company(), 5, [&](const WorkTable::RowWriter &write) {
        for (const QVariantList &row : fed)
            write(row);
        return true;
    }));
    EXPECT_EQ(written("P&L"), texts(fed));
    EXPECT_EQ(written(""), QStringList{"plain"});
}

TEST(ReportSession, OneRandomPositiveSessionPerRun) {
    // The run state is shared by the whole process, so the test begins with a reset of its own.
    core::resetRunTimeState();
    const qint64 first = core::rt().reportSession;
    EXPECT_GT(first, 0);
    // Reading the number again must not draw a new one, since rows written under it are looked up
    // by it later in the run.
    EXPECT_EQ(core::rt().reportSession, first);
    core::resetRunTimeState();
    EXPECT_NE(core::rt().reportSession, first);
}

} // namespace
