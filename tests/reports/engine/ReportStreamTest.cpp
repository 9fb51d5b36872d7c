#include "ReportTestSupport.h"

#include "reports/engine/ReportProgressDialog.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"
#include "support/ReportPrintout.h"

#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <optional>
#include <tuple>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Records what it is told and says stop once `stopAt` is reached.
struct RecordedProgress : ReportProgress {
    std::vector<std::tuple<ProgressUnit, qint64, qint64>> told;
    std::optional<std::pair<ProgressUnit, qint64>> stopAt;
    bool advance(ProgressUnit unit, qint64 done, qint64 total) override {
        told.emplace_back(unit, done, total);
        return !(stopAt && stopAt->first == unit && done >= stopAt->second);
    }
    std::vector<qint64> pages() const {
        std::vector<qint64> out;
        for (const auto &[unit, done, total] : told)
            if (unit == ProgressUnit::Pages && (out.empty() || out.back() != done))
                out.push_back(done);
        return out;
    }
};

class ReportStreamTest : public test::ReportTest {
protected:
    ReportInput input(const QString &formula = {}) const {
        ReportInput in;
        in.parameterFields[0] = " Head; Sales of April ;true";
        in.selectionFormula = formula;
        return in;
    }
    RenderedReport whole(const QString &formula = {}) {
        return ReportRunner::render(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt",
                                    input(formula), QDate(2006, 4, 30));
    }
    ReportStream stream(const QString &formula = {}) {
        return ReportStream(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt",
                            input(formula), QDate(2006, 4, 30));
    }
    QString path(const QString &name) { return QDir(db().folder()).filePath(name); }
    // The report's file and whatever was written beside it (a temporary file included).
    QStringList outputFiles() {
        return QDir(db().folder()).entryList({"sales*"}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(ReportStreamTest, PagesHandedOverOneByOneAreThePagesOfTheWholeLayout) {
    addSales();
    // Three pages with "Page n of 3" and page totals; one page when a formula keeps one party.
    for (const QString &formula : {QString(), QStringLiteral("{RptSale.PARTY} = 'Beta Tours'")}) {
        SCOPED_TRACE(formula.toStdString());
        const RenderedReport expected = whole(formula);
        ReportStream run = stream(formula);
        ASSERT_TRUE(run.needsPageCount());
        RenderedReport streamed;
        streamed.pageWidth = run.pageWidth();
        streamed.pageHeight = run.pageHeight();
        std::vector<size_t> numbers;
        RecordedProgress progress;
        const ReportStream::Pages done = run.pages(
            [&](const ReportPage &page, size_t number) {
                streamed.pages.push_back(page);
                numbers.push_back(number);
            },
            &progress);
        EXPECT_EQ(textDump(streamed), textDump(expected));
        EXPECT_EQ(done.count, expected.pages.size());
        EXPECT_EQ(done.rows, expected.rowCount);
        EXPECT_TRUE(done.countHeld);
        EXPECT_EQ(numbers.back(), expected.pages.size());
        // The counting pass tells the rows read, the writing pass each page against the count.
        ASSERT_FALSE(progress.told.empty());
        EXPECT_EQ(std::get<0>(progress.told.front()), ProgressUnit::Rows);
        EXPECT_EQ(progress.told.back(),
                  std::make_tuple(ProgressUnit::Pages, qint64(expected.pages.size()),
                                  qint64(expected.pages.size())));
    }

    // The PDF written page by page reads back as the one written from the whole layout.
    ReportRenderer::writePdf(whole(), path("sales-whole.pdf"));
    ReportStream run = stream();
    ReportRenderer::writePdf(run, path("sales-streamed.pdf"));
    const QString text = test::pdfText(path("sales-streamed.pdf"));
    EXPECT_EQ(text, test::pdfText(path("sales-whole.pdf")));
    EXPECT_TRUE(text.contains("Page 3 of 3"));

    // A printer's page range to a file: only that page, with the count of the whole report.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("sales-page2.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ReportStream ranged = stream();
    ranged.countPages();
    ReportRenderer::print(ranged, printer);
    const QString page2 = test::pdfText(path("sales-page2.pdf"));
    EXPECT_EQ(page2.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(page2.contains("Page 2 of 3"));
}

TEST_F(ReportStreamTest, ACancelledPrintLeavesNoFileAndKeepsAnOldOne) {
    addSales();
    const QVariant cacheSize = company().backend() == platform::Backend::Sqlite
                                   ? company().scalar(QStringLiteral("PRAGMA cache_size"))
                                   : QVariant();
    struct Case {
        const char *what;
        ProgressUnit unit;
        qint64 at;
        bool oldFile;
    };
    const Case cases[] = {
        {"while counting the pages", ProgressUnit::Rows, 4, false},
        {"at the second page", ProgressUnit::Pages, 2, false},
        {"at the second page, over yesterday's file", ProgressUnit::Pages, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("sales.pdf"));
        if (c.oldFile) {
            QFile old(path("sales.pdf"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the report of yesterday");
        }
        RecordedProgress progress;
        progress.stopAt = {c.unit, c.at};
        ReportStream run = stream();
        EXPECT_THROW(ReportRenderer::writePdf(run, path("sales.pdf"), &progress), ReportCancelled);
        // Nothing was asked after the stop: the run ended where it was told to.
        EXPECT_EQ(progress.told.back(),
                  std::make_tuple(c.unit, c.at, std::get<2>(progress.told.back())));
        if (c.oldFile) {
            QFile old(path("sales.pdf"));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "the report of yesterday");
            EXPECT_EQ(outputFiles(), QStringList{"sales.pdf"});
        } else {
            EXPECT_EQ(outputFiles(), QStringList()) << "no partial or temporary file";
        }
    }

    // The preview's run stops on the rows read as well.
    RecordedProgress progress;
    progress.stopAt = {ProgressUnit::Rows, 3};
    EXPECT_THROW(ReportRunner::render(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt",
                                      input(), QDate(2006, 4, 30), &progress),
                 ReportCancelled);

    // A whole report written from the preview stops at its page too.
    QFile::remove(path("sales.pdf"));
    progress = RecordedProgress();
    progress.stopAt = {ProgressUnit::Pages, 1};
    EXPECT_THROW(ReportRenderer::writePdf(whole(), path("sales.pdf"), &progress), ReportCancelled);
    EXPECT_EQ(progress.pages(), std::vector<qint64>{1});
    EXPECT_EQ(outputFiles(), QStringList());

    // A report reads with a small page cache (SQLite); the connection has its own back after
    // every run, a cancelled one too.
    if (cacheSize.isValid())
        EXPECT_EQ(company().scalar(QStringLiteral("PRAGMA cache_size")), cacheSize);
}

TEST_F(ReportStreamTest, RowsChangedAfterTheCountWriteTheFileAgainWithTheRightCount) {
    addSales();
    ReportStream run = stream();
    ASSERT_EQ(run.countPages(), 3u);
    // Another clerk removes two parties' sales between the count and the writing.
    company().exec("DELETE FROM RptSale WHERE PARTY <> 'Alpha Travel'");
    RecordedProgress progress;
    ReportRenderer::writePdf(run, path("sales.pdf"), &progress);
    const QString text = test::pdfText(path("sales.pdf"));
    EXPECT_TRUE(text.contains("Page 1 of 1")) << text.toStdString();
    EXPECT_FALSE(text.contains("of 3"));
    EXPECT_EQ(run.knownPageCount(), std::optional<size_t>(1));
    EXPECT_EQ(outputFiles(), QStringList{"sales.pdf"});
}

// A list whose rows each take one line, "Page n of m" at the foot: six rows to a page.
const QByteArray oneLineList = R"({
  "format": "tarvik-report", "version": 1, "title": "Sales",
  "page": {"width": 150, "height": 60, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "data": {"tables": [{"name": "RptSale", "columns": ["SALENO", "PARTY", "AMOUNT"]}]},
  "sort": [{"field": "RptSale.SALENO"}],
  "bands": {
    "detail": {"height": 5, "elements": [
      {"type": "field", "x": 0, "y": 0, "width": 20, "height": 5, "field": "RptSale.SALENO"},
      {"type": "field", "x": 20, "y": 0, "width": 60, "height": 5, "field": "RptSale.PARTY"}]},
    "pageFooter": {"height": 6, "elements": [
      {"type": "field", "x": 90, "y": 0, "width": 40, "height": 5, "special": "pageNofM", "align": "right"}]}
  }
})";

// Rows that each take the same room are counted by the database before the pages are written;
// a statement's own count serves only while the engine keeps every row the statement gives.
TEST_F(ReportStreamTest, RowsCountedBeforeThePagesGiveTheCountOfTheWholeLayout) {
    addSales();
    writeTemplate("OneLineList.rpt", oneLineList);
    // The sales of more than 5.00 (ten), and their count.
    ReportStatement overFive{"SELECT SALENO, PARTY, AMOUNT FROM RptSale WHERE AMOUNT > ? ORDER BY "
                             "SALENO",
                             {5}};
    overFive.ordered = true;
    overFive.countSql = "SELECT COUNT(*) FROM RptSale WHERE AMOUNT > ?";
    struct Case {
        const char *what;
        QString formula;
        std::optional<ReportStatement> statement;
        size_t pages;
    };
    const Case cases[] = {
        {"the table's rows", {}, std::nullopt, 3},
        {"the rows a formula keeps", "{RptSale.PARTY} <> 'Beta Tours'", std::nullopt, 2},
        {"a statement with its own count", {}, overFive, 2},
        {"a statement narrowed by a formula", "{RptSale.PARTY} = 'Alpha Travel'", overFive, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportInput in = input(c.formula);
        in.sqlQuery = c.statement;
        const RenderedReport expected = ReportRunner::render(
            company(), ReportRunner::reportsFolder(), "OneLineList.rpt", in, QDate(2006, 4, 30));
        ASSERT_EQ(expected.pages.size(), c.pages);
        ReportStream run(company(), ReportRunner::reportsFolder(), "OneLineList.rpt", in,
                         QDate(2006, 4, 30));
        EXPECT_EQ(run.countPages(), c.pages);
        RenderedReport streamed = expected;
        streamed.pages.clear();
        const ReportStream::Pages done =
            run.pages([&](const ReportPage &page, size_t) { streamed.pages.push_back(page); });
        EXPECT_TRUE(done.countHeld);
        EXPECT_EQ(textDump(streamed), textDump(expected));
    }
}

TEST(LayoutEngineTest, PagesFollowTheRowCountWhenEveryRowTakesTheSameRoom) {
    Element field;
    field.kind = ElementKind::Field;
    field.name = QStringLiteral("RptSale.NOTE");
    struct Case {
        const char *what;
        std::function<void(ReportTemplate &)> change;
        bool follows;
    };
    const Case cases[] = {
        {"fixed bands", [](ReportTemplate &) {}, true},
        {"a group", [](ReportTemplate &t) { t.groups.emplace_back(); }, false},
        {"a band left out when blank",
         [](ReportTemplate &t) { t.detail.suppressWhenBlank = QStringLiteral("RptSale.NOTE"); },
         false},
        {"a field that grows",
         [&](ReportTemplate &t) { t.pageFooter.elements.back().canGrow = true; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t;
        for (Band *band : {&t.reportHeader, &t.pageHeader, &t.detail, &t.pageFooter}) {
            band->present = true;
            band->height = 5;
            band->elements.push_back(field);
        }
        c.change(t);
        EXPECT_EQ(LayoutEngine::pagesFollowRowCount(t), c.follows);
    }
}

} // namespace

namespace {

TEST(ReportProgressDialogTest, ShowsTheCountAfterItsDelayAndItsCancelStopsTheWork) {
    QWidget window;
    {
        // Within its delay nothing shows and the work goes on.
        ReportProgressDialog quiet(&window, "Tarvik", 60000);
        EXPECT_TRUE(quiet.advance(ProgressUnit::Rows, 10, 0));
        EXPECT_EQ(window.findChild<QProgressDialog *>()->isVisible(), false);
    }
    ReportProgressDialog progress(&window, "Tarvik", 0);
    EXPECT_TRUE(progress.advance(ProgressUnit::Pages, 12, 340));
    auto *dialog = window.findChild<QProgressDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->labelText(), "Writing page 12 of 340");
    EXPECT_EQ(dialog->maximum(), 340);
    auto *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    QTest::qWait(150); // past the refresh interval, so the next step looks at the button
    EXPECT_FALSE(progress.advance(ProgressUnit::Pages, 13, 340));
    EXPECT_TRUE(progress.cancelled());
    EXPECT_THROW(checkProgress(&progress, ProgressUnit::Pages, 14, 340), ReportCancelled);
    EXPECT_EQ(progressText(ProgressUnit::Rows, 1200, 0), "Reading rows: 1,200");
}

} // namespace
