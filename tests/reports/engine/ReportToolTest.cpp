/*
 * Runs the report tool as a separate program against the fixture's company database and judges it
 * by what a caller sees: exit code, standard output, error text and files left behind. Each test
 * adds the sales rows first, then passes the template path followed by switches, with the
 * connection given as --pg and --schema or as --sqlite to suit the backend under test. Good output
 * is checked for expected figures or against the same report laid out in this process, while a bad
 * run must end with code 1 and its reason.
 */
#include "ReportTestSupport.h"
#include "support/TestPaths.h"

#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace tarvik;
namespace engine = tarvik::reports::engine;

namespace {

using ReportToolTest = test::ReportTest;

TEST_F(ReportToolTest, RendersATemplateToPdfFromTheCommandLine) {
    addSales();
    QStringList args = {QDir(reportsDir).filePath("SalesByParty.rpt"),
                        "--param",
                        " Head; From the tool ;true",
                        "--formula",
                        "{RptSale.PARTY} = 'Beta Tours'",
                        "--out",
                        QDir(db().folder()).filePath("tool.pdf"),
                        "--dump"};
    if (db().backend() == platform::Backend::Postgres)
        args << "--pg" << qEnvironmentVariable("TARVIK_TEST_PG") << "--schema"
             << db().companyPath();
    else
        args << "--sqlite" << db().companyPath();
    // Starts at a value no check accepts, so the 0 below has to come from the run itself.
    int rc = -1;
    QString errors;
    const QString dump =
        test::runProgram(test::buildPath(QStringLiteral(TARVIK_REPORT_TOOL)), args, rc, &errors);
    ASSERT_EQ(rc, 0) << errors.toStdString();
    EXPECT_TRUE(dump.contains("From the tool"));
    EXPECT_TRUE(dump.contains("1000.00"));
    EXPECT_FALSE(dump.contains("Alpha Travel"));
    EXPECT_GT(QFileInfo(QDir(db().folder()).filePath("tool.pdf")).size(), 1000);

    // A bad formula ends with the message and a failure code.
    args[4] = "{RptSale.SECRET} = 1";
    // Index 4 is the formula: the path is 0, --param and its text 1 and 2, --formula 3. The rest
    // of the command stays as it was when it succeeded, so only the formula can cause the failure.
    test::runProgram(test::buildPath(QStringLiteral(TARVIK_REPORT_TOOL)), args, rc, &errors);
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(errors.contains("{RptSale.SECRET} is not a field")) << errors.toStdString();
}

// The tool writes page by page; its pages are those of the whole layout, "Page n of 3" included,
// and the PDF reads back as the one written from the whole layout.
TEST_F(ReportToolTest, WritesThePagesOfTheWholeLayout) {
    addSales();
    engine::ReportInput input;
    input.parameterFields[0] = " Head; From the tool ;true";
    const engine::RenderedReport whole = engine::ReportRunner::render(
        company(), reportsDir, QStringLiteral("SalesByParty.rpt"), input);
    // The "3 page(s)" and "Page 3 of 3" checks below rest on this count.
    ASSERT_EQ(whole.pages.size(), 3u);
    const QString pdf = QDir(db().folder()).filePath("tool.pdf");
    QStringList args = {QDir(reportsDir).filePath("SalesByParty.rpt"), "--param",
                        " Head; From the tool ;true", "--dump"};
    if (db().backend() == platform::Backend::Postgres)
        args << "--pg" << qEnvironmentVariable("TARVIK_TEST_PG") << "--schema"
             << db().companyPath();
    else
        args << "--sqlite" << db().companyPath();
    // The dump must be the same with and without a PDF. The second pass also leaves behind the
    // file that is read back after the loop.
    for (const bool withPdf : {false, true}) {
        SCOPED_TRACE(withPdf ? "dump and PDF" : "dump only");
        QStringList run = args;
        if (withPdf)
            run << "--out" << pdf;
        int rc = -1;
        QString errors;
        const QString dump =
            test::runProgram(test::buildPath(QStringLiteral(TARVIK_REPORT_TOOL)), run, rc, &errors);
        ASSERT_EQ(rc, 0) << errors.toStdString();
        EXPECT_EQ(dump, engine::textDump(whole));
        EXPECT_TRUE(errors.contains("3 page(s), 15 row(s)")) << errors.toStdString();
    }
    const QString wholePdf = QDir(db().folder()).filePath("whole.pdf");
    engine::ReportRenderer::writePdf(whole, wholePdf);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) reads the PDF back";
    int rc = 0;
    // The final "-" sends the text to standard output, which runProgram returns. Comparing
    // extracted text avoids comparing the bytes of two separately written PDFs.
    const QString text = test::runProgram(pdftotext, {"-layout", pdf, "-"}, rc);
    EXPECT_TRUE(text.contains("Page 3 of 3"));
    EXPECT_EQ(text, test::runProgram(pdftotext, {"-layout", wholePdf, "-"}, rc));
}

TEST_F(ReportToolTest, FailsWithTheReasonAndAFailureCodeWithoutCreatingAnything) {
    addSales();
    const QString missing = QDir(db().folder()).filePath("NoSuchCompany.db");
    const QString deep = QString(60000, '(') + "{RptSale.AMOUNT} > 1" + QString(60000, ')');
    struct Case {
        const char *what;
        QStringList args;
        const char *fault;
    };
    const QString pdf = QDir(db().folder()).filePath("tool.pdf");
    // Writing to /dev/full fails as a full disk would, so that case reaches the output stage
    // before it fails.
    const Case cases[] = {
        {"an empty database in place of a missing file",
         {"--sqlite", missing, "--out", pdf},
         "NoSuchCompany.db\" does not exist"},
        {"a formula nested 60,000 levels deep",
         {"--formula", deep, "--dump"},
         "nest deeper than 100 levels"},
        {"a PDF on a full disk", {"--out", "/dev/full"}, "No space left on device"},
    };
    for (const Case &c : cases) {
        QStringList args = {QDir(reportsDir).filePath("SalesByParty.rpt")};
        args << c.args;
        // A case that names its own database keeps it, even when the fixture runs on Postgres; the
        // others get the fixture's connection.
        if (!args.contains("--sqlite")) {
            if (db().backend() == platform::Backend::Postgres)
                args << "--pg" << qEnvironmentVariable("TARVIK_TEST_PG") << "--schema"
                     << db().companyPath();
            else
                args << "--sqlite" << db().companyPath();
        }
        int rc = -1;
        QString errors;
        const QString out = test::runProgram(test::buildPath(QStringLiteral(TARVIK_REPORT_TOOL)),
                                             args, rc, &errors);
        EXPECT_EQ(rc, 1) << c.what << ": " << errors.left(300).toStdString();
        EXPECT_TRUE(errors.contains(c.fault)) << c.what << ": " << errors.left(300).toStdString();
        // A successful run ends its report with the page count, as the test above expects, so a
        // failed one must not show it.
        EXPECT_FALSE(errors.contains("page(s)")) << c.what;
        EXPECT_TRUE(out.isEmpty()) << c.what;
    }
    // SQLite by default creates a missing file when it opens one, so a mistyped path could
    // otherwise leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
