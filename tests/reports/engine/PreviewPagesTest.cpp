#include "ReportTestSupport.h"

#include "reports/engine/PreviewPages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "support/ReportPrintout.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSqlDriver>
#include <QStandardPaths>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Says stop once the pages made reach `stopAt`.
struct StopAtPage : ReportProgress {
    qint64 stopAt = 0;
    bool advance(ProgressUnit unit, qint64 done, qint64) override {
        return unit != ProgressUnit::Pages || done < stopAt;
    }
};

class PreviewPagesTest : public test::ReportTest {
protected:
    void SetUp() override {
        test::ReportTest::SetUp();
        if (IsSkipped())
            return;
        // 3,000 sales of 120 parties: some 270 pages of "Page n of M" with page, party and
        // report totals.
        company().exec(
            "INSERT INTO RptSale (SALENO, PARTY, SALEDATE, AMOUNT, NOTE) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "SELECT i, 'Party ' || ((i - 1) / 25 + 10), '2006-04-15', i * 1.25, '' FROM n");
    }
    void TearDown() override {
        delete preview.data();
        test::ReportTest::TearDown();
    }

    ReportInput input() const {
        ReportInput in;
        in.parameterFields[0] = " Head; Sales of April ;true";
        return in;
    }
    ReportStream stream() {
        return ReportStream(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt", input(),
                            QDate(2006, 4, 30));
    }
    RenderedReport whole() {
        return ReportRunner::render(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt",
                                    input(), QDate(2006, 4, 30));
    }
    // Opens the preview as a report window does.
    ReportPreview *open() {
        ReportControl &control = reportControl();
        control.reset();
        control.setParameterField(0, " Head; Sales of April ;true");
        control.setReportFileName("SalesByParty.rpt");
        control.setDisplaySwitch(2, true);
        control.setConnect("DSN=Morvane");
        EXPECT_TRUE(control.setAction(1)) << messages->lastText().toStdString();
        preview = control.lastPreview();
        return preview;
    }
    static QString dump(const ReportPage *page, size_t number, size_t count) {
        return page ? pageDump(*page, number, count) : QStringLiteral("(no page)");
    }
    // No statement is left running on the connection between two runs.
    void expectNothingReading() {
        const QVariant handle = company().database().driver()->handle();
        if (company().backend() == platform::Backend::Sqlite) {
            sqlite3 *conn = *static_cast<sqlite3 *const *>(handle.constData());
            for (sqlite3_stmt *s = sqlite3_next_stmt(conn, nullptr); s;
                 s = sqlite3_next_stmt(conn, s))
                EXPECT_FALSE(sqlite3_stmt_busy(s)) << sqlite3_sql(s);
        } else {
            // The driver lets go of the rest of a stopped part before the next statement.
            EXPECT_EQ(company().scalar("SELECT 1").toInt(), 1);
            PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
            EXPECT_EQ(PQtransactionStatus(conn), PQTRANS_IDLE);
        }
    }

    QPointer<ReportPreview> preview;
};

TEST_F(PreviewPagesTest, TheFirstPageShowsBeforeTheRestIsLaidOut) {
    const RenderedReport expected = whole();
    ASSERT_GT(expected.pages.size(), 200u);
    ASSERT_NE(open(), nullptr);
    const PreviewPages *pages = preview->pages();
    ASSERT_NE(pages, nullptr);
    // One read of the rows, a few pages laid out, the rest not yet.
    EXPECT_EQ(pages->reads(), 1u);
    EXPECT_LE(pages->pagesLaidOut(), PreviewPages::Window);
    EXPECT_FALSE(pages->finished());
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_EQ(preview->findChild<QLabel *>("lblPage")->text(),
              QStringLiteral("Page 1 of %1+").arg(pages->pagesKnown()));
    // The page is the whole layout's, but for the count not known yet.
    QString first = pageDump(expected.pages[0], 1, expected.pages.size());
    ASSERT_TRUE(first.endsWith(QStringLiteral("  Page 1 of %1\n").arg(expected.pages.size())));
    first.replace(QStringLiteral("Page 1 of %1").arg(expected.pages.size()), "?");
    EXPECT_EQ(dump(preview->shownPage(), 1, expected.pages.size()), first);
}

TEST_F(PreviewPagesTest, AnyPageMovedToIsThePageOfTheWholeLayout) {
    const RenderedReport expected = whole();
    const size_t count = expected.pages.size();
    ASSERT_NE(open(), nullptr);
    const PreviewPages *pages = preview->pages();
    const auto expectShown = [&](size_t index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(size_t(preview->currentPage()), index);
        EXPECT_EQ(dump(preview->shownPage(), index + 1, count),
                  pageDump(expected.pages[index], index + 1, count));
        EXPECT_LE(pages->pagesKept(), PreviewPages::Window);
    };
    preview->findChild<QAction *>("actLast")->trigger();
    EXPECT_TRUE(pages->finished());
    EXPECT_EQ(size_t(preview->pageCount()), count);
    EXPECT_EQ(preview->findChild<QLabel *>("lblPage")->text(),
              QStringLiteral("Page %1 of %1").arg(count));
    expectShown(count - 1);
    // Back to pages long dropped (laid out again from the nearest kept point), then on a page
    // at a time across kept points.
    for (const size_t index : {size_t(5), count / 2, size_t(0), size_t(63), size_t(129)}) {
        preview->showPage(int(index));
        expectShown(index);
    }
    for (size_t index = 130; index < 200; ++index) {
        preview->findChild<QAction *>("actNext")->trigger();
        expectShown(index);
    }
    preview->findChild<QAction *>("actFirst")->trigger();
    expectShown(0);
    // Past the end stays on the last page.
    preview->showPage(int(count) + 10);
    expectShown(count - 1);
    EXPECT_TRUE(messages->records().empty());
}

TEST_F(PreviewPagesTest, TheExportOfAPreviewOnItsFirstPageIsTheWholeReport) {
    const RenderedReport expected = whole();
    const QString wholePdf = QDir(db().folder()).filePath("whole.pdf");
    ReportRenderer::writePdf(expected, wholePdf);
    ASSERT_NE(open(), nullptr);
    const QString exported = QDir(db().folder()).filePath("exported.pdf");
    ASSERT_TRUE(preview->writePdf(exported));
    EXPECT_FALSE(preview->pages()->finished());
    const QString text = test::pdfText(exported);
    EXPECT_EQ(text, test::pdfText(wholePdf));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(expected.pages.size())));
}

TEST_F(PreviewPagesTest, ACancelOrCloseMidLayoutLeavesNothingReading) {
    const RenderedReport expected = whole();
    const size_t count = expected.pages.size();
    {
        PreviewPages pages(stream());
        StopAtPage progress;
        progress.stopAt = 100;
        EXPECT_THROW(pages.layOutToEnd(&progress), ReportCancelled);
        EXPECT_FALSE(pages.finished());
        EXPECT_GE(pages.pagesKnown(), 100u);
        EXPECT_LT(pages.pagesKnown(), count);
        expectNothingReading();
        // The next run goes on where the cancelled one stopped and comes to the same end.
        EXPECT_EQ(pages.layOutToEnd(), count);
        EXPECT_EQ(dump(pages.page(count - 1), count, count),
                  pageDump(expected.pages.back(), count, count));
        // The count reaches the pages laid out before it was known.
        ASSERT_TRUE(pages.layOutTo(2));
        EXPECT_EQ(dump(pages.page(2), 3, count), pageDump(expected.pages[2], 3, count));
    }
    // A preview closed before its last page leaves nothing behind.
    ASSERT_NE(open(), nullptr);
    preview->showPage(40);
    ASSERT_FALSE(preview->pages()->finished());
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
    expectNothingReading();
}

TEST_F(PreviewPagesTest, AFirstRunAsksForAboutTheRowsItsPagesTake) {
    // 32 sales a page: the 3,000 sales make 94 pages, a first screen over a thousand rows.
    writeTemplate("SalesDense.rpt", R"({"format": "tarvik-report", "version": 1,
        "title": "Sales", "parameters": {"Head": "Sales"},
        "page": {"width": 150, "height": 100,
                 "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "data": {"tables": [{"name": "RptSale", "columns": ["SALENO", "AMOUNT"]}]},
        "sort": [{"field": "RptSale.SALENO"}],
        "bands": {
          "pageHeader": {"height": 10, "elements": [
            {"type": "text", "x": 0, "y": 0, "width": 20, "height": 5, "text": "No."}]},
          "detail": {"height": 2, "elements": [
            {"type": "field", "x": 0, "y": 0, "width": 20, "height": 2, "field": "RptSale.SALENO"},
            {"type": "field", "x": 100, "y": 0, "width": 30, "height": 2,
             "field": "RptSale.AMOUNT", "format": "#,##0.00", "align": "right"}]},
          "pageFooter": {"height": 6, "elements": [
            {"type": "field", "x": 90, "y": 0, "width": 40, "height": 5,
             "special": "pageNumber", "align": "right"}]}}})");
    const RenderedReport expected = ReportRunner::render(
        company(), ReportRunner::reportsFolder(), "SalesDense.rpt", input(), QDate(2006, 4, 30));
    const size_t count = expected.pages.size();
    ASSERT_EQ(count, 94u);
    const bool server = company().backend() != platform::Backend::Sqlite;
    for (const size_t first : {size_t(0), size_t(40)}) {
        SCOPED_TRACE(first);
        PreviewPages pages(ReportStream(company(), ReportRunner::reportsFolder(), "SalesDense.rpt",
                                        input(), QDate(2006, 4, 30)));
        ASSERT_TRUE(pages.layOutTo(first));
        // The pages up to the last one kept, and the row after them.
        const size_t rowsTaken = (first + 33) * 32 + 2;
        if (server) {
            // SQLite stops where the layout stops; a server works out every row asked for.
            EXPECT_LE(pages.reads(), 2u);
            EXPECT_GE(pages.rowsAsked(), rowsTaken);
            EXPECT_LE(pages.rowsAsked(), rowsTaken * 3 / 2);
        } else {
            EXPECT_EQ(pages.reads(), 1u);
        }
        // On a page at a time to the end: each page the whole layout's, every row once in order.
        for (size_t index = first; index < count; ++index) {
            ASSERT_TRUE(pages.layOutTo(index));
            ASSERT_EQ(dump(pages.page(index), index + 1, count),
                      pageDump(expected.pages[index], index + 1, count))
                << index;
        }
        EXPECT_FALSE(pages.layOutTo(count));
        EXPECT_TRUE(pages.finished());
        EXPECT_EQ(pages.pagesKnown(), count);
        expectNothingReading();
    }
}

TEST_F(PreviewPagesTest, RowsChangedBetweenTwoRunsAreLaidOutAfresh) {
    PreviewPages pages(stream());
    ASSERT_TRUE(pages.layOutTo(0));
    // A sale that sorts first shifts every row after it.
    company().exec("INSERT INTO RptSale (SALENO, PARTY, SALEDATE, AMOUNT, NOTE) "
                   "VALUES (0, 'Party 10', '2006-04-15', 99.99, '')");
    const RenderedReport expected = whole();
    const size_t count = expected.pages.size();
    ASSERT_TRUE(pages.layOutTo(60));
    EXPECT_EQ(pages.reads(), 3u); // the first, the one that found the change, the fresh one
    EXPECT_EQ(pages.layOutToEnd(), count);
    EXPECT_EQ(dump(pages.page(count - 1), count, count),
              pageDump(expected.pages.back(), count, count));
    ASSERT_TRUE(pages.layOutTo(60));
    EXPECT_EQ(dump(pages.page(60), 61, count), pageDump(expected.pages[60], 61, count));
}

} // namespace
