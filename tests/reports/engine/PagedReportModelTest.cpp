/*
 * Checks that the report model shows a heading row and then the source's rows, read block by block
 * as the view asks for them. CountingRows makes predictable rows and counts its reads, which tells
 * a cached block from one read again. setSource reads the first block at once, fetchMore goes on
 * to the next, and readAll walks the source without adding to the view's rows.
 */
#include "reports/engine/PagedReportModel.h"

#include "platform/Errors.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Rows "r0".."r<n-1>" in blocks of `size`, keyed by the first row's number; counts its reads
// and fails from row `failAt` on when set.
class CountingRows : public ReportRowSource {
public:
    CountingRows(int n, int size) : n_(n), size_(size) {}

    // An invalid key means the start. A block's key is the number of its first row, so the same
    // key gives the same rows again; with 10 rows in threes the keys are none, 3, 6 and 9.
    Block read(const QVariant &from) override {
        ++reads;
        const int first = from.isValid() ? from.toInt() : 0;
        // Only the block's first row is compared: with blocks of 3, failAt 6 lets rows 0 to 5
        // through and fails the third read.
        if (failAt >= 0 && first >= failAt)
            throw platform::DbError(QStringLiteral("The server went away."), QString());
        Block b;
        for (int r = first; r < std::min(first + size_, n_); ++r) {
            ReportRow row;
            row.set(0, QStringLiteral("r%1").arg(r));
            row.set(1, r % 2 ? QStringLiteral("-%1.00").arg(r) : QStringLiteral("%1.00").arg(r));
            if (r % 5 == 4)
                row.kind = ReportRow::Kind::Total;
            // Tested after the total, so a row that is both, such as 34, ends up light. The ten
            // rows used here hold totals at 4 and 9 and a light row at 6.
            if (r % 7 == 6)
                row.kind = ReportRow::Kind::Light;
            if (r % 3 == 0)
                row.mark(0);
            b.rows.push_back(std::move(row));
        }
        // Left unset on the last block, which is how the reader learns that nothing follows: from
        // row 9, 9 + 3 is past 10.
        if (first + size_ < n_)
            b.next = first + size_;
        return b;
    }

    int reads = 0;
    int failAt = -1;

private:
    int n_, size_;
};

ReportLayout twoColumns() {
    ReportLayout l;
    l.cols = 2;
    l.headings = {QStringLiteral("Name"), QStringLiteral("Amount")};
    l.alignments = {Qt::AlignLeft, Qt::AlignRight};
    l.widthPercents = {70, 30};
    l.redNegatives = true;
    return l;
}

TEST(PagedReportModel, GrowsABlockAtATimeAndReadsAnEvictedBlockAgain) {
    auto source = std::make_shared<CountingRows>(10, 3);
    PagedReportModel m;
    m.setCachedBlocks(2);
    m.setSource(twoColumns(), source);
    EXPECT_EQ(m.rowCount(), 4); // the heading band and the first block
    EXPECT_EQ(m.text(0, 1), "Amount");
    EXPECT_EQ(source->reads, 1);
    int fetched = 0;
    while (m.canFetchMore()) {
        m.fetchMore();
        ++fetched;
    }
    EXPECT_EQ(fetched, 3);
    EXPECT_EQ(m.rowCount(), 11);
    EXPECT_TRUE(m.atEnd());
    EXPECT_EQ(source->reads, 4);
    // Only the last two blocks are kept: the first is read again from its key, and the same.
    EXPECT_EQ(m.text(10, 0), "r9");
    EXPECT_EQ(source->reads, 4);
    EXPECT_EQ(m.text(1, 0), "r0");
    EXPECT_EQ(m.text(3, 1), "2.00");
    // One more read brought back r0 to r2, which also serves r2's amount above and r1 below.
    EXPECT_EQ(source->reads, 5);
    EXPECT_EQ(m.text(2, 0), "r1");
    EXPECT_EQ(source->reads, 5);
    EXPECT_EQ(m.text(11, 0), "");
    // The arguments are the first row and column, then the last row and column. Tabs part the
    // cells and CRLF the rows, with none after the last.
    EXPECT_EQ(m.tabText(1, 0, 2, 1), "r0\t0.00\r\nr1\t-1.00");
}

TEST(PagedReportModel, StylesComeFromTheRules) {
    PagedReportModel m;
    m.setSource(twoColumns(), std::make_shared<CountingRows>(10, 4));
    const auto colourOf = [&](int row, int col, int role) {
        return m.data(m.index(row, col), role).value<QColor>();
    };
    // The heading band: bold white text on its own colour.
    EXPECT_EQ(colourOf(0, 0, Qt::BackgroundRole), QColor::fromRgb(colour::HeadingBand));
    EXPECT_EQ(colourOf(0, 0, Qt::ForegroundRole), QColor::fromRgb(colour::White));
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m.data(m.index(2, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    // Row r of the source is grid row r + 1: r0 marked, r1 negative, r4 a total, r6 light.
    m.fetchMore();
    EXPECT_TRUE(m.data(m.index(5, 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.data(m.index(2, 1), Qt::FontRole).isValid());
    EXPECT_EQ(colourOf(1, 0, Qt::BackgroundRole), QColor(0, 255, 255));
    EXPECT_EQ(colourOf(1, 0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(colourOf(2, 1, Qt::ForegroundRole), QColor(Qt::red));
    // r2 is positive and unmarked, so the model gives no colour and the view keeps its default.
    EXPECT_FALSE(m.data(m.index(3, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(colourOf(7, 1, Qt::BackgroundRole), QColor::fromRgb(colour::LightRow));

    // The whole result as a grid follows the same rules.
    const ReportGrid g = gridOf(twoColumns(), *std::make_shared<CountingRows>(10, 4));
    ASSERT_EQ(g.rows(), 11);
    EXPECT_EQ(g.text(0, 0), "Name");
    EXPECT_TRUE(g.cell(5, 1).bold);
    EXPECT_FALSE(g.cell(2, 1).bold);
    EXPECT_EQ(g.cell(1, 0).back, 0x00FFFFu);
    EXPECT_EQ(g.cell(2, 1).fore, colour::Red);
    EXPECT_EQ(g.cell(7, 1).back, colour::LightRow);
    EXPECT_EQ(g.text(10, 0), "r9");
}

TEST(PagedReportModel, ReadAllWalksEveryRowAndStopsWhenTold) {
    PagedReportModel m;
    m.setSource(twoColumns(), std::make_shared<CountingRows>(10, 3));
    QStringList names;
    std::vector<qint64> progress;
    EXPECT_TRUE(m.readAll(
        [&](const ReportRow &r) {
            names << r.cell(0);
            return true;
        },
        [&](qint64 read) {
            progress.push_back(read);
            return true;
        }));
    EXPECT_EQ(names.size(), 10);
    EXPECT_EQ(names.last(), "r9");
    // Running totals after each block; the last block holds one row, so 9 goes to 10.
    EXPECT_EQ(progress, (std::vector<qint64>{3, 6, 9, 10}));
    EXPECT_EQ(m.rowCount(), 4); // reading all keeps nothing in the view's rows
    // Cancelled after the first block.
    EXPECT_FALSE(m.readAll([](const ReportRow &) { return true; },
                           [](qint64 read) { return read < 3; }));
}

TEST(PagedReportModel, ABlockThatFailsStopsTheGridWhereItIs) {
    auto source = std::make_shared<CountingRows>(10, 3);
    source->failAt = 6;
    PagedReportModel m;
    QStringList said;
    QObject::connect(&m, &PagedReportModel::readFailed,
                     [&](const QString &message) { said << message; });
    // The signal is connected before this call, since setSource already reads a block and could
    // fail there.
    m.setSource(twoColumns(), source);
    m.fetchMore();
    m.fetchMore();
    EXPECT_EQ(said, QStringList{"The server went away."});
    EXPECT_EQ(m.rowCount(), 7);
    // After a failure the model offers no more rows, so a view does not keep asking for the block
    // that failed; the six rows already read stay.
    EXPECT_FALSE(m.canFetchMore());
    EXPECT_EQ(m.text(6, 0), "r5");
}

} // namespace
