/*
 * Renders reports to pages and checks them as text, as PDF files and as single formatted values.
 * Most of the fixture's tests fill the sales table, call render(), which runs a template by name
 * through ReportRunner, and compare the pages with expected lines. For PDFs the report is written
 * into the test database's folder and then read back, either as text with the pdftotext program or
 * as raw streams. The expected figures depend on the rows that addSales inserts, so a change there
 * has to be carried over here.
 */
#include "PdfStreams.h"
#include "ReportTestSupport.h"

#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPrinter>
#include <QStandardPaths>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

class ReportLayoutTest : public test::ReportTest {
protected:
    // Without a formula every row is reported.
    RenderedReport render(const QString &file, const QString &formula = {}) {
        ReportInput input;
        // The parts are parted by semicolons and the middle one is the value: it appears, without
        // its blanks, as the title "Sales of April" in the expected pages.
        input.parameterFields[0] = " Head; Sales of April ;true";
        input.selectionFormula = formula;
        // The fixed date keeps the output from depending on the day the tests run.
        return ReportRunner::render(company(), ReportRunner::reportsFolder(), file, input,
                                    QDate(2006, 4, 30));
    }
};

// Three parties over three pages: a group header never stands alone at a page foot, group
// totals close each party, the page footer carries the page's own total and "Page n of N".
const char *const expectedDump = R"(=== page 1 of 3 ===
  10.0  10.0  Sales of April
  18.0  10.0  No.
  18.0  30.0  Date
  18.0 110.0  Amount
  24.0  10.0  box 130.0 x 2.0
  28.0  10.0  Party:
  28.0  30.0  Alpha Travel
  34.0  10.0  1
  34.0  30.0  02/Apr/2006
  34.0 110.0  10.00
  39.0  10.0  2
  39.0  30.0  03/Apr/2006
  39.0  60.0  deposit
  39.0 110.0  20.50
  44.0  10.0  3
  44.0  30.0  04/Apr/2006
  44.0 110.0  30.25
  49.0  10.0  4
  49.0  30.0  05/Apr/2006
  49.0 110.0  40.00
  54.0  10.0  5
  54.0  30.0  06/Apr/2006
  54.0 110.0  50.00
  59.0  90.0  line to 140.0,59.0
  59.5  30.0  Party total
  59.5 110.0  150.75
  65.0  10.0  Party:
  65.0  30.0  Beta Tours
  71.0  10.0  6
  71.0  30.0  07/Apr/2006
  71.0 110.0  100.00
  76.0  10.0  7
  76.0  30.0  08/Apr/2006
  76.0 110.0  200.00
  84.0  10.0  Page total
  84.0  40.0  450.75
  84.0 100.0  Page 1 of 3
=== page 2 of 3 ===
  10.0  10.0  No.
  10.0  30.0  Date
  10.0 110.0  Amount
  16.0  10.0  box 130.0 x 2.0
  20.0  10.0  8
  20.0  30.0  09/Apr/2006
  20.0 110.0  300.00
  25.0  10.0  9
  25.0  30.0  10/Apr/2006
  25.0 110.0  400.00
  30.0  90.0  line to 140.0,30.0
  30.5  30.0  Party total
  30.5 110.0  1000.00
  36.0  10.0  Party:
  36.0  30.0  O'Brien Ltd
  42.0  10.0  10
  42.0  30.0  11/Apr/2006
  42.0 110.0  1.10
  47.0  10.0  11
  47.0  30.0  12/Apr/2006
  47.0 110.0  2.20
  52.0  10.0  12
  52.0  30.0  13/Apr/2006
  52.0 110.0  3.30
  57.0  10.0  13
  57.0  30.0  14/Apr/2006
  57.0 110.0  4.40
  62.0  10.0  14
  62.0  30.0  15/Apr/2006
  62.0 110.0  5.50
  67.0  10.0  15
  67.0  30.0  16/Apr/2006
  67.0  60.0  x'); DROP TABLE RptSale; --
  67.0 110.0  6.60
  72.0  90.0  line to 140.0,72.0
  72.5  30.0  Party total
  72.5 110.0  23.10
  84.0  10.0  Page total
  84.0  40.0  723.10
  84.0 100.0  Page 2 of 3
=== page 3 of 3 ===
  10.0  10.0  No.
  10.0  30.0  Date
  10.0 110.0  Amount
  16.0  10.0  box 130.0 x 2.0
  21.0  10.0  Grand total
  21.0 110.0  1,173.85
  26.0  10.0  Sales
  26.0  40.0  15
  84.0  10.0  Page total
  84.0  40.0  0.00
  84.0 100.0  Page 3 of 3
)";

TEST_F(ReportLayoutTest, GroupsTotalsAndPageNumbersOverSeveralPages) {
    addSales();
    const RenderedReport report = render("SalesByParty.rpt");
    // Each expected line gives the distance from the top, then from the left, then the text, so a
    // shifted element fails as surely as a wrong figure. Beta Tours runs over the page break: its
    // 1000.00 on page 2 includes the 300.00 of page 1, while the page totals count their own rows,
    // 150.75 + 300.00 = 450.75 and 700.00 + 23.10 = 723.10. Together they make the grand total of
    // 1,173.85.
    EXPECT_EQ(textDump(report), QString::fromUtf8(expectedDump));
    EXPECT_EQ(report.rowCount, 15u);
}

TEST_F(ReportLayoutTest, PdfHasTheSamePagesAndText) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // A missing program fails the test instead of skipping it, so the PDF check cannot drop out
    // unnoticed.
    if (pdftotext.isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) is needed to read the PDF back";
    addSales();
    const RenderedReport report = render("SalesByParty.rpt");
    const QString pdf = QDir(db().folder()).filePath("sales.pdf");
    ReportRenderer::writePdf(report, pdf);
    int rc = 0;
    const QString text = test::runProgram(pdftotext, {"-layout", pdf, "-"}, rc);
    ASSERT_EQ(rc, 0);
    // pdftotext ends every page with a form feed, so splitting leaves an empty piece after the
    // last page. It is removed before the pages are counted.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString pageText = pages[i].simplified();
        // The search for a text starts where the one before it was found, which is what checks the
        // order. After a miss the position stays, so one absent text does not make the later ones
        // fail too.
        qsizetype from = 0;
        // Every text of the page appears, in reading order.
        for (const QString &line : pageLines(report.pages[size_t(i)]))
            for (const QString &item : line.split(QStringLiteral(" | "))) {
                // Blanks are reduced on both sides because the -layout option pads the text to
                // imitate the page.
                const qsizetype at = pageText.indexOf(item.simplified(), from);
                EXPECT_GE(at, 0) << "page " << i + 1 << ": " << item.toStdString();
                if (at >= 0)
                    from = at;
            }
    }
    EXPECT_TRUE(pages[2].contains("Page 3 of 3"));
    EXPECT_FALSE(pages[0].contains("Grand total"));

    // The printer back end paints the same pages.
    const QString printed = QDir(db().folder()).filePath("printed.pdf");
    {
        // The inner block ends the printer's life, and with it any writing to the file, before
        // pdftotext opens it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // Full page puts the origin at the corner of the paper instead of the printable area, so
        // no printer margin is added to the report's own.
        printer.setFullPage(true);
        ReportRenderer::paintAll(report, printer);
    }
    const QString printedText = test::runProgram(pdftotext, {"-layout", printed, "-"}, rc);
    // One form feed per page, so three of them mean three pages.
    EXPECT_EQ(printedText.count(QLatin1Char('\f')), 3);
    EXPECT_TRUE(printedText.contains("Page 2 of 3"));
}

TEST_F(ReportLayoutTest, FormulaNarrowsTheRowsAndTheTotals) {
    addSales();
    const RenderedReport report = render("SalesByParty.rpt", "{RptSale.PARTY} = 'Beta Tours'");
    ASSERT_EQ(report.pages.size(), 1u);
    const QStringList lines = pageLines(report.pages[0]);
    // The four Beta Tours sales, 100, 200, 300 and 400, make both totals. The group total is
    // formatted without a thousands separator and the grand total with one, hence the two
    // spellings.
    EXPECT_TRUE(lines.contains("Party total | 1000.00"));
    EXPECT_TRUE(lines.contains("Grand total | 1,000.00"));
    EXPECT_TRUE(lines.contains("Sales | 4"));
}

// Qt takes a plain function as message handler, which cannot capture a local variable, so the
// messages are gathered at file level.
QStringList fontMessages;

// While this is installed, messages of other categories are dropped and not passed on.
void keepFontMessage(QtMsgType, const QMessageLogContext &context, const QString &message) {
    if (QByteArray(context.category) == "tarvik.reports")
        fontMessages << message;
}

// A template naming a family the machine lacks prints in the templates' family, whatever the
// machine would put in its place: the same rows on the same pages, notes wrapped to the same
// lines, the same glyphs in the PDF; the log names the missing family once.
TEST_F(ReportLayoutTest, AFamilyNotInstalledPrintsAsTheTemplatesFamily) {
    addSales();
    // These notes are too long for their field of width 24, which may grow, so they wrap. Where
    // they break depends on the widths of the glyphs, and a different font would show in the dump.
    company().exec("UPDATE RptSale SET NOTE = 'Office supplies for the fifth floor staff' "
                   "WHERE SALENO IN (3, 8, 12)");
    const QString missing = QStringLiteral("Nonesuch Grotesk Fictional");
    // If the machine did have this family, the comparison below would prove nothing about a
    // missing one.
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    // Renders one template that differs only in its font family and returns both the page text and
    // the PDF streams, so that layout and glyphs can be compared separately.
    const auto print = [&](const QString &family, const QString &name) {
        writeTemplate(name, QStringLiteral(R"({
  "format": "tarvik-report", "version": 1,
  "page": {"width": 150, "height": 100},
  "font": {"family": "%1", "size": 10},
  "data": {"tables": [{"name": "RptSale", "columns": "*"}]},
  "sort": [{"field": "RptSale.SALENO"}],
  "bands": {"detail": {"height": 5, "elements": [
    {"type": "field", "x": 0, "y": 0, "width": 30, "height": 5, "field": "RptSale.PARTY"},
    {"type": "field", "x": 30, "y": 0, "width": 24, "height": 5, "field": "RptSale.NOTE",
     "canGrow": true},
    {"type": "field", "x": 60, "y": 0, "width": 30, "height": 5, "field": "RptSale.AMOUNT",
     "format": "#,##0.00", "align": "right", "font": {"bold": true}}]}}
})")
                                .arg(family)
                                .toUtf8());
        const RenderedReport report = render(name);
        const QString pdf = QDir(db().folder()).filePath(name + ".pdf");
        ReportRenderer::writePdf(report, pdf);
        QFile file(pdf);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return std::pair(textDump(report), test::pdfStreamsButMetadata(file.readAll()));
    };
    const auto [dump, contents] = print(reportFontFamily(), "InTheFamily.rpt");
    // Guards the comparison below, as two empty dumps would also be equal. Item lines start with
    // two blanks, page headings do not.
    ASSERT_GT(dump.count("\n  "), 15) << dump.toStdString();
    ASSERT_FALSE(contents.empty());

    fontMessages.clear();
    // Installed after the reference print and taken out before the checks, so the list holds the
    // messages of the second print alone.
    const QtMessageHandler previous = qInstallMessageHandler(keepFontMessage);
    const auto [missingDump, missingContents] = print(missing, "MissingFamily.rpt");
    qInstallMessageHandler(previous);
    EXPECT_EQ(missingDump, dump);
    EXPECT_EQ(missingContents, contents);
    // Three fields on every row use the family, one of them in bold, yet it is reported once.
    ASSERT_EQ(fontMessages.size(), 1) << fontMessages.join('\n').toStdString();
    EXPECT_TRUE(fontMessages[0].contains(missing));
}

TEST_F(ReportLayoutTest, EmptyReportStillHasItsHeadersAndFooters) {
    // No sales are added here, so there are no groups, and the report comes down to its headers
    // and footers.
    const RenderedReport report = render("SalesByParty.rpt");
    ASSERT_EQ(report.pages.size(), 1u);
    const QStringList lines = pageLines(report.pages[0]);
    EXPECT_EQ(lines.first(), "Sales of April");
    // A total over no rows shows as 0.00, not as a blank.
    EXPECT_TRUE(lines.contains("Grand total | 0.00"));
    EXPECT_TRUE(lines.contains("Page total | 0.00 | Page 1 of 1"));
}

TEST(ReportFormatTest, ValuesShowAsTheFormatSays) {
    using platform::Money;
    // Each case holds a value, a format and the text shown. Halves round away from zero, so
    // 1234567.125 ends in .13 and -0.005 becomes -0.01. Text that is no number passes through a
    // number format unchanged, and text is shown as a date only if the whole of it is one, so
    // "2006-04-05 note" stays as it is. With an empty format money gets two decimals and a date
    // the dd/MMM/yyyy form, while a null value gives an empty text even under "0.00".
    const std::tuple<QVariant, const char *, const char *> cases[] = {
        {QVariant(1234.5), "0.00", "1234.50"},
        {QVariant(QStringLiteral("1234567.125")), "#,##0.00", "1,234,567.13"},
        {QVariant(-1234.5), "#,##0.00", "-1,234.50"},
        {QVariant(QStringLiteral("-0.005")), "0.00", "-0.01"},
        {QVariant(qlonglong(42)), "0", "42"},
        {QVariant::fromValue(Money::parse("10.1")), "", "10.10"},
        {QVariant(QStringLiteral("abc")), "0.00", "abc"},
        {QVariant(QDate(2006, 4, 5)), "", "05/Apr/2006"},
        {QVariant(QStringLiteral("2006-04-05")), "dd/MMM/yyyy", "05/Apr/2006"},
        {QVariant(QStringLiteral("2006-04-05")), "", "05/Apr/2006"},
        {QVariant(QStringLiteral("2006-04-05 note")), "", "2006-04-05 note"},
        {QVariant(12.5), "", "12.5"},
        {QVariant(), "0.00", ""},
    };
    for (const auto &[value, format, shown] : cases)
        EXPECT_EQ(formatValue(value, QString::fromUtf8(format)), QString::fromUtf8(shown))
            << format << " " << value.toString().toStdString();
}

} // namespace
