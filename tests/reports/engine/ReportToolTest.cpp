#include "ReportTestSupport.h"

#include <QFileInfo>

using namespace tarvik;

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
    int rc = -1;
    QString errors;
    const QString dump = test::runProgram(TARVIK_REPORT_TOOL, args, rc, &errors);
    ASSERT_EQ(rc, 0) << errors.toStdString();
    EXPECT_TRUE(dump.contains("From the tool"));
    EXPECT_TRUE(dump.contains("1000.00"));
    EXPECT_FALSE(dump.contains("Alpha Travel"));
    EXPECT_GT(QFileInfo(QDir(db().folder()).filePath("tool.pdf")).size(), 1000);

    // A bad formula ends with the message and a failure code.
    args[4] = "{RptSale.SECRET} = 1";
    test::runProgram(TARVIK_REPORT_TOOL, args, rc, &errors);
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(errors.contains("{RptSale.SECRET} is not a field")) << errors.toStdString();
}

} // namespace
