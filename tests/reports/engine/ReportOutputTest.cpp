/*
 * Writes a small sales report to places where writing must fail, and checks the fault raised and
 * what is left on disk. The same report goes through the renderer's PDF path, its printer path and
 * the report control, since each of them has to report the fault in its own way. The second half
 * feeds amounts too large to hold and expects the run to end in a fault, not in a printed figure.
 * Rows go into the company database first, because rendering reads them from there.
 */
#include "ReportTestSupport.h"

#include "platform/Money.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QPrinter>
#include <csignal>
#include <sys/resource.h>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

class ReportOutputTest : public test::ReportTest {
protected:
    RenderedReport render() {
        ReportInput input;
        input.parameterFields[0] = " Head; Sales of April ;true";
        return ReportRunner::render(company(), ReportRunner::reportsFolder(), "SalesByParty.rpt",
                                    input);
    }

    QString path(const QString &name) { return QDir(db().folder()).filePath(name); }

    // A file that cannot be opened reads as empty, so a missing report fails the caller's
    // comparison with the expected text.
    static QByteArray contents(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The report's file and whatever was written beside it.
    QStringList outputFiles() {
        // Matching by prefix also catches a leftover such as sales.pdf.x1, which a check for the
        // one exact name would miss.
        return QDir(db().folder()).entryList({"sales*"}, QDir::Files | QDir::Hidden);
    }
};

// Files this process writes may grow no larger than `bytes` while it lives; a longer write
// fails with "File too large" instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit drops; its default action would end the whole
        // test process at the first write that is too long.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Limit and signal handling belong to the whole process, so both are put back here, the limit
    // first, while the signal is still ignored.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(ReportOutputTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    addSales();
    const RenderedReport report = render();
    const QString target = path("sales.pdf");
    {
        // The inner block closes the file, so the old text is on disk before the first failing
        // write.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of yesterday");
    }
    // Compares by containment, so a caller may pass the full message or just its stable part. An
    // exception of another type is not caught and fails the test.
    const auto expectFault = [](const std::function<void()> &write, const QString &fault) {
        try {
            write();
            ADD_FAILURE() << "no fault for " << fault.toStdString();
        } catch (const platform::UserError &e) {
            EXPECT_TRUE(e.message().contains(fault)) << e.message().toStdString();
        }
    };

    {
        FileSizeLimit limit(512);
        expectFault([&] { ReportRenderer::writePdf(report, target); },
                    "The file \"" + target + "\" cannot be written: File too large.");
    }
    EXPECT_EQ(contents(target), "the report of yesterday");
    EXPECT_EQ(outputFiles(), QStringList{"sales.pdf"}) << "no temporary file is left behind";

    // On Linux this device opens normally and refuses the write itself, which gives the full-disk
    // error without filling a disk.
    expectFault([&] { ReportRenderer::writePdf(report, "/dev/full"); },
                "The file \"/dev/full\" cannot be written: No space left on device.");
    // Here the target cannot even be opened, because its folder does not exist.
    expectFault([&] { ReportRenderer::writePdf(report, path("no such folder/sales.pdf")); },
                "cannot be written");
    {
        // The printer's file goes the same way.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        // Declared after the printer, so the limit is lifted before the printer is destroyed.
        FileSizeLimit limit(512);
        expectFault([&] { ReportRenderer::print(report, printer); }, "File too large");
    }
    EXPECT_EQ(contents(target), "the report of yesterday");

    // The control's file destination reports the fault once and says the run failed.
    ReportControl control;
    control.setReportFileName("SalesByParty.rpt");
    control.setDestination(Destination::File);
    control.setPrintFileName("/dev/full");
    EXPECT_FALSE(control.setAction(1));
    // Exactly one record: a second message for the same fault would fail here.
    ASSERT_EQ(messages->records().size(), 1u);
    EXPECT_TRUE(messages->lastText().contains("No space left on device"));

    // A write that succeeds replaces the old file whole.
    ReportRenderer::writePdf(report, target);
    EXPECT_TRUE(contents(target).startsWith("%PDF"));
    // The end marker shows the file was not cut short; trimming drops the line break that may
    // follow it.
    EXPECT_TRUE(contents(target).trimmed().endsWith("%%EOF"));
    EXPECT_EQ(outputFiles(), QStringList{"sales.pdf"});
}

TEST_F(ReportOutputTest, AmountsBeyondTheRangeFailTheReportInsteadOfPrintingAWrappedFigure) {
    // A wider column than the company tables use, so that the server holds the figure too.
    if (db().backend() == platform::Backend::Postgres)
        company().exec("ALTER TABLE RptSale ALTER COLUMN AMOUNT TYPE NUMERIC(24,4)");
    struct Case {
        const char *what;
        QStringList amounts;
        const char *fault;
    };
    // The first case is too large as a single row. In the second each row fits, but
    // 600000000000000 twice makes 1200000000000000, so the fault can only come from adding them
    // up.
    const Case cases[] = {
        {"one amount", {"9000000000000000"}, "The amount 9000000000000000"},
        {"a sum", {"600000000000000", "600000000000000"}, "An amount is outside the range"},
    };
    for (const Case &c : cases) {
        // Rows of the previous case would otherwise enter this one's total.
        company().exec("DELETE FROM RptSale");
        int no = 0;
        for (const QString &amount : c.amounts)
            company().exec("INSERT INTO RptSale (SALENO, PARTY, SALEDATE, AMOUNT) VALUES "
                           "(?, 'Alpha Travel', ?, ?)",
                           {++no, QDate(2006, 4, 2), amount});
        try {
            const RenderedReport report = render();
            ADD_FAILURE() << c.what << " was printed:\n" << textDump(report).toStdString();
        } catch (const platform::UserError &e) {
            // The fault must name the report as well as the cause, so both ends of the message are
            // checked.
            EXPECT_TRUE(
                e.message().startsWith("The report \"SalesByParty.rpt\" cannot be printed: "))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.fault)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("outside the range of amounts"));
        }
    }

    // A large amount within the range still prints exactly.
    company().exec("DELETE FROM RptSale");
    company().exec("INSERT INTO RptSale (SALENO, PARTY, SALEDATE, AMOUNT) VALUES "
                   "(1, 'Alpha Travel', ?, '900000000000000')",
                   {QDate(2006, 4, 2)});
    // Fifteen digits before the point must come out unrounded, which marks the accepted side of
    // the limit.
    EXPECT_TRUE(textDump(render()).contains("900,000,000,000,000.00"));
}

} // namespace
